/*
 * Spreads one patient payment over several OPD bills and later lists, reads back, prints or
 * cancels the result. opdBillsWithBalance finds the bills still owing; saveSplitReceipt then
 * writes one header in zq_patient_payment and one PAYMENT row for each bill paid, in a single
 * transaction. The header's code is the link between them: the list, the lines and the print all
 * join PAYMENT.spltrid to it. Cancelling works on the single receipts and not on the header.
 */
#include "opd/split_receipts.h"

#include "billing/cancellations.h"
#include "billing/payment_kinds.h"
#include "billing/payment_writer.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "opd/opd_range_print.h"
#include "opd/receipt_cancel.h"

namespace vitalora {

namespace {

// The caption is what the user picks and the code is what goes into the receipt's ptype.
// splitPaymentKinds and splitPaymentKindCode both read this one table, so a caption changed here
// stays matched to its code.
struct KindEntry {
    const char* caption;
    const char* code;
};
constexpr KindEntry kKinds[] = {{"Payment", "PA"},
                                {"Admission Advance", "BD"},
                                {"Bill Settlement", "FS"},
                                {"Pre Admission", "AD"},
                                {"Previous OutStandings", "PV"}};

QDateTime startOf(const QDate& day) { return localDateTime(day, QTime(0, 0)); }

// The sum of PAYMENT.amt of the bill's registration for one kind list, dated before the bound.
SqlFragment paidSum(int kind, const QDateTime& before, const char* alias)
{
    // The subquery refers to the outer alias b, so it works only inside a select that names BILLS
    // b. SUM over no rows is null, which is why the caller passes the result through toNumber. The
    // null test on cancel is needed because null <> 'Y' is not true in SQL and would drop those
    // payments. The alias is put into the text as it stands, so it must be a fixed name.
    SqlFragment sum(QStringLiteral("(select sum(p.amt) from PAYMENT p where p.patno = b.patno and p.ptype in "));
    sum += sqlInList(paymentKindCodes(kind, 0, true), false, false, QString(), true);
    sum += SqlFragment(QStringLiteral(" and (p.cancel is null or p.cancel <> 'Y') and p.bdate < ?) as ") +
                           QString::fromLatin1(alias),
                       {before});
    return sum;
}

// A whole-day range on a column: from fromDate 00:00 up to the start of the day after toDate.
SqlFragment dayRange(const QString& column, const QDate& fromDate, const QDate& toDate)
{
    // From 1 March to 3 March gives >= 1 March 00:00 and < 4 March 00:00, so a row stamped 3 March
    // 23:59 is still inside. The text begins with "and", so the query must already have a where
    // clause. The column goes in as text and must come from code, while the dates are bound.
    return SqlFragment(QStringLiteral(" and ") + column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?"),
                       {startOf(fromDate), startOf(toDate.addDays(1))});
}

} // namespace

// Headings and splitGridWidths go by position: a column added or moved here must be added or moved
// there too. "Panel" stands twice, and the first of the two has width 0, so a column cannot be
// found by its heading alone.
QStringList splitGridHeadings()
{
    return {QStringLiteral("Registration No"), QStringLiteral("Bill No"),         QStringLiteral("Date"),
            QStringLiteral("Panel"),           QStringLiteral("Panel"),           QStringLiteral("Bill Amount"),
            QStringLiteral("Balance"),         QStringLiteral("Select for Bill"), QStringLiteral("Paid Amount"),
            QStringLiteral("User")};
}

QList<int> splitGridWidths() { return {1500, 1500, 1500, 0, 1500, 1500, 1500, 500, 1500, 1500}; }

QStringList splitPaymentKinds()
{
    QStringList captions;
    for (const KindEntry& k : kKinds)
        captions << QString::fromLatin1(k.caption);
    return captions;
}

// The match is exact, including case and spaces. An empty or unknown caption falls back to PA, the
// code of the first kind.
QString splitPaymentKindCode(const QString& caption)
{
    for (const KindEntry& k : kKinds)
        if (caption == QLatin1String(k.caption))
            return QString::fromLatin1(k.code);
    return QStringLiteral("PA");
}

QMap<QString, QString> loadPanelNames()
{
    QMap<QString, QString> panels;
    // Keys are trimmed and in upper case, the same form getPanelName gives to the code it looks
    // for; change both together. If two rows share a key, the later one read replaces the earlier.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("Select code,name from Panel"))); !rs.eof();
         rs.moveNext())
        panels.insert(nullToText(rs.value(QStringLiteral("code"))).trimmed().toUpper(),
                      nullToText(rs.value(QStringLiteral("name"))));
    return panels;
}

