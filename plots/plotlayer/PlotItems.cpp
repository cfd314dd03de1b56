/*
 * Turns data coordinates into pixels at drawing time for the filled area and the text item, and
 * sizes and places the labels around the plot area. Both items read the current axis mapping
 * whenever they are drawn, so a changed range needs no update here. The side labels work in two
 * phases: the layout first asks for their size hints, then draw() places the text using the
 * rectangles the layout settled. Setters only store new state; nothing here asks for a redraw.
 */
#include "plotlayer/PlotItems.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plotlayer {

static std::vector<double> copyOf(std::span<const double> v)
{
    return {v.begin(), v.end()};
}

FillBetween::FillBetween(QCPAxis* xAxis, QCPAxis* yAxis, std::span<const double> x, std::span<const double> y1,
                         std::span<const double> y2, QColor color)
    : QCPAbstractItem(xAxis->parentPlot()), xAxis_(xAxis), yAxis_(yAxis), x_(copyOf(x)), y1_(copyOf(y1)),
      y2_(copyOf(y2)), color_(color)
{
    if (y1_.size() != x_.size() || y2_.size() != x_.size())
        throw std::runtime_error("Filled area: x, y1 and y2 must have the same length");
    // Corners outside the visible range still enter the polygon, so this clipping is what keeps
    // the fill off the tick labels.
    setClipAxisRect(xAxis->axisRect());
}

// Splits the data into runs of finite points and draws one closed polygon per run: forwards along
// y1, then back along y2. With five points and y1[2] NaN, the runs are 0-1 and 3-4, with four
// corners each.
void FillBetween::draw(QCPPainter* painter)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    QPolygonF poly;
    const auto flush = [&] {
        // Four corners mean a run of two points; a lone point encloses no area and is dropped.
        if (poly.size() >= 4)
            painter->drawPolygon(poly);
        poly.clear();
    };
    std::size_t i = 0;
    const std::size_t n = x_.size();
    while (i < n) {
        std::size_t j = i;
        while (j < n && std::isfinite(x_[j]) && std::isfinite(y1_[j]) && std::isfinite(y2_[j]))
            ++j;
        for (std::size_t k = i; k < j; ++k)
            poly << QPointF(xAxis_->coordToPixel(x_[k]), yAxis_->coordToPixel(y1_[k]));
        // k stays one above the index used, because an unsigned counter could not go below zero to
        // end the loop at i = 0.
        for (std::size_t k = j; k > i; --k)
            poly << QPointF(xAxis_->coordToPixel(x_[k - 1]), yAxis_->coordToPixel(y2_[k - 1]));
        flush();
        // Steps over the non-finite point that ended the run; after the last run this gives n + 1,
        // which also ends the loop.
        i = j + 1;
    }
}

TextItem::TextItem(QCPAxis* xAxis, QCPAxis* yAxis, double x, double y, const QString& markup, const TextOptions& opts)
    : QCPAbstractItem(xAxis->parentPlot()), position_(createPosition(QStringLiteral("position"))),
      opts_(opts)
{
    // Built in the body, not the initialiser list: font() reads opts_, which is declared after
    // text_ and so initialised later.
    text_ = RichText(markup, font(), Qt::AlignHCenter, RichText::Layout::Own);
    position_->setAxes(xAxis, yAxis);
    position_->setType(QCPItemPosition::ptPlotCoords);
    position_->setCoords(x, y);
    setClipAxisRect(xAxis->axisRect());
}

void TextItem::setText(const QString& markup)
{
    text_ = RichText(markup, font(), Qt::AlignHCenter, RichText::Layout::Own);
}

void TextItem::setPosition(double x, double y)
{
    position_->setCoords(x, y);
}

QFont TextItem::font() const
{
    QFont f = mParentPlot->font();
    f.setPointSizeF(opts_.fontSize);
    return f;
}

// Places the bare text by its alignment first and adds the padding afterwards, so the frame
// reaches past the anchor by the padding. With a 10 point font and boxPad 0.2 that is 2 points on
// each side.
QRectF TextItem::boxRect() const
{
    QRectF r(QPointF(0, 0), text_.size());
    const QPointF anchor = position_->pixelPosition();
    // Centred unless a left or right flag is set; the vertical direction works the same way.
    double left = anchor.x() - r.width() / 2;
    if (opts_.align & Qt::AlignLeft)
        left = anchor.x();
    else if (opts_.align & Qt::AlignRight)
        left = anchor.x() - r.width();
    double top = anchor.y() - r.height() / 2;
    if (opts_.align & Qt::AlignTop)
        top = anchor.y();
    else if (opts_.align & Qt::AlignBottom)
        top = anchor.y() - r.height();
    r.moveTo(left, top);
    if (opts_.box) {
        const double pad = opts_.boxPad * opts_.fontSize * kPixelsPerPoint;
        r.adjust(-pad, -pad, pad, pad);
    }
    return r;
}

