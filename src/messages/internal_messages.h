#pragma once
// Internal messages between users (table zqmsg): sending, the inbox of one user, opening a message
// (marks it read), the list of every user's messages and deleting them. Message numbers
// ("M-0000001" onward) come from the number series MSG, drawn inside the transaction that stores
// the message, so two workstations never send one number and deleting one message by its number
// never removes another. User names are stored and compared trimmed, as the welcome screen counts
// them.

#include "data/undecided_save.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

struct ZqMessage {
    QString code;
    QString fuser;
    QString touser;
    QString message;
    QDateTime sendtime;
    QDateTime readtime;   // invalid until the recipient opens it
    QString isread;       // "N" or "Y"
    bool unread() const { return isread.trimmed().toUpper() == u"N"; }
};

// Sends one message from the logged-in user; returns its number. A blank recipient sends
// nothing and returns the empty text. The recipient is taken as typed (trimmed). A send whose
// answer is lost is kept in undecided (the window asks after it before it sends again).
QString sendZqMessage(const QString& toUser, const QString& text, UndecidedSave* undecided = nullptr);

// The user's messages, newest first.
QList<ZqMessage> inboxMessages(const QString& user);

// Marks the message read now (the read time moves with every opening).
void markZqMessageRead(const QString& code);

// Every user's messages, newest first.
QList<ZqMessage> allZqMessages();

// Deletes the messages of the numbers, in one transaction; returns how many rows went.
int deleteZqMessages(const QStringList& codes);
// Deletes every message.
void deleteAllZqMessages();

// The display of an opened message in the inbox's text box.
QString zqMessageDisplay(const ZqMessage& m, const QString& user, const QString& sendTimeText);

}  // namespace vitalora
