#include "BasisSeed.h"
#include "EndPoints.h"
#include "Pipeline.h"
#include "formats.h"
#include "reader.h"
#include "support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

using CalibrationTest = WithDialogs;

// The climb of the curves as computed, judged with the settings of w.
endpoints::Climbs climbs(WorkingState& w)
{
    compute_preset_curves(w);
    const std::optional<endpoints::Climbs> c = endpoints::judgeClimbs(w, false);
    EXPECT_TRUE(c.has_value());
    return c.value_or(endpoints::Climbs{});
}

// The end point smoothEndPoint finds from `from` on a copy of the settings of w.
std::optional<double> searched(const WorkingState& w, double from)
{
    WorkingState scratch;
    tvfile::copySettings(w, scratch);
    return endpoints::smoothEndPoint(scratch, from, false);
}

TEST_F(CalibrationTest, LoadsModelsGlobalFitAndEstimatedBlackPoint)
{
    auto w = starterState();
    read_preset(*w);
    w->ch_LK.Linf = 50;  // something to overwrite
    w->L_min = 30;
    w->calibration_filename_remember = w->calibration_filename;
    w->calibration_filename.clear();
    dlg.openAnswers = {resources() + "/cal/R2880-gray8.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->calibration_filename, resources() + "/cal/R2880-gray8.cal");
    EXPECT_NEAR(w->ch_LK.Linf, 5.434, 1e-3);
    // The darkest black in use at full ink: LK with paper 96.4 gives
    // 5.434 + 90.966 exp(-0.052785 * 100^1.1153) = 5.4455; the black ends without a climb
    // only from 6.6 on (at 6.5 it still rises 3.08 % in the last level).
    const std::optional<InkReach> reach = blackPointReach(*w);
    ASSERT_TRUE(reach);
    EXPECT_NEAR(reach->L, 5.4455, 1e-4);
    EXPECT_EQ(reach->ink, &w->ch_LK);
    EXPECT_EQ(w->L_min, 6.6);
    EXPECT_EQ(w->L_pap, 96.4);  // on paper the paper white is no estimate
    EXPECT_TRUE(w->s_G && w->n_G && w->L_inf_G);
}

// The largest rise of a gray channel's ink from one input level to the next on the shipped
// default settings, by black point: the ink model nears the darkest black only slowly, so a
// target that ends at it makes the black climb steeply to full ink (23 % in the last level
// at the reach, 5.4). LK prints alone there, so the gray inks together rise as much, and
// that is the climb of the end stretch, where the black carries ink and rises most.
TEST_F(CalibrationTest, TheLargestRiseFallsAsTheBlackPointLeavesTheReach)
{
    auto w = starterState();
    read_preset(*w);
    const std::pair<double, double> table[] = {{5.4, 23.15}, {5.6, 11.99}, {5.8, 7.17}, {6.0, 5.18},
                                               {6.5, 3.08},  {6.6, 2.85},  {7.0, 2.20}, {8.0, 1.40}};
    for (const auto& [Lmin, rise] : table) {
        SCOPED_TRACE(Lmin);
        w->L_min = Lmin;
        const endpoints::Climbs c = climbs(*w);
        EXPECT_NEAR(largestRise(*w), rise, 0.005);
        EXPECT_EQ(c.steepest.rise, largestRise(*w));
        EXPECT_EQ(c.steepest.level, 254);
        EXPECT_EQ(c.steepest.ink, &w->ch_LK);
        EXPECT_EQ(largestRise(*w), w->ch_LK.amount[255] - w->ch_LK.amount[254]);
        EXPECT_TRUE(c.steepestAtEnd());
        EXPECT_EQ(c.atEnd.rise, c.steepest.rise);
        // From its first level on LK rises at least as much as any other gray ink; in the step
        // before it another rises more, handing over to LK.
        EXPECT_GT(w->ch_LK.amount[c.endFrom], 0);
        const auto riseAt = [&](const Kanal& k, int i) { return k.amount[i + 1] - k.amount[i]; };
        double other = -HUGE_VAL;
        for (const Kanal* k : w->gcs)
            if (k != &w->ch_LK)
                other = std::max(other, riseAt(*k, c.endFrom - 1));
        EXPECT_GT(other, std::max(0.0, riseAt(w->ch_LK, c.endFrom - 1)));
        EXPECT_EQ(c.fullFrom, -1);
        EXPECT_EQ(c.endsSmoothly(), rise <= 3);
    }
    // The search starts at the reach, rounded up to the box's tenth, and takes the first
    // black point at which the end stretch is within the rise.
    EXPECT_EQ(searched(*w, 5.4455), 6.6);
    EXPECT_EQ(searched(*w, 6.61), 6.7);
    EXPECT_EQ(searched(*w, 7.0), 7.0);
    // The estimate works on its own copy: the records of w, shared by no list of the copy,
    // keep their models, roles, nodes, density limits and curves. Other models than the
    // file's (every ink's Linf a little darker) and another black point (30) would both be
    // overwritten on a copy that shared them: the file's models, and the limits and curves of
    // the black points it tries. A const state does not keep them: they are reached through
    // pointers, as is the channel list through the reference `ac`.
    w->L_min = 30;
    for (Kanal* k : w->ac)
        k->Linf -= 0.1;
    compute_preset_curves(*w);
    struct Record {
        double s, n, Linf, A_N, n_N, gam_N, Lmin_N, Lmax_N, left, center, right, amplitude, corr, Kinf;
        bool gray, black, toner, gloss, hasAmount;
        Curve amount;
    };
    const auto records = [](const WorkingState& s) {
        std::vector<Record> r;
        for (const Kanal* k : s.ac)
            r.push_back({k->s, k->n, k->Linf, k->A_N, k->n_N, k->gam_N, k->Lmin_N, k->Lmax_N, k->left, k->center,
                         k->right, k->amplitude, k->corr, k->Kinf, k->gray, k->black, k->toner, k->gloss,
                         k->hasAmount, k->amount});
        return r;
    };
    const std::vector<Record> before = records(*w);
    const std::vector<Kanal*> channelsBefore = w->allChannels;
    const tvfile::Calibration cal =
        tvfile::parseCalibration(readText(resources() + "/cal/R2880-gray8.cal"), "R2880-gray8.cal", *w);
    EXPECT_EQ(tvfile::estimateCalibrationEnds(cal, *w).L_min, 6.6);  // the file's models, not w's
    const std::vector<Record> after = records(*w);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(w->ac[i]->name.toStdString());
        const Record &b = before[i], &a = after[i];
        EXPECT_EQ(std::vector<double>({a.s, a.n, a.Linf, a.A_N, a.n_N, a.gam_N, a.Lmin_N, a.Lmax_N, a.left, a.center,
                                       a.right, a.amplitude, a.corr, a.Kinf}),
                  std::vector<double>({b.s, b.n, b.Linf, b.A_N, b.n_N, b.gam_N, b.Lmin_N, b.Lmax_N, b.left, b.center,
                                       b.right, b.amplitude, b.corr, b.Kinf}));
        EXPECT_EQ(std::vector<bool>({a.gray, a.black, a.toner, a.gloss}), std::vector<bool>({b.gray, b.black, b.toner, b.gloss}));
        EXPECT_EQ(a.hasAmount, b.hasAmount);
        EXPECT_TRUE((a.amount == b.amount).all());
    }
    EXPECT_EQ(w->allChannels, channelsBefore);
    // None up to the paper white where the black climbs by its own shape: a free-design black
    // of amplitude 100 from K 80 on rises by 3.28 % a level or more at every black point.
    w = starterState();
    read_preset(*w);
    w->method = "free design";
    w->ch_LK.amplitude = 100;
    w->ch_LK.left = 80;
    w->ch_LK.power = 1;
    for (const double Lmin : {8.0, 20.0, 90.0}) {
        w->L_min = Lmin;
        EXPECT_GT(climbs(*w).atEnd.rise, 3.28) << Lmin;
    }
    EXPECT_EQ(searched(*w, 5.4455), std::nullopt);
    w->ch_LK.amplitude = 60;
    EXPECT_EQ(searched(*w, 5.4455), 6.8);
    // A gray ink without its curve further up (M's centre beyond its right node) is no
    // matter of the black point: the estimate stays where the black ends without a climb.
    w->ch_M.center = 70;
    w->ch_M.right = 66;
    EXPECT_EQ(searched(*w, 5.4455), 6.8);
}

