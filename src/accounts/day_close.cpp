#include "accounts/day_close.h"

#include "billing/bill_checks.h"
#include "billing/money_guards.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <QLocale>


namespace vitalora {

QString lastDayCloseText()
{
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("Select cdate from DayCloseTab order by Cdate Desc")));
    if (rs.eof())
        return QStringLiteral("No Day Close Yet");
    const QDateTime closed = toDateValue(rs.value(0));
    return QStringLiteral("Last Day Close On ") + generalDateText(closed);
}

bool dayCloseEnforced()
{
    return isYes(getTuning(QStringLiteral("sydayclose")));
}

QString dayCloseNotEnforcedText()
{
    if (dayCloseEnforced())
        return {};
    return QStringLiteral("Closed days are not enforced: the setting sydayclose (\"Day Close(Y/N)\") is N. Until it "
                          "is set to Y (Utilities > Tunning), entries dated on or before a closed day are still "
                          "accepted.");
}

QString dayCloseQuestion(const QDate& day)
{
    QString text = QStringLiteral("Close the day ") + QLocale::c().toString(day, QStringLiteral("dd/MMM/yyyy")) +
                   QStringLiteral("? A closed day cannot be opened again");
    text += dayCloseEnforced() ? QStringLiteral(": entries dated on or before it will be refused.")
                               : QStringLiteral(".\n") + dayCloseNotEnforcedText();
    return text + QStringLiteral("\nDo you want to close it?");
}

bool closeDay(const QDate& day)
{
    // The insert waits for payments being saved (they hold the close table until they are in);
    // a payment that comes after it sees the close.
    Transaction transaction;
    // The user's right is the menu item's: a user it is hidden from cannot close a day by any path.
    if (!askMoneyAct(MoneyAct::CloseDay))
        return false;
    if (isDayClosed(day.startOfDay(), true))
        return false;
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (Cdate, LastMod, UserName) values (?, ?, ?)"),
                             {localDateTime(day, QTime(23, 59, 59)), serverDate(), app().currentUser.left(10)}));
    transaction.commit();
    return true;
}

}  // namespace vitalora
