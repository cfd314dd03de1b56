/*
 * Checks drawing, mouse input and the overlay of a canvas on real rendered pixels. buildDemo()
 * fills a canvas with one busy figure, moveCursor() updates its crosshair and readout, and
 * checkProbes() compares selected pixels with colours computed from the figure's own data. A full
 * drawing must come before overlay redraws or pixel lookups, since it provides the background and
 * the layout. Full drawings are counted, which lets the tests tell a cheap overlay repaint from a
 * complete one.
 */
#include "PlotTestMain.h"

#include "plotlayer/PlotCanvas.h"

#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace plotlayer;

namespace {

constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

std::vector<double> toneAxis()
{
    std::vector<double> k(256);
    for (int i = 0; i < 256; ++i)
        k[std::size_t(i)] = i * (100.0 / 255.0);
    // Multiplying 255 by the rounded step need not give exactly 100, so the end point is set
    // outright.
    k[255] = 100.0;
    return k;
}

// A bell curve that reaches height at centre and falls to height / e one width away. The exponent
// has no factor of one half, so width is not a standard deviation. With centre 80, width 15 and
// height 70, the value at 95 is about 25.8.
std::vector<double> bump(const std::vector<double>& k, double centre, double width, double height)
{
    std::vector<double> y(k.size());
    for (std::size_t i = 0; i < k.size(); ++i)
        y[i] = height * std::exp(-std::pow((k[i] - centre) / width, 2));
    return y;
}

// Keeps what the tests need after the figure is built. The pointers refer to objects in the canvas
// given to buildDemo(), so a Demo is of use only together with that canvas.
struct Demo {
    Line* crosshair = nullptr;
    TextItem* readout = nullptr;
    // Stored so that a probe can find the exact height of the red line.
    std::vector<double> gapLineY;
};

// A figure that uses every feature of the layer.
Demo buildDemo(Canvas& canvas)
{
    Demo d;
    Axes& ax = canvas.axes();
    const auto K = toneAxis();
    ax.setFaceColor(namedColor("whitesmoke"));

    ax.rectangle(0, 40, 100, 10, namedColor("black"), 0.1);
    std::vector<double> lin(256);
    for (std::size_t i = 0; i < 256; ++i)
        lin[i] = 95 - 0.9 * K[i];
    ax.plot(K, lin, {.label = "L target", .color = namedColor("limegreen"), .style = LineStyle::Dashed, .width = 3});

    const auto k1 = bump(K, 80, 15, 70), k2 = bump(K, 50, 15, 55), k3 = bump(K, 20, 12, 40);
    ax.plot(K, k1, {.label = "K", .color = rgbColor(0, 0, 0), .width = 1.2});
    ax.plot(K, k2, {.label = "LK", .color = rgbColor(0.45, 0.45, 0.45), .width = 1.2});
    ax.plot(K, k3, {.label = "LLK", .color = rgbColor(0.7, 0.7, 0.7), .width = 1.2});
    std::vector<double> total(256), withGloss(256);
    for (std::size_t i = 0; i < 256; ++i) {
        total[i] = k1[i] + k2[i] + k3[i];
        // The gap of 12 is what the orange fill covers. At x = 83 the total is about 67.7, so the
        // fill reaches about 79.7 and the probe at y = 76 falls inside it.
        withGloss[i] = total[i] + 12;
    }
    ax.plot(K, total, {.label = "all", .color = namedColor("black"), .width = 0.7});
    ax.plot(K, withGloss, {.label = "all+gloss", .color = namedColor("orange"), .width = 0.7});
    ax.fillBetween(K, total, withGloss, namedColor("orange"), 0.3);

    // A curve with a gap where its values are not finite.
    d.gapLineY.resize(256);
    // Neighbouring points alternate between NaN and infinity, so both kinds have to break the
    // line. At x = 45 the formula would give 12.5, and the gap probe looks for bare background
    // there.
    for (std::size_t i = 0; i < 256; ++i)
        d.gapLineY[i] = (K[i] > 35 && K[i] < 55) ? (i % 2 ? nan_ : INFINITY) : 8 + 0.1 * K[i];
    ax.plot(K, d.gapLineY, {.label = "with gap", .color = namedColor("red"), .width = 3});

    // x not in order: a loop.
    std::vector<double> lx, ly;
    // Runs to 60 inclusive, so the last point returns to the first and the ellipse around (70, 88)
    // closes.
    for (int i = 0; i <= 60; ++i) {
        const double t = 2 * M_PI * i / 60;
        lx.push_back(70 + 8 * std::cos(t));
        ly.push_back(88 + 6 * std::sin(t));
    }
    ax.plot(lx, ly, {.label = "loop", .color = namedColor("blue"), .width = 1.5});

    const std::vector<double> ks{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    std::vector<double> ctrl, meas;
    for (const double k : ks) {
        ctrl.push_back(20 + 15 * std::sin(k / 30));
        meas.push_back(95 - 0.9 * k + 3 * std::cos(k / 7));
    }
    ax.plot(ks, ctrl, {.label = "ctrl. pts.", .color = namedColor("purple"), .style = LineStyle::None,
                       .marker = Marker::Circle, .markerSize = 6});
    ax.plot(ks, meas, {.label = "L measured", .color = namedColor("black"), .style = LineStyle::None,
                       .marker = Marker::Square, .markerSize = 6, .markerFilled = false});
    std::vector<double> vx{72.5, 72.5}, vy{0, 100};
    ax.plot(vx, vy, {.label = "K_inf_K", .color = namedColor("black"), .style = LineStyle::Dotted, .width = 1.2});
    // Labelled but hidden, so the legend leaves it out; the line after it is visible but left out
    // by its label. Both matter to the legend count in the fixture test.
    Line* hidden = ax.plot(K, lin, {.label = "hidden ref", .color = namedColor("teal"), .style = LineStyle::Dashed});
    hidden->setVisible(false);
    ax.plot(K, k2, {.label = "_nolegend_", .color = namedColor("gray")});

    ax.text(8, 60, "note: $\\Delta$L $\\leftarrow$ here", {.fontSize = kFontMedium, .box = true,
                                                             .boxFace = withAlpha(namedColor("gold"), 0.5)});

    // The probes and cursor positions are in data coordinates, so fixed limits keep them in place
    // whatever the lines contain.
    ax.setXLim(0, 100);
    ax.setYLim(0, 100);
    ax.setTitle("Demo of the plot layer: $\\Delta$K and $K_\\text{ink}$\nPaper, Ink set");
    ax.setXLabel("$\\leftarrow$ paper black          K          paper white $\\rightarrow$");
    ax.setYLabel("$\\Delta$K,   \n$\\Delta$L    ", 0);
    ax.setGrid(true);
    ax.setLegend({.columns = 3, .placement = Placement::UpperCenter, .fontSize = kFontSmall,
                  .face = namedColor("gray"), .frameAlpha = 0.6, .textColor = namedColor("white")});

    // The luminance for a lightness of 95, about 87.6; it is the zero point of the density scale.
    // Both functions capture it by value because they are still called after buildDemo() has
    // returned.
    const double Yp = 100 * std::pow((95.0 + 16) / 116, 3);
    SecondaryAxis* sec = ax.secondaryYAxis(
        [Yp](double L) {
            // Both branches give about 0.886 at L = 8, so the scale has no jump there. As an
            // example, L = 50 gives Y = 18.4, a ratio of 0.21 to Yp and a density of about 0.68.
            const double Y = L > 8 ? 100 * std::pow((L + 16) / 116, 3) : 100 * (L / 903.3);
            // At L = 0 the ratio would be zero and its logarithm infinite. The floor caps the
            // density at 5.
            return -std::log10(std::max(Y / Yp, 1e-05));
        },
        [Yp](double dd) {
            // Undoes the forward function: the density becomes a luminance fraction, then a
            // lightness. The threshold is the same switch point as L = 8 above, since 8 / 903.3 is
            // about 0.008856, so changing one side means changing the other.
            const double r = Yp * std::pow(10.0, -dd) / 100;
            return r > 0.008856 ? 116 * std::cbrt(r) - 16 : 903.3 * r;
        });
    sec->setLabel("Relative density");
    sec->setTickLabelStyle(8, 0);
    // On a main axis from 0 to 100 the density runs from 5 down to about -0.06. Ticks outside 0 to
    // 2.2 get an empty text.
    sec->setFormatter([](double x, int) { return x >= 0 && x <= 2.2 ? fixedText(x, 1) : QString(); });
    sec->setMaxIntervals(30 * 0.95);

    // Starts without points and is placed by moveCursor(). Its overlay flag keeps it out of full
    // drawings and, with the empty label, out of the legend.
    d.crosshair = ax.plot(std::vector<double>{}, std::vector<double>{},
                          {.label = QString(), .color = namedColor("black"), .style = LineStyle::None, .marker = Marker::Plus,
                           .markerSize = 25, .markerEdgeWidth = 0.7, .overlay = true});
    d.readout = ax.text(0, 0, "", {.align = Qt::AlignHCenter | Qt::AlignBottom, .box = true,
                                   .boxFace = withAlpha(namedColor("gray"), 0.05),
                                   .boxEdge = withAlpha(namedColor("black"), 0.05), .overlay = true});
    return d;
}

// Both items are updated before the single overlay redraw, so crosshair and readout appear
// together. The readout sits 5 % of the y range above the cursor: with limits of 0 to 100, a
// cursor at (50, 20) puts it at (50, 25).
void moveCursor(Canvas& canvas, Demo& d, double x, double y)
{
    d.crosshair->setData(std::vector<double>{x}, std::vector<double>{y});
    const QCPRange r = canvas.axes().yRange();
    d.readout->setPosition(x, y + 0.05 * r.size());
    d.readout->setText("X: " + fixedText(x, 2) + "\nY: " + fixedText(y, 2));
    canvas.redrawOverlay();
}

// Takes the largest difference of the three channels, so one channel that is far off can't be
// averaged away. Differences of 0, 30 and 5 give 30. Alpha is ignored.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Gives the colour expected where a translucent shape lies over an opaque background. A channel of
// 255 at alpha 0.3 over 245 becomes 76.5 + 171.5 = 248.
QColor blend(QColor over, double alpha, QColor under)
{
    const auto mix = [&](int o, int u) { return int(std::lround(alpha * o + (1 - alpha) * u)); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

// One point to check, in data coordinates, with the largest channel difference still accepted. The
// text names the point in failure messages.
struct Probe {
    const char* what;
    double x, y;
    QColor expected;
    int tolerance;
};

std::vector<Probe> demoProbes(const Demo& d)
{
    // Flat areas get tight tolerances. The two line probes allow 60 and 80, because the nearest
    // whole pixel may include part of a smoothed edge.
    const QColor face = namedColor("whitesmoke");
    const auto K = toneAxis();
    return {
        {"face colour", 96, 64, face, 3},
        {"filled area", 83, 76, blend(namedColor("orange"), 0.3, face), 12},
        {"rectangle band", 5, 45, blend(namedColor("black"), 0.1, face), 6},
        {"thick line", K[20], d.gapLineY[20], namedColor("red"), 60},
        {"gap of the line", 45, 8 + 4.5, face, 3},
        {"dashed target line", 0.5, 95 - 0.45, namedColor("limegreen"), 80},
    };
}

void checkProbes(const QImage& img, const Canvas& canvas, const Demo& d, const char* which)
{
    for (const auto& p : demoProbes(d)) {
        // The position comes from the canvas even when img is the stored picture, so the image
        // must have the canvas's size and the canvas must have been drawn.
        const QPointF px = canvas.axes().toPixel(p.x, p.y);
        const QColor c = img.pixelColor(px.toPoint());
        EXPECT_LE(distance(c, p.expected), p.tolerance)
            << which << ": " << p.what << " at " << px.x() << "," << px.y() << " is " << c.name().toStdString()
            << ", expected " << p.expected.name().toStdString();
    }
}

// Each test builds its canvas as a local variable. SetUp() runs before the test body, so the
// application exists by then, as Qt requires for widgets.
class PlotCanvas : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
};

} // namespace

TEST_F(PlotCanvas, SizeHintAndQueuedRedraw)
{
    Canvas canvas;
    EXPECT_EQ(canvas.sizeHint(), QSize(640, 480));
    QSignalSpy drawn(&canvas, &Canvas::drawn);
    canvas.requestRedraw();
    canvas.requestRedraw();
    // A request made through the axes must join the one already pending on the canvas.
    canvas.axes().requestRedraw();
    EXPECT_EQ(drawn.count(), 0); // nothing is drawn inside the handler
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn.count(), 1); // several requests, one drawing
    EXPECT_EQ(canvas.fullDrawCount(), 1);
    EXPECT_TRUE(canvas.hasDrawn());
}

TEST_F(PlotCanvas, MouseMotionInDataCoordinates)
{
    Canvas canvas;
    canvas.axes().setXLim(0, 100);
    canvas.axes().setYLim(0, 100);
    // Settles the margins around the plot area, on which toPixel() below depends.
    canvas.replot();
    std::vector<MouseMove> moves;
    QObject::connect(&canvas, &Canvas::mouseMoved, [&](const MouseMove& m) { moves.push_back(m); });
    const QPointF inside = canvas.axes().toPixel(50, 20);
    for (const QPointF pos : {inside, QPointF(2, 2)}) {
        QMouseEvent ev(QEvent::MouseMove, pos, canvas.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers the event before it returns, so both moves are recorded without
        // running the event loop.
        QCoreApplication::sendEvent(&canvas, &ev);
    }
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].axes, &canvas.axes());
    // Half a data unit leaves room for a position rounded to whole pixels.
    EXPECT_NEAR(moves[0].x, 50, 0.5);
    EXPECT_NEAR(moves[0].y, 20, 0.5);
    EXPECT_EQ(moves[1].axes, nullptr); // over the canvas, outside the plot area
}

