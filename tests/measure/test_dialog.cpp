/*
 * Checks the settings dialog from both ends: what its widgets show for a saved JSON object, and
 * what get_values() hands back as a BatchSettings. A test builds a fresh dialog, or one per table
 * row, so that no edited value or focus carries over. Input goes in through the JSON object,
 * through setters on the public widgets, or as simulated key presses, and is then read back
 * through the widgets or get_values(). Range limits, defaults, trimming, row order and the result
 * codes of the two buttons are pinned here.
 */
#include "BatchSettingsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace measure;

namespace {

// Builds the saved settings a dialog is opened with. QJsonObject::insert replaces the value of a
// key it already holds, so with a repeated key the last member wins.
QJsonObject json(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    QJsonObject o;
    for (const auto& [k, v] : members)
        o.insert(k, v);
    return o;
}

TEST(BatchSettingsDialog, EmptySavedShowsTheDefaults)
{
    BatchSettingsDialog dialog(nullptr, {});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Batch Settings"));
    EXPECT_EQ(dialog.no_patches->value(), 101);
    EXPECT_EQ(dialog.ink_limit->text(), QStringLiteral("100.00"));
    // Eight text rows plus the patch count, ink limit and extension give the eleven form rows
    // checked below.
    ASSERT_EQ(dialog.fields.size(), 8);
    for (const auto& [key, edit] : dialog.fields)
        EXPECT_TRUE(edit->text().isEmpty()) << key.toStdString();
    EXPECT_EQ(dialog.extension->text(), QStringLiteral("dat"));
    // Compares the untouched dialog with a default-constructed BatchSettings, so the defaults of
    // the widgets and those of the struct have to be changed together.
    EXPECT_EQ(dialog.get_values(), BatchSettings{});

    // The rows and their labels, top to bottom.
    auto* form = dialog.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    QStringList labels;
    for (int row = 0; row < form->rowCount(); ++row)
        labels.append(qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text());
    EXPECT_EQ(labels, QStringList({"Number of patches:", "Ink limit:", "Printer:", "Speed (uni/bi):", "Resolution:",
                                   "Ink set:", "Paper:", "Measurement device:", "Transparency film:", "Developer:",
                                   "Output extension:"}));
    // The keys follow the order of the rows but not their labels: the "Speed (uni/bi):" row is
    // stored as Direction, "Transparency film:" as OHP. Renaming a label must leave the key alone,
    // or settings already saved no longer reach their field.
    QStringList keys;
    for (const auto& field : dialog.fields)
        keys.append(field.first);
    EXPECT_EQ(keys, QStringList({"Printer", "Direction", "Resolution", "Ink", "Paper", "Device", "OHP", "Developer"}));

    EXPECT_EQ(INPUT_FONT().pointSize(), 11);
    EXPECT_EQ(dialog.font().pointSize(), 11);
    // findChildren() searches recursively, so the line edits inside the two spin boxes are checked
    // along with the text fields.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        EXPECT_EQ(edit->font().pointSize(), 11);
}

TEST(BatchSettingsDialog, SavedValuesOutOfRangeShowTheNearestBound)
{
    // The bounds are 2 to 1000 patches and 0 to 1000 for the ink limit. 1e300 does not fit an int,
    // so the value has to be limited before it is narrowed. A number saved as a string is not
    // parsed: "51" shows the default 101.
    const struct {
        QJsonValue patches;
        QJsonValue limit;
        int shownPatches;
        QString shownLimit;
    } cases[] = {
        {1, -5, 2, QStringLiteral("0.00")},
        {1500, 2000.5, 1000, QStringLiteral("1000.00")},
        {51, 85.5, 51, QStringLiteral("85.50")},
        {1e300, 1e300, 1000, QStringLiteral("1000.00")},
        {QStringLiteral("51"), QStringLiteral("80"), 101, QStringLiteral("100.00")},  // wrong type: defaults
        {QJsonValue::Null, true, 101, QStringLiteral("100.00")},
    };
    for (const auto& c : cases) {
        BatchSettingsDialog dialog(nullptr, json({{"NoPatches", c.patches}, {"InkLimit", c.limit}}));
        EXPECT_EQ(dialog.no_patches->value(), c.shownPatches);
        EXPECT_EQ(dialog.ink_limit->text(), c.shownLimit);
    }
}

// A number typed outside a box's range arrives as the nearest value of the range, not as the
// shorter number that a refused keystroke would leave or the value the box had.
TEST(BatchSettingsDialog, ATypedNumberArrivesAsTheNearestValueTheBoxAllows)
{
    enum class Box { Patches, Limit };
    // Both expected numbers are compared in each row, so the box that was not typed into must
    // still hold its default, 101 or 100.
    const struct {
        Box box;
        const char* typed;
        bool enter;  // else the box is left for the extension field
        int patches;
        double limit;
        bool keypad = false;  // the keypad's Enter
    } cases[] = {
        {Box::Patches, "5000", true, 1000, 100},  // not 500
        {Box::Patches, "5000", true, 1000, 100, true},
        {Box::Patches, "1", false, 2, 100},       // not 101, the value it had
        {Box::Patches, "12.5", true, 13, 100},    // not 125
        {Box::Limit, "1500", true, 101, 1000},    // not 150
        {Box::Limit, "1500", true, 101, 1000, true},
        {Box::Limit, "-3", false, 101, 0},        // not 3
        {Box::Limit, "", true, 101, 100},         // no number: the value it had
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << (c.keypad ? " keypad Enter" : ""));
        BatchSettingsDialog dialog(nullptr, {});
        // Moving the focus needs an active window; without one, leaving the box would not end the
        // editing as it does for a user.
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QAbstractSpinBox* box = c.box == Box::Patches ? static_cast<QAbstractSpinBox*>(dialog.no_patches)
                                                      : static_cast<QAbstractSpinBox*>(dialog.ink_limit);
        box->setFocus();
        box->selectAll();
        // Empties the box first, so the typed text stands alone and the row with no text really
        // ends with an empty box.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, c.typed);
        // The text has to stand as typed while editing goes on, even "5000" in a box that ends at
        // 1000. Correction comes with Enter or the loss of focus.
        EXPECT_EQ(box->text(), c.typed);
        // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so handling
        // one of them does not cover the other.
        if (c.enter && c.keypad)
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        else if (c.enter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            dialog.extension->setFocus();
        const BatchSettings values = dialog.get_values();
        EXPECT_EQ(values.NoPatches, c.patches);
        EXPECT_EQ(values.InkLimit, c.limit);
    }
}

TEST(BatchSettingsDialog, SavedTextsUnknownKeysAndWrongTypes)
{
    // The number under Ink is not turned into the text "42" but leaves the field empty, and the
    // unknown key Colour must not disturb the known ones.
    BatchSettingsDialog dialog(nullptr, json({{"Printer", QStringLiteral("P 900")},
                                              {"Paper", QStringLiteral("Hahnemühle")},
                                              {"Ink", 42},
                                              {"Extension", QStringLiteral("csv")},
                                              {"Colour", QStringLiteral("blue")}}));
    const BatchSettings values = dialog.get_values();
    EXPECT_EQ(values.Printer, QStringLiteral("P 900"));
    EXPECT_EQ(values.Paper, QStringLiteral("Hahnemühle"));
    EXPECT_EQ(values.Ink, QString());
    EXPECT_EQ(values.Extension, QStringLiteral("csv"));
}

TEST(BatchSettingsDialog, GetValuesTrimsAndCleansTheExtension)
{
    BatchSettingsDialog dialog(nullptr, {});
    // Index 3 is Ink and index 0 Printer, by the key order pinned in the first test; a reordered
    // field list breaks these lines too.
    dialog.fields[3].second->setText(QStringLiteral("  matte 2  "));
    // Unicode blanks are trimmed at the ends, while the no-break space inside the name stays.
    dialog.fields[0].second->setText(QStringLiteral("\t\u00a0P\u00a0900\u3000"));
    dialog.no_patches->setValue(51);
    dialog.ink_limit->setValue(12.345678);
    const BatchSettings values = dialog.get_values();
    EXPECT_EQ(values.Ink, QStringLiteral("matte 2"));
    EXPECT_EQ(values.Printer, QStringLiteral("P\u00a0900"));
    EXPECT_EQ(values.NoPatches, 51);
    EXPECT_EQ(values.InkLimit, 12.35);

    // Blanks at both ends and leading dots go, a trailing dot and the letter case stay. If nothing
    // is left, as with "...", the extension falls back to "dat".
    const std::pair<const char*, const char*> endings[] = {
        {" .dat ", "dat"}, {"..csv", "csv"}, {"txt.", "txt."}, {"   ", "dat"}, {".", "dat"}, {"...", "dat"},
        {"", "dat"},       {"CSV", "CSV"},
    };
    for (const auto& [entered, returned] : endings) {
        dialog.extension->setText(QString::fromUtf8(entered));
        EXPECT_EQ(dialog.get_values().Extension, QString::fromUtf8(returned)) << entered;
    }
}

TEST(BatchSettingsDialog, OkAcceptsAndCancelRejects)
{
    for (const auto& [button, result] : {std::pair{QDialogButtonBox::Ok, QDialog::Accepted},
                                         std::pair{QDialogButtonBox::Cancel, QDialog::Rejected}}) {
        BatchSettingsDialog dialog(nullptr, {});
        // A new dialog's result is already 0, the value of Rejected. With -1 set first, the Cancel
        // check fails if the button does nothing.
        dialog.setResult(-1);
        dialog.findChild<QDialogButtonBox*>()->button(button)->click();
        EXPECT_EQ(dialog.result(), result);
    }
}

}  // namespace
