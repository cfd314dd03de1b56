// Builds the user guide: runs the program offscreen on the shipped data, takes the
// guide's screenshots from it, and prints the guide's HTML source with those pictures to
// a PDF.
//
//   make_user_guide <guide.html> <resources folder> <output.pdf> [<folder for the PNGs>]
#include "BatchSettingsDialog.h"
#include "Dialogs.h"
#include "InputDialogGO.h"
#include "MainWindow.h"
#include "paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// Lets the event loop draw what is pending.
void settle(int ms = 50)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QImage shot(QWidget* widget)
{
    settle();
    return widget->grab().toImage();
}

// Answers the program's questions as the guide's walk through it needs: the preset to load,
// the test chart's linearization file and the folder of raw lightness files. A dialog of the program's own is
// photographed as it opens and then cancelled, so nothing is written.
class GuideDialogs : public Dialogs {
public:
    QString preset; // empty: the preset dialog is cancelled
    QString linearization, rawFolder;
    QImage lastDialog;
    QString proposedGOChannel;
    QString getOpenFileName(QWidget*, const QString& title, const QString&, const QString&) override
    {
        return title == QLatin1String("Load Preset") ? preset : linearization;
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return rawFolder; }
    // No message box belongs to the guide's walk: each one is a fault.
    QStringList boxes;
    void information(QWidget*, const QString& title, const QString& text) override { boxes << title + ": " + text; }
    void warning(QWidget*, const QString& title, const QString& text) override { boxes << title + ": " + text; }
    int exec(QDialog& dialog) override
    {
        if (const auto* go = qobject_cast<InputDialog_GO*>(&dialog))
            proposedGOChannel = go->first_input->currentText();
        dialog.show();
        lastDialog = shot(&dialog);
        dialog.hide();
        return QDialog::Rejected;
    }
};

// What the guide's pictures rely on went wrong: the guide is not written.
struct GuideFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The window must not have reported a failure while the guide's pictures were taken.
void checkNoError(const MainWindow& w, const char* step)
{
    if (w.messageBox && w.messageBox->toPlainText().contains(QStringLiteral("ERROR:")))
        throw GuideFault(std::string("the program reported an error (") + step + "): " +
                         w.messageBox->toPlainText().toStdString());
}

// The plot on view must be the one whose button is highlighted.
void checkHighlight(const MainWindow& w)
{
    const std::pair<QPushButton*, const char*> buttons[] = {
        {w.Calibration, "shown_plot_calibration"},
        {w.CorrelationScale, "shown_plot_correlation_scale"},
        {w.CalibrationError, "shown_plot_calibration_error"},
        {w.Transformation, "shown_plot_transformations"},
        {w.AnsatzFunctionsButton, "shown_plot_ansatzfunctions"},
        {w.LpredFreeDesign, "shown_plot_L_predict"},
        {w.LallExperimental, "shown_plot_L_all_probabilistic"},
        {w.LmapPerChannel, "shown_plot_Lmap_per_channel"},
        {w.KshiftSmoothing, "shown_plot_K_shift"},
        {w.LightnessCurves, "shown_plot_linearized_L"},
        {w.LinearizedInkCurves, "shown_plot_linearized_ink"},
        {w.LmapGlobalPigment, "shown_plot_Lmap_global_pigment"},
    };
    QStringList highlighted;
    QString plotOfHighlighted;
    for (const auto& [button, shownAs] : buttons)
        if (button->styleSheet().contains(QStringLiteral("darkslategrey"))) {
            highlighted << button->text();
            plotOfHighlighted = QLatin1String(shownAs);
        }
    if (highlighted.size() != 1 || plotOfHighlighted != w.plotshown)
        throw GuideFault("the plot on view is " + w.plotshown.toStdString() + " but the highlighted buttons are \"" +
                         highlighted.join(QStringLiteral("\", \"")).toStdString() + "\"");
}

// Presses a plot button the way a user does and checks that its plot is the one on view and
// its button the one highlighted, so the picture and the highlight agree.
void pressPlotButton(MainWindow& w, QPushButton* button, const char* shownAs)
{
    button->click();
    settle();
    if (w.plotshown != QLatin1String(shownAs))
        throw GuideFault(std::string("\"") + button->text().toStdString() + "\" shows " +
                         w.plotshown.toStdString() + ", not " + shownAs);
    checkHighlight(w);
    checkNoError(w, shownAs);
}

// A picture of the whole window, whose highlighted plot button names the plot on view.
QImage windowShot(MainWindow& w)
{
    settle();
    checkHighlight(w);
    return shot(&w);
}

