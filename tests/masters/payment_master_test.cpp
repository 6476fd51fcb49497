// The payments master: Add draws the next receipt number, OK stores a payment received with its
// serial number and offers the receipt print (not built yet, or the registered print), and only a
// manager or an administrator deletes a payment; the bill's paid total is recomputed from its
// payments by every save, edit and delete. A closed day refuses a payment, an edit into or out of
// it and a deletion, inside the save (a close recorded while the row is written too); a negative
// amount is refused before it.

#include "master_forms_fixture.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "masters/payment_master.h"

#include <QDateEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

class PaymentMasterTest : public MasterFormsTest {
protected:
    void SetUp() override
    {
        MasterFormsTest::SetUp();
        sql(QStringLiteral("DELETE FROM PAYMENT"));
        sql(QStringLiteral("DELETE FROM BILLS"));
        sql(QStringLiteral("DELETE FROM COUNTER WHERE NAME = 'RCP'"));
        sql(QStringLiteral("INSERT INTO COUNTER (NAME, VALUE) VALUES ('RCP', 'R00009')"));
        sql(QStringLiteral("INSERT INTO BILLS (Patno, Pcode, typ, Paid) VALUES ('IP1', 'P1', 'I', 1500)"));
        payment("R00001", 2, 500);
        payment("R00002", 3, 400);
    }
    static void payment(const char* receipt, int sno, double amount)
    {
        sql(QStringLiteral("INSERT INTO PAYMENT (Patno, sno, paymode, rectno, amt, ptype, bdate) "
                           "VALUES ('IP1', ?, 'C', ?, ?, 'PA', ?)"),
            {sno, QString::fromLatin1(receipt), amount, QDateTime(QDate(2026, 3, 2), QTime(10, 0))});
    }
    static dbformgrid* openPayments()
    {
        mainProcedures().call(QStringLiteral("openPaymentMaster"), {});
        return opened(QStringLiteral("PAYMENT"));
    }
    // BILLS.paid of the registration (1,500 as stored, whatever its payments).
    static double paid() { return stored("BILLS", QStringLiteral("IP1"), "paid", "patno").toDouble(); }
    // The amount typed over the box's text, as the clerk types it.
    static void typeAmount(dbformgrid* form, const QString& keys)
    {
        QLineEdit* amount = box(form, "AMT");
        ASSERT_NE(amount, nullptr);
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, keys);
    }
    // The payment's date as the clerk sets it in the form's date box.
    static void setDate(dbformgrid* form, QDate day)
    {
        auto* box = qobject_cast<QDateEdit*>(control(form, "BDATE"));
        ASSERT_NE(box, nullptr);
        box->setDate(day);
    }
    static QString column(const char* receipt, const char* name)
    {
        return stored("PAYMENT", QString::fromLatin1(receipt), name, "rectno");
    }
};

TEST_F(PaymentMasterTest, ANewPaymentTakesTheNextReceiptNumberAndIsStoredAsAPaymentReceived)
{
    app().currentUser = QStringLiteral("ASHA");
    dbformgrid* form = openPayments();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"PAYMENTS");
    form->New->click();
    EXPECT_EQ(box(form, "RECTNO")->text(), u"R00010");
    setField(form, "PATNO", QStringLiteral("IP1"));
    setField(form, "AMT", QStringLiteral("300"));
    setField(form, "PAYMODE", QStringLiteral("C"));
    ui().expectMessage(QStringLiteral("Do you want To Print Receipt"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("not built yet: the payment is saved"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Saved");
    struct Expected {
        const char* column;
        const char* value;
    } const expected[] = {{"ptype", "PA"}, {"drcr", "C"}, {"pcode", "P1"}, {"type", "I"},
                          {"sno", "4"},    {"amt", "300"}, {"username", "ASHA"}};
    for (const Expected& e : expected)
        EXPECT_EQ(column("R00010", e.column), QString::fromLatin1(e.value)) << e.column;
    EXPECT_FALSE(column("R00010", "lastmod").isEmpty());
    EXPECT_EQ(paid(), 500 + 400 + 300);

    // Edited, with the receipt print in place: the serial number moves past the registration's last.
    QVariantList printed;
    mainProcedures().add(QStringLiteral("printIpdReceipt"), [&](const QVariantList& a) { printed = a; });
    ASSERT_EQ(box(form, "RECTNO")->text(), u"R00010");
    // A clerk changes a stored amount only where her MODIRCT row leaves it open.
    sql(QStringLiteral("insert into MODIRCT (TYP, USERNAME, DAYSBACK, TOHIDE) values ('I', 'ASHA', 100000, '')"));
    form->Edit->click();
    setField(form, "AMT", QStringLiteral("350"));
    ui().expectMessage(QStringLiteral("Do you want To Print Receipt"), MsgResult::Yes);
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(column("R00010", "amt"), u"350");
    EXPECT_EQ(column("R00010", "sno"), u"5");
    EXPECT_EQ(printed, (QVariantList{QStringLiteral("IP1"), QStringLiteral("R00010"), false,
                                     QStringLiteral("Advance Deposit"), false}));
    EXPECT_EQ(paid(), 500 + 400 + 350);

    // Deleted again: the bill is back to the payments it had.
    setLoggedInRole(QStringLiteral("MANAGER"));
    ui().expectMessage(QStringLiteral("Are you sure you want to delete this record"), MsgResult::Yes);
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("rectno = ?"), {QStringLiteral("R00010")}), 0);
    EXPECT_EQ(paid(), 500 + 400);
}

