#include "billing/money_door.h"

#include "billing/bill_totals.h"
#include "billing/money_guards.h"
#include "billing/money_table_rules.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <QSet>
#include <algorithm>

namespace vitalora {

namespace {

QString moneyTableNamed(const QString& table)
{
    if (const MoneyDeclaration* money = moneyDeclaration(table))
        return money->table();
    throw Error(err::InvalidProcedureCall, table.trimmed() + QStringLiteral(" is not a table of money"),
                QStringLiteral("MoneyDoor"));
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

// The first three registrations (or rows of none) at fault in a refused change: the rows of each
// registration tried alone, in the order of the change, each try undone; the change's own refusal
// when no part of it is refused alone.
QString importFaults(const MoneyChange& change, const QStringList& registrations, Connection& c,
                     const SaveRefused& whole)
{
    QStringList order;
    QSet<QString> seen;
    for (const QString& patno : registrations)
        if (!seen.contains(patno.toUpper())) {
            seen.insert(patno.toUpper());
            order.append(patno);
        }
    const QSet<QString> recounted(change.recount.begin(), change.recount.end());
    QStringList faults;
    for (const QString& patno : std::as_const(order)) {
        if (faults.size() == 3)
            break;
        MoneyChange part;
        part.recountTotals = change.recountTotals;
        part.judgesEveryLine = change.judgesEveryLine;
        for (qsizetype i = 0; i < change.rows.size(); ++i)
            if (registrations[i].compare(patno, Qt::CaseInsensitive) == 0)
                part.add(change.rows[i]);
        if (recounted.contains(patno))
            part.recount.append(patno);
        Transaction attempt(c);
        try {
            applyMoneyChange(part, c);
        } catch (const SaveRefused& refused) {
            faults.append((patno.isEmpty() ? QStringLiteral("a row of no registration")
                                           : QStringLiteral("registration ") + patno) +
                          QStringLiteral(": ") + refused.description());
        }
        attempt.rollback();
    }
    return faults.isEmpty() ? whole.description() : faults.join(QStringLiteral("; "));
}

} // namespace

bool MoneyDoor::holdsMoney(const QString& table)
{
    return isMoneyTable(table);
}

void MoneyDoor::emptyWholeTable(const QString& table, const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString name = moneyTableNamed(table);
    if (countRows(QStringLiteral("*"), name, {}, &c) == 0) {
        op.finish();
        return;
    }
    const double stored = emptyMoneyTable(name, c);
    logRemoval(name + QStringLiteral(" emptied (") + reason + QStringLiteral("): ") +
                   QString::number(qint64(stored)) + QStringLiteral(" rows removed"),
               stored, c);
    // A new start: no registration is left to be judged.
    op.finish();
}

namespace {

// A value as the comparison of a file's row with a stored one reads it: a date to the second (a
// missing one as the zero date the export writes), a number as a number (missing: 0), a text
// without its trailing blanks (missing: empty).
QString comparable(const ColumnDef& column, const QVariant& value)
{
    if (column.type == ColType::DateTime)
        return toDateValue(value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (column.isNumber() || column.type == ColType::Boolean)
        return QString::number(toNumber(value), 'g', 15);
    return rightTrimmed(nullToText(value));
}

QVariant fileValue(const RecordBuffer& row, const QString& column)
{
    const updateData* field = row.find(column);
    return field ? field->colval : QVariant();
}

// The columns whose value in the file differs from the stored row's, with the file's values.
template <typename Value>
RecordBuffer changedColumns(const QList<const ColumnDef*>& columns, const Value& valueOf,
                            const QHash<QString, QVariant>& stored)
{
    RecordBuffer changed;
    for (const ColumnDef* column : columns)
        if (comparable(*column, valueOf(column->name)) != comparable(*column, stored.value(column->name.toUpper())))
            addUpdateField(changed, column->name, valueOf(column->name));
    return changed;
}

}  // namespace

MoneyDoor::TableDifference MoneyDoor::tableDifference(const QString& table, const QList<RecordBuffer>& rows,
                                                      Connection& connection)
{
    const QString name = moneyTableNamed(table);
    const TableDef* def = connection.findTable(name);
    if (!def)
        throw Error(err::InvalidProcedureCall, name + QStringLiteral(" is not in the schema"),
                    QStringLiteral("MoneyDoor::tableDifference"));
    const MoneyDeclaration& money = *moneyDeclaration(name);
    const QStringList key = def->key.isEmpty() ? QStringList{QString::fromLatin1(kSurrogateKey)} : def->key;
    const bool keyed = !def->key.isEmpty();
    // The columns the file speaks of, as the schema names them.
    QList<const ColumnDef*> columns;
    QSet<const ColumnDef*> named;
    for (const RecordBuffer& row : rows)
        for (const auto& entry : row) {
            const ColumnDef* column = def->column(entry.value.colname);
            if (!column || column->surrogate || named.contains(column))
                continue;
            named.insert(column);
            // The bill's totals are worked out again from its lines and payments.
            if (money.has(column->name, MoneyRole::Total))
                continue;
            columns.append(column);
        }
    // A row of no key is matched by its money; its labels and stamps are rewritten in place.
    QList<const ColumnDef*> matched, rewritten;
    for (const ColumnDef* column : std::as_const(columns))
        (money.isMoney(column->name) && !money.has(column->name, MoneyRole::Stamp) ? matched : rewritten)
            .append(column);
    const ColumnDef* patnoColumn = def->column(money.columnOf(MoneyRole::Registration));
    QStringList read = key;
    for (const ColumnDef* column : std::as_const(columns))
        if (!read.contains(column->name, Qt::CaseInsensitive))
            read.append(column->name);
    if (patnoColumn && !read.contains(patnoColumn->name, Qt::CaseInsensitive))
        read.append(patnoColumn->name);

    const auto signature = [&](const auto& valueOf) {
        QStringList cells;
        for (const ColumnDef* column : std::as_const(matched))
            cells.append(comparable(*column, valueOf(column->name)));
        return cells.join(QChar(0x1f));
    };
    const auto keyText = [&](const auto& valueOf) {
        QStringList cells;
        for (const QString& k : key)
            cells.append(rightTrimmed(nullToText(valueOf(k))).toUpper());
        return cells.join(QChar(0x1f));
    };

    struct Stored {
        QVariantList key;
        QString patno;
        QHash<QString, QVariant> values; // by column name in capitals
        bool matched = false;
    };
    QList<Stored> stored;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ") + read.join(QStringLiteral(", ")) +
                                                  QStringLiteral(" from ") + name),
                                      adOpenStatic, adLockReadOnly, &connection);
         !rs.eof(); rs.moveNext()) {
        Stored row;
        for (int i = 0; i < read.size(); ++i)
            row.values.insert(read[i].toUpper(), rs.value(i));
        for (const QString& k : key)
            row.key.append(row.values.value(k.toUpper()));
        if (patnoColumn)
            row.patno = nullToText(row.values.value(patnoColumn->name.toUpper())).trimmed();
        stored.append(std::move(row));
    }
    const auto storedValue = [](const Stored& row) {
        return [&row](const QString& column) { return row.values.value(column.toUpper()); };
    };

