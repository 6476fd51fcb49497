#include "data/daily_opd_number.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"

namespace vitalora {

namespace {

// The longest of the tokens (longest first) that occurs in the format; empty when none does.
QString chosenToken(const QString& format, QChar letter)
{
    for (int length = 4; length >= 1; --length) {
        const QString token(length, letter);
        if (format.contains(token))
            return token;
    }
    return {};
}

QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0')).right(width);
}

QString yearText(const QString& token, const QDate& date)
{
    const QString year4 = padded(date.year(), 4);
    if (token.size() == 1)
        return QChar(64 + int(toNumber(year4.right(2))));
    return year4.right(token.size());
}

QString monthText(const QString& token, const QDate& date)
{
    if (token.size() == 1)
        return QChar(64 + date.month());
    return padded(date.month(), token.size());
}

QString dayText(const QString& token, const QDate& date)
{
    if (token.size() == 1)
        return date.day() <= 9 ? QString::number(date.day()) : QString(QChar(55 + date.day()));
    return padded(date.day(), token.size());
}

// The serial's width: one plus the places where an X is followed by another X, over the format
// without its surrounding blanks.
int serialWidthOf(const QString& format)
{
    const qsizetype length = format.trimmed().size();
    if (!format.left(length).contains(QLatin1Char('X')))
        return 0;
    int width = 1;
    for (qsizetype i = 0; i + 1 < length && i + 1 < format.size(); ++i)
        if (format.at(i) == QLatin1Char('X') && format.at(i + 1) == QLatin1Char('X'))
            ++width;
    return width;
}

// The highest registration number of the department's OPD registrations and bills of the day in
// the day's shape (`like`: a pattern that may match more, never less), above `above` (all when it
// is empty). The day's window is what finds the bills: the kind is compared through upper(), which
// no index serves, so that neither engine starts from the index on the kind (typ, Patno), which
// reads every OPD bill ever made. The index on (bdate, typ, Patno) answers the kind, the shape and
// the bound from its own rows, so that only the bills that pass them are looked up line by line:
// with the day's hand-outs as the bound, usually none.
QString highestOfDay(Connection& connection, const QDate& day, const QString& departmentCode, const QString& like,
                     const QString& above)
{
    const QDateTime from = day.startOfDay();
    const QDateTime to = day.addDays(1).startOfDay();
    // The shape and the bound only filter the day's bills: on an index of the number they would
    // read every bill above it.
    const QString number = connection.dialect().filterOnly(QStringLiteral("BILLS.Patno"));
    SqlFragment sql(
        QStringLiteral("select max(BILLTR.Patno) as maxno from BILLS inner join BILLTR on BILLTR.Patno = BILLS.Patno "
                       "left join SERVICE on BILLTR.icode = SERVICE.code "
                       "where BILLS.BDATE >= ? and BILLS.BDATE < ? and upper(BILLS.typ) in (?, ?) "
                       "and %1 like ? and SERVICE.grp = ?")
            .arg(number),
        {from, to, QStringLiteral("O"), QStringLiteral("G"), like, departmentCode});
    if (!above.isEmpty()) {
        sql.text += QStringLiteral(" and %1 > ?").arg(number);
        sql.values.append(above);
    }
    const Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, &connection);
    return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
}

DailyOpdStart dailyStart(const QDateTime& documentDate, Connection& connection, const QString& departmentCode,
                         const std::function<QString(const QString& shape)>& highestHandedOut)
{
    const QDate day = documentDate.isValid() ? documentDate.date() : zeroDate().date();
    const QString pattern = getTuning(QStringLiteral("syopnumfmt"), QStringLiteral("YYMMDDXXX"));
    QString suffix;
    if (pattern.contains(QLatin1Char('N')))
        suffix = lookupField(QStringLiteral("code"), departmentCode, QStringLiteral("DMAST"), QStringLiteral("sufx"), {},
                             {}, &connection);
    DailyOpdStart start{expandDailyOpdFormat(pattern, day, suffix), {}};
    if (!start.format.hasSerial())
        return start;
    // A saved number at or below the day's highest hand-out cannot move the draw past that
    // hand-out's successor, which the draw takes anyway.
    const QString handedOut = highestHandedOut ? highestHandedOut(start.format.shape()).trimmed() : QString();
    // Any character stands in a serial position; blanks may follow a stored number. A wildcard in
    // the format's own text only lets more rows through to the department's test.
    const QString like = start.format.pieces.join(QString(start.format.serialWidth, QLatin1Char('_'))) + u'%';
    const QString highest = highestOfDay(connection, day, departmentCode, like, handedOut);
    start.serial = highest.isEmpty() ? start.format.firstSerial() : incrementCode(start.format.serialOf(highest));
    return start;
}

}  // namespace

