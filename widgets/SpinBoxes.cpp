#include "SpinBoxes.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <optional>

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

QLineEdit* editOf(const QAbstractSpinBox& box)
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

// A box's text as the number the user is typing, in the box's locale: without prefix,
// suffix and blanks it is an optional sign, digits and at most one decimal point.
struct TypedNumber {
    bool soFar = false;           // a number as far as it is typed ("", "-", "1." too)
    std::optional<double> value;  // the number, once there is a digit
};

template <class Box>
TypedNumber readTyped(const Box& box, QString text)
{
    if (!box.prefix().isEmpty() && text.startsWith(box.prefix()))
        text.remove(0, box.prefix().size());
    if (!box.suffix().isEmpty() && text.endsWith(box.suffix()))
        text.chop(box.suffix().size());
    text = text.trimmed();
    const QLocale locale = box.locale();
    QStringView rest(text);
    for (const QString& sign : {locale.negativeSign(), locale.positiveSign()}) {
        if (rest.startsWith(sign)) {
            rest = rest.mid(sign.size());
            break;
        }
    }
    const QString point = locale.decimalPoint();
    bool pointSeen = false, digits = false;
    while (!rest.isEmpty()) {
        if (rest.front() >= u'0' && rest.front() <= u'9') {
            digits = true;
            rest = rest.mid(1);
        } else if (!pointSeen && rest.startsWith(point)) {
            pointSeen = true;
            rest = rest.mid(point.size());
        } else {
            return {};
        }
    }
    TypedNumber typed{true, std::nullopt};
    bool ok = false;
    const double value = digits ? locale.toDouble(text, &ok) : 0.0;
    if (ok && std::isfinite(value))
        typed.value = value;
    return typed;
}

void setNearest(QDoubleSpinBox& box, double typed)
{
    box.setValue(std::clamp(typed, box.minimum(), box.maximum()));  // the box rounds to its decimals
}

void setNearest(QSpinBox& box, double typed)
{
    box.setValue(int(std::lround(std::clamp(typed, double(box.minimum()), double(box.maximum())))));
}

// A box's own reading refuses the keystroke that takes a number out of its range (so "250"
// in a box of 1..200 stays "25") and falls back to the old value for a number that it
// cannot reach by typing on ("0" there). This rule lets every keystroke of a number stand,
// and where the box would not take the number when the typing ends, puts the nearest value
// it allows into the box first.
template <class Box>
class NearestTypedValue : public QValidator {
public:
    static inline const QString kName = QStringLiteral("nearestTypedValue");

    NearestTypedValue(Box& box, QLineEdit& edit) : QValidator(&box), box_(box), own_(edit.validator())
    {
        setObjectName(kName);
        edit.setValidator(this);
        box.installEventFilter(this);
    }

    State validate(QString& input, int& pos) const override
    {
        const State state = own_ ? own_->validate(input, pos) : Acceptable;
        return state == Invalid && readTyped(box_, input).soFar ? Intermediate : state;
    }

    void fixup(QString& input) const override
    {
        if (own_)
            own_->fixup(input);
    }

    // The box reads its text on Enter and when it loses focus; this runs just before.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusOut)
            takeNearest();
        else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                takeNearest();
        }
        return false;
    }

private:
    void takeNearest()
    {
        QString text = box_.text();
        int pos = 0;
        if (static_cast<const QAbstractSpinBox&>(box_).validate(text, pos) == Acceptable)
            return;
        // No number at all ("", "-") leaves the box to keep its value.
        if (const std::optional<double> typed = readTyped(box_, text).value)
            setNearest(box_, *typed);
    }

    Box& box_;
    QPointer<const QValidator> own_;  // the box's own reading, which stays in force
};

template <class Box>
void takeTypedValuesWhole(Box& box)
{
    box.setKeyboardTracking(false);
    if (box.template findChild<QObject*>(NearestTypedValue<Box>::kName, Qt::FindDirectChildrenOnly))
        return;
    if (QLineEdit* edit = editOf(box))
        new NearestTypedValue<Box>(box, *edit);
}

}  // namespace

void settleSpinBox(QDoubleSpinBox& box, bool exact)
{
    takeTypedValuesWhole(box);
    if (!box.findChild<QObject*>(WidestValueFit::kName, Qt::FindDirectChildrenOnly))
        new WidestValueFit(box, exact);
}

void settleSpinBox(QSpinBox& box)
{
    takeTypedValuesWhole(box);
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
