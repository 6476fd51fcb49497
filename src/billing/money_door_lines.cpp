#include "billing/money_door.h"
#include "data/transaction.h"
#include "billing/money_door_checks.h"

#include "billing/bill_totals.h"
#include "billing/cancellations.h"
#include "billing/money_guards.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora {

namespace money_door_checks {

QVariant columnValue(const RecordBuffer& buffer, const char* column)
{
    const QString name = QString::fromLatin1(column).toUpper();
    // The record writer keys each column by its name: looked up first, searched only without it.
    if (const updateData* item = buffer.find(name))
        return item->colval;
    for (const auto& entry : buffer)
        if (entry.value.colname.trimmed().toUpper() == name)
            return entry.value.colval;
    return {};
}

void setColumnValue(RecordBuffer& buffer, const char* column, const QVariant& value)
{
    const QString name = QString::fromLatin1(column).toUpper();
    if (updateData* item = buffer.find(name)) {
        item->colval = value;
        return;
    }
    for (auto& entry : buffer)
        if (entry.value.colname.trimmed().toUpper() == name)
            entry.value.colval = value;
}

// A line's rate and amount brought to paise; a line signed by definition (a reversal, qty below
// 0) keeps its sign.
void checkLineMoney(RecordBuffer& line)
{
    // A buffer's names are kept trimmed and in capitals: looked up by key, not by a walk.
    static const QString kQty = QStringLiteral("QTY");
    static const std::pair<QString, QString> kMoney[] = {{QStringLiteral("RATE"), QStringLiteral("The line's rate")},
                                                         {QStringLiteral("AMT"), QStringLiteral("The line's amt")}};
    const updateData* qty = line.find(kQty);
    const bool reversal = qty && toNumber(qty->colval) < 0;
    for (const auto& [column, caption] : kMoney)
        if (updateData* value = line.find(column))
            value->colval = checkedAmount(toNumber(value->colval), caption, reversal);
}

// The stored lines a save replaces: their earliest date's day must be open, and none may be a line
// a refund reversed or a cancelled visit's (a re-save would charge them again).
void checkReplacedLines(const SqlFragment& which, Connection& c)
{
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select min(bdate), sum(case when qty < 0 then 1 else 0 end), "
                                                 "sum(case when status = 'C' then 1 else 0 end) from BILLTR where ")) +
                          which,
                      adOpenStatic, adLockReadOnly, &c);
    if (rs.eof())
        return;
    if (toNumber(rs.value(1)) > 0)
        throw SaveRefused(QStringLiteral("These lines were given back by a refund: cancel that refund before they "
                                         "are saved again"));
    if (toNumber(rs.value(2)) > 0)
        throw SaveRefused(QStringLiteral("A visit of these lines was cancelled: they cannot be saved again"));
    // No stored line (a new registration's receipt) reads as day 0, a placeholder: nothing to check.
    if (const QDateTime earliest = toDateValue(rs.value(0)); !isPlaceholderDate(earliest))
        checkStoredDate(earliest, c);
}

} // namespace money_door_checks

using money_door_checks::checkLineMoney;
using money_door_checks::checkReplacedLines;
using money_door_checks::columnValue;
using money_door_checks::setColumnValue;

bool MoneyDoor::writeRegistration(RegistrationWrite& w, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    checkEntryDate(w.entryDate, c, QStringLiteral("The date of the registration"));
    SqlFragment replaced;
    if (!w.replacedReceipt.trimmed().isEmpty()) {
        if (const QString refund = liveRefundOfReceipt(w.replacedReceipt); !refund.isEmpty())
            throw SaveRefused(refundedReceiptRefusal(w.replacedReceipt, refund));
        replaced = SqlFragment(QStringLiteral("rectno = ?"), {w.replacedReceipt.trimmed()});
    } else if (w.replacesEveryLine) {
        replaced = SqlFragment(QStringLiteral("patno = ?"), {w.patno.trimmed()});
    } else if (!w.replacedLineId.trimmed().isEmpty()) {
        replaced =
            SqlFragment(QStringLiteral("patno = ? and TRID = ?"), {w.patno.trimmed(), w.replacedLineId.trimmed()});
    }
    if (!replaced.text.isEmpty())
        checkReplacedLines(replaced, c);
    // A stored receipt the save moves or changes: the refund link, and the registration it leaves.
    if (w.receipt && !w.newReceipt) {
        const PaymentRow& p = *w.receipt;
        if (const QString refusal = refundLinkRefusal(p.rectno, p.amt, p.date, p.patno, p.ptype); !refusal.isEmpty())
            throw SaveRefused(refusal);
        op.touch(lookupField(QStringLiteral("rectno"), p.rectno.trimmed(), QStringLiteral("PAYMENT"),
                             QStringLiteral("patno"), {}, {}, &c));
    }
    for (const char* column : {"amt", "totalamt", "dptcons"}) {
        const QVariant value = columnValue(w.bill, column);
        if (value.isValid())
            setColumnValue(w.bill, column, checkedAmount(toNumber(value), QStringLiteral("The bill's amount")));
    }
    for (RecordBuffer& line : w.lines)
        checkLineMoney(line);

    if (w.newRegistration) {
        updatedatatable(QStringLiteral("BILLS"), QStringLiteral("I"), w.bill, {}, &c);
        Transaction::nameDocumentOf(c, registrationDocument(w.patno));
    }
    else if (!w.bill.isEmpty())
        updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), w.bill,
                        SqlFragment(QStringLiteral("patno = ?"), {w.patno.trimmed()}), &c);
    if (!replaced.text.isEmpty())
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM BILLTR WHERE ")) + replaced, &c);
    if (!w.lines.isEmpty())
        insertRecords(QStringLiteral("BILLTR"), w.lines, &c);
    op.touch(w.patno);
    if (w.receipt) {
        if (!storePayment(*w.receipt, w.newReceipt, c))
            return false;
        op.touch(w.receipt->patno);
    }
    op.finish();
    return true;
}

