#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

// Over a spin box or combo box that has no focus the mouse wheel scrolls the page: a user
// who scrolls past a field means to scroll, not to change a setting and recompute. A click
// or the Tab key gives the field focus, and then the wheel changes its value as before.
// The plot canvases take no wheel input: over them the wheel always scrolls the page.
// Sliders keep their own wheel behaviour.
class WheelToScrollArea : public QObject {
public:
    WheelToScrollArea(QAbstractScrollArea* area, QObject* parent);
    // Every spin box and combo box below `root` takes focus only by click or Tab and passes
    // the wheel on while it has none; every plot canvas below it passes the wheel on.
    void guard(QWidget* root);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAbstractScrollArea> area;
};
