#include "EndPoints.h"

#include "BasisSeed.h"
#include "Pipeline.h"
#include "ShownDecimals.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace endpoints {

namespace {

// Full ink, as the ink distribution clips it.
constexpr double kFullInk = 100;

bool linearizedFile(const WorkingState& w)
{
    return w.correction == QLatin1String("linearize") && w.No_samples > 0;
}

const Curve& curveOf(const Kanal* k, bool linearized) { return linearized ? k->amount_corr : k->amount; }

bool hasCurve(const Kanal* k) { return k->hasAmount && k->ansatz_fault.isEmpty(); }

// The rise from `level` to `level` + 1 of the gray inks together, and the ink that rises most.
Step stepAt(const WorkingState& w, int level, bool linearized)
{
    Step s{0, level, nullptr};
    double most = -HUGE_VAL;
    for (const Kanal* k : w.gcs) {
        const Curve& c = curveOf(k, linearized);
        const double d = c[level + 1] - c[level];
        s.rise += d;
        if (d > most) {
            most = d;
            s.ink = k;
        }
    }
    return s;
}

bool isEnd(const WorkingState& w, const Kanal* k)
{
    return std::find(w.blacks.begin(), w.blacks.end(), k) != w.blacks.end();
}

// A step of the end stretch: the end inks carry ink where it starts, and no other gray ink
// rises more than they do (nor at all where they fall). Where another ink climbs beside a
// black that has begun to print, that climb is its own, not the black's.
bool inEndStretch(const WorkingState& w, int level, bool linearized)
{
    double endInk = 0, endRise = -HUGE_VAL, otherRise = -HUGE_VAL;
    for (const Kanal* k : w.gcs) {
        const Curve& c = curveOf(k, linearized);
        const double d = c[level + 1] - c[level];
        if (isEnd(w, k)) {
            endInk += c[level];
            endRise = std::max(endRise, d);
        } else {
            otherRise = std::max(otherRise, d);
        }
    }
    return endInk > 0 && otherRise <= std::max(0.0, endRise);
}

QString oneDecimal(double v) { return QLocale::c().toString(v, 'f', 1); }

// The decimals of a climb line's figures: the tenth, as the boxes and plots show amounts, or
// the hundredth where a rise beyond the limit would read as the limit at the tenth. The ink
// amounts the sentence gives beside the rise take the same, so one figure reads one way.
int riseDecimals(double rise) { return rise > kSmoothRise && shownValue(rise, 1) <= kSmoothRise ? 2 : 1; }

QString amountText(double v, int decimals) { return QLocale::c().toString(v, 'f', decimals); }

// A rise to the nearest at its decimals; one beyond the limit never reads as the limit (3.004 %
// reads 3.01 %, 3.04 % reads 3.04 %).
QString riseText(double rise)
{
    const int decimals = riseDecimals(rise);
    double shown = shownValue(rise, decimals);
    if (rise > kSmoothRise && shown <= kSmoothRise)
        shown = kSmoothRise + 0.01;
    return amountText(shown, decimals);
}

// "input levels 254 and 255 (K 99.6 % to 100 %)"
QString levelsText(const WorkingState& w, int level)
{
    return QStringLiteral("input levels %1 and %2 (K %3 % to %4 %)")
        .arg(level)
        .arg(level + 1)
        .arg(oneDecimal(w.K[level]), oneDecimal(w.K[level + 1]));
}

QString endName(const WorkingState& w) { return endIsPaperWhite(w) ? QStringLiteral("paper white") : QStringLiteral("black point"); }
QString endBox(const WorkingState& w) { return endIsPaperWhite(w) ? QStringLiteral("L_pap") : QStringLiteral("L_min"); }
QString endTones(const WorkingState& w) { return endIsPaperWhite(w) ? QStringLiteral("white") : QStringLiteral("black"); }

// "From L_min 6.6 up, the current settings end without the climb."
QString mendText(const WorkingState& w, std::optional<double> mend)
{
    if (mend)
        return QStringLiteral("From %1 %2 %3, the current settings end without the climb.")
            .arg(endBox(w), oneDecimal(*mend), endIsPaperWhite(w) ? QStringLiteral("down") : QStringLiteral("up"));
    return QStringLiteral("No %1 between this one and the %2 ends the current settings without it.")
        .arg(endName(w), endIsPaperWhite(w) ? QStringLiteral("black point") : QStringLiteral("paper white"));
}

// The end ink that holds full ink from c.fullFrom on.
QString fullInkName(const WorkingState& w, const Climbs& c)
{
    for (const Kanal* k : w.blacks)
        if (curveOf(k, c.linearized)[c.fullFrom] >= kFullInk)
            return k->name;
    return w.blacks.front()->name;
}

// What places the ink that climbs in the middle, in the method in force.
QString placementText(const WorkingState& w, const Kanal* ink)
{
    if (w.method == QLatin1String("auto"))
        return QStringLiteral("in \"auto\" the Ink Load and the Ink Overlap (Ink tab) place the inks.");
    if (w.method == QLatin1String("per channel map"))
        return QStringLiteral("move the nodes of %1 under the Left, Center and Right tabs.").arg(ink->name);
    if (w.method == QLatin1String("free design")) {
        // A black is shaped from its left node alone: its tabs show no centre or right node.
        if (isEnd(w, ink))
            return QStringLiteral("change the Left node of %1 (Left tab), or its amplitude or exponent (Amplitude tab).")
                .arg(ink->name);
        return QStringLiteral("change the nodes of %1 (Left, Center and Right tabs) or its amplitude (Amplitude tab).")
            .arg(ink->name);
    }
    return QStringLiteral("the method \"%1\" places the inks.").arg(w.method);
}

// Tenths of L* as the boxes compare them.
long tenthsUp(double L) { return std::lround(std::ceil(L * 10 - 1e-9)); }
long tenthsDown(double L) { return std::lround(std::floor(L * 10 + 1e-9)); }

double inBoxRange(double L) { return std::clamp(L, 0.0, 100.0); }

}  // namespace

