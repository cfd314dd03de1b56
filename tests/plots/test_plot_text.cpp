#include "plotlayer/PlotStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace plotlayer;

TEST(PlotText, MarkupBecomesReadableText)
{
    struct Case {
        const char16_t* markup;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"$\\Delta$K (moving averages)", u"\u0394K (moving averages)"},
        {u"$-\\Delta$L measured", u"\u2212\u0394L measured"},
        {u"Ink amount $K_\\text{ink}$ [%]", u"Ink amount K\u1D62\u2099\u2096 [%]"},
        {u"$p_i = c_i \\times K_\\text{ink}$,  K", u"p\u1D62 = c\u1D62 \u00D7 K\u1D62\u2099\u2096,  K"},
        // "measured" and "fit" have letters without a subscript form: kept readable.
        {u"Calibration error: $\\Delta L = L_\\text{measured}-L_\\text{fit}$",
         u"Calibration error: \u0394L = L_measured\u2212L_fit"},
        {u"$\\leftarrow$ paper black   K   paper white $\\rightarrow$", u"\u2190 paper black   K   paper white \u2192"},
        {u"$\\Delta$K,   \n$\\Delta$L    ", u"\u0394K,   \n\u0394L    "},
        {u"x$^2$ and y$_{10}$", u"x\u00B2 and y\u2081\u2080"},
        {u"costs $5", u"costs $5"},       // a lone dollar sign stays
        {u"plain text_with_underscores", u"plain text_with_underscores"},
        {u"$\\unknown$", u"unknown"},
        {u"$x_$", u"x_"},                 // a script without argument does not crash
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(QString::fromUtf16(c.markup)), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.markup).toStdString();
}

TEST(PlotText, ColoursByNameAndByReals)
{
    EXPECT_EQ(namedColor("gray"), QColor(128, 128, 128));
    EXPECT_EQ(namedColor("limegreen"), QColor(50, 205, 50));
    EXPECT_EQ(namedColor("white"), QColor(255, 255, 255));
    EXPECT_EQ(namedColor("none").alpha(), 0);
    EXPECT_THROW(namedColor("greyish-ish"), std::runtime_error);
    EXPECT_EQ(rgbColor(1, 0, 0), QColor(255, 0, 0));
    EXPECT_EQ(rgbColor(0.5, 2.0, std::nan("")).green(), 255); // clamped, NaN as 0
    EXPECT_EQ(withAlpha(namedColor("gray"), 0.6).alpha(), 153);
}

TEST(PlotText, FixedTextIsLocaleFreeAndHasNoNegativeZero)
{
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {-0.0, 1, "0.0"},   {-0.04, 1, "0.0"},   {0.0, 1, "0.0"},   {2.2, 1, "2.2"},
        {11 * 0.2, 1, "2.2"}, {50, 2, "50.00"},  {-1.005, 2, "-1.00"}, {1e6, 0, "1000000"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
        {-std::numeric_limits<double>::infinity(), 2, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedText(c.v, c.decimals).toStdString(), c.text) << c.v;
}
