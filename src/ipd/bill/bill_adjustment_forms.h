#pragma once
// The windows that correct an IPD bill after the fact; their rules and saves are in
// ipd/bill/bill_adjustments.h.
//   frmtranad         "Transfer IPD Advance to Booking Advance": "Receipt No.", "Reason", F5 shows
//                     the booking-advance service code; "&Transfer to Booking Advance", "E&xit".
//   frmprvadjustment  "Previous Adjustments": an earlier OPD receipt credited to an IPD
//                     registration as a BK voucher; "&Ok" saves and hides, "&Back" abandons and
//                     gives a drawn voucher number back.
//   frmupdbill        "Update Bill No.": "Change Billno" or "Cancel Bill" (with "Cancel
//                     Discharge"); "&Change" / "&Cancel Bill", "E&xit".
//   consdetails       "Concession Details": the registration's concession lines in a grid;
//                     "&Ok" saves and hands the total back in Label2, "&Cancel" leaves them.

#include "ipd/bill/bill_adjustments.h"
#include "data/amount.h"
#include "ui/widget_declarations.h"

#include <QDateTime>
#include <QWidget>

namespace vitalora {

class GridCellEditor;
class ZevNum;

class frmtranad : public QWidget {
    Q_OBJECT
public:
    explicit frmtranad(QWidget* parent = nullptr);

    // The receipt box's check; false when the focus stays in the box.
    bool trcptno_Validate();
    void txtservcode_Validate();
    void Command1_Click();

    QLineEdit* trcptno;
    QLabel* lbldetails;
    QLineEdit* txtreason;
    QGroupBox* Frame3;       // "Settings"
    QLineEdit* txtservcode;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QDateTime receiptDate;
    QString patientName;
    bool checking_ = false;
};

class frmprvadjustment : public QWidget {
    Q_OBJECT
public:
    explicit frmprvadjustment(QWidget* parent = nullptr);

    QString billno;
    bool newentry = true;
    QString patno;
    QString pcode;
    Amount ttamt;   // the amount the opener proposes
    bool quit = true;
    QString wherecl;
    QString PTYPE, typex;

    void load();
    void oldentry();
    bool savepayment();
    void tprvrectno_Validate();

    QLineEdit* tpatno;
    QLineEdit* trcpt;
    QLineEdit* tprvrectno;
    QDateTimeEdit* tpaydt;
    ZevNum* tamt;
    QLineEdit* tdescr;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void tpatno_Validate();
    bool trcpt_Validate();
    void giveVoucherBack();
    QString advanceDepartment;
    QString previousCounterValue;
    QString drawnVoucherNo;
    bool checking_ = false;
    bool givenBack_ = false;
};

class frmupdbill : public QWidget {
    Q_OBJECT
public:
    explicit frmupdbill(QWidget* parent = nullptr);

    void Text1_Validate();
    void Command1_Click();

    QRadioButton* Option1;
    QRadioButton* Option2;
    QLineEdit* Text1;
    QLabel* Label3;          // "New Bill No."
    QLineEdit* Text2;
    QLabel* lblreason;
    QLineEdit* txtreason;
    QPushButton* Command1;
    QPushButton* Command2;
    QCheckBox* Check1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMode();
    bool checking_ = false;
};

class consdetails : public QWidget {
    Q_OBJECT
public:
    explicit consdetails(QWidget* parent = nullptr);

    QString ipdno;
    bool quit = false;
    bool answered = false;   // left by "&Ok", "&Cancel" or Escape (not by the close box)

    void load();
    void mshflexgridload();
    void updtamt();
    QList<ConcessionLine> lines() const;

    QTableWidget* MSHFlexGrid1;
    QLabel* Label2;
    QPushButton* okbt;
    QPushButton* cancbt;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    GridCellEditor* editing_;
};

// The four windows by name.
void registerBillAdjustmentForms();

}  // namespace vitalora
