/*
 * Drives read_preset and save_presets over starter states and checks what the load leaves behind.
 * A test either names a file in presets_filename, which is then read without a question, or clears
 * that name so the reader asks through dlg, whose answers must be queued beforehand. Whole states
 * are compared through their presetJson text, while values kept beside the channel records, such
 * as le_temp, are checked one by one. Faulty or altered presets are made by editing the parsed
 * default preset and writing it to a temporary folder.
 */
#include "formats.h"
#include "reader.h"
#include "support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using tvfile::presetJson;

namespace {

using PresetTest = WithDialogs;

TEST_F(PresetTest, DefaultPresetLoadsAtStartWithoutADialog)
{
    auto w = starterState();
    read_preset(*w);

    // The fixture records each dialog it is asked for, so an empty list proves that the file was
    // found by name alone.
    EXPECT_TRUE(dlg.calls.isEmpty());
    EXPECT_EQ(w->presets_filename, resources() + "/set/default.set");
    // Every setting the start relies on, in the form it needs.
    EXPECT_EQ(w->method, "auto");
    EXPECT_EQ(w->target, "linear");
    EXPECT_EQ(w->correction, "none");
    EXPECT_TRUE(w->correctiontypes.contains(w->CorrectionType));
    EXPECT_EQ(w->LogFile, 0);
    EXPECT_EQ(w->linearization_filename, "n.a.");
    EXPECT_EQ(w->calibration_filename, resources() + "/cal/R2880-gray8.cal");
    EXPECT_TRUE(QFile::exists(w->calibration_filename));
    EXPECT_FALSE(w->paperName.isEmpty());
    EXPECT_TRUE(w->inkTypes.contains(w->inkType));
    EXPECT_EQ(w->printerName, "R2880");
    EXPECT_EQ(w->printerChannels, w->channelsGroup8);
    EXPECT_EQ(w->mode, "positive");
    // The start roles: gray C, M, LC, LM, LK; black LK; toner LLK; gloss Y.
    for (const Kanal* k : w->ac) {
        const QString& n = k->name;
        // Comparing the flag with the membership test checks both directions: a listed channel
        // must have the role, and a channel outside the list must not. The channel name is
        // streamed because the loop would otherwise not tell which one failed.
        EXPECT_EQ(k->gray, QStringList({"C", "M", "LC", "LM", "LK"}).contains(n)) << n.toStdString();
        EXPECT_EQ(k->black, n == "LK") << n.toStdString();
        EXPECT_EQ(k->toner, n == "LLK") << n.toStdString();
        EXPECT_EQ(k->gloss, n == "Y") << n.toStdString();
    }
    // Plausible inks: paper about 96, the darkest ink a deep black, the lighter grays graded.
    EXPECT_NEAR(w->L_pap, 96, 1.5);
    // A lower Linf is a darker ink, so this chain orders the five gray inks from LK, the darkest,
    // up to LM without tying the test to exact fitted values.
    EXPECT_LT(w->ch_LK.Linf, w->ch_C.Linf);
    EXPECT_LT(w->ch_C.Linf, w->ch_M.Linf);
    EXPECT_LT(w->ch_M.Linf, w->ch_LC.Linf);
    EXPECT_LT(w->ch_LC.Linf, w->ch_LM.Linf);
    EXPECT_GE(w->L_min, 3);
    EXPECT_LE(w->L_min, 20);
    // Compared without a tolerance: the target curve has to begin at exactly the paper lightness
    // at tone index 0.
    EXPECT_EQ(w->L_tar[0], w->L_pap);
    EXPECT_TRUE(w->s_G.has_value());
    // One node entry per record, channel order.
    ASSERT_EQ(w->le_temp.size(), 12u);
    // C is record 1 and LK record 6, so a list filled in another order, or shifted by one, would
    // give the wrong ink's node here.
    EXPECT_EQ(w->ce_temp[6], w->ch_LK.center);
    EXPECT_EQ(w->co_temp[1], w->ch_C.corr);
}

TEST_F(PresetTest, SavedPresetLoadsIntoEqualState)
{
    QTemporaryDir tmp;
    auto a = starterState();
    read_preset(*a);
    // Change something of every kind.
    a->method = "free design";
    a->target = "custom";
    a->LogFile = 1;
    a->Toner = 1;
    a->Gamma = 2.05;
    a->YS[4] = 7.5;
    a->gloss = {50, 12, 3.5};
    a->L_tar[100] = 44.125;
    a->ch_OR.gray = true;
    a->ch_M.left = 21.3;
    a->ch_M.power = 3.1;
    a->ch_LLK.s = 0.0123;
    // Only the name is changed, not a's channel list. The check on b's printerChannels below
    // therefore shows that loading derives the list from the printer name.
    a->printerName = "P900";
    const QString file = tmp.filePath("mine");  // no suffix: ".set" is added
    dlg.saveAnswers = {file};
    save_presets(*a);
    ASSERT_TRUE(QFile::exists(file + ".set"));

    // A second fresh state shares nothing with the first except the file, so whatever matches
    // afterwards must have travelled through it.
    auto b = starterState();
    b->presets_filename = file + ".set";
    read_preset(*b);
    // This covers only what presetJson writes. Values derived during the load, such as the channel
    // group, the gloss optimizer inks and the node lists, need their own checks below.
    EXPECT_EQ(presetJson(*b), presetJson(*a));
    EXPECT_EQ(b->printerChannels, b->channelsGroup10b);
    EXPECT_EQ(b->GOInks.last(), "MK");
    // Entry 2 belongs to M. The value was set on a's record alone, so finding it here shows that
    // the load fills both node lists from the records it has read.
    EXPECT_EQ(b->le_temp[2], 21.3);
    EXPECT_EQ(b->left[2], 21.3);
    // Paths inside the file are relative to the user data folder.
    const QJsonObject o = QJsonDocument::fromJson(readText(file + ".set")).object();
    EXPECT_EQ(o["calibration_filename"].toString(), "cal/R2880-gray8.cal");
}

// Parses the file anew on each call, so one case's edits can't leak into the next.
QJsonObject defaultPreset()
{
    return QJsonDocument::fromJson(readText(resources() + "/set/default.set")).object();
}

// Returns a copy of the preset with one channel field set. Qt's toObject gives copies, so the
// changed channel must be put back into the channel map, and the map into the preset, or the edit
// is lost. A channel that isn't there starts as an empty object and is added, which is how the
// case with channel "Q" gets its unknown entry.
QJsonObject channelEdit(QJsonObject o, const QString& ch, const QString& key, const QJsonValue& v)
{
    QJsonObject chs = o["channels"].toObject();
    QJsonObject c = chs[ch].toObject();
    c[key] = v;
    chs[ch] = c;
    o["channels"] = chs;
    return o;
}

TEST_F(PresetTest, BadFilesAreRefusedAndChangeNothing)
{
    QTemporaryDir tmp;
    const QByteArray good = QJsonDocument(defaultPreset()).toJson();
    struct Case {
        const char* name;
        QByteArray bytes;
        // Looked for as a part of the failure text, so a case fixes the reason for the refusal but
        // not the whole wording.
        const char* message;
    };
    auto edited = [](auto f) {
        QJsonObject o = defaultPreset();
        f(o);
        return QJsonDocument(o).toJson();
    };
    QByteArray nan = good;
    // JSON has no NaN and QJsonDocument can't write one, so the text itself is changed. This
    // relies on the default preset spelling the entry exactly this way: if its L_pap changes,
    // nothing is replaced and the case feeds in a good file.
    nan.replace("\"L_pap\": 96.4", "\"L_pap\": NaN");
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"truncated", good.left(good.size() / 2), "not valid JSON"},
        {"NaN", nan, "not valid JSON"},
        {"wrong type", edited([](QJsonObject& o) { o["L_pap"] = "96"; }), "\"L_pap\" must be a number"},
        {"out of range", edited([](QJsonObject& o) { o["L_min"] = 120; }), "\"L_min\" = 120 is outside 0 to 100"},
        {"unknown text", edited([](QJsonObject& o) { o["target"] = "sigmoid"; }), "\"target\" = \"sigmoid\" is not one of"},
        {"missing", edited([](QJsonObject& o) { o.remove("method"); }), "\"method\" is missing"},
        {"unknown channel", edited([](QJsonObject& o) { o = channelEdit(o, "Q", "s", 1); }), "unknown channel \"Q\""},
        {"missing channel", edited([](QJsonObject& o) {
             QJsonObject c = o["channels"].toObject();
             c.remove("MK");
             o["channels"] = c;
         }),
         "channel \"MK\" is missing"},
        {"channel flag type", edited([](QJsonObject& o) { o = channelEdit(o, "LK", "black", 1); }),
         "\"channels.LK.black\" must be true or false"},
        {"short curve", edited([](QJsonObject& o) {
             QJsonArray a = o["L_tar"].toArray();
             a.removeLast();
             o["L_tar"] = a;
         }),
         "\"L_tar\" has 255 entries; it needs 256"},
        {"other format", edited([](QJsonObject& o) { o["format"] = "something"; }), "\"format\" must be"},
        {"newer version", edited([](QJsonObject& o) { o["version"] = 2; }), "version 2 is newer"},
        {"linearize without file", edited([](QJsonObject& o) { o["correction"] = "linearize"; }),
         "needs a \"linearization_filename\""},
    };
    // One state serves all the cases, so a refused file that altered anything would also show in
    // the cases after it.
    auto w = starterState();
    read_preset(*w);
    w->presets_filename_remember = w->presets_filename;
    const QByteArray before = presetJson(*w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.filePath(QString::fromLatin1(c.name) + ".set");
        writeText(path, c.bytes);
        w->presets_filename.clear();  // as the load does before the reader runs
        dlg.openAnswers = {path};
        const std::string msg = failureOf([&] { read_preset(*w); });
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        EXPECT_NE(msg.find(path.toStdString()), std::string::npos) << msg;
        EXPECT_EQ(presetJson(*w), before);
        // The name was cleared before the load, so equality here means that the failed load put
        // the remembered name back.
        EXPECT_EQ(w->presets_filename, w->presets_filename_remember);
    }
}

