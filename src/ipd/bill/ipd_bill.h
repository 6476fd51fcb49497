#pragma once
// The running bill of an IPD registration as the IPD entry window (ipdfrm, ipd/bill/ipd_entry_form.h)
// holds it: the header fields by their control names, the service, room, package and payment
// grids as rows of text cells (numbered by the column names below), the bill's working values, and
// the totals that follow from the grids, whose sums the grids keep as their rows change.
// ipd_bill_load.h fills it, ipd_bill_save.h writes it, and the window's grids are views over its
// rows (ipd_bill_grid_model.h). Nothing here touches a widget or the database, except
// updtnetpayable, which reads the round-off setting.

#include "data/exact_sum.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>

namespace vitalora {

// Columns of the service grid (MSHFlexGrid1).
namespace service_col {
enum : int {
    Date,
    Service,
    Rate,
    Qty,
    Amount,
    Name,
    Discount,
    InRoom,
    FromDate,
    ToDate,
    ConsCode,
    ConsName,
    Package,
    RefNo,
    DailySno,
    OldEntry,
    UserName,
    TabVal,
    SurgeryCode,
    DocType,
    LabNo,
    TransId,
    Count
};
}
// Columns of the room grid (MSHFlexGridRoom).
namespace room_col {
enum : int {
    RoomNo,
    Date,
    Vacant,
    Days,
    Rate,
    Discount,
    Charges,
    Package,
    PackStart,
    PackEnd,
    OldEntry,
    User,
    Consultant,
    Count
};
}
// Columns of the package grid (MSHFlexGridPAckAGE).
namespace package_col {
enum : int { Package, Name, DateFrom, DateTo, OldEntry, Consultant, Count };
}
// Columns of the payment grid (MSHFlexGridPay).
namespace payment_col {
// Cancelled: "Y" on a cancelled receipt, which stays listed and counts in no total.
enum : int { Date, ReceiptNo, Amount, Paymode, Chqno, Chqdt, Bank, Cancelled, Count };
}

// The date-time texts of the grids: "dd/MMM/yyyy HH:mm" with English month names.
QString gridDateTime(const QDateTime& value);
// The same of a day and a time of day (no local date-time made of them).
QString gridDateTime(const QDate& day, const QTime& time);
// The same with the hour without a leading zero ("dd/MMM/yyyy H:mm").
QString gridDateTimeShort(const QDateTime& value);
// The day at midnight, "dd/MMM/yyyy 00:00".
QString gridDay(const QDateTime& value);

// The sums a grid keeps of its rows (BillGrid::sum): of the service grid, Amounts the lines not
// with the room, RoomAmounts those with it, Concession their department-wise concession; of the
// room grid, Amounts the charges and Concession theirs; of the payment grid, Amounts the payments
// not cancelled. Each row's share is what the bill's totals add up for it (updtpaystat,
// updtdpwisecons).
namespace grid_sum {
enum : int { Amounts, RoomAmounts, Concession, Count };
}

// One grid: its headings (row 0 of the window's grid) and its rows (grid rows 1, 2, ...), each
// with one cell per heading. A row whose key cell is blank is an empty row; empty rows may stand
// between used ones. The rows change only through the calls below, which keep the grid's sums as
// they go: a cell the sums read changes its row's share, a row added or removed adds or takes off
// its own, so that the totals never walk the rows again.
struct BillGrid {
    // What a grid of its kind adds up for one row (zero for an empty row).
    using RowShares = std::array<double, grid_sum::Count> (*)(const QStringList& row);

    BillGrid() = default;
    // A grid that keeps sums: shares gives a row's share, which reads only the columns whose bits
    // summedColumns sets.
    BillGrid(RowShares shares, quint64 summedColumns) : shares_(shares), summedColumns_(summedColumns) {}

    QStringList headings;

