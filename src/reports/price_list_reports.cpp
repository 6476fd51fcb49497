// The price lists: the general price list (printGeneralPriceList), the room category wise price
// list (PrintRoomWiseList) and the package break-up list (PrintshowPackList).

#include "reports/price_list_reports.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "printing/report_runs.h"
#include "reports/panel_reports.h"

#include <QLocale>
#include <memory>

namespace vitalora {

namespace price_list_reports {

// The name of a master row for a code as the lookups give it: the code itself when the master has
// no such row, its name (empty when null) when it has.
QString priceNameOrCode(const QString& alias, const QString& code)
{
    // Meant for a left join: %1.code is null exactly when the join found no master row, which
    // tells a missing row from a row whose name is null. The alias must therefore be one joined on
    // its code column.
    return QStringLiteral("case when %1.code is null then %2 else coalesce(%1.name, '') end").arg(alias, code);
}

// ---- Room category wise price list ----

TableDef roomRateTable(const QStringList& map)
{
    // The first six columns are fixed and one float column follows for each map entry, so the
    // table's shape changes with the room types on file. The names come from roomTypeColumnName,
    // as they do in fillRoomRates and in the printed columns; all three must use the same map.
    QStringList definitions{QStringLiteral("ICODE,ICODE char(10) null"), QStringLiteral("INAME,INAME char(50) null"),
                            QStringLiteral("RATE,RATE float null"), QStringLiteral("DCODE,DCODE char(8) null"),
                            QStringLiteral("dname,dname varchar(150) null"), QStringLiteral("RCODE,RCODE char(10) null")};
    for (const QString& entry : map) {
        const QString column = roomTypeColumnName(entry);
        definitions.append(column + u',' + column + QStringLiteral(" float null"));
    }
    return TableDef::make(QStringLiteral("TMPSRTRATE"), definitions, {}, true);
}

// Fills TMPSRTRATE in one statement on the server: one row per service, its rate for each room type
// in that room type's column. The room types on file are matched to the columns here (trimmed,
// without regard to case, as getrtypecode matches them); a rate whose room type has no column is
// left out; of two rates going to one column the first entered counts.
void fillRoomRates(const QStringList& departments, const QStringList& map, bool specialityHeadings, WaitWindow& wait)
{
    // Maps an upper-case column name to the room type codes, as SRTWISE spells them, that belong
    // to it. Codes such as "ICU" and "icu" differ in the table but land under one key, and both
    // spellings are needed later because the SQL compares them as stored.
    QHash<QString, QVariantList> codesOfColumn;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select distinct RCODE from SRTWISE where RCODE is not null")));
         !rs.eof(); rs.moveNext()) {
        const QString code = fieldText(rs, "RCODE");
        codesOfColumn[getrtypecode(code, map).toUpper()].append(code);
    }
    const TableDef table = roomRateTable(map);
    QString columns = QStringLiteral("ICODE, INAME, RATE, DCODE, dname");
    // Each column's first rate of a service: the least zrowid of its room types' rates.
    QString firsts;
    QString rates;
    QString joins;
    QString rounded;
    // The bound values of the "in" lists inside firsts, collected in the order their placeholders
    // appear in that text.
    QVariantList firstValues;
    for (const QString& entry : map) {
        const QString column = roomTypeColumnName(entry);
        columns += QStringLiteral(", ") + column;
        const QVariantList codes = codesOfColumn.value(column.toUpper());
        // With no rate on file for this room type, a typed null keeps the select list in step with
        // the insert's column list, which already has the column.
        if (codes.isEmpty()) {
            rates += QStringLiteral(", cast(null as float) as ") + column;
        } else {
            // The subquery f finds, per service, the lowest zrowid among this column's codes, and
            // the join then fetches that single SRTWISE row. Joining on the room type instead
            // would repeat the service whenever two rates go to one column.
            const SqlFragment in = sqlInList(codes, false, false, QString(), true);
            const QString rate = QStringLiteral("r") + column;
            firsts += QStringLiteral(", min(case when RCODE in ") + in.text + QStringLiteral(" then zrowid end) as ") + column;
            firstValues += in.values;
            joins += QStringLiteral(" left join SRTWISE ") + rate + QStringLiteral(" on ") + rate +
                     QStringLiteral(".zrowid = f.") + column;
            // A service without a rate row keeps null, while a row whose RATE is null counts as 0.
            // The factor 100 turns the rate into paise for the rounding below, so 12.5 reaches it
            // as 1250.
            rates += QStringLiteral(", case when f.") + column + QStringLiteral(" is null then null else coalesce(") + rate +
                     QStringLiteral(".RATE, 0.0) * 100.0 end as ") + column;
        }
        rounded += QStringLiteral(", ") + paiseHalfEvenSql(QStringLiteral("q.") + column);
    }
    // The join of f has to come before the rate joins, since their conditions refer to it. When no
    // column has codes, firsts and joins are both empty and SRTWISE is not joined at all.
    if (!firsts.isEmpty())
        joins = QStringLiteral(" left join (select ICODE") + firsts +
                QStringLiteral(" from SRTWISE group by ICODE) f on f.ICODE = s.code") + joins;
    // The heading is also the value the report groups by. With speciality headings a department
    // LAB and a speciality BLOOD give "LAB (BLOOD)", so one department splits into a group per
    // speciality; a service with a blank SPL stays under the plain department name.
    QString heading = QStringLiteral("trim(") + priceNameOrCode(QStringLiteral("d"), QStringLiteral("s.grp")) + u')';
    if (specialityHeadings)
        heading += QStringLiteral(" || case when trim(coalesce(s.SPL, '')) = '' then '' else ' (' || trim(") +
                   priceNameOrCode(QStringLiteral("sp"), QStringLiteral("s.SPL")) + QStringLiteral(") || ')' end");
    const SqlFragment picked = sqlInList(departments, false, false, QString(), true);
    // The inner select works out each rate under its column name, so the outer one can round it as
    // q.column without repeating the expression. The values must follow the placeholders in the
    // text: those of the join on f come first, then the departments of the where clause.
    SqlFragment fill(QStringLiteral("insert into TMPSRTRATE (") + columns +
                         QStringLiteral(") select q.code, q.name, q.rate, q.grp, q.heading") + rounded +
                         QStringLiteral(" from (select s.code, coalesce(s.name, '') as name, coalesce(s.rate, 0.0) as rate, "
                                        "coalesce(s.grp, '') as grp, ") +
                         heading + QStringLiteral(" as heading") + rates +
                         QStringLiteral(" from SERVICE s left join DMAST d on d.code = s.grp left join SPLMAST sp on "
                                        "sp.code = s.SPL") + joins + QStringLiteral(" where s.grp in ") +
                         picked.text + QStringLiteral(") q order by q.code"),
                     firstValues + picked.values);
    // One statement does the work: the wait window names the first service of the list.
    Recordset first = openRecordset(SqlFragment(QStringLiteral("select name from SERVICE s where s.grp in ") + picked.text +
                                                    QStringLiteral(" order by s.code limit 1"),
                                                picked.values));
    // No row comes back when the picked departments have no services; the wait text then stays as
    // it was and the fill below simply inserts nothing.
    if (!first.eof())
        wait.setText(QStringLiteral("Checking for service ") + fieldText(first, "name"));
    refillRunWorkTable(table, fill);
}

// ---- Package break-up list ----

TableDef packageLineTable()
{
    // One row stands for one line of a package and repeats the package's code, heading and rate,
    // so the report can group by packdesc without another join.
    return TableDef::make(QStringLiteral("tmppackprn"),
                          {QStringLiteral("packcode,packcode varchar(20) null"),
                           QStringLiteral("packdesc,packdesc varchar(150) null"),
                           QStringLiteral("packamt,packamt float null"),
                           QStringLiteral("packscode,packscode varchar(10) null"),
                           QStringLiteral("packserv,packserv varchar(100) null"),
                           QStringLiteral("packsamt,packsamt float null")},
                          {}, true);
}

// Writes one work-table row per package line, in the order of package code and then of entry. The
// inner join means that a package without lines leaves no row and so does not appear in the
// report.
void fillPackageLines(const QStringList& packages, bool showRate)
{
    // The dcode of a line may name a department or a service, so both masters are joined on it and
    // both names are read; typ decides below which one is used.
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select m.code, m.name, m.rate, t.typ, t.dcode, t.amount, ") +
                    priceNameOrCode(QStringLiteral("d"), QStringLiteral("t.dcode")) + QStringLiteral(" as deptname, ") +
                    priceNameOrCode(QStringLiteral("s"), QStringLiteral("t.dcode")) +
                    QStringLiteral(" as servname from PACKMAST m inner join PACKTR t on t.packcode = m.code "
                                   "left join DMAST d on d.code = t.dcode left join SERVICE s on s.code = t.dcode "
                                   "where m.code in ")) +
        sqlInList(packages, false, false, QString(), true) + QStringLiteral(" order by m.code, t.zrowid");
    QList<RecordBuffer> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const double rate = toNumber(rs.value(QStringLiteral("rate")));
        // Code P1 with the name Basic gives the heading "P1(Basic)", and showRate adds the
        // package's rate in a second pair of brackets. The code is part of the heading, so two
        // packages of the same name still form separate groups.
        QString heading = fieldText(rs, "code") + u'(' + fieldText(rs, "name").trimmed() + u')';
        if (showRate)
            heading += u'(' + numberText(rate) + u')';
        const bool department = fieldText(rs, "typ").trimmed().toUpper() == u"D";
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("packcode"), fieldText(rs, "code"));
        addUpdateField(row, QStringLiteral("packdesc"), heading);
        addUpdateField(row, QStringLiteral("packamt"), rate);
        addUpdateField(row, QStringLiteral("packscode"), fieldText(rs, "dcode"));
        addUpdateField(row, QStringLiteral("packserv"), fieldText(rs, department ? "deptname" : "servname"));
        // An exact half goes to the even digit: 2.125 is stored as 2.12.
        addUpdateField(row, QStringLiteral("packsamt"), roundHalfEven(toNumber(rs.value(QStringLiteral("amount"))), 2));
        rows.append(std::move(row));
    }
    refillRunWorkTable(packageLineTable(), rows);
}

}  // namespace price_list_reports

