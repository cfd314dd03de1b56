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

// Reads the raw lightness file of one ink; one of more patches than the plot takes is refused.
tvfile::LabTable readMeasured(const QString& path)
{
    // A file without data rows still has its (empty) line.
    tvfile::LabTable t = tvfile::readRawLightness(path, tvfile::EmptyRaw::allow);
    if (t.K.size() > kMaxPatches)
        throw std::runtime_error(QStringLiteral("Lightness file \"%1\": %2 patches; the calibration error takes at most %3.")
                                     .arg(path)
                                     .arg(t.K.size())
                                     .arg(kMaxPatches)
                                     .toStdString());
    return t;
}

// Stores the measured lightness of one ink and its error against the ink's model in the
// ink's record.
void storeErrors(const PlotWindow& w, Kanal& ch, const tvfile::LabTable& t)
{
    const std::size_t m = t.K.size();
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
    // Every file is read before anything is drawn: a file refused leaves the plot shown before.
    struct Measured {
        Kanal* ch;
        QString path;
        tvfile::LabTable table;
    };
    std::vector<Measured> measured;
    QStringList missing, empty;
    try {
        for (Kanal* ch : w.ac) {
            const QString path = QDir(folder).filePath(ch->name + QStringLiteral(".dat"));
            if (!QFileInfo::exists(path)) {
                if (std::find(w.printerChannels.begin(), w.printerChannels.end(), ch) != w.printerChannels.end())
                    missing << ch->name;
                continue;
            }
            measured.push_back({ch, path, readMeasured(path)});
        }
    } catch (...) {
        w.plotshown = previous;  // untouched, it is still on view
        throw;
    }
    Axes& ax2 = *w.ax2;
    ax2.clear();
    for (const Measured& in : measured) {
        storeErrors(w, *in.ch, in.table);
        const std::size_t m = in.table.K.size();
        if (m == 0)
            empty << in.path;
        ax2.plot(in.table.K, std::span<const double>(in.ch->Lab_err.data(), m),
                 {.label = QStringLiteral("$\\Delta L$ (") + in.ch->name + QStringLiteral(")"),
                  .color = channelColor(*in.ch), .width = 1, .marker = Marker::Square, .markerFilled = false});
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
