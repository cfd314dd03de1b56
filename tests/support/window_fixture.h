#pragma once
// A window test's own data folder: a development run whose program folder is a fresh
// temporary folder holding the shipped default preset.

#include "Dialogs.h"
#include "paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A development run whose program folder is a fresh temporary folder holding copies of
// the shipped data folders (set, cal, lin, raw, quad, and the sample measurements).
class WindowInDataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString shipped = detectPlatformFacts().devBaseDir;
        PlatformFacts f = detectPlatformFacts();
        f.frozen = false;
        f.devBaseDir = dir.path();
        setPlatformFacts(f);
        for (const char* sub : {"set", "cal", "lin", "raw", "quad", "measurements"}) {
            QDir().mkpath(dir.filePath(QLatin1String(sub)));
            copy_missing(QDir(shipped).filePath(QLatin1String(sub)), dir.filePath(QLatin1String(sub)));
        }
        ASSERT_TRUE(QFile::exists(dir.filePath("set/default.set")));
    }
    void TearDown() override { resetPlatformFacts(); }

    QTemporaryDir dir;
};

// A window in its data folder whose dialogs are the test's scripted ones.
template <class Scripted>
class WindowWithDialogs : public WindowInDataFolder {
protected:
    void SetUp() override
    {
        WindowInDataFolder::SetUp();
        setDialogs(&dlg);
    }
    void TearDown() override
    {
        setDialogs(nullptr);
        WindowInDataFolder::TearDown();
    }
    Scripted dlg;
};

// An installed build (not macOS) on the shipped resources at `resources`, whose user's home
// `home` holds no seeded folders yet. resetPlatformFacts() ends it.
inline void installedBuildWithHome(const QString& home, const QString& resources)
{
    PlatformFacts f = detectPlatformFacts();
    f.system = PlatformFacts::System::Other;
    f.frozen = true;
    f.home = home;
    f.bundleResourceDir = resources;
    setPlatformFacts(f);
}
