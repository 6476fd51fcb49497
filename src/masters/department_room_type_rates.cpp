#include "masters/department_room_type_rates.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

QList<RoomTypePercentage> loadRoomTypes()
{
    QList<RoomTypePercentage> rows;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT code, name FROM RTYPE ORDER BY code")));
         !rs.eof(); rs.moveNext())
        rows.append({nullToText(rs.value(0)), nullToText(rs.value(1)), QString()});
    return rows;
}

void fillPercentages(const QString& department, QList<RoomTypePercentage>& rows)
{
    for (RoomTypePercentage& row : rows)
        row.percentage = lookupField(QStringLiteral("DCODE"), department, QStringLiteral("DPTRTYPEPERC"),
                                     QStringLiteral("PERC"), QStringLiteral("RTYPE"), row.roomType);
}

void clearDepartmentPercentages(const QStringList& departments)
{
    Transaction transaction;
    for (const QString& department : departments)
        executeQuery(SqlFragment(QStringLiteral("delete from DPTRTYPEPERC where dcode=?"), {rightTrimmed(department)}));
    transaction.commit();
}

void saveDepartmentPercentages(const QStringList& departments, const QList<RoomTypePercentage>& rows)
{
    Transaction transaction;
    clearDepartmentPercentages(departments);
    for (const QString& department : departments)
        for (const RoomTypePercentage& row : rows) {
            if (row.roomType.trimmed().isEmpty())
                continue;
            executeQuery(SqlFragment(QStringLiteral("insert into DPTRTYPEPERC (dcode,rtype,perc) values (?,?,?)"),
                                     {rightTrimmed(department), rightTrimmed(row.roomType), toNumber(row.percentage)}));
        }
    transaction.commit();
}

}  // namespace vitalora
