// The transformation plot and the two lightness maps.
#include "diag_support.h"

using namespace plotlayer;

namespace {

// A target with the worked-example points: paper white first, 52.5 at point 100, the
// ink's Linf at point 50, below Linf (5) at point 60, above paper white (100) at point 70.
void exampleTarget(PlotWindow& w)
{
    for (int k = 0; k < 256; ++k)
        w.L_tar[k] = 95 - 0.3 * k;
    w.L_tar[0] = 95;
    w.L_tar[50] = 10;
    w.L_tar[60] = 5;
    w.L_tar[70] = 100;
    w.L_tar[100] = 52.5;
}

const double amount52_5 = 20 * std::log(2.0); // 13.863

} // namespace

TEST_F(DiagPlots, TransformationIsEachInksInverseOfTheTarget)
{
    workedExample(w, w.ch_K);
    exampleTarget(w);
    w.printerChannels = {&w.ch_K, &w.ch_C};
    w.ch_K.Kinf = 99.5;
    w.ch_C.Kinf = 100;
    w.target = "gamma";
    plot_transformations(w);
    EXPECT_EQ(w.plotshown, "shown_plot_transformations");

    const std::vector<double> a = line("K").yData();
    EXPECT_NEAR(a[100], amount52_5, 1e-12);
    EXPECT_NEAR(a[100], 13.863, 5e-4);
    EXPECT_EQ(a[0], 0);                            // the target at paper white
    EXPECT_TRUE(std::isinf(a[50]));                // at Linf: no point drawn
    EXPECT_NEAR(a[60], -20 * std::log(5.0 / 85), 1e-12); // mirrored about Linf: as for 15
    EXPECT_LT(a[70], 0);                           // n = 1: a negative amount, outside the view
    EXPECT_EQ(line("K").width(), 1.2);

    // A non-integral 1/n turns the target above paper white into a gap.
    w.ch_K.n = 1.5;
    plot_transformations(w);
    EXPECT_TRUE(std::isnan(line("K").yData()[70]));

    EXPECT_EQ(ax().legendLabels(), QStringList({"K", "C", "K_inf_K"})); // C at Kinf 100 has none
    EXPECT_EQ(line("K_inf_K").xData(), std::vector<double>({99.5, 99.5}));
    EXPECT_EQ(line("K_inf_K").yData(), std::vector<double>({0, 100}));
    EXPECT_EQ(line("K_inf_K").style(), LineStyle::Dotted);
    EXPECT_EQ(ax().title(), "Ink per channel to print \"gamma\"\nBaryta Gloss 310, test inks");
    EXPECT_EQ(ax().xLabel(), "K (key)");
    EXPECT_EQ(ax().yLabel(), "Ink amount [%]");
    EXPECT_FALSE(ax().yLabelHorizontal());
    EXPECT_EQ(ax().yRange(), QCPRange(0, 100));
}

TEST_F(DiagPlots, TransformationIsTheSameInBothModes)
{
    plot_transformations(w);
    const std::vector<double> positive = line(w.printerChannels.front()->name).yData();
    const LegendStyle style = ax().legendStyle();
    w.mode = "negative";
    plot_transformations(w);
    EXPECT_EQ(line(w.printerChannels.front()->name).yData(), positive);
    EXPECT_EQ(ax().legendStyle().face, style.face);
    EXPECT_EQ(ax().legendStyle().textColor, style.textColor);
    EXPECT_TRUE(ax().hasLegend());
}

