/*
 * Deletes receipts, lists receipts and bills for picking, and corrects the service lines of a
 * receipt. For a correction, loadServiceLines reads the lines with their row keys, and
 * saveServiceLines finds each row again by that key, judges the change with serviceLineRefusal and
 * hands the accepted ones to MoneyDoor::correctLines. The refusal functions and deleteReceipt
 * answer with a text, where empty means no objection; saveServiceLines throws SaveRefused instead.
 * Deleting and saving each run in one transaction, and what they check is read inside it.
 */
#include "opd/receipt_corrections.h"

#include "billing/bill_checks.h"
#include "billing/cancellations.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/voucher_posting.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <QLocale>
#include <QSet>

namespace vitalora {

// Takes the patient from the payment's own pcode, without going through BILLS. The join is an
// inner one, so a payment whose pcode matches no patient is not listed.
SqlFragment deletableReceiptsQuery()
{
    return SqlFragment(QStringLiteral("select PAYMENT.rectno, PAYMENT.patno, PATIENT.name, PAYMENT.Bdate, PAYMENT.amt "
                                      "from PAYMENT join PATIENT on PAYMENT.pcode = PATIENT.code"));
}

// Answers an empty text when the receipt is deleted, else the reason for refusing. It shows no
// message itself, so the caller must show the text. Each refusal returns before the commit.
QString deleteReceipt(const QString& rectno)
{
    const QString receipt = rectno.trimmed();
    Connection& c = dbConnection();
    Transaction transaction(c);
    // The setting, the role and the menu item's right, as the menu asked them.
    if (const QString refusal = moneyActRefusal(MoneyAct::DeleteReceipt); !refusal.isEmpty())
        return refusal;
    // Under the receipt's claim, which its refund takes too.
    lockSeriesName(c, QStringLiteral("RECEIPT ") + receipt.toUpper());
    // Read under the claim and before the door removes the receipt: the number of the
    // registration, the amount, the date and the voucher link are all needed afterwards.
    Recordset row = openRecordset(
        SqlFragment(QStringLiteral("select patno, amt, linkno, bdate from PAYMENT where rectno = ?"), {receipt}));
    if (row.eof())
        return QStringLiteral("There is no receipt numbered ") + receipt;
    const QString patno = nullToText(row.value(QStringLiteral("patno"))).trimmed();
    const double amount = toNumber(row.value(QStringLiteral("amt")));
    const QDateTime date = toDateValue(row.value(QStringLiteral("bdate")));
    // The door refuses a receipt a live refund names and one of a closed day (a close recorded on
    // another workstation waits for this deletion, or refuses it); a receipt that takes its
    // registration's charges with it takes the refunds of its cancelled visits too.
    QStringList links{nullToText(row.value(QStringLiteral("linkno")))};
    try {
        // The door's links are added to the payment's own, so the loop below removes the vouchers
        // of both within the same transaction.
        links += MoneyDoor::deleteReceipt(receipt, QStringLiteral("Receipt deleted"));
    } catch (const SaveRefused& refused) {
        return refused.description();
    }
    for (const QString& link : std::as_const(links))
        deleteLinkedVoucher(link);
    // The trace of the deletion commits with it.
    addTransferLog(patno, patno, receipt, date, amount, QStringLiteral("Receipt deleted by ") + app().currentUser,
                   transfer_kind::ReceiptDeleted);
    transaction.commit();
    // Written only after the commit, so this log does not report a deletion that failed to commit.
    // The amount is given with two decimals, 1234.5 as 1234.50.
    writeLog(nullptr, 1,
             QStringLiteral("Receipt deleted by ") + app().currentUser + QStringLiteral(": ") + receipt +
                 QStringLiteral(" of registration ") + patno + QStringLiteral(", amount ") +
                 QString::number(amount, 'f', 2),
             true);
    return {};
}

// Reaches the patient through the registration's bill, unlike deletableReceiptsQuery, so a payment
// whose patno has no BILLS row is left out.
SqlFragment opdReceiptsQuery()
{
    return SqlFragment(QStringLiteral(
        "select PAYMENT.RECTNO, PAYMENT.PATNO, PATIENT.Name, PAYMENT.BDATE, PAYMENT.AMT, PAYMENT.PAYMODE, "
        "PAYMENT.CHQNO, PAYMENT.CHQDT, PAYMENT.BANKNAME from PAYMENT join BILLS on PAYMENT.patno = BILLS.patno "
        "join PATIENT on PATIENT.code = BILLS.pcode where PAYMENT.type in ('O', 'G')"));
}

SqlFragment opdBillsQuery()
{
    return SqlFragment(QStringLiteral("select BILLS.Patno, BILLS.Cardno, PATIENT.Name, BILLS.Pcode, BILLS.BDATE, "
                                      "BILLS.AMT from BILLS join PATIENT on PATIENT.code = BILLS.pcode "
                                      "where BILLS.typ = 'G'"));
}

// Looks in BILLTR rather than PAYMENT, since the service lines are what gets corrected: a payment
// without bill lines counts as not existing here.
QString receiptToModifyRefusal(const QString& rectno)
{
    QString number = rectno.trimmed();
    if (number.isEmpty() ||
        noRecordFound(QStringLiteral("S"), number, QStringLiteral("RECTNO"), QStringLiteral("BILLTR")))
        return QStringLiteral("RECEIPT DOES NOT EXISTS");
    return {};
}

QString registrationToModifyRefusal(const QString& patno)
{
    QString number = patno.trimmed();
    if (number.isEmpty() || noRecordFound(QStringLiteral("S"), number, QStringLiteral("patno"), QStringLiteral("BILLS"),
                                          SqlFragment(QStringLiteral(" (typ='O' or typ='G' ) "))))
        return QStringLiteral("REGN. NO. DOES NOT EXISTS");
    // Reads the type by number alone, without the condition used above, so the row this lookup
    // returns must itself be of type O or G.
    const QString kind = lookupField(QStringLiteral("patno"), number, QStringLiteral("BILLS"), QStringLiteral("typ"));
    if (kind != u"O" && kind != u"G")
        return QStringLiteral("please select OPD no ");
    return {};
}

// An unknown receipt gives an empty list. Each filter names null beside its comparison because SQL
// does not count null <> 'C' or null >= 0 as true; without that, lines with these columns unset
// would vanish. A line with quantity -1 is left out, one with 0 or null stays.
QList<ServiceLine> loadServiceLines(const QString& rctno)
{
    QList<ServiceLine> lines;
    // The receipt's own live services: a cancelled visit and the reversal a refund wrote are not
    // corrected.
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select %1, patno, bdate, icode, descr, qty, rate, consp, amt "
                                                 "from BILLTR where rectno = ? and (STATUS is null or STATUS <> 'C') "
                                                 "and (cancel is null or cancel <> 'Y') and (qty is null or qty >= 0) "
                                                 "order by %1")
                                      .arg(QString::fromLatin1(kSurrogateKey)),
                                  {rctno.trimmed()}));
    for (; !rs.eof(); rs.moveNext()) {
        ServiceLine line;
        // The key by which saveServiceLines finds the row again; it must stay with the line while
        // the window edits the other fields.
        line.rowId = rs.value(QString::fromLatin1(kSurrogateKey)).toLongLong();
        line.patno = nullToText(rs.value(QStringLiteral("patno"))).trimmed();
        line.date = toDateValue(rs.value(QStringLiteral("bdate")));
        line.icode = nullToText(rs.value(QStringLiteral("icode"))).trimmed();
        line.descr = nullToText(rs.value(QStringLiteral("descr"))).trimmed();
        line.qty = toNumber(rs.value(QStringLiteral("qty")));
        line.rate = Amount::of(rs.value(QStringLiteral("rate")));
        line.consp = toNumber(rs.value(QStringLiteral("consp")));
        line.amt = toNumber(rs.value(QStringLiteral("amt")));
        lines.append(line);
    }
    return lines;
}

