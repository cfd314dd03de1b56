/*
 * Pins the values a new WorkingState starts with and how its members refer to one another. Several
 * tests write through one member and read through another, which separates members that share
 * storage, such as `ac` and `allChannels`, from independent copies, such as the `_ref` values.
 * Each test builds its own state, so these writes stay local. Doubles are compared exactly, so
 * even a reordered calculation that rounds differently can fail here.
 */
#include "WorkingState.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// The axis runs from 0 to 100 in 255 equal steps, so entry i is 100 * i / 255; entry 51 gives 5100
// / 255 = 20.
TEST(WorkingState, ToneAxis)
{
    WorkingState w;
    EXPECT_EQ(w.K[0], 0.0);
    EXPECT_EQ(w.K[1], 100.0 / 255.0);
    EXPECT_EQ(w.K[51], 20.0);
    EXPECT_EQ(w.K[255], 100.0);
    EXPECT_EQ(w.N, 12);
    EXPECT_EQ(w.ch_K.n, 1);
}

TEST(WorkingState, CustomTargetStart)
{
    WorkingState w;
    // Ten steps of 7 lead from 90 down to 20. The 27.000000000000007 is the rounding of the
    // floating-point calculation; a plain 27 would fail the exact comparison.
    const double expected[] = {90, 83, 76, 69, 62, 55, 48, 41, 34, 27.000000000000007, 20};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(w.CT[i], expected[i]) << i;
        EXPECT_EQ(w.Y_Starter[i], expected[i]) << i;
    }
    // Neither the starter curve nor the reference may alias CT: both must still hold 90 - 3 * 7 =
    // 69 after this write.
    w.CT[3] = 1;
    EXPECT_EQ(w.Y_Starter[3], 69);
    EXPECT_EQ(w.CT_ref[3], 69);
}

TEST(WorkingState, ChannelRecordsAndRoles)
{
    WorkingState w;
    // The position in this list is also the channel's `index`, so reordering the records breaks
    // both checks.
    const char* names[] = {"K", "C", "M", "Y", "LC", "LM", "LK", "LLK", "OR", "GR", "V", "MK"};
    const bool grays[] = {false, true, true, false, true, true, true, false, false, false, false, false};
    ASSERT_EQ(w.allChannels.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const Kanal* ch = w.allChannels[i];
        EXPECT_EQ(ch->name, names[i]);
        EXPECT_EQ(ch->index, i);
        EXPECT_EQ(ch->gray, grays[i]) << names[i];
        // Stops the test before the next line dereferences an empty optional.
        ASSERT_TRUE(ch->color.has_value());
        EXPECT_EQ(*ch->color, w.plotColor(names[i]));
        // Compares the flag with the record's identity, so LK must be black and the other eleven
        // must not.
        EXPECT_EQ(ch->black, ch == &w.ch_LK);
        EXPECT_EQ(w.allChannelNames[i], names[i]);
    }
    EXPECT_EQ(*w.ch_K.color, (RGB{0, 0, 0}));
    EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
    EXPECT_EQ(w.glossChannel, &w.ch_Y);
    EXPECT_TRUE(w.ch_LLK.toner && w.ch_Y.gloss);
    // Writing through the pointer must change the record itself, not a copy of it.
    w.tonerChannel->s = 0.5;
    EXPECT_EQ(w.ch_LLK.s, 0.5);

    // The spare records stand outside `allChannels`, whose twelve entries are all named. They have
    // no colour, so code that handles them has to test the optional first.
    for (const Kanal* spare : {&w.gray1, &w.black1, &w.black2}) {
        EXPECT_TRUE(spare->name.isEmpty());
        EXPECT_FALSE(spare->color.has_value());
        EXPECT_TRUE(spare->gray);
        EXPECT_EQ(spare->conc, 0.99);
        EXPECT_EQ(spare->type, "MK");
    }
}

TEST(WorkingState, RecordsOwnTheirArrays)
{
    WorkingState w;
    // Non-zero values in one record must not show up in the others, which would happen if the
    // records shared their arrays.
    w.ch_C.Lab[0] = 50;
    w.ch_C.amount_ref[7] = 3;
    for (const Kanal* ch : w.allChannels) {
        if (ch == &w.ch_C)
            continue;
        EXPECT_EQ(ch->Lab[0], 0);
        EXPECT_EQ(ch->amount_ref[7], 0);
    }
}