// Leaves out blank entries but returns the others untrimmed, in the order picked and with repeats
// kept. An empty result is what the callers take as nothing chosen.
QStringList pickedReportCodes(const ReportRequest& request)
{
    QStringList codes;
    for (const QString& code : request.collection(QStringLiteral("colldpt")))
        if (!code.trimmed().isEmpty())
            codes.append(code);
    return codes;
}

// The table is dropped and made anew because its columns can differ from run to run, as those of
// the room rates do; a table kept from an earlier run might lack a column. The emptying and the
// insert share one transaction.
void refillRunWorkTable(const TableDef& table, QList<RecordBuffer>& rows)
{
    dropReportWorkTable(table.name);
    ensureTable(table);
    Transaction transaction;
    emptyReportTable(table.name);
    // With no rows the insert is skipped and the table is left empty but present, so the report's
    // select still finds it.
    if (!rows.isEmpty())
        insertRecords(table.name, rows);
    transaction.commit();
}

// Does the same for rows that the server computes itself: fill has to be a complete insert
// statement into the given table.
void refillRunWorkTable(const TableDef& table, const SqlFragment& fill)
{
    dropReportWorkTable(table.name);
    ensureTable(table);
    Transaction transaction;
    const Dialect& dialect = dbConnection().dialect();
    // The dialect's settings run inside the transaction and ahead of the fill, because they are
    // meant for the large sort that the fill may need.
    for (const QString& setting : dialect.largeSortInTransaction())
        executeQuery(SqlFragment(setting));
    emptyReportTable(table.name);
    executeQuery(fill);
    transaction.commit();
}

