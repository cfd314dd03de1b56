#pragma once
// Small makers of the widgets the fixed areas are built from. Each is made without a
// parent; the area's layout adopts it.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// The style of the section headers ("SETTINGS", "INK PLOTS", "PRINTER & INK" ...).
inline const QString kAreaHeaderStyle = QStringLiteral("color: darkblue; font-size: 15px; font-weight: bold;");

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

// A list box showing `current` (its first item when `current` is not among the items).
inline QComboBox* choiceBox(const QStringList& items, const QString& current)
{
    auto* box = new QComboBox;
    box->addItems(items);
    box->setCurrentText(current);
    return box;
}

// A spin box over [lo, hi] in steps of `step`, showing `value`; a negative `decimals` keeps
// the box's own number of decimals.
inline QDoubleSpinBox* numberBox(double lo, double hi, double step, int decimals, double value)
{
    auto* box = new QDoubleSpinBox;
    box->setRange(lo, hi);
    box->setSingleStep(step);
    if (decimals >= 0)
        box->setDecimals(decimals);
    box->setValue(value);
    return box;
}

// The action buttons differ only in their colours.
inline QString actionStyle(const char* background, const char* hover)
{
    return QStringLiteral("QPushButton { background-color: %1; color: white; font-size: 14px; font-weight: normal;"
                          " border-radius: 4px; padding: 2px; border-style: solid; border-color: black; border-width: 1px; }"
                          "QPushButton:hover { color: black; background-color: %2; }")
        .arg(QLatin1String(background), QLatin1String(hover));
}

inline QPushButton* actionButton(const QString& caption, const QString& name, const QString& style)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setStyleSheet(style);
    return b;
}
