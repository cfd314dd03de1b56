#pragma once
// A call trace of the window's handlers and computation steps.
//
// trace_interposers.cpp defines functions of the same names as the program's own (the
// computation steps, the plot calls and the window's handlers). The libraries are shared
// and call each other through their symbol tables, so the test program's definitions are
// the ones every call reaches; each records its name (with its argument) and its nesting
// depth, then forwards to the program's own definition, unless the test muted it.

#include <QSet>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{";
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << "}";
}

namespace trace {

struct Entry {
    QString call;  // "makeTarget", "update_Lmin_spin(97.3)"
    int depth = 0; // 0: called from outside any traced function
};

inline std::vector<Entry> entries;
inline bool recording = false;
inline int depth = 0;
// Traced functions by name that record their call but do not run.
inline QSet<QString> muted;

inline void start()
{
    entries.clear();
    depth = 0;
    recording = true;
}
inline void stop() { recording = false; }

// Every recorded call, in order.
inline QStringList all()
{
    QStringList out;
    for (const Entry& e : entries)
        out << e.call;
    return out;
}

// The calls made directly by the n-th (0-based) top-level call whose text begins with
// `handler` (a name, or a name with its argument).
inline QStringList stepsOf(const QString& handler, int n = 0)
{
    QStringList out;
    int seen = -1;
    bool inside = false;
    for (const Entry& e : entries) {
        if (e.depth == 0) {
            inside = false;
            if (e.call.startsWith(handler) && ++seen == n)
                inside = true;
            continue;
        }
        if (inside && e.depth == 1)
            out << e.call;
    }
    return out;
}

// The calls made directly by traced calls named `name` at any depth, each run's steps
// one after the other.
inline QStringList stepsOfEvery(const QString& name)
{
    QStringList out;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].call.startsWith(name))
            continue;
        const int d = entries[i].depth;
        for (size_t j = i + 1; j < entries.size() && entries[j].depth > d; ++j)
            if (entries[j].depth == d + 1)
                out << entries[j].call;
    }
    return out;
}

inline int count(const QString& call)
{
    int n = 0;
    for (const Entry& e : entries)
        n += e.call == call ? 1 : 0;
    return n;
}

// RAII: starts recording, stops at the end of the scope.
struct Recording {
    Recording() { start(); }
    ~Recording() { stop(); }
};

// RAII: mutes the named calls for the scope.
struct Mute {
    QStringList names;
    explicit Mute(QStringList n)
        : names(std::move(n))
    {
        for (const QString& s : names)
            muted.insert(s);
    }
    ~Mute()
    {
        for (const QString& s : names)
            muted.remove(s);
    }
};

} // namespace trace
