#include "billing/money_guards.h"

#include "billing/bill_checks.h"
#include "data/conversions.h"
#include "data/error.h"

#include <QLocale>

namespace vitalora {

namespace {

const QDate kLastEntryDay(2099, 12, 31);

} // namespace

// Made once, as the zero date is: building a local date-time asks the C library for the zone
// every time, and a save asks at every line.
QDateTime lastStorableMoment()
{
    static const QDateTime last = localDateTime(kLastEntryDay, QTime(23, 59, 59));
    return last;
}

QDateTime moneySumsEnd()
{
    static const QDateTime end = lastStorableMoment().addSecs(1);
    return end;
}

QDateTime lastPlaceholderDate()
{
    static const QDateTime placeholder = localDateTime(QDate(1900, 1, 1), QTime(0, 0));
    return placeholder;
}

bool isPlaceholderDate(const QDateTime& date)
{
    return !date.isValid() || date == lastPlaceholderDate() || date == zeroDate();
}

QString entryDateRefusal(const QDateTime& date, const QString& caption)
{
    if (!date.isValid())
        return caption + QStringLiteral(" is not a date");
    // The first minute after the last placeholder: 1 January 1900 00:00 is no entry's moment.
    static const QDateTime first = lastPlaceholderDate().addSecs(60);
    if (date < first || date >= moneySumsEnd())
        return caption + QStringLiteral(" (") + QLocale::c().toString(date, QStringLiteral("dd/MM/yyyy HH:mm")) +
               QStringLiteral(") must lie between 01/01/1900 00:01 and 31/12/2099 23:59");
    return {};
}

void checkEntryDate(const QDateTime& date, Connection& connection, const QString& caption)
{
    if (const QString refusal = entryDateRefusal(date, caption); !refusal.isEmpty())
        throw SaveRefused(refusal);
    checkStoredDate(date, connection);
}

void checkStoredDate(const QDateTime& date, Connection& connection)
{
    if (const QString closed = closedDayRefusal(date, connection); !closed.isEmpty())
        throw SaveRefused(closed);
}

} // namespace vitalora