// The search covers the whole range of its end point and no more: a black point from the
// start up to the paper white (there the computation itself refuses), a negative's paper
// white from the start down to the black point.
TEST_F(CalibrationTest, TheSearchRunsToTheOtherEnd)
{
    auto w = starterState();
    read_preset(*w);
    // The shipped default gives curves up to the black point 57.7 (above it C's centre leaves
    // the black no room), and from 5.4 on they end without a climb.
    EXPECT_EQ(searched(*w, 57.64), 57.7);
    EXPECT_EQ(searched(*w, 57.8), std::nullopt);
    EXPECT_EQ(searched(*w, 96.4), std::nullopt);
    EXPECT_EQ(searched(*w, 120), std::nullopt);
    auto n = starterState();
    n->presets_filename = resources() + "/set/negative.set";
    read_preset(*n);
    ASSERT_EQ(n->L_min, 15.9);
    EXPECT_EQ(searched(*n, 91.2), 90.3);
    EXPECT_EQ(searched(*n, 60.06), 60.0);
    EXPECT_EQ(searched(*n, 16.0), 16.0);
    EXPECT_EQ(searched(*n, 15.9), std::nullopt);
    EXPECT_EQ(searched(*n, -5), std::nullopt);
}

// In free design the nodes stay where they are, so the shipped default gives curves for
// every black point below its paper white 96.4, and they end without a climb up to the last
// tenth below it, 96.3: the search from 96.25 tries that one, and from above it none is left.
TEST_F(CalibrationTest, TheSearchTriesTheLastTenthBelowThePaperWhite)
{
    auto w = starterState();
    read_preset(*w);
    w->method = "free design";
    ASSERT_EQ(w->L_pap, 96.4);
    w->L_min = 96.3;
    EXPECT_TRUE(climbs(*w).endsSmoothly());
    w->L_min = 96.4;
    EXPECT_NE(failureOf([&] { compute_preset_curves(*w); }).find("must lie below L_pap 96.4"), std::string::npos);
    EXPECT_EQ(searched(*w, 96.25), 96.3);
    EXPECT_EQ(searched(*w, 96.31), std::nullopt);
}

