/*
 * Moves consultants' cuts between the cut tables and grids held as CutRow lists, in which a cell's
 * position stands for a column or a room type. A load pairs the consultants with what is stored
 * for one department or service, and the caller keeps a GridRowValues snapshot of it beside the
 * edited rows. A save opens a transaction, locks the key, rereads the stored rows and gives
 * gridRowsToWrite three snapshots: loaded, edited and stored now. What that selects is deleted and
 * inserted again if above zero. Department and service cuts share one loader and one writer
 * working on whole rows, while room-type cuts work cell by cell.
 */
#include "consultants/consultant_cuts.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

const QString kEnterSomethingFirst = QStringLiteral(" PLEASE ENTER SOMETHING FIRST");

namespace {

// A stored value as the cut grids show it: two decimals, blank for none.
QString cutCellText(const QVariant& value)
{
    // A stored 12.5 shows as 12.50 and 33.333 as 33.33. The reread during a save passes through
    // here too, so rounding alone does not make a row look changed.
    return isNull(value) || isEmpty(value) ? QString() : QString::number(toNumber(value), 'f', 2);
}

// Every consultant with the largest stored value of each column among the table's rows of the
// consultant whose key column holds the key, in the order given.
QList<CutRow> loadLargestCuts(const QString& table, const QStringList& columns, const QString& keyColumn,
                              const QString& key, const QString& order, const QString& groupExtra)
{
    // Column, table and order texts become part of the SQL itself, so they must come from fixed
    // names in the code; the key alone is bound as a parameter.
    QString select = QStringLiteral("select c.code, c.name");
    // Taking max per column folds duplicate rows into one: stored rows with perc 10 and IPDPerc
    // 30, and perc 20 and IPDPerc 5, show as 20 and 30, a mix of both.
    for (const QString& column : columns)
        select += QStringLiteral(", max(t.%1)").arg(column);
    // The key is tested in the join condition because a where clause would drop the consultants
    // who have no row for it. A column used only for sorting must be named in groupExtra, since
    // the query is grouped.
    select += QStringLiteral(" from CONSMAST c left outer join %1 t on t.ccode = c.code and t.%2 = ?"
                             " group by c.code, c.name%3 order by %4")
                  .arg(table, keyColumn, groupExtra, order);
    QList<CutRow> rows;
    for (Recordset rs = openRecordset(SqlFragment(select, {rightTrimmed(key)})); !rs.eof(); rs.moveNext()) {
        CutRow row{nullToText(rs.value(0)), nullToText(rs.value(1)), {}};
        // Code and name take the first two result columns, so cut column c is found at 2 + c.
        for (int c = 0; c < columns.size(); ++c)
            row.cells.append(cutCellText(rs.value(2 + c)));
        rows.append(row);
    }
    return rows;
}

// Two workstations saving the cuts of one key queue here until the first one's rows are
// committed, so that the second one's delete sees and replaces them (on SQLite the write
// transaction queues them already).
void lockCutKey(const QString& table, const QString& key)
{
    // The lock name holds both table and key, so saves of another department, or of the
    // referred-by table, do not wait for this one.
    lockSeriesName(dbConnection(), QStringLiteral("CUTS:") + table + QLatin1Char(':') + rightTrimmed(key));
}

// Writes the consultants' rows of the key changed since the load, in one transaction: each one's
// stored row is deleted and a row with a value above zero inserted again. stored reads the rows as
// the grid's load does, once the key is locked.
void writeChangedCuts(const QString& table, const QStringList& columns, const QString& keyColumn, const QString& key,
                      GridRowValues& loaded, const QList<CutRow>& rows, const std::function<QList<CutRow>()>& stored,
                      const CutSaveProgress& progress)
{
    Transaction transaction;
    lockCutKey(table, key);
    // This must follow the lock: stored() read earlier could miss rows that another save was about
    // to commit. The edited and stored rows go through cutRowValues with the same columns, so they
    // compare in one form.
    const GridKeys write = gridRowsToWrite(loaded, cutRowValues(columns, rows), cutRowValues(columns, stored()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const CutRow& row = rows[r];
        if (blank(row.code) || !write.contains(gridRowKey(row.code)))
            continue;
        // The callback may be empty. It is called for rows being written but given the place among
        // all rows: if only the third of 200 changed, it is called once, with 3 and 200.
        if (progress)
            progress(int(r + 1), int(rows.size()));
        // Comparing the trimmed, upper-case code also removes duplicates stored in another case or
        // with trailing blanks, which the max in the load would otherwise bring back.
        executeQuery(
            SqlFragment(QStringLiteral("delete from %1 where %2 = ? and upper(rtrim(ccode)) = ?").arg(table, keyColumn),
                        {rightTrimmed(key), gridRowKey(row.code)}));
        // A consultant whose cells were all cleared or set to zero ends here, with the old row
        // deleted and none in its place.
        if (!hasPositiveCell(row))
            continue;
        RecordBuffer buffer;
        addUpdateField(buffer, keyColumn, rightTrimmed(key));
        addUpdateField(buffer, QStringLiteral("ccode"), rightTrimmed(row.code));
        // The whole row was deleted, so the unchanged columns have to be written again too. A cell
        // missing from a short row is passed as empty text.
        for (int c = 0; c < columns.size(); ++c)
            addUpdateField(buffer, columns[c], row.cells.value(c));
        updatedatatable(table, QStringLiteral("I"), buffer);
    }
    transaction.commit();
}

// A cut value as a save compares it: the number, blank for none above zero.
QString cutValueText(const QString& cell)
{
    // Blank, 0.00 and a negative number all become empty text, and 12.50 gives the same text as
    // 12.5, so retyping a value in another form is no change.
    const double value = toNumber(cell);
    return value > 0 ? numberText(value) : QString();
}

} // namespace

QString fillRefusal(const QString& value)
{
    // Text that is no number reads as 0, so it is refused by the same test as a blank.
    return toNumber(value) == 0 ? kEnterSomethingFirst : QString();
}

void fillZeroCells(QList<CutRow>& rows, int cell, const QString& value)
{
    // The test is on the number, not the text, so a cell showing 0.00 is filled as well. A cell
    // index outside the row leaves that row as it was.
    for (CutRow& row : rows)
        if (!blank(row.code) && cell >= 0 && cell < row.cells.size() && toNumber(row.cells[cell]) == 0)
            row.cells[cell] = value;
}

void blankCells(QList<CutRow>& rows, int cell)
{
    // Rows without a code are emptied too, unlike in fillZeroCells.
    for (CutRow& row : rows)
        if (cell >= 0 && cell < row.cells.size())
            row.cells[cell].clear();
}

bool hasPositiveCell(const CutRow& row)
{
    for (const QString& cell : row.cells)
        if (toNumber(cell) > 0)
            return true;
    return false;
}

GridRowValues cutRowValues(const QStringList& columns, const QList<CutRow>& rows)
{
    GridRowValues values;
    for (const CutRow& row : rows) {
        // The parts name their columns, so moving 10 from perc to IPDPerc changes the text from
        // "perc 10" to "IPDPerc 10" and counts as a change.
        QStringList parts;
        for (int c = 0; c < columns.size(); ++c)
            if (const QString value = cutValueText(row.cells.value(c)); !value.isEmpty())
                parts.append(columns[c] + u' ' + value);
        // A row without a positive value gets no entry, which makes a consultant with an all-zero
        // row equal to one with no row.
        if (!blank(row.code) && !parts.isEmpty())
            values.insert(gridRowKey(row.code),
                          {rightTrimmed(row.code) + u' ' + row.name, parts.join(QStringLiteral(", "))});
    }
    return values;
}

// ---- per department ------------------------------------------------------------------------

const QStringList& departmentCutColumns()
{
    // The order is shared by the select, the grid cells and the insert, so a column added or moved
    // here shifts the cell numbers for the grid as well.
    static const QStringList columns{QStringLiteral("perc"),           QStringLiteral("CashOPDPerc"),
                                     QStringLiteral("CreditOPDPerc"),  QStringLiteral("PackagePerc"),
                                     QStringLiteral("IPDPerc"),        QStringLiteral("hosprefPerc"),
                                     QStringLiteral("docrefPerc"),     QStringLiteral("selfrefPerc"),
                                     QStringLiteral("OthSelfrefPerc"), QStringLiteral("additionalConsPerc")};
    return columns;
}

QString departmentCutTable(bool refbycut)
{
    return refbycut ? QStringLiteral("refbyDPTCONSCUT") : QStringLiteral("DPTCONSCUT");
}

QList<CutRow> loadDepartmentCuts(const QString& department, bool refbycut)
{
    // The sort uses grp, which is not among the selected columns, so it is passed as the extra
    // grouping column.
    return loadLargestCuts(departmentCutTable(refbycut), departmentCutColumns(), QStringLiteral("dcode"), department,
                           QStringLiteral("c.grp, c.code"), QStringLiteral(", c.grp"));
}

void saveDepartmentCuts(const QString& department, bool refbycut, GridRowValues& loaded, const QList<CutRow>& rows,
                        const CutSaveProgress& progress)
{
    writeChangedCuts(
        departmentCutTable(refbycut), departmentCutColumns(), QStringLiteral("dcode"), department, loaded, rows,
        [&] { return loadDepartmentCuts(department, refbycut); }, progress);
}

// ---- per service ---------------------------------------------------------------------------

namespace {

// Zero-based positions in serviceCutColumns; the two must be changed together, or
// serviceCutRefusal compares the wrong cells.
enum FixedShareCell { OpdConsultantFix = 9, OpdHospitalFix = 10, IpdConsultantFix = 11, IpdHospitalFix = 12 };

} // namespace

const QStringList& serviceCutColumns()
{
    // additionalConsPerc stands last here, at cell 13, whereas in departmentCutColumns it is at
    // cell 9, so a cell number is not interchangeable between the two grids.
    static const QStringList columns{
        QStringLiteral("perc"),        QStringLiteral("CashOPDPerc"),       QStringLiteral("CreditOPDPerc"),
        QStringLiteral("PackagePerc"), QStringLiteral("IPDPerc"),           QStringLiteral("hosprefPerc"),
        QStringLiteral("docrefPerc"),  QStringLiteral("selfrefPerc"),       QStringLiteral("OthSelfrefPerc"),
        QStringLiteral("opdconsfix"),  QStringLiteral("opdhosfix"),         QStringLiteral("ipdconsfix"),
        QStringLiteral("ipdhosfix"),   QStringLiteral("additionalConsPerc")};
    return columns;
}

QString serviceCutTable(bool referbyCut)
{
    return referbyCut ? QStringLiteral("refbyCONSSERV") : QStringLiteral("CONSSERV");
}

QList<CutRow> loadServiceCuts(const QString& service, bool referbyCut)
{
    return loadLargestCuts(serviceCutTable(referbyCut), serviceCutColumns(), QStringLiteral("scode"), service,
                           QStringLiteral("c.name, c.code"), QString());
}

QString serviceCutRefusal(const QList<CutRow>& rows)
{
    for (const CutRow& row : rows) {
        auto above = [&](int cell) { return toNumber(row.cells.value(cell)) > 0; };
        // The OPD and IPD pairs are judged apart: an OPD consultant amount of 100 with an IPD
        // hospital amount of 50 passes, but with an OPD hospital amount of 50 it is refused. The
        // first offending row is the one named.
        if ((above(OpdConsultantFix) && above(OpdHospitalFix)) || (above(IpdConsultantFix) && above(IpdHospitalFix)))
            return QStringLiteral("You cannot define both the Hospiital Share as well as consultant Share against ") +
                   row.name;
    }
    return {};
}

void saveServiceCuts(const QString& service, bool referbyCut, GridRowValues& loaded, const QList<CutRow>& rows,
                     const CutSaveProgress& progress)
{
    // The check runs before the transaction is opened, so a refusal takes no lock. It covers
    // unchanged rows too, so one conflicting row stops the save of the others.
    if (const QString refusal = serviceCutRefusal(rows); !refusal.isEmpty())
        throw Error(1122, refusal, QStringLiteral("saveServiceCuts"));
    writeChangedCuts(
        serviceCutTable(referbyCut), serviceCutColumns(), QStringLiteral("scode"), service, loaded, rows,
        [&] { return loadServiceCuts(service, referbyCut); }, progress);
}

// ---- per department and room type -----------------------------------------------------------

QStringList roomTypeCodes()
{
    QStringList codes;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from rtype order by code"))); !rs.eof();
         rs.moveNext())
        codes.append(nullToText(rs.value(0)));
    return codes;
}

