#include "calibrate.h"

#include "inkfit.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace tvfile {

namespace {

QString fixed(double v, int decimals) { return QLocale::c().toString(v, 'f', decimals); }
QString sig(double v) { return QLocale::c().toString(v, 'g', 5); }

}  // namespace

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
    double paperSum = 0;
    int paperCount = 0;
    for (const MeasuredInk& m : inks)
        for (size_t i = 0; i < m.table.K.size(); ++i)
            if (m.table.K[i] == 0)
                paperSum += m.table.L[i], ++paperCount;
    const double L_pap = paperCount ? paperSum / paperCount : fallbackLpap;

    Calibration cal;
    cal.paperName = inks.front().table.paper;
    cal.inkName = inks.front().table.ink;
    cal.L_pap = L_pap;
    QString table = QStringLiteral("<p>Fitted lightness models (paper L* %1):</p><table><tr><th>Ink</th>").arg(fixed(L_pap, 2));
    table += negative ? QStringLiteral("<th>A_N</th><th>n_N</th><th>gam_N</th><th>Lmin_N</th><th>Lmax_N</th>")
                      : QStringLiteral("<th>s</th><th>n</th><th>Linf</th>");
    table += QStringLiteral("<th>rms</th><th>max |res|</th></tr>");
    for (const MeasuredInk& m : inks) {
        inkfit::Fit fit;
        try {
            fit = negative ? inkfit::fitNegative(m.table.K, m.table.L) : inkfit::fitPositive(m.table.K, m.table.L, L_pap);
        } catch (const std::exception& e) {
            throw std::runtime_error(QStringLiteral("Channel %1: %2").arg(m.name, QString::fromUtf8(e.what())).toStdString());
        }
        CalibrationChannel cc;
        if (negative)
            cc.negative = {fit.params[0], fit.params[1], fit.params[2], fit.params[3], fit.params[4]};
        else
            cc.positive = {fit.params[0], fit.params[1], fit.params[2]};
        cc.rms = fit.rms;
        cal.channels[m.index] = cc;
        table += QStringLiteral("<tr><td>%1</td>").arg(m.name);
        for (double p : fit.params)
            table += QStringLiteral("<td>%1</td>").arg(sig(p));
        table += QStringLiteral("<td>%1</td><td>%2</td></tr>").arg(fixed(fit.rms, 2), fixed(fit.maxAbs, 2));
    }
    table += QStringLiteral("</table>");

    // Global pigment model: every ink's amounts scaled to the darkest ink's strength, then
    // one model through all patches.
    if (!negative) {
        const std::array<double, 3>* darkest = nullptr;
        for (const auto& [idx, cc] : cal.channels)
            if (!darkest || (*cc.positive)[2] < (*darkest)[2])
                darkest = &*cc.positive;
        std::vector<double> P, L;
        int used = 0;
        for (const MeasuredInk& m : inks) {
            const double corr = relativeStrength(*cal.channels[m.index].positive, *darkest, L_pap);
            if (!std::isfinite(corr) || corr <= 0)
                continue;
            ++used;
            for (size_t i = 0; i < m.table.K.size(); ++i)
                P.push_back(m.table.K[i] * corr), L.push_back(m.table.L[i]);
        }
        if (used >= 2) {
            const inkfit::Fit g = inkfit::fitPositive(P, L, L_pap);
            cal.s_G = g.params[0];
            cal.n_G = g.params[1];
            cal.L_inf_G = g.params[2];
            table += QStringLiteral("<p>Global pigment model: s_G %1, n_G %2, L_inf_G %3, rms %4</p>")
                         .arg(sig(g.params[0]), sig(g.params[1]), sig(g.params[2]), fixed(g.rms, 2));
        }
    }
    if (report)
        *report = table;
    return cal;
}

}  // namespace tvfile
