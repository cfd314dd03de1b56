/*
 * Builds a modal-style form of three fields between a header line and the OK and Cancel buttons,
 * and hands back what the fields hold. The constructor makes the widgets first and stacks them
 * afterwards, because the place of the closing hint depends on the platform. Nothing is written or
 * checked here: the caller runs the dialog, looks at its result and then asks get_values for the
 * entries.
 */
#include "InputDialogGO.h"

#include "ShownDecimals.h"
#include "SpinBoxes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

InputDialog_GO::InputDialog_GO(const QString& printer, const QStringList& inks, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Create a GO quad file"));
    QFont f = font();
    f.setPixelSize(15);
    setFont(f);

    main_layout = new QVBoxLayout(this);
    form_layout = new QFormLayout;

    const QString lineStyle = QStringLiteral("font-weight: normal; font-size: 15px; margin-bottom: 10px;");
    auto* header = new QLabel(QStringLiteral("Gloss overcoat for the printer ") + printer);
    header->setObjectName(QStringLiteral("header"));
    header->setStyleSheet(lineStyle);
    auto* footer = new QLabel(QStringLiteral("In the next step, enter a quad file name."));
    footer->setObjectName(QStringLiteral("footer"));
    footer->setStyleSheet(lineStyle);
    main_layout->insertWidget(0, header);

    const QString fieldStyle = QStringLiteral("font-size: 13px; ");
    first_input = new QComboBox(this);
    first_input->addItems(inks);
    // Without an LLK in the list the first ink stays selected; an empty list leaves the channel
    // text empty.
    first_input->setCurrentText(QStringLiteral("LLK"));
    first_input->setStyleSheet(fieldStyle);
    second_input = new QDoubleSpinBox;
    // Set before the range and the value, since both are rounded to the decimals in force.
    second_input->setDecimals(shown_decimals::GOAmount);  // as the quad header and its log give the amount
    second_input->setRange(0.0, 100.0);
    second_input->setSingleStep(1);
    second_input->setValue(10);
    second_input->setStyleSheet(fieldStyle);
    // Comes after range, decimals and style, which decide how wide the widest value is. The
    // window's own pass over its spin boxes does not reach this dialog.
    settleSpinBox(*second_input);
    third_input = new QComboBox(this);
    // These words are also what get_values returns as coverage, so changing them changes what the
    // caller receives.
    third_input->addItems({QStringLiteral("page"), QStringLiteral("image")});
    third_input->setCurrentText(QStringLiteral("page"));
    third_input->setStyleSheet(fieldStyle);

    form_layout->addRow(new QLabel(QStringLiteral("<p style='font-size:13px;'>GO Channel:</p>")), first_input);
    form_layout->addRow(new QLabel(QStringLiteral("<p style='font-size:13px;'>GO Amount [%]:</p>")), second_input);
    form_layout->addRow(new QLabel(QStringLiteral("<p style='font-size:13px;'>GO Coverage:</p>")), third_input);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setStyleSheet(fieldStyle);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    main_layout->addLayout(form_layout);
    main_layout->addWidget(buttons);
#ifdef Q_OS_MACOS
    // Index 2 lies between the form (1) and the buttons, which move to 3.
    main_layout->insertWidget(2, footer);
#else
    // Only macOS names the next step; elsewhere the line is dropped with the dialog.
    footer->setParent(this);
    // A child without a layout would otherwise show in the dialog's top left corner, over the
    // header.
    footer->hide();
#endif
}

// The amount is in percent, as shown: the preset 10 comes back as 10, not 0.1.
InputDialog_GO::Values InputDialog_GO::get_values() const
{
    return {first_input->currentText(), second_input->value(), third_input->currentText()};
}
