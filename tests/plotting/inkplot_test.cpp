// The ink-distribution plot, the plot objects both canvases start with, the ansatz plot,
// the auxiliary-plot dispatcher and the drawing of a viewed quad file.
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "preset_state.h"
#include "screens.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>

using namespace plotlayer;

namespace {

// Gives each test its own window with the shipped preset, the start objects and two canvases of
// 640 by 480. Tests write straight into the state in w and then call a drawing function; as
// googletest builds a new fixture per test, none of these changes reaches the next one.
struct Plots : ::testing::Test {
    void SetUp() override
    {
        loadShippedPreset(w);
        make_plot_objects(w);
        w.canvas1->resize(640, 480);
        w.canvas2->resize(640, 480);
    }
    // Counts the FillBetween items present on canvas1, whether shown or hidden, so a shading left
    // behind by an earlier drawing turns up as a second one.
    int visibleShadings() const
    {
        int n = 0;
        for (int i = 0; i < w.canvas1->itemCount(); ++i)
            n += qobject_cast<FillBetween*>(w.canvas1->item(i)) ? 1 : 0;
        return n;
    }
    PlotWindow w;
};

TEST_F(Plots, StartObjectsHaveTheirKeysStylesAndVisibility)
{
    EXPECT_EQ(w.lines.size(), 57);
    struct Case {
        const char* key;
        LineStyle style;
        double width;
        const char* label;
        bool visible;
    };
    // One or more samples of each family of lines: a reference line is dashed and as wide as its
    // original (0.7 for both "all" and "all_ref"), limits and the recommended toner are dotted,
    // and control points have no line, only markers. The key and the label can differ, as "MK_inf"
    // is labelled "K_inf_MK".
    const Case cases[] = {
        {"all", LineStyle::Solid, 0.7, "all", true},
        {"allgloss", LineStyle::Solid, 0.7, "all+gloss", true},
        {"K", LineStyle::Solid, 1.2, "K", true},
        {"Ctpts", LineStyle::None, 1.5, "ctrl. pts.", false},
        {"Toner", LineStyle::Solid, 1.2, "toner", false},
        {"TonerIdeal3", LineStyle::Dotted, 1, "rec. toner 3", true},
        {"Gloss", LineStyle::Solid, 0.3, "gloss", true},
        {"LK_ref", LineStyle::Dashed, 1.2, "LK_ref", true},
        {"all_ref", LineStyle::Dashed, 0.7, "all_ref", true},
        {"Ctpts_ref", LineStyle::None, 1.5, "Ctpts_ref", false},
        {"Toner_ref", LineStyle::Dashed, 1.2, "Toner_ref", false},
        {"MK_inf", LineStyle::Dotted, 1.2, "K_inf_MK", true},
        {"C_inf2", LineStyle::Dotted, 1.2, "C_inf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Line& l = w.line(c.key);
        EXPECT_EQ(l.style(), c.style);
        EXPECT_DOUBLE_EQ(l.width(), c.width);
        EXPECT_EQ(l.label(), c.label);
        EXPECT_EQ(l.isVisible(), c.visible);
    }
    EXPECT_EQ(w.line("Ctpts").marker(), Marker::Circle);
    EXPECT_EQ(w.line("allgloss").color(), channelColor(*w.glossChannel));
    EXPECT_EQ(w.line("Toner").color(), channelColor(*w.tonerChannel));
    // Empty lines are one point at the origin; the "_inf2" placeholders stand outside ax2.
    EXPECT_EQ(w.line("K").xData(), std::vector<double>{0});
    // At x = 130 the placeholder lies beyond an axis that ends at 100, so it can count as visible
    // without being seen.
    EXPECT_EQ(w.line("K_inf2").xData(), (std::vector<double>{130, 130}));
    EXPECT_EQ(w.line("M_inf").yData(), (std::vector<double>{0, 50}));
    EXPECT_TRUE(w.shading);
    EXPECT_FALSE(w.scaleTotal);
    EXPECT_FALSE(w.data_cursor);
    EXPECT_TRUE(w.crosshair && w.crosshair->isOverlay());
    EXPECT_EQ(w.ax1->title(), "Ink amount distribution");
    EXPECT_EQ(w.ax1->xRange().lower, 0);
    EXPECT_EQ(w.ax1->xRange().upper, 100);
}

TEST_F(Plots, InkPlotShowsTheGrayChannelsOfThePrinter)
{
    _do_plot_ink(w);
    EXPECT_FALSE(w.plotquad);
    for (const Kanal* ch : w.ac) {
        // Channels are matched by address, not by name: gcs holds pointers to the same objects as
        // ac. A channel that is not in use keeps its line, but hidden and with the label
        // "_nolegend_".
        const bool inUse = std::find(w.gcs.begin(), w.gcs.end(), ch) != w.gcs.end();
        EXPECT_EQ(w.line(ch->name).isVisible(), inUse) << ch->name.toStdString();
        EXPECT_EQ(w.line(ch->name).label(), inUse ? ch->name : QString("_nolegend_"));
    }
    const Kanal* first = w.gcs.front();
    EXPECT_EQ(w.line(first->name).yData(), std::vector<double>(first->amount.begin(), first->amount.end()));
    EXPECT_TRUE(w.ax1->title().startsWith("Ink distribution (method: " + w.method + ", target: " + w.target + ")"));
    EXPECT_TRUE(w.ax1->title().endsWith(w.paperName + ", test inks"));
    EXPECT_EQ(w.ax1->legendStyle().columns, 4);
    EXPECT_EQ(w.ax1->legendStyle().placement, Placement::UpperLeft);
    saveGrab(w.canvas1, "ink_plot_default_preset");
}

TEST_F(Plots, TopOfTheInkPlot)
{
    Kanal& ch = *w.gcs.front();
    // With a single channel left, its peak alone decides the top when the axis is not scaled to
    // the total.
    w.gcs = {&ch};
    struct Case {
        double peak, total;
        bool scaleTotal;
        double top;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The top is the channel's peak, or the total when scaleTotal is set, with the total capped at
    // 200 (250 gives 200). A peak of NaN or 0 gives no usable range, so the top falls back to 100.
    const Case cases[] = {
        {80, 90, false, 80}, {100, 90, false, 100},  {60, 60, true, 60},
        {60, 250, true, 200}, {nan, 90, false, 100}, {0, 0, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peak);
        // K runs from 0 to 100, so the curve is a straight ramp ending at the peak: 80 * 100 / 100
        // = 80. A NaN peak makes the whole curve NaN, its first point included.
        ch.amount = c.peak * w.K / 100;
        w.ink_amount_all = c.total * w.K / 100;
        w.scaleTotal = c.scaleTotal;
        // Gloss is added on top of ink_amount_all, so it is switched off to keep the total at the
        // value in the table.
        w.Gloss = 0;
        _do_plot_ink(w);
        EXPECT_DOUBLE_EQ(w.ax1->yRange().upper, c.top);
        EXPECT_DOUBLE_EQ(w.ax1->yRange().lower, 0);
    }
    // Without channels there is no peak to take, and the top is 100 again.
    w.gcs.clear();
    w.scaleTotal = false;
    _do_plot_ink(w);
    EXPECT_DOUBLE_EQ(w.ax1->yRange().upper, 100);
}

TEST_F(Plots, DensityLimitMarkers)
{
    Kanal& a = *w.gcs[0];
    Kanal& b = *w.gcs[1];
    // A limit below 100 gets a marker, a vertical line at that K; exactly 100 means no limit and
    // no marker.
    a.Kinf = 72.5;
    b.Kinf = 100;
    w.tonerChannel->Kinf = 50;
    w.mode = "positive";
    _do_plot_ink(w);
    // The marker spans the full height of the axis, so its upper end is compared with the range
    // that this same drawing has set.
    const double top = w.ax1->yRange().upper;
    const Line& marker = w.line(a.name + "_inf");
    EXPECT_TRUE(marker.isVisible());
    EXPECT_EQ(marker.xData(), (std::vector<double>{72.5, 72.5}));
    EXPECT_EQ(marker.yData(), (std::vector<double>{0, top}));
    EXPECT_EQ(marker.label(), "K_inf_" + a.name);
    EXPECT_FALSE(w.line(b.name + "_inf").isVisible());
    // The toner's marker shows in positive mode, toner on or off.
    EXPECT_TRUE(w.line(w.tonerChannel->name + "_inf").isVisible());
    EXPECT_EQ(w.ax1->xLabel(), "K");

    // A limit above 100 counts as none, just like 100 itself. The toner's limit is still 50 here,
    // so only the change of mode can hide its marker.
    b.Kinf = 130;
    w.mode = "negative";
    _do_plot_ink(w);
    EXPECT_FALSE(w.line(b.name + "_inf").isVisible());
    EXPECT_FALSE(w.line(w.tonerChannel->name + "_inf").isVisible());
    EXPECT_TRUE(w.ax1->xLabel().startsWith(QString::fromUtf8("← paper black")));
    EXPECT_TRUE(w.ax1->xLabel().endsWith(QString::fromUtf8("paper white →")));
    EXPECT_EQ(w.ax1->legendStyle().textColor, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(w.ax1->legendStyle().frameAlpha, 0.6);

    // Another mode shows no marker and leaves label and legend as they were.
    const QString label = w.ax1->xLabel();
    // The x label is still the one from the negative drawing, which shows that an unknown mode
    // skips the label. The title is set all the same.
    w.mode = "sepia";
    _do_plot_ink(w);
    EXPECT_FALSE(w.line(a.name + "_inf").isVisible());
    EXPECT_EQ(w.ax1->xLabel(), label);
    EXPECT_TRUE(w.ax1->title().startsWith("Ink distribution"));
}

TEST_F(Plots, GlossShareIsShadedOnce)
{
    w.glossdefined = true;
    w.Gloss = 1;
    // A constant share of 5 at each K makes the expected total simply the ink total plus 5.
    w.glossChannel->amount = Curve::Constant(5);
    _do_plot_ink(w);
    // The second drawing has to replace the first shading; adding another would darken the area
    // and make the count 2.
    _do_plot_ink(w);
    EXPECT_EQ(visibleShadings(), 1);
    // name() leaves the alpha out, so the colour is compared here and the transparency of 0.1 on
    // its own below. The tolerance is there because QColor stores alpha as an integer.
    EXPECT_EQ(w.shading->color().name(), channelColor(*w.glossChannel).name());
    EXPECT_NEAR(w.shading->color().alphaF(), 0.1, 0.01);
    const Curve total = w.ink_amount_all + 5;
    EXPECT_EQ(w.line("allgloss").yData(), std::vector<double>(total.begin(), total.end()));
    EXPECT_EQ(w.line("Gloss").label(), "gloss");
    // inkALL has to hold the same total as the plotted line, element for element and without
    // tolerance.
    EXPECT_TRUE((w.inkALL == total).all());
}

TEST_F(Plots, TonerLinesFollowTheSwitches)
{
    w.Toner = 1;
    w.Autotoner = 0;
    // The Toner switch alone is not enough: without a defined toner role the line stays hidden.
    w.tonerdefined = false;
    _do_plot_ink(w);
    EXPECT_FALSE(w.line("Toner").isVisible());

    w.tonerdefined = true;
    w.YS.setConstant(3);
    _do_plot_ink(w);
    EXPECT_TRUE(w.line("Ctpts").isVisible());
    // Eleven control points, each of height 3; the parentheses choose the constructor taking count
    // and value, where braces would make a list of two numbers.
    EXPECT_EQ(w.line("Ctpts").yData(), std::vector<double>(11, 3));
    // The label started as "rec. toner 3" and is rewritten by the drawing.
    EXPECT_EQ(w.line("TonerIdeal3").label(), "rec. toner");
    EXPECT_EQ(w.line("Toner").label(), "toner");

    // Without a toner channel the toner lines are left out, not a failure.
    w.tonerChannel = nullptr;
    EXPECT_NO_THROW(_do_plot_ink(w));
}

TEST_F(Plots, ReferenceLinesKeepTheirCopy)
{
    _do_plot_ink_reference(w);
    Kanal& ch = *w.gcs.front();
    // Taken as a copy, because the line itself is read again after the channel has changed.
    const std::vector<double> before = w.line(ch.name + "_ref").yData();
    EXPECT_EQ(before, std::vector<double>(ch.amount.begin(), ch.amount.end()));
    EXPECT_EQ(w.ax1->legendStyle().placement, Placement::UpperCenter);
    // Halving the channel after the reference was drawn shows that the reference line owns its
    // data: the next normal drawing must neither refresh nor hide it.
    ch.amount *= 0.5;
    _do_plot_ink(w);
    EXPECT_EQ(w.line(ch.name + "_ref").yData(), before);
    EXPECT_TRUE(w.line(ch.name + "_ref").isVisible());
}

TEST_F(Plots, DispatcherRedrawsThePlotShown)
{
    // Full drawings of canvas2 that one dispatcher call brings once the event loop runs.
    auto drawsAfterDispatch = [&] {
        QCoreApplication::processEvents();
        const int before = w.canvas2->fullDrawCount();
        _do_plot_ax2(w);
        QCoreApplication::processEvents();
        return w.canvas2->fullDrawCount() - before;
    };

    w.plotshown = "shown_plot_ansatzfunctions";
    EXPECT_EQ(drawsAfterDispatch(), 1); // several requests, one drawing
    EXPECT_TRUE(w.ax2->title().startsWith("Ansatz functions\n"));
    const int drawn = static_cast<int>(w.ax2->lines().size());
    EXPECT_GT(drawn, 0);

    // An empty or unknown name draws nothing new but still asks for the full drawing; the
    // calibration-error plot is left alone, not even redrawn.
    const struct {
        // The value of plotshown and the number of full drawings expected from one dispatcher
        // call.
        const char* shown;
        int draws;
    } cases[] = {{"", 1}, {"shown_plot_nothing", 1}, {"shown_plot_calibration_error", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        w.plotshown = c.shown;
        // The title serves as a marker that a plot function would overwrite. It is set before the
        // lambda empties the event queue, so a drawing requested by this call does not count.
        w.ax2->setTitle("kept");
        EXPECT_EQ(drawsAfterDispatch(), c.draws);
        EXPECT_EQ(w.plotshown, c.shown);
        EXPECT_EQ(w.ax2->title(), "kept");
        EXPECT_EQ(static_cast<int>(w.ax2->lines().size()), drawn);
    }
}

// A quad view hides the program's lines; the next drawing of the program's curves brings
// back every one of them that is on, the total with gloss included.
TEST_F(Plots, InkPlotAfterAQuadView)
{
    w.Gloss = 1;
    w.glossdefined = true;
    w.glossChannel->amount = Curve::Constant(4);
    w.Toner = 1;
    w.tonerdefined = true;
    w.YS.setConstant(2);
    _do_plot_ink(w);
    // The legend before the quad view, kept to compare both the labels and their order at the end.
    const QStringList before = w.ax1->legendLabels();
    ASSERT_TRUE(before.contains("all+gloss"));

    w.quad_names = {"K"};
    w.quad_curves = {Curve(w.K * 0.5)};
    w.quad_total = w.quad_curves[0];
    w.qfilename = "/somewhere/print.quad";
    // Called directly, without plotquad, so the total is supplied by hand above. The view hides
    // the gloss line and leaves no shading, and the window's pointer to it must be null
    // afterwards.
    draw_quad(w);
    EXPECT_FALSE(w.line("allgloss").isVisible());
    EXPECT_FALSE(w.ax1->legendLabels().contains("all+gloss"));
    EXPECT_FALSE(w.shading);

    _do_plot_ink(w);
    // Visibility alone would not do: the checks below also want the label, colour and data of the
    // gloss total back, since the quad view may leave none of them as they were.
    for (const char* key : {"allgloss", "Gloss", "Toner", "Ctpts", "TonerIdeal3"})
        EXPECT_TRUE(w.line(key).isVisible()) << key;
    const Line& allgloss = w.line("allgloss");
    EXPECT_EQ(allgloss.label(), "all+gloss");
    EXPECT_EQ(allgloss.color(), channelColor(*w.glossChannel));
    const Curve total = w.ink_amount_all + 4;
    EXPECT_EQ(allgloss.yData(), std::vector<double>(total.begin(), total.end()));
    EXPECT_TRUE(w.shading);
    EXPECT_EQ(visibleShadings(), 1);
    EXPECT_EQ(w.ax1->legendLabels(), before);
    EXPECT_FALSE(w.plotquad);
    saveGrab(w.canvas1, "ink_plot_after_quad_view");
}

// The automatic toner draws the toner's curve and nothing else of the manual toner.
TEST_F(Plots, AutomaticTonerTouchesOnlyTheTonerLine)
{
    w.Toner = 0;
    w.Autotoner = 1;
    w.tonerdefined = true;
    w.tonerChannel->amount = 0.2 * w.K;
    // State of a manual toner line before the drawing. The label and data are held by value, as a
    // reference to the line would only show its state afterwards.
    struct Kept {
        const char* key;
        bool visible;
        QString label;
        std::vector<double> y;
    };
    std::vector<Kept> kept;
    for (const char* key : {"Ctpts", "TonerIdeal3"}) {
        const Line& l = w.line(key);
        kept.push_back({key, l.isVisible(), l.label(), l.yData()});
    }
    // Hidden and unlabelled on purpose, so that the checks after the drawing pass only if the
    // drawing itself switches the line on and names it.
    w.line("Toner").setVisible(false);
    w.line("Toner").setLabel("_nolegend_");
    _do_plot_ink(w);

    const Line& toner = w.line("Toner");
    EXPECT_TRUE(toner.isVisible());
    EXPECT_EQ(toner.label(), "toner");
    EXPECT_EQ(toner.color(), channelColor(*w.tonerChannel));
    EXPECT_EQ(toner.xData(), std::vector<double>(w.K.begin(), w.K.end()));
    // The last of the 256 samples has K = 100, so 0.2 * 100 = 20.
    EXPECT_DOUBLE_EQ(toner.yData()[255], 20);
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.key);
        const Line& l = w.line(k.key);
        EXPECT_EQ(l.isVisible(), k.visible);
        EXPECT_EQ(l.label(), k.label);
        EXPECT_EQ(l.yData(), k.y);
    }
    // Without a toner role nothing of the toner is touched.
    w.tonerdefined = false;
    w.line("Toner").setVisible(false);
    _do_plot_ink(w);
    EXPECT_FALSE(w.line("Toner").isVisible());
}

TEST_F(Plots, AnsatzPlotReplacesItsLines)
{
    // The last channel is the only one given a limit, so exactly one limit marker joins the
    // curves, and its curve belongs to the last row of I.
    Kanal& limited = *w.gcs.back();
    limited.Kinf = 80;
    for (Kanal* ch : w.gcs)
        if (ch != &limited)
            ch->Kinf = 100;
    // A QPointer turns null when its object is deleted, which lets the test tell a surviving line
    // from one replaced by a new line under the same key.
    const QPointer<Line> placeholder = w.lines.value(w.gcs.front()->name + "_inf2");
    plot_ansatzfunctions(w);
    const QPointer<Line> first = w.lines.value("Ansatz_" + limited.name);
    ASSERT_TRUE(first);
    // A second call must delete the lines of the first and put new ones under the same keys, not
    // add to them.
    plot_ansatzfunctions(w);
    EXPECT_EQ(w.plotshown, "shown_plot_ansatzfunctions");
    EXPECT_FALSE(first); // the clear deleted the first call's line
    const Line& curve = w.line("Ansatz_" + limited.name);
    const Eigen::Index row = static_cast<Eigen::Index>(w.gcs.size() - 1);
    for (int k : {0, 100, 255})
        EXPECT_DOUBLE_EQ(curve.yData()[static_cast<size_t>(k)], w.I(row, k));
    EXPECT_EQ(w.line(limited.name + "_inf2").xData(), (std::vector<double>{80, 80}));
    EXPECT_EQ(w.line(limited.name + "_inf2").label(), "K_inf_" + limited.name);
    // A channel without a limit keeps its placeholder entry, now off the axes.
    EXPECT_EQ(w.lines.value(w.gcs.front()->name + "_inf2"), placeholder);
    // One curve per channel plus the single limit marker; leftovers from the first call would make
    // it more.
    EXPECT_EQ(w.ax2->lines().size(), w.gcs.size() + 1);
    EXPECT_EQ(w.ax2->legendStyle().placement, Placement::CenterLeft);
    EXPECT_EQ(w.ax2->yLabel(), "Ink ansatz functions");
    saveGrab(w.canvas2, "ansatz_plot_default_preset");

    // With no channels the plot has no lines, but its axis range and grid must still be set up.
    w.gcs.clear();
    plot_ansatzfunctions(w);
    EXPECT_TRUE(w.ax2->lines().empty());
    EXPECT_EQ(w.ax2->xRange().upper, 100);
    EXPECT_TRUE(w.ax2->grid());
}

TEST_F(Plots, AnsatzPlotNeedsARowPerChannel)
{
    // The preset uses more than one channel, so a single row is too few and the function throws
    // rather than read past the matrix.
    w.I.resize(1, 256);
    EXPECT_THROW(plot_ansatzfunctions(w), std::runtime_error);
    // The name of the shown plot is set before the check that throws, so it stays changed after
    // the failure.
    EXPECT_EQ(w.plotshown, "shown_plot_ansatzfunctions");
}

TEST_F(Plots, QuadFileIsDrawnWithEitherScale)
{
    w.quad_names = {"K", "LK"};
    // Curves pair with quad_names by position. Their peaks are 60 and 30, so the axis ends at 60
    // by the highest curve and at 90 by the sum; quad_total is not filled in here.
    w.quad_curves = {Curve(w.K * 0.6), Curve(w.K * 0.3)};
    w.qfilename = "/somewhere/print.quad";
    w.plotquad = true;
    // plotquad knows only a WorkingState and draws through this callback. The cast to a reference
    // throws std::bad_cast if the state is not a PlotWindow.
    setQuadDrawer([](WorkingState& s) { draw_quad(dynamic_cast<PlotWindow&>(s)); });
    plotquad(w);
    EXPECT_TRUE(w.line("K").isVisible());
    EXPECT_FALSE(w.line("C").isVisible());
    EXPECT_DOUBLE_EQ(w.line("LK").yData()[255], 30);
    EXPECT_DOUBLE_EQ(w.ax1->yRange().upper, 60);
    EXPECT_TRUE(w.ax1->title().startsWith("Quad file: print.quad"));
    w.scaleTotal = true;
    plotquad(w);
    EXPECT_DOUBLE_EQ(w.ax1->yRange().upper, 90);
    EXPECT_TRUE(w.plotquad);
    saveGrab(w.canvas1, "ink_plot_quad_file");
    // The callback is registered outside the fixture, so it is removed here; otherwise it would
    // stay in place for the tests that follow.
    setQuadDrawer({});
}

} // namespace
