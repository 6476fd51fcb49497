#pragma once
// The small conversions used everywhere: a value as text, number or date; Y/N flags; which database
// kind is in use; what a field type code denotes; fixed-width text; SQL-literal safety; and the
// settings getter over the settings cache.
//
// Null is a typed null QVariant (isValid() && isNull()); Empty is an invalid QVariant.

#include "data/app_state.h"
#include "data/collection.h"
#include "data/error.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <string>

namespace vitalora {

inline bool isNull(const QVariant& v) { return v.isValid() && v.isNull(); }
inline bool isEmpty(const QVariant& v) { return !v.isValid(); }

// Day 0 of the date values: 30 December 1899, 00:00:00 (local time).
QDateTime zeroDate();
// The local date-time of a day and a time of the clock, as QDateTime(day, time) makes it. A time
// that the local zone skips (the hour lost when the clocks go forward) is no local time to Qt: it
// is read as a clock set forward reads it, the same wall time moved on by the gap's length (02:30
// in a one-hour gap from 02:00 to 03:00 gives 03:30: clockSetForward). No date-time when the day
// or time is none. Every conversion of a typed, read or stored day and time into a local
// date-time goes through it; inline, as it runs for every date read and costs one validity check.
QDateTime clockSetForward(const QDate& day, const QTime& time);
inline QDateTime localDateTime(const QDate& day, const QTime& time)
{
    QDateTime local(day, time);   // one value returned: made in the caller's place
    if (!local.isValid() && day.isValid() && time.isValid())
        local = clockSetForward(day, time);
    return local;
}
// The moment without its milliseconds; without its seconds; the start of its day.
QDateTime toSecond(const QDateTime& value);
QDateTime toMinute(const QDateTime& value);
QDateTime midnight(const QDateTime& value);

// Kept for the start-up sequence, which calls resetHelperObject once after login. The conversions
// read app() directly, so there is no context to hand over: both do nothing.
void initHelperObject();
void resetHelperObject();

// The value as text; the default as text when the value is Null or Empty. Numbers give their plain
// decimal text without an exponent, to 15 significant digits (0 gives "0", 12.5 gives "12.5", 1e20
// gives "1" and 20 zeros), booleans "True"/"False", dates and times the storage form
// "yyyy-MM-dd HH:mm:ss" (a QDate "yyyy-MM-dd", a QTime "HH:mm:ss"), so a value reads the same on
// every engine. No trimming.
QString nullToText(const QVariant& value, const QVariant& defaultValue = QString());

// The number the value holds or its text writes; 0 for Null, Empty, empty text and text that is no
// number. Texts may carry grouping commas and a trailing "Dr" (positive) or "Cr" (negative), as
// printed amounts do. True counts 1; a date counts its days since the zero date, the time as a
// fraction.
double toNumber(const QVariant& value);
// toNumber of a text, read without making it a variant first (a walk over many grid cells).
double numberOfText(const QString& text);

// The date and time the value holds or its text writes; the default when the value is Null, Empty
// or no date. Reads "dd/MMM/yyyy H:mm[:ss]" (English month names whatever the locale, full names
// too), "dd/MM/yyyy", two-digit years (00-29 in 2000-2029, 30-99 in 1930-1999), "-" or "." for "/",
// "yyyy-MM-dd[ T]HH:mm:ss[.zzz]", an optional AM/PM, and a time alone (on the zero date). A number
// counts days from the zero date.
QDateTime toDateValue(const QVariant& value, const QDateTime& defaultValue = zeroDate());

// True for "Y" (blanks around it and a lower-case y allowed); False for "N", "" and anything else.
bool isYes(const QString& flag);

// The database kind text (trimmed, any case). SQLite and PostgreSQL take the SQL Server branch
// wherever behaviour branches by kind (case-insensitive text, keys and indexes created, slow
// statements recorded), so isSqlServer answers True for SQLSERVER, SQLITE and POSTGRES;
// isSqlite/isPostgres tell those two apart. "ACCESS" answers True to isAccess alone.
bool isAccess(const QString& kind = app().databaseType);
bool isSqlServer(const QString& kind = app().databaseType);
bool isOracle(const QString& kind = app().databaseType);
bool isMySql(const QString& kind = app().databaseType);
bool isSqlite(const QString& kind = app().databaseType);
bool isPostgres(const QString& kind = app().databaseType);

// Whether the collection holds an item under the key; never raises.
template <typename T>
bool keyExists(const Collection<T>& items, const QString& key)
{
    return items.contains(key);
}

// Whether the collection holds an item under the key, found by reading it (items.item(key)): a
// missing key (error 5) gives False; any other failure raises error 1025.
template <typename Items>
bool hasKey(const Items& items, const QString& key)
{
    try {
        (void)items.item(key);
        return true;
    } catch (const Error& e) {
        if (e.number() == err::InvalidProcedureCall)
            return false;
        throw Error(err::CollectionLookup, e.description(), QStringLiteral("hasKey"));
    } catch (const std::exception& e) {
        throw Error(err::CollectionLookup, QString::fromUtf8(e.what()), QStringLiteral("hasKey"));
    }
}

// Field type codes (data/ado_types.h). Numeric: whole numbers, floating point, currency, decimal,
// numeric. Decimal: the numeric types that carry a fraction. Date: date, database date, time and
// time stamp.
bool isNumericType(int type);
bool isDecimalType(int type);
bool isDateType(int type);

// The text brought to exactly width characters (none when width <= 0). padLeft: the text at the
// left edge, blanks after it; padRight: at the right edge, blanks before it; padCentre: blanks on
// both sides, the odd one after. A longer text keeps its first width characters.
QString padLeft(const QVariant& text, int width);
QString padRight(const QVariant& text, int width);
QString padCentre(const QVariant& text, int width);

// Each apostrophe doubled, for a text that stands between apostrophes in SQL text. Never for a
// bound value.
QString escapeQuotes(const QString& text);
// A text of count blanks; empty when count <= 0.
QString spaces(qsizetype count);
// Each apostrophe replaced by a back-quote.
QString quoteToTick(const QString& text);
// An unchanged copy of the text.
QString copyText(const QString& text);

// The larger / smaller of the two values as numbers (toNumber).
double maxOf(const QVariant& a, const QVariant& b);
double minOf(const QVariant& a, const QVariant& b);

// The value cut toward zero (-2.9 gives -2) / the smallest whole number not below it (2.01 gives 3,
// -2.5 gives -2). Error 6 (overflow) outside the 32-bit range.
qint32 fixToLong(double value);
qint32 roundUp(double value);
// A number as nullToText writes it ("12.5", "3").
QString numberText(double value);

// The value rounded to the decimals with halves going to the even neighbour (100.5 gives 100,
// 101.5 gives 102, 100.125 to two decimals 100.12); a half that the binary value misses by less
// than a billionth still counts as a half.
double roundHalfEven(double value, int decimals = 0);
// An amount of money rounded to paise by roundHalfEven, as money is stored and compared.
double paise(double amount);
// The same amount in whole paise; an amount beyond 10^16 rupees (or not finite) is held at
// +-10^18 paise (0 for NaN), so that no conversion, sum or negation of two overflows.
qint64 amountInPaise(double amount);

// The value of a setting from the settings cache (app().tuningCache), unchanged; the default when
// the code is not there.
QString getTuning(const QString& code, const QString& defaultValue = QString());
// True when the setting (or, when it is not there, the default) is "Y", blanks and case aside.
bool upperY(const char* code, const char* defaultValue = "N");

// The value rounded to a whole number (halves to the even one) when that lies within
// lowest..highest; nothing otherwise (NaN and the infinities included).
std::optional<int> wholeNumberWithin(double value, int lowest, int highest);
// A whole-number setting that users type (a width, a margin): its number (toNumber) rounded as
// wholeNumberWithin; the default when the code is not there or the number lies outside
// lowest..highest ("1e308" is no width).
int tuningNumber(const QString& code, int defaultValue, int lowest, int highest);

// |value| written out in decimal to `significant` significant digits, without an exponent: its
// whole digits (at least one) and its fraction digits (trailing zeros removed). NaN and the
// infinities give "0".
struct DecimalDigits {
    QString whole;
    QString fraction;
};
DecimalDigits decimalDigits(double value, int significant = 15);
// The same digits as Latin-1 bytes, for the formatting of many amounts.
struct DecimalDigitBytes {
    std::string whole;
    std::string fraction;
};
DecimalDigitBytes decimalDigitBytes(double value, int significant = 15);

}  // namespace vitalora
