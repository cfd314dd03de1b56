#include "MainWindow.h"
#include "StartProgram.h"
#include "ToolTipFilter.h"
#include "paths.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

TEST(ToolTipFilter, EatsOnlyToolTipsWhileOff)
{
    struct Case {
        bool constructedWith;
        QEvent::Type type;
        bool eaten;
    };
    const Case cases[] = {
        {true, QEvent::ToolTip, true},
        {true, QEvent::ToolTipChange, false},
        {true, QEvent::StatusTip, false},
        {true, QEvent::MouseMove, false},
        {false, QEvent::ToolTip, false},
        {false, QEvent::StatusTip, false},
    };
    for (const Case& c : cases) {
        ToolTipFilter filter(c.constructedWith);
        EXPECT_EQ(filter.enabled, !c.constructedWith);
        QEvent event(c.type);
        EXPECT_EQ(filter.eventFilter(nullptr, &event), c.eaten) << c.type;
    }
    ToolTipFilter on(true);
    on.enabled = true;
    QEvent tip(QEvent::ToolTip);
    EXPECT_FALSE(on.eventFilter(nullptr, &tip));
}

TEST(WindowShell, FirstSizeKeepsClearOfTheScreenEdges)
{
    struct Case {
        QSize current, available, expected;
    };
    const Case cases[] = {
        {{2000, 1500}, {1920, 1080}, {1880, 1000}},
        {{800, 1500}, {1920, 1080}, {800, 1000}},
        {{2000, 600}, {1920, 1080}, {1880, 600}},
        {{640, 480}, {1920, 1080}, {640, 480}},
        {{1880, 1000}, {1920, 1080}, {1880, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstWindowSize(c.current, c.available), c.expected);
}

TEST(WindowShell, TonerAndGlossPickTakesTheLastFlaggedRecord)
{
    struct Case {
        std::vector<QString> toners, glosses;
        QString toner, gloss;
    };
    const Case cases[] = {
        {{"C", "LK"}, {"M", "Y"}, "LK", "Y"},
        {{"MK"}, {"MK"}, "MK", "MK"},  // one record, both roles
        {{}, {}, "LLK", "Y"},          // nothing flagged: the earlier records stay
        {{"K"}, {}, "K", "Y"},
    };
    for (const Case& c : cases) {
        WorkingState w;
        for (Kanal* ch : w.ac)
            ch->toner = ch->gloss = false;
        for (const QString& n : c.toners)
            w.channel(n)->toner = true;
        for (const QString& n : c.glosses)
            w.channel(n)->gloss = true;
        pick_toner_and_gloss(w);
        EXPECT_EQ(w.tonerChannel->name, c.toner);
        EXPECT_EQ(w.glossChannel->name, c.gloss);
    }
}

TEST_F(WindowInDataFolder, ConstructionSetsTitleFoldersAndPreset)
{
    MainWindow w;
    EXPECT_EQ(w.windowTitle(), "Tonvera 3.2");
    EXPECT_EQ(w.data_dir, dir.path());
    EXPECT_EQ(w.user_root, w.data_dir);
    for (const QString& sub : {w.set_dir, w.cal_dir, w.lin_dir, w.raw_dir, w.quad_dir})
        EXPECT_TRUE(QFileInfo(sub).isDir()) << sub.toStdString();
    EXPECT_EQ(w.RelPathDefault, "set/default.set");
    EXPECT_EQ(w.presets_filename, dir.filePath("set/default.set"));
    EXPECT_FALSE(w.plotquad);
    EXPECT_FALSE(w.method.isEmpty());
    EXPECT_FALSE(w.printerChannels.empty());
    ASSERT_TRUE(w.content_widget && w.scroll_area && w.messageBox);
    EXPECT_EQ(w.centralWidget(), w.scroll_area.data());
}

// Without its default preset the program still starts, on the built-in starter preset.
TEST_F(WindowInDataFolder, MissingDefaultPresetStartsOnTheStarterPreset)
{
    QFile::remove(dir.filePath("set/default.set"));
    MainWindow w;
    EXPECT_TRUE(w.messageBox->toPlainText().contains("could not be used: Cannot open"))
        << w.messageBox->toPlainText().toStdString();
    EXPECT_FALSE(w.printerChannels.empty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("set/default.set")));
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An installed build seeds the user's folders from the shipped data at its first start:
// the calibration that the Calibration field names is there, and so are the sample
// calibration, linearization, raw and quad files. A second start copies nothing over what
// the user changed or removed.
TEST(InstalledBuild, FirstStartSeedsTheUserFoldersWithTheShippedData)
{
    QTemporaryDir home;
    const QString shipped = QStringLiteral(TONVERA_RESOURCES);
    installedBuildWithHome(home.path(), shipped);
    const QDir data(home.filePath(".local/share/Tonvera"));
    {
        MainWindow w;
        EXPECT_EQ(w.data_dir, data.path());
        EXPECT_EQ(w.presets_filename, QDir(w.set_dir).filePath("default.set"));
        EXPECT_FALSE(w.printerChannels.empty());
        const QString shown = w.CalibrationFile->text();
        EXPECT_TRUE(shown.startsWith("cal/")) << shown.toStdString();
        EXPECT_TRUE(QFileInfo(data.filePath(shown)).isFile()) << shown.toStdString();
        EXPECT_EQ(QFileInfo(w.calibration_filename).canonicalFilePath(),
                  QFileInfo(data.filePath(shown)).canonicalFilePath());
    }
    int files = 0;
    for (const QString sub : {"set", "cal", "lin", "raw", "quad"}) {
        const QDir from(QDir(shipped).filePath(sub));
        EXPECT_FALSE(from.entryList(QDir::Files).isEmpty()) << sub.toStdString();
        for (const QString& name : from.entryList(QDir::Files)) {
            EXPECT_EQ(contentOf(data.filePath(sub + "/" + name)), contentOf(from.filePath(name))) << name.toStdString();
            ++files;
        }
        EXPECT_EQ(contentOf(data.filePath("." + sub + "_version")), "3.2");
    }
    EXPECT_GE(files, 12);

    // The user edits one sample and removes another; the next start keeps both choices.
    const QString quad = QDir(data.filePath("quad")).entryList(QDir::Files).value(0);
    const QString lin = QDir(data.filePath("lin")).entryList(QDir::Files).value(0);
    ASSERT_FALSE(quad.isEmpty() || lin.isEmpty());
    {
        QFile f(data.filePath("quad/" + quad));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("the user's own curves");
    }
    ASSERT_TRUE(QFile::remove(data.filePath("lin/" + lin)));
    {
        MainWindow again;
        EXPECT_FALSE(again.printerChannels.empty());
    }
    EXPECT_EQ(contentOf(data.filePath("quad/" + quad)), "the user's own curves");
    EXPECT_FALSE(QFileInfo::exists(data.filePath("lin/" + lin)));
    resetPlatformFacts();
}

// The sample measurement folders, file by file (the import's settings file included), by
// their paths below the shipped data.
QStringList sampleMeasurements(const QString& root)
{
    QStringList files;
    for (const char* folder : {"measurements/sample-cxf", "measurements/sample-cgats"})
        for (const QString& name : QDir(QDir(root).filePath(QLatin1String(folder))).entryList(QDir::Files))
            files << QLatin1String(folder) + QLatin1Char('/') + name;
    return files;
}

// The sample measurements reach the user's data folder like the other shipped files: at the
// first start of an installed build, and at the next start of a data folder that an
// earlier build seeded before they came with the program. There every other file stays as
// the user left it.
TEST(InstalledBuild, SeedsTheSampleMeasurementsIntoAFreshAndAnOldDataFolder)
{
    const QString shipped = QStringLiteral(TONVERA_RESOURCES);
    const QStringList samples = sampleMeasurements(shipped);
    ASSERT_EQ(samples.size(), 18);  // eight inks and a settings file in each folder
    for (const bool seededBefore : {false, true}) {
        SCOPED_TRACE(seededBefore ? "seeded before" : "fresh");
        QTemporaryDir home;
        installedBuildWithHome(home.path(), shipped);
        const QDir data(home.filePath(".local/share/Tonvera"));
        if (seededBefore) {
            // Seeded by this version, before the samples: the user has since removed the
            // sample quad file.
            for (const QString sub : {"set", "cal", "lin", "raw", "quad"}) {
                copy_missing(QDir(shipped).filePath(sub), data.filePath(sub));
                QFile marker(data.filePath("." + sub + "_version"));
                ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
                marker.write("3.2");
            }
            ASSERT_TRUE(QFile::remove(data.filePath("quad/R2880-gray8-sample.quad")));
        }
        {
            MainWindow w;
            EXPECT_FALSE(w.printerChannels.empty());
        }
        for (const QString& file : samples)
            EXPECT_EQ(contentOf(data.filePath(file)), contentOf(QDir(shipped).filePath(file))) << file.toStdString();
        EXPECT_EQ(contentOf(data.filePath(".measurements_version")), "3.2");
        EXPECT_EQ(QFileInfo::exists(data.filePath("quad/R2880-gray8-sample.quad")), !seededBefore);
    }
    resetPlatformFacts();
}

TEST_F(WindowInDataFolder, FailingHandlerReportsAndKeepsTheWindow)
{
    MainWindow w;
    w.guarded([] { throw std::runtime_error("the curve <is> broken"); });
    EXPECT_TRUE(w.messageBox->toHtml().contains("the curve &lt;is&gt; broken"));
    EXPECT_TRUE(w.messageBox->toPlainText().contains("ERROR: the curve <is> broken"));
}

TEST_F(WindowInDataFolder, MessagesBeforeThePanelAreShownOnceItExists)
{
    MainWindow w;
    EXPECT_TRUE(w.pendingMessages.isEmpty());
    w.appendMessage("second<br>");
    EXPECT_TRUE(w.messageBox->toPlainText().contains("second"));
}

// The offscreen screen is smaller than the content: the window takes the whole available
// area and scrolls, rather than hanging over the screen's edges.
TEST_F(WindowInDataFolder, FitsItselfToTheScreenItIsOn)
{
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w._initial_layout();
    QApplication::processEvents();
    const QSize hint = w.content_widget->sizeHint().expandedTo(w.content_widget->minimumSizeHint());
    const QRect area = w.screen()->availableGeometry();
    ASSERT_GT(hint.width(), area.width());
    ASSERT_GT(hint.height(), area.height());
    EXPECT_EQ(w.frameGeometry(), area);
    EXPECT_TRUE(w.scroll_area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(w.scroll_area->horizontalScrollBar()->isVisible());

    // A second pass keeps it there.
    w._initial_layout();
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), area);

    // Keep a picture of the started window where one is asked for.
    const QString shot = qEnvironmentVariable("TONVERA_SCREENSHOT");
    if (!shot.isEmpty()) {
        EXPECT_TRUE(w.grab().save(shot));
    }
}

TEST(WindowShell, FittedSizeStaysWithinTheRoomOfTheScreen)
{
    struct Case {
        QSize wanted, room;
        QSize expected;
    };
    const int bar = 15;
    const Case cases[] = {
        {{1600, 1039}, {1920, 1080}, {1600, 1039}},  // room enough: the content's own size
        {{1366, 768}, {1366, 768}, {1366, 768}},     // exactly the room
        {{1600, 1039}, {1366, 768}, {1366, 768}},    // laptop: both directions scroll
        {{1600, 1039}, {1920, 900}, {1615, 900}},    // only the height is cut: a vertical bar more
        {{1600, 1039}, {1610, 900}, {1610, 900}},    // ... where the width allows
        {{1600, 500}, {1366, 768}, {1366, 515}},     // only the width is cut: a horizontal bar more
        {{1600, 760}, {1366, 768}, {1366, 768}},     // that bar makes the height scroll too
        {{640, 480}, {1366, 768}, {640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedWindowSize(c.wanted, c.room, bar), c.expected) << c.wanted.width() << "x" << c.wanted.height();
}

TEST(WindowShell, CentredFrameStaysOnTheArea)
{
    struct Case {
        QRect frame, area;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{0, 0, 1600, 1039}, {0, 0, 1920, 1080}, {160, 20}},
        {{300, 900, 800, 600}, {0, 27, 1366, 741}, {283, 98}},       // a panel above the area
        {{0, 0, 800, 600}, {1920, 0, 1920, 1080}, {2480, 240}},      // the second screen
        {{0, 0, 1600, 1039}, {0, 0, 1366, 768}, {0, 0}},             // larger than the area
        {{0, 0, 1600, 500}, {100, 50, 1366, 768}, {100, 184}},       // too wide only
    };
    for (const Case& c : cases) {
        const QRect moved = centredFrame(c.frame, c.area);
        EXPECT_EQ(moved.topLeft(), c.topLeft) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(moved.size(), c.frame.size());
    }
}

TEST_F(WindowInDataFolder, StartShowsTheWindowWithToolTipsOff)
{
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    MainWindow* window = nullptr;
    // Started before the splash is shown, so it never counts less than the splash has stood.
    QElapsedTimer sinceStart;
    sinceStart.start();
    StartedProgram started = startUp(app, [&] {
        auto w = std::make_unique<MainWindow>();
        window = w.get();
        return w;
    });
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(started.splash->isVisible());
    EXPECT_TRUE(app.styleSheet().contains("QMessageBox QLabel { font-size: 15px; }"));
    EXPECT_TRUE(app.styleSheet().contains("QMessageBox QPushButton { font-size: 13px; }"));
    ToolTipFilter* filter = applicationToolTipFilter();
    ASSERT_EQ(filter, started.filter.get());
    EXPECT_FALSE(filter->enabled);
    EXPECT_EQ(window->toggle_tool->text(), "Show Tooltips");
    window->toggle_tool->click();
    EXPECT_TRUE(filter->enabled);
    EXPECT_EQ(window->toggle_tool->text(), "Hide Tooltips");
    window->toggle_tool->click();
    EXPECT_FALSE(filter->enabled);
    EXPECT_EQ(window->toggle_tool->text(), "Show Tooltips");

    // The splash stands about two seconds and closes by itself. A slow machine (the sanitizer
    // build under load) may spend them on the clicks above, so the time it stood is checked,
    // not its state at a fixed moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !started.splash->isVisible(); }, 6000));
    EXPECT_GE(sinceStart.elapsed(), 1900);
    app.removeEventFilter(started.filter.get());
    app.setProperty("tt_filter", QVariant());
    app.setStyleSheet(QString());
}

}  // namespace