    TableDifference difference;
    QList<RowChange> updates, inserts;
    QStringList updated, inserted;
    const auto registrationOf = [&](const RecordBuffer& row) {
        return patnoColumn ? nullToText(fileValue(row, patnoColumn->name)).trimmed() : QString();
    };
    // The file's numbers are compared as they stand; what is written of them goes to the apply step
    // as amounts, rounded to paise by the shared rule (an exported 12.49875 is written as 12.50).
    const auto inserting = [&](const RecordBuffer& row) {
        RecordBuffer written = row;
        roundAmounts(name, written);
        inserts.append(RowChange::insert(name, std::move(written)));
        inserted.append(registrationOf(row));
    };
    // A stored row the file holds: updated in the columns given that differ, or left unchanged.
    const auto takeMatch = [&](Stored& was, const QList<const ColumnDef*>& compared, const auto& valueOf,
                               const QString& registration) {
        was.matched = true;
        RecordBuffer changed = changedColumns(compared, valueOf, was.values);
        if (changed.isEmpty()) {
            ++difference.unchanged;
            return;
        }
        roundAmounts(name, changed);
        updates.append(RowChange::update(name, key, was.key, changed));
        updated.append(registration);
    };
    if (keyed) {
        QHash<QString, qsizetype> byKey;
        for (qsizetype i = 0; i < stored.size(); ++i)
            byKey.insert(keyText(storedValue(stored[i])), i);
        QSet<QString> seen;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const RecordBuffer& row = rows[r];
            const auto valueOf = [&row](const QString& column) { return fileValue(row, column); };
            const QString k = keyText(valueOf);
            const bool blank = QString(k).remove(QChar(0x1f)).isEmpty();
            if (blank || seen.contains(k))
                throw SaveRefused(name + QStringLiteral(" row ") + QString::number(r + 1) +
                                  (blank ? QStringLiteral(" has no ") + key.join(QStringLiteral(", "))
                                         : QStringLiteral(" repeats the ") + key.join(QStringLiteral(", ")) +
                                               QStringLiteral(" of an earlier row")) +
                                  QStringLiteral(": nothing has been imported."));
            seen.insert(k);
            const auto found = byKey.constFind(k);
            if (found == byKey.constEnd()) {
                inserting(row);
                continue;
            }
            const QString to = registrationOf(row);
            takeMatch(stored[*found], columns, valueOf, to.isEmpty() ? stored[*found].patno : to);
        }
    } else {
        QHash<QString, QList<qsizetype>> bySignature;
        for (qsizetype i = 0; i < stored.size(); ++i)
            bySignature[signature(storedValue(stored[i]))].append(i);
        for (const RecordBuffer& row : rows) {
            const auto valueOf = [&row](const QString& column) { return fileValue(row, column); };
            QList<qsizetype>& same = bySignature[signature(valueOf)];
            if (!same.isEmpty()) {
                Stored& was = stored[same.takeFirst()];
                takeMatch(was, rewritten, valueOf, was.patno);
                continue;
            }
            inserting(row);
        }
    }
    for (const Stored& row : std::as_const(stored))
        if (!row.matched) {
            difference.rows.append(RowChange::remove(name, key, row.key));
            difference.registrations.append(row.patno);
        }
    difference.rows += updates;
    difference.registrations += updated;
    difference.rows += inserts;
    difference.registrations += inserted;
    return difference;
}

