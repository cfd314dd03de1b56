// The K-shift, lightness and linearized-ink plots after a linearization of the shipped
// measurement.
#include "diag_support.h"

#include "Linearize.h"
#include "interp.h"

using namespace plotlayer;

namespace {

// Runs one linearization of the shipped measurement per test, then draws the three linearization
// plots and compares their lines with the results held in the window. The order in SetUp matters:
// the base fixture installs the scripted dialogs and the preset, the queued file name answers the
// chooser that read_linearization opens, and Linearize works on what was read. Tests then change
// mode, correction or correction type and redraw without computing again. With the correction off,
// a direct call leaves another plot alone, while a redraw of a linearization plot on view shows a
// note. The last test uses the plain fixture, where no linearization has run.
struct Linearized : DiagPlots {
    void SetUp() override
    {
        // The base goes first: it installs the dialog script that answers the chooser below and
        // loads the preset, which would otherwise overwrite the correction set next.
        DiagPlots::SetUp();
        w.correction = "linearize";
        dlg.openAnswers << QStringLiteral(TONVERA_RESOURCES_DIR "/lin/R2880-gray8-linear.dat");
        read_linearization(w);
        // The read must leave the correction on, since the plots draw no curves without it. A
        // fatal failure in SetUp also keeps the test body from running on half-prepared data.
        ASSERT_EQ(w.correction, "linearize");
        Linearize(w);
        ASSERT_EQ(w.KN.size(), 21u);
    }
};

// Takes the difference element by element over the length of a. b must be at least as long;
// further elements of b are ignored.
std::vector<double> minus(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> d(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        d[i] = a[i] - b[i];
    return d;
}

// Copies the 256 values out of the curve's contiguous storage, so the result stays valid after a
// temporary such as -w.Delta_L is gone.
std::vector<double> asVector(const Curve& c)
{
    return {c.data(), c.data() + 256};
}

} // namespace

TEST_F(Linearized, KShiftShowsTheShiftOfTheCorrectionType)
{
    struct Case {
        const char* type;
        const char* label;
        QColor color;
    };
    const Case cases[] = {
        {"moving averages", "$\\Delta$K (moving averages)", namedColor("blue")},
        {"piecewise linear", "$\\Delta$K (piecewise linear)", namedColor("black")},
        {"6th order poly fit", "$\\Delta$K (6th order poly fit)", namedColor("red")},
    };
    for (const Case& c : cases) {
        // Only the selection changes between rounds. One run of Linearize has left the shifts of
        // all three types in the window, and the plot picks one when it draws.
        w.CorrectionType = c.type;
        plot_K_shift(w);
        EXPECT_EQ(w.plotshown, "shown_plot_K_shift");
        EXPECT_EQ(labels(), QStringList({c.label, "$\\Delta$L corrected", "$-\\Delta$L measured"})) << c.type;
        const Line& shift = line(c.label);
        EXPECT_EQ(shift.color(), c.color);
        if (QString(c.type) == "piecewise linear") {
            // The piecewise linear shift is drawn from its nodes in KN, with circles, while the
            // other two types are drawn as full curves of 256 points.
            EXPECT_EQ(shift.xData(), w.KN);
            EXPECT_EQ(shift.yData(), w.Delta_KN);
            EXPECT_EQ(shift.marker(), Marker::Circle);
        } else {
            // One side is made a QString so that the type names are compared by content; two plain
            // char pointers would compare addresses.
            EXPECT_EQ(shift.yData(), asVector(c.type == QString("moving averages") ? w.Delta_K_moving : w.Delta_K_poly));
        }
    }
    EXPECT_EQ(line("$\\Delta$L corrected").yData(), asVector(w.Delta_L));
    const Line& measured = line("$-\\Delta$L measured");
    EXPECT_EQ(measured.xData(), w.K_sample);
    // The minus sign in the label turns measured minus target into target minus measured: a target
    // of 60 and a measurement of 57 give a point at +3.
    EXPECT_EQ(measured.yData(), minus(w.L_tar_discrete, w.Lab_L));
    EXPECT_EQ(measured.style(), LineStyle::None);
    EXPECT_EQ(measured.marker(), Marker::Square);
    // The band is an item and not a line, which is why labels() above does not list it.
    EXPECT_EQ(ax().itemCount(), 1); // the band of +-1
    // The lines keep their labels in markup form, while the legend shows them with real Greek
    // letters and a true minus sign. The type is the one from the last round of the loop.
    EXPECT_EQ(ax().legendLabels(), QStringList({QString::fromUtf16(u"\u0394K (6th order poly fit)"),
                                                QString::fromUtf16(u"\u0394L corrected"),
                                                QString::fromUtf16(u"\u2212\u0394L measured")}));
    EXPECT_EQ(ax().legendStyle().fontSize, kFontMedium);
    EXPECT_EQ(ax().title(), "Shift to the linear target curve\nBaryta Gloss 310, test inks");
    EXPECT_EQ(ax().yLabel(), QString::fromUtf16(u"\u0394K,   \n\u0394L    "));
    EXPECT_TRUE(ax().yLabelHtml().contains("<br>"));
    EXPECT_TRUE(ax().yLabelHorizontal());
    EXPECT_TRUE(ax().yAuto());

    w.CorrectionType = "piecewise linear";
    plot_K_shift(w);

    // An unknown type draws only the band and the lightness shifts.
    w.CorrectionType = "spline";
    plot_K_shift(w);
    EXPECT_EQ(labels(), QStringList({"$\\Delta$L corrected", "$-\\Delta$L measured"}));
}

TEST_F(Linearized, KShiftNegative)
{
    // Negative mode flips both lightness shifts, in the labels and in the data. The correction
    // type is left as the preset has it, and the label of the first line depends on that.
    w.mode = "negative";
    plot_K_shift(w);
    EXPECT_EQ(labels(), QStringList({"$\\Delta$K (piecewise linear)", "$-\\Delta$L corrected", "$\\Delta$L measured"}));
    EXPECT_EQ(line("$-\\Delta$L corrected").yData(), asVector(-w.Delta_L));
    EXPECT_EQ(line("$\\Delta$L measured").yData(), minus(w.Lab_L, w.L_tar_discrete));
    EXPECT_EQ(ax().legendStyle().face, namedColor("gray"));
}

TEST_F(Linearized, LightnessBeforeAndAfter)
{
    // Before any prediction plot L_all holds its start zeros: no prediction to show.
    plot_linearized_L(w);
    EXPECT_FALSE(labels().contains("L pred. before lin."));

    // Any values other than the start zeros make the earlier prediction count as present; a
    // constant is easy to find again on the drawn line.
    w.L_all.setConstant(60);
    plot_linearized_L(w);
    EXPECT_EQ(w.plotshown, "shown_plot_linearized_L");
    EXPECT_EQ(labels(), QStringList({"L target", "L measured", "L pred. before lin.", "L pred. after lin.\n(piecewise linear)",
                                     "10 x b measured", "10 x b paper meas."}));
    const auto target = w.linearization_target();
    EXPECT_EQ(line("L target").yData(), std::vector<double>(target.begin(), target.end()));
    EXPECT_EQ(line("L measured").xData(), w.K_sample);
    EXPECT_EQ(line("L measured").yData(), w.Lab_L);
    EXPECT_EQ(line("L pred. before lin.").yData()[7], 60);

    // The measurement resampled onto K, moved right by the tone shift.
    const Line& after = line("L pred. after lin.\n(piecewise linear)");
    // The type is written out so that the sum is evaluated into a curve of its own.
    const Curve x = w.K + w.Delta_K_piecewise;
    EXPECT_EQ(after.xData(), asVector(x));
    EXPECT_NEAR(after.yData()[0], w.Lab_L.front(), 1e-12);
    EXPECT_NEAR(after.yData()[255], w.Lab_L.back(), 1e-12);
    // The shift moves a point sideways and leaves its lightness alone. Point 51 has the lightness
    // measured at K = 20, and with a shift of 3 it would be drawn at 23.
    EXPECT_NEAR(after.yData()[51], numerics::interp(w.K[51], w.K_sample, w.Lab_L), 1e-12);

    const Line& b = line("10 x b measured");
    EXPECT_DOUBLE_EQ(b.yData()[3], 10 * w.Lab_b[3]);
    // The first sample stands for the paper. Its b gives both ends of the line, so the line is
    // horizontal.
    EXPECT_EQ(line("10 x b paper meas.").yData(), std::vector<double>(2, 10 * w.Lab_b[0]));
    EXPECT_EQ(line("10 x b paper meas.").style(), LineStyle::Dotted);
    EXPECT_EQ(ax().legendLabels()[3], "L pred. after lin.\n(piecewise linear)");
    EXPECT_EQ(ax().yRange(), QCPRange(0, 100));
    EXPECT_EQ(ax().title(), "Simulated L shift to the linear target curve\nBaryta Gloss 310, test inks");
    EXPECT_EQ(ax().yLabel(), "L, b");

    w.mode = "negative";
    plot_linearized_L(w);
    // L_all still holds 60 here, so it is the mode that drops the earlier prediction, together
    // with the two b lines.
    EXPECT_EQ(labels(), QStringList({"L target", "L measured", "L pred. after lin.\n(piecewise linear)"}));
    EXPECT_EQ(ax().legendStyle().face, namedColor("gray"));
}

TEST_F(Linearized, InkCurvesBeforeAndAfter)
{
    plot_linearized_ink(w);
    EXPECT_EQ(w.plotshown, "shown_plot_linearized_ink");
    QStringList expected;
    for (const Kanal* ch : w.gcs)
        expected << ch->name + "_lin" << "K_inf_" + ch->name << ch->name;
    EXPECT_EQ(labels(), expected);
    const Kanal& first = *w.gcs.front();
    EXPECT_EQ(line(first.name + "_lin").yData(), asVector(first.amount_corr));
    EXPECT_EQ(line(first.name).yData(), asVector(first.amount));
    EXPECT_EQ(line(first.name).style(), LineStyle::Dashed);
    // Both points share the same x, which makes the density limit a vertical line.
    EXPECT_EQ(line("K_inf_" + first.name).xData(), std::vector<double>(2, first.Kinf));
    // The axis ends at the largest amplitude or at 100, whichever is smaller: amplitudes up to 80
    // would give a range of 0 to 80.
    EXPECT_EQ(ax().yRange(), QCPRange(0, std::min(w.amplitude.maxCoeff(), 100.0)));
    EXPECT_EQ(ax().legendStyle().columns, 4);
    EXPECT_EQ(ax().title(), "Linearized ink distribution (target: linear)\nBaryta Gloss 310, test inks");
    EXPECT_FALSE(ax().yLabelHorizontal());

    // With a toner curve on, the toner's two curves follow, without a density limit.
    w.Toner = 1;
    w.tonerdefined = true;
    plot_linearized_ink(w);
    // The ink labels are skipped by their count, so this also proves that the toner is appended
    // after them and that nothing follows it.
    EXPECT_EQ(labels().mid(expected.size()), QStringList({w.tonerChannel->name + "_lin", w.tonerChannel->name}));

    // Amplitudes above 100 cap the range at 100.
    w.amplitude[0] = 250;
    plot_linearized_ink(w);
    EXPECT_EQ(ax().yRange(), QCPRange(0, 100));
}

TEST_F(Linearized, InkCurvesOfAViewedQuadFile)
{
    // The fixture's read has already used up its own answer, so this one is next in the queue when
    // read_quad opens the chooser.
    dlg.openAnswers << QStringLiteral(TONVERA_RESOURCES_DIR "/quad/R2880-gray8-sample.quad");
    read_quad(w);
    ASSERT_TRUE(w.plotquad);
    // The view lasts as long as the ink plot shows the file: drawn twice, the plot shows
    // the file twice.
    for (int round = 0; round < 2; ++round) {
        plot_linearized_ink(w);
        EXPECT_TRUE(w.plotquad);
        EXPECT_EQ(labels(), w.quad_names);
        // Lines are matched to curves by position, which relies on the plot drawing them in file
        // order.
        for (std::size_t i = 0; i < w.quad_curves.size(); ++i)
            EXPECT_EQ(lines()[i]->yData(), asVector(w.quad_curves[i]));
        EXPECT_EQ(ax().title(), "Quad file: R2880-gray8-sample.quad\nBaryta Gloss 310, test inks");
    }
    grab("diag_linearized_ink_quad_file");

    // Once the view has ended (the ink plot's next drawing clears the flag), the program's
    // own curves are shown again.
    w.plotquad = false;
    plot_linearized_ink(w);
    EXPECT_TRUE(labels().contains(w.gcs.front()->name + "_lin"));
}

TEST_F(Linearized, CorrectionOffLeavesAnotherPlotAsItWas)
{
    // A plot of another kind has to be on view first, so that an unwanted redraw would show in the
    // title, the line count or plotshown.
    plot_calibration(w);
    const QString title = ax().title();
    const std::size_t count = lines().size();
    w.correction = "none";
    // Even with a quad file marked for viewing, the ink plot must return without drawing and
    // without clearing the mark.
    w.plotquad = true;
    for (auto plot : {plot_K_shift, plot_linearized_L, plot_linearized_ink}) {
        plot(w);
        EXPECT_EQ(w.plotshown, "shown_plot_calibration");
        EXPECT_EQ(ax().title(), title);
        EXPECT_EQ(lines().size(), count);
        EXPECT_TRUE(w.plotquad);
    }
}

// A linearization plot on view never goes on showing a linearization after the correction
// is switched off: each redraw shows its frame with a note, without a message.
TEST_F(Linearized, CorrectionOffTurnsThePlotOnViewIntoItsNote)
{
    const struct {
        void (*plot)(PlotWindow&);
        const char* shown;
        const char* title;
    } cases[] = {
        {plot_K_shift, "shown_plot_K_shift", "Shift to the linear target curve"},
        {plot_linearized_L, "shown_plot_linearized_L", "Simulated L shift to the linear target curve"},
        {plot_linearized_ink, "shown_plot_linearized_ink", "Linearized ink distribution (target: linear)"},
    };
    // The title of the ink plot names the target, so it is fixed here to match the text in the
    // table.
    w.target = "linear";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        w.correction = "linearize";
        // The plot is drawn with the correction on first, to make it the one on view. Called
        // directly with the correction off, it would leave the axes as they were.
        c.plot(w);
        ASSERT_FALSE(lines().empty());
        w.correction = "none";
        // Emptied after the drawing, so that the check below counts messages from the redraws
        // alone.
        w.pendingMessages.clear();
        // The second round starts from the note that the first one left, so a note added again
        // without clearing would raise the item count to 2.
        for (int redraw = 0; redraw < 2; ++redraw) {
            _do_plot_ax2(w);
            EXPECT_EQ(w.plotshown, c.shown);
            EXPECT_TRUE(lines().empty());
            EXPECT_EQ(ax().itemCount(), 1); // the note
            EXPECT_FALSE(ax().hasLegend());
            EXPECT_EQ(ax().title(), QString(c.title) + "\nBaryta Gloss 310, test inks");
            EXPECT_TRUE(ax().grid());
        }
        EXPECT_TRUE(w.pendingMessages.isEmpty());
        EXPECT_EQ(dlg.dirCalls + dlg.openCalls, 1); // only the fixture's linearization file
        // With the correction back on, the curves come back.
        w.correction = "linearize";
        _do_plot_ax2(w);
        EXPECT_FALSE(lines().empty());
    }
    // The loop ends with the curves of the ink plot back on view; the correction goes off once
    // more so that the saved picture shows the note.
    w.correction = "none";
    _do_plot_ax2(w);
    grab("diag_linearized_ink_correction_off");
}

TEST_F(DiagPlots, LinearizationPlotsBeforeAnyLinearizationSaySo)
{
    // The correction must be on, or the direct calls would return before they reach the check for
    // a finished linearization.
    w.correction = "linearize";
    for (auto plot : {plot_K_shift, plot_linearized_L, plot_linearized_ink}) {
        w.pendingMessages.clear();
        EXPECT_NO_THROW(plot(w));
        EXPECT_TRUE(lines().empty());
        EXPECT_EQ(ax().itemCount(), 1); // the note on the plot
        // An ASSERT, because front() on an empty list is undefined. A direct call gives the user
        // one message, while the redraw below must add none.
        ASSERT_EQ(w.pendingMessages.size(), 1);
        EXPECT_TRUE(w.pendingMessages.front().contains("no linearization has run yet"));
        EXPECT_FALSE(ax().title().isEmpty());
        // Redrawn after a recomputation: the note stays, the panel is not filled again.
        _do_plot_ax2(w);
        EXPECT_EQ(w.pendingMessages.size(), 1);
        EXPECT_EQ(ax().itemCount(), 1);
    }
    grab("diag_linearized_ink_no_linearization");
}
