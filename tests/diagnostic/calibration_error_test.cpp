// The calibration-error plot: raw lightness files of a chosen folder against the models.
#include "diag_support.h"

#include <stdexcept>

using namespace plotlayer;

namespace {

// A raw lightness file as the measurement import writes it: "#" header and trailer
// lines, tab-separated rows.
QByteArray rawFile(const QString& channel, const QList<QByteArray>& rows)
{
    // Every line added around the rows starts with "#", so an empty list of rows gives a file that
    // has a header and trailer but no data.
    QByteArray text = "# Lab data extracted from: measurements/" + channel.toUtf8() + ".cxf\n"
                      "# Exported on: 05.03.2026 09:00:00\n#\n# Channel: " + channel.toUtf8() + "\n"
                      "# Data structure: K / L / a / b\n# Begin data\n#\n";
    for (const QByteArray& r : rows)
        text += r + "\n";
    return text + "#\n# End data\n";
}

// Spreads K evenly from 0.00 to 100.00 at a constant lightness of 50: a count of 3 gives 0, 50 and
// 100, a count of 21 gives steps of 5. The count must be at least 2, since the step divides by
// count - 1.
QList<QByteArray> evenRows(int count)
{
    QList<QByteArray> rows;
    for (int i = 0; i < count; ++i)
        rows << QByteArray::number(100.0 * i / (count - 1), 'f', 2) + "\t50.00\t0.10\t-0.30";
    return rows;
}

// Gives each test its own temporary folder and scripts the folder dialog. One choose() queues one
// answer, and a plot_calibration_error call that finds no answer queued counts as cancelled, so
// choose() has to come before each call that should draw.
struct CalibrationError : DiagPlots {
    void SetUp() override
    {
        DiagPlots::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // write files into an invalid folder.
        ASSERT_TRUE(folder.isValid());
    }
    QString file(const QString& name) const { return folder.filePath(name); }
    void choose() { dlg.dirAnswers << folder.path(); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(CalibrationError, PositiveWorkedExampleForEveryInkWithAFile)
{
    // K belongs to the printer, OR does not: both are drawn, K first.
    workedExample(w, w.ch_K);
    workedExample(w, w.ch_OR);
    // OR is written before K, yet K is expected first, so the order of the lines does not follow
    // the order in which the files were made.
    writeFile(file("OR.dat"), rawFile("OR", {"0.00\t96.00\t0.10\t-0.30", "20.00\t40.00\t0.10\t-0.30"}));
    writeFile(file("K.dat"), rawFile("K", {"0.00\t95.20\t0.10\t-0.30", "20.00\t53.00\t0.20\t-0.10"}));
    choose();
    plot_calibration_error(w);
    EXPECT_EQ(dlg.lastStartFolder, w.raw_dir);
    EXPECT_EQ(dlg.lastDirOptions, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    EXPECT_EQ(w.plotshown, "shown_plot_calibration_error");
    // Fatal on mismatch, because the code below dereferences the first line.
    ASSERT_EQ(labels(), QStringList({"$\\Delta L$ (K)", "$\\Delta L$ (OR)"}));

    const Line& k = *lines()[0];
    EXPECT_EQ(k.xData(), std::vector<double>({0, 20}));
    EXPECT_NEAR(k.yData()[0], 0.2, 1e-12);   // 95.2 less the model's L_pap at K = 0
    EXPECT_NEAR(k.yData()[1], 11.730, 5e-4); // 53 less 10 + 85/e = 41.270
    // Same value as above, but computed instead of rounded, which allows the tight tolerance.
    EXPECT_NEAR(k.yData()[1], 53 - (10 + 85 * std::exp(-1.0)), 1e-12);
    // Plotting also stores its results in the channel: the measured lightness in Lab and the
    // difference in Lab_err, both indexed by data row, so the row for K = 20 is at index 1.
    EXPECT_EQ(w.ch_K.Lab[1], 53);
    EXPECT_EQ(w.ch_K.Lab_err[1], k.yData()[1]);
    EXPECT_EQ(k.marker(), Marker::Square);
    EXPECT_EQ(k.width(), 1);
    EXPECT_EQ(k.color(), channelColor(w.ch_K));

    // The line keeps its label in math notation, while the legend shows it converted, once as
    // plain Unicode text and once as HTML with the L in italics.
    EXPECT_EQ(ax().legendLabels(), QStringList({QString::fromUtf16(u"\u0394L (K)"), QString::fromUtf16(u"\u0394L (OR)")}));
    EXPECT_EQ(ax().legendHtml().first(), QString::fromUtf16(u"\u0394<i>L</i>&nbsp;(K)"));
    EXPECT_EQ(ax().legendStyle().columns, 3);
    EXPECT_EQ(ax().title(), QString::fromUtf16(u"Calibration error: \u0394L = L_measured \u2212 L_fit\nBaryta Gloss 310, test inks"));
    EXPECT_TRUE(ax().titleHtml().contains("<i>L</i><sub>measured</sub>&nbsp;\u2212&nbsp;<i>L</i><sub>fit</sub>"));
    EXPECT_EQ(ax().xLabel(), "K_ink");
    EXPECT_EQ(ax().xLabelHtml(), "<i>K</i><sub>ink</sub>");
    EXPECT_EQ(ax().yLabelHtml(), QString::fromUtf16(u"\u0394<i>L</i>"));
    EXPECT_TRUE(ax().yLabelHorizontal());
    EXPECT_FALSE(ax().xAuto());
    EXPECT_TRUE(ax().yAuto());

    // The printer's inks without a file are named in the message panel.
    ASSERT_FALSE(w.pendingMessages.isEmpty());
    // K is absent from this list because it has a file, and OR because it is not one of the
    // printer's inks.
    EXPECT_TRUE(w.pendingMessages.last().contains("no raw lightness file for C, M, Y, LC, LM, LK, LLK"));
    grab("diag_calibration_error_worked_example");
}

TEST_F(CalibrationError, NegativeModelTakesTheFractionOfFullInk)
{
    workedExample(w, w.ch_K);
    w.mode = "negative";
    writeFile(file("K.dat"), rawFile("K", {"0.00\t95.20\t0.10\t-0.30", "50.00\t60.00\t0.10\t-0.30"}));
    choose();
    plot_calibration_error(w);
    const Line& k = line("$\\Delta L$ (K)");
    // Lightness rises with ink in this mode: the model gives 5 at K = 0, so the light patch
    // measured there is off by 90.2.
    EXPECT_NEAR(k.yData()[0], 95.2 - 5, 1e-12);
    EXPECT_NEAR(k.yData()[1], 1.270, 5e-4); // 60 less 5 + 85 (1 - 1/e) = 58.730
    // Negative mode also changes the legend, to white text on gray.
    EXPECT_EQ(ax().legendStyle().face, namedColor("gray"));
    EXPECT_EQ(ax().legendStyle().textColor, QColor(Qt::white));
}

TEST_F(CalibrationError, ShippedRawFiles)
{
    // Answers with the state's own raw folder instead of the temporary one, and leaves the channel
    // parameters as the fixture set them, so the files are compared with the calibration that
    // belongs to them.
    dlg.dirAnswers << w.raw_dir;
    plot_calibration_error(w);
    EXPECT_EQ(lines().size(), w.printerChannels.size());
    for (const Line* l : lines()) {
        EXPECT_EQ(l->xData().size(), 21u);
        for (const double e : l->yData())
            EXPECT_LT(std::abs(e), 10) << l->label().toStdString(); // the shipped calibration fits them
    }
    // No message means that no printer ink lacked a file and no file lacked data rows.
    EXPECT_TRUE(w.pendingMessages.isEmpty());
}

TEST_F(CalibrationError, FilesOfUpTo101Patches)
{
    writeFile(file("K.dat"), rawFile("K", evenRows(101)));
    choose();
    plot_calibration_error(w);
    EXPECT_EQ(line("$\\Delta L$ (K)").xData().size(), 101u);
    // The last of the 101 rows lands at index 100, with the constant lightness of evenRows.
    EXPECT_EQ(w.ch_K.Lab[100], 50);

    // K gets 21 rows this time so that its new line could be told apart from the 101-point line
    // already drawn. C then has one row too many, and the call must throw without having replaced
    // anything.
    writeFile(file("K.dat"), rawFile("K", evenRows(21)));
    writeFile(file("C.dat"), rawFile("C", evenRows(102)));
    choose();
    try {
        plot_calibration_error(w);
        FAIL() << "a file of 102 patches was drawn";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("102 patches")) << e.what();
    }
    // The folder refused leaves the plot drawn before as it was, whole: K's line of 101
    // patches with its legend, not the K of this folder, which comes first.
    EXPECT_EQ(labels(), QStringList({"$\\Delta L$ (K)"}));
    EXPECT_EQ(line("$\\Delta L$ (K)").xData().size(), 101u);
    EXPECT_TRUE(ax().hasLegend());
    EXPECT_EQ(w.plotshown, "shown_plot_calibration_error");
}

// A file without data rows still adds its (empty) line with its legend entry, and the
// plot goes on with the channels after it; one message names the file.
TEST_F(CalibrationError, FileWithoutDataRowsGivesAnEmptyLine)
{
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"header and trailer only", rawFile("K", {})},
        {"no bytes at all", QByteArray()},
        {"only rows of fewer than four fields", "# K L a b\n0.00\t95.20\t0.10\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up across calls, so they are cleared to let the count below cover this
        // round alone.
        w.pendingMessages.clear();
        // Overwrites the file of the round before; C.dat is valid each time and shows that drawing
        // continues past the empty K.
        writeFile(file("K.dat"), c.content);
        writeFile(file("C.dat"), rawFile("C", evenRows(3)));
        choose();
        plot_calibration_error(w);
        EXPECT_EQ(w.plotshown, "shown_plot_calibration_error");
        ASSERT_EQ(labels(), QStringList({"$\\Delta L$ (K)", "$\\Delta L$ (C)"}));
        EXPECT_TRUE(line("$\\Delta L$ (K)").xData().empty());
        EXPECT_TRUE(line("$\\Delta L$ (K)").yData().empty());
        EXPECT_EQ(line("$\\Delta L$ (C)").xData(), std::vector<double>({0, 50, 100}));
        EXPECT_EQ(ax().legendLabels(),
                  QStringList({QString::fromUtf16(u"\u0394L (K)"), QString::fromUtf16(u"\u0394L (C)")}));
        EXPECT_TRUE(ax().title().startsWith("Calibration error"));
        // Inks without a file are reported in the same list, so only messages about missing data
        // rows are collected before counting.
        QStringList aboutK;
        for (const QString& m : w.pendingMessages)
            if (m.contains("no data rows"))
                aboutK << m;
        ASSERT_EQ(aboutK.size(), 1);
        // The message is HTML, so the path has to be looked for in its escaped form.
        EXPECT_TRUE(aboutK.front().contains(file("K.dat").toHtmlEscaped()));
    }
    grab("diag_calibration_error_empty_file");
}

TEST_F(CalibrationError, BadRowsFailWithTheFileName)
{
    // Each of these rows has four fields, at least one of which is not a number. That is an error,
    // unlike a row with fewer than four fields, which is passed over.
    const struct {
        const char* what;
        QByteArray row;
    } cases[] = {
        {"comma decimal", "20,00\t53.00\t0.10\t-0.30"},
        {"text in b", "20.00\t53.00\t0.10\tx"},
        {"column names without #", "K\tL\ta\tb"},
    };
    for (const auto& c : cases) {
        // The first row is valid, so the failure can only come from the second.
        writeFile(file("K.dat"), rawFile("K", {"0.00\t95.20\t0.10\t-0.30", c.row}));
        choose();
        try {
            plot_calibration_error(w);
            // ADD_FAILURE records the problem and lets the remaining cases run, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("K.dat")) << c.what << ": " << e.what();
        }
    }
}

TEST_F(CalibrationError, NotANumberLeavesAGap)
{
    workedExample(w, w.ch_K);
    // The fractional exponent is what produces the NaN: std::pow of -10 to the power 1.5 has no
    // real result, whereas a whole exponent would give a finite number. Only the row at -10 is
    // affected; the one at 20 still gets its error value.
    w.ch_K.n = 1.5;
    writeFile(file("K.dat"), rawFile("K", {"-10.00\t95.20\t0.10\t-0.30", "20.00\t53.00\t0.10\t-0.30"}));
    choose();
    plot_calibration_error(w);
    EXPECT_TRUE(std::isnan(line("$\\Delta L$ (K)").yData()[0]));
    EXPECT_FALSE(std::isnan(line("$\\Delta L$ (K)").yData()[1]));
}

TEST_F(CalibrationError, CancelBringsBackThePlotShownBefore)
{
    // Draws another plot first, so that the cancel has something to return to, and remembers its
    // title and line count for comparison.
    plot_calibration(w);
    const QString title = ax().title();
    const std::size_t count = lines().size();
    plot_calibration_error(w); // no answer: cancelled
    // The dialog was really opened once; the plot did not stay merely because nothing was asked.
    EXPECT_EQ(dlg.dirCalls, 1);
    EXPECT_EQ(w.plotshown, "shown_plot_calibration");
    EXPECT_EQ(ax().title(), title);
    EXPECT_EQ(lines().size(), count);

    // A cancel while the calibration error is shown keeps its curves.
    writeFile(file("K.dat"), rawFile("K", evenRows(21)));
    choose();
    plot_calibration_error(w);
    // The call before used up the only queued answer, so this one is cancelled.
    plot_calibration_error(w);
    EXPECT_EQ(w.plotshown, "shown_plot_calibration_error");
    EXPECT_EQ(labels(), QStringList({"$\\Delta L$ (K)"}));
    EXPECT_TRUE(ax().title().startsWith("Calibration error"));
}

TEST_F(CalibrationError, RecomputationLeavesItAlone)
{
    writeFile(file("K.dat"), rawFile("K", evenRows(21)));
    choose();
    plot_calibration_error(w);
    // Remembered so that the redraw below can be shown to open no further folder dialog while
    // keeping K's line.
    const int calls = dlg.dirCalls;
    _do_plot_ax2(w);
    EXPECT_EQ(dlg.dirCalls, calls);
    EXPECT_EQ(labels(), QStringList({"$\\Delta L$ (K)"}));
}

TEST_F(CalibrationError, EmptyFolderGivesTheEmptyFrame)
{
    choose();
    plot_calibration_error(w);
    // A missing file adds no line at all, unlike a file without data rows, which adds an empty
    // one. The title, the 0 to 100 tone axis and the grid must still be set when nothing is drawn.
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(ax().title().startsWith("Calibration error"));
    EXPECT_EQ(ax().xRange(), QCPRange(0, 100));
    EXPECT_TRUE(ax().grid());
}
