#pragma once
// The running bill of an IPD registration as the IPD entry window (ipdfrm, ipd/bill/ipd_entry_form.h)
// holds it: the header fields by their control names, the service, room, package and payment
// grids as rows of cells (numbered by the column names below: texts, and amounts in the rate and
// amount columns), the bill's working values, and the totals that follow from the grids, whose
// sums the grids keep as their rows change. Amounts are held as amounts from the box to the row;
// text only where a box or a cell shows them.
// ipd_bill_load.h fills it, ipd_bill_save.h writes it, and the window's grids are views over its
// rows (ipd_bill_grid_model.h). Nothing here touches a widget or the database, except
// updtnetpayable, which reads the round-off setting.

#include "data/amount.h"
#include "data/exact_sum.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <initializer_list>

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

// How a grid shows an amount cell: in the amount style ("1,500.00"), or as its plain number ("1500",
// "0"), as the stored room stays, a typed room rate and a room's service lines not yet counted show
// theirs.
enum class AmountShown : quint8 { AsAmount, AsNumber };

// An amount cell's content: the amount, and how the grid shows it.
struct GridAmount {
    Amount value;
    AmountShown shown = AmountShown::AsAmount;
    bool operator==(const GridAmount&) const = default;
};

// One row of a bill grid: a cell per column, each a text or, in an amount column, an amount (a
// GridAmount); a cell never written is blank. The grid says which columns hold amounts and refuses
// a text there.
class BillRow {
public:
    BillRow() = default;
    explicit BillRow(int columns) : cells_(columns) {}
    // A row of texts (an empty text is a blank cell).
    BillRow(const QStringList& texts);
    BillRow(std::initializer_list<QString> texts) : BillRow(QStringList(texts)) {}

    int size() const { return int(cells_.size()); }
    // The cell as the grid shows it: its text, or its amount in its style; empty when blank or
    // beyond the row.
    QString text(int column) const;
    // The amount the cell holds; 0 when it holds none (blank, a text, beyond the row).
    Amount amount(int column) const;
    // The cell holds an amount (not blank, not a text).
    bool holdsAmount(int column) const;
    // The cell is blank or holds an empty text.
    bool isEmpty(int column) const;
    void setText(int column, const QString& text);
    void setAmount(int column, Amount value, AmountShown shown = AmountShown::AsAmount);
    // The row's texts as shown, one per cell.
    QStringList texts() const;
    bool operator==(const BillRow&) const = default;

private:
    friend class BillGrid;
    QList<QVariant> cells_;
};

// The sums a grid keeps of its rows: of the service grid, amounts() the lines not with the room and
// roomAmounts() those with it, concession() their department-wise concession; of the room grid,
// amounts() the charges and concession() theirs; of the payment grid, amounts() the payments not
// cancelled. The amounts are added in paise; the concession, a percentage of each amount with any
// number of places, is kept exact and rounded once where the bill shows it. Each row's share is
// what the bill's totals add up for it (updtpaystat, updtdpwisecons).
struct RowShare {
    Amount amount;
    Amount roomAmount;
    double concession = 0;
};

// One grid: its headings (row 0 of the window's grid) and its rows (grid rows 1, 2, ...), each
// with one cell per heading. A row whose key cell is blank is an empty row; empty rows may stand
// between used ones. The rows change only through the calls below, which keep the grid's sums as
// they go: a cell the sums read changes its row's share, a row added or removed adds or takes off
// its own, so that the totals never walk the rows again. Amount columns hold amounts (or stay
// blank), never a text: the grid's display and the printed bill write their text.
class BillGrid {
public:
    // What a grid of its kind adds up for one row (nothing for an empty row).
    using RowShares = RowShare (*)(const BillRow& row);

    BillGrid() = default;
    // A grid whose amountColumns hold amounts and, with shares, keeps sums: shares gives a row's
    // share, which reads only the columns whose bits summedColumns sets.
    BillGrid(quint64 amountColumns, RowShares shares = nullptr, quint64 summedColumns = 0)
        : shares_(shares), summedColumns_(summedColumns), amountColumns_(amountColumns)
    {
    }

    QStringList headings;

    int columns() const { return int(headings.size()); }
    bool isAmountColumn(int column) const { return column >= 0 && column < 64 && (amountColumns_ >> column & 1) != 0; }
    const QList<BillRow>& rows() const { return rows_; }
    qsizetype rowCount() const { return rows_.size(); }
    // An empty row of the grid's width.
    BillRow emptyRow() const { return BillRow(columns()); }
    // The cell of rows()[row] as the grid shows it; empty outside the rows.
    QString cell(int row, int column) const;
    // The amount of an amount cell; 0 when it is blank or outside the rows.
    Amount amount(int row, int column) const;
    // Writes a text cell, adding empty rows up to row first. An amount column takes only an empty
    // text (the cell made blank): any other is an internal error.
    void setCell(int row, int column, const QString& text);
    // Writes an amount cell, adding empty rows up to row first; an internal error outside the
    // amount columns.
    void setAmount(int row, int column, Amount value, AmountShown shown = AmountShown::AsAmount);
    // Replaces a whole row, adding empty rows up to it first.
    void setRow(int row, const BillRow& cells);
    void appendRow(const BillRow& cells);
    void insertRow(int row, const BillRow& cells);
    void removeRow(int row);
    // Replaces every row.
    void setRows(const QList<BillRow>& rows);
    void appendEmptyRows(int count);
    // Removes every row.
    void clear() { setRows({}); }
    // Orders the rows (a stable sort); the sums stay as they are.
    template <typename Less> void sortRows(Less less) { std::stable_sort(rows_.begin(), rows_.end(), less); }
    // The kept sums (see RowShare); nothing for a grid that keeps none.
    Amount amounts() const { return amounts_; }
    Amount roomAmounts() const { return roomAmounts_; }
    double concession() const { return concession_.value(); }

private:
    // Adds the row's shares to the sums, or takes them off.
    void count(const BillRow& row, bool add);
    // An internal error for a text in an amount column of the row.
    void checkCells(const BillRow& row) const;

