/*
 * Writes registrations and panel adjustments as money changes: each entry point gathers its rows
 * in one MoneyChange and passes it to applyMoneyChange once, so rows that belong together stand or
 * fall as one. An Operation on the caller's connection, or on dbConnection() when none is given,
 * spans the call, and finish() is reached only if nothing has thrown. Input checks throw before
 * the change is applied.
 */
#include "billing/money_door.h"
#include "data/transaction.h"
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
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"

#include <QHash>

namespace vitalora {

namespace {

// The columns of the registration's row that the roles name refused: its amounts, worked out by
// the bill's own saves, never written with its header; on a stored registration its kind, status,
// cancel and discharge marks, which only its cancellation or discharge changes.
void refuseColumns(const RecordBuffer& row, MoneyRoles roles, const QString& what)
{
    const MoneyDeclaration& bills = *moneyDeclaration(QStringLiteral("BILLS"));
    // A single role in common is enough to refuse a column, and the first such column ends the
    // call with its name in the message. An empty row passes.
    for (const auto& entry : row)
        if (bills.rolesOf(entry.value.colname) & roles)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("BILLS.") + entry.value.colname.toLower() + QStringLiteral(" is not written with ") +
                            what,
                        QStringLiteral("MoneyDoor"));
}

} // namespace

// Inserts the bill's row when isNew, else updates the bill found by its trimmed PATNO with just
// the columns held in row.
void MoneyDoor::writeRegistrationRow(const QString& patno, RecordBuffer& row, bool isNew, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    refuseColumns(row, MoneyRole::Recount, QStringLiteral("a registration"));
    // An insert may carry these columns; an update may not, even with the stored value unchanged,
    // because refuseColumns looks at a column's presence and not at its value.
    if (!isNew)
        refuseColumns(row,
                      MoneyRole::Kind | MoneyRole::Status | MoneyRole::Cancel | MoneyRole::Discharge |
                          MoneyRole::DischargeDate,
                      QStringLiteral("a stored registration"));
    MoneyChange change;
    change.registrations.append(patno.trimmed());
    change.add(isNew ? RowChange::insert(QStringLiteral("BILLS"), row)
                     : RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {patno.trimmed()}, row));
    applyMoneyChange(change, op.connection());
    // Named after the apply, so a refused insert names no document; an update names none at all.
    if (isNew)
        Transaction::nameDocumentOf(op.connection(), registrationDocument(patno));
    op.finish();
}

// Inserts a bill and its lines in one change, where writeRegistrationRow takes the bill's row
// alone. The row and every line must already carry the registration's PATNO: nothing is filled in
// here.
void MoneyDoor::writeNewRegistration(const QString& patno, RecordBuffer& row, QList<RecordBuffer>& lines,
                                     Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    refuseColumns(row, MoneyRole::Recount, QStringLiteral("a registration"));
    const QString number = patno.trimmed();
    // Trimmed and compared without case: " p12 " belongs to "P12". A buffer with no PATNO column
    // belongs to no registration, so it is refused like a foreign one.
    const auto ofRegistration = [&number](const RecordBuffer& buffer) {
        const updateData* owner = buffer.find(QStringLiteral("PATNO"));
        return owner && nullToText(owner->colval).trimmed().compare(number, Qt::CaseInsensitive) == 0;
    };
    if (!ofRegistration(row))
        throw Error(err::InvalidProcedureCall, QStringLiteral("The registration row given with ") + number +
                                                   QStringLiteral(" is of another registration"),
                    QStringLiteral("MoneyDoor::writeNewRegistration"));
    for (const RecordBuffer& line : lines)
        if (!ofRegistration(line))
            throw Error(err::InvalidProcedureCall, QStringLiteral("A line of another registration was given with ") + number,
                        QStringLiteral("MoneyDoor::writeNewRegistration"));
    MoneyChange change;
    change.registrations.append(number);
    // The row may not bring its own amounts (refused above), so the totals have to be counted from
    // the lines given with it.
    change.recountTotals = true;
    change.add(RowChange::insert(QStringLiteral("BILLS"), row));
    // Declared after change and held in a local, so it outlives the apply below and is gone before
    // change is.
    const LentRows lent(lines, change, QStringLiteral("BILLTR"));
    applyMoneyChange(change, op.connection());
    Transaction::nameDocumentOf(op.connection(), registrationDocument(patno));
    op.finish();
}

// Sets one panel on several bills in a single change, so one refused bill stops the change for all
// of them.
void MoneyDoor::changeRegistrationPanel(const QStringList& patnos, const QString& panel, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString code = panel.trimmed();
    // A blank code skips the lookup and is written as it is, which clears the panel. Any other
    // code must exist in PANEL.
    if (!code.isEmpty() && countRows(QStringLiteral("*"), QStringLiteral("PANEL"),
                                     SqlFragment(QStringLiteral("code = ?"), {code}), &c) == 0)
        throw SaveRefused(QStringLiteral("There is no panel ") + code + QStringLiteral(": nothing has been changed."));
    MoneyChange change;
    for (const QString& patno : patnos) {
        // The row holds the panel alone, so the bill's other columns are not part of the update.
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("Panel"), code);
        change.add(RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {patno.trimmed()}, row));
    }
    applyMoneyChange(change, c);
    op.finish();
}

// Writes the adjustment's header and its credits as one change. Each credit must be of type CA, in
// either case, name this adjustment and bear exactly its date and time; one that differs refuses
// them all before any row is gathered.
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
            // Adds the credit's rows to the shared change; they are applied with the header's
            // after the loop.
            written = paymentChange(row, true, c, change);
        } catch (const Error& e) {
            if (isRefusal(e)) // a rule's refusal says why itself
                throw;
            // Kept as the current error, since the exception thrown below carries only a general
            // message. Both ways of failing, a false result and a caught error, end there.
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

// Removes an adjustment with its credits and returns the LINKNO of each credit removed, an empty
// list if it had none.
QStringList MoneyDoor::removePanelAdjustment(const QString& bno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    QStringList links;
    // Read before the removal, as the credits' rows are gone once the change is applied.
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select LINKNO from PAYMENT where PANELPSNO = ?"), {bno.trimmed()}),
             adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext())
        links.append(nullToText(rs.value(0)));
    MoneyChange change;
    // The credits are found by PANELPSNO, which holds the adjustment's number, and are listed
    // ahead of the header they refer to.
    change.add(RowChange::remove(QStringLiteral("PAYMENT"), {QStringLiteral("PANELPSNO")}, {bno.trimmed()}));
    change.add(RowChange::remove(QStringLiteral("PAYADJUST"), {QStringLiteral("BNO")}, {bno.trimmed()}));
    applyMoneyChange(change, c);
    op.finish();
    return links;
}

} // namespace vitalora