// Every role but USER (upper-cased) deletes a payment.
TEST_F(PaymentMasterTest, EveryRoleButUserDeletesAPaymentAndTheBillFollows)
{
    dbformgrid* form = openPayments();
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* role;
        bool allowed;
        double paidAfter;
    } const cases[] = {{"user", false, 1500}, {"CLERK", true, 400}, {"ADMIN", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        setLoggedInRole(QString::fromLatin1(c.role));
        const QString receipt = box(form, "RECTNO")->text();
        if (c.allowed) {
            ui().expectMessage(QStringLiteral("Are you sure you want to delete this record"), MsgResult::Yes);
        } else {
            ui().expectMessage(QStringLiteral("Need Manager password to delete the payments"));
            ui().expectMessage(QStringLiteral("Sorry there is some error, Pls try later"));
        }
        form->Delete->click();
        ui().verifyDone();
        EXPECT_EQ(rows("PAYMENT", QStringLiteral("rectno = ?"), {receipt}), c.allowed ? 0 : 1);
        EXPECT_EQ(paid(), c.paidAfter);
    }
    EXPECT_EQ(rows("PAYMENT"), 0);
}

TEST_F(PaymentMasterTest, AClosedDayRefusesAPaymentAnEditAcrossItAndADeletion)
{
    defineSettings();
    loadTuningCache();
    sql(QStringLiteral("DELETE FROM DayCloseTab"));
    sql(QStringLiteral("INSERT INTO DayCloseTab (cdate) VALUES (?)"), {QDateTime(QDate(2026, 3, 31), QTime(0, 0))});
    setTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    setLoggedInRole(QStringLiteral("MANAGER"));
    dbformgrid* form = openPayments();
    ASSERT_NE(form, nullptr);

    // Deleting R00001 (2 March, closed): refused, the payment and the bill stay.
    ASSERT_EQ(box(form, "RECTNO")->text(), u"R00001");
    ui().expectMessage(QStringLiteral("Are you sure you want to delete this record"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Last Day Close Date"));
    ui().expectMessage(QStringLiteral("Sorry there is some error, Pls try later"));
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("rectno = 'R00001'")), 1);

    // A new payment dated the closed day is refused and the form stays editing; dated after it, saved.
    form->New->click();
    setField(form, "PATNO", QStringLiteral("IP1"));
    typeAmount(form, QStringLiteral("300"));
    setField(form, "PAYMODE", QStringLiteral("C"));
    setDate(form, QDate(2026, 3, 31));
    ui().expectMessage(QStringLiteral("Last Day Close Date"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("rectno = 'R00010'")), 0);
    EXPECT_EQ(paid(), 1500);
    setDate(form, QDate(2026, 4, 1));
    ui().expectMessage(QStringLiteral("Do you want To Print Receipt"), MsgResult::No);
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(column("R00010", "amt"), u"300");
    EXPECT_EQ(paid(), 500 + 400 + 300);

    // A close recorded on another workstation while the payment is written: refused with it.
    closeDayOnWrite(QStringLiteral("PAYMENT"), QStringLiteral("bdate"));
    form->Edit->click();
    setField(form, "AMT", QStringLiteral("350"));
    ui().expectMessage(QStringLiteral("Last Day Close Date"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(column("R00010", "amt"), u"300");
    EXPECT_EQ(rows("DayCloseTab"), 1) << "the close came in with the save and went with it";
    form->Cancel->click();

    // Moved back into the closed day by an edit: refused, the stored row as it was.
    ASSERT_EQ(box(form, "RECTNO")->text(), u"R00010");
    form->Edit->click();
    setDate(form, QDate(2026, 3, 30));
    setField(form, "AMT", QStringLiteral("900"));
    ui().expectMessage(QStringLiteral("Last Day Close Date"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(column("R00010", "amt"), u"300");
    EXPECT_EQ(column("R00010", "sno"), u"4");
    EXPECT_EQ(paid(), 500 + 400 + 300);
}

TEST_F(PaymentMasterTest, ANegativeAmountIsRefusedAndTheEntryStaysToBeMended)
{
    dbformgrid* form = openPayments();
    ASSERT_NE(form, nullptr);
    form->New->click();
    setField(form, "PATNO", QStringLiteral("IP1"));
    typeAmount(form, QStringLiteral("-300"));
    ui().expectMessage(QStringLiteral("The amount cannot be negative"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(rows("PAYMENT"), 2);
    EXPECT_EQ(paid(), 1500);
    ASSERT_TRUE(form->OK->isVisible()) << "still editing";
    EXPECT_EQ(box(form, "PATNO")->text(), u"IP1");

    typeAmount(form, QStringLiteral("300"));
    ui().expectMessage(QStringLiteral("Do you want To Print Receipt"), MsgResult::No);
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(column("R00010", "amt"), u"300");
}


// A receipt a live refund names keeps its amount, date and registration in the payment master too:
// the save is refused naming the refund, whoever makes it.
TEST_F(PaymentMasterTest, ARefundedReceiptIsNotRewritten)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    sql(QStringLiteral("INSERT INTO PAYMENT (Patno, sno, paymode, rectno, amt, ptype, bdate, agnstrect) "
                       "VALUES ('IP1', 4, 'C', 'RF1', 500, 'RF', ?, 'R00001')"),
        {QDateTime(QDate(2026, 3, 3), QTime(10, 0))});
    dbformgrid* form = openPayments();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(box(form, "RECTNO")->text(), u"R00001");
    form->Edit->click();
    setField(form, "AMT", QStringLiteral("5000"));
    ui().expectMessage(QStringLiteral("Receipt No. R00001 has been refunded by Refund No. RF1: cancel that refund first"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(column("R00001", "amt"), u"500");
    form->close();
}

}  // namespace
}  // namespace vitalora::test
