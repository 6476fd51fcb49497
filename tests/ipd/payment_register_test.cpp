// The payment register: the entries of a day range (the first day from 0:00, the last up to its
// end) of the chosen type and scope in the chosen order, cancelled entries listed and marked; a row
// opened in its own window; a new entry restricted by the scope; refunds added by managers, or by
// others for IPD only unless the setting allows them.

#include "../billing/scripted_form_opener.h"
#include "core/money_acts.h"
#include "ipd_bill_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "ipd/money/payment_register.h"
#include "ipd/money/payment_register_form.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs the payment register in two ways: through paymentRegisterRows for the rows alone, and
// through the frmpcrdetails window for what a click or a key opens. Both read the same six
// entries, which SetUp writes on two patients, one with an IPD bill and one with an OPD bill.
// Forms the window opens go to a scripted opener, which is told of each form before the step that
// opens it and afterwards gives back the members handed over. Refund rights depend on the
// logged-in role and one setting, so the last test sets both before it checks them.
QDateTime march(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

class PaymentRegisterTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setLoggedInRole(QStringLiteral("MANAGER"));
        billSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao')");
        billSql("insert into PATIENT (code, Name) values ('P2', 'Vijay Nair')");
        billSql("insert into BILLS (Patno, typ, Pcode) values ('IP1', 'I', 'P1')");
        billSql("insert into BILLS (Patno, typ, Pcode) values ('O1', 'G', 'P2')");
        // R1 stands on the first instant of 5 March and R2 in the last minute of 6 March, so a
        // range of 5 to 6 March that lost either edge would drop one of them.
        writePayment("IP1", "R1", "AD", 2000, march(5, 0));
        writePayment("O1", "R2", "PA", 300, march(6, 23, 59));
        // The closing Y is the cancel mark: R3 stays in the lists and comes back as R3*.
        writePayment("IP1", "R3", "PA", 999, march(6, 12), "C", "", "", "", "Y");
        writePayment("IP1", "R4", "PA", 50, march(7, 0));     // the day after the range
        writePayment("IP1", "C1", "CR", 100, march(5, 9));
        writePayment("O1", "F1", "RF", 20, march(6, 9));
    }
    // A click on an option's own button, as the desk clicks it.
    static void choose(QRadioButton* option)
    {
        // The click lands 6 pixels from the left at half the height, because a radio button
        // answers only over its indicator and label; the centre of a wide button can miss both.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }
    static QStringList receipts(const QList<RegisterRow>& rows)
    {
        QStringList list;
        for (const RegisterRow& r : rows)
            list.append(r.rectno + (r.cancelled ? QStringLiteral("*") : QString()));
        return list;
    }
};