QString getPanelName(const QMap<QString, QString>& panels, const QString& code)
{
    const auto found = panels.constFind(code.trimmed().toUpper());
    // An unknown code is shown as it came. A known one keeps the caller's spelling in brackets:
    // code "ab" with the name "General" gives "General(ab)".
    if (found == panels.constEnd())
        return code;
    return found->trimmed() + QStringLiteral("(") + code + QStringLiteral(")");
}

// toDate must be valid even when fromDate is not. Without fromDate the bills are not limited by
// date, but the payments counted against them still stop at the end of toDate.
QList<OpdBillBalance> opdBillsWithBalance(const QString& number, bool byCard, const QDate& fromDate,
                                          const QDate& toDate)
{
    // Payments after toDate are not counted, so the balance is the one at the end of that day: a
    // bill paid the day after still appears as owing.
    const QDateTime before = startOf(toDate.addDays(1));
    SqlFragment sql(QStringLiteral("select b.patno, b.billno, b.bdate, b.panel, b.amt, b.username, b.pcode, "));
    sql += paidSum(payment_kind::Payments, before, "Paid") + QStringLiteral(", ");
    sql += paidSum(payment_kind::Credits, before, "Credit") + QStringLiteral(", ");
    sql += paidSum(payment_kind::Refunds, before, "Refund") + QStringLiteral(", ");
    sql += paidSum(payment_kind::Debits, before, "Debitamt");
    // Only the column name varies in the text, chosen from two fixed ones; the number typed is
    // bound as a parameter.
    sql += SqlFragment(QStringLiteral(" from BILLS b where (b.typ = 'O' or b.typ = 'G') and ") +
                           (byCard ? QStringLiteral("b.Cardno") : QStringLiteral("b.pcode")) + QStringLiteral(" = ?"),
                       {number.trimmed()});
    if (fromDate.isValid())
        sql += dayRange(QStringLiteral("b.bdate"), fromDate, toDate);
    sql += QStringLiteral(" order by b.bdate, b.patno");

    QList<OpdBillBalance> bills;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        OpdBillBalance bill;
        const double amount = toNumber(rs.value(QStringLiteral("amt")));
        bill.amt = Amount::rounded(amount);
        // In paise: a bill paid in full in amounts with paise owes nothing, whatever the float sum left.
        bill.balance = Amount::rounded(amount - toNumber(rs.value(QStringLiteral("Paid"))) -
                                       toNumber(rs.value(QStringLiteral("Credit"))) +
                                       toNumber(rs.value(QStringLiteral("Refund"))) +
                                       toNumber(rs.value(QStringLiteral("Debitamt"))));
        // Payments and credits lower what is owed, refunds and debits raise it: a bill of 1000
        // with 600 paid, 100 credited and 50 refunded leaves 350. Bills settled exactly or
        // overpaid are skipped here, before the other fields are read.
        if (bill.balance <= Amount())
            continue;
        bill.patno = nullToText(rs.value(QStringLiteral("patno"))).trimmed();
        bill.billno = nullToText(rs.value(QStringLiteral("billno"))).trimmed();
        bill.bdate = rs.value(QStringLiteral("bdate")).toDateTime();
        bill.panel = nullToText(rs.value(QStringLiteral("panel"))).trimmed();
        bill.username = nullToText(rs.value(QStringLiteral("username"))).trimmed();
        bill.pcode = nullToText(rs.value(QStringLiteral("pcode"))).trimmed();
        bills.append(bill);
    }
    return bills;
}

