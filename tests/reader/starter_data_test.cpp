// The shipped starter data: what the generator makes, byte for byte.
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

}  // namespace
