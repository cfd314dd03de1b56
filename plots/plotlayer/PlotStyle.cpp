#include "plotlayer/PlotStyle.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace plotlayer {

QColor namedColor(const QString& name)
{
    if (name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return QColor(0, 0, 0, 0);
    const QColor c = QColor::fromString(name);
    if (!c.isValid())
        throw std::runtime_error("Unknown colour name \"" + name.toStdString() + "\"");
    return c;
}

static double unit(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

QColor rgbColor(double r, double g, double b, double alpha)
{
    return QColor::fromRgbF(float(unit(r)), float(unit(g)), float(unit(b)), float(unit(alpha)));
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(unit(alpha)));
    return c;
}

QString fixedText(double value, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::max(decimals, 0));
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    const bool zero = std::none_of(s.begin(), s.end(), [](QChar ch) { return ch >= QLatin1Char('1') && ch <= QLatin1Char('9'); });
    if (zero && s.startsWith(QLatin1Char('-')))
        s.remove(0, 1);
    return s;
}

namespace {

const QHash<QString, QString>& symbols()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("Delta"), QStringLiteral("\u0394")},
        {QStringLiteral("delta"), QStringLiteral("\u03B4")},
        {QStringLiteral("alpha"), QStringLiteral("\u03B1")},
        {QStringLiteral("beta"), QStringLiteral("\u03B2")},
        {QStringLiteral("gamma"), QStringLiteral("\u03B3")},
        {QStringLiteral("Gamma"), QStringLiteral("\u0393")},
        {QStringLiteral("epsilon"), QStringLiteral("\u03B5")},
        {QStringLiteral("kappa"), QStringLiteral("\u03BA")},
        {QStringLiteral("lambda"), QStringLiteral("\u03BB")},
        {QStringLiteral("mu"), QStringLiteral("\u03BC")},
        {QStringLiteral("pi"), QStringLiteral("\u03C0")},
        {QStringLiteral("sigma"), QStringLiteral("\u03C3")},
        {QStringLiteral("Sigma"), QStringLiteral("\u03A3")},
        {QStringLiteral("leftarrow"), QStringLiteral("\u2190")},
        {QStringLiteral("rightarrow"), QStringLiteral("\u2192")},
        {QStringLiteral("times"), QStringLiteral("\u00D7")},
        {QStringLiteral("cdot"), QStringLiteral("\u00B7")},
        {QStringLiteral("pm"), QStringLiteral("\u00B1")},
        {QStringLiteral("infty"), QStringLiteral("\u221E")},
    };
    return table;
}

QHash<QChar, QChar> scriptTable(const QString& from, const QString& to)
{
    QHash<QChar, QChar> t;
    for (int i = 0; i < from.size(); ++i)
        t.insert(from[i], to[i]);
    return t;
}

const QHash<QChar, QChar>& subscripts()
{
    static const QHash<QChar, QChar> table = scriptTable(
        QStringLiteral("0123456789aehijklmnoprstuvx+-=()"),
        QStringLiteral("\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089"
                       "\u2090\u2091\u2095\u1D62\u2C7C\u2096\u2097\u2098\u2099\u2092\u209A\u1D63\u209B\u209C"
                       "\u1D64\u1D65\u2093\u208A\u208B\u208C\u208D\u208E"));
    return table;
}

const QHash<QChar, QChar>& superscripts()
{
    static const QHash<QChar, QChar> table = scriptTable(
        QStringLiteral("0123456789+-=()in"),
        QStringLiteral("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079"
                       "\u207A\u207B\u207C\u207D\u207E\u2071\u207F"));
    return table;
}

// Reads a math formula (the text between two dollar signs) from position i.
class MathReader {
public:
    explicit MathReader(const QString& s) : s_(s) {}

    QString all()
    {
        QString out;
        while (i_ < s_.size())
            out += atom();
        return out;
    }

private:
    // One unit: a command, a group, a script, or one character.
    QString atom()
    {
        const QChar c = s_[i_];
        if (c == QLatin1Char('\\'))
            return command();
        if (c == QLatin1Char('{'))
            return group();
        if (c == QLatin1Char('}')) {
            ++i_;
            return {};
        }
        if (c == QLatin1Char('_') || c == QLatin1Char('^')) {
            ++i_;
            const QString arg = i_ < s_.size() ? atom() : QString();
            return script(arg, c == QLatin1Char('_'));
        }
        ++i_;
        if (c == QLatin1Char('-'))
            return QStringLiteral("\u2212");
        return QString(c);
    }

    QString group()
    {
        ++i_; // '{'
        QString out;
        while (i_ < s_.size() && s_[i_] != QLatin1Char('}'))
            out += atom();
        if (i_ < s_.size())
            ++i_;
        return out;
    }

    QString command()
    {
        ++i_; // backslash
        const int start = i_;
        while (i_ < s_.size() && s_[i_].isLetter())
            ++i_;
        const QString name = s_.mid(start, i_ - start);
        if (name.isEmpty()) { // an escaped character such as "\%" or "\$"
            if (i_ < s_.size())
                return QString(s_[i_++]);
            return {};
        }
        if (name == QLatin1String("text") || name == QLatin1String("mathrm") || name == QLatin1String("mathit")) {
            if (i_ < s_.size() && s_[i_] == QLatin1Char('{')) {
                const int open = ++i_;
                while (i_ < s_.size() && s_[i_] != QLatin1Char('}'))
                    ++i_;
                const QString text = s_.mid(open, i_ - open);
                if (i_ < s_.size())
                    ++i_;
                return text;
            }
            return {};
        }
        // Like TeX, a space after a letter's name is eaten ("\Delta L" reads ΔL); around
        // operators and arrows the written spaces stay.
        static const QStringList operators = {QStringLiteral("times"), QStringLiteral("cdot"), QStringLiteral("pm"),
                                              QStringLiteral("leftarrow"), QStringLiteral("rightarrow")};
        if (!operators.contains(name) && i_ < s_.size() && s_[i_] == QLatin1Char(' '))
            ++i_;
        const auto it = symbols().constFind(name);
        return it != symbols().constEnd() ? *it : name;
    }

    static QString script(const QString& text, bool sub)
    {
        const auto& table = sub ? subscripts() : superscripts();
        if (text.isEmpty())
            return sub ? QStringLiteral("_") : QStringLiteral("^");
        QString out;
        for (const QChar ch : text) {
            const auto it = table.constFind(ch);
            if (it == table.constEnd())
                return (sub ? QStringLiteral("_") : QStringLiteral("^")) + text;
            out += *it;
        }
        return out;
    }

    const QString& s_;
    int i_ = 0;
};

} // namespace

QString displayText(const QString& markup)
{
    QString out;
    int i = 0;
    while (i < markup.size()) {
        const int open = markup.indexOf(QLatin1Char('$'), i);
        const int close = open < 0 ? -1 : markup.indexOf(QLatin1Char('$'), open + 1);
        if (close < 0) {
            out += markup.mid(i);
            break;
        }
        out += markup.mid(i, open - i);
        const QString formula = markup.mid(open + 1, close - open - 1);
        out += MathReader(formula).all();
        i = close + 1;
    }
    return out;
}

} // namespace plotlayer
