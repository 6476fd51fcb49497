/*
 * Stores, lists, marks and deletes the rows of the table zqmsg and lays out one message for
 * display. The two listing functions differ only in their queries and share readMessages, which
 * turns rows into ZqMessage values. Sending and deleting by number run in a transaction; marking
 * as read and deleting everything are single statements.
 */
#include "messages/internal_messages.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/transaction.h"

namespace vitalora {

namespace internal_messages {

// Columns are read by name, so a query passed in must select all seven of them, in whatever order.
QList<ZqMessage> readMessages(const SqlFragment& sql)
{
    QList<ZqMessage> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        ZqMessage m;
        m.code = fieldText(rs, "code");
        m.fuser = fieldText(rs, "fuser");
        m.touser = fieldText(rs, "touser");
        m.message = nullToText(rs.value(QStringLiteral("message")));
        // A null time becomes an invalid QDateTime, which the message windows show as empty text.
        // For readtime this is the state of an unopened message, as the insert in sendZqMessage
        // leaves that column out.
        m.sendtime = rs.value(QStringLiteral("sendtime")).isNull() ? QDateTime() : fieldDate(rs, "sendtime");
        m.readtime = rs.value(QStringLiteral("readtime")).isNull() ? QDateTime() : fieldDate(rs, "readtime");
        m.isread = fieldText(rs, "isread");
        rows.append(m);
    }
    return rows;
}

}  // namespace internal_messages

QString sendZqMessage(const QString& toUser, const QString& text, UndecidedSave* undecided)
{
    if (toUser.trimmed().isEmpty())
        return {};
    Transaction t;
    QString before;
    const QString code = nextCounter(QStringLiteral("MSG"), before);
    executeQuery(SqlFragment(
        QStringLiteral("INSERT INTO zqmsg (code, touser, fuser, message, sendtime, isread) VALUES (?, ?, ?, ?, ?, 'N')"),
        {code, toUser.trimmed(), app().currentUser.trimmed(), text, serverDate()}));
    // Describes the row just inserted, so table, column and number must agree with the insert
    // above; it has to be set before the commit below.
    t.setDocument({.table = QStringLiteral("zqmsg"),
                   .column = QStringLiteral("code"),
                   .number = code,
                   .what = QStringLiteral("message"),
                   .printedFrom = QStringLiteral("the messages window")});
    UndecidedSave::commit(undecided, t, code);
    return code;
}

// The number breaks the tie between messages with the same send time, so the order stays the same
// from one refresh to the next.
QList<ZqMessage> inboxMessages(const QString& user)
{
    return internal_messages::readMessages(SqlFragment(
        QStringLiteral("select fuser,touser,message,sendtime,readtime,isread,code from zqmsg where touser = ? "
                       "order by sendtime desc, code desc"),
        {user.trimmed()}));
}

void markZqMessageRead(const QString& code)
{
    executeQuery(SqlFragment(QStringLiteral("UPDATE zqmsg SET isread = 'Y', readtime = ? WHERE code = ?"),
                             {serverDate(), code.trimmed()}));
}

QList<ZqMessage> allZqMessages()
{
    return internal_messages::readMessages(
        SqlFragment(QStringLiteral("select fuser,touser,message,sendtime,readtime,isread,code from zqmsg "
                                   "order by sendtime desc, code desc")));
}

// An empty list deletes nothing and returns 0.
int deleteZqMessages(const QStringList& codes)
{
    Transaction t;
    int removed = 0;
    for (const QString& code : codes) {
        // Counted before the delete, while the rows are still there. A number listed twice adds
        // nothing the second time, because its row is already gone.
        removed += static_cast<int>(
            countRows(QStringLiteral("*"), QStringLiteral("zqmsg"), SqlFragment(QStringLiteral("code = ?"), {code.trimmed()})));
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM zqmsg WHERE code = ?"), {code.trimmed()}));
    }
    t.commit();
    return removed;
}

void deleteAllZqMessages()
{
    executeQuery(SqlFragment(QStringLiteral("DELETE FROM zqmsg")));
}

// The user is passed in because the inbox fills only the sender and the message of m. Names and
// send time are put in capitals and the message is left as typed: a sender "desk1" gives "Send By
// -  DESK1".
QString zqMessageDisplay(const ZqMessage& m, const QString& user, const QString& sendTimeText)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Send By   -  ") + m.fuser.toUpper() + crlf + QStringLiteral("Send To   -  ") +
           user.toUpper() + crlf + QStringLiteral("Send Date -  ") + sendTimeText.toUpper() + crlf + crlf +
           QStringLiteral("Message :  ") + crlf + crlf + m.message;
}

}  // namespace vitalora
