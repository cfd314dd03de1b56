/*
 * Drives the axes of a live canvas and reads the outcome back through their own getters and
 * through the plotting objects underneath. Lines, fills and rectangles go in first, then a legend
 * or limits are set or an autoscale is asked for, and the expectations follow. Results that depend
 * on layout, such as drawn legend cells and the legend's rectangle, are read after a replot. Tests
 * that run several cases on one canvas call clear() between them, so they also lean on clear()
 * restoring automatic ranges and dropping old lines.
 */
#include "PlotTestMain.h"

#include "plotlayer/PlotCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace plotlayer;

namespace {

constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();
constexpr double inf_ = std::numeric_limits<double>::infinity();

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

class PlotAxes : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
    Canvas canvas;
    // Must stay below canvas: members are initialised in declaration order, and this reference is
    // taken from the finished canvas.
    Axes& ax = canvas.axes();
};

} // namespace

// Of the seven lines plotted here, two qualify for the first legend: the others are hidden,
// unlabelled, marked "_nolegend_" at creation or later, or part of the overlay.
TEST_F(PlotAxes, LegendListsTheVisibleLabelledLinesInDrawingOrder)
{
    const std::vector<double> x{0, 1}, y{0, 1};
    Line* k = ax.plot(x, y, {.label = "K"});
    ax.plot(x, y, {.label = "_nolegend_"});
    Line* hidden = ax.plot(x, y, {.label = "C"});
    hidden->setVisible(false);
    ax.plot(x, y, {}); // no label
    Line* relabelled = ax.plot(x, y, {.label = "LK"});
    relabelled->setLabel("_nolegend_");
    ax.plot(x, y, {.label = "$\\Delta$L corrected"});
    ax.plot(x, y, {.label = "cursor", .overlay = true});
    ax.setLegend({.columns = 4, .placement = Placement::UpperLeft, .fontSize = kFontSmall});
    // The legend reports the label after its math markup has become plain characters, so the
    // expected text holds the Greek capital letter itself.
    const QString delta = QString::fromUtf16(u"\u0394L corrected");
    // Entries as drawn; the legend's grid also counts its empty cells.
    const auto drawnEntries = [&] {
        int n = 0;
        for (int i = 0; i < canvas.legend->elementCount(); ++i)
            n += canvas.legend->elementAt(i) != nullptr;
        // QStringList::size() has this type too, which keeps the comparison below free of mixed
        // integer types.
        return qsizetype(n);
    };
    EXPECT_EQ(ax.legendLabels(), QStringList({"K", delta}));
    EXPECT_EQ(drawnEntries(), 2);
    EXPECT_TRUE(canvas.legend->visible());

    // Each drawing lists the lines visible then, under the labels of the moment the legend
    // was built.
    const struct {
        bool kShown, cShown;
        QStringList listed;
    } steps[] = {
        {true, true, {"K", "C", delta}},
        {false, true, {"C", delta}},
        {true, false, {"K", delta}},
    };
    // The rename comes after setLegend(), so the steps below still expect "K". C was hidden when
    // the legend was built and yet appears once shown, so the legend must remember hidden labelled
    // lines as well.
    k->setLabel("renamed later");
    for (const auto& step : steps) {
        k->setVisible(step.kShown);
        hidden->setVisible(step.cShown);
        // legendLabels() has to follow the visibility at once, while the cells of the legend are
        // counted after the replot that refills them.
        EXPECT_EQ(ax.legendLabels(), step.listed);
        canvas.replot();
        EXPECT_EQ(drawnEntries(), step.listed.size());
    }
    hidden->setVisible(true);
    hidden->setLabel("_nolegend_");
    EXPECT_EQ(ax.legendLabels(), QStringList({"K", "C", delta}));
    // Building the legend again takes the current labels: K appears under its new name, and the
    // line once called C drops out because it now carries "_nolegend_".
    ax.setLegend({});
    EXPECT_EQ(ax.legendLabels(), QStringList({"renamed later", delta}));

    // Nothing visible to list: no legend box.
    k->setVisible(false);
    for (Line* l : ax.lines())
        l->setVisible(false);
    canvas.replot();
    EXPECT_TRUE(ax.legendLabels().isEmpty());
    EXPECT_FALSE(canvas.legend->visible());
}

