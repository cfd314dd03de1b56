// File actions, the gloss-optimizer dialog, the plot selector, the view toggles with the
// data cursor, and the about box, user guide, exit question and warnings.
#include "Dialogs.h"
#include "InputDialogGO.h"
#include "MainWindow.h"
#include "SettingsTransfer.h"
#include "ToolTipFilter.h"
#include "screens.h"
#include "trace.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Records every box and dialog; file choosers answer from queues (empty: cancelled); a
// program dialog is handed to `onExec`, whose answer is returned.
struct ScriptedDialogs : Dialogs {
    // The file choosers take answers from the front of open and save, so a list with one path
    // answers one chooser and the next one is cancelled. Boxes and urls only grow, in call order;
    // a test clears boxes before a step when it wants to compare the whole list afterwards.
    QStringList open, save, boxes, urls;
    // A dialog that a test has not scripted is declined. The returned int goes back to the caller
    // as the dialog's result, so for a message box it has to be a button code such as
    // QMessageBox::Yes, not Accepted.
    std::function<int(QDialog&)> onExec = [](QDialog&) { return int(QDialog::Rejected); };
    // Runs inside the save chooser, before its answer goes back. That makes it a probe for window
    // state that exists only in the middle of an action and is reset by the time the click
    // returns.
    std::function<void()> onSave;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return open.isEmpty() ? QString() : open.takeFirst();
    }
    QString getSaveFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        // Logged before the hook and before the queue is read, so a cancelled save leaves an entry
        // too.
        boxes << "save:" + caption;
        if (onSave)
            onSave();
        return save.isEmpty() ? QString() : save.takeFirst();
    }
    // An empty path means cancelled, and there is no queue here: every folder choice in these
    // tests is a cancelled one.
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return {}; }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        boxes << "information:" + title + ":" + text;
    }
    void warning(QWidget*, const QString& title, const QString& text) override { boxes << "warning:" + title + ":" + text; }
    int exec(QDialog& d) override
    {
        // The entry is written before the callback, so boxes keeps its order even if the callback
        // opens something itself. The dialog arrives unshown and no event loop is started; a
        // callback that wants a picture calls show() first.
        boxes << "exec:" + d.windowTitle();
        return onExec(d);
    }
    bool openUrl(const QUrl& url) override
    {
        urls << url.toString();
        return true;
    }
    // A fixed clock keeps whatever asks this interface for the time the same on each run.
    QDateTime now() override { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); }
};

class Actions : public WindowInDataFolder {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the logo files join its folder and the scripted
        // dialogs are installed. Each test body builds its windows after this, so a window meets
        // the scripted dialogs from its constructor on.
        WindowInDataFolder::SetUp();
        QFile::copy(QStringLiteral(TONVERA_RESOURCES_DIR "/logo.svg"), dir.filePath("logo.svg"));
        QFile::copy(QStringLiteral(TONVERA_RESOURCES_DIR "/logo.ico"), dir.filePath("logo.ico"));
        setDialogs(&dlg);
    }
    void TearDown() override
    {
        // Taken out before the fixture object, and dlg with it, is destroyed, so no pointer to a
        // dead object stays installed. Windows are locals of the test bodies and are already gone
        // here.
        setDialogs(nullptr);
        WindowInDataFolder::TearDown();
    }
    ScriptedDialogs dlg;
};

// Keeps the order of the box, so comparing the result with a list checks the order of the entries
// as well as their names.
QStringList itemsOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// ---- gloss-optimizer dialog and quad files