QString DailyOpdFormat::number(const QString& serial) const
{
    return pieces.join(serial);
}

QString DailyOpdFormat::shape() const
{
    return number(QString(serialWidth, QLatin1Char('*')));
}

QString DailyOpdFormat::firstSerial() const
{
    return QStringLiteral("1").rightJustified(serialWidth, QLatin1Char('0'));
}

QString DailyOpdFormat::serialOf(const QString& number) const
{
    return number.mid(serialStart, serialWidth);
}

DailyOpdFormat expandDailyOpdFormat(const QString& format, const QDate& date, const QString& suffix)
{
    const QString year = chosenToken(format, QLatin1Char('Y'));
    const QString month = chosenToken(format, QLatin1Char('M'));
    const QString day = chosenToken(format, QLatin1Char('D'));
    DailyOpdFormat result;
    result.serialWidth = serialWidthOf(format);
    const QString placeholder(result.serialWidth, QLatin1Char('X'));
    // A placeholder that the format never holds whole (two separate runs of X) gives no serial.
    if (result.serialWidth > 0 && !format.contains(placeholder))
        result.serialWidth = 0;

    QString current;
    QString expanded;
    for (qsizetype i = 0; i < format.size();) {
        const QStringView rest = QStringView(format).mid(i);
        QString piece;
        qsizetype used = 0;
        if (!year.isEmpty() && rest.startsWith(year)) {
            piece = yearText(year, date);
            used = year.size();
        } else if (!month.isEmpty() && rest.startsWith(month)) {
            piece = monthText(month, date);
            used = month.size();
        } else if (!day.isEmpty() && rest.startsWith(day)) {
            piece = dayText(day, date);
            used = day.size();
        } else if (rest.startsWith(QLatin1Char('N'))) {
            piece = suffix;
            used = 1;
        } else if (result.serialWidth > 0 && rest.startsWith(placeholder)) {
            if (result.pieces.isEmpty())
                result.serialStart = expanded.size() + current.size();
            result.pieces.append(current);
            expanded += current + placeholder;
            current.clear();
            i += placeholder.size();
            continue;
        } else {
            piece = format.at(i);
            used = 1;
        }
        current += piece;
        i += used;
    }
    result.pieces.append(current);
    return result;
}

QString dailyOpdNumber(const QString&, const QDateTime& documentDate, Connection* connection,
                       const QString& departmentCode)
{
    Connection& c = connection ? *connection : dbConnection();
    const DailyOpdStart start = dailyStart(documentDate, c, departmentCode, {});
    return start.format.number(start.serial);
}

DailyOpdStart dailyOpdStart(const QDateTime& documentDate, const QString& departmentCode, Connection* connection,
                            const std::function<QString(const QString& shape)>& highestHandedOut)
{
    return dailyStart(documentDate, connection ? *connection : dbConnection(), departmentCode, highestHandedOut);
}

DailyDraw drawDailyOpdNumber(const DailyOpdStart& start,
                             const std::function<QString(const QString& shape)>& highestHandedOut,
                             const std::function<bool(const QString&)>& isTaken)
{
    const QString first = start.format.number(start.serial);
    if (!start.format.hasSerial())
        return {first, {}, false};
    const QString shape = start.format.shape();
    QString serial = start.serial;
    if (const QString handedOut = highestHandedOut(shape).trimmed(); !handedOut.isEmpty()) {
        const QString after = incrementCode(start.format.serialOf(handedOut));
        if (after > serial)
            serial = after;
    }
    const QString tried = serial;
    QString candidate = start.format.number(serial);
    while (isTaken(candidate)) {
        const QString next = incrementCode(serial);
        if (next == serial || next == tried)
            return {first, shape, false};   // no serial left to move to
        serial = next;
        candidate = start.format.number(serial);
    }
    return {candidate, shape, true};
}

}  // namespace vitalora
