#pragma once
// Vocabulary of the plot layer: colours, line styles, markers, font sizes and the
// small math markup that titles, labels and legend entries use.

#include <QColor>
#include <QString>

namespace plotlayer {

// Widths, marker and font sizes are given in points; the screen draws at 96 dpi.
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Named font sizes, in points.
inline constexpr double kFontSmall = 7.5;
inline constexpr double kFontMedium = 9.0;
inline constexpr double kFontLarge = 10.5;

// A colour from an SVG colour name ("gray", "limegreen", "black" …) or "none", which is
// fully transparent. Throws std::runtime_error on a name that is no colour.
QColor namedColor(const QString& name);
// A colour from RGB reals in 0..1 (the channels' colour triples), with optional opacity.
// Values outside 0..1 are clamped; NaN counts as 0.
QColor rgbColor(double r, double g, double b, double alpha = 1.0);
// The same colour with the opacity alpha (0..1).
QColor withAlpha(QColor c, double alpha);

enum class LineStyle { Solid, Dashed, Dotted, None };
enum class Marker { None, Circle, Square, Plus };

// The plots' math markup as plain text: what a title, label or legend entry shows, with
// sub- and superscripts written "_x" / "^x" after their base. Between dollar signs:
// \Delta and the other Greek letters, \leftarrow, \rightarrow, \times, \text{…}, sub- and
// superscripts; "-" becomes a minus sign, spaces are set by the operators as in TeX.
// Text outside dollar signs stays as it is; a lone dollar sign is kept literally. The
// drawing itself uses the rich form (RichText.h) with real sub- and superscripts.
QString displayText(const QString& markup);

// Fixed-point text with the given number of decimals, locale-independent; a value that
// rounds to zero prints without a minus sign ("0.0", never "-0.0"). NaN prints "nan".
QString fixedText(double value, int decimals);

} // namespace plotlayer
