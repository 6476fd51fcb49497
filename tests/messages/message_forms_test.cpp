// The message forms driven as a clerk drives them: sending from frmzqmsg, reading and answering in
// the inbox (green unread rows, F5), marking and deleting in frmdelmsg (managers only), and the
// template editor's tag lists, copy buttons and keys.

#include "support/test_database.h"

#include "core/money_acts.h"
#include "core/welcome.h"
#include "data/app_state.h"
#include "data/default_data.h"
#include "messages/internal_messages.h"
#include "messages/message_forms.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace vitalora::test {
namespace {

// Plays a clerk's mouse and keyboard on real message windows and checks the outcome both on screen
// and in the stored messages. Message boxes and modal forms come up while a click is still being
// handled, so their answers are queued with expectMessage or expectForm before the click that
// raises them. The helpers below turn grid rows into mouse positions and colours. Who sends and
// whose inbox is read follow app().currentUser, so the tests switch it between steps.
class MessageFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        insertDefaultData(QStringLiteral("pw"));
        registerMessageForms();
    }
};

// The scroll comes first because visualItemRect gives viewport coordinates, and a row out of view
// would put the click outside the grid. The cell must hold an item.
void clickCell(QTableWidget* grid, int row, int column = 0)
{
    grid->scrollToItem(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
}

// A single click goes before the double click, as from a real mouse, so the row's click handling
// runs too. Nothing is scrolled here: the row must already be in view.
void doubleClickCell(QTableWidget* grid, int row)
{
    const QPoint at = grid->visualItemRect(grid->item(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Column 0 stands for the whole row. The cell must hold an item, since it is dereferenced
// unchecked.
QColor rowColour(QTableWidget* grid, int row)
{
    return grid->item(row, 0)->background().color();
}

TEST_F(MessageFormsTest, SendReadAndAnswerThroughTheForms)
{
    app().currentUser = QStringLiteral("ASHA");
    {
        // The block destroys the sending window before the user changes and the inbox opens.
        frmzqmsg send;
        send.load();
        send.show();
        EXPECT_GE(send.Combo1->count(), 1);   // the users of USERROLE
        send.Combo1->setFocus();
        // The name is typed rather than picked, which needs an editable combo: lineEdit() is null
        // on any other.
        QTest::keyClicks(send.Combo1->lineEdit(), QStringLiteral("RAVI"));
        send.txtmsg->setFocus();
        QTest::keyClicks(send.txtmsg, QStringLiteral("Bed 4 free"));
        ui().expectMessage(QStringLiteral("Message Sent"));
        QTest::mouseClick(send.Command1, Qt::LeftButton);
    }
    EXPECT_EQ(unreadMessageCount(QStringLiteral("RAVI")), 1);

    app().currentUser = QStringLiteral("RAVI");
    frminbox inbox;
    inbox.loadMessages();
    inbox.show();
    ASSERT_EQ(inbox.fg1->rowCount(), 1);
    EXPECT_EQ(rowColour(inbox.fg1, 0), QColor::fromRgb(kMessageGreen));
    // This one click both shows the message and marks it read: the unread count is 0 before F5 is
    // pressed. The row's colour is compared once F5 has reloaded the list.
    clickCell(inbox.fg1, 0);
    EXPECT_TRUE(inbox.txtmsg->toPlainText().startsWith(QStringLiteral("Send By   -  ASHA\nSend To   -  RAVI\n")));
    EXPECT_TRUE(inbox.txtmsg->toPlainText().endsWith(QStringLiteral("Message :  \n\nBed 4 free")));
    EXPECT_EQ(unreadMessageCount(QStringLiteral("RAVI")), 0);
    QTest::keyClick(inbox.fg1, Qt::Key_F5);
    ASSERT_EQ(inbox.fg1->rowCount(), 1);
    EXPECT_NE(rowColour(inbox.fg1, 0), QColor::fromRgb(kMessageGreen));

    // The reply form is modal, so this function runs inside the double click below, which returns
    // after the form has gone. The cast is unchecked and relies on the form name given here. The
    // recipient is the sender of the message being answered, and its box is locked.
    modal().expectForm(QStringLiteral("frmzqmsg"), [this](QWidget* w) {
        auto* reply = static_cast<frmzqmsg*>(w);
        EXPECT_FALSE(reply->Combo1->isEnabled());
        EXPECT_EQ(reply->Combo1->currentText(), QStringLiteral("ASHA"));
        reply->txtmsg->setFocus();
        QTest::keyClicks(reply->txtmsg, QStringLiteral("Thanks"));
        ui().expectMessage(QStringLiteral("Message Sent"));
        QTest::mouseClick(reply->Command1, Qt::LeftButton);
    });
    doubleClickCell(inbox.fg1, 0);
    const QList<ZqMessage> answer = inboxMessages(QStringLiteral("ASHA"));
    ASSERT_EQ(answer.size(), 1);
    EXPECT_EQ(answer[0].message, QStringLiteral("Thanks"));
    EXPECT_EQ(answer[0].fuser, QStringLiteral("RAVI"));
}

TEST_F(MessageFormsTest, TheMessageListIsForManagersAndAsksBeforeDeleting)
{
    // Any role but MANAGER exactly: nothing opens, and nothing is said.
    for (const char* role : {"USER", " manager "}) {
        // The second role differs from MANAGER in case and surrounding blanks only, so trimming or
        // folding case in the check would let it in.
        setLoggedInRole(QString::fromLatin1(role));
        openForm(QStringLiteral("frmdelmsg"), {}, false);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && qobject_cast<frmdelmsg*>(w)) << role;
    }

    app().currentUser = QStringLiteral("ASHA");
    const QString a = sendZqMessage(QStringLiteral("RAVI"), QStringLiteral("one"));
    const QString b = sendZqMessage(QStringLiteral("RAVI"), QStringLiteral("two"));
    const QString c = sendZqMessage(QStringLiteral("MEENA"), QStringLiteral("three"));
    setLoggedInRole(QStringLiteral("MANAGER"));
    frmdelmsg list;
    list.loadMessages();
    list.show();
    ASSERT_EQ(list.fg1->rowCount(), 3);
    // A click toggles a row's mark. Rows 0 and 2 end up marked, while row 1, clicked twice, does
    // not, so one message of three should survive.
    clickCell(list.fg1, 0);
    clickCell(list.fg1, 1);
    clickCell(list.fg1, 1);   // unmarked again: back to green (unread)
    EXPECT_EQ(rowColour(list.fg1, 1), QColor::fromRgb(kMessageGreen));
    clickCell(list.fg1, 2);
    // Answering No deletes nothing and keeps the marks: the next press deletes rows 0 and 2
    // without their being clicked again.
    ui().expectMessage(QStringLiteral("Delete the Marked"), MsgResult::No);
    QTest::mouseClick(list.Command3, Qt::LeftButton);
    EXPECT_EQ(allZqMessages().size(), 3);
    // Column 6 holds the message number. It is read before the deletion because the grid shrinks
    // to one row afterwards, and taking it from the grid spares the test from assuming the order
    // in which rows are listed.
    const QString kept = list.fg1->item(1, 6)->text();
    ui().expectMessage(QStringLiteral("Delete the Marked"), MsgResult::Yes);
    QTest::mouseClick(list.Command3, Qt::LeftButton);
    const QList<ZqMessage> left = allZqMessages();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].code, kept);
    EXPECT_EQ(list.fg1->rowCount(), 1);
    EXPECT_TRUE(QStringList({a, b, c}).contains(kept));

    ui().expectMessage(QStringLiteral("Do You Really Want to Delete All Messages"), MsgResult::No);
    QTest::mouseClick(list.Command1, Qt::LeftButton);
    EXPECT_EQ(allZqMessages().size(), 1);
    // Yes brings a second box reporting the deletion, so two answers are queued, where No needed
    // one.
    ui().expectMessage(QStringLiteral("Do You Really Want to Delete All Messages"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Messages Deleted"));
    QTest::mouseClick(list.Command1, Qt::LeftButton);
    EXPECT_TRUE(allZqMessages().isEmpty());
    EXPECT_EQ(list.fg1->rowCount(), 0);
}

TEST_F(MessageFormsTest, TemplateEditorTagsCopyButtonsAndKeys)
{
    // Two extra tags are handed over, each with a blank half, and just one becomes a row: 1 + 46 +
    // 1 = 48 in fg1. The heading's list, fg2, gets neither and stays at 47.
    FrmCreateMessage form(QStringLiteral("Dear ,"), QString(),
                          {{QStringLiteral("<<Ward>>"), QStringLiteral("  ")}, {QStringLiteral(" "), QStringLiteral("x")}},
                          {});
    form.show();
    EXPECT_EQ(form.fg2->rowCount(), 47);   // the empty row, then the 46 tags
    EXPECT_EQ(form.fg1->rowCount(), 48);   // and the one extra tag with a Det
    EXPECT_EQ(form.fg1->item(47, 0)->text(), QStringLiteral("12"));
    // The empty row has no item at all, not an item with empty text, so code reading this cell
    // must expect null.
    EXPECT_EQ(form.fg1->item(0, 0), nullptr);

    // Right after loading the heading's last row is current; its tag can be inserted.
    QTest::mouseClick(form.cmdcopySubject, Qt::LeftButton);
    EXPECT_EQ(form.txtmainsub->toPlainText(), QStringLiteral("<<PayMode>>"));

    clickCell(form.fg1, 25);   // "Patient Name"
    EXPECT_EQ(form.fg1->item(25, 0)->text(), QStringLiteral("Patient Name"));
    EXPECT_EQ(form.TxtSubMeassage->text(), QStringLiteral("<<PatientName>>"));
    form.txtMainMesssage->setFocus();
    // Ctrl+Home and five steps right put the caret after "Dear " and before the comma. The tag
    // must land at the caret, not at the end, to give "Dear <<PatientName>>,".
    QTest::keyClick(form.txtMainMesssage, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(form.txtMainMesssage, Qt::Key_Right);
    QTest::mouseClick(form.cmdcopy, Qt::LeftButton);
    EXPECT_EQ(form.txtMainMesssage->toPlainText(), QStringLiteral("Dear <<PatientName>>,"));

    form.txtMainMesssage->setFocus();
    QTest::keyClick(form.txtMainMesssage, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(form.txtMainMesssage, Qt::Key_Return);
    QTest::keyClicks(form.txtMainMesssage, QStringLiteral("Bye"));
    // F8 leaves without accepting: MessageString still holds the text the form was opened with,
    // though the box has been edited.
    QTest::keyClick(form.txtMainMesssage, Qt::Key_F8);
    EXPECT_FALSE(form.quite);
    EXPECT_EQ(form.MessageString, QStringLiteral("Dear ,"));
    // The same form is shown again, and the edits are still in its boxes; F2 then accepts them,
    // sets quite and hides the window.
    form.show();
    form.txtMainMesssage->setFocus();
    QTest::keyClick(form.txtMainMesssage, Qt::Key_F2);
    EXPECT_TRUE(form.quite);
    EXPECT_FALSE(form.isVisible());
    // Return in the editor reads back as a single \n in the accepted text.
    EXPECT_EQ(form.MessageString, QStringLiteral("Dear <<PatientName>>,\nBye"));
    EXPECT_EQ(form.SubjectString, QStringLiteral("<<PayMode>>"));
}

}  // namespace
}  // namespace vitalora::test
