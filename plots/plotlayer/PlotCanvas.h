#pragma once
// The plot layer over QCustomPlot.
//
// A Canvas is a QCustomPlot widget with one Axes (canvas.axes()). Plot code changes the
// axes and its objects, then calls requestRedraw(): the canvas draws once the event loop
// is idle, once for any number of requests. After each full drawing it emits drawn().
//
// Overlay: objects made with `overlay = true` (LineOptions, TextOptions) live on a layer
// of their own with its own pixel buffer. A full drawing leaves them out; redrawOverlay()
// repaints just that layer over the buffers of the last full drawing, which serve as the
// saved background, so a crosshair follows the pointer without a full drawing.
//
// Mouse motion over the canvas is reported in data coordinates by mouseMoved().
//
//   Canvas canvas;
//   Axes& ax = canvas.axes();
//   ax.clear();
//   QPointer<Line> k = ax.plot(K, amount, {.label = "K", .color = rgbColor(0, 0, 0), .width = 1.2});
//   ax.setLegend({.columns = 4, .placement = Placement::UpperLeft, .fontSize = kFontSmall});
//   ax.setXLim(0, 100);
//   ax.setYLabel("L", 0);                 // horizontal
//   ax.setTitle("Title\nPaper, Inks");    // "$...$" markup allowed in texts
//   ax.setGrid(true);
//   canvas.requestRedraw();

#include "plotlayer/PlotAxes.h"

#include "plotlayer/QCustomPlotInclude.h"

namespace plotlayer {

struct MouseMove {
    Axes* axes = nullptr; // null when the pointer is outside the plot area
    double x = 0;         // data coordinates (valid when axes is set)
    double y = 0;
    QPointF pixel;
};

class Canvas : public QCustomPlot {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    // Window fitting uses this.
    QSize sizeHint() const override { return {640, 480}; }

    Axes& axes() const { return *axes_; }

    // One full drawing once the event loop is idle.
    void requestRedraw();
    // Repaints only the overlay layer (shown); nothing before the first full drawing.
    void redrawOverlay();
    // Takes the overlay objects off the screen without a full drawing.
    void clearOverlay();

    // A full drawing has been made since the last change of size: the saved background.
    bool hasDrawn() const { return hasDrawn_; }
    int fullDrawCount() const { return fullDraws_; }
    QCPLayer* overlayLayer() const { return overlay_; }

Q_SIGNALS:
    void mouseMoved(const plotlayer::MouseMove& event);
    void drawn();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCPLayer* overlay_ = nullptr;
    Axes* axes_ = nullptr;
    bool hasDrawn_ = false;
    int fullDraws_ = 0;
};

} // namespace plotlayer
