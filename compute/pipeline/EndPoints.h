#pragma once
// How steeply the gray inks climb from one input level to the next, and the end points of
// the target, the black point in print on paper and the paper white of a digital negative,
// at which the curves end without a climb into them.
//
// An ink's lightness model approaches what the ink prints at full ink ever more slowly, so
// a target that ends close to it makes the ink at that end climb steeply to full ink over
// the last levels: on paper bronzing or pooled ink in the deepest blacks, on a negative
// tones that print alike in the lightest whites. That climb lies in the end stretch, the
// last run of levels over which the end inks (the blacks: the darkest on paper, the densest
// on a negative) carry ink and no other gray ink rises more than they do. It is judged on the
// gray inks together, so that where a lighter ink hands over to a black, one falling as the
// other rises, nothing climbs. A climb of another ink, before the blacks print or beside
// them, is a matter of the ink load and the nodes, and no end point mends it.

#include "WorkingState.h"

#include <QString>

#include <optional>

namespace endpoints {

// Percent of full ink: the gray inks together rising by more than this from one input level
// to the next is a climb that shows in the print.
inline constexpr double kSmoothRise = 3.0;

struct Step {
    double rise = 0;             // the gray inks together, percent of full ink
    int level = -1;              // from input level `level` to `level` + 1; -1: none rises
    const Kanal* ink = nullptr;  // the gray ink that rises most in that step
};

struct Climbs {
    bool linearized = false;  // judged on the linearized curves
    // Some gray ink in use has the black role. Without one the curves have no end stretch:
    // only their steepest rise is judged, and no end point can be sought for it.
    bool endInks = true;
    // The steepest rise over every level.
    Step steepest;
    // The end stretch: the last run of steps from a level at which the end inks carry ink,
    // in which no other gray ink rises more than they do. Its first level (256 where the last
    // step is none of it), its steepest rise and the first of its levels at which an end ink
    // holds full ink (-1: none).
    int endFrom = 256;
    Step atEnd;
    int fullFrom = -1;
    // The curves end without a climb: the end stretch rises by no more than kSmoothRise a
    // level, and no end ink holds full ink over more than the last level.
    bool endsSmoothly() const { return atEnd.rise <= kSmoothRise && (fullFrom < 0 || fullFrom == 255); }
    // The steepest rise lies in the end stretch.
    bool steepestAtEnd() const { return steepest.level >= endFrom; }
};

// Judges the curves a quad file would hold now (`written`: the linearized ones while the
// correction is on) or, with `written` false, the curves as computed. None where the last
// recomputation failed, or an end ink (a gray channel with the black role) has no curve;
// where no gray ink in use has the black role, the steepest rise alone. A gray channel other
// than the blacks without its curve counts as one without ink. Allocates nothing.
std::optional<Climbs> judgeClimbs(const WorkingState& w, bool written);

// The end point the end stretch follows: L_min in print on paper, L_pap for a digital negative.
bool endIsPaperWhite(const WorkingState& w);

// The end point nearest `from` at which the settings of `scratch` end without a climb, in
// the tenths its box shows: in print on paper the lowest black point from `from` (rounded
// up) to the paper white, for a digital negative the lightest paper white from `from`
// (rounded down) to the black point. Each one tried is computed on `scratch` as a loaded
// preset is (with `written`, linearized while the correction is on) and judged as
// judgeClimbs does; one at which the curves cannot be computed is passed over. None where
// no end point in that range qualifies, or no gray ink has the black role (no end to judge).
// Leaves `scratch` at the last one tried.
std::optional<double> smoothEndPoint(WorkingState& scratch, double from, bool written);

// What "Load Calibration" sets, worked out on `scratch`, a copy of the settings with the
// calibration's models applied. In print on paper the black point: smoothEndPoint from what
// the darkest black in use reaches. For a digital negative the black point is what the
// negative prints where it holds no ink, the lightest of the gray inks' models there (their
// Lmin_N) rounded up, so that no gray ink's curve turns back at the dark end; the paper
// white is then smoothEndPoint from the lightest the gray inks print at full ink, where a gray
// ink in use has the black role (none where none does: no black carries the white end). Where
// no end point qualifies, the reach as its box shows it, which the refusals accept, and `note`
// says so in the Messages panel. Within the boxes' range 0 to 100.
struct EndEstimate {
    std::optional<double> L_min, L_pap;
    QString note;
};
EndEstimate estimateEndPoints(WorkingState& scratch);

// The Messages panel's line on the steepest rise of `c` (a climb, beyond kSmoothRise): the
// rise, its levels and the ink that climbs most there. A climb in the end stretch names
// `mend`, the end point from which the current settings end without it (or says that none
// up to the far end does); a climb before the end stretch says what the ink does there, from
// which level the end inks carry the end, that no end point mends it and what places the
// ink, and names the end stretch's own climb (or an end ink held at full ink early) with
// `mend`. Plain text.
struct ClimbLine {
    // Which remedy the line names: the end point of a climb at the end; what places the ink
    // of a climb in the middle, alone or with the end's own climb or full ink and its end point.
    // A climb of curves without an end ink (no black role) names none.
    enum class Form { atEnd, middle, middleEndClimbs, middleEndFull, noEndInks };
    Form form = Form::atEnd;
    QString full;    // the whole line, as said first
    QString again;   // the same climb said again: "now 9.0 % of full ink between input levels 254 and 255."
    QString remedy;  // the sentences of `full` that name the remedy
    // What `remedy` names, without the rises it quotes: said again only where this changes.
    QString remedyNamed;
};
ClimbLine climbLine(const WorkingState& w, const Climbs& c, std::optional<double> mend);
QString climbText(const WorkingState& w, const Climbs& c, std::optional<double> mend);
// Once the gray inks rise by no more than kSmoothRise again.
QString climbGoneText(const WorkingState& w, const Climbs& c);
// The climb of `c` as a written quad file and its log record it: "ink climb of 23.2 % of full
// ink between input levels 254 and 255"; empty where the gray inks climb by no more than
// kSmoothRise.
QString climbNote(const Climbs& c);

}  // namespace endpoints
