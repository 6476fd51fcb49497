/*
 * Finds inconsistent codes in the tables and clears away leftover work tables. Two constant tables
 * describe the checks; a query builder turns each entry into a statement, and the rows it returns
 * become lines of text stored in Errdesc under the check's label. selfDiagnosisQueries uses the
 * same builders and tables, so the statements it lists are those the checks run. The checks only
 * add rows, so clearSelfDiagnosis has to come before runSelfDiagnosisChecks. The clean-up reads
 * the database's catalogue both when it lists tables and again when it drops them.
 */
#include "admin/data_checks.h"

#include "billing/payment_kinds.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"

#include <algorithm>

namespace vitalora {

namespace {

// The delete statements further down spell these two table names out, so a change of name has to
// be made there as well.
const QString kFindings = QStringLiteral("Errdesc");
const QString kTableList = QStringLiteral("TMPTABLIST");

// One entry demands that every non-Null table.column has an equal in master.masterColumn. A
// service X1 whose Grp D9 is not in DMAST is found by the first entry and stored as "D9 X1" under
// MIS-Service-GRP.
struct MissingCheck {
    const char* table;
    const char* column;
    const char* master;
    const char* masterColumn;
    const char* label;
    // A second column of the checked table that helps to find the row, shown after the missing
    // code; nullptr when the code alone is enough.
    const char* extra;
};

// In the order the report's rows were always found in.
const MissingCheck kMissingChecks[] = {
    {"Service", "Grp", "DMAST", "CODE", "MIS-Service-GRP", "code"},
    {"GSMAST", "Code", "SERVICE", "CODE", "MIS-GSMAST", "code"},
    {"CONSMAST", "Code", "SERVICE", "CODE", "MIS-CONSMAST", "code"},
    {"ROOMMAST", "Code", "SERVICE", "CODE", "MIS-ROOMMAST", "code"},
    {"MEDIMAST", "Code", "SERVICE", "CODE", "MIS-MEDIKMAST", "code"},
    {"PACKMAST", "Code", "SERVICE", "CODE", "MIS-PACKMAST", "code"},
    {"Bills", "pcode", "PAtient", "Code", "MIS-BILLS-PCODE", "patno"},
    {"PAYMENT", "pcode", "PAtient", "Code", "MIS-PAYMENT-PCODE", "Patno"},
    {"Billtr", "PATNO", "BILLS", "PATNO", "MIS-BILLTR-PATNO", nullptr},
    {"Billtr", "icode", "Service", "Code", "MIS-BILLTR-ICODE", "PATNO"},
};

struct DuplicateCheck {
    const char* table;
    const char* column;
    const char* label;
};

// A previous adjustment spends another registration's receipt: one that names a receipt of its own
// registration credits money counted there already.
constexpr const char* kOwnReceiptAdjustments = "BK-OWN-RECEIPT";

const DuplicateCheck kDuplicateChecks[] = {
    {"GSMAST", "Code", "DUP-GSMAST"},     {"CONSMAST", "Code", "DUP-CONSMAST"},
    {"ROOMMAST", "Code", "DUP-ROOMMAST"}, {"MEDIMAST", "Code", "DUP-MEDIKMAST"},
    {"PACKMAST", "Code", "DUP-PACKMAST"}, {"Service", "Code", "DUP-SERVICE"},
    {"Bills", "PATNO", "DUP-BILLS-PATNO"}, {"PATIENT", "Code", "DUP-PATIENT"},
};

// The findings go in as one multi-row insert; the writer cuts each text to its column.
void writeFindings(const QString& item, const QStringList& descriptions)
{
    // A check without findings leaves no trace in Errdesc, and insertRecords is not called with an
    // empty list.
    if (descriptions.isEmpty())
        return;
    QList<RecordBuffer> rows;
    rows.reserve(descriptions.size());
    for (const QString& descr : descriptions) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("item"), item);
        addUpdateField(row, QStringLiteral("descr"), descr);
        rows.append(std::move(row));
    }
    insertRecords(kFindings, rows);
}

bool isLeftoverWorkTable(const QString& name)
{
    if (!name.startsWith(QLatin1String("xt"), Qt::CaseInsensitive))
        return false;
    // The prefix alone does not decide. A table the schema holds as a regular one is kept out even
    // if its name begins with "xt", so the clean-up can neither list nor drop it; one the schema
    // marks as a work table still counts.
    const TableDef* own = schema().table(name);
    return !own || own->workTable;
}

}  // namespace