// Answers no limits at all both for a user free of this act and for one without an O or G row in
// ModiRCT. Otherwise the row gives a date limit and a set of locks.
ServiceRestrictions serviceRestrictions()
{
    ServiceRestrictions r;
    if (moneyActFree(MoneyAct::ServiceRestrictions))
        return r;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select DAYSBACK, TOHIDE from ModiRCT where (TYP = 'O' or TYP = 'G') and USERNAME = ?"),
        {app().currentUser}));
    if (rs.eof())
        return r;
    // Counted back from today to the start of that day: with DAYSBACK 3 on the 10th, the limit is
    // the 7th at 00:00, and a line stored on the 6th at 23:59 falls before it.
    r.limitDate = QDate::currentDate().addDays(-qint64(toNumber(rs.value(QStringLiteral("DAYSBACK"))))).startOfDay();
    const QString words = nullToText(rs.value(QStringLiteral("TOHIDE")));
    for (const QString& word : words.split(u',')) {
        // The words are compared in capitals, so "serv qty" locks the quantity too; a word that
        // matches none of the four is passed over.
        const QString w = word.toUpper();
        if (w == u"SERV DATE")
            r.dateOff = true;
        else if (w == u"SERV QTY")
            r.qtyLocked = true;
        else if (w == u"SERV RATE")
            r.rateLocked = true;
        else if (w == u"SERV DISC")
            r.discLocked = true;
    }
    return r;
}

