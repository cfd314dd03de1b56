#include "prediction/Probabilistic.h"

#include "NegativeFilm.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace prediction {

namespace {

// Tones per block: a block of every combination's rows stays in the first-level cache
// while the exclusion pass runs over it.
constexpr int kBlock = 16;
constexpr int kBlocks = 256 / kBlock;
using BlockRow = Eigen::Map<Eigen::Array<double, kBlock, 1>, Eigen::Unaligned>;
using ConstBlockRow = Eigen::Map<const Eigen::Array<double, kBlock, 1>, Eigen::Unaligned>;

int binomial(int n, int k)
{
    long long c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return static_cast<int>(c);
}

CombinationTable buildTable(int N)
{
    CombinationTable t;
    t.N = N;
    t.total = (1 << N) - 1;
    for (int s = 1; s <= N; ++s) {
        t.NoComb[static_cast<std::size_t>(s - 1)] = binomial(N, s);
        t.maxNoComb = std::max(t.maxNoComb, binomial(N, s));
    }
    std::vector<int> flatOf(static_cast<std::size_t>(1) << N, -1);
    t.mask.reserve(static_cast<std::size_t>(t.total));
    for (int s = 1; s <= N; ++s) {
        t.start[static_cast<std::size_t>(s - 1)] = static_cast<int>(t.mask.size());
        // Positions in lexicographic order, the last varying fastest.
        std::array<int, kMaxInks> pos{};
        for (int i = 0; i < s; ++i)
            pos[static_cast<std::size_t>(i)] = i;
        for (;;) {
            std::uint16_t m = 0;
            for (int i = 0; i < s; ++i)
                m = static_cast<std::uint16_t>(m | (1u << pos[static_cast<std::size_t>(i)]));
            flatOf[m] = static_cast<int>(t.mask.size());
            t.mask.push_back(m);
            int i = s - 1;
            while (i >= 0 && pos[static_cast<std::size_t>(i)] == N - s + i)
                --i;
            if (i < 0)
                break;
            ++pos[static_cast<std::size_t>(i)];
            for (int k = i + 1; k < s; ++k)
                pos[static_cast<std::size_t>(k)] = pos[static_cast<std::size_t>(k - 1)] + 1;
        }
    }
    t.start[static_cast<std::size_t>(N)] = t.total;

    t.prefix.resize(static_cast<std::size_t>(t.total));
    t.last.resize(static_cast<std::size_t>(t.total));
    for (int f = 0; f < t.total; ++f) {
        const unsigned m = t.mask[static_cast<std::size_t>(f)];
        const int top = std::bit_width(m) - 1;
        const unsigned rest = m & ~(1u << top);
        t.last[static_cast<std::size_t>(f)] = top;
        t.prefix[static_cast<std::size_t>(f)] = rest ? flatOf[rest] : -1;
    }

    // Every smaller combination against every larger one, larger sizes ascending.
    t.supBegin.assign(static_cast<std::size_t>(t.total) + 1, 0);
    for (int f = 0; f < t.total; ++f) {
        t.supBegin[static_cast<std::size_t>(f)] = static_cast<int>(t.supersets.size());
        const unsigned m = t.mask[static_cast<std::size_t>(f)];
        const int s = std::popcount(m);
        if (s == N)
            continue;
        for (int g = t.start[static_cast<std::size_t>(s)]; g < t.total; ++g) {
            ++t.pairsCompared;
            if ((t.mask[static_cast<std::size_t>(g)] & m) == m) {
                t.supersets.push_back(g);
                ++t.containments;
            }
        }
    }
    t.supBegin[static_cast<std::size_t>(t.total)] = static_cast<int>(t.supersets.size());
    return t;
}

// Subtracts the rows h[c][from .. to) of larger combinations from the running values of
// the M combinations side by side, each row times Corr_Fac when `weighted`.
template <bool weighted, class V, int M, int kLanes>
[[gnu::always_inline]] inline void subtractRows(const double* blk, const int* const (&h)[M], int from, int to,
                                                const V (&cf)[kLanes], V (&acc)[M][kLanes])
{
    constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(double));
    for (int i = from; i < to; ++i) {
#pragma GCC unroll 2
        for (int c = 0; c < M; ++c) {
            const double* sup = blk + static_cast<std::ptrdiff_t>(h[c][i]) * kBlock;
#pragma GCC unroll 8
            for (int k = 0; k < kLanes; ++k) {
                V v;
                __builtin_memcpy(&v, sup + kWidth * k, sizeof(V));
                if constexpr (weighted)
                    acc[c][k] = acc[c][k] - cf[k] * v;
                else
                    acc[c][k] = acc[c][k] - v;
            }
        }
    }
}

