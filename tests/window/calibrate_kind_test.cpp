// A calibration of the kind of measurement the mode needs, and no other: "Calibrate" refuses
// ramps in which the ink changes the print the other way than the mode's (the shipped paper
// ramps in a digital negative, film ramps on paper, a folder of both) and a fit that turns the
// wrong way, writing nothing; its dialog shows the fitted table whole; and a calibration file
// whose negative models are inverted is refused at "Load Calibration", changing nothing.
#include "MainWindow.h"
#include "formats.h"
#include "inkfit.h"
#include "screens.h"
#include "user_input.h"
#include "warning_free.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <map>

namespace {

// Cancels every choice without a scripted answer. With `shown` the fits are shown in the
// program's own message box, which `onShown` looks at and closes.
struct KindDialogs : WarningDialogs {
    bool shown = false;
    std::function<void(QMessageBox&)> onShown;
    void information(QWidget* parent, const QString& title, const QString& text) override
    {
        infos << text;
        if (!shown)
            return;
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            onShown(*box);
            box->accept();
        });
        Dialogs::information(parent, title, text);
    }
};

class CalibrateKind : public WarningFreeWindow<KindDialogs> {
protected:
    static QString panel(const MainWindow& w) { return w.messageBox->toPlainText(); }

    void negative(MainWindow& w)
    {
        dlg.openAnswers = {at("set/negative.set")};
        choose(w.selectModeBox, QStringLiteral("Digital Negative"));
        ASSERT_EQ(w.mode, "negative");
    }

    // A raw lightness file of 21 patches, K 0 to 100, with the lightness `L` gives.
    void ramp(const QString& folder, const QString& channel, const std::function<double(double)>& L)
    {
        QByteArray bytes = "# Channel: " + channel.toUtf8() + "\n";
        for (int i = 0; i <= 20; ++i) {
            const double K = 5.0 * i;
            bytes += QByteArray::number(K, 'f', 2) + '\t' + QByteArray::number(L(K), 'f', 2) + "\t0.50\t1.00\n";
        }
        QDir().mkpath(folder);
        writeText(QDir(folder).filePath(channel + ".dat"), bytes);
    }
    // The negative models of the shipped negative calibration, by channel.
    std::map<QString, std::array<double, 5>> filmModels() const
    {
        const QJsonObject channels =
            QJsonDocument::fromJson(readText(at("cal/R2880-gray8-negative.cal"))).object()["channels"].toObject();
        std::map<QString, std::array<double, 5>> models;
        for (auto it = channels.begin(); it != channels.end(); ++it) {
            const QJsonObject m = it.value().toObject();
            models[it.key()] = {m["A_N"].toDouble(), m["n_N"].toDouble(), m["gam_N"].toDouble(),
                                m["Lmin_N"].toDouble(), m["Lmax_N"].toDouble()};
        }
        return models;
    }
    // Film ramps, as measured through a negative printed with the shipped negative models.
    void filmRamps(const QString& folder, const QStringList& channels)
    {
        const auto models = filmModels();
        for (const QString& ch : channels)
            ramp(folder, ch, [&](double K) { return inkfit::negativeL(K, models.at(ch)); });
    }
    // What "Calibrate" on `folder` says in the panel, and whether it asked for a name.
    QString calibrate(MainWindow& w, const QString& folder)
    {
        const qsizetype before = panel(w).size();
        dlg.calls.clear();
        dlg.dirAnswers = {folder};
        dlg.saveAnswers = {at("cal/fitted.cal")};
        w.findChild<QPushButton*>(QStringLiteral("FitInk"))->click();
        return panel(w).mid(before).trimmed();
    }
    QStringList calFolder() const { return QDir(at("cal")).entryList(QDir::Files); }
};

