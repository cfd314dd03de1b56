#include "BasisSeed.h"

#include "arrays.h"
#include "stable_sort.h"

#include <QLatin1String>
#include <QLocale>
#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using numerics::eps;

// The lowest Ink Load the program takes (its box and the preset reader).
constexpr double kLowestInkLoad = 1;

// Node cap two units in the last place below 120; a black's right node 120 - eps is 120.
const double nodeCap = 120 * (1 - eps);
const double blackRight = 120 - eps;

// The larger of d and eps (a NaN difference gives eps).
double atLeastEps(double d) { return d > eps ? d : eps; }
// The smaller of u and the cap (a NaN sum gives the cap).
double atMostCap(double u) { return u < nodeCap ? u : nodeCap; }

bool isGray(const Kanal* ch) { return ch->grayInUse(); }

// A lightness as its box shows it: one decimal, compared in tenths.
double tenths(double L) { return std::round(L * 10); }
QString oneDecimal(double v) { return QLocale::c().toString(v, 'f', 1); }
QString plain(double v) { return QLocale::c().toString(v, 'g', 6); }

[[noreturn]] void refuse(const QString& text) { throw std::runtime_error(text.toStdString()); }

// The target runs from L_pap to L_min: a black point at or above the paper white, as the
// boxes show them, leaves no tone range to print.
void checkBlackPointBelowPaper(const WorkingState& w)
{
    if (tenths(w.L_min) < tenths(w.L_pap))
        return;
    refuse(QStringLiteral("L_min %1 must lie below L_pap %2 by at least 0.1; lower L_min or raise L_pap.")
               .arg(oneDecimal(w.L_min), oneDecimal(w.L_pap)));
}

// A custom target ends at its own points, not at L_min and L_pap.
bool endsAtTheSettings(const WorkingState& w)
{
    return w.target == QLatin1String("linear") || w.target == QLatin1String("gamma");
}

// The amounts are symmetric about an ink's floor, so a target darker than the inks reach is
// not clipped but turns the curve back towards lighter tones at the dark end.
void checkBlackPointReachable(const WorkingState& w, bool positive)
{
    if (!endsAtTheSettings(w))
        return;
    const std::optional<InkReach> reach = blackPointReach(w);
    if (!reach || !(tenths(w.L_min) < tenths(reach->L)))
        return;
    const QString bound = oneDecimal(shownReach(reach->L));
    refuse(positive ? QStringLiteral("L_min %1 is darker than the darkest black reaches (L* %2 at 100 % %3), so "
                                     "the curves would turn lighter again at the dark end; raise L_min to at "
                                     "least %2.")
                          .arg(oneDecimal(w.L_min), bound, reach->ink->name)
                    : QStringLiteral("L_min %1 is darker than the darkest the negative prints (L* %2 where it "
                                     "holds no ink, by the model of %3), so the curves would turn back at the dark "
                                     "end; raise L_min to at least %2.")
                          .arg(oneDecimal(w.L_min), bound, reach->ink->name));
}

// A negative's paper white lighter than its densest ink prints at full ink is met by no
// amount: that ink holds full ink over the lightest tones, which then print alike.
void checkPaperWhiteReachable(const WorkingState& w)
{
    if (!endsAtTheSettings(w))
        return;
    const std::optional<InkReach> reach = paperWhiteReach(w);
    if (!reach || !(tenths(w.L_pap) > tenths(reach->L)))
        return;
    const QString bound = oneDecimal(shownReach(reach->L));
    refuse(QStringLiteral("L_pap %1 is lighter than the lightest the negative prints (L* %2 at 100 % %3, by its "
                          "model), so %3 would hold full ink over the lightest tones and print them alike; lower "
                          "L_pap to at most %2.")
               .arg(oneDecimal(w.L_pap), bound, reach->ink->name));
}

// Amount at which ch prints lightness L on paper of lightness L_pap.
double positiveAmount(const Kanal* ch, double L, double L_pap)
{
    return std::pow(-(1 / ch->s) * std::log((L - ch->Linf) / (L_pap - ch->Linf)), 1 / ch->n);
}

