/*
 * Turns room and patient queries into recordsets for the report viewer or into fixed-width text
 * lines for the report window. Both room lookups append their own condition to one shared select.
 * A patient sheet takes two steps: patientStays runs the query, and patientStaySheet then walks
 * its rows, of which there must be at least one.
 */
#include "ipd/admission/room_status.h"

#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora {

namespace {

// The text ends in "and ", so a caller must append a condition. The join drops a room whose type
// has no row in rtype.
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
    // The field names must match the columns and aliases of kRoomSelect.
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

Recordset patientStays(const QString& code, const QDate& from, const QDate& to)
{
    // Both ends of a room line must lie inside the period: for 1 to 3 March, a line ending 3 March
    // 18:00 can count, one ending 4 March 09:00 cannot. A null todate fails the comparison and
    // drops out.
    SqlFragment sql(QStringLiteral(
        "select patient.sex, patient.code as pcode, patient.age, patient.name as pname, bills.patno, "
        "bills.admission, billtr.icode, billtr.power, billtr.fromdate, billtr.todate "
        "from bills, billtr, patient where bills.pcode = patient.code and billtr.patno = bills.patno "
        "and billtr.icode = billtr.power and billtr.fromdate >= ? and billtr.todate <= ?"),
                    {from.startOfDay(), localDateTime(to, QTime(23, 59, 59))});
    if (!code.trimmed().isEmpty())
        sql += SqlFragment(QStringLiteral(" and patient.code = ?"), {code.trimmed()});
    return openRecordset(sql);
}

QStringList patientStaySheet(Recordset& stays)
{
    stays.moveFirst();
    QStringList sheet{padCentre(QStringLiteral("Patient Information"), 79), QString(),
                      padded(QStringLiteral("Patient No."), 20) + padded(stays.value(QStringLiteral("patno")), 40),
                      padded(QStringLiteral("Name"), 20) + padded(stays.value(QStringLiteral("pname")), 40),
                      padded(QStringLiteral("Age"), 20) + padded(stays.value(QStringLiteral("age")), 30),
                      padded(QStringLiteral("Sex"), 20) + padded(stays.value(QStringLiteral("sex")), 30),
                      padded(QStringLiteral("Date Of Addimmision"), 20) +
                          padded(toDateValue(stays.value(QStringLiteral("admission"))).toString(QStringLiteral("dd/MMM/yyyy")), 30),
                      QString(), padded(QStringLiteral("Room"), 20), QString()};
    for (; !stays.eof(); stays.moveNext())
        sheet.append(padded(stays.value(QStringLiteral("power")), 20));
    sheet.append(QString());
    return sheet;
}

} // namespace vitalora
