/*
 * Consumes tool-tip events while they are switched off, and finds the shared filter through the
 * application object.
 */
#include "ToolTipFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>

ToolTipFilter::ToolTipFilter(bool enabled_)
    : QObject(nullptr)
    , enabled(!enabled_)
{
}

bool ToolTipFilter::eventFilter(QObject*, QEvent* event)
{
    if (enabled)
        return false;
    return event->type() == QEvent::ToolTip;
}

ToolTipFilter* applicationToolTipFilter()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // An unset property yields a null object, and the cast then returns null.
    return qobject_cast<ToolTipFilter*>(app->property("tt_filter").value<QObject*>());
}
