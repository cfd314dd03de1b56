#pragma once

#include <QString>
#include <QStringList>

#include <exception>

// Text rules shared by the measurement readers, the raw lightness file and the batch run:
// the white-space and line-break sets, the number grammar and the number formats. They
// are independent of the locale.
namespace measure {

// Ends the current reading or writing with a message meant for the user.
[[noreturn]] void fail(const QString& message);
// The message of a caught failure as text.
QString messageOf(const std::exception& e);

// Every Unicode white-space character: blank, tab, the line and page breaks, the
// separators 0x1C to 0x1F, next line, no-break space and the other space separators.
bool isWhiteSpace(char32_t c);
// `s` without white space at either end.
QString stripWhiteSpace(const QString& s);
// The pieces of `s` between runs of white space; no empty pieces.
QStringList splitWhiteSpace(const QString& s);

// LF, CR, CR LF, vertical tab, form feed, 0x1C to 0x1E, next line, U+2028 and U+2029.
bool isLineBreak(char32_t c);
// The lines of `text`; the breaks are dropped and a break at the very end adds no line.
QStringList splitLines(const QString& text);
// `s` with every line break (CR LF counting as one) turned into a blank.
QString onOneLine(const QString& s);

// Reads a number: white space at the ends is ignored; then an optional sign, decimal
// digits with at most one point and at least one digit, an optional exponent; a single
// underscore between two digits is ignored; inf, infinity and nan in any letter case.
// Anything else fails with a message that quotes the text.
double parseNumber(const QString& text);

// The shortest text that reads back as `v`, with ".0" added to whole numbers
// (100 gives 100.0, 85.55 gives 85.55); exponent form below 1e-4 and from 1e16 on.
QString shortestNumberText(double v);
// Fixed notation with two decimals, rounded from the exact value with ties to even;
// a negative value keeps its minus also when it rounds to zero.
QString fixed2(double v);

// A file name without its last ending: cut before the last "." when that point is
// neither the first nor the last character (K.cxf gives K, LK.run2.txt gives LK.run2,
// .cxf and chart. stay whole).
QString nameStem(const QString& fileName);

// Orders names by their Unicode code points (upper case before lower case).
bool lessByCodePoint(const QString& a, const QString& b);

}  // namespace measure