TEST(GlossOptimizerDialog, FieldsAndDefaults)
{
    const QStringList eight{"K", "C", "M", "Y", "LC", "LM", "LK", "LLK"};
    InputDialog_GO d("R2880", eight);
    EXPECT_EQ(d.windowTitle(), "Create a GO quad file");
    EXPECT_EQ(d.font().pixelSize(), 15);
    auto* header = qobject_cast<QLabel*>(d.main_layout->itemAt(0)->widget());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), "Gloss overcoat for the printer R2880");
    EXPECT_EQ(header->styleSheet(), "font-weight: normal; font-size: 15px; margin-bottom: 10px;");
    EXPECT_EQ(d.main_layout->itemAt(1)->layout(), d.form_layout);
    EXPECT_EQ(itemsOf(d.first_input), eight);
    EXPECT_EQ(d.first_input->currentText(), "LLK");
    EXPECT_EQ(d.second_input->minimum(), 0.0);
    EXPECT_EQ(d.second_input->maximum(), 100.0);
    EXPECT_EQ(d.second_input->singleStep(), 1.0);
    EXPECT_EQ(d.second_input->decimals(), 2);
    EXPECT_EQ(d.second_input->value(), 10.0);
    EXPECT_EQ(itemsOf(d.third_input), (QStringList{"page", "image"}));
    EXPECT_EQ(d.third_input->currentText(), "page");
    // This has to stop the test on failure: the loop below dereferences the layout item of rows 0
    // to 2, and a missing row would give a null pointer.
    ASSERT_EQ(d.form_layout->rowCount(), 3);
    const char* labels[] = {"GO Channel:", "GO Amount [%]:", "GO Coverage:"};
    const QWidget* fields[] = {d.first_input, d.second_input, d.third_input};
    // The arrays labels and fields run parallel to the form rows, so a new or moved row needs a
    // change in both. The label is searched for its wording only, which leaves room for markup
    // around it.
    for (int row = 0; row < 3; ++row) {
        auto* label = qobject_cast<QLabel*>(d.form_layout->itemAt(row, QFormLayout::LabelRole)->widget());
        EXPECT_TRUE(label->text().contains(labels[row]));
        EXPECT_EQ(d.form_layout->itemAt(row, QFormLayout::FieldRole)->widget(), fields[row]);
    }
    auto* buttons = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
#ifdef Q_OS_MACOS
    EXPECT_EQ(d.main_layout->count(), 4);
#else
    // The line on the next step belongs to macOS only.
    EXPECT_EQ(d.main_layout->count(), 3);
#endif
    // The values are read straight from the fields without running the dialog, so these are the
    // answers a user gives by accepting at once.
    const auto values = d.get_values();
    EXPECT_EQ(values.channel, "LLK");
    EXPECT_EQ(values.amount, 10.0);
    EXPECT_EQ(values.coverage, "page");
    d.show();
    saveGrab(&d, "dialog_gloss_optimizer");

    // Without "LLK" the first channel stays chosen; typed amounts stay within 0 to 100.
    InputDialog_GO six("1430", {"K", "C", "M", "Y", "LC", "LM"});
    // In this list K is first and LM last. In the list above, LLK was both the wanted name and the
    // last entry, so this case tells a choice by name from a choice of the last entry.
    EXPECT_EQ(six.first_input->currentText(), "K");
    // The spin box clamps to its maximum, so 250 becomes 100 before get_values reads it.
    six.second_input->setValue(250);
    EXPECT_EQ(six.get_values().amount, 100.0);
}

