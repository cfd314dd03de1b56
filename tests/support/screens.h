#pragma once
// Grabs of windows and plots for people to look at after a test run: they land in the
// build tree's folder "screens" as <name>.png. Not assertions.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline QString screensDir()
{
#ifdef TONVERA_SCREENS_DIR
    return QStringLiteral(TONVERA_SCREENS_DIR);
#else
    return QDir::temp().filePath(QStringLiteral("tonvera-screens"));
#endif
}

// Writes a grab of `widget` to screens/<name>.png; returns the file's path.
inline QString saveGrab(QWidget* widget, const QString& name)
{
    QDir().mkpath(screensDir());
    const QString path = QDir(screensDir()).filePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    return path;
}