// At Ink Load 40 the ink load's handover from C to LK makes LK rise by 5.6 % per level
// around level 203 at any black point in reach, while C falls as steeply: a matter of the
// ink load. The black's climb at the end is the black point's to mend, and the estimate is
// the same as at Ink Load 20, not the reach with its wall.
TEST_F(CalibrationTest, AHandoverFurtherUpIsNotTheBlackPointsToMend)
{
    auto w = starterState();
    read_preset(*w);
    w->inkload = 40;
    w->L_min = 6.6;
    const endpoints::Climbs c = climbs(*w);
    EXPECT_NEAR(largestRise(*w), 5.62, 0.005);
    EXPECT_NEAR(w->ch_LK.amount[203] - w->ch_LK.amount[202], 5.62, 0.005);
    EXPECT_LE(c.steepest.rise, 3.0);
    dlg.openAnswers = {resources() + "/cal/R2880-gray8.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_min, 6.6);
}

// At Ink Load 45 C's centre lies beyond its right node near the reach, so C has no curve;
// M climbs to full ink and hands over to LK in the middle of the curve, the gray inks
// together rising by 4.09 % between levels 165 and 166. No black point near the reach mends
// that, and the estimate does not search the scale for one where it eases (24.9): it mends
// the black's climb at the end, where LK carries ink from level 171, as at Ink Load 20.
TEST_F(CalibrationTest, AClimbInTheMiddleLeavesTheEstimateNearTheReach)
{
    auto w = starterState();
    read_preset(*w);
    w->inkload = 45;
    w->L_min = 6.6;
    const endpoints::Climbs c = climbs(*w);
    EXPECT_FALSE(w->ch_C.ansatz_fault.isEmpty());
    EXPECT_NEAR(c.steepest.rise, 4.09, 0.005);
    EXPECT_EQ(c.steepest.level, 165);
    EXPECT_EQ(c.steepest.ink, &w->ch_M);
    EXPECT_FALSE(c.steepestAtEnd());
    EXPECT_EQ(w->ch_LK.amount[165], 0);
    EXPECT_EQ(c.endFrom, 171);
    EXPECT_NEAR(c.atEnd.rise, 2.85, 0.005);
    EXPECT_TRUE(c.endsSmoothly());
    dlg.openAnswers = {resources() + "/cal/R2880-gray8.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_min, 6.6);
}

// On the gamma target, which flattens toward the black, the black's climb is steepest a few
// levels before the last: at 5.5 LK rises by 3.18 % at level 253 but by less than 2 % in the
// last level. The estimate judges every level of the end stretch, and is 5.6.
TEST_F(CalibrationTest, TheClimbIsJudgedWhereverItIsSteepest)
{
    auto w = starterState();
    read_preset(*w);
    w->target = "gamma";
    w->L_min = 5.5;
    EXPECT_NEAR(climbs(*w).atEnd.rise, 3.18, 0.005);
    EXPECT_NEAR(largestRise(*w), 3.18, 0.005);
    EXPECT_NEAR(w->ch_LK.amount[253] - w->ch_LK.amount[252], 3.18, 0.005);
    EXPECT_LT(w->ch_LK.amount[255] - w->ch_LK.amount[254], 2.0);
    dlg.openAnswers = {resources() + "/cal/R2880-gray8.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_min, 5.6);
    EXPECT_LE(climbs(*w).steepest.rise, 3.0);
}

// A calibration of negative models n_N 1, gam_N 1 with each ink's own Lmin_N, Lmax_N and A_N.
struct FilmInk {
    const char* name;
    double Lmin_N, Lmax_N;
    double A_N = 2;
};
QByteArray negativeCalibration(std::initializer_list<FilmInk> inks)
{
    QStringList channels;
    for (const FilmInk& ink : inks)
        channels << QStringLiteral(R"("%1": {"A_N": %4, "n_N": 1, "gam_N": 1, "Lmin_N": %2, "Lmax_N": %3})")
                        .arg(QLatin1String(ink.name))
                        .arg(ink.Lmin_N, 0, 'g', 17)
                        .arg(ink.Lmax_N, 0, 'g', 17)
                        .arg(ink.A_N, 0, 'g', 17);
    return (QStringLiteral(R"({"format": "Tonvera calibration", "version": 1, "channels": {)") +
            channels.join(QStringLiteral(", ")) + QStringLiteral("}}"))
        .toUtf8();
}

// The calibration `file` with, for every ink it leaves out, the models of the shipped
// calibration `shipped` (of cal/), which the shipped presets hold too: a calibration must
// cover every ink the curves use, so a hand-made file of a few inks is completed by the
// models the curves used before it.
QByteArray completedBy(const QByteArray& file, const QString& shipped)
{
    QJsonObject cal = QJsonDocument::fromJson(file).object();
    QJsonObject channels = cal["channels"].toObject();
    const QJsonObject rest =
        QJsonDocument::fromJson(readText(resources() + "/cal/" + shipped)).object()["channels"].toObject();
    for (const QString& name : rest.keys())
        if (!channels.contains(name))
            channels[name] = rest[name];
    cal["channels"] = channels;
    return QJsonDocument(cal).toJson();
}

// The ends worked out by hand, on paper L* 96 and for a digital negative.
//   Print on paper, the darkest black in use (LK; K is no gray ink, MK no ink of the R2880):
//     K:  4 + 92 exp(-0.05 * 100)             = 4.6199
//     LK: 2 + 94 exp(-0.02 * 100^1.2)         = 2 + 94 exp(-5.0238) = 2.6185
//     MK: 0.5 + 95.5 exp(-0.1 * 100)          = 0.504
//   The estimate lies above that reach: the first tenth from 2.7 on at which the black ends
//   without a climb.
//   Digital negative, on the roles of the shipped negative preset (K the black, LK and LLK
//   the grays): the black point is the lightest the gray inks print where they hold no ink,
//   LK's Lmin_N 7.51, rounded up to 7.6; the paper white lies at or below the lightest they
//   print at full ink: K, 7.5 + 82.5 (1 - exp(-4)) = 88.4889, as its box shows it 88.5.
TEST_F(CalibrationTest, TheEndsWorkedByHand)
{
    QTemporaryDir tmp;
    const QString paper = tmp.filePath("hand.cal");
    writeText(paper, completedBy(R"({"format": "Tonvera calibration", "version": 1, "channels": {
        "K":  {"s": 0.05, "n": 1,   "Linf": 4},
        "LK": {"s": 0.02, "n": 1.2, "Linf": 2},
        "MK": {"s": 0.1,  "n": 1,   "Linf": 0.5}}})",
                                 "R2880-gray8.cal"));
    {
        auto w = starterState();
        read_preset(*w);
        w->L_pap = 96;
        w->L_min = 30;
        dlg.openAnswers = {paper};
        read_calibration(*w);
        EXPECT_NEAR(blackPointReach(*w)->L, 2.6185, 1e-4);
        ASSERT_GT(w->L_min, 2.6);
        EXPECT_EQ(w->L_min, std::round(w->L_min * 10) / 10);
        EXPECT_EQ(w->L_pap, 96);
        const double estimate = w->L_min;
        EXPECT_TRUE(climbs(*w).endsSmoothly());
        w->L_min = estimate - 0.1;
        EXPECT_FALSE(climbs(*w).endsSmoothly()) << "not the lowest black point without a climb";
    }
    const QString negative = tmp.filePath("hand-negative.cal");
    writeText(negative, completedBy(negativeCalibration({{"K", 7.5, 90, 4}, {"LK", 7.51, 80}, {"LLK", 5.2, 70}}),
                                    "R2880-gray8-negative.cal"));
    auto w = starterState();
    w->presets_filename = resources() + "/set/negative.set";
    read_preset(*w);
    w->L_min = 30;
    w->L_pap = 50;
    dlg.openAnswers = {negative};
    read_calibration(*w);
    EXPECT_NEAR(paperWhiteReach(*w)->L, 88.4889, 1e-4);
    EXPECT_EQ(paperWhiteReach(*w)->ink, &w->ch_K);
    EXPECT_EQ(w->L_min, 7.6);
    ASSERT_LT(w->L_pap, 88.5);
    EXPECT_EQ(w->L_pap, std::round(w->L_pap * 10) / 10);
    const double estimate = w->L_pap;
    EXPECT_TRUE(climbs(*w).endsSmoothly());
    w->L_pap = estimate + 0.1;
    EXPECT_FALSE(climbs(*w).endsSmoothly()) << "not the lightest paper white without a climb";
}

// The shipped negative preset on its calibration, by paper white: the densest ink K nears
// what it prints at full ink (L* 91.2) ever more slowly, so a paper white close to it makes
// K climb steeply, and one past it holds K at full ink over the last levels, which then print
// alike; beyond 91.2 the paper white is refused. The estimate is the lightest paper white at
// which K rises by no more than 3 % a level and holds no full ink before the last level.
TEST_F(CalibrationTest, TheNegativePaperWhiteEndsTheWhiteWithoutAClimb)
{
    auto w = starterState();
    w->presets_filename = resources() + "/set/negative.set";
    read_preset(*w);
    ASSERT_EQ(w->mode, "negative");
    w->L_min = 15.6;  // the print under the bare film
    EXPECT_NEAR(paperWhiteReach(*w)->L, 91.212, 1e-3);
    EXPECT_EQ(paperWhiteReach(*w)->ink, &w->ch_K);
    const struct {
        double L_pap, rise;
        int fullFrom;
    } table[] = {{92.8, 4.43, 250} /* full ink over 6 levels */, {91.5, 5.09, 255} /* the last level */,
                 {91.2, 5.06, -1}, {91.0, 4.39, -1},
                 {90.5, 3.28, -1},  {90.3, 2.98, -1},  {90.0, 2.62, -1}};
    // What the end stretch of a state's curves gives, kept beyond the state.
    struct Judged {
        double rise;
        QString ink;
        int fullFrom, endFrom;
        bool smooth;
    };
    const auto judged = [](const endpoints::Climbs& c) {
        return Judged{c.atEnd.rise, c.atEnd.ink ? c.atEnd.ink->name : QString(), c.fullFrom, c.endFrom,
                      c.endsSmoothly()};
    };
    // The curves a paper white beyond the reach would give, which the refusal stops: the
    // same linear target drawn as a custom one through its own points (L_min + (L_pap -
    // L_min) K / 100 at K = 0, 10, ..., 100), which ends at its points and so passes the
    // refusal of the paper white.
    const auto lifted = [&](double L_pap) {
        WorkingState scratch;
        tvfile::copySettings(*w, scratch);
        scratch.L_pap = L_pap;
        scratch.target = "custom";
        for (Eigen::Index i = 0; i < scratch.CS.size(); ++i)
            scratch.CT[i] = scratch.L_min + (scratch.L_pap - scratch.L_min) * scratch.CS[i] / 100;
        compute_preset_curves(scratch);
        const std::optional<endpoints::Climbs> c = endpoints::judgeClimbs(scratch, false);
        EXPECT_TRUE(c.has_value());
        return judged(c.value_or(endpoints::Climbs{}));
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.L_pap);
        w->L_pap = row.L_pap;
        Judged c;
        if (row.L_pap > 91.2) {
            EXPECT_NE(failureOf([&] { compute_preset_curves(*w); }).find("lower L_pap to at most 91.2"),
                      std::string::npos);
            c = lifted(row.L_pap);
        } else {
            c = judged(climbs(*w));
            // Drawn as a custom target, the curves are the same.
            const Judged same = lifted(row.L_pap);
            EXPECT_NEAR(same.rise, c.rise, 1e-9);
            EXPECT_EQ(same.fullFrom, c.fullFrom);
            EXPECT_EQ(same.endFrom, c.endFrom);
        }
        EXPECT_NEAR(c.rise, row.rise, 0.005);
        EXPECT_EQ(c.ink, "K");
        EXPECT_EQ(c.fullFrom, row.fullFrom);
        EXPECT_EQ(c.smooth, row.rise <= 3);
    }
    dlg.openAnswers = {resources() + "/cal/R2880-gray8-negative.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_min, 15.9);  // K's Lmin_N 15.857, the lightest of the gray inks' models
    EXPECT_EQ(w->L_pap, 90.3);
    EXPECT_TRUE(climbs(*w).endsSmoothly());
    w->L_pap = 90.4;
    EXPECT_FALSE(climbs(*w).endsSmoothly());
}

