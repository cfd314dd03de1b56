/*
 * Builds small working states for the ink tests and compares the resulting curves. A test takes a
 * state from makeState, sets the model parameters and the gray channels with their weight rows,
 * runs Inkspan on it and checks curves with sameCurve. The setters only store values, so their
 * order does not matter as long as all come before the run.
 */
#pragma once

#include <Inkspan.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

inline Curve constant(double v) { return Curve::Constant(v); }

// A working state with the given gray channels; row i of I is rows[i].
inline void setGray(WorkingState& w, std::vector<Kanal*> channels, const std::vector<Curve>& rows)
{
    w.gcs = std::move(channels);
    // One row per weight curve, in the order of the channels. The row count follows rows, not
    // channels, so both lists must have the same length.
    w.I.resize(static_cast<Eigen::Index>(rows.size()), 256);
    for (std::size_t i = 0; i < rows.size(); ++i)
        w.I.row(static_cast<Eigen::Index>(i)) = rows[i].transpose();
}

inline void setPositiveModel(Kanal& c, double s, double n, double Linf, double corr = 1)
{
    c.s = s;
    c.n = n;
    c.Linf = Linf;
    c.corr = corr;
}

inline void setNegativeModel(Kanal& c, double Lmin_N, double Lmax_N, double A_N, double n_N, double gam_N,
                             double corr = 1)
{
    c.Lmin_N = Lmin_N;
    c.Lmax_N = Lmax_N;
    c.A_N = A_N;
    c.n_N = n_N;
    c.gam_N = gam_N;
    c.corr = corr;
}

inline void setGlobalModel(WorkingState& w, double s_G, double n_G, double L_inf_G)
{
    w.s_G = s_G;
    w.n_G = n_G;
    w.L_inf_G = L_inf_G;
}

inline std::unique_ptr<WorkingState> makeState(const char* mode, const char* method)
{
    auto w = std::make_unique<WorkingState>();
    w->mode = QString::fromLatin1(mode);
    w->method = QString::fromLatin1(method);
    return w;
}

// Bitwise equality that also holds for NaN.
inline bool sameCurve(const Curve& a, const Curve& b)
{
    // NaN never equals itself, hence the second test; no tolerance is applied.
    for (int k = 0; k < 256; ++k)
        if (!(a[k] == b[k] || (std::isnan(a[k]) && std::isnan(b[k]))))
            return false;
    return true;
}
