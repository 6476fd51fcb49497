/*
 * Loads and saves referral cuts through SQL, with no widgets involved. A load joins the master
 * table to the cut table and turns each record into display texts; the same rows, reduced to
 * comparable values by the two ...Values functions, tell a save what changed. A save takes a lock,
 * reads the stored cuts again, and replaces only the rows picked by gridRowsToWrite, inside one
 * transaction. The caller keeps the values of its last load and hands them back to the save.
 */
#include "consultants/referral_cuts.h"

#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

const QString kNotApplicable = QStringLiteral("NA");

namespace {

// A stored number as the editors show it: plain decimals, blank for none.
QString referralCellText(const QVariant& value)
{
    // The outer joins give null where no cut row exists, and that has to stay blank: a stored 0
    // shows as a number, a missing row as nothing.
    return isNull(value) || isEmpty(value) ? QString() : numberText(toNumber(value));
}

bool markedNotApplicable(const QString& text)
{
    // Spaces around the mark are ignored but its case is not: " NA " matches, "na" does not.
    return text.trimmed() == kNotApplicable;
}

} // namespace

QString cappedPercentage(const QString& text)
{
    // Only the upper bound is enforced: "150" becomes "100", while "100", "99.5" and a negative
    // number come back unchanged.
    return toNumber(text) > 100 ? QStringLiteral("100") : text;
}

// ---- per service -------------------------------------------------------------------------

QList<ServiceReferralCut> loadServiceReferralCuts(const QString& consultant, const QString& department,
                                                  ReferralCutOrder order)
{
    // The consultant is matched in the join condition, not in a where clause, which would drop the
    // services that have no cut yet. Its placeholder also comes first, so the department's value
    // must be added after it.
    SqlFragment sql(QStringLiteral("select service.code, service.name, service.grp, service.rate, refbycut.perc, "
                                   "refbycut.amount from service left outer join refbycut on "
                                   "refbycut.icode = service.code and refbycut.ccode = ?"),
                    {rightTrimmed(consultant)});
    if (!blank(department))
        sql += SqlFragment(QStringLiteral(" where service.grp = ?"), {rightTrimmed(department)});
    sql += order == ReferralCutOrder::Name ? QStringLiteral(" order by service.grp, service.name")
                                           : QStringLiteral(" order by service.grp, service.code");
    QList<ServiceReferralCut> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext())
        rows.append({nullToText(rs.value(0)), nullToText(rs.value(1)), nullToText(rs.value(2)),
                     referralCellText(rs.value(3)), referralCellText(rs.value(4)), referralCellText(rs.value(5))});
    return rows;
}

GridRowValues serviceReferralCutValues(const QList<ServiceReferralCut>& rows)
{
    // A service marked "NA" stores no row, and a load shows a service without a row as blank: both
    // compare as no cut.
    GridRowValues values;
    for (const ServiceReferralCut& row : rows) {
        // The mark is looked for in the rate alone, so whatever perc and amount hold in a marked
        // row is ignored here, as it is in the save.
        const bool none = markedNotApplicable(row.rate);
        if (!blank(row.code))
            values.insert(gridRowKey(row.code),
                          {rightTrimmed(row.code) + u' ' + row.name,
                           QStringLiteral("Cut ") + numberText(none ? 0 : toNumber(row.perc)) +
                               QStringLiteral("%, amount ") + numberText(none ? 0 : toNumber(row.amount))});
    }
    return values;
}

void saveServiceReferralCuts(const QString& consultant, GridRowValues& loaded, const QList<ServiceReferralCut>& rows)
{
    // The lock is taken before the stored cuts are read again, so that a second save of this
    // consultant compares with what the first one left. Leaving by an exception skips the commit
    // at the end.
    Transaction transaction;
    // Saves of one consultant's cuts from two workstations queue here (see lockCutKey).
    lockSeriesName(dbConnection(), QStringLiteral("CUTS:refbycut:") + rightTrimmed(consultant));
    // Three states meet here: the values at load time, the rows as edited, and the rows stored
    // now. The stored ones are read for every department, so the comparison holds whichever
    // department the grid shows; their order does not matter, as the values are found by key.
    const GridKeys write = gridRowsToWrite(
        loaded, serviceReferralCutValues(rows),
        serviceReferralCutValues(loadServiceReferralCuts(consultant, QString(), ReferralCutOrder::Code)));
    QList<RecordBuffer> inserts;
    for (const ServiceReferralCut& row : rows) {
        if (blank(row.code) || !write.contains(gridRowKey(row.code)))
            continue;
        // Deleting first covers both outcomes: a changed cut does not end up with two rows, and a
        // service newly marked "NA" loses the one it had.
        executeQuery(SqlFragment(QStringLiteral("delete from refbycut where ccode = ? and icode = ?"),
                                 {rightTrimmed(consultant), rightTrimmed(row.code)}));
        if (markedNotApplicable(row.rate))
            continue;
        RecordBuffer buffer;
        addUpdateField(buffer, QStringLiteral("ccode"), rightTrimmed(consultant));
        addUpdateField(buffer, QStringLiteral("icode"), rightTrimmed(row.code));
        // A service whose cut was cleared to blank still gets a row here; only the mark leaves it
        // without one. That row then counts in loadReferralCutConsultants.
        addUpdateField(buffer, QStringLiteral("perc"), row.perc);
        addUpdateField(buffer, QStringLiteral("amount"), row.amount);
        inserts.append(buffer);
    }
    insertRecords(QStringLiteral("refbycut"), inserts);
    transaction.commit();
}

