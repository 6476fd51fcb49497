/*
 * Turns loosely typed values (null, numbers, dates, amounts, text) into text, doubles, local
 * date-times and bounded integers, and holds the small text, rounding and settings helpers built
 * on them. Values dispatch on the variant's type in nullToText, toNumber and toDateValue; text
 * then goes to the parsers in the unnamed namespace, which report failure by an empty result or 0
 * rather than by throwing. Dates and numbers convert into each other as days counted from
 * zeroDate. Number formatting runs through decimalDigitBytes, which yields plain digits without
 * sign or exponent. The 32-bit conversions fixToLong and roundUp are the ones that throw, when the
 * result does not fit.
 */
#include "data/conversions.h"

#include "data/ado_types.h"
#include "data/amount.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace vitalora {

namespace {

constexpr qint64 msecsPerDay = 86400000;

// Days from the zero date with the time as a fraction; before the zero date the fraction counts
// away from zero (-1.25 is 29 December 1899, 06:00), as the original date numbers do.
double dateToDays(const QDateTime& dt)
{
    const qint64 days = zeroDate().date().daysTo(dt.date());
    const double fraction = double(dt.time().msecsSinceStartOfDay()) / double(msecsPerDay);
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

// Inverse of dateToDays: the whole part picks the day and the size of the fraction picks the time,
// whatever the sign. So -1.25 gives day -1 at 06:00. NaN, infinities and values outside the range
// give an invalid date-time, which toDateValue replaces with its default.
QDateTime daysToDate(double value)
{
    // Up to 31 December 9999 either way.
    if (!std::isfinite(value) || std::fabs(value) >= 2958466.0)
        return {};
    const double whole = std::trunc(value);
    qint64 msecs = std::llround(std::fabs(value - whole) * double(msecsPerDay));
    qint64 days = qint64(whole);
    // A fraction just under a full day can round up to 86400000 ms, which is no valid time of day.
    // It becomes midnight of the next day away from zero: 2.9999999999 gives day 3, -1.9999999999
    // gives day -2.
    if (msecs >= msecsPerDay) {
        msecs -= msecsPerDay;
        days += value < 0 ? -1 : 1;
    }
    return localDateTime(zeroDate().date().addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

// Accepts any leading part of an English month name from three letters on, in any case: "Sep",
// "Sept" and "SEPTEMBER" all give 9. Three letters are enough to tell the twelve apart. The 0 for
// an unknown name makes the QDate in parseDateText invalid, so the whole text is rejected.
int monthFromName(const QString& name)
{
    static const char* const months[] = {"january", "february", "march",     "april",   "may",      "june",
                                         "july",    "august",   "september", "october", "november", "december"};
    if (name.size() < 3)
        return 0;
    const QString lower = name.toLower();
    for (int m = 0; m < 12; ++m)
        if (QString::fromLatin1(months[m]).startsWith(lower))
            return m + 1;
    return 0;
}

// Years of one or two digits pivot at 30: "29" gives 2029, "30" gives 1930. Longer ones are taken
// as written.
int fullYear(const QString& digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Reads the time groups of timePattern starting at group `first`; an absent time is midnight.
bool readTime(const QRegularExpressionMatch& m, int first, QTime& time)
{
    if (m.captured(first).isEmpty()) {
        time = QTime(0, 0);
        return true;
    }
    int hour = m.captured(first).toInt();
    const int minute = m.captured(first + 1).toInt();
    const int second = m.captured(first + 2).isEmpty() ? 0 : m.captured(first + 2).toInt();
    const QString msText = m.captured(first + 3);
    // The digits are a decimal fraction, so they are filled up on the right: ".5" is 500 ms, not
    // 5. Digits past the third are matched by the pattern outside the group and so dropped.
    const int msec = msText.isEmpty() ? 0 : msText.leftJustified(3, QLatin1Char('0')).toInt();
    const QString half = m.captured(first + 4).toUpper();
    if (!half.isEmpty()) {
        if (hour > 12)   // hour 0 with AM is written for midnight hours ("00:30 AM")
            return false;
        // 12 is the odd hour of the twelve-hour clock: 12:05 PM stays 12:05 and 12:05 AM becomes
        // 00:05, while 1:05 PM becomes 13:05.
        if (half == QLatin1String("P") && hour < 12)
            hour += 12;
        else if (half == QLatin1String("A") && hour == 12)
            hour = 0;
    }
    time = QTime(hour, minute, second, msec);
    // The pattern admits any two digits, so values such as 25:00 or 10:75 are caught here.
    return time.isValid();
}

// Five groups: hour, minute, second, fraction of a second, A or P.
#define VITALORA_TIME_PATTERN R"((\d{1,2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,3})\d*)?)?(?: ?([AaPp])\.?[Mm]\.?)?)"

// Tries the day-first, year-first and time-only patterns in turn on the whole text; the first that
// matches decides, and a bad date or time in it is not retried with another. An invalid result
// means unreadable text. Numeric dates are read day before month, so 05/01/2024 is 5 January.
QDateTime parseDateText(const QString& raw)
{
    // Tabs, line breaks and runs of blanks shrink to one space here, which is why the patterns
    // need only look for plain spaces.
    const QString text = raw.simplified();
    if (text.isEmpty())
        return {};

    // Day first: 05/Jan/2024 9:05, 05-01-24, 5 January 2024 14:05:30.
    static const QRegularExpression dayFirst(QStringLiteral(
        R"(^(\d{1,2})[/\-. ]([A-Za-z]{3,9}|\d{1,2})[/\-. ](\d{4}|\d{2})(?:[ T]+)" VITALORA_TIME_PATTERN R"()?$)"));
    // Year first: 2024-01-05 09:05:00, 2024-01-05T09:05:00.000.
    static const QRegularExpression yearFirst(QStringLiteral(
        R"(^(\d{4})[/\-.](\d{1,2})[/\-.](\d{1,2})(?:[ T]+)" VITALORA_TIME_PATTERN R"()?$)"));
    // In this pattern the time groups start at 1; in the two date patterns they start at 4, after
    // the three parts of the date. The index passed to readTime must follow any change to the
    // groups.
    static const QRegularExpression timeOnly(QStringLiteral(R"(^)" VITALORA_TIME_PATTERN R"($)"));

    QDate date;
    QTime time;
    if (auto m = dayFirst.match(text); m.hasMatch()) {
        const QString monthText = m.captured(2);
        const int month = monthText.at(0).isDigit() ? monthText.toInt() : monthFromName(monthText);
        date = QDate(fullYear(m.captured(3)), month, m.captured(1).toInt());
        if (!readTime(m, 4, time))
            return {};
    } else if (auto y = yearFirst.match(text); y.hasMatch()) {
        date = QDate(y.captured(1).toInt(), y.captured(2).toInt(), y.captured(3).toInt());
        if (!readTime(y, 4, time))
            return {};
    } else if (auto t = timeOnly.match(text); t.hasMatch()) {
        // A time alone falls on the zero date, just as toDateValue places a QTime, so as a day
        // number it is a bare fraction.
        date = zeroDate().date();
        if (!readTime(t, 1, time))
            return {};
    } else {
        return {};
    }
    // QDate does not roll over: 31/02/2024 or month 13 gives an invalid date and ends here.
    if (!date.isValid())
        return {};
    return localDateTime(date, time);
}

#undef VITALORA_TIME_PATTERN

// A plain decimal ("-1234.50", "150") read without the locale machinery: most numbers read back
// from grids and the database are of this form. Anything else (signs after the digits, exponents,
// commas, suffixes) gives nothing and takes the general road.
std::optional<double> plainDecimal(const QString& text)
{
    const qsizetype n = text.size();
    // The length limit keeps every character within the buffer of 48.
    if (n == 0 || n > 40)
        return std::nullopt;
    char buffer[48];
    bool digit = false;
    bool point = false;
    qint64 mantissa = 0; // the digits as one whole number, and how many stand after the point
    int digits = 0;
    int fraction = 0;
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digit = true;
            // Digits past the fifteenth are counted but not added, so the mantissa cannot
            // overflow; such texts are parsed from the buffer instead. Leading zeros count as
            // digits too.
            if (++digits <= 15)
                mantissa = mantissa * 10 + (c - u'0');
            fraction += point ? 1 : 0;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (!(c == u'-' && i == 0)) {
            return std::nullopt;
        }
        buffer[i] = char(c);
    }
    if (!digit)
        return std::nullopt;
    if (digits <= 15) {
        // A whole number below 2^53 over an exact power of ten: one correctly rounded division,
        // the double the full parse gives.
        static constexpr double kTens[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // "-1234.50" has mantissa 123450 and fraction 2, so 123450 / 100 = 1234.5, negated on the
        // next line. The fraction never exceeds the digit count, at most 15 here, so the index
        // stays inside the table.
        const double whole = double(mantissa) / kTens[fraction];
        return chars[0] == u'-' ? -whole : whole;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    if (error != std::errc() || end != buffer + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Blank or unreadable text and non-finite results all give 0, so a caller cannot tell them from a
// written zero.
double parseNumberText(const QString& raw)
{
    if (const auto plain = plainDecimal(raw))
        return *plain;
    QString text = raw.trimmed();
    if (text.isEmpty())
        return 0;
    double sign = 1;
    // A "Cr" ending turns the sign and "Dr" leaves it: "1,250.00 Cr" gives -1250 and "-5 Cr" gives
    // 5. The suffix must be cut off before the number is parsed.
    if (text.endsWith(QLatin1String("Cr"), Qt::CaseInsensitive) || text.endsWith(QLatin1String("Dr"), Qt::CaseInsensitive)) {
        if (text.endsWith(QLatin1String("Cr"), Qt::CaseInsensitive))
            sign = -1;
        text.chop(2);
        text = text.trimmed();
    }
    // Commas go wherever they stand, so "1,00,000" and "100,000" both read as 100000. A comma is
    // never a decimal point: "12,5" reads as 125.
    text.remove(QLatin1Char(','));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return sign * value;
}

// Writes plain decimal notation with a point and no trailing zeros, whatever the locale. Fewer
// significant digits hide the noise of a narrower type: a float 0.1 widened to double is about
// 0.100000001, and at 7 digits it comes out as "0.1".
QString numberText(double value, int significant)
{
    // Catches negative zero as well, which would otherwise risk a minus sign.
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value);
    // A whole number of up to 15 digits is its own digits (a quantity, a line number).
    if (significant >= 15 && std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    const DecimalDigits d = decimalDigits(value, significant);
    QString text = value < 0 ? QStringLiteral("-") + d.whole : d.whole;
    if (!d.fraction.isEmpty())
        text += QLatin1Char('.') + d.fraction;
    return text;
}

// The database kind tests below compare against upper-case names, so case and surrounding blanks
// in the given kind do not matter.
QString kindOf(const QString& kind)
{
    return kind.trimmed().toUpper();
}

[[noreturn]] void overflow(const char* routine)
{
    throw Error(err::Overflow, QStringLiteral("Overflow"), QString::fromLatin1(routine));
}

}  // namespace

QDateTime zeroDate()
{
    // Made once: building a local date-time asks the C library for the zone every time.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

// For a wall time the clocks skipped. If they jump from 02:00 to 03:00 and the offset goes from +1
// to +2 hours, 02:30 is read with +1, which is 01:30 UTC and shows as 03:30 local time.
QDateTime clockSetForward(const QDate& day, const QTime& time)
{
    // The wall time read with the offset in force before the clocks went forward, which moves a
    // time in the gap on by the gap's length. A day earlier lies before the gap, as no zone
    // changes its offset twice within a day.
    const qint64 wall = QDateTime(day, time, QTimeZone::utc()).toMSecsSinceEpoch();
    // The wall time was taken as if it were UTC, so stepping back a day lands before the change.
    // The offset is in seconds, hence the factor 1000 below.
    const int before = QDateTime::fromMSecsSinceEpoch(wall - msecsPerDay).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(wall - qint64(before) * 1000);
}

void initHelperObject() {}

void resetHelperObject() {}

// Null and invalid values give the default's text, or an empty string when the default is null
// too. The recursion goes one level deep at most, as the default is passed on only when it holds a
// value.
QString nullToText(const QVariant& value, const QVariant& defaultValue)
{
    if (!value.isValid() || value.isNull())
        return defaultValue.isValid() && !defaultValue.isNull() ? nullToText(defaultValue) : QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return numberText(value.toDouble(), 15);
    case QMetaType::Float:
        return numberText(value.toDouble(), 7);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        if (const Amount* amount = Amount::in(value))
            return numberText(amount->toDouble(), 15);
        return value.toString();
    }
}

// Gives 0 for null, non-finite floating-point values, invalid dates and unreadable text. Dates
// become days from the zero date: 2 January 1900 at noon is 3.5, and a QTime of 06:00 is 0.25.
double toNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = value.toDouble();
        return std::isfinite(d) ? d : 0;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: {
        // The invalid default lets the next line tell a failed conversion from a real date.
        const QDateTime dt = toDateValue(value, QDateTime());
        return dt.isValid() ? dateToDays(dt) : 0;
    }
    default:
        if (const Amount* amount = Amount::in(value))
            return amount->toDouble();
        return parseNumberText(value.toString());
    }
}

double numberOfText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    return parseNumberText(text);
}

// The default is returned for null, for unreadable text, for numbers outside the range of
// daysToDate and for booleans, which have no date meaning. Digits held as text are not day
// numbers: the text "45000" matches no date pattern, while the integer 45000 is converted.
QDateTime toDateValue(const QVariant& value, const QDateTime& defaultValue)
{
    if (!value.isValid() || value.isNull())
        return defaultValue;
    QDateTime result;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        result = value.toDateTime();
        break;
    case QMetaType::QDate:
        result = localDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QTime:
        result = localDateTime(zeroDate().date(), value.toTime());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Float:
    case QMetaType::Double:
        result = daysToDate(value.toDouble());
        break;
    case QMetaType::Bool:
        break;
    default:
        result = parseDateText(value.toString());
        break;
    }
    return result.isValid() ? result : defaultValue;
}

// Accepts "Y" or "y" with blanks around it; "Yes" and "True" do not count.
bool isYes(const QString& flag)
{
    return flag.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

bool isAccess(const QString& kind)
{
    return kindOf(kind) == QLatin1String("ACCESS");
}

// Also true for SQLite and PostgreSQL, so code that must tell these apart has to ask isSqlite or
// isPostgres as well.
bool isSqlServer(const QString& kind)
{
    // SQLite and PostgreSQL follow the SQL Server behaviour; their syntax comes from their dialect.
    const QString k = kindOf(kind);
    return k == QLatin1String("SQLSERVER") || k == QLatin1String("SQLITE") || k == QLatin1String("POSTGRES");
}

bool isOracle(const QString& kind)
{
    return kindOf(kind) == QLatin1String("ORACLE");
}

bool isMySql(const QString& kind)
{
    return kindOf(kind) == QLatin1String("MYSQL");
}

bool isSqlite(const QString& kind)
{
    return kindOf(kind) == QLatin1String("SQLITE");
}

bool isPostgres(const QString& kind)
{
    return kindOf(kind) == QLatin1String("POSTGRES");
}

bool isNumericType(int type)
{
    using namespace ado;
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adBigInt:
        return true;
    default:
        return isDecimalType(type);
    }
}

bool isDecimalType(int type)
{
    using namespace ado;
    return type == adSingle || type == adDouble || type == adCurrency || type == adDecimal || type == adNumeric;
}

bool isDateType(int type)
{
    using namespace ado;
    return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp;
}

// The text stays at the left and blanks fill the right: "abc" at width 5 gives "abc" and two
// blanks. Longer text is cut to the width, so columns stay aligned.
QString padLeft(const QVariant& text, int width)
{
    if (width <= 0)
        return {};
    return nullToText(text).leftJustified(width, QLatin1Char(' '), true);
}

// Blanks go in front, so the text ends at the right edge. Text that is too long keeps its first
// characters, not its last: 12345 at width 3 gives "123".
QString padRight(const QVariant& text, int width)
{
    if (width <= 0)
        return {};
    const QString s = nullToText(text);
    if (s.size() >= width)
        return s.left(width);
    return QString(width - s.size(), QLatin1Char(' ')) + s;
}

QString padCentre(const QVariant& text, int width)
{
    if (width <= 0)
        return {};
    const QString s = nullToText(text);
    if (s.size() >= width)
        return s.left(width);
    // An odd number of blanks leaves the extra one on the right: "abc" at width 6 gets one before
    // and two after.
    const qsizetype before = (width - s.size()) / 2;
    return (QString(before, QLatin1Char(' ')) + s).leftJustified(width, QLatin1Char(' '));
}

// Doubles each single quote, as an SQL literal needs: O'Neil becomes O''Neil. The enclosing quotes
// are left to the caller, and a second pass would double them again.
QString escapeQuotes(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString spaces(qsizetype count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

QString quoteToTick(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString copyText(const QString& text)
{
    return text;
}

// Both sides go through toNumber, so a null counts as 0: the larger of null and -5 is 0.
double maxOf(const QVariant& a, const QVariant& b)
{
    const double x = toNumber(a);
    const double y = toNumber(b);
    return x > y ? x : y;
}

double minOf(const QVariant& a, const QVariant& b)
{
    const double x = toNumber(a);
    const double y = toNumber(b);
    return x < y ? x : y;
}

// Drops the fraction toward zero: 2.7 gives 2 and -2.7 gives -2. The range is tested on the double
// before the cast, since casting a value that does not fit is undefined behaviour. NaN and
// infinities throw as well.
qint32 fixToLong(double value)
{
    const double whole = std::trunc(value);
    if (!std::isfinite(whole) || whole < double(std::numeric_limits<qint32>::min()) ||
        whole > double(std::numeric_limits<qint32>::max()))
        overflow("fixToLong");
    return qint32(whole);
}

// Rounds toward positive infinity: 2.1 gives 3, -2.1 gives -2. The check follows the rounding, so
// 2147483646.5 still fits and 2147483647.5 throws.
qint32 roundUp(double value)
{
    const double up = std::ceil(value);
    if (!std::isfinite(up) || up < double(std::numeric_limits<qint32>::min()) ||
        up > double(std::numeric_limits<qint32>::max()))
        overflow("roundUp");
    return qint32(up);
}

double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    double rounded;
    // A tie is recognised with a small tolerance, because scaling seldom gives an exact half:
    // 1.015 * 100 is slightly under 101.5. It still counts as a tie, 101 is odd, so the result is
    // 1.02; 1.005 goes to the even 100 and gives 1.00. Floor and fmod also work for negative
    // values: -2.5 has -3 below it and rounds to -2.
    if (std::fabs(fraction - 0.5) < 1e-9)
        rounded = std::fmod(below, 2.0) == 0 ? below : below + 1;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

double paise(double amount)
{
    return roundHalfEven(amount, 2);
}

// Rounds to two decimals first and then scales to a whole count: 12.345 becomes 12.34, then 1234.
// The final llround removes the error left by multiplying by 100 again.
qint64 amountInPaise(double amount)
{
    // Far beyond any amount a save takes, and small enough that sums and negations of two such
    // values stay within range: a larger or non-finite amount is held at it.
    constexpr double kLimit = 1e18;
    const double hundredfold = paise(amount) * 100;
    // NaN has to leave before the clamp, which would pass it through to llround, where the result
    // is unspecified. Infinities are held at the limit.
    if (std::isnan(hundredfold))
        return 0;
    return std::llround(std::clamp(hundredfold, -kLimit, kLimit));
}

// The default applies only when the code has no entry; an entry with an empty value is returned as
// it is.
QString getTuning(const QString& code, const QString& defaultValue)
{
    const syprop* setting = app().tuningCache.find(code);
    return setting ? setting->varval : defaultValue;
}

bool upperY(const char* code, const char* defaultValue)
{
    return getTuning(QString::fromLatin1(code), QString::fromLatin1(defaultValue)).trimmed().toUpper() == u"Y";
}

// Cuts off the milliseconds without rounding: 10:15:59.900 becomes 10:15:59.
QDateTime toSecond(const QDateTime& value)
{
    return localDateTime(value.date(), QTime(value.time().hour(), value.time().minute(), value.time().second()));
}

QDateTime toMinute(const QDateTime& value)
{
    return localDateTime(value.date(), QTime(value.time().hour(), value.time().minute()));
}

QDateTime midnight(const QDateTime& value)
{
    return localDateTime(value.date(), QTime(0, 0));
}

QString numberText(double value)
{
    return nullToText(QVariant(value));
}

// Rounds to the nearest whole number, with halves going to the even one in the default rounding
// mode, so 2.5 gives 2. Both bounds are allowed.
std::optional<int> wholeNumberWithin(double value, int lowest, int highest)
{
    // The condition below is written as a negated "inside the range" so that NaN, for which every
    // comparison is false, is refused too.
    const double whole = std::nearbyint(value);
    // Compared as doubles, so that no value outside the range is ever cast.
    if (!(whole >= double(lowest) && whole <= double(highest)))
        return std::nullopt;
    return static_cast<int>(whole);
}

// The default stands in both for a missing setting and for one outside the bounds. Unreadable text
// counts as 0 through toNumber, so with bounds 1 to 10 a setting of "abc" gives the default.
int tuningNumber(const QString& code, int defaultValue, int lowest, int highest)
{
    const syprop* setting = app().tuningCache.find(code);
    if (!setting)
        return defaultValue;
    return wholeNumberWithin(toNumber(setting->varval), lowest, highest).value_or(defaultValue);
}

// Splits the size of a value into integer and fraction digits, rounded to the given number of
// significant digits. The sign is dropped and left to the caller, as numberText does. Zero and
// non-finite values give "0" with no fraction.
DecimalDigitBytes decimalDigitBytes(double value, int significant)
{
    DecimalDigitBytes d;
    if (!std::isfinite(value) || value == 0) {
        d.whole = "0";
        return d;
    }
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                            std::chars_format::scientific, std::clamp(significant, 1, 40) - 1);
    if (error != std::errc()) {
        d.whole = "0";
        return d;
    }
    const char* e = std::find(buffer, end, 'e');   // d.ddde+XX
    std::string digits(1, buffer[0]);
    // With one significant digit there is no point in the buffer ("5e+00"), so there is nothing
    // after it to copy.
    if (e - buffer > 2)
        digits.append(static_cast<const char*>(buffer) + 2, e);
    int exponent = 0;
    // from_chars takes a minus sign but no plus, so a plus has to be stepped over.
    const char* exponentText = e + 1 < end && e[1] == '+' ? e + 2 : e + 1;
    std::from_chars(exponentText, end, exponent);   // the buffer holds no terminating zero
    const int point = exponent + 1;                 // integer digits of the value
    const int count = int(digits.size());
    // The point is placed by the exponent. 0.00125 has exponent -3, so point is -2 and two zeros
    // go before 125.
    if (point <= 0) {
        d.whole = "0";
        d.fraction = std::string(size_t(-point), '0') + digits;
    } else if (point >= count) {
        // The value has more integer digits than were asked for, so zeros fill the rest: 1.5e20 at
        // 15 digits has point 21 and gets six zeros.
        d.whole = digits + std::string(size_t(point - count), '0');
    } else {
        // 1234.5 has exponent 3, so point is 4: "1234" and "5000...", whose trailing zeros are
        // removed below. Zeros in the integer part carry value and are kept.
        d.whole = digits.substr(0, size_t(point));
        d.fraction = digits.substr(size_t(point));
    }
    while (!d.fraction.empty() && d.fraction.back() == '0')
        d.fraction.pop_back();
    return d;
}

DecimalDigits decimalDigits(double value, int significant)
{
    const DecimalDigitBytes bytes = decimalDigitBytes(value, significant);
    return {QString::fromLatin1(bytes.whole), QString::fromLatin1(bytes.fraction)};
}

}  // namespace vitalora
