// The calibration plot and the correlation-scale plot.
#include "diag_support.h"

using namespace plotlayer;

namespace {

// Each test sets up the window's ink models, draws a plot and reads the picture back from the
// axes: line data, styles, ranges, texts and legend. Expected values are worked out by hand from
// the constants of workedExample, which has to run before the plot is drawn. Curves have 256
// points over 0 to 100, so point 51 stands for 20 and point 255 for 100. The two modes use
// different models and legends, and an unknown mode must leave a frame without curves.
const QString kFrameLine = QStringLiteral("\nBaryta Gloss 310, test inks");

} // namespace

TEST_F(DiagPlots, CalibrationPositiveDrawsEachPrinterInkByItsModel)
{
    workedExample(w, w.ch_K);
    plot_calibration(w);
    EXPECT_EQ(w.plotshown, "shown_plot_calibration");
    // The total is the two paper lines plus one curve per printer channel. An ASSERT ends the test
    // here, as the lookups below need those lines.
    ASSERT_EQ(lines().size(), 2 + w.printerChannels.size());

    const Line& white = line("paper white");
    EXPECT_EQ(white.yData(), std::vector<double>({95, 95}));
    EXPECT_EQ(white.xData(), std::vector<double>({0, 100}));
    EXPECT_EQ(white.color(), namedColor("gray"));
    EXPECT_EQ(white.style(), LineStyle::Dashed);
    EXPECT_EQ(white.width(), 1.2);
    EXPECT_EQ(line("paper black").yData(), std::vector<double>({w.L_min, w.L_min}));
    EXPECT_EQ(line("paper black").color(), namedColor("black"));

    // K: 10 + 85 exp(-0.05 K); at K = 20 that is 10 + 85/e.
    const Line& k = line("K");
    EXPECT_EQ(k.yData()[0], 95);
    EXPECT_NEAR(k.yData()[51], 10 + 85 * std::exp(-1.0), 1e-12);
    EXPECT_EQ(k.color(), channelColor(w.ch_K));
    EXPECT_EQ(k.style(), LineStyle::Solid);
    // Without ink the exponential is 1, so a curve starts at the paper's lightness whatever its
    // own constants are. workedExample has just set L_pap, so this also shows that the plot reads
    // the current value.
    for (const Kanal* ch : w.printerChannels)
        EXPECT_DOUBLE_EQ(line(ch->name).yData()[0], w.L_pap) << ch->name.toStdString();

    // The legend follows the drawing order: the paper lines first, then the channels in the order
    // of printerChannels.
    QStringList expected{"paper white", "paper black"};
    for (const Kanal* ch : w.printerChannels)
        expected << ch->name;
    EXPECT_EQ(ax().legendLabels(), expected);
    EXPECT_EQ(ax().legendStyle().fontSize, kFontSmall);
    EXPECT_EQ(ax().legendStyle().face, QColor(Qt::white));
    EXPECT_FALSE(ax().xAuto());
    EXPECT_FALSE(ax().yAuto());
    EXPECT_EQ(ax().xRange(), QCPRange(0, 100));
    EXPECT_EQ(ax().yRange(), QCPRange(0, 100));
    EXPECT_EQ(ax().title(), "Calibration: Lightness in print" + kFrameLine);
    EXPECT_EQ(ax().xLabel(), "Ink amount K_ink [%]");
    EXPECT_TRUE(ax().xLabelHtml().contains("<i>K</i><sub>ink</sub>"));
    EXPECT_EQ(ax().yLabel(), "L");
    EXPECT_TRUE(ax().yLabelHorizontal());
    EXPECT_TRUE(ax().grid());
}

