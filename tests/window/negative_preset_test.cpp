// Digital negatives from the shipped starter data: choosing "Digital Negative" and picking
// the negative preset gives curves a negative can be printed with.
#include "MainWindow.h"

#include "../reader/support.h"
#include "formats.h"
#include "prediction/ToneOrder.h"
#include "screens.h"
#include "user_input.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <cmath>

namespace {

class DigitalNegative : public WindowWithDialogs<ScriptedDialogs> {
protected:

    // What the user does: picks a mode in the mode box; the preset dialog opens.
    static void chooseMode(MainWindow& w, const QString& mode)
    {
        const int index = w.selectModeBox->findText(mode);
        ASSERT_GE(index, 0) << mode.toStdString();
        w.selectModeBox->setCurrentIndex(index);
        Q_EMIT w.selectModeBox->activated(index);
    }
    static void chooseDigitalNegative(MainWindow& w) { chooseMode(w, QStringLiteral("Digital Negative")); }

    // The line of ax2 drawn with `label`; null where none is.
    static const plotlayer::Line* drawn(const MainWindow& w, const QString& label)
    {
        for (const plotlayer::Line* l : w.ax2->lines())
            if (l->label() == label)
                return l;
        return nullptr;
    }
};

// What the negative prints where it holds no ink, from the shipped negative calibration:
// the mean of the Lmin_N of the preset's gray inks K, LK and LLK,
// (15.85708267016324 + 15.340754218646996 + 15.457902382735458) / 3.
constexpr double kFilmBlack = 15.551913090515231;
constexpr double kLowestLmin = 15.340754218646996;   // LK
constexpr double kHighestLmin = 15.85708267016324;   // K

// The shipped negative preset's predicted print starts where the film holds no ink: at the
// film's black beside the target's 15.9, in "L predict" for every ink type and in the
// probabilistic prediction, not at L* 0; and the tone order still leaves that level unjudged.
TEST_F(DigitalNegative, ThePredictedPrintStartsAtTheFilmsBlack)
{
    MainWindow w;
    w.show();
    QTest::qWait(100);
    dlg.openAnswers = {dir.filePath("set/negative.set")};
    chooseDigitalNegative(w);
    ASSERT_EQ(w.mode, "negative");
    ASSERT_EQ(w.gcs.size(), 3u);
    // Nothing weighs at level 0: the negative holds no ink there.
    for (std::size_t i = 0; i < w.gcs.size(); ++i)
        ASSERT_EQ(w.I(static_cast<Eigen::Index>(i), 0), 0.0) << w.gcs[i]->name.toStdString();

    w.LpredFreeDesign->click();
    ASSERT_EQ(w.plotshown, "shown_plot_L_predict");
    EXPECT_NEAR(w.L_all[0], kFilmBlack, 1e-9);
    EXPECT_GE(w.L_all[0], kLowestLmin);
    EXPECT_LE(w.L_all[0], kHighestLmin);
    const plotlayer::Line* total = drawn(w, QStringLiteral("L total"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->yData().front(), w.L_all[0]);
    // No drop at the dark end: the predicted print lies within a few tenths of the target's
    // black point there (15.9, K's Lmin_N rounded up) and nowhere below the lowest Lmin_N.
    EXPECT_NEAR(w.L_all[0], w.L_tar[0], 0.5);
    EXPECT_GE(w.L_all.minCoeff(), kLowestLmin);
    QTest::qWait(100);
    saveGrab(w.canvas2, "L_predict_negative_preset");

    // The tone order: the level without ink stays unjudged, and nothing leaves the range.
    const prediction::ToneOrder order = w.judge_written_curves();
    ASSERT_TRUE(order.judged);
    EXPECT_EQ(order.L[0], w.L_all[0]);
    EXPECT_EQ(order.undefinedLevels, 1);
    EXPECT_EQ(order.firstUndefined, 0);
    EXPECT_FALSE(order.outside);
    EXPECT_FALSE(order.reversal);
    const QString panel = w.messageBox->toPlainText() + w.pendingMessages.join(QLatin1Char('\n'));
    EXPECT_FALSE(panel.contains("Prediction out of range")) << panel.toStdString();
    EXPECT_FALSE(panel.contains("Predicted tone reversal")) << panel.toStdString();

    // The negative model serves every ink type: the prediction on view follows the choice.
    for (const char* inkType : {"MK", "PK & MK", "PK"}) {
        SCOPED_TRACE(inkType);
        choose(w.PK_MK_Box, QString::fromLatin1(inkType));
        ASSERT_EQ(w.inkType, inkType);
        w.LpredFreeDesign->click();
        ASSERT_EQ(w.plotshown, "shown_plot_L_predict");
        EXPECT_NEAR(w.L_all[0], kFilmBlack, 1e-9);
        ASSERT_TRUE(drawn(w, QStringLiteral("L total")));
        EXPECT_EQ(drawn(w, QStringLiteral("L total"))->yData().front(), w.L_all[0]);
    }

    // The probabilistic prediction rises from the same film black: no ink of the printer
    // covers at level 0, and elsewhere L = black + (L_pap - black)(1 - product of (1 - P)),
    // P = (1 - exp(-A_N (a/100)^n_N))^gam_N of each ink in use (the others lay no ink).
    w.LallExperimental->click();
    ASSERT_EQ(w.plotshown, "shown_plot_L_all_probabilistic");
    EXPECT_NEAR(w.L_all[0], kFilmBlack, 1e-9);
    for (int j : {40, 128, 255}) {
        double none = 1;
        for (const Kanal* ch : {&w.ch_K, &w.ch_LK, &w.ch_LLK})
            none *= 1 - std::pow(1 - std::exp(-ch->A_N * std::pow(ch->amount[j] / 100, ch->n_N)), ch->gam_N);
        EXPECT_NEAR(w.L_all[j], kFilmBlack + (w.L_pap - kFilmBlack) * (1 - none), 1e-9) << j;
    }
}

// On paper the level without ink prints the paper white, in both predictions.
TEST_F(DigitalNegative, OnPaperTheUnprintedLevelIsThePaperWhite)
{
    MainWindow w;
    ASSERT_EQ(w.mode, "positive");
    for (QPushButton* button : {w.LpredFreeDesign.data(), w.LallExperimental.data()}) {
        SCOPED_TRACE(button->text().toStdString());
        button->click();
        EXPECT_EQ(w.L_all[0], w.L_pap);
    }
}

TEST_F(DigitalNegative, ShippedPresetGivesFiniteCurvesBelowFullInk)
{
    MainWindow w;
    const QString preset = dir.filePath("set/negative.set");
    ASSERT_TRUE(QFile::exists(preset)) << "the negative preset is not shipped";
    ASSERT_TRUE(QFile::exists(dir.filePath("cal/R2880-gray8-negative.cal"))) << "its calibration is not shipped";
    dlg.openAnswers = {preset};
    chooseDigitalNegative(w);

    EXPECT_EQ(dlg.calls, QStringList{"open"});
    EXPECT_EQ(w.mode, "negative");
    EXPECT_EQ(w.selectModeBox->currentIndex(), 1);
    EXPECT_EQ(QDir::cleanPath(w.presets_filename), QDir::cleanPath(preset));
    EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR")) << w.messageBox->toPlainText().toStdString();

    // The black and the two grays of the preset, each a finite curve that lays ink somewhere
    // and stays below full ink over most of the tone range.
    QStringList grays;
    for (const Kanal* ch : w.gcs)
        grays << ch->name;
    grays.sort();
    EXPECT_EQ(grays, (QStringList{"K", "LK", "LLK"}));
    for (const Kanal* ch : w.gcs) {
        SCOPED_TRACE(ch->name.toStdString());
        ASSERT_TRUE(ch->hasAmount);
        int below = 0;
        for (double a : ch->amount) {
            ASSERT_TRUE(std::isfinite(a));
            below += a < 100;
        }
        EXPECT_GE(below, 240);
        EXPECT_GT(ch->amount.maxCoeff(), 5.0);
    }
    // A negative blocks light where the print is light: no ink under the print's black,
    // the most under its paper white. The paper white 90.3 lies below what K prints at full
    // ink (91.2), so the white takes K alone, short of full ink: K's negative model inverted
    // at 90.3 gives 100 (-ln(1 - 0.97309^(1/1.04947)) / 4.24676)^(1/1.06066) = 86.968 %.
    EXPECT_EQ(w.ink_amount_all[0], 0.0);
    EXPECT_EQ(w.ink_amount_all.maxCoeff(), w.ink_amount_all[255]);
    EXPECT_NEAR(w.ch_K.amount[255], 86.968, 0.001);
    EXPECT_EQ(w.ink_amount_all[255], w.ch_K.amount[255]);

    // Its quad file is written as the window shows it.
    const QString quad = dir.filePath("quad/negative.quad");
    dlg.saveAnswers = {quad};
    w.Tonvera->click();
    EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR")) << w.messageBox->toPlainText().toStdString();
    QFile f(quad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("# Mode: negative\n"));
    const tvfile::QuadFile q = tvfile::parseQuad(bytes, quad, w);
    ASSERT_EQ(q.names.indexOf("K"), 0);
    for (int k : {0, 128, 255})
        EXPECT_EQ(q.curves[0][static_cast<size_t>(k)], tvfile::quadValue(w.ch_K.amount[k])) << k;

    w.AnsatzFunctionsButton->click();
    w.show();
    QTest::qWait(100);
    saveGrab(&w, "window_digital_negative");
}

// A preset made for the other mode than the one chosen brings its own: the panel says so, and
// the mode box shows the preset's mode.
TEST_F(DigitalNegative, AModeThatFollowsThePresetIsNamed)
{
    const QString positiveLine = QStringLiteral(
        "Mode: The preset \"set/default.set\" is a positive preset, so the mode is now \"Positive\", as the preset "
        "says. For \"Digital Negative\", choose it again and load a negative preset.");
    const QString negativeLine = QStringLiteral(
        "Mode: The preset \"set/negative.set\" is a negative preset, so the mode is now \"Digital Negative\", as the "
        "preset says. For \"Positive\", choose it again and load a positive preset.");
    const struct {
        const char* name;
        const char* startPreset;  // loaded in "Digital Negative" first, if any
        const char* chosen;
        const char* preset;
        const char* mode;     // the mode after the load
        const char* boxText;  // and the box
        QString line;         // empty: the load adds no mode line
    } cases[] = {
        {"Digital Negative, then the positive default", nullptr, "Digital Negative", "set/default.set", "positive",
         "Positive", positiveLine},
        {"Positive, then the negative preset", "set/negative.set", "Positive", "set/negative.set", "negative",
         "Digital Negative", negativeLine},
        {"Digital Negative with the negative preset", nullptr, "Digital Negative", "set/negative.set", "negative",
         "Digital Negative", {}},
        {"Positive with the positive default", nullptr, "Positive", "set/default.set", "positive", "Positive", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        if (c.startPreset) {
            dlg.openAnswers = {dir.filePath(c.startPreset)};
            chooseDigitalNegative(w);
            ASSERT_EQ(w.mode, "negative");
        }
        const qsizetype before = w.messageBox->toPlainText().size();
        dlg.openAnswers = {dir.filePath(c.preset)};
        chooseMode(w, c.chosen);
        const QString added = w.messageBox->toPlainText().mid(before);
        EXPECT_EQ(w.mode, c.mode);
        EXPECT_EQ(w.selectModeBox->currentText(), c.boxText);
        EXPECT_EQ(w.selectModeBox->styleSheet().contains("background-color:rgb(0,0,0)"),
                  w.mode == QLatin1String("negative"));
        EXPECT_FALSE(added.contains("ERROR")) << added.toStdString();
        if (c.line.isEmpty()) {
            EXPECT_FALSE(added.contains("Mode:")) << added.toStdString();
        } else {
            EXPECT_EQ(added.count("Mode:"), 1) << added.toStdString();
            EXPECT_TRUE(added.contains(c.line)) << added.toStdString();
        }
        if (&c == cases) {
            w.show();
            QTest::qWait(100);
            saveGrab(&w, "window_mode_follows_the_preset");
            saveGrab(w.messageBox, "messages_mode_follows_the_preset");
        }
    }
}

// "Load" of a preset of the other mode turns the mode over, and says so.
TEST_F(DigitalNegative, LoadOfAPresetOfTheOtherModeNamesTheMode)
{
    const struct {
        const char* preset;
        const char* mode;
        QString line;  // empty: no mode line
    } cases[] = {
        {"set/negative.set", "Digital Negative",
         "Mode: The preset \"set/negative.set\" is a negative preset, so the mode is now \"Digital Negative\", as the "
         "preset says."},
        {"set/default.set", "Positive",
         "Mode: The preset \"set/default.set\" is a positive preset, so the mode is now \"Positive\", as the preset "
         "says."},
        {"set/default.set", "Positive", {}},
    };
    MainWindow w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        const qsizetype before = w.messageBox->toPlainText().size();
        dlg.openAnswers = {dir.filePath(c.preset)};
        w.LoadPresetsButton->click();
        const QString added = w.messageBox->toPlainText().mid(before);
        EXPECT_EQ(w.selectModeBox->currentText(), c.mode);
        EXPECT_EQ(added.count("Mode:"), c.line.isEmpty() ? 0 : 1) << added.toStdString();
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(added.contains(c.line + "\n") || added.endsWith(c.line)) << added.toStdString();
            EXPECT_FALSE(added.contains("choose it again")) << added.toStdString();
        }
    }
}

}  // namespace
