/*
 * Keeps one window at a time editing a bill by means of three columns of its BILLS row: holder,
 * moment and token. A window gets the mark through a conditional update, and whether a row was
 * changed decides who won, so no separate read comes before the write. From then on the token, not
 * the user name, proves possession: the save checks it, and the releases do nothing where it has
 * been replaced. When an update finds no matching row, the stored mark is read back so that the
 * message can name whoever stands there now.
 */
#include "billing/bill_edit_mark.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"

#include <QLocale>
#include <QSysInfo>
#include <QUuid>

namespace vitalora {

// A token reads like ASHA@DESK3# followed by 32 hexadecimal digits. The random part is what
// separates two windows of one user on one workstation.
QString newEditMarkToken(const QString& user)
{
    // 80 characters at most: a user name of 10, a host name cut to 30 and a 32-digit value.
    return user.trimmed().left(10) + QLatin1Char('@') + QSysInfo::machineHostName().left(30) + QLatin1Char('#') +
           QUuid::createUuid().toString(QUuid::Id128);
}

namespace {

// The condition of a mark no window holds.
const QString kBlankMark = QStringLiteral("(locked is null or trim(locked) = '')");
// The token of a mark a manager cleared: no window's token begins so (a user name comes first).
const QString kClearedToken = QStringLiteral("!cleared by ");

// The C locale keeps the month's name in English whatever the workstation's language. The hour is
// in 24-hour form without a leading zero: 5 March 2024, 09:07 gives 05/Mar/2024 9:07.
QString markTime(const QDateTime& at)
{
    return QLocale::c().toString(at, QStringLiteral("dd/MMM/yyyy H:mm"));
}

// The mark as it stands in BILLS; an empty holder when there is no row or no mark.
EditMark storedEditMark(const QString& key)
{
    // The taken flag stays false here, even if the caller is the holder; the functions that take a
    // mark set it themselves. The key is used as given, so callers trim it first.
    EditMark mark;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select locked, lockedat, locktoken from BILLS where patno = ?"), {key}));
    if (!rs.eof()) {
        mark.holder = nullToText(rs.value(0));
        // A null moment leaves since invalid, which the messages test before they print a time.
        if (!isNull(rs.value(1)))
            mark.since = toDateValue(rs.value(1));
        mark.token = nullToText(rs.value(2));
    }
    return mark;
}

} // namespace

EditMark readEditMark(const QString& patno)
{
    return storedEditMark(patno.trimmed());
}

EditMark takeEditMark(const QString& patno, const QString& user)
{
    const QString key = patno.trimmed();
    const QString token = newEditMarkToken(user);
    // The server's clock dates the mark, so moments written from different workstations can be
    // compared.
    const QDateTime now = serverDate();
    // A statement the connection keeps (each opening of a bill takes a mark; on PostgreSQL a
    // statement made anew costs a prepare and a release besides): the row it returns says that
    // it took the mark.
    const bool taken =
        dbConnection()
            .runCached(SqlFragment(QStringLiteral("update BILLS set locked = ?, lockedat = ?, locktoken = ? where "
                                                  "patno = ? and ") +
                                       kBlankMark + QStringLiteral(" returning 1"),
                                   {user, now, token, key}))
            .isValid();
    if (taken)
        return EditMark{true, user, now, token};
    // The update also changes nothing when the registration has no BILLS row, or when the other
    // window let go before this read. The caller then gets taken false with an empty holder, so an
    // empty holder does not mean that the mark was obtained.
    return storedEditMark(key);
}

bool takeOverEditMark(const QString& patno, EditMark& shown, const QString& user)
{
    // The mark shown must still stand as it was shown: same holder and same window. A mark written
    // before windows carried tokens has none, and is matched by its holder alone.
    const QString key = patno.trimmed();
    // An empty token needs its own condition because the column may hold null, and in SQL a
    // comparison with null is never true.
    SqlFragment sameMark(QStringLiteral("locked = ? and "), {shown.holder});
    sameMark += shown.token.isEmpty() ? SqlFragment(QStringLiteral("(locktoken is null or locktoken = '')"))
                                      : SqlFragment(QStringLiteral("locktoken = ?"), {shown.token});
    const QString token = newEditMarkToken(user);
    const QDateTime now = serverDate();
    // The values are bound by position: the four of the update come first, then those of sameMark,
    // so the fragments must be joined in this order.
    const bool taken =
        dbConnection().execute(SqlFragment(QStringLiteral("update BILLS set locked = ?, lockedat = ?, locktoken = ? "
                                                          "where patno = ? and "),
                                           {user, now, token, key}) +
                               sameMark) > 0;
    // Both outcomes overwrite shown. After a refusal it holds the newer mark, so a further call
    // would be aimed at that one.
    shown = taken ? EditMark{true, user, now, token} : storedEditMark(key);
    return taken;
}

bool editMarkStillHeld(const QString& patno, const QString& token, EditMark& current)
{
    const QString key = patno.trimmed();
    // Setting the column to itself changes no data; the count of rows matched is the answer. An
    // empty token skips the update, since it would match any row of this bill whose locktoken is
    // an empty text. On success current is left untouched.
    if (!token.isEmpty() &&
        dbConnection().execute(
            SqlFragment(QStringLiteral("update BILLS set locktoken = locktoken where patno = ? and locktoken = ?"),
                        {key, token})) > 0)
        return true;
    current = storedEditMark(key);
    return false;
}

void releaseEditMark(const QString& patno, const QString& token)
{
    // A window that never got a mark has no token, and an empty one must not match a row whose
    // locktoken is an empty text.
    if (token.trimmed().isEmpty())
        return;
    executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = '', lockedat = null, locktoken = null "
                                            "where patno = ? and locktoken = ?"),
                             {patno.trimmed(), token}));
}

