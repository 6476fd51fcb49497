#include "ipd/bill/bill_finalize.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/transaction.h"

namespace vitalora {

QList<FinalizeRow> listFinalizeRows(const QDateTime& from, const QDateTime& to)
{
    QList<FinalizeRow> rows;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select PATNO, billno, pcode, DISDATE, FINALIZE from bills "
                                                            "where typ = 'I' and DISCHARGE = 'Y' and DISDATE >= ? "
                                                            "and DISDATE <= ?"),
                                             {from, to}));
    for (; !rs.eof(); rs.moveNext()) {
        FinalizeRow row;
        row.patno = nullToText(rs.value(0));
        row.billno = nullToText(rs.value(1));
        row.name = lookupByCode(nullToText(rs.value(2)), QStringLiteral("patient"));
        row.disdate = toDateValue(rs.value(3));
        row.stored = nullToText(rs.value(4));
        row.marked = row.stored.trimmed().toUpper() == u"Y";
        rows.append(row);
    }
    return rows;
}

QString toggleFinalizeMark(FinalizeRow& row, const QString& role)
{
    if (!row.marked) {
        row.marked = true;
        return {};
    }
    if (role.trimmed().toUpper() == u"MANAGER" || row.stored.trimmed().toUpper() != u"Y") {
        row.marked = false;
        return {};
    }
    return QStringLiteral("Sorry you cannot UNMARK FINALIZED BILL");
}

void saveFinalizeMarks(const QList<FinalizeRow>& rows)
{
    Transaction transaction;
    for (const FinalizeRow& row : rows) {
        const bool wasFinal = row.stored.trimmed().toUpper() == u"Y";
        if (!row.marked && !wasFinal)
            continue;
        // The mark alone: no amount of the bill is written here.
        executeQuery(SqlFragment(QStringLiteral("update BILLS set finalize = ? where patno = ?"),
                                 {row.marked ? QStringLiteral("Y") : QStringLiteral("N"), row.patno}));
    }
    transaction.commit();
}

} // namespace vitalora