// Each entry holds a column name, a backtick and the room type's code as stored. The order of
// RTYPE decides which column a type gets, so names are only valid together with the map they came
// from.
QStringList roomTypeColumnMap()
{
    QStringList map;
    QString column = QStringLiteral("A000");
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from RTYPE order by orderno, code")));
         !rs.eof(); rs.moveNext()) {
        // Widened past A999, never wrapped: each room type keeps a column of its own.
        column = nextMapColumn(column);
        map.append(column + u'`' + fieldText(rs, "code"));
    }
    return map;
}

QString roomTypeColumnName(const QString& entry)
{
    return entry.section(u'`', 0, 0);
}

QString roomTypeCode(const QString& entry)
{
    // Takes everything after the first backtick, so a code that contains one survives whole:
    // "A001`X`Y" gives "X`Y".
    return entry.section(u'`', 1);
}

// Gives the column name of the first entry whose code matches. A room type that matches none gets
// kMiscRoomTypeColumn, so the result alone does not show that the map has such a column.
QString getrtypecode(const QString& roomType, const QStringList& map)
{
    const QString wanted = roomType.trimmed().toUpper();
    for (const QString& entry : map)
        if (roomTypeCode(entry).trimmed().toUpper() == wanted)
            return roomTypeColumnName(entry);
    return QString::fromLatin1(kMiscRoomTypeColumn);
}

