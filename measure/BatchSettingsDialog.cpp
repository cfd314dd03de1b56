/*
 * Builds the form for a measurement folder's batch settings and turns its widgets back into a
 * settings record. The constructor fills the widgets from the saved JSON, replacing values of the
 * wrong type by defaults and pulling numbers into range. SETTINGS_TEXTS drives both directions:
 * the constructor creates one line edit per entry, and get_values reads them back by the same
 * index. Reading leaves the widgets unchanged, so it also works after the dialog has closed, as
 * long as the object exists.
 */
#include "BatchSettingsDialog.h"

#include "MeasureText.h"
#include "SpinBoxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QJsonValue>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace measure {

const QFont& INPUT_FONT()
{
    // Built once, so a later change of the application font does not reach it.
    static const QFont font = [] {
        QFont f = QApplication::font();
        f.setPointSize(11);
        return f;
    }();
    return font;
}

namespace {

QString savedText(const QJsonObject& saved, const QString& key, const QString& fallback)
{
    const QJsonValue value = saved.value(key);
    // A saved empty string is still a string and stays empty; only a missing member or another
    // type takes the fallback.
    return value.isString() ? value.toString() : fallback;
}

}  // namespace

BatchSettingsDialog::BatchSettingsDialog(QWidget* parent, const QJsonObject& saved)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Batch Settings"));
    setFont(INPUT_FONT());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    // Ranges before start values, so that a saved value out of range shows the nearest bound.
    no_patches = new QSpinBox;
    no_patches->setRange(2, 1000);
    int patches = MAX_PATCHES;
    // Clamping happens on the double, before the conversion to int, so a huge saved number cannot
    // overflow: 1e300 gives 1000, 24.6 gives 25 and 0 gives 2. NaN is excluded beforehand because
    // clamping would let it through.
    if (const QJsonValue v = saved.value(QStringLiteral("NoPatches")); v.isDouble() && !std::isnan(v.toDouble()))
        patches = int(std::lround(std::clamp(v.toDouble(), 2.0, 1000.0)));
    no_patches->setValue(patches);
    form->addRow(QStringLiteral("Number of patches:"), no_patches);

    ink_limit = new QDoubleSpinBox;
    ink_limit->setRange(0.0, 1000.0);
    // The box rounds to these two decimals, so a saved 250.128 is shown, and later returned, as
    // 250.13.
    ink_limit->setDecimals(2);
    double limit = 100.0;
    if (const QJsonValue v = saved.value(QStringLiteral("InkLimit")); v.isDouble() && !std::isnan(v.toDouble()))
        limit = std::clamp(v.toDouble(), 0.0, 1000.0);
    ink_limit->setValue(limit);
    form->addRow(QStringLiteral("Ink limit:"), ink_limit);

    for (const SettingsText& text : SETTINGS_TEXTS) {
        const QString key = QLatin1String(text.key);
        auto* edit = new QLineEdit(savedText(saved, key, QString()));
        // The order of appending matters: get_values pairs entry i with SETTINGS_TEXTS[i].
        fields.append({key, edit});
        form->addRow(QLatin1String(text.label) + QLatin1Char(':'), edit);
    }

    extension = new QLineEdit(savedText(saved, QStringLiteral("Extension"), QStringLiteral("dat")));
    form->addRow(QStringLiteral("Output extension:"), extension);

    // This gives the form's widgets the dialog as their parent. The findChildren loops below
    // depend on it and would find none of them earlier.
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setFont(INPUT_FONT());
    // The boxes take typed values as the window's do.
    for (QSpinBox* box : findChildren<QSpinBox*>()) {
        box->setFont(INPUT_FONT());
        settleSpinBox(*box);
    }
    for (QDoubleSpinBox* box : findChildren<QDoubleSpinBox*>()) {
        box->setFont(INPUT_FONT());
        settleSpinBox(*box);
    }
}

BatchSettings BatchSettingsDialog::get_values() const
{
    BatchSettings values;
    // Writes through the member pointer of the same row, so the text of fields[1] lands in
    // Direction.
    for (qsizetype i = 0; i < fields.size(); ++i)
        values.*SETTINGS_TEXTS[size_t(i)].member = stripWhiteSpace(fields[i].second->text());
    // Leading dots go first, so that an entry of dots alone falls back to "dat" too.
    QString ending = stripWhiteSpace(extension->text());
    // Only dots at the start are counted: "..txt" becomes "txt", while "tar.gz" keeps its inner
    // dot.
    qsizetype dots = 0;
    while (dots < ending.size() && ending.at(dots) == QLatin1Char('.'))
        ++dots;
    ending.remove(0, dots);
    values.Extension = ending.isEmpty() ? QStringLiteral("dat") : ending;
    values.NoPatches = no_patches->value();
    values.InkLimit = ink_limit->value();
    return values;
}

}  // namespace measure