void TextItem::draw(QCPPainter* painter)
{
    if (text_.isEmpty())
        return;
    const QRectF box = boxRect();
    if (opts_.box) {
        painter->setPen(QPen(opts_.boxEdge, 1.0));
        painter->setBrush(opts_.boxFace);
        const double radius = opts_.roundedBox ? opts_.boxPad * opts_.fontSize * kPixelsPerPoint : 0.0;
        painter->drawRoundedRect(box, radius, radius);
    }
    // Undoes the growth made by boxRect(), so the text lands where it would without a frame.
    const double pad = opts_.box ? opts_.boxPad * opts_.fontSize * kPixelsPerPoint : 0.0;
    text_.draw(painter, box.topLeft() + QPointF(pad, pad), opts_.color);
}

SideText::SideText(QCustomPlot* plot, Side side, double fontPoints, QCPAxisRect* plotArea)
    : QCPLayoutElement(plot), side_(side), font_(plot->font()), plotArea_(plotArea)
{
    font_.setPointSizeF(fontPoints);
    setLayer(QStringLiteral("axes"));
    // Room towards the canvas edge, in pixels; the axis keeps its own padding towards
    // its tick labels.
    switch (side_) {
    case Side::Top: setMargins(QMargins(2, 2, 2, 2)); break;
    case Side::Bottom: setMargins(QMargins(2, 0, 2, 5)); break;
    case Side::Left: setMargins(QMargins(5, 2, 0, 2)); break;
    case Side::Right: setMargins(QMargins(0, 2, 5, 2)); break;
    }
}

void SideText::setText(const QString& markup)
{
    text_ = RichText(markup, font_, Qt::AlignHCenter);
}

// Top and bottom labels ignore the request and stay horizontal.
void SideText::setUpwards(bool upwards)
{
    upwards_ = upwards && (side_ == Side::Left || side_ == Side::Right);
}

QSizeF SideText::box() const
{
    const QSizeF s = text_.size();
    return upwards_ ? s.transposed() : s;
}

// An upwards left label of 41.2 by 17 pixels asks for 17 + 5 = 22 wide and 42 + 4 = 46 high. Empty
// text drops the margins too, so its cell can collapse.
QSize SideText::minimumOuterSizeHint() const
{
    if (text_.isEmpty())
        return {0, 0};
    const QSizeF b = box();
    return {int(std::ceil(b.width())) + mMargins.left() + mMargins.right(),
            int(std::ceil(b.height())) + mMargins.top() + mMargins.bottom()};
}

// Pins the size across the side to the minimum and leaves the length free, so spare canvas space
// goes to the plot area.
QSize SideText::maximumOuterSizeHint() const
{
    const QSize min = minimumOuterSizeHint();
    if (side_ == Side::Top || side_ == Side::Bottom)
        return {QWIDGETSIZE_MAX, min.height()};
    return {min.width(), QWIDGETSIZE_MAX};
}

void SideText::draw(QCPPainter* painter)
{
    if (text_.isEmpty())
        return;
    const QSizeF b = box();
    const QRect area = plotArea_->rect();
    const QRect own = mRect;
    double left = 0, top = 0;
    if (side_ == Side::Top || side_ == Side::Bottom) {
        // Centred on the plot area, but kept inside the canvas.
        left = area.center().x() + 0.5 - b.width() / 2;
        // The outer maximum is applied last, so text longer than the canvas side keeps its start
        // visible and overruns at the end. The + 1 is needed because QRect::right() is the last
        // pixel inside.
        left = std::max(double(mOuterRect.left()), std::min(left, mOuterRect.right() + 1 - b.width()));
        top = own.top();
    } else {
        // Sits against the edge facing the plot area, so any spare width falls on the canvas side.
        left = side_ == Side::Left ? own.right() + 1 - b.width() : own.left();
        top = area.center().y() + 0.5 - b.height() / 2;
        top = std::max(double(mOuterRect.top()), std::min(top, mOuterRect.bottom() + 1 - b.height()));
    }
    if (upwards_)
        text_.drawUpwards(painter, QPointF(left, top), Qt::black);
    else
        text_.draw(painter, QPointF(left, top), Qt::black);
}

} // namespace plotlayer
