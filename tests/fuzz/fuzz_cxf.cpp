// CxF measurement files.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A std::runtime_error counts as a pass; any other exception aborts.
    return fuzz::checkMeasurementReader(&measure::parse_cxf_lab_data, data, size, "input.cxf");
}
