// The predicted print judged as a printmaker would: after every user action that
// recomputed, the window says once when the predicted order of the tones breaks and once
// when it holds again, and before a quad file is named it asks whether to write such curves
// anyway, or curves corrected with a linearization file far from the target.
#include "MainWindow.h"

#include "Dialogs.h"
#include "EndPoints.h"
#include "Linearize.h"
#include "formats.h"
#include "prediction/ToneOrder.h"

#include <QLocale>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

using prediction::ToneOrder;

namespace {

// Ink loads tried on either side of the current one for the nearest that keeps the order;
// each costs one recomputation on a copy of the settings, only when the order breaks.
constexpr int kInkLoadSearch = 40;

bool holds(const ToneOrder& order) { return order.judged && !order.reversal; }

// A gray channel without its weight curve: the quad file is refused whatever the rest
// predicts, and that refusal is what the user is told.
bool curveMissing(const WorkingState& w)
{
    return std::any_of(w.gcs.begin(), w.gcs.end(), [](const Kanal* ch) { return !ch->ansatz_fault.isEmpty(); });
}

// The channels a reversal names, as "C and LK".
QString channelNames(const ToneOrder::Reversal& r)
{
    QStringList names;
    for (const Kanal* ch : r.channels)
        if (ch)
            names << ch->name;
    return names.join(QStringLiteral(" and "));
}

QString plain(double v) { return QLocale::c().toString(v, 'g', 6); }

// L*: a rise (or a prediction out of range) that moves by more than this from the one the
// panel last named is said anew; smaller moves while designing are not worth a line.
constexpr double kSayAgainBeyond = 1.0;

}  // namespace

ToneOrder MainWindow::judge_written_curves() const
{
    try {
        return prediction::judgeToneOrder(*this);
    } catch (const std::runtime_error& e) {
        ToneOrder unjudged;
        unjudged.problem = QString::fromUtf8(e.what());
        return unjudged;
    }
}

std::optional<double> MainWindow::nearest_ink_load_that_holds() const
{
    const double start = std::round(inkload);
    WorkingState scratch(developer);
    copy_computed_settings(scratch);
    for (int step = 1; step <= kInkLoadSearch; ++step) {
        for (const int side : {-1, +1}) {
            const double load = start + side * step;
            if (load < 1 || load > 200)
                continue;
            scratch.inkload = load;
            try {
                compute_preset(scratch);
            } catch (const std::exception&) {
                continue;
            }
            if (!curveMissing(scratch) && holds(prediction::judgeToneOrder(scratch)))
                return load;
        }
    }
    return std::nullopt;
}

QString MainWindow::tone_order_remedy(const ToneOrder& order) const
{
    if (!order.reversal)
        return {};
    const QString names = channelNames(*order.reversal);
    if (method == QLatin1String("auto")) {
        if (const std::optional<double> load = nearest_ink_load_that_holds())
            return QStringLiteral("In \"auto\" the Ink Load (Ink tab) places the inks: at %1 the predicted order "
                                  "holds.")
                .arg(plain(*load));
        // What the Ink Load does not place can be the cause: the correction and the toner curve
        // are laid over whatever it places.
        QStringList check;
        if (correction == QLatin1String("linearize") && No_samples > 0)
            check << QStringLiteral("the linearization file and the Correction Type");
        if (Toner == 1 && tonerdefined &&
            std::find(order.reversal->channels.begin(), order.reversal->channels.end(), tonerChannel) !=
                order.reversal->channels.end())
            check << QStringLiteral("the toner curve (Toner tab)");
        check << QStringLiteral("L_pap, L_min and the target");
        const QString last = check.takeLast();
        return QStringLiteral("In \"auto\" the Ink Load (Ink tab) places the inks, but no Ink Load within %1 of "
                              "this one keeps the predicted order: check %2.")
            .arg(kInkLoadSearch)
            .arg(check.isEmpty() ? last : check.join(QStringLiteral(", ")) + QStringLiteral(", and ") + last);
    }
    if (method == QLatin1String("per channel map"))
        return QStringLiteral("Move the nodes of %1 under the Left, Center and Right tabs.").arg(names);
    if (method == QLatin1String("free design")) {
        // Free design shapes a black from its Left node and its exponent alone; those are the
        // controls its tabs show for it.
        QStringList grays, blacks;
        for (const Kanal* ch : order.reversal->channels)
            if (ch)
                (ch->black ? blacks : grays) << ch->name;
        QStringList parts;
        if (!grays.isEmpty())
            parts << QStringLiteral("the nodes of %1 (Left, Center and Right tabs) or %2 (Amplitude tab)")
                         .arg(grays.join(QStringLiteral(" and ")),
                              grays.size() == 1 ? QStringLiteral("its amplitude") : QStringLiteral("their amplitudes"));
        if (!blacks.isEmpty())
            parts << QStringLiteral("the Left node or the exponent of %1").arg(blacks.join(QStringLiteral(" and ")));
        return QStringLiteral("Change %1.").arg(parts.join(QStringLiteral(", and ")));
    }
    return QStringLiteral("Choose another method: \"%1\" cannot follow these inks.").arg(method);
}

bool MainWindow::curves_whole() const
{
    return !curves_failed && !(linearization_failed && correction == QLatin1String("linearize")) &&
           !curveMissing(*this);
}

void MainWindow::slider_held(FloatSliderWithSpin* slider, bool held)
{
    if (held)
        held_slider = slider;
    else if (held_slider == slider)
        held_slider = nullptr;
}

bool MainWindow::drag_in_progress() const { return held_slider && held_slider->held(); }

