/*
 * Carries the finalise marks of discharged inpatient bills from BILLS into a list of rows and
 * back. Listing fills each row with the stored text and a flag derived from it, toggling changes
 * only that flag in memory, and saving reads the stored marks again before it writes the flags.
 */
#include "ipd/bill/bill_finalize.h"

#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"

#include <QSet>

namespace vitalora {

QList<FinalizeRow> listFinalizeRows(const QDateTime& from, const QDateTime& to)
{
    QList<FinalizeRow> rows;
    // The bounds are compared with their time of day: with a "to" of 5 March 00:00, a discharge
    // stored at 10:30 that day is left out.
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
        // Blanks and case are ignored, so " y" counts as marked; a null does not.
        row.marked = row.stored.trimmed().toUpper() == u"Y";
        rows.append(row);
    }
    return rows;
}

QString toggleFinalizeMark(FinalizeRow& row)
{
    if (!row.marked) {
        row.marked = true;
        return {};
    }
    // Toggling leaves the stored text alone, so a mark set since the load comes off again without
    // this check.
    if (row.stored.trimmed().toUpper() == u"Y")
        if (QString refusal = moneyActRefusal(MoneyAct::UnmarkFinalizedBill); !refusal.isEmpty())
            return refusal;
    row.marked = false;
    return {};
}

void saveFinalizeMarks(const QList<FinalizeRow>& rows)
{
    Transaction transaction;
    // The menu item's guard and right, for every caller.
    if (const QString refusal = moneyActRefusal(MoneyAct::MarkFinalizedBills); !refusal.isEmpty())
        throw SaveRefused(refusal);
    // The marks as stored now, never as the caller read them: a stored mark goes only for whom
    // the table lets take it away.
    QStringList patnos;
    for (const FinalizeRow& row : rows)
        patnos.append(row.patno.trimmed());
    // Keys are trimmed and in capitals, the form the lookup below uses too, so "ip1 " finds "IP1".
    QSet<QString> storedFinal;
    if (!patnos.isEmpty())
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select patno from BILLS where finalize = 'Y' "
                                                                     "and patno in ")) +
                                          sqlInList(patnos, false, false, QString(), true));
             !rs.eof(); rs.moveNext())
            storedFinal.insert(nullToText(rs.value(0)).trimmed().toUpper());
    for (const FinalizeRow& row : rows) {
        const bool wasFinal = storedFinal.contains(row.patno.trimmed().toUpper());
        // A row neither marked nor stored as final is left untouched, so an empty mark is not
        // turned into "N".
        if (!row.marked && !wasFinal)
            continue;
        if (!row.marked)
            if (const QString refusal = moneyActRefusal(MoneyAct::UnmarkFinalizedBill); !refusal.isEmpty())
                throw SaveRefused(refusal + QStringLiteral(" (") + row.patno.trimmed() + QLatin1Char(')'));
        // The mark alone: no amount of the bill is written here.
        executeQuery(SqlFragment(QStringLiteral("update BILLS set finalize = ? where patno = ?"),
                                 {row.marked ? QStringLiteral("Y") : QStringLiteral("N"), row.patno}));
    }
    // A refusal thrown in the loop skips this, so updates already made for earlier rows do not
    // stay.
    transaction.commit();
}

} // namespace vitalora
