// The printer, the ink type and the ink load of the Ink tab.
#include "MainWindow.h"
#include "PrinterGroups.h"
#include "SettingsTransfer.h"

#include "plotting/InkPlot.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include <stdexcept>

namespace {

// The item of a list box's list; the boxes only report their own items.
const QString& chosen(const QStringList& items, int index, const char* what)
{
    // An index of -1, which a combo box gives when nothing is selected, and one equal to the size
    // both throw here. The check has to come first because the list's operator[] does not report a
    // bad index with an exception.
    if (index < 0 || index >= items.size())
        throw std::runtime_error(std::string("no ") + what + " at index " + std::to_string(index));
    return items[index];
}

}  // namespace

void MainWindow::update_printer_spin(int val)
{
    // A bad index throws before the assignment, so the old printerName stays and set_printer does
    // not run.
    printerName = chosen(printerModels, val, "printer");
    set_printer();
}

// Works from printerName alone: bring all rows back, hide what the matching group lacks, rebuild
// GOInks and printerChannels, then refresh the window once at the end.
void MainWindow::set_printer()
{
    // Rows hidden for the previous printer must reappear first, since the group loop only hides.
    for (int i = 0; i < N; ++i)
        inkRow(i).corr->show();
    for (int i = 0; i < N; ++i)
        inkRow(i).label->show();
    for (QCheckBox* InkRow::*box : {&InkRow::gray, &InkRow::toner, &InkRow::black})
        for (int i = 0; i < N; ++i)
            (inkRow(i).*box)->show();

    for (const PrinterGroup& group : printerGroups()) {
        if (!(this->*group.models).contains(printerName))
            continue;
        // For a model of printerGroup10b only rows 8 and 9 disappear, so 10 and 11 stay in view.
        for (int i : group.absent) {
            const InkRow row = inkRow(i);
            for (QWidget* widget : std::initializer_list<QWidget*>{row.label, row.black, row.toner, row.gray, row.corr})
                widget->hide();
        }
        // The absent channels lose their roles; each box that was checked runs its handler.
        // The gloss role goes too: the quad file holds only the printer's channels.
        for (int i : group.absent) {
            Kanal& ch = *allChannels.at(static_cast<size_t>(i));
            ch.gray = false;
            ch.toner = false;
            ch.black = false;
            ch.gloss = false;
            const InkRow row = inkRow(i);
            row.gray->setChecked(false);
            row.toner->setChecked(false);
            row.black->setChecked(false);
            row.gloss->setChecked(false);
        }
        // Emptied first because the names are appended; they end up in the order of the group's
        // channel records.
        GOInks.clear();
        for (const Kanal* ch : this->*group.channels)
            GOInks << ch->name;
        printerChannels = this->*group.channels;
    }
    apply_channels();
    update_gui_entries(*this);
    set_slider_visibility();
}

void MainWindow::update_inkType_spin(int val)
{
    inkType = chosen(inkTypes, val, "ink type");
    QString text;
    if (inkType == QLatin1String("PK"))
        text = QStringLiteral("<b>PK:</b> All inks are derived from glossy (PK) inks.");
    else if (inkType == QLatin1String("MK"))
        text = QStringLiteral("<b>MK:</b> All inks are derived from matte (MK) inks.");
    else if (inkType == QLatin1String("PK & MK"))
        text = QStringLiteral("<b>PK & MK:</b> All inks are derived from glossy (PK) inks, except for the black "
                              "channel(s) which contains matte (MK) ink(s).");
    apply_channels();
    appendMessage(text + QStringLiteral("<br>"));
}

void MainWindow::update_inkload_spin(double val)
{
    inkload = val;
    recompute([this] {
        distribute_inks(*this);
        sync_sliders_from_arrays_safe();
        _do_plot_ink_reference(*this);
    });
    // Comes after the recompute so that Reset returns to the curves and nodes of the new load, not
    // to those of the old one.
    store_for_reset();
}