// Chooses an item of a combo box the way a user does: the box's activated signal runs the
// handler.
void choose(QComboBox* box, const QString& item)
{
    const int index = box->findText(item);
    if (index < 0)
        throw GuideFault("no item \"" + item.toStdString() + "\" to choose");
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

void tick(QCheckBox* box)
{
    if (!box->isChecked())
        box->click();
}

// The pictures the guide shows, each by the name its source refers to.
std::map<QString, QImage> takeScreenshots(MainWindow& w, GuideDialogs& answers)
{
    std::map<QString, QImage> shots;
    // The start clicks "Ansatz functions" itself.
    if (w.plotshown != QLatin1String("shown_plot_ansatzfunctions"))
        throw GuideFault("the start shows " + w.plotshown.toStdString() + ", not the ansatz functions");
    checkNoError(w, "start");
    shots[QStringLiteral("window.png")] = windowShot(w);

    const struct {
        const char* file;
        QPushButton* button;
        const char* shownAs;
    } plots[] = {
        {"plot_calibration.png", w.Calibration, "shown_plot_calibration"},
        {"plot_correlation_scale.png", w.CorrelationScale, "shown_plot_correlation_scale"},
        {"plot_calibration_error.png", w.CalibrationError, "shown_plot_calibration_error"},
        {"plot_L_predict.png", w.LpredFreeDesign, "shown_plot_L_predict"},
        {"plot_L_all_probabilistic.png", w.LallExperimental, "shown_plot_L_all_probabilistic"},
        {"plot_ansatzfunctions.png", w.AnsatzFunctionsButton, "shown_plot_ansatzfunctions"},
    };
    for (const auto& p : plots) {
        pressPlotButton(w, p.button, p.shownAs);
        shots[QLatin1String(p.file)] = shot(w.canvas2);
    }

    // A linearization from the shipped test chart, and the three plots that show it.
    choose(w.CorrectionBox, QStringLiteral("linearization"));
    checkNoError(w, "linearization");
    if (w.messageBox->toPlainText().contains(QStringLiteral("WARNING:")))
        throw GuideFault("the shipped test print is warned about: " + w.messageBox->toPlainText().toStdString());
    const struct {
        const char* file;
        QPushButton* button;
        const char* shownAs;
    } linearization[] = {
        {"plot_K_shift.png", w.KshiftSmoothing, "shown_plot_K_shift"},
        {"plot_linearized_L.png", w.LightnessCurves, "shown_plot_linearized_L"},
        {"plot_linearized_ink.png", w.LinearizedInkCurves, "shown_plot_linearized_ink"},
    };
    for (const auto& p : linearization) {
        pressPlotButton(w, p.button, p.shownAs);
        shots[QLatin1String(p.file)] = shot(w.canvas2);
    }
    shots[QStringLiteral("window_linearized.png")] = windowShot(w);

    // The slider tabs with their sliders on view: free design, toner and gloss optimizer on,
    // a custom target.
    choose(w.methodbox, QStringLiteral("free design"));
    tick(w.checkToner);
    tick(w.checkGloss);
    choose(w.Etarget, QStringLiteral("custom"));
    checkNoError(w, "free design");
    const char* tabs[] = {"tab_ink.png", "tab_left.png", "tab_center.png", "tab_right.png",
                          "tab_amplitude.png", "tab_toner.png", "tab_gloss.png", "tab_target.png"};
    for (int i = 0; i < w.tab_widget->count() && i < 8; ++i) {
        w.tab_widget->setCurrentIndex(i);
        shots[QLatin1String(tabs[i])] = shot(w.tab_widget);
    }
    w.tab_widget->setCurrentIndex(5);
    shots[QStringLiteral("window_free_design.png")] = windowShot(w);
    shots[QStringLiteral("inkplot.png")] = shot(w.canvas1);

    // The gloss-optimizer dialog as "Make GO Quad" opens it.
    auto* goButton = w.findChild<QPushButton*>(QStringLiteral("GOQuadButton"));
    if (!goButton)
        throw GuideFault("no \"Make GO Quad\" button");
    answers.lastDialog = QImage();
    goButton->click();
    if (answers.lastDialog.isNull())
        throw GuideFault("\"Make GO Quad\" opened no dialog");
    shots[QStringLiteral("dialog_GO.png")] = answers.lastDialog;
    // The guide's example: the dialog proposes Y, the channel with the GLOSS role.
    if (!w.glossChannel || w.glossChannel->name != QLatin1String("Y") || answers.proposedGOChannel != QLatin1String("Y"))
        throw GuideFault("the gloss-optimizer example no longer holds: GLOSS on " +
                         (w.glossChannel ? w.glossChannel->name : QStringLiteral("none")).toStdString() +
                         ", proposed " + answers.proposedGOChannel.toStdString());
    checkNoError(w, "Make GO Quad");

    if (!answers.boxes.isEmpty())
        throw GuideFault("the program showed a message box: " + answers.boxes.join(QLatin1Char('\n')).toStdString());

    measure::BatchSettingsDialog batch(nullptr, QJsonObject());
    batch.show();
    shots[QStringLiteral("dialog_batch.png")] = shot(&batch);
    return shots;
}

// Every gray curve in quad steps, to tell whether anything changed.
std::vector<int> curveValues(const MainWindow& w)
{
    std::vector<int> out;
    for (const Kanal* ch : w.gcs)
        for (double v : ch->amount)
            out.push_back(static_cast<int>(std::lround(v * 655.35)));
    return out;
}

void checkMode(const MainWindow& w, const char* mode, const QString& preset, const char* step)
{
    if (w.mode != QLatin1String(mode) || w.selectModeBox->currentIndex() != (w.mode == QLatin1String("negative"))
        || QDir::cleanPath(w.presets_filename) != QDir::cleanPath(preset))
        throw GuideFault(std::string(step) + ": mode " + w.mode.toStdString() + ", mode box \"" +
                         w.selectModeBox->currentText().toStdString() + "\", preset " +
                         w.presets_filename.toStdString());
    checkNoError(w, step);
}

// Digital negatives as the guide tells them, in a window fresh from the start: a cancelled
// preset dialog puts the mode back and changes nothing, "Positive" with a positive preset
// stays positive, and the shipped negative preset picked after "Digital Negative" gives the
// pictures.
std::map<QString, QImage> takeNegativeScreenshots(MainWindow& w, GuideDialogs& answers, const QString& negativePreset)
{
    std::map<QString, QImage> shots;
    const QString startPreset = w.presets_filename;
    const std::vector<int> curvesBefore = curveValues(w);
    answers.preset.clear();
    choose(w.selectModeBox, QStringLiteral("Digital Negative"));
    checkMode(w, "positive", startPreset, "a cancelled preset dialog after \"Digital Negative\"");
    if (curveValues(w) != curvesBefore)
        throw GuideFault("a cancelled preset dialog after \"Digital Negative\" changed the curves");
    answers.preset = startPreset;
    choose(w.selectModeBox, QStringLiteral("Positive"));
    checkMode(w, "positive", startPreset, "back to positive");

    answers.preset = negativePreset;
    choose(w.selectModeBox, QStringLiteral("Digital Negative"));
    checkMode(w, "negative", negativePreset, "the negative preset");
    shots[QStringLiteral("window_negative.png")] = windowShot(w);
    shots[QStringLiteral("inkplot_negative.png")] = shot(w.canvas1);
    if (!answers.boxes.isEmpty())
        throw GuideFault("the program showed a message box: " + answers.boxes.join(QLatin1Char('\n')).toStdString());
    return shots;
}

// The guide quotes the message of a failed ansatz as the example data give it.
void checkInkLoadExample(MainWindow& w)
{
    w.E_inkload->setValue(50);
    const QString text = w.messageBox->toPlainText();
    const QString quoted = QStringLiteral("C: centre 84.5 lies above its right node 79.6 (the ink's density limit); "
                                          "lower the Ink Load.");
    if (!text.contains(QStringLiteral("ERROR: Cannot create the ansatz functions.")) || !text.contains(quoted)
        || text.count(quoted) != 1)
        throw GuideFault("the Ink Load example no longer holds: " + text.toStdString());
}

// The guide quotes the line of a black point darker than the black ink reaches.
void checkBlackPointExample(MainWindow& w)
{
    w.ELmin->setValue(1.0);
    const QString text = w.messageBox->toPlainText();
    const QString quoted = QStringLiteral("ERROR: L_min 1.0 is darker than the darkest black reaches (L* 5.4 at 100 % "
                                          "LK), so the curves would turn lighter again at the dark end; raise L_min "
                                          "to at least 5.4.");
    if (text.count(QStringLiteral("ERROR:")) != 1 || !text.contains(quoted))
        throw GuideFault("the L_min example no longer holds: " + text.toStdString());
}

// The guide quotes and shows the warning of one ink's ramp loaded as the linearization of the
// shipped preset; `guide` is the guide's text.
QImage linearizationWarningShot(MainWindow& w, GuideDialogs& answers, const QString& ramp, const QString& guide)
{
    answers.linearization = ramp;
    choose(w.CorrectionBox, QStringLiteral("linearization"));
    checkNoError(w, "the linearization warning");
    const QString text = w.messageBox->toPlainText();
    const QString quoted = QStringLiteral(
        "WARNING: The linearization file \"LK.dat\" departs from the target by 55.1 L* at the 30 % patch (patch 7 of 21: "
        "measured L* 14.0, target L* 69.1): this file does not look like a test print of the current curves; the "
        "correction will move ink by up to 125 levels.");
    if (text.count(QStringLiteral("WARNING:")) != 1 || !text.contains(quoted))
        throw GuideFault("the linearization warning example no longer holds: " + text.toStdString());
    if (!guide.contains(quoted))
        throw GuideFault("the guide does not quote the linearization warning as the program gives it");
    return shot(w.messageBox);
}

bool copyShippedData(const QString& resources, const QString& to)
{
    for (const QString& name : QDir(resources).entryList(QDir::Files))
        if (!QFile::copy(QDir(resources).filePath(name), QDir(to).filePath(name)))
            return false;
    for (const char* sub : {"set", "cal", "lin", "raw", "quad"}) {
        const QDir from(QDir(resources).filePath(QLatin1String(sub)));
        const QDir target(QDir(to).filePath(QLatin1String(sub)));
        if (!QDir().mkpath(target.path()))
            return false;
        for (const QString& name : from.entryList(QDir::Files))
            if (!QFile::copy(from.filePath(name), target.filePath(name)))
                return false;
    }
    return true;
}

int fail(const QString& why)
{
    std::fprintf(stderr, "make_user_guide: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return fail(QStringLiteral("usage: make_user_guide <guide.html> <resources> <output.pdf> [<png folder>]"));
    // A screen large enough for the whole window: the window fits itself into the screen it
    // opens on, and the offscreen platform's own screen is small.
    QTemporaryDir screenConfig;
    QFile config(screenConfig.filePath(QStringLiteral("screen.json")));
    if (!screenConfig.isValid() || !config.open(QIODevice::WriteOnly)
        || config.write(R"({"screens": [{"name": "guide", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return fail(QStringLiteral("cannot prepare the screen"));
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString resources = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);

    QFile html(source);
    if (!html.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + source);
    const QString text = QString::fromUtf8(html.readAll());

    // The program runs as a development run in a folder of its own.
    QTemporaryDir data;
    if (!data.isValid() || !copyShippedData(resources, data.path()))
        return fail(QStringLiteral("cannot prepare a data folder"));
    PlatformFacts facts = detectPlatformFacts();
    facts.frozen = false;
    facts.devBaseDir = data.path();
    setPlatformFacts(facts);

    GuideDialogs answers;
    answers.linearization = QDir(data.path()).filePath(QStringLiteral("lin/R2880-gray8-linear.dat"));
    answers.rawFolder = QDir(data.path()).filePath(QStringLiteral("raw"));
    setDialogs(&answers);
    std::map<QString, QImage> shots;
    try {
        {
            MainWindow w;
            w.show();
            settle(400); // the start's animated click and the fitting to the content
            shots = takeScreenshots(w, answers);
        }
        MainWindow w;
        w.show();
        settle(400);
        shots.merge(takeNegativeScreenshots(w, answers, QDir(data.path()).filePath(QStringLiteral("set/negative.set"))));
        {
            QTextDocument guide;
            guide.setHtml(text);
            MainWindow warned;
            warned.show();
            settle(400);
            shots[QStringLiteral("messages_linearization_warning.png")] = linearizationWarningShot(
                warned, answers, QDir(data.path()).filePath(QStringLiteral("raw/LK.dat")),
                guide.toPlainText().simplified());
        }
        MainWindow fresh;
        checkInkLoadExample(fresh);
        MainWindow another;
        checkBlackPointExample(another);
    } catch (const std::exception& e) {
        setDialogs(nullptr);
        return fail(QString::fromStdString(e.what()));
    }
    setDialogs(nullptr);

    // A picture the source names but the run did not take would print as an empty frame.
    const QRegularExpression picture(QStringLiteral("src=\"screens/([^\"]+)\""));
    for (auto it = picture.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!shots.count(name))
            return fail(QStringLiteral("the guide shows screens/") + name + QStringLiteral(", which was not taken"));
    }

    QTextDocument doc;
    doc.setDefaultStyleSheet(QStringLiteral(
        "body { font-family: 'DejaVu Sans'; font-size: 10pt; } h1 { font-size: 20pt; } h2 { font-size: 14pt; }"
        " h3 { font-size: 11pt; } td, th { padding: 3px; } .caption { font-size: 8.5pt; color: #444; }"));
    for (const auto& [name, image] : shots)
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("screens/") + name), image);
    doc.setHtml(text);

    if (argc > 4) {
        QDir().mkpath(QString::fromLocal8Bit(argv[4]));
        for (const auto& [name, image] : shots)
            image.save(QDir(QString::fromLocal8Bit(argv[4])).filePath(name));
    }

    QDir().mkpath(QFileInfo(output).absolutePath());
    const QString partial = output + QStringLiteral(".part");
    {
        QPdfWriter pdf(partial);
        pdf.setTitle(QStringLiteral("Tonvera 3.2 user guide"));
        pdf.setCreator(QStringLiteral("Tonvera"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Millimeter));
        doc.print(&pdf);
    }
    QFile::remove(output);
    if (!QFile::rename(partial, output))
        return fail(QStringLiteral("cannot write ") + output);
    return 0;
}
