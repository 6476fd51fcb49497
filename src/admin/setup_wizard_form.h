#pragma once
// frmVelaWizard, "Help Wizard": seven pages, one shown at a time (Frame1 to Frame7), with
// "Welcome to Vitalora Wizard" above them.
//   1 "Step 1 : Hospital Information": txthospname, txtadd1 to txtadd3, txtbedcount; cmdnext1;
//     lblwarning, on a database with bills or payments, names what Finish removes
//   2 "Step 2 :Choose Departments": the nine department check boxes (chkpathlogy ...), all ticked
//   3 "Step 3 :Enter Consultants Name": txtconsultant1 to txtconsultant5
//   4 "Step 4 :Choose Rooms ": three room names per room type (txtgeneral1..3, txtprivate1..3,
//     txtsemiprivate1..3, txtdeluxe1..3)
//   5 "Step 5 : Enter User Details": txtusername1 to 5, userpsw1 to 5 (masked), cmbuserrole1 to 5
//   6 "Step 6 :Enter Panel": txtpanel1 to txtpanel5
//   7 "Press Finish to complete the setup.": lblsummary (what Finish does, who logs in from then
//     on, which masters stay without rates), cmdfinish "Finish", cmdCancel "Cancel"
// cmdnext1 to cmdnext6 check their page (setup_wizard.h) and show the next; cmdback1 to cmdback6
// show the page before, every entry kept. Finish: refused to an ordinary user on a database with
// bills; asks before removing stored data (No is the default); then finishWizard, says it is done (the users and the
// rates again), and the window closes. A failure is said and the window stays open with what was
// typed.

#include "admin/setup_wizard.h"
#include "ui/widget_declarations.h"

#include <QList>
#include <QWidget>

namespace vitalora {

class frmVelaWizard : public QWidget {
    Q_OBJECT
public:
    explicit frmVelaWizard(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QList<QFrame*> frames;             // Frame1 to Frame7
    QList<QPushButton*> cmdnext;       // cmdnext1 to cmdnext6
    QList<QPushButton*> cmdback;       // cmdback1 to cmdback6
    QLineEdit *txthospname, *txtadd1, *txtadd2, *txtadd3, *txtbedcount;
    QList<QCheckBox*> departments;     // in the catalogue's order
    QList<QLineEdit*> txtconsultant;
    QList<QList<QLineEdit*>> rooms;    // per room type
    QList<QLineEdit*> txtusername;
    QList<QLineEdit*> userpsw;
    QList<QComboBox*> cmbuserrole;
    QList<QLineEdit*> txtpanel;
    QLabel* lblwarning; // what Finish removes of the hospital's work; hidden on a new database
    QLabel* lblsummary;
    QPushButton* cmdfinish;
    QPushButton* cmdCancel;

    // The page shown, 1 to 7.
    int currentPage() const;
    WizardEntries entries() const;

    void next(int page);
    void back(int page);
    void cancel();
    void finish();

private:
    void showPage(int page);
};

// Registers frmVelaWizard for opening by name.
void registerSetupWizardForm();

}  // namespace vitalora