// The span runs both ways from the stored time and includes its ends. With the default of 1 day, a
// line of the 5th at 10:30 may move from the 4th at 10:30 to the 6th at 10:30.
QString serviceDateRefusal(const QDateTime& before, const QDateTime& after)
{
    // The setting is cut to whole days, so 1.5 counts as 1.
    const int days = int(toNumber(getTuning(QStringLiteral("SYMODIDATE"), QStringLiteral("1"))));
    const QDateTime low = before.addDays(-days);
    const QDateTime high = before.addDays(days);
    if (after >= low && after <= high)
        return {};
    const auto shown = [](const QDateTime& d) { return QLocale::c().toString(d, QStringLiteral("dd/MM/yyyy H:mm")); };
    return QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND ") + shown(low) + QStringLiteral(" OR ") + shown(high);
}

// Compares a line as stored with the line as edited and answers the first objection, empty when
// there is none. Amounts are judged first, then the locks, then the date. It reads no rows itself,
// so the caller must supply a freshly read stored line.
QString serviceLineRefusal(const ServiceLine& stored, const ServiceLine& line, const ServiceRestrictions& limits)
{
    const QString what = QStringLiteral(" of ") + stored.descr.trimmed();
    const bool signedLine = stored.qty < 0 || stored.amt < 0; // a reversal line keeps its sign
    // The allowance for a sign comes from the stored line, so typing a minus into an ordinary line
    // does not grant it.
    if (const QString wrong = line.rate.refusal(QStringLiteral("The rate") + what, signedLine); !wrong.isEmpty())
        return wrong;
    if (const QString wrong = Amount::refusalOf(line.amt, QStringLiteral("The amount") + what, signedLine);
        !wrong.isEmpty())
        return wrong;
    // Compared by the minute: 10:30:05 against 10:30:20 is no change, and a user with locked dates
    // can still save the line.
    const bool dateChanged = toMinute(line.date) != toMinute(stored.date);
    if ((limits.rateLocked && line.rate != stored.rate) ||
        (limits.qtyLocked && line.qty != stored.qty) || (limits.discLocked && line.consp != stored.consp))
        return QStringLiteral("You may not change the quantity, rate or concession") + what;
    // The limit is held against the stored date, not the new one: it protects old lines from being
    // moved, while serviceDateRefusal bounds how far a line may go.
    if (dateChanged && (limits.dateOff || (limits.limitDate.isValid() && stored.date < limits.limitDate)))
        return QStringLiteral("You may not change the date") + what;
    if (dateChanged)
        if (const QString wrong = serviceDateRefusal(stored.date, line.date); !wrong.isEmpty())
            return wrong;
    // The new date's bound and day close are the door's to check.
    return {};
}

