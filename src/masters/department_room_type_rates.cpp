/*
 * Reads, deletes and merges the percentages that the grid edits as text. A save keys the rows by
 * gridRowKey and compares three states: loaded, typed and stored. The caller keeps the loaded
 * state between calls and passes it in by reference; a committed save replaces it with the typed
 * one. The deletes and inserts stand only once their Transaction reaches commit().
 */
#include "masters/department_room_type_rates.h"

#include "data/conversions.h"
#include "data/number_series.h"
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

GridRowValues departmentPercentageValues(const QList<RoomTypePercentage>& rows)
{
    GridRowValues values;
    // A row without a percentage gets no entry, so absence from the map means "none stored".
    // Passing the text through toNumber and numberText makes "50" and "50.00" compare equal.
    for (const RoomTypePercentage& row : rows)
        if (!row.roomType.trimmed().isEmpty() && !row.percentage.trimmed().isEmpty())
            values.insert(gridRowKey(row.roomType),
                          {rightTrimmed(row.roomType) + u' ' + row.name, numberText(toNumber(row.percentage))});
    return values;
}

void saveDepartmentPercentages(const QStringList& departments, GridRowValues& loaded,
                               const QList<RoomTypePercentage>& rows)
{
    Transaction transaction;
    const GridRowValues typed = departmentPercentageValues(rows);
    for (const QString& department : departments) {
        // Two desks saving one department queue here.
        lockSeriesName(dbConnection(), QStringLiteral("DPTRTYPEPERC:") + rightTrimmed(department));
        // Read after the lock is taken: an earlier read could compare against rows that the
        // previous holder was still replacing.
        QList<RoomTypePercentage> stored = rows;
        fillPercentages(department, stored);
        // The grid shows one department: a clash there takes the stored values as loaded.
        GridRowValues other = loaded;
        GridRowValues& before = departments.size() == 1 ? loaded : other;
        const GridKeys write = gridRowsToWrite(before, typed, departmentPercentageValues(stored));
        for (const RoomTypePercentage& row : rows) {
            if (row.roomType.trimmed().isEmpty() || !write.contains(gridRowKey(row.roomType)))
                continue;
            executeQuery(
                SqlFragment(QStringLiteral("delete from DPTRTYPEPERC where dcode = ? and upper(rtrim(rtype)) = ?"),
                            {rightTrimmed(department), gridRowKey(row.roomType)}));
            // The delete above has already removed the old row, so stopping here is how a blanked
            // percentage gets cleared.
            if (row.percentage.trimmed().isEmpty())
                continue;
            executeQuery(SqlFragment(QStringLiteral("insert into DPTRTYPEPERC (dcode,rtype,perc) values (?,?,?)"),
                                     {rightTrimmed(department), rightTrimmed(row.roomType), toNumber(row.percentage)}));
        }
    }
    transaction.commit();
    // An exception above skips this line, so typed values that were not stored do not become the
    // baseline.
    loaded = typed;
}

} // namespace vitalora