TEST_F(PresetTest, CancelledChoiceKeepsNameAndTheUsersNodes)
{
    auto w = starterState();
    read_preset(*w);
    w->presets_filename_remember = w->presets_filename;
    w->presets_filename.clear();
    // These edits make the record differ from the node lists filled by the last load. A cancelled
    // load that copied those lists back into the records would undo the user's change.
    w->ch_C.left = 33;   // the user moved a slider since the last load
    w->ch_C.corr = 0.7;
    const QByteArray before = presetJson(*w);
    const std::vector<double> temps = w->le_temp;
    EXPECT_FALSE(read_preset(*w));  // no answer queued: cancelled
    EXPECT_EQ(dlg.calls, QStringList{"open"});
    EXPECT_EQ(w->presets_filename, resources() + "/set/default.set");
    EXPECT_EQ(presetJson(*w), before);
    EXPECT_EQ(w->le_temp, temps);
    EXPECT_EQ(w->ch_C.left, 33);
    EXPECT_EQ(w->ch_C.corr, 0.7);
}

TEST_F(PresetTest, PresetWithLinearizationBringsItsData)
{
    QTemporaryDir tmp;
    QJsonObject o = defaultPreset();
    o["correction"] = "linearize";
    // The preset lies in the temporary folder, yet the path is expected to resolve under
    // resources(): relative names are not taken from the preset's own folder.
    o["linearization_filename"] = "lin/R2880-gray8-linear.dat";
    const QString path = tmp.filePath("lin.set");
    writeText(path, QJsonDocument(o).toJson());
    auto w = starterState();
    w->presets_filename = path;
    read_preset(*w);
    EXPECT_EQ(w->linearization_filename, resources() + "/lin/R2880-gray8-linear.dat");
    EXPECT_EQ(w->No_samples, 21);
    EXPECT_EQ(w->NoPatches, 21);
}