// Entries are shared out evenly and the leftover ones go to the first columns. With 8 entries in 3
// columns, 8 / 3 is 2 with 2 left over, giving 3, 3 and 2. Columns beyond the number of entries
// are not made, so 2 entries with 4 requested columns give 2.
TEST_F(PlotAxes, LegendColumnsFillTopToBottomFirst)
{
    struct Case {
        int entries, columns;
        std::vector<int> perColumn;
    };
    const Case cases[] = {
        {5, 4, {2, 1, 1, 1}}, {8, 3, {3, 3, 2}}, {2, 4, {1, 1}}, {6, 2, {3, 3}}, {3, 1, {3}},
    };
    for (const auto& c : cases) {
        ax.clear();
        const std::vector<double> x{0, 1}, y{0, 1};
        for (int i = 0; i < c.entries; ++i)
            ax.plot(x, y, {.label = QString::number(i)});
        ax.setLegend({.columns = c.columns});
        QCPLegend* legend = canvas.legend;
        // A fatal check, since the loop below uses the column number as an index into perColumn
        // and would run past its end if the legend had more columns.
        ASSERT_EQ(legend->columnCount(), int(c.perColumn.size())) << c.entries << "/" << c.columns;
        for (int col = 0; col < legend->columnCount(); ++col) {
            int filled = 0;
            for (int row = 0; row < legend->rowCount(); ++row)
                filled += legend->element(row, col) != nullptr;
            EXPECT_EQ(filled, c.perColumn[std::size_t(col)]) << c.entries << "/" << c.columns << " col " << col;
        }
    }
}

TEST_F(PlotAxes, AutoscaleIgnoresNonFiniteValuesAndFixedAxes)
{
    const std::vector<double> x{0, 1, 2, 3, 4, 5};
    const std::vector<double> y{1, nan_, inf_, 3, -inf_, 2};
    ax.plot(x, y, {.label = "a"});
    // The y values are finite but their x values are not. If coordinates were judged singly
    // instead of as points, 100 and 200 would stretch the y axis.
    ax.plot(std::vector<double>{nan_, inf_}, std::vector<double>{100, 200}, {}); // no finite point
    ax.relimAutoscale();
    // Finite points: x 0, 3, 5 and y 1, 3, 2, with 5 % margins.
    EXPECT_NEAR(ax.xRange().lower, -0.25, 1e-12);
    EXPECT_NEAR(ax.xRange().upper, 5.25, 1e-12);
    EXPECT_NEAR(ax.yRange().lower, 0.9, 1e-12);
    EXPECT_NEAR(ax.yRange().upper, 3.1, 1e-12);

    // Only the axes still automatic follow the data.
    ax.setXLim(0, 100);
    // The new y data span 20, so 5 % adds 1 at both ends and gives -11 to 11. The x axis keeps 0
    // to 100 because setXLim() ended its automatic mode.
    ax.plot(std::vector<double>{50, 60}, std::vector<double>{-10, 10}, {});
    ax.relimAutoscale();
    EXPECT_EQ(ax.xRange(), QCPRange(0, 100));
    EXPECT_NEAR(ax.yRange().lower, -11, 1e-12);
    EXPECT_NEAR(ax.yRange().upper, 11, 1e-12);

    // Hidden lines do not stretch the axes; rectangles and filled areas do.
    ax.clear();
    Line* far = ax.plot(std::vector<double>{0, 1}, std::vector<double>{1000, 2000}, {});
    far->setVisible(false);
    ax.rectangle(0, -1, 100, 2, namedColor("black"), 0.1);
    // At x = 10 one edge is NaN, so the other edge, 50, must not count either. That leaves -1 from
    // the rectangle and 5 from the fill: a span of 6 with margins of 0.3.
    ax.fillBetween(std::vector<double>{0, 10}, std::vector<double>{0, nan_}, std::vector<double>{5, 50},
                   namedColor("red"), 0.1);
    ax.relimAutoscale();
    EXPECT_NEAR(ax.yRange().lower, -1 - 0.3, 1e-12);
    EXPECT_NEAR(ax.yRange().upper, 5 + 0.3, 1e-12);
}

