#pragma once
// Plot items in data coordinates that QCustomPlot lacks: a filled area between two
// curves, and a text with an optional rounded box.

#include "plotlayer/PlotStyle.h"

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
    QString text() const { return text_; } // as shown, markup resolved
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
    QString text_;
    TextOptions opts_;
};

} // namespace plotlayer
