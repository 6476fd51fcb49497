#pragma once
// The money door: the operations that change PAYMENT, BILLTR, CONSDETL, PAYADJUST and the money
// columns of BILLS. Each says what it does to money and builds it as a change, a list of row
// changes, which the apply step (billing/money_apply.h) checks and writes: the days, the amounts,
// the receipt numbers, the links between receipts and what names them, and the bounds of every
// registration touched, the same way for every operation. Each runs inside the caller's
// transaction (a savepoint of it, so that a refused operation leaves the caller's own work as it
// was) and opens the data layer's write permit for its statements only. An operation keeps what
// is its own: the rows it builds, the checks of what it is given, the message it shows. The rights
// of an act are the routine's above the door (core/money_acts.h): the door checks money, not who
// asks. Every value given for a column its table declares an amount is an Amount (data/amount.h),
// made by the caller by the rounding its rule names or read from typed text; the door converts
// only what comes without its type, an imported file's numbers, by the shared rounding. Refusals
// are raised as SaveRefused; other failures reach the caller.

#include "billing/money_apply.h"
#include "billing/payment_writer.h"
#include "data/record_writer.h"
#include "data/outcome_journal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vitalora {

class Connection;
class MoneyWritePermit;

// A registration's bill with its lines and receipt, as a registration window saves it.
struct RegistrationWrite {
    QString patno;
    bool newRegistration = true;
    RecordBuffer bill;             // its BILLS columns (inserted, or the stored row's updated; none: kept)
    QDateTime entryDate;           // the lines' and the receipt's own entry date
    QString replacedReceipt;       // the stored receipt whose lines the new lines replace
    QString replacedLineId;        // else the TRID of the stored line they replace (none: nothing replaced)
    // else, when set, every stored line of the registration (an OPD bill corrected)
    bool replacesEveryLine = false;
    QList<RecordBuffer> lines;     // BILLTR lines written
    std::optional<PaymentRow> receipt;
    bool newReceipt = true;
};

// A stored bill line corrected: its new columns (row) and date.
struct LineCorrection {
    QVariant rowId;   // the line's surrogate key
    QString patno;
    QDateTime date;   // the date it is saved with
    RecordBuffer row;
};

// What a visit cancellation did.
struct VisitCancellation {
    bool cancelled = false; // False: nothing was cancelled (no live charge line of the visit, or refused)
    QString refusal;        // why it was refused, for the clerk; empty when it was not
    QString refundNo;       // empty when nothing had been paid, so nothing is refunded
    Amount refunded;
};

// The document a payment row is, as its save names it (Transaction::setDocument): a receipt, a
// refund, a credit note, by its number, registration and amount.
SavedDocument paymentDocument(const PaymentRow& row);
// A new registration (BILLS row) by its number.
SavedDocument registrationDocument(const QString& patno);

class MoneyDoor {
public:
    // ---- Payments (money_door_payments.cpp) ----

    // A new PAYMENT row (receipt, advance, refund, credit or debit note, adjustment) written by the
    // payment writer: the amount, the entry date's bound and day close; then the bounds of its
    // registration. False when the accounts hook refused it (nothing written).
    static bool writePayment(PaymentRow& row, Connection* connection = nullptr);
    // The stored row of row.rectno changed to what row holds: its stored date's day close, the
    // refund link (no change of amount, date, registration or kind while a live refund names it),
    // the new date and amount as a new row's; then the bounds of the registration it leaves and the
    // one it joins.
    static bool changePayment(PaymentRow& row, Connection* connection = nullptr);
    // Deletes the payment rows of rectno: the stored date's day close; a receipt a live refund names
    // is refused; BILLS.paid of its registration; then its bounds. Nothing stored: nothing done.
    static void deletePayment(const QString& rectno, Connection* connection = nullptr);
    // A payment row as the payment master's columns give it (buffer), inserted or written over the
    // stored row of rectno: the amount and the entry date (bound and day close), the stored date's
    // day close and the refund link, BILLS.paid of the registrations it leaves and joins, then their
    // bounds.
    static void savePaymentRecord(RecordBuffer& buffer, bool insert, const QString& rectno,
                                  Connection* connection = nullptr);

    // ---- Registrations and lines (money_door_lines.cpp) ----

