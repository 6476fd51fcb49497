// The party, party group and item masters of the accounts side, driven on the entry form: opening
// balances and opening stock posted with the master row in one save, refused postings that save
// nothing, barcodes drawn and given back, the group masters and their checks; the party and item
// add-new windows of the lookups.

#include "accounts_fixture.h"
#include "masters/master_forms_fixture.h"

#include "accounts/opening_balances.h"
#include "data/default_data.h"
#include "masters/account_masters.h"
#include "masters/add_account_record_form.h"
#include "masters/new_account_record.h"
#include "support/screenshot.h"
#include "ui/function_libraries.h"
#include "masters/master_builders.h"

#include <QLabel>
#include <QPushButton>

namespace vitalora::test {
namespace {

// Sets up the groups and builds the two master forms that the tests drive through their controls.
// Checks are made on the stored rows, so a test covers the path from key press to table.
class AccountMastersTest : public MasterFormsTest {
protected:
    void SetUp() override
    {
        MasterFormsTest::SetUp();
        app().currentUser = QStringLiteral("CLERK");
        // The default data brings the ledger that balances opening balances.
        insertDefaultData(QStringLiteral("first"));
        // DEBT lies under CURAS, and CURAS under itself. The sgrp of CURAS expected on saved
        // parties comes from this row, as no test types it.
        sql(QStringLiteral("insert into pgroup (code, name, subgrp, fixed) values ('DEBT', 'Debtors', 'CURAS', 'N')"));
        sql(QStringLiteral("insert into pgroup (code, name, subgrp, fixed) values ('CURAS', 'Current assets', 'CURAS', 'Y')"));
    }
    static void tune(const QString& code, const QString& value)
    {
        // An entry already cached is changed in place and a new one is added only when the code is
        // not found, so a test can set a code that the set-up has loaded.
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, {}, value}, code);
    }
    // Sends real key events, so the control's own input rules run. A failed assertion leaves this
    // helper but not the calling test.
    static void type(QObject* control, const QString& text)
    {
        auto* box = qobject_cast<QWidget*>(control);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        // Selecting the old content makes the first key replace it: 300 typed over 500 gives 300,
        // not a mixture of both.
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        QTest::keyClicks(box, text);
    }
    // A party master as a master definition would make it.
    static dbformgrid* partyMaster()
    {
        FieldList f;
        addFieldDef(f, codeField("Code", "chkunique"));
        addFieldDef(f, field("Name", "NAME"));
        addFieldDef(f, field("Group", "GRP"));
        addFieldDef(f, field("Opening Balance", "OPBAL"));
        // The check runs when the field is left, which is why the test presses Tab before it looks
        // for the corrected letter.
        addFieldDef(f, withCheck(field("Dr/Cr", "OPBALDC"), "chkopbaldcclient"));
        dbformgrid* form = buildMaster({"Party Master", "CLIENT", "CLIENT", "name", "CODE`NAME", true}, f);
        showMaster(form);
        return form;
    }
    // The tests leave Barcode blank on this form, so that the save has to draw one.
    static dbformgrid* itemMaster()
    {
        FieldList f;
        addFieldDef(f, codeField("Code", "chkunique"));
        addFieldDef(f, field("Name", "NAME"));
        addFieldDef(f, field("Barcode", "BARCODE"));
        addFieldDef(f, field("Rate", "RATE"));
        addFieldDef(f, field("Opening Stock", "OPBAL"));
        dbformgrid* form = buildMaster({"Item Master", "ITEM", "ITEM", "name", "CODE`NAME", true}, f);
        showMaster(form);
        return form;
    }
    // Gives the party's balance, the balance of the ledger DIFFOPBA that takes the other side, and
    // the number of opening lines of all parties. A debit counts as positive: an opening debit of
    // 500 reads {500, -500, 2}, and no opening at all {0, 0, 0}.
    static QList<double> opening(const QString& code)
    {
        return {stored("CLIENT", code, "balance").toDouble(), stored("CLIENT", QStringLiteral("DIFFOPBA"), "balance").toDouble(),
                double(rows("accounts", QStringLiteral("tc = 'OP'")))};
    }
};

