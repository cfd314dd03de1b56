#pragma once
// A window test with scripted dialogs (answers from queues, warnings recorded) and the call
// trace of trace.h (its test target links trace_interposers.cpp).

#include "trace.h"

#include "../reader/support.h"
#include "window_fixture.h"

const QStringList kChannelNames = {"K", "C", "M", "Y", "LC", "LM", "LK", "LLK", "OR", "GR", "V", "MK"};

// Cancels every choice that has no scripted answer; keeps the warnings it was shown.
struct WarningDialogs : ScriptedDialogs {
    QStringList warnings;
    void warning(QWidget*, const QString&, const QString& text) override { warnings << text; }
};

class TracedWindowTest : public WindowInDataFolder {
protected:
    void SetUp() override
    {
        WindowInDataFolder::SetUp();
        setDialogs(&dlg);
    }
    void TearDown() override
    {
        trace::stop();
        setDialogs(nullptr);
        WindowInDataFolder::TearDown();
    }

    // The traced calls made outside any other traced call.
    static QStringList topLevel()
    {
        QStringList out;
        for (const trace::Entry& e : trace::entries)
            if (e.depth == 0)
                out << e.call;
        return out;
    }

    WarningDialogs dlg;
};
