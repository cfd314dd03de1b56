// The reference state that "Reset" returns to: store_for_reset takes it from the working
// state, reset_ink_curves puts it back and recomputes from it.
#include "MainWindow.h"

#include "elementwise.h"
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"

#include <QDoubleSpinBox>

using numerics::view;

void MainWindow::store_for_reset()
{
    ink_amount_all_ref = ink_amount_all;
    if (tonerdefined)
        tonerChannel->amount_ref = tonerChannel->amount;
    else
        tonerChannel->amount_ref = Curve::Zero();
    YS_ref = YS;
    CT_ref = CT;
    // The nodes from the records, which the curves just computed (and the dashed lines drawn
    // from them) were made of. The window arrays can lag behind them: the node placement
    // leaves a black channel's left and centre entries alone, and the sliders edit the
    // records; a reference taken from the arrays would move the nodes on Reset.
    const size_t count = ac.size();
    for (size_t i = 0; i < count; ++i) {
        const Kanal& ch = *ac[i];
        const auto k = static_cast<Eigen::Index>(i);
        left_ref[k] = ch.left;
        center_ref[k] = ch.center;
        right_ref[k] = ch.right;
        amplitude_ref[k] = ch.amplitude;
        power_ref[k] = ch.power;
    }
    L_pap_ref = L_pap;
    L_min_ref = L_min;
    overlap_ref = overlap;
    Gamma_ref = Gamma;
    SmoothingSpan_ref = SmoothingSpan;
    // The plot lines keep copies of their data: the reference total is given again.
    if (const auto it = lines.constFind(QStringLiteral("all_ref")); it != lines.constEnd() && *it)
        (*it)->setData(view(K), view(ink_amount_all_ref));
}

void MainWindow::reset_ink_curves()
{
    for (const Kanal* ch : gcs)
        line(ch->name).setData(view(K), view(ch->amount_ref));
    line(QStringLiteral("all")).setData(view(K), view(ink_amount_all_ref));
    line(QStringLiteral("Ctpts")).setData(view(KS), view(YS_ref));
    line(QStringLiteral("Toner")).setData(view(K), view(tonerChannel->amount_ref));

    left = left_ref;
    center = center_ref;
    right = right_ref;
    amplitude = amplitude_ref;
    power = power_ref;
    // A toner record without a curve of its own gets the stored one (zeros when no toner
    // channel was defined at the store).
    tonerChannel->setAmount(tonerdefined ? tonerChannel->amount_ref : Curve::Zero());
    ink_amount_all = ink_amount_all_ref;
    YS = YS_ref;
    CT = CT_ref;
    const size_t count = ac.size();
    for (size_t i = 0; i < count; ++i) {
        Kanal& ch = *ac[i];
        const auto k = static_cast<Eigen::Index>(i);
        ch.left = left_ref[k];
        ch.center = center_ref[k];
        ch.right = right_ref[k];
        ch.amplitude = amplitude_ref[k];
        ch.power = power_ref[k];
    }
    L_pap = L_pap_ref;
    L_min = L_min_ref;
    overlap = overlap_ref;
    Gamma = Gamma_ref;
    SmoothingSpan = SmoothingSpan_ref;

    // Live: a box whose shown value changes runs its handler with that value.
    ELpap->setValue(L_pap);
    ELmin->setValue(L_min);
    Eoverlap->setValue(overlap);
    EGamma->setValue(Gamma);
    ESmoothingSpan->setValue(SmoothingSpan);

    compute_curves();
    sync_sliders_from_arrays_safe();
    _do_plot_ink(*this);
    renew_linearization();
    _do_plot_ax2(*this);
    judge_tone_order();
}