QString roomTypeCutTable(bool refbycut)
{
    return refbycut ? QStringLiteral("refBycutroomwise") : QStringLiteral("dptcutroomwise");
}

QList<CutRow> loadRoomTypeCuts(const QString& department, bool refbycut, const QStringList& roomTypes)
{
    QList<CutRow> rows;
    QHash<QString, qsizetype> rowOf;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code,name from CONSMAST  ORDER BY CODE")));
         !rs.eof(); rs.moveNext()) {
        // The size before the append is the index the new row will get. An index is kept rather
        // than a pointer because the list may move its rows as it grows.
        rowOf.insert(trimmedUpper(nullToText(rs.value(0))), rows.size());
        // One empty cell per room type is made up front, so the column index used below is always
        // within the row.
        rows.append({nullToText(rs.value(0)), nullToText(rs.value(1)), QStringList(roomTypes.size(), QString())});
    }
    QHash<QString, int> columnOf;
    for (int c = 0; c < roomTypes.size(); ++c)
        columnOf.insert(trimmedUpper(roomTypes[c]), c);
    const Recordset stored = openRecordset(
        SqlFragment(QStringLiteral("select ccode, rtype, perc from %1 where dcode = ? order by ccode, rtype")
                        .arg(roomTypeCutTable(refbycut)),
                    {rightTrimmed(department)}));
    for (Recordset rs = stored; !rs.eof(); rs.moveNext()) {
        const auto row = rowOf.constFind(trimmedUpper(nullToText(rs.value(0))));
        const auto column = columnOf.constFind(trimmedUpper(nullToText(rs.value(1))));
        // Codes match regardless of case and outer blanks. If two stored rows fall on the same
        // cell, the later one read wins, where the other grids take the largest. The number is not
        // cut to two decimals.
        if (row != rowOf.constEnd() && column != columnOf.constEnd())
            rows[*row].cells[*column] = numberText(toNumber(rs.value(2)));
    }
    return rows;
}