TEST_F(DiagPlots, LightnessMapPerChannelUndoesTheInverse)
{
    workedExample(w, w.ch_K);
    exampleTarget(w);
    w.gcs = {&w.ch_K};
    w.ch_K.Kinf = 130;
    plot_Lmap_per_channel(w);
    EXPECT_EQ(w.plotshown, "shown_plot_Lmap_per_channel");
    EXPECT_EQ(ax().legendLabels(), QStringList({"L target", "K pig", "K", "K_inf K"}));

    const std::vector<double> E = line("K").yData();
    EXPECT_NEAR(E[100], 52.5, 1e-12); // A = 13.863 maps back onto the target
    EXPECT_NEAR(E[60], 15, 1e-12);    // below Linf: as far above it
    EXPECT_EQ(E[50], 10);             // at Linf: A is infinite, E is Linf
    // The dashed pigment curve is the plain model for corr 1: it passes 52.5 at K = 13.863,
    // between the drawn points 35 and 36, found here on the drawn line.
    const std::vector<double> P = line("K pig").yData();
    const std::vector<double> Kx = line("K pig").xData();
    EXPECT_NEAR(P[51], 10 + 85 * std::exp(-1.0), 1e-12);
    ASSERT_GT(P[35], 52.5);
    ASSERT_LT(P[36], 52.5);
    const double crossing = Kx[35] + (P[35] - 52.5) / (P[35] - P[36]) * (Kx[36] - Kx[35]);
    EXPECT_NEAR(crossing, 13.863, 2e-3); // the chord of a convex curve, within 0.002
    // A factor that puts K = 100 at the pigment 13.863 lands the drawn curve on 52.5.
    w.ch_K.corr = 100 / amount52_5;
    plot_Lmap_per_channel(w);
    EXPECT_NEAR(line("K pig").yData()[255], 52.5, 1e-12);
    // corr 2 stretches it to twice the width.
    w.ch_K.corr = 2;
    plot_Lmap_per_channel(w);
    EXPECT_NEAR(line("K pig").yData()[102], P[51], 1e-12);
    // The density limit is drawn whatever its value; outside the view at 130.
    EXPECT_EQ(line("K_inf K").xData(), std::vector<double>({130, 130}));

    const Line& target = line("L target");
    EXPECT_EQ(target.color(), namedColor("limegreen"));
    EXPECT_EQ(target.width(), 3);
    EXPECT_EQ(ax().legendStyle().columns, 4);
    EXPECT_EQ(ax().legendStyle().placement, Placement::UpperRight);
    EXPECT_EQ(ax().xLabel(), QString::fromUtf16(u"p_i = c_i \u00D7 K_ink,  K"));
    EXPECT_TRUE(ax().xLabelHtml().endsWith("<sub>ink</sub>,&nbsp;&nbsp;K"));
}

TEST_F(DiagPlots, LightnessMapPerChannelWithoutGrayInks)
{
    w.gcs.clear();
    plot_Lmap_per_channel(w);
    EXPECT_EQ(labels(), QStringList({"L target"}));
    EXPECT_EQ(ax().title(), "Linearization per channel\nBaryta Gloss 310, test inks");
    EXPECT_EQ(ax().xRange(), QCPRange(0, 100));
    EXPECT_EQ(ax().yRange(), QCPRange(0, 100));
    EXPECT_TRUE(ax().grid());
    EXPECT_TRUE(ax().hasLegend());
}

