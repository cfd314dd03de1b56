#include "Dialogs.h"
#include "MainWindow.h"
#include "StartProgram.h"
#include "ToolTipFilter.h"
#include "paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

struct RecordingDialogs : Dialogs {
    QStringList critical_texts;
    void critical(QWidget*, const QString&, const QString& text) override { critical_texts << text; }
};

QApplication& application() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// What the start leaves on the application object is taken off again.
void forgetTheStart()
{
    auto& app = application();
    if (auto* filter = app.property("tt_filter").value<QObject*>())
        app.removeEventFilter(filter);
    app.setProperty("tt_filter", QVariant());
    app.setStyleSheet(QString());
}

TEST(StartProgram, ConstructionFailureEndsTheStartWithItsReason)
{
    RecordingDialogs recorder;
    setDialogs(&recorder);
    const int status = startProgram(application(), []() -> std::unique_ptr<QMainWindow> {
        throw std::runtime_error("Cannot create the folder /nowhere/set");
    });
    setDialogs(nullptr);
    forgetTheStart();
    EXPECT_EQ(status, 1);
    ASSERT_EQ(recorder.critical_texts.size(), 1);
    EXPECT_TRUE(recorder.critical_texts[0].contains("Cannot create the folder /nowhere/set"));
}

// The start of the built program from its own data folder, with the real message boxes:
// it must reach its event loop showing the main window and no critical box. A probe in
// the event loop (or in the loop of a box that blocks the start) looks at the top-level
// windows, closes any message box it finds and ends the run.
TEST(StartProgram, ShowsTheMainWindowAndNoErrorBox)
{
    ASSERT_TRUE(QFileInfo(resource_path("set/default.set")).isFile()) << "the build folder lacks its data";
    auto& app = application();
    setDialogs(nullptr);

    QString title;
    bool shown = false;
    QStringList criticalBoxes;
    QElapsedTimer clock;
    clock.start();
    qint64 shownAt = -1;
    QTimer probe;
    probe.setInterval(50);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                if (box->icon() == QMessageBox::Critical)
                    criticalBoxes << box->text();
                // The quit closes the window, which asks the exit question first.
                box->done(box->windowTitle() == QLatin1String("Confirm Exit") ? QMessageBox::Yes : QMessageBox::Ok);
            } else if (auto* window = qobject_cast<QMainWindow*>(w); window && window->isVisible()) {
                title = window->windowTitle();
                shown = true;
                if (shownAt < 0)
                    shownAt = clock.elapsed();
            }
        }
        // Half a second of running event loop lets the queued first-layout and click run.
        // Queued, so that this probe answers the exit question that the quit's close asks.
        if ((shownAt >= 0 && clock.elapsed() - shownAt > 500) || clock.elapsed() > 60000)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    probe.start();
    const int status = startProgram(app, [] { return std::make_unique<MainWindow>(); });
    probe.stop();
    forgetTheStart();

    EXPECT_TRUE(criticalBoxes.isEmpty()) << criticalBoxes.join("\n").toStdString();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, QStringLiteral("Tonvera 3.2"));
}

// Without a tool-tip filter on the application (a window built outside the start), the
// tool-tip switch does nothing rather than crash.
TEST(ToolTips, SwitchWithoutAFilterDoesNothing)
{
    forgetTheStart();
    ASSERT_EQ(applicationToolTipFilter(), nullptr);
    MainWindow w;
    const QString before = w.toggle_tool ? w.toggle_tool->text() : QString();
    w.toggle_tooltips();
    if (w.toggle_tool) {
        w.toggle_tool->click();
        EXPECT_EQ(w.toggle_tool->text(), before);
    }
}

}  // namespace
