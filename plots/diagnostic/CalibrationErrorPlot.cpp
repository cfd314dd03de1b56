// The calibration error: for every ink whose raw lightness file lies in a folder the user
// picks, the measured lightness less the calibrated model's at the same ink amount.
#include "diagnostic/Diagnostic.h"

#include "Dialogs.h"
#include "formats.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <stdexcept>

using namespace plotlayer;
using namespace diagnostic;

namespace {

// The most patches a raw lightness file holds: the measurement import writes up to 101.
constexpr std::size_t kMaxPatches = std::size_t(PatchArray::RowsAtCompileTime);

// Reads the raw lightness file of one ink, stores its measured lightness and errors in the
// ink's record and returns the number of patches.
std::size_t measureErrors(const PlotWindow& w, Kanal& ch, const QString& path, std::vector<double>& Kcol)
{
    // A file without data rows still has its (empty) line.
    const tvfile::LabTable t = tvfile::readRawLightness(path, tvfile::EmptyRaw::allow);
    const std::size_t m = t.K.size();
    if (m > kMaxPatches)
        throw std::runtime_error(QStringLiteral("Lightness file \"%1\": %2 patches; the calibration error takes at most %3.")
                                     .arg(path)
                                     .arg(m)
                                     .arg(kMaxPatches)
                                     .toStdString());
    const bool positive = w.mode == QLatin1String("positive");
    const bool negative = w.mode == QLatin1String("negative");
    for (std::size_t i = 0; i < m; ++i)
        ch.Lab[Eigen::Index(i)] = t.L[i];
    for (std::size_t i = 0; i < m; ++i) {
        const double model = positive ? positiveL(ch, w.L_pap, t.K[i])
                             : negative ? negativeL(ch, t.K[i] / 100)
                                        : std::numeric_limits<double>::quiet_NaN();
        ch.Lab_err[Eigen::Index(i)] = ch.Lab[Eigen::Index(i)] - model;
    }
    Kcol = t.K;
    return m;
}

} // namespace

void plot_calibration_error(PlotWindow& w)
{
    const QString previous = w.plotshown;
    w.plotshown = QStringLiteral("shown_plot_calibration_error");
#ifdef Q_OS_MACOS
    dialogs().information(w.dialogParent(), QStringLiteral("Raw data file for error"),
                          QStringLiteral("Select the folder containing the raw lightness data."));
#endif
    const QString folder = dialogs().getExistingDirectory(
        w.dialogParent(), QStringLiteral("Select the folder containing the raw lightness data"), w.raw_dir,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty()) {
        // Nothing chosen: the plot shown before comes back (it was not cleared).
        w.plotshown = previous;
        _do_plot_ax2(w);
        return;
    }
    Axes& ax2 = *w.ax2;
    ax2.clear();

    QStringList missing, empty;
    for (Kanal* ch : w.ac) {
        const QString path = QDir(folder).filePath(ch->name + QStringLiteral(".dat"));
        if (!QFileInfo::exists(path)) {
            if (std::find(w.printerChannels.begin(), w.printerChannels.end(), ch) != w.printerChannels.end())
                missing << ch->name;
            continue;
        }
        std::vector<double> K;
        const std::size_t m = measureErrors(w, *ch, path, K);
        if (m == 0)
            empty << path;
        ax2.plot(K, std::span<const double>(ch->Lab_err.data(), m),
                 {.label = QStringLiteral("$\\Delta L$ (") + ch->name + QStringLiteral(")"), .color = channelColor(*ch),
                  .width = 1, .marker = Marker::Square, .markerFilled = false});
    }
    if (!missing.isEmpty())
        w.appendMessage(QStringLiteral("<b>Calibration error:</b> no raw lightness file for %1 in \"%2\".<br>")
                            .arg(missing.join(QStringLiteral(", ")), folder.toHtmlEscaped()));
    for (const QString& path : empty)
        w.appendMessage(QStringLiteral("<b>Calibration error:</b> the raw lightness file \"%1\" holds no data rows; "
                                       "its line is empty.<br>")
                            .arg(path.toHtmlEscaped()));

    auxframe::legend(w, {.columns = 3, .fontSize = kFontSmall});
    finishFrame(w, QStringLiteral("Calibration error: $\\Delta L = L_\\text{measured}-L_\\text{fit}$"),
                QStringLiteral("$K_\\text{ink}$"), QStringLiteral("$\\Delta L$"), 0, false);
}
