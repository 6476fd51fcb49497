#include "ipd/room_summary.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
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
    // Each admission's room lines from the latest back, with the room, its type, the patient and
    // the consultant read in the same statement; the first line of each admission is its room.
    Recordset lines = openRecordset(SqlFragment(
        QStringLiteral("select BILLS.patno, BILLS.admission, BILLS.pcode, BILLS.cons, BILLTR.icode, "
                       "ROOMMAST.name as roomname, RTYPE.name as rname, RTYPE.orderno, PATIENT.Name as pname, "
                       "CONSMAST.Name as cname "
                       "from BILLS inner join BILLTR on BILLTR.patno = BILLS.patno "
                       "left join ROOMMAST on ROOMMAST.code = BILLTR.icode "
                       "left join RTYPE on RTYPE.code = ROOMMAST.rtype "
                       "left join PATIENT on PATIENT.code = BILLS.pcode "
                       "left join CONSMAST on CONSMAST.code = BILLS.cons "
                       "where BILLTR.power = BILLTR.icode and BILLS.typ = ? "
                       "and (BILLS.discharge is null or BILLS.discharge <> ?) and BILLTR.fromdate <= ? "
                       "order by BILLS.patno, BILLTR.fromdate desc"),
        {QStringLiteral("I"), QStringLiteral("Y"), asOn}));

    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from tmprsummary")));
    QString previous;
    bool first = true;
    for (; !lines.eof(); lines.moveNext()) {
        const QString patno = nullToText(lines.value(QStringLiteral("patno")));
        if (!first && patno == previous)
            continue;
        first = false;
        previous = patno;
        // A code without its master row stands as itself.
        const auto orText = [&](const char* column, const char* code) {
            const QVariant name = lines.value(QString::fromLatin1(column));
            return nullToText(isNull(name) ? lines.value(QString::fromLatin1(code)) : name);
        };
        const bool roomKnown = !isNull(lines.value(QStringLiteral("rname")));
        RecordBuffer b;
        addUpdateField(b, QStringLiteral("room"),
                       roomKnown ? nullToText(lines.value(QStringLiteral("roomname")))
                                 : nullToText(lines.value(QStringLiteral("icode"))));
        addUpdateField(b, QStringLiteral("pname"), orText("pname", "pcode"));
        addUpdateField(b, QStringLiteral("cons"), orText("cname", "cons"));
        addUpdateField(b, QStringLiteral("pno"), patno);
        addUpdateField(b, QStringLiteral("grp1"), roomKnown ? nullToText(lines.value(QStringLiteral("rname"))) : QString());
        addUpdateField(b, QStringLiteral("fdate"), lines.value(QStringLiteral("admission")));
        addUpdateField(b, QStringLiteral("orderno"),
                       roomKnown ? QVariant(toNumber(lines.value(QStringLiteral("orderno")))) : QVariant(QMetaType(QMetaType::Double)));
        updatedatatable(QStringLiteral("tmprsummary"), QStringLiteral("I"), b);
    }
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
    Recordset rows = openRecordset(SqlFragment(QStringLiteral("SELECT * FROM TMPRSUMMARY ORDER BY orderno,GRP1,ROOM")));
    ReportRunOptions options;
    options.headings[0] = QStringLiteral("ROOM SUMMARY AS ON ") + QLocale().toString(asOn, QLocale::ShortFormat);
    runReport(kind, columns, rows, options);
}

} // namespace vitalora
