// The letter master opened by name (add, browse, the detail edited in the rich-text dialog), the
// rich-text dialog keeping colours and fonts, and
// the check library: code lookups on fields, uniqueness of a new code, letter checks and the side
// grid's column checks.

#include "check_library_fixture.h"

#include "data/main_procedures.h"
#include "data/queries.h"
#include "masters/entry_dialogs.h"
#include "masters/entry_form.h"
#include "masters/master_hooks.h"
#include "printing/rtf_text.h"
#include "ui/code_validation.h"
#include "ui/function_libraries.h"
#include "ui/search_list_form.h"
#include "ui/zev_num.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace vitalora::test {
namespace {

// Gives each test the same three departments in DMAST. departmentForm() builds an entry form over
// a table without showing it, and call() runs one check by its library name with that form and a
// control. The tests then read what the check left in the boxes or grid as well as what it
// returned.
class GlobalFuncTest : public CheckLibraryTest {
protected:
    void SetUp() override
    {
        CheckLibraryTest::SetUp();
        // The table is emptied first because the lookups depend on which rows exist: the list is
        // expected to stand on D01, and a list limited to type 2 must hold D02 alone.
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM DMAST")));
        const std::tuple<const char*, const char*, const char*> departments[] = {
            {"D01", "General", "1"}, {"D02", "Pharmacy", "2"}, {"D03", "Wards", "4"}};
        for (const auto& [code, name, type] : departments)
            executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES (?, ?, 'Y', ?)"),
                                     {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(type)}));
    }

    // A form over DMAST with the fields code, name, Main and dcode, and a package-like side grid.
    std::unique_ptr<dbformgrid> departmentForm(const char* table = "DMAST")
    {
        auto form = std::make_unique<dbformgrid>();
        // The order here fixes the box numbers the tests use: Text0(1) is code, Text0(2) name,
        // Text0(3) Main and Text0(4) dcode.
        for (const char* column : {"code", "name", "Main", "dcode"}) {
            FldProps f;
            f.CAPTION = f.fldname = QString::fromLatin1(column);
            // Over PACKMAST the third and fourth fields are rate and grp. Only fldname changes, so
            // their captions still read Main and dcode.
            if (QString::fromLatin1(table) == u"PACKMAST" && f.fldname == u"Main")
                f.fldname = QStringLiteral("rate");
            if (QString::fromLatin1(table) == u"PACKMAST" && f.fldname == u"dcode")
                f.fldname = QStringLiteral("grp");
            addFieldDef(form->fldcoll, f);
        }
        addSelectColumn(form->rsFields, QStringLiteral("*"));
        form->tabname = QString::fromLatin1(table);
        form->hasGrid = true;
        // The package test uses these four columns as the type letter (0), the item code (1), the
        // percentage (2) and the amount (3).
        for (int c = 0; c < 4; ++c)
            addGridColumn(form->gridProps, QString::number(c), true, {}, 8, 0, {}, {});
        form->setTag(QString::fromLatin1(table));
        form->MSHFlexGrid1->setRowCount(1);
        // The grid checks are called without a control and work on these two editors, so they must
        // exist before any such call. The form is their parent and deletes them with itself.
        form->txtedit = new QLineEdit(form.get());
        form->gridkvtext = new ZevNum(form.get());
        return form;
    }

    // Passes the form as the first argument and the control as the second, the order the library
    // functions read them in. With a null control the second argument is an empty QVariant, which
    // is how the grid checks are called here. The returned QVariant is the check's verdict; text
    // it corrects has to be read from the control.
    static QVariant call(const char* member, QObject* form, QObject* control)
    {
        NamedCallArgs args{objectArg(form), control ? objectArg(control) : QVariant()};
        return globalFunc().call(QString::fromLatin1(member), args);
    }
};

