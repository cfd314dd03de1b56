/*
 * Pins the text and colour helpers with tables of inputs and exact outputs, drawing nothing.
 * Markup goes through shownText, which yields a plain and an HTML form of one string, and
 * displayText is held to the same plain form. Colours are compared as QColor values, numbers after
 * formatting by fixedText. The tests share no state, so they can run in any order.
 */
#include "plotlayer/PlotStyle.h"
#include "plotlayer/RichText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace plotlayer;

TEST(PlotText, MarkupAsPlainAndAsRichText)
{
    struct Case {
        const char16_t* markup;
        const char16_t* plain;
        const char16_t* html;
    };
    // Inside a formula, single letters turn italic while digits, \text arguments and \Delta stay
    // upright. Blanks become non-breaking spaces, because HTML would collapse a run of them. A
    // leading minus, as in $-\Delta$, gets no space around it, unlike the minus between two terms.
    const Case cases[] = {
        {u"$\\Delta$K (moving averages)", u"\u0394K (moving averages)", u"\u0394K&nbsp;(moving&nbsp;averages)"},
        {u"$-\\Delta$L measured", u"\u2212\u0394L measured", u"\u2212\u0394L&nbsp;measured"},
        {u"Ink amount $K_\\text{ink}$ [%]", u"Ink amount K_ink [%]",
         u"Ink&nbsp;amount&nbsp;<i>K</i><sub>ink</sub>&nbsp;[%]"},
        {u"$p_i = c_i \\times K_\\text{ink}$,  K", u"p_i = c_i \u00D7 K_ink,  K",
         u"<i>p</i><sub><i>i</i></sub>&nbsp;=&nbsp;<i>c</i><sub><i>i</i></sub>&nbsp;\u00D7&nbsp;<i>K</i><sub>ink</sub>,&nbsp;&nbsp;K"},
        // Blanks typed inside a formula do not count; the minus between two terms is spaced.
        {u"Calibration error: $\\Delta L = L_\\text{measured}-L_\\text{fit}$",
         u"Calibration error: \u0394L = L_measured \u2212 L_fit",
         u"Calibration&nbsp;error:&nbsp;\u0394<i>L</i>&nbsp;=&nbsp;<i>L</i><sub>measured</sub>&nbsp;\u2212&nbsp;<i>L</i><sub>fit</sub>"},
        {u"$\\leftarrow$ paper black   K   paper white $\\rightarrow$", u"\u2190 paper black   K   paper white \u2192",
         u"\u2190&nbsp;paper&nbsp;black&nbsp;&nbsp;&nbsp;K&nbsp;&nbsp;&nbsp;paper&nbsp;white&nbsp;\u2192"},
        {u"$\\Delta$K,   \n$\\Delta$L    ", u"\u0394K,   \n\u0394L    ",
         u"\u0394K,&nbsp;&nbsp;&nbsp;<br>\u0394L&nbsp;&nbsp;&nbsp;&nbsp;"},
        {u"x$^2$ and y$_{10}$", u"x^2 and y_10", u"x<sup>2</sup>&nbsp;and&nbsp;y<sub>10</sub>"},
        {u"costs $5 <b>", u"costs $5 <b>", u"costs&nbsp;$5&nbsp;&lt;b&gt;"}, // a lone dollar sign stays
        {u"plain text_with_underscores", u"plain text_with_underscores", u"plain&nbsp;text_with_underscores"},
        {u"$\\unknown$", u"unknown", u"unknown"},
        {u"$x_$", u"x_", u"<i>x</i>_"}, // a script without argument does not crash
        {u"$\\%$", u"%", u"%"},
    };
    for (const auto& c : cases) {
        const QString markup = QString::fromUtf16(c.markup);
        const ShownText t = shownText(markup);
        EXPECT_EQ(t.plain, QString::fromUtf16(c.plain)) << markup.toStdString();
        EXPECT_EQ(t.html, QString::fromUtf16(c.html)) << markup.toStdString();
        EXPECT_EQ(displayText(markup), t.plain);
    }
}

TEST(PlotText, ColoursByNameAndByReals)
{
    EXPECT_EQ(namedColor("gray"), QColor(128, 128, 128));
    EXPECT_EQ(namedColor("limegreen"), QColor(50, 205, 50));
    EXPECT_EQ(namedColor("white"), QColor(255, 255, 255));
    EXPECT_EQ(namedColor("none").alpha(), 0);
    // An unknown name throws instead of falling back to some default colour.
    EXPECT_THROW(namedColor("greyish-ish"), std::runtime_error);
    EXPECT_EQ(rgbColor(1, 0, 0), QColor(255, 0, 0));
    EXPECT_EQ(rgbColor(0.5, 2.0, std::nan("")).green(), 255); // clamped, NaN as 0
    // Alpha is given as a share of 255: 0.6 * 255 = 153.
    EXPECT_EQ(withAlpha(namedColor("gray"), 0.6).alpha(), 153);
}

TEST(PlotText, FixedTextIsLocaleFreeAndHasNoNegativeZero)
{
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    // -0.04 rounds to zero at one decimal, so its sign has to go as well. 11 * 0.2 is slightly
    // more than 2.2 as a double, and -1.005 is stored slightly closer to zero than written, hence
    // -1.00 and not -1.01.
    const Case cases[] = {
        {-0.0, 1, "0.0"},   {-0.04, 1, "0.0"},   {0.0, 1, "0.0"},   {2.2, 1, "2.2"},
        {11 * 0.2, 1, "2.2"}, {50, 2, "50.00"},  {-1.005, 2, "-1.00"}, {1e6, 0, "1000000"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
        {-std::numeric_limits<double>::infinity(), 2, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedText(c.v, c.decimals).toStdString(), c.text) << c.v;
}