ReportProcedure generalPriceListReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byDepartment = adjustable(groupedBy(QStringLiteral("dname")));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("S.no"), QStringLiteral("(SNO)"), 4, byDepartment);
        addReportColumn(columns, QStringLiteral("Code"), QStringLiteral("code"), 10, byDepartment);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), 45, byDepartment);
        addReportColumn(columns, QStringLiteral("Rate"), QStringLiteral("rate"), 10, byDepartment);
        return columns;
    };
    // The two tables are joined in the where clause, so a service whose grp has no DMAST row is
    // not listed. Each condition is added with its own bound value, and the code limits are
    // inclusive and work singly or together.
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // The boxes' texts as typed: a blank box adds no condition, any other is compared whole.
        SqlFragment sql(QStringLiteral("select DMAST.name as dname, SERVICE.code, SERVICE.name, SERVICE.rate, "
                                       "SERVICE.perc, SERVICE.pdcode from SERVICE, DMAST where DMAST.code = SERVICE.grp"));
        const QString first = r.text(QStringLiteral("txtGPLServiceSt"));
        const QString last = r.text(QStringLiteral("txtGPLServiceEnd"));
        const QString department = r.text(QStringLiteral("txtGPLDept"));
        if (!first.trimmed().isEmpty())
            sql += SqlFragment(QStringLiteral(" and SERVICE.code >= ?"), {first});
        if (!last.trimmed().isEmpty())
            sql += SqlFragment(QStringLiteral(" and SERVICE.code <= ?"), {last});
        if (!department.trimmed().isEmpty())
            sql += SqlFragment(QStringLiteral(" and SERVICE.grp = ?"), {department});
        // Both orders begin with the department's code, which keeps the services of a department
        // together for the grouping by dname; the option only changes the order within it.
        sql += optionChosen(r, QStringLiteral("optGPLCode"), true)
                   ? QStringLiteral(" order by DMAST.code, SERVICE.code")
                   : QStringLiteral(" order by DMAST.code, SERVICE.name, SERVICE.code");
        Recordset rs = openRecordset(sql);
        // Both flags are true only for a recordset without rows. The user is told here and nullopt
        // is returned in place of an empty recordset.
        if (rs.bof() && rs.eof()) {
            msgBox(QStringLiteral("No record found"));
            return std::nullopt;
        }
        options.headings[0] = QStringLiteral(" Service wise Rate  ");
        return rs;
    };
    return p;
}

