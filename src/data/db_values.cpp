/*
 * Converts values between Qt's types and the forms the database stores. On the way out toDbValue
 * picks the form by the value's own type and writes dates with dbDateTimeText; on the way in
 * fromDbValue goes by the column type and hands a null to typedNull. Text dates are read in one
 * place, parseDbDayAndTime, so parseDbDateTime, dbDayAndTime and fromDbValue accept the same
 * texts. No state is kept between calls, and a text that is no date gives an invalid value or
 * false, not an exception.
 */
#include "data/db_values.h"

#include "data/amount.h"
#include "data/conversions.h"

#include <cstdio>

namespace vitalora {

QString dbDateTimeText(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    return dbDateTimeText(value.date(), value.time());
}

QString dbDateTimeText(const QDate& d, const QTime& t)
{
    // Written by hand: this runs for every date bound, and QDateTime::toString is slow.
    if (!d.isValid())
        return {};
    const int year = d.year();
    // The fixed 19 characters below hold four digits of year and no sign, so a year such as 12024
    // is printed here, where the text may grow longer.
    if (year < 0 || year > 9999) {
        char text[32];
        const int size = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, d.month(), d.day(),
                                       t.hour(), t.minute(), t.second());
        return QString::fromLatin1(text, size);
    }
    QChar text[19];
    // Fills the field from its last digit back, dividing by ten each time, which gives the leading
    // zeros: month 7 at place 5 writes 7 at place 6, then 0 at place 5.
    const auto digits = [&text](int at, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            text[at + i] = QChar(u'0' + value % 10);
    };
    digits(0, year, 4);
    text[4] = u'-';
    digits(5, d.month(), 2);
    text[7] = u'-';
    digits(8, d.day(), 2);
    text[10] = u' ';
    digits(11, t.hour(), 2);
    text[13] = u':';
    digits(14, t.minute(), 2);
    text[16] = u':';
    digits(17, t.second(), 2);
    return QString(text, 19);
}

bool parseDbDayAndTime(const QString& text, QDate& day, QTime& time)
{
    // A field of the text: its digits read in place (a grid of a thousand lines reads several
    // dates a line), anything else as toInt reads it.
    const auto field = [&text](qsizetype at, qsizetype count) {
        int value = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            const char16_t c = text[i].unicode();
            // One character that is no digit sends the whole field to toInt, which gives 0 for
            // what it cannot read; a month or day of 0 then makes the date invalid.
            if (c < u'0' || c > u'9')
                return QStringView(text).mid(at, count).toInt();
            value = value * 10 + int(c - u'0');
        }
        return value;
    };
    // Fast path for the storage form; the general forms below.
    if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
        const int y = field(0, 4);
        const int mo = field(5, 2);
        const int d = field(8, 2);
        int h = 0, mi = 0, s = 0;
        // The longer form is tried first: from 19 characters on there are seconds, and what
        // follows them (milliseconds) is not read; 16 to 18 characters give hours and minutes, so
        // "2024-03-05T09:30" reads as 09:30:00; anything shorter stays at midnight.
        if (text.size() >= 19 && (text[10] == u' ' || text[10] == u'T')) {
            h = field(11, 2);
            mi = field(14, 2);
            s = field(17, 2);
        } else if (text.size() >= 16 && (text[10] == u' ' || text[10] == u'T')) {
            h = field(11, 2);
            mi = field(14, 2);
        }
        day = QDate(y, mo, d);
        time = QTime(h, mi, s);
        // By now day and time are overwritten even when the answer is false, so a caller must test
        // the result before using them.
        return day.isValid() && time.isValid();
    }
    return false;
}

QDateTime parseDbDateTime(const QString& text)
{
    QDate day;
    QTime time;
    return parseDbDayAndTime(text, day, time) ? localDateTime(day, time) : QDateTime();
}

bool dbDayAndTime(const QVariant& raw, QDate& day, QTime& time)
{
    if (raw.isNull())
        return false;
    if (raw.typeId() == QMetaType::QDateTime) {
        // The driver's own date-time (PostgreSQL): its day and time are read from it as they are.
        const QDateTime dt = raw.toDateTime();
        day = dt.date();
        const QTime t = dt.time();
        // Rebuilt without its milliseconds, so that a driver's date-time equals the same moment
        // read from text.
        time = QTime(t.hour(), t.minute(), t.second());
        return day.isValid() && time.isValid();
    }
    return parseDbDayAndTime(raw.toString(), day, time);
}

QVariant toDbValue(const QVariant& value)
{
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(dbDateTimeText(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(dbDateTimeText(value.toDateTime()));
    case QMetaType::Bool:
        // A null boolean stays a null, typed as the integer that booleans are stored as, so that
        // unset and false remain apart.
        return value.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(value.toBool() ? 1 : 0);
    default:
        // An amount binds as the double it is stored as.
        if (const Amount* amount = Amount::in(value))
            return amount->toDouble();
        return value;
    }
}

QVariant typedNull(ColType type)
{
    switch (type) {
    case ColType::SmallInt:
    case ColType::Integer: return QVariant(QMetaType(QMetaType::Int));
    case ColType::BigInt: return QVariant(QMetaType(QMetaType::LongLong));
    case ColType::Double:
    case ColType::Decimal: return QVariant(QMetaType(QMetaType::Double));
    case ColType::Boolean: return QVariant(QMetaType(QMetaType::Int));
    case ColType::DateTime: return QVariant(QMetaType(QMetaType::QDateTime));
    case ColType::Blob: return QVariant(QMetaType(QMetaType::QByteArray));
    default: return QVariant(QMetaType(QMetaType::QString));
    }
}

QVariant fromDbValue(const QVariant& raw, ColType type)
{
    if (raw.isNull())
        return typedNull(type);
    switch (type) {
    case ColType::DateTime:
        if (raw.typeId() == QMetaType::QDateTime) {
            QDateTime dt = raw.toDateTime();
            // The driver makes a time that the local clocks skip into no date-time; its day and
            // time are still there.
            return localDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
        }
        return parseDbDateTime(raw.toString());
    case ColType::SmallInt:
    case ColType::Integer:
    case ColType::Boolean:
        // A value already of the right type is passed on without a conversion. A Boolean column
        // comes back as the integer 0 or 1, not as a bool, which agrees with typedNull.
        return raw.typeId() == QMetaType::Int ? raw : QVariant(raw.toInt());
    case ColType::BigInt:
        return raw.typeId() == QMetaType::LongLong ? raw : QVariant(raw.toLongLong());
    case ColType::Double:
    case ColType::Decimal:
        return raw.typeId() == QMetaType::Double ? raw : QVariant(raw.toDouble());
    case ColType::Blob:
        return raw.toByteArray();
    default:
        return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toString());
    }
}

}  // namespace vitalora
