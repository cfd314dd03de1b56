#include "plotlayer/PlotItems.h"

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
    setClipAxisRect(xAxis->axisRect());
}

void FillBetween::draw(QCPPainter* painter)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    QPolygonF poly;
    const auto flush = [&] {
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
        for (std::size_t k = j; k > i; --k)
            poly << QPointF(xAxis_->coordToPixel(x_[k - 1]), yAxis_->coordToPixel(y2_[k - 1]));
        flush();
        i = j + 1;
    }
}

TextItem::TextItem(QCPAxis* xAxis, QCPAxis* yAxis, double x, double y, const QString& markup, const TextOptions& opts)
    : QCPAbstractItem(xAxis->parentPlot()), position_(createPosition(QStringLiteral("position"))),
      text_(displayText(markup)), opts_(opts)
{
    position_->setAxes(xAxis, yAxis);
    position_->setType(QCPItemPosition::ptPlotCoords);
    position_->setCoords(x, y);
    setClipAxisRect(xAxis->axisRect());
}

void TextItem::setText(const QString& markup)
{
    text_ = displayText(markup);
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

QRectF TextItem::boxRect() const
{
    const QFont f = font();
    const QFontMetricsF fm(f);
    QRectF r = fm.boundingRect(QRectF(0, 0, 0, 0), Qt::AlignCenter | Qt::TextDontClip, text_);
    const QPointF anchor = position_->pixelPosition();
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
    const double pad = opts_.box ? opts_.boxPad * opts_.fontSize * kPixelsPerPoint : 0.0;
    painter->setFont(font());
    painter->setPen(opts_.color);
    painter->drawText(box.adjusted(pad, pad, -pad, -pad), Qt::AlignCenter | Qt::TextDontClip, text_);
}

} // namespace plotlayer