TEST_F(PlotCanvas, OverlayRepaintsWithoutFullDrawing)
{
    Canvas canvas;
    Demo d = buildDemo(canvas);
    moveCursor(canvas, d, 50, 20); // before the first drawing: nothing to draw over
    EXPECT_EQ(canvas.fullDrawCount(), 0);
    canvas.replot();
    ASSERT_EQ(canvas.fullDrawCount(), 1);
    const QPointF arm = canvas.axes().toPixel(50, 20) + QPointF(6, 0); // on the right arm of the "+"
    // The crosshair already has its data, but the full drawing skips the overlay, so this is the
    // bare background that later checks compare with.
    const QColor before = canvas.grab().toImage().pixelColor(arm.toPoint());

    moveCursor(canvas, d, 50, 20);
    const QImage after = canvas.grab().toImage();
    EXPECT_EQ(canvas.fullDrawCount(), 1);
    // The repaint must darken this pixel clearly, while the unchanged count above shows that no
    // full drawing was needed for it.
    EXPECT_LT(after.pixelColor(arm.toPoint()).lightness(), before.lightness() - 60);
    EXPECT_EQ(d.readout->positionCoords(), QPointF(50, 25));
    EXPECT_EQ(d.readout->text(), "X: 50.00\nY: 20.00");
    // The readout stands centred on its anchor; its box pads the text by 0.2 font sizes.
    const QPointF anchor = canvas.axes().toPixel(50, 25);
    const double pad = 0.2 * kFontMedium * kPixelsPerPoint;
    // The text is aligned by its bottom edge, so the box ends one padding below the anchor. Taking
    // the padding off should lead back to the anchor within a pixel.
    EXPECT_NEAR(d.readout->boxRect().bottom() - pad, anchor.y(), 1.0);
    EXPECT_NEAR(d.readout->boxRect().center().x(), anchor.x(), 1.0);

    // A full drawing leaves the overlay off until the next motion.
    canvas.replot();
    EXPECT_EQ(canvas.fullDrawCount(), 2);
    EXPECT_EQ(canvas.grab().toImage().pixelColor(arm.toPoint()), before);
    moveCursor(canvas, d, 50, 20);
    // Removes the crosshair just drawn and must bring back the stored background, again without a
    // full drawing.
    canvas.clearOverlay();
    EXPECT_EQ(canvas.grab().toImage().pixelColor(arm.toPoint()), before);
    EXPECT_EQ(canvas.fullDrawCount(), 2);
}

TEST_F(PlotCanvas, DemoFigureMatchesItsFixture)
{
    Canvas canvas;
    Demo d = buildDemo(canvas);
    canvas.replot();
    moveCursor(canvas, d, 30, 62);
    const QImage img = canvas.grab().toImage();
    ASSERT_EQ(img.size(), QSize(640, 480));
    QDir().mkpath(QStringLiteral(TONVERA_SCREENS_DIR));
    // Saved ahead of the pixel checks, so the picture is there to look at when one of them fails.
    img.save(QStringLiteral(TONVERA_SCREENS_DIR "/plotlayer_demo.png"));
    EXPECT_EQ(canvas.axes().legendLabels().size(), 11); // hidden line and "_" left out
    checkProbes(img, canvas, d, "rendered");

    // The stored picture is not compared pixel by pixel; it has to pass the same six probes. A
    // change to the figure that moves or recolours a probed spot therefore needs a new fixture as
    // well.
    const QImage fixture(QStringLiteral(TONVERA_TEST_DATA "/plots/plotlayer_demo.png"));
    ASSERT_FALSE(fixture.isNull());
    ASSERT_EQ(fixture.size(), img.size());
    checkProbes(fixture, canvas, d, "fixture");
}
