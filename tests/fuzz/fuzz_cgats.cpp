// CGATS measurement files.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Passes when the parser refuses or returns records within their ranges.
    return fuzz::checkMeasurementReader(&measure::parse_cgats_lab_data, data, size, "input.txt");
}