// The exclusion pass over the tones of one block: from the largest combinations down,
// each loses every larger one that contains it, so what it subtracts is already
// exclusive; single inks lose their pairs weighted by Corr_Fac. The running values stay
// in registers of V (two or four tones each); M combinations of one size go side by side
// (they read only larger combinations, and all have 2^(N - s) - 1 of them), which keeps
// more subtractions in flight without changing the order of any tone's subtractions.
// Only whole-element IEEE subtractions and products: every width gives the same numbers.
template <class V, int M>
[[gnu::always_inline]] inline void exclusionPass(const CombinationTable& ct, const double* cfp, double* blk)
{
    constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(double));
    constexpr int kLanes = kBlock / kWidth;
    const int N = ct.N;
    V cf[kLanes];
#pragma GCC unroll 8
    for (int k = 0; k < kLanes; ++k)
        __builtin_memcpy(&cf[k], cfp + kWidth * k, sizeof(V));
    for (int s = N - 1; s >= 1; --s) {
        const int first = ct.start[static_cast<std::size_t>(s - 1)];
        const int stop = ct.start[static_cast<std::size_t>(s)];
        const int count = (1 << (N - s)) - 1; // containing combinations of each
        const int pairs = s == 1 ? N - 1 : 0;  // of them the pairs, first
        for (int f = first; f < stop;) {
            const int m = stop - f >= M ? M : 1;
            double* row[M];
            const int* h[M];
            V acc[M][kLanes];
            for (int c = 0; c < M; ++c) {
                const int g = c < m ? f + c : f;
                row[c] = blk + static_cast<std::ptrdiff_t>(g) * kBlock;
                h[c] = ct.supersets.data() + ct.supBegin[static_cast<std::size_t>(g)];
#pragma GCC unroll 8
                for (int k = 0; k < kLanes; ++k)
                    __builtin_memcpy(&acc[c][k], row[c] + kWidth * k, sizeof(V));
            }
            subtractRows<true>(blk, h, 0, pairs, cf, acc);
            subtractRows<false>(blk, h, pairs, count, cf, acc);
            // With a lone last combination every copy ran the same rows: store it once.
            for (int c = 0; c < m; ++c) {
#pragma GCC unroll 8
                for (int k = 0; k < kLanes; ++k)
                    __builtin_memcpy(row[c] + kWidth * k, &acc[c][k], sizeof(V));
            }
            f += m;
        }
    }
}

typedef double Two __attribute__((vector_size(16)));
typedef double Four __attribute__((vector_size(32)));

void exclusionPassNarrow(const CombinationTable& ct, const double* cfp, double* blk)
{
    exclusionPass<Two, 1>(ct, cfp, blk);
}

__attribute__((target("avx2"))) void exclusionPassWide(const CombinationTable& ct, const double* cfp, double* blk)
{
    exclusionPass<Four, 2>(ct, cfp, blk);
}

bool& wideLanes()
{
    static bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// Joint and then exclusive coverage of every combination over the tones of block b;
// blk holds one row of kBlock values per combination, in flat order.
void exclusiveBlock(const CombinationTable& ct, const InkTables& t, const Curve& Corr_Fac, double* blk, int b)
{
    const int j0 = b * kBlock;
    // The joint coverage of a combination is that of its first inks times its last ink's.
    for (int f = 0; f < ct.total; ++f) {
        BlockRow row(blk + static_cast<std::ptrdiff_t>(f) * kBlock);
        const ConstBlockRow p(t.P[static_cast<std::size_t>(ct.last[static_cast<std::size_t>(f)])].data() + j0);
        const int pre = ct.prefix[static_cast<std::size_t>(f)];
        if (pre < 0)
            row = p;
        else
            row = ConstBlockRow(blk + static_cast<std::ptrdiff_t>(pre) * kBlock) * p;
    }
    if (wideLanes())
        exclusionPassWide(ct, Corr_Fac.data() + j0, blk);
    else
        exclusionPassNarrow(ct, Corr_Fac.data() + j0, blk);
}

void checkCount(const InkTables& t)
{
    if (t.count < 1 || t.count > kMaxInks)
        throw std::runtime_error("the probabilistic prediction needs 1 to 10 inks");
}

} // namespace

bool useWideLanes(bool wide)
{
    const bool before = wideLanes();
    wideLanes() = wide && __builtin_cpu_supports("avx2");
    return before;
}

