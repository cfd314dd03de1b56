#pragma once
// Whether the predicted print keeps the order of the tones: toward the black it may not turn
// lighter again. Judged on the lightness prediction ("L predict") of the curves a quad file
// written now would hold, after every recomputation; a pure function of the working state.
//
// The rule, level by level:
// - Direction. Walk the input levels toward the black: upward (0 to 255) in positive mode,
//   downward (255 to 0) in negative mode, where level 0 prints the darkest tone. A step is
//   judged where the target L_tar gets darker along that walk; where it stays equal or turns
//   lighter (a custom target may) the step is the user's own order and is not judged, and
//   it ends the run of judged steps.
// - Size. Inside one run of judged steps, the rise is the largest L(j) - L(i) over levels i
//   before j on the walk (a running minimum, one pass). A rise above kToneOrderTolerance is
//   a reversal; the largest one is reported.
// - Unjudged levels. Where the prediction is not a number, or in negative mode where the
//   weights of the channels sum to 0, a level is skipped: the run goes on across it, and the
//   levels that lie in a run are counted. At such a level of a negative no ink's model
//   weighs in: the prediction there is the film's black, the mean of the inks' Lmin_N, an
//   estimate of the bare film beside the blend of the neighbouring levels, not a step of it.
// - Physical range. The prediction is outside where it is lighter than the paper L_pap by
//   more than kToneOrderTolerance, or below 0. L_pap is the paper white of the print in both
//   modes (in negative mode the light end of the target, where the negative is densest).
// - Curves. The prediction runs on the curves the file holds: with the correction
//   "linearize" the gray channels and the toner (while a toner switch is on) are written
//   linearized (amount_corr, the amount resampled at K_new = K - ΔK of the chosen correction
//   type). The model reads them with each weight row resampled at the same K_new, so at
//   every level it sees the ink mix and the weights of the tone the file prints there. A
//   correction that swaps tones is so judged with the rest.
// - A gloss-optimizer quad (GO_flag 1) holds no tone curves and is not judged.

#include "WorkingState.h"

#include <QString>

#include <array>
#include <optional>

namespace prediction {

// L*: the rise of the prediction toward the black, and its overshoot above the paper, that
// is still taken for the prediction's own inaccuracy.
inline constexpr double kToneOrderTolerance = 0.5;

struct ToneOrder {
    // false where the model could not run; problem then says why (the model's HTML text,
    // or the gloss-optimizer case), and nothing else is set.
    bool judged = false;
    QString problem;
    // Judged on the linearized curves.
    bool linearized = false;
    // The prediction judged: L_all of the curves the file holds.
    Curve L = Curve::Zero();

    // The largest rise toward the black, also when within the tolerance (0 when none).
    double largestRise = 0;

    struct Reversal {
        // Input levels 0..255: the lowest predicted L before the rise (walking toward the
        // black) and the peak after it. In negative mode from lies above to.
        int from = 0, to = 0;
        double Lfrom = 0, Lto = 0;
        double rise = 0;  // Lto - Lfrom, L*
        // The channels whose written curves change most between from and to (largest
        // |curve[to] - curve[from]| first, nullptr where fewer change at all) and that
        // change in percent of full ink, signed.
        std::array<const Kanal*, 2> channels{};
        std::array<double, 2> change{};
        int low() const { return from < to ? from : to; }
        int high() const { return from < to ? to : from; }
    };
    // The largest rise where it exceeds kToneOrderTolerance.
    std::optional<Reversal> reversal;

    struct OutOfRange {
        int level = 0;
        double L = 0;
        double bound = 0;  // L_pap + tolerance, or 0
        bool lighterThanPaper = false;
    };
    // The level farthest outside the physical range, if any.
    std::optional<OutOfRange> outside;

    // Levels in judged runs left unjudged, and the first and last of them (-1 when none);
    // notANumber where the prediction is not a number at some of them.
    int undefinedLevels = 0;
    int firstUndefined = -1, lastUndefined = -1;
    bool notANumber = false;
};

// Judges the curves the quad file would hold now. Allocates nothing unless the model cannot
// run; throws std::runtime_error where predictLightness does.
ToneOrder judgeToneOrder(const WorkingState& w);

// The size of a rise as every text gives it: one decimal from 1 L*, hundredths below, rounded
// up, so that a rise beyond the tolerance never reads as the tolerance ("0.55", not "0.5").
QString riseText(double rise);

// The texts for the message panel, the question before writing and the quad header. Plain
// text (escape for HTML); one decimal for L* and K %, but sizes as riseText gives them and an
// L* out of range to the hundredth where one decimal would put it on its bound. Empty where
// there is nothing to say.
//
// "Predicted tone reversal: toward the black the predicted print turns lighter again by
// 4.4 L* between input levels 197 and 202 (K 77.3 % to 79.2 %); the curves of C and LK
// change most there."
QString reversalText(const WorkingState& w, const ToneOrder& order);
// Once the order holds again (judged, no reversal).
QString orderHoldsText(const WorkingState& w, const ToneOrder& order);
// "Prediction out of range: the lightness prediction for ink type "PK & MK" with the method
// "global pigment map" gives L* 193.0 at input level 120 (K 47.1 %), lighter than the paper
// (L* 90.0) by more than 0.5: it cannot vouch for these curves."
QString outOfRangeText(const WorkingState& w, const ToneOrder& order);
// One line for the quad header: "predicted tone reversal of 4.4 L* between input levels
// 197 and 202", and/or the range note, joined by "; ".
QString headerNote(const ToneOrder& order);

}  // namespace prediction
