#include "formats.h"
#include "reader.h"
#include "support.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

using tvfile::quadValue;

TEST(QuadValue, PercentTimes65535Rounded)
{
    const struct {
        double percent;
        int value;
    } cases[] = {{0, 0}, {100, 65535}, {50, 32768}, {0.001, 1}, {0.0007, 0}, {-3, 0}, {120, 65535}, {10, 6554}};
    for (const auto& c : cases)
        EXPECT_EQ(quadValue(c.percent), c.value) << c.percent;
}

// A six-channel state with curves of known shape within 0..100.
std::unique_ptr<WorkingState> curvesState()
{
    auto w = starterState();
    w->printerName = "1430";
    w->printerChannels = w->channelsGroup6;
    w->presets_filename = resources() + "/set/default.set";
    w->paperName = "Test paper";
    w->inkName = "Test inks";
    w->inkType = "PK";
    w->mode = "positive";
    w->correction = "none";
    w->CorrectionType = "piecewise linear";
    const Curve& K = w->K;
    w->ch_K.setAmount(K * K / 100);
    w->ch_C.setAmount(K * (100 - K) / 50);
    w->ch_M.setAmount(K / 2);
    w->ch_Y.clearAmount();
    w->ch_LC.setAmount(100 - K);
    w->ch_LM.setAmount((K / 2 - 5).max(0));
    return w;
}

struct QuadTest : WithDialogs {
    QTemporaryDir tmp;

    QByteArray written(WorkingState& w)
    {
        const QString path = tmp.filePath("out");
        QFile::remove(path + ".quad");  // each call writes anew, without a question
        dlg.saveAnswers = {path};
        write_quad(w);
        return readText(path + ".quad");
    }
    void expectGolden(const QByteArray& bytes, const QString& name)
    {
        const QByteArray golden = readText(testData(name));
        if (golden.isEmpty()) {
            writeText(testData(name), bytes);
            FAIL() << "golden file " << name.toStdString() << " written; check and commit it";
        }
        EXPECT_EQ(bytes, golden);
    }
};

TEST_F(QuadTest, WrittenQuadMatchesGoldenFile)
{
    auto w = curvesState();
    const QByteArray bytes = written(*w);
    expectGolden(bytes, "golden-1430.quad");
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_EQ(lines[0], "## QuadToneRIP K,C,M,Y,LC,LM");
    EXPECT_EQ(lines.size(), 1 + 10 + 6 * 257 + 1);  // header, comments, curves, final newline
    // No calibration named: the models in force are the preset's own, and the file says so.
    EXPECT_EQ(lines[9], "# Calibration: (the preset's own ink models)");
    // Hand-worked values: M = K/2 at K[1] = 100/255 is 0.19608 %, x 655.35 = 128.50 -> 129;
    // LM = max(K/2 - 5, 0) is 0 up to K = 10, and 45 % at K = 100 -> 29490.75 -> 29491;
    // LC = 100 - K is 80 % at K[51] = 20 -> 52428.
    const auto at = [&](int channel, int i) { return lines[11 + channel * 257 + 1 + i]; };
    EXPECT_EQ(at(2, 1), "129");
    EXPECT_EQ(at(5, 25), "0");
    EXPECT_EQ(at(5, 255), "29491");
    EXPECT_EQ(at(4, 51), "52428");
    EXPECT_EQ(at(4, 0), "65535");
    EXPECT_EQ(at(3, 100), "0");  // Y has no curve
}

TEST_F(QuadTest, GlossOptimizerQuadFillsOnlyItsChannel)
{
    auto w = curvesState();
    w->GO_flag = 1;
    w->GOChannel = "LC";
    w->GOAmount = 12.5;
    w->GOCover = "image";
    const QByteArray bytes = written(*w);
    expectGolden(bytes, "golden-1430-go.quad");
    auto q = tvfile::parseQuad(bytes, "go", *w);
    EXPECT_EQ(q.curves[4][0], 0);             // paper white stays bare
    EXPECT_EQ(q.curves[4][255], quadValue(12.5));
    EXPECT_EQ(q.curves[0][255], 0);

    w->GOCover = "page";
    q = tvfile::parseQuad(written(*w), "go", *w);
    EXPECT_EQ(q.curves[4][0], quadValue(12.5));

    w->GOChannel = "LLK";  // not a channel of this printer
    const std::string msg = failureOf([&] { written(*w); });
    EXPECT_NE(msg.find("LLK is not a channel of the printer 1430"), std::string::npos) << msg;
}

