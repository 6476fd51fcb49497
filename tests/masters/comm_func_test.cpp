// commfunc: the choice checks and the text each leaves; chkunique on the letter master (taken code,
// view Details, an updatable master); chkuniqueService against services and consultants; the
// sales-tax and link lookups; chkfd's parameter; the table probe; the checks that always refuse;
// master hooks reached as "chk" + action + tag, and a delete such a hook declined.

#include "check_library_fixture.h"

#include "data/queries.h"
#include "data/table_creation.h"
#include "masters/comm_func.h"
#include "masters/entry_form.h"
#include "masters/master_hooks.h"
#include "masters/named_checks.h"
#include "ui/function_libraries.h"
#include "ui/search_list_form.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Exercises the named validation checks and master hooks in two ways: by calling them directly on
// a loose text box, and by typing into a live entry form so that focus, messages and saving take
// part. The fixture builds small two-field masters over real tables, and its helpers type, take a
// row from a search list or run one check by name. Checks answer true or false and may rewrite the
// box, so tests look at the result, the text left behind and any message. Messages and modal lists
// are queued before the step that raises them.
class CommFuncTest : public CheckLibraryTest {
protected:
    static void insert(const char* sql, const QVariantList& values = {})
    {
        // The statement is fixed text and the values travel beside it as bound parameters.
        executeQuery(SqlFragment(QString::fromLatin1(sql), values));
    }

