/*
 * Turns measured ink ramps into lightness models for printing on paper or through a negative's
 * film. checkMeasurementKind compares the direction of each ramp with the mode and throws when one
 * contradicts it; fitCalibration then fits one model per ink and, on paper, a global model through
 * the patches of several inks. Both rely on rampChange, which compares the two ends of a ramp, for
 * their decisions or messages. Failures are thrown as exceptions whose text is meant for the user,
 * and the fitted models leave only through the returned Calibration.
 */
#include "calibrate.h"

#include "inkfit.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tvfile {

namespace {

// The C locale keeps the decimal point the same whatever the system's language.
QString fixed(double v, int decimals) { return QLocale::c().toString(v, 'f', decimals); }
QString sig(double v) { return QLocale::c().toString(v, 'g', 5); }

// "K: L* 95.1 at 0 % ink, 5.4 at 100 %": the measured ends of a ramp.
QString rampEnds(const MeasuredInk& m)
{
    const LabTable& t = m.table;
    // The patches need not be sorted by amount; the positions found in K also index L. The table
    // must not be empty, since both iterators are dereferenced. Where amounts repeat, this picks
    // the first of the smallest and the last of the largest.
    const auto [lo, hi] = std::minmax_element(t.K.begin(), t.K.end());
    const size_t first = static_cast<size_t>(lo - t.K.begin()), last = static_cast<size_t>(hi - t.K.begin());
    return QStringLiteral("%1: L* %2 at %3 % ink, %4 at %5 %")
        .arg(m.name, fixed(t.L[first], 1), QLocale::c().toString(t.K[first], 'g', 4), fixed(t.L[last], 1),
             QLocale::c().toString(t.K[last], 'g', 4));
}

}  // namespace

// Averages L over the patches in the lowest and the highest fifth of the amount range, so one bad
// end patch does not decide the direction. Negative means that more ink prints darker. An empty
// table or one with a single amount gives NaN.
double rampChange(const LabTable& t)
{
    if (t.K.empty())
        return std::nan("");
    const auto [lo, hi] = std::minmax_element(t.K.begin(), t.K.end());
    const double span = *hi - *lo;
    if (!(span > 0))
        return std::nan("");
    double first = 0, last = 0;
    int nFirst = 0, nLast = 0;
    for (size_t i = 0; i < t.K.size(); ++i) {
        // For amounts from 0 to 100 the ends are the patches up to 20 and from 80. The smallest
        // and largest amounts always qualify, so neither count can be 0. With L 95 and 90 at the
        // light end and 20 and 10 at the other, the change is 15 - 92.5 = -77.5.
        if (t.K[i] <= *lo + span / 5)
            first += t.L[i], ++nFirst;
        if (t.K[i] >= *hi - span / 5)
            last += t.L[i], ++nLast;
    }
    return last / nLast - first / nFirst;
}

RampKind rampKind(const LabTable& t)
{
    const double change = rampChange(t);
    if (change <= -kBarelyChanges)
        return RampKind::darkens;
    if (change >= kBarelyChanges)
        return RampKind::lightens;
    // A NaN change fails both comparisons and ends here too, so a ramp without a usable range
    // counts as undecided.
    return RampKind::barely;
}

