/*
 * Small checks and helpers that billing code shares: closed days, lookups of rooms, services and
 * consultants, number and field layout, the transfer log and typed amounts. The checks that refuse
 * something work with a text, where an empty one means nothing stands in the way. For closed days
 * dayClosedText makes that text; isDayClosed only reads, while closedDayRefusal and
 * isDayClosedForSave ask for a table lock first. Typed payments go through readPaidAmount to
 * paymentAmountRefusal, which extends the message for a negative amount. No function keeps state
 * between calls.
 */
#include "billing/bill_checks.h"

#include "billing/money_guards.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"

#include <QLocale>

#include <cmath>

namespace vitalora {

namespace {

QString dateText(const QDateTime& value)
{
    // A time of exactly 00:00 is taken as a date without a time and is left out of the message.
    return value.time() == QTime(0, 0) ? value.toString(QStringLiteral("dd/MM/yyyy"))
                                       : value.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// "########.0" and "########": halves away from zero, no digit before the point for a whole part
// of 0, no text at all for a whole 0.
QString digitPattern(double x, bool oneDecimal)
{
    // For example 0.4 gives no text as a whole number and ".4" with one decimal, while 1234.56
    // gives "1235" and "1234.6".
    if (!oneDecimal) {
        const double whole = std::round(x);
        return whole == 0 ? QString() : QString::number(whole, 'f', 0);
    }
    QString text = QString::number(std::round(x * 10) / 10, 'f', 1);
    // Only the zero before the point goes. For a negative number it is the second character, so
    // "-0.3" becomes "-.3" and keeps its sign.
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0.")))
        text.remove(1, 1);
    return text;
}

}  // namespace

namespace {

// The guard's message when the date is on or before the newest close point, empty otherwise.
QString dayClosedText(const QDateTime& date)
{
    // With the setting off, no date counts as closed and the table is not read.
    if (!isYes(getTuning(QStringLiteral("sydayclose"))))
        return {};
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select cdate from DayCloseTab order by cdate desc")));
    if (rs.eof())
        return {};
    const QDateTime closed = toDateValue(rs.value(QStringLiteral("cdate")));
    // The time of day counts in this comparison: a date equal to the close point is closed, one a
    // minute later is open. Only the newest close point is looked at, which the descending order
    // puts first.
    if (date > closed)
        return {};
    return QStringLiteral("The Date (") + dateText(date) +
           QStringLiteral(") is Less Than or Equals to The Last Day Close Date (") + dateText(closed) +
           QStringLiteral(")");
}

}  // namespace

// With showMessage false this is a silent test, for callers that only want the answer.
bool isDayClosed(const QDateTime& date, bool showMessage)
{
    const QString closed = dayClosedText(date);
    if (closed.isEmpty())
        return false;
    if (showMessage)
        msgBox(closed, MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

QString closedDayRefusal(const QDateTime& date, Connection& connection)
{
    // dayClosedText tests the setting again; testing it here as well avoids locking the table when
    // day closing is not in use.
    if (!isYes(getTuning(QStringLiteral("sydayclose"))))
        return {};
    // The lock has to come before the close date is read, so that no day can be closed between the
    // check and the save that relies on it. A dialect that gives an empty text needs no statement
    // here.
    if (const QString lock = connection.dialect().shareTableLock(QStringLiteral("DayCloseTab")); !lock.isEmpty())
        connection.executeUtility(lock);
    return dayClosedText(date);
}

// True means the save must stop, and the user has already been told why.
bool isDayClosedForSave(const QDateTime& date, Connection& connection)
{
    const QString closed = closedDayRefusal(date, connection);
    if (closed.isEmpty())
        return false;
    msgBox(closed, MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

QString getRoomStatus(const QString& roomCode)
{
    return lookupField(QStringLiteral("code"), roomCode.trimmed(), QStringLiteral("ROOMMAST"), QStringLiteral("status"));
}

bool isBillNotFinalized(const QString& patno)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select finalize from BILLS where patno = ? and typ = 'I'"), {patno.trimmed()}));
    // A registration without an IPD bill counts as not finalized, as does a null in the column.
    // The test for no row comes first, so that no value is read from an empty result.
    return rs.eof() || nullToText(rs.value(QStringLiteral("finalize"))).toUpper() != u"Y";
}

QString mapBillType(const QString& billKind)
{
    const QString kind = billKind.trimmed().toUpper();
    // G is treated as O. Anything other than O, G or I, empty text included, ends up as X.
    if (kind == u"O" || kind == u"G")
        return QStringLiteral("O");
    return kind == u"I" ? QStringLiteral("I") : QStringLiteral("X");
}

QString getServiceTargetCode(const QString& serviceCode)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select DMAST.TargetCode from SERVICE, DMAST "
                                                            "where SERVICE.code = ? and DMAST.code = SERVICE.grp"),
                                             {serviceCode.trimmed()}));
    // An unknown service, a group without a DMAST row and a null TargetCode all give empty text,
    // so the caller cannot tell them apart.
    return rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("TargetCode")));
}

QString getConsultantName(const QString& consultantCode)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select NAME, PRE from CONSMAST where CODE = ?"), {consultantCode.trimmed()}));
    if (rs.eof())
        return consultantCode;
    return consultantName(consultantCode, rs.value(QStringLiteral("PRE")), rs.value(QStringLiteral("NAME")));
}

