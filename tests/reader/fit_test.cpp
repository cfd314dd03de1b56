#include "formats.h"
#include "inkfit.h"
#include "reader.h"
#include "support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

std::vector<double> tones(int n)
{
    std::vector<double> K;
    for (int i = 0; i < n; ++i)
        K.push_back(100.0 * i / (n - 1));
    return K;
}

// Measured-like noise of about 0.15 L*, fixed so the test is repeatable.
double noise(size_t i) { return 0.15 * std::sin(1.7 * static_cast<double>(i) + 0.3); }

TEST(InkFit, PositiveModelRecoversKnownInks)
{
    const struct {
        double s, n, Linf;
    } inks[] = {{0.052, 1.12, 5.5}, {0.031, 1.02, 36}, {0.023, 0.98, 63}, {0.08, 0.85, 12}};
    const double L_pap = 96.2;
    const auto K = tones(21);
    for (const auto& ink : inks) {
        SCOPED_TRACE(ink.Linf);
        std::vector<double> exact, noisy;
        for (size_t i = 0; i < K.size(); ++i) {
            exact.push_back(inkfit::positiveL(K[i], ink.s, ink.n, ink.Linf, L_pap));
            noisy.push_back(exact.back() + noise(i));
        }
        const inkfit::Fit f = inkfit::fitPositive(K, exact, L_pap);
        EXPECT_NEAR(f.params[0], ink.s, 1e-6 * ink.s);
        EXPECT_NEAR(f.params[1], ink.n, 1e-6);
        EXPECT_NEAR(f.params[2], ink.Linf, 1e-5);
        EXPECT_LT(f.rms, 1e-6);
        // With noise: within 5 % in s, 0.03 in n, 0.6 L* in Linf; residuals about the noise.
        const inkfit::Fit g = inkfit::fitPositive(K, noisy, L_pap);
        EXPECT_NEAR(g.params[0], ink.s, 0.05 * ink.s);
        EXPECT_NEAR(g.params[1], ink.n, 0.03);
        EXPECT_NEAR(g.params[2], ink.Linf, 0.6);
        EXPECT_LT(g.rms, 0.15);
        ASSERT_EQ(g.residuals.size(), K.size());
    }
}

TEST(InkFit, NegativeModelRecoversKnownFilm)
{
    const std::array<double, 5> films[] = {{2.5, 1.3, 0.9, 4, 92}, {1.6, 1.0, 1.4, 8, 88}};
    const auto K = tones(21);
    for (const auto& p : films) {
        std::vector<double> L;
        for (double k : K)
            L.push_back(inkfit::negativeL(k, p));
        const inkfit::Fit f = inkfit::fitNegative(K, L);
        EXPECT_LT(f.rms, 1e-4);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(f.params[i], p[i], 2e-3 * std::max(1.0, std::abs(p[i]))) << i;
    }
}

TEST(InkFit, TooFewPatchesIsRefused)
{
    EXPECT_NE(failureOf([] { inkfit::fitPositive({0, 50, 100}, {96, 40, 10}, 96); }).find("at least 4"),
              std::string::npos);
}

using FitInkTest = WithDialogs;

// Raw lightness files made from known inks: one pigment at three dilutions (the amount of
// the diluted ink acts like c times as much of the full one, so s scales by c^n while n and
// Linf stay). The calibration the dialog writes must give back each ink's model, the paper
// lightness of the K = 0 patches, and, since every ink is the same pigment, a global model
// of that pigment.
TEST_F(FitInkTest, CalibrationRecoversTheModelsTheRawFilesWereMadeFrom)
{
    const double L_pap = 95.8, s = 0.05, n = 1.1, Linf = 5.0;
    const struct {
        const char* name;
        double dilution;
    } inks[] = {{"K", 1.0}, {"LK", 0.4}, {"LLK", 0.15}};
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("raw"));
    for (const auto& ink : inks) {
        QByteArray text = "# Channel: " + QByteArray(ink.name) + "\n# Begin data\n";
        for (double K : tones(21)) {
            const double L = inkfit::positiveL(K, s * std::pow(ink.dilution, n), n, Linf, L_pap);
            text += QByteArray::number(K, 'f', 4) + "\t" + QByteArray::number(L, 'f', 4) + "\t0.0000\t-1.0000\n";
        }
        writeText(tmp.filePath(QStringLiteral("raw/%1.dat").arg(ink.name)), text);
    }
    auto w = starterState();
    w->printerChannels = w->channelsGroup8;
    dlg.dirAnswers = {tmp.filePath("raw")};
    dlg.saveAnswers = {tmp.filePath("fitted")};
    fit_ink(*w);
    EXPECT_EQ(dlg.calls, QStringList({"dir", "save"}));
    ASSERT_EQ(dlg.infos.size(), 1);
    EXPECT_TRUE(dlg.infos[0].contains("<td style=\"white-space:nowrap\">LLK</td>"));

    const QJsonObject cal = QJsonDocument::fromJson(readText(tmp.filePath("fitted.cal"))).object();
    EXPECT_NEAR(cal["L_pap"].toDouble(), L_pap, 1e-9);
    const QJsonObject channels = cal["channels"].toObject();
    EXPECT_EQ(channels.keys(), QStringList({"K", "LK", "LLK"}));
    for (const auto& ink : inks) {
        SCOPED_TRACE(ink.name);
        const QJsonObject ch = channels[ink.name].toObject();
        const double expected_s = s * std::pow(ink.dilution, n);
        EXPECT_NEAR(ch["s"].toDouble(), expected_s, 1e-3 * expected_s);
        EXPECT_NEAR(ch["n"].toDouble(), n, 1e-3);
        EXPECT_NEAR(ch["Linf"].toDouble(), Linf, 0.01);
        EXPECT_LT(ch["rms"].toDouble(), 1e-3);
    }
    // The global model counts amounts of the reference ink, the one of lowest Linf. The
    // three share their Linf, so any of them may be it: s_G is s c^n for its dilution c.
    EXPECT_NEAR(cal["n_G"].toDouble(), n, 1e-3);
    EXPECT_NEAR(cal["L_inf_G"].toDouble(), Linf, 0.01);
    const double reference = std::pow(cal["s_G"].toDouble() / s, 1 / n);
    EXPECT_TRUE(std::any_of(std::begin(inks), std::end(inks),
                            [&](const auto& ink) { return std::abs(reference - ink.dilution) < 1e-3; }))
        << "s_G " << cal["s_G"].toDouble() << " is no dilution of s " << s;
}

