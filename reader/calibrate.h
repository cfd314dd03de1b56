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

// How a measured ramp changes the print, from the ends of its ink amounts: the lightness over
// the last fifth of its amounts against that over the first fifth, each a mean, so that one
// noisy patch does not decide. A change of less than kBarelyChanges L* tells neither way.
inline constexpr double kBarelyChanges = 2.0;
enum class RampKind { darkens, lightens, barely };
RampKind rampKind(const LabTable& t);
// That change in L*, last fifth less first fifth; NaN for a ramp of one ink amount.
double rampChange(const LabTable& t);

// Refuses (throws) measurements whose ink changes the print the other way than the mode's: in
// print on paper the ink darkens the print, through a digital negative's film it lightens it.
// Ramps that barely change tell nothing. The message names the kind and what to do.
void checkMeasurementKind(const std::vector<MeasuredInk>& inks, bool negative, const QString& folder);

// Fits the model of the mode (negative: true) to every ink. The paper lightness is the mean
// of the patches at K = 0 (fallbackLpap when there are none). `report` receives an HTML
// table of the fitted values and their residuals. A fit that has the ink change the print the
// other way than the mode's (from a ramp that barely changes) is refused.
Calibration fitCalibration(const std::vector<MeasuredInk>& inks, bool negative, double fallbackLpap,
                           QString* report = nullptr);

// Strength of each ink relative to the darkest one: the ratio of the amounts both need to
// print L_pap - 25. NaN for an ink too light to reach it.
double relativeStrength(const std::array<double, 3>& ink, const std::array<double, 3>& darkest, double L_pap);

}  // namespace tvfile
