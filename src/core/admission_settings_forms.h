#pragma once
// The admission document settings, opened from the IPD registration and admission-form windows.
//
// frmsettingadmission, "Admission Form Settings": how the admission form prints (optprint_0
// "Standard Windows Settings" / optprint_1 " Draft Setting", stored in syswinprint as "1"/"2"),
// whether it shows the time, the operator code and the run date (chkTime, chkOperator,
// chkRunDate: "1"/"2"), and the guardian heading (txtGuardian, gaurdaas). Each option enables its
// layout editor button: cmdWindows opens the IPD bill print settings (frmIPDBillSttings) modally,
// cmdDraft the print-template editor (frmbillset), both for the document code the opener set.
// "Save" (cmdSave) writes the five settings together, says "Data Saved" and stays open; "E&xit"
// (cmdExit) closes.
//
// frmadmissiontuning, "Admission Tuning": the default religion and nationality of new IPD
// registrations (txtReligion, txtNation, tagged defreligion and defnation). "&OK" (cmdOk) saves
// both, rebuilds the cache, says "Entries Saved" and closes; "&Cancel" (cmdCancel) closes.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmsettingadmission : public QWidget {
    Q_OBJECT
public:
    explicit frmsettingadmission(QWidget* parent = nullptr);

    // The document whose layouts the editor buttons open; set before the window is shown.
    QString code;

    QRadioButton* optprint_0;
    QRadioButton* optprint_1;
    QCheckBox* chkTime;
    QCheckBox* chkOperator;
    QCheckBox* chkRunDate;
    QLineEdit* txtGuardian;
    QPushButton* cmdWindows;
    QPushButton* cmdDraft;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

    void save();
    void closeForm();

private:
    void load();
    void optionChosen();
};

class frmadmissiontuning : public QWidget {
    Q_OBJECT
public:
    explicit frmadmissiontuning(QWidget* parent = nullptr);

    QLineEdit* txtReligion;
    QLineEdit* txtNation;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void save();
    void closeForm();

};

}  // namespace vitalora