TEST_F(PlotAxes, RangeLimits)
{
    ax.setYLim(0, 80);
    EXPECT_EQ(ax.yRange(), QCPRange(0, 80));
    EXPECT_FALSE(ax.yAuto());
    ax.setYLim(0, 0); // an empty extent is widened, never left invalid
    EXPECT_LT(ax.yRange().lower, 0);
    EXPECT_GT(ax.yRange().upper, 0);
    // The stored range stays in ascending order, and the direction is held in the axis's reversed
    // flag. Code that reads xRange() therefore can't tell a reversed axis from the range alone.
    ax.setXLim(100, 0); // reversed
    EXPECT_TRUE(ax.xAxis()->rangeReversed());
    EXPECT_EQ(ax.xRange(), QCPRange(0, 100));
    EXPECT_THROW(ax.setYLim(0, nan_), std::runtime_error);
    EXPECT_THROW(ax.setXLim(-inf_, 1), std::runtime_error);
    EXPECT_EQ(ax.xRange(), QCPRange(0, 100)); // a refused limit changes nothing
}

TEST_F(PlotAxes, LineKeepsItsOwnCopyOfTheData)
{
    std::vector<double> x{0, 25, 50, 75, 100};
    // NaN, an infinity and a negative zero are included to show that stored values come back
    // unchanged, not filtered or normalised.
    std::vector<double> y{1, nan_, -inf_, 4, -0.0};
    // Copies taken before the caller's vectors are altered; they serve as the reference for the
    // rest of the test.
    const auto x0 = x, y0 = y;
    QPointer<Line> line = ax.plot(x, y, {.label = "K"});
    x[0] = 99;
    y[3] = 99;
    EXPECT_TRUE(sameBits(line->xData(), x0));
    EXPECT_TRUE(sameBits(line->yData(), y0));
    EXPECT_FALSE(line->drawsAsCurve());

    // Not-ascending x keeps its order through a curve, and back to a graph when sorted.
    const std::vector<double> loopX{0, 10, 5, -5}, loopY{0, 1, 2, 1};
    line->setData(loopX, loopY);
    EXPECT_TRUE(line->drawsAsCurve());
    EXPECT_TRUE(sameBits(line->xData(), loopX));
    EXPECT_EQ(qobject_cast<QCPCurve*>(line->plottable())->data()->size(), 4);
    line->setData(x0, y0);
    EXPECT_FALSE(line->drawsAsCurve());
    // Switching between graph and curve replaces the plottable. A count of 2 or more would mean an
    // old one was left in the plot.
    EXPECT_EQ(canvas.plottableCount(), 1);

    EXPECT_THROW(line->setData(x0, std::vector<double>{1, 2}), std::runtime_error);
    EXPECT_TRUE(sameBits(line->yData(), y0)); // a refused update keeps the data
    EXPECT_THROW(ax.plot(x0, std::vector<double>{1}, {}), std::runtime_error);

    // Style round trip.
    line->setColor(rgbColor(0.2, 0.4, 0.6));
    line->setStyle(LineStyle::Dashed);
    line->setWidth(1.2);
    line->setMarker(Marker::Square, 7, false);
    EXPECT_EQ(line->color(), rgbColor(0.2, 0.4, 0.6));
    EXPECT_EQ(line->style(), LineStyle::Dashed);
    // Widths are given in points, while the pen holds pixels.
    EXPECT_NEAR(line->pen().widthF(), 1.2 * kPixelsPerPoint, 1e-12);
    // The cast succeeds because the last accepted data were ascending, which put the line back on
    // a graph. The assertion guards the dereferences that follow.
    auto* graph = qobject_cast<QCPGraph*>(line->plottable());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->scatterStyle().shape(), QCPScatterStyle::ssSquare);
    EXPECT_EQ(graph->scatterStyle().brush().style(), Qt::NoBrush);
}