// Not a check of the fit (the starter calibration was made by this same code) but of the
// starter data: the shipped calibration is what the shipped raw files give today.
TEST_F(FitInkTest, StarterCalibrationAgreesWithTheStarterRawFiles)
{
    QTemporaryDir tmp;
    auto w = starterState();
    w->printerChannels = w->channelsGroup8;
    dlg.dirAnswers = {resources() + "/raw"};
    dlg.saveAnswers = {tmp.filePath("fitted")};
    fit_ink(*w);
    EXPECT_EQ(readText(tmp.filePath("fitted.cal")), readText(resources() + "/cal/R2880-gray8.cal"));
}

// The negative starter preset is the negative-mode preset on the calibration it names: it
// carries that calibration's models.
TEST_F(FitInkTest, NegativeStarterPresetCarriesTheCalibrationItNames)
{
    auto w = starterState();
    w->presets_filename = resources() + "/set/negative.set";
    read_preset(*w);
    EXPECT_EQ(w->mode, "negative");
    EXPECT_EQ(w->method, "auto");
    ASSERT_EQ(w->calibration_filename, resources() + "/cal/R2880-gray8-negative.cal");
    const tvfile::Calibration cal =
        tvfile::parseCalibration(readText(w->calibration_filename), w->calibration_filename, *w);
    ASSERT_EQ(cal.channels.size(), 8u);
    for (const auto& [index, cc] : cal.channels) {
        const Kanal& k = *w->ac[static_cast<size_t>(index)];
        SCOPED_TRACE(k.name.toStdString());
        ASSERT_TRUE(cc.negative.has_value());
        EXPECT_EQ((std::array{k.A_N, k.n_N, k.gam_N, k.Lmin_N, k.Lmax_N}), *cc.negative);
        EXPECT_TRUE(std::find(w->printerChannels.begin(), w->printerChannels.end(), &k) != w->printerChannels.end());
    }
    EXPECT_GT(w->L_pap, w->ch_K.Lmin_N);
}

// Numbers have a decimal point and no group separators: a file written with decimal commas
// and three decimals must not load as L* 95000. Values outside their physical range are
// refused with the file, the line and the value, before any fit or save.
TEST_F(FitInkTest, GroupSeparatorsAndOutOfRangeValuesAreRefused)
{
    const QByteArray head = "# Channel: K\n# Begin data\n";
    QByteArray commas = head;
    for (int i = 0; i <= 20; ++i)
        commas += QByteArray::number(5 * i) + ",000\t" + QByteArray::number(95 - 4 * i) + ",000\t0,120\t-1,500\n";
    const struct {
        const char* name;
        QByteArray body;
        std::string message;
    } cases[] = {
        {"decimal commas", commas, "line 3: \"0,000\" is not a finite number (numbers take a decimal point and no group separators)"},
        {"group separator", head + "0\t96\t0\t0\n5\t1,234.5\t0\t0\n", "line 4: \"1,234.5\" is not a finite number (numbers take a decimal point and no group separators)"},
        {"L above 100", head + "0\t96\t0\t0\n5\t100.5\t0\t0\n", "line 4: L* = 100.5 is outside 0 to 100"},
        {"L below 0", head + "0\t-0.1\t0\t0\n", "line 3: L* = -0.1 is outside 0 to 100"},
        {"a beyond 200", head + "0\t96\t200.01\t0\n", "line 3: a* = 200.01 is outside -200 to 200"},
        {"b beyond -200", head + "0\t96\t0\t-250\n", "line 3: b* = -250 is outside -200 to 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        writeText(tmp.filePath("K.dat"), c.body);
        auto w = starterState();
        w->printerChannels = w->channelsGroup8;
        dlg.calls.clear();
        dlg.dirAnswers = {tmp.path()};
        dlg.saveAnswers = {tmp.filePath("never")};
        const std::string msg = failureOf([&] { fit_ink(*w); });
        EXPECT_EQ(msg, "Lightness file \"" + tmp.filePath("K.dat").toStdString() + "\": " + c.message);
        EXPECT_EQ(dlg.calls, QStringList{"dir"});  // neither a fit shown nor a save offered
    }
}

TEST_F(FitInkTest, CancelledFolderDoesNothing)
{
    auto w = starterState();
    fit_ink(*w);
    EXPECT_EQ(dlg.calls, QStringList{"dir"});
    EXPECT_TRUE(dlg.infos.isEmpty());
}

}  // namespace
