#include "BasisBuild.h"

#include "pchip.h"

#include <QLatin1String>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <span>
#include <stdexcept>

namespace {

constexpr double bellPower = 1.7;

// A node value as the user reads it: one decimal, more where one decimal would show two
// different values alike.
QString nodeText(double v, double other)
{
    const QLocale c = QLocale::c();
    for (int decimals = 1; decimals < 6; ++decimals) {
        const QString a = c.toString(v, 'f', decimals);
        if (v == other || a != c.toString(other, 'f', decimals))
            return a;
    }
    return c.toString(v, 'g', QLocale::FloatingPointShortest);
}

// The gray channel whose centre lies next to ch in `list` (offset -1: before, +1: after).
const Kanal* neighbour(const std::vector<Kanal*>& list, const Kanal* ch, int offset)
{
    const auto it = std::find(list.begin(), list.end(), ch);
    if (it == list.end())
        return nullptr;
    const auto i = (it - list.begin()) + offset;
    return i >= 0 && i < static_cast<std::ptrdiff_t>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
}

// Why the nodes of ch do not rise strictly from left to centre to right, and which setting
// moves them. Only built on a failure.
QString nodeFault(const WorkingState& w, const Kanal& ch)
{
    const double l = ch.left, c = ch.center, r = ch.right;
    const bool autoNodes = w.method == QLatin1String("auto");
    const QString name = ch.name;
    if (std::isnan(l) || std::isnan(c) || std::isnan(r)) {
        const QString which = std::isnan(c) ? QStringLiteral("centre") : std::isnan(l) ? QStringLiteral("left node")
                                                                                         : QStringLiteral("right node");
        if (autoNodes && std::isnan(ch.corr))
            return QStringLiteral("%1: the %2 is not a number, since its correlation factor is not a number (its "
                                  "lightness model does not reach the lightness the factor compares at); check "
                                  "the calibration of %1 or take it out of the gray inks.")
                .arg(name, which);
        return QStringLiteral("%1: the %2 is not a number; reload the preset or the calibration.").arg(name, which);
    }
    // Free design shapes a black from its left node alone; only a left node below 0.01 gives
    // it the bump of the gray inks, through the centre and right node its tabs do not show.
    const bool freeBlack = ch.black && w.method == QLatin1String("free design");
    if (freeBlack && (!(c > l) || !(r > c)))
        return QStringLiteral("%1: its left node %2 lies below 0.01, where the curve of a black is a bump through "
                              "its centre %3 and right node %4, which do not rise from it; move the Left slider "
                              "of %1 to 0.01 or above.")
            .arg(name, nodeText(l, c), nodeText(c, l), nodeText(r, c));
    if (!(c > l)) {
        QString text = QStringLiteral("%1: centre %2 %3 its left node %4")
                           .arg(name, nodeText(c, l), c == l ? QStringLiteral("lies on") : QStringLiteral("lies below"),
                                nodeText(l, c));
        if (!autoNodes)
            return text + QStringLiteral("; move the Left or Center slider of %1.").arg(name);
        const Kanal* before = ch.black ? (w.nonblacks.empty() ? nullptr : w.nonblacks.back())
                                       : neighbour(w.nonblacks, &ch, -1);
        if (!before && !ch.black)
            return text + QStringLiteral(" (its centre follows from the Ink Load and its correlation factor %1); "
                                         "raise the Ink Load, or check the calibration of %2, from which its "
                                         "correlation factor comes.")
                              .arg(QLocale::c().toString(ch.corr, 'g', 4), name);
        if (before)
            text += QStringLiteral(" (the centre of %1 less the Overlap)").arg(before->name);
        return text + (ch.black ? QStringLiteral("; lower the Ink Load or raise the Overlap.")
                                : QStringLiteral("; raise the Overlap."));
    }
    if (!(r > c)) {
        QString text = QStringLiteral("%1: centre %2 %3 its right node %4")
                           .arg(name, nodeText(c, r), c == r ? QStringLiteral("lies on") : QStringLiteral("lies above"),
                                nodeText(r, c));
        if (!autoNodes)
            return text + QStringLiteral("; move the Center or Right slider of %1.").arg(name);
        if (!ch.black && r == ch.Kinf) {
            text += QStringLiteral(" (the ink's density limit)");
            // Only an ink that reaches L_pap - 25 gets its correlation factor from the black.
            const double L_ini = w.L_pap - 25;
            if (w.mode == QLatin1String("positive") && !(ch.Linf < L_ini))
                return text + QStringLiteral("; %1 stays lighter than L* %2, too light to be matched to the black: "
                                             "take it out of the gray inks or lower the Ink Load.")
                                  .arg(name, QLocale::c().toString(L_ini, 'f', 1));
            return text + QStringLiteral("; lower the Ink Load.");
        }
        if (const Kanal* after = neighbour(w.nonblacks, &ch, +1))
            text += QStringLiteral(" (the centre of %1 plus the Overlap)").arg(after->name);
        return text + QStringLiteral("; lower the Ink Load or raise the Overlap.");
    }
    if (!(l > -1000))
        return QStringLiteral("%1: left node %2 lies at or below -1000.").arg(name, nodeText(l, l));
    if (!(r < 5000))
        return QStringLiteral("%1: right node %2 lies at or beyond 5000.").arg(name, nodeText(r, r));
    return QStringLiteral("%1: nodes %2, %3, %4.").arg(name, nodeText(l, l), nodeText(c, c), nodeText(r, r));
}

// What the panel says about a channel whose weight curve cannot be made. A later shaping
// step that fails on the same nodes says the same, so that one action shows it once.
QString ansatzError(const QString& fault)
{
    return QStringLiteral("Cannot create the ansatz functions. You may have to reload the default preset or to "
                          "restart the program. ") + fault;
}

// One line for each gray channel whose weight curve is missing, in the order of gcs, once
// every shaping step has had its say: a bell that fails for a black of free design is
// replaced by the blend, and says nothing.
void reportMissingCurves(WorkingState& w)
{
    for (const Kanal* ch : w.gcs)
        if (!ch->ansatz_fault.isEmpty())
            w.appendMessage(QStringLiteral("<b>ERROR:</b> ") + ansatzError(ch->ansatz_fault).toHtmlEscaped() +
                            QStringLiteral("<br>"));
}

// A shaping step after the bells failed for ch: the computation ends on it, with the line
// the report gives it (a window shows one user action's line once).
[[noreturn]] void failShaping(WorkingState& w, Kanal& ch)
{
    if (ch.ansatz_fault.isEmpty())
        ch.ansatz_fault = nodeFault(w, ch);
    reportMissingCurves(w);
    throw std::runtime_error(ansatzError(ch.ansatz_fault).toStdString());
}

// Interpolates the five nodes on the tone axis into row `row` of I.
void interpolateRow(WorkingState& w, Eigen::Index row, const std::array<double, 5>& x,
                    const std::array<double, 5>& y)
{
    numerics::pchip(x, y, std::span<const double>(w.K.data(), 256),
                    std::span<double>(w.I.row(row).data(), 256));
}

// Bell curves: a bell through left, centre and right, to the power 1.7. A channel whose
// nodes do not increase keeps its zero row and the reason, for the report at the end.
void bellCurves(WorkingState& w)
{
    for (Eigen::Index i = 0; i < w.I.rows(); ++i) {
        Kanal* ch = w.gcs[static_cast<std::size_t>(i)];
        ch->ansatz_fault.clear();
        try {
            interpolateRow(w, i, {-1000, ch->left, ch->center, ch->right, 5000}, {0, 0, 1, 0, 0});
            for (double& v : w.I.row(i))
                v = std::pow(v, bellPower);
        } catch (const std::exception&) {
            w.I.row(i).setZero();
            ch->ansatz_fault = nodeFault(w, *ch);
        }
    }
}

// Amount that ch needs for every target lightness; NaN where the model has no answer.
void modelAmounts(const WorkingState& w, const Kanal* ch, bool positive, Curve& f_exp)
{
    for (int j = 0; j < 256; ++j) {
        const double L = w.L_tar[j];
        if (positive) {
            const double X = -(1 / ch->s) * std::log(std::fabs(L - ch->Linf) / (w.L_pap - ch->Linf));
            f_exp[j] = std::pow(X, 1 / ch->n);
        } else {
            const double q = (L - ch->Lmin_N) / (ch->Lmax_N - ch->Lmin_N);
            const double X = -(1 / ch->A_N) * std::log(std::fabs(1 - std::pow(q, 1 / ch->gam_N)));
            f_exp[j] = 100 * std::pow(X, 1 / ch->n_N);
        }
    }
}

// Free design: each black channel blends a power curve from its left node
// into the amount its model needs for the target, reaching the latter at K = 100.
void freeDesignBlend(WorkingState& w, bool positive)
{
    Curve f_power = Curve::Zero();
    Curve f_exp = Curve::Zero();
    for (Eigen::Index i = 0; i < w.I.rows(); ++i) {
        Kanal* ch = w.gcs[static_cast<std::size_t>(i)];
        if (!ch->black)
            continue;
        ch->ansatz_fault.clear();  // the blend below makes its row whatever its bell did
        const double L = ch->left;
        const double Nenn = 100 - L;
        for (int j = 0; j < 256; ++j)
            f_power[j] = std::pow(std::fabs((w.K[j] - L) / (100 - L)), ch->power + 2);
        modelAmounts(w, ch, positive, f_exp);
        for (double& v : f_exp)
            if (std::isnan(v))
                v = 0;
        const double last = f_exp[255];
        for (double& v : f_exp)
            v = v / last;
        auto row = w.I.row(i);
        for (int j = 0; j < 256; ++j) {
            const double t = (w.K[j] - L) / Nenn;
            const double wt = t * t;
            row[j] = wt * f_exp[j] + (1 - wt) * f_power[j];
            if (w.K[j] < ch->left)
                row[j] = 0;
        }
    }
}

// Finite slope: a left node below 0.01 is left with a finite slope; only the falling part
// gets the power.
void finiteSlopeAtZero(WorkingState& w)
{
    for (Eigen::Index i = 0; i < w.I.rows(); ++i) {
        Kanal* ch = w.gcs[static_cast<std::size_t>(i)];
        const double l = ch->left, c = ch->center, r = ch->right;
        if (!(l < 0.01))
            continue;
        try {
            interpolateRow(w, i, {2 * l - c, l, c, r, 5000}, {-1, 0, 1, 0, 0});
        } catch (const std::exception&) {
            failShaping(w, *ch);
        }
        auto row = w.I.row(i);
        for (int j = 0; j < 256; ++j) {
            if (row[j] < 0)
                row[j] = 0;
            if (w.K[j] > c)
                row[j] = std::pow(row[j], bellPower);
        }
    }
}

// Row of ch in I, or -1.
Eigen::Index rowOf(const WorkingState& w, const Kanal* ch)
{
    const auto it = std::find(w.gcs.begin(), w.gcs.end(), ch);
    return it == w.gcs.end() ? -1 : it - w.gcs.begin();
}

// Negative mode: the last non-black leaves its right node with a finite slope,
// and the non-black rows are cleaned of values below 0 and above 100. The rows are
// found by channel, not by position: gcs need not list the non-blacks first here.
void negativeEnds(WorkingState& w)
{
    if (w.nonblacks.empty())
        return;
    Kanal* last = w.nonblacks.back();
    const Eigen::Index j = rowOf(w, last);
    if (j >= 0) {
        const double l = last->left, c = last->center, r = last->right;
        try {
            if (l < 0.01)
                interpolateRow(w, j, {2 * l - c, l, c, r, 2 * r - c}, {-1, 0, 1, 0, -1});
            else
                interpolateRow(w, j, {-1000, l, c, r, 2 * r - c}, {0, 0, 1, 0, -1});
        } catch (const std::exception&) {
            failShaping(w, *last);
        }
    }
    for (const Kanal* nb : w.nonblacks) {
        const Eigen::Index i = rowOf(w, nb);
        if (i < 0)
            continue;
        for (double& v : w.I.row(i)) {
            if (v < 0)
                v = 0;
            if (v > 100)
                v = 0;
        }
    }
}

}  // namespace

void BasisBuild(WorkingState& w)
{
    const auto rows = static_cast<Eigen::Index>(w.gcs.size());
    if (rows > w.I.MaxRowsAtCompileTime)
        throw std::runtime_error("More than twelve gray channels.");
    w.I.setZero(rows, 256);

    const bool positive = w.mode == QLatin1String("positive");
    const bool negative = w.mode == QLatin1String("negative");

    bellCurves(w);
    if (w.method == QLatin1String("free design") && (positive || negative))
        freeDesignBlend(w, positive);
    finiteSlopeAtZero(w);
    if (negative)
        negativeEnds(w);
    reportMissingCurves(w);
}
