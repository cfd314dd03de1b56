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
#include "plotting/AuxPlots.h"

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
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>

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

// Answers the program's questions as the guide's walk through it needs: the test chart's
// linearization file and the folder of raw lightness files.
class GuideDialogs : public Dialogs {
public:
    QString linearization, rawFolder;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return linearization; }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return rawFolder; }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
};

// The pictures the guide shows, each by the name its source refers to.
std::map<QString, QImage> takeScreenshots(MainWindow& w, GuideDialogs& answers)
{
    std::map<QString, QImage> shots;
    shots[QStringLiteral("window.png")] = shot(&w);
    shots[QStringLiteral("inkplot.png")] = shot(w.canvas1);

    const std::pair<const char*, void (*)(PlotWindow&)> plots[] = {
        {"plot_calibration.png", plot_calibration},
        {"plot_correlation_scale.png", plot_correlation_scale},
        {"plot_calibration_error.png", plot_calibration_error},
        {"plot_L_predict.png", plot_L_predict},
        {"plot_L_all_probabilistic.png", plot_L_all_probabilistic},
        {"plot_ansatzfunctions.png", plot_ansatzfunctions},
    };
    for (const auto& [name, plot] : plots) {
        w.guarded([&w, plot] { plot(w); });
        shots[QLatin1String(name)] = shot(w.canvas2);
    }

    // A linearization from the shipped test chart, and the three plots that show it.
    w.CorrectionBox->setCurrentIndex(1);
    w.guarded([&w] { w.start_linearize(1); });
    const std::pair<const char*, void (*)(PlotWindow&)> linearization[] = {
        {"plot_K_shift.png", plot_K_shift},
        {"plot_linearized_L.png", plot_linearized_L},
        {"plot_linearized_ink.png", plot_linearized_ink},
    };
    for (const auto& [name, plot] : linearization) {
        w.guarded([&w, plot] { plot(w); });
        shots[QLatin1String(name)] = shot(w.canvas2);
    }
    shots[QStringLiteral("window_linearized.png")] = shot(&w);
    (void)answers;

    // The slider tabs with their sliders on view: free design, toner and gloss optimizer on,
    // a custom target.
    const int freeDesign = static_cast<int>(w.methods.indexOf(QStringLiteral("free design")));
    w.methodbox->setCurrentIndex(freeDesign);
    w.guarded([&w, freeDesign] { w.apply_method(freeDesign); });
    w.checkToner->setChecked(true);
    w.checkGloss->setChecked(true);
    w.Etarget->setCurrentIndex(2);
    w.guarded([&w] { w.update_target_spin(2); });
    const char* tabs[] = {"tab_ink.png", "tab_left.png", "tab_center.png", "tab_right.png",
                          "tab_amplitude.png", "tab_toner.png", "tab_gloss.png", "tab_target.png"};
    for (int i = 0; i < w.tab_widget->count() && i < 8; ++i) {
        w.tab_widget->setCurrentIndex(i);
        shots[QLatin1String(tabs[i])] = shot(w.tab_widget);
    }
    w.tab_widget->setCurrentIndex(5);
    shots[QStringLiteral("window_free_design.png")] = shot(&w);

    InputDialog_GO go(w.printerName, w.GOInks);
    go.show();
    shots[QStringLiteral("dialog_GO.png")] = shot(&go);
    measure::BatchSettingsDialog batch(nullptr, QJsonObject());
    batch.show();
    shots[QStringLiteral("dialog_batch.png")] = shot(&batch);
    return shots;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    {
        MainWindow w;
        w.show();
        settle(400); // the start's animated click and the fitting to the content
        shots = takeScreenshots(w, answers);
    }
    setDialogs(nullptr);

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