TEST_F(Actions, GlossOptimizerQuadAcceptedRejectedAndFailed)
{
    MainWindow w;
    // A copy of the window's gloss state at the moment the save chooser opens. Looking after the
    // click would be too late, since the flag is 0 again by then.
    struct Seen {
        int flag, w2qtr;
        QString channel;
        double amount;
        QString cover;
    };
    std::vector<Seen> seen;
    dlg.onSave = [&] { seen.push_back({w.GO_flag, w.w2qtr, w.GOChannel, w.GOAmount, w.GOCover}); };

    // Accepted unchanged: the gloss channel (Y in the shipped preset; LLK holds its toner),
    // 10 and "page" reach the quad writer with the flag up.
    dlg.onExec = [](QDialog&) { return int(QDialog::Accepted); };
    dlg.save = {dir.filePath("quad/go.quad")};
    // Any value other than 0 would do here: the 0 recorded below then shows that the action itself
    // resets w2qtr before it asks for a file.
    w.w2qtr = 5;
    w.make_GO_quad_clicked();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].flag, 1);
    EXPECT_EQ(seen[0].w2qtr, 0);
    EXPECT_EQ(seen[0].channel, "Y");
    EXPECT_EQ(seen[0].amount, 10.0);
    EXPECT_EQ(seen[0].cover, "page");
    // The flag was 1 inside the chooser and is 0 after the return, so it is up only while the
    // action runs.
    EXPECT_EQ(w.GO_flag, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("quad/go.quad")));
    EXPECT_TRUE(dlg.boxes.contains("save:Save Gloss Optimizer Quad File"));

    // Changed fields replace the defaults.
    dlg.onExec = [](QDialog& d) {
        // The cast to a reference throws if the action opens some other dialog, so a wrong dialog
        // cannot pass unnoticed. The changes below are made on the live fields, as a user would
        // make them before accepting.
        auto& go = dynamic_cast<InputDialog_GO&>(d);
        go.first_input->setCurrentText("K");
        go.second_input->setValue(42.5);
        go.third_input->setCurrentText("image");
        saveGrab(&go, "dialog_gloss_optimizer_filled");
        return int(QDialog::Accepted);
    };
    dlg.save = {dir.filePath("quad/go2.quad")};
    w.make_GO_quad_clicked();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].channel, "K");
    EXPECT_EQ(seen[1].amount, 42.5);
    EXPECT_EQ(seen[1].cover, "image");

    // Rejected: nothing written, the flag down, the defaults of the start kept.
    dlg.onExec = [](QDialog&) { return int(QDialog::Rejected); };
    w.make_GO_quad_clicked();
    // Still two records, so a rejected dialog ends the action before the save chooser is reached.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(w.GO_flag, 0);
    EXPECT_EQ(w.w2qtr, 0);
    EXPECT_EQ(w.GOChannel, "K");
    // The last accepted dialog held 42.5 and "image". Finding 10 and "all" here shows that
    // accepted values serve one quad only and do not stay in the window; the channel cannot show
    // this, because K was both chosen and the default.
    EXPECT_EQ(w.GOAmount, 10);
    EXPECT_EQ(w.GOCover, "all");

    // A failed write leaves the flag down too, and the next plain quad is a plain one.
    w.GOInks = {"OR"};
    dlg.onExec = [](QDialog&) { return int(QDialog::Accepted); };
    // The failure surfaces through guarded, which leaves the error text in the message panel. It
    // comes before the save chooser: the next quad makes record number three, so this attempt
    // added none.
    w.guarded([&] { w.make_GO_quad_clicked(); });
    EXPECT_TRUE(w.messageBox->toPlainText().contains("ERROR: Cannot write the gloss-optimizer quad"));
    EXPECT_EQ(w.GO_flag, 0);
    dlg.save = {dir.filePath("quad/plain.quad")};
    // Raised by hand to imitate a flag left over from a gloss quad. The 0 recorded in seen[2]
    // shows that write_quad_clicked lowers it by itself before it asks for the file.
    w.GO_flag = 1;
    w.write_quad_clicked();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].flag, 0);
    EXPECT_EQ(seen[2].w2qtr, 0);
    EXPECT_TRUE(dlg.boxes.contains("save:Save Quad File"));
}

