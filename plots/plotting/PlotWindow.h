#pragma once
// What the plots draw into: the two canvases with their axes, the plot lines by key and
// the ink plot's own state. The main window is one; a test makes one without a window.

#include "WorkingState.h"

#include "plotlayer/PlotCanvas.h"

#include <QMap>
#include <QPointer>

class QWidget;

// A channel's plot colour; a channel without one ("none") draws transparent.
QColor channelColor(const Kanal& ch);

// The tone axis label in negative mode: paper black at the left end, K in the middle,
// paper white at the right end.
QString negativeToneLabel();
// A legend's look in negative mode: gray face, 0.6 frame opacity, white labels.
void styleNegativeLegend(plotlayer::LegendStyle& style);

struct PlotWindow : WorkingState {
    explicit PlotWindow(int developer = 0);
    ~PlotWindow() override;

    // The ink-distribution plot (right pane) and the auxiliary plot (left pane).
    QPointer<plotlayer::Canvas> canvas1, canvas2;
    QPointer<plotlayer::Axes> ax1, ax2;

    // Every line that other code reaches by key. A line of ax2 that a clear took off the
    // axes leaves a null entry behind.
    QMap<QString, QPointer<plotlayer::Line>> lines;
    // The line under `key`; throws std::runtime_error when there is none.
    plotlayer::Line& line(const QString& key) const;

    // The gloss optimizer's share between "all" and "allgloss" on ax1.
    QPointer<plotlayer::FillBetween> shading;
    // false: the ink plot's y axis follows the channel curves (at most 100); true: the
    // total ink (at most 200).
    bool scaleTotal = false;
    // The total ink the ink plot drew last, with the gloss optimizer when it was drawn.
    Curve inkALL = Curve::Zero();

    // The data cursor of the ink plot: a cross and a read-out drawn over the last full
    // drawing of the canvas, without replotting it.
    bool data_cursor = false;
    QPointer<plotlayer::Line> crosshair;
    QPointer<plotlayer::TextItem> coord_text;

    // The parent of dialogs that a plot opens (the calibration-error plot's folder choice).
    virtual QWidget* dialogParent() { return nullptr; }
};
