/*
 * Writes, changes and deletes PAYMENT rows, and tells whether a refunded receipt may be saved with
 * given values. Payments given as a PaymentRow go through storePayment, which can refuse them; raw
 * buffers and deletions go straight to applyMoneyChange. Either way the Operation is finished only
 * after the write has succeeded.
 */
#include "billing/money_door.h"

#include "billing/money_apply.h"

#include "billing/bill_totals.h"
#include "billing/cancellations.h"
#include "billing/money_guards.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_values.h"
#include "data/error.h"
#include "data/queries.h"

namespace vitalora {

namespace {

// found tells a receipt that is not stored from one whose columns are blank.
struct StoredReceipt {
    bool found = false;
    QString patno;
    QDateTime date;
    Amount amt;
    QString kind;
};

// Where several rows share the number, the one with the lowest sno is taken. Cancelled rows are
// not left out.
StoredReceipt storedReceipt(const QString& rectno, Connection& c)
{
    StoredReceipt stored;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select patno, bdate, amt, ptype from PAYMENT where rectno = ? order by sno"),
                    {rectno.trimmed()}),
        adOpenStatic, adLockReadOnly, &c);
    if (rs.eof())
        return stored;
    stored.found = true;
    stored.patno = nullToText(rs.value(0)).trimmed();
    stored.date = rs.value(1).toDateTime();
    stored.amt = Amount::of(rs.value(2));
    stored.kind = nullToText(rs.value(3)).trimmed();
    return stored;
}

}  // namespace

// False means refused: the operation is then left unfinished.
bool MoneyDoor::writePayment(PaymentRow& row, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    if (!storePayment(row, true, op.connection()))
        return false;
    op.finish();
    return true;
}

// An empty text means the save may go on.
QString MoneyDoor::refundLinkRefusal(const QString& rectno, Amount amount, const QDateTime& date, const QString& patno,
                                     const QString& kind)
{
    const QString refund = liveRefundOfReceipt(rectno);
    if (refund.isEmpty())
        return {};
    const StoredReceipt stored = storedReceipt(rectno, dbConnection());
    if (!stored.found)
        return {};
    // With a live refund, all four values must stay. A receipt stored at 500 and saved again at
    // 500 passes; at 450 it is refused.
    const bool kept = stored.amt == amount && stored.date == date &&
                      stored.patno.compare(patno.trimmed(), Qt::CaseInsensitive) == 0 &&
                      stored.kind.compare(kind.trimmed(), Qt::CaseInsensitive) == 0;
    return kept ? QString() : refundedReceiptRefusal(rectno, refund);
}

bool MoneyDoor::changePayment(PaymentRow& row, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    if (!storePayment(row, false, op.connection()))
        return false;
    op.finish();
    return true;
}

// rectno picks the rows of an update and is ignored for an insert.
void MoneyDoor::savePaymentRecord(RecordBuffer& buffer, bool insert, const QString& rectno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    MoneyChange change;
    change.add(insert ? RowChange::insert(QStringLiteral("PAYMENT"), buffer)
                      : RowChange::update(QStringLiteral("PAYMENT"), {QStringLiteral("RECTNO")}, {rectno.trimmed()},
                                          buffer));
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Removes PAYMENT rows alone; deleteReceipt takes the receipt's BILLTR lines too.
void MoneyDoor::deletePayment(const QString& rectno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    MoneyChange change;
    change.add(RowChange::remove(QStringLiteral("PAYMENT"), {QStringLiteral("RECTNO")}, {rectno.trimmed()}));
    applyMoneyChange(change, op.connection());
    op.finish();
}

}  // namespace vitalora
