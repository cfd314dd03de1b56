// The tab widget and its Ink page: printer, ink type, ink load, overlap, the correlation
// factors and the four role check boxes of every channel.
#include "AreaWidgets.h"
#include "GuardedConnect.h"
#include "InkChannels.h"
#include "InkTabParts.h"
#include "MainWindow.h"
#include "ShownDecimals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <stdexcept>

namespace {

// The attributes and handlers of one channel's Ink-tab row.
struct RowMembers {
    // Each field names an attribute or handler of the window, not a widget: this->*r.corr yields
    // the box that the attribute holds at that moment. The table can therefore be constant and
    // exist before any widget does.
    QPointer<QDoubleSpinBox> MainWindow::*corr;
    QPointer<QLabel> MainWindow::*label;
    QPointer<QCheckBox> MainWindow::*gray;
    QPointer<QCheckBox> MainWindow::*black;
    QPointer<QCheckBox> MainWindow::*toner;
    QPointer<QCheckBox> MainWindow::*gloss;
    void (MainWindow::*corrHandler)(double);
    void (MainWindow::*grayHandler)(bool);
    void (MainWindow::*blackHandler)(bool);
    void (MainWindow::*tonerHandler)(bool);
    void (MainWindow::*glossHandler)(bool);
};

// Pastes the channel name into the member names: for LC the first entry is LC_corr and the sixth
// handler-side name is update_corr_LC_spin. The order must follow the fields of RowMembers; the
// four boxes share one type, as do the four bool handlers, so a swapped pair would still compile.
// The comma at the end separates the rows.
#define TONVERA_ROW_MEMBERS(ch)                                                                          \
    RowMembers{&MainWindow::ch##_corr,          &MainWindow::chanLabel_##ch,      &MainWindow::ch##_gray, \
               &MainWindow::ch##_black,         &MainWindow::ch##_toner,          &MainWindow::ch##_gloss, \
               &MainWindow::update_corr_##ch##_spin, &MainWindow::update_##ch##_check,                    \
               &MainWindow::update_##ch##_is_black,  &MainWindow::update_##ch##_is_toner,                 \
               &MainWindow::update_##ch##_is_gloss},
// The row number is the channel index, and the loops below use it for allChannels and
// kChannelLooks as well, so the three orders must agree. A list with fewer than 12 channels would
// compile and leave null member pointers in the last rows.
const RowMembers kRows[12] = {TONVERA_FOR_EACH_CHANNEL(TONVERA_ROW_MEMBERS)};
#undef TONVERA_ROW_MEMBERS

// The role columns in build order: gray, black, toner, gloss.
struct RoleColumn {
    // Takes two steps to reach a box: kRows[i].*column.box picks the window attribute of that row,
    // and this->* on the result gives the widget. One loop can so serve all four roles.
    QPointer<QCheckBox> MainWindow::*RowMembers::*box;
    void (MainWindow::*RowMembers::*handler)(bool);
    bool Kanal::*flag;
    int gridColumn;
};
// The grid columns must match those that place_ink_tab gives the GRAY, BLACK, TONER and GLOSS
// headers.
const RoleColumn kRoleColumns[4] = {
    {&RowMembers::gray, &RowMembers::grayHandler, &Kanal::gray, 4},
    {&RowMembers::black, &RowMembers::blackHandler, &Kanal::black, 5},
    {&RowMembers::toner, &RowMembers::tonerHandler, &Kanal::toner, 6},
    {&RowMembers::gloss, &RowMembers::glossHandler, &Kanal::gloss, 7},
};

// The toner and gloss lists put LM before LC.
constexpr int kToneListOrder[12] = {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11};

const QString kRoleBoxStyle = QStringLiteral(
    "QCheckBox { font-weight: bold; font-size: 15px; }"
    "QCheckBox::indicator:checked { background-color: darkblue; border: 1px solid black; border-radius: 4px; }"
    "QCheckBox::indicator:unchecked { background-color: white; border: 1px solid black; border-radius: 4px; }");

// A column header of the Ink page: its style, then its tool tip.
QLabel* header(const QString& name, const QString& text, const QString& toolTip = {})
{
    // areaHeader takes the text before the name, the other way round from this function; both are
    // strings, so the compiler would not notice a mix-up.
    QLabel* label = areaHeader(text, name, kAreaHeaderStyle);
    if (!toolTip.isEmpty())
        label->setToolTip(toolTip);
    return label;
}

}  // namespace

// Reads the attributes at the time of the call, so the label and the correlation box are there
// only after build_ink_tab, and the role boxes only after build_role_boxes.
MainWindow::InkRow MainWindow::inkRow(int index) const
{
    // kRows is a plain array without a bounds check of its own; -1 and 12 end here with a message
    // that names the index.
    if (index < 0 || index >= 12)
        throw std::runtime_error("no Ink-tab row for channel index " + std::to_string(index));
    const RowMembers& r = kRows[index];
    return {this->*r.corr, this->*r.label, this->*r.gray, this->*r.black, this->*r.toner, this->*r.gloss};
}

// Makes the page's widgets and connects them, but leaves the grid empty: the role boxes come from
// build_role_boxes, and place_ink_tab then puts everything in its cell. The page itself is not
// added to the tab widget here.
void MainWindow::build_ink_tab()
{
    // place_ink_tab finds the page's layout and labels through these parts, so they must exist
    // before it runs.
    ink_tab_parts = std::make_shared<InkTabParts>();
    InkTabParts& p = *ink_tab_parts;

    tab_widget = new QTabWidget;
    tab_widget->setDocumentMode(true);
    tab_widget->tabBar()->setElideMode(Qt::ElideNone);
    // Connected while the widget has no page. Adding the first one moves the current index from -1
    // to 0, so TabChange already runs during the build of the window.
    connectGuarded(this, tab_widget.data(), &QTabWidget::currentChanged, &MainWindow::TabChange);
    central_layout->addWidget(tab_widget, 3, 3, 2, 1);

    p.ink_tab = new QWidget;
    p.settings_layout = new QGridLayout;
    p.settings_layout->setAlignment(Qt::AlignTop);
    p.ink_tab->setLayout(p.settings_layout);

    refresh_button = new QPushButton(QStringLiteral("Apply Channels"));
    refresh_button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: darkmagenta; color: white; font-size: 14px; padding: 2px;"
        " border-style: solid; border-color: black; border-width: 1px; border-radius: 4px; }"
        "QPushButton:hover { background-color: lightpink; color: black; }"));
    // The handler takes no argument, so the checked flag of the click is dropped.
    connectGuarded(this, refresh_button.data(), &QPushButton::clicked, &MainWindow::apply_channels);
    refresh_button->setToolTip(QStringLiteral("Apply the settings made under the Ink tab to the ink distribution"));

    p.PrinterInk = header(QStringLiteral("PrinterInk"), QStringLiteral("PRINTER & INK"));
    p.InkConc = header(QStringLiteral("InkConc"), QStringLiteral("CORR"),
                       QStringLiteral("Lightness correlation factors for each ink relative to the darkest (black) ink"));
    p.InkChannels = header(QStringLiteral("InkChannels"), QStringLiteral("GRAY  "),
                           QStringLiteral("Tick the boxes of the inks which should be used as gray inks"));
    p.InkBlackChan = header(QStringLiteral("InkBlackChan"), QStringLiteral("BLACK "),
                            QStringLiteral("Tick one or two boxes of the inks which should be used as black inks"));
    p.InkTonerChan = header(QStringLiteral("InkTonerChan"), QStringLiteral("TONER "),
                            QStringLiteral("Tick the box of the ink which should function as a toner. To activate: "
                                           "Also check the Toner box in the \"Settings\" panel"));
    p.InkGlossChan = header(QStringLiteral("InkGlossChan"), QStringLiteral("GLOSS "),
                            QStringLiteral("Tick the box of the ink which should function as a gloss optimizer. To "
                                           "activate: Also check the Gloss box in the \"Settings\" panel"));
    const QString placeStyle = kAreaHeaderStyle +
                               QStringLiteral(" padding-top: 0px; padding-bottom: 0px; padding-left: 0px; padding-right: 0px;");
    p.InkPlace3 = areaHeader(QString(), QStringLiteral("InkPlace3"), placeStyle);
    p.InkPlace4 = areaHeader(QString(), QStringLiteral("InkPlace4"), placeStyle);

    p.labelSelectPrinter = areaLabel(QStringLiteral("Printer:"), QStringLiteral("labelSelectPrinter"));
    SelectPrinter = choiceBox(printerModels, printerName);
    // activated reports a choice by the user, not an index set by code, so showing another printer
    // from the program does not run the handler.
    connectGuarded(this, SelectPrinter.data(), &QComboBox::activated, &MainWindow::update_printer_spin);

    p.labelPK_MK = areaLabel(QStringLiteral("Ink Type:"), QStringLiteral("labelPK_MK"),
                             QStringLiteral("PK: all inks diluted from PK, MK: all inks diluted from MK, PK & MK: "
                                            "MK black combined with PK grays"));
    PK_MK_Box = choiceBox(inkTypes, inkType);
    connectGuarded(this, PK_MK_Box.data(), &QComboBox::activated, &MainWindow::update_inkType_spin);

    p.label_inkload = areaLabel(QStringLiteral("Ink Load:"), QStringLiteral("label_inkload"),
                                QStringLiteral("Global amount of ink used. Adjust to achieve a balanced distribution "
                                               "among the different inks. Only available for the Method \"auto\""));
    // The start value is handed over before the connection and reaches no handler. Later changes
    // do, also those made by code, because valueChanged does not tell the two apart.
    E_inkload = numberBox(1, 200, 1, shown_decimals::inkload, inkload);
    connectGuarded(this, E_inkload.data(), &QDoubleSpinBox::valueChanged, &MainWindow::update_inkload_spin);

    p.labelEoverlap = areaLabel(QStringLiteral("Ink Overlap:"), QStringLiteral("labelEoverlap"),
                                QStringLiteral("Overlap in units of K bewteen next but one ansatz functions"));
    Eoverlap = numberBox(0, 100, 1, shown_decimals::overlap, overlap);
    connectGuarded(this, Eoverlap.data(), &QDoubleSpinBox::valueChanged, &MainWindow::update_overlap_spin);

    // The value goes in before the connection: building the tab runs no corr handler.
    for (int i = 0; i < 12; ++i) {
        auto* box = new QDoubleSpinBox;
        // The range and the two decimals a new box has apply to the setValue below: a factor of
        // 0.456 is shown as 0.46 and one of 2.5 as 2, while the channel keeps its own number.
        box->setRange(0, 2);
        box->setSingleStep(0.01);
        box->setValue(allChannels[static_cast<size_t>(i)]->corr);
        connectGuarded(this, box, &QDoubleSpinBox::valueChanged, kRows[i].corrHandler);
        // Stops typing and stepping by the user, not setValue: code can still change the value,
        // and the corr handler then runs.
        box->setReadOnly(true);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        this->*kRows[i].corr = box;
    }
    for (int i = 0; i < 12; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kChannelLooks[static_cast<size_t>(i)].name));
        // For index 4 this gives the text LC in rgb(102,204,230).
        label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 15px; padding-left: 10px;")
                                 .arg(QLatin1String(kChannelLooks[static_cast<size_t>(i)].color)));
        this->*kRows[i].label = label;
    }
}

