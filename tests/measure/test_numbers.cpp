/*
 * Pins how numbers are read and written as text, and the small text helpers around them.
 * parseNumber is the strict grammar, and _parse_float widens it by a decimal comma for CGATS
 * values. In the other direction, shortestNumberText and fixed2 produce the two output forms. The
 * remaining tests fix what counts as a line break or a blank, how a file name loses its suffix,
 * and the sort order of names. The functions are called directly on literal tables, without files.
 */
#include "MeasureReaders.h"
#include "MeasureText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace measure;

namespace {

struct NumberCase {
    const char16_t* text;
    double value;
};

TEST(NumberGrammar, ReadsNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    // An underscore may stand between two digits, in the exponent too. A value too large for a
    // double becomes infinity and one too small becomes zero; neither is an error.
    const NumberCase cases[] = {
        {u"12.5", 12.5},        {u" \t12.5\n", 12.5},     {u"\u00a012.5\u3000", 12.5},
        {u"+5.", 5.0},          {u".5", 0.5},             {u"-0", -0.0},
        {u"1e3", 1000.0},       {u"1E-2", 0.01},          {u"2.5e+1", 25.0},
        {u"1_000.2_5", 1000.25}, {u"1e1_0", 1e10},        {u"inf", inf},
        {u"-Infinity", -inf},   {u"+INF", inf},           {u"1e400", inf},
        {u"-1e400", -inf},      {u"1e-400", 0.0},         {u"0.000e999999999999", 0.0},
        {u"\u0663.\u0665", 3.5},  // Arabic-Indic digits are decimal digits too
    };
    for (const NumberCase& c : cases) {
        const double v = parseNumber(QString::fromUtf16(c.text));
        EXPECT_EQ(v, c.value) << QString::fromUtf16(c.text).toStdString();
        // -0.0 == 0.0 is true, so the comparison above cannot tell whether the sign of "-0" was
        // kept.
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << QString::fromUtf16(c.text).toStdString();
    }
    // NaN is unequal to itself and would fail the table's EXPECT_EQ, hence the separate check.
    EXPECT_TRUE(std::isnan(parseNumber(QStringLiteral("nan"))));
    EXPECT_TRUE(std::isnan(parseNumber(QStringLiteral(" -NaN "))));
}

TEST(NumberGrammar, RefusesEverythingElse)
{
    // A comma is refused in any role here, and an underscore without a digit on both sides as
    // well, as in "1._5".
    for (const char* text : {"", " ", "12,5", "1,234.5", "1.2.3", "\"12\"", "1__0", "_1", "1_", "1._5", "1_.5",
                             "e5", ".", "-", "1e", "1e+", "0x10", "12abc", "in", "nan1", "infinit", "1 2", "++1"}) {
        try {
            parseNumber(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const std::runtime_error& e) {
            // The message quotes the text as it came in, blanks included, so that " " can be told
            // from an empty value.
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("not a number: '%1'").arg(QString::fromUtf8(text)));
        }
    }
}

TEST(NumberGrammar, CgatsValuesAcceptADecimalCommaWithoutPoint)
{
    // One comma without a point is a decimal comma: "12,5" is 12.5. With a point beside it, or a
    // second comma, the text is refused rather than read as grouped digits.
    EXPECT_EQ(_parse_float(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(_parse_float(QStringLiteral(" -0,52 ")), -0.52);
    EXPECT_EQ(_parse_float(QStringLiteral("12.5")), 12.5);
    EXPECT_THROW(_parse_float(QStringLiteral("1,234.5")), std::runtime_error);
    EXPECT_THROW(_parse_float(QStringLiteral("1,2,3")), std::runtime_error);
    EXPECT_THROW(_parse_float(QStringLiteral("\"12.5\"")), std::runtime_error);
}

TEST(NumberFormat, ShortestTextKeepsAPointOnWholeNumbers)
{
    // Plain notation runs from 0.0001 up to below 1e16; outside that the exponent form takes over,
    // with at least two exponent digits and no added ".0".
    const std::pair<double, const char*> cases[] = {
        {100.0, "100.0"}, {85.55, "85.55"}, {0.0, "0.0"},   {-0.0, "-0.0"},    {0.1, "0.1"},
        {1e16, "1e+16"},  {1e15, "1000000000000000.0"},      {0.0001, "0.0001"}, {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"}, {123456.789, "123456.789"},     {-2.5, "-2.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(shortestNumberText(value), QLatin1String(text)) << text;
}

TEST(NumberFormat, TwoDecimalsRoundTheExactValueTiesToEven)
{
    // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12
    // and 0.38. 2.675 is stored slightly below its decimal value and gives 2.67. A negative value
    // that rounds to zero keeps its minus sign, whereas NaN loses it.
    const std::pair<double, const char*> cases[] = {
        {0.125, "0.12"}, {0.375, "0.38"}, {-0.001, "-0.00"}, {-0.0, "-0.00"}, {2.675, "2.67"},
        {12.825, "12.82"}, {100.0, "100.00"}, {1e20, "100000000000000000000.00"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"}, {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(fixed2(value), QLatin1String(text)) << text;
}

TEST(TextRules, LineBreaksAndWhiteSpace)
{
    // CR LF counts as one break, and the final line feed adds no empty line: twelve letters give
    // twelve lines.
    const QString text = QStringLiteral("a\nb\rc\r\nd\u000be\u000cf\u001cg\u001dh\u001ei\u0085j\u2028k\u2029l\n");
    EXPECT_EQ(splitLines(text), QString::fromUtf8("a b c d e f g h i j k l").split(QLatin1Char(' ')));
    EXPECT_EQ(splitLines(QStringLiteral("a\n\nb")), QStringList({"a", "", "b"}));
    EXPECT_EQ(splitLines(QString()), QStringList());
    // 0x1F is white space but no line break.
    EXPECT_EQ(splitLines(QStringLiteral("a\u001fb")), QStringList({QStringLiteral("a\u001fb")}));
    EXPECT_EQ(splitWhiteSpace(QStringLiteral(" a\u001fb\u00a0 c\u2003")), QStringList({"a", "b", "c"}));
    EXPECT_EQ(stripWhiteSpace(QStringLiteral("\u001c x y \u3000")), QStringLiteral("x y"));
    // CR LF becomes a single blank, not two.
    EXPECT_EQ(onOneLine(QStringLiteral("a\r\nb\nc\u2028d")), QStringLiteral("a b c d"));
}

TEST(TextRules, NameStemAndOrder)
{
    // The last suffix alone is cut. A dot at the start or the very end of the name does not begin
    // a suffix.
    EXPECT_EQ(nameStem(QStringLiteral("K.cxf")), QStringLiteral("K"));
    EXPECT_EQ(nameStem(QStringLiteral("LK.run2.txt")), QStringLiteral("LK.run2"));
    EXPECT_EQ(nameStem(QStringLiteral(".cxf")), QStringLiteral(".cxf"));
    EXPECT_EQ(nameStem(QStringLiteral("chart.")), QStringLiteral("chart."));
    EXPECT_EQ(nameStem(QStringLiteral("chart")), QStringLiteral("chart"));
    // Capitals sort before small letters and digits are compared one by one, so "chart10" precedes
    // "chart2".
    EXPECT_TRUE(lessByCodePoint(QStringLiteral("X.cxf"), QStringLiteral("b.cxf")));
    EXPECT_TRUE(lessByCodePoint(QStringLiteral("chart10.cxf"), QStringLiteral("chart2.cxf")));
    // Code points, not UTF-16 units: U+FF21 comes before U+1F600.
    EXPECT_TRUE(lessByCodePoint(QStringLiteral("\uff21"), QString::fromUcs4(U"\U0001F600")));
}

}  // namespace