bool endIsPaperWhite(const WorkingState& w) { return w.mode == QLatin1String("negative"); }

std::optional<Climbs> judgeClimbs(const WorkingState& w, bool written)
{
    if (w.curves_failed)
        return std::nullopt;
    for (const Kanal* k : w.blacks)
        if (!hasCurve(k))
            return std::nullopt;
    Climbs c;
    c.linearized = written && linearizedFile(w);
    c.endInks = !w.blacks.empty();  // without them no step is one of the end stretch
    int from = 255;
    while (from > 0 && inEndStretch(w, from - 1, c.linearized))
        --from;
    for (int i = 0; i < 255; ++i) {
        const Step s = stepAt(w, i, c.linearized);
        if (s.rise > c.steepest.rise)
            c.steepest = s;
        if (i >= from && s.rise > c.atEnd.rise)
            c.atEnd = s;
    }
    if (from == 255)
        return c;  // the last step is not the end inks': nothing of theirs climbs there
    c.endFrom = from;
    for (int i = from; i <= 255 && c.fullFrom < 0; ++i)
        for (const Kanal* k : w.blacks)
            if (curveOf(k, c.linearized)[i] >= kFullInk)
                c.fullFrom = i;
    return c;
}

std::optional<double> smoothEndPoint(WorkingState& scratch, double from, bool written)
{
    const bool white = endIsPaperWhite(scratch);
    double& end = white ? scratch.L_pap : scratch.L_min;
    const double other = white ? scratch.L_min : scratch.L_pap;
    if (!std::isfinite(from) || !std::isfinite(other))
        return std::nullopt;
    // Up to the other end: end points the curves cannot follow are refused by the
    // computation itself.
    const long first = white ? std::min(tenthsDown(from), 1000L) : std::max(tenthsUp(from), 0L);
    const long last = white ? std::max(tenthsUp(other), 0L) : std::min(tenthsDown(other), 1000L);
    const long step = white ? -1 : 1;
    for (long tenths = first; white ? tenths >= last : tenths <= last; tenths += step) {
        end = static_cast<double>(tenths) / 10;
        try {
            if (written)
                compute_preset(scratch);
            else
                compute_preset_curves(scratch);
        } catch (const std::runtime_error&) {
            continue;  // no curves at this end point: not one to suggest
        }
        const std::optional<Climbs> c = judgeClimbs(scratch, written);
        if (c && !c->endInks)
            return std::nullopt;  // the roles do not follow the end point: no curves here have an end
        if (c && c->endsSmoothly())
            return end;
    }
    return std::nullopt;
}

