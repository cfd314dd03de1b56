/*
 * Keeps a line's data and style and feeds them to a QCustomPlot plottable, which can be swapped
 * for another kind while the Line object stays the same. Data with finite, non-decreasing x goes
 * into a graph, other data into a parametric curve. setData() makes that choice, rebuilds the
 * plottable if the kind changes, and then pushes the points. Style setters write to opts_ first,
 * so a rebuilt plottable can get its look back from there. Both plottable kinds share a faster
 * stroke routine for moderately thin lines.
 */
#include "plotlayer/PlotLine.h"

#include "plotlayer/QCustomPlotInclude.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace plotlayer {

namespace {

// Equal neighbours are allowed and empty data counts as ascending: 1, 1, 2 passes, while 1, NaN, 2
// and 2, 1 do not.
bool ascending(const std::vector<double>& x)
{
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!std::isfinite(x[i]))
            return false;
        if (i > 0 && x[i] < x[i - 1])
            return false;
    }
    return true;
}

// Non-finite values become NaN, which QCustomPlot draws as a gap.
double drawable(double v)
{
    return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

QCPScatterStyle::ScatterShape shapeOf(Marker m)
{
    switch (m) {
    case Marker::Circle: return QCPScatterStyle::ssCircle;
    case Marker::Square: return QCPScatterStyle::ssSquare;
    case Marker::Plus: return QCPScatterStyle::ssPlus;
    case Marker::None: break;
    }
    return QCPScatterStyle::ssNone;
}

// Antialiased lines wider than one pixel go through Qt's general stroker, which costs
// several times more than its one-pixel path. A solid line of up to 3.5 px is drawn
// instead as a few parallel one-pixel polylines that together cover its width; on
// vector output (PDF, SVG) the ordinary pen is used.
bool drawAsThinStrokes(QCPPainter* painter, const QVector<QPointF>& pts)
{
    const QPen pen = painter->pen();
    const double width = pen.widthF();
    // setDashPattern() gives a pen this style; Qt's predefined dash styles are left to the
    // ordinary path.
    const bool dashed = pen.style() == Qt::CustomDashLine;
    // The lower width limit also guards the division by strokes - 1 below: any width above 1 gives
    // at least two strokes.
    if ((pen.style() != Qt::SolidLine && !dashed) || width <= 1.0 || width > 3.5 || pen.isCosmetic()
        || !painter->antialiasing() || painter->modes().testFlag(QCPPainter::pmVectorized))
        return false;
    // Width 2.5 gives 3 strokes and a spread of 1.5, so the offsets are -0.75, 0 and 0.75. With
    // half a pixel on either side they cover -1.25 to 1.25, the full 2.5.
    const int strokes = int(std::ceil(width));
    const double spread = width - 1.0;
    QPen thin(pen.brush(), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    thin.setCosmetic(true);
    if (dashed) { // the pattern counts in pen widths: keep its length in pixels
        // At width 2 the pattern 3.7, 1.6 becomes 7.4, 3.2 for the one-pixel pen.
        QList<qreal> pattern = pen.dashPattern();
        for (qreal& v : pattern)
            v *= width;
        thin.setDashPattern(pattern);
    }
    painter->setPen(thin);

    QVector<QPointF> normals(pts.size());
    QVector<QPointF> shifted;
    int i = 0;
    const int n = int(pts.size());
    const auto finite = [&](int k) { return std::isfinite(pts[k].x()) && std::isfinite(pts[k].y()); };
    // Handles one run of finite points at a time, so gaps stay open and no normal is computed
    // across one.
    while (i < n) {
        while (i < n && !finite(i))
            ++i;
        int j = i;
        while (j < n && finite(j))
            ++j;
        if (j - i >= 2) {
            // Fallback direction for a run that starts with coinciding points; later duplicates
            // reuse the previous normal, which avoids dividing by zero.
            QPointF last(0, 1);
            for (int k = i; k < j; ++k) {
                // Takes the direction from the previous to the next point, clamped to the run, so
                // its ends use their single neighbour. For (0,0), (10,0), (10,10) the middle gets
                // (10,10) and the normal (-0.71, 0.71), halfway between those of the two segments.
                const QPointF d = pts[std::min(k + 1, j - 1)] - pts[std::max(k - 1, i)];
                const double len = std::sqrt(d.x() * d.x() + d.y() * d.y());
                if (len > 1e-9)
                    last = QPointF(-d.y() / len, d.x() / len);
                normals[k] = last;
            }
            for (int s = 0; s < strokes; ++s) {
                const double offset = -spread / 2 + spread * s / double(strokes - 1);
                shifted.resize(j - i);
                for (int k = i; k < j; ++k)
                    shifted[k - i] = pts[k] + normals[k] * offset;
                painter->drawPolyline(shifted.constData(), int(shifted.size()));
            }
        }
        i = j;
    }
    // The caller's pen comes back, since the painter is shared with whatever is drawn next.
    painter->setPen(pen);
    return true;
}

// True when the line is drawn here (or has nothing to draw); false leaves it to QCustomPlot.
bool drawLineFast(QCPPainter* painter, const QVector<QPointF>& lines)
{
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0)
        return true;
    return drawAsThinStrokes(painter, lines);
}

class Graph : public QCPGraph {
public:
    using QCPGraph::QCPGraph;

protected:
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override
    {
        // Must come first: drawAsThinStrokes() looks at the painter's antialiasing flag and
        // declines when it is off.
        applyDefaultAntialiasingHint(painter);
        if (!drawLineFast(painter, lines))
            QCPGraph::drawLinePlot(painter, lines);
    }
};

class Curve : public QCPCurve {
public:
    using QCPCurve::QCPCurve;

protected:
    void drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const override
    {
        applyDefaultAntialiasingHint(painter);
        if (!drawLineFast(painter, lines))
            QCPCurve::drawCurveLine(painter, lines);
    }
};

} // namespace