void MoneyDoor::importTables(const QList<FileTable>& tables, const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    // Removals first, the bills' last; then the bills' updates and inserts before those of their
    // lines and payments.
    struct Part {
        QString table;
        TableDifference difference;
    };
    QList<Part> parts;
    for (const FileTable& file : tables)
        parts.append({moneyTableNamed(file.table), tableDifference(file.table, file.rows, c)});
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return a.table != u"BILLS" && b.table == u"BILLS"; });
    MoneyChange change;
    change.recountTotals = true;
    change.judgesEveryLine = true;
    QStringList registrations;
    const auto take = [&](const Part& part, bool removals) {
        for (qsizetype i = 0; i < part.difference.rows.size(); ++i)
            if ((part.difference.rows[i].action == RowAction::Delete) == removals) {
                change.add(part.difference.rows[i]);
                registrations.append(part.difference.registrations[i]);
                // A bill written from the file: its totals and paid amount counted again (its key
                // appears once in the file).
                if (part.table == u"BILLS" && !removals)
                    change.recount.append(part.difference.registrations[i]);
            }
    };
    for (const Part& part : std::as_const(parts))
        take(part, true);
    for (qsizetype i = parts.size() - 1; i >= 0; --i)
        take(parts[i], false);
    try {
        applyMoneyChange(change, c);
    } catch (const SaveRefused& refused) {
        throw SaveRefused(QStringLiteral("Nothing has been imported: ") + importFaults(change, registrations, c, refused));
    }
    for (const Part& part : std::as_const(parts)) {
        int removed = 0;
        for (const RowChange& row : part.difference.rows)
            removed += row.action == RowAction::Delete ? 1 : 0;
        const int written = int(part.difference.rows.size()) - removed;
        logRemoval(part.table + QStringLiteral(" imported (") + reason + QStringLiteral("): ") +
                       QString::number(removed) + QStringLiteral(" rows removed, ") + QString::number(written) +
                       QStringLiteral(" written, ") + QString::number(part.difference.unchanged) +
                       QStringLiteral(" unchanged"),
                   removed, c);
    }
    op.finish();
}