// Table and column names go into the text as they stand, so they must be valid identifiers; only
// the condition's values are bound. The Bills entry gives "select pcode,patno from Bills where
// Bills.pcode is not null and not exists (select 1 from PAtient vtmaster where vtmaster.Code =
// Bills.pcode)".
SqlFragment missingCodesQuery(const QString& table, const QString& field, const QString& masterTable,
                              const QString& masterField, const QString& extraField1, const QString& extraField2,
                              const SqlFragment& condition)
{
    QString columns = field;
    for (const QString& extra : {extraField1, extraField2})
        if (!extra.trimmed().isEmpty())
            columns += QLatin1Char(',') + extra;
    // NOT EXISTS rather than NOT IN: one Null among the master's codes would make NOT IN match no
    // row at all and hide every missing code of the check.
    SqlFragment sql(QStringLiteral("select ") + columns + QStringLiteral(" from ") + table + QStringLiteral(" where "));
    // The condition is joined with "and" without brackets of its own, so one that has an "or" at
    // its top level must bring them.
    if (!condition.text.trimmed().isEmpty()) {
        sql.text += condition.text + QStringLiteral(" and ");
        sql.values += condition.values;
    }
    // A Null equals nothing, so without the "is not null" test each row with an empty code would
    // be reported. The alias vtmaster keeps the two sides of the comparison apart even when table
    // and master have columns of the same name.
    sql.text += table + QLatin1Char('.') + field + QStringLiteral(" is not null and not exists (select 1 from ") +
                masterTable + QStringLiteral(" vtmaster where vtmaster.") + masterField + QStringLiteral(" = ") + table +
                QLatin1Char('.') + field + QLatin1Char(')');
    return sql;
}

void checkMissingCodes(const QString& table, const QString& field, const QString& masterTable,
                       const QString& masterField, const QString& item, const QString& extraField1,
                       const QString& extraField2, const SqlFragment& condition)
{
    Recordset rs = openRecordset(
        missingCodesQuery(table, field, masterTable, masterField, extraField1, extraField2, condition));
    const int fields = rs.fieldCount();
    // The findings are collected first and stored after the last row is read, so an error while
    // reading stores nothing for this check.
    QStringList found;
    for (; !rs.eof(); rs.moveNext()) {
        QString descr = nullToText(rs.value(0)).trimmed();
        // Column 0 is the code itself and the extras follow it, so the loop serves none, one or
        // two extras alike. A pcode P12 with patno 345 becomes "P12 345".
        for (int i = 1; i < fields; ++i)
            descr += QLatin1Char(' ') + nullToText(rs.value(i)).trimmed();
        found.append(descr);
    }
    writeFindings(item, found);
}

// The count comes first and the value second, and checkDuplicateCodes reads them by these
// positions. SQL puts Nulls into one group, so two rows without a code are a finding too.
SqlFragment duplicateCodesQuery(const QString& table, const QString& field)
{
    return SqlFragment(QStringLiteral("select count(1) as fldcount,") + field + QStringLiteral(" from ") + table +
                       QStringLiteral(" group by ") + field + QStringLiteral(" having count(1) > 1"));
}

void checkDuplicateCodes(const QString& table, const QString& field, const QString& item)
{
    Recordset rs = openRecordset(duplicateCodesQuery(table, field));
    QStringList found;
    // A code G7 held by three rows becomes "G7  3". The value is not trimmed here, unlike in the
    // missing-code check.
    for (; !rs.eof(); rs.moveNext())
        found.append(nullToText(rs.value(1)) + QStringLiteral("  ") + numberText(toNumber(rs.value(0))));
    writeFindings(item, found);
}

// PAYMENT is joined to itself: b is the adjustment and r the receipt it names, and equal patno
// values make it a receipt of the same registration. The bracket opened before "select 1" is
// closed only in the last piece, after the list of receipt kinds.
SqlFragment ownReceiptAdjustmentsQuery()
{
    // Filled in once for each alias. The Null case is spelled out because Null <> 'Y' is not true
    // in SQL, and rows whose cancel was never set would drop out.
    const QString live = QStringLiteral("(%1.cancel is null or %1.cancel <> 'Y')");
    return SqlFragment(
               QStringLiteral("select b.rectno, b.agnstrect, b.patno from PAYMENT b where b.ptype = 'BK' and ") +
               live.arg(QStringLiteral("b")) +
               QStringLiteral(" and exists (select 1 from PAYMENT r where r.rectno = b.agnstrect and "
                              "r.patno = b.patno and ") +
               live.arg(QStringLiteral("r")) + QStringLiteral(" and r.ptype in ")) +
           sqlInList(paymentKindCodes(payment_kind::Payments), false, false, QString(), true) +
           QStringLiteral(") order by b.rectno");
}

void checkOwnReceiptAdjustments()
{
    Recordset rs = openRecordset(ownReceiptAdjustmentsQuery());
    QStringList found;
    // The positions follow the select list: adjustment, receipt, registration, as in "812 640 77:
    // cancel this BK". Passing the three values to one arg call keeps a percent sign inside a
    // value from being taken for a placeholder.
    for (; !rs.eof(); rs.moveNext())
        found.append(QStringLiteral("%1 %2 %3: cancel this BK")
                         .arg(nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)).trimmed(),
                              nullToText(rs.value(2)).trimmed()));
    writeFindings(QString::fromLatin1(kOwnReceiptAdjustments), found);
}

