/*
 * Reads rooms joined to their types and shapes them for output: a recordset with matching column
 * definitions for the viewer, or ready lines of text for one room. Both lookups share one select
 * and differ in the condition they add to it.
 */
#include "ipd/room_status.h"

#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora {

namespace {

// Ends in "and", so a condition must follow. The aliases rcode and trname are field names read by
// the columns and the sheet.
const QString kRoomSelect = QStringLiteral(
    "select roommast.status, roommast.code as rcode, rtype.code as trcode, rtype.name as trname, roommast.name, "
    "roommast.rtype from roommast, rtype where roommast.rtype = rtype.code and ");

// The text followed by blanks and cut to its first width characters.
QString padded(const QVariant& value, int width)
{
    return nullToText(value).leftJustified(width, u' ', true);
}

} // namespace

Recordset vacantRooms()
{
    return openRecordset(SqlFragment(kRoomSelect + QStringLiteral("roommast.status = ?"), {QStringLiteral("V")}));
}

reportColumnList vacantRoomColumns()
{
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Code"), QStringLiteral("rcode"), 14);
    addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), 30);
    addReportColumn(columns, QStringLiteral("Room Type"), QStringLiteral("trname"), 15);
    return columns;
}

QStringList roomStatusSheet(const QString& code)
{
    Recordset rs = openRecordset(SqlFragment(kRoomSelect + QStringLiteral("roommast.code = ?"), {code.trimmed()}));
    if (rs.eof())
        return {};
    return {padCentre(QStringLiteral("Room Information"), 79), QString(72, u'-'),
            padded(QStringLiteral("Room No."), 10) + padded(QStringLiteral("Name"), 30) +
                padded(QStringLiteral("Room Type"), 15) + padded(QStringLiteral("Room Status"), 15),
            padded(rs.value(QStringLiteral("rcode")), 10) + padded(rs.value(QStringLiteral("name")), 30) +
                padded(rs.value(QStringLiteral("trname")), 15) + padded(rs.value(QStringLiteral("status")), 15)};
}

} // namespace vitalora
