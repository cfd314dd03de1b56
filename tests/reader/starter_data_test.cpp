// The shipped starter data: what the generator makes, byte for byte, and physically sound.
#include "Pipeline.h"
#include "formats.h"
#include "inkfit.h"
#include "reader.h"
#include "support.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace {

const char* const kDataFolders[] = {"set", "cal", "lin", "raw", "quad", "measurements"};

// Every file of the data folders under `root`, by its path relative to `root`.
std::map<QString, QByteArray> dataFiles(const QString& root)
{
    std::map<QString, QByteArray> files;
    for (const char* sub : kDataFolders) {
        QDirIterator it(QDir(root).filePath(QLatin1String(sub)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QDir(root).relativeFilePath(path)] = readText(path);
        }
    }
    return files;
}

std::map<QString, QByteArray> generate(const QString& root)
{
    QProcess gen;
    gen.start(QStringLiteral(TONVERA_STARTER_GENERATOR), {root});
    EXPECT_TRUE(gen.waitForFinished(120000)) << gen.errorString().toStdString();
    EXPECT_EQ(gen.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    return dataFiles(root);
}

// Two runs of the generator write the same bytes as the files in resources/, and no
// shipped data file is left that the generator no longer makes.
TEST(StarterData, GeneratorGivesTheShippedBytes)
{
    const std::map<QString, QByteArray> shipped = dataFiles(resources());
    ASSERT_FALSE(shipped.empty());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QTemporaryDir tmp;
        const std::map<QString, QByteArray> made = generate(tmp.path());
        QStringList madeNames, shippedNames;
        for (const auto& [name, bytes] : made)
            madeNames << name;
        for (const auto& [name, bytes] : shipped)
            shippedNames << name;
        EXPECT_EQ(madeNames, shippedNames);
        for (const auto& [name, bytes] : made) {
            const auto it = shipped.find(name);
            if (it != shipped.end()) {
                EXPECT_TRUE(bytes == it->second) << name.toStdString() << " differs from the shipped file";
            }
        }
    }
}

// A contact print lies between its black under the bare film (15.6) and its paper white
// (92.8): no film ink, at full ink or at its limit, prints lighter than the paper. The
// negative preset asks for neither end beyond what the negative gives: its black point is
// no darker than any gray ink prints where it holds no ink (so no curve turns back), its
// paper white no lighter than the densest ink prints at full ink, and there the gray inks
// end without a climb: none rises by more than 3 % of full ink a level, and none holds full
// ink before the last level.
TEST(StarterData, NegativeDataStayWithinTheContactPrint)
{
    constexpr double contactPaper = 92.8, bareFilm = 15.6;
    auto w = starterState();
    w->presets_filename = resources() + "/set/negative.set";
    read_preset(*w);
    EXPECT_EQ(w->L_pap, 90.3);
    EXPECT_EQ(w->L_min, 15.9);
    const tvfile::Calibration cal =
        tvfile::parseCalibration(readText(w->calibration_filename), w->calibration_filename, *w);
    ASSERT_TRUE(cal.L_pap.has_value());
    EXPECT_NEAR(*cal.L_pap, bareFilm, 0.05) << "the calibration's patches at no ink are not the bare film's print";
    ASSERT_EQ(cal.channels.size(), 8u);
    for (const auto& [index, cc] : cal.channels) {
        SCOPED_TRACE(w->allChannelNames[index].toStdString());
        ASSERT_TRUE(cc.negative.has_value());
        EXPECT_LT((*cc.negative)[4], contactPaper);
        EXPECT_LT(inkfit::negativeL(100, *cc.negative), contactPaper);
    }
    compute_preset_curves(*w);
    double lightest = 0;
    for (const Kanal* k : w->gcs)
        lightest = std::max(lightest, inkfit::negativeL(100, {k->A_N, k->n_N, k->gam_N, k->Lmin_N, k->Lmax_N}));
    EXPECT_NEAR(lightest, 91.21, 0.005);  // K's
    EXPECT_LE(w->L_pap, lightest);
    for (const Kanal* k : w->gcs) {
        SCOPED_TRACE(k->name.toStdString());
        EXPECT_GE(w->L_min, k->Lmin_N);
        double rise = 0;
        int full = 0;
        for (int i = 0; i < 256; ++i) {
            if (i > 0)
                rise = std::max(rise, k->amount[i] - k->amount[i - 1]);
            full += (k->amount[i] >= 100 && i < 255) ? 1 : 0;
        }
        EXPECT_LE(rise, 3.0);
        EXPECT_EQ(full, 0);
    }
}

}  // namespace