    // A master on the table with a code field checked by codeCheck and a second text field.
    std::unique_ptr<dbformgrid> master(const char* table, const char* codeCheck, const char* rsettype = "S",
                                       const char* second = "name")
    {
        auto form = std::make_unique<dbformgrid>();
        FldProps code;
        code.CAPTION = code.fldname = QStringLiteral("code");
        code.key = true;
        // An empty name leaves the code field without a check, which suits tests that call the
        // checks themselves on another box.
        code.cvalidate = QString::fromLatin1(codeCheck);
        addFieldDef(form->fldcoll, code);
        FldProps name;
        name.CAPTION = name.fldname = QString::fromLatin1(second);
        addFieldDef(form->fldcoll, name);
        // All columns are selected, while just the two fields defined above get text boxes:
        // Text0(1) is the code and Text0(2) the second field.
        addSelectColumn(form->rsFields, QStringLiteral("*"));
        form->tabname = QString::fromLatin1(table);
        // Ordering by code decides the first record shown, so a test can rely on standing on its
        // lowest code.
        form->deforder = QStringLiteral("code");
        // The letter changes how chkunique refuses a taken code: "S" offers to view the existing
        // record, "U" simply refuses.
        form->RSETTYPE = QString::fromLatin1(rsettype);
        // The tag takes part in hook names, so a master on LETmas reaches chkDELLETmas.
        form->setTag(QString::fromLatin1(table));
        form->show();
        form->activateWindow();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Types the text into the box over what it holds and presses Enter.
    static void enter(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        // With everything selected the first key replaces the old text, so a refused entry does
        // not run into the next one.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Enter on the search list's grid: the row it stands on is taken.
    static void takeCurrentRow(QWidget* list)
    {
        // The cast is unchecked; callers queue this for the object name lISTfORM, and that name is
        // what makes it hold.
        QTest::keyClick(static_cast<lISTfORM*>(list)->grid(), Qt::Key_Return);
    }

    // The check run as the entry form runs a text box's validation.
    static bool check(const char* name, QObject* form, QLineEdit* box)
    {
        // Goes straight to the check without focus or key events, so the box need not be one of
        // the form's own fields.
        return runValidationCheck(QString::fromLatin1(name), form, box, CheckLibraries::TextField);
    }
};

TEST_F(CommFuncTest, ChoiceChecksUpperCaseAndTakeOnlyTheirValues)
{
    auto form = master("LETmas", "", "S", "descr");
    // Declared after the form so that it is destroyed first and takes itself off its parent. The
    // other way round, the form would try to delete a child that lives on the stack.
    QLineEdit box(form.get());
    const char* const yesNo = "Please Enter Yes/No (Y/N)";
    const char* const saleKinds = "Please enter one of the following :-  C (for Central) or L (for Local)or T(for Tax Paid) or "
                                  "E(for Exports)or F(for Sale Transfer)";
    // The text left after a refusal differs by check: chkYesNo keeps the upper-cased entry (" y"
    // becomes " Y"), while chkamt and chktypesaletax clear the box. The two flags at the end
    // default to an enabled box on an existing record.
    struct Case {
        const char* member;
        const char* typed;
        bool accepted;
        const char* message;   // "" none
        const char* left;
        bool enabled = true;
        bool adding = false;
    } const cases[] = {
        {"chkYesNo", "y", true, "", "Y"},
        {"CHKYESNO", "n", true, "", "N"},
        {"chkYesNo", " y", false, yesNo, " Y"},
        {"chkYesNo", "", false, yesNo, ""},
        {"chkYesNo", "yes", false, yesNo, "YES"},
        {"chkamt", "", false, "Cannot enter blank value here ", ""},
        {"chkamt", " ", false, "Can only enter Y or N here ", ""},
        {"chkamtp", "x", false, "Can only enter Y or N here ", ""},
        {"chkamtp", "y", true, "", "Y"},
        {"chkdorc", "", true, "", ""},
        {"chkdorc", "  ", true, "", "  "},
        {"chkdorc", "d", true, "", "D"},
        {"chkdorc", "x", false, "Can only enter C or D here ", ""},
        {"chkvalforbillty", "x", true, "", "x"},   // only a new record is checked
        {"chkvalforbillty", "", false, "Cannot enter blank value here ", "", true, true},
        {"chkvalforbillty", "n", true, "", "N", true, true},
        {"chkvalforbillty", "q", false, "Can only enter (C)haracter  or  (N)umeric ", "", true, true},
        {"chkfontbold", "x", true, "", "x", false},   // a disabled box is not checked
        {"chkfontbold", "x", false, "FontBOld (Y)YES/(N)NO", "X"},
        {"chklabtype", "line", true, "", "LINE"},
        {"chklabtype", "box", false, "Enter Label Type (LABEL)/(LINE)", "BOX"},
        {"chkcaptype", "val", false, "Enter  Cap Type (CAPTION)/(VALUE)", "VAL"},
        {"chkcaptype", "Caption", true, "", "CAPTION"},
        {"chktypesaletax", "l", true, "", "L"},
        {"chktypesaletax", "c", true, "", "C", false},   // checked even when disabled
        {"chktypesaletax", "X", false, saleKinds, ""},
        {"chktypesaletax", "", false, saleKinds, ""},
        {"chktypesaletax", " l", false, saleKinds, ""},   // not trimmed
    };
    for (const Case& c : cases) {
        box.setText(QString::fromLatin1(c.typed));
        // All three settings are written on every pass, since the cases share one form and one box
        // and would otherwise inherit the state of the row before.
        box.setEnabled(c.enabled);
        form->addnew = c.adding;
        if (*c.message)
            ui().expectMessage(QString::fromLatin1(c.message));
        EXPECT_EQ(check(c.member, form.get(), &box), c.accepted) << c.member << " '" << c.typed << "'";
        // Checked for accepted rows too: "y" must come back as "Y", but a skipped check must leave
        // "x" in lower case.
        EXPECT_EQ(box.text(), QString::fromLatin1(c.left)) << c.member << " '" << c.typed << "'";
        // Verified per row, so a message that did not appear is charged to the case that expected
        // it.
        ui().verifyDone();
    }
}

TEST_F(CommFuncTest, AClerkAddingALetterUnderATakenCodeIsStoppedOrShownTheExistingOne)
{
    insert("insert into LETmas (code, descr) values ('L1', 'Fitness'), ('L2', 'Leave'), ('L3', 'Referral')");
    openLetterMaster();
    dbformgrid* form = openForm();
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The form opens on L1, so two steps reach L3. From there the later jump to L1 has to go
    // backwards.
    form->Next->click();
    form->Next->click();
    ASSERT_EQ(form->Text0(1)->text(), u"L3");

    form->New->click();
    QLineEdit* code = form->Text0(1);
    // Queued first because the box appears while enter() is still sending its Enter key.
    ui().expectMessage(QStringLiteral("This Software Does Not Allow using ' (Single Quote),Please Don't Use it Again"));
    enter(code, QStringLiteral("L'4"));
    // Focus staying on the code is how a refusal shows here; an accepted code moves on to the next
    // field.
    EXPECT_EQ(QApplication::focusWidget(), code);
    ui().expectMessage(QStringLiteral("Cannot enter blank value here "));
    enter(code, QStringLiteral("   "));
    EXPECT_EQ(QApplication::focusWidget(), code);

    // The same code is met with two answers in turn: No leaves the user in the new record, Yes
    // (below) leaves it for the stored one.
    ui().expectMessage(QStringLiteral("This value L2 already exists. Do you want to view Details"), MsgResult::No);
    enter(code, QStringLiteral("L2"));
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_TRUE(form->addnew) << "still adding";

    // Yes: the new letter is abandoned and the form stands on the existing one, found from the top
    // although the form stood past it.
    ui().expectMessage(QStringLiteral("This value l1 already exists. Do you want to view Details"), MsgResult::Yes);
    // The message repeats the code as typed, l1, although it matched the stored L1; the comparison
    // ignores case.
    enter(code, QStringLiteral("l1"));
    EXPECT_FALSE(form->addnew);
    EXPECT_EQ(form->Text0(1)->text(), u"L1");
    EXPECT_EQ(form->Text0(2)->text(), u"Fitness");
    // The record set has moved as well as the boxes, so what is done next applies to L1.
    EXPECT_EQ(form->rs1.value(QStringLiteral("code")).toString(), u"L1");
    // Covers the four messages queued since New was clicked.
    ui().verifyDone();

    // A free code passes and the letter is saved; an existing record's code is not checked.
    form->New->click();
    enter(code, QStringLiteral("L4"));
    EXPECT_EQ(QApplication::focusWidget(), form->Text0(2));
    form->OK->click();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("L4"), QStringLiteral("LETmas"), QStringLiteral("code")), u"L4");
    // Sets the state by hand: L2 is taken, yet the check passes without a message because the form
    // is not adding.
    form->addnew = false;
    code->setText(QStringLiteral("L2"));
    EXPECT_TRUE(check("chkunique", form, code));
}

