/*
 * Turns colour names and channel values into QColor, and numbers into fixed-point text. The
 * numeric colour functions pass their channels through one clamp, so values out of range are
 * pulled in, while an unknown name throws.
 */
#include "plotlayer/PlotStyle.h"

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

// NaN is caught first because std::clamp would hand it straight back.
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
    // Looks at the digits printed, not at the value: -0.04 with one decimal prints "-0.0", has no
    // digit from 1 to 9 and so loses its sign.
    const bool zero = std::none_of(s.begin(), s.end(), [](QChar ch) { return ch >= QLatin1Char('1') && ch <= QLatin1Char('9'); });
    if (zero && s.startsWith(QLatin1Char('-')))
        s.remove(0, 1);
    return s;
}

} // namespace plotlayer