TEST_F(QuadTest, LinearizedCurvesAndLogFile)
{
    auto w = curvesState();
    w->correction = "linearize";
    w->gcs = {&w->ch_C, &w->ch_M};
    // Linearization on but no data: refused before any name is asked for.
    std::string msg = failureOf([&] { written(*w); });
    EXPECT_NE(msg.find("no linearization file is loaded"), std::string::npos) << msg;
    EXPECT_TRUE(dlg.calls.isEmpty());

    w->No_samples = 21;
    msg = failureOf([&] { written(*w); });  // loaded, but the linearization has not run
    EXPECT_NE(msg.find("linearized curve of channel C has not been computed"), std::string::npos) << msg;

    w->ch_C.amount_corr = Curve::Constant(40);
    w->ch_M.amount_corr = Curve::Constant(20);
    w->LogFile = 1;
    const auto q = tvfile::parseQuad(written(*w), "lin", *w);
    EXPECT_EQ(q.curves[1][0], quadValue(40));  // C linearized
    EXPECT_EQ(q.curves[2][9], quadValue(20));  // M linearized
    EXPECT_EQ(q.curves[0][255], 65535);        // K as computed
    const QByteArray log = readText(tmp.filePath("out.log"));
    EXPECT_TRUE(log.contains("Correction: linearize (piecewise linear)")) << log.toStdString();
}

// The value of a "key: value" line of a log, or of a column of its channel table.
QString logLine(const QString& log, const QString& key)
{
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.startsWith(key + QStringLiteral(": ")))
            return line.mid(key.size() + 2);
    return QStringLiteral("(no line \"%1\")").arg(key);
}

QStringList tableHeader(const QString& log)
{
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("channel\t")))
            return line.split(QLatin1Char('\t'));
    return {};
}

QString tableCell(const QString& log, const QString& channel, const QString& column)
{
    const qsizetype at = tableHeader(log).indexOf(column);
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.startsWith(channel + QLatin1Char('\t')) && at >= 0)
            return line.split(QLatin1Char('\t')).value(at);
    return QStringLiteral("(no cell %1 %2)").arg(channel, column);
}

QString logOf(const WorkingState& w)
{
    return QString::fromUtf8(tvfile::logText(w, "out.quad", QDateTime(QDate(2026, 3, 5), QTime(9, 0))));
}

// The Autotoner on LM, in a method that makes its curve.
void autotoner(WorkingState& w)
{
    w.method = "auto";
    w.Autotoner = 1;
    w.tonerdefined = true;
    w.tonerChannel = &w.ch_LM;
}

