/*
 * Classifies and cuts text by fixed white-space and line-break sets, and converts doubles to and
 * from text without consulting the locale. Parsing runs in stages: parseNumber trims the text,
 * maps it to ASCII, has takeDigits copy the accepted digits into a second string, and hands that
 * string to std::from_chars. The formatters go the other way through std::to_chars. Text that
 * breaks the number grammar ends in fail, which throws. No state is kept between calls.
 */
#include "MeasureText.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace measure {

// Stores the message as UTF-8, the encoding messageOf decodes, so letters outside ASCII survive
// the trip through the exception.
void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

QString messageOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

bool isWhiteSpace(char32_t c)
{
    // QChar::isSpace does not count the separators 0x1C to 0x1F, so they are added by hand.
    return QChar::isSpace(c) || (c >= 0x1C && c <= 0x1F);
}

QString stripWhiteSpace(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isWhiteSpace(s.at(begin).unicode()))
        ++begin;
    while (end > begin && isWhiteSpace(s.at(end - 1).unicode()))
        --end;
    return s.mid(begin, end - begin);
}

// No white-space character lies outside the Basic Multilingual Plane, so walking UTF-16
// units is enough here.
QStringList splitWhiteSpace(const QString& s)
{
    QStringList pieces;
    qsizetype start = -1;
    // The loop runs one step past the text and treats that position as white space, which closes a
    // piece reaching the end; the size test must come first so that s.at is not called there.
    for (qsizetype i = 0; i <= s.size(); ++i) {
        const bool space = i == s.size() || isWhiteSpace(s.at(i).unicode());
        if (space && start >= 0) {
            pieces.append(s.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return pieces;
}

bool isLineBreak(char32_t c)
{
    // 0x1F is absent although isWhiteSpace accepts it: it separates pieces but does not end a
    // line.
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x1C || c == 0x1D || c == 0x1E
           || c == 0x85 || c == 0x2028 || c == 0x2029;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text.at(i).unicode();
        if (!isLineBreak(c)) {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start));
        // CR LF is consumed as one break; taken singly, it would add an empty line and shift the
        // later line numbers.
        i += (c == 0x0D && i + 1 < text.size() && text.at(i + 1).unicode() == 0x0A) ? 2 : 1;
        start = i;
    }
    // Keeps a last line that has no break. After a final break start equals the size, so nothing
    // is added, and empty text gives an empty list.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString onOneLine(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (!isLineBreak(c)) {
            out.append(s.at(i));
            continue;
        }
        out.append(QLatin1Char(' '));
        if (c == 0x0D && i + 1 < s.size() && s.at(i + 1).unicode() == 0x0A)
            ++i;
    }
    return out;
}

