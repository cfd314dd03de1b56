#include "Pipeline.h"
#include "formats.h"
#include "reader.h"
#include "support.h"

#include <QTemporaryDir>

namespace {

using CalibrationTest = WithDialogs;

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
    // The darkest printer ink at full amount: LK with paper 96.4 gives
    // 5.434 + 90.966 exp(-0.052785 * 100^1.1153) = 5.4455; the black ends without a climb
    // only from 6.6 on (at 6.5 it still rises 3.08 % in the last level).
    EXPECT_NEAR(tvfile::blackReach(tvfile::parseCalibration(readText(resources() + "/cal/R2880-gray8.cal"),
                                                            "R2880-gray8.cal", *w),
                                   *w),
                5.4455, 1e-4);
    EXPECT_EQ(w->L_min, 6.6);
    EXPECT_TRUE(w->s_G && w->n_G && w->L_inf_G);
}

// The largest rise of a gray channel's ink from one input level to the next on the shipped
// default settings, by black point: the ink model nears the darkest black only slowly, so a
// target that ends at it makes the black climb steeply to full ink (23 % in the last level
// at the reach, 5.4). LK prints alone there, so the gray inks together rise as much.
TEST_F(CalibrationTest, TheLargestRiseFallsAsTheBlackPointLeavesTheReach)
{
    auto w = starterState();
    read_preset(*w);
    const std::pair<double, double> table[] = {{5.4, 23.15}, {5.6, 11.99}, {5.8, 7.17}, {6.0, 5.18},
                                               {6.5, 3.08},  {6.6, 2.85},  {7.0, 2.20}, {8.0, 1.40}};
    for (const auto& [Lmin, rise] : table) {
        SCOPED_TRACE(Lmin);
        w->L_min = Lmin;
        compute_preset_curves(*w);
        EXPECT_NEAR(largestRise(*w), rise, 0.005);
        EXPECT_EQ(tvfile::grayInkRise(*w), largestRise(*w));
        EXPECT_EQ(largestRise(*w), w->ch_LK.amount[255] - w->ch_LK.amount[254]);
    }
    // The search starts at the reach, rounded up to the box's tenth, and takes the first
    // black point within the rise; it works on a copy.
    w->L_min = 30;
    EXPECT_EQ(tvfile::smoothBlackPoint(*w, 5.4455), 6.6);
    EXPECT_EQ(tvfile::smoothBlackPoint(*w, 6.61), 6.7);
    EXPECT_EQ(tvfile::smoothBlackPoint(*w, 7.0), 7.0);
    EXPECT_EQ(w->L_min, 30);
    // None up to the paper white where no black point gives curves within 3 %: M's Center
    // beyond its Right node leaves M without a curve at every black point; a free-design
    // black of amplitude 100 from K 80 on climbs by 3.2 % a level or more at every one, its
    // own shape.
    w->method = "free design";
    w->ch_LK.amplitude = 100;
    w->ch_LK.left = 80;
    w->ch_LK.power = 1;
    for (const double Lmin : {8.0, 20.0, 90.0}) {
        w->L_min = Lmin;
        compute_preset_curves(*w);
        EXPECT_GT(tvfile::grayInkRise(*w), 3.2) << Lmin;
    }
    EXPECT_EQ(tvfile::smoothBlackPoint(*w, 5.4455), std::nullopt);
    w->ch_LK.amplitude = 60;
    EXPECT_EQ(tvfile::smoothBlackPoint(*w, 5.4455), 6.8);
    w->ch_M.center = 70;
    w->ch_M.right = 66;
    EXPECT_EQ(tvfile::smoothBlackPoint(*w, 5.4455), std::nullopt);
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
    compute_preset_curves(*w);
    EXPECT_NEAR(largestRise(*w), 5.62, 0.005);
    EXPECT_NEAR(w->ch_LK.amount[203] - w->ch_LK.amount[202], 5.62, 0.005);
    EXPECT_LE(tvfile::grayInkRise(*w), 3.0);
    dlg.openAnswers = {resources() + "/cal/R2880-gray8.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_min, 6.6);
}

// On the gamma target, which flattens toward the black, the black's climb is steepest a few
// levels before the last: at 5.5 LK rises by 3.18 % at level 253 but by less than 2 % in the
// last level. The estimate judges every level, and is 5.6.
TEST_F(CalibrationTest, TheClimbIsJudgedWhereverItIsSteepest)
{
    auto w = starterState();
    read_preset(*w);
    w->target = "gamma";
    w->L_min = 5.5;
    compute_preset_curves(*w);
    EXPECT_NEAR(largestRise(*w), 3.18, 0.005);
    EXPECT_NEAR(w->ch_LK.amount[253] - w->ch_LK.amount[252], 3.18, 0.005);
    EXPECT_LT(w->ch_LK.amount[255] - w->ch_LK.amount[254], 2.0);
    dlg.openAnswers = {resources() + "/cal/R2880-gray8.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_min, 5.6);
    compute_preset_curves(*w);
    EXPECT_LE(largestRise(*w), 3.0);
}

// The black point worked out by hand for a small calibration on paper L* 96:
//   K:  4 + 92 exp(-0.05 * 100)             = 4 + 92 * 0.0067379          = 4.6199
//   LK: 2 + 94 exp(-0.02 * 100^1.2)         = 2 + 94 exp(-5.0238) = 2.6185  -> darkest
//   MK: 0.5 + 95.5 exp(-0.1 * 100)          = 0.504, but MK is no ink of the R2880
// so the darkest black is 2.6185. In negative mode it is the lowest Lmin_N of the
// printer's inks, K's 3.25, rounded half away from zero to 3.3, and that is the estimate.
// On paper the estimate lies above the reach: the first tenth from 2.7 on at which no
// gray channel's ink rises by more than 3 % per level.
TEST_F(CalibrationTest, BlackPointIsTheDarkestPrinterInkWorkedByHand)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("hand.cal");
    writeText(path, R"({"format": "Tonvera calibration", "version": 1, "channels": {
        "K":  {"s": 0.05, "n": 1,   "Linf": 4,   "A_N": 1, "n_N": 1, "gam_N": 1, "Lmin_N": 3.25, "Lmax_N": 90},
        "LK": {"s": 0.02, "n": 1.2, "Linf": 2,   "A_N": 1, "n_N": 1, "gam_N": 1, "Lmin_N": 7.5,  "Lmax_N": 90},
        "MK": {"s": 0.1,  "n": 1,   "Linf": 0.5, "A_N": 1, "n_N": 1, "gam_N": 1, "Lmin_N": 0.5,  "Lmax_N": 90}}})");
    for (const auto& [mode, reach] : {std::pair{"positive", 2.6185}, std::pair{"negative", 3.25}}) {
        SCOPED_TRACE(mode);
        auto w = starterState();
        read_preset(*w);
        w->mode = mode;
        w->L_pap = 96;
        w->L_min = 30;
        const tvfile::Calibration cal = tvfile::parseCalibration(readText(path), path, *w);
        EXPECT_NEAR(tvfile::blackReach(cal, *w), reach, 1e-4);
        dlg.openAnswers = {path};
        read_calibration(*w);
        if (QLatin1String(mode) == QLatin1String("negative")) {
            EXPECT_EQ(w->L_min, 3.3);
            continue;
        }
        ASSERT_GT(w->L_min, 2.6);
        EXPECT_EQ(w->L_min, std::round(w->L_min * 10) / 10);
        const double estimate = w->L_min;
        compute_preset_curves(*w);
        EXPECT_LE(tvfile::grayInkRise(*w), 3.0);
        w->L_min = estimate - 0.1;
        compute_preset_curves(*w);
        EXPECT_GT(tvfile::grayInkRise(*w), 3.0) << "not the lowest black point within the rise";
    }
}