// Amount at which ch prints lightness L in the negative model.
double negativeAmount(const Kanal* ch, double L)
{
    const double r = (L - ch->Lmin_N) / (ch->Lmax_N - ch->Lmin_N);
    const double inner = std::fabs(1 - std::pow(std::fabs(r), 1 / ch->gam_N));
    return 100 * std::pow(-(1 / ch->A_N) * std::log(inner), 1 / ch->n_N);
}

// Fraction of the negative lightness range that ch prints at 40 % ink.
double rangeAt40(const Kanal* ch)
{
    return std::pow(1 - std::exp(-ch->A_N * std::pow(0.4, ch->n_N)), ch->gam_N);
}

// A list of at most twelve channel records with a sort key each, on the stack.
struct KeyedList {
    std::array<Kanal*, 12> items{};
    std::array<double, 12> keys{};
    std::size_t size = 0;

    void push(Kanal* ch, double key)
    {
        if (size == items.size())
            throw std::runtime_error("More than twelve gray channels.");
        items[size] = ch;
        keys[size] = key;
        ++size;
    }
    void sort()
    {
        numerics::stableSortByKey(std::span<Kanal*>(items.data(), size),
                                  std::span<double>(keys.data(), size));
    }
    void copyTo(std::vector<Kanal*>& out) const
    {
        out.clear();
        out.insert(out.end(), items.begin(), items.begin() + static_cast<std::ptrdiff_t>(size));
    }
};

void splitBlacks(WorkingState& w)
{
    w.blacks.clear();
    w.nonblacks.clear();
    for (Kanal* ch : w.gcs)
        (ch->black ? w.blacks : w.nonblacks).push_back(ch);
}

// Orders gcs by key, sets the left node of a lone gray channel and splits the blacks.
void orderGrays(WorkingState& w, KeyedList& grays)
{
    grays.sort();
    grays.copyTo(w.gcs);
    if (w.gcs.size() == 1)
        w.gcs.front()->left = 0;
    splitBlacks(w);
}

// On paper: the printer channel that reaches L_pap - 25 with the least ink below full ink,
// and that amount (100 where none does).
std::pair<Kanal*, double> positiveReference(const WorkingState& w)
{
    const double L_ini = w.L_pap - 25;
    Kanal* ref = nullptr;
    double K_ref_ini = 100;
    for (Kanal* ch : w.printerChannels) {
        if (ch->Linf < L_ini) {
            const double K_test = positiveAmount(ch, L_ini, w.L_pap);
            if (K_test < K_ref_ini) {
                K_ref_ini = K_test;
                ref = ch;
            }
        }
    }
    return {ref, K_ref_ini};
}

// On a negative: the printer channel that prints lightest at 40 % ink, where one prints
// above L* 0.
Kanal* negativeReference(const WorkingState& w)
{
    Kanal* ref = nullptr;
    double best = 0;
    for (Kanal* ch : w.printerChannels) {
        const double L40 = ch->Lmin_N + (ch->Lmax_N - ch->Lmin_N) * rangeAt40(ch);
        if (L40 > best) {
            best = L40;
            ref = ch;
        }
    }
    return ref;
}

void seedPositive(WorkingState& w, KeyedList& grays)
{
    orderGrays(w, grays);
    if (w.blacks.empty())
        return;

    const double L_ini = w.L_pap - 25;
    const auto [ref, K_ref_ini] = positiveReference(w);
    if (ref)
        w.black_ref_ch = ref;
    for (Kanal* ch : w.printerChannels)
        if (ch->Linf < L_ini)
            ch->corr = K_ref_ini / positiveAmount(ch, L_ini, w.L_pap);
}

void seedNegative(WorkingState& w, KeyedList& grays)
{
    orderGrays(w, grays);
    if (w.blacks.empty())
        return;

    Kanal* ref = negativeReference(w);
    w.black_ref_ch = ref ? ref : w.gcs.front();
    const double K_ref_ini = negativeAmount(w.black_ref_ch, 60);
    for (Kanal* ch : w.printerChannels)
        ch->corr = K_ref_ini / negativeAmount(ch, 60);
}

