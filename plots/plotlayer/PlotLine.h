#pragma once
// A plot line: x and y data with a label, colour, style, width and marker.

#include "plotlayer/PlotStyle.h"

#include <QObject>
#include <QPointer>

#include <span>
#include <vector>

class QCPAbstractPlottable;
class QCPAxis;
class QCPLayer;
class QCPPainter;

namespace plotlayer {

struct LineOptions {
    QString label;                   // legend text (markup allowed); "_…" or "" stays out of the legend
    QColor color = Qt::black;
    LineStyle style = LineStyle::Solid;
    double width = 1.5;              // points
    Marker marker = Marker::None;
    double markerSize = 6.0;         // points
    bool markerFilled = true;        // false: hollow marker (face colour "none")
    double markerEdgeWidth = 1.0;    // points
    bool visible = true;
    bool overlay = false;            // drawn only by Canvas::redrawOverlay, not in limits or legend
};

// A line keeps its own copy of the data it is given and gives it back unchanged.
// Points where x or y is not finite (NaN, ±∞) are not drawn: the line has a gap there.
// x data in ascending order draw through a QCPGraph; any other order draws through a
// QCPCurve, which keeps the order of the points. The axes that made a line owns it;
// clearing the axes deletes it, so keep QPointer<Line> where a line is kept by key.
class Line : public QObject {
    Q_OBJECT
public:
    ~Line() override;

    // Throws std::runtime_error when x and y differ in length.
    void setData(std::span<const double> x, std::span<const double> y);
    const std::vector<double>& xData() const { return x_; }
    const std::vector<double>& yData() const { return y_; }

    void setLabel(const QString& label);
    QString label() const { return label_; } // as given, markup unresolved
    bool inLegend() const;                   // label neither empty nor beginning with "_"

    void setColor(const QColor& color);
    QColor color() const { return opts_.color; }
    void setStyle(LineStyle style);
    LineStyle style() const { return opts_.style; }
    void setWidth(double points);
    double width() const { return opts_.width; }
    void setMarker(Marker marker, double sizePoints, bool filled);
    Marker marker() const { return opts_.marker; }
    void setVisible(bool visible);
    bool isVisible() const { return opts_.visible; }
    bool isOverlay() const { return opts_.overlay; }

    bool drawsAsCurve() const { return curve_; }
    QCPAbstractPlottable* plottable() const { return plottable_; }
    // Pen and marker as drawn; the legend entry draws its sample with them.
    QPen pen() const;
    void drawSample(QCPPainter* painter, const QRectF& rect) const;

private:
    friend class Axes;
    Line(QCPAxis* xAxis, QCPAxis* yAxis, QCPLayer* layer, const LineOptions& opts, QObject* parent);
    void rebuildPlottable(bool curve);
    void pushData();
    void applyStyle();

    QCPAxis* xAxis_;
    QCPAxis* yAxis_;
    QCPLayer* layer_;
    QPointer<QCPAbstractPlottable> plottable_;
    bool curve_ = false;
    std::vector<double> x_, y_;
    QString label_;
    LineOptions opts_;
};

} // namespace plotlayer
