#include "billing/money_door.h"
#include "billing/money_door_checks.h"

#include "billing/money_apply.h"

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

} // namespace

void MoneyDoor::writeRegistrationRow(const QString& patno, RecordBuffer& row, bool isNew, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    refuseColumns(row, kBillAmounts, QStringLiteral("a registration"));
    if (!isNew)
        refuseColumns(row, kBillMarks, QStringLiteral("a stored registration"));
    MoneyChange change;
    change.registrations.append(patno.trimmed());
    change.add(isNew ? RowChange::insert(QStringLiteral("BILLS"), row)
                     : RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {patno.trimmed()}, row));
    applyMoneyChange(change, op.connection());
    op.finish();
}

void MoneyDoor::writeOpeningLines(const QString& patno, QList<RecordBuffer>& lines, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    MoneyChange change;
    change.registrations.append(patno.trimmed());
    for (RecordBuffer& line : lines) {
        const updateData* owner = line.find(QStringLiteral("PATNO"));
        if (!owner || nullToText(owner->colval).trimmed().compare(patno.trimmed(), Qt::CaseInsensitive) != 0)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("A line of another registration was given with ") + patno.trimmed(),
                        QStringLiteral("MoneyDoor::writeOpeningLines"));
        change.add(RowChange::insert(QStringLiteral("BILLTR"), line));
    }
    applyMoneyChange(change, op.connection());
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
    MoneyChange change;
    for (const QString& patno : patnos) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("Panel"), code);
        change.add(RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {patno.trimmed()}, row));
    }
    applyMoneyChange(change, c);
    op.finish();
}

void MoneyDoor::writePanelAdjustment(const QString& bno, const QDateTime& date, RecordBuffer& header,
                                     QList<PaymentRow>& credits, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    // The credits are dated on the adjustment's day: a closed day refuses the whole adjustment.
    for (const PaymentRow& row : credits)
        if (row.ptype.trimmed().toUpper() != u"CA" || row.panelAdjustment.trimmed() != bno.trimmed() ||
            row.date != date)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("A credit of ") + row.patno.trimmed() +
                            QStringLiteral(" is no credit of adjustment ") + bno.trimmed(),
                        QStringLiteral("MoneyDoor::writePanelAdjustment"));
    MoneyChange change;
    change.add(RowChange::insert(QStringLiteral("PAYADJUST"), header));
    for (PaymentRow& row : credits) {
        bool written = false;
        try {
            written = paymentChange(row, true, c, change);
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
    // Every registration credited judged together: a fixed number of reads for any number of bills.
    applyMoneyChange(change, c);
    op.finish();
}

QStringList MoneyDoor::removePanelAdjustment(const QString& bno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    QStringList links;
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select LINKNO from PAYMENT where PANELPSNO = ?"), {bno.trimmed()}),
             adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext())
        links.append(nullToText(rs.value(0)));
    MoneyChange change;
    change.add(RowChange::remove(QStringLiteral("PAYMENT"), {QStringLiteral("PANELPSNO")}, {bno.trimmed()}));
    change.add(RowChange::remove(QStringLiteral("PAYADJUST"), {QStringLiteral("BNO")}, {bno.trimmed()}));
    applyMoneyChange(change, c);
    op.finish();
    return links;
}

} // namespace vitalora
