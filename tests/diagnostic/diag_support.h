#pragma once
// The diagnostic plots drawn on the shipped starter data, without a window.

#include "Dialogs.h"
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "preset_state.h"
#include "screens.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

inline constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// Answers the folder and file choosers from queues (an empty queue is a cancel) and counts
// what was asked.
struct ScriptedDialogs : Dialogs {
    QStringList dirAnswers, openAnswers;
    int dirCalls = 0, openCalls = 0;
    QString lastStartFolder;
    QFileDialog::Options lastDirOptions;

    QString getExistingDirectory(QWidget*, const QString&, const QString& dir, QFileDialog::Options options) override
    {
        ++dirCalls;
        lastStartFolder = dir;
        lastDirOptions = options;
        return dirAnswers.isEmpty() ? QString() : dirAnswers.takeFirst();
    }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        ++openCalls;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    void information(QWidget*, const QString&, const QString&) override {}
};

struct DiagPlots : ::testing::Test {
    void SetUp() override
    {
        setDialogs(&dlg);
        loadShippedPreset(w);
        w.raw_dir = QStringLiteral(TONVERA_RESOURCES_DIR "/raw");
        w.lin_dir = QStringLiteral(TONVERA_RESOURCES_DIR "/lin");
        w.quad_dir = QStringLiteral(TONVERA_RESOURCES_DIR "/quad");
        make_plot_objects(w);
        w.canvas2->resize(640, 480);
    }
    void TearDown() override { setDialogs(nullptr); }

    plotlayer::Axes& ax() { return *w.ax2; }
    std::vector<plotlayer::Line*> lines() { return w.ax2->lines(); }
    // The line whose label is `label`; throws (failing the test) when there is none.
    plotlayer::Line& line(const QString& label)
    {
        for (plotlayer::Line* l : lines())
            if (l->label() == label)
                return *l;
        throw std::runtime_error("no line labelled " + label.toStdString());
    }
    QStringList labels()
    {
        QStringList out;
        for (plotlayer::Line* l : lines())
            out << l->label();
        return out;
    }
    // Draws the canvas as the event loop would and writes its grab to screens/<name>.png.
    void grab(const QString& name)
    {
        w.canvas2->replot();
        saveGrab(w.canvas2, name);
    }

    ScriptedDialogs dlg;
    PlotWindow w;
};

// A channel with the worked-example models: positive s 0.05, n 1, Linf 10 (with L_pap 95);
// negative A_N 2, n_N 1, gam_N 1, Lmin_N 5, Lmax_N 90.
inline void workedExample(PlotWindow& w, Kanal& ch)
{
    ch.s = 0.05;
    ch.n = 1;
    ch.Linf = 10;
    ch.A_N = 2;
    ch.n_N = 1;
    ch.gam_N = 1;
    ch.Lmin_N = 5;
    ch.Lmax_N = 90;
    ch.corr = 1;
    w.L_pap = 95;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