Line::Line(QCPAxis* xAxis, QCPAxis* yAxis, QCPLayer* layer, const LineOptions& opts, QObject* parent)
    : QObject(parent), xAxis_(xAxis), yAxis_(yAxis), layer_(layer), label_(opts.label), opts_(opts)
{
    // Starts as a graph, which suits the still empty data; setData() switches later if needed.
    rebuildPlottable(false);
}

Line::~Line()
{
    if (plottable_)
        plottable_->parentPlot()->removePlottable(plottable_);
}

// Removing a plottable from the plot deletes it together with its points. Layer, name, style and
// visibility are restored here, but the data is not, so setData() calls pushData() afterwards.
void Line::rebuildPlottable(bool curve)
{
    if (plottable_)
        plottable_->parentPlot()->removePlottable(plottable_);
    curve_ = curve;
    if (curve)
        plottable_ = new Curve(xAxis_, yAxis_);
    else
        plottable_ = new Graph(xAxis_, yAxis_);
    // A new plottable lands on the plot's current layer, which need not be the one this line
    // belongs to.
    plottable_->setLayer(layer_);
    plottable_->setName(displayText(label_));
    applyStyle();
}

void Line::setData(std::span<const double> x, std::span<const double> y)
{
    // Checked before anything is stored, so a failed call leaves the old data in place.
    if (x.size() != y.size())
        throw std::runtime_error("Plot line: x has " + std::to_string(x.size()) + " values but y has "
                                 + std::to_string(y.size()));
    x_.assign(x.begin(), x.end());
    y_.assign(y.begin(), y.end());
    const bool curve = !ascending(x_);
    if (curve != curve_)
        rebuildPlottable(curve);
    pushData();
}

// The true passed to set() promises sorted data and skips a sort. It holds for graphs because
// ascending() has passed, and for curves because the sort key is the point's index. Graph x values
// need no drawable() for the same reason: they are known to be finite.
void Line::pushData()
{
    const int n = int(x_.size());
    if (auto* g = qobject_cast<QCPGraph*>(plottable_.data())) {
        QVector<QCPGraphData> d(n);
        for (int i = 0; i < n; ++i)
            d[i] = QCPGraphData(x_[std::size_t(i)], drawable(y_[std::size_t(i)]));
        g->data()->set(d, true);
    } else if (auto* c = qobject_cast<QCPCurve*>(plottable_.data())) {
        QVector<QCPCurveData> d(n);
        for (int i = 0; i < n; ++i)
            d[i] = QCPCurveData(i, drawable(x_[std::size_t(i)]), drawable(y_[std::size_t(i)]));
        c->data()->set(d, true);
    }
}

