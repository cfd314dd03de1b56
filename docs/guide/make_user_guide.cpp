// Builds the user guide: runs the program offscreen on the shipped data, takes the
// guide's screenshots from it, and prints the guide's HTML source with those pictures to
// a PDF.
//
//   make_user_guide <guide.html> <resources folder> <output.pdf> [<folder for the PNGs>]
#include "MainWindow.h"
#include "paths.h"
#include "plotting/AuxPlots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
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

// The pictures the guide shows, each by the name its source refers to.
std::map<QString, QImage> takeScreenshots(MainWindow& w)
{
    std::map<QString, QImage> shots;
    shots[QStringLiteral("window.png")] = shot(&w);
    shots[QStringLiteral("inkplot.png")] = shot(w.canvas1);
    const std::pair<const char*, void (*)(PlotWindow&)> plots[] = {
        {"plot_ansatzfunctions.png", plot_ansatzfunctions},
        {"plot_calibration.png", plot_calibration},
        {"plot_correlation_scale.png", plot_correlation_scale},
        {"plot_L_predict.png", plot_L_predict},
        {"plot_L_all_probabilistic.png", plot_L_all_probabilistic},
    };
    for (const auto& [name, plot] : plots) {
        w.guarded([&w, plot] { plot(w); });
        shots[QLatin1String(name)] = shot(w.canvas2);
    }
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

    std::map<QString, QImage> shots;
    {
        MainWindow w;
        w.show();
        settle(400); // the start's animated click and the fitting to the content
        shots = takeScreenshots(w);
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