TEST_F(DiagPlots, CalibrationNegativeUsesTheNegativeModelAndTheGrayLegend)
{
    // workedExample fills both sets of constants, so the same call serves the negative model; only
    // the mode has to change before drawing.
    workedExample(w, w.ch_K);
    w.mode = "negative";
    plot_calibration(w);
    EXPECT_EQ(line("paper white").color(), namedColor("white"));
    // 5 + 85 (1 - exp(-2 K/100)): from Lmin_N at K = 0 to 5 + 85 (1 - e^-2) at K = 100.
    const Line& k = line("L(K)");
    EXPECT_EQ(k.yData()[0], 5);
    EXPECT_NEAR(k.yData()[255], 5 + 85 * (1 - std::exp(-2.0)), 1e-12);
    // Point 51 is K = 20, so the exponent is -2 * 0.2 = -0.4 and the lightness is about 33.02.
    EXPECT_NEAR(k.yData()[51], 5 + 85 * (1 - std::exp(-0.4)), 1e-12);
    // Only the first three entries are compared, so the test says nothing about entries that may
    // follow them.
    EXPECT_EQ(ax().legendLabels().mid(0, 3), QStringList({"paper white", "paper black", "L(K)"}));
    EXPECT_EQ(ax().legendStyle().face, namedColor("gray"));
    EXPECT_EQ(ax().legendStyle().frameAlpha, 0.6);
    EXPECT_EQ(ax().legendStyle().textColor, QColor(Qt::white));
}

TEST_F(DiagPlots, CalibrationEdgeCases)
{
    // The paper lines do not depend on the channel list, so they remain when it is empty.
    w.printerChannels.clear();
    plot_calibration(w);
    EXPECT_EQ(labels(), QStringList({"paper white", "paper black"}));

    // An unknown mode has no model to draw. The redraw must still remove the two lines of the
    // drawing before it, while title, range and grid stay.
    w.mode = "other";
    plot_calibration(w);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(ax().hasLegend());
    EXPECT_TRUE(ax().title().startsWith("Calibration: Lightness in print"));
    EXPECT_EQ(ax().yRange(), QCPRange(0, 100));
    EXPECT_TRUE(ax().grid());
}

TEST_F(DiagPlots, CalibrationTwiceGivesTheSamePicture)
{
    plot_calibration(w);
    // The labels are copied before the second drawing, so that the comparison does not depend on
    // lines that the redraw replaces.
    const QStringList first = labels();
    plot_calibration(w);
    EXPECT_EQ(labels(), first);
    EXPECT_EQ(lines().size(), 2 + w.printerChannels.size());
}

TEST_F(DiagPlots, CorrelationScaleCutsEachCurveAtItsFullInk)
{
    // N100 counts the points lighter than the ink at 100 %: the curve runs to p = 100 corr.
    struct Case {
        double corr, s;
        std::size_t N100;
        double markerX;
    };
    // The ink at p is p / corr, and a point is kept while it is strictly lighter than the ink at
    // 100 %. With corr 0.5, point 127 is ink 99.6 and is kept, while point 128 is ink 100.4 and is
    // cut. With s = 0 the whole curve lies at 95, equal to the limit, so no point passes.
    const Case cases[] = {
        {0.5, 0.05, 128, 50},   // K[127] = 49.8 is the last tone below 50
        {2.0, 0.05, 256, 200},  // the whole axis; the marker lies right of the view
        {0.0, 0.05, 1, 0},      // K / eps is huge for every point but the first
        {1.0, 0.0, 0, 100},     // a model that does not fall draws nothing
    };
    w.printerChannels = {&w.ch_K};
    for (const Case& c : cases) {
        // This comes before the case's own values because it resets corr to 1 and s to 0.05.
        workedExample(w, w.ch_K);
        w.ch_K.corr = c.corr;
        w.ch_K.s = c.s;
        plot_correlation_scale(w);
        // The lookup throws for a missing label, so a curve of no points must still be present as
        // a line.
        const Line& curve = line("K");
        EXPECT_EQ(curve.yData().size(), c.N100) << c.corr;
        EXPECT_EQ(curve.width(), 1.0);
        const Line& marker = line("100% K");
        EXPECT_EQ(marker.xData(), std::vector<double>({c.markerX}));
        // The marker shows the lightness at full ink: 10 + 85 exp(-0.05 * 100), about 10.57. With
        // s = 0 the exponential stays 1 and the marker lies at 95.
        EXPECT_DOUBLE_EQ(marker.yData()[0], c.s > 0 ? 10 + 85 * std::exp(-5.0) : 95);
        EXPECT_EQ(marker.style(), LineStyle::None);
        EXPECT_EQ(marker.marker(), Marker::Square);
    }
    // corr 0.5: the curve at p is the ink at p / 0.5.
    w.ch_K.s = 0.05;
    w.ch_K.corr = 0.5;
    plot_correlation_scale(w);
    // Point 51 is p = 20, so the ink is 20 / 0.5 = 40 and the lightness 10 + 85 exp(-2), about
    // 21.50.
    EXPECT_NEAR(line("K").yData()[51], 10 + 85 * std::exp(-0.05 * 40), 1e-9);
}

