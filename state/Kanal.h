#pragma once

#include <Eigen/Core>
#include <QString>

#include <array>
#include <optional>

// A curve over the tone axis K: one value per tone, 256 tones.
using Curve = Eigen::Array<double, 256, 1>;
// Measured lightness of the calibration patches, patches 0 to 100 (the measurement import
// writes raw lightness files of up to 101 patches).
using PatchArray = Eigen::Array<double, 101, 1>;
// One value per ink channel, in channel order.
using PerChannel = Eigen::Array<double, 12, 1>;
// The eleven control points of the target, toner and starter sliders (K = 0, 10, ..., 100).
using ControlPoints = Eigen::Array<double, 11, 1>;

using RGB = std::array<double, 3>;

// One ink channel. Every channel list of the program holds pointers to the records the
// working state owns, so records compare by identity.
struct Kanal {
    QString name;
    int index = 0;
    std::optional<RGB> color;  // no value: the text "none"
    QString type = QStringLiteral("MK");
    double conc = 0.99;
    bool gray = true;
    int rank = 0;
    bool black = false;
    bool toner = false;
    bool gloss = false;
    // A gray ink in use, of a printer channel: the gray role, and neither the toner's nor the
    // gloss optimizer's.
    bool grayInUse() const { return gray && !toner && !gloss; }
    // positive lightness model: L(a) = Linf + (L_pap - Linf) exp(-s a^n)
    double s = 0.1;
    double n = 1;
    double Linf = 0;
    double Kinf = 100;
    double corr = 1;
    // negative lightness model: L(a) = Lmin_N + (Lmax_N - Lmin_N) (1 - exp(-A_N (a/100)^n_N))^gam_N
    double A_N = 0.1;
    double n_N = 1;
    double gam_N = 1;
    double Lmin_N = 0;
    double Lmax_N = 100;
    double block_N = 100;
    // ansatz nodes and shape
    double left = 0;
    double center = 50;
    double right = 100;
    double amplitude = 1;
    double power = 2;
    // Ink amount curve. hasAmount false is the "no curve computed yet" state of the
    // current recomputation; amount then holds zeros, so arithmetic on it counts as 0.
    Curve amount = Curve::Zero();
    bool hasAmount = true;
    // Why the weight curve of this gray channel could not be made in the last build of the
    // weight curves; empty when it was made. Its amount is then no curve to print.
    QString ansatz_fault;
    Curve amount_ref = Curve::Zero();
    Curve amount_corr = Curve::Zero();
    Curve pigment = Curve::Zero();
    PatchArray Lab = PatchArray::Zero();
    PatchArray Lab_err = PatchArray::Zero();

    // Marks the curve as not yet computed (zeros, flag off).
    void clearAmount()
    {
        amount.setZero();
        hasAmount = false;
    }
    // Stores a computed curve.
    void setAmount(const Curve& c)
    {
        amount = c;
        hasAmount = true;
    }
};
