#include "PresetRebuild.h"

#include "pchip.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>

namespace {

constexpr double kBellPower = 1.7;

// The preset's values onto the records, position by position.
void copyPresetValues(WorkingState& w)
{
    const std::vector<double>* lists[] = {&w.le_temp, &w.ce_temp, &w.ri_temp, &w.am_temp, &w.po_temp, &w.co_temp};
    for (size_t i = 0; i < w.ac.size(); ++i) {
        for (const std::vector<double>* list : lists)
            if (i >= list->size())
                throw std::runtime_error("the preset holds no nodes for channel " + w.ac[i]->name.toStdString());
        Kanal& ch = *w.ac[i];
        ch.left = w.le_temp[i];
        ch.center = w.ce_temp[i];
        ch.right = w.ri_temp[i];
        ch.amplitude = w.am_temp[i];
        ch.power = w.po_temp[i];
        ch.corr = w.co_temp[i];
    }
}

// grayChannels in channel order, gcs by centre (equal centres keep channel order); every
// amount cleared first, to zeros (free design) or to "no curve" (per channel map).
void chooseGrayChannels(WorkingState& w, std::vector<Kanal*>& grayChannels, bool zeros)
{
    grayChannels.clear();
    for (Kanal* ch : w.ac) {
        if (zeros)
            ch->setAmount(Curve::Zero());
        else
            ch->clearAmount();
        if (!ch->toner && !ch->gloss && ch->gray)
            grayChannels.push_back(ch);
    }
    w.gcs = grayChannels;
    std::stable_sort(w.gcs.begin(), w.gcs.end(), [](const Kanal* a, const Kanal* b) { return a->center < b->center; });
}

void interpolate(const WorkingState& w, const std::array<double, 5>& x, const std::array<double, 5>& y, Curve& out)
{
    numerics::pchip(x, y, std::span<const double>(w.K.data(), 256), std::span<double>(out.data(), 256));
}

// The bump through left, centre and right, to the power 1.7.
Curve bump(const WorkingState& w, const Kanal& ch)
{
    Curve row;
    interpolate(w, {-1000, ch.left, ch.center, ch.right, 5000}, {0, 0, 1, 0, 0}, row);
    for (double& v : row)
        v = std::pow(v, kBellPower);
    return row;
}

// A left node at 0: the bump rises from 0 with a finite slope; only its falling part gets
// the power.
Curve reshapedBump(const WorkingState& w, const Kanal& ch)
{
    Curve row;
    interpolate(w, {2 * ch.left - ch.center, ch.left, ch.center, ch.right, 5000}, {-1, 0, 1, 0, 0}, row);
    for (int j = 0; j < 256; ++j) {
        if (row[j] < 0)
            row[j] = 0;
        if (w.K[j] > ch.center)
            row[j] = std::pow(row[j], kBellPower);
    }
    return row;
}

// A black channel of free design: ((K - left) / (100 - left))^power from its left node on.
Curve blackPowerShape(const WorkingState& w, const Kanal& ch)
{
    Curve row;
    for (int j = 0; j < 256; ++j) {
        if (w.K[j] < ch.left)
            row[j] = 0;
        else if (ch.left >= 100)
            row[j] = 1;  // the shape has no width: full ink at K = 100 only
        else
            row[j] = std::pow(std::fabs((w.K[j] - ch.left) / (100 - ch.left)), ch.power);
    }
    return row;
}

// A row that cannot be made stays zero and the channel is named, as the pipeline does for
// nodes out of order: a preset the program saved in such a state still loads.
template <class Shape>
void tryRow(WorkingState& w, size_t i, Shape shape, bool& reported)
{
    Kanal& ch = *w.gcs[i];
    try {
        w.I.row(static_cast<Eigen::Index>(i)) = shape().transpose();
    } catch (const std::runtime_error&) {
        w.I.row(static_cast<Eigen::Index>(i)).setZero();
        const QLocale c = QLocale::c();
        ch.ansatz_fault = QStringLiteral("%1: nodes left %2, center %3, right %4 do not increase strictly; move them "
                                         "apart under the Left, Center and Right tabs.")
                              .arg(ch.name, c.toString(ch.left, 'g', 6), c.toString(ch.center, 'g', 6),
                                   c.toString(ch.right, 'g', 6));
        if (reported)
            return;
        reported = true;
        w.appendMessage(QStringLiteral("<b>ERROR:</b> Cannot create the ansatz function of %1 from the preset: its "
                                       "nodes left %2, center %3, right %4 do not increase strictly, so its ink "
                                       "curve stays empty. Move the nodes apart under the Left, Center and Right "
                                       "tabs.<br>")
                            .arg(ch.name.toHtmlEscaped(), c.toString(ch.left, 'g', 6), c.toString(ch.center, 'g', 6),
                                 c.toString(ch.right, 'g', 6)));
    }
}

// I with N rows; row i for gcs[i], the rest zero.
void buildRows(WorkingState& w, bool blackShapes)
{
    w.I.setZero(w.N, 256);
    std::vector<bool> reported(w.gcs.size(), false);
    for (size_t i = 0; i < w.gcs.size(); ++i) {
        Kanal& ch = *w.gcs[i];
        ch.ansatz_fault.clear();
        bool done = false;
        tryRow(w, i, [&] { return bump(w, ch); }, done);
        if (blackShapes && ch.black) {
            // The power shape replaces the bump: the black has its curve whatever the bump did.
            w.I.row(static_cast<Eigen::Index>(i)) = blackPowerShape(w, ch).transpose();
            ch.ansatz_fault.clear();
        }
        reported[i] = done;
    }
    for (size_t i = 0; i < w.gcs.size(); ++i) {
        const Kanal& ch = *w.gcs[i];
        if (ch.left < 0.01) {
            bool done = reported[i];
            tryRow(w, i, [&] { return reshapedBump(w, ch); }, done);
        }
    }
}

Curve rowOf(const WorkingState& w, size_t i) { return w.I.row(static_cast<Eigen::Index>(i)).transpose(); }

// The amount one ink alone needs to print L_tar; NaN becomes 0.
Curve inkNeed(const WorkingState& w, const Kanal& ch)
{
    Curve X;
    for (int j = 0; j < 256; ++j) {
        const double L = w.L_tar[j];
        double x;
        if (w.mode == QLatin1String("negative")) {
            const double q = std::fabs((L - ch.Lmin_N) / (ch.Lmax_N - ch.Lmin_N));
            x = 100 * std::pow(-(1 / ch.A_N) * std::log(std::fabs(1 - std::pow(q, 1 / ch.gam_N))), 1 / ch.n_N);
        } else {
            x = std::pow(-(1 / ch.s) * std::log(std::fabs(L - ch.Linf) / (w.L_pap - ch.Linf)), 1 / ch.n);
        }
        X[j] = std::isnan(x) ? 0 : x;
    }
    return X;
}

void pickTonerAndGloss(WorkingState& w)
{
    for (Kanal* ch : w.ac) {
        if (ch->toner)
            w.tonerChannel = ch;
        if (ch->gloss)
            w.glossChannel = ch;
    }
}

}  // namespace

