// Calibration files: a refused one leaves the state as it was (the name put back as the
// caller remembered it); an accepted one leaves finite models and a black point 0 to 100.
#include "fuzz_support.h"
#include "reader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& seam = fuzz::dialogs();
    auto w = fuzz::freshState();
    seam.answer = fuzz::inputFile(data, size, "input.cal");
    w->calibration_filename = QStringLiteral("cal/before.cal");
    const QByteArray before = fuzz::digest(*w);
    // What the window does before it asks the reader.
    w->calibration_filename_remember = w->calibration_filename;
    w->calibration_filename.clear();
    if (fuzz::refused([&] { read_calibration(*w); })) {
        w->calibration_filename_remember.clear();
        fuzz::require(fuzz::digest(*w) == before, "a refused calibration changed the state");
        return 0;
    }
    fuzz::require(w->calibration_filename == seam.answer, "the loaded calibration is not the one chosen");
    fuzz::require(w->L_min >= 0 && w->L_min <= 100, "black point outside 0 to 100");
    for (const Kanal* k : w->ac)
        fuzz::require(std::isfinite(k->s) && std::isfinite(k->n) && std::isfinite(k->Linf) && std::isfinite(k->A_N)
                          && std::isfinite(k->Lmin_N) && std::isfinite(k->Lmax_N),
                      "a model value is not finite");
    return 0;
}