TEST_F(DiagPlots, GlobalPigmentMapBlendsTheInksByTheirWeights)
{
    // Two inks with correlation factors other than 1 and weights that do not sum to 1. At
    // point 100 the target 52.5 asks the global model (the K ink's: s 0.05, n 1, Linf 10)
    // for the pigment A = 20 ln 2 = 13.863. K (corr 2) carries A / 2:
    //   M_K = 10 + 85 exp(-0.05 * 10 ln 2) = 10 + 85 / sqrt 2 = 70.104;
    // C (s 0.1, n 1, Linf 30, corr 0.5) carries 2 A:
    //   M_C = 30 + 65 exp(-0.1 * 40 ln 2) = 30 + 65 / 16 = 34.0625.
    // Weights 3 and 1 (norm 4): 95 - (95 - M_K) * 3/4 - (95 - M_C) * 1/4 = 61.094.
    workedExample(w, w.ch_K);
    exampleTarget(w);
    w.ch_K.corr = 2;
    w.ch_C.s = 0.1;
    w.ch_C.n = 1;
    w.ch_C.Linf = 30;
    w.ch_C.corr = 0.5;
    w.ch_C.Kinf = 100;
    w.gcs = {&w.ch_K, &w.ch_C};
    w.s_G = 0.05;
    w.n_G = 1;
    w.L_inf_G = 10;
    w.I.resize(2, 256);
    w.I.row(0).setConstant(3);
    w.I.row(1).setConstant(1);
    w.I(0, 0) = 0;   // the first tone's norm is 1 whatever the rows
    w.I(0, 120) = 0; // a tone without weight: no prediction (gap)
    w.I(1, 120) = 0;
    const Curve L_all_before = w.L_all;
    const Curve pigment_before = w.pigment_abs;

    plot_Lmap_global_pigment(w);
    EXPECT_EQ(w.plotshown, "shown_plot_Lmap_global_pigment");
    EXPECT_EQ(ax().legendLabels(),
              QStringList({"L target", "K pig", "K", "K_inf K", "C pig", "C", "K_inf C", "L predicted"}));
    const double M_K = 10 + 85 / std::sqrt(2.0);
    const double M_C = 30 + 65.0 / 16;
    EXPECT_NEAR(line("K").yData()[100], 70.104, 5e-4);
    EXPECT_NEAR(line("K").yData()[100], M_K, 1e-12);
    EXPECT_NEAR(line("C").yData()[100], 34.0625, 1e-12);
    const std::vector<double> pred = line("L predicted").yData();
    EXPECT_NEAR(pred[100], 61.094, 5e-4);
    EXPECT_NEAR(pred[100], 95 - (95 - M_K) * 0.75 - (95 - M_C) * 0.25, 1e-12);
    // At the first tone the target is the paper: no pigment, the paper's lightness.
    EXPECT_EQ(pred[0], 95);
    EXPECT_TRUE(std::isnan(pred[120]));
    // The pigment curves read the axis as pigment: K reaches its model's 50 % point at twice
    // the tone, C at half of it.
    EXPECT_NEAR(line("K pig").yData()[51], 10 + 85 * std::exp(-0.05 * 10), 1e-12);
    EXPECT_NEAR(line("C pig").yData()[51], 30 + 65 * std::exp(-0.1 * 40), 1e-12);
    EXPECT_EQ(line("L predicted").color(), namedColor("red"));
    EXPECT_EQ(line("L predicted").width(), 2);
    EXPECT_EQ(line("K").width(), 0.8);
    // n_G = 1: a target above paper white asks for a negative amount, not NaN.
    EXPECT_FALSE(std::isnan(line("K").yData()[70]));
    EXPECT_EQ(ax().legendStyle().columns, 2);
    EXPECT_EQ(ax().title(), "Mapping to the global fit\nBaryta Gloss 310, test inks");
    // Only the picture: the window's curves stay.
    EXPECT_TRUE((w.L_all == L_all_before).all());
    EXPECT_TRUE((w.pigment_abs == pigment_before).all());

    // The same picture in negative mode.
    w.mode = "negative";
    plot_Lmap_global_pigment(w);
    EXPECT_NEAR(line("L predicted").yData()[100], pred[100], 1e-12);
    EXPECT_EQ(ax().legendStyle().face, QColor(Qt::white));
    grab("diag_Lmap_global_pigment_two_inks");
}

TEST_F(DiagPlots, GlobalPigmentMapWithoutGrayInksIsPaperWhite)
{
    w.gcs.clear();
    plot_Lmap_global_pigment(w);
    EXPECT_EQ(labels(), QStringList({"L target", "L predicted"}));
    for (const double v : line("L predicted").yData())
        EXPECT_EQ(v, w.L_pap);
}

TEST_F(DiagPlots, GlobalPigmentMapWithoutTheGlobalModelSaysSo)
{
    w.s_G.reset();
    EXPECT_NO_THROW(plot_Lmap_global_pigment(w));
    EXPECT_EQ(w.plotshown, "shown_plot_Lmap_global_pigment");
    EXPECT_EQ(labels(), QStringList({"L target"}));
    EXPECT_EQ(ax().itemCount(), 1); // the note
    EXPECT_EQ(ax().title(), "Mapping to the global fit\nBaryta Gloss 310, test inks");
    grab("diag_Lmap_global_pigment_no_model");
}
