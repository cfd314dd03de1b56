// What the user sees, never a curve: the tool-tip switch, the data cursor over the ink
// plot, its vertical scale, the reference curves and the look of the print mode.
#include "MainWindow.h"

#include "ToolTipFilter.h"
#include "plotting/InkPlot.h"
#include "reader.h"

#include <QComboBox>
#include <QCursor>
#include <QPushButton>

#include <stdexcept>

void MainWindow::toggle_tooltips()
{
    ToolTipFilter* filter = applicationToolTipFilter();
    // Without the application's filter (a window made outside the program) there is
    // nothing to switch.
    if (!filter)
        return;
    filter->enabled = !filter->enabled;
    toggle_tool->setText(filter->enabled ? QStringLiteral("Hide Tooltips") : QStringLiteral("Show Tooltips"));
}

// The cross and its read-out live on the ink canvas's overlay: a full drawing leaves them
// out, and the canvas keeps the buffers of its last full drawing as their background.
void MainWindow::toggle_cursor(bool)
{
    data_cursor = !data_cursor;
    if (data_cursor) {
        canvas1->setCursor(QCursor(Qt::BlankCursor));
        crosshair->setVisible(true);
        coord_text->setVisible(true);
        return;
    }
    canvas1->setCursor(QCursor(Qt::ArrowCursor));
    crosshair->setVisible(false);
    coord_text->setVisible(false);
    if (canvas1->hasDrawn()) {
        canvas1->clearOverlay();
        canvas1->repaint(ax1->axisRect()->rect());
    }
}

// Nothing to keep: the canvas holds the buffers of each full drawing itself.
void MainWindow::on_draw() {}

void MainWindow::on_mouse_move(const plotlayer::MouseMove& event)
{
    if (!data_cursor)
        return;
    if (event.axes != ax1.data() || !canvas1->hasDrawn())
        return;
    const double xy[2] = {event.x, event.y};
    crosshair->setData({xy, 1}, {xy + 1, 1});
    const QCPRange y = ax1->yRange();
    const double offset = 0.05 * (y.upper - y.lower);
    coord_text->setPosition(event.x, event.y + offset);
    coord_text->setText(QStringLiteral("X: %1\nY: %2").arg(event.x, 0, 'f', 2).arg(event.y, 0, 'f', 2));
    canvas1->redrawOverlay();
    canvas1->repaint(ax1->axisRect()->rect());
}

void MainWindow::toggle_scale()
{
    scaleTotal = !scaleTotal;
    if (plotquad)
        ::plotquad(*this);
    else
        _do_plot_ink(*this);
}

// Each reference line is inverted from its own visibility; the caption follows the last
// one read (the toner's where the toner is on).
void MainWindow::toggle_reference_lines()
{
    if (gcs.empty())
        throw std::runtime_error("There are no reference curves to show or hide: no gray ink is in use.");
    bool v = false;
    for (const Kanal* ch : gcs) {
        plotlayer::Line& ref = line(ch->name + QStringLiteral("_ref"));
        v = ref.isVisible();
        ref.setVisible(!v);
    }
    line(QStringLiteral("all_ref")).setVisible(!v);
    if (Toner == 1 && tonerdefined) {
        v = line(QStringLiteral("Toner_ref")).isVisible();
        line(QStringLiteral("Toner_ref")).setVisible(!v);
        line(QStringLiteral("Ctpts_ref")).setVisible(!v);
    }
    toggle_ref_button->setText(v ? QStringLiteral("Show Reference") : QStringLiteral("Hide Reference"));
    canvas1->requestRedraw();
}

void MainWindow::set_mode_style()
{
    plotlayer::LegendStyle legend{.columns = 4, .placement = plotlayer::Placement::UpperLeft,
                                  .fontSize = plotlayer::kFontSmall, .textColor = Qt::black};
    QString face;
    if (mode == QLatin1String("positive")) {
        selectModeBox->setStyleSheet(QStringLiteral("\n    background-color:rgb(255,255,255);\n    color: black;\n"
                                                    "    font-size: 13px;\n    font-weight: bold;\n    padding: 2px;\n"));
        face = QStringLiteral("white");
    } else if (mode == QLatin1String("negative")) {
        selectModeBox->setStyleSheet(QStringLiteral("\n    background-color:rgb(0,0,0);\n    color: white;\n"
                                                    "    font-size: 13px;\n    font-weight: bold;\n    padding: 2px;\n"));
        face = QStringLiteral("gray");
        styleNegativeLegend(legend);
    } else {
        return;
    }
    ax1->setFaceColor(plotlayer::namedColor(face));
    ax2->setFaceColor(plotlayer::namedColor(face));
    ax1->setLegend(legend);
}
