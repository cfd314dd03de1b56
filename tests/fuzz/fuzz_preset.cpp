// Preset files: a refused preset (or the linearization it names) leaves the state as it
// was; an accepted one leaves settings the window can show.
#include "fuzz_support.h"
#include "reader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::dialogs();
    const QString path = fuzz::inputFile(data, size, "input.set");
    // The setup is a plain function pointer, so the lambda cannot capture path and builds the same
    // path from scratchFolder() again.
    WorkingState& w = fuzz::keptState([](WorkingState& s) { s.presets_filename = fuzz::scratchFolder() + "/input.set"; });
    if (fuzz::refused([&] { read_preset(w); })) {
        fuzz::require(fuzz::digest(w) == fuzz::keptDigest(), "a refused preset changed the state");
        return 0;
    }
    fuzz::require(w.presets_filename == path, "the loaded preset is not the one named");
    // The global pigment map is accepted by name, whether or not methods lists it.
    fuzz::require(w.methods.contains(w.method) || w.method == QStringLiteral("global pigment map"), "unknown method");
    fuzz::require(w.le_temp.size() == 12 && w.co_temp.size() == 12, "nodes lists not one per channel");
    for (int i = 0; i < 256; ++i)
        fuzz::require(std::isfinite(w.L_tar[i]), "a target value is not finite");
    for (const Kanal* k : w.ac)
        fuzz::require(std::isfinite(k->s) && std::isfinite(k->left) && std::isfinite(k->corr), "a record value is not finite");
    if (w.correction == QStringLiteral("linearize"))
        fuzz::require(w.No_samples == 21 || w.No_samples == 51, "linearize without its measured data");
    // An accepted preset may have changed the kept state. Without dropping it, the next refused
    // input would be compared with a digest that no longer describes the state.
    fuzz::dropState();
    return 0;
}
