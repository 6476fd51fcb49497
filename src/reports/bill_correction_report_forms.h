#pragma once
// The report and settings windows of the IPD bill corrections:
//   frmPackPrint    "Package Printing": a registration's package break-up (ASKIPNO true) or one
//                   package's (false); "Pre&view", "Draft &Print", "E&xit"; F5 shows the footer
//                   lines. Rules in reports/package_breakup.h.
//   frmcancelbills  "Cancel Bills": the cancelled bill numbers by date or bill range, optionally of
//                   one user; the standard report PrintCanceledReport run from the window's inputs.
//   Form1           "Settings": a custom patient letter's header, footer and detail part (rich
//                   text) and margins; "Save", "Exit", F1 shows the help text.

#include "reports/package_breakup.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class ZevNum;

class frmPackPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmPackPrint(QWidget* parent = nullptr);

    bool ASKIPNO = true;
    void load();
    void showprev(bool prev);

    QGroupBox* Frame1;       // the registration
    QLineEdit* TIPNO;
    QGroupBox* Frame2;       // the package and its rate
    QLineEdit* Tpackprin;
    ZevNum* kvrate;
    QGroupBox* Frame3;       // "Footer"
    QLineEdit* foot1;
    QLineEdit* foot2;
    QLineEdit* foot3;
    QLineEdit* foot4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TIPNO_Validate();
    void Tpackprin_Validate();
    bool checking_ = false;
};

class frmcancelbills : public QWidget {
    Q_OBJECT
public:
    explicit frmcancelbills(QWidget* parent = nullptr);

    void printpending(bool preview);

    QRadioButton* Option1;   // "&Date Wise"
    QRadioButton* Option2;   // "&Bill Wise"
    QLabel* Label2;
    QLabel* Label3;
    QDateEdit* kvDate1;
    QDateEdit* kvDate2;
    QLineEdit* Text2;
    QLineEdit* TEXT3;
    QLineEdit* Text1;        // user
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMode();
    void checkUser();
    void checkBillNo(QLineEdit* box);
    bool checking_ = false;
};

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    QString code;
    QString helpString;

    void load();
    void save();
    void doenabled(bool en);

    QTabWidget* SSTab1;
    QTextEdit* HRTB1;
    QTextEdit* FRTB1;
    QTextEdit* DRTB1;
    QPushButton* CmdHeaderEdit;
    QPushButton* CmdFooteredit;
    QPushButton* CmdDetailedit;
    ZevNum* kvTmargin;
    ZevNum* kvBMargin;
    ZevNum* kvLmargin;
    QPushButton* CmdSave;
    QPushButton* CmdExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showRtf(QTextEdit* box, const QString& rtf);
    LetterSettings settings_;
};

// These three windows and the other windows of the IPD bill corrections (frmtranad,
// frmprvadjustment, frmupdbill, consdetails, dptbillform, frmeditexistingbill) by name.
void registerBillCorrectionForms();

}  // namespace vitalora
