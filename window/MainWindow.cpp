#include "MainWindow.h"

#include "Dialogs.h"
#include "formats.h"
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "reader.h"
#include "updater.h"
#include "ToolTipFilter.h"
#include "paths.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

QSize firstWindowSize(const QSize& current, const QSize& available)
{
    return {std::min(current.width(), available.width() - 40),
            std::min(current.height(), available.height() - 80)};
}

QSize fittedWindowSize(const QSize& wanted, const QSize& room, int scrollBar)
{
    // A scroll bar in one direction may bring the other one: two rounds settle it.
    bool vertical = false, horizontal = false;
    for (int round = 0; round < 2; ++round) {
        vertical = wanted.height() + (horizontal ? scrollBar : 0) > room.height();
        horizontal = wanted.width() + (vertical ? scrollBar : 0) > room.width();
    }
    return {std::min(wanted.width() + (vertical ? scrollBar : 0), room.width()),
            std::min(wanted.height() + (horizontal ? scrollBar : 0), room.height())};
}

QRect centredFrame(QRect frame, const QRect& area)
{
    frame.moveCenter(area.center());
    frame.moveTopLeft({std::max(frame.left(), area.left()), std::max(frame.top(), area.top())});
    return frame;
}

MainWindow::MainWindow()
    : QMainWindow(nullptr)
{
    const UserAction start(*this);
    // A quad file read for viewing is drawn on the ink plot of the window that read it.
    setQuadDrawer([](WorkingState& state) {
        if (auto* w = dynamic_cast<PlotWindow*>(&state); w && w->ax1)
            draw_quad(*w);
    });

    version = QStringLiteral("3.2");
    setDeveloper(0);  // also the method list, which the base built before this flag was final

    data_dir = app_data_dir();
    user_root = app_data_dir();

    set_dir = user_subdir(QStringLiteral("set"), version);
    cal_dir = user_subdir(QStringLiteral("cal"), version);
    lin_dir = user_subdir(QStringLiteral("lin"), version);
    raw_dir = user_subdir(QStringLiteral("raw"), version);
    quad_dir = user_subdir(QStringLiteral("quad"), version);
    // Sample CxF and CGATS files to try the measurement import on.
    user_subdir(QStringLiteral("measurements"), version);

    setWindowTitle(QStringLiteral("Tonvera ") + version);
    setWindowIcon(QIcon(resource_path(QStringLiteral("logo.ico"))));

    QTimer::singleShot(0, this, [this] { guarded([this] { _initial_layout(); }); });

    if (QScreen* s = screen())
        resize(firstWindowSize(size(), s->availableGeometry().size()));

    // The working state got its start values when the WorkingState base was built; they
    // depend on nothing above.

    default_path = QDir(set_dir).filePath(QStringLiteral("default.set"));
    RelPathDefault = QDir(app_data_dir()).relativeFilePath(default_path);
    plotquad = false;
    presets_path = default_path;
    presets_filename = presets_path;

    // The preset is computed once, as Load computes it; building the window and showing the
    // preset compute nothing more.
    provide_default_preset();
    start_from_default_preset();
    init_ui();
    show_loaded_preset();
    if (AnsatzFunctionsButton)
        AnsatzFunctionsButton->animateClick();
}