TEST_F(CommFuncTest, AnUpdatableMasterRefusesATakenCodeOutright)
{
    insert("insert into LETmas (code, descr) values ('L1', 'Fitness')");
    // The name is given in capitals on purpose; checks are found whatever their case.
    auto form = master("LETmas", "CHKUNIQUE", "U", "descr");
    form->New->click();
    // A plain notice, with no answer to give and no offer to view the record.
    ui().expectMessage(QStringLiteral("This value L1 already exists "));
    enter(form->Text0(1), QStringLiteral("L1"));
    EXPECT_EQ(QApplication::focusWidget(), form->Text0(1));
    // The refusal does not end the new record, so another code can be typed.
    EXPECT_TRUE(form->addnew);
    ui().verifyDone();
}

TEST_F(CommFuncTest, ANewServiceCodeMustBeFreeAmongServicesAndConsultants)
{
    insert("insert into SERVICE (code, name) values ('S01', 'X-Ray')");
    insert("insert into CONSMAST (code, Name) values ('C01', 'Dr Rao')");
    // The master is on GSMAST, but the codes that count as taken are in SERVICE and CONSMAST, one
    // row in each.
    auto form = master("GSMAST", "chkuniqueService");
    form->New->click();
    QLineEdit* code = form->Text0(1);
    struct Case {
        const char* typed;
        const char* message;
    } const refused[] = {
        {"c01", "This value c01 already exists In Consultant Table"},
        {"S01", "This value S01 already exists In Service Table"},
        {" S01 ", "This value  S01  already exists In Service Table"},
        {"G'1", "This Software Does Not Allow using ' (Single Quote)"},
        {"  ", "Cannot enter blank value here "},
    };
    for (const Case& c : refused) {
        ui().expectMessage(QString::fromLatin1(c.message));
        enter(code, QString::fromLatin1(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), code) << c.typed;
        // Inside the loop, so each refusal is matched to its own message before the next code is
        // typed.
        ui().verifyDone();
    }
    // Free in both tables, so focus moves on and the record can be completed and saved.
    enter(code, QStringLiteral("G05"));
    EXPECT_EQ(QApplication::focusWidget(), form->Text0(2));
    QTest::keyClicks(form->Text0(2), QStringLiteral("Dressing"));
    form->OK->click();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("G05"), QStringLiteral("GSMAST"), QStringLiteral("name")),
              u"Dressing");
    // While editing, any code passes.
    form->addnew = false;
    // C01 belongs to a consultant and would be refused on a new record.
    code->setText(QStringLiteral("C01"));
    EXPECT_TRUE(check("chkuniqueService", form.get(), code));
}