void checkMeasurementKind(const std::vector<MeasuredInk>& inks, bool negative, const QString& folder)
{
    const RampKind expected = negative ? RampKind::lightens : RampKind::darkens;
    std::vector<const MeasuredInk*> other, own;
    for (const MeasuredInk& m : inks) {
        const RampKind k = rampKind(m.table);
        // Undecided ramps go in neither list and cannot fail this check; fitCalibration still
        // refuses one if its fitted model runs the wrong way.
        if (k == RampKind::barely)
            continue;
        (k == expected ? own : other).push_back(&m);
    }
    if (other.empty())
        return;
    const QString onPaper = QStringLiteral("print on paper"), onFilm = QStringLiteral("a digital negative");
    // When every ramp with a clear direction disagrees with the mode, the mode is the likelier
    // mistake, so the message suggests switching it.
    if (own.empty())
        throw std::runtime_error(
            QStringLiteral("Cannot calibrate for %1: the measurements in \"%2\" are of %3, in which the ink %4 the "
                           "print (%5). %6 is calibrated from measurements in which the ink %7 the print. Switch MODE "
                           "to \"%8\" first to calibrate these. Nothing was written.")
                .arg(negative ? onFilm : onPaper, folder, negative ? onPaper : onFilm,
                     negative ? QStringLiteral("darkens") : QStringLiteral("lightens"), rampEnds(*other.front()),
                     negative ? QStringLiteral("A digital negative") : QStringLiteral("Print on paper"),
                     negative ? QStringLiteral("lightens") : QStringLiteral("darkens"),
                     negative ? QStringLiteral("Positive") : QStringLiteral("Digital Negative"))
                .toStdString());
    // Ramps of both kinds: no mode fits them all.
    QStringList darker, lighter;
    // The lists are sorted by agreement with the mode, but the message names inks by direction. In
    // positive mode own holds the darkening inks, in negative mode other does.
    for (const MeasuredInk* m : negative ? other : own)
        darker << m->name;
    for (const MeasuredInk* m : negative ? own : other)
        lighter << m->name;
    // Both lists are known to be non-empty here, which is what makes front() valid.
    const MeasuredInk* paperRamp = negative ? other.front() : own.front();
    const MeasuredInk* filmRamp = negative ? own.front() : other.front();
    throw std::runtime_error(
        QStringLiteral("Cannot calibrate: in the measurements in \"%1\" the ink darkens the print in %2, as on paper, "
                       "and lightens it in %3, as through a digital negative's film (%4; %5). A calibration is fitted "
                       "from measurements of one kind: for %6, measure %7 again or move their files out of the "
                       "folder. Nothing was written.")
            .arg(folder, inkNamesText(darker), inkNamesText(lighter), rampEnds(*paperRamp), rampEnds(*filmRamp),
                 negative ? onFilm : onPaper, inkNamesText(negative ? darker : lighter))
            .toStdString());
}

// Compares two inks by the amounts their models give for the same tone, 25 L* below the paper. If
// the darkest ink needs 20 and this one 40, the result is 0.5: the ink counts half as strong. The
// result may be unusable, so the caller must check it.
double relativeStrength(const std::array<double, 3>& ink, const std::array<double, 3>& darkest, double L_pap)
{
    const double L_ini = L_pap - 25;
    const double a = inkfit::positiveAmount(L_ini, ink[0], ink[1], ink[2], L_pap);
    const double aRef = inkfit::positiveAmount(L_ini, darkest[0], darkest[1], darkest[2], L_pap);
    return aRef / a;
}