TEST_F(PlotAxes, ClearRemovesEverythingAndRestoresAutomaticRanges)
{
    const std::vector<double> x{0, 100}, y{0, 1};
    // QPointer turns null when its object is destroyed, so the checks after clear() prove deletion
    // and not just removal from a list. Raw Line pointers kept across clear() would dangle.
    QPointer<Line> line = ax.plot(x, y, {.label = "K"});
    QPointer<FillBetween> fill = ax.fillBetween(x, y, y, namedColor("gray"), 0.1);
    ax.rectangle(0, 0, 1, 1, namedColor("black"), 0.1);
    ax.text(1, 1, "note", {.box = true});
    ax.setLegend({});
    ax.setTitle("Title\nsecond line");
    ax.setXLabel("K (key)");
    ax.setYLabel("L", 0);
    ax.setGrid(true);
    ax.setXLim(0, 100);
    ax.setYLim(0, 100);
    ax.setFaceColor(namedColor("gray"));
    // The two functions are each other's inverse: 10 on the main axis becomes 20, and 20 maps back
    // to 10.
    ax.secondaryYAxis([](double v) { return 2 * v; }, [](double v) { return v / 2; });
    EXPECT_EQ(ax.title(), "Title\nsecond line");
    EXPECT_TRUE(ax.yLabelHorizontal());
    EXPECT_TRUE(ax.yAxis()->label().isEmpty()); // shown beside the axis, not along it

    ax.clear();
    EXPECT_TRUE(line.isNull());
    EXPECT_TRUE(fill.isNull());
    EXPECT_TRUE(ax.lines().empty());
    EXPECT_EQ(ax.itemCount(), 0);
    EXPECT_EQ(canvas.plottableCount(), 0);
    EXPECT_EQ(canvas.itemCount(), 0);
    EXPECT_FALSE(ax.hasLegend());
    EXPECT_FALSE(canvas.legend->visible());
    EXPECT_TRUE(ax.title().isEmpty());
    EXPECT_TRUE(ax.xLabel().isEmpty());
    EXPECT_TRUE(ax.yLabel().isEmpty());
    EXPECT_FALSE(ax.grid());
    EXPECT_TRUE(ax.xAuto());
    EXPECT_TRUE(ax.yAuto());
    EXPECT_EQ(ax.secondaryAxis(), nullptr);
    EXPECT_EQ(ax.faceColor(), namedColor("gray")); // the mode's look stays
    // Draws the emptied canvas once, so leftovers that still refer to deleted objects have a
    // chance to show up.
    canvas.replot();
}

TEST_F(PlotAxes, BestLegendPlacementAvoidsTheData)
{
    struct Case {
        double x0, x1, y0, y1; // where the data lie, in axis fractions
        bool top, left;        // where the legend goes
    };
    const Case cases[] = {
        {0.0, 1.0, 0.0, 1.0 / 3, true, false}, // data low: the first choice, upper right
        {0.6, 1.0, 0.6, 1.0, true, true},
        {0.0, 0.4, 0.6, 1.0, true, false},
        {0.0, 1.0, 0.5, 1.0, false, true},
    };
    for (const auto& c : cases) {
        ax.clear();
        // clear() has made both axes automatic again. Limits of 0 to 1 make data coordinates equal
        // to axis fractions, as the case table assumes.
        ax.setXLim(0, 1);
        ax.setYLim(0, 1);
        std::vector<double> x, y;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                // Spreads 21 by 21 points evenly over the block, edges included. For the second
                // case, i = 5 gives x = 0.6 + 0.4 * 5 / 20 = 0.7.
                x.push_back(c.x0 + (c.x1 - c.x0) * i / 20.0);
                y.push_back(c.y0 + (c.y1 - c.y0) * j / 20.0);
            }
        ax.plot(x, y, {.label = "cloud", .style = LineStyle::None, .marker = Marker::Circle});
        ax.setLegend({.placement = Placement::Best});
        // The best place depends on pixel sizes, so the legend's rectangle is read after a
        // drawing.
        canvas.replot();
        const QRect legend = ax.legendRect();
        const QRect area = ax.axisRect()->rect();
        ASSERT_TRUE(area.contains(legend)) << c.x0 << "," << c.y0;
        // Pixel y grows downwards, so a smaller y means the upper half.
        EXPECT_EQ(legend.center().y() < area.center().y(), c.top) << c.x0 << "," << c.y0;
        EXPECT_EQ(legend.center().x() < area.center().x(), c.left) << c.x0 << "," << c.y0;
        int covered = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            covered += QRectF(legend).contains(ax.toPixel(x[i], y[i]));
        EXPECT_EQ(covered, 0) << c.x0 << "," << c.y0;
    }
}
