#pragma once

#include <Eigen/Core>

#include <cmath>
#include <limits>

// Element-wise helpers over Eigen arrays.
namespace numerics {

inline constexpr double eps = std::numeric_limits<double>::epsilon();  // 2^-52
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double inf = std::numeric_limits<double>::infinity();

}  // namespace numerics
