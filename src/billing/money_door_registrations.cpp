#include "billing/money_door.h"
#include "data/transaction.h"
#include "billing/money_door_checks.h"

#include "billing/money_bounds.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "billing/registration_money.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"

#include <QHash>

namespace vitalora {

namespace {

// The bill's amounts: written by the bill's own saves, never with its header.
const QStringList kBillAmounts{QStringLiteral("AMT"),           QStringLiteral("TOTALAMT"),
                               QStringLiteral("PAID"),          QStringLiteral("CONSP"),
                               QStringLiteral("CONSA"),         QStringLiteral("DPTCONS"),
                               QStringLiteral("ORGBILLAMT"),    QStringLiteral("TAXABLEP"),
                               QStringLiteral("SERVICETAXAMT"), QStringLiteral("TAXABLEAMT")};
// The marks a stored registration changes only by its cancellation or discharge.
const QStringList kBillMarks{QStringLiteral("TYP"), QStringLiteral("STATUS"), QStringLiteral("CANCEL"),
                             QStringLiteral("DISCHARGE"), QStringLiteral("DISDATE")};

void refuseColumns(const RecordBuffer& row, const QStringList& columns, const QString& what)
{
    for (const QString& column : columns)
        if (row.contains(column))
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("BILLS.") + column.toLower() + QStringLiteral(" is not written with ") + what,
                        QStringLiteral("MoneyDoor"));
}

QDateTime dateField(const RecordBuffer& row, const QString& column)
{
    const updateData* field = row.find(column);
    return field ? toDateValue(field->colval, QDateTime()) : QDateTime();
}

} // namespace

QString MoneyDoor::boundsRefusalOfEach(const QStringList& patnos)
{
    QStringList registrations;
    for (const QString& patno : patnos)
        if (const QString p = patno.trimmed(); !p.isEmpty() && !registrations.contains(p, Qt::CaseInsensitive))
            registrations.append(p);
    if (registrations.isEmpty())
        return {};
    const auto sumOf = [](int kind) {
        return QStringLiteral("sum(case when ptype in (%1) then amt else 0 end)").arg(paymentTypeList(kind).trimmed());
    };
    // What was collected and credited, for all of them in one statement.
    QStringList credited;
    for (Recordset rs = openRecordset(
             SqlFragment(
                 QStringLiteral("select patno, %1, %2, %3 from PAYMENT where (cancel is null or cancel <> 'Y') "
                                "and ")
                     .arg(sumOf(payment_kind::Payments), sumOf(payment_kind::Refunds), sumOf(payment_kind::Credits))) +
             sqlInList(registrations, false, true, QStringLiteral("patno")) +
             SqlFragment(QStringLiteral(" group by patno")));
         !rs.eof(); rs.moveNext()) {
        const QString patno = nullToText(rs.value(0)).trimmed();
        const qint64 collected = amountInPaise(toNumber(rs.value(1))) - amountInPaise(toNumber(rs.value(2)));
        if (collected < 0)
            return QStringLiteral("Registration No. %1 would be left with less than nothing collected (%2): cancel "
                                  "Refund No. %3 first")
                .arg(patno, QString::number(double(collected) / 100, 'f', 2),
                     money_door_checks::lastLiveRow(patno, payment_kind::Refunds));
        if (amountInPaise(toNumber(rs.value(3))) > 0)
            credited.append(patno);
    }
    if (credited.isEmpty())
        return {};
    // What their bills charge, read together.
    const SelectionMoney money(sqlInList(credited, false, true, QStringLiteral("patno")), true);
    for (const QString& patno : std::as_const(credited)) {
        const MoneyRoom room = moneyRoomOf(money.moneyNow(patno, QStringLiteral("PROV")));
        if (room.chargeable < 0)
            return QStringLiteral("Registration No. %1 would be credited more than its bill charges (%2 over): cancel "
                                  "Credit Note No. %3 first")
                .arg(patno, QString::number(double(-room.chargeable) / 100, 'f', 2),
                     money_door_checks::lastLiveRow(patno, payment_kind::Credits));
    }
    return {};
}

void MoneyDoor::writeRegistrationRow(const QString& patno, RecordBuffer& row, bool isNew, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    refuseColumns(row, kBillAmounts, QStringLiteral("a registration"));
    const bool dated = row.contains(QStringLiteral("BDATE"));
    const QDateTime date = dateField(row, QStringLiteral("BDATE"));
    if (isNew) {
        if (dated)
            checkEntryDate(date, c, QStringLiteral("The registration date"));
        updatedatatable(QStringLiteral("BILLS"), QStringLiteral("I"), row, {}, &c);
        Transaction::nameDocumentOf(c, registrationDocument(patno));
    } else {
        refuseColumns(row, kBillMarks, QStringLiteral("a stored registration"));
        if (dated) {
            Recordset rs =
                openRecordset(SqlFragment(QStringLiteral("select bdate from BILLS where patno = ?"), {patno.trimmed()}),
                              adOpenStatic, adLockReadOnly, &c);
            const QDateTime stored = rs.eof() ? QDateTime() : toDateValue(rs.value(0), QDateTime());
            if (stored != date) {
                if (stored.isValid())
                    checkStoredDate(stored, c);
                checkEntryDate(date, c, QStringLiteral("The registration date"));
            }
        }
        updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), row,
                        SqlFragment(QStringLiteral("patno = ?"), {patno.trimmed()}), &c);
    }
    op.touch(patno);
    op.finish();
}