// Saves all the lines or none: any refusal is thrown before the door is called, so a bad last line
// leaves the earlier ones unwritten too.
void saveServiceLines(const QList<ServiceLine>& lines)
{
    Transaction transaction;
    Connection& c = dbConnection();
    // Read again at saving, so the locks that count are those in force now, not those the window
    // was opened with.
    const ServiceRestrictions limits = serviceRestrictions();
    // A receipt given back whole keeps the lines its refund reversed.
    if (!lines.isEmpty()) {
        // The first line stands for the whole list, so the lines passed in must belong to one
        // receipt, as loadServiceLines returns them.
        Recordset line = openRecordset(SqlFragment(
            QStringLiteral("select rectno from BILLTR where %1 = ?").arg(QString::fromLatin1(kSurrogateKey)),
            {lines.first().rowId}));
        const QString receipt = line.eof() ? QString() : nullToText(line.value(0)).trimmed();
        if (const QString refund = receipt.isEmpty() ? QString() : liveRefundOfReceipt(receipt); !refund.isEmpty())
            throw SaveRefused(refundedReceiptRefusal(receipt, refund));
    }
    QList<LineCorrection> corrections;
    for (const ServiceLine& line : lines) {
        // The line as stored: the user's locks are checked against it here, whatever the window
        // let through; the door checks the days and the bounds.
        Recordset was =
            openRecordset(SqlFragment(QStringLiteral("select bdate, descr, qty, rate, consp, amt from BILLTR where ") +
                                          QString::fromLatin1(kSurrogateKey) + QStringLiteral(" = ?"),
                                      {line.rowId}),
                          adOpenStatic, adLockReadOnly, &c);
        if (!was.eof()) {
            // Filled with the same conversions as in loadServiceLines, so an untouched rate or
            // quantity compares equal and does not trip a lock.
            ServiceLine stored;
            stored.date = toDateValue(was.value(0));
            stored.descr = nullToText(was.value(1));
            stored.qty = toNumber(was.value(2));
            stored.rate = Amount::of(was.value(3));
            stored.consp = toNumber(was.value(4));
            stored.amt = toNumber(was.value(5));
            if (const QString refusal = serviceLineRefusal(stored, line, limits); !refusal.isEmpty())
                throw SaveRefused(refusal);
        }
        LineCorrection correction;
        correction.rowId = line.rowId;
        correction.patno = line.patno;
        correction.date = line.date;
        RecordBuffer& row = correction.row;
        addUpdateField(row, QStringLiteral("BDATE"), line.date);
        addUpdateField(row, QStringLiteral("DESCR"), line.descr);
        addUpdateField(row, QStringLiteral("QTY"), line.qty);
        addUpdateField(row, QStringLiteral("RATE"), line.rate);
        addUpdateField(row, QStringLiteral("CONSP"), line.consp);
        addUpdateField(row, QStringLiteral("AMT"), Amount::rounded(line.amt));
        // The concession is worked out from the line's amount and percentage, not taken from the
        // window: 250 at 10 gives 25.00. A half goes to the even digit, so 12.50 at 1 is 0.125 and
        // is stored as 0.12.
        addUpdateField(row, QStringLiteral("CONSA"), roundHalfEven(line.amt * line.consp / 100, 2));
        corrections.append(correction);
    }
    // One call for the whole list, on the connection the stored lines were read from.
    MoneyDoor::correctLines(corrections, &c);
    transaction.commit();
}

} // namespace vitalora