int CombinationTable::size(int flat) const
{
    return std::popcount(static_cast<unsigned>(mask[static_cast<std::size_t>(flat)]));
}

const CombinationTable& combinationTable(int N)
{
    static const std::array<CombinationTable, kMaxInks> tables = [] {
        std::array<CombinationTable, kMaxInks> all;
        for (int n = 1; n <= kMaxInks; ++n)
            all[static_cast<std::size_t>(n - 1)] = buildTable(n);
        return all;
    }();
    if (N < 1 || N > kMaxInks)
        throw std::runtime_error("combination tables exist for 1 to 10 inks");
    return tables[static_cast<std::size_t>(N - 1)];
}

Curve correctionFactor(const WorkingState& w)
{
    Curve c;
    if (w.mode == QLatin1String("positive")) {
        const bool mk = w.inkType == QLatin1String("MK");
        for (int j = 0; j < 256; ++j) {
            const double x = 1 - w.K[j] / 100;
            c[j] = mk ? 1 - 2.0 * std::pow(x, 6.0) : 1 + 0.7 * std::pow(x, 2.0);
        }
    } else {
        c.setConstant(1.0);
    }
    return c;
}

bool removeGlossInk(const WorkingState& w, InkTables& t)
{
    if (w.Gloss == 0 || !w.glossChannel)
        return true;
    const int at = t.find(w.glossChannel->name);
    if (at < 0)
        return false;
    t.remove(at);
    return true;
}

Curve predictProbabilistic(const WorkingState& w, const InkTables& t, ProbabilisticWorkspace& ws)
{
    checkCount(t);
    const bool positive = w.mode == QLatin1String("positive");
    if (!positive && w.mode != QLatin1String("negative"))
        throw std::runtime_error("the print mode is neither positive nor negative");
    // Where no ink covers, the paper prints its white, or the negative's bare film its black.
    double uncovered = w.L_pap;
    if (!positive) {
        const std::optional<double> black = filmBlack(w.gcs);
        if (!black)
            throw std::runtime_error("without a gray ink in use no ink's model tells what the bare film prints");
        uncovered = *black;
    }
    const CombinationTable& ct = combinationTable(t.count);
    // Room for the largest table, so no later run allocates.
    const std::size_t rows = static_cast<std::size_t>(combinationTable(kMaxInks).total);
    if (ws.P.size() < rows * kBlock) {
        ws.P.assign(rows * kBlock, 0.0);
        ws.drop.assign(rows, 0.0);
    }

    // Each combination darkens the paper towards the mean floor of its inks (positive),
    // or lifts the film's black by the whole range up to the paper (negative).
    for (int f = 0; f < ct.total; ++f) {
        double d = w.L_pap - uncovered;
        if (positive) {
            const unsigned m = ct.mask[static_cast<std::size_t>(f)];
            double sum = 0;
            for (int i = 0; i < t.count; ++i)
                if (m & (1u << i))
                    sum = sum + t.L_inf[static_cast<std::size_t>(i)];
            const double meanL_inf = sum / std::popcount(m);
            d = w.L_pap - meanL_inf;
        }
        ws.drop[static_cast<std::size_t>(f)] = d;
    }

    const Curve Corr_Fac = correctionFactor(w);
    Curve L_pred;
    for (int b = 0; b < kBlocks; ++b) {
        exclusiveBlock(ct, t, Corr_Fac, ws.P.data(), b);
        BlockRow L(L_pred.data() + b * kBlock);
        L.setConstant(uncovered);
        for (int f = 0; f < ct.total; ++f) {
            const ConstBlockRow row(ws.P.data() + static_cast<std::ptrdiff_t>(f) * kBlock);
            const double d = ws.drop[static_cast<std::size_t>(f)];
            if (positive)
                L = L - row * d;
            else
                L = L + row * d;
        }
    }
    return L_pred;
}

std::vector<double> exclusiveCoverage(const WorkingState& w, const InkTables& t, int j)
{
    checkCount(t);
    if (j < 0 || j > 255)
        throw std::out_of_range("a tone index is 0 to 255");
    const CombinationTable& ct = combinationTable(t.count);
    std::vector<double> blk(static_cast<std::size_t>(ct.total) * kBlock);
    exclusiveBlock(ct, t, correctionFactor(w), blk.data(), j / kBlock);
    std::vector<double> out(static_cast<std::size_t>(ct.total));
    for (int f = 0; f < ct.total; ++f)
        out[static_cast<std::size_t>(f)] = blk[static_cast<std::size_t>(f) * kBlock + static_cast<std::size_t>(j % kBlock)];
    return out;
}

} // namespace prediction