MoneyDoor::OldRegistrationsRemoved MoneyDoor::removeWholeRegistrations(OldRegistrations which, const QDateTime& end,
                                                                      const QString& reason,
                                                                      const QStringList& alsoTables,
                                                                      Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    // The registrations chosen (the date's index finds them; the kind only filters)...
    const SqlFragment chosen =
        which == OldRegistrations::DischargedIpd
            ? SqlFragment(QStringLiteral("b.typ = 'I' and b.discharge = 'Y' and b.admission < ?"), {end})
            : SqlFragment(c.dialect().filterOnly(QStringLiteral("b.typ")) + QStringLiteral(" in ('O','G') and b.bdate < ?"),
                          {end});
    // ... and those of them that hold a row of money on or after end: a line, a payment, refund or
    // adjustment of its own, or one elsewhere that names one of its receipts. The bill's own date
    // is the one it is chosen by.
    // The receipts named by the later rows are read once, not once per registration.
    const SqlFragment later(QStringLiteral("(exists (select 1 from BILLTR t where t.patno = b.patno and t.bdate >= ?) "
                                           "or exists (select 1 from PAYMENT p where p.patno = b.patno and p.bdate "
                                           ">= ?) or exists (select 1 from PAYMENT r where r.patno = b.patno and "
                                           "r.rectno in (select p.agnstrect from PAYMENT p where p.bdate >= ? and "
                                           "p.agnstrect is not null)))"),
                            {end, end, end});
    const SqlFragment removable = SqlFragment(QStringLiteral("select b.patno from BILLS b where ")) + chosen +
                                  SqlFragment(QStringLiteral(" and not ")) + later;
    OldRegistrationsRemoved done;
    Recordset counted = openRecordset(
        SqlFragment(QStringLiteral("select count(*), sum(case when ")) + later +
            SqlFragment(QStringLiteral(" then 1 else 0 end) from BILLS b where ")) + chosen,
        adOpenStatic, adLockReadOnly, &c);
    done.kept = counted.eof() ? 0 : int(toNumber(counted.value(1)));
    QStringList patnos;
    for (Recordset rs = openRecordset(removable, adOpenStatic, adLockReadOnly, &c); !rs.eof(); rs.moveNext())
        patnos.append(nullToText(rs.value(0)).trimmed());
    if (patnos.isEmpty()) {
        op.finish();
        return done;
    }
    // The rows of the other tables named go first, then the registrations with their lines,
    // concession lines and payments, which stand or fall together.
    constexpr qsizetype kBatch = 500;
    for (const QString& table : alsoTables)
        for (qsizetype first = 0; first < patnos.size(); first += kBatch)
            executeQuery(SqlFragment(QStringLiteral("delete from ") + table + QStringLiteral(" where ")) +
                             sqlInList(patnos.mid(first, kBatch), true, true, QStringLiteral("patno")),
                         &c);
    done.removed = removeRegistrationsWhole(patnos, c);
    logRemoval(QString::number(done.removed) + QStringLiteral(" registrations removed whole (") + reason +
                   QStringLiteral("), ") + QString::number(done.kept) +
                   QStringLiteral(" kept for their money after the cut-off"),
               done.removed, c);
    op.finish();
    return done;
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
    // One registration (a new admission's): its sums in one read, as the many's are read.
    if (patnos.size() == 1)
        updateBillTotalsAndPaid(patnos.first(), &op.connection());
    else if (!patnos.isEmpty())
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
