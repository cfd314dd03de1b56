// Builds the user guide: runs the program offscreen on the shipped data, takes the
// guide's screenshots from it, and prints the guide's HTML source with those pictures to
// a PDF.
//
//   make_user_guide <guide.html> <resources folder> <output.pdf> [<folder for the PNGs>]
#include "Dialogs.h"
#include "guide_walk.h"
#include "paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <map>

namespace {

// Prints the reason to stderr and returns 1, so that main can end with `return fail(...)` and hand
// the value on as the exit status.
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
    QTemporaryDir screenConfig;
    // Runs before the QApplication is built, because Qt chooses its platform and screens in that
    // constructor. The temporary folder is declared before `app`, so it also outlives it.
    if (!guide::useGuideScreen(screenConfig))
        return fail(QStringLiteral("cannot prepare the screen"));
    QApplication app(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString resources = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);

    QString text;
    try {
        text = guide::readGuide(source);
    } catch (const std::exception& e) {
        return fail(QString::fromStdString(e.what()));
    }

    // The program runs as a development run in a folder of its own.
    QTemporaryDir data;
    if (!data.isValid() || !guide::copyShippedData(resources, data.path()))
        return fail(QStringLiteral("cannot prepare a data folder"));
    // Only two of the detected facts are replaced, and they must be set before the walk starts so
    // that the program finds the copied data folder instead of the user's own.
    PlatformFacts facts = detectPlatformFacts();
    facts.frozen = false;
    facts.devBaseDir = data.path();
    setPlatformFacts(facts);

    guide::Walk walk(data.path(), guide::plainText(text));
    // From here the program's dialogs are answered by an object inside `walk`. Both ways out of
    // the walk set the pointer back to null, since it would otherwise dangle once `walk` is
    // destroyed.
    setDialogs(&walk.answers);
    try {
        guide::walkThrough(walk);
    } catch (const std::exception& e) {
        setDialogs(nullptr);
        return fail(QString::fromStdString(e.what()));
    }
    setDialogs(nullptr);
    const std::map<QString, QImage>& shots = walk.shots;

    // Checked before any file is written, so a missing picture leaves an earlier PDF untouched.
    // Only the first missing name is reported.
    if (const QStringList missing = guide::missingPictures(text, shots); !missing.isEmpty())
        return fail(QStringLiteral("the guide shows screens/") + missing.first() + QStringLiteral(", which was not taken"));

    QTextDocument doc;
    doc.setDefaultStyleSheet(QStringLiteral(
        "body { font-family: 'DejaVu Sans'; font-size: 10pt; } h1 { font-size: 20pt; } h2 { font-size: 14pt; }"
        " h3 { font-size: 11pt; } td, th { padding: 3px; } .caption { font-size: 8.5pt; color: #444; }"));
    // Each picture is registered under the relative address the HTML uses, so a shot stored as
    // a.png answers to screens/a.png from memory and no image file is needed.
    for (const auto& [name, image] : shots)
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("screens/") + name), image);
    doc.setHtml(text);

    if (argc > 4) {
        QDir().mkpath(QString::fromLocal8Bit(argv[4]));
        for (const auto& [name, image] : shots)
            image.save(QDir(QString::fromLocal8Bit(argv[4])).filePath(name));
    }

    QDir().mkpath(QFileInfo(output).absolutePath());
    // The PDF is first written beside its destination, guide.pdf as guide.pdf.part, so a run that
    // stops while printing does not leave a half-written file under the final name.
    const QString partial = output + QStringLiteral(".part");
    {
        // The block destroys the writer before the rename, so that it no longer holds the partial
        // file.
        QPdfWriter pdf(partial);
        pdf.setTitle(QStringLiteral("Tonvera 3.2 user guide"));
        pdf.setCreator(QStringLiteral("Tonvera"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Millimeter));
        doc.print(&pdf);
    }
    // QFile::rename does not overwrite an existing file, so the old PDF has to go first. If the
    // old one cannot be removed, the rename fails too and the run ends with an error.
    QFile::remove(output);
    if (!QFile::rename(partial, output))
        return fail(QStringLiteral("cannot write ") + output);
    return 0;
}
