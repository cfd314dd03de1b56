#pragma once

#include <QString>

#include <optional>

// Where the program finds its resources and keeps the user's files.

inline const QString APP_NAME = QStringLiteral("Tonvera");

// The facts about the running platform that the rules below depend on. Tests replace them.
struct PlatformFacts {
    enum class System { Windows, MacOS, Other };
    System system = System::Other;
    bool frozen = false;                       // a packaged (installed) build
    std::optional<QString> bundleResourceDir;  // resource folder that the package names
    QString programDir;                        // folder of the running program file
    QString devBaseDir;                        // folder of the paths library, links resolved
    QString home;                              // the user's home folder
    std::optional<QString> localAppData;       // LOCALAPPDATA; no value when not set at all
};

// The facts of this process, worked out anew at each call.
PlatformFacts detectPlatformFacts();
// Test seam: replace the facts for every later call; resetPlatformFacts returns to detection.
void setPlatformFacts(const PlatformFacts& facts);
void resetPlatformFacts();

bool is_frozen();
QString dev_base_dir();
QString user_base_dir();
QString app_data_dir();
QString resource_path(const QString& relative);
// Copies every file below src that is missing below dst; never overwrites anything.
void copy_missing(const QString& src, const QString& dst);
// Creates the user data subfolder `name` and, in a packaged build whose version marker is
// missing or differs, seeds it from the resource folder.
QString user_subdir(const QString& name, const QString& app_version);
