// Raw lightness files, read two ways: as a linearization (a refused one changes nothing; what
// follows for the correction is the window's decision) and as the calibration dialog reads them
// (parsed, then fitted when small enough), where the only failure is std::runtime_error.
#include "calibrate.h"
#include "formats.h"
#include "fuzz_support.h"
#include "reader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& seam = fuzz::dialogs();
    seam.answer = fuzz::inputFile(data, size, "input.dat");
    // The correction is switched on before the reader is asked, as the window does.
    WorkingState& w = fuzz::keptState([](WorkingState& s) { s.correction = QStringLiteral("linearize"); });
    if (fuzz::refused([&] { read_linearization(w); })) {
        fuzz::require(fuzz::digest(w) == fuzz::keptDigest(), "a refused linearization changed the state");
    } else {
        fuzz::require(w.No_samples == 21 || w.No_samples == 51, "not 21 or 51 patches");
        fuzz::require(w.K_sample.size() == size_t(w.No_samples) && w.Lab_L.size() == w.K_sample.size(),
                      "one value per patch");
        for (size_t i = 0; i < w.Lab_L.size(); ++i)
            fuzz::require(w.Lab_L[i] >= 0 && w.Lab_L[i] <= 100, "L* outside 0 to 100");
        fuzz::dropState();
    }

    tvfile::LabTable table;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (fuzz::refused([&] { table = tvfile::parseRawLightness(bytes, QStringLiteral("K.dat")); }))
        return 0;
    for (size_t i = 0; i < table.K.size(); ++i)
        fuzz::require(std::isfinite(table.K[i]) && table.L[i] >= 0 && table.L[i] <= 100 && table.a[i] >= -200
                          && table.a[i] <= 200 && table.b[i] >= -200 && table.b[i] <= 200,
                      "a patch value out of range");
    // Fitting is the expensive part; small tables are what real files hold.
    if (table.K.size() > 60)
        return 0;
    for (const bool negative : {false, true}) {
        tvfile::Calibration cal;
        if (fuzz::refused([&] { cal = tvfile::fitCalibration({{0, QStringLiteral("K"), table}}, negative, 96); }))
            continue;
        for (const auto& [idx, cc] : cal.channels) {
            if (cc.positive)
                for (const double p : *cc.positive)
                    fuzz::require(std::isfinite(p), "a fitted value is not finite");
            if (cc.negative)
                for (const double p : *cc.negative)
                    fuzz::require(std::isfinite(p), "a fitted value is not finite");
        }
    }
    return 0;
}
