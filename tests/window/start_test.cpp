#include "Dialogs.h"
#include "StartProgram.h"
#include "paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct RecordingDialogs : Dialogs {
    QStringList critical_texts;
    void critical(QWidget*, const QString&, const QString& text) override { critical_texts << text; }
};

TEST(StartProgram, ConstructionFailureEndsTheStartWithItsReason)
{
    RecordingDialogs recorder;
    setDialogs(&recorder);
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    const int status = startProgram(app, []() -> std::unique_ptr<QMainWindow> {
        throw std::runtime_error("Cannot create the folder /nowhere/set");
    });
    setDialogs(nullptr);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(recorder.critical_texts.size(), 1);
    EXPECT_TRUE(recorder.critical_texts[0].contains("Cannot create the folder /nowhere/set"));
    app.removeEventFilter(app.property("tt_filter").value<QObject*>());
}

// The built program starts offscreen and keeps running until it is ended.
TEST(StartProgram, BuiltProgramKeepsRunning)
{
    const QString program = QDir(detectPlatformFacts().devBaseDir).filePath("tonvera");
    if (!QFileInfo(QDir(detectPlatformFacts().devBaseDir).filePath("set/default.set")).isFile())
        GTEST_SKIP() << "no default preset in the build folder";
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(program, {"--ignored", "arguments"});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_FALSE(process.waitForFinished(3000)) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished(5000);
}

}  // namespace