TEST_F(DiagPlots, CorrelationScalePositiveLegendAndReferenceLines)
{
    plot_correlation_scale(w);
    EXPECT_EQ(w.plotshown, "shown_plot_correlation_scale");
    QStringList expected;
    // A channel's curve and its full-ink marker stand side by side in the legend. The limits come
    // after paper white, in a second pass over the channels.
    for (const Kanal* ch : w.printerChannels)
        expected << ch->name << "100% " + ch->name;
    expected << "paper white";
    for (const Kanal* ch : w.printerChannels)
        if (ch->Linf > 0)
            expected << "L_inf_" + ch->name;
    EXPECT_EQ(ax().legendLabels(), expected);
    EXPECT_EQ(ax().legendStyle().columns, 3);
    EXPECT_EQ(line("paper white").color(), namedColor("green"));
    EXPECT_EQ(ax().title(), "Ink lightness on the correlation scale" + kFrameLine);
    EXPECT_EQ(ax().xLabel(), QString::fromUtf16(u"p_i = c_i \u00D7 K_ink"));
    EXPECT_EQ(ax().xLabelHtml(),
              QString::fromUtf16(u"<i>p</i><sub><i>i</i></sub>&nbsp;=&nbsp;<i>c</i><sub><i>i</i></sub>&nbsp;\u00D7&nbsp;<i>K</i><sub>ink</sub>"));
    EXPECT_TRUE(ax().yLabelHorizontal());

    // No line for an Linf of 0 or below, none for paper black.
    for (Kanal* ch : w.printerChannels)
        ch->Linf = 0;
    plot_correlation_scale(w);
    EXPECT_FALSE(ax().legendLabels().join(",").contains("L_inf_"));
    EXPECT_FALSE(ax().legendLabels().contains("paper black"));
}

TEST_F(DiagPlots, CorrelationScaleNegative)
{
    workedExample(w, w.ch_K);
    w.mode = "negative";
    w.printerChannels = {&w.ch_K};
    w.ch_K.corr = 0.5;
    plot_correlation_scale(w);
    // Darker than the ink at 100 % only past p = 50: the first 128 points are kept.
    EXPECT_EQ(line("K").yData().size(), 128u);
    // At p = 20 the ink is 40, so the exponent is -2 * 0.4 = -0.8 and the lightness about 51.81.
    EXPECT_NEAR(line("K").yData()[51], 5 + 85 * (1 - std::exp(-2 * 0.4)), 1e-9);
    EXPECT_EQ(ax().legendLabels(), QStringList({"K", "100% K", "paper white", "paper black"}));
    EXPECT_EQ(line("paper white").color(), namedColor("white"));
    EXPECT_EQ(line("paper black").color(), namedColor("limegreen"));
    EXPECT_EQ(ax().legendStyle().face, namedColor("gray"));
    EXPECT_EQ(ax().title(), "Lightness in print on the correlation scale" + kFrameLine);

    w.mode = "other";
    plot_correlation_scale(w);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(ax().hasLegend());
    // Unlike the calibration plot, this one has no title in an unknown mode, because its title
    // depends on the mode. The axis label does not and stays.
    EXPECT_TRUE(ax().title().isEmpty());
    EXPECT_FALSE(ax().xLabel().isEmpty());
}