// Left and right nodes of the non-blacks from their centres; rightEnd is the centre the
// last non-black reaches towards.
void chainNonblacks(WorkingState& w, double rightEnd)
{
    auto& nb = w.nonblacks;
    const std::size_t m = nb.size();
    nb[0]->left = 0;
    for (std::size_t i = 1; i < m; ++i)
        nb[i]->left = atLeastEps(nb[i - 1]->center - w.overlap);
    for (std::size_t i = 0; i + 1 < m; ++i)
        nb[i]->right = atMostCap(nb[i + 1]->center + w.overlap);
    nb[m - 1]->right = atMostCap(rightEnd + w.overlap);
}

void placeBlacksAtDarkEnd(WorkingState& w)
{
    const Kanal* last = w.nonblacks.back();
    for (Kanal* b : w.blacks) {
        b->center = 100;
        b->left = atLeastEps(last->center - w.overlap);
        b->right = blackRight;
    }
}

// The blacks rise from the last non-black's centre less the overlap to their peak at 100, and
// no right node lies past the cap. The centres scale with 1 / (L_pap - L_min): a black point
// too close to the paper white pushes the last centre past either, and the curves cannot be
// made. Only an L_min lighter than the black reference's floor gets a centre beyond 100.
void checkRoomForBlacks(const WorkingState& w)
{
    const Kanal& last = *w.nonblacks.back();
    if (!(last.center - w.overlap >= 100) && !(last.center >= nodeCap))
        return;
    // The largest L_min, in tenths, that keeps that centre below both limits.
    const bool overlapBinds = 100 + w.overlap <= nodeCap;
    const double limit = overlapBinds ? 100 + w.overlap : nodeCap;
    const double bound = w.L_pap - last.center * (w.L_pap - w.L_min) / limit;
    const QString past = overlapBinds ? QStringLiteral("past the dark end at 100 by more than the Overlap %1, and "
                                                       "leaves the black inks no room")
                                            .arg(plain(w.overlap))
                                      : QStringLiteral("at or past 120, the furthest a right node can lie");
    // A lower Ink Load draws every centre towards the paper white, down to the lowest the
    // program takes; named only where that lowest one leaves the blacks their room.
    const Kanal* R = w.black_ref_ch;
    const double lowest = R ? 100 * ((w.L_pap - R->Linf) / (w.L_pap - w.L_min)) *
                                  (1 - std::exp(-R->s * std::pow(last.corr * kLowestInkLoad, R->n)))
                            : numerics::inf;
    const bool inkLoadHelps = w.inkload > kLowestInkLoad && lowest - w.overlap < 100 && lowest < nodeCap;
    refuse(QStringLiteral("L_min %1 lies too close to L_pap %2 for Ink Load %3: the centre of %4 falls at %5, %6. "
                          "Lower L_min to %7 or below%8.")
               .arg(oneDecimal(w.L_min), oneDecimal(w.L_pap), plain(w.inkload), last.name, oneDecimal(last.center),
                    past, oneDecimal((std::ceil(bound * 10) - 1) / 10),
                    inkLoadHelps ? QStringLiteral(", or lower the Ink Load") : QString()));
}

void placePositive(WorkingState& w)
{
    const Kanal* R = w.black_ref_ch;
    if (!R) {
        std::array<char, 32> L{};
        const auto end = std::to_chars(L.data(), L.data() + L.size(), w.L_pap - 25).ptr;
        throw std::runtime_error(
            "no black ink reaches L* = " + std::string(L.data(), end) +
            " with less than 100 % ink, so the method \"auto\" has no black reference to "
            "place the ansatz nodes with. Check the black inks and their calibration.");
    }

    const double scale = 100 * ((w.L_pap - R->Linf) / (w.L_pap - w.L_min));
    KeyedList byCenter;
    for (Kanal* gc : w.gcs) {
        gc->center = scale * (1 - std::exp(-R->s * std::pow(gc->corr * w.inkload, R->n)));
        byCenter.push(gc, gc->center);
    }
    byCenter.sort();
    byCenter.copyTo(w.gcs);
    KeyedList nonblacks;
    for (Kanal* ch : w.nonblacks)
        nonblacks.push(ch, ch->center);
    nonblacks.sort();
    nonblacks.copyTo(w.nonblacks);

    if (w.nonblacks.empty())
        return;
    checkRoomForBlacks(w);
    chainNonblacks(w, w.blacks.front()->center);
    placeBlacksAtDarkEnd(w);
}