// Every setting the curves are made with is in the log: each one changed changes its line
// (or its cell of the channel table) to the value set.
TEST(QuadLog, NamesEverySettingThatMakesTheCurves)
{
    const struct {
        const char* key;
        const char* channel;  // a cell of the table; nullptr: a line
        std::function<void(WorkingState&)> change;
        const char* value;
    } cases[] = {
        {"Smoothing span", nullptr, [](WorkingState& w) { w.SmoothingSpan = 60; },
         "60 (unused: the correction is \"none\")"},
        {"Update b/w points", nullptr,
         [](WorkingState& w) {
             w.correction = "linearize";
             w.BW = 1;
         },
         "1"},
        {"Target points", nullptr, [](WorkingState& w) { w.CT = 100 - 8.5 * w.CS / 10; },
         "K=0 100, K=10 91.5, K=20 83, K=30 74.5, K=40 66, K=50 57.5, K=60 49, K=70 40.5, K=80 32, K=90 23.5, "
         "K=100 15"},
        {"Toner slope", nullptr,
         [](WorkingState& w) {
             autotoner(w);
             w.slope = 31.5;
         },
         "31.5"},
        {"Toner cutoff", nullptr,
         [](WorkingState& w) {
             autotoner(w);
             w.cutoff = 12;
         },
         "12"},
        {"Toner points", nullptr,
         [](WorkingState& w) {
             w.Toner = 1;
             w.tonerdefined = true;
             w.tonerChannel = &w.ch_LM;
             w.YS = w.KS / 20;
         },
         "K=0 0, K=10 0.5, K=20 1, K=30 1.5, K=40 2, K=50 2.5, K=60 3, K=70 3.5, K=80 4, K=90 4.5, K=100 5"},
        {"Gloss GO(K=0) / GO(K=100) / Shape", nullptr,
         [](WorkingState& w) {
             w.Gloss = 1;
             w.glossdefined = true;
             w.glossChannel = &w.ch_Y;
             w.gloss = {45, 2.5, 7.25};
         },
         "45 / 2.5 / 7.25"},
        {"Global pigment model s_G / n_G / L_inf_G", nullptr,
         [](WorkingState& w) {
             w.method = "global pigment map";
             w.s_G = 0.0125;
             w.n_G = 1.5;
             w.L_inf_G = 3.25;
         },
         "0.0125 / 1.5 / 3.25"},
        {"power", "M", [](WorkingState& w) { w.ch_M.power = 1.75; }, "1.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto w = curvesState();
        const auto field = [&](const QString& log) {
            return c.channel ? tableCell(log, c.channel, c.key) : logLine(log, c.key);
        };
        const QString before = logOf(*w);
        EXPECT_NE(field(before).toStdString(), c.value);
        c.change(*w);
        const QString after = logOf(*w);
        EXPECT_EQ(field(after).toStdString(), c.value);
    }
    // Without a global pigment model its values are not available.
    auto global = curvesState();
    global->method = "global pigment map";
    EXPECT_EQ(logLine(logOf(*global), "Global pigment model s_G / n_G / L_inf_G").toStdString(), "n.a. / n.a. / n.a.");
}

// A setting that makes no curve says why, in each state that leaves it unused; the states no
// window path builds alone (no ink with the toner or gloss role while a switch is on, the
// Autotoner in "global pigment map", which makes no toner curve) among them.
TEST(QuadLog, EachUnusedSettingSaysWhy)
{
    const struct {
        const char* key;
        std::function<void(WorkingState&)> state;
        const char* value;
    } cases[] = {
        {"Toner slope", [](WorkingState& w) { w.Autotoner = 1; }, "25 (unused: no ink has the toner role)"},
        {"Toner points", [](WorkingState& w) { w.Toner = 1; },
         "K=0 0, K=10 0, K=20 0, K=30 0, K=40 0, K=50 0, K=60 0, K=70 0, K=80 0, K=90 0, K=100 0 (unused: no ink has "
         "the toner role)"},
        {"Toner cutoff",
         [](WorkingState& w) {
             autotoner(w);
             w.method = "global pigment map";
         },
         "8.5 (unused by the method \"global pigment map\")"},
        {"Toner points",
         [](WorkingState& w) {
             autotoner(w);
             w.method = "global pigment map";
         },
         "K=0 0, K=10 0, K=20 0, K=30 0, K=40 0, K=50 0, K=60 0, K=70 0, K=80 0, K=90 0, K=100 0 (unused: the manual "
         "toner is off)"},
        {"Smoothing span",
         [](WorkingState& w) {
             w.correction = "linearize";
             w.CorrectionType = "6th order poly fit";
         },
         "25 (unused by the correction type \"6th order poly fit\")"},
        {"Gloss GO(K=0) / GO(K=100) / Shape", [](WorkingState& w) { w.Gloss = 1; },
         "60 / 10 / 5 (unused: no ink has the gloss role)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto w = curvesState();
        c.state(*w);
        EXPECT_EQ(logLine(logOf(*w), c.key).toStdString(), c.value);
    }
}

// The channel table lists the lightness models the curves were made with: the negative
// ones in negative mode, the positive ones otherwise.
TEST(QuadLog, TableListsTheModelsOfTheMode)
{
    const struct {
        const char* mode;
        QStringList columns;
        std::vector<double Kanal::*> fields;
    } cases[] = {
        {"positive", {"s", "n", "Linf"}, {&Kanal::s, &Kanal::n, &Kanal::Linf}},
        {"negative",
         {"A_N", "n_N", "gam_N", "Lmin_N", "Lmax_N"},
         {&Kanal::A_N, &Kanal::n_N, &Kanal::gam_N, &Kanal::Lmin_N, &Kanal::Lmax_N}},
    };
    const QStringList all{"s", "n", "Linf", "A_N", "n_N", "gam_N", "Lmin_N", "Lmax_N"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto w = curvesState();
        w->mode = c.mode;
        // Values of their own for every model field of every record.
        double v = 0.25;
        for (Kanal* k : w->printerChannels)
            for (double Kanal::*f : {&Kanal::s, &Kanal::n, &Kanal::Linf, &Kanal::A_N, &Kanal::n_N, &Kanal::gam_N,
                                     &Kanal::Lmin_N, &Kanal::Lmax_N})
                k->*f = (v += 1.5);
        const QString log = logOf(*w);
        EXPECT_EQ(tableHeader(log).join(' ').toStdString(),
                  "channel gray black toner gloss corr left center right amplitude power " +
                      c.columns.join(' ').toStdString() + " max amount");
        for (const QString& other : all)
            EXPECT_EQ(tableHeader(log).contains(other), c.columns.contains(other)) << other.toStdString();
        for (const Kanal* k : w->printerChannels)
            for (size_t i = 0; i < c.fields.size(); ++i)
                EXPECT_EQ(tableCell(log, k->name, c.columns[static_cast<qsizetype>(i)]).toStdString(),
                          QLocale::c().toString(k->*c.fields[i], 'g', QLocale::FloatingPointShortest).toStdString())
                    << k->name.toStdString() << " " << c.columns[static_cast<qsizetype>(i)].toStdString();
    }
}

// The quad file names the linearization file in force, as its log does, after the curves
// and calibration lines; the gloss-optimizer quad corrects nothing and names none.
TEST(QuadLog, QuadHeaderNamesTheLinearizationInForce)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 0));
    const struct {
        const char* correction;
        int GO_flag;
        const char* line;  // nullptr: no Linearization line
    } cases[] = {
        {"linearize", 0, "lin/R2880-gray8-linear.dat"},
        {"none", 0, "n.a."},
        {"linearize", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.correction) + " " + std::to_string(c.GO_flag));
        auto w = curvesState();
        w->linearization_filename = resources() + "/lin/R2880-gray8-linear.dat";  // loaded, whether in force or not
        w->correction = c.correction;
        w->GO_flag = c.GO_flag;
        const QStringList lines = QString::fromUtf8(tvfile::quadText(*w, when)).split(QLatin1Char('\n'));
        const qsizetype at = lines.indexOf(QRegularExpression("^# Linearization: .*"));
        if (!c.line) {
            EXPECT_EQ(at, -1) << lines.value(at).toStdString();
            continue;
        }
        ASSERT_GT(at, 0);
        EXPECT_EQ(lines[at].toStdString(), std::string("# Linearization: ") + c.line);
        EXPECT_TRUE(lines[at - 1].startsWith("# Calibration: "));
        EXPECT_TRUE(lines[at - 2].startsWith("# Curves: "));
        EXPECT_EQ(logLine(logOf(*w), "Linearization").toStdString(), c.line);
    }
}

