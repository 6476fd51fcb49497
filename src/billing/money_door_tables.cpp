#include "billing/money_door.h"

#include "billing/money_apply.h"

#include "billing/bill_totals.h"
#include "billing/money_guards.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora {

namespace {

const QStringList kMoneyTables{QStringLiteral("PAYMENT"), QStringLiteral("BILLTR"), QStringLiteral("CONSDETL"),
                               QStringLiteral("PAYADJUST"), QStringLiteral("BILLS")};

QString moneyTableNamed(const QString& table)
{
    for (const QString& t : kMoneyTables)
        if (t.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    throw Error(err::InvalidProcedureCall, table.trimmed() + QStringLiteral(" is not a table of money"),
                QStringLiteral("MoneyDoor"));
}

void refuseUnlessManager(const QString& what)
{
    if (!isManagerUser())
        throw SaveRefused(QStringLiteral("Only a manager can remove or replace ") + what +
                          QStringLiteral(": nothing has been changed."));
}

// The trace of a whole removal: who, when, what and how many rows.
void logRemoval(const QString& what, double rows, Connection& c)
{
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("Bdate"), serverDate(&c));
    addUpdateField(row, QStringLiteral("amt"), rows);
    addUpdateField(row, QStringLiteral("Remarks"), what);
    addUpdateField(row, QStringLiteral("Typ"), QStringLiteral("RM"));
    addUpdateField(row, QStringLiteral("LastMod"), serverDate(&c));
    addUpdateField(row, QStringLiteral("UserName"), app().currentUser);
    updatedatatable(QStringLiteral("TransferLog"), QStringLiteral("I"), row, {}, &c);
}

} // namespace

bool MoneyDoor::holdsMoney(const QString& table)
{
    return kMoneyTables.contains(table.trimmed(), Qt::CaseInsensitive);
}

void MoneyDoor::replaceWholeTable(const QString& table, QList<RecordBuffer>& rows, const QString& reason,
                                  Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString name = moneyTableNamed(table);
    if (countRows(QStringLiteral("*"), name, {}, &c) == 0 && rows.isEmpty()) {
        op.finish();
        return;
    }
    refuseUnlessManager(QStringLiteral("the table ") + name);
    // Each amount is named by its row of the file.
    static const QStringList kAmounts{QStringLiteral("AMT"), QStringLiteral("TOTALAMT"), QStringLiteral("PAID"),
                                      QStringLiteral("TOTAMT"), QStringLiteral("RATE")};
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (const QString& column : kAmounts)
            if (const updateData* field = rows[i].find(column))
                if (const QString refusal =
                        amountRefusal(toNumber(field->colval),
                                      name + QLatin1Char('.') + column.toLower() + QStringLiteral(" of row ") +
                                          QString::number(i + 1),
                                      true);
                    !refusal.isEmpty())
                    throw SaveRefused(refusal);
    const double stored = emptyMoneyTable(name, c);
    // The rows given are checked and written as any save's.
    MoneyChange change;
    for (RecordBuffer& row : rows)
        change.add(RowChange::insert(name, row));
    applyMoneyChange(change, c);
    logRemoval(name + QStringLiteral(" replaced whole (") + reason + QStringLiteral("): ") +
                   QString::number(qint64(stored)) + QStringLiteral(" rows removed, ") + QString::number(rows.size()) +
                   QStringLiteral(" written"),
               stored, c);
    op.finish();
}

int MoneyDoor::removeWholeRegistrations(const QStringList& patnos, const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    refuseUnlessManager(QStringLiteral("whole registrations"));
    const int removed = removeRegistrationsWhole(patnos, c);
    if (removed > 0)
        logRemoval(QString::number(removed) + QStringLiteral(" registrations removed whole (") + reason +
                       QLatin1Char(')'),
                   removed, c);
    op.finish();
    return removed;
}

void MoneyDoor::relabelLines(const LineLabels& labels, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    applyLineLabels(labels, op.connection());
    op.finish();
}

void MoneyDoor::recountBillTotals(const QStringList& patnos, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    // The totals are what the stored lines already make: written as the bill's own save writes them.
    if (!patnos.isEmpty())
        updateBillTotalsOf(sqlInList(patnos, false, true, QStringLiteral("patno")), &op.connection());
    op.finish();
}

void MoneyDoor::recountAdmissionTotals(bool discharged, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    updateBillTotalsOf(SqlFragment(discharged ? QStringLiteral("typ = 'I' and discharge = 'Y'")
                                              : QStringLiteral("typ = 'I' and discharge <> 'Y'")),
                       &op.connection());
    op.finish();
}

} // namespace vitalora
