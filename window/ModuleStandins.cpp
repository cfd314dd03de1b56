// Stand-ins for modules that are not part of the build yet. Each keeps the name of the
// module's function, so the window's calls stay as they are when the module arrives.
#include "Modules.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

#if !TONVERA_HAVE_reader
// Leaves the settings that a default preset supplies: an eight-ink R2880 set-up.
void read_preset(WorkingState& w)
{
    if (!QFileInfo(w.presets_filename).isFile())
        throw std::runtime_error("Cannot read the preset " + QDir::toNativeSeparators(w.presets_filename).toStdString()
                                 + ": the file does not exist.");
    w.method = QStringLiteral("auto");
    w.target = QStringLiteral("linear");
    w.correction = QStringLiteral("none");
    w.CorrectionType = QStringLiteral("piecewise linear");
    w.LogFile = 0;
    w.linearization_filename = QString();
    w.calibration_filename = QString();
    w.paperName = QStringLiteral("");
    w.inkType = QStringLiteral("PK");
    w.printerChannels = w.channelsGroup8;
}
#endif

#if !TONVERA_HAVE_updater
void makeTarget(WorkingState&) {}
#endif
#if !TONVERA_HAVE_DensityBounds
void DensityBounds(WorkingState&) {}
#endif
#if !TONVERA_HAVE_BasisSeed
void BasisSeed(WorkingState&) {}
#endif
#if !TONVERA_HAVE_BasisBuild
void BasisBuild(WorkingState&) {}
#endif
#if !TONVERA_HAVE_Inkspan
void Inkspan(WorkingState&) {}
#endif