void MainWindow::judge_tone_order()
{
    // A recomputation inside a user action (nested handlers may run several) leaves the word
    // to the action's end.
    if (actionDepth_ > 0) {
        tone_order_due = true;
        return;
    }
    say_tone_order();
}

void MainWindow::action_ended() noexcept
{
    // A drag speaks at its release, of the state it leaves; a failure that unwinds a start
    // leaves nothing to judge.
    if (!tone_order_due || drag_in_progress() || std::uncaught_exceptions() > 0)
        return;
    tone_order_due = false;
    try {
        say_tone_order();
    } catch (const std::exception& e) {
        reportFailure(QString::fromUtf8(e.what()));
    } catch (...) {
    }
}

void MainWindow::say_tone_order()
{
    judge_calibration();
    // Curves left from a failed recomputation, or without a gray channel's curve, are refused
    // whatever they predict: their ERROR is the word on them.
    if (!curves_whole()) {
        curves_error_said = true;
        return;
    }
    if (curves_error_said) {
        appendMessage(QStringLiteral("<b>Curves:</b> The curves are whole again: the recomputation runs through and "
                                     "every gray channel has its curve.<br>"));
        curves_error_said = false;
        // The ERRORs buried what was said on the tone order: say it again of the whole curves.
        tone_order_anew = ink_climb_anew = true;
    }
    say_ink_climb();
    const ToneOrder order = judge_written_curves();
    if (!order.judged)
        return;
    const bool anew = std::exchange(tone_order_anew, false);
    const QString context = method + QLatin1Char('\n') + inkType + QLatin1Char('\n') + mode;
    // The newest line must stay true of what is shown: said anew on a load, when the model or
    // the remedy would differ, or when the size has moved.
    const auto stale = [&](const ToneOrderWord& said, double size) {
        return !said.said || anew || said.context != context || said.linearized != order.linearized ||
               std::fabs(size - said.size) > kSayAgainBeyond;
    };
    const auto remember = [&](double size) { return ToneOrderWord{true, size, context, order.linearized}; };
    if (order.reversal) {
        if (stale(tone_reversal_said, order.reversal->rise)) {
            appendMessage(QStringLiteral("<b>WARNING:</b> ") + prediction::reversalText(*this, order).toHtmlEscaped() +
                          QLatin1Char(' ') + tone_order_remedy(order).toHtmlEscaped() + QStringLiteral("<br>"));
            tone_reversal_said = remember(order.reversal->rise);
        }
    } else if (tone_reversal_said.said) {
        appendMessage(QStringLiteral("<b>Tone order:</b> ") + prediction::orderHoldsText(*this, order).toHtmlEscaped() +
                      QStringLiteral("<br>"));
        tone_reversal_said = {};
    }
    if (order.outside) {
        if (stale(tone_range_said, order.outside->L)) {
            appendMessage(QStringLiteral("<b>WARNING:</b> ") + prediction::outOfRangeText(*this, order).toHtmlEscaped() +
                          QStringLiteral("<br>"));
            tone_range_said = remember(order.outside->L);
        }
    } else if (tone_range_said.said) {
        appendMessage(QStringLiteral("<b>Tone order:</b> The lightness prediction lies within the paper white and "
                                     "black again.<br>"));
        tone_range_said = {};
    }
}

std::optional<std::vector<QuadConcern>> MainWindow::consent_to_curves()
{
    const ToneOrder order = judge_written_curves();
    const bool predicted = order.judged && (order.reversal || order.outside);
    // The linearized curves are written while the correction is on: a file far from the target
    // moves their ink as far as the panel warned at its load (a failed run is refused before).
    std::optional<LinearizationConcern> departure;
    if (correction == QLatin1String("linearize") && No_samples > 0 && !linearization_failed)
        departure = linearizationConcern(*this);
    // A steep climb is no question of its own: the panel has said it, and the file records it.
    std::vector<QuadConcern> recorded;
    if (const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(*this, true))
        if (const QString note = endpoints::climbNote(*climbs); !note.isEmpty())
            recorded.push_back({note, QStringLiteral("with an ") + note});
    if (!predicted && !departure)
        return recorded;

    QStringList said, titles, notes;
    if (predicted) {
        if (order.reversal)
            said << prediction::reversalText(*this, order);
        if (order.outside)
            said << prediction::outOfRangeText(*this, order);
        said << QStringLiteral("The prediction is a model, not a measurement.");
        titles << (order.reversal ? QStringLiteral("Predicted tone reversal") : QStringLiteral("Prediction out of range"));
        notes << prediction::headerNote(order);
    }
    if (departure) {
        said << departure->text;
        titles << (titles.isEmpty() ? QStringLiteral("Linearization far from the target")
                                    : QStringLiteral("linearization far from the target"));
        notes << departure->note;
    }
    said << QStringLiteral("Write the quad file anyway?");
    // Return answers No: a warned-about file is written only by an explicit Yes.
    if (dialogs().question(this, titles.join(QStringLiteral(" and ")), said.join(QStringLiteral("\n\n")),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        appendMessage(QStringLiteral("<b>Quad file:</b> Nothing was written, for the %1.<br>")
                          .arg(notes.join(QStringLiteral(" and the ")).toHtmlEscaped()));
        return std::nullopt;
    }
    std::vector<QuadConcern> accepted;
    for (const QString& note : notes)
        accepted.push_back({note, QStringLiteral("with a ") + note});
    accepted.insert(accepted.end(), recorded.begin(), recorded.end());
    return accepted;
}
