#pragma once
// The lightness the print is expected to have, computed from the current ink curves:
// the coverage model of the gray inks and the toner ("L predict"). Pure functions of the
// working state; the plot stores and draws what they return.

#include "WorkingState.h"

#include <QString>

#include <span>

namespace prediction {

// What one prediction gives. The partial curves are set as the model that ran has them:
// positive "PK"/"MK" sets L_PK and L_toner, positive "PK & MK" also L_MK, negative mode
// only L_all.
struct LightnessPrediction {
    Curve L_all = Curve::Zero();
    Curve L_PK = Curve::Zero();
    Curve L_MK = Curve::Zero();
    Curve L_toner = Curve::Zero();
    bool hasMK = false;
    // Empty when the model ran; otherwise why it could not (HTML for the message panel),
    // and the curves are not valid.
    QString problem;
    bool ok() const { return problem.isEmpty(); }
};

// The model that mode and inkType select: positive mode with "PK" or "MK" (gray layer and
// toner), positive "PK & MK" (photo-black, matte-black and toner), negative mode (every
// ink type; where no gray ink has weight, the film's black of filmBlack). Throws
// std::runtime_error when I has fewer rows than gcs has channels.
LightnessPrediction predictLightness(const WorkingState& w);

// The curves a prediction reads in place of the channels' own, as a written file holds
// them where it differs from the channels (linearized curves): by position in gcs each
// channel's amount and weight row, and the toner amount (nullptr: no toner ink).
struct InkCurves {
    std::span<const Curve> amounts;
    std::span<const Curve> weights;
    const Curve* toner = nullptr;
};

// The same model on the given curves; the channels' inks, roles and correlation factors are
// the state's. Throws std::runtime_error when a span is shorter than gcs.
LightnessPrediction predictLightness(const WorkingState& w, const InkCurves& curves);

// The three models on their own.
LightnessPrediction predictGrayAndToner(const WorkingState& w);
LightnessPrediction predictPhotoMatteToner(const WorkingState& w);
LightnessPrediction predictNegative(const WorkingState& w);

// The weight row of gcs[i] in I; throws std::runtime_error when I has no row i.
Curve weightRow(const WorkingState& w, std::size_t i);

// The toner amount the predictions use: the toner channel's curve while a toner switch
// is on and some channel has the toner role, otherwise zeros.
Curve tonerAmount(const WorkingState& w);

} // namespace prediction