Calibration fitCalibration(const std::vector<MeasuredInk>& inks, bool negative, double fallbackLpap,
                           QString* report)
{
    if (inks.empty())
        throw std::runtime_error("No measured ink to calibrate.");
    // The paper white is the mean over all patches with an amount of exactly 0, across all inks:
    // 95.0, 95.2 and 95.4 give 95.2. The fallback is used only when no ink has such a patch.
    double paperSum = 0;
    int paperCount = 0;
    for (const MeasuredInk& m : inks)
        for (size_t i = 0; i < m.table.K.size(); ++i)
            if (m.table.K[i] == 0)
                paperSum += m.table.L[i], ++paperCount;
    const double L_pap = paperCount ? paperSum / paperCount : fallbackLpap;

    Calibration cal;
    // The names come from the first ink alone; the tables of the others are not compared with it.
    cal.paperName = inks.front().table.paper;
    cal.inkName = inks.front().table.ink;
    cal.L_pap = L_pap;
    // No cell breaks its number across lines, however narrow the box that shows the table.
    const auto cells = [](const char* tag, const QStringList& texts) {
        QString row;
        for (const QString& t : texts)
            row += QStringLiteral("<%1 style=\"white-space:nowrap\">%2</%1>").arg(QLatin1String(tag), t);
        return row;
    };
    // Through the bare film the measurements' unprinted patches are the negative's black, not paper.
    QString table = QStringLiteral("<p>Fitted lightness models (%1 L* %2):</p><table cellpadding=\"2\"><tr>")
                        .arg(negative ? QStringLiteral("print under the bare film") : QStringLiteral("paper"),
                             fixed(L_pap, 2));
    table += cells("th", negative ? QStringList{"Ink", "A_N", "n_N", "gam_N", "Lmin_N", "Lmax_N"}
                                  : QStringList{"Ink", "s", "n", "Linf"});
    table += cells("th", {QStringLiteral("rms"), QStringLiteral("max |res|")}) + QStringLiteral("</tr>");
    for (const MeasuredInk& m : inks) {
        inkfit::Fit fit;
        try {
            // The order of the parameters matters below: entries 3 and 4 are Lmin_N and Lmax_N for
            // a negative, entry 2 is Linf for a positive, as in the table's head.
            fit = negative ? inkfit::fitNegative(m.table.K, m.table.L) : inkfit::fitPositive(m.table.K, m.table.L, L_pap);
        } catch (const std::exception& e) {
            // The fit's own error does not say which ink failed, so the channel name is put in
            // front of it.
            throw std::runtime_error(QStringLiteral("Channel %1: %2").arg(m.name, QString::fromUtf8(e.what())).toStdString());
        }
        // A ramp too flat to tell which way its ink works can fit either way; a model of the other
        // kind than the mode's would be refused when loaded.
        const bool inverted = negative ? !(fit.params[3] < fit.params[4]) : !(fit.params[2] < L_pap);
        // The condition negates a less-than, so equal values and NaN are refused as well: on paper
        // of L* 95 a Linf of 20 passes, while 95 or 97 does not.
        if (inverted)
            throw std::runtime_error(
                QStringLiteral("Cannot calibrate for %1: the fit of %2 has more ink print %3 (%4), the other way than "
                               "%5: its ramp changes the print by %6 L* from its first fifth to its last%7 (%8). "
                               "Measure %2 again, or move %2.dat out of the folder. Nothing was written.")
                    .arg(negative ? QStringLiteral("a digital negative") : QStringLiteral("print on paper"), m.name,
                         negative ? QStringLiteral("darker") : QStringLiteral("lighter"),
                         negative ? QStringLiteral("Lmin_N %1 above Lmax_N %2").arg(sig(fit.params[3]), sig(fit.params[4]))
                                  : QStringLiteral("Linf %1 above the paper's L* %2").arg(sig(fit.params[2]), fixed(L_pap, 2)),
                         negative ? QStringLiteral("through a negative's film") : QStringLiteral("on paper"),
                         fixed(rampChange(m.table), 1),
                         rampKind(m.table) == RampKind::barely
                             ? QStringLiteral(", too little to tell which way the ink works")
                             : QString(),
                         rampEnds(m))
                    .toStdString());
        // Only the model of the current mode is set. The global fit dereferences positive without
        // a test and may do so only because it runs in positive mode.
        CalibrationChannel cc;
        if (negative)
            cc.negative = {fit.params[0], fit.params[1], fit.params[2], fit.params[3], fit.params[4]};
        else
            cc.positive = {fit.params[0], fit.params[1], fit.params[2]};
        cc.rms = fit.rms;
        cal.channels[m.index] = cc;
        QStringList row{m.name};
        for (double p : fit.params)
            row << sig(p);
        row << fixed(fit.rms, 2) << fixed(fit.maxAbs, 2);
        table += QStringLiteral("<tr>") + cells("td", row) + QStringLiteral("</tr>");
    }
    table += QStringLiteral("</table>");

    // Global pigment model: every ink's amounts scaled to the darkest ink's strength, then
    // one model through all patches.
    if (!negative) {
        // The darkest ink is the one with the lowest Linf. The pointer refers into cal.channels,
        // so no channel may be added or removed while it is in use.
        const std::array<double, 3>* darkest = nullptr;
        for (const auto& [idx, cc] : cal.channels)
            if (!darkest || (*cc.positive)[2] < (*darkest)[2])
                darkest = &*cc.positive;
        std::vector<double> P, L;
        int used = 0;
        for (const MeasuredInk& m : inks) {
            // The loop above has filled every index looked up here, so this adds no entry.
            const double corr = relativeStrength(*cal.channels[m.index].positive, *darkest, L_pap);
            // An ink without a usable strength is left out of the global fit but keeps its own
            // model.
            if (!std::isfinite(corr) || corr <= 0)
                continue;
            ++used;
            // Scaling puts all inks on the darkest ink's amount axis: at a strength of 0.4, a 50 %
            // patch enters as 20. Unprinted patches stay at 0.
            for (size_t i = 0; i < m.table.K.size(); ++i)
                P.push_back(m.table.K[i] * corr), L.push_back(m.table.L[i]);
        }
        // A single ink gives no model across inks; the global fields then keep their initial
        // values and the report has no line for them.
        if (used >= 2) {
            const inkfit::Fit g = inkfit::fitPositive(P, L, L_pap);
            cal.s_G = g.params[0];
            cal.n_G = g.params[1];
            cal.L_inf_G = g.params[2];
            table += QStringLiteral("<p>Global pigment model: s_G %1, n_G %2, L_inf_G %3, rms %4</p>")
                         .arg(sig(g.params[0]), sig(g.params[1]), sig(g.params[2]), fixed(g.rms, 2));
        }
    }
    // Assigned only at the end, so a calibration that throws leaves the caller's report as it was.
    if (report)
        *report = table;
    return cal;
}

}  // namespace tvfile