namespace {

// The end point in force estimated from what the inks reach there: smoothEndPoint from the
// reach (on paper rounded up by the search, on a negative as its box shows it), or where
// none qualifies the reach as its box shows it, which the refusals accept, and `note`.
double estimateEnd(WorkingState& scratch, const InkReach& reach, QString& note)
{
    const bool white = endIsPaperWhite(scratch);
    if (const std::optional<double> smooth = smoothEndPoint(scratch, white ? shownReach(reach.L) : reach.L, false))
        return inBoxRange(*smooth);
    note = QStringLiteral("<b>Calibration file:</b> No %1 between %2 (L* %3 at 100 % %4) and the %5 ends the %6 "
                          "without a climb with the current settings: the gray inks together rise by more than %7 % "
                          "of full ink from one input level to the next there, or an ink holds full ink over more "
                          "than the last level. %8 is set to that %9; the curves may climb steeply at the %10 end.<br>")
               .arg(endName(scratch),
                    white ? QStringLiteral("the lightest the negative prints")
                          : QStringLiteral("the darkest black in use reaches"),
                    oneDecimal(shownReach(reach.L)), reach.ink->name,
                    white ? QStringLiteral("black point") : QStringLiteral("paper white"), endTones(scratch))
               .arg(kSmoothRise, 0, 'f', 0)
               .arg(endBox(scratch), white ? QStringLiteral("lightest") : QStringLiteral("darkest black"),
                    white ? QStringLiteral("light") : QStringLiteral("dark"));
    return inBoxRange(shownReach(reach.L));
}

}  // namespace

EndEstimate estimateEndPoints(WorkingState& scratch)
{
    EndEstimate e;
    const std::optional<InkReach> black = blackPointReach(scratch);
    if (!endIsPaperWhite(scratch)) {
        if (black)
            e.L_min = estimateEnd(scratch, *black, e.note);
        return e;
    }
    // The negative prints its black where it holds no ink. Each gray ink's model gives that
    // print as its Lmin_N, apart by the noise of the fits; from the lightest of them on no
    // ink's curve turns back at the dark end.
    std::optional<double> noInk;
    for (const Kanal* k : scratch.printerChannels)
        if (k->grayInUse() && (!noInk || k->Lmin_N > *noInk))
            noInk = k->Lmin_N;
    if (noInk) {
        e.L_min = inBoxRange(static_cast<double>(tenthsUp(*noInk)) / 10);
        scratch.L_min = *e.L_min;
    }
    // The white end is the one the blacks carry: without a gray ink of the black role no paper
    // white ends it, and the one in force is kept, as the black point is on paper.
    const bool blackInUse = std::any_of(scratch.printerChannels.begin(), scratch.printerChannels.end(),
                                        [](const Kanal* k) { return k->grayInUse() && k->black; });
    if (const std::optional<InkReach> white = paperWhiteReach(scratch); white && blackInUse)
        e.L_pap = estimateEnd(scratch, *white, e.note);
    return e;
}