TEST(WorkingState, PrinterTable)
{
    WorkingState w;
    EXPECT_EQ(w.printerModels.size(), 28);
    for (const QString& model : w.printerModels) {
        // Sums a model's matches over the four groups: 0 would leave it without a channel set, 2
        // would make the choice ambiguous.
        const int groups = w.printerGroup6.count(model) + w.printerGroup8.count(model)
                           + w.printerGroup10.count(model) + w.printerGroup10b.count(model);
        EXPECT_EQ(groups, 1) << model.toStdString();
    }
    EXPECT_TRUE(w.printerGroup8.contains(w.printerName));
    EXPECT_EQ(w.printerName, "R2880");

    // Keeps the group's order, so the comparisons below check the sequence of channels as well as
    // their presence.
    auto names = [](const std::vector<Kanal*>& group) {
        QStringList out;
        for (const Kanal* ch : group)
            out << ch->name;
        return out;
    };
    EXPECT_EQ(names(w.channelsGroup6), QStringList({"K", "C", "M", "Y", "LC", "LM"}));
    EXPECT_EQ(names(w.channelsGroup8), w.GOInks);
    EXPECT_EQ(names(w.channelsGroup10), QStringList({"K", "C", "M", "Y", "LC", "LM", "LK", "LLK", "OR", "GR"}));
    // Differs from group 10 only in the last two channels: V and MK in place of OR and GR.
    EXPECT_EQ(names(w.channelsGroup10b), QStringList({"K", "C", "M", "Y", "LC", "LM", "LK", "LLK", "V", "MK"}));
    EXPECT_EQ(w.channelsGroup8[2], &w.ch_M);  // the records themselves
    EXPECT_TRUE(w.printerChannels.empty());
    EXPECT_TRUE(w.gcs.empty());
}

TEST(WorkingState, AcIsAllChannels)
{
    WorkingState w;
    // Equal addresses show that `ac` is a second name for the same list, not a copy with equal
    // contents.
    EXPECT_EQ(&w.ac, &w.allChannels);
    w.ac[4]->corr = 0.7;
    EXPECT_EQ(w.allChannels[4]->corr, 0.7);
    EXPECT_EQ(w.ch_LC.corr, 0.7);
}

TEST(WorkingState, ResetCopiesAreIndependent)
{
    WorkingState w;
    // Changes the working values only; the `_ref` values must keep the start values, such as 2.5
    // for `power`.
    w.left[2] = 10;
    w.YS[4] = 5;
    w.power[0] = 3;
    EXPECT_EQ(w.left_ref[2], 0);
    EXPECT_EQ(w.YS_ref[4], 0);
    EXPECT_EQ(w.power_ref[0], 2.5);
    EXPECT_EQ(w.L_pap_ref, 100);
    EXPECT_EQ(w.Gamma_ref, 1.6);
}

TEST(WorkingState, TabArraysReferToTheArrays)
{
    WorkingState w;
    const QStringList keys = {"left", "center", "right", "amplitude", "toner", "gloss", "custom", "starter"};
    ASSERT_EQ(w.tab_arrays.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w.tab_arrays[i].key, keys[i]);
    // The entries are views: a later write to the array shows through them without rebuilding the
    // table.
    w.left[5] = 42;
    EXPECT_EQ(w.tab_arrays[0].first[5], 42);
    w.gloss[1] = 7;
    EXPECT_EQ(w.tab_arrays[5].first[1], 7);
    // The second view of the "amplitude" entry must lie on `power` itself, hence the comparison of
    // data pointers.
    EXPECT_EQ(w.tab_arrays[3].second.data(), w.power.data());
    // The gloss view has three values, so code that walks these entries must take the length from
    // the view.
    EXPECT_EQ(w.tab_arrays[5].first.size(), 3u);
}

TEST(WorkingState, MethodsDependOnDeveloperFlag)
{
    WorkingState user;
    EXPECT_EQ(user.methods, QStringList({"auto", "per channel map", "free design"}));
    // With the flag set, "global pigment map" is inserted before "free design", which moves the
    // latter from index 2 to 3.
    WorkingState developer(1);
    EXPECT_EQ(developer.methods, QStringList({"auto", "per channel map", "global pigment map", "free design"}));
}

TEST(WorkingState, FlagsAndUnsetNames)
{
    WorkingState w;
    EXPECT_EQ(w.Toner, 0);
    EXPECT_EQ(w.Autotoner, 0);
    EXPECT_FALSE(w.tonerdefined);
    EXPECT_FALSE(w.glossdefined);
    EXPECT_EQ(w.Gloss, 0);
    EXPECT_EQ(w.BW, 0);
    EXPECT_EQ(w.GO_flag, 0);
    // Tests for null, not just empty: QString tells a name that was never set from one set to
    // empty text.
    EXPECT_TRUE(w.inkType.isNull());
    EXPECT_TRUE(w.paperName.isNull());
    EXPECT_EQ(w.gloss, (std::array<double, 3>{60, 10, 5}));
}

TEST(WorkingState, MessagesWaitWithoutAPanel)
{
    WorkingState w;
    // With no panel attached the text is queued unchanged, markup included.
    w.appendMessage("<b>ERROR:</b> x<br>");
    EXPECT_EQ(w.pendingMessages, QStringList({"<b>ERROR:</b> x<br>"}));
}

}  // namespace