    int columns() const { return int(headings.size()); }
    const QList<QStringList>& rows() const { return rows_; }
    qsizetype rowCount() const { return rows_.size(); }
    // The cell of rows()[row]; empty outside the rows.
    QString cell(int row, int column) const;
    // Writes the cell, adding empty rows up to row first.
    void setCell(int row, int column, const QString& text);
    // Replaces a whole row, adding empty rows up to it first.
    void setRow(int row, const QStringList& cells);
    void appendRow(const QStringList& cells);
    void insertRow(int row, const QStringList& cells);
    void removeRow(int row);
    // Replaces every row.
    void setRows(const QList<QStringList>& rows);
    void appendEmptyRows(int count);
    // Removes every row.
    void clear() { setRows({}); }
    // Orders the rows (a stable sort); the sums stay as they are.
    template <typename Less> void sortRows(Less less) { std::stable_sort(rows_.begin(), rows_.end(), less); }
    // The kept sum of one of the grid's figures (grid_sum); 0 for a grid that keeps none.
    double sum(int figure) const { return sums_[figure].value(); }

private:
    // Adds the row's shares to the sums, or takes them off.
    void count(const QStringList& row, bool add);

    RowShares shares_ = nullptr;
    quint64 summedColumns_ = 0;
    QList<QStringList> rows_;
    std::array<ExactSum, grid_sum::Count> sums_;
};

// The grids laid out with their headings and the empty rows the window starts with.
BillGrid serviceGrid();
BillGrid roomGrid();
BillGrid packageGrid();
BillGrid paymentGrid();

// One registration on the IPD entry window.
struct IpdBill {
    QString Text1; // the registration number
    QDateTime tbdttime, tadmdttime, tdisdttime, topdttime, tbilldate, tpackdatefrom, tpackdateto;
    QString tpcode, tpname, Text2, sname, tcommbill, txtInsCompCode, tpolicyno, consauth, tcasetype, tpanel, tdept,
        Txtroomcat, Tdisease, Tccode, tcname, tpanelid, Tdiab, Tallergy, tpatstatus, thyp, tconscharge, lblconsname,
        tsurcharge, lblsurname, Tprocedure, twitness, Twaddress, Twrelation, twt, twtdis, tdiscussion, tdissumm, tdisby,
        tnodays, tbillno, tpackage, lblpackage, troomno, troomcharges;
    bool tdisch = false; // "Disc&harge" ticked

    // The bill summary as shown: amounts in the two-decimal amount style.
    QString tconsp, tconsa, tothser, troomfac, troomrent, ttotamt, tdptcons, tnetp, TPAID, tcrnote, trefamt, tbal,
        lblservicetaxamount;

    // Working values.
    QString billTaxCategory;
    double billTaxablePercent = 0;
    double billServiceTaxAmount = 0;
    double billTaxableAmount = 0;
    int packageFreeDays = 0;
    double refundTotal = 0;
    double creditTotal = 0;
    double debitTotal = 0;    // debit notes: no box of their own, they raise the balance
    QString targetLinkNo;          // BILLS.TARGLINKNO once a save has set it
    bool canEditDischarged = true; // false: a discharged registration this user may not change
    QString markHolder;            // the user name this window's edit mark carries; empty: none
    QString markToken;             // the token of this window's edit mark; empty: none
    bool finalBill = false;        // BILLS.finalize is Y: the concession amount stays as saved

    BillGrid services = serviceGrid();
    BillGrid rooms = roomGrid();
    BillGrid packages = packageGrid();
    BillGrid payments = paymentGrid();
};

// The totals from the grids (updtpaystat): Other Services, Room Facilities, Total Room Charges,
// Total Payable and Paid; then the department-wise concessions, a blank concession amount made
// "0", the net payable and the balance.
void updtpaystat(IpdBill& bill);
// The department-wise concession of the lines' percentages, then the net payable and the balance.
void updtdpwisecons(IpdBill& bill);
// The tax amount (taxable amount × percentage / 100, whole units) and the net payable (total −
// concession − department-wise concessions + tax), whole units with syrndoff Y, else two decimals;
// halves to the even neighbour.
void updtnetpayable(IpdBill& bill);
// Balance = net payable − paid − credit notes + refunds + debit notes.
void updtbalancecaption(IpdBill& bill);
// The concession amount's leave: blank becomes "0", then the net payable and the balance.
void concessionAmountLeft(IpdBill& bill);
// A concession given as a percentage follows the bill: its amount is that percentage of Total
// Payable, to the paisa, whenever the totals change, until the bill is saved final. A concession
// given as an amount (percentage 0) stays as typed.
void concessionFollowsBill(IpdBill& bill);

// True when the old-entry cell of the row holds "Y": a line loaded from the stored bill.
bool isOldEntry(const BillGrid& grid, int row, int oldEntryColumn);

} // namespace vitalora
