// Building the main window until it is shown, on the shipped default preset in a fresh data
// folder.
#include "MainWindow.h"
#include "paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);  // outlives Qt's statics at exit
    return *a;
}

// A development run whose program folder holds copies of the shipped data folders.
struct DataFolder {
    QTemporaryDir dir;
    DataFolder()
    {
        PlatformFacts f = detectPlatformFacts();
        f.frozen = false;
        f.devBaseDir = dir.path();
        setPlatformFacts(f);
        for (const char* sub : {"set", "cal", "lin", "raw", "quad"}) {
            const QDir from(QDir(QStringLiteral(TONVERA_RESOURCES)).filePath(QLatin1String(sub)));
            const QDir to(dir.filePath(QLatin1String(sub)));
            QDir().mkpath(to.path());
            for (const QString& file : from.entryList(QDir::Files))
                QFile::copy(from.filePath(file), to.filePath(file));
        }
    }
    ~DataFolder() { resetPlatformFacts(); }
};

void BM_WindowUntilShown(benchmark::State& state)
{
    app();
    DataFolder folder;
    for (auto _ : state) {
        MainWindow w;
        w.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        w.exit_confirmed = true;  // closing asks nothing
        w.close();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_WindowUntilShown)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
