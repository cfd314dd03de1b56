#pragma once
// The probabilistic lightness prediction over every combination of the printer's inks:
// joint coverage of each combination, exclusive coverage by subtracting every larger
// combination that contains it (largest first), and the paper lightness less each
// combination's darkening.

#include "prediction/InkCoverage.h"

#include <cstdint>
#include <vector>

namespace prediction {

// Every combination of N inks as a bit mask over the ink positions. Flat order: by size,
// then in lexicographic order of positions (the first combination of a size is its first
// inks, the last position varies fastest); this is the order of the exclusion pass.
struct CombinationTable {
    int N = 0;
    std::array<int, kMaxInks> NoComb{}; // NoComb[s - 1] = C(N, s)
    int maxNoComb = 0;
    int total = 0;                        // 2^N - 1
    std::array<int, kMaxInks + 1> start{}; // flat index of the first combination of size s at [s - 1]
    std::vector<std::uint16_t> mask;      // flat index -> mask
    std::vector<int> prefix;              // flat index -> the combination without its last ink (-1: single ink)
    std::vector<int> last;                // flat index -> position of its last ink
    // The larger combinations that contain each combination, in the order they are
    // subtracted: supersets[supBegin[f] .. supBegin[f + 1]).
    std::vector<int> supBegin;
    std::vector<int> supersets;
    long long pairsCompared = 0;          // smaller against larger combinations tested
    long long containments = 0;           // of them, the larger contains the smaller

    int size(int flat) const;             // inks in the combination
};

// The table for N inks (1 to kMaxInks), built on first use and kept.
const CombinationTable& combinationTable(int N);

// Room for the exclusion pass; sized once, so later runs allocate nothing.
struct ProbabilisticWorkspace {
    std::vector<double> P;       // per block of tones: one row of exclusive probabilities per combination
    std::vector<double> drop;    // per combination: L_pap less the mean Linf of its inks
};

// Weight on the pairs subtracted from single inks, over K: "MK" in positive mode
// 1 - 2 (1 - K/100)^6, other positive ink types 1 + 0.7 (1 - K/100)^2, negative mode 1.
Curve correctionFactor(const WorkingState& w);

// Takes the gloss-optimizer ink out while Gloss is on. False when Gloss is on and the gloss
// channel is none of the inks (nothing is taken out then).
bool removeGlossInk(const WorkingState& w, InkTables& t);

// The predicted lightness of the inks in t (at least one): positive mode
// L_pap - sum over S of E_S (L_pap - mean Linf of S), negative mode
// B + (L_pap - B) sum over S of E_S with B the film's black (filmBlack of gcs), E_S the
// exclusive coverage of S. Throws std::runtime_error in negative mode without a gray ink in use.
Curve predictProbabilistic(const WorkingState& w, const InkTables& t, ProbabilisticWorkspace& ws);

// The exclusion pass uses four-tone registers where the processor has them (AVX2), two
// otherwise. Tests switch it to compare both; returns the setting before.
bool useWideLanes(bool wide);

// The exclusive coverage of every combination at tone j, in flat order (for tests).
std::vector<double> exclusiveCoverage(const WorkingState& w, const InkTables& t, int j);

} // namespace prediction