QString consultantName(const QString& consultantCode, const QVariant& pre, const QVariant& name)
{
    const QString prefix = nullToText(pre).trimmed();
    const QString shown = (prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ')) + nullToText(name);
    // The code is shown only when prefix and name are both blank. A blank prefix adds no space
    // before the name.
    return shown.trimmed().isEmpty() ? consultantCode : shown;
}

void addDeptAmount(const QString& departmentCode, double amount, Collection<CLASSDPT>& amounts)
{
    // find gives a pointer to the stored item, so the sum changes in place. Amounts of 100 and
    // then 50 for one department leave a single item of 150.
    if (CLASSDPT* item = amounts.find(departmentCode)) {
        item->concamt += amount;
        return;
    }
    CLASSDPT item;
    item.DPTCODE = departmentCode;
    item.concamt = amount;
    amounts.add(item, departmentCode);
}

QString formatNumberToWidth(const QVariant& value, int width)
{
    const double x = toNumber(value);
    QString fitted = padRight(digitPattern(x, std::floor(x) != x), width);
    // The text is read back to see whether the number survived the width. Losing decimals stays
    // within 1 and passes; if 12345.6 reads back as 1234, the whole number is tried next, and if
    // that fails too a "*" is shown instead of a wrong figure.
    if (std::fabs(toNumber(fitted) - x) > 1) {
        fitted = padRight(digitPattern(x, false), width);
        if (std::fabs(toNumber(fitted) - x) > 1)
            fitted = padRight(QStringLiteral("*"), width);
    }
    return fitted;
}

// Lays out fields in rows of four. The caller starts with slot and top at 0 and passes the same
// variables each time, since every call continues from the last one.
void nextFieldSlot(int& slot, double& left, double& top, double& width)
{
    // The fourth field leaves slot at 4, so the fifth call begins a new row.
    if (slot == 4)
        slot = 0;
    switch (slot) {
    case 0:
        left = 100;
        width = 1200;
        // A top of 0 means no row has been placed yet. The rows then stand at 50, 400, 750 and so
        // on; the other three columns leave top alone.
        top = top == 0 ? 50 : top + 350;
        break;
    case 1:
        left = 1700;
        width = 4500;
        break;
    case 2:
        left = 6500;
        width = 1200;
        break;
    case 3:
        left = 7800;
        width = 3000;
        break;
    default:
        break;
    }
    ++slot;
}

void addTransferLog(const QString& patno, const QString& sourcePatno, const QString& rectno, const QDateTime& date,
                    double amount, const QString& remarks, int kind)
{
    static const QStringList kinds{"CR", "CB", "DR", "CP", "TR", "OT", "DL"};
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("Patno"), patno);
    addUpdateField(row, QStringLiteral("orgno"), sourcePatno);
    addUpdateField(row, QStringLiteral("rectno"), rectno);
    addUpdateField(row, QStringLiteral("Bdate"), date);
    addUpdateField(row, QStringLiteral("amt"), amount);
    addUpdateField(row, QStringLiteral("Remarks"), remarks);
    // kind counts from 1, so 1 gives CR and 7 gives DL; a number outside the list leaves Typ
    // empty. The codes go by position, so a new one belongs at the end.
    addUpdateField(row, QStringLiteral("Typ"), kind >= 1 && kind <= kinds.size() ? kinds[kind - 1] : QString());
    addUpdateField(row, QStringLiteral("LastMod"), serverDate());
    addUpdateField(row, QStringLiteral("UserName"), app().currentUser);
    updatedatatable(QStringLiteral("TransferLog"), QStringLiteral("I"), row);
}

QString moneyAmountRefusal(const QString& typed, const QString& caption)
{
    return Amount::read(typed, caption).refusal;
}

QString paymentAmountRefusal(const QString& typed)
{
    // A caller that also needs the amount calls readPaidAmount itself and passes the result to the
    // other overload, so the text is read only once.
    return paymentAmountRefusal(readPaidAmount(typed));
}

TypedAmount readPaidAmount(const QString& typed)
{
    return Amount::read(typed, QStringLiteral("The amount paid"));
}

QString paymentAmountRefusal(const TypedAmount& paid)
{
    // The case is recognised by the wording of the refusal, so this ending must match the text
    // Amount::read produces, leading space included. Otherwise the hint about refunds is lost.
    if (paid.refusal.endsWith(QStringLiteral(" cannot be negative")))
        return paid.refusal + QStringLiteral(". A refund is made from the refund forms");
    return paid.refusal;
}

QString departmentListText(const QStringList& codes)
{
    // No codes give empty text rather than "()"; the codes A and B give ('A','B').
    if (codes.isEmpty())
        return {};
    QStringList quoted;
    for (const QString& c : codes)
        quoted.append(QLatin1Char('\'') + c + QLatin1Char('\''));
    return QLatin1Char('(') + quoted.join(u',') + QLatin1Char(')');
}

SqlFragment departmentCondition(const QString& column, const QStringList& codes)
{
    // An empty list means no restriction, not a condition that matches nothing. The caller gets an
    // empty fragment and must not join it with an "and".
    if (codes.isEmpty())
        return {};
    return sqlInList(codes, false, true, column);
}

}  // namespace vitalora