    // Writes a registration's bill, the lines that replace its stored ones and its receipt: the
    // entry date's bound and day close; the amounts in paise (a reversal keeps its sign); a
    // replaced receipt that a live refund names, or replaced lines among which a refund's reversal
    // or a cancelled visit's line, refused; the replaced lines' own day open; then the bounds of the
    // registration. False when the accounts hook refused the receipt.
    static bool writeRegistration(RegistrationWrite& w, Connection* connection = nullptr);
    // Replaces the lines of the registration's lab number (BILLTR.labno) by the lines given, every
    // one of them of that registration and lab number; the bill's totals worked out again.
    static void replaceLines(const QString& patno, const QString& labNo, QList<RecordBuffer>& lines,
                             Connection* connection = nullptr);
    // Corrects stored lines: each new date within the bound, the stored lines' earliest day and the
    // new earliest day open (two reads whatever the number of lines), amounts in paise, the bills'
    // totals worked out again; then the bounds of every registration touched (a line corrected
    // below what its credit notes credit is refused naming the credit note).
    static void correctLines(QList<LineCorrection>& lines, Connection* connection = nullptr);
    // Replaces an IPD bill's concession lines (CONSDETL, whose total becomes the bill's
    // concession): amounts in paise, never negative nor above the largest amount; the stored lines'
    // and the new lines' times within the date bound and their days open; then the bounds.
    static void replaceConcessionLines(const QString& patno, QList<RecordBuffer>& lines,
                                       Connection* connection = nullptr);

    // ---- Visits (money_door_visits.cpp) ----

    // Cancels the first live charge line of the OPD visit (status C, the user, now; a reversal of it
    // that a whole-receipt refund wrote goes with it), brings the bill's totals up to date and
    // refunds the overpayment the cancellation creates (RF, Dr, cash, a new RFD number): what the
    // one balance then shows overpaid, no more than the line's net and the money collected. The
    // line's own day must be open (held until the caller commits). Not cancelled when the visit has
    // no live charge line left.
    static VisitCancellation cancelVisit(const QString& patno, const QString& pcode, const QString& chargeCode,
                                         int visitNo, Connection* connection = nullptr);

    // ---- The checks, for callers that ask before they save ----

    // The refusal of a change to the stored receipt while a live refund names it: empty when no
    // live refund names it or when the change keeps its amount, date, registration and kind.
    static QString refundLinkRefusal(const QString& rectno, Amount amount, const QDateTime& date, const QString& patno,
                                     const QString& kind);

    // ---- Whole tables, registrations and labels (money_door_tables.cpp) ----

    // Whether the table (any case) is one of the money tables the door alone writes.
    static bool holdsMoney(const QString& table);

    // The money table (PAYMENT, BILLTR, CONSDETL, PAYADJUST or BILLS, any case) emptied: the
    // set-up wizard's new start after its backup, which judges no row (the apply step leaves it to
    // the wizard). The door tests no role: the wizard asks its act of the table of acts inside the
    // same transaction. A TransferLog row tells who emptied what. reason: what the log row names.
    static void emptyWholeTable(const QString& table, const QString& reason, Connection* connection = nullptr);

