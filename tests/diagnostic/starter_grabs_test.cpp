// Every diagnostic plot drawn from the starter data, written to screens/ for people to
// look at. The checks here only make sure each plot drew what it is about.
#include "diag_support.h"

#include "Linearize.h"

using namespace plotlayer;

namespace {

// A digital-negative calibration made up from the positive one: each ink prints from the
// black point up towards paper white as far as its density reaches.
void negativeCalibration(PlotWindow& w)
{
    for (Kanal* ch : w.printerChannels) {
        ch->A_N = 3;
        ch->n_N = 1.1;
        ch->gam_N = 1.2;
        ch->Lmin_N = w.L_min;
        ch->Lmax_N = w.L_min + (w.L_pap - w.L_min) * (1 - ch->Linf / w.L_pap);
    }
    w.mode = "negative";
    w.ax2->setFaceColor(namedColor("gray")); // as the window's negative look has it
}

void linearize(DiagPlots& t)
{
    t.w.correction = "linearize";
    t.dlg.openAnswers << QStringLiteral(TONVERA_RESOURCES_DIR "/lin/R2880-gray8-linear.dat");
    read_linearization(t.w);
    Linearize(t.w);
}

} // namespace

TEST_F(DiagPlots, GrabsOfEveryPlotWithTheStarterData)
{
    const struct {
        void (*plot)(PlotWindow&);
        const char* name;
        std::size_t minLines;
    } plots[] = {
        {plot_calibration, "diag_calibration", 10},
        {plot_correlation_scale, "diag_correlation_scale", 17},
        {plot_transformations, "diag_transformations", 8},
        {plot_Lmap_per_channel, "diag_Lmap_per_channel", 16},
        {plot_Lmap_global_pigment, "diag_Lmap_global_pigment", 17},
    };
    for (const auto& p : plots) {
        p.plot(w);
        EXPECT_GE(lines().size(), p.minLines) << p.name;
        grab(p.name);
    }

    dlg.dirAnswers << w.raw_dir;
    plot_calibration_error(w);
    EXPECT_EQ(lines().size(), w.printerChannels.size());
    grab("diag_calibration_error");

    linearize(*this);
    for (const char* type : {"piecewise linear", "6th order poly fit", "moving averages"}) {
        w.CorrectionType = type;
        Linearize(w);
        plot_K_shift(w);
        EXPECT_EQ(lines().size(), 3u) << type;
        grab(QStringLiteral("diag_K_shift_") + QString(type).replace(' ', '_'));
    }
    w.CorrectionType = "piecewise linear";
    Linearize(w);
    plot_linearized_L(w);
    EXPECT_GE(lines().size(), 4u);
    grab("diag_linearized_L");
    plot_linearized_ink(w);
    EXPECT_EQ(lines().size(), 3 * w.gcs.size());
    grab("diag_linearized_ink");
}

TEST_F(DiagPlots, GrabsInNegativeMode)
{
    negativeCalibration(w);
    plot_calibration(w);
    grab("diag_calibration_negative");
    plot_correlation_scale(w);
    grab("diag_correlation_scale_negative");

    linearize(*this);
    plot_K_shift(w);
    EXPECT_EQ(ax().itemCount(), 1);
    grab("diag_K_shift_negative");
    plot_linearized_ink(w);
    grab("diag_linearized_ink_negative");
}
