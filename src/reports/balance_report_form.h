#pragma once
// frmrepbalance, "Balance Payment Report": the balances of OPD registrations and bills dated in a
// range and of IPD admissions discharged in it, with payments counted up to "As On". "Show" lists
// them (rows owed to the patient in yellow; with "Show Patient Wise" a grey "Total" row after each
// patient's run and a green "Grand Total"), "Cancel" returns to the selection, "Advance" opens the
// advanced selection, F5 the printed widths, the print frame prints the list; "Exit" and Escape
// close. The rules, the statement and the report definition are in reports/balance_report.h.
//
// balreport (no caption; title "Balance Payment Report") is the same form in the patient balance
// layout: one panel typed into txtpanel (Frame3: "All Patient", "Panel", "Regular"), no advanced
// selection, ten grid columns (rows owed to the patient in yellow), the print ordered by "Pat No."
// or "Bill Date" (Frame1, shown with the print frame once the lines are shown), widths len1 to len10
// under F5 (Frame2); debit notes are no part of its balances.

#include "reports/balance_report.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class ZevPrintFrame;

class frmrepbalance : public QWidget {
    Q_OBJECT
public:
    explicit frmrepbalance(BalanceReportLayout layout = BalanceReportLayout::BalancePayment,
                           QWidget* parent = nullptr);
    ~frmrepbalance() override;

    void load();
    void cmdshow_Click();
    void cmdcancel_Click();
    void printreport(const QList<qint16>& kinds);
    void balreport(int kind);
    // The selection as the controls hold it.
    BalanceSelection selection() const;
    const QList<BalanceRow>& shownRows() const { return rows_; }

    QDateEdit* fdate1;
    QDateEdit* tdate1;
    QDateEdit* kvdate1;
    QComboBox* PTYPE;
    QComboBox* PatTyp;
    QRadioButton* optall;
    QRadioButton* optreg;
    QRadioButton* optpanel;
    QRadioButton* optallpanel;
    QPushButton* cmdpanel;
    QPushButton* cmdAdvance;
    QPushButton* cmdshow;
    QPushButton* cmdcancel;
    QPushButton* Command2;
    QGroupBox* frameAdvanceOPDIPD;
    QRadioButton* optOPDAll;
    QRadioButton* optOPDCardAll;
    QRadioButton* optOPDGeneral;
    QRadioButton* optopdSplityAll;
    QRadioButton* optopdSplitySel;
    QPushButton* cmdSelectSpeciality;
    QRadioButton* optAllUser;
    QRadioButton* optSelUser;
    QPushButton* cmdSelectUser;
    QRadioButton* optIPDDepAll;
    QRadioButton* optIPDDepSel;
    QPushButton* cmdSelDep;
    QRadioButton* optIPDCaseAll;
    QRadioButton* optIPDCaseSel;
    QPushButton* cmdCaseSel;
    QRadioButton* optallpay;
    QRadioButton* optpayable;
    QRadioButton* optreceivable;
    QRadioButton* optallcons;
    QRadioButton* optselcons;
    QPushButton* cmdconsdel;
    QCheckBox* chkshowpcode;
    QPushButton* cmdHideAdvanced;
    QTableWidget* flexgrid;
    QGroupBox* widthPanel;
    QLineEdit* len[13];
    QLineEdit* kvoprec;
    QLineEdit* txtdb;
    ZevPrintFrame* PrintFrame1;
    // The patient balance layout's own: the panel code, the print order frame (Frame1) and its options.
    QLineEdit* txtpanel = nullptr;
    QGroupBox* orderFrame = nullptr;
    QRadioButton* ptno = nullptr;
    QRadioButton* bdate = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Leaving the panel option while it is chosen goes on to the panel box (the patient balance
    // layout) or the "Select Panel" button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The layout follows the window once it is at least its design size: the grid takes the width
    // and reaches down to the bottom panel, which stays at the foot.
    void followSize();
    // The columns up to Balance fit the grid's width where they can: the name gives way first.
    void fitColumns();
    void enableddisabled(bool on);
    void AdvanceCollectionEnabled();
    void DisableALL();
    void fillGrid(const QList<BalanceRow>& rows);
    void saveWidths();
    QStringList pick(const QString& table, const QString& keyField, const QString& listQuery,
                     const QString& orderField, const QString& orderChoices, const QString& caption,
                     const QString& placeholder, const QString& condition = {});

    void patientBalanceLayout();
    bool patientBalance() const { return layout_ == BalanceReportLayout::PatientBalance; }

    BalanceReportLayout layout_;
    QGroupBox* panelFrame_ = nullptr;
    QWidget* framebottoom = nullptr;   // the print frame and the F5 hint
    QStringList panelList_, consultantList_, departmentList_, specialityList_, userList_, caseTypeList_;
    BalanceWidths widths_;
    BalanceSelection shownSelection_;
    QList<BalanceRow> rows_;
};

// The patient balance report: the balance payment form in its patient balance layout.
class balreport : public frmrepbalance {
    Q_OBJECT
public:
    explicit balreport(QWidget* parent = nullptr) : frmrepbalance(BalanceReportLayout::PatientBalance, parent) {}
};

// Registers frmrepbalance and balreport by name.
void registerBalanceReportForm();

}  // namespace vitalora