// The shipped raw/ ramps are print on paper: K goes from L* 96.3 at no ink to 14.2 at full ink.
// In a digital negative "Calibrate" refuses them with one line; nothing is fitted, shown or
// written. On paper they fit as ever.
TEST_F(CalibrateKind, PaperRampsInADigitalNegativeAreRefused)
{
    MainWindow w;
    w.show();
    QTest::qWait(300);  // the window fits itself to the screen
    negative(w);
    const QStringList files = calFolder();
    const QString said = calibrate(w, at("raw"));
    EXPECT_EQ(said.toStdString(),
              QStringLiteral("ERROR: Cannot calibrate for a digital negative: the measurements in \"%1\" are of print "
                             "on paper, in which the ink darkens the print (K: L* 96.3 at 0 % ink, 14.2 at 100 %). A "
                             "digital negative is calibrated from measurements in which the ink lightens the print. "
                             "Switch MODE to \"Positive\" first to calibrate these. Nothing was written.")
                  .arg(at("raw"))
                  .toStdString());
    EXPECT_EQ(dlg.calls, QStringList{"dir"});  // neither the fits shown nor a name asked
    EXPECT_TRUE(dlg.infos.isEmpty());
    EXPECT_EQ(calFolder(), files);
    QTest::qWait(200);  // the queued redraws of the plots
    saveGrab(&w, "calibrate_paper_ramps_in_a_negative");

    dlg.openAnswers = {at("set/default.set")};
    choose(w.selectModeBox, QStringLiteral("Positive"));
    ASSERT_EQ(w.mode, "positive");
    EXPECT_TRUE(calibrate(w, at("raw")).endsWith("has been written."));
    EXPECT_TRUE(QFile::exists(at("cal/fitted.cal")));
}

// Ramps measured through a negative printed with the shipped negative models: on paper they are
// refused, naming their kind; in a digital negative they fit back to those models. A folder of
// both kinds fits neither mode. Each refusal writes nothing.
TEST_F(CalibrateKind, FilmRampsFitANegativeOnlyAndAFolderOfBothKindsNeither)
{
    const QString film = at("film"), mixed = at("mixed");
    filmRamps(film, {"K", "LK", "LLK"});
    filmRamps(mixed, {"LK", "LLK"});
    QFile::copy(at("raw/K.dat"), QDir(mixed).filePath("K.dat"));
    const QString mixedLine = QStringLiteral(
        "ERROR: Cannot calibrate: in the measurements in \"%1\" the ink darkens the print in K, as on paper, and "
        "lightens it in LK and LLK, as through a digital negative's film (K: L* 96.3 at 0 % ink, 14.2 at 100 %; "
        "LK: L* 15.3 at 0 % ink, 78.3 at 100 %). A calibration is fitted from measurements of one kind: for %2, "
        "measure %3 again or move their files out of the folder. Nothing was written.");
    const struct {
        bool negative;
        QString folder, said;  // said empty: fitted and written
    } cases[] = {
        {false, film,
         QStringLiteral("ERROR: Cannot calibrate for print on paper: the measurements in \"%1\" are of a digital "
                        "negative, in which the ink lightens the print (K: L* 15.9 at 0 % ink, 91.2 at 100 %). Print "
                        "on paper is calibrated from measurements in which the ink darkens the print. Switch MODE to "
                        "\"Digital Negative\" first to calibrate these. Nothing was written.")
             .arg(film)},
        {false, mixed, mixedLine.arg(mixed, "print on paper", "LK and LLK")},
        {true, mixed, mixedLine.arg(mixed, "a digital negative", "K")},
        {true, film, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + (c.negative ? " negative" : " positive"));
        MainWindow w;
        if (c.negative)
            negative(w);
        const QStringList files = calFolder();
        const QString said = calibrate(w, c.folder);
        if (!c.said.isEmpty()) {
            EXPECT_EQ(said.toStdString(), c.said.toStdString());
            EXPECT_EQ(dlg.calls, QStringList{"dir"});
            EXPECT_EQ(calFolder(), files);
            continue;
        }
        EXPECT_FALSE(said.contains("ERROR")) << said.toStdString();
        const tvfile::Calibration cal =
            tvfile::parseCalibration(readText(at("cal/fitted.cal")), at("cal/fitted.cal"), w);
        const auto models = filmModels();
        for (const char* ch : {"K", "LK", "LLK"}) {
            const auto& fitted = *cal.channels.at(static_cast<int>(w.allChannelNames.indexOf(ch))).negative;
            EXPECT_NEAR(fitted[3], models.at(ch)[3], 0.05) << ch;  // Lmin_N
            EXPECT_NEAR(fitted[4], models.at(ch)[4], 0.05) << ch;  // Lmax_N
        }
    }
}

