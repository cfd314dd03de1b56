#pragma once
// A window test in its own data folder whose scripted dialogs record every warning box; a
// warning box would be a fault, and the test fails where one was shown.

#include "../reader/support.h"
#include "window_fixture.h"

struct WarningDialogs : ScriptedDialogs {
    QStringList warnings;
    void warning(QWidget*, const QString&, const QString& text) override { warnings << text; }
};

template <class Dialogs>
class WarningFreeWindow : public WindowWithDialogs<Dialogs> {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(this->dlg.warnings.isEmpty()) << this->dlg.warnings.join('\n').toStdString();
        WindowWithDialogs<Dialogs>::TearDown();
    }
    QString at(const QString& relative) const { return this->dir.filePath(relative); }
};
