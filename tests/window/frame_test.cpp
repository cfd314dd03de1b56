// The window frame and its plots as the started program shows them.
#include "MainWindow.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>

namespace {

TEST_F(WindowInDataFolder, StartedWindowShowsTheInkPlotAndTheAnsatzPlot)
{
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The constructor's animated click draws the ansatz plot once the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.plotshown == "shown_plot_ansatzfunctions"; }, 3000));
    // The name in plotshown tells that the click's handler ran, not that the canvases have
    // painted; this wait lets pending paint events through before the draw counts and grabs below.
    QTest::qWait(50);

    EXPECT_TRUE(w.ax1->title().startsWith("Ink distribution (method: " + w.method));
    EXPECT_TRUE(w.ax2->title().startsWith("Ansatz functions\n"));
    for (const Kanal* ch : w.gcs) {
        EXPECT_TRUE(w.line(ch->name).isVisible()) << ch->name.toStdString();
        // value() gives a null pointer for a missing key and inserts nothing, so a gray ink
        // without an ansatz line fails here.
        EXPECT_TRUE(w.lines.value("Ansatz_" + ch->name)) << ch->name.toStdString();
    }
    EXPECT_GT(w.canvas1->fullDrawCount(), 0);
    EXPECT_GT(w.canvas2->fullDrawCount(), 0);

    saveGrab(&w, "started_window");
    saveGrab(w.canvas1, "started_ink_plot");
    saveGrab(w.canvas2, "started_auxiliary_plot");
}

TEST_F(WindowInDataFolder, FramePlacesThePlotsInTheGrid)
{
    // The window is never shown: the layout must stand once the constructor returns.
    MainWindow w;
    EXPECT_EQ(w.centralWidget(), w.scroll_area.data());
    EXPECT_TRUE(w.scroll_area->widgetResizable());
    EXPECT_EQ(w.scroll_area->widget(), w.content_widget.data());
    EXPECT_EQ(w.widget_color, "rgb(220,220,230)");
    const QString sheet = w.content_widget->styleSheet();
    for (const char* rule : {"QWidget { color: black; background-color: rgb(220,220,230); font-size: 13px; }",
                             "QPushButton:hover { background-color: lightcyan; }",
                             "QToolTip { background-color: rgb(255,255,210);"})
        EXPECT_TRUE(sheet.contains(QLatin1String(rule))) << rule;

    const int at = w.central_layout->indexOf(w.plot_splitter);
    // indexOf gives -1 for a widget the layout does not hold itself, and getItemPosition would
    // then leave the four ints unset.
    ASSERT_GE(at, 0);
    int row, column, rows, columns;
    w.central_layout->getItemPosition(at, &row, &column, &rows, &columns);
    // Row 2, column 2, one row high and two columns wide, so the splitter fills columns 2 and 3.
    EXPECT_EQ((std::array{row, column, rows, columns}), (std::array{2, 2, 1, 2}));
    EXPECT_EQ(w.plot_splitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(w.plot_splitter->widget(0), w.canvas2.data());
    EXPECT_EQ(w.plot_splitter->widget(1), w.canvas1.data());
    EXPECT_FALSE(w.plot_splitter->childrenCollapsible());
    // Nothing in column 0, nor in row 1 of columns 2 and 3.
    for (int i = 0; i < w.central_layout->count(); ++i) {
        w.central_layout->getItemPosition(i, &row, &column, &rows, &columns);
        EXPECT_GE(column, 1);
        // An item covers rows row to row + rows - 1. One at row 0 with two rows, starting in
        // column 2, reaches row 1 and fails; the splitter at row 2 passes.
        EXPECT_FALSE(row <= 1 && row + rows > 1 && column + columns > 2 && column <= 3 && column >= 2);
    }
}

TEST_F(WindowInDataFolder, ReferenceTotalFollowsTheResetCopies)
{
    MainWindow w;
    w.store_for_reset();
    const Curve& ref = w.ink_amount_all_ref;
    // Compared exactly: the line must carry the stored reference total unrounded.
    EXPECT_EQ(w.line("all_ref").yData(), std::vector<double>(ref.begin(), ref.end()));
}

} // namespace
