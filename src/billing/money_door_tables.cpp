#include "billing/money_door.h"

#include "billing/bill_totals.h"
#include "billing/money_guards.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"

namespace vitalora {

namespace {

const QStringList kMoneyTables{QStringLiteral("PAYMENT"), QStringLiteral("BILLTR"), QStringLiteral("CONSDETL"),
                               QStringLiteral("PAYADJUST"), QStringLiteral("BILLS")};

// The columns of a line that carry neither money nor a date.
const QStringList kLabelColumns{QStringLiteral("icode"),     QStringLiteral("power"), QStringLiteral("packcode"),
                                QStringLiteral("cons"),      QStringLiteral("descr"), QStringLiteral("efpubillno"),
                                QStringLiteral("efsabillno")};

// The columns of the money tables that hold an amount of money.
const QStringList kAmountColumns{QStringLiteral("AMT"), QStringLiteral("TOTALAMT"), QStringLiteral("PAID"),
                                 QStringLiteral("TOTAMT"), QStringLiteral("RATE")};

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
    const double stored = countRows(QStringLiteral("*"), name, {}, &c);
    if (stored == 0 && rows.isEmpty()) {
        op.finish();
        return;
    }
    refuseUnlessManager(QStringLiteral("the table ") + name);
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (const QString& column : kAmountColumns)
            if (const updateData* field = rows[i].find(column)) {
                const QString caption =
                    name + QLatin1Char('.') + column.toLower() + QStringLiteral(" of row ") + QString::number(i + 1);
                if (const QString refusal = amountRefusal(toNumber(field->colval), caption, true); !refusal.isEmpty())
                    throw SaveRefused(refusal);
            }
    executeQuery(SqlFragment(QStringLiteral("delete from ") + name), &c);
    if (!rows.isEmpty())
        insertRecords(name, rows, &c);
    logRemoval(name + QStringLiteral(" replaced whole (") + reason + QStringLiteral("): ") +
                   QString::number(qint64(stored)) + QStringLiteral(" rows removed, ") + QString::number(rows.size()) +
                   QStringLiteral(" written"),
               stored, c);
    // The whole table is the hospital's earlier state or nothing: no registration is checked one
    // by one.
    op.finish();
}

MoneyDoor::OldRegistrationsRemoved MoneyDoor::removeWholeRegistrations(OldRegistrations which, const QDateTime& end,
                                                                      const QString& reason,
                                                                      const QStringList& alsoTables,
                                                                      Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    refuseUnlessManager(QStringLiteral("whole registrations"));
    // The registrations chosen (the date's index finds them; the kind only filters)...
    const SqlFragment chosen =
        which == OldRegistrations::DischargedIpd
            ? SqlFragment(QStringLiteral("b.typ = 'I' and b.discharge = 'Y' and b.admission < ?"), {end})
            : SqlFragment(c.dialect().filterOnly(QStringLiteral("b.typ")) + QStringLiteral(" in ('O','G') and b.bdate < ?"),
                          {end});
    // ... and those of them that hold a row of money on or after end: a line, a payment, refund or
    // adjustment of its own, or one elsewhere that names one of its receipts. The bill's own date
    // is the one it is chosen by.
    const SqlFragment later(QStringLiteral("(exists (select 1 from BILLTR t where t.patno = b.patno and t.bdate >= ?) "
                                           "or exists (select 1 from PAYMENT p where p.patno = b.patno and p.bdate "
                                           ">= ?) or exists (select 1 from PAYMENT p where p.bdate >= ? and "
                                           "p.agnstrect in (select r.rectno from PAYMENT r where r.patno = b.patno)))"),
                            {end, end, end});
    const SqlFragment removable = SqlFragment(QStringLiteral("(select b.patno from BILLS b where ")) + chosen +
                                  SqlFragment(QStringLiteral(" and not ")) + later + SqlFragment(QStringLiteral(")"));
    OldRegistrationsRemoved done;
    Recordset counted = openRecordset(
        SqlFragment(QStringLiteral("select count(*), sum(case when ")) + later +
            SqlFragment(QStringLiteral(" then 1 else 0 end) from BILLS b where ")) + chosen,
        adOpenStatic, adLockReadOnly, &c);
    const int chosenCount = counted.eof() ? 0 : int(toNumber(counted.value(0)));
    done.kept = counted.eof() ? 0 : int(toNumber(counted.value(1)));
    done.removed = chosenCount - done.kept;
    if (done.removed == 0) {
        op.finish();
        return done;
    }
    // Lines, payments and registrations stand or fall together; a removed registration's rows
    // never make another one removable, so each statement picks the same registrations.
    QStringList tables{QStringLiteral("BILLTR"), QStringLiteral("CONSDETL"), QStringLiteral("PAYMENT")};
    tables += alsoTables;
    tables.append(QStringLiteral("BILLS"));
    for (const QString& table : std::as_const(tables))
        executeQuery(SqlFragment(QStringLiteral("delete from ") + table + QStringLiteral(" where patno in ")) +
                         removable,
                     &c);
    logRemoval(QString::number(done.removed) + QStringLiteral(" registrations removed whole (") + reason +
                   QStringLiteral("), ") + QString::number(done.kept) +
                   QStringLiteral(" kept for their money after the cut-off"),
               done.removed, c);
    op.finish();
    return done;
}

void MoneyDoor::relabelLines(const QString& column, const SqlFragment& value, const SqlFragment& lines,
                             Connection* connection)
{
    QString name;
    for (const QString& label : kLabelColumns)
        if (label.compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            name = label;
    if (name.isEmpty())
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("BILLTR.") + column.trimmed() +
                        QStringLiteral(" holds money or a date: it is not rewritten as a label"),
                    QStringLiteral("MoneyDoor::relabelLines"));
    Operation op(connection ? *connection : dbConnection());
    // A label changes no amount and no date: no day close is passed and no bound moves. A refused
    // statement shows the database's message, as the renames that call this always have.
    executeQuery(SqlFragment(QStringLiteral("update BILLTR set ") + name + QStringLiteral(" = ")) + value +
                     SqlFragment(QStringLiteral(" where ")) + lines,
                 &op.connection());
    op.finish();
}

void MoneyDoor::recountBillTotals(const SqlFragment& billsCondition, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    // The totals are what the stored lines already make: written as the bill's own save writes them.
    updateBillTotalsOf(billsCondition, &op.connection());
    op.finish();
}

} // namespace vitalora
