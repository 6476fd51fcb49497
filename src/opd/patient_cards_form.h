#pragma once
// Three small modal windows of the OPD desk:
// - frminfo ("Form2"): the contact card of a registration (member regnum); "Close" or Esc.
// - frmPatientBillDetails, "Patient Previous Visit Details": a patient's particulars and visits
//   (member pcode); "&Exit" or Esc.
// - getpattype, "Ask for Patient Type": "&OPD Card " (pttype "O"), "&General" ("G"), category
//   buttons added with addbutton ("G" and optype), "&Exit" (fexit).
// What they show comes from opd/patient_cards.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frminfo : public QWidget {
    Q_OBJECT
public:
    explicit frminfo(QWidget* parent = nullptr);
    QString regnum;
    QLabel* lpatname;
    QLabel* lpatadd;
    QLabel* lpatcontact;
    QLabel* lconsname;
    QLabel* lconsadd;
    QLabel* lconscontact;
    QLabel* Image1;
    QPushButton* cmdClose;
    // Fills the card for regnum (and the photo when syipreqphoto is Y).
    void load();
    // Shows the stored photo of regnum from memory; no photo hides the frame.
    void LOAD_IMAGE();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class frmPatientBillDetails : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientBillDetails(QWidget* parent = nullptr);
    QString pcode;
    QLabel* lblCode;
    QLabel* lblName;
    QLabel* lbladdress;
    QLabel* lblPhone;
    QTableWidget* fg1;
    QPushButton* Command1;
    void load();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class getpattype : public QWidget {
    Q_OBJECT
public:
    explicit getpattype(QWidget* parent = nullptr);
    QString pttype;
    QString optype;
    bool fexit = false;
    bool SYOPCATG = false;
    qint16 indexbutton = 1;
    QPushButton* cmdOpd;
    QPushButton* cmdGeneral;
    QPushButton* cmdExit;
    // Hides "&OPD Card " when pttype is "G".
    void load();
    // A category button "&<name>" on the row of the fixed buttons, answering "G" and the code.
    void addbutton(const QString& code, const QString& name);

private:
    void choose(const QString& type);
    double nextLeft_ = 0;
};

// Registers frminfo (regnum), frmPatientBillDetails (pcode) and getpattype (pttype; read back:
// pttype, optype, fexit).
void registerPatientCardForms();

} // namespace vitalora
