// The file actions: measurement import, calibration, presets, the quad file (the main
// output), the gloss-optimizer quad file and viewing a quad file. Each prepares the few
// values the called function reads and hands it the window.
#include "MainWindow.h"

#include "CxfBatch.h"
#include "Dialogs.h"
#include "InputDialogGO.h"
#include "reader.h"

#include <QComboBox>
#include <QLineEdit>

#include <stdexcept>

void MainWindow::getCxF_clicked() { process_cxf_batch(this, QStringLiteral("cxf")); }

void MainWindow::getCGATS_clicked() { process_cxf_batch(this, QStringLiteral("cgats")); }

void MainWindow::save_presets_clicked()
{
    save_presets(*this, [this](const auto& apply) { try_load(apply); });
    PresetsFile->setText(preset_display_name());  // the file saved, where one was
}

void MainWindow::fit_ink_clicked() { fit_ink(*this); }

void MainWindow::quad2ink_clicked() { quad2ink(); }

// A choice that is cancelled or refused keeps the quad file on view under its name.
void MainWindow::quad2ink()
{
    const QString viewed = qfilename;
    qfilename.clear();
    try {
        read_quad(*this);
    } catch (...) {
        qfilename = viewed;
        throw;
    }
    if (qfilename.isEmpty())
        qfilename = viewed;
}

// The plain quad file never carries the gloss-optimizer flag of an earlier failed attempt.
void MainWindow::write_quad_clicked()
{
    w2qtr = 0;
    GO_flag = 0;
    write_quad(*this, [this] { return consent_to_curves(); });
}

void MainWindow::make_GO_quad_clicked()
{
    GO_flag = 1;
    w2qtr = 0;
    GOChannel = QStringLiteral("K");
    GOAmount = 10;
    GOCover = QStringLiteral("all");
    // However this ends (written, cancelled or failed), the flag goes back to 0.
    struct FlagBack {
        int& flag;
        ~FlagBack() { flag = 0; }
    } flagBack{GO_flag};
    // Curves left from a failed recomputation are refused before anything is asked.
    check_quad_state(*this);

    InputDialog_GO dialog(printerName, GOInks);
    // The channel that carries the gloss role is the one to coat; "LLK" may hold the toner.
    if (glossChannel && glossChannel->gloss && GOInks.contains(glossChannel->name))
        dialog.first_input->setCurrentText(glossChannel->name);
    if (dialogs().exec(dialog) != QDialog::Accepted)
        return;
    const InputDialog_GO::Values v = dialog.get_values();
    if (!v.channel.isEmpty())
        GOChannel = v.channel;
    GOAmount = v.amount;
    if (!v.coverage.isEmpty())
        GOCover = v.coverage;
    write_quad(*this);
}

void MainWindow::set_GO_channel(int val)
{
    if (val < 0 || val >= GOInks.size())
        throw std::runtime_error("No gloss-optimizer channel at position " + std::to_string(val) + ".");
    GOChannel = GOInks[val];
}
