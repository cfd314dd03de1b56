/*
 * Gives the fuzz targets their input file, dialog answers, starting state and verdict. Input bytes
 * go to a file in one temporary folder, and a new state has its data folders pointed there too. A
 * digest taken before a reader runs is compared with one taken after a refusal, and require turns
 * a broken expectation into an abort. The folder and the dialog seam last for the whole process,
 * so an input with the same name overwrites the one before.
 */
#include "fuzz_support.h"

#include "formats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

QString scratchFolder() { return scratch().path(); }

QString inputFile(const uint8_t* data, size_t size, const char* name)
{
    const QString path = scratch().filePath(QString::fromLatin1(name));
    // O_TRUNC matters because the path is reused: a shorter input would otherwise keep the tail of
    // a longer one before it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(fd >= 0, "the scratch file cannot be written");
    size_t done = 0;
    // write may take fewer bytes than asked: if 4 of 10 go out, the next round sends 6 from data +
    // 4. An empty input skips the loop and leaves an empty file.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        require(n > 0, "the scratch file cannot be written");
        done += size_t(n);
    }
    ::close(fd);
    return path;
}

// A fixed time keeps results the same from run to run.
QDateTime AnsweringDialogs::now() { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2), QTimeZone::utc()); }

AnsweringDialogs& dialogs()
{
    // Never deleted, so the pointer handed to setDialogs stays valid until the process ends.
    static AnsweringDialogs* d = [] {
        auto* seam = new AnsweringDialogs;
        setDialogs(seam);
        return seam;
    }();
    return *d;
}

std::unique_ptr<WorkingState> freshState()
{
    auto w = std::make_unique<WorkingState>();
    const QString root = scratchFolder();
    w->data_dir = w->user_root = root;
    w->set_dir = w->cal_dir = w->lin_dir = w->raw_dir = w->quad_dir = root;
    w->printerName = QStringLiteral("R2880");
    w->printerChannels = w->channelsGroup8;
    w->mode = QStringLiteral("positive");
    w->correction = QStringLiteral("none");
    w->L_pap = 96;
    w->L_min = 5;
    return w;
}

namespace {

// 17 significant digits tell any two different finite doubles apart, so even a change in the last
// bit shows in the digest.
void put(QByteArray& out, const char* key, double v) { out += QByteArray(key) + '=' + QByteArray::number(v, 'g', 17) + '\n'; }
void put(QByteArray& out, const char* key, const QString& v) { out += QByteArray(key) + '=' + v.toUtf8() + '\n'; }
// The space before each value keeps 1, 23 apart from 12, 3. An empty range still writes its key.
template <typename Range>
void putAll(QByteArray& out, const char* key, const Range& values)
{
    out += key;
    for (const double v : values)
        out += ' ' + QByteArray::number(v, 'g', 17);
    out += '\n';
}

}  // namespace

QByteArray digest(const WorkingState& w)
{
    // The preset's own view covers the settings, the target and every record's roles,
    // nodes and models; the rest is what the other readers set.
    QByteArray out = tvfile::presetJson(w);
    put(out, "presets_filename", w.presets_filename);
    put(out, "presets_filename_remember", w.presets_filename_remember);
    put(out, "calibration_filename", w.calibration_filename);
    put(out, "calibration_filename_remember", w.calibration_filename_remember);
    put(out, "linearization_filename", w.linearization_filename);
    put(out, "correction", w.correction);
    put(out, "No_samples", w.No_samples);
    put(out, "NoPatches", w.NoPatches);
    putAll(out, "K_sample", w.K_sample);
    putAll(out, "Lab_L", w.Lab_L);
    putAll(out, "Lab_b", w.Lab_b);
    // Channels are recorded by name and in order, since pointer values would differ between two
    // equal states.
    QStringList printer;
    for (const Kanal* k : w.printerChannels)
        printer << k->name;
    put(out, "printerChannels", printer.join(','));
    put(out, "GOInks", w.GOInks.join(','));
    // The six lists share one key; their fixed order and one line each tell them apart.
    for (const auto* temp : {&w.le_temp, &w.ce_temp, &w.ri_temp, &w.am_temp, &w.po_temp, &w.co_temp})
        putAll(out, "temp", *temp);
    for (const auto* a : {&w.left, &w.center, &w.right, &w.amplitude, &w.power})
        putAll(out, "array", *a);
    put(out, "qfilename", w.qfilename);
    put(out, "plotquad", w.plotquad ? 1 : 0);
    put(out, "quad_names", w.quad_names.join(','));
    for (const Curve& c : w.quad_curves)
        putAll(out, "quad_curve", c);
    putAll(out, "quad_total", w.quad_total);
    put(out, "quad_ymax", w.quad_ymax);
    put(out, "quad_ymax_total", w.quad_ymax_total);
    return out;
}

int checkMeasurementReader(measure::LabList (*parse)(const QString&), const uint8_t* data, size_t size,
                           const char* name)
{
    const QString path = inputFile(data, size, name);
    measure::LabList records;
    if (refused([&] { records = parse(path); }))
        return 0;
    require(records.size() <= measure::MAX_PATCHES, "more than 101 patches");
    // A NaN fails these comparisons too, so it is reported as out of range.
    for (const measure::LabRecord& r : records)
        require(r.L >= 0 && r.L <= 100 && r.A >= -200 && r.A <= 200 && r.B >= -200 && r.B <= 200,
                "a value out of range");
    return 0;
}

void contractBroken(const char* what, const char* detail)
{
    std::fprintf(stderr, "reader contract broken: %s %s\n", what, detail);
    std::abort();
}

void require(bool condition, const char* what)
{
    if (!condition)
        contractBroken(what, "");
}

}  // namespace fuzz
