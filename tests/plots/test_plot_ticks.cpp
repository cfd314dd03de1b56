/*
 * Checks how tick positions are chosen and how a secondary axis uses them through a pair of
 * conversion functions. tidyTicks is tested alone against a table of ranges; then a non-linear,
 * decreasing density scale is put on the right of a canvas, its ticks are mapped back to the left
 * axis, and labels, drawing and removal are checked. The two parts meet in the paper of lightness
 * 95, whose density range is the first row of the table.
 */
#include "PlotTestMain.h"

#include "plotlayer/PlotCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace plotlayer;

namespace {

// A decreasing, non-linear scale: relative optical density of a lightness against the
// paper, floored at density 5 (the shape of scale the prediction plot puts on the right).
struct DensityScale {
    // Luminance of the paper on a scale of 0 to 100, the reference for each density. A lightness
    // of 95 gives 100 * (111 / 116)^3, about 87.6.
    double Yp;
    explicit DensityScale(double Lpap) : Yp(100 * std::pow((Lpap + 16) / 116, 3)) {}
    double forward(double L) const
    {
        // The cube law holds above lightness 8; below it the scale is linear and reaches 0 at
        // black.
        const double Y = L > 8 ? 100 * std::pow((L + 16) / 116, 3) : 100 * (L / 903.3);
        // The floor keeps the logarithm finite at L = 0, where Y is 0: -log10(1e-05) = 5.
        return -std::log10(std::max(Y / Yp, 1e-05));
    }
    double inverse(double d) const
    {
        // Undoes forward: the ratio is Y / 100, and 0.008856 is the ratio at lightness 8, where
        // the two branches meet. Densities at the floor of 5 do not lead back to their original
        // lightness.
        const double ratio = Yp * std::pow(10.0, -d) / 100;
        return ratio > 0.008856 ? 116 * std::cbrt(ratio) - 16 : 903.3 * ratio;
    }
};

QString densityLabel(double x, int)
{
    // Ticks above 2.2 stay but carry no text. The comparison is exact, so a tick computed as 11 *
    // 0.2, slightly above 2.2, would lose its label.
    return x >= 0 && x <= 2.2 ? fixedText(x, 1) : QString();
}

} // namespace

TEST(PlotTicks, TidyTicksTable)
{
    struct Case {
        double lo, hi;
        int maxIntervals;
        double step;
        double first;
    };
    // The step is the smallest tidy one that fits in maxIntervals, and the first tick is the first
    // multiple of it inside the range. From -3.7 to -1.2 a step of 0.2 needs 12 intervals, so 0.25
    // is taken, starting at -3.5 because -3.75 lies outside.
    const Case cases[] = {
        {-0.0574, 5.0, 28, 0.2, 0.0},  // 25 intervals of 0.2; 0.1 would need 50
        {0, 100, 10, 10, 0},
        {0, 100, 30, 5, 0},
        {0, 1, 5, 0.2, 0},
        {0, 1, 4, 0.25, 0},
        {0.013, 0.0171, 3, 0.002, 0.014},
        {-3.7, -1.2, 10, 0.25, -3.5},
        {0, 7, 0, 5, 0},                // fewer than one interval counts as one
        {5, 1, 4, 1, 1},                // reversed bounds are accepted
    };
    for (const auto& c : cases) {
        const auto t = tidyTicks(c.lo, c.hi, c.maxIntervals);
        ASSERT_FALSE(t.empty()) << c.lo << " " << c.hi;
        EXPECT_DOUBLE_EQ(t.front(), c.first) << c.lo << " " << c.hi;
        for (std::size_t i = 1; i < t.size(); ++i)
            EXPECT_NEAR(t[i] - t[i - 1], c.step, 1e-12) << c.lo << " " << c.hi;
        for (const double v : t) {
            // Each tick is the double nearest to its shortest decimal text.
            EXPECT_EQ(QString::number(v, 'g', 12).toDouble(), v);
            // Rounding -0.0574 up to a multiple of 0.2 can give a negative zero, which would be
            // labelled with a minus sign.
            EXPECT_FALSE(std::signbit(v) && v == 0);
        }
    }
    const auto t = tidyTicks(-0.0574, 5.0, 28);
    EXPECT_NE(std::find(t.begin(), t.end(), 2.2), t.end()); // 11 steps of 0.2 are exactly 2.2
    EXPECT_FALSE(std::signbit(t.front()));
    EXPECT_TRUE(tidyTicks(1, 1, 5).empty());
    EXPECT_TRUE(tidyTicks(0, std::nan(""), 5).empty());
    EXPECT_TRUE(tidyTicks(0, INFINITY, 5).empty());
}

TEST(PlotTicks, SecondaryAxisFromForwardAndInverse)
{
    testApp();
    struct Case {
        double Lpap;
        double n;
        int intervals;
    };
    // The interval count may be fractional: 28.5 becomes 28, and 0.6 is raised to 1.
    for (const Case c : {Case{95, 30 * 0.95, 28}, Case{100, 30.0, 30}, Case{2, 30 * 0.02, 1}}) {
        Canvas canvas;
        Axes& ax = canvas.axes();
        ax.setYLim(0, 100);
        // The lambdas below copy the scale, so the axis does not depend on this local, which is
        // destroyed before the canvas.
        const DensityScale scale(c.Lpap);
        SecondaryAxis* sec = ax.secondaryYAxis([scale](double L) { return scale.forward(L); },
                                               [scale](double d) { return scale.inverse(d); });
        sec->setLabel("Relative density");
        sec->setTickLabelStyle(9, 0);
        sec->setFormatter(densityLabel);
        sec->setMaxIntervals(c.n);
        EXPECT_EQ(sec->maxIntervals(), c.intervals);
        const auto ticks = sec->ticks();
        ASSERT_FALSE(ticks.empty());
        for (const auto& t : ticks) {
            EXPECT_NEAR(t.position, scale.inverse(t.value), 1e-12);
            EXPECT_GE(t.position, 0 - 1e-9);
            EXPECT_LE(t.position, 100 + 1e-9);
        }
        // Here lightness 100 has density -0.0574 and lightness 0 has density 5, so 28 intervals
        // give the step 0.2. The tick at 2.4 exists but its label is empty.
        if (c.Lpap == 95) {
            QStringList labels;
            for (const auto& t : ticks)
                labels << t.label;
            EXPECT_TRUE(labels.contains("0.0"));
            EXPECT_TRUE(labels.contains("2.2"));
            EXPECT_FALSE(labels.contains("-0.0"));
            EXPECT_FALSE(labels.contains("2.4"));
            EXPECT_EQ(ticks.front().label, "0.0");
            EXPECT_NEAR(scale.forward(95), 0.0, 1e-15);
        }
        EXPECT_EQ(sec->label(), "Relative density");
        EXPECT_EQ(sec->labelHtml(), "Relative&nbsp;density");
        // Drawing calls the conversions again, after this scope's locals are gone.
        canvas.replot();
        // One drawing in total: the settings made above have not drawn anything by themselves.
        EXPECT_EQ(canvas.fullDrawCount(), 1);

        ax.clear();
        EXPECT_EQ(ax.secondaryAxis(), nullptr);
        // The right axis belongs to the axis rect and outlives the clear, so its labels must be
        // switched off rather than vanish with the secondary axis.
        QCPAxis* right = ax.axisRect()->axis(QCPAxis::atRight);
        EXPECT_FALSE(right->tickLabels());
        EXPECT_TRUE(right->label().isEmpty());
        canvas.replot(); // no conversion is called any more
    }
}