TEST_F(CommFuncTest, SalesTaxAndLinkLookupsKeepStoredCodesOrTakeThePickedRow)
{
    // The rows are chosen so that the one taken reveals the list's order. In CLIENT, name order
    // puts Bank (A200) first and code order puts A100 first, which tells CHKCODEPARTYSTAX from
    // chkAcodelinksale.
    insert("insert into STAX (code, name) values ('VAT5', 'Vat 5%'), ('CST', 'Central tax')");
    insert("insert into CLIENT (code, name) values ('A100', 'Cash'), ('A200', 'Bank')");
    auto form = master("LETmas", "", "S", "descr");
    QLineEdit box(form.get());
    // An empty caption means the text is settled without a list: a stored code is put in its
    // stored case, "all" and a blank pass chkstaxcatgvalidate as typed, and chkformlinksale clears
    // the box.
    struct Case {
        const char* member;
        const char* typed;
        const char* caption;   // "" no list opens
        const char* left;
        bool enabled = true;
    } const cases[] = {
        {"chkstaxcatgvalidate", "vat5", "", "VAT5"},   // stored case
        {"chkstaxcatgvalidate", "all", "", "all"},
        {"chkstaxcatgvalidate", " All ", "", " All "},
        {"chkstaxcatgvalidate", "", "", ""},
        {"chkstaxcatgvalidate", "zz", "Search form", "CST"},   // the list in name order
        {"CHKCODEPARTYSTAX", "", "Select ledger ACCOUNT", "A200"},
        {"CHKCNOTEPARTYSTAX", "a100", "", "A100"},
        {"CHKSTAXHEADPARTYSTAX", "", "Select Sales Tax Head", "CST"},
        {"chkAcodelinksale", "", "Search form", "A100"},   // the list in code order
        {"chkTaxCatlinksale", "x", "Search form", "CST"},
        {"chkTaxCatlinksale", "x", "", "x", false},   // a disabled box is left alone
        {"chkformlinksale", "", "", ""},
        {"chkformlinksale", "F1", "", ""},   // no sale-tax form types: the list would be empty
    };
    for (const Case& c : cases) {
        box.setText(QString::fromLatin1(c.typed));
        box.setEnabled(c.enabled);
        // Fresh for each case, so it stays empty when no list opens and can be compared with the
        // expected caption either way.
        QString caption;
        if (*c.caption)
            modal().expectForm(QStringLiteral("lISTfORM"), [&](QWidget* list) {
                caption = list->windowTitle();
                takeCurrentRow(list);
            });
        // These lookups answer true in every row, even for unknown text. They correct the box
        // instead of refusing it.
        EXPECT_TRUE(check(c.member, form.get(), &box)) << c.member;
        modal().verifyDone();
        EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.member << " '" << c.typed << "'";
        EXPECT_EQ(box.text(), QString::fromLatin1(c.left)) << c.member << " '" << c.typed << "'";
    }
}

TEST_F(CommFuncTest, APartyLookupWithNothingToListCallsItsAddFunction)
{
    auto form = master("LETmas", "", "S", "descr");
    QLineEdit box(form.get());
    int added = 0;
    // Puts a counting function under the name the lookup calls when it has no rows to offer.
    commFunc().add(QStringLiteral("addGrpClient"), [&](NamedCallArgs&) -> QVariant {
        ++added;
        return {};
    });
    box.setText(QStringLiteral("P9"));
    // The check still passes, but P9 is not kept: the box ends empty and the user is not held in
    // it.
    EXPECT_TRUE(check("chkCCode", form.get(), &box));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(box.text(), u"");
}

