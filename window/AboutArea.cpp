// The panel at the top right: About and User Guide, the tool-tip switch, the three view
// toggles of the ink plot, Reset, the program's name with its version, and the logo.
#include "MainWindow.h"

#include "GuardedConnect.h"
#include "paths.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// 100 pixels, widened where a caption the button can show would not fit in the window's
// 13-pixel font (some systems' sans-serif fonts run wider than the one it was laid out for).
int buttonWidth(std::initializer_list<const char*> captions)
{
    // The buttons do not exist yet when this runs, so the captions are measured with a font built
    // here. Its pixel size must match the size the buttons are drawn in, or the widths come out
    // wrong.
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    int width = 100;
    for (const char* caption : captions)
        width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(caption)) + 12);
    return width;
}

} // namespace

// Builds the panel bottom up: the widgets are made without a parent, placed in a grid, and adopted
// by AboutArea when it takes that grid. central_layout must exist before the call, since the
// finished panel goes into it.
void MainWindow::build_about_area()
{
    AboutArea = new QWidget;

    // `caption` is only the text shown first. `captions` must list every text the button may show
    // later, because the width is fixed once and a longer text would be cut off.
    auto fixedButton = [this](const QString& caption, auto handler, const QString& toolTip,
                              std::initializer_list<const char*> captions) {
        auto* b = new QPushButton(caption);
        b->setFixedWidth(buttonWidth(captions));
        connectGuarded(this, b, &QPushButton::clicked, handler);
        if (!toolTip.isEmpty())
            b->setToolTip(toolTip);
        return b;
    };
    AboutButton = fixedButton(QStringLiteral("About"), &MainWindow::info_about_clicked, {}, {"About"});
    GuideButton = fixedButton(QStringLiteral("User Guide"), &MainWindow::open_user_guide, {}, {"User Guide"});
    // Has no size of its own but takes spare width, which pushes the columns to its right towards
    // the window's edge.
    auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Tool tips are off at start, so the switch offers to show them.
    toggle_tool = fixedButton(QStringLiteral("Show Tooltips"), &MainWindow::toggle_tooltips,
                              QStringLiteral("Enable or disable tooltips"), {"Show Tooltips", "Hide Tooltips"});
    cursor_button = fixedButton(QStringLiteral("Toggle Cursor"), &MainWindow::toggle_cursor,
                                QStringLiteral("Enable or disable data cursor"), {"Toggle Cursor"});
    toggleScaleBox = fixedButton(QStringLiteral("Toggle Scale"), &MainWindow::toggle_scale,
                                 QStringLiteral("Changes the vertical scale in the ink distribution plot"), {"Toggle Scale"});
    toggle_ref_button = fixedButton(QStringLiteral("Hide Reference"), &MainWindow::toggle_reference_lines,
                                    QStringLiteral("Hides/shows the reference ink distribution (dashed lines)"),
                                    {"Hide Reference", "Show Reference"});

    // Made without fixedButton because it has its own style sheet and no fixed width; the grid
    // column sets how wide it gets.
    reset_button = new QPushButton(QStringLiteral("Reset"));
    reset_button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: darkmagenta; color: white; font-size: 13px; border-radius: 4px; padding: 2px;"
        " border-style: solid; border-color: black; border-width: 1px; }"
        "QPushButton:hover { color: black; background-color: lightpink; }"));
    connectGuarded(this, reset_button.data(), &QPushButton::clicked, &MainWindow::reset_ink_curves);
    reset_button->setToolTip(QStringLiteral("Resets the current ink distribution to the reference ink distribution"));

    // The line break in the text puts the version under the name, and the fixed size below has to
    // hold both lines.
    auto* versionLabel = new QLabel(QStringLiteral("Tonvera\n") + version);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel->setStyleSheet(QStringLiteral("color: black; font-weight: bold; font-size:22px; alignment=Qt.AlignRight"));
    versionLabel->setFixedSize(120, 60);

    // A flat button serves as a picture: no handler is connected, and the icon is as large as the
    // button.
    auto* logo = new QPushButton;
    logo->setObjectName(QStringLiteral("logoButton"));
    logo->setIcon(QIcon(resource_path(QStringLiteral("logo.svg"))));
    logo->setIconSize(QSize(60, 60));
    logo->setFixedSize(60, 60);
    logo->setFlat(true);

    auto* grid = new QGridLayout;
    grid->addWidget(AboutButton, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(GuideButton, 1, 0, Qt::AlignLeft);
    grid->addWidget(versionLabel, 0, 4, 1, 2, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(logo, 0, 6, Qt::AlignTop);
    // Shares cell 0,0 with the About button, so it is column 0 that stretches while the toggles
    // keep their widths.
    grid->addItem(spacer, 0, 0);
    grid->addWidget(toggle_tool, 1, 2);
    grid->addWidget(cursor_button, 1, 3);
    grid->addWidget(toggleScaleBox, 1, 4);
    grid->addWidget(toggle_ref_button, 1, 5);
    grid->addWidget(reset_button, 1, 6);
    AboutArea->setLayout(grid);
    central_layout->addWidget(AboutArea, 0, 3);
}