void placeNegative(WorkingState& w)
{
    const Kanal* B = w.blacks.front();
    for (Kanal* gc : w.nonblacks)
        gc->center =
            100 * std::pow(1 - std::exp(-B->A_N * std::pow((gc->corr * w.inkload) / 100, B->n_N)),
                           B->gam_N);
    if (w.nonblacks.empty())
        return;
    placeBlacksAtDarkEnd(w);
    chainNonblacks(w, w.blacks.front()->center);
}

void copyNodesToArrays(WorkingState& w)
{
    for (Kanal* gc : w.gcs) {
        const int j = gc->index;
        if (!gc->black) {
            if (gc->right > gc->Kinf)
                gc->right = gc->Kinf;
            w.left[j] = gc->left;
            w.center[j] = gc->center;
            w.right[j] = gc->right;
        } else {
            w.right[j] = gc->right;
        }
    }
}

}  // namespace

double shownReach(double L) { return tenths(L) / 10; }

const Kanal* blackReference(const WorkingState& w)
{
    if (w.mode == QLatin1String("positive"))
        return positiveReference(w).first;
    if (w.mode == QLatin1String("negative"))
        return negativeReference(w);
    return nullptr;
}

std::optional<InkReach> blackPointReach(const WorkingState& w)
{
    const bool positive = w.mode == QLatin1String("positive");
    if (!positive && w.mode != QLatin1String("negative"))
        return std::nullopt;
    std::optional<InkReach> darkest;
    for (const Kanal* ch : w.printerChannels) {
        if (!isGray(ch) || (positive && !ch->black))
            continue;
        const double L = positive ? ch->Linf + (w.L_pap - ch->Linf) * std::exp(-ch->s * std::pow(100.0, ch->n))
                                  : ch->Lmin_N;
        if (!darkest || L < darkest->L)
            darkest = InkReach{L, ch};
    }
    return darkest;
}

std::optional<InkReach> paperWhiteReach(const WorkingState& w)
{
    if (w.mode != QLatin1String("negative"))
        return std::nullopt;
    std::optional<InkReach> lightest;
    for (const Kanal* ch : w.printerChannels) {
        if (!isGray(ch))
            continue;
        const double L = ch->Lmin_N + (ch->Lmax_N - ch->Lmin_N) * std::pow(1 - std::exp(-ch->A_N), ch->gam_N);
        if (!lightest || L > lightest->L)
            lightest = InkReach{L, ch};
    }
    return lightest;
}

void BasisSeed(WorkingState& w)
{
    // Filled again on every step: after the first call these never reallocate.
    w.blacks.reserve(12);
    w.nonblacks.reserve(12);

    const bool positive = w.mode == QLatin1String("positive");
    const bool negative = w.mode == QLatin1String("negative");
    if (positive || negative) {
        checkBlackPointBelowPaper(w);
        checkBlackPointReachable(w, positive);
        if (negative)
            checkPaperWhiteReachable(w);
    }

    KeyedList grays;
    for (Kanal* ch : w.printerChannels) {
        ch->clearAmount();
        if (isGray(ch))
            grays.push(ch, positive ? ch->s : negative ? rangeAt40(ch) : 0.0);
    }

    if (positive || negative) {
        if (positive)
            seedPositive(w, grays);
        else
            seedNegative(w, grays);
        if (w.blacks.empty())
            return;
    }
    if (w.method != QLatin1String("auto"))
        return;

    // In another mode no node moves, but the copy into the window arrays still runs.
    if (positive)
        placePositive(w);
    else if (negative)
        placeNegative(w);
    copyNodesToArrays(w);
}
