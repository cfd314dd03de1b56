// The "Plots" group: twelve buttons that choose the auxiliary plot, in three titled
// columns, and the button group whose handler highlights the clicked one.
#include "MainWindow.h"

#include "AreaWidgets.h"
#include "GuardedConnect.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// Makes the plot buttons, lays them out in three columns under headers and joins them in one
// button group. One table ties each window member to its caption, handler and tool tip; the layout
// and the group read the members filled from it, so that loop has to run first. A click goes to
// the button's own plot handler and then, through the group, to on_group_button_clicked. The
// developer setting decides only whether the fourth button of each column is shown.
void MainWindow::build_plots_area()
{
    ButtonArea = new QGroupBox(QStringLiteral("Plots"));
    QLabel* InkPlots = areaHeader(QStringLiteral("INK PLOTS"), QStringLiteral("InkPlots"), kAreaHeaderStyle);
    QLabel* Diagnostics = areaHeader(QStringLiteral("DIAGNOSTICS"), QStringLiteral("Diagnostics"), kAreaHeaderStyle);
    QLabel* LinPlots = areaHeader(QStringLiteral("LINEARIZATION"), QStringLiteral("LinPlots"), kAreaHeaderStyle);

    // The button is held as a reference to the window's own pointer, so storing the new button
    // through a table row sets the member itself, even though the rows are const.
    struct PlotButton {
        QPointer<QPushButton>& button;
        const char* caption;
        void (MainWindow::*handler)();
        const char* toolTip;
    };
    // The captions are more than labels: plotHelp, unavailableTitle and on_group_button_clicked
    // compare the button text with them, so the wording must agree in both places.
    const PlotButton buttons[] = {
        {Calibration, "Calibration", &MainWindow::plot_calibration_clicked,
         "Plot of the curves fitting the measured Lab data from the ink separation print"},
        {CorrelationScale, "Correlation scale", &MainWindow::plot_correlation_scale_clicked,
         "Lightness curves from the fit of the measured Lab data plotted on a scale which correlates all lightness "
         "functions"},
        {CalibrationError, "Calibration error", &MainWindow::plot_calibration_error_clicked,
         "Deviation of the measured lightness values from the continuous fit functions"},
        {Transformation, "Transformation", &MainWindow::plot_transformations_clicked,
         "Ink amount for each channel to print according to the target lightness (e.g. linear)"},
        {AnsatzFunctionsButton, "Ansatz functions", &MainWindow::plot_ansatzfunctions_clicked,
         "Plot of the ansatz functions on which the ink distribution is based"},
        {LpredFreeDesign, "L predict", &MainWindow::plot_L_predict_clicked,
         "Predicted lightness for the current ink distribution, based on the the lightnesses of the individual inks"},
        {LmapPerChannel, "L map: per channel", &MainWindow::plot_Lmap_per_channel_clicked,
         "Check/confirmation of the mapping of individual ink amounts to the target lightness"},
        {KshiftSmoothing, "K-shift and smoothing", &MainWindow::plot_K_shift_clicked,
         "Corrections of K and L necessary for linearization. Only available after linearization"},
        {LightnessCurves, "L-shift: lightness", &MainWindow::plot_linearized_L_clicked,
         "Measured lightness before linearization and expected lightness after linearization. Only available after "
         "linearization"},
        {LinearizedInkCurves, "Linearized ink curves", &MainWindow::plot_linearized_ink_clicked,
         "Ink distribution before (dashed) and after (solid) linearization. Only available after linearization"},
        {LallExperimental, "L all (probabilistic)", &MainWindow::plot_L_all_probabilistic_clicked,
         "Lightness prediction based on pigment coverage. May fail if too much pigment penetrates deep into the paper"},
        {LmapGlobalPigment, "L map: global pigment", &MainWindow::plot_Lmap_global_pigment_clicked,
         "Several curves related to the method \"global pigment map\""},
    };
    for (const PlotButton& b : buttons) {
        b.button = new QPushButton(QString::fromUtf8(b.caption));
        connectGuarded(this, b.button.data(), &QPushButton::clicked, b.handler);
        b.button->setToolTip(QString::fromUtf8(b.toolTip));
    }

    auto* plotcontrolbox = new QGridLayout;
    const bool developerRow = developer == 1;
    // The entries are plain copies of the member pointers, taken at this point; set up before the
    // loop above, they would not point to the new buttons.
    const struct {
        QLabel* header;
        QPushButton* rows[3];
        QPushButton* developerOnly;
    } columns[] = {
        {InkPlots, {Calibration, CorrelationScale, CalibrationError}, Transformation},
        {Diagnostics, {AnsatzFunctionsButton, LpredFreeDesign, LallExperimental}, LmapPerChannel},
        {LinPlots, {KshiftSmoothing, LightnessCurves, LinearizedInkCurves}, LmapGlobalPigment},
    };
    int column = 0;
    for (const auto& c : columns) {
        plotcontrolbox->addWidget(c.header, 0, column, Qt::AlignCenter);
        // Row 0 holds the header, so these three buttons land in rows 1 to 3 and the developer
        // button, if shown, in row 4.
        for (int row = 0; row < 3; ++row)
            plotcontrolbox->addWidget(c.rows[row], row + 1, column);
        if (developerRow) {
            plotcontrolbox->addWidget(c.developerOnly, 4, column);
        } else {
            // Out of every layout, yet owned by the area and kept hidden: a child made before
            // its parent is shown would otherwise show up at the area's corner.
            c.developerOnly->setParent(ButtonArea);
            c.developerOnly->hide();
        }
        ++column;
    }
    // Setting the layout also makes the area the parent of the widgets placed in it; the hidden
    // buttons, being in no layout, got theirs by hand above.
    ButtonArea->setLayout(plotcontrolbox);
    central_layout->addWidget(ButtonArea, 3, 2, 1, 1, Qt::AlignBottom);

    // The window owns the group, but the group does not own the buttons: it only gathers their
    // clicks into one signal.
    group = new QButtonGroup(this);
    group->setExclusive(true);
    // The hidden developer buttons join as well, so the group is the same with and without the
    // developer row.
    for (QPushButton* b : {AnsatzFunctionsButton.data(), Calibration.data(), CorrelationScale.data(), Transformation.data(),
                           LpredFreeDesign.data(), LmapGlobalPigment.data(), LmapPerChannel.data(), CalibrationError.data(),
                           KshiftSmoothing.data(), LightnessCurves.data(), LinearizedInkCurves.data(),
                           LallExperimental.data()})
        group->addButton(b);
    // The handler receives the clicked button from the group, which lets one function serve them
    // all.
    connectGuarded(this, group.data(), &QButtonGroup::buttonClicked, &MainWindow::on_group_button_clicked);
}
