#include "SpinBoxes.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// The style options Qt itself paints and lays out the box and its line edit with.
struct SpinOption : QAbstractSpinBox {
    static QStyleOptionSpinBox of(const QAbstractSpinBox& box)
    {
        QStyleOptionSpinBox opt;
        (box.*&SpinOption::initStyleOption)(&opt);
        return opt;
    }
};
struct LineOption : QLineEdit {
    static QStyleOptionFrame of(const QLineEdit& edit)
    {
        QStyleOptionFrame opt;
        (edit.*&LineOption::initStyleOption)(&opt);
        return opt;
    }
};

// QLineEdit keeps 2 px free on either side of its text and 1 px for the cursor.
constexpr int kLineEditMargin = 2;
constexpr int kCursorWidth = 1;

QLineEdit* editOf(const QDoubleSpinBox& box)
{
    return box.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Keeps the box's width fitted to its widest value through every change of font or style.
class WidestValueFit : public QObject {
public:
    static inline const QString kName = QStringLiteral("widestValueFit");

    WidestValueFit(QDoubleSpinBox& box, bool exact) : QObject(&box), box_(box), exact_(exact)
    {
        setObjectName(kName);
        box.installEventFilter(this);
        if (QLineEdit* edit = editOf(box))
            edit->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show:
            fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void fit()
    {
        const int width = widestValueWidth(box_);
        if (box_.minimumWidth() != width)
            box_.setMinimumWidth(width);
        if (exact_ && box_.maximumWidth() != width)
            box_.setMaximumWidth(width);
    }

    QDoubleSpinBox& box_;
    bool exact_;
};

}  // namespace

void settleSpinBox(QDoubleSpinBox& box, bool exact)
{
    box.setKeyboardTracking(false);
    if (!box.findChild<QObject*>(WidestValueFit::kName, Qt::FindDirectChildrenOnly))
        new WidestValueFit(box, exact);
}

int widestValueWidth(const QDoubleSpinBox& box)
{
    const QLineEdit* edit = editOf(box);
    const QFontMetrics fm = edit ? edit->fontMetrics() : box.fontMetrics();

    // The texts of both ends, and the longer one with every digit the font's widest, which
    // no value of the range outgrows whatever the font's digits are like.
    QString longest;
    int text = 0;
    for (const double end : {box.minimum(), box.maximum()}) {
        const QString t = box.prefix() + box.textFromValue(end) + box.suffix();
        text = std::max(text, fm.horizontalAdvance(t));
        if (t.size() > longest.size())
            longest = t;
    }
    QChar widestDigit = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(d);
    for (QChar& c : longest)
        if (c.isDigit())
            c = widestDigit;
    text = std::max(text, fm.horizontalAdvance(longest));

    // Measured on a wide stand-in rect: what the styles take around the text does not
    // depend on the width.
    constexpr int kProbe = 1000;
    int editWidth = text + kCursorWidth + 2 * kLineEditMargin;
    if (edit) {
        QStyleOptionFrame panel = LineOption::of(*edit);
        panel.rect = QRect(0, 0, kProbe, std::max(edit->height(), fm.height()));
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
        const QMargins margins = edit->textMargins();
        editWidth += kProbe - contents.width() + margins.left() + margins.right();
    }
    QStyleOptionSpinBox opt = SpinOption::of(box);
    opt.rect = QRect(0, 0, kProbe, std::max(box.height(), fm.height()));
    const QRect field = box.style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, &box);
    return editWidth + kProbe - field.width();
}

double showableBeside(const QDoubleSpinBox& box, double neighbour, double gap, int side)
{
    const double wanted = neighbour + side * gap;
    const double scale = std::pow(10.0, box.decimals());
    double steps = std::round(wanted * scale);
    // The sums and differences carry rounding noise: a value on the grid counts as on it.
    const double noise = 1e-9 * std::max(1.0, std::abs(neighbour));
    if (side * (steps / scale - neighbour) < gap - noise)
        steps += side;
    const double shown = steps / scale;
    if (!(shown >= box.minimum() && shown <= box.maximum()))
        return wanted;
    return shown;
}