    // A money table's rows as a file holds them, against the table: the row changes that make the
    // table hold them. A stored row the file holds with the same values (dates to the second,
    // numbers as numbers, texts without trailing blanks; a missing value as the export writes it)
    // is left out. BILLS, PAYMENT and PAYADJUST rows are matched by their keys (one of other values
    // is updated in the columns that differ; a bill's totals, its columns of the Total role, are
    // not compared: they are worked out again); BILLTR and CONSDETL rows, which have no key of
    // their own, row by row by their money (every column but their labels and stamps), a stored
    // row of the same money with other labels or stamps updated in those. The rest of the stored
    // rows are removed and of the file's inserted. registrations: the registration each row change
    // touches, in the same order (a removal's stored one).
    struct TableDifference {
        QList<RowChange> rows;
        QStringList registrations;
        int unchanged = 0;
    };
    static TableDifference tableDifference(const QString& table, const QList<RecordBuffer>& rows,
                                           Connection& connection);
    // One table of a data import and the rows its file holds.
    struct FileTable {
        QString table;
        QList<RecordBuffer> rows;
    };
    // The money tables of a data import made to hold the rows of their files: their differences,
    // handed to the apply step as one change (so every row imported or removed is judged as any
    // save's: its dates bounded and outside a closed day, its amounts, its links; a row held
    // unchanged is not), the bills' totals and BILLS.paid of every registration changed worked out
    // again, and every registration judged against its bounds before and after. The import asks its
    // act of the table of acts inside the same transaction; a TransferLog row per table tells what was removed, written and kept. Refused, nothing is
    // imported and the refusal names the first three registrations or rows at fault.
    static void importTables(const QList<FileTable>& tables, const QString& reason, Connection* connection = nullptr);
    // The registrations Delete old records takes: OPD ones (kinds O and G) by their bdate, or
    // discharged IPD admissions by their admission, before end.
    enum class OldRegistrations { Opd, DischargedIpd };
    // What a removal of old registrations did.
    struct OldRegistrationsRemoved {
        int removed = 0; // removed whole
        int kept = 0;    // chosen, but holding money on or after end
    };
    // The old registrations of the kind dated before end (the first moment after the cut-off day)
    // removed whole: the bill, its lines, concession lines, payments, refunds and adjustments, and
    // their rows in the other tables named (by patno), then the registration. Only a registration
    // whose every line, payment, refund and adjustment has its own entry date before end is
    // removed (a placeholder or missing date counts as before; a refund or adjustment elsewhere
    // that names one of its receipts counts as its row; the bill's date is the one it is chosen
    // by); the others are kept whole. Logged; Delete old records asks its act of the table of acts
    // inside the same transaction.
    static OldRegistrationsRemoved removeWholeRegistrations(OldRegistrations which, const QDateTime& end,
                                                            const QString& reason,
                                                            const QStringList& alsoTables = {},
                                                            Connection* connection = nullptr);
    // A label column of the bill lines the selection picks rewritten (applyLineLabels): only a
    // column BILLTR declares a label (the item, room and package codes, the consultant, the
    // description, the purchase bill links), with no test of the close; any other is refused. Code
    // renames, maintenance commands, the item posting's links.
    static void relabelLines(const LineLabels& labels, Connection* connection = nullptr);
    // The totals of the registrations' bills counted again from their lines.
    static void recountBillTotals(const QStringList& patnos, Connection* connection = nullptr);
    // The same for every admission, discharged or not yet (the maintenance command).
    static void recountAdmissionTotals(bool discharged, Connection* connection = nullptr);

    // ---- Registrations and panels (money_door_registrations.cpp) ----

    // A registration's BILLS row written: a new one (isNew) or the stored one of patno changed.
    // The row's entry date (bdate): the bound and day close when new; a change of any of its money
    // (every column but its labels and stamps, the panel aside) the stored date's day close, and
    // the new date's when it moves. None of the bill's amounts (its columns of the Recount role)
    // is written here, nor on a stored row its kind, status, cancel or discharge marks. Then the
    // bounds of the registration (its panel decides who pays).
    static void writeRegistrationRow(const QString& patno, RecordBuffer& row, bool isNew,
                                  Connection* connection = nullptr);
    // A new registration written whole in one change: its BILLS row, as writeRegistrationRow
    // writes a new one (none of its amounts given; its entry date's bound and day close), and its
    // first lines (an admission's room and default services: each line's entry date as a new
    // row's, its rate and amount storable and not negative), the row and every line of patno; the
    // bill's totals and paid amount worked out from what is then stored, and its bounds.
    static void writeNewRegistration(const QString& patno, RecordBuffer& row, QList<RecordBuffer>& lines,
                                     Connection* connection = nullptr);
    // The panel of each registration changed (blank: none): a panel that exists; then the bounds
    // of every registration changed.
    static void changeRegistrationPanel(const QStringList& patnos, const QString& panel,
                                        Connection* connection = nullptr);
    // A panel adjustment written: its PAYADJUST header (number bno) and its credit rows, each a
    // credit adjustment ("CA") of the adjustment's number and date, with a storable amount; the
    // date's bound and day close. Then the bounds of every registration credited.
    static void writePanelAdjustment(const QString& bno, const QDateTime& date, RecordBuffer& header,
                                     QList<PaymentRow>& credits, Connection* connection = nullptr);
    // The panel adjustment bno removed with its credit rows: each credit's stored date's day
    // close; then the bounds of the registrations it credited. Gives the credits' voucher links.
    static QStringList removePanelAdjustment(const QString& bno, Connection* connection = nullptr);

