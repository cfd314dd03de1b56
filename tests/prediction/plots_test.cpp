// The two prediction plots drawn on ax2 from the shipped default preset, their messages
// and their grabs.
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "prediction/LightnessModel.h"
#include "prediction/Probabilistic.h"
#include "preset_state.h"
#include "screens.h"
#include "updater.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace plotlayer;
using namespace prediction;

namespace {

// Keeps the order in which the lines were drawn. The tests rely on it twice: they compare the
// whole list, and they index lines() by the same positions.
QStringList labels(const Axes& ax)
{
    QStringList out;
    for (const Line* l : ax.lines())
        out.append(l->label());
    return out;
}

// Each test gets its own PlotWindow holding the shipped preset, so a test may change w freely
// without affecting the next one. canvas2 is resized only after make_plot_objects has run, and its
// fixed size keeps the grabs comparable.
struct PredictionPlots : ::testing::Test {
    void SetUp() override
    {
        loadShippedPreset(w);
        make_plot_objects(w);
        w.canvas2->resize(640, 480);
    }
    // Runs the steps from the target to the ink span again, in this order. A test calls it after
    // changing settings such as the mode or the toner switch and before plotting, so that the plot
    // sees curves that belong to the new settings.
    void recompute()
    {
        makeTarget(w);
        DensityBounds(w);
        BasisSeed(w);
        BasisBuild(w);
        Inkspan(w);
    }
    // Computes the expected curve apart from the plot: coverage tables, then the gloss ink taken
    // out, then the prediction. The amounts come from the viewed file when plotquad is set,
    // otherwise from the channels, so the result depends on w at the moment of the call. The
    // workspace is local, so nothing carries over between calls.
    Curve probabilistic()
    {
        InkTables t = inkCoverage(w, w.plotquad ? AmountSource::quadFile : AmountSource::channels);
        removeGlossInk(w, t);
        ProbabilisticWorkspace ws;
        return predictProbabilistic(w, t, ws);
    }
    // Counts messages, not occurrences: a message that holds the text twice adds 1. The tests
    // never empty the list, so counts build up over a test, and an unchanged count means that
    // nothing new was said.
    int messages(const QString& part) const
    {
        int n = 0;
        for (const QString& m : w.pendingMessages)
            n += m.contains(part) ? 1 : 0;
        return n;
    }
    PlotWindow w;
};

TEST_F(PredictionPlots, LightnessPredictionOfTheDefaultPreset)
{
    // The ink type decides which lines are drawn, so the labels and the indices used below hold
    // for PK only.
    ASSERT_EQ(w.inkType, "PK");
    plot_L_predict(w);
    Axes& ax2 = *w.ax2;
    EXPECT_EQ(w.plotshown, "shown_plot_L_predict");
    EXPECT_EQ(labels(ax2), QStringList({"linear", "L target", "L due to toner", "L due gray inks", "L total"}));
    EXPECT_EQ(ax2.legendLabels(), labels(ax2));
    const std::vector<Line*> lines = ax2.lines();
    EXPECT_EQ(lines[0]->xData(), (std::vector<double>{0, 100}));
    // On paper the reference line falls from the paper white at K = 0 to L_min at K = 100.
    EXPECT_EQ(lines[0]->yData(), (std::vector<double>{w.L_pap, w.L_min}));
    EXPECT_EQ(lines[0]->style(), LineStyle::Dotted);
    EXPECT_EQ(lines[1]->color(), namedColor("limegreen"));
    EXPECT_EQ(lines[1]->style(), LineStyle::Dashed);
    EXPECT_DOUBLE_EQ(lines[1]->width(), 3);
    EXPECT_EQ(lines[2]->color(), channelColor(*w.tonerChannel));
    EXPECT_EQ(lines[3]->color(), rgbColor(0, 0, 0));
    EXPECT_EQ(lines[4]->color(), namedColor("red"));
    EXPECT_EQ(ax2.title(), "Lightness prediction\n" + w.paperName + ", test inks");
    EXPECT_EQ(ax2.xLabel(), "K (key)");
    EXPECT_EQ(ax2.yLabel(), "L");
    EXPECT_TRUE(ax2.yLabelHorizontal());
    EXPECT_TRUE(ax2.grid());
    EXPECT_EQ(ax2.xRange().lower, 0);
    EXPECT_EQ(ax2.yRange().upper, 100);

    // The toner is not in use: its curve is flat at the paper white.
    for (double y : lines[2]->yData())
        EXPECT_EQ(y, w.L_pap);
    const LightnessPrediction p = predictLightness(w);
    // Exact equality is meant: the plot must store the very curve that predictLightness gives for
    // this state, not a rounded or resampled one.
    EXPECT_TRUE((w.L_all == p.L_all).all());
    EXPECT_LT(w.L_all[255], 20);
    EXPECT_NEAR(w.L_all[0], w.L_pap, 1e-9);

    // The density scale: L_pap 96.4 gives 28.92, so at most 28 intervals.
    SecondaryAxis* secax = ax2.secondaryAxis();
    ASSERT_TRUE(secax);
    EXPECT_EQ(secax->label(), "Relative density");
    EXPECT_EQ(secax->maxIntervals(), 28);
    const auto ticks = secax->ticks();
    // With fewer than two ticks there is no interval to count, and on an empty list size() - 1
    // would wrap round to a huge unsigned number.
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_LE(ticks.size() - 1, 28u);
    for (const auto& t : ticks) {
        // Only densities from 0 to 2.2 carry a label. The 1e-12 lets a tick that rounding puts
        // just above 2.2 count as 2.2. Values below 0 belong to lightnesses above the paper: at L
        // = 100 with L_pap 96.4 the density is about -0.04.
        if (t.value > 2.2 + 1e-12 || t.value < 0)
            EXPECT_TRUE(t.label.isEmpty()) << t.value;
        else
            EXPECT_FALSE(t.label.isEmpty()) << t.value;
    }
    EXPECT_EQ(ticks.front().value, 0.0); // the paper
    EXPECT_NEAR(ticks.front().position, w.L_pap, 1e-9);
    EXPECT_EQ(ticks.front().label, "0.0");
    saveGrab(w.canvas2, "L_predict_default_preset");
}

// With both blacks the single gray line splits in two, MK dashed and PK solid, which makes six
// lines instead of five. The toner stays at index 2 and the total moves to index 5.
TEST_F(PredictionPlots, PhotoAndMatteBlack)
{
    w.inkType = QStringLiteral("PK & MK");
    plot_L_predict(w);
    EXPECT_EQ(labels(*w.ax2),
              QStringList({"linear", "L target", "L due to toner", "L due to MK", "L due to PK", "L total"}));
    const std::vector<Line*> lines = w.ax2->lines();
    EXPECT_EQ(lines[3]->style(), LineStyle::Dashed);
    EXPECT_EQ(lines[4]->style(), LineStyle::Solid);
    EXPECT_TRUE((w.L_all == predictLightness(w).L_all).all());
    EXPECT_TRUE(w.pendingMessages.isEmpty());
    saveGrab(w.canvas2, "L_predict_PK_MK");
}

TEST_F(PredictionPlots, TonerInUse)
{
    w.Autotoner = 1;
    w.tonerdefined = true; // as the toner role box sets it
    recompute();
    plot_L_predict(w);
    const Line* toner = w.ax2->lines()[2];
    // A curve flat at the paper white, as when the toner is off, would fail here: at least one
    // level has to lie more than 1 L below L_pap.
    EXPECT_LT(*std::min_element(toner->yData().begin(), toner->yData().end()), w.L_pap - 1);
    saveGrab(w.canvas2, "L_predict_with_toner");
}

TEST_F(PredictionPlots, NegativeMode)
{
    w.mode = QStringLiteral("negative");
    // Every channel gets these values, not just the gray ones, so the film's black is exactly 2
    // whichever inks are gray: the mean of equal Lmin_N.
    for (Kanal* ch : w.allChannels) {
        ch->A_N = 2.5;
        ch->Lmin_N = 2;
        ch->Lmax_N = 96;
    }
    w.L_pap = 88;  // within what these inks print at full ink: 2 + 94 (1 - exp(-2.5)) = 88.28
    recompute();
    plot_L_predict(w);
    Axes& ax2 = *w.ax2;
    EXPECT_EQ(labels(ax2), QStringList({"linear", "L target", "L total"}));
    const Line& linear = *ax2.lines()[0];
    // Reversed against the positive plot: in a negative K = 0 prints darkest, so the line rises
    // from L_min to L_pap.
    EXPECT_EQ(linear.yData(), (std::vector<double>{w.L_min, w.L_pap}));
    EXPECT_EQ(linear.color(), namedColor("white"));
    EXPECT_EQ(ax2.legendStyle().face, namedColor("gray"));
    EXPECT_DOUBLE_EQ(ax2.legendStyle().frameAlpha, 0.6);
    EXPECT_EQ(ax2.legendStyle().textColor, QColor(Qt::white));
    const QString gap(35, QLatin1Char(' '));
    EXPECT_EQ(ax2.xLabel(), QStringLiteral("\u2190 paper black") + gap + "K" + gap + QStringLiteral("paper white \u2192"));
    EXPECT_TRUE(ax2.secondaryAxis());
    saveGrab(w.canvas2, "L_predict_negative");

    // The probabilistic plot in negative mode: L_all changes, the frame stays empty.
    const Curve before = w.L_all;
    plot_L_all_probabilistic(w);
    EXPECT_TRUE(ax2.lines().empty());
    EXPECT_FALSE(ax2.hasLegend());
    // The two models differ on this state, so a changed curve proves that the second plot wrote
    // L_all although it drew no line.
    EXPECT_FALSE((w.L_all == before).all());
    EXPECT_TRUE((w.L_all == probabilistic()).all());
    // Where no ink covers, the bare film: these inks' Lmin_N, all 2.
    EXPECT_EQ(w.L_all[0], 2.0);
    EXPECT_EQ(ax2.title(), "Probabilistic lightness prediction\n" + w.paperName + ", test inks");
    EXPECT_TRUE(ax2.grid());
}

TEST_F(PredictionPlots, WithoutABlackChannelOneMessageAndAnEmptyFrame)
{
    for (Kanal* ch : w.gcs)
        ch->black = false;
    // A marker value no prediction would give at every level: if it survives, the failed plot did
    // not touch L_all.
    w.L_all.setConstant(42);
    plot_L_predict(w);
    EXPECT_EQ(w.plotshown, "shown_plot_L_predict");
    EXPECT_TRUE(w.ax2->lines().empty());
    EXPECT_FALSE(w.ax2->secondaryAxis());
    EXPECT_EQ(w.ax2->itemCount(), 1); // the pointer to the message
    EXPECT_EQ(w.ax2->title(), "Lightness prediction\n" + w.paperName + ", test inks");
    EXPECT_TRUE((w.L_all == 42).all());
    EXPECT_EQ(messages("black role"), 1);

    // Each recomputation redraws the plot; the panel does not fill with copies.
    _do_plot_ax2(w);
    _do_plot_ax2(w);
    EXPECT_EQ(messages("black role"), 1);
    // Told again once the condition has gone and come back, or the plot was left.
    w.gcs.back()->black = true;
    _do_plot_ax2(w);
    // A successful draw ends the condition, so the next failure counts as new and is reported
    // again.
    EXPECT_EQ(w.ax2->lines().size(), 5u);
    w.gcs.back()->black = false;
    _do_plot_ax2(w);
    EXPECT_EQ(messages("black role"), 2);
    // Here the black role stays missing throughout. Switching to another plot and back is enough
    // for a third message.
    plot_ansatzfunctions(w);
    plot_L_predict(w);
    EXPECT_EQ(messages("black role"), 3);
    saveGrab(w.canvas2, "L_predict_no_black");
}

// A negative without a gray ink in use: no ink's model gives the film's black, so neither
// prediction is made; each says so once and leaves L_all as it was.
TEST_F(PredictionPlots, ANegativeWithoutGrayInkHasNoPrediction)
{
    w.mode = QStringLiteral("negative");
    w.gcs.clear();
    w.L_all.setConstant(42);
    plot_L_predict(w);
    EXPECT_EQ(w.plotshown, "shown_plot_L_predict");
    EXPECT_TRUE(w.ax2->lines().empty());
    EXPECT_EQ(w.ax2->itemCount(), 1); // the pointer to the message
    // Both predictions report this condition in nearly the same words, so the bold prefix is
    // needed to count each one's message separately.
    EXPECT_EQ(messages("<b>L predict:</b> no gray ink is in use"), 1);
    plot_L_all_probabilistic(w);
    EXPECT_EQ(w.plotshown, "shown_plot_L_all_probabilistic");
    EXPECT_EQ(w.ax2->itemCount(), 1);
    _do_plot_ax2(w);
    EXPECT_EQ(messages("<b>L all (probabilistic):</b> no gray ink is in use, so no ink's model tells what the bare "
                       "film prints, and there is no prediction. Give a channel the GRAY role in the Ink tab.<br>"),
              1);
    EXPECT_TRUE((w.L_all == 42).all());
}

TEST_F(PredictionPlots, AFailingModelLeavesTheAxesCleared)
{
    // The first plot puts lines on the axes. Without it, finding them empty after the failure
    // would prove nothing.
    plot_L_predict(w);
    w.L_all.setConstant(7);
    // One weight row is fewer than the gray inks in use, which makes predictLightness throw. By
    // then the plot has recorded its name and cleared the axes, while L_all is written only after
    // a prediction succeeds.
    w.I.resize(1, 256);
    EXPECT_THROW(plot_L_predict(w), std::runtime_error);
    EXPECT_EQ(w.plotshown, "shown_plot_L_predict");
    EXPECT_TRUE(w.ax2->lines().empty());
    EXPECT_TRUE((w.L_all == 7).all());
}

TEST_F(PredictionPlots, ProbabilisticPredictionOfTheDefaultPreset)
{
    plot_L_all_probabilistic(w);
    Axes& ax2 = *w.ax2;
    EXPECT_EQ(w.plotshown, "shown_plot_L_all_probabilistic");
    EXPECT_EQ(labels(ax2), QStringList({"Lightness target", "Total lightness"}));
    EXPECT_EQ(ax2.legendLabels(), labels(ax2));
    EXPECT_DOUBLE_EQ(ax2.lines()[0]->width(), 4);
    EXPECT_EQ(ax2.lines()[0]->color(), namedColor("limegreen"));
    EXPECT_EQ(ax2.lines()[1]->color(), namedColor("red"));
    EXPECT_EQ(ax2.title(), "Probabilistic lightness prediction\n" + w.paperName + ", test inks");
    EXPECT_EQ(ax2.xLabel(), "K (key)");
    EXPECT_EQ(ax2.yLabel(), "L");
    EXPECT_FALSE(ax2.secondaryAxis());
    EXPECT_TRUE((w.L_all == probabilistic()).all());
    EXPECT_NEAR(w.L_all[0], w.L_pap, 1e-9);
    EXPECT_TRUE(w.pendingMessages.isEmpty());
    saveGrab(w.canvas2, "L_all_probabilistic_default_preset");
}

TEST_F(PredictionPlots, ProbabilisticEstimateOfAViewedQuadFile)
{
    // Taken before plotquad is set, because the same helper reads the file's curves afterwards.
    const Curve own = probabilistic();
    // The file holds half of every curve, and a curve for MK, which the R2880 lacks.
    w.quad_names.clear();
    w.quad_curves.clear();
    for (const Kanal* ch : w.printerChannels) {
        // Names and curves are matched by position, so both lists must grow together.
        w.quad_names.append(ch->name);
        w.quad_curves.push_back(ch->amount * 0.5);
    }
    w.quad_names.append(QStringLiteral("MK"));
    w.quad_curves.push_back(Curve::Constant(5));
    w.qfilename = QStringLiteral("/prints/half & half.quad");
    w.plotquad = true;
    plot_L_all_probabilistic(w);
    // The title shows the bare file name as plain text, while the message below is rich text and
    // has the ampersand escaped.
    EXPECT_EQ(w.ax2->title(), "Lightness estimate\n\"half & half.quad\"");
    EXPECT_TRUE((w.L_all == probabilistic()).all());
    // Halving the ink must shift some level by more than 5 L, which shows that the file's curves
    // were used and not the channels' own.
    EXPECT_GT((w.L_all - own).abs().maxCoeff(), 5.0);
    EXPECT_EQ(messages("\"half &amp; half.quad\""), 1);
    EXPECT_EQ(messages("no channel MK"), 1);
    saveGrab(w.canvas2, "L_all_probabilistic_quad_file");
}

TEST_F(PredictionPlots, UnknownPrinterAndForeignGlossChannel)
{
    w.L_all.setConstant(3);
    w.printerName = QStringLiteral("<Z 9000>");
    plot_L_all_probabilistic(w);
    EXPECT_TRUE(w.ax2->lines().empty());
    EXPECT_TRUE((w.L_all == 3).all());
    EXPECT_EQ(messages("\"&lt;Z 9000&gt;\" belongs to none"), 1);
    EXPECT_EQ(w.ax2->title(), "Probabilistic lightness prediction\n" + w.paperName + ", test inks");

    w.printerName = QStringLiteral("R2880");
    w.Gloss = 1;
    w.glossChannel = &w.ch_MK;
    plot_L_all_probabilistic(w);
    EXPECT_EQ(messages("gloss optimizer MK is not an ink of the printer R2880"), 1);
    // Unlike the unknown printer, a gloss channel the printer lacks only causes a message; the
    // prediction is still drawn.
    EXPECT_EQ(w.ax2->lines().size(), 2u);
    // Gloss is switched off before the expected curve is computed, so the comparison shows that
    // the foreign gloss channel had no effect on L_all.
    w.Gloss = 0;
    EXPECT_TRUE((w.L_all == probabilistic()).all());
}

TEST_F(PredictionPlots, TheDispatcherRedrawsWithTheNewPaper)
{
    plot_L_predict(w);
    w.L_pap = 80;
    _do_plot_ax2(w);
    // The limit is 0.3 times L_pap, rounded down: 0.3 * 80 = 24. L_pap alone was changed, so the
    // redraw must have read it afresh.
    EXPECT_EQ(w.ax2->secondaryAxis()->maxIntervals(), 24);
    // Makes sure the loop met a tick at density 0; otherwise the position check inside could be
    // skipped unnoticed.
    bool paper = false;
    QStringList shown;
    for (const auto& t : w.ax2->secondaryAxis()->ticks()) {
        if (t.value == 0) {
            paper = true;
            EXPECT_NEAR(t.position, 80, 1e-9);
        }
        if (!t.label.isEmpty())
            shown << t.label;
    }
    EXPECT_TRUE(paper);
    // Every label is its tick's value: steps of 0.5 here, never 0.25 shown as "0.2".
    EXPECT_EQ(shown, QStringList({"0.0", "0.5", "1.0", "1.5", "2.0"}));
    plot_L_all_probabilistic(w);
    // Both plots share ax2, so the density axis of the first must go when the second is drawn.
    EXPECT_FALSE(w.ax2->secondaryAxis());
}

// Whatever the paper, each labelled tick of the density scale reads as its own value.
TEST_F(PredictionPlots, DensityLabelsEqualTheirValues)
{
    // Counts in whole tenths, from 20.0 to 100.0 in steps of 0.5, so that no rounding error builds
    // up over the 161 papers.
    for (int tenths = 200; tenths <= 1000; tenths += 5) {
        w.L_pap = tenths / 10.0;
        // Keeps L_min at least 1 below the paper, so the target still has a range on the darkest
        // papers: at L_pap 20 it is at most 19.
        w.L_min = std::min(w.L_min, w.L_pap - 1);
        plot_L_predict(w);
        const SecondaryAxis* secax = w.ax2->secondaryAxis();
        ASSERT_TRUE(secax) << w.L_pap;
        int labelled = 0;
        for (const auto& t : secax->ticks()) {
            if (t.label.isEmpty()) {
                EXPECT_TRUE(t.value < 0 || t.value > 2.2) << w.L_pap << ": " << t.value;
                continue;
            }
            ++labelled;
            bool ok = false;
            // Compared exactly, so a shortened label fails: "0.2" on a tick at 0.25 reads back as
            // 0.2.
            EXPECT_EQ(t.label.toDouble(&ok), t.value) << w.L_pap << ": " << t.label.toStdString();
            EXPECT_TRUE(ok);
        }
        // A scale with only blank labels would pass the checks above, so at least one label is
        // required.
        EXPECT_GE(labelled, 1) << w.L_pap;
    }
}

} // namespace