TEST_F(PaymentRegisterTest, ListsTheEntriesOfTheRangeTypeAndScopeInOrder)
{
    struct Case {
        RegisterType type;
        RegisterScope scope;
        RegisterOrder order;
        QStringList expected;
    };
    // Three orders give one list for different reasons: by date R3 at noon comes before R2 at
    // 23:59, by name Asha Rao before Vijay Nair, by registration IP1 before O1. F1 belongs to O1,
    // so refunds of IPD scope are an empty list.
    const Case cases[] = {
        {RegisterType::Receipts, RegisterScope::Both, RegisterOrder::Date, {"R1", "R3*", "R2"}},
        {RegisterType::Receipts, RegisterScope::Both, RegisterOrder::Name, {"R1", "R3*", "R2"}},
        {RegisterType::Receipts, RegisterScope::Both, RegisterOrder::Registration, {"R1", "R3*", "R2"}},
        {RegisterType::Receipts, RegisterScope::Opd, RegisterOrder::ReceiptNo, {"R2"}},
        {RegisterType::Receipts, RegisterScope::Ipd, RegisterOrder::ReceiptNo, {"R1", "R3*"}},
        {RegisterType::CreditNotes, RegisterScope::Both, RegisterOrder::Date, {"C1"}},
        {RegisterType::Refunds, RegisterScope::Ipd, RegisterOrder::Date, {}},
        {RegisterType::Refunds, RegisterScope::Both, RegisterOrder::Date, {"F1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(receipts(paymentRegisterRows(QDate(2026, 3, 5), QDate(2026, 3, 6), c.type, c.scope, c.order)),
                  c.expected)
            << int(c.type) << " " << int(c.scope) << " " << int(c.order);
}

TEST_F(PaymentRegisterTest, TheWindowListsMarksAndOpensEntriesInTheirWindows)
{
    frmpcrdetails form;
    form.kvdate1->setDate(QDate(2026, 3, 5));
    form.kvDate2->setDate(QDate(2026, 3, 6));
    form.show();
    QTest::mouseClick(form.commref, Qt::LeftButton);
    ASSERT_TRUE(form.fg2->isVisible());
    // R1, R3 and R2 in that order: the cancelled R3 takes a row of its own, so the rows checked
    // below are 0 for R1, 1 for R3 and 2 for R2.
    ASSERT_EQ(form.fg2->rowCount(), 3);
    EXPECT_EQ(form.fg2->item(1, 4)->text(), u"R3");
    EXPECT_EQ(form.fg2->item(1, 5)->text(), u"Y");
    EXPECT_EQ(form.fg2->item(0, 3)->text(), u"2,000.00");
    EXPECT_EQ(form.fg2->item(2, 2)->text(), u"Vijay Nair");

    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    opener.expect(QStringLiteral("frmNewpay")).expect(QStringLiteral("frmcrnote")).expect(QStringLiteral("frmNewpay"));
    form.fg2->setFocus();
    form.fg2->setCurrentCell(2, 0);
    QTest::keyClick(form.fg2, Qt::Key_Return);
    // Choosing the option relists by itself: row 0 was receipt R1, and without another click on
    // commref it now opens credit note C1.
    choose(form.opcn);
    form.openRow(0);
    choose(form.oppay);
    choose(form.optopd);
    QTest::mouseClick(form.commadd, Qt::LeftButton);
    ASSERT_EQ(opener.opened().size(), 3u);
    EXPECT_EQ(opener.opened()[0].members.value(QStringLiteral("billno")).toString(), u"R2");
    EXPECT_EQ(opener.opened()[1].members.value(QStringLiteral("billno")).toString(), u"C1");
    EXPECT_EQ(opener.opened()[2].members.value(QStringLiteral("typ")).toString(), u" 'O','G' ");
    EXPECT_TRUE(opener.opened()[2].members.value(QStringLiteral("newentry")).toBool());
}

TEST_F(PaymentRegisterTest, RefundsOutsideIpdNeedAManagerOrTheSetting)
{
    struct Case {
        const char* role;
        RegisterScope scope;
        const char* setting;
        bool allowed;
    };
    // Both takes in OPD entries, so it needs the same right as Opd. ADMIN gets no more than USER
    // here: with the setting at N, MANAGER alone passes outside IPD.
    for (const Case& c : {Case{"MANAGER", RegisterScope::Both, "N", true}, Case{"USER", RegisterScope::Ipd, "N", true},
                          Case{"USER", RegisterScope::Opd, "N", false}, Case{"ADMIN", RegisterScope::Both, "N", false},
                          Case{"USER", RegisterScope::Opd, "Y", true}}) {
        set(QStringLiteral("syhdrfuspa"), QString::fromLatin1(c.setting));
        setLoggedInRole(QString::fromLatin1(c.role));
        EXPECT_EQ(mayAddRefund(c.scope), c.allowed) << c.role << " " << int(c.scope);
    }
    // The loop ends with the setting at Y, which would let a USER refund for OPD, so both values
    // are set back before the window is tried.
    setLoggedInRole(QStringLiteral("USER"));
    set(QStringLiteral("syhdrfuspa"), QStringLiteral("N"));
    frmpcrdetails form;
    // No scope is chosen yet, so the window counts as outside IPD and the first add is refused;
    // choosing IPD alone then lets the same USER through.
    form.oprefund->setChecked(true);
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    ui().expectMessage(QStringLiteral("Only Manager can Refund for OPD"));
    form.commadd_Click();
    EXPECT_TRUE(opener.opened().empty());
    form.optipd->setChecked(true);
    opener.expect(QStringLiteral("formrefpay"));
    form.commadd_Click();
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0].members.value(QStringLiteral("ipopd")).toString(), QString());
}

}  // namespace
}  // namespace vitalora::test
