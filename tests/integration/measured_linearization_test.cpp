// A measured test print goes from the measurement import's raw file straight into the
// linearization, and from there into a quad file.
#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Dialogs.h"
#include "Inkspan.h"
#include "Linearize.h"
#include "RawLabFile.h"
#include "reader.h"
#include "updater.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// Stands in for the user: the import gets open as its chosen file and the quad export gets save.
// Message boxes are swallowed, so a failed read or write shows only through the assertions that
// follow it. The clock is fixed.
struct ScriptedDialogs : Dialogs {
    QString open, save;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return open; }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return save; }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    QDateTime now() override { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); }
};

class MeasuredLinearization : public ::testing::Test {
protected:
    void SetUp() override { setDialogs(&dialogs_); }
    // Takes the pointer back before dialogs_ is destroyed with the fixture, so nothing can call
    // into a dead object.
    void TearDown() override { setDialogs(nullptr); }

    // Sets the folders and the preset name before read_preset, which gets nothing but the state.
    // Quad output goes to the temporary folder, not into the resources.
    void loadDefaultPreset(WorkingState& w)
    {
        w.data_dir = w.user_root = QStringLiteral(TONVERA_RESOURCES);
        w.set_dir = w.user_root + "/set";
        w.lin_dir = w.user_root + "/lin";
        w.quad_dir = dir.path();
        w.presets_filename = w.set_dir + "/default.set";
        read_preset(w);
    }

    // Runs the five steps in the order the allocation test uses too; the test calls Linearize only
    // after them.
    static void recompute(WorkingState& w)
    {
        makeTarget(w);
        DensityBounds(w);
        BasisSeed(w);
        BasisBuild(w);
        Inkspan(w);
    }

    ScriptedDialogs dialogs_;
    QTemporaryDir dir;
};

TEST_F(MeasuredLinearization, ImportedRawFileLinearizesTheCurves)
{
    auto w = std::make_unique<WorkingState>();
    loadDefaultPreset(*w);
    recompute(*w);

    // A print that came out a little too dark in the mid-tones.
    measure::LabList patches;
    // Makes 21 patches in steps of 5 percent. The nominal L runs straight from L_pap at 0 to L_min
    // at 100, and the sine takes up to 4 off it: nothing at both ends, the full 4 at i = 10, where
    // k is 50.
    for (int i = 0; i < 21; ++i) {
        const double k = 5.0 * i;
        const double nominal = w->L_pap + (w->L_min - w->L_pap) * k / 100;
        patches.append({nominal - 4 * std::sin(M_PI * k / 100), 0.1, -0.5});
    }
    const QString raw = dir.filePath("print.dat");
    measure::write_lab_output_table(raw, patches, "print.cxf", "R2880", "uni", "2880", "ink", "paper", "i1",
                                    "", "", 21, 100.0);

    // The answer has to be in place before read_linearization asks for a file.
    dialogs_.open = raw;
    w->correction = "linearize";
    read_linearization(*w);
    ASSERT_EQ(w->No_samples, 21);
    EXPECT_EQ(w->K_sample[20], 100.0);
    EXPECT_DOUBLE_EQ(w->Lab_L[10], patches[10].L);

    Linearize(*w);
    ASSERT_FALSE(w->gcs.empty());
    // Too dark in the mid-tones: each corrected curve takes its amount from a lower tone.
    const int j = 128;
    // The shift must exceed one percent; with a shift near zero the comparison below would also
    // pass on uncorrected curves.
    const double shift = w->Delta_K_piecewise[j];
    EXPECT_GT(shift, 1.0);
    const double tone = w->K[j] - shift;
    // Finds the table step under the shifted tone, taking K to rise by 100/255 per index. With
    // K[128] at 50.196 and a shift of 5, the tone is 45.196, which gives below = 115 and t = 0.25.
    const int below = static_cast<int>(tone / (100.0 / 255.0));
    const double t = (tone - w->K[below]) / (w->K[below + 1] - w->K[below]);
    for (const Kanal* ch : w->gcs) {
        const double expected = ch->amount[below] + t * (ch->amount[below + 1] - ch->amount[below]);
        EXPECT_NEAR(ch->amount_corr[j], expected, 1e-9) << ch->name.toStdString();
    }

    dialogs_.save = dir.filePath("out.quad");
    write_quad(*w);
    QFile quad(dialogs_.save);
    ASSERT_TRUE(quad.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = quad.readAll().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "## QuadToneRIP K,C,M,Y,LC,LM,LK,LLK");
    EXPECT_TRUE(lines.contains("# Curves: linearized (" + w->CorrectionType.toUtf8() + ")"));

    // Each channel's 256 values in the file: the gray channels in use carry their corrected
    // curves, ink percent times 655.35 rounded; the others their computed curves.
    auto curveInFile = [&](const QString& name) {
        std::vector<long> values;
        // A missing heading gives -1, which keeps the loop from running; the empty result then
        // fails the size check. A curve ends at the next comment line or empty line.
        const qsizetype at = lines.indexOf("# " + name.toUtf8() + " curve");
        for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith('#') && !lines[i].isEmpty(); ++i)
            values.push_back(lines[i].toLong());
        return values;
    };
    int corrected = 0;
    for (const Kanal* ch : w->printerChannels) {
        SCOPED_TRACE(ch->name.toStdString());
        const bool gray = std::find(w->gcs.begin(), w->gcs.end(), ch) != w->gcs.end();
        // The toner channel carries a corrected curve as well, but only when toning is on and a
        // toner is defined.
        const bool toner = (w->Toner == 1 || w->Autotoner == 1) && w->tonerdefined && ch == w->tonerChannel;
        const Curve& source = gray || toner ? ch->amount_corr : ch->amount;
        const std::vector<long> values = curveInFile(ch->name);
        ASSERT_EQ(values.size(), 256u);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(values[size_t(i)], std::lround(std::clamp(source[i] * 655.35, 0.0, 65535.0))) << "tone " << i;
        // Compares after rounding, so a correction too small to change a written integer does not
        // count.
        bool differs = false;
        for (int i = 0; i < 256; ++i)
            differs = differs || std::lround(std::clamp(ch->amount[i] * 655.35, 0.0, 65535.0)) != values[size_t(i)];
        corrected += gray && differs ? 1 : 0;
    }
    // The mid-tone shift shows in the file: every gray curve differs from its uncorrected form.
    EXPECT_EQ(corrected, static_cast<int>(w->gcs.size()));
}

}  // namespace
