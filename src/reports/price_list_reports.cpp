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
    return QStringLiteral("case when %1.code is null then %2 else coalesce(%1.name, '') end").arg(alias, code);
}

// ---- Room category wise price list ----

TableDef roomRateTable(const QStringList& map)
{
    QStringList definitions{QStringLiteral("ICODE,ICODE char(10) null"), QStringLiteral("INAME,INAME char(50) null"),
                            QStringLiteral("RATE,RATE float null"), QStringLiteral("DCODE,DCODE char(8) null"),
                            QStringLiteral("dname,dname varchar(150) null"), QStringLiteral("RCODE,RCODE char(10) null")};
    for (const QString& entry : map) {
        const QString column = roomTypeColumnName(entry);
        definitions.append(column + u',' + column + QStringLiteral(" float null"));
    }
    return TableDef::make(QStringLiteral("TMPSRTRATE"), definitions, {}, true);
}

// The services of the departments with their room-type rates, one row per rate (a service without
// any rate once, with a null room type), each service's rates in the order they were entered.
SqlFragment roomRateQuery(const QStringList& departments)
{
    return SqlFragment(QStringLiteral("select s.code, s.name, s.rate, s.grp, s.SPL, ") +
                       priceNameOrCode(QStringLiteral("d"), QStringLiteral("s.grp")) + QStringLiteral(" as deptname, ") +
                       priceNameOrCode(QStringLiteral("sp"), QStringLiteral("s.SPL")) +
                       QStringLiteral(" as splname, w.RCODE as rtype, w.RATE as rtrate from SERVICE s "
                                      "left join DMAST d on d.code = s.grp left join SPLMAST sp on sp.code = s.SPL "
                                      "left join SRTWISE w on w.ICODE = s.code where s.grp in ")) +
           sqlInList(departments, false, false, QString(), true) + QStringLiteral(" order by s.code, w.zrowid");
}

// Fills TMPSRTRATE: one row per service, its rate for each room type in that room type's column.
// A rate whose room type has no column is left out; of two rates of one room type the first counts.
void fillRoomRates(const QStringList& departments, const QStringList& map, bool specialityHeadings, WaitWindow& wait)
{
    QList<RecordBuffer> rows;
    QString service;
    for (Recordset rs = openRecordset(roomRateQuery(departments)); !rs.eof(); rs.moveNext()) {
        const QString code = fieldText(rs, "code");
        if (rows.isEmpty() || code != service) {
            service = code;
            wait.setText(QStringLiteral("Checking for service ") + fieldText(rs, "name"));
            QString heading = fieldText(rs, "deptname").trimmed();
            if (specialityHeadings && !fieldText(rs, "SPL").trimmed().isEmpty())
                heading += QStringLiteral(" (") + fieldText(rs, "splname").trimmed() + QStringLiteral(")");
            RecordBuffer row;
            addUpdateField(row, QStringLiteral("ICODE"), code);
            addUpdateField(row, QStringLiteral("INAME"), fieldText(rs, "name"));
            addUpdateField(row, QStringLiteral("RATE"), toNumber(rs.value(QStringLiteral("rate"))));
            addUpdateField(row, QStringLiteral("DCODE"), fieldText(rs, "grp"));
            addUpdateField(row, QStringLiteral("Dname"), heading);
            rows.append(std::move(row));
        }
        if (isNull(rs.value(QStringLiteral("rtype"))))
            continue;
        const QString column = getrtypecode(fieldText(rs, "rtype"), map);
        RecordBuffer& row = rows.last();
        if (column == QLatin1String(kMiscRoomTypeColumn) || keyExists(row, column.toUpper()))
            continue;
        addUpdateField(row, column, roundHalfEven(toNumber(rs.value(QStringLiteral("rtrate"))), 2));
    }
    refillRunWorkTable(roomRateTable(map), rows);
}

// ---- Package break-up list ----

TableDef packageLineTable()
{
    return TableDef::make(QStringLiteral("tmppackprn"),
                          {QStringLiteral("packcode,packcode varchar(20) null"),
                           QStringLiteral("packdesc,packdesc varchar(150) null"),
                           QStringLiteral("packamt,packamt float null"),
                           QStringLiteral("packscode,packscode varchar(10) null"),
                           QStringLiteral("packserv,packserv varchar(100) null"),
                           QStringLiteral("packsamt,packsamt float null")},
                          {}, true);
}

void fillPackageLines(const QStringList& packages, bool showRate)
{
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
        addUpdateField(row, QStringLiteral("packsamt"), roundHalfEven(toNumber(rs.value(QStringLiteral("amount"))), 2));
        rows.append(std::move(row));
    }
    refillRunWorkTable(packageLineTable(), rows);
}

}  // namespace price_list_reports

QStringList pickedReportCodes(const ReportRequest& request)
{
    QStringList codes;
    for (const QString& code : request.collection(QStringLiteral("colldpt")))
        if (!code.trimmed().isEmpty())
            codes.append(code);
    return codes;
}

void refillRunWorkTable(const TableDef& table, QList<RecordBuffer>& rows)
{
    dropReportWorkTable(table.name);
    ensureTable(table);
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from ") + table.name));
    if (!rows.isEmpty())
        insertRecords(table.name, rows);
    transaction.commit();
}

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
    return entry.section(u'`', 1);
}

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
        sql += optionChosen(r, QStringLiteral("optGPLCode"), true)
                   ? QStringLiteral(" order by DMAST.code, SERVICE.code")
                   : QStringLiteral(" order by DMAST.code, SERVICE.name, SERVICE.code");
        Recordset rs = openRecordset(sql);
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
        if (departments.isEmpty()) {
            msgBox(QStringLiteral("Please select departments "));
            return std::nullopt;
        }
        *runMap = roomTypeColumnMap();
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillRoomRates(departments, *runMap, r.isChecked(QStringLiteral("chksplwise")), *wait);
        }
        options.headings[0] = QStringLiteral("Room Typw wise Rates");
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
        fillPackageLines(packages, r.isChecked(QStringLiteral("chkShowPackList")));
        // Each package ends with its own total; there is no total over all packages.
        options.showgt = false;
        return openRecordset(SqlFragment(QStringLiteral("select * from tmppackprn order by packdesc, zrowid")));
    };
    return p;
}

void registerPriceListReports()
{
    addReportProcedure(QStringLiteral("printGeneralPriceList"), generalPriceListReport());
    addReportProcedure(QStringLiteral("PrintRoomWiseList"), roomWisePriceListReport());
    addReportProcedure(QStringLiteral("PrintshowPackList"), packageListReport());
}

}  // namespace vitalora
