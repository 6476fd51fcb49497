#pragma once
// frmPanelAdjust, "Panel Adjustment": one payment from a panel spread over the panel's bills as
// credits. The header (txtSNo, Creditdate, txtpanel, fromDate, ToDate, cmdshow, txtPMode, the
// cheque frame Frame1, TxtNarration, txtTotalBal), the bill grid fg1 (13 columns; F5 marks one
// row, F7 flips all, a typed key marks a row or edits its share in column 10) and two button bars:
// Frame3 "&Add", "&Back", "&Next", "&List", "E&xit", "&Delete" (browse mode) and Frame4 "&OK",
// "&Cancel" (entry mode); after "&OK" the window shows the adjustment as saved. Every column up to
// the share is in sight at the window's size. Rules and saves: panel_adjustment.h.

#include "panels/panel_adjustment.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmPanelAdjust : public QWidget {
    Q_OBJECT
public:
    explicit frmPanelAdjust(QWidget* parent = nullptr);

    // The grid's columns.
    enum Col { Date, PatNo, BillNo, Name, Amt, Paid, CrNote, Refund, Balance, Mark, Share, Type, Pcode, Columns };

    void LoadFg();
    void ShowReport(const QString& panel);
    void markPat(int row);
    void EditGrid(int key);
    void calPatBal(int row);
    void calTotalBalance();
    bool Savedata();
    void getData(const QString& bno);
    void MoveRecords(bool forward);
    void loaddata();
    void ResetCont(bool enabled);
    void WorkOnFrame(bool browse);

    // The adjustment as the header and the grid hold it.
    PanelAdjustment gathered() const;

    QLineEdit* txtSNo;
    QDateEdit* Creditdate;
    QLineEdit* txtpanel;
    QLabel* lblpanelname;
    QDateEdit* fromDate;
    QDateEdit* ToDate;
    QPushButton* cmdshow;
    QComboBox* txtPMode;
    QLabel* lblPmode;
    QGroupBox* Frame1;
    QLineEdit* txtChqNo;
    QDateEdit* chqDate;
    QLineEdit* txtBankName;
    QLineEdit* TxtNarration;
    QLineEdit* txtTotalBal;
    QTableWidget* fg1;
    QWidget* Frame3;
    QPushButton* cmdNew;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdList;
    QPushButton* cmdExit;
    QPushButton* cmdDelete;
    QWidget* Frame4;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addGridRow(const PanelBillRow& row);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // An amount cell (Amt to Balance, Share): the amount it holds, and the amount written with its
    // text as the grid shows it (a plain number; the share blank when unmarked by a key).
    Amount amountAt(int row, int column) const;
    void setAmountCell(int row, int column, Amount amount, const QString& text);
    void setAmountCell(int row, int column, Amount amount);
    // The marked shares added up.
    Amount shareTotal() const;
    // The share the clerk typed, read by the money rule; a refusal is told and keeps the cell open.
    bool readShare(const QModelIndex& index, const QVariant& typed);
    void showHeader(const PanelAdjustment& a);
    void shareEdited(int row, int column);
    void checkPanel();
    bool checkMode();
    void listAdjustments();
    void deleteShown();

    QStringList overBalanceAccepted_;
    bool checking_ = false;
};

void registerPanelAdjustmentForm();

}  // namespace vitalora
