// The climb of the gray inks, judged as a printmaker would: after every user action that
// recomputed, the window says once when the curves a quad file would hold make the inks rise
// steeply from one input level to the next, and from which end point the settings end
// without it, and once when they no longer do.
#include "MainWindow.h"

#include "EndPoints.h"
#include "formats.h"

#include <cmath>
#include <utility>

namespace {

// Percent of full ink: a rise that moves by more than this from the one the panel last named
// is said anew.
constexpr double kSayAgainBeyond = 1.0;

}  // namespace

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
    InkClimbWord now{true, climbs->steepestAtEnd(), s.ink->name, s.rise, method + QLatin1Char('\n') + mode,
                     climbs->linearized};
    const InkClimbWord& said = ink_climb_said;
    if (said.said && !anew && said.atEnd == now.atEnd && said.ink == now.ink && said.context == now.context &&
        said.linearized == now.linearized && std::fabs(said.rise - now.rise) <= kSayAgainBeyond)
        return;
    // Where the curves climb at their end, the end point from which they no longer do: found
    // on a copy, only when the line is said.
    std::optional<double> mend;
    if (!climbs->endsSmoothly()) {
        WorkingState scratch(developer);
        tvfile::copySettings(*this, scratch);
        mend = endpoints::smoothEndPoint(scratch, endpoints::endIsPaperWhite(*this) ? L_pap : L_min, true);
    }
    appendMessage(QStringLiteral("<b>Ink climb:</b> ") + endpoints::climbText(*this, *climbs, mend).toHtmlEscaped() +
                  QStringLiteral("<br>"));
    ink_climb_said = now;
}