TEST_F(AccountMastersTest, APartySavedWithItsOpeningBalanceVoucher)
{
    dbformgrid* form = partyMaster();
    form->New->click();
    type(control(form, "CODE"), QStringLiteral("P100"));
    type(control(form, "NAME"), QStringLiteral("Apollo Pharma"));
    type(control(form, "GRP"), QStringLiteral("DEBT"));
    type(control(form, "OPBAL"), QStringLiteral("500"));
    // Typed in lower case; leaving the field turns it into D.
    type(control(form, "OPBALDC"), QStringLiteral("d"));
    QTest::keyClick(qobject_cast<QWidget*>(control(form, "OPBALDC")), Qt::Key_Tab);
    EXPECT_EQ(box(form, "OPBALDC")->text(), u"D");
    form->OK->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Saved");
    // The group typed was DEBT; its parent is filled in by the save.
    EXPECT_EQ(stored("CLIENT", QStringLiteral("P100"), "sgrp"), u"CURAS");
    EXPECT_EQ(opening(QStringLiteral("P100")), (QList<double>{500, -500, 2}));
    // Picks the party's own side of the voucher; the second line stands on DIFFOPBA. The amount is
    // not compared again, since the balance above already shows it.
    const Recordset line = openRecordset(SqlFragment(QStringLiteral(
        "select drcr, amt, refno, narr, vdate from accounts where acode = 'P100'")));
    EXPECT_EQ(nullToText(line.value(0)), u"D");
    EXPECT_EQ(nullToText(line.value(2)), u"OPBAL");
    EXPECT_EQ(nullToText(line.value(3)), u"Opening Balance");
    // The opening voucher carries a fixed date and not the day of the save.
    EXPECT_EQ(toDateValue(line.value(4)).date(), QDate(1900, 1, 1));

    // Saved again as a credit of 300: one voucher, replaced; then 0 removes it.
    form->Edit->click();
    type(control(form, "OPBAL"), QStringLiteral("300"));
    type(control(form, "OPBALDC"), QStringLiteral("C"));
    form->OK->click();
    // Had the credit been added to the old voucher, the party would stand at 500 - 300 = 200 with
    // four lines. -300 with two lines shows that the debit was taken out first.
    EXPECT_EQ(opening(QStringLiteral("P100")), (QList<double>{-300, 300, 2}));
    form->Edit->click();
    type(control(form, "OPBAL"), QStringLiteral("0"));
    form->OK->click();
    // An opening of 0 leaves no lines behind, rather than two lines of nothing.
    EXPECT_EQ(opening(QStringLiteral("P100")), (QList<double>{0, 0, 0}));

    // A ledger with voucher lines is never deleted.
    createopbalvoucherclient(QStringLiteral("P100"), 50, QStringLiteral("D"));
    // The answers are queued before the click, because the dialogs come up while the click is
    // still being handled. The Yes lets the delete go ahead, so it is the ledger check that stops
    // it and not the user.
    ui().expectMessage(QStringLiteral("Are you sure you want to delete P100"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Cannot Delete this ledger, as this is referred in Transactions "));
    ui().expectMessage(QStringLiteral("Sorry there is some error"));
    form->Delete->click();
    EXPECT_EQ(rows("CLIENT", QStringLiteral("code = 'P100'")), 1);
}

TEST_F(AccountMastersTest, ARefusedOpeningVoucherSavesNoParty)
{
    // Names a balancing ledger that is not on file, so the voucher fails although the party's own
    // fields are acceptable.
    tune(QStringLiteral("sygnopbalac"), QStringLiteral("NOLEDGER"));
    dbformgrid* form = partyMaster();
    form->New->click();
    type(control(form, "CODE"), QStringLiteral("P200"));
    type(control(form, "GRP"), QStringLiteral("DEBT"));
    type(control(form, "OPBAL"), QStringLiteral("750"));
    type(control(form, "OPBALDC"), QStringLiteral("D"));
    ui().expectMessage(QStringLiteral("The ledger code NOLEDGER  does not exist in ledgers"));
    ui().expectMessage(QStringLiteral("Error in voucher posting"));
    ui().expectMessage(QStringLiteral("Changes are not saved"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_TRUE(form->addnew) << "the entry stays open as typed";
    EXPECT_EQ(box(form, "CODE")->text(), u"P200");
    // The party row, the voucher lines and the drawn code are checked separately, since each is
    // written to a table of its own and must go when the posting fails.
    EXPECT_EQ(rows("CLIENT", QStringLiteral("code = 'P200'")), 0);
    EXPECT_EQ(rows("accounts"), 0);
    EXPECT_EQ(rows("COUNTERDETAIL"), 0) << "the voucher code drawn is given back";

    // A blank group is refused before anything is written.
    box(form, "GRP")->clear();
    // The balancing ledger is still the missing one, yet just the group message is expected: the
    // group is checked before the posting is tried.
    ui().expectMessage(QStringLiteral("Cannot leave group empty"));
    form->OK->click();
    EXPECT_EQ(rows("CLIENT", QStringLiteral("code = 'P200'")), 0);
}

TEST_F(AccountMastersTest, AnItemSavedWithItsBarcodeAndOpeningStock)
{
    tune(QStringLiteral("sygmbar"), QStringLiteral("y"));
    tune(QStringLiteral("syimhist"), QStringLiteral("Y"));
    // This ledger code is looked for below as the acode of the opening stock line.
    tune(QStringLiteral("syimopbalac"), QStringLiteral("STOCKAC"));
    sql(QStringLiteral("insert into ccounter (code, cvalue) values ('BAR', '100000')"));
    // Holds the number that follows the counter. With the counter at 100000, 100001 is taken by
    // this item, so the new item must get 100002.
    sql(QStringLiteral("insert into ITEM (code, name, barcode) values ('OLD', 'Old item', '100001')"));
    dbformgrid* form = itemMaster();
    form->New->click();
    type(control(form, "CODE"), QStringLiteral("PARA"));
    type(control(form, "RATE"), QStringLiteral("40"));
    type(control(form, "OPBAL"), QStringLiteral("12"));
    form->OK->click();
    EXPECT_EQ(stored("ITEM", QStringLiteral("PARA"), "barcode"), u"100002");
    EXPECT_EQ(stored("ITEM", QStringLiteral("PARA"), "balance").toDouble(), 12);
    // The last argument names the column to search by; stock lines and history rows are found by
    // icode, where the item itself is found by its code.
    EXPECT_EQ(stored("BILLTR", QStringLiteral("PARA"), "acode", "icode"), u"STOCKAC");
    EXPECT_EQ(stored("ITEMHISTORY", QStringLiteral("PARA"), "type", "icode"), u"N");

    // Edited: the opening stock is replaced, the rate change recorded.
    form->Edit->click();
    type(control(form, "RATE"), QStringLiteral("50"));
    type(control(form, "OPBAL"), QStringLiteral("5"));
    form->OK->click();
    // The balance is 5 and not 12 + 5 = 17, and the single IO line below shows that the first
    // opening was replaced and not offset by another line.
    EXPECT_EQ(stored("ITEM", QStringLiteral("PARA"), "balance").toDouble(), 5);
    EXPECT_EQ(rows("BILLTR", QStringLiteral("icode = 'PARA' and tc = 'IO'")), 1);
    EXPECT_EQ(rows("ITEMHISTORY", QStringLiteral("icode = 'PARA' and type = 'I' and oldrate = 40")), 1);

    // A save that fails gives the barcode back to the series.
    refuseRowsWhere(QStringLiteral("ITEM"), QStringLiteral("code"), QStringLiteral("BAD"));
    form->New->click();
    type(control(form, "CODE"), QStringLiteral("BAD"));
    ui().expectMessage(QStringLiteral("Changes are not saved"));
    form->OK->click();
    ui().verifyDone();
    // Still the number given to PARA. Had the failed save kept its draw, the counter would have
    // moved on past 100002.
    EXPECT_EQ(stored("ccounter", QStringLiteral("BAR"), "cvalue"), u"100002");
    EXPECT_EQ(rows("BILLTR", QStringLiteral("icode = 'BAD'")), 0);
}

TEST_F(AccountMastersTest, BarcodeSeriesUsedUpAsksForANewNumber)
{
    // The counter is one short of the last six-digit number, and the item below already holds
    // 999999, so no free number is left and the user is asked for one.
    sql(QStringLiteral("insert into ccounter (code, cvalue) values ('BAR', '999998')"));
    sql(QStringLiteral("insert into ITEM (code, barcode) values ('A', '999999')"));
    ui().expectMessage(QStringLiteral("Sorry no new BArcode number can be generated"));
    ui().expectInput(QStringLiteral("Please enter new barcode number "), QStringLiteral("200000"));
    EXPECT_EQ(drawBarcode(), u"200000");
    // The number entered is returned for the item, but the counter is not set to it; it stands at
    // zeros.
    EXPECT_EQ(stored("ccounter", QStringLiteral("BAR"), "cvalue"), u"000000");
}

TEST_F(AccountMastersTest, GroupMastersAndTheirChecks)
{
    tune(QStringLiteral("syisexigbas"), QStringLiteral("Y"));
    QLineEdit receiver;
    receiver.show();
    // Opened for adding, with a control to take the new code: the form starts on a new entry, and
    // saving puts TABS in the receiver.
    openItemGroupMaster(true, &receiver);
    dbformgrid* form = opened(QStringLiteral("IGROUP"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Item Group Master");
    EXPECT_EQ(form->tabname, u"igroup");
    EXPECT_EQ(form->contcol.count(), 5);
    EXPECT_TRUE(form->addnew);
    type(control(form, "CODE"), QStringLiteral("TABS"));
    type(control(form, "ismain"), QStringLiteral("y"));
    // Leaving the field runs its check. A main group is its own parent, so the entry's code is
    // copied to sgrp and that box is disabled, which keeps the two from differing.
    QTest::keyClick(qobject_cast<QWidget*>(control(form, "ismain")), Qt::Key_Tab);
    EXPECT_EQ(box(form, "ismain")->text(), u"Y");
    EXPECT_EQ(box(form, "sgrp")->text(), u"TABS");
    EXPECT_FALSE(box(form, "sgrp")->isEnabled());
    form->OK->click();
    EXPECT_EQ(receiver.text(), u"TABS");
    EXPECT_EQ(rows("IGROUP", QStringLiteral("code = 'TABS' and sgrp = 'TABS'")), 1);

    // Opened without a new entry and with no control to return a code to, as for plain upkeep of
    // the groups.
    openPartyGroupMaster(false, nullptr);
    dbformgrid* groups = opened(QStringLiteral("PGROUP"));
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->contcol.count(), 3);
    // One party in the group is enough to block its deletion.
    sql(QStringLiteral("insert into CLIENT (code, grp) values ('P1', 'DEBT')"));
    // Moves the form's record to DEBT, so that Delete acts on this group and not on whichever row
    // it opened at.
    groups->rs1.find(QStringLiteral("code"), QStringLiteral("DEBT"));
    ui().expectMessage(QStringLiteral("Are you sure you want to delete DEBT"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Cannot Delete this Group, as this is referred in Ledgers "));
    ui().expectMessage(QStringLiteral("Sorry there is some error"));
    groups->Delete->click();
    EXPECT_EQ(rows("pgroup", QStringLiteral("code = 'DEBT'")), 1);
}

// addClient and addItem: the window adds the row, hands its code to the return control and the
// search list goes; a refused entry stays open with what was typed.
TEST_F(AccountMastersTest, TheAddNewWindowsAddAPartyAndAnItemAndHandTheirCodesBack)
{
    registerAddAccountRecordForms();
    sql(QStringLiteral("insert into IGROUP (code, name) values ('TABS', 'Tablets')"));
    QLineEdit receiver;
    QWidget list;
    list.show();
    // The function given here runs later, when the call to addClient opens the window. It captures
    // by reference, so what it uses must live until that call returns.
    modal().expectForm(QStringLiteral("FRMADDLEDGER"), [&](QWidget* w) {
        // The cast is unchecked: the form name expected above and the class named here must belong
        // together.
        auto* form = static_cast<FRMADDLEDGER*>(w);
        form->show();
        form->activateWindow();
        // Focus moves reach the controls only in an active window, and the Tab below relies on
        // them. A failure here ends this function, not the whole test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        type(form->Text1, QStringLiteral("P9"));
        type(form->Text3, QStringLiteral("DEBT"));
        QTest::keyClick(form->Text3, Qt::Key_Tab);
        // Leaving the group box shows the name of the group found, so the user can see that the
        // code was right.
        EXPECT_EQ(form->Label4->text(), u"Debtors");
        // The first click comes with the name still blank. The window must stay open with its
        // entries, because the second click saves after the name alone has been added.
        ui().expectMessage(QStringLiteral("Cannot leave name empty"));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        type(form->Text2, QStringLiteral("Ravi Traders"));
        saveScreenshot(*form, QStringLiteral("add_party_window"));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
    });
    NamedCallArgs party = addFunctionArguments(&list, nullptr, &receiver);
    commFunc().call(QStringLiteral("addClient"), party);
    EXPECT_EQ(receiver.text(), u"P9");
    // The search list that led to the window closes once the code has been handed back.
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(rows("CLIENT", QStringLiteral("code = 'P9' and name = 'Ravi Traders' and grp = 'DEBT' and sgrp = 'CURAS'")), 1);

    // An item's unknown group is picked from the list of item groups.
    list.show();
    modal().expectForm(QStringLiteral("frmadditem"), [&](QWidget* w) {
        auto* form = static_cast<frmadditem*>(w);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        type(form->Text1, QStringLiteral("IT1"));
        type(form->Text2, QStringLiteral("Paracetamol"));
        QStringList offered;
        // Queued before the Tab, as leaving the box with the unknown group X is what opens the
        // list. The rows on offer are copied to offered, and TABS is picked.
        modal().expectSearchList(QStringLiteral("TABS"), nullptr, &offered);
        type(form->Text3, QStringLiteral("X"));
        QTest::keyClick(form->Text3, Qt::Key_Tab);
        EXPECT_EQ(offered, QStringList{QStringLiteral("TABS")});
        EXPECT_EQ(form->Text3->text(), u"TABS");
        QTest::mouseClick(form->Command1, Qt::LeftButton);
    });
    NamedCallArgs item = addFunctionArguments(&list, nullptr, &receiver);
    commFunc().call(QStringLiteral("addItem"), item);
    EXPECT_EQ(receiver.text(), u"IT1");
    EXPECT_EQ(rows("ITEM", QStringLiteral("code = 'IT1' and grp = 'TABS'")), 1);

    // The rules refuse a code on file, and a group that is not.
    EXPECT_EQ(newAccountRecordRefusal({AccountRecordKind::Party, QStringLiteral("p9"), QStringLiteral("X"),
                                       QStringLiteral("DEBT")})
                  .text,
              u"Ledger Code already exists");
    // IT2 is not on file, so the group is the one thing left to refuse. In the party case above,
    // p9 is refused because P9 exists: the comparison ignores case.
    EXPECT_EQ(newAccountRecordRefusal({AccountRecordKind::Item, QStringLiteral("IT2"), QStringLiteral("X"),
                                       QStringLiteral("NONE")})
                  .text,
              u"There is no group NONE");
}

}  // namespace
}  // namespace vitalora::test
