#include "reports/room_summary.h"

#include "reportkit/report_frame.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "printing/report_runs.h"

#include <QLocale>

namespace vitalora {

QDateTime roomSummaryMoment(const QDate& date)
{
    return localDateTime(date, QTime(23, 59));
}

void fillRoomSummary(const QDateTime& asOn, bool codes)
{
    ensureTable(QStringLiteral("tmprsummary"));
    // One statement: each admission's latest room line starting on or before the moment (of two
    // of one moment, either) is its room on the date. Only then are the room, its type, the patient
    // and the consultant joined in, once an admission; a room not in the room master or of a type
    // not in RTYPE stands as its code with no group, a patient or consultant without a master row
    // as the code (with codes the names are not looked up at all).
    const QString stays = dbConnection().dialect().latestRowOfEach(
        QStringLiteral("BILLS.patno as patno, BILLS.admission as admission, BILLS.pcode as pcode, BILLS.cons as cons, "
                       "BILLTR.icode as icode"),
        QStringLiteral(
            "BILLS inner join BILLTR on BILLTR.patno = BILLS.patno where BILLTR.power = BILLTR.icode "
            "and BILLS.typ = ? and (BILLS.discharge is null or BILLS.discharge <> ?) and BILLTR.fromdate <= ?"),
        QStringLiteral("BILLS.patno"), QStringLiteral("BILLTR.fromdate"));
    const QString names =
        codes ? QStringLiteral("stays.pcode, stays.cons")
              : QStringLiteral("coalesce(PATIENT.Name, stays.pcode), coalesce(CONSMAST.Name, stays.cons)");
    const QString nameJoins = codes ? QString()
                                    : QStringLiteral(" left join PATIENT on PATIENT.code = stays.pcode "
                                                     "left join CONSMAST on CONSMAST.code = stays.cons");
    Transaction transaction;
    emptyReportTable(QStringLiteral("tmprsummary"));
    executeQuery(SqlFragment(
        QStringLiteral(
            "insert into tmprsummary (fdate, room, pname, cons, pno, grp1, orderno) "
            "select stays.admission, case when RTYPE.name is null then stays.icode else ROOMMAST.name end, ") +
            names +
            QStringLiteral(", stays.patno, case when RTYPE.name is null then '' else RTYPE.name end, "
                           "case when RTYPE.name is null then null else coalesce(RTYPE.orderno, 0) end from (") +
            stays +
            QStringLiteral(") stays left join ROOMMAST on ROOMMAST.code = stays.icode "
                           "left join RTYPE on RTYPE.code = ROOMMAST.rtype") +
            nameJoins,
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

namespace room_summary_report {

reportColumnList roomSummaryReportColumns()
{
    ReportColumnOptions fixed = familyColumn(kIpdReportFamily);
    fixed.grpfl = QStringLiteral("GRP1");
    const ReportColumnOptions free = adjustable(fixed);
    const auto lookedUp = [&free](const char* table) {
        ReportColumnOptions o = free;
        o.masttabname = QString::fromLatin1(table);
        o.mastfldname = QStringLiteral("code");
        o.masteretcoll = QStringLiteral("name");
        return o;
    };
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Room"), QStringLiteral("ROOM"), 10, free);
    addReportColumn(columns, QStringLiteral("Regd No."), QStringLiteral("PNO"), 10, fixed);
    addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("PNAME"), 20, lookedUp("patient"));
    addReportColumn(columns, QStringLiteral("Consultant"), QStringLiteral("CONS"), 20, lookedUp("consmast"));
    addReportColumn(columns, QStringLiteral("Dt. of Adm."), QStringLiteral("FDATE"), 11, fixed);
    return columns;
}

}  // namespace room_summary_report

ReportProcedure roomSummaryReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) { return room_summary_report::roomSummaryReportColumns(); };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QDateTime date = r.date(QStringLiteral("fdate"));
        const QDateTime asOn = roomSummaryMoment(date.isValid() ? date.date() : QDate::currentDate());
        // A failure is logged and reaches the form, which shows it; the step is never run again.
        try {
            fillRoomSummary(asOn, true);
            options.headings[0] = QStringLiteral("ROOM SUMMARY AS ON ") + QLocale().toString(asOn, QLocale::ShortFormat);
            return openRecordset(SqlFragment(QStringLiteral(
                "SELECT * FROM TMPRSUMMARY ORDER BY case when orderno is null then 0 else 1 end, orderno, GRP1, ROOM")));
        } catch (const Error& e) {
            setCurrentError(e);
            writeLog(nullptr, 1, QStringLiteral("in room summary"));
            throw;
        }
    };
    return p;
}

void registerRoomSummaryReport()
{
    addReportProcedure(QStringLiteral("printRoomSummary"), roomSummaryReport());
}

} // namespace vitalora