    // ---- Stock lines (money_door_stock.cpp) ----

    // The stock lines (BILLTR rows of no registration) of the transaction kind tc and the bill
    // number, or with no bill number of the item code (and the account, when given), replaced by
    // the lines given: every line of
    // no registration, checked and written by the apply step. A registration's line is never
    // reached.
    struct StockLines {
        QString tc;
        QString billNo;
        QString icode;
        QString acode;
    };
    static void replaceStockLines(const StockLines& which, QList<RecordBuffer>& lines,
                                  Connection* connection = nullptr);

    // ---- Cancellations, refunds and receipt corrections (money_door_refunds.cpp) ----

    // Cancels the IPD admission patno: its open room stays end now, its lines and its bill are
    // zeroed and marked cancelled (typ C) with the reason and the bill's former amount
    // (orgbillamt). The stored days of the bill and of its lines must be open; then its bounds.
    // Gives the rooms whose stays it ended.
    static QStringList cancelAdmission(const QString& patno, const QString& reason, Connection* connection = nullptr);
    // Cancels the receipt: its lines and payment rows zeroed and marked cancelled with the reason;
    // with a registration (the patno of the receipt's first line) that registration's bill too
    // (status C, amounts 0) and its live refunds that name no receipt. Refused while a live refund
    // names the receipt (naming that refund), and when the day of the receipt, of one of its lines
    // or of such a refund is closed. BILLS.paid of every registration touched; then their bounds.
    // Gives the voucher links of the refunds it cancelled.
    static QStringList cancelReceipt(const QString& rectno, const QString& reason, const QString& registration,
                                     Connection* connection = nullptr);
    // Marks the payment rows of rectno cancelled, keeping their amount: refused while a live refund
    // names it and when its day is closed; BILLS.paid of its registrations; then their bounds.
    // Nothing stored: nothing done.
    static void cancelPayment(const QString& rectno, Connection* connection = nullptr);
    // Refunds the receipt whole at date under the refund number: its live lines written once more
    // with negative quantity and amount, and the refund (RF, cash, naming the receipt) of the
    // receipt's amount, no more than the money collected and, for a receipt with lines, than what
    // their reversal leaves overpaid. The date's bound and day close; a receipt that is no live
    // payment ("Receipt not found") or that a live refund names already is refused, and so is one
    // with nothing left to refund. The bill's totals; then its bounds. Gives the amount refunded.
    static Amount refundReceipt(const QString& rectno, const QDateTime& date, const QString& number,
                                Connection* connection = nullptr);
    // Cancels the refund and the receipt it names with the receipt's lines (the user, the reason,
    // amounts 0) and, with a registration, that registration's bill and its live refunds that
    // name no receipt. The days of the refund, the receipt and its lines must be open, and no other
    // live refund may name the receipt. BILLS.paid of every registration touched; then their
    // bounds. Gives the voucher links of the refunds cancelled with the registration.
    static QStringList cancelRefund(const QString& refund, const QString& receipt, const QString& registration,
                                    const QString& reason, Connection* connection = nullptr);
    // Deletes the receipt's payment rows and its lines; a receipt with lines takes the live refunds
    // of its registration that name no receipt with it (cancelled with the reason). Refused while a
    // live refund names the receipt and when the day of the receipt, of one of its lines or of such
    // a refund is closed. The totals of the registrations touched; then their bounds. Gives the
    // voucher links of the refunds it cancelled.
    static QStringList deleteReceipt(const QString& rectno, const QString& reason, Connection* connection = nullptr);

    // ---- Bills and their payments (money_door_bills.cpp) ----

    // A charge line added to the registration patno over the connection (a new OPD bill's line on
    // the patient's registration in the other hospital's database): the date's bound and day close
    // (the close this program keeps, as checkEntryDate reads it), the line's rate and amount
    // storable and not negative; then the bill's totals worked out again. A charge added lowers no
    // bound.
    static void addChargeLine(const QString& patno, RecordBuffer& line, const QDateTime& date, Connection& connection);

    // ---- IPD bills: lines, surgery, departments, discharge (money_door_ipd.cpp) ----

