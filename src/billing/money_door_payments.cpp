#include "billing/money_door.h"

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

struct StoredReceipt {
    bool found = false;
    QString patno;
    QDateTime date;
    double amt = 0;
    QString kind;
};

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
    stored.amt = toNumber(rs.value(2));
    stored.kind = nullToText(rs.value(3)).trimmed();
    return stored;
}

}  // namespace

bool MoneyDoor::writePayment(PaymentRow& row, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    if (!storePayment(row, true, op.connection()))
        return false;
    op.touch(row.patno);
    op.finish();
    return true;
}

QString MoneyDoor::refundLinkRefusal(const QString& rectno, double amount, const QDateTime& date,
                                     const QString& patno, const QString& kind)
{
    const QString refund = liveRefundOfReceipt(rectno);
    if (refund.isEmpty())
        return {};
    const StoredReceipt stored = storedReceipt(rectno, dbConnection());
    if (!stored.found)
        return {};
    const bool kept = amountInPaise(stored.amt) == amountInPaise(amount) && stored.date == date &&
                      stored.patno.compare(patno.trimmed(), Qt::CaseInsensitive) == 0 &&
                      stored.kind.compare(kind.trimmed(), Qt::CaseInsensitive) == 0;
    return kept ? QString() : refundedReceiptRefusal(rectno, refund);
}

bool MoneyDoor::changePayment(PaymentRow& row, Connection* connection)
{
    // The writer checks the stored date's day and the refund link; the registration the receipt
    // leaves is held to the bounds as the one it joins.
    Operation op(connection ? *connection : dbConnection());
    QStringList left;
    if (!storePayment(row, false, op.connection(), &left))
        return false;
    for (const QString& patno : std::as_const(left))
        op.touch(patno);
    op.touch(row.patno);
    op.finish();
    return true;
}

void MoneyDoor::savePaymentRecord(RecordBuffer& buffer, bool insert, const QString& rectno, const QString& patno,
                                  const QDateTime& date, double amount, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    checkedAmount(amount, QStringLiteral("The amount of ") + rectno.trimmed());
    checkEntryDate(date, c, QStringLiteral("The date of ") + rectno.trimmed());
    QDateTime storedDate;
    if (!insert) {
        const StoredReceipt stored = storedReceipt(rectno, c);
        if (stored.found) {
            storedDate = stored.date;
            checkStoredDate(stored.date, c);
            if (const QString refusal = refundLinkRefusal(rectno, amount, date, patno, stored.kind); !refusal.isEmpty())
                throw SaveRefused(refusal);
            op.touch(stored.patno);
        }
        updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("RECTNO = ?"), {rectno.trimmed()}), &c);
    } else {
        updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("I"), buffer, {}, &c);
    }
    // A day closed on another workstation while the payment was entered refuses it; a close
    // recorded now waits until this payment is in.
    checkStoredDate(date, c);
    if (storedDate.isValid())
        checkStoredDate(storedDate, c);
    op.touch(patno);
    for (const QString& p : op.touched())
        updateBillPaid(p, &c);
    op.finish();
}

void MoneyDoor::deletePayment(const QString& rectno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const StoredReceipt stored = storedReceipt(rectno, c);
    if (!stored.found)
        return;
    checkStoredDate(stored.date, c);
    if (const QString refund = liveRefundOfReceipt(rectno); !refund.isEmpty())
        throw SaveRefused(refundedReceiptRefusal(rectno, refund));
    executeQuery(SqlFragment(QStringLiteral("DELETE FROM PAYMENT WHERE RECTNO = ?"), {rectno.trimmed()}), &c);
    updateBillPaid(stored.patno, &c);
    op.touch(stored.patno);
    op.finish();
}

}  // namespace vitalora