// The widgets outlive the working state by a moment: a spin box that still holds typed text
// reports it when it is hidden on the way out, and its handler must not run on a state
// that is gone.
MainWindow::~MainWindow()
{
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void MainWindow::start_from_default_preset()
{
    const auto check = [this](const auto& apply) { try_load(apply); };
    QString reason;
    try {
        read_preset(*this, check);
        compute_preset(*this);
        tvfile::rememberNamedPreset(*this, false);
        appendMessage(QStringLiteral("<b>Preset:</b> Tonvera has started with the preset \"%1\".<br>")
                          .arg(preset_display_name().toHtmlEscaped()));
        return;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
        if (!reason.endsWith(QLatin1Char('.')))
            reason += QLatin1Char('.');
    }
    // Whatever the user's default preset holds, the program starts: on the starter preset,
    // and the user's file stays as it is.
    const QString starter = read_starter_preset(*this, default_path, check);
    compute_preset(*this);
    tvfile::rememberNamedPreset(*this, false);
    const QString from = starter.isEmpty() ? QStringLiteral("the starter preset built into Tonvera")
                                           : QStringLiteral("the starter preset \"%1\"").arg(starter.toHtmlEscaped());
    appendMessage(QStringLiteral("<b>Preset:</b> The default preset \"%1\" could not be used: %2 Tonvera has started "
                                 "with %3 instead; \"%1\" has been left as it is. Load a preset and save it as "
                                 "\"default.set\" to start with it next time.<br>")
                      .arg(default_path.toHtmlEscaped(), reason.toHtmlEscaped(), from));
}

void MainWindow::appendMessage(const QString& html)
{
    // An ERROR while the curves are broken is about them, until they are whole again.
    if (html.startsWith(QLatin1String("<b>ERROR:</b>")) && !curves_whole())
        curves_error_said = true;
    if (actionDepth_ > 0 && html.startsWith(QLatin1String("<b>ERROR:</b>"))) {
        if (actionErrors_.contains(html))
            return;
        actionErrors_.append(html);
    }
    if (!messageBox) {
        WorkingState::appendMessage(html);
        return;
    }
    messageBox->append(html);
    // The answer to what the user did is in sight, also when the panel was scrolled back:
    // its end, so that a long message that wraps is read to its last line.
    if (actionDepth_ > 0)
        if (QScrollBar* bar = messageBox->verticalScrollBar())
            bar->setValue(bar->maximum());
}

void MainWindow::flushPendingMessages()
{
    if (!messageBox)
        return;
    const QStringList waiting = std::exchange(pendingMessages, {});
    for (const QString& html : waiting)
        messageBox->append(html);
}

void MainWindow::reportFailure(const QString& what) noexcept
{
    try {
        appendMessage(QStringLiteral("<b>ERROR:</b> ") + what.toHtmlEscaped() + QStringLiteral("<br>"));
    } catch (...) {
    }
}

void MainWindow::_initial_layout()
{
    fit_window_to_content();
    center_on_screen();
    awaiting_frame = frameGeometry() == geometry();
}

bool MainWindow::event(QEvent* e)
{
    // The frame comes with the window manager's answer to the first show, and no event says
    // so: the first event that finds it fits the window again. Only that once, so that the
    // user's own later moves and resizes stay.
    if (awaiting_frame && frameGeometry() != geometry()) {
        awaiting_frame = false;
        QTimer::singleShot(0, this, [this] {
            guarded([this] {
                fit_window_to_content();
                center_on_screen();
            });
        });
    }
    return QMainWindow::event(e);
}

void MainWindow::fit_window_to_content()
{
    // Without the layout's widgets (a dialog ran before they were made) there is nothing to fit.
    if (!content_widget || !scroll_area || !content_widget->layout())
        return;
    content_widget->ensurePolished();
    content_widget->layout()->activate();
    const QSize hint = content_widget->sizeHint().expandedTo(content_widget->minimumSizeHint());
    // The viewport without scroll bars: a second pass must not count a bar of the first as
    // content.
    const QSize viewport = scroll_area->maximumViewportSize();
    const QSize diff = hint - viewport;
    QSize wanted = size() + diff;
    // On a small screen the window takes what the screen has, frame included, and the
    // scroll area shows the rest.
    if (QScreen* s = screen()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        const int bar = scroll_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_area);
        wanted = fittedWindowSize(wanted, s->availableGeometry().size() - frame, bar);
    }
    resize(wanted);
}

void MainWindow::center_on_screen()
{
    if (!content_widget || !scroll_area)
        return;
    QRect frame = frameGeometry();
    if (QScreen* s = screen())
        frame = centredFrame(frame, s->availableGeometry());
    move(frame.topLeft());
}
