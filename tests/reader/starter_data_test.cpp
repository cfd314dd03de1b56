// The shipped starter data: what the generator makes, byte for byte, and physically sound.
#include "formats.h"
#include "inkfit.h"
#include "reader.h"
#include "support.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace {

const char* const kDataFolders[] = {"set", "cal", "lin", "raw", "quad"};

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
// (92.8): no film ink, at full ink or at its limit, prints lighter than the paper, and the
// negative preset asks for no black darker than the bare film gives.
TEST(StarterData, NegativeDataStayWithinTheContactPrint)
{
    auto w = starterState();
    w->presets_filename = resources() + "/set/negative.set";
    read_preset(*w);
    EXPECT_EQ(w->L_pap, 92.8);
    EXPECT_EQ(w->L_min, 15.6);
    const tvfile::Calibration cal =
        tvfile::parseCalibration(readText(w->calibration_filename), w->calibration_filename, *w);
    ASSERT_TRUE(cal.L_pap.has_value());
    EXPECT_NEAR(w->L_min, *cal.L_pap, 0.05) << "the black point is not the measured print under the bare film";
    ASSERT_EQ(cal.channels.size(), 8u);
    for (const auto& [index, cc] : cal.channels) {
        SCOPED_TRACE(w->allChannelNames[index].toStdString());
        ASSERT_TRUE(cc.negative.has_value());
        const double Lmax_N = (*cc.negative)[4];
        EXPECT_LE(Lmax_N, w->L_pap);
        EXPECT_LE(inkfit::negativeL(100, *cc.negative), w->L_pap);
    }
}

}  // namespace
