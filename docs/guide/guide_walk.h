#pragma once
// The user guide's walk through the program: the windows a user opens, the steps taken in
// each, the pictures taken on the way and the checks that what the guide describes still
// holds. The guide's generator walks it to take the pictures; a test walks the same steps
// and reports each check that fails.

#include "Dialogs.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class MainWindow;
class QTemporaryDir;

namespace guide {

// What the guide describes no longer holds: the guide is not written.
struct GuideFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Answers the program's questions as the guide's walk through it needs: the preset to load,
// the test chart's linearization file, the calibration and the folder of raw lightness files. A dialog of the
// program's own is photographed as it opens and then cancelled, so nothing is written.
class GuideDialogs : public Dialogs {
public:
    QString preset; // empty: the preset dialog is cancelled
    QString linearization, rawFolder, calibration;
    // The name a save dialog answers with; empty: it is cancelled.
    QString saveAs;
    // The import's batch settings dialog is accepted as it opens, and what it held is kept.
    bool acceptBatch = false;
    QStringList batchAccepted; // the number of patches, the ink limit, then the texts of its rows
    QImage lastDialog;
    QString proposedGOChannel;
    // No message box belongs to the guide's walk: each one is a fault.
    QStringList boxes;

    QString getOpenFileName(QWidget*, const QString& title, const QString&, const QString&) override;
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override;
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override;
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override;
    // A question is recorded, with the button Return would press, and answered No.
    QStringList questions;
    QList<QMessageBox::StandardButton> questionDefaults;
    QMessageBox::StandardButton question(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons, QMessageBox::StandardButton) override;
    void information(QWidget*, const QString& title, const QString& text) override;
    void warning(QWidget*, const QString& title, const QString& text) override;
    int exec(QDialog& dialog) override;
};

// One walk: its data folder (a copy of the shipped data, the program's folder of a
// development run), the guide's text, the answers to the program's questions and the
// pictures taken so far, each by the name the guide's source refers to.
struct Walk {
    Walk(const QString& dataFolder, const QString& guideText);
    QString dataFolder;
    QString guideText; // plain and simplified, to find the messages the guide quotes
    GuideDialogs answers;
    std::map<QString, QImage> shots;
    QString startPreset; // the preset the current part's window started with
};

struct Step {
    const char* name;
    std::function<void(MainWindow&, Walk&)> run; // throws GuideFault
};

// A window fresh from the start and the steps a user takes in it, in order.
struct Part {
    const char* name;
    bool shown; // on the screen, its start drawn, before the first step
    std::vector<Step> steps;
};

// The guide's walk, in order.
const std::vector<Part>& parts();

// The part's window as its first step finds it; the walk's answers are set back to the
// start's first.
std::unique_ptr<MainWindow> openWindow(const Part& part, Walk& walk);

// Walks every part in order, each in a window of its own. The first fault ends the walk; its
// message names the part and the step, as the test of that step does.
void walkThrough(Walk& walk);

// A step's fault as a message that names the part and the step.
std::string stepFault(const Part& part, const Step& step, const std::string& fault);

// The guide's HTML source, and its text as the walk looks for quoted messages in it.
QString readGuide(const QString& path);
QString plainText(const QString& html);

// The pictures the guide's source shows that the walk did not take, in the source's order:
// each would print as an empty frame.
QStringList missingPictures(const QString& html, const std::map<QString, QImage>& shots);

// The screen the guide's pictures are taken on, large enough for the whole window: the
// window fits itself into the screen it opens on, and the offscreen platform's own screen is
// small. Call before the QApplication is made; `config` holds the screen's description.
bool useGuideScreen(const QTemporaryDir& config);

// Copies the shipped data in `resources` (the files at its top and its data folders) to `to`.
bool copyShippedData(const QString& resources, const QString& to);

// Lets the event loop draw what is pending.
void settle(int ms = 50);

} // namespace guide
