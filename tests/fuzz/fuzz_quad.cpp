// Quad files read for viewing: a refused one leaves the state as it was; an accepted one
// gives known channels with 256 values each within 0 to 100 % of full ink.
#include "fuzz_support.h"
#include "reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& seam = fuzz::dialogs();
    auto w = fuzz::freshState();
    seam.answer = fuzz::inputFile(data, size, "input.quad");
    const QByteArray before = fuzz::digest(*w);
    if (fuzz::refused([&] { read_quad(*w); })) {
        fuzz::require(fuzz::digest(*w) == before, "a refused quad file changed the state");
        return 0;
    }
    fuzz::require(w->plotquad && w->qfilename == seam.answer, "the viewed file is not the one chosen");
    fuzz::require(w->quad_names.size() >= 6 && w->quad_names.size() <= 12, "not 6 to 12 channels");
    fuzz::require(size_t(w->quad_names.size()) == w->quad_curves.size(), "a curve per name");
    for (const QString& name : w->quad_names)
        fuzz::require(w->allChannelNames.contains(name), "unknown channel");
    for (const Curve& c : w->quad_curves)
        fuzz::require((c >= 0).all() && (c <= 100).all(), "a quad value outside 0 to 100 %");
    fuzz::require(w->quad_ymax > 0 && w->quad_ymax <= 100 && w->quad_ymax_total > 0 && w->quad_ymax_total <= 200,
                  "axis tops out of range");
    return 0;
}