void clearSelfDiagnosis()
{
    // The table has to exist before the delete, which would fail on a connection that does not
    // have it yet.
    ensureTable(kFindings);
    executeQuery(SqlFragment(QStringLiteral("delete from Errdesc")));
}

// Ten missing-code checks, eight duplicate checks and the adjustment check make the nineteen the
// header speaks of. Nothing is caught here, so an error also keeps the checks after it from
// running. A second run without clearing would store the findings twice.
void runSelfDiagnosisChecks()
{
    for (const MissingCheck& c : kMissingChecks)
        checkMissingCodes(QString::fromLatin1(c.table), QString::fromLatin1(c.column), QString::fromLatin1(c.master),
                          QString::fromLatin1(c.masterColumn), QString::fromLatin1(c.label),
                          c.extra ? QString::fromLatin1(c.extra) : QString());
    for (const DuplicateCheck& c : kDuplicateChecks)
        checkDuplicateCodes(QString::fromLatin1(c.table), QString::fromLatin1(c.column), QString::fromLatin1(c.label));
    checkOwnReceiptAdjustments();
}

// Builds the statements without running them. The loops must keep the order and arguments of
// runSelfDiagnosisChecks, or the two would no longer match.
QList<SqlFragment> selfDiagnosisQueries()
{
    QList<SqlFragment> queries;
    for (const MissingCheck& c : kMissingChecks)
        queries.append(missingCodesQuery(QString::fromLatin1(c.table), QString::fromLatin1(c.column),
                                         QString::fromLatin1(c.master), QString::fromLatin1(c.masterColumn),
                                         c.extra ? QString::fromLatin1(c.extra) : QString(), {}, {}));
    for (const DuplicateCheck& c : kDuplicateChecks)
        queries.append(duplicateCodesQuery(QString::fromLatin1(c.table), QString::fromLatin1(c.column)));
    queries.append(ownReceiptAdjustmentsQuery());
    return queries;
}

SqlFragment selfDiagnosisReportQuery()
{
    return SqlFragment(QStringLiteral("select * from errdesc order by item "));
}

QStringList leftoverWorkTables()
{
    Connection& connection = dbConnection();
    Recordset rs = connection.select(SqlFragment(connection.dialect().tableListQuery()));
    QStringList names;
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = nullToText(rs.value(0)).trimmed();
        // A name the catalogue gives twice, whatever its case, is kept once in the spelling met
        // first.
        if (isLeftoverWorkTable(name) && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

void listLeftoverWorkTables()
{
    ensureTable(kTableList);
    executeQuery(SqlFragment(QStringLiteral("delete from TMPTABLIST")));
    QList<RecordBuffer> rows;
    for (const QString& name : leftoverWorkTables()) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("name"), name);
        rows.append(std::move(row));
    }
    // With no leftovers the table simply stays empty after the delete above.
    if (!rows.isEmpty())
        insertRecords(kTableList, rows);
}

// The outcome follows the order of the names given, with one entry for each name that is not
// blank. The catalogue is read once, before the first drop.
QList<DroppedTable> dropWorkTables(const QStringList& names)
{
    // Only names the catalogue lists as leftovers are touched: the list's rows are text in a table
    // anyone may write, never a statement to run.
    const QStringList leftovers = leftoverWorkTables();
    Connection& connection = dbConnection();
    QList<DroppedTable> outcome;
    for (const QString& chosen : names) {
        const QString name = chosen.trimmed();
        if (name.isEmpty())
            continue;
        DroppedTable d;
        d.name = name;
        const auto found = std::find_if(leftovers.begin(), leftovers.end(),
                                        [&](const QString& t) { return t.compare(name, Qt::CaseInsensitive) == 0; });
        if (found == leftovers.end()) {
            d.error = QStringLiteral("not a leftover work table");
            outcome.append(d);
            continue;
        }
        // The catalogue's spelling is quoted, not the caller's: PostgreSQL compares quoted names
        // by case, so "XTAB" would miss a table stored as "xtab".
        const QString quoted = quoteIdentifier(*found);
        // The try block sits inside the loop, so an Error ends the work on this table only.
        // dropped is set last and stays false if any call before it raises.
        try {
            executeQuery(SqlFragment(QStringLiteral("delete from ") + quoted), nullptr, true);
            connection.executeUtility(QStringLiteral("drop table ") + quoted);
            // Statements kept from earlier use may still refer to the table that is now gone.
            connection.clearStatementCache();
            d.dropped = true;
        } catch (const Error& e) {
            d.error = e.description();
        }
        outcome.append(d);
    }
    return outcome;
}

// Gives one line per entry, such as "xtab: dropped" or "bills: not dropped, not a leftover work
// table"; an empty outcome gives an empty text.
QString droppedTablesText(const QList<DroppedTable>& outcome)
{
    QStringList lines;
    for (const DroppedTable& d : outcome)
        lines.append(d.dropped ? d.name + QStringLiteral(": dropped") : d.name + QStringLiteral(": not dropped, ") + d.error);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace vitalora