namespace {

[[noreturn]] void notANumber(const QString& text)
{
    fail(QStringLiteral("not a number: '%1'").arg(text));
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Appends a run of digits in which single underscores between two digits are dropped;
// returns the number of digits taken.
int takeDigits(const std::string& in, size_t& pos, std::string& out)
{
    int count = 0;
    while (pos < in.size()) {
        if (isAsciiDigit(in[pos])) {
            out.push_back(in[pos++]);
            ++count;
        } else if (in[pos] == '_' && count > 0 && pos + 1 < in.size() && isAsciiDigit(in[pos + 1])) {
            ++pos;
        } else {
            break;
        }
    }
    return count;
}

}  // namespace

double parseNumber(const QString& text)
{
    const QString trimmed = stripWhiteSpace(text);
    // Decimal digits of any script count as digits; anything else outside ASCII fails.
    std::string ascii;
    ascii.reserve(size_t(trimmed.size()));
    // Going through code points keeps a digit stored as a surrogate pair in one piece.
    for (const char32_t c : trimmed.toUcs4()) {
        if (c < 0x80)
            ascii.push_back(char(c));
        else if (QChar::isDigit(c))
            ascii.push_back(char('0' + QChar::digitValue(c)));
        else
            notANumber(text);
    }

    size_t pos = 0;
    bool negative = false;
    if (pos < ascii.size() && (ascii[pos] == '+' || ascii[pos] == '-'))
        negative = ascii[pos++] == '-';

    std::string word;
    for (size_t i = pos; i < ascii.size(); ++i)
        word.push_back(char(ascii[i] >= 'A' && ascii[i] <= 'Z' ? ascii[i] - 'A' + 'a' : ascii[i]));
    if (word == "inf" || word == "infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (word == "nan")
        return std::numeric_limits<double>::quiet_NaN();

    // The sign stays out of clean because std::from_chars refuses a leading plus; it is applied to
    // the result at the end, so -0 gives negative zero.
    std::string clean;
    const int intDigits = takeDigits(ascii, pos, clean);
    int fracDigits = 0;
    if (pos < ascii.size() && ascii[pos] == '.') {
        clean.push_back('.');
        ++pos;
        fracDigits = takeDigits(ascii, pos, clean);
    }
    if (intDigits + fracDigits == 0)
        notANumber(text);
    if (pos < ascii.size() && (ascii[pos] == 'e' || ascii[pos] == 'E')) {
        clean.push_back('e');
        ++pos;
        if (pos < ascii.size() && (ascii[pos] == '+' || ascii[pos] == '-'))
            clean.push_back(ascii[pos++]);
        if (takeDigits(ascii, pos, clean) == 0)
            notANumber(text);
    }
    // Leftover characters, as in 12abc or 1,5, make the whole text invalid.
    if (pos != ascii.size())
        notANumber(text);

    double value = 0;
    const char* first = clean.data();
    const char* last = clean.data() + clean.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // std::from_chars leaves value untouched here and reports the same error for both directions,
    // so the size is worked out from the text.
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity and too small gives zero. Whether it is too large
        // follows from the place of the first significant digit and the exponent.
        const size_t dot = clean.find('.');
        const size_t e = clean.find('e');
        const std::string mantissa = clean.substr(0, e);
        long long exponent = 0;
        if (e != std::string::npos) {
            size_t i = e + 1;
            const bool expNegative = clean[i] == '-';
            if (clean[i] == '+' || clean[i] == '-')
                ++i;
            // The cap keeps exponent from overflowing however many digits are given.
            for (; i < clean.size(); ++i)
                exponent = std::min<long long>(exponent * 10 + (clean[i] - '0'), 1'000'000'000LL);
            if (expNegative)
                exponent = -exponent;
        }
        const size_t pointAt = dot == std::string::npos ? mantissa.size() : dot;
        const size_t firstSignificant = mantissa.find_first_of("123456789");
        long long magnitude = 0;  // the power of ten of the first significant digit, plus one
        // For 1e400 the first significant digit is at 0 and the point at 1, so magnitude is 1 and
        // the sum 401 gives infinity. For 0.001e-400 they are at 4 and 1, so magnitude is -2 and
        // the sum -402 gives zero.
        if (firstSignificant != std::string::npos)
            magnitude = firstSignificant < pointAt ? (long long)(pointAt - firstSignificant)
                                                   : -(long long)(firstSignificant - pointAt - 1);
        value = (firstSignificant != std::string::npos && magnitude + exponent > 0)
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (ec != std::errc() || end != last) {
        notANumber(text);
    }
    return negative ? -value : value;
}

QString shortestNumberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buf[64];
    // Without a precision, std::to_chars gives the fewest digits that read back as v; the code
    // below only lays them out anew.
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string sci(buf, result.ptr);
    // sci is [-]d[.ddd]e(+|-)XX
    const size_t e = sci.find('e');
    std::string digits;
    bool negative = false;
    for (size_t i = 0; i < e; ++i) {
        if (sci[i] == '-')
            negative = true;
        else if (sci[i] != '.')
            digits.push_back(sci[i]);
    }
    const int exponent = std::stoi(sci.substr(e + 1));
    // decpt counts the digits before the decimal point: 85.55 is 8.555e+01, so digits is 8555 and
    // decpt 2. Zero or less means zeros after the point: 0.05 has decpt -1, hence one zero between
    // the point and the 5.
    const int decpt = exponent + 1;
    const int n = int(digits.size());
    std::string out = negative ? "-" : "";
    // 0.0001 has decpt -3 and stays in plain form, 0.00001 has -4 and becomes 1e-05; 1e15 with 16
    // is written out, 1e16 with 17 is not.
    if (decpt <= -4 || decpt > 16) {
        out += digits.substr(0, 1);
        if (n > 1)
            out += "." + digits.substr(1);
        const int shown = decpt - 1;
        std::string expDigits = std::to_string(shown < 0 ? -shown : shown);
        if (expDigits.size() < 2)
            expDigits.insert(0, "0");
        out += std::string("e") + (shown < 0 ? "-" : "+") + expDigits;
    } else if (decpt <= 0) {
        out += "0." + std::string(size_t(-decpt), '0') + digits;
    } else if (decpt >= n) {
        out += digits + std::string(size_t(decpt - n), '0') + ".0";
    } else {
        out += digits.substr(0, size_t(decpt)) + "." + digits.substr(size_t(decpt));
    }
    return QString::fromLatin1(out);
}

QString fixed2(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buf[400];  // the largest double has 309 digits before the point
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return QString::fromLatin1(buf, result.ptr - buf);
}

QString nameStem(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 && dot < fileName.size() - 1) ? fileName.left(dot) : fileName;
}

bool lessByCodePoint(const QString& a, const QString& b)
{
    // Plain UTF-16 order would put surrogate pairs, which start at 0xD800, before U+E000 to
    // U+FFFF; comparing code points avoids this. A name that is a prefix of another comes first.
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

}  // namespace measure