// Where no black point within reach ends the black without a climb, the estimate is the
// darkest black in use as its box shows it, which the reach refusal accepts, and the panel
// says why.
TEST_F(CalibrationTest, WithoutASmoothBlackPointTheReachIsKeptAndNamed)
{
    auto w = starterState();
    read_preset(*w);
    w->method = "free design";
    w->ch_LK.amplitude = 100;
    w->ch_LK.left = 80;
    w->ch_LK.power = 1;
    w->pendingMessages.clear();
    dlg.openAnswers = {resources() + "/cal/R2880-gray8.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_min, 5.4);
    EXPECT_NO_THROW(compute_preset_curves(*w));
    ASSERT_EQ(w->pendingMessages.size(), 1);
    EXPECT_EQ(w->pendingMessages[0].toStdString(),
              "<b>Calibration file:</b> No black point between the darkest black in use reaches (L* 5.4 at 100 % LK) "
              "and the paper white ends the black without a climb with the current settings: the gray inks together "
              "rise by more than 3 % of full ink from one input level to the next there, or an ink holds full ink "
              "over more than the last level. L_min is set to that darkest black; the curves may climb steeply at "
              "the dark end.<br>");
}

// The same at the white end of a negative: a free-design K of amplitude 100 from K 80 on
// climbs by its own shape at every paper white, which is then what K reaches, 91.2.
TEST_F(CalibrationTest, WithoutASmoothPaperWhiteTheReachIsKeptAndNamed)
{
    auto w = starterState();
    w->presets_filename = resources() + "/set/negative.set";
    read_preset(*w);
    w->method = "free design";
    w->ch_K.amplitude = 100;
    w->ch_K.left = 80;
    w->ch_K.power = 1;
    w->pendingMessages.clear();
    dlg.openAnswers = {resources() + "/cal/R2880-gray8-negative.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_pap, 91.2);
    EXPECT_EQ(w->L_min, 15.9);
    EXPECT_NO_THROW(compute_preset_curves(*w));
    ASSERT_EQ(w->pendingMessages.size(), 1);
    EXPECT_EQ(w->pendingMessages[0].toStdString(),
              "<b>Calibration file:</b> No paper white between the lightest the negative prints (L* 91.2 at 100 % K) "
              "and the black point ends the white without a climb with the current settings: the gray inks together "
              "rise by more than 3 % of full ink from one input level to the next there, or an ink holds full ink "
              "over more than the last level. L_pap is set to that lightest; the curves may climb steeply at the "
              "light end.<br>");
}

// The end stretch judged on curves drawn by hand, LK the black and C a gray ink beside it:
//   full before the last level: LK from 1 at level 213 up by 2.5 a level, clipped to 100 from
//     level 253 (2.5 * 41 - 1.5 = 101); rising gently, it still ends with a climb;
//   steepest where the stretch starts: LK 1 at level 240, 9 at 241, then up by 1 a level;
//   C at full ink beside the black: C full from level 150 to 230, falling by 5 a level to 0
//     at 250, while LK rises by 1 a level from level 200; a gray ink other than the black
//     at full ink is no climb into the end;
//   a jump before the black prints: C from 0 to 10 between levels 100 and 101, LK up by 1 a
//     level from level 200; the end stretch stays smooth;
//   another ink climbing beside the black: LK up by 0.5 a level from level 100, C up by 5 a
//     level from 120 to 130 and flat after; C's climb is its own, and the end stretch begins
//     where C stops rising, at 130;
//   the black falling at the end: LK up by 1 a level from level 150 to 90 at 240, then down
//     by 2 a level to 60 at 255, C without ink; no other ink rises where the black falls, so
//     the stretch runs from level 151, the first at which LK carries ink;
//   the last step another ink's: LK up by 1 a level from level 200, C from 0 to 5 in the last
//     level: no end stretch (endFrom 256), and C's rise of 5 with LK's 1 is a climb of its own.
TEST(Climbs, TheEndStretchOfCurvesDrawnByHand)
{
    const auto curve = [](const std::function<double(int)>& f) {
        Curve c;
        for (int i = 0; i < 256; ++i)
            c[i] = f(i);
        return c;
    };
    const auto zero = [](int) { return 0.0; };
    const struct {
        const char* what;
        std::function<double(int)> C, LK;
        double rise;
        int level;
        const char* ink;
        int endFrom;
        double atEnd;
        int fullFrom;
        bool steepestAtEnd, smooth;
    } cases[] = {
        {"full before the last level", zero,
         [](int i) { return std::clamp(2.5 * (i - 212) - 1.5, 0.0, 100.0); }, 2.5, 213, "LK", 213, 2.5, 253, true,
         false},
        {"steepest where the stretch starts", zero,
         [](int i) { return i < 240 ? 0.0 : i == 240 ? 1.0 : 9.0 + (i - 241); }, 8, 240, "LK", 240, 8, -1, true,
         false},
        {"a gray ink at full ink beside the black",
         [](int i) { return i < 150 ? std::max(0.0, i - 50.0) : i <= 230 ? 100.0 : std::max(0.0, 100 - 5.0 * (i - 230)); },
         [](int i) { return std::max(0.0, i - 200.0); }, 1, 50, "C", 201, 1, -1, false, true},
        {"a jump before the black prints", [](int i) { return i <= 100 ? 0.0 : 10.0; },
         [](int i) { return std::max(0.0, i - 200.0); }, 10, 100, "C", 201, 1, -1, false, true},
        {"another ink climbing beside the black", [](int i) { return std::clamp(5.0 * (i - 120), 0.0, 50.0); },
         [](int i) { return std::max(0.0, 0.5 * (i - 100)); }, 5.5, 120, "C", 130, 0.5, -1, false, true},
        {"the black falling at the end", zero,
         [](int i) { return i <= 240 ? std::max(0.0, i - 150.0) : 90 - 2.0 * (i - 240); }, 1, 150, "LK", 151, 1, -1,
         false, true},
        {"the last step another ink's", [](int i) { return i == 255 ? 5.0 : 0.0; },
         [](int i) { return std::max(0.0, i - 200.0); }, 6, 254, "C", 256, 0, -1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingState w;
        w.mode = "positive";
        w.ch_C.setAmount(curve(c.C));
        w.ch_LK.setAmount(curve(c.LK));
        w.gcs = {&w.ch_C, &w.ch_LK};
        w.blacks = {&w.ch_LK};
        const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(w, false);
        ASSERT_TRUE(climbs);
        EXPECT_EQ(climbs->steepest.rise, c.rise);
        EXPECT_EQ(climbs->steepest.level, c.level);
        ASSERT_TRUE(climbs->steepest.ink);
        EXPECT_EQ(climbs->steepest.ink->name.toStdString(), c.ink);
        EXPECT_EQ(climbs->endFrom, c.endFrom);
        EXPECT_EQ(climbs->atEnd.rise, c.atEnd);
        EXPECT_EQ(climbs->fullFrom, c.fullFrom);
        EXPECT_EQ(climbs->steepestAtEnd(), c.steepestAtEnd);
        EXPECT_EQ(climbs->endsSmoothly(), c.smooth);
    }
}

// A black without its curve, or whose nodes failed, leaves nothing to judge: its amount is
// what a failed or cleared computation left, not the black's curve. A gray ink other than
// the blacks without its curve counts as one without ink.
TEST(Climbs, ABlackWithoutItsCurveIsNotJudged)
{
    Curve LK;
    for (int i = 0; i < 256; ++i)
        LK[i] = std::max(0.0, i - 200.0) + (i == 255 ? 20.0 : 0.0);
    const struct {
        const char* what;
        std::function<void(WorkingState&)> spoil;
        bool judged;
    } cases[] = {
        {"whole", [](WorkingState&) {}, true},
        {"the black's nodes failed", [](WorkingState& w) { w.ch_LK.ansatz_fault = "LK: centre above right"; }, false},
        {"the black has no curve", [](WorkingState& w) { w.ch_LK.clearAmount(); }, false},
        {"a gray ink has no curve", [](WorkingState& w) { w.ch_C.clearAmount(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingState w;
        w.mode = "positive";
        w.ch_C.setAmount(Curve::Zero());
        w.ch_LK.setAmount(LK);
        w.gcs = {&w.ch_C, &w.ch_LK};
        w.blacks = {&w.ch_LK};
        c.spoil(w);
        const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(w, false);
        ASSERT_EQ(climbs.has_value(), c.judged);
        if (climbs) {
            EXPECT_EQ(climbs->steepest.rise, 21);
            EXPECT_EQ(climbs->steepest.level, 254);
        }
    }
}

// Without a gray ink of the black role (its box unticked: the Ink tab refuses to apply that,
// but the next recomputation takes it) the curves have no end stretch. Their steepest rise is
// still judged, so that it is said and recorded: on curves drawn by hand, LK rising by 1 a
// level from level 200 and by 21 in the last one. No end point can be sought for it, for no
// ink ends the curves, and the line names none and says how to give one the black role.
TEST_F(CalibrationTest, CurvesWithoutABlackAreJudgedByTheirSteepestRiseAlone)
{
    WorkingState w;
    w.mode = "positive";
    w.method = "per channel map";
    Curve LK;
    for (int i = 0; i < 256; ++i)
        LK[i] = std::max(0.0, i - 200.0) + (i == 255 ? 20.0 : 0.0);
    w.ch_C.setAmount(Curve::Zero());
    w.ch_LK.setAmount(LK);
    w.gcs = {&w.ch_C, &w.ch_LK};
    w.blacks = {&w.ch_LK};
    const std::optional<endpoints::Climbs> withBlack = endpoints::judgeClimbs(w, false);
    ASSERT_TRUE(withBlack);
    EXPECT_TRUE(withBlack->endInks);
    EXPECT_TRUE(withBlack->steepestAtEnd());
    w.blacks.clear();
    const std::optional<endpoints::Climbs> c = endpoints::judgeClimbs(w, false);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->endInks);
    EXPECT_EQ(c->endFrom, 256);
    EXPECT_EQ(c->steepest.level, 254);
    EXPECT_EQ(c->steepest.ink, &w.ch_LK);
    EXPECT_EQ(c->steepest.rise, 21);
    EXPECT_FALSE(c->steepestAtEnd());
    EXPECT_EQ(endpoints::climbNote(*c).toStdString(), "ink climb of 21.0 % of full ink between input levels 254 and 255");
    const endpoints::ClimbLine line = endpoints::climbLine(w, *c, std::nullopt);
    EXPECT_EQ(line.form, endpoints::ClimbLine::Form::noEndInks);
    EXPECT_EQ(line.full.toStdString(),
              "The gray inks together rise by 21.0 % of full ink between input levels 254 and 255 (K 99.6 % to 100.0 "
              "%), where LK goes from 54.0 % to 75.0 % of full ink. No gray ink in use has the black role, so no black "
              "point is named that ends the curves without the climb: tick BLACK for an ink in the Ink tab and click "
              "\"Apply Channels\".");
    w.mode = "negative";
    EXPECT_TRUE(endpoints::climbLine(w, *c, std::nullopt).full.contains("so no paper white is named"));
}

// Every black point "ends" curves that have no black end: the search names none.
TEST_F(CalibrationTest, NoBlackPointIsSoughtForCurvesWithoutABlack)
{
    auto w = starterState();
    read_preset(*w);
    w->method = "per channel map";
    w->ch_LK.black = false;
    compute_preset_curves(*w);
    ASSERT_TRUE(w->blacks.empty());
    EXPECT_EQ(searched(*w, 5.4), std::nullopt);
}

// The panel's line on a climb before the black prints, on curves drawn by hand: C jumps from
// 0 to 10 % of full ink between input levels 100 and 101 (K 100/2.55 = 39.2 % to 39.6 %)
// while LK, the black, prints from level 201 on, rising by 1 a level and by 4 in the last
// one where the end climbs too. The line says what C does there, from which level the black
// carries the end, what places C in the method in force, and names the end's own climb with
// the end point `mend`, or that none mends it, at whichever end of the scale. With K a second
// black rising as LK does, both carry the end.
TEST(Climbs, TheLineOnAClimbBeforeTheBlackPrints)
{
    const QString jump = "The gray inks together rise by 10.0 % of full ink between input levels 100 and 101 (K 39.2 % "
                         "to 39.6 %), where C goes from 0.0 % to 10.0 % of full ink. That is before the ";
    const struct {
        const char* mode;
        const char* method;
        int endClimbs;  // 0: the end is smooth; 1: LK climbs by 4 in the last level; 2: LK holds full ink
        std::optional<double> mend;
        QString line;
        bool twoBlacks = false;
    } cases[] = {
        {"positive", "auto", 0, std::nullopt,
         jump + "black end, which LK carries from input level 201 on. No black point mends a climb there: in \"auto\" "
                "the Ink Load and the Ink Overlap (Ink tab) place the inks."},
        {"positive", "per channel map", 0, std::nullopt,
         jump + "black end, which LK carries from input level 201 on. No black point mends a climb there: move the "
                "nodes of C under the Left, Center and Right tabs."},
        {"positive", "free design", 0, std::nullopt,
         jump + "black end, which LK carries from input level 201 on. No black point mends a climb there: change the "
                "nodes of C (Left, Center and Right tabs) or its amplitude (Amplitude tab)."},
        {"positive", "global pigment map", 0, std::nullopt,
         jump + "black end, which LK carries from input level 201 on. No black point mends a climb there: the method "
                "\"global pigment map\" places the inks."},
        {"positive", "auto", 1, 7.8,
         jump + "black end, which LK carries from input level 201 on. No black point mends a climb there: in \"auto\" "
                "the Ink Load and the Ink Overlap (Ink tab) place the inks. At the black end LK climbs by 4.0 % too. "
                "From L_min 7.8 up, the current settings end without the climb."},
        {"positive", "auto", 1, std::nullopt,
         jump + "black end, which LK carries from input level 201 on. No black point mends a climb there: in \"auto\" "
                "the Ink Load and the Ink Overlap (Ink tab) place the inks. At the black end LK climbs by 4.0 % too. "
                "No black point between this one and the paper white ends the current settings without it."},
        {"negative", "free design", 1, 88.0,
         jump + "white end, which LK carries from input level 201 on. No paper white mends a climb there: change the "
                "nodes of C (Left, Center and Right tabs) or its amplitude (Amplitude tab). At the white end LK climbs "
                "by 4.0 % too. From L_pap 88.0 down, the current settings end without the climb."},
        {"negative", "free design", 1, std::nullopt,
         jump + "white end, which LK carries from input level 201 on. No paper white mends a climb there: change the "
                "nodes of C (Left, Center and Right tabs) or its amplitude (Amplitude tab). At the white end LK climbs "
                "by 4.0 % too. No paper white between this one and the black point ends the current settings without "
                "it."},
        // LK rises by 2 a level from level 201 to full ink at 250 and holds it over six levels:
        // no climb, yet the darkest tones print alike.
        {"positive", "auto", 2, 7.8,
         jump + "black end, which LK carries from input level 201 on. No black point mends a climb there: in \"auto\" "
                "the Ink Load and the Ink Overlap (Ink tab) place the inks. At the black end LK holds full ink from "
                "input level 250 on. From L_min 7.8 up, the current settings end without the climb."},
        {"positive", "per channel map", 0, std::nullopt,
         jump + "black end, which K and LK carry from input level 201 on. No black point mends a climb there: move "
                "the nodes of C under the Left, Center and Right tabs.",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ", " + c.method + ", end " + std::to_string(c.endClimbs) +
                     (c.twoBlacks ? ", two blacks" : ""));
        WorkingState w;
        w.mode = c.mode;
        w.method = c.method;
        Curve C, LK;
        for (int i = 0; i < 256; ++i) {
            C[i] = i <= 100 ? 0.0 : 10.0;
            LK[i] = c.endClimbs == 2 ? std::clamp(2.0 * (i - 200), 0.0, 100.0)
                                     : std::max(0.0, i - 200.0) + (c.endClimbs == 1 && i == 255 ? 3.0 : 0.0);
        }
        w.ch_C.setAmount(C);
        w.ch_LK.setAmount(LK);
        w.gcs = {&w.ch_C, &w.ch_LK};
        w.blacks = {&w.ch_LK};
        if (c.twoBlacks) {
            w.ch_K.setAmount(LK);
            w.gcs = {&w.ch_C, &w.ch_K, &w.ch_LK};
            w.blacks = {&w.ch_K, &w.ch_LK};
        }
        const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(w, false);
        ASSERT_TRUE(climbs);
        EXPECT_EQ(climbs->endsSmoothly(), c.endClimbs == 0);
        EXPECT_EQ(endpoints::climbText(w, *climbs, c.mend).toStdString(), c.line.toStdString());
    }
}

// The line on C's jump from 0 to 10 % of full ink between levels 100 and 101, with LK the
// black drawn by `LK`, in "auto" on paper.
endpoints::ClimbLine lineBesideTheBlack(const std::function<double(int)>& LK, std::optional<double> mend)
{
    WorkingState w;
    w.mode = "positive";
    w.method = "auto";
    Curve C, black;
    for (int i = 0; i < 256; ++i) {
        C[i] = i <= 100 ? 0.0 : 10.0;
        black[i] = LK(i);
    }
    w.ch_C.setAmount(C);
    w.ch_LK.setAmount(black);
    w.gcs = {&w.ch_C, &w.ch_LK};
    w.blacks = {&w.ch_LK};
    const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(w, false);
    EXPECT_TRUE(climbs);
    return endpoints::climbLine(w, climbs.value_or(endpoints::Climbs{}), mend);
}

// What a line on the same climb said again adds: its remedy only where that changed. A climb
// in the middle names the end's own climb with its rise, which moves from step to step; what
// its remedy names is the ink that climbs there and the end point that mends it, not that
// rise. Curves as in the test above, LK climbing by 4 or by 6 in the last level; the same for
// the level from which a black holds full ink.
TEST(Climbs, TheRemedyOfALineNamesNoRise)
{
    const auto line = [](double lastRise, std::optional<double> mend) {
        return lineBesideTheBlack(
            [lastRise](int i) { return std::max(0.0, i - 200.0) + (i == 255 ? lastRise - 1 : 0.0); }, mend);
    };
    const endpoints::ClimbLine four = line(4, 7.8), six = line(6, 7.8), mended = line(6, 8.2);
    EXPECT_EQ(four.form, endpoints::ClimbLine::Form::middleEndClimbs);
    EXPECT_EQ(four.again.toStdString(), "now 10.0 % of full ink between input levels 100 and 101.");
    EXPECT_EQ(six.remedy.toStdString(),
              "At the black end LK climbs by 6.0 % too. From L_min 7.8 up, the current settings end without the climb.");
    EXPECT_NE(four.remedy, six.remedy);
    EXPECT_EQ(four.remedyNamed, six.remedyNamed);
    EXPECT_NE(six.remedyNamed, mended.remedyNamed);
    EXPECT_TRUE(six.full.endsWith(six.remedy));

    // LK held at full ink from level 250 (rising by 2 a level) or from 248 (by 2.1): the level
    // moves, the end point that mends it does not.
    const auto held = [](double slope, double mend = 7.8) {
        return lineBesideTheBlack([slope](int i) { return std::clamp(slope * (i - 200), 0.0, 100.0); }, mend);
    };
    const endpoints::ClimbLine from250 = held(2), from248 = held(2.1);
    EXPECT_EQ(from250.form, endpoints::ClimbLine::Form::middleEndFull);
    EXPECT_EQ(from248.remedy.toStdString(), "At the black end LK holds full ink from input level 248 on. From L_min 7.8 "
                                            "up, the current settings end without the climb.");
    EXPECT_NE(from250.remedy, from248.remedy);
    EXPECT_EQ(from250.remedyNamed, from248.remedyNamed);
    EXPECT_NE(from250.remedyNamed, held(2, 8.2).remedyNamed);
}

// A climb in the middle of the linearized curves names what the ink does there in the
// linearized curves: C jumps from 0 to 10 % as computed, to 12 % once linearized.
TEST(Climbs, TheLineOnTheLinearizedCurvesNamesTheirInk)
{
    WorkingState w;
    w.mode = "positive";
    w.method = "auto";
    w.correction = "linearize";
    w.No_samples = 21;
    Curve C, Ccorr, LK;
    for (int i = 0; i < 256; ++i) {
        C[i] = i <= 100 ? 0.0 : 10.0;
        Ccorr[i] = i <= 100 ? 0.0 : 12.0;
        LK[i] = std::max(0.0, i - 200.0);
    }
    w.ch_C.setAmount(C);
    w.ch_C.amount_corr = Ccorr;
    w.ch_LK.setAmount(LK);
    w.ch_LK.amount_corr = LK;
    w.gcs = {&w.ch_C, &w.ch_LK};
    w.blacks = {&w.ch_LK};
    const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(w, true);
    ASSERT_TRUE(climbs);
    const endpoints::ClimbLine said = endpoints::climbLine(w, *climbs, std::nullopt);
    EXPECT_EQ(said.full.toStdString(),
              "The gray inks together rise by 12.0 % of full ink in the linearized curves between input levels 100 and "
              "101 (K 39.2 % to 39.6 %), where C goes from 0.0 % to 12.0 % of full ink. That is before the black end, "
              "which LK carries from input level 201 on. No black point mends a climb there: in \"auto\" the Ink Load "
              "and the Ink Overlap (Ink tab) place the inks.");
    EXPECT_EQ(said.again.toStdString(), "now 12.0 % of full ink in the linearized curves between input levels 100 and 101.");
}

// A negative whose densest ink nears its full-ink print without flattening (A_N 1): K prints
// 7.5 + 82.52 (1 - e^-1) = 59.6626 at full ink, 59.7 as its box shows it, which the refusal
// accepts. There K holds full ink at the last level alone and the curves end without a climb,
// so the search from the reach as the box shows it keeps that paper white.
TEST_F(CalibrationTest, TheNegativeSearchStartsAtTheReachAsItsBoxShowsIt)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("steady K.cal");
    writeText(path, completedBy(negativeCalibration({{"K", 7.5, 90.02, 1}, {"LK", 7.51, 50}, {"LLK", 5.2, 40}}),
                                "R2880-gray8-negative.cal"));
    auto w = starterState();
    w->presets_filename = resources() + "/set/negative.set";
    read_preset(*w);
    w->L_min = 30;
    w->L_pap = 50;
    w->pendingMessages.clear();
    dlg.openAnswers = {path};
    read_calibration(*w);
    EXPECT_NEAR(paperWhiteReach(*w)->L, 59.6626, 1e-4);
    EXPECT_EQ(w->L_min, 7.6);
    EXPECT_EQ(w->L_pap, 59.7);
    EXPECT_TRUE(w->pendingMessages.isEmpty()) << w->pendingMessages.join('\n').toStdString();
    const endpoints::Climbs c = climbs(*w);
    EXPECT_EQ(c.fullFrom, 255);
    EXPECT_TRUE(c.endsSmoothly());
    w->L_pap = 59.8;
    EXPECT_NE(failureOf([&] { compute_preset_curves(*w); }).find("lower L_pap to at most 59.7"), std::string::npos);
}

// Where no end point ends without a climb and the reach lies outside the boxes' range 0 to
// 100, the estimate is the nearest end of that range. LK at Linf -3 prints
// -3 + 99.4 exp(-0.0527845 * 100^1.1153) = -2.987 at full ink on paper 96.4; K with Lmax_N 110
// prints 15.857 + 94.143 (1 - e^-4.24676)^1.04947 = 108.587 at full ink on a negative. Either,
// free-design of amplitude 100 from K 80 on, climbs by its own shape at every end point.
TEST_F(CalibrationTest, AFallbackBeyondTheBoxesIsItsNearestEnd)
{
    QTemporaryDir tmp;
    const struct {
        const char* what;
        const char* preset;
        const char* calibration;
        const char* ink;
        const char* field;
        double value;
        double WorkingState::*end;
        double estimate;
        const char* said;
    } cases[] = {
        {"a black below 0", "default.set", "R2880-gray8.cal", "LK", "Linf", -3, &WorkingState::L_min, 0,
         "(L* -3.0 at 100 % LK)"},
        {"a paper white above 100", "negative.set", "R2880-gray8-negative.cal", "K", "Lmax_N", 110,
         &WorkingState::L_pap, 100, "(L* 108.6 at 100 % K)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject cal = QJsonDocument::fromJson(readText(resources() + "/cal/" + c.calibration)).object();
        QJsonObject channels = cal["channels"].toObject();
        QJsonObject ink = channels[c.ink].toObject();
        ink[c.field] = c.value;
        channels[c.ink] = ink;
        cal["channels"] = channels;
        const QString path = tmp.filePath(QStringLiteral("%1.cal").arg(c.what));
        writeText(path, QJsonDocument(cal).toJson());

        auto w = starterState();
        w->presets_filename = resources() + "/set/" + c.preset;
        read_preset(*w);
        w->method = "free design";
        Kanal& black = c.ink == QLatin1String("LK") ? w->ch_LK : w->ch_K;
        black.amplitude = 100;
        black.left = 80;
        black.power = 1;
        w->pendingMessages.clear();
        dlg.openAnswers = {path};
        read_calibration(*w);
        EXPECT_EQ((*w).*c.end, c.estimate);
        ASSERT_EQ(w->pendingMessages.size(), 1);
        EXPECT_TRUE(w->pendingMessages[0].contains(c.said)) << w->pendingMessages[0].toStdString();
    }
}

// A negative calibration is judged for a negative alone: no search of print on paper runs,
// and its line on a black point is never said.
TEST_F(CalibrationTest, ANegativeCalibrationRunsNoSearchOfPrintOnPaper)
{
    auto w = starterState();
    w->presets_filename = resources() + "/set/negative.set";
    read_preset(*w);
    // On paper LK's amplitude 100 from K 80 would find no black point.
    w->ch_LK.amplitude = 100;
    w->ch_LK.left = 80;
    w->pendingMessages.clear();
    dlg.openAnswers = {resources() + "/cal/R2880-gray8-negative.cal"};
    read_calibration(*w);
    EXPECT_TRUE(w->pendingMessages.isEmpty()) << w->pendingMessages.join('\n').toStdString();
    EXPECT_EQ(w->L_min, 15.9);
    EXPECT_EQ(w->L_pap, 90.3);
}

// The black point of a negative is rounded up to the tenth its box shows, so that no gray
// ink's curve turns back: Lmin_N 5.35 is 5.34999999999999964 in binary and still lies above
// 5.3. An estimate below the box's range is its lowest value, 0.
TEST_F(CalibrationTest, TheNegativeBlackPointIsRoundedUpWithinItsBox)
{
    QTemporaryDir tmp;
    for (const auto& [written, shown] : {std::pair{5.35, 5.4}, std::pair{5.3, 5.3}, std::pair{1.15, 1.2},
                                         std::pair{3.25, 3.3}, std::pair{-2.0, 0.0}}) {
        SCOPED_TRACE(written);
        const QString path = tmp.filePath(QStringLiteral("%1.cal").arg(written));
        writeText(path, completedBy(negativeCalibration(
                                        {{"K", written - 0.5, 90}, {"LK", written, 80}, {"LLK", written - 1, 70}}),
                                    "R2880-gray8-negative.cal"));
        auto w = starterState();
        w->presets_filename = resources() + "/set/negative.set";
        read_preset(*w);
        w->L_min = 30;
        w->L_pap = 50;
        dlg.openAnswers = {path};
        read_calibration(*w);
        EXPECT_EQ(w->L_min, shown);
    }
}

// A calibration refused by its trial says only its refusal: the line of an estimate that was
// never set stays unsaid, and the settings stay. LK, the black, lighter than the paper at
// full ink leaves no black point below the paper white.
TEST_F(CalibrationTest, ARefusedCalibrationSaysOnlyItsRefusal)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("light.cal");
    writeText(path, completedBy(R"({"format": "Tonvera calibration", "version": 1, "channels": {
        "LK": {"s": 0.05, "n": 1, "Linf": 97}}})",
                                "R2880-gray8.cal"));
    auto w = starterState();
    read_preset(*w);
    w->pendingMessages.clear();
    const double LminBefore = w->L_min;
    dlg.openAnswers = {path};
    // The window's trial: what the load would compute, on a copy.
    const auto trial = [&](const std::function<void(WorkingState&)>& apply) {
        WorkingState scratch;
        tvfile::copySettings(*w, scratch);
        apply(scratch);
        compute_preset(scratch);
    };
    const std::string msg = failureOf([&] { read_calibration(*w, trial); });
    EXPECT_NE(msg.find("L_min 97.0 must lie below L_pap 96.4"), std::string::npos) << msg;
    EXPECT_TRUE(w->pendingMessages.isEmpty()) << w->pendingMessages.join('\n').toStdString();
    EXPECT_EQ(w->L_min, LminBefore);
    EXPECT_NEAR(w->ch_LK.Linf, 5.434, 1e-3);
}

TEST_F(CalibrationTest, CancelPutsTheNameBackAndBadFilesChangeNothing)
{
    QTemporaryDir tmp;
    auto w = starterState();
    read_preset(*w);
    w->calibration_filename_remember = w->calibration_filename;
    w->calibration_filename.clear();
    read_calibration(*w);  // cancelled
    EXPECT_EQ(w->calibration_filename, w->calibration_filename_remember);

    const QByteArray head = R"({"format": "Tonvera calibration", "version": 1, )";
    const struct {
        const char* name;
        QByteArray body;
        const char* message;
    } cases[] = {
        {"unknown", head + R"("channels": {"Q": {"s": 0.1, "n": 1, "Linf": 5}}})", "unknown channel \"Q\""},
        {"negative rate", head + R"("channels": {"K": {"s": -0.1, "n": 1, "Linf": 5}}})", "must be above 0"},
        {"half group", head + R"("channels": {"K": {"s": 0.1, "n": 1}}})", "\"channels.K.Linf\" is missing"},
        {"no channel", head + R"("channels": {}})", "holds no channel"},
        {"no models", head + R"("channels": {"K": {"rms": 0.2}}})", "holds neither"},
    };
    const double LinfBefore = w->ch_K.Linf, LminBefore = w->L_min;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.filePath(QString::fromLatin1(c.name) + ".cal");
        writeText(path, c.body);
        w->calibration_filename.clear();
        dlg.openAnswers = {path};
        const std::string msg = failureOf([&] { read_calibration(*w); });
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        EXPECT_EQ(w->ch_K.Linf, LinfBefore);
        EXPECT_EQ(w->L_min, LminBefore);
        EXPECT_EQ(w->calibration_filename, w->calibration_filename_remember);
    }
}

