// What a digital negative's predictions give where the film holds no ink, reached as a
// printmaker reaches it: the shipped negative preset, its nodes moved, its gray inks changed.
#include "MainWindow.h"

#include "../reader/support.h"
#include "screens.h"
#include "user_input.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <QImage>

#include <cstdlib>

#include "prediction/ToneOrder.h"

namespace {

class FilmBlack : public WindowWithDialogs<ScriptedDialogs> {
protected:
    void negative(MainWindow& w)
    {
        dlg.openAnswers = {dir.filePath("set/negative.set")};
        const int index = w.selectModeBox->findText(QStringLiteral("Digital Negative"));
        ASSERT_GE(index, 0);
        w.selectModeBox->setCurrentIndex(index);
        Q_EMIT w.selectModeBox->activated(index);
        ASSERT_EQ(w.mode, "negative");
    }
    // "per channel map" with every GRAY box unticked, and the next change, which computes
    // curves without a gray ink.
    static void withoutGrayInk(MainWindow& w, const char* L_min)
    {
        choose(w.methodbox, QStringLiteral("per channel map"));
        for (Kanal* ch : w.ac)
            if (ch->gray)
                w.inkRow(ch->index).gray->click();
        enter(w.ELmin, QString::fromLatin1(L_min));
    }
    static void shown(MainWindow& w)
    {
        w.show();
        QTest::qWait(100);
    }
};

// The print of the bare film from the shipped negative calibration: the mean of the Lmin_N
// of the preset's gray inks K, LK and LLK, and of K and LK alone.
constexpr double kKLmin = 15.85708267016324, kLKLmin = 15.340754218646996, kLLKLmin = 15.457902382735458;
constexpr double kBlackOfThree = 15.551913090515233;  // (kKLmin + kLKLmin + kLLKLmin) / 3
constexpr double kBlackOfTwo = 15.598918444405118;    // (kKLmin + kLKLmin) / 2

// In "per channel map" LLK's and LK's left nodes moved to K 4 leave input levels 0 to 10
// (K 0 to 3.9) without any gray ink's weight. At each of them, not only at level 0, the
// film holds no ink: "L predict" for every ink type and the probabilistic prediction give the
// film's black there, and the tone order leaves all eleven unjudged and says why.
TEST_F(FilmBlack, EveryLevelWithoutInkPrintsTheFilmsBlack)
{
    MainWindow w;
    shown(w);
    negative(w);
    choose(w.methodbox, QStringLiteral("per channel map"));
    enter(w.sliders.at(QStringLiteral("left")).at(QStringLiteral("LLK_left"))->spin, QStringLiteral("4"));
    enter(w.sliders.at(QStringLiteral("left")).at(QStringLiteral("LK_left"))->spin, QStringLiteral("4"));
    ASSERT_EQ(w.gcs.size(), 3u);
    for (int j = 0; j <= 11; ++j) {
        double sum = 0;
        for (std::size_t i = 0; i < w.gcs.size(); ++i)
            sum += w.I(static_cast<Eigen::Index>(i), j);
        if (j <= 10)
            ASSERT_EQ(sum, 0.0) << j;
        else
            ASSERT_GT(sum, 0.0) << j;
    }

    for (const char* inkType : {"PK", "MK", "PK & MK"}) {
        SCOPED_TRACE(inkType);
        choose(w.PK_MK_Box, QString::fromLatin1(inkType));
        w.LpredFreeDesign->click();
        ASSERT_EQ(w.plotshown, "shown_plot_L_predict");
        for (int j = 0; j <= 10; ++j)
            EXPECT_NEAR(w.L_all[j], kBlackOfThree, 1e-9) << j;
        // From level 11 on the inks' blend: LLK's first trace of ink, a little above its Lmin_N.
        EXPECT_GT(w.L_all[11], kLLKLmin);
        EXPECT_NE(w.L_all[11], w.L_all[10]);
        EXPECT_GE(w.L_all.minCoeff(), kLKLmin);
    }
    QTest::qWait(100);
    saveGrab(w.canvas2, "L_predict_negative_without_ink_to_level_10");

    const prediction::ToneOrder order = w.judge_written_curves();
    ASSERT_TRUE(order.judged);
    EXPECT_EQ(order.undefinedLevels, 11);
    EXPECT_EQ(order.firstUndefined, 0);
    EXPECT_EQ(order.lastUndefined, 10);
    EXPECT_FALSE(order.notANumber);
    EXPECT_FALSE(order.outside);
    EXPECT_TRUE(prediction::orderHoldsText(w, order)
                    .endsWith(" No ink has weight at 11 input levels between 0 and 10, where the prediction is the "
                              "film's black; there the order is not judged."))
        << prediction::orderHoldsText(w, order).toStdString();

    w.LallExperimental->click();
    ASSERT_EQ(w.plotshown, "shown_plot_L_all_probabilistic");
    for (int j = 0; j <= 10; ++j)
        EXPECT_NEAR(w.L_all[j], kBlackOfThree, 1e-9) << j;
    EXPECT_GT(w.L_all[11], kBlackOfThree);
}

// With LLK no longer a gray ink ("Apply Channels" without its GRAY box), the film's black is
// the mean of K's and LK's Lmin_N alone, in both predictions.
TEST_F(FilmBlack, TheGrayInksInUseGiveTheFilmsBlack)
{
    MainWindow w;
    negative(w);
    w.inkRow(w.ch_LLK.index).gray->click();
    w.refresh_button->click();
    ASSERT_EQ(w.gcs.size(), 2u);
    for (std::size_t i = 0; i < w.gcs.size(); ++i)
        ASSERT_EQ(w.I(static_cast<Eigen::Index>(i), 0), 0.0);
    w.LpredFreeDesign->click();
    EXPECT_NEAR(w.L_all[0], kBlackOfTwo, 1e-9);
    w.LallExperimental->click();
    EXPECT_NEAR(w.L_all[0], kBlackOfTwo, 1e-9);
}

// In "per channel map" with every GRAY box unticked, the next change computes curves without a
// gray ink. On paper the probabilistic prediction needs none: it is drawn, from the paper white
// where no ink covers, and says nothing of a film.
TEST_F(FilmBlack, OnPaperWithoutGrayInkTheProbabilisticPredictionIsDrawn)
{
    MainWindow w;
    withoutGrayInk(w, "6.5");
    ASSERT_TRUE(w.gcs.empty());
    w.LallExperimental->click();
    ASSERT_EQ(w.plotshown, "shown_plot_L_all_probabilistic");
    EXPECT_EQ(w.ax2->lines().size(), 2u);  // target and total
    EXPECT_EQ(w.L_all[0], w.L_pap);
    const QString panel = w.messageBox->toPlainText() + w.pendingMessages.join(QLatin1Char('\n'));
    EXPECT_FALSE(panel.contains(QStringLiteral("bare film"))) << panel.toStdString();
}

// A negative in "per channel map" with every GRAY box unticked: no ink's model tells what the
// bare film prints, so neither prediction is drawn, and each says why and what to do, once.
TEST_F(FilmBlack, ANegativeWithoutGrayInkSaysWhyThereIsNoPrediction)
{
    MainWindow w;
    negative(w);
    withoutGrayInk(w, "16.0");
    ASSERT_TRUE(w.gcs.empty());
    for (QPushButton* button : {w.LpredFreeDesign.data(), w.LallExperimental.data()}) {
        button->click();
        EXPECT_TRUE(w.ax2->lines().empty());
    }
    const QString panel = w.messageBox->toPlainText() + w.pendingMessages.join(QLatin1Char('\n'));
    for (const char* plot : {"L predict", "L all (probabilistic)"})
        EXPECT_EQ(panel.count(QString::fromLatin1(plot) +
                              QStringLiteral(": no gray ink is in use, so no ink's model tells what the bare film "
                                             "prints, and there is no prediction. Give a channel the GRAY role in "
                                             "the Ink tab.")),
                  1)
            << plot << "\n" << panel.toStdString();
    QTest::qWait(50);
    saveGrab(w.canvas2, "L_all_probabilistic_negative_without_gray_ink");
}

// The pointer of an empty prediction frame to the message panel can be read on a negative's
// gray face as on paper's white one: its letters stand out in the middle of the plot.
TEST_F(FilmBlack, TheEmptyFramesPointerStandsOutOnANegative)
{
    MainWindow w;
    shown(w);
    negative(w);
    withoutGrayInk(w, "16.0");
    ASSERT_TRUE(w.gcs.empty());
    w.LpredFreeDesign->click();
    ASSERT_EQ(w.ax2->itemCount(), 1);
    QTest::qWait(100);
    const QImage grab = w.canvas2->grab().toImage();
    const QColor face = w.ax2->faceColor();
    // The middle of the axes, where the pointer is centred: pixels far from the face's gray.
    int standingOut = 0;
    for (int y = grab.height() * 45 / 100; y < grab.height() * 55 / 100; ++y)
        for (int x = grab.width() * 35 / 100; x < grab.width() * 65 / 100; ++x)
            if (std::abs(qGray(grab.pixel(x, y)) - qGray(face.rgb())) > 60)
                ++standingOut;
    EXPECT_GT(standingOut, 100);
    saveGrab(w.canvas2, "L_predict_negative_without_gray_ink");
}

}  // namespace
