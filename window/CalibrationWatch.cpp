// The calibration named while the curves take its models: a change of roles, switches,
// method or printer can make them take a model the file does not hold, or none but its own
// again, and the Calibration field and every file written then say so.
#include "MainWindow.h"
#include "SettingsTransfer.h"

#include "formats.h"

#include <QLineEdit>

void MainWindow::judge_calibration()
{
    const InkModelUses now = inkModelsInUse(*this);
    if (calibration_judged == now)
        return;
    calibration_judged = now;
    const QString line = tvfile::judgeNamedCalibration(*this);
    if (line.isEmpty())
        return;
    showCalibrationName(*this);
    appendMessage(line);
}