void rebuild_free_design(WorkingState& w, std::vector<Kanal*>& grayChannels)
{
    copyPresetValues(w);
    chooseGrayChannels(w, grayChannels, true);
    buildRows(w, true);
    w.pigment_abs.setZero();
    for (size_t i = 0; i < w.gcs.size(); ++i) {
        Kanal& ch = *w.gcs[i];
        ch.setAmount(ch.amplitude * rowOf(w, i));
        ch.pigment = ch.amount * ch.corr;
        w.pigment_abs += ch.pigment;
    }
    pickTonerAndGloss(w);
}

void rebuild_per_channel_map(WorkingState& w, std::vector<Kanal*>& grayChannels)
{
    copyPresetValues(w);
    chooseGrayChannels(w, grayChannels, false);
    buildRows(w, false);
    if (w.L_tar[0] > w.L_pap)
        w.L_tar[0] = w.L_pap;
    Curve norm = Curve::Zero();
    for (size_t i = 0; i < w.gcs.size(); ++i)
        norm += rowOf(w, i);
    for (double& v : norm)
        if (v == 0)
            v = 1;
    w.pigment_abs.setZero();
    for (size_t i = 0; i < w.gcs.size(); ++i) {
        Kanal& ch = *w.gcs[i];
        ch.setAmount(rowOf(w, i) * inkNeed(w, ch) / norm);
        ch.pigment = ch.amount * ch.corr;
        w.pigment_abs += ch.pigment;
    }
    for (Kanal* ch : w.gcs) {
        const double peak = ch->amount.maxCoeff();
        w.amplitude[ch->index] = peak;
        ch->amplitude = peak;
    }
    w.tonerChannel = &w.ch_LLK;
    pickTonerAndGloss(w);
}
