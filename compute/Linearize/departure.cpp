/*
 * Judges after a linearization whether the measured file plausibly belongs to the current curves.
 * linearizationDeparture finds the worst patch and the largest ink movement; the two public text
 * functions both call it and apply the same bound, so the panel's warning and the question agree
 * on when to speak. Nothing in the working state is changed.
 */
#include "Linearize.h"

#include <QFileInfo>

#include <cmath>
#include <stdexcept>

LinearizationDeparture linearizationDeparture(const WorkingState& w)
{
    const int n = w.No_samples;
    const auto need = static_cast<std::size_t>(n);
    // L_tar_discrete is sized by the linearization run, so a shorter one means its results do not
    // cover these patches.
    if (n < 1 || w.Lab_L.size() < need || w.K_sample.size() < need || w.L_tar_discrete.size() < need)
        throw std::runtime_error("The departure of the linearization data is measured after the linearization has "
                                 "run on them.");
    LinearizationDeparture d;
    for (std::size_t i = 0; i < need; ++i) {
        const double off = std::fabs(w.Lab_L[i] - w.L_tar_discrete[i]);
        // The strict comparison keeps the first of equally distant patches and passes over a NaN
        // difference. If no patch departs, patch 0 is reported with departure 0.
        if (off > d.departure) {
            d.departure = off;
            d.patch = static_cast<int>(i);
        }
    }
    const auto at = static_cast<std::size_t>(d.patch);
    d.tone = w.K_sample[at];
    d.measured = w.Lab_L[at];
    d.target = w.L_tar_discrete[at];

    // Level j takes its ink from tone K - shift, held at the ends of the axis: ink cannot
    // come from further than level 0 or level 255.
    const Curve shift = chosenShift(w);
    for (int j = 0; j < 256; ++j) {
        double from = w.K[j] - shift[j];
        if (from < 0)
            from = 0;
        else if (from > 100)
            from = 100;
        // Percent to levels: a shift of 3 at mid-axis counts 7.65. At level 2 (tone 0.784) the
        // same shift is held at tone 0 and counts only 2.
        const double moved = std::fabs(from - w.K[j]) * 2.55;
        if (moved > d.levels)
            d.levels = moved;
    }
    return d;
}

namespace {

// The warning's sentence, with the file name as the caller shows it.
QString departureSentence(const WorkingState& w, const LinearizationDeparture& d, const QString& name)
{
    // All texts go into one arg call, which replaces the markers in a single pass; with chained
    // calls a "%2" inside the file name would be taken for a marker. The patch number is shown
    // counting from 1.
    return QStringLiteral("The linearization file \"%1\" departs from the target by %2 L* at the %3 % patch (patch %4 "
                          "of %5: measured L* %6, target L* %7): this file does not look like a test print of the "
                          "current curves; the correction will move ink by up to %8 levels.")
        .arg(name, QString::number(d.departure, 'f', 1), QString::number(d.tone, 'g', 6), QString::number(d.patch + 1),
             QString::number(w.No_samples), QString::number(d.measured, 'f', 1), QString::number(d.target, 'f', 1),
             QString::number(d.levels, 'f', 0));
}

// A file name in a header comment stays on its one line.
QString oneLine(QString name)
{
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    return name;
}

}  // namespace

std::optional<QString> linearizationWarning(const WorkingState& w)
{
    const LinearizationDeparture d = linearizationDeparture(w);
    // A departure of exactly 12.0 still passes without a warning.
    if (!(d.departure > linearizationDepartureBound))
        return std::nullopt;
    // The panel reads HTML, so the file name is escaped; otherwise a "<" or "&" in it would be
    // read as markup.
    return QStringLiteral("<b>WARNING:</b> ") +
           departureSentence(w, d, QFileInfo(w.linearization_filename).fileName().toHtmlEscaped()) +
           QStringLiteral("<br>");
}

std::optional<LinearizationConcern> linearizationConcern(const WorkingState& w)
{
    const LinearizationDeparture d = linearizationDeparture(w);
    if (!(d.departure > linearizationDepartureBound))
        return std::nullopt;
    // Both texts here are plain, so the name stays unescaped. Only the note passes it through
    // oneLine, since a line break in the name would split the header comment.
    const QString name = QFileInfo(w.linearization_filename).fileName();
    return LinearizationConcern{
        departureSentence(w, d, name),
        QStringLiteral("departure of the linearization file \"%1\" from the target by %2 L* at the %3 % patch")
            .arg(oneLine(name), QString::number(d.departure, 'f', 1), QString::number(d.tone, 'g', 6))};
}