// Throws when a receipt cannot be written, so a normal return means the whole payment went through
// or an earlier one was recognised. The undecided pointer may be null, and then no earlier save is
// asked about.
SplitSaveResult saveSplitReceipt(const SplitPayment& payment, UndecidedSave* undecided)
{
    SplitSaveResult result;
    if (undecided && undecided->pending()) {
        const QString code = undecided->number();
        // When the earlier save is accepted as the answer, its code is returned and nothing is
        // written. The receipts list is then empty and headerWritten is not set here, so the
        // caller must work from the code.
        if (undecided->askFirst()) {
            result.splitCode = code;
            return result;
        }
    }
    // Added up before the loop because the header, written with the first bill, already carries
    // the full amount.
    Amount total;
    for (const SplitPayment::Bill& bill : payment.bills)
        total += bill.paid;

    // The code, the header and every receipt stand or fall together: a split receipt with a
    // receipt missing would show a paid total that its receipts do not add up to.
    Transaction transaction;
    QString previous;
    result.splitCode = nextCounter(QStringLiteral("PPN"), previous).trimmed();
    // Describes the save by its header row: the table, the code and the total by which it can be
    // looked up afterwards. The amount must therefore be the same total that goes into the
    // header's amt.
    transaction.setDocument({.table = QStringLiteral("zq_patient_payment"),
                             .column = QStringLiteral("Code"),
                             .number = result.splitCode,
                             .what = QStringLiteral("split receipt"),
                             .amount = total.toDouble(),
                             .amountColumn = QStringLiteral("amt"),
                             .printedFrom = QStringLiteral("the split receipts list")});
    for (const SplitPayment::Bill& bill : payment.bills) {
        // The flag keeps this to one header however many bills there are: 300 on one bill and 200
        // on another give one header of 500 and two receipts. A total of zero writes no header.
        if (!result.headerWritten && total > Amount()) {
            RecordBuffer header;
            addUpdateField(header, QStringLiteral("Code"), result.splitCode);
            addUpdateField(header, QStringLiteral("pcode"), payment.patientCode.trimmed());
            addUpdateField(header, QStringLiteral("bdate"), serverDate());
            addUpdateField(header, QStringLiteral("amt"), total);
            updatedatatable(QStringLiteral("zq_patient_payment"), QStringLiteral("I"), header);
            result.headerWritten = true;
        }
        QString rectno = nextCounter(QStringLiteral("RCP"), previous).trimmed();
        // The number just drawn must not be in PAYMENT yet. Throwing here leaves before the
        // commit, so the header and the receipts already made for earlier bills do not stand
        // either.
        if (!noRecordFound(QStringLiteral("S"), rectno, QStringLiteral("RECTNO"), QStringLiteral("PAYMENT")))
            throw Error(err::StatementFailed,
                        QStringLiteral("SORRY NO NEW RECEIPT NO. CAN BE GENERATED.CURRENT Receipt IS ") + rectno +
                            QStringLiteral(" PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. Receipt is not "
                                           "saved."));
        PaymentRow row;
        row.patno = bill.patno.trimmed();
        row.date = serverDate();
        // The kind is read from the stored bill and not taken from the caller, so the receipt
        // agrees with the bill it pays.
        row.billKind =
            lookupField(QStringLiteral("patno"), row.patno, QStringLiteral("BILLS"), QStringLiteral("typ")).trimmed();
        row.rectno = rectno;
        row.amt = bill.paid;
        row.drcr = QStringLiteral("C");
        // The same default as splitPaymentKindCode: a payment without a kind is stored as PA.
        row.ptype = payment.ptype.isEmpty() ? QStringLiteral("PA") : payment.ptype;
        row.pcode = payment.patientCode.trimmed();
        row.paymode = payment.paymode;
        row.chqno = payment.chqno;
        row.chqdt = payment.chqdt;
        row.bankname = payment.bankname;
        row.narration = payment.narration;
        // Ties the receipt to its header. Without the code the receipt would still pay its bill
        // but would be absent from the split list, its lines and its print.
        row.splitCode = result.splitCode;
        // A false return must become an error: merely skipping the bill would commit a header
        // total larger than its receipts.
        if (!addPayment(row, true))
            throw Error(err::StatementFailed, QStringLiteral("Receipt ") + rectno +
                                                  QStringLiteral(" was refused by the accounts posting. Receipt is "
                                                                 "not saved."));
        result.receipts << rectno;
    }
    // The code passed here is the header's, the number that a later call's pending check works
    // with. Nothing may be written after this point, since the transaction has ended.
    UndecidedSave::commit(undecided, transaction, result.splitCode);
    return result;
}

