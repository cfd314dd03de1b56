/*
 * Checks which tone findintersection returns for a given lightness on a 256-sample target curve.
 * Each table row reshapes a fresh linear target and compares the result with a tone or with the K
 * of a sample, while a separate test settles the choice among several crossings. Together they fix
 * the rules: the latest crossing wins, a lightness beyond the curve gives an end of the tone axis,
 * and a NaN lightness or an all-NaN target gives 100.
 */
#include "findintersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Target falling linearly from 100 at K = 0 to 0 at K = 100.
std::unique_ptr<WorkingState> falling()
{
    auto w = std::make_unique<WorkingState>();
    for (int i = 0; i < 256; ++i)
        w->L_tar[i] = 100 - w->K[i];
    return w;
}

struct Case {
    const char* what;
    std::function<void(Curve&)> shape;  // changes the falling target
    double L_alpha;
    double expected;  // a tone; values below 0 mean "K at index -expected"
};

class Crossing : public testing::TestWithParam<Case> {};

TEST_P(Crossing, Table)
{
    auto w = falling();
    GetParam().shape(w->L_tar);
    const double e = GetParam().expected;
    // An expected -77 is read as w->K[77]. Index 0 cannot be written this way, because -0 is not
    // below 0, so rows that expect the first sample give its tone, 0, directly.
    const double expected = e < 0 ? w->K[static_cast<int>(-e)] : e;
    const double got = findintersection(*w, GetParam().L_alpha, 3);
    EXPECT_NEAR(got, expected, 1e-12) << GetParam().what;
    EXPECT_EQ(findintersection(*w, GetParam().L_alpha, 17), got) << "j has no effect";
}

const auto none = [](Curve&) {};

// In the row for sample 77 the drop from 90 to 20 after sample 0 already passes 60, so expecting
// K[77] also proves that the later match wins. A match on the last sample yields the one before
// it: 99.6078431372549 is 100 * 254 / 255.
INSTANTIATE_TEST_SUITE_P(
    Table, Crossing,
    testing::Values(
        Case{"linear target, 50 lies between samples 127 and 128", none, 50, 50},
        Case{"equal to the first sample only", [](Curve& L) { L.setConstant(20); L[0] = 90; }, 90, 0},
        Case{"equal to an interior sample", [](Curve& L) { L.setConstant(20); L[0] = 90; L[77] = 60; }, 60, -77},
        Case{"equal to the last sample only: its left neighbour",
             [](Curve& L) { L.setConstant(20); L[255] = 5; }, 5, 99.6078431372549},
        Case{"flat stretch 40..60 equal to it",
             [](Curve& L) { L.setConstant(20); L[0] = 90; L.segment(40, 21).setConstant(61); }, 61, -60},
        Case{"flat stretch reaching the last sample",
             [](Curve& L) { L.setConstant(20); L[0] = 90; L.segment(200, 56).setConstant(3); }, 3, -254},
        Case{"NaN target everywhere", [](Curve& L) { L.setConstant(nan); }, 50, 100},
        Case{"NaN lightness", none, nan, 100},
        Case{"a NaN sample away from the crossing", [](Curve& L) { L[10] = nan; }, 50, 50},
        // no crossing: the nearer end of the tone axis
        Case{"lighter than the paper end of a falling target", none, 103, 0},
        Case{"darker than the black end of a falling target", none, -2, 100},
        Case{"lighter than the paper end of a rising target",
             [](Curve& L) { L.reverseInPlace(); }, 103, 100},
        Case{"darker than the black end of a rising target",
             [](Curve& L) { L.reverseInPlace(); }, -2, 0}));

TEST(Crossing, HalfwayInTheLaterInterval)
{
    // single peaks at samples 10 and 200 cross 50 in intervals 9, 10, 199 and 200; the last
    // runs from 70 down to 30, so 50 lies halfway between K[200] and K[201]
    auto w = falling();
    // Flattening to 30 removes the linear target's own crossing of 50, leaving just those of the
    // two peaks.
    w->L_tar.setConstant(30);
    w->L_tar[10] = 70;
    w->L_tar[200] = 70;
    EXPECT_NEAR(findintersection(*w, 50, 1), (w->K[200] + w->K[201]) / 2, 1e-12);
}

}  // namespace
