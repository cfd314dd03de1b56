#pragma once
// The dialog that asks for the gloss-optimizer quad file's channel, amount and coverage.

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QVBoxLayout;

class InputDialog_GO : public QDialog {
    Q_OBJECT
public:
    // `printer` names the model in the header line; `inks` are the channels offered, "LLK"
    // preselected where it is among them (the window then proposes its gloss channel).
    InputDialog_GO(const QString& printer, const QStringList& inks, QWidget* parent = nullptr);

    struct Values {
        QString channel;
        double amount = 0;
        QString coverage;
    };
    // What the fields hold; read after the dialog was accepted.
    Values get_values() const;

    QVBoxLayout* main_layout = nullptr;
    QFormLayout* form_layout = nullptr;
    QComboBox* first_input = nullptr;
    QDoubleSpinBox* second_input = nullptr;
    QComboBox* third_input = nullptr;
};