SqlFragment splitReceiptListQuery(const QDate& fromDate, const QDate& toDate)
{
    // The join gives a row for each receipt, so distinct brings a split receipt back to one line.
    // The conditions on p also drop headers without a matching payment: a split receipt disappears
    // from the list once all its receipts are cancelled, but stays while one still counts.
    SqlFragment sql(QStringLiteral("select distinct h.code as Code, h.pcode as Pcode from zq_patient_payment h "
                                   "left outer join PAYMENT p on p.spltrid = h.code where p.ptype in "));
    sql += sqlInList(paymentKindCodes(payment_kind::Payments, 0, true), false, false, QString(), true);
    sql += QStringLiteral(" and (p.cancel is null or p.cancel <> 'Y')");
    // The range is on the header's date, not the receipts'. An invalid fromDate lists all dates,
    // and toDate is then not used.
    if (fromDate.isValid())
        sql += dayRange(QStringLiteral("h.bdate"), fromDate, toDate);
    return sql;
}

QList<SplitReceiptLine> splitReceiptLines(const QString& code)
{
    // Bill and patient are left joins, so a receipt whose bill or patient row is not found is
    // still returned, without those details. The bill's amount needs its own alias because PAYMENT
    // and BILLS both have a column amt and the values are read by name.
    const SqlFragment sql(
        QStringLiteral("select p.patno, p.amt, p.bdate, p.rectno, p.descr, h.pcode, b.amt as billamt, b.username, "
                       "b.panel, b.cardno, b.billno, t.name, t.age, t.sex from PAYMENT p "
                       "left outer join zq_patient_payment h on h.code = p.spltrid "
                       "left outer join BILLS b on b.patno = p.patno "
                       "left outer join PATIENT t on t.code = h.pcode "
                       "where h.code = ? order by p.rectno"),
        {code.trimmed()});
    QList<SplitReceiptLine> lines;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        SplitReceiptLine line;
        line.patno = nullToText(rs.value(QStringLiteral("patno"))).trimmed();
        line.rectno = nullToText(rs.value(QStringLiteral("rectno"))).trimmed();
        line.narration = nullToText(rs.value(QStringLiteral("descr")));
        line.pcode = nullToText(rs.value(QStringLiteral("pcode"))).trimmed();
        line.billno = nullToText(rs.value(QStringLiteral("billno"))).trimmed();
        line.username = nullToText(rs.value(QStringLiteral("username"))).trimmed();
        line.panel = nullToText(rs.value(QStringLiteral("panel"))).trimmed();
        line.cardno = nullToText(rs.value(QStringLiteral("cardno"))).trimmed();
        line.name = nullToText(rs.value(QStringLiteral("name"))).trimmed().toUpper();
        line.sex = nullToText(rs.value(QStringLiteral("sex"))).trimmed();
        line.age = toNumber(rs.value(QStringLiteral("age")));
        line.bdate = rs.value(QStringLiteral("bdate")).toDateTime();
        line.amt = Amount::of(rs.value(QStringLiteral("amt")));
        line.billAmount = Amount::of(rs.value(QStringLiteral("billamt")));
        lines.append(line);
    }
    return lines;
}

// There is no transaction around the loop, so some receipts can be cancelled while others are
// refused. The caller learns which by comparing the returned numbers, which are trimmed, with
// those it passed. Blank entries are skipped.
QStringList cancelSplitReceipt(const QStringList& receipts, const QString& reason)
{
    QStringList cancelled;
    for (const QString& rectno : receipts)
        if (!rectno.trimmed().isEmpty() && cancelReceipt(rectno, reason))
            cancelled << rectno.trimmed();
    return cancelled;
}

bool printSplitReceipt(const QString& code, bool byBill, bool preview)
{
    // Only the sort order depends on byBill: by registration first, so that the receipts of one
    // bill come together, or by receipt number alone.
    const SqlFragment sql(QStringLiteral("select p.patno, p.rectno from PAYMENT p "
                                         "left outer join zq_patient_payment h on h.code = p.spltrid "
                                         "where h.code = ? order by ") +
                              (byBill ? QStringLiteral("p.patno, p.rectno") : QStringLiteral("p.rectno")),
                          {code.trimmed()});
    QStringList registrations, receipts;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        registrations << nullToText(rs.value(QStringLiteral("patno"))).trimmed();
        receipts << nullToText(rs.value(QStringLiteral("rectno"))).trimmed();
    }
    // Both lists are filled row by row together, so testing one is enough for either way of
    // printing.
    if (receipts.isEmpty()) {
        msgBox(QStringLiteral("Enabled To Print"));
        return false;
    }
    if (byBill)
        printOpdBillRange(QString(), QString(), preview, QString(), QString(), true, false, false, &registrations);
    else
        printOpdReceipts(receipts, preview);
    // True says that there was something to print and it was handed on, not that paper came out.
    return true;
}

} // namespace vitalora
