#include "ipd/room_summary.h"

#include "reports/report_methods.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "printing/report_runs.h"

#include <QLocale>

namespace vitalora {

QDateTime roomSummaryMoment(const QDate& date)
{
    return QDateTime(date, QTime(23, 59));
}

void fillRoomSummary(const QDateTime& asOn)
{
    ensureTable(QStringLiteral("tmprsummary"));
    // One statement: each admission's room lines from the latest back, numbered per admission; the
    // first is its room on the date. The room, its type, the patient and the consultant are joined
    // in; a room not in the room master or of a type not in RTYPE stands as its code with no group,
    // a patient or consultant without a master row as the code.
    const QString rows = QStringLiteral(
        "select BILLS.patno, BILLS.admission, BILLS.pcode, BILLS.cons, BILLTR.icode, ROOMMAST.name as roomname, "
        "RTYPE.name as rname, RTYPE.orderno, PATIENT.Name as pname, CONSMAST.Name as cname, "
        "row_number() over (partition by BILLS.patno order by BILLTR.fromdate desc) as nth "
        "from BILLS inner join BILLTR on BILLTR.patno = BILLS.patno "
        "left join ROOMMAST on ROOMMAST.code = BILLTR.icode "
        "left join RTYPE on RTYPE.code = ROOMMAST.rtype "
        "left join PATIENT on PATIENT.code = BILLS.pcode "
        "left join CONSMAST on CONSMAST.code = BILLS.cons "
        "where BILLTR.power = BILLTR.icode and BILLS.typ = ? "
        "and (BILLS.discharge is null or BILLS.discharge <> ?) and BILLTR.fromdate <= ?");
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from tmprsummary")));
    executeQuery(SqlFragment(
        QStringLiteral("insert into tmprsummary (fdate, room, pname, cons, pno, grp1, orderno) "
                       "select admission, case when rname is null then icode else roomname end, "
                       "coalesce(pname, pcode), coalesce(cname, cons), patno, "
                       "case when rname is null then '' else rname end, "
                       "case when rname is null then null else coalesce(orderno, 0) end from (") +
            rows + QStringLiteral(") stays where nth = 1"),
        {QStringLiteral("I"), QStringLiteral("Y"), asOn}));
    transaction.commit();
}

reportColumnList roomSummaryColumns(const RoomSummaryWidths& widths)
{
    reportColumnList columns;
    ReportColumnOptions grouped;
    grouped.grpfl = QStringLiteral("GRP1");
    for (const auto& [caption, field, width] :
         {std::tuple{"ROOM", "ROOM", widths.room}, {"PATIENT NO.", "PNO", widths.pno},
          {"PATIENT NAME", "PNAME", widths.pname}, {"CONSULTANT", "CONS", widths.cons},
          {"ADMISSION DATE", "FDATE", widths.admission}}) {
        if (width > 0)
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, grouped);
    }
    return columns;
}

void printRoomSummary(const QDate& date, int kind, const RoomSummaryWidths& widths)
{
    const QDateTime asOn = roomSummaryMoment(date);
    fillRoomSummary(asOn);
    reportColumnList columns = roomSummaryColumns(widths);
    // Rooms of no known type (no order number) first on every engine.
    Recordset rows = openRecordset(SqlFragment(QStringLiteral(
        "SELECT * FROM TMPRSUMMARY ORDER BY case when orderno is null then 0 else 1 end, orderno, GRP1, ROOM")));
    ReportRunOptions options;
    options.headings[0] = QStringLiteral("ROOM SUMMARY AS ON ") + QLocale().toString(asOn, QLocale::ShortFormat);
    runReport(kind, columns, rows, options);
}

void registerRoomSummaryReport()
{
    // The report parameter form's road to the room summary: its date (fdate) and the widths the user
    // set under F5 for the five columns.
    reportMethods().add(QStringLiteral("printRoomSummary"), [](ReportRequest& r) {
        const RoomSummaryWidths defaults;
        if (r.columnsOnly) {
            r.columns = roomSummaryColumns(defaults);
            for (auto& entry : r.columns)
                entry.value->IsAdustable = true;
            return;
        }
        const auto width = [&r](const char* field, double fallback) {
            return double(r.widths.value(QString::fromLatin1(field), int(fallback)));
        };
        RoomSummaryWidths widths;
        widths.room = width("ROOM", defaults.room);
        widths.pno = width("PNO", defaults.pno);
        widths.pname = width("PNAME", defaults.pname);
        widths.cons = width("CONS", defaults.cons);
        widths.admission = width("FDATE", defaults.admission);
        const QDateTime date = r.date(QStringLiteral("fdate"));
        printRoomSummary(date.isValid() ? date.date() : QDate::currentDate(), r.kind, widths);
    });
}

} // namespace vitalora
