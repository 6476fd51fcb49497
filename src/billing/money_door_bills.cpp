/*
 * Builds payment rows for the apply step, names the documents a save writes, and adds a charge
 * line to a registration over a given connection. A payment passes through paymentChange, which
 * settles its link number, posts its voucher and appends one row change. storePayment applies that
 * change at once; an operation that writes the payment with other rows calls paymentChange itself
 * and applies them together. Neither opens a scope, so the caller must already hold an Operation,
 * whereas addChargeLine opens and finishes its own.
 */
#include "billing/money_door.h"
#include "billing/money_door_checks.h"

#include "billing/money_apply.h"

#include "billing/bill_amount.h"
#include "billing/bill_totals.h"
#include "billing/money_guards.h"
#include "billing/payment_sums.h"
#include "billing/voucher_posting.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"

namespace vitalora {

using money_door_checks::columnValue;
using money_door_checks::setColumnValue;

namespace {

const QDateTime kCashChequeDate(QDate(1900, 1, 1), QTime(0, 0));

} // namespace

// ---- The payment writer ----

SavedDocument paymentDocument(const PaymentRow& row)
{
    const QString kind = row.ptype.trimmed().toUpper();
    // The kind is tested before the side: a CN row with drcr D is a credit note, and only a row
    // that is neither RF nor CN becomes a payment entry through its D.
    const QString what = kind == u"RF"                     ? QStringLiteral("refund")
                         : kind == u"CN"                   ? QStringLiteral("credit note")
                         : row.drcr.trimmed().toUpper() == u"D" ? QStringLiteral("payment entry")
                                                               : QStringLiteral("receipt");
    return SavedDocument{.table = QStringLiteral("PAYMENT"),
                         .column = QStringLiteral("rectno"),
                         .number = row.rectno,
                         .what = what,
                         .registration = row.patno,
                         .registrationColumn = QStringLiteral("patno"),
                         .amount = row.amt.toDouble(),
                         .amountColumn = QStringLiteral("amt"),
                         .printedFrom = QStringLiteral("the payment register")};
}

SavedDocument registrationDocument(const QString& patno)
{
    // A registration has no amount of its own here, so the amount fields stay at their defaults.
    return SavedDocument{.table = QStringLiteral("BILLS"),
                         .column = QStringLiteral("patno"),
                         .number = patno,
                         .what = QStringLiteral("registration"),
                         .printedFrom = QStringLiteral("the OPD Register")};
}

bool MoneyDoor::storePayment(PaymentRow& row, bool insert, Connection& c)
{
    MoneyChange change;
    if (!paymentChange(row, insert, c, change))
        return false;
    applyMoneyChange(change, c);
    return true;
}

// Appends to the change only at the very end, so on false the change is as it was given. The row
// is altered too: a cash row comes back with its cheque date replaced.
bool MoneyDoor::paymentChange(PaymentRow& row, bool insert, Connection& c, MoneyChange& change)
{
    // A serial of 0 means none was given, so the next one of the registration is taken.
    const int sno = row.sno != 0 ? row.sno : nextPaymentSerial(row.patno, c);

    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("patno"), row.patno);
    addUpdateField(buffer, QStringLiteral("BDate"), row.date);
    addUpdateField(buffer, QStringLiteral("paymode"), row.paymode);
    addUpdateField(buffer, QStringLiteral("chqno"), row.chqno);
    // Set before the buffer and the voucher read chqdt, so both carry the same fixed date for
    // cash, whatever the caller passed.
    if (row.paymode.trimmed().toUpper() == u"C")
        row.chqdt = kCashChequeDate;
    addUpdateField(buffer, QStringLiteral("chqdt"), row.chqdt);
    addUpdateField(buffer, QStringLiteral("bankname"), row.bankname);
    addUpdateField(buffer, QStringLiteral("pcode"), row.pcode);
    addUpdateField(buffer, QStringLiteral("Type"), row.billKind);
    addUpdateField(buffer, QStringLiteral("rectno"), row.rectno);
    addUpdateField(buffer, QStringLiteral("username"), app().currentUser);
    // A rewrite keeps the columns its window does not show.
    const auto addKept = [&](const char* column, const QString& value) {
        // On a rewrite a blank value leaves the column out of the update, so the stored value
        // stays; these columns cannot be cleared this way. An insert writes the blank.
        if (insert || !value.trimmed().isEmpty())
            addUpdateField(buffer, QString::fromLatin1(column), value);
    };
    addKept("AGNSTRECT", row.againstReceipt);
    addUpdateField(buffer, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    addUpdateField(buffer, QStringLiteral("amt"), row.amt);
    addUpdateField(buffer, QStringLiteral("drcr"), row.drcr);
    addUpdateField(buffer, QStringLiteral("PTYPE"), row.ptype);
    addUpdateField(buffer, QStringLiteral("descr"), row.narration);
    addKept("Dcode", row.dcode);
    addKept("spltrid", row.splitCode);
    if (!row.panelAdjustment.isEmpty())
        addUpdateField(buffer, QStringLiteral("PANELPSNO"), row.panelAdjustment);

    // A receipt number no row holds has no link number yet. A row that draws none is written
    // without one, or keeps the one it has.
    QString linkNo;
    if (row.drawsLinkNumber) {
        // A rewrite finds the number its receipt already has and keeps it; the LNO counter is
        // drawn only when the lookup is skipped or gives a blank.
        if (!row.numberUnused)
            linkNo = lookupField(QStringLiteral("RECTNO"), row.rectno.trimmed(), QStringLiteral("PAYMENT"),
                                 QStringLiteral("LINKNO"), {}, {}, &c);
        if (linkNo.trimmed().isEmpty()) {
            QString previous;
            linkNo = nextCounter(QStringLiteral("LNO"), previous, 0, &c);
        }
    }
    // Posted before the row change is added, since a refusal here must leave no payment row to
    // apply.
    if (!postPaymentVoucher(linkNo, 0, row.paymode, row.amt.toDouble(), row.rectno, row.date, row.patno, QString(),
                            QStringLiteral("PAYMENT BY ") + row.patno, row.bankname, row.chqno, row.chqdt, QString()))
        return false;
    // A rewrite that draws no number has linkNo empty at this point, and writing it would wipe the
    // stored link number.
    if (row.drawsLinkNumber || insert)
        addUpdateField(buffer, QStringLiteral("LINKNO"), linkNo);

    // A rewrite carries neither column, so it cannot revive a cancelled row or renumber one.
    if (insert) {
        addUpdateField(buffer, QStringLiteral("Cancel"), row.cancelled ? QStringLiteral("Y") : QStringLiteral("N"));
        addUpdateField(buffer, QStringLiteral("sno"), sno);
    }
    // A rewrite's row stood before it: with its amount as saved it is the rewrite, and one made
    // twice is made once.
    Transaction::nameDocumentOf(c, paymentDocument(row));
    change.add(insert ? RowChange::insert(QStringLiteral("PAYMENT"), std::move(buffer))
                      : RowChange::update(QStringLiteral("PAYMENT"), {QStringLiteral("RECTNO")}, {row.rectno.trimmed()},
                                          std::move(buffer)));
    return true;
}

// ---- OPD bills ----

void MoneyDoor::addChargeLine(const QString& patno, RecordBuffer& line, const QDateTime& date, Connection& connection)
{
    Operation op(connection);
    // A line with no BDATE, or one that differs from date once both pass through toMinute, takes
    // date: a line of 3 May added for 4 May is stored as 4 May.
    if (const updateData* bdate = line.find(QStringLiteral("BDATE"));
        !bdate || toMinute(toDateValue(bdate->colval, QDateTime())) != toMinute(date))
        setColumnValue(line, "BDATE", date);
    MoneyChange change;
    change.recountTotals = true;
    change.registrations.append(patno.trimmed());
    // The line is copied rather than moved, so the caller's buffer keeps its columns, with any
    // corrected BDATE.
    change.add(RowChange::insert(QStringLiteral("BILLTR"), line));
    applyMoneyChange(change, op.connection());
    // Reached only when the apply step raised nothing; a refusal leaves the scope earlier and
    // rolls the line back.
    op.finish();
}

} // namespace vitalora