void MoneyDoor::replaceLines(const QString& patno, const SqlFragment& replaced, QList<RecordBuffer>& lines,
                             const QDateTime& entryDate, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    checkEntryDate(entryDate, c, QStringLiteral("The date of the lines"));
    checkReplacedLines(replaced, c);
    for (RecordBuffer& line : lines)
        checkLineMoney(line);
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where ")) + replaced, &c);
    if (!lines.isEmpty())
        insertRecords(QStringLiteral("BILLTR"), lines, &c);
    updateBillTotals(patno, &c);
    op.touch(patno);
    op.finish();
}

void MoneyDoor::correctLines(QList<LineCorrection>& lines, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    if (lines.isEmpty()) {
        op.finish();
        return;
    }
    // The stored lines' earliest day and the earliest day they move to must be open: two reads of
    // the close, whatever the number of lines.
    QVariantList keys;
    QDateTime earliestNew;
    for (LineCorrection& line : lines) {
        keys.append(line.rowId);
        if (const QString refusal = entryDateRefusal(line.date, QStringLiteral("The date of a line"));
            !refusal.isEmpty())
            throw SaveRefused(refusal);
        if (!earliestNew.isValid() || line.date < earliestNew)
            earliestNew = line.date;
        checkLineMoney(line.row);
    }
    Recordset stored = openRecordset(
        SqlFragment(
            QStringLiteral("select min(bdate) from BILLTR where %1 in ").arg(QString::fromLatin1(kSurrogateKey))) +
            sqlInList(keys, false, false, QString(), true),
        adOpenStatic, adLockReadOnly, &c);
    if (const QDateTime earliest = toDateValue(stored.value(0)); !isPlaceholderDate(earliest))
        checkStoredDate(earliest, c);
    checkStoredDate(earliestNew, c);
    for (LineCorrection& line : lines) {
        updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), line.row,
                        SqlFragment(QString::fromLatin1(kSurrogateKey) + QStringLiteral(" = ?"), {line.rowId}), &c);
        op.touch(line.patno);
    }
    for (const QString& patno : op.touched())
        updateBillTotals(patno, &c);
    op.finish();
}

void MoneyDoor::replaceConcessionLines(const QString& patno, QList<RecordBuffer>& lines, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    // The stored lines' day and the new ones': the earliest of each is checked against the close
    // (a line without a time has no entry date of its own).
    Recordset stored = openRecordset(
        SqlFragment(QStringLiteral("select min(lastmod) from CONSDETL where patno = ?"), {patno.trimmed()}),
        adOpenStatic, adLockReadOnly, &c);
    if (const QDateTime earliest = toDateValue(stored.value(0)); !isPlaceholderDate(earliest))
        checkStoredDate(earliest, c);
    QDateTime earliestNew;
    for (RecordBuffer& line : lines) {
        setColumnValue(line, "amt", checkedAmount(toNumber(columnValue(line, "amt")), QStringLiteral("A concession")));
        const QDateTime time = toDateValue(columnValue(line, "lastmod"));
        if (isPlaceholderDate(time))
            continue;
        if (const QString refusal = entryDateRefusal(time, QStringLiteral("The time of a concession"));
            !refusal.isEmpty())
            throw SaveRefused(refusal);
        if (!earliestNew.isValid() || time < earliestNew)
            earliestNew = time;
    }
    if (earliestNew.isValid())
        checkStoredDate(earliestNew, c);
    executeQuery(SqlFragment(QStringLiteral("delete from CONSDETL where patno = ?"), {patno.trimmed()}), &c);
    if (!lines.isEmpty())
        insertRecords(QStringLiteral("CONSDETL"), lines, &c);
    op.touch(patno);
    op.finish();
}

} // namespace vitalora