GridRowValues roomTypeCutValues(const QStringList& roomTypes, const QList<CutRow>& rows)
{
    GridRowValues values;
    for (const CutRow& row : rows) {
        if (blank(row.code))
            continue;
        // The separator keeps the two codes apart in the key: without it, AB with C and A with BC
        // would be the same. saveRoomTypeCuts builds its keys the same way and must stay in step.
        for (int c = 0; c < roomTypes.size(); ++c)
            if (const QString value = cutValueText(row.cells.value(c)); !value.isEmpty())
                values.insert(
                    gridRowKey(row.code) + QChar(0x1f) + gridRowKey(roomTypes[c]),
                    {rightTrimmed(row.code) + u' ' + row.name + QStringLiteral(", ") + rightTrimmed(roomTypes[c]),
                     value});
    }
    return values;
}

void saveRoomTypeCuts(const QString& department, bool refbycut, const QStringList& roomTypes, GridRowValues& loaded,
                      const QList<CutRow>& rows)
{
    const QString table = roomTypeCutTable(refbycut);
    Transaction transaction;
    lockCutKey(table, department);
    // The stored cells are reread for the same room types after the lock, so both snapshots cover
    // the same cells.
    const GridKeys write =
        gridRowsToWrite(loaded, roomTypeCutValues(roomTypes, rows),
                        roomTypeCutValues(roomTypes, loadRoomTypeCuts(department, refbycut, roomTypes)));
    for (const CutRow& row : rows) {
        if (blank(row.code))
            continue;
        // Each cell is its own stored row, so changing one room type leaves the consultant's rows
        // for the others untouched.
        for (int c = 0; c < roomTypes.size(); ++c) {
            if (!write.contains(gridRowKey(row.code) + QChar(0x1f) + gridRowKey(roomTypes[c])))
                continue;
            // Older rows may carry the codes in another case or with trailing blanks.
            executeQuery(SqlFragment(QStringLiteral("delete from %1 where dcode = ? and upper(rtrim(ccode)) = ? and "
                                                    "upper(rtrim(rtype)) = ?")
                                         .arg(table),
                                     {rightTrimmed(department), gridRowKey(row.code), gridRowKey(roomTypes[c])}));
            // This also guards the direct cells[c] below: a missing cell reads as 0 and is skipped
            // here.
            if (toNumber(row.cells.value(c)) <= 0)
                continue;
            RecordBuffer buffer;
            addUpdateField(buffer, QStringLiteral("dcode"), rightTrimmed(department));
            addUpdateField(buffer, QStringLiteral("ccode"), rightTrimmed(row.code));
            addUpdateField(buffer, QStringLiteral("perc"), row.cells[c]);
            addUpdateField(buffer, QStringLiteral("rtype"), rightTrimmed(roomTypes[c]));
            updatedatatable(table, QStringLiteral("I"), buffer);
        }
    }
    transaction.commit();
}

} // namespace vitalora
