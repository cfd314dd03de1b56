#pragma once
// Plot items in data coordinates that QCustomPlot lacks: a filled area between two
// curves, and a text with an optional rounded box; and the rich-text labels around the
// plot area.

#include "plotlayer/PlotStyle.h"
#include "plotlayer/RichText.h"

#include "plotlayer/QCustomPlotInclude.h"

#include <span>
#include <vector>

namespace plotlayer {

// The area between y1 and y2 over x, filled with one colour. It keeps its own copy of
// the data; points where x, y1 or y2 is not finite leave gaps in the area.
class FillBetween : public QCPAbstractItem {
    Q_OBJECT
public:
    FillBetween(QCPAxis* xAxis, QCPAxis* yAxis, std::span<const double> x, std::span<const double> y1,
                std::span<const double> y2, QColor color);

    const std::vector<double>& xData() const { return x_; }
    const std::vector<double>& y1Data() const { return y1_; }
    const std::vector<double>& y2Data() const { return y2_; }
    QColor color() const { return color_; }

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }

protected:
    void draw(QCPPainter* painter) override;

private:
    QCPAxis* xAxis_;
    QCPAxis* yAxis_;
    std::vector<double> x_, y1_, y2_;
    QColor color_;
};

struct TextOptions {
    double fontSize = kFontMedium; // points
    QColor color = Qt::black;
    // Which point of the text's box sits on the anchor: left/centre/right and
    // top/centre/bottom (bottom: the text stands on the anchor).
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignBottom;
    bool box = false;
    bool roundedBox = true;
    double boxPad = 0.2; // in units of the font size
    QColor boxFace = Qt::white;
    QColor boxEdge = Qt::black;
    bool overlay = false; // drawn only by Canvas::redrawOverlay
};

// A text at a point in data coordinates; "\n" breaks lines.
class TextItem : public QCPAbstractItem {
    Q_OBJECT
public:
    TextItem(QCPAxis* xAxis, QCPAxis* yAxis, double x, double y, const QString& markup, const TextOptions& opts);

    void setText(const QString& markup);
    QString text() const { return text_.plain(); } // as shown, markup resolved
    QString html() const { return text_.html(); }
    void setPosition(double x, double y);
    QPointF positionCoords() const { return position_->coords(); }
    const TextOptions& options() const { return opts_; }
    // The box around the text in pixels, as the last drawing placed it.
    QRectF boxRect() const;

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }

protected:
    void draw(QCPPainter* painter) override;

private:
    QFont font() const;
    QCPItemPosition* position_;
    RichText text_;
    TextOptions opts_;
};

// A text beside the plot area, as an element of the canvas layout: the title above it,
// the x label below it, the y label left of it (written horizontally, or along the axis
// reading upwards) and the secondary axis label right of it, reading upwards. Each is
// centred on the plot area it belongs to, not on its whole cell; an empty one takes no
// room.
class SideText : public QCPLayoutElement {
public:
    enum class Side { Top, Bottom, Left, Right };
    SideText(QCustomPlot* plot, Side side, double fontPoints, QCPAxisRect* plotArea);

    void setText(const QString& markup);
    QString text() const { return text_.plain(); } // as shown
    QString html() const { return text_.html(); }
    // Left and right only: along the axis instead of horizontal.
    void setUpwards(bool upwards);
    bool upwards() const { return upwards_; }

    QSize minimumOuterSizeHint() const override;
    QSize maximumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    QSizeF box() const; // the text's box as drawn, turned when upwards
    Side side_;
    QFont font_;
    QCPAxisRect* plotArea_;
    RichText text_;
    bool upwards_ = false;
};

} // namespace plotlayer
