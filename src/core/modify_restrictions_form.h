#pragma once
// frmmodify: which receipt fields users other than managers may not change, and how many days
// back they may change entries, for OPD or IPD receipts (frmtype). The opener sets the caption,
// Check1's caption and frmtype. The rules and the save are in core/modify_restrictions.h.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class frmmodify : public QDialog {
    Q_OBJECT
public:
    explicit frmmodify(QWidget* parent = nullptr);

    // "OPD" or "IPD", set before the form is shown.
    QString frmtype;

    QCheckBox* Check1;
    QCheckBox* Check2;
    QPushButton* Command1;
    QGroupBox* Frame1;
    QListWidget* lstuser;
    QLineEdit* TXTUSER;
    QGroupBox* Frame2;
    QListWidget* lstfld;
    QLineEdit* txtfld;
    QLineEdit* kvTextBox1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;

    // Fills lstuser with the users whose role is not manager.
    void LOADUSERS();
    // Fills lstfld with the fields that may be locked.
    void loadflds();

    // The buttons' work.
    void advancedSettings();
    void allUsersClicked(bool checked);
    // "&OK": saves when Check1 is ticked, says "DONE" and closes.
    void save();
    // "&Report": closes the form and shows the users of this kind with their hidden fields.
    void report();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldsChosen();
};

}  // namespace vitalora