using LinearizationTest = WithDialogs;

TEST_F(LinearizationTest, ReadsTheMeasuredTestPrint)
{
    auto w = starterState();
    w->correction = "linearize";
    dlg.openAnswers = {resources() + "/lin/R2880-gray8-linear.dat"};
    EXPECT_TRUE(read_linearization(*w));
    EXPECT_EQ(w->correction, "linearize");
    EXPECT_EQ(w->No_samples, 21);
    EXPECT_EQ(w->NoPatches, 21);
    ASSERT_EQ(w->Lab_L.size(), 21u);
    EXPECT_EQ(w->K_sample[0], 0);
    EXPECT_EQ(w->K_sample[1], 5);
    EXPECT_EQ(w->K_sample[20], 100);
    EXPECT_EQ(w->Lab_L[0], 96.40);
    EXPECT_EQ(w->Lab_b.size(), 21u);
    EXPECT_EQ(w->linearization_filename, resources() + "/lin/R2880-gray8-linear.dat");
}

// What a cancelled or refused choice means for the correction is the caller's decision.
TEST_F(LinearizationTest, CancelOrBadFileLeavesDataAndCorrection)
{
    auto w = starterState();
    w->correction = "linearize";
    EXPECT_FALSE(read_linearization(*w));  // cancelled
    EXPECT_EQ(w->correction, "linearize");
    EXPECT_EQ(w->No_samples, 0);

    QTemporaryDir tmp;
    const QString crlf = tmp.filePath("bad.dat");
    writeText(crlf, "# Begin data\r\n0\t96\t0\t0\r\n5\tx\t0\t0\r\n");
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {testData("patches37.dat"), "37 patches; a linearization file needs 21 or 51"},
        {crlf, "line 3: \"x\" is not a finite number"},
        {tmp.filePath("missing.dat"), "Cannot open"},
    };
    for (const auto& c : cases) {
        w->correction = "linearize";
        dlg.openAnswers = {c.path};
        const std::string msg = failureOf([&] { read_linearization(*w); });
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.path.toStdString()), std::string::npos) << msg;
        EXPECT_EQ(w->correction, "linearize");
        EXPECT_EQ(w->No_samples, 0);
        EXPECT_TRUE(w->Lab_L.empty());
    }
    // A file read before stays loaded through a cancelled and a refused choice.
    dlg.openAnswers = {resources() + "/lin/R2880-gray8-linear.dat"};
    ASSERT_TRUE(read_linearization(*w));
    EXPECT_FALSE(read_linearization(*w));
    dlg.openAnswers = {testData("patches37.dat")};
    EXPECT_FALSE(failureOf([&] { read_linearization(*w); }).empty());
    EXPECT_EQ(w->No_samples, 21);
    EXPECT_EQ(w->linearization_filename, resources() + "/lin/R2880-gray8-linear.dat");
}

