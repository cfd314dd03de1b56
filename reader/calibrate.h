#pragma once

// Turning measured raw lightness files into a calibration: one lightness-model fit per ink
// and, for positive prints, the global pigment model over all inks.

#include "formats.h"

namespace tvfile {

struct MeasuredInk {
    int index;  // channel index
    QString name;
    LabTable table;
};

// Fits the model of the mode (negative: true) to every ink. The paper lightness is the mean
// of the patches at K = 0 (fallbackLpap when there are none). `report` receives an HTML
// table of the fitted values and their residuals.
Calibration fitCalibration(const std::vector<MeasuredInk>& inks, bool negative, double fallbackLpap,
                           QString* report = nullptr);

// Strength of each ink relative to the darkest one: the ratio of the amounts both need to
// print L_pap - 25. NaN for an ink too light to reach it.
double relativeStrength(const std::array<double, 3>& ink, const std::array<double, 3>& darkest, double L_pap);

}  // namespace tvfile
