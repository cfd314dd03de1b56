#pragma once
// Small makers of the widgets the fixed areas are built from. Each is made without a
// parent; the area's layout adopts it.

#include <QLabel>
#include <QLineEdit>

// A label with an object name (tests and style sheets find it by that) and a tool tip.
inline QLabel* areaLabel(const QString& text, const QString& name, const QString& toolTip = {})
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    if (!toolTip.isEmpty())
        l->setToolTip(toolTip);
    return l;
}

// A header label in its own style.
inline QLabel* areaHeader(const QString& text, const QString& name, const QString& style)
{
    QLabel* l = areaLabel(text, name);
    l->setStyleSheet(style);
    return l;
}

// A line that shows a value the user cannot edit.
inline QLineEdit* readOnlyLine(const QString& text)
{
    auto* e = new QLineEdit(text);
    e->setReadOnly(true);
    return e;
}