    RowShares shares_ = nullptr;
    quint64 summedColumns_ = 0;
    quint64 amountColumns_ = 0;
    QList<BillRow> rows_;
    Amount amounts_;
    Amount roomAmounts_;
    ExactSum concession_;
};

// The grids laid out with their headings and the empty rows the window starts with.
BillGrid serviceGrid();
BillGrid roomGrid();
BillGrid packageGrid();
BillGrid paymentGrid();

// Where the concession amount box's text comes from. Typed: the clerk's, kept as typed (Blank: a
// box left empty, which the next recount makes "0"); WorkedOut: a rule wrote the amount (the
// percentage, the concession details, the stored bill), shown in the amount style; MadeZero: a
// blank box made 0, shown "0".
enum class ConcessionShown : quint8 { Typed, Blank, WorkedOut, MadeZero };

// One registration on the IPD entry window.
struct IpdBill {
    QString Text1; // the registration number
    QDateTime tbdttime, tadmdttime, tdisdttime, topdttime, tbilldate, tpackdatefrom, tpackdateto;
    QString tpcode, tpname, Text2, sname, tcommbill, txtInsCompCode, tpolicyno, consauth, tcasetype, tpanel, tdept,
        Txtroomcat, Tdisease, Tccode, tcname, tpanelid, Tdiab, Tallergy, tpatstatus, thyp, tconscharge, lblconsname,
        tsurcharge, lblsurname, Tprocedure, twitness, Twaddress, Twrelation, twt, twtdis, tdiscussion, tdissumm, tdisby,
        tnodays, tbillno, tpackage, lblpackage, troomno, troomcharges;
    bool tdisch = false; // "Disc&harge" ticked

    // The bill summary of the discharge page. The concession percentage is a number of its own, with
    // the places typed (its box takes any); the concession amount is typed or worked out (see
    // concessionShown); the others are worked out from the grids and the payments.
    double tconsp = 0;
    Amount tconsa, tothser, troomfac, troomrent, ttotamt, tdptcons, tnetp, TPAID, tcrnote, trefamt, tbal,
        lblservicetaxamount;
    // What the concession box shows: the clerk's text as typed until a rule writes the amount.
    ConcessionShown concessionShown = ConcessionShown::Blank;

    // Working values.
    QString billTaxCategory;
    double billTaxablePercent = 0;
    Amount billServiceTaxAmount;
    Amount billTaxableAmount;
    int packageFreeDays = 0;
    Amount refundTotal;
    Amount creditTotal;
    Amount debitTotal;             // debit notes: no box of their own, they raise the balance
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
// Total Payable and Paid; then the department-wise concessions (their exact sum rounded to the
// paisa), a blank concession amount made 0, the net payable and the balance.
void updtpaystat(IpdBill& bill);
// The department-wise concession of the lines' percentages, then the net payable and the balance.
void updtdpwisecons(IpdBill& bill);
// The tax amount (taxable amount × percentage / 100, whole units) and the net payable (total −
// concession − department-wise concessions + tax), whole units with syrndoff Y, else two decimals;
// halves to the even neighbour.
void updtnetpayable(IpdBill& bill);
// Balance = net payable − paid − credit notes + refunds + debit notes.
void updtbalancecaption(IpdBill& bill);
// The concession amount's leave: a blank box becomes 0 (shown "0"), then the net payable and the
// balance.
void concessionAmountLeft(IpdBill& bill);
// The concession percentage's leave: a concession amount of 0, or any while the percentage
// follows the bill, becomes that percentage of Total Payable, rounded to the paisa as it is
// stored, then the net payable and the balance. False when the amount stays as it was.
bool concessionPercentLeft(IpdBill& bill);
// A concession given as a percentage follows the bill: its amount is that percentage of Total
// Payable, to the paisa, whenever the totals change, until the bill is saved final. A concession
// given as an amount (percentage 0) stays as typed.
void concessionFollowsBill(IpdBill& bill);

// What a rate or amount typed into the grid's cell is called when it is refused: "The " + the
// column's heading + " of " + the row's code ("The rate of SWAB", "The charges of R101").
QString typedAmountCaption(const BillGrid& grid, int row, int column, int codeColumn);

// True when the old-entry cell of the row holds "Y": a line loaded from the stored bill.
bool isOldEntry(const BillGrid& grid, int row, int oldEntryColumn);

} // namespace vitalora

Q_DECLARE_METATYPE(vitalora::GridAmount)