TEST_F(GlobalFuncTest, TheLetterMasterAddsALetterWithItsDetailFromTheRichTextDialog)
{
    // The function added under this name accepts any text that is not blank and looks nothing up.
    // Argument 1 is the control, as argument 0 is the form.
    globalFunc().add(QStringLiteral("chkunique"), [](NamedCallArgs& args) {
        return QVariant(!controlText(argObject(args, 1)).trimmed().isEmpty());
    });
    // This letter has to be stored before the form opens, since the test expects the form to come
    // up showing it.
    executeQuery(SqlFragment(QStringLiteral("insert into LETmas (code, descr) values ('L1', 'Fitness')")));
    mainProcedures().call(QStringLiteral("openLetterMaster"), {false, QVariant()});
    dbformgrid* form = openForm();
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus check further down would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->windowTitle(), u"Letter Master");
    EXPECT_EQ(form->tag(), u"LETTER mast");
    EXPECT_EQ(form->Text0(1)->text(), u"L1");
    EXPECT_EQ(form->Text0(2)->text(), u"Fitness");

    form->New->click();
    form->Text0(1)->setFocus();
    QTest::keyClicks(form->Text0(1), QStringLiteral("L2"));
    // Return moves on to the next box. After the same key in box 2 the focus must be on box 3, the
    // detail.
    QTest::keyClick(form->Text0(1), Qt::Key_Return);
    QTest::keyClicks(form->Text0(2), QStringLiteral("Leave"));
    QTest::keyClick(form->Text0(2), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->Text0(3));
    // The answer is queued before the key press because the dialog opens and closes inside that
    // keyClick call. By the time the call returns, the detail box must already hold the text.
    modal().expectForm(QStringLiteral("frmrichtbox"), [](QWidget* w) {
        auto* dialog = static_cast<frmrichtbox*>(w);
        EXPECT_EQ(dialog->windowTitle(), u"Settings");
        dialog->RichTextBox1->setPlainText(QStringLiteral("Please grant leave."));
        // textrtf is checked only after this click, because it is Ok that must leave the text
        // there as RTF. The form's box and the stored detail hold the plain text instead.
        dialog->okcomm->click();
        EXPECT_TRUE(dialog->textrtf.startsWith(QStringLiteral("{\\rtf1")));
    });
    QTest::keyClick(form->Text0(3), Qt::Key_Return);
    EXPECT_EQ(form->Text0(3)->text(), u"Please grant leave.");
    form->OK->click();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("L2"), QStringLiteral("LETmas"), QStringLiteral("detail")),
              u"Please grant leave.");

    // Opened for a new entry, the form starts adding and hands the code back.
    QLineEdit receiver;
    receiver.show();
    form->close();
    // The widget passed here receives the code of the saved letter, so L3 must appear in it once
    // Ok is clicked.
    openLetterMaster(true, &receiver);
    dbformgrid* adding = openForm();
    ASSERT_NE(adding, nullptr);
    EXPECT_TRUE(adding->addnew);
    adding->Text0(1)->setText(QStringLiteral("L3"));
    adding->OK->click();
    EXPECT_EQ(receiver.text(), u"L3");
}

