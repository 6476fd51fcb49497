/*
 * Draws the next value of a COUNTER series and the next daily token of a consultant. Both take a
 * named lock inside a Transaction before they read the last value, then store the new one and
 * commit, so two callers cannot read the same last value.
 */
#include "billing/counters.h"

#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

QString incrementCounter(const QString& series, QString& currentValue, Connection*& connection)
{
    // The pointer is a reference, so the caller also receives the connection chosen here.
    if (!connection)
        connection = &dbConnection();
    Connection& c = *connection;
    Transaction scope(c);
    lockSeriesName(c, QStringLiteral("COUNTER:") + series.trimmed());
    // The row is touched first, so that the reservations of nextCounter on the same series wait too.
    executeQuery(SqlFragment(QStringLiteral("update COUNTER set NAME = NAME where NAME = ?"), {series}), &c);
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select value from COUNTER where NAME = ?"), {series}),
                                 adOpenStatic, adLockReadOnly, &c);
    // Thrown before currentValue is assigned, so the caller's variable keeps what it held.
    if (rs.eof())
        throw Error(err::StatementFailed, series_text::NoCounterDefinition + series + QStringLiteral(")."),
                    QStringLiteral("incrementCounter"));
    currentValue = nullToText(rs.value(QStringLiteral("value")));
    QString next = currentValue;
    // Trailing blanks go before the increment, so "P00099  " becomes P00100; currentValue keeps
    // them as stored.
    while (next.endsWith(QLatin1Char(' ')))
        next.chop(1);
    next = incrementCode(next);
    executeQuery(SqlFragment(QStringLiteral("update COUNTER set value = ? where NAME = ?"), {next, series}), &c);
    scope.commit();
    return next;
}

QString incrementCounter(const QString& series, QString& currentValue)
{
    Connection* connection = nullptr;
    return incrementCounter(series, currentValue, connection);
}

int addOpdToken(const QString& consultantCode, const QString& patno, const QDateTime& billDate, Connection* connection)
{
    if (getTuning(QStringLiteral("sysopdcount")).toUpper() != u"Y")
        return 0;
    Connection& c = connection ? *connection : dbConnection();
    Transaction scope(c);
    lockSeriesName(c, QStringLiteral("OPDTOKEN:") + consultantCode.trimmed());
    // The day runs from its 00:00 up to, but not including, the next: a bill at 14:30 counts with
    // the rest of its date.
    const QDateTime day = billDate.date().startOfDay();
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select max(counterno) as last from zq_pat_counter where conscode = ? "
                                   "and bdate >= ? and bdate < ?"),
                    {consultantCode.trimmed(), day, day.addDays(1)}),
        adOpenStatic, adLockReadOnly, &c);
    // The highest token counts, not the number of rows: after 1, 2 and 4 comes 5. A day without
    // tokens has a null maximum, read as 0, and starts at 1.
    const int token = (rs.eof() ? 0 : int(toNumber(rs.value(QStringLiteral("last"))))) + 1;
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("patno"), patno);
    addUpdateField(row, QStringLiteral("bdate"), day);
    addUpdateField(row, QStringLiteral("conscode"), consultantCode);
    addUpdateField(row, QStringLiteral("countertype"), QStringLiteral("OPDBill"));
    addUpdateField(row, QStringLiteral("counterno"), token);
    updatedatatable(QStringLiteral("zq_pat_counter"), QStringLiteral("I"), row, {}, &c);
    scope.commit();
    return token;
}

}  // namespace vitalora
