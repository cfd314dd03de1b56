/*
 * Checks a stable sort that reorders items and their keys together. Random small inputs are
 * compared with `std::stable_sort` under the same `keyLess`, and one fixed case shows the order by
 * eye. NaN keys sort after all numbers, and equal keys keep the order in which they came.
 */
#include "stable_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using numerics::keyLess;
using numerics::stableSortByKey;

// Same result as std::stable_sort under the same order, ties and NaN keys included.
TEST(StableSortByKey, AgreesWithStandardStableSort)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A pool this small makes ties common. 1.0 is in it twice, and 0.0 and -0.0 compare equal, so
    // they tie as well.
    const double pool[] = {nan, 0.0, -0.0, 1.0, 1.0, 2.5, -3.0, std::numeric_limits<double>::infinity()};
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        const std::size_t n = rng() % 13;
        std::vector<double> keys(n);
        std::vector<int> items(n);
        for (std::size_t i = 0; i < n; ++i) {
            keys[i] = pool[rng() % std::size(pool)];
            // Items are their own starting positions, so a swap between equal keys becomes
            // visible.
            items[i] = static_cast<int>(i);
        }
        std::vector<int> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return keyLess(keys[a], keys[b]); });
        // The sort reorders its keys, while `keys` must keep the starting order for the lookup by
        // item below.
        std::vector<double> sortedKeys = keys;
        stableSortByKey(std::span<int>(items), std::span<double>(sortedKeys));
        ASSERT_EQ(items, expected) << "round " << round;
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_TRUE(sortedKeys[i] == keys[items[i]] ||
                        (std::isnan(sortedKeys[i]) && std::isnan(keys[items[i]])));
    }
}

TEST(StableSortByKey, NaNKeysGoLastInTheirOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<char> items{'a', 'b', 'c', 'd', 'e'};
    std::vector<double> keys{nan, 2, nan, 1, 2};
    stableSortByKey(std::span<char>(items), std::span<double>(keys));
    // Key 1 puts d first, the two keys of 2 keep b before e, and the NaN keys keep a before c.
    EXPECT_EQ(std::string(items.begin(), items.end()), "dbeac");
}
