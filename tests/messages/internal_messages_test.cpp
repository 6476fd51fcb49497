// Internal messages over zqmsg: sending between two users with the welcome screen's count, reading
// and replying, numbers from the series (also from two processes at once), deleting.

#include "support/child_process.h"
#include "support/test_database.h"

#include "core/welcome.h"
#include "data/app_state.h"
#include "data/default_data.h"
#include "data/queries.h"
#include "messages/internal_messages.h"

#include <QSet>

namespace vitalora::test {
namespace {

// Exercises the functions that send, list, count, mark and delete internal messages, straight
// against a test database. The sender is no argument of sendZqMessage: it is taken from
// app().currentUser, so the user must be set before a send. Tests compare whole numbers such as
// M-0000001, which holds only while SetUp leaves each test a number series that starts afresh.
class InternalMessagesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        insertDefaultData(QStringLiteral("pw"));
    }
    static void loginAs(const QString& user) { app().currentUser = user; }
};

TEST_F(InternalMessagesTest, SendCountReadAndReplyBetweenTwoUsers)
{
    loginAs(QStringLiteral("ASHA"));
    // The apostrophe in the name would end a quoted SQL text early if it were pasted in, and the
    // CR LF must come back unchanged from the inbox.
    EXPECT_EQ(sendZqMessage(QStringLiteral("O'BRIEN"), QStringLiteral("Ward 3 needs\r\nlinen")),
              QStringLiteral("M-0000001"));
    // A recipient of blanks alone is refused with an empty number, and the refusal uses up none:
    // the reply further down still gets M-0000002.
    EXPECT_EQ(sendZqMessage(QStringLiteral("   "), QStringLiteral("nobody")), QString());
    EXPECT_EQ(unreadMessageCount(QStringLiteral("O'BRIEN")), 1);
    EXPECT_EQ(unreadMessageCount(QStringLiteral("ASHA")), 0);

    loginAs(QStringLiteral("O'BRIEN"));
    const QList<ZqMessage> inbox = inboxMessages(app().currentUser);
    ASSERT_EQ(inbox.size(), 1);
    EXPECT_TRUE(inbox[0].unread());
    EXPECT_EQ(inbox[0].fuser, QStringLiteral("ASHA"));
    EXPECT_EQ(inbox[0].message, QStringLiteral("Ward 3 needs\r\nlinen"));
    EXPECT_FALSE(inbox[0].readtime.isValid());
    markZqMessageRead(inbox[0].code);
    EXPECT_EQ(unreadMessageCount(QStringLiteral("O'BRIEN")), 0);
    // value(0) yields a default message when the list is empty, so a lost row shows as failed
    // checks rather than an index out of range.
    const ZqMessage read = inboxMessages(app().currentUser).value(0);
    EXPECT_FALSE(read.unread());
    EXPECT_TRUE(read.readtime.isValid());

    // The current user is still O'BRIEN here, so the reply goes out under that name to the sender
    // of the message just read.
    EXPECT_EQ(sendZqMessage(read.fuser, QStringLiteral("Sent up")), QStringLiteral("M-0000002"));
    const QList<ZqMessage> reply = inboxMessages(QStringLiteral("ASHA"));
    ASSERT_EQ(reply.size(), 1);
    EXPECT_EQ(reply[0].fuser, QStringLiteral("O'BRIEN"));
    EXPECT_EQ(reply[0].message, QStringLiteral("Sent up"));
    EXPECT_EQ(unreadMessageCount(QStringLiteral("ASHA")), 1);
}

TEST_F(InternalMessagesTest, DeletingByNumberAndDeleteAllKeepNumbering)
{
    loginAs(QStringLiteral("ASHA"));
    const QString a = sendZqMessage(QStringLiteral("RAVI"), QStringLiteral("one"));
    const QString b = sendZqMessage(QStringLiteral("RAVI"), QStringLiteral("two"));
    const QString c = sendZqMessage(QStringLiteral("MEENA"), QStringLiteral("three"));
    // The two messages have different recipients, so deletion goes by number alone, and the result
    // counts the rows that went.
    EXPECT_EQ(deleteZqMessages({a, c}), 2);
    const QList<ZqMessage> left = allZqMessages();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].code, b);
    EXPECT_EQ(deleteZqMessages({a}), 0);
    deleteAllZqMessages();
    EXPECT_TRUE(allZqMessages().isEmpty());
    // Three numbers were drawn and no row is left, yet the next is 4: numbering must not be worked
    // out from the rows that remain.
    EXPECT_EQ(sendZqMessage(QStringLiteral("RAVI"), QStringLiteral("four")), QStringLiteral("M-0000004"));
}

VITALORA_CHILD(sendMessages)
{
    // This runs in a process of its own, which has to open the parent's database before it can
    // send. Its app() is separate too, so args carry the sender and the count.
    openParentTestDatabase();
    app().currentUser = args.value(0);
    for (int i = 0; i < args.value(1).toInt(); ++i)
        sendZqMessage(QStringLiteral("RAVI"), args.value(0) + QString::number(i));
    return 0;
}

TEST_F(InternalMessagesTest, TwoProcessesSendingAtOnceGetDifferentNumbers)
{
    constexpr int kEach = 15;
    // Both children are made before either is waited for; waiting in between would run them in
    // turn and never contend for a number.
    Child first(QStringLiteral("sendMessages"), {QStringLiteral("ASHA"), QString::number(kEach)});
    Child second(QStringLiteral("sendMessages"), {QStringLiteral("MEENA"), QString::number(kEach)});
    for (Child* child : {&first, &second}) {
        const ChildResult r = child->wait();
        EXPECT_EQ(r.exitCode, 0) << r.output.constData();
    }
    const QList<ZqMessage> all = allZqMessages();
    ASSERT_EQ(all.size(), 2 * kEach);
    // The set folds duplicates together: 30 messages with one shared number would leave 29 codes.
    QSet<QString> codes;
    for (const ZqMessage& m : all)
        codes.insert(m.code);
    EXPECT_EQ(codes.size(), 2 * kEach);
    EXPECT_EQ(deleteZqMessages({all[0].code}), 1);
    EXPECT_EQ(allZqMessages().size(), 2 * kEach - 1);
}

}  // namespace
}  // namespace vitalora::test