ClimbLine climbLine(const WorkingState& w, const Climbs& c, std::optional<double> mend)
{
    const Step& s = c.steepest;
    const QString curves = c.linearized ? QStringLiteral(" in the linearized curves") : QString();
    ClimbLine line;
    line.again = QStringLiteral("now %1 % of full ink%2 between input levels %3 and %4.")
                     .arg(riseText(s.rise), curves)
                     .arg(s.level)
                     .arg(s.level + 1);
    const QString rise = QStringLiteral("The gray inks together rise by %1 % of full ink%2 between %3, ")
                             .arg(riseText(s.rise), curves, levelsText(w, s.level));
    if (c.steepestAtEnd()) {
        line.remedy = line.remedyNamed = mendText(w, mend);
        line.full = rise + QStringLiteral("where %1 climbs into the %2: the closer the %3 lies to what the inks "
                                          "reach, the steeper the ink climbs there. %4")
                               .arg(s.ink->name, endTones(w), endName(w), line.remedy);
        return line;
    }
    // Before the end stretch: what the ink does there, and from where the end inks carry the end.
    const Curve& ink = curveOf(s.ink, c.linearized);
    const int decimals = riseDecimals(s.rise);
    QString text = rise + QStringLiteral("where %1 goes from %2 % to %3 % of full ink.")
                              .arg(s.ink->name, amountText(ink[s.level], decimals),
                                   amountText(ink[s.level + 1], decimals));
    if (!c.endInks) {
        // The Ink tab refuses to apply roles without a black, but a recomputation takes them.
        line.form = ClimbLine::Form::noEndInks;
        line.remedy = line.remedyNamed =
            QStringLiteral("No gray ink in use has the black role, so no %1 is named that ends the curves without "
                           "the climb: tick BLACK for an ink in the Ink tab and click \"Apply Channels\".")
                .arg(endName(w));
        line.full = text + QLatin1Char(' ') + line.remedy;
        return line;
    }
    if (c.endFrom < 256) {
        QStringList ends;
        for (const Kanal* k : w.blacks)
            ends << k->name;
        text += QStringLiteral(" That is before the %1 end, which %2 %3 from input level %4 on.")
                    .arg(endTones(w), ends.join(QStringLiteral(" and ")),
                         ends.size() == 1 ? QStringLiteral("carries") : QStringLiteral("carry"))
                    .arg(c.endFrom);
    }
    const QString placement = QStringLiteral("No %1 mends a climb there: %2").arg(endName(w), placementText(w, s.ink));
    text += QLatin1Char(' ') + placement;
    line.form = ClimbLine::Form::middle;
    line.remedy = line.remedyNamed = placement;
    if (c.atEnd.rise > kSmoothRise) {
        line.form = ClimbLine::Form::middleEndClimbs;
        line.remedy = QStringLiteral("At the %1 end %2 climbs by %3 % too. %4")
                          .arg(endTones(w), c.atEnd.ink->name, riseText(c.atEnd.rise), mendText(w, mend));
        line.remedyNamed = c.atEnd.ink->name + QLatin1Char('\n') + mendText(w, mend);
    } else if (!c.endsSmoothly()) {  // an end ink at full ink before the last level, however gently it got there
        const QString full = fullInkName(w, c);
        line.form = ClimbLine::Form::middleEndFull;
        line.remedy = QStringLiteral("At the %1 end %2 holds full ink from input level %3 on. %4")
                          .arg(endTones(w), full)
                          .arg(c.fullFrom)
                          .arg(mendText(w, mend));
        line.remedyNamed = full + QLatin1Char('\n') + mendText(w, mend);
    }
    if (line.form != ClimbLine::Form::middle)
        text += QLatin1Char(' ') + line.remedy;
    line.full = text;
    return line;
}

QString climbText(const WorkingState& w, const Climbs& c, std::optional<double> mend)
{
    return climbLine(w, c, mend).full;
}

QString climbGoneText(const WorkingState& w, const Climbs& c)
{
    QString text = QStringLiteral("The gray inks together rise by no more than %1 % of full ink from one input level "
                                  "to the next again")
                       .arg(kSmoothRise, 0, 'f', 0);
    if (c.steepest.level >= 0)
        text += QStringLiteral(": the steepest %1 %, between %2").arg(riseText(c.steepest.rise), levelsText(w, c.steepest.level));
    return text + QLatin1Char('.');
}

QString climbNote(const Climbs& c)
{
    if (c.steepest.rise <= kSmoothRise)
        return {};
    return QStringLiteral("ink climb of %1 % of full ink%2 between input levels %3 and %4")
        .arg(riseText(c.steepest.rise), c.linearized ? QStringLiteral(" in the linearized curves") : QString())
        .arg(c.steepest.level)
        .arg(c.steepest.level + 1);
}

}  // namespace endpoints