// Makes 48 boxes, role by role. It has to run before place_ink_tab and build_role_groups, which
// both use the boxes through the window's attributes.
void MainWindow::build_role_boxes()
{
    // The state goes in before the connection: building the boxes runs no role handler.
    for (const RoleColumn& column : kRoleColumns) {
        for (int i = 0; i < 12; ++i) {
            auto* box = new QCheckBox(QString());
            box->setChecked(allChannels[static_cast<size_t>(i)]->*column.flag);
            // toggled also fires when code changes the state, so a role handler that unticks
            // another box sets off that box's handler too, unless its signals are blocked.
            connectGuarded(this, box, &QCheckBox::toggled, kRows[i].*column.handler);
            box->setStyleSheet(kRoleBoxStyle);
            // With the toner column and index 4 this fills LC_toner.
            this->*(kRows[i].*column.box) = box;
        }
    }
}

// The layout already sits on the page, so adding a widget also makes the page its parent; until
// then the boxes and labels made above have no owner.
void MainWindow::place_ink_tab()
{
    InkTabParts& p = *ink_tab_parts;
    QGridLayout* grid = p.settings_layout;
    grid->addWidget(p.PrinterInk, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(p.InkConc, 0, 2, Qt::AlignCenter);
    grid->addWidget(p.InkChannels, 0, 4, Qt::AlignCenter);
    grid->addWidget(p.InkBlackChan, 0, 5, Qt::AlignCenter);
    grid->addWidget(p.InkTonerChan, 0, 6, Qt::AlignCenter);
    grid->addWidget(p.InkGlossChan, 0, 7, Qt::AlignCenter);
    grid->addWidget(p.InkPlace3, 0, 8, Qt::AlignLeft);
    grid->addWidget(p.InkPlace4, 0, 9, Qt::AlignLeft);
    // Below the channel rows 1 to 12, across the four role columns 4 to 7.
    grid->addWidget(refresh_button, 15, 4, 1, 4);
    grid->addWidget(p.labelSelectPrinter, 1, 0, Qt::AlignLeft);
    grid->addWidget(SelectPrinter, 1, 1, Qt::AlignLeft);
    grid->addWidget(p.labelPK_MK, 2, 0, Qt::AlignLeft);
    grid->addWidget(PK_MK_Box, 2, 1, Qt::AlignLeft);
    grid->addWidget(p.label_inkload, 3, 0, Qt::AlignLeft);
    grid->addWidget(E_inkload, 3, 1, Qt::AlignLeft);
    grid->addWidget(p.labelEoverlap, 4, 0, Qt::AlignLeft);
    grid->addWidget(Eoverlap, 4, 1, Qt::AlignLeft);
    // Row 0 holds the headers, so channel 0 (K) stands in row 1 and channel 11 (MK) in row 12.
    for (int i = 0; i < 12; ++i)
        grid->addWidget(this->*kRows[i].corr, i + 1, 2, Qt::AlignCenter);
    for (int i = 0; i < 12; ++i)
        grid->addWidget(this->*kRows[i].label, i + 1, 3, Qt::AlignLeft);
    for (const RoleColumn& column : kRoleColumns)
        for (int i = 0; i < 12; ++i)
            grid->addWidget(this->*(kRows[i].*column.box), i + 1, column.gridColumn, Qt::AlignCenter);
}

void MainWindow::build_role_groups()
{
    // A new group is exclusive: each stops being so before its boxes join, so that joining
    // unchecks no box and runs no role handler. One toner and one gloss channel is the role
    // handlers' rule, and the preset reader's.
    auto* graygroup = new QButtonGroup(this);
    graygroup->setExclusive(false);
    for (const RowMembers& r : kRows)
        graygroup->addButton(this->*r.gray);
    // buttonClicked comes from a click, not from setChecked, and after the box's toggled signal:
    // the channel's own handler has run by the time the group's does.
    connectGuarded(this, graygroup, &QButtonGroup::buttonClicked, &MainWindow::graygroup_button_clicked);

    // Toner and gloss differ only in the column, the click handler and the list to fill. The black
    // boxes get no group here.
    const auto roleGroup = [this](QPointer<QCheckBox> MainWindow::*RowMembers::*box,
                                  void (MainWindow::*clicked)(QAbstractButton*),
                                  std::vector<QPointer<QCheckBox>>& list) {
        auto* group = new QButtonGroup(this);
        group->setExclusive(false);
        for (const RowMembers& r : kRows)
            group->addButton(this->*(r.*box));
        connectGuarded(this, group, &QButtonGroup::buttonClicked, clicked);
        // Emptied first, so that the list holds 12 boxes however often this runs.
        list.clear();
        // A position in the list is not a channel index: position 4 holds the LM box (channel 5)
        // and position 5 the LC box (channel 4).
        for (int i : kToneListOrder)
            list.push_back(this->*(kRows[i].*box));
    };
    roleGroup(&RowMembers::toner, &MainWindow::tonergroup_button_clicked, all_toner_boxes);
    roleGroup(&RowMembers::gloss, &MainWindow::glossgroup_button_clicked, all_gloss_boxes);
}
