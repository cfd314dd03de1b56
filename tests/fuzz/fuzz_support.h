#pragma once

// Shared by the fuzz entry points: the input as a file the readers can be pointed at, a
// scripted dialog seam that answers with that file, a digest of the working state the
// readers may change, and the check that a reader ends only in a std::runtime_error.

#include "Dialogs.h"
#include "MeasureReaders.h"
#include "WorkingState.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzz {

// Writes the input to one scratch file (the same path every time) and returns its path.
QString inputFile(const uint8_t* data, size_t size, const char* name);
// The scratch folder the file lies in.
QString scratchFolder();

// Answers every file chooser with `answer`, cancels every save, swallows every box.
struct AnsweringDialogs : Dialogs {
    QString answer;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return answer; }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return answer; }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    void critical(QWidget*, const QString&, const QString&) override {}
    QDateTime now() override;
};
// Installed once for the whole run.
AnsweringDialogs& dialogs();

// The working state the readers work on: folders in the scratch folder, the R2880 (eight
// inks) as printer, then `setup`. It is kept from input to input while the readers refuse
// them (a refusal must leave it as it was, which every target checks against
// keptDigest()) and made anew after an input that a reader accepted (dropState()).
WorkingState& keptState(void (*setup)(WorkingState&) = nullptr);
const QByteArray& keptDigest();
void dropState();

// Every attribute a reader may set, as bytes: equal digests, equal states.
QByteArray digest(const WorkingState& w);

// Ends the process: the reader broke its contract.
[[noreturn]] void contractBroken(const char* what, const char* detail);
// Ends the process unless `condition` holds.
void require(bool condition, const char* what);

// Runs `read`. Returns true when it refused with a std::runtime_error; any other
// exception ends the process with a message, as a broken contract.
template <typename F>
bool refused(F&& read)
{
    try {
        read();
        return false;
    } catch (const std::runtime_error&) {
        return true;
    } catch (const std::exception& e) {
        contractBroken("an exception other than std::runtime_error", e.what());
    } catch (...) {
        contractBroken("an exception that is no std::exception", "");
    }
}

// The whole contract of a measurement reader on one input: at most 101 patches, every
// value within its range, or a std::runtime_error.
int checkMeasurementReader(measure::LabList (*parse)(const QString&), const uint8_t* data, size_t size,
                           const char* name);

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
