// The window build: the frame, the plot canvases and the order in which the areas join.
#include "MainWindow.h"

#include "SpinBoxes.h"
#include "WheelToScrollArea.h"
#include "plotting/InkPlot.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QScrollArea>
#include <QSplitter>

void MainWindow::init_ui()
{
    build_frame();
    // The slider tables are constant data of the slider tabs.
    build_plot_canvases();
    build_files_area();
    build_settings_area();
    build_plots_area();
    build_controls_area();
    build_messages_area();
    flushPendingMessages();
    build_about_area();
    build_ink_tab();
    build_role_boxes();
    place_ink_tab();
    build_role_groups();
    build_slider_tabs();
    guard_wheel();
    settle_spin_boxes();
}

void MainWindow::guard_wheel()
{
    auto* guard = new WheelToScrollArea(scroll_area, this);
    guard->guard(content_widget);
}

// Every spin box of the window takes a typed value whole and is wide enough for its widest
// value; the slider widgets already did so for their own boxes.
void MainWindow::settle_spin_boxes()
{
    for (QDoubleSpinBox* box : content_widget->findChildren<QDoubleSpinBox*>())
        settleSpinBox(*box);
}

void MainWindow::build_frame()
{
    content_widget = new QWidget;
    central_layout = new QGridLayout(content_widget);
    widget_color = QStringLiteral("rgb(220,220,230)");
    content_widget->setStyleSheet(
        QStringLiteral("QWidget { color: black; background-color: %1; font-size: 13px; }"
                       "QGroupBox { background-color: %1; border: 1px solid black; border-radius: 4px;"
                       " margin-top: 9px; padding-top: 2px; }"
                       "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px;"
                       " padding: 0 3px; }"
                       "QLabel { font-size: 13px; }"
                       "QLineEdit, QDoubleSpinBox, QComboBox { min-height: 22px; max-height: 22px; color: black;"
                       " background-color: white; font-size: 13px; }"
                       "QComboBox QAbstractItemView { background-color: white; color: black; }"
                       "QPushButton { background-color: rgb(255,255,120); font-size: 13px; padding: 2px;"
                       " border: 1px solid black; border-radius: 4px; }"
                       "QPushButton:hover { background-color: lightcyan; }"
                       "QToolTip { background-color: rgb(255,255,210); color: black; font-family: 'Segoe UI', Arial;"
                       " font-size: 13px; border: 1px solid #34495e; padding: 0px; border-radius: 3px; }")
            .arg(widget_color));
    scroll_area = new QScrollArea;
    scroll_area->setWidgetResizable(true);
    scroll_area->setWidget(content_widget);
    setCentralWidget(scroll_area);
}

void MainWindow::build_plot_canvases()
{
    make_plot_objects(*this);
    plot_splitter = new QSplitter(Qt::Horizontal);
    plot_splitter->addWidget(canvas2);
    plot_splitter->addWidget(canvas1);
    plot_splitter->setChildrenCollapsible(false);
    plot_splitter->setStretchFactor(0, 1);
    plot_splitter->setStretchFactor(1, 1);
    central_layout->addWidget(plot_splitter, 2, 2, 1, 2);
    plot_splitter->setSizes({500, 500});

    // The reference total of the "all_ref" line comes from the reset copies.
    store_for_reset();

    connect(canvas1, &plotlayer::Canvas::mouseMoved, this, [this](const plotlayer::MouseMove& e) {
        guarded([this, &e] { on_mouse_move(e); });
    });
    connect(canvas1, &plotlayer::Canvas::drawn, this, [this] { guarded([this] { on_draw(); }); });
}
