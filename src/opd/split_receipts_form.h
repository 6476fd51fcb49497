#pragma once
// frmaddbillopd, "Payment Against OPD No.": one payment against several OPD bills of a patient or
// OPD card. "Search" finds the patient, "Show" lists the bills with a balance (all, or within
// "Range"), the grid fg1 marks bills (Space, Enter, a click; Ctrl+A all, Ctrl+X none) and takes
// each marked bill's paid amount; "Payment Type", "Payment Mode" and its cheque details, F7 the
// narration. "Save" writes the split receipt, "Save & Print" saves and prints it ("Receipt" or
// "Bill"); "List" shows a saved one, which "Print" prints again and "Cancel Receipt" cancels with a
// reason. "Cancel" clears, "Exit" closes. The rules and the save are in opd/split_receipts.h.

#include "opd/split_receipts.h"
#include "ui/widget_declarations.h"

#include <QMap>
#include <QWidget>

namespace vitalora {

class frmaddbillopd : public QWidget {
    Q_OBJECT
public:
    explicit frmaddbillopd(QWidget* parent = nullptr);

    void load();

    QComboBox* cmbpatcard;
    QLabel* Label1;
    QLineEdit* txtipdno;
    QPushButton* cmdsearch;
    QPushButton* cmdList;
    QPushButton* cmdCancel;
    QLabel* lblName;
    QLabel* lblAge;
    QFrame* Picture2;
    QFrame* Picture3;
    QFrame* Frame1;
    QFrame* Frame4;
    QRadioButton* optall;
    QRadioButton* optRange;
    QGroupBox* frmrange;
    QDateEdit* kvfdate;
    QDateEdit* kvtdate;
    QPushButton* cmdshow;
    QPushButton* cmdcancelreceipr;
    QGroupBox* frmvancelreason;
    QLineEdit* Treason;
    QPushButton* cmdokcancelrecript;
    QPushButton* cmdbackcancelrecript;
    QTableWidget* fg1;
    QLabel* lbltotamt;
    QLabel* lblbillpaidamt;
    QComboBox* cmbPAytype;
    QLineEdit* ttyp;
    QGroupBox* Frmchq;
    QLabel* Label10;
    QLineEdit* tchqno;
    QDateEdit* tchqdt;
    QLineEdit* tbank;
    QPushButton* cmdBack;
    QRadioButton* optrec;
    QRadioButton* optbill;
    QPushButton* cmdsave;
    QPushButton* cmdpreview;
    QPushButton* cmdExit;

    // State the tests read.
    QString patientCode;
    Amount totalPaid;
    bool isNewReceipt = true;
    UndecidedSave undecided{QStringLiteral("zq_patient_payment")};   // a save whose outcome the server has not told yet
    QString splitCode;
    QString narration;

    void setfrmchdetails(const QString& mode);
    void isCheckBox(int row);
    void cmdsearch_Click();
    void cmdshow_Click();
    void cmdsave_Click();
    void cmdList_Click();
    void cmdpreview_Click();
    void cmdcancelreceipr_Click();
    void cmdokcancelrecript_Click();
    void cmdbackcancelrecript_Click();
    void cmdCancel_Click();
    void ttyp_Validate();
    void loadSplitReceipt(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupBillGrid();
    void clearForNewReceipt();
    void clearPatient();
    void showTotals(bool marksOnly);
    void checkPaidAgainstBalance(int row);
    void setNumberCaption();
    void enableEntry(bool on);
    void enableBillActions(bool on);
    bool saveSplit();
    void markAll(bool on);
    int dataRows() const;
    bool isMarked(int row) const;
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // A bill amount or balance cell: the amount it holds beside the text it shows (0 when none).
    Amount amountIn(int row, int column) const;
    void setAmountCell(int row, int column, Amount amount);
    QDate fromDate() const;
    QDate toDate() const;

    QMap<QString, QString> panelList;
    bool filling_ = false;
};

void registerSplitReceiptForms();

} // namespace vitalora