TEST_F(CommFuncTest, ChkfdLooksUpWhatItsParameterDescribes)
{
    // Positions past the last token read as the last token.
    const FieldLookupParameter shortOne = parseFieldLookupParameter(QStringLiteral("S||CODE|DMAST"));
    // Split at the bars, the text gives S, an empty token, CODE and DMAST at positions 0 to 3. The
    // key field is read from position 2 and the table from position 3; each later part falls back
    // to DMAST.
    EXPECT_EQ(shortOne.kind, u"S");
    EXPECT_EQ(shortOne.keyField, u"CODE");
    for (const QString& later : {shortOne.table, shortOne.listQuery, shortOne.orderField, shortOne.orderChoices,
                                 shortOne.condition, shortOne.caption, shortOne.addFunction})
        EXPECT_EQ(later, u"DMAST");

    executeQuery(SqlFragment(QStringLiteral("DELETE FROM DMAST")));
    // Two departments that differ in type, so that the condition in the parameter can accept one
    // and turn away the other.
    insert("INSERT INTO DMAST (code, name, Main, type) VALUES ('D01', 'General', 'Y', '1'), ('D02', 'Pharmacy', 'Y', '2')");
    auto form = master("LETmas", "", "S", "descr");
    form->New->click();
    QLineEdit* box = form->Text0(2);
    // The closing bar adds an empty last token. Without it, positions past the end would read the
    // caption, by the rule shown above.
    const char* const pharmacy =
        "chkfd{S||code|DMAST|select code,name from DMAST where type='2'|code|code`name||type='2'|Pick a pharmacy|";
    box->setText(QStringLiteral("d02"));
    // D02 meets the condition, so it is accepted without a list and rewritten in its stored case.
    EXPECT_TRUE(check(pharmacy, form.get(), box));
    EXPECT_EQ(box->text(), u"D02");
    box->setText(QStringLiteral("D01"));   // not of type 2: the list offers the pharmacy
    QString caption;
    modal().expectForm(QStringLiteral("lISTfORM"), [&](QWidget* list) {
        caption = list->windowTitle();
        takeCurrentRow(list);
    });
    // D01 exists in the table but fails type='2', so the condition counts in the lookup as well as
    // in the list. The one row offered is D02.
    EXPECT_TRUE(check(pharmacy, form.get(), box));
    EXPECT_EQ(caption, u"Pick a pharmacy");
    EXPECT_EQ(box->text(), u"D02");

    // chkfdempty leaves a blank box alone; a table that is not a plain name is refused.
    box->setText(QString());
    EXPECT_TRUE(check("chkfdempty{S||code|DMAST|select code from DMAST|code|code", form.get(), box));
    EXPECT_EQ(box->text(), u"");
    box->setText(QStringLiteral("x"));
    // Here the failure is both told to the user and returned as false, so a bad definition does
    // not let the entry through.
    ui().expectMessage(QStringLiteral("The check \"chkfd\" failed"));
    EXPECT_FALSE(check("chkfd{S||code|DMAST where 1=1|select code from DMAST", form.get(), box));
    // Only a parameter written in a definition is read: a control in its place does nothing.
    NamedCallArgs args{objectArg(form.get()), objectArg(box), objectArg(box), QVariant()};
    EXPECT_EQ(commFunc().call(QStringLiteral("chkfd"), args), QVariant(true));
    EXPECT_EQ(box->text(), u"x");
}

TEST_F(CommFuncTest, TheAlwaysRefusingChecksAndTheTableProbe)
{
    // Created here, since the check compares codes against this table.
    ensureTable(TableDef::make(QStringLiteral("billhdma"), {QStringLiteral("code,code varchar(10) null")}));
    insert("insert into billhdma (code) values ('B1')");
    auto form = master("LETmas", "", "S", "descr");
    QLineEdit box(form.get());
    box.setText(QStringLiteral("B2"));
    EXPECT_FALSE(check("REMchkCodesforbill", form.get(), &box)) << "refused even when free";
    form->addnew = true;
    EXPECT_FALSE(check("REMchkCodesforbill", form.get(), &box));
    // A taken code gets a message and clears the box. That empty box is what the next call finds,
    // hence the blank-value message after it.
    box.setText(QStringLiteral("B1"));
    ui().expectMessage(QStringLiteral("This value B1 already exists "));
    EXPECT_FALSE(check("REMchkCodesforbill", form.get(), &box));
    EXPECT_EQ(box.text(), u"");
    ui().expectMessage(QStringLiteral("Cannot enter blank value here "));
    EXPECT_FALSE(check("REMchkCodesforbill", form.get(), &box));
    EXPECT_FALSE(check("chGrpArea", form.get(), &box));

    // Found although written in lower case, so the probe does not depend on case.
    EXPECT_TRUE(chkTableexist(QStringLiteral("dmast")));
    EXPECT_TRUE(chkTableexist(QStringLiteral("STAX")));
    EXPECT_FALSE(chkTableexist(QStringLiteral("NOSUCHTABLE")));
    // DMAST exists, but the text is more than a table name, so the answer is false.
    EXPECT_FALSE(chkTableexist(QStringLiteral("DMAST where 1=1")));
}