TEST_F(QuadTest, NanCurveIsRefusedAndOldFileStays)
{
    auto w = curvesState();
    const QString path = tmp.filePath("keep.quad");
    writeText(path, "old content");
    w->ch_M.amount[17] = std::nan("");
    dlg.saveAnswers = {path};
    const std::string msg = failureOf([&] { write_quad(*w); });
    EXPECT_NE(msg.find("channel M is not a number at tone index 17"), std::string::npos) << msg;
    EXPECT_EQ(readText(path), "old content");
}

// A curve beyond 0..100 % would be written clamped, unlike the curve on screen: refused,
// by channel, tone index and value, before a name is asked for. Half a quad step of
// rounding residue is no fault.
TEST_F(QuadTest, CurveOutsideTheInkRangeIsRefused)
{
    const struct {
        int index;
        double value;
        const char* message;
    } cases[] = {
        {0, 120, "channel LC is 120 % at tone index 0, outside 0 to 100 %"},
        {200, -4.8, "channel LC is -4.8 % at tone index 200, outside 0 to 100 %"},
        {9, 100.001, "channel LC is 100.001 % at tone index 9"},
        {30, -0.001, "channel LC is -0.001 % at tone index 30"},
        {31, -0.0007, nullptr},
        {255, 100.0007, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto w = curvesState();
        w->ch_LC.amount[c.index] = c.value;
        dlg.calls.clear();
        if (!c.message) {
            EXPECT_FALSE(written(*w).isEmpty());
            continue;
        }
        const std::string msg = failureOf([&] { write_quad(*w); });
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        EXPECT_TRUE(dlg.calls.isEmpty());
        // The gloss-optimizer quad carries none of these curves.
        w->GO_flag = 1;
        w->GOChannel = "K";
        w->GOAmount = 10;
        EXPECT_FALSE(written(*w).isEmpty());
    }
}

TEST_F(QuadTest, CancelledNameWritesNothing)
{
    auto w = curvesState();
    write_quad(*w);
    EXPECT_EQ(dlg.calls, QStringList{"save"});
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

TEST_F(QuadTest, ReadsTenChannelCrlfFileWithComments)
{
    auto w = starterState();
    int drawn = 0;
    setQuadDrawer([&](WorkingState&) { ++drawn; });
    dlg.openAnswers = {testData("p900-crlf.quad")};
    read_quad(*w);
    setQuadDrawer(nullptr);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(w->plotquad);
    EXPECT_EQ(w->qfilename, testData("p900-crlf.quad"));
    EXPECT_EQ(w->quad_names, QStringList({"K", "C", "M", "Y", "LC", "LM", "LK", "LLK", "V", "MK"}));
    ASSERT_EQ(w->quad_curves.size(), 10u);
    EXPECT_DOUBLE_EQ(w->quad_curves[3][129], (3000 + 129 * 200) / 655.35);
    EXPECT_DOUBLE_EQ(w->quad_curves[9][255], (9000 + 255 * 200) / 655.35);
    EXPECT_DOUBLE_EQ(w->quad_ymax, (9000 + 255 * 200) / 655.35);  // the largest channel value
    EXPECT_DOUBLE_EQ(w->quad_ymax_total, 200);                     // the total, capped

    // Written files read back as written.
    auto c = curvesState();
    const QString path = tmp.filePath("back");
    dlg.saveAnswers = {path};
    write_quad(*c);
    dlg.openAnswers = {path + ".quad"};
    read_quad(*w);
    EXPECT_NEAR(w->quad_curves[2][255], 50, 1e-3);
    EXPECT_DOUBLE_EQ(w->quad_ymax, 100);
}

TEST_F(QuadTest, BadQuadFilesAreRefused)
{
    QByteArray good = "## QuadToneRIP K,C,M,Y,LC,LM\n";
    for (const char* n : {"K", "C", "M", "Y", "LC", "LM"}) {
        good += QByteArray("# ") + n + " curve\n";
        for (int i = 0; i < 256; ++i)
            good += QByteArray::number(i * 100) + "\n";
    }
    auto withLine = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray b = good;
        b.replace(from, to);
        return b;
    };
    QByteArray short255 = good;
    short255.replace("# M curve\n0\n", "# M curve\n");
    QByteArray unmarked = "## QuadToneRIP K,C,M,Y,LC,LM\n";
    for (int i = 0; i < 6 * 256 - 1; ++i)
        unmarked += "0\n";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"no header", good.mid(30), "must begin with \"## QuadToneRIP\""},
        {"unknown channel", withLine("K,C,M", "K,Q,M"), "unknown channel \"Q\""},
        {"five channels", withLine("K,C,M,Y,LC,LM", "K,C,M,Y,LC"), "5 channels; a quad file has 6 to 12"},
        {"255 lines", short255, "the curve of \"M\" has 255 values; it needs 256"},
        {"too large", withLine("\n25500\n", "\n70000\n"), "\"70000\" is not a quad value"},
        {"not a number", withLine("\n25500\n", "\n12.5\n"), "\"12.5\" is not a quad value"},
        {"unmarked short", unmarked, "1535 values; 6 channels need 1536"},
    };
    auto w = starterState();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.filePath(QString::fromLatin1(c.name) + ".quad");
        writeText(path, c.bytes);
        dlg.openAnswers = {path};
        const std::string msg = failureOf([&] { read_quad(*w); });
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        EXPECT_FALSE(w->plotquad);
        EXPECT_TRUE(w->quad_curves.empty());
        EXPECT_TRUE(w->qfilename.isEmpty());
    }
}

}  // namespace
