// The user guide the build writes, and the window's "User Guide" button opening it.
#include "Dialogs.h"
#include "MainWindow.h"
#include "paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Stands in for the real dialogs, so a click on the guide button leaves a URL to check instead of
// starting a viewer.
class RecordingDialogs : public Dialogs {
public:
    QStringList urls, warnings;
    bool openUrl(const QUrl& url) override
    {
        urls << url.toString();
        // Reports success, so the window takes the guide as opened.
        return true;
    }
    void warning(QWidget*, const QString&, const QString& text) override { warnings << text; }
};

TEST(UserGuide, BuildWritesAPdfOfSeveralPagesWithThePicturesTheProgramTook)
{
    QFile pdf(QStringLiteral(TONVERA_GUIDE_PDF));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << TONVERA_GUIDE_PDF;
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // Latin-1 maps each byte to one character, so binary data can be searched. The final [^s]
    // leaves out the page tree: "/Type /Page" before a line break counts, "/Type /Pages" does not.
    const qsizetype pages = QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    EXPECT_GT(pages, 5);
    const qsizetype images = QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Subtype\\s*/Image")));
    EXPECT_GT(images, 10);
}

TEST(UserGuide, GuideButtonOpensTheBuiltGuide)
{
    RecordingDialogs dialogs;
    setDialogs(&dialogs);
    {
        // A development run: the program folder of the build holds the guide.
        MainWindow w;
        w.GuideButton->click();
    }
    // The seam points at a local object, so it is cleared before that goes out of scope, and after
    // the window is gone.
    setDialogs(nullptr);
    EXPECT_TRUE(dialogs.warnings.isEmpty()) << dialogs.warnings.join('\n').toStdString();
    // Stops here on any other count, because urls[0] is read next.
    ASSERT_EQ(dialogs.urls.size(), 1);
    EXPECT_EQ(QFileInfo(QUrl(dialogs.urls[0]).toLocalFile()).canonicalFilePath(),
              QFileInfo(QStringLiteral(TONVERA_GUIDE_PDF)).canonicalFilePath());
}

} // namespace
