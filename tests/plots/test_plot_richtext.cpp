#include "PlotTestMain.h"

#include "plotlayer/PlotCanvas.h"
#include "plotlayer/RichText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

using namespace plotlayer;

namespace {

// The box of the dark pixels of an image (null when there are none).
QRect inkBox(const QImage& img, const QRect& within)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (img.pixelColor(x, y).lightness() < 128)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

QImage rendered(const RichText& t)
{
    QImage img(300, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    t.draw(&p, QPointF(10, 10), Qt::black);
    return img;
}

class PlotRichText : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
};

} // namespace

TEST_F(PlotRichText, SubscriptsSitBelowTheLineInASmallerFont)
{
    QFont f = QApplication::font();
    f.setPointSizeF(24);
    const RichText scripted("$K_\\text{ink}$", f);
    const RichText inline_("Kink", f);
    EXPECT_EQ(scripted.plain(), "K_ink");
    const QRect a = inkBox(rendered(scripted), QRect(0, 0, 300, 120));
    const QRect b = inkBox(rendered(inline_), QRect(0, 0, 300, 120));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_GT(a.bottom(), b.bottom() + 3); // "ink" hangs below the baseline of K
    EXPECT_LT(a.width(), b.width() - 5);   // in a smaller font

    const RichText sup("x$^2$", f);
    const RichText flat("x2", f);
    EXPECT_LT(inkBox(rendered(sup), QRect(0, 0, 300, 120)).top(),
              inkBox(rendered(flat), QRect(0, 0, 300, 120)).top() - 2); // raised
}

TEST_F(PlotRichText, TitleLabelsAndLegendAreDrawnAsRichText)
{
    Canvas canvas;
    Axes& ax = canvas.axes();
    const std::vector<double> x{0, 100}, y{0, 50};
    ax.plot(x, y, {.label = "$\\Delta L$ (K)"});
    ax.plot(x, y, {.label = "K_inf_K"}); // underscores outside a formula stay as typed
    ax.setLegend({.columns = 2, .fontSize = kFontSmall});
    ax.setTitle("Calibration error: $\\Delta L = L_\\text{measured}-L_\\text{fit}$\nPaper, Inks");
    ax.setXLabel("Ink amount $K_\\text{ink}$ [%]");
    ax.setYLabel("Ink amount [%]", 90);
    ax.setXLim(0, 100);
    ax.setYLim(0, 100);
    canvas.replot();

    EXPECT_EQ(ax.title(), QString::fromUtf16(u"Calibration error: \u0394L = L_measured \u2212 L_fit\nPaper, Inks"));
    EXPECT_TRUE(ax.titleHtml().contains("<i>L</i><sub>measured</sub>"));
    EXPECT_TRUE(ax.titleHtml().contains("<br>Paper,"));
    EXPECT_EQ(ax.xLabel(), "Ink amount K_ink [%]");
    EXPECT_TRUE(ax.xLabelHtml().contains("<i>K</i><sub>ink</sub>"));
    EXPECT_EQ(ax.legendLabels(), QStringList({QString::fromUtf16(u"\u0394L (K)"), "K_inf_K"}));
    EXPECT_EQ(ax.legendHtml().first(), QString::fromUtf16(u"\u0394<i>L</i>&nbsp;(K)"));
    EXPECT_FALSE(ax.yLabelHorizontal());
    EXPECT_TRUE(ax.xAxis()->label().isEmpty()); // drawn by the layer, not by the axis
    EXPECT_TRUE(ax.yAxis()->label().isEmpty());

    // The y label reads upwards left of the tick labels: a tall, narrow patch of ink.
    const QImage img = canvas.grab().toImage();
    const QRect area = ax.axisRect()->rect();
    const QRect yBand(0, area.top(), 25, area.height());
    const QRect ink = inkBox(img, yBand);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_NEAR(ink.center().y(), area.center().y(), 3); // centred on the plot area
    // The x label stands below the tick labels, centred on the plot area.
    const QRect xInk = inkBox(img, QRect(area.left(), area.bottom() + 22, area.width(), canvas.height() - area.bottom() - 22));
    ASSERT_FALSE(xInk.isNull());
    EXPECT_NEAR(xInk.center().x(), area.center().x(), 4);

    // A cleared axes gives the labels' room back to the plot area.
    const int bottom = area.bottom();
    ax.clear();
    ax.setXLim(0, 100);
    canvas.replot();
    EXPECT_GT(ax.axisRect()->rect().bottom(), bottom + 8);
}

TEST_F(PlotRichText, RepeatedTextsAreLaidOutOnce)
{
    Canvas canvas;
    Axes& ax = canvas.axes();
    const std::vector<double> x{0, 100}, y{0, 50};
    ax.plot(x, y, {.label = "$\\Delta$K (moving averages)"});
    ax.plot(x, y, {.label = "L pred. after lin.\n(moving averages)"});
    const auto frame = [&] {
        ax.setLegend({.columns = 4, .fontSize = kFontSmall});
        ax.setTitle("Shift to the linear target curve\nPaper, Inks");
        ax.setYLabel("$\\Delta$K,   \n$\\Delta$L    ", 0);
        canvas.replot();
    };
    frame();
    const int laidOut = richTextCacheSize();
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(richTextCacheSize(), laidOut);

    // A read-out that changes with every pointer motion is laid out on its own.
    TextItem* readout = ax.text(50, 50, "X: 0.00", {.box = true});
    for (int i = 0; i < 20; ++i)
        readout->setText("X: " + fixedText(i, 2));
    EXPECT_EQ(richTextCacheSize(), laidOut);
    EXPECT_EQ(readout->text(), "X: 19.00");
}

TEST_F(PlotRichText, SecondaryAxisLabelIsRichAndGoesWithTheAxis)
{
    Canvas canvas;
    Axes& ax = canvas.axes();
    ax.setYLim(0, 100);
    SecondaryAxis* sec = ax.secondaryYAxis([](double v) { return v / 50; }, [](double d) { return 50 * d; });
    sec->setLabel("$D_\\text{rel}$");
    EXPECT_EQ(sec->label(), "D_rel");
    EXPECT_EQ(sec->labelHtml(), "<i>D</i><sub>rel</sub>");
    canvas.replot();
    const int withLabel = ax.axisRect()->rect().right();
    ax.clear();
    ax.setYLim(0, 100);
    canvas.replot();
    EXPECT_GT(ax.axisRect()->rect().right(), withLabel + 8);
}