TEST_F(GlobalFuncTest, TheRichTextDialogKeepsTheColourAndFontOfItsText)
{
    frmrichtbox dialog;
    // Colour 0 of the table is the empty default entry and colour 1 is blue, so \cf1 starts blue
    // text and \cf0 ends it. The single space after each control word belongs to the word, which
    // is why the text reads "Blue plain" with one space.
    dialog.textrtf = QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}\\cf1 Blue \\cf0 plain}");
    dialog.show();
    EXPECT_EQ(dialog.RichTextBox1->toPlainText(), u"Blue plain");
    QTextCursor cursor(dialog.RichTextBox1->document());
    // A cursor reports the format of the character before it, so position 1 reads the "B".
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::blue)) << "the stored colour is shown";

    // The clerk types a word at the end, makes it red and bold italic, and presses Ok.
    dialog.RichTextBox1->setFocus();
    dialog.RichTextBox1->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog.RichTextBox1, QStringLiteral(" red"));
    // Three steps left from the end select "red" without the space before it. The selection must
    // last through both the colour and the font click, as each applies to the selected text.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(dialog.RichTextBox1, Qt::Key_Left, Qt::ShiftModifier);
    ui().expectColour(QColor(Qt::red));
    QTest::mouseClick(dialog.hcolor, Qt::LeftButton);
    QFont font(QStringLiteral("Liberation Serif"), 14);
    font.setBold(true);
    ui().expectFont(font);
    QTest::mouseClick(dialog.hfont, Qt::LeftButton);
    QTest::mouseClick(dialog.okcomm, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    // The RTF is read into a new document, so the checks below cover what was written and not what
    // the dialog's box still holds.
    QTextDocument back;
    readRtf(dialog.textrtf, back);
    EXPECT_EQ(back.toPlainText(), u"Blue plain red");
    QTextCursor blue(&back), red(&back);
    blue.setPosition(1);
    // characterCount() includes the closing paragraph mark: "Blue plain red" has 14 characters and
    // counts as 15. Position 13 then reads the "e" of "red", well inside the changed word.
    red.setPosition(back.characterCount() - 2);
    EXPECT_EQ(blue.charFormat().foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(red.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(red.charFormat().font().bold());
    EXPECT_EQ(red.charFormat().fontPointSize(), 14);
}

TEST_F(GlobalFuncTest, FieldLookupsKeepStoredCodesAndOtherwiseAskTheList)
{
    auto form = departmentForm();
    form->New->click();
    QLineEdit* box = form->Text0(4);
    // One lookup: the check's name, the text typed, whether the list should open, the key pressed
    // in it and the text left in the box. listKey is not used when listOpens is false.
    struct Case {
        const char* member;
        const char* typed;
        bool listOpens;
        Qt::Key listKey;
        const char* result;
    } const cases[] = {
        {"chkGrpROOMMast", "d01", false, Qt::Key_unknown, "D01"},   // any type typed in full
        {"chkGrpMediMast", "D02", false, Qt::Key_unknown, "D02"},
        {"chkGrpMediMast", "D01", true, Qt::Key_Return, "D02"},     // only type 2: the list offers the one there is
        {"chkDcodeDept", "..x", true, Qt::Key_Return, "D01"},       // Enter takes the row the list stands on
        {"chkDcodeDept", "..x", true, Qt::Key_Escape, ""},          // Escape takes none
        {"chkPDCODE", "  ", false, Qt::Key_unknown, "  "},          // blank: no lookup
    };
    for (const Case& c : cases) {
        box->setText(QString::fromLatin1(c.typed));
        bool opened = false;
        // An answer is queued only where the list should open. The lambda runs inside call()
        // below, so it can hold opened and c by reference.
        if (c.listOpens)
            modal().expectForm(QStringLiteral("lISTfORM"), [&](QWidget* list) {
                opened = true;
                QTest::keyClick(static_cast<lISTfORM*>(list)->grid(), c.listKey);
            });
        // The verdict is true in every case, even after Escape has emptied the box, so the outcome
        // shows only in the box's text.
        EXPECT_EQ(call(c.member, form.get(), box), QVariant(true)) << c.member;
        EXPECT_EQ(opened, c.listOpens) << c.member << " " << c.typed;
        EXPECT_EQ(box->text(), QString::fromLatin1(c.result)) << c.member << " " << c.typed;
        // Checked in each round, so that a list that failed to open is reported against its own
        // case and its answer is not left for the next one.
        modal().verifyDone();
    }
    // A disabled control is left alone by the guarded lookups.
    box->setEnabled(false);
    box->setText(QStringLiteral("zz"));
    call("chkGrpROOMMast", form.get(), box);
    EXPECT_EQ(box->text(), u"zz");
}

TEST_F(GlobalFuncTest, UniquenessAndLetterChecks)
{
    auto form = departmentForm();
    QLineEdit* code = form->Text0(1);
    code->setText(QStringLiteral("D01"));
    // New has not been clicked yet, so the stored code D01 passes here; the same text is refused
    // once the form is adding.
    EXPECT_EQ(call("chkCodeDept", form.get(), code), QVariant(true)) << "an existing record accepts anything";

    form->New->click();
    code->setText(QString());
    ui().expectMessage(QStringLiteral("Cannot enter blank value here "));
    EXPECT_EQ(call("chkCodeDept", form.get(), code), QVariant(false));
    code->setText(QStringLiteral("D01"));
    ui().expectMessage(QStringLiteral("This value D01already exists "));
    EXPECT_EQ(call("chkCodeDept", form.get(), code), QVariant(false));
    // A refused duplicate is also cleared from the box, so the next step has to set its text
    // again.
    EXPECT_EQ(code->text(), u"");
    // The lookup reads a quote as a back-quote while the save keeps it: refused before the lookup.
    code->setText(QStringLiteral("D'9"));
    ui().expectMessage(QStringLiteral("This Software Does Not Allow using ' (Single Quote)"));
    EXPECT_EQ(call("chkCodeDept", form.get(), code), QVariant(false));
    // This accepted code stays in the box and is the one the Main check copies into box 4 below.
    code->setText(QStringLiteral("D09"));
    EXPECT_EQ(call("chkCodeDept", form.get(), code), QVariant(true));

    // Is Main: Y copies the department's own code into the next box and locks it; N opens it.
    QLineEdit* main = form->Text0(3);
    main->setText(QStringLiteral("y"));
    call("chkIsMainDept", form.get(), main);
    EXPECT_EQ(main->text(), u"Y");
    EXPECT_EQ(form->Text0(4)->text(), u"D09");
    EXPECT_FALSE(form->Text0(4)->isEnabled());
    main->setText(QStringLiteral("n"));
    call("chkIsMainDept", form.get(), main);
    EXPECT_TRUE(form->Text0(4)->isEnabled());

    QLineEdit* other = form->Text0(2);
    // The letter checks tidy what was typed: " v " loses its spaces and becomes a capital.
    other->setText(QStringLiteral(" v "));
    call("chkStatusRoomMAst", form.get(), other);
    EXPECT_EQ(other->text(), u"V");
    other->setText(QStringLiteral("x"));
    ui().expectMessage(QStringLiteral("Type I for IPD, O for OPD"));
    call("chkTYPEPAYMENT", form.get(), other);
    // The refused letter is still made a capital and stays in the box, unlike a refused duplicate
    // code.
    EXPECT_EQ(other->text(), u"X");
}

TEST_F(GlobalFuncTest, GridChecksCompleteThePackageRow)
{
    // The rate of 500 is the base for the percentage check at the end of this test.
    executeQuery(SqlFragment(QStringLiteral("insert into PACKMAST (code, name, rate) values ('P1', 'Delivery', 500)")));
    auto form = departmentForm("PACKMAST");
    form->Edit->click();
    EXPECT_EQ(form->kvTextBox0(1)->text(), u"500");
    QTableWidget* grid = form->MSHFlexGrid1;
    // No control is passed to the grid checks, so the current cell has to be set to the column
    // under test before each group of calls.
    grid->setCurrentCell(0, 0);

    form->txtedit->setText(QStringLiteral("d"));
    EXPECT_EQ(call("chkvalidtypePACKMAST", form.get(), nullptr), QVariant(true));
    EXPECT_EQ(form->txtedit->text(), u"D");
    form->txtedit->setText(QStringLiteral("x"));
    ui().expectMessage(QStringLiteral("Type can only be (D) - for Department or (S) for Service "));
    EXPECT_EQ(call("chkvalidtypePACKMAST", form.get(), nullptr), QVariant(false));

    // The row needs its type before its code is checked: with D in column 0, "d03" is taken as
    // department D03 and written to the grid in its stored spelling.
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("D")));
    grid->setCurrentCell(0, 1);
    form->txtedit->setText(QStringLiteral("d03"));
    EXPECT_EQ(call("chkICODEPACKMAST", form.get(), nullptr), QVariant(true));
    EXPECT_EQ(grid->item(0, 1)->text(), u"D03");
    EXPECT_EQ(grid->rowCount(), 2) << "an empty row for the next item";
    form->txtedit->setText(QStringLiteral("D02"));
    call("chkICODEPACKMAST", form.get(), nullptr);
    EXPECT_EQ(grid->rowCount(), 2) << "still one empty row";

    grid->setCurrentCell(0, 2);
    // The percentage is typed in the numeric editor, not in txtedit. With the package rate of 500,
    // 10 percent gives 500 * 10 / 100 = 50 in the last column.
    form->gridkvtext->setText(QStringLiteral("10"));
    call("CHKPERCPACKMAST", form.get(), nullptr);
    EXPECT_EQ(grid->item(0, 2)->text(), u"10");
    EXPECT_EQ(grid->item(0, 3)->text(), u"50");

    // A blank rate becomes 0 without a message, while text that is not a number also becomes 0 but
    // is reported first.
    form->txtedit->setText(QStringLiteral("  "));
    call("chkRateGrid", form.get(), nullptr);
    EXPECT_EQ(form->txtedit->text(), u"0");
    form->txtedit->setText(QStringLiteral("abc"));
    ui().expectMessage(QStringLiteral("Please enter a valid numeric value in Rate"));
    call("chkRateGrid", form.get(), nullptr);
    EXPECT_EQ(form->txtedit->text(), u"0");
}

}  // namespace
}  // namespace vitalora::test