    // An IPD bill as its window saves it: the BILLS row (isNew: inserted, else the stored one of
    // patno updated) with its amounts, and every line of the registration replaced by the lines
    // given. The bill's amounts and each line's rate and amount in paise (a reversal keeps its
    // sign); a discharge's date within the bound and its day open, as the stored discharge's day
    // when the save changes it. The stored lines are read once and matched with the new ones: only
    // a line added, removed or changed in its money (code, date, quantity, rate, amount) needs its
    // day open, the earliest of them read against the close once; a running room stay that only
    // grows keeps its start, and a concession percentage is the bill's. A line a refund reversed or
    // a cancelled one is never removed. Then BILLS.paid and the bounds of the registration.
    static void writeIpdBill(const QString& patno, RecordBuffer& bill, bool isNew, QList<RecordBuffer>& lines,
                             Connection* connection = nullptr);
    // The lines of the registrations, all dated on the day, added (the department-wise entry): the
    // day's bound and close, every line of that day, the amounts in paise; then the totals and the
    // bounds of every registration written, in a fixed number of statements for any number.
    static void writeDepartmentLines(QList<RecordBuffer>& lines, const QDateTime& day,
                                     Connection* connection = nullptr);
    // One registration's lines of a department day, replacing its stored ones.
    struct DepartmentDayLines {
        QString patno;
        QList<RecordBuffer> lines;
    };
    // The department-wise day re-saved: the stored lines given by their keys (moved off another
    // registration) removed, and each registration's lines of the day whose service belongs to one
    // of the departments (codes of SERVICE.grp) replaced by its lines. The day's bound and close,
    // the removed lines' earliest day open and none of them a refund's reversal or a cancelled line
    // (one read each, whatever the number), amounts in paise; then the totals and bounds of every
    // registration written or left.
    static void rewriteDepartmentDay(const QDateTime& day, const QStringList& departments,
                                     const QVariantList& movedLines, QList<DepartmentDayLines>& registrations,
                                     Connection* connection = nullptr);
    // A surgery's bill lines (its groups 1 to 6) replaced by the lines given, every one of patno
    // and the surgery, dated on the surgery's day: as replaceLines.
    static void replaceSurgeryLines(const QString& surgeryCode, const QString& patno, QList<RecordBuffer>& lines,
                                    const QDateTime& date, Connection* connection = nullptr);
    // Every bill line of the surgery removed: their earliest day open, none of them reversed by a
    // refund; then the totals and bounds of the registrations that held them.
    static void removeSurgeryLines(const QString& surgeryCode, Connection* connection = nullptr);
    // An IPD registration removed: its bill and lines, and with withPayments its payments. The
    // earliest day of what is removed open (placeholder dates aside); then its bounds (payments
    // kept on no bill may not be credit notes above nothing).
    static void removeIpdRegistration(const QString& patno, bool withPayments, Connection* connection = nullptr);
    // The discharge of the bills of billno undone (its cancellation): each one's stored discharge
    // day, or its bill day, open; then their bounds.
    static void reopenDischarges(const QString& billno, Connection* connection = nullptr);

private:
    // The payment writer of every operation that writes a payment row: insert or update of the
    // rows of row.rectno (addPayment's rules), BILLS.paid of the registrations it touches. An
    // update checks the stored rows' days and the refund link. left: the registrations an update
    // moves the receipt away from. False when the accounts hook refused it. The caller's operation
    // checks the bounds.
    static bool storePayment(PaymentRow& row, bool insert, Connection& connection);
    // The same row added to the change instead, for an operation that writes it with others.
    static bool paymentChange(PaymentRow& row, bool insert, Connection& connection, MoneyChange& change);

    // One operation's scope: a savepoint of the caller's transaction (a transaction when it holds
    // none) and the write permit, under which its changes go through the apply step; finish()
    // commits. Leaving the scope without finish() rolls the operation back.
    class Operation {
    public:
        explicit Operation(Connection& connection);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        Connection& connection() const { return connection_; }
        void finish();

    private:
        Connection& connection_;
        struct Held;
        std::unique_ptr<Held> held_;
    };
    static std::unique_ptr<MoneyWritePermit> permitFor(Connection& connection);
};

}  // namespace vitalora
