#include "plotlayer/PlotCanvas.h"

namespace plotlayer {

Canvas::Canvas(QWidget* parent) : QCustomPlot(parent)
{
    setLocale(QLocale::c());
    setMouseTracking(true);
    setBackground(Qt::white);
    setAutoAddPlottableToLegend(false); // the axes builds its own legend
    // Areas and rectangles below the lines, texts above them, the overlay on top of all.
    addLayer(QStringLiteral("fills"), layer(QStringLiteral("grid")), QCustomPlot::limAbove);
    addLayer(QStringLiteral("texts"), layer(QStringLiteral("main")), QCustomPlot::limAbove);
    addLayer(QStringLiteral("cursor"), layer(QStringLiteral("overlay")), QCustomPlot::limAbove);
    overlay_ = layer(QStringLiteral("cursor"));
    overlay_->setMode(QCPLayer::lmBuffered);
    overlay_->setVisible(false);
    setCurrentLayer(QStringLiteral("main"));
    axes_ = new Axes(this);
    resize(sizeHint());

    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        overlay_->setVisible(false);
        axes_->prepareDraw();
    });
    connect(this, &QCustomPlot::afterLayout, this, [this] { axes_->placeLegend(); });
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        hasDrawn_ = true;
        ++fullDraws_;
        Q_EMIT drawn();
    });
}

Canvas::~Canvas()
{
    // The axes' objects must go while the plot they live on still exists.
    delete axes_;
}

void Canvas::requestRedraw()
{
    replot(QCustomPlot::rpQueuedReplot);
}

void Canvas::redrawOverlay()
{
    if (!hasDrawn_ || hasInvalidatedPaintBuffers())
        return;
    overlay_->setVisible(true);
    overlay_->replot();
}

void Canvas::clearOverlay()
{
    overlay_->setVisible(false);
    if (hasDrawn_ && !hasInvalidatedPaintBuffers())
        overlay_->replot();
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    QCustomPlot::mouseMoveEvent(event);
    MouseMove move;
    move.pixel = event->position();
    if (axes_->axisRect()->rect().contains(move.pixel.toPoint())) {
        move.axes = axes_;
        const QPointF d = axes_->toData(move.pixel);
        move.x = d.x();
        move.y = d.y();
    }
    Q_EMIT mouseMoved(move);
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    // The first showing (or grab) of a canvas delivers the size it already has: the
    // buffers of the last drawing still fit, so keep them.
    if (event->size() == viewport().size() && hasDrawn_)
        return;
    hasDrawn_ = false;
    QCustomPlot::resizeEvent(event);
}

} // namespace plotlayer
