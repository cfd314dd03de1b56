#pragma once
// Local widgets of the Ink page that the later build steps place or add as a tab; nothing
// reads them once the window is built.

#include "MainWindow.h"

class QGridLayout;
class QLabel;
class QWidget;

struct MainWindow::InkTabParts {
    QWidget* ink_tab = nullptr;
    QGridLayout* settings_layout = nullptr;
    QLabel *PrinterInk = nullptr, *InkConc = nullptr, *InkChannels = nullptr, *InkBlackChan = nullptr,
           *InkTonerChan = nullptr, *InkGlossChan = nullptr, *InkPlace3 = nullptr, *InkPlace4 = nullptr;
    QLabel *labelSelectPrinter = nullptr, *labelPK_MK = nullptr, *label_inkload = nullptr,
           *labelEoverlap = nullptr;
};