bool Line::inLegend() const
{
    // Overlay lines stay out whatever their label, as do labels such as "_limit".
    return !label_.isEmpty() && !label_.startsWith(QLatin1Char('_')) && !opts_.overlay;
}

void Line::setLabel(const QString& label)
{
    label_ = label;
    plottable_->setName(displayText(label));
}

void Line::setColor(const QColor& color)
{
    opts_.color = color;
    applyStyle();
}

void Line::setStyle(LineStyle style)
{
    opts_.style = style;
    applyStyle();
}

void Line::setWidth(double points)
{
    opts_.width = points;
    applyStyle();
}

void Line::setMarker(Marker marker, double sizePoints, bool filled)
{
    opts_.marker = marker;
    opts_.markerSize = sizePoints;
    opts_.markerFilled = filled;
    applyStyle();
}

void Line::setVisible(bool visible)
{
    // Recorded in opts_ as well, so that a hidden line stays hidden when applyStyle() runs or the
    // plottable is rebuilt.
    opts_.visible = visible;
    plottable_->setVisible(visible);
}

QPen Line::pen() const
{
    if (opts_.style == LineStyle::None)
        return Qt::NoPen;
    QPen pen(opts_.color, std::max(opts_.width, 0.0) * kPixelsPerPoint);
    // Flat caps keep the gaps of a pattern open: a longer cap adds half a width at each end, which
    // would turn the dotted 1.0 on, 1.65 off into 2.0 on, 0.65 off. Solid lines switch to round
    // caps below.
    pen.setCapStyle(Qt::FlatCap);
    if (opts_.style == LineStyle::Dashed)
        pen.setDashPattern({3.7, 1.6});
    else if (opts_.style == LineStyle::Dotted)
        pen.setDashPattern({1.0, 1.65});
    else
        pen.setCapStyle(Qt::RoundCap);
    return pen;
}

static QCPScatterStyle scatterOf(const LineOptions& o)
{
    if (o.marker == Marker::None)
        return QCPScatterStyle(QCPScatterStyle::ssNone);
    QCPScatterStyle s(shapeOf(o.marker), std::max(o.markerSize, 0.0) * kPixelsPerPoint);
    s.setPen(QPen(o.color, std::max(o.markerEdgeWidth, 0.0) * kPixelsPerPoint));
    // A plus has no interior, so it gets no brush even when filled markers are requested.
    s.setBrush(o.markerFilled && o.marker != Marker::Plus ? QBrush(o.color) : QBrush(Qt::NoBrush));
    return s;
}

// Copies all of opts_ to whichever plottable kind is current; needed after a style change and
// after a rebuild.
void Line::applyStyle()
{
    const QPen p = pen();
    const QCPScatterStyle scatter = scatterOf(opts_);
    if (auto* g = qobject_cast<QCPGraph*>(plottable_.data())) {
        g->setPen(p);
        g->setLineStyle(opts_.style == LineStyle::None ? QCPGraph::lsNone : QCPGraph::lsLine);
        g->setScatterStyle(scatter);
    } else if (auto* c = qobject_cast<QCPCurve*>(plottable_.data())) {
        c->setPen(p);
        c->setLineStyle(opts_.style == LineStyle::None ? QCPCurve::lsNone : QCPCurve::lsLine);
        c->setScatterStyle(scatter);
    }
    plottable_->setVisible(opts_.visible);
}

// Reads the current options at each call, so samples follow later changes of colour, style or
// marker. The line runs across the middle of rect with the marker centred on top.
void Line::drawSample(QCPPainter* painter, const QRectF& rect) const
{
    painter->setAntialiasing(true);
    if (opts_.style != LineStyle::None) {
        painter->setPen(pen());
        const double y = rect.center().y();
        painter->drawLine(QLineF(rect.left(), y, rect.right(), y));
    }
    const QCPScatterStyle scatter = scatterOf(opts_);
    if (!scatter.isNone()) {
        // The line pen is only a fallback here; scatterOf() has set a marker pen, which takes
        // precedence.
        scatter.applyTo(painter, pen());
        scatter.drawShape(painter, rect.center());
    }
}

} // namespace plotlayer