QString shareOfRate(const QString& rate, double percent)
{
    // A rate of 800 at 5 percent gives 800 * 5 / 100 = 40.
    return numberText(toNumber(rate) * percent / 100);
}

// ---- per department ----------------------------------------------------------------------

QList<DepartmentReferralCut> loadDepartmentReferralCuts(const QString& consultant, ReferralCutOrder order)
{
    // Here too the consultant belongs to the join, so that departments without a cut are listed.
    // Sorting by name falls back on the code, which keeps departments of equal name in a fixed
    // order.
    const SqlFragment sql(
        QStringLiteral("select dmast.code, dmast.name, refbycutgroup.perc from dmast left outer "
                       "join refbycutgroup on refbycutgroup.grp = dmast.code and "
                       "refbycutgroup.ccode = ? order by ") +
            (order == ReferralCutOrder::Name ? QStringLiteral("dmast.name, dmast.code") : QStringLiteral("dmast.code")),
        {rightTrimmed(consultant)});
    QList<DepartmentReferralCut> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext())
        rows.append({nullToText(rs.value(0)), nullToText(rs.value(1)), referralCellText(rs.value(2))});
    return rows;
}

GridRowValues departmentReferralCutValues(const QList<DepartmentReferralCut>& rows)
{
    // As for the services: "NA" and a department without a row compare as no cut.
    GridRowValues values;
    for (const DepartmentReferralCut& row : rows)
        if (!blank(row.code))
            values.insert(
                gridRowKey(row.code),
                {rightTrimmed(row.code) + u' ' + row.name,
                 QStringLiteral("Cut ") + numberText(markedNotApplicable(row.perc) ? 0 : toNumber(row.perc)) + u'%'});
    return values;
}

void saveDepartmentReferralCuts(const QString& consultant, GridRowValues& loaded,
                                const QList<DepartmentReferralCut>& rows)
{
    Transaction transaction;
    // The lock name differs from the one for services, so saving a consultant's department cuts
    // does not queue behind a save of the same consultant's service cuts.
    lockSeriesName(dbConnection(), QStringLiteral("CUTS:refbycutgroup:") + rightTrimmed(consultant));
    const GridKeys write =
        gridRowsToWrite(loaded, departmentReferralCutValues(rows),
                        departmentReferralCutValues(loadDepartmentReferralCuts(consultant, ReferralCutOrder::Code)));
    QList<RecordBuffer> inserts;
    for (const DepartmentReferralCut& row : rows) {
        if (blank(row.code) || !write.contains(gridRowKey(row.code)))
            continue;
        executeQuery(SqlFragment(QStringLiteral("delete from refbycutgroup where ccode = ? and grp = ?"),
                                 {rightTrimmed(consultant), rightTrimmed(row.code)}));
        // The department has no rate column, so the mark sits in the percentage itself; the delete
        // above has already removed its row.
        if (markedNotApplicable(row.perc))
            continue;
        RecordBuffer buffer;
        addUpdateField(buffer, QStringLiteral("ccode"), rightTrimmed(consultant));
        addUpdateField(buffer, QStringLiteral("grp"), rightTrimmed(row.code));
        addUpdateField(buffer, QStringLiteral("perc"), row.perc);
        inserts.append(buffer);
    }
    insertRecords(QStringLiteral("refbycutgroup"), inserts);
    transaction.commit();
}

// ---- the consultant list -------------------------------------------------------------------

QList<ReferralCutConsultant> loadReferralCutConsultants(const QString& ctype, ReferralCutOrder order)
{
    QString counted;
    // The mode only selects one of two literal table names; its own text never reaches the SQL,
    // where a table name could not be passed as a parameter.
    if (ctype.trimmed().compare(QLatin1String("SERVICE"), Qt::CaseInsensitive) == 0)
        counted = QStringLiteral("refbycut");
    else if (ctype.trimmed().compare(QLatin1String("GROUP"), Qt::CaseInsensitive) == 0)
        counted = QStringLiteral("refbycutgroup");
    else
        return {};
    // The count is a subquery per consultant, so those without cuts are listed too, with 0.
    const QString sql =
        QStringLiteral("select code, name, consmast.grp, (select count(1) from %1 where %1.ccode = "
                       "consmast.code) from consmast order by %2")
            .arg(counted, order == ReferralCutOrder::Name ? QStringLiteral("name, code") : QStringLiteral("code"));
    QList<ReferralCutConsultant> rows;
    for (Recordset rs = openRecordset(SqlFragment(sql)); !rs.eof(); rs.moveNext())
        rows.append(
            {nullToText(rs.value(0)), nullToText(rs.value(1)), nullToText(rs.value(2)), int(toNumber(rs.value(3)))});
    return rows;
}

} // namespace vitalora