// A linearization file that cannot be read does not refuse the preset: it loads with the
// correction "none", every other setting as the file has it, and one message naming the file.
TEST_F(PresetTest, PresetWhoseLinearizationCannotBeReadLoadsWithoutIt)
{
    QTemporaryDir tmp;
    const struct {
        const char* name;
        // Both paths are stored in absolute form, and the message is expected to repeat them as
        // stored. The first names a file that was never created, the second one that exists but
        // has an unsuitable number of patches.
        QString stored;
        const char* why;
    } cases[] = {
        {"moved away", tmp.filePath("gone.dat"), "Cannot"},
        {"37 patches", testData("patches37.dat"), "37 patches; a linearization file needs 21 or 51"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject o = defaultPreset();
        o["correction"] = "linearize";
        o["linearization_filename"] = c.stored;
        // A marker value: finding 1.85 after the load shows that the rest of the preset was still
        // applied when its linearization was dropped.
        o["Gamma"] = 1.85;
        const QString path = tmp.filePath(QString::fromLatin1(c.name) + ".set");
        writeText(path, QJsonDocument(o).toJson());
        auto w = starterState();
        w->presets_filename = path;
        ASSERT_NO_THROW(read_preset(*w));
        EXPECT_EQ(w->presets_filename, path);
        EXPECT_EQ(w->correction, "none");
        EXPECT_EQ(w->linearization_filename, "n.a.");
        EXPECT_EQ(w->No_samples, 0);
        EXPECT_EQ(w->Gamma, 1.85);
        EXPECT_EQ(w->method, "auto");
        // The count is asserted, not just expected, because the next line indexes the list and
        // must not run when it is empty.
        ASSERT_EQ(w->pendingMessages.size(), 1);
        const QString& m = w->pendingMessages[0];
        EXPECT_TRUE(m.contains("The linearization file \"" + c.stored + "\" of the preset \"" + path + "\""))
            << m.toStdString();
        EXPECT_TRUE(m.contains(c.why)) << m.toStdString();
        EXPECT_TRUE(m.contains("loaded with the correction \"none\"")) << m.toStdString();
    }
}

}  // namespace
