/*
 * Sends wheel events from guarded widgets to the scroll area's viewport; guard() reaches only
 * widgets that exist when it runs, so later ones need another call.
 */
#include "WheelToScrollArea.h"

#include "plotlayer/PlotCanvas.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

WheelToScrollArea::WheelToScrollArea(QAbstractScrollArea* area_, QObject* parent)
    : QObject(parent), area(area_)
{
}

void WheelToScrollArea::guard(QWidget* root)
{
    if (!root)
        return;
    const auto take = [this](QWidget* field) {
        // StrongFocus leaves out wheel focus; otherwise the wheel itself could focus the field and
        // then change its value.
        field->setFocusPolicy(Qt::StrongFocus);
        field->installEventFilter(this);
    };
    for (QAbstractSpinBox* box : root->findChildren<QAbstractSpinBox*>())
        take(box);
    for (QComboBox* box : root->findChildren<QComboBox*>())
        take(box);
    for (plotlayer::Canvas* canvas : root->findChildren<plotlayer::Canvas*>())
        canvas->installEventFilter(this);
}

bool WheelToScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !area)
        return false;
    const auto* field = qobject_cast<QWidget*>(watched);
    if (!field || (field->hasFocus() && !qobject_cast<const plotlayer::Canvas*>(field)))
        return false;
    QCoreApplication::sendEvent(area->viewport(), event);
    // Returning true keeps the field from also handling the wheel just sent to the viewport.
    return true;
}
