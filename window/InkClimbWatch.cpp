// The climb of the gray inks, judged as a printmaker would: after every user action that
// recomputed, the window says once when the curves a quad file would hold make the inks rise
// steeply from one input level to the next, and from which end point the settings end
// without it, and once when they no longer do. The same climb said again gets a short line:
// what changed, not the explanation that stands above it.
#include "MainWindow.h"

#include "EndPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// A rise that moves from the one the panel last named by more than a fifth of it, and by more
// than 1 % of full ink, is said anew: a black point stepped toward the reach changes a steep
// climb by several percent a step, and a line for each step would bury the rest.
bool moved(double said, double now) { return std::fabs(now - said) > std::max(1.0, 0.2 * said); }

// Input levels: a climb that moves by more than this is one at another place of the scale.
constexpr int kSameClimbLevels = 10;

}  // namespace

bool MainWindow::InkClimbWord::names(const InkClimbWord& now) const
{
    return said && atEnd == now.atEnd && std::abs(level - now.level) <= kSameClimbLevels && ink == now.ink &&
           context == now.context && linearized == now.linearized && !moved(rise, now.rise);
}

bool MainWindow::InkClimbWord::sameClimb(const InkClimbWord& now) const
{
    // The form tells a climb at the end from one in the middle.
    return said && form == now.form && (atEnd || std::abs(level - now.level) <= kSameClimbLevels) &&
           ink == now.ink && context == now.context;
}

void MainWindow::say_ink_climb()
{
    const bool anew = std::exchange(ink_climb_anew, false);
    const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(*this, true);
    if (!climbs)
        return;
    if (climbs->steepest.rise <= endpoints::kSmoothRise) {
        if (ink_climb_said.said) {
            appendMessage(QStringLiteral("<b>Ink climb:</b> ") + endpoints::climbGoneText(*this, *climbs).toHtmlEscaped() +
                          QStringLiteral("<br>"));
            ink_climb_said = {};
        }
        return;
    }
    const endpoints::Step& s = climbs->steepest;
    InkClimbWord now{true, climbs->steepestAtEnd(), s.level, s.ink->name, s.rise, method + QLatin1Char('\n') + mode,
                     climbs->linearized, -1, {}};
    if (!anew && ink_climb_said.names(now))
        return;
    // Where the curves climb at their end, the end point from which they no longer do: found
    // on a copy, only when the line is said.
    std::optional<double> mend;
    if (!climbs->endsSmoothly()) {
        WorkingState scratch(developer);
        copy_computed_settings(scratch);
        mend = endpoints::smoothEndPoint(scratch, endpoints::endIsPaperWhite(*this) ? L_pap : L_min, true);
    }
    const endpoints::ClimbLine line = endpoints::climbLine(*this, *climbs, mend);
    now.form = static_cast<int>(line.form);
    now.remedy = line.remedyNamed;
    // The same climb said again: what changed, its rise and levels, and its remedy where that
    // changed; the explanation stands above.
    QString text = line.full;
    if (!anew && ink_climb_said.sameClimb(now))
        text = ink_climb_said.remedy == now.remedy ? line.again : line.again + QLatin1Char(' ') + line.remedy;
    appendMessage(QStringLiteral("<b>Ink climb:</b> ") + text.toHtmlEscaped() + QStringLiteral("<br>"));
    ink_climb_said = now;
}
