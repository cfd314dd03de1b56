#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

namespace numerics {

// Order of sort keys: ascending, every NaN after every number, NaNs equal to each other.
inline bool keyLess(double a, double b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

// Sorts items by their keys with keyLess, keeping the given order of equal keys.
// Insertion sort: the lists here hold at most a dozen entries, and unlike
// std::stable_sort it never asks for a buffer, so it runs on every slider step freely.
template <class T>
void stableSortByKey(std::span<T> items, std::span<double> keys)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        for (std::size_t j = i; j > 0 && keyLess(keys[j], keys[j - 1]); --j) {
            std::swap(keys[j], keys[j - 1]);
            std::swap(items[j], items[j - 1]);
        }
    }
}

}  // namespace numerics