QHash<QString, BillMarkState> takeOpenBillsEditMarks(const QStringList& patnos, const QString& user)
{
    QHash<QString, BillMarkState> states;
    QStringList keys;
    // Registrations that differ only in blanks or case count as one: "ip12" and " IP12" give a
    // single key, in the spelling met first.
    for (const QString& patno : patnos)
        if (const QString key = patno.trimmed(); !keys.contains(key, Qt::CaseInsensitive))
            keys.append(key);
    if (keys.isEmpty())
        return states;
    const SqlFragment among = sqlInList(keys, false, true, QStringLiteral("patno"));
    // One token serves the whole batch, so releaseEditMarks can let all of it go with a single
    // value.
    const QString token = newEditMarkToken(user);
    const QDateTime now = serverDate();
    // A null discharge is tested by name, because null <> 'Y' is not true in SQL and an open bill
    // would otherwise be passed over.
    dbConnection().execute(SqlFragment(QStringLiteral("update BILLS set locked = ?, lockedat = ?, locktoken = ? where "),
                                       {user, now, token}) +
                           among + QStringLiteral(" and ") + kBlankMark +
                           QStringLiteral(" and (discharge is null or upper(trim(discharge)) <> 'Y')"));
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select patno, locked, lockedat, locktoken, discharge from BILLS where ")) + among);
    for (; !rs.eof(); rs.moveNext()) {
        BillMarkState state;
        state.mark.holder = nullToText(rs.value(1));
        if (!isNull(rs.value(2)))
            state.mark.since = toDateValue(rs.value(2));
        state.mark.token = nullToText(rs.value(3));
        // The update tells only how many rows it changed. Comparing each row's token with the
        // batch's own shows which bills were won.
        state.mark.taken = state.mark.token == token;
        // A discharged bill with a blank mark comes back with taken false and no holder, so the
        // caller has to look at this flag as well to know why it was not taken.
        state.discharged = nullToText(rs.value(4)).trimmed().toUpper() == u"Y";
        states.insert(nullToText(rs.value(0)).trimmed().toUpper(), state);
    }
    return states;
}

void releaseEditMarks(const QStringList& patnos, const QString& token)
{
    if (patnos.isEmpty() || token.trimmed().isEmpty())
        return;
    executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = '', lockedat = null, locktoken = null where ")) +
                 sqlInList(patnos, false, true, QStringLiteral("patno")) +
                 SqlFragment(QStringLiteral(" and locktoken = ?"), {token}));
}

QList<StandingMark> standingEditMarks()
{
    QList<StandingMark> marks;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select patno, locked, lockedat, locktoken from BILLS "
                                                            "where not ") +
                                             kBlankMark + QStringLiteral(" order by patno")));
    for (; !rs.eof(); rs.moveNext())
        marks.append({nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)).trimmed(),
                      isNull(rs.value(2)) ? QDateTime() : toDateValue(rs.value(2)), nullToText(rs.value(3))});
    return marks;
}

int clearEditMarks(const QList<StandingMark>& shown, const QString& manager)
{
    if (shown.isEmpty())
        return 0;
    // Unlike a release, which empties both columns, the clearing writes its moment and a marker
    // token of at most 12 + 40 = 52 characters; takenOverMessage reads them back.
    SqlFragment which(QStringLiteral("update BILLS set locked = '', lockedat = ?, locktoken = ? where not "),
                      {serverDate(), kClearedToken + manager.trimmed().left(40)});
    which += kBlankMark + QStringLiteral(" and (");
    // Each mark adds one bracketed group, joined by "or", with its values in the same order. The
    // outer bracket opened above keeps "or" from escaping the "not blank" condition.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const StandingMark& mark = shown[i];
        if (i > 0)
            which += QStringLiteral(" or ");
        which += SqlFragment(QStringLiteral("(patno = ? and locked = ? and "), {mark.patno, mark.holder});
        // Both branches end with the bracket that closes the group opened just before.
        which += mark.token.isEmpty() ? SqlFragment(QStringLiteral("(locktoken is null or locktoken = ''))"))
                                      : SqlFragment(QStringLiteral("locktoken = ?)"), {mark.token});
    }
    which += QStringLiteral(")");
    // The count can be lower than the number of marks shown, as those that changed meanwhile match
    // no group.
    return dbConnection().execute(which);
}

QString heldMessage(const EditMark& mark)
{
    return QStringLiteral("This bill is currently edited by ") + mark.holder;
}

QString takenOverMessage(const EditMark& current)
{
    const QString keep = QStringLiteral(". Nothing was saved; the lines stay on this window.");
    // This test must precede the plain blank-holder one, which a cleared mark would also satisfy.
    // If another window has since taken the cleared mark, the holder is filled and the text names
    // that holder instead.
    if (current.holder.trimmed().isEmpty() && current.token.startsWith(kClearedToken)) {
        QString text = QStringLiteral("A manager (") + current.token.mid(kClearedToken.size()) +
                       QStringLiteral(") cleared the edit mark of this bill with Unlock All Records");
        if (current.since.isValid())
            text += QStringLiteral(" at ") + markTime(current.since);
        return text + QStringLiteral(", and another window may have changed it since") + keep;
    }
    // A blank holder without the marker token means that the mark was let go after this window
    // lost it, so nobody can be named.
    if (current.holder.trimmed().isEmpty())
        return QStringLiteral("This bill was taken over by another window") + keep;
    QString text = QStringLiteral("This bill was taken over by ") + current.holder.trimmed();
    if (current.since.isValid())
        text += QStringLiteral(" at ") + markTime(current.since);
    return text + keep;
}

}  // namespace vitalora