// Where no black point within reach keeps the curves from climbing, the estimate is the
// darkest black, and the panel says why.
TEST_F(CalibrationTest, WithoutASmoothBlackPointTheReachIsKeptAndNamed)
{
    auto w = starterState();
    read_preset(*w);
    w->method = "free design";
    w->ch_M.center = 70;
    w->ch_M.right = 66;
    w->pendingMessages.clear();
    dlg.openAnswers = {resources() + "/cal/R2880-gray8.cal"};
    read_calibration(*w);
    EXPECT_EQ(w->L_min, 5.4);
    ASSERT_EQ(w->pendingMessages.size(), 1);
    EXPECT_EQ(w->pendingMessages[0].toStdString(),
              "<b>Calibration file:</b> No black point between the darkest black the calibrated inks reach (L* "
              "5.4) and the paper white keeps the gray inks together from rising by more than 3 % of full ink from one input "
              "level to the next with the current settings, so L_min is set to that darkest black; the curves may "
              "climb steeply at the dark end.<br>");
}

// The black point is rounded once, as its box rounds the estimate: Lmin_N 5.35 is
// 5.34999999999999964 in binary, which a box of one decimal shows as 5.3, though ten times
// it, 53.5, rounds up; 3.25, a half in binary too, goes up as the box takes it.
TEST_F(CalibrationTest, TheBlackPointIsRoundedAsItsBoxShowsIt)
{
    QTemporaryDir tmp;
    for (const auto& [written, shown] : {std::pair{"5.35", 5.3}, std::pair{"1.15", 1.1}, std::pair{"3.25", 3.3}}) {
        SCOPED_TRACE(written);
        const QString path = tmp.filePath(QStringLiteral("%1.cal").arg(QLatin1String(written)));
        writeText(path, QStringLiteral(R"({"format": "Tonvera calibration", "version": 1, "channels": {
            "K": {"s": 0.05, "n": 1, "Linf": 4, "A_N": 1, "n_N": 1, "gam_N": 1, "Lmin_N": %1, "Lmax_N": 90}}})")
                            .arg(QLatin1String(written))
                            .toUtf8());
        auto w = starterState();
        read_preset(*w);
        w->mode = "negative";
        w->L_min = 30;
        dlg.openAnswers = {path};
        read_calibration(*w);
        EXPECT_EQ(w->L_min, shown);
    }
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
