#pragma once
// frmDateDelete, the date dialog of the old-record deletions: a prompt (member cap, "Date Before"
// when not set), the date box kvdate1 (today to start with), "&OK" (Command1), which hides the
// dialog with the date chosen, and "&Cancel" (Command2) or Escape, which leave it without one.
// The caller sets formcap as its caption and reads kvdate1's date and ok after it closes.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class frmDateDelete : public QDialog {
    Q_OBJECT
public:
    explicit frmDateDelete(const QString& cap = {}, const QString& formcap = {}, QWidget* parent = nullptr);

    QLabel* Label1;
    QDateEdit* kvdate1;
    QPushButton* Command1;
    QPushButton* Command2;

    bool ok = false;   // out: the date was chosen with OK
};

// Registers frmDateDelete (members cap and formcap; answers kvdate1 as a QDate and ok) and the
// administration procedures of the main window (admin_procedures.h), and the administration
// windows of admin_tools_forms.h.
void registerAdminForms();

}  // namespace vitalora