// A ramp that changes the print by less than 2 L* tells neither way, and the others decide; where
// its own fit then turns the other way than the mode's, nothing is written. Here C's ramp sinks
// by 1 L* beside film ramps of K, LK and LLK in a digital negative, and rises by 1 L* from the
// paper white beside the shipped paper ramps on paper.
TEST_F(CalibrateKind, AFitThatTurnsTheWrongWayIsRefused)
{
    const QString film = at("film"), paper = at("paper");
    filmRamps(film, {"K", "LK", "LLK"});
    ramp(film, "C", [](double K) { return 40.0 - K / 100; });
    QDir().mkpath(paper);
    for (const char* ch : {"K", "LK", "LLK"})
        QFile::copy(at(QStringLiteral("raw/%1.dat").arg(ch)), QDir(paper).filePath(QStringLiteral("%1.dat").arg(ch)));
    ramp(paper, "C", [](double K) { return 96.3 + K / 100; });
    const struct {
        bool negative;
        QString folder;
        const char *fit, *rest;
    } cases[] = {
        {true, film, "ERROR: Cannot calibrate for a digital negative: the fit of C has more ink print darker (Lmin_N ",
         "the other way than through a negative's film: its ramp changes the print by -0.8 L* from its first fifth to "
         "its last, too little to tell which way the ink works (C: L* 40.0 at 0 % ink, 39.0 at 100 %). Measure C "
         "again, or move C.dat out of the folder. Nothing was written."},
        {false, paper, "ERROR: Cannot calibrate for print on paper: the fit of C has more ink print lighter (Linf ",
         "the other way than on paper: its ramp changes the print by 0.8 L* from its first fifth to its last, too "
         "little to tell which way the ink works (C: L* 96.3 at 0 % ink, 97.3 at 100 %). Measure C again, or move "
         "C.dat out of the folder. Nothing was written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        MainWindow w;
        if (c.negative)
            negative(w);
        const QStringList files = calFolder();
        const QString said = calibrate(w, c.folder);
        EXPECT_TRUE(said.startsWith(c.fit)) << said.toStdString();
        EXPECT_TRUE(said.endsWith(c.rest)) << said.toStdString();
        EXPECT_EQ(said.count("ERROR:"), 1);
        EXPECT_EQ(dlg.calls, QStringList{"dir"});
        EXPECT_EQ(calFolder(), files);
    }
}

// The fits in the program's own message box: every number of the table whole on one line, on
// the screen the window starts on. A negative's table is the wider one: five models a row.
TEST_F(CalibrateKind, TheFittedTableShowsEveryNumberWhole)
{
    filmRamps(at("film"), {"K", "C", "M", "Y", "LC", "LM", "LK", "LLK"});
    MainWindow w;
    negative(w);
    w.show();
    dlg.shown = true;
    int cells = 0;
    dlg.onShown = [&](QMessageBox& box) {
        saveGrab(&box, "calibrate_fitted_table");
        const QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        // Through the bare film the unprinted patches are the negative's black (the shipped film
        // inks' Lmin_N, 15.3 to 15.9), not the paper.
        EXPECT_TRUE(label->text().startsWith("<p>Fitted lightness models (print under the bare film L* 15.61):</p>"))
            << label->text().toStdString();
        // The label's text laid out as the label lays it out, at its width, and in half of it, as
        // a larger font or a smaller screen would leave it.
        for (const int width : {label->contentsRect().width(), label->contentsRect().width() / 2}) {
            SCOPED_TRACE(width);
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            doc.setTextWidth(width);
            ASSERT_GT(doc.size().height(), 0);  // laid out
            static const QRegularExpression number(QStringLiteral("^-?[0-9.]+(e-?[0-9]+)?$"));
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
                if (number.match(b.text()).hasMatch()) {
                    ++cells;
                    EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
                }
        }
    };
    EXPECT_TRUE(calibrate(w, at("film")).endsWith("has been written."));
    EXPECT_EQ(dlg.infos.size(), 1);
    EXPECT_EQ(cells, 2 * 8 * 7);  // eight inks: A_N, n_N, gam_N, Lmin_N, Lmax_N, rms and largest residual
}

// The shipped negative calibration with K's film model as "Calibrate" fitted it from the paper
// ramps before it refused them: inverted, Lmin_N 96.3 above Lmax_N 13.8. "Load Calibration"
// refuses it with a line that says so, and the models, ends, curves, reset copies, the field and
// the files written stay as they were.
TEST_F(CalibrateKind, AnInvertedNegativeCalibrationIsRefusedAndChangesNothing)
{
    QJsonObject cal = QJsonDocument::fromJson(readText(at("cal/R2880-gray8-negative.cal"))).object();
    QJsonObject channels = cal["channels"].toObject();
    QJsonObject K = channels["K"].toObject();
    K["Lmin_N"] = 96.3;
    K["Lmax_N"] = 13.8;
    channels["K"] = K;
    cal["channels"] = channels;
    writeText(at("cal/inverted.cal"), QJsonDocument(cal).toJson());

    MainWindow w;
    negative(w);
    const auto records = [&](const QString& name) {
        if (!w.checkLog->isChecked())
            w.checkLog->click();
        dlg.saveAnswers = {at("quad/" + name + ".quad")};
        w.Tonvera->click();
        QStringList lines = QString::fromUtf8(readText(at("quad/" + name + ".quad")) + readText(at("quad/" + name + ".log")))
                                .split('\n');
        lines.removeIf([](const QString& l) { return l.startsWith("Quad file: "); });
        QStringList state{w.CalibrationFile->text(), w.calibration_filename,
                          QString::number(w.L_min, 'g', 17), QString::number(w.L_pap, 'g', 17),
                          QString::number(w.L_min_ref, 'g', 17), QString::number(w.L_pap_ref, 'g', 17)};
        for (const Kanal* k : w.ac)
            for (double v : {k->A_N, k->n_N, k->gam_N, k->Lmin_N, k->Lmax_N, k->s, k->n, k->Linf, k->amount_ref.sum()})
                state << QString::number(v, 'g', 17);
        return state + lines;
    };
    const QStringList before = records("before");
    const qsizetype from = panel(w).size();
    dlg.openAnswers = {at("cal/inverted.cal")};
    w.SelectCalibrationButton->click();
    const QString said = panel(w).mid(from).trimmed();
    EXPECT_EQ(said.toStdString(),
              QStringLiteral("ERROR: Calibration file \"%1\": the model of a digital negative of K is inverted: Lmin_N "
                             "96.3 does not lie below Lmax_N 13.8, so more ink would print darker, as on paper, where a "
                             "negative's ink prints lighter. Such a model is fitted from measurements of print on "
                             "paper: fit the calibration again from measurements through the film, with MODE at "
                             "\"Digital Negative\".")
                  .arg(at("cal/inverted.cal"))
                  .toStdString());
    EXPECT_FALSE(said.contains("L_pap")) << said.toStdString();
    EXPECT_EQ(records("after"), before);
}

}  // namespace
