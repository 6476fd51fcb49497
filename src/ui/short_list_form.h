#pragma once
// frmShortList: the condition prompt of the multiple-select picker's group selection. The user
// picks a field of the rows (txtfld), an operator (txoperator: "=", "<", "<=", ">=", or any typed
// text) and a value (txval). "&Ok" clears quit and hides the prompt; "&Back", Escape and the close
// box leave quit True. The opener reads quit and the three texts, then deletes the prompt.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class Recordset;

class frmShortList : public QDialog {
    Q_OBJECT
public:
    explicit frmShortList(QWidget* parent = nullptr);

    // Set by the opener before the prompt is shown: the rows whose field names are offered.
    Recordset* rsdata = nullptr;
    // Read back: True unless the prompt was left with "&Ok".
    bool quit = true;

    QComboBox* txtfld;
    QComboBox* txoperator;
    QLineEdit* txval;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();

    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;
    bool loaded_ = false;
};

}  // namespace vitalora