// A measurement file picked as a linearization is named as one, with the way to convert it.
TEST_F(LinearizationTest, MeasurementFileIsNamedAsSuch)
{
    auto w = starterState();
    QTemporaryDir tmp;
    const std::string hint =
        ". It looks like a CGATS measurement file, which must first be converted with \"Get CGATS Data\"";
    const struct {
        const char* name;
        const char* text;
        const char* refusal;
        bool cgats;
    } cases[] = {
        {"device.txt",
         "CGATS.17\nORIGINATOR \"Measure Tool 2.1 (build 7)\"\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n"
         "SAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 95.1 0.2 -2.1\n"
         "2 50.2 0.3 -1.0\nEND_DATA\n",
         "line 2: \"ORIGINATOR\" is not a finite number", true},
        {"lower.txt",
         "# chart of LK\r\nnumber_of_fields 4\r\n  begin_data_format\r\nSAMPLE_ID LAB_L LAB_A LAB_B\r\n"
         "end_data_format\r\nbegin_data\r\n1 95.1 0.2 -2.1\r\nend_data\r\n",
         "line 4: \"SAMPLE_ID\" is not a finite number", true},
        {"keywords.txt", "CGATS\nBEGIN_DATA\nEND_DATA\n", "no patch lines (K, L, a, b) found", true},
        {"plain.dat", "# Begin data\n0\t96\t0\t0\n5\tx\t0\t0\n", "line 3: \"x\" is not a finite number", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.filePath(c.name);
        writeText(path, c.text);
        dlg.openAnswers = {path};
        const std::string msg = failureOf([&] { read_linearization(*w); });
        EXPECT_NE(msg.find(c.refusal), std::string::npos) << msg;
        EXPECT_EQ(msg.find(hint) != std::string::npos, c.cgats) << msg;
        EXPECT_EQ(w->No_samples, 0);
    }
}

}  // namespace
