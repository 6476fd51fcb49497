#include "accounts/day_close.h"

#include "billing/bill_checks.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/transaction.h"


namespace vitalora {

QString lastDayCloseText()
{
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("Select cdate from DayCloseTab order by Cdate Desc")));
    if (rs.eof())
        return QStringLiteral("No Day Close Yet");
    const QDateTime closed = toDateValue(rs.value(0));
    return QStringLiteral("Last Day Close On ") + generalDateText(closed);
}

bool closeDay(const QDate& day)
{
    // The insert waits for payments being saved (they hold the close table until they are in);
    // a payment that comes after it sees the close.
    Transaction transaction;
    if (isDayClosed(day.startOfDay(), true))
        return false;
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (Cdate, LastMod, UserName) values (?, ?, ?)"),
                             {QDateTime(day, QTime(23, 59, 59)), serverDate(), app().currentUser.left(10)}));
    transaction.commit();
    return true;
}

}  // namespace vitalora