TEST_F(CommFuncTest, MastersWithoutTheirOwnHookReachTheCommfuncMemberOfActionAndTag)
{
    // A bare object with a tag property is enough: the dispatcher needs no real master form.
    QObject form;
    // The blanks have to be trimmed for the name to come out as chkDELCLIENT.
    form.setProperty("tag", QStringLiteral(" CLIENT "));
    QStringList calls;
    commFunc().add(QStringLiteral("chkDELCLIENT"), [&](NamedCallArgs& args) -> QVariant {
        calls << QStringLiteral("DEL");
        EXPECT_EQ(args.size(), 1);
        // The hook gets the very object that was dispatched, as its single argument.
        EXPECT_EQ(argObject(args, 0), &form);
        return QStringLiteral("X");
    });
    commFunc().add(QStringLiteral("chkOKCLIENT"), [](NamedCallArgs&) -> QVariant {
        // Thrown out of the hook to show that the dispatcher catches it, shows its text and
        // answers "E" instead of letting it escape.
        throw Error(err::StatementFailed, QStringLiteral("posting failed"));
    });
    // The member's own answer is passed back unchanged.
    EXPECT_EQ(dispatchMasterHook(&form, QStringLiteral("DEL")), u"X");
    EXPECT_EQ(dispatchMasterHook(&form, QStringLiteral("EDIT")), u"C") << "no member: carry on";
    ui().expectMessage(QStringLiteral("posting failed"));
    EXPECT_EQ(dispatchMasterHook(&form, QStringLiteral("OK")), u"E") << "a failed hook is said and is no leave to save";
    // Registered under the tag with its blanks, and still found for the same form.
    installMasterHook(QStringLiteral(" CLIENT "), QStringLiteral("DEL"), [](QObject*) { return QStringLiteral("E"); });
    EXPECT_EQ(dispatchMasterHook(&form, QStringLiteral("DEL")), u"E") << "the master's own hook comes first";
    // One entry, from the first DEL; the second was answered by the installed hook and did not
    // reach the member.
    EXPECT_EQ(calls, QStringList{QStringLiteral("DEL")});
}

TEST_F(CommFuncTest, ALetterKeptAfterTheDeleteHookAskedIsNotReportedDeleted)
{
    insert("insert into LETmas (code, descr) values ('L1', 'Fitness'), ('L2', 'Leave')");
    auto form = master("LETmas", "", "S", "descr");
    commFunc().add(QStringLiteral("chkDELLETmas"), [](NamedCallArgs& args) -> QVariant {
        // The first argument is the form whose Delete was clicked, and the code is read from its
        // box as it stands.
        auto* entry = static_cast<dbformgrid*>(argObject(args, 0));
        const QString code = entry->Text0(1)->text();
        if (msgBox(QStringLiteral("Are you sure you want to delete ") + code, MsgButtons::YesNo) == MsgResult::Yes)
            executeQuery(SqlFragment(QStringLiteral("delete from LETmas where code = ?"), {code}));
        // The same answer is returned whether or not the row was deleted. The form therefore
        // cannot tell from "X" alone and has to find out whether the record is still there.
        return QStringLiteral("X");
    });
    ui().expectMessage(QStringLiteral("Are you sure you want to delete L1"), MsgResult::No);
    form->Delete->click();
    EXPECT_NE(form->STATUSLBL->text(), u"Record Deleted");
    // After No the form still stands on L1, which lets the second click ask about the same letter.
    EXPECT_EQ(form->Text0(1)->text(), u"L1");
    ui().expectMessage(QStringLiteral("Are you sure you want to delete L1"), MsgResult::Yes);
    form->Delete->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Deleted");
    // The lookup gives an empty string when no row matches.
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("L1"), QStringLiteral("LETmas"), QStringLiteral("code")), u"");
}

}  // namespace
}  // namespace vitalora::test
