#pragma once
// Whether a spin box shows the widest text of its range whole, measured as QLineEdit lays
// out its text: its contents rect, less its text margins and 2 px on either side, must hold
// the text and the 1 px cursor.

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

struct EditPanel : QLineEdit {
    static QStyleOptionFrame of(const QLineEdit& edit)
    {
        QStyleOptionFrame opt;
        (edit.*&EditPanel::initStyleOption)(&opt);
        return opt;
    }
};

// Empty when `box` shows both ends of its range whole; otherwise what is cut.
inline QString cutValue(const QDoubleSpinBox& box)
{
    const auto* edit = box.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!edit)
        return QStringLiteral("no line edit");
    if (!box.rect().contains(edit->geometry()))
        return QStringLiteral("the line edit reaches beyond the box");
    const QStyleOptionFrame panel = EditPanel::of(*edit);
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
    const int room = contents.marginsRemoved(edit->textMargins()).width() - 2 * 2;
    for (const double end : {box.minimum(), box.maximum()}) {
        const QString text = box.prefix() + box.textFromValue(end) + box.suffix();
        const int need = edit->fontMetrics().horizontalAdvance(text) + 1;
        if (need > room)
            return QStringLiteral("\"%1\" needs %2 px, the box has %3").arg(text).arg(need).arg(room);
    }
    return {};
}
