#include "data/voucher_codes.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <QLocale>

namespace vitalora {

namespace {

const QString kFallbackSeriesStart = QStringLiteral("XX0000001");

struct VoucherSeries {
    QString prefix;
    QStringList types;   // the voucher types of the series
};

VoucherSeries seriesOf(const QString& voucherType)
{
    if (voucherType == u"BP" || voucherType == u"BR")
        return {QStringLiteral("BK"), {QStringLiteral("BR"), QStringLiteral("BP")}};
    if (voucherType == u"CP" || voucherType == u"CR")
        return {QStringLiteral("CA"), {QStringLiteral("CR"), QStringLiteral("CP")}};
    return {voucherType.toUpper(), {voucherType}};
}

// The day character: 1-9 as digits, 10-31 as A-V.
QChar dayCharacter(int day)
{
    return day <= 9 ? QChar(u'0' + day) : QChar(55 + day);
}

// The highest code of the series' types (on the day, when a day is given). Each type is read on
// its own so that the index of type and code (or type and date) answers it without a scan.
QString highestCode(Connection& c, const VoucherSeries& series, const QDate& day)
{
    QString highest;
    for (const QString& type : series.types) {
        // On a day the maximum is taken of vcode || '', which no index serves: the day's window on
        // the index of type and date finds the rows, rather than a backward walk of every code of
        // the type until one of the day turns up. Codes are written in capitals, so the order is
        // the same.
        SqlFragment sql(day.isValid() ? QStringLiteral("select max(vcode || '') as maxno from accounts where tc = ?")
                                      : QStringLiteral("select max(vcode) as maxno from accounts where tc = ?"),
                        {type});
        if (day.isValid())
            sql += SqlFragment(QStringLiteral(" and vdate >= ? and vdate < ?"), {day.startOfDay(), day.addDays(1).startOfDay()});
        const Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, &c);
        const QString code = rs.eof() ? QString() : nullToText(rs.value(0));
        if (code > highest)
            highest = code;
    }
    return highest;
}

// The code after the later of the highest saved code and the highest one handed out.
QString nextAfter(const QString& firstCode, const QString& highestSaved, const QString& highestHandedOut)
{
    QString candidate = highestSaved.trimmed().isEmpty() ? firstCode : incrementCode(highestSaved.trimmed());
    if (!highestHandedOut.trimmed().isEmpty()) {
        const QString after = incrementCode(highestHandedOut.trimmed());
        if (after > candidate)
            candidate = after;
    }
    return candidate;
}

bool isCodeTaken(Connection& c, const QString& prefix, const QString& code)
{
    QString value = code;
    return !noRecordFound(QStringLiteral("S"), value, QStringLiteral("vcode"), QStringLiteral("accounts"), {}, &c) ||
           isNumberReserved(c, prefix, code);
}

// The lock day as the refusal messages show it.
QString shownLockDay(const QDateTime& lockEnd)
{
    return QLocale::c().toString(lockEnd.addDays(-1).date(), QStringLiteral("dd/MMM/yyyy"));
}

}  // namespace

QString nextVoucherCode(const QString& voucherType, QDateTime& voucherDate, Connection* connection, bool skipPreset)
{
    Connection& c = connection ? *connection : dbConnection();
    if (voucherDate.date() == QDate(1900, 1, 1))
        voucherDate = QDateTime::currentDateTime();
    const bool preset = getTuning(QStringLiteral("syvpreset")).toUpper() == u"Y" && !skipPreset;
    const VoucherSeries series = seriesOf(voucherType);

    QString firstCode;
    QString dayKey;
    QDate day;
    if (preset) {
        day = voucherDate.date();
        const QString dayPart = series.prefix + day.toString(QStringLiteral("yyyy")).right(1) + QChar(64 + day.month()) +
                                dayCharacter(day.day());
        firstCode = dayPart + QStringLiteral("001");
        dayKey = series.prefix + dayPart + QStringLiteral("***");
    } else {
        firstCode = series.prefix + QStringLiteral("000001");
    }
    // The highest saved code is read before the series is held: a code saved meanwhile by another
    // program was handed out first, and the hand-outs are read under the lock.
    const QString highestSaved = highestCode(c, series, day);

    // Draws of one series queue here until the caller's transaction ends, and each code drawn is
    // recorded, so that no two programs are given one code. The codes handed out and not saved yet
    // count as well: read as the highest of them, so that a draw costs the same however many are
    // waiting to be saved.
    Transaction scope(c);
    lockSeriesName(c, QStringLiteral("VOUCHER:") + series.prefix);
    QString candidate = nextAfter(firstCode, highestSaved,
                                  preset ? highestHandedOutOfDay(c, dayKey)
                                         : highestHandedOut(c, series.prefix, series.prefix));

    bool movedToFallback = false;
    while (isCodeTaken(c, series.prefix, candidate)) {
        const QString next = incrementCode(candidate.trimmed());
        if (next > candidate) {
            candidate = next;
            continue;
        }
        // The digits ran out (or there are none): the fallback series takes over, once.
        if (movedToFallback)
            throw Error(err::StatementFailed,
                        QStringLiteral("No new number can be generated in series ") + series.prefix +
                            QStringLiteral(" nor in the XX series"),
                        QStringLiteral("nextVoucherCode"));
        movedToFallback = true;
        candidate = kFallbackSeriesStart;
    }
    reserveNumber(c, series.prefix, candidate, {}, {}, dayKey);
    scope.commit();
    // Said after the series is released, so that no other program waits on the message.
    if (movedToFallback)
        msgBox(kNoNewVoucherNumber, MsgButtons::Ok, MsgIcon::Exclamation);
    return candidate;
}

QDateTime clientLockDate(const QString& client)
{
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select max(lockdt) as lockdt, count(1) as locks from clientlock where acode = ?"),
                    {client}),
        adOpenStatic, adLockReadOnly);
    if (rs.eof() || toNumber(rs.value(1)) <= 0)
        return localDateTime(QDate(1800, 1, 1), QTime(0, 0));
    return toDateValue(rs.value(0), zeroDate()).date().addDays(1).startOfDay();
}

bool checkClientLock(const QString& client, const QString& billNumber, const QString& voucherType,
                     const QString& voucherCode, const QDateTime& voucherDate)
{
    if (!isYes(getTuning(QStringLiteral("sylmclosing"), QStringLiteral("N"))))
        return true;
    const QDateTime lockEnd = clientLockDate(client);
    if (voucherDate < lockEnd) {
        msgBox(QStringLiteral("Sorry this client is locked upto ") + shownLockDay(lockEnd));
        return false;
    }

    SqlFragment sql = QStringLiteral("select acode, vdate from accounts where ");
    sql += billNumber.trimmed().isEmpty() ? SqlFragment(QStringLiteral("vcode = ?"), {voucherCode})
                                          : SqlFragment(QStringLiteral("billno = ?"), {billNumber});
    sql += SqlFragment(QStringLiteral(" and tc = ?"), {voucherType});
    bool locked = false;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString code = nullToText(rs.value(QStringLiteral("acode")));
        const QDateTime lineEnd = clientLockDate(code);
        if (toDateValue(rs.value(QStringLiteral("vdate")), zeroDate()) < lineEnd) {
            msgBox(QStringLiteral("Sorry  client (") + code + QStringLiteral(")") +
                   lookupByCode(code, QStringLiteral("CLIENT")) + QStringLiteral(" is locked upto ") +
                   shownLockDay(lineEnd));
            locked = true;
        }
    }
    return !locked;
}

}  // namespace vitalora