ReportProcedure roomWisePriceListReport()
{
    using namespace price_list_reports;
    // The room types of the run: read once when its rows are made and printed as its columns, so
    // the table and the columns always agree.
    auto runMap = std::make_shared<QStringList>();
    ReportProcedure p;
    // Relies on the rows function having filled runMap first. A columns-only call gets just the
    // three fixed columns, as the map may then be empty or left from an earlier run.
    p.columns = [runMap](const ReportRequest& r) {
        const ReportColumnOptions fixed = groupedBy(QStringLiteral("Dname"), familyColumn(kIpdReportFamily));
        const ReportColumnOptions free = adjustable(fixed);
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Code"), QStringLiteral("Icode"), 10, free);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("Iname"), 25, free);
        addReportColumn(columns, QStringLiteral("Rate"), QStringLiteral("Rate"), 12, free);
        if (!r.columnsOnly)
            for (const QString& entry : *runMap)
                addReportColumn(columns, roomTypeCode(entry).trimmed(), roomTypeColumnName(entry), 10, fixed);
        return columns;
    };
    p.rows = [runMap](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QStringList departments = pickedReportCodes(r);
        // Returns before runMap or the work table is touched, so a run without departments changes
        // neither.
        if (departments.isEmpty()) {
            msgBox(QStringLiteral("Please select departments "));
            return std::nullopt;
        }
        *runMap = roomTypeColumnMap();
        {
            // The inner block ends the wait window's life once the table is filled, before the
            // rows are opened for the report.
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillRoomRates(departments, *runMap, r.isChecked(QStringLiteral("chksplwise")), *wait);
        }
        options.headings[0] = QStringLiteral("Room Typw wise Rates");
        // The order by dname brings the rows of one heading together, as the grouping of the
        // columns needs.
        return openRecordset(SqlFragment(QStringLiteral("select * from TMPSRTRATE order by dname, icode")));
    };
    return p;
}

ReportProcedure packageListReport()
{
    using namespace price_list_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byPackage = adjustable(groupedBy(QStringLiteral("packdesc")));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Code"), QStringLiteral("packscode"), 10, byPackage);
        addReportColumn(columns, QStringLiteral("Description"), QStringLiteral("packserv"), 40, byPackage);
        addReportColumn(columns, QStringLiteral("Amt"), QStringLiteral("packsamt"), 10, totalled(byPackage));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QStringList packages = pickedReportCodes(r);
        if (packages.isEmpty()) {
            msgBox(QStringLiteral("Please Select the Packages to Print "));
            return std::nullopt;
        }
        // The rate option has to be applied while filling, since it becomes part of packdesc, the
        // text by which the lines are grouped and sorted.
        fillPackageLines(packages, r.isChecked(QStringLiteral("chkShowPackList")));
        // Each package ends with its own total; there is no total over all packages.
        options.showgt = false;
        // Sorting by zrowid within a package keeps the order in which fillPackageLines inserted
        // the lines, which is their order in PACKTR.
        return openRecordset(SqlFragment(QStringLiteral("select * from tmppackprn order by packdesc, zrowid")));
    };
    return p;
}

// Each report is built once here, so the registered room-wise report keeps one runMap for all its
// runs and replaces its contents at every run that has departments.
void registerPriceListReports()
{
    addReportProcedure(QStringLiteral("printGeneralPriceList"), generalPriceListReport());
    addReportProcedure(QStringLiteral("PrintRoomWiseList"), roomWisePriceListReport());
    addReportProcedure(QStringLiteral("PrintshowPackList"), packageListReport());
}

}  // namespace vitalora
