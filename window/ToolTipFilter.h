#pragma once

#include <QObject>

// Application-wide switch for tool tips: while `enabled` is false every tool-tip event is
// eaten. Constructed with true (filtering on), so tool tips start off.
class ToolTipFilter : public QObject {
    Q_OBJECT
public:
    explicit ToolTipFilter(bool enabled = true);
    bool eventFilter(QObject* obj, QEvent* event) override;

    bool enabled;  // true: tool tips are shown
};

// The one filter of the application, stored on the application object as "tt_filter".
ToolTipFilter* applicationToolTipFilter();