void MoneyDoor::writeOpeningLines(const QString& patno, QList<RecordBuffer>& lines, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    QList<QDateTime> checked;
    for (RecordBuffer& line : lines) {
        const updateData* owner = line.find(QStringLiteral("PATNO"));
        if (!owner || nullToText(owner->colval).trimmed().compare(patno.trimmed(), Qt::CaseInsensitive) != 0)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("A line of another registration was given with ") + patno.trimmed(),
                        QStringLiteral("MoneyDoor::writeOpeningLines"));
        // One day-close read per date, not per line.
        if (const QDateTime date = dateField(line, QStringLiteral("BDATE")); !checked.contains(date)) {
            checkEntryDate(date, c, QStringLiteral("The date of the line"));
            checked.append(date);
        }
        if (const updateData* rate = line.find(QStringLiteral("RATE")))
            if (const QString refusal = amountRefusal(toNumber(rate->colval), QStringLiteral("The rate"));
                !refusal.isEmpty())
                throw SaveRefused(refusal);
        if (updateData* amount = line.find(QStringLiteral("AMT")))
            amount->colval = checkedAmount(toNumber(amount->colval), QStringLiteral("The amount"));
    }
    for (RecordBuffer& line : lines)
        updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("I"), line, {}, &c);
    op.touch(patno);
    op.finish();
}

void MoneyDoor::changeRegistrationPanel(const QStringList& patnos, const QString& panel, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString code = panel.trimmed();
    if (!code.isEmpty() && countRows(QStringLiteral("*"), QStringLiteral("PANEL"),
                                     SqlFragment(QStringLiteral("code = ?"), {code}), &c) == 0)
        throw SaveRefused(QStringLiteral("There is no panel ") + code + QStringLiteral(": nothing has been changed."));
    for (const QString& patno : patnos) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("Panel"), code);
        updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), row,
                        SqlFragment(QStringLiteral("patno = ?"), {patno.trimmed()}), &c);
    }
    if (const QString refusal = boundsRefusalOfEach(patnos); !refusal.isEmpty())
        throw SaveRefused(refusal);
    op.finish();
}

void MoneyDoor::writePanelAdjustment(const QString& bno, const QDateTime& date, RecordBuffer& header,
                                     QList<PaymentRow>& credits, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    // The credits are dated on the adjustment's day: a closed day refuses the whole adjustment.
    checkEntryDate(date, c, QStringLiteral("The adjustment date"));
    for (const PaymentRow& row : credits)
        if (row.ptype.trimmed().toUpper() != u"CA" || row.panelAdjustment.trimmed() != bno.trimmed() ||
            row.date != date)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("A credit of ") + row.patno.trimmed() +
                            QStringLiteral(" is no credit of adjustment ") + bno.trimmed(),
                        QStringLiteral("MoneyDoor::writePanelAdjustment"));
    updatedatatable(QStringLiteral("PAYADJUST"), QStringLiteral("I"), header, {}, &c);
    for (PaymentRow& row : credits) {
        row.amt = checkedAmount(row.amt, QStringLiteral("The adjusted amount of ") + row.patno.trimmed());
        bool written = false;
        try {
            written = storePayment(row, true, c);
        } catch (const Error& e) {
            if (isRefusal(e)) // a rule's refusal says why itself
                throw;
            setCurrentError(e);
        }
        if (!written) {
            writeLog(nullptr, 0, QStringLiteral("ERROR IN ADDPAYMENT"));
            throw Error(err::StatementFailed,
                        QStringLiteral("The credit of ") + row.patno +
                            QStringLiteral(" could not be written; nothing has been saved."),
                        QStringLiteral("savePanelAdjustment"));
        }
    }
    // The bounds of every registration credited, together: a fixed number of reads for any
    // number of bills.
    QStringList credited;
    for (const PaymentRow& row : std::as_const(credits))
        credited.append(row.patno);
    if (const QString refusal = boundsRefusalOfEach(credited); !refusal.isEmpty())
        throw SaveRefused(refusal);
    op.finish();
}

QStringList MoneyDoor::removePanelAdjustment(const QString& bno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    QStringList links, credited;
    QList<QDateTime> checked;
    for (Recordset rs =
             openRecordset(SqlFragment(QStringLiteral("select LINKNO, patno, bdate from PAYMENT where PANELPSNO = ?"),
                                       {bno.trimmed()}),
                           adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext()) {
        links.append(nullToText(rs.value(0)));
        credited.append(nullToText(rs.value(1)));
        if (const QDateTime date = toDateValue(rs.value(2), QDateTime()); !checked.contains(date)) {
            checkStoredDate(date, c);
            checked.append(date);
        }
    }
    executeQuery(SqlFragment(QStringLiteral("delete from PAYMENT where PANELPSNO = ?"), {bno.trimmed()}), &c);
    executeQuery(SqlFragment(QStringLiteral("delete from PAYADJUST where bno = ?"), {bno.trimmed()}), &c);
    if (const QString refusal = boundsRefusalOfEach(credited); !refusal.isEmpty())
        throw SaveRefused(refusal);
    op.finish();
    return links;
}

} // namespace vitalora