TEST_F(Actions, ViewedQuadStaysThroughACancelledOrFailedChoice)
{
    MainWindow w;
    const QString sample = dir.filePath("quad/R2880-gray8-sample.quad");
    dlg.open = {sample};
    // Takes the only queued path. The second call below finds the queue empty and gets an empty
    // path, which stands for cancel.
    w.quad2ink_clicked();
    EXPECT_TRUE(w.plotquad);
    EXPECT_EQ(w.qfilename, QDir::cleanPath(sample));
    EXPECT_TRUE(w.ax1->title().startsWith("Quad file: R2880-gray8-sample.quad"));
    w.quad2ink_clicked();  // cancelled
    EXPECT_TRUE(w.plotquad);
    EXPECT_EQ(w.qfilename, QDir::cleanPath(sample));
    QFile bad(dir.filePath("quad/bad.quad"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file exists and can be opened, so the choice succeeds and the failure comes from its
    // content. The checks after it show that the name, the flag and the plot title still belong to
    // the earlier file.
    bad.write("not a quad file\n");
    bad.close();
    dlg.open = {bad.fileName()};
    w.guarded([&] { w.quad2ink_clicked(); });
    EXPECT_TRUE(w.messageBox->toPlainText().contains("ERROR:"));
    EXPECT_TRUE(w.plotquad);
    EXPECT_EQ(w.qfilename, QDir::cleanPath(sample));
    EXPECT_TRUE(w.ax1->title().startsWith("Quad file: R2880-gray8-sample.quad"));
    // The scale switch redraws the viewed file.
    w.toggle_scale();
    EXPECT_TRUE(w.scaleTotal);
    // The viewed quad has two upper limits of its own, one for each scale. Checking the axis
    // against them shows that the switch works on the viewed file and leaves the quad view in
    // place.
    EXPECT_DOUBLE_EQ(w.ax1->yRange().upper, w.quad_ymax_total);
    w.toggle_scale();
    EXPECT_DOUBLE_EQ(w.ax1->yRange().upper, w.quad_ymax);
}

// ---- plot selector and help texts

TEST_F(Actions, PlotButtonsDrawHighlightAndExplain)
{
    MainWindow w;
    // Each row pairs a button with the value it must leave in plotshown and with a fragment of the
    // help text it must add to the panel.
    const struct {
        QPushButton* button;
        QString shown, help;
    } cases[] = {
        {w.Calibration, "shown_plot_calibration", "Calibration: The continuous lightness functions are fits"},
        {w.CorrelationScale, "shown_plot_correlation_scale", "p_i = c_i × K_ink"},
        {w.Transformation, "shown_plot_transformations", "Transformation: The \"Transformation\" plot shows"},
        {w.AnsatzFunctionsButton, "shown_plot_ansatzfunctions", "Ansatz functions: All ink ansatz functions"},
        {w.LpredFreeDesign, "shown_plot_L_predict", "L predict: The lightness is predicted based on the combined inks"},
        {w.LallExperimental, "shown_plot_L_all_probabilistic", "probabilistic pigment coverage"},
        {w.LmapPerChannel, "shown_plot_Lmap_per_channel", "L map: per channel: Dashed lines"},
        {w.LmapGlobalPigment, "shown_plot_Lmap_global_pigment", "L map: global pigment: Lightness L(K) (red line)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const QString before = w.messageBox->toPlainText();
        c.button->click();
        EXPECT_EQ(w.plotshown, c.shown);
        EXPECT_TRUE(c.button->styleSheet().contains("background-color: darkslategrey"));
        // Walks the button group and not the table, so a group member without a row of its own is
        // also checked for the plain colour.
        for (QAbstractButton* other : w.group->buttons()) {
            if (other != c.button) {
                EXPECT_TRUE(other->styleSheet().contains("background-color: rgb(255,255,120)"));
            }
        }
        // This click's own text, not one left by an earlier click.
        const QString after = w.messageBox->toPlainText();
        // The panel must only have grown, for the next line cuts off the old text by its length.
        // Were earlier text replaced or trimmed, the cut would fall in the wrong place, so the
        // test stops here.
        ASSERT_TRUE(after.startsWith(before));
        EXPECT_TRUE(after.mid(before.size()).contains(c.help)) << after.mid(before.size()).toStdString();
    }
    // Twice the same button: twice its text.
    const int before = w.messageBox->toPlainText().count("Calibration: The continuous");
    w.Calibration->click();
    EXPECT_EQ(w.messageBox->toPlainText().count("Calibration: The continuous"), before + 1);

    // The probabilistic plot's text follows the mode.
    w.mode = "negative";
    // Only the mode string was changed, with no restyling or reload, so the help text must be
    // chosen from the mode at the time of the click.
    w.LallExperimental->click();
    EXPECT_TRUE(w.messageBox->toPlainText().contains(
        "L all (probabilistic): This plot is not currently available for the mode \"Digital Negative\"."));
}

// The highlighted button is the plot on view: a click that brings no plot of its own
// leaves the highlight, and the panel, to the plot that stays.
TEST_F(Actions, CancelledFolderChoiceHighlightsThePlotBroughtBack)
{
    MainWindow w;
    // Two different starting plots, so that going back to one fixed plot after the cancelled
    // choice would fail for at least one of them.
    for (QPushButton* before : {w.CorrelationScale.data(), w.LpredFreeDesign.data()}) {
        SCOPED_TRACE(before->text().toStdString());
        before->click();
        const QString shown = w.plotshown;
        const QString title = w.ax2->title();
        const QString panel = w.messageBox->toHtml();
        w.CalibrationError->click(); // the folder choice is cancelled
        EXPECT_EQ(w.plotshown, shown);
        EXPECT_EQ(w.ax2->title(), title);
        EXPECT_TRUE(before->styleSheet().contains("background-color: darkslategrey"));
        EXPECT_TRUE(w.CalibrationError->styleSheet().contains("background-color: rgb(255,255,120)"));
        EXPECT_FALSE(w.messageBox->toPlainText().contains("Calibration error: Deviation"));
        // Compared as HTML, this demands that the panel is wholly unchanged. The linearization
        // buttons below behave differently: a refused click there still adds an empty line.
        EXPECT_EQ(w.messageBox->toHtml(), panel);
    }
    saveGrab(w.ButtonArea, "plot_buttons_after_cancelled_folder");
}

TEST_F(Actions, LinearizationPlotsNeedTheCorrection)
{
    MainWindow w;
    const struct {
        QPushButton* button;
        QString title, help, shown;
    } cases[] = {
        {w.KshiftSmoothing, "K-shift not available",
         "K-shift and smoothing: Shift DK (blue) of the measured lightness data required to fit the target curve "
         "(linear, gamma or custom). Also shown is the (negative) lightness deviation from the target curve (green "
         "squares)",
         "shown_plot_K_shift"},
        {w.LightnessCurves, "L-shift not available", "L-shift: lightness: Measured lightness (black squares)",
         "shown_plot_linearized_L"},
        {w.LinearizedInkCurves, "Linearized ink curves not available", "Linearized ink curves: Ink curves before",
         "shown_plot_linearized_ink"},
    };
    const QString text = "This plot is only available when \"Correction\" is set to \"linearization\".";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        w.correction = "none";
        // Puts a known plot and highlight in place before each case, since the previous round
        // ended on a linearization plot. The box log is cleared after this click, so it holds only
        // what the tested button causes.
        w.Calibration->click();
        dlg.boxes.clear();
        const QString html = w.messageBox->toHtml();
        c.button->click();
        // Comparing the whole list demands exactly one box, with the button's own title and the
        // shared text.
        EXPECT_EQ(dlg.boxes, QStringList{"information:" + c.title + ":" + text});
        // The calibration plot stays on view, and so does its highlight.
        EXPECT_EQ(w.plotshown, "shown_plot_calibration");
        EXPECT_TRUE(w.Calibration->styleSheet().contains("darkslategrey"));
        EXPECT_FALSE(c.button->styleSheet().contains("darkslategrey"));
        EXPECT_FALSE(w.messageBox->toPlainText().contains(c.help));
        EXPECT_NE(w.messageBox->toHtml(), html);  // an empty line
        // Changed in the same window, with no rebuild: the button must read the correction at each
        // click, so the same button now draws instead of refusing.
        w.correction = "linearize";
        dlg.boxes.clear();
        c.button->click();
        EXPECT_TRUE(dlg.boxes.isEmpty());
        EXPECT_EQ(w.plotshown, c.shown);
        EXPECT_TRUE(c.button->styleSheet().contains("darkslategrey"));
        EXPECT_TRUE(w.messageBox->toPlainText().contains(c.help));
    }
}

TEST_F(Actions, TabsExplainTonerGlossAndTarget)
{
    MainWindow w;
    const QString before = w.messageBox->toPlainText();
    for (int i = 0; i < 5; ++i)
        w.TabChange(i);
    // Indexes 0 to 4 add nothing, not even an empty line.
    EXPECT_EQ(w.messageBox->toPlainText(), before);
    w.TabChange(5);
    EXPECT_TRUE(w.messageBox->toPlainText().trimmed().endsWith("checking the Toner box under SETTINGS."));
    w.TabChange(6);
    EXPECT_TRUE(w.messageBox->toPlainText().trimmed().endsWith("(total amount of liquid deposited)."));
    w.TabChange(7);
    EXPECT_TRUE(w.messageBox->toPlainText().trimmed().endsWith("(singularities can jump)!"));
    // Through the tab widget: away and back gives the text again.
    w.tab_widget->setCurrentIndex(5);
    w.tab_widget->setCurrentIndex(0);
    w.tab_widget->setCurrentIndex(5);
    // One text comes from the direct TabChange(5) call and two from the two arrivals at tab 5. A
    // tab widget signals only a change of index, so the detour through 0 is needed for the last
    // one.
    EXPECT_EQ(w.messageBox->toPlainText().count("Toner tab:"), 3);
}

// ---- views

TEST_F(Actions, CrosshairFollowsThePointerWithoutAFullDrawing)
{
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A fixed range of 0 to 100 makes the place of the coordinate label predictable: with the
    // pointer at y = 20 the label is expected at y = 25, at the same x.
    w.ax1->setYLim(0, 100);
    w.canvas1->replot();
    ASSERT_TRUE(w.canvas1->hasDrawn());
    const plotlayer::MouseMove at{w.ax1.data(), 50, 20, {}};

    // Off: motions draw nothing.
    w.on_mouse_move(at);
    EXPECT_TRUE(w.crosshair->xData().empty());

    w.cursor_button->click();
    EXPECT_TRUE(w.data_cursor);
    EXPECT_EQ(w.canvas1->cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(w.crosshair->isVisible());
    EXPECT_TRUE(w.coord_text->visible());
    // Counted after the cursor is switched on, so that switching may cost a full drawing. From
    // here on, neither the motions nor switching off may raise the count.
    const int draws = w.canvas1->fullDrawCount();
    w.on_mouse_move(at);
    EXPECT_EQ(w.crosshair->xData(), std::vector<double>{50});
    EXPECT_EQ(w.crosshair->yData(), std::vector<double>{20});
    EXPECT_EQ(w.coord_text->positionCoords(), QPointF(50, 25));
    EXPECT_EQ(w.coord_text->text(), "X: 50.00\nY: 20.00");
    saveGrab(w.canvas1, "ink_plot_crosshair");
    // Outside the axes the last cross stays.
    w.on_mouse_move({nullptr, 0, 0, {}});
    // The event with null axes carried 0, 0. Finding 50 here shows that those coordinates were not
    // taken over.
    EXPECT_EQ(w.crosshair->xData(), std::vector<double>{50});
    w.on_mouse_move({w.ax1.data(), 12.345, 67.891, {}});
    // Two decimals, rounded: 12.345 is shown as 12.35 and 67.891 as 67.89.
    EXPECT_EQ(w.coord_text->text(), "X: 12.35\nY: 67.89");
    EXPECT_EQ(w.canvas1->fullDrawCount(), draws);

    w.cursor_button->click();
    EXPECT_FALSE(w.data_cursor);
    EXPECT_EQ(w.canvas1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(w.crosshair->isVisible());
    EXPECT_FALSE(w.coord_text->visible());
    EXPECT_EQ(w.canvas1->fullDrawCount(), draws);
}

TEST_F(Actions, ScaleAndReferenceToggles)
{
    MainWindow w;
    ASSERT_FALSE(w.gcs.empty());
    const double top = w.ax1->yRange().upper;
    w.toggleScaleBox->click();
    EXPECT_TRUE(w.scaleTotal);
    // The total scale ends at the largest value of inkALL, but never above 200: a peak of 150
    // would give 150, a peak of 260 would give 200.
    EXPECT_DOUBLE_EQ(w.ax1->yRange().upper, std::min(200.0, w.inkALL.maxCoeff()));
    w.toggleScaleBox->click();
    EXPECT_FALSE(w.scaleTotal);
    EXPECT_DOUBLE_EQ(w.ax1->yRange().upper, top);

    // Looks the line up anew on each call and follows the last gray channel, which is why gcs must
    // not be empty.
    auto refShown = [&] { return w.line(w.gcs.back()->name + "_ref").isVisible(); };
    ASSERT_TRUE(refShown());
    // One line out of step stays out of step.
    w.line(w.gcs.front()->name + "_ref").setVisible(false);
    // Each line is flipped by itself and not set to a common state. The first channel's line was
    // hidden and now shows, while the last channel's line and all_ref go from shown to hidden.
    // This needs at least two gray channels.
    w.toggle_ref_button->click();
    EXPECT_EQ(w.toggle_ref_button->text(), "Show Reference");
    EXPECT_FALSE(refShown());
    EXPECT_FALSE(w.line("all_ref").isVisible());
    EXPECT_TRUE(w.line(w.gcs.front()->name + "_ref").isVisible());
    w.toggle_ref_button->click();
    EXPECT_EQ(w.toggle_ref_button->text(), "Hide Reference");
    EXPECT_TRUE(refShown());
    EXPECT_TRUE(w.line("all_ref").isVisible());

    // Without a gray channel there is nothing to switch.
    w.gcs.clear();
    w.guarded([&] { w.toggle_reference_lines(); });
    EXPECT_TRUE(w.messageBox->toPlainText().contains("ERROR: There are no reference curves"));
    // The refused switch must leave the caption alone, otherwise it would no longer match the
    // lines.
    EXPECT_EQ(w.toggle_ref_button->text(), "Hide Reference");
}

// "Hide Reference" takes the reference curves out of the legend too; "Show Reference"
// brings them back.
TEST_F(Actions, HiddenReferenceLinesLeaveTheLegend)
{
    MainWindow w;
    const auto references = [&] {
        QStringList out;
        for (const QString& label : w.ax1->legendLabels())
            if (label.endsWith("_ref"))
                out << label;
        return out;
    };
    // Entries in the legend as drawn (its grid also counts empty cells).
    const auto drawnEntries = [&] {
        int n = 0;
        for (int i = 0; i < w.canvas1->legend->elementCount(); ++i)
            n += w.canvas1->legend->elementAt(i) != nullptr;
        // Converted to the type that size() returns, so the comparisons below are between equal
        // types.
        return qsizetype(n);
    };
    // Kept as the full list, so that the comparison after showing again checks the order of the
    // entries too.
    const QStringList shown = references();
    ASSERT_TRUE(shown.contains(w.gcs.front()->name + "_ref"));
    ASSERT_TRUE(shown.contains("all_ref"));
    w.toggle_ref_button->click();
    EXPECT_EQ(w.toggle_ref_button->text(), "Show Reference");
    EXPECT_TRUE(references().isEmpty());
    // The drawn legend is brought up to date by a drawing, so its entries are counted only after
    // one. Equal counts then show that no entry of a hidden line is left behind in the picture.
    w.canvas1->replot();
    EXPECT_EQ(drawnEntries(), w.ax1->legendLabels().size());
    saveGrab(w.canvas1, "ink_plot_reference_hidden");
    w.toggle_ref_button->click();
    EXPECT_EQ(references(), shown);
    w.canvas1->replot();
    EXPECT_EQ(drawnEntries(), w.ax1->legendLabels().size());
}

TEST_F(Actions, ToolTipSwitchCaptions)
{
    MainWindow w;
    w.toggle_tooltips();  // no application filter: nothing to switch
    EXPECT_EQ(w.toggle_tool->text(), "Show Tooltips");
    ToolTipFilter filter(true);
    // The window finds the filter through this application property, stored as a plain QObject
    // pointer. It is set after the window was built, so the lookup has to happen at the click.
    qApp->setProperty("tt_filter", QVariant::fromValue<QObject*>(&filter));
    EXPECT_FALSE(filter.enabled);
    w.toggle_tool->click();
    EXPECT_TRUE(filter.enabled);
    EXPECT_EQ(w.toggle_tool->text(), "Hide Tooltips");
    w.toggle_tool->click();
    EXPECT_FALSE(filter.enabled);
    EXPECT_EQ(w.toggle_tool->text(), "Show Tooltips");
    // The filter is a local of this test. Clearing the property keeps later windows in the same
    // process from finding a pointer to a destroyed object.
    qApp->setProperty("tt_filter", QVariant());
}

TEST_F(Actions, ModeStyles)
{
    MainWindow w;
    w.mode = "negative";
    w.set_mode_style();
    // simplified() folds runs of white space, so line breaks and indents in the style sheet do not
    // matter, only its wording and order.
    EXPECT_EQ(w.selectModeBox->styleSheet().simplified(),
              "background-color:rgb(0,0,0); color: white; font-size: 13px; font-weight: bold; padding: 2px;");
    EXPECT_EQ(w.ax1->faceColor(), plotlayer::namedColor("gray"));
    EXPECT_EQ(w.ax2->faceColor(), plotlayer::namedColor("gray"));
    EXPECT_EQ(w.ax1->legendStyle().columns, 4);
    EXPECT_EQ(w.ax1->legendStyle().placement, plotlayer::Placement::UpperLeft);
    EXPECT_EQ(w.ax1->legendStyle().textColor, QColor(Qt::white));
    EXPECT_EQ(w.ax1->legendStyle().frameAlpha, 0.6);
    // What choosing "Digital Negative" shows with the shipped negative preset picked.
    MainWindow chosen;
    dlg.open = {dir.filePath("set/negative.set")};
    chosen.selectModeBox->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is sent by hand to start the mode change.
    Q_EMIT chosen.selectModeBox->activated(1);
    EXPECT_EQ(chosen.mode, "negative");
    EXPECT_EQ(chosen.ax1->faceColor(), plotlayer::namedColor("gray"));
    // A paper name longer than its box shows its beginning, and whole in the tool tip.
    EXPECT_EQ(chosen.EPaperName->cursorPosition(), 0);
    EXPECT_EQ(chosen.EPaperName->toolTip(), chosen.paperName);
    chosen.AnsatzFunctionsButton->click();
    chosen.show();
    // Runs the event loop for a moment so that the shown window is laid out and painted before the
    // picture is taken.
    QTest::qWait(200);
    saveGrab(&chosen, "window_negative");

    w.mode = "sepia";
    // An unknown mode must change nothing, so the sheet and the gray background of the negative
    // mode are expected to stay as they are.
    const QString sheet = w.selectModeBox->styleSheet();
    w.set_mode_style();
    EXPECT_EQ(w.selectModeBox->styleSheet(), sheet);
    EXPECT_EQ(w.ax1->faceColor(), plotlayer::namedColor("gray"));

    w.mode = "positive";
    w.set_mode_style();
    EXPECT_EQ(w.selectModeBox->styleSheet().simplified(),
              "background-color:rgb(255,255,255); color: black; font-size: 13px; font-weight: bold; padding: 2px;");
    EXPECT_EQ(w.ax1->faceColor(), QColor(Qt::white));
    EXPECT_EQ(w.ax1->legendStyle().textColor, QColor(Qt::black));
}

// ---- about, guide, exit, warning

TEST_F(Actions, AboutBox)
{
    MainWindow w;
    QString text;
    dlg.onExec = [&](QDialog& d) {
        auto* label = d.findChild<QLabel*>("aboutText");
        // Copied out here because the dialog is only known to exist during the callback; the text
        // is checked after the click has returned.
        text = label ? label->text() : QString();
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_EQ(label->textFormat(), Qt::RichText);
        EXPECT_FALSE(d.windowIcon().isNull());
        auto* ok = d.findChild<QPushButton*>();
        EXPECT_EQ(ok->text(), "OK");
        d.show();
        saveGrab(&d, "dialog_about");
        if (label)
            Q_EMIT label->linkActivated(QUrl::fromLocalFile(dir.filePath("doc/TVR_user_guide_v3.2.pdf")).toString());
        // Closes the dialog through its own button, so the result handed back below is the one
        // that button sets.
        ok->click();
        return d.result();
    };
    w.AboutButton->click();
    EXPECT_EQ(dlg.boxes, QStringList{"exec:About"});
    EXPECT_TRUE(text.startsWith("<p style='font-size:15px;'><b>Tonvera</b> <br> Version 3.2</p>"));
    EXPECT_TRUE(text.contains("GPL-3.0-or-later"));
    EXPECT_FALSE(text.contains("http"));
    // The emitted link must arrive at openUrl unchanged and just once, though no such file was
    // created: following a link does not depend on the guide being there.
    EXPECT_EQ(dlg.urls, QStringList{QUrl::fromLocalFile(dir.filePath("doc/TVR_user_guide_v3.2.pdf")).toString()});
}

TEST_F(Actions, UserGuideOpensThroughTheDesktopOrWarns)
{
    MainWindow w;
    const QString guide = dir.filePath("doc/TVR_user_guide_v3.2.pdf");
    w.GuideButton->click();
    // Nothing was created under doc yet, so the click must warn and leave the desktop alone.
    EXPECT_TRUE(dlg.urls.isEmpty());
    ASSERT_EQ(dlg.boxes.size(), 1);
    EXPECT_TRUE(dlg.boxes[0].startsWith("warning:Warning:The user guide"));
    EXPECT_TRUE(dlg.boxes[0].contains("was not found"));
    QDir().mkpath(dir.filePath("doc"));
    QFile pdf(guide);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // A header line is enough, since the scripted openUrl only records the address and never reads
    // the file. The same window is clicked again, so the check for the file must be made at each
    // click.
    pdf.write("%PDF-1.4\n");
    pdf.close();
    dlg.boxes.clear();
    w.GuideButton->click();
    EXPECT_TRUE(dlg.boxes.isEmpty());
    EXPECT_EQ(dlg.urls, QStringList{QUrl::fromLocalFile(guide).toString()});
}

TEST_F(Actions, ExitQuitsOneSecondAfterYes)
{
    MainWindow w;
    auto* exitButton = w.findChild<QPushButton*>("Finish");
    dlg.onExec = [](QDialog& d) {
        // The question passes through the same exec as other dialogs, so it arrives as a QDialog
        // and is cast back to reach its text, icon and buttons.
        auto& box = dynamic_cast<QMessageBox&>(d);
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(box.text(), "Are you sure you want to quit?");
        EXPECT_EQ(box.font().pixelSize(), 15);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box.show();
        saveGrab(&box, "dialog_exit");
        return int(QMessageBox::No);
    };
    exitButton->click();
    EXPECT_EQ(dlg.boxes, QStringList{"exec:Confirm Exit"});
    // Answering No must not even create the timer; the search by object name would find it.
    EXPECT_EQ(w.findChild<QTimer*>("exitTimer"), nullptr);

    dlg.onExec = [](QDialog&) { return int(QMessageBox::Yes); };
    exitButton->click();
    auto* timer = w.findChild<QTimer*>("exitTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 1000);
    // The spy is attached before the event loop runs again, so the single timeout cannot slip by
    // before it is counted.
    QSignalSpy fired(timer, &QTimer::timeout);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(fired.wait(3000));
    // The limit lies below the 1000 ms interval because the clock starts a little after the timer
    // does, and because Qt's coarse timers may fire slightly early.
    EXPECT_GE(clock.elapsed(), 900);
}

TEST_F(Actions, WarningShowsItsTextOnly)
{
    MainWindow w;
    w.popup_warning("You need to define at least one ink as BLACK.");
    // The whole list is compared, so the warning must be the only box, with the text passed
    // through unaltered.
    EXPECT_EQ(dlg.boxes, QStringList{"warning:Warning:You need to define at least one ink as BLACK."});
}

} // namespace
