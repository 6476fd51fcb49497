// The print template editor and its field picker: a token inserted through the picker (plain and
// aligned), the template stored, loaded back and expanded against a record; the store's edge
// cases (empty boxes, numbers, blanks and line breaks kept, a failed save keeping the old row);
// F1, F7, "Export Table"; the picker's categories and tokens; the alignment rule; the menu items.

#include "support/screenshot.h"
#include "support/test_database.h"

#include "core/menu_rules.h"
#include "core/menu_tree.h"
#include "data/queries.h"
#include "data/schema/column_list.h"
#include "data/table_creation.h"
#include "printing/print_template_form.h"
#include "printing/print_templates.h"
#include "printing/printing_forms.h"
#include "printing/template_expansion.h"
#include "printing/template_field_form.h"
#include "printing/template_fields.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the template editor, its field picker and the alignment dialog through their real
// widgets, then checks the text in the boxes, the BILLSETT rows and the expanded lines. The tests
// open an editor by template code; F7 in a text box brings up FRMSET, and a double click there
// puts a token into the box that calltext points to, by way of frmalign if the alignment question
// is answered with Yes. Messages and modal forms must be announced on ui() and modal() before the
// action that brings them up, because their handlers run inside that action.
class PrintTemplateEditorTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the insert below needs the database it sets up.
        DbTest::SetUp();
        registerPrintingForms();
        // This is the record the first test expands the template against. The balance 1234.5 has
        // one decimal and four whole digits, so its printed form 1,234.50 shows both the two
        // decimals and the thousands separator.
        executeQuery(SqlFragment(QStringLiteral("insert into CLIENT (code, name, opbal) values (?, ?, ?)"),
                                 {QStringLiteral("TAVO"), QStringLiteral("Tavo Rinel"), 1234.5}));
    }

    // The caller owns the editor. Storing or leaving only hides it, so its boxes can still be read
    // afterwards, which the first test relies on.
    static std::unique_ptr<frmbillset> openEditor(const QString& code, const QString& name = QStringLiteral("OPD Receipt"))
    {
        auto form = std::make_unique<frmbillset>();
        // Code and name must be set before load(), so that the form comes up with the texts stored
        // under that code and with the name in its title. A code without a row gives empty boxes.
        form->BCODE = code;
        form->bname = name;
        form->load();
        form->show();
        return form;
    }
    // Returns the first row whose cell equals the text exactly, case included, or -1 if there is
    // none. Cells without an item are passed over, because item() returns null for them.
    static int rowOf(const QTableWidget* grid, int column, const QString& text)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, column) && grid->item(r, column)->text() == text)
                return r;
        return -1;
    }
    // In the picker: lists the category and double-clicks the field of that caption.
    void pick(FRMSET* picker, int category, const QString& caption)
    {
        // The category's enumerator is used as the row number in FG1H, so the grid has to list the
        // categories in the order of the enum.
        picker->FG1H->setCurrentCell(category, 0);
        picker->FG1H_DblClick();
        const int row = rowOf(picker->FG2H, 0, caption);
        // A failed ASSERT leaves only pick(), not the calling test: the double click is skipped,
        // and the test goes on with its expected message still unanswered.
        ASSERT_GE(row, 0) << qPrintable(caption);
        // Column 1 holds the token and column 0 the caption searched above.
        picker->FG2H->setCurrentCell(row, 1);
        picker->FG2H_DblClick();
    }
    // Counts the rows rather than loading one, so that a second save that adds a row instead of
    // replacing it shows up as 2, and an editor left without storing as 0.
    static int templateRows(const QString& code)
    {
        return int(countRows(QStringLiteral("*"), QStringLiteral("BILLSETT"), SqlFragment(QStringLiteral("code = ?"), {code})));
    }
};

TEST_F(PrintTemplateEditorTest, AFieldPickedIntoTheHeaderIsStoredLoadedAndExpandedAgainstARecord)
{
    auto form = openEditor(QStringLiteral("ORC"));
    EXPECT_EQ(form->windowTitle(), u"Settings for OPD Receipt");
    EXPECT_TRUE(form->txhead->toPlainText().isEmpty());
    form->txhead->setFocus();
    // Typed key by key, the text leaves the cursor behind "Name: ", where the picker then inserts.
    // setPlainText would put the cursor back at the start, and the token would land before the
    // label.
    QTest::keyClicks(form->txhead, QStringLiteral("Name: "));

    // This handler runs while the key press further down is still being handled. It may capture by
    // reference because the form and this function's locals outlive that key press.
    modal().expectForm(QStringLiteral("FRMSET"), [&](QWidget* widget) {
        auto* picker = static_cast<FRMSET*>(widget);
        EXPECT_EQ(picker->calltext, form->txhead);
        // The double click in pick() asks this question, so the answer has to be queued first. No
        // inserts the token as it is listed.
        ui().expectMessage(QStringLiteral("DO You Want to Align the text"), MsgResult::No);
        pick(picker, CategoryClient, QStringLiteral("name"));
        // Inserted at the box's own cursor, behind the first token; the next token follows
        // directly after "Balance:".
        picker->calltext->insertPlainText(QStringLiteral("\nBalance:"));
        // The second field is aligned: right in 12 characters.
        ui().expectMessage(QStringLiteral("DO You Want to Align the text"), MsgResult::Yes);
        // The dialog comes up inside the second pick(), nested in the picker's handler. Its title
        // shows the token before alignment, with the two-decimal format that the numeric column
        // already brings.
        modal().expectForm(QStringLiteral("frmalign"), [](QWidget* dialog) {
            auto* align = static_cast<frmalign*>(dialog);
            EXPECT_EQ(align->windowTitle(), u"Setting for {[Client.opbal]@'2'|r_myformat}");
            align->kvlen->setText(QStringLiteral("12"));
            align->Option1_1->setChecked(true);
            align->Command1->click();
        });
        pick(picker, CategoryClient, QStringLiteral("opbal"));
        picker->Command1->click();
    });
    // The key press returns only after the whole exchange above has run, so the header can be
    // checked right away.
    QTest::keyClick(form->txhead, Qt::Key_F7);
    modal().verifyDone();
    // Width 12 and the right option put @'12'|r_padr before the closing brace, after the format
    // that is already there. The first token, answered with No, has no such ending.
    EXPECT_EQ(form->txhead->toPlainText(),
              QStringLiteral("Name: {[Client.name]}\nBalance:{[Client.opbal]@'2'|r_myformat@'12'|r_padr}"));
    form->tpgln->setText(QStringLiteral("40"));
    form->Command1->click();
    EXPECT_FALSE(form->isVisible()) << "the editor closes once the template is stored";

    // The second editor reads its texts from the database; the first one, hidden but still alive,
    // supplies the text to compare with.
    auto again = openEditor(QStringLiteral("ORC"));
    EXPECT_EQ(again->txhead->toPlainText(), form->txhead->toPlainText());
    EXPECT_EQ(again->tpgln->text(), u"40");
    // A number box that was never filled in is stored as 0 and shown as "0", not as an empty box.
    EXPECT_EQ(again->txdetlen->text(), u"0");

    const std::optional<PrintTemplate> stored = loadPrintTemplate(QStringLiteral("ORC"));
    ASSERT_TRUE(stored.has_value());
    Recordset client = openRecordset(SqlFragment(QStringLiteral("select * from CLIENT where code = 'TAVO'")));
    DYNFUNC library;
    QStringList printed;
    // The stored text separates its lines with \r\n, unlike the \n of the text box, and is
    // expanded line by line.
    for (const QString& line : stored->deschead.split(QStringLiteral("\r\n")))
        printed.append(expandTemplate(line, &client, library));
    // 1234.5 becomes "1,234.50", which is 8 characters, so a width of 12 puts 4 blanks in front of
    // it.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("Name: Tavo Rinel"), QStringLiteral("Balance:    1,234.50")}));

    saveScreenshot(*again, QStringLiteral("frmbillset"));
}

TEST_F(PrintTemplateEditorTest, TheStoreKeepsTextsExactlyCountsNumbersAndKeepsTheOldRowWhenTheInsertFails)
{
    auto form = openEditor(QStringLiteral("RCP"));
    form->Command1->click();   // nothing typed: empty texts, all numbers 0
    const auto empty = loadPrintTemplate(QStringLiteral("RCP"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->deschead.isEmpty() && empty->descbody.isEmpty() && empty->lastpgfooter.isEmpty());
    EXPECT_EQ(empty->pgln + empty->pgtop + empty->pglft + empty->detlen + empty->lastpgftln, 0);

    // The assignment destroys the closed editor. The new one starts from the row just stored, so
    // the save below has to replace a row and not merely add one.
    form = openEditor(QStringLiteral("RCP"));
    // Leading blanks, trailing blanks and a final line break are what trimming would lose. Each
    // box below gets a text of its own, so two columns swapped on saving or loading would be
    // noticed.
    form->txfoot->setPlainText(QStringLiteral("  lead\ntrail  \n"));
    form->txnxpghead->setPlainText(QStringLiteral("next"));
    form->txother->setPlainText(QStringLiteral("other"));
    form->txpgfoot->setPlainText(QStringLiteral("page"));
    form->lastpgfooter->setPlainText(QStringLiteral("last"));
    form->tpgtop->setText(QStringLiteral("2.5"));
    // Text that is no number is stored as 0 without a message, while 2.5 in the box above keeps
    // its fraction.
    form->tpglft->setText(QStringLiteral("abc"));
    form->lastpgftln->setText(QStringLiteral("7"));
    form->Command1->click();
    // The code has been saved twice by now; one row means that the second save took the place of
    // the first.
    EXPECT_EQ(templateRows(QStringLiteral("RCP")), 1);
    const auto kept = loadPrintTemplate(QStringLiteral("RCP"));
    ASSERT_TRUE(kept.has_value());
    // Each \n typed into the box is stored as \r\n, with the blanks around it untouched. The
    // editor opened below turns the pairs back into single \n.
    EXPECT_EQ(kept->descfoot, u"  lead\r\ntrail  \r\n");
    EXPECT_EQ(QStringList({kept->descnxthead, kept->descOTHER, kept->descnxtfoot, kept->lastpgfooter}),
              QStringList({QStringLiteral("next"), QStringLiteral("other"), QStringLiteral("page"), QStringLiteral("last")}));
    EXPECT_EQ(kept->pgtop, 2.5);
    EXPECT_EQ(kept->pglft, 0);
    EXPECT_EQ(kept->lastpgftln, 7);
    EXPECT_EQ(openEditor(QStringLiteral("RCP"))->txfoot->toPlainText(), u"  lead\ntrail  \n");

    // The database refuses the new row: the message is shown, the old row stays, the editor stays open.
    Connection& c = dbConnection();
    // Both triggers refuse only a header reading 'refused', so the rows stored above are not
    // affected. PostgreSQL needs a separate function for the trigger body; the other dialect takes
    // the condition and the body inline.
    if (testingOnPostgres()) {
        // RETURN NEW lets every other row through. A BEFORE trigger that returned null would drop
        // the insert silently instead of raising an error.
        c.executeUtility(QStringLiteral("CREATE FUNCTION refuse_template() RETURNS trigger AS $$ BEGIN "
                                        "IF NEW.deschead = 'refused' THEN RAISE EXCEPTION 'row refused'; END IF; "
                                        "RETURN NEW; END $$ LANGUAGE plpgsql"));
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_template BEFORE INSERT ON BILLSETT "
                                        "FOR EACH ROW EXECUTE FUNCTION refuse_template()"));
    } else {
        // ABORT takes back only the failing statement and leaves an open transaction open, so a
        // row deleted earlier in the same save returns only if the save itself rolls back.
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_template BEFORE INSERT ON BILLSETT "
                                        "WHEN new.deschead = 'refused' BEGIN SELECT RAISE(ABORT, 'row refused'); END"));
    }
    form = openEditor(QStringLiteral("RCP"));
    form->txhead->setPlainText(QStringLiteral("refused"));
    ui().expectMessage(QString());
    form->Command1->click();
    EXPECT_TRUE(form->isVisible());
    // Read from the database and not from the open editor, whose header still says "refused".
    EXPECT_EQ(loadPrintTemplate(QStringLiteral("RCP"))->descfoot, u"  lead\r\ntrail  \r\n");
}

TEST_F(PrintTemplateEditorTest, HelpKeyF7OnlyInHeaderFooterAndPageFooterAndExportWritesEveryCode)
{
    PrintTemplate bill;
    // A row under a code other than the one the editor has open, which shows later that the export
    // is not limited to the current template.
    bill.code = QStringLiteral("BIL");
    bill.deschead = QStringLiteral("bill head");
    savePrintTemplate(bill);
    auto form = openEditor(QStringLiteral("CRN"), QStringLiteral("Credit Note"));
    // F1 shows whatever hlpstring holds, here with the focus in the body box.
    form->hlpstring = QStringLiteral("Receipt type [5]");
    ui().expectMessage(QStringLiteral("Receipt type [5]"));
    QTest::keyClick(form->txbody, Qt::Key_F1);
    ui().verifyDone();
    // No picker is expected: a form shown now would fail the test.
    for (QPlainTextEdit* text : {form->txbody, form->txother, form->txnxpghead, form->lastpgfooter})
        QTest::keyClick(text, Qt::Key_F7);
    // Hiding the picker ends it without a choice; this case is only about whether F7 brings it up.
    modal().expectForm(QStringLiteral("FRMSET"), [](QWidget* picker) { picker->hide(); });
    QTest::keyClick(form->txpgfoot, Qt::Key_F7);
    modal().verifyDone();

    // This text is never saved. The export must neither store it nor close the editor, which the
    // checks after the click confirm.
    form->txhead->setPlainText(QStringLiteral("not stored"));
    ui().expectMessage(QStringLiteral("Data exported to "));
    form->Command3->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(templateRows(QStringLiteral("CRN")), 0);
    QFile file(QDir(home()).filePath(QStringLiteral("BILLSETT.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text comes from the BIL row although the editor is open on CRN.
    EXPECT_TRUE(file.readAll().contains("bill head"));

    form->Command2->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(templateRows(QStringLiteral("CRN")), 0) << "\"&Back\" stores nothing";
}

TEST_F(PrintTemplateEditorTest, ThePickerListsTokensByCategory)
{
    const QVector<TemplateField> client = templateCategoryFields(CategoryClient);
    // An unknown caption gives an empty TemplateField, so the comparisons below fail with a
    // readable difference.
    auto field = [&client](const QString& name) {
        for (const TemplateField& f : client)
            if (f.caption == name)
                return f;
        return TemplateField{};
    };
    // The third member is the column's type letter: C for text, N for numbers, D for dates. A text
    // column gets a bare token, while number and date columns get a format behind the @.
    EXPECT_EQ(field(QStringLiteral("name")), (TemplateField{QStringLiteral("name"), QStringLiteral("{[Client.name]}"), QStringLiteral("C")}));
    EXPECT_EQ(field(QStringLiteral("opbal")).type, u"N");
    const QVector<TemplateField> lines = templateCategoryFields(CategoryBilltr);
    auto date = std::find_if(lines.begin(), lines.end(), [](const TemplateField& f) { return f.caption == u"Bdate"; });
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(date, lines.end());
    EXPECT_EQ(date->syntax, u"{[Billtr.Bdate]@'dd/MMM/yyyy'|r_mydateformat}");
    EXPECT_EQ(date->type, u"D");

    EXPECT_FALSE(templateCategoryFields(CategoryItem).isEmpty());   // the stock items' master

    // Tables the schema lacks list nothing, without a message.
    EXPECT_TRUE(templateCategoryFields(CategoryBill).isEmpty());
    EXPECT_TRUE(templateCategoryFields(CategoryBillHeads).isEmpty());

    const QVector<TemplateField> statics = templateCategoryFields(CategoryStatic);
    // The size is asserted because the entries below are read by index, counted from 0. A token
    // added in the middle shifts these indexes.
    ASSERT_EQ(statics.size(), 11);
    EXPECT_EQ(statics[0].syntax, u"{'m^invoicecaption'}") << "the invoice heading inserts the invoice caption";
    EXPECT_EQ(statics[1].syntax, u"{'m^staxcaption'}");
    const QVector<TemplateField> detailed = templateCategoryFields(CategoryDetailed);
    // With 58 entries the last index is 57, which is checked below along with two from further up
    // the list.
    ASSERT_EQ(detailed.size(), 58);
    EXPECT_EQ(detailed[2].syntax, u"{'m^staxcat'}");
    EXPECT_EQ(detailed[29].caption, u"ManuFacturer Cess Amt");
    EXPECT_EQ(detailed[57].syntax, u"{'m^SUPQTY'}");

    // In the picker: a table category turns green; an empty token with No empties the selection.
    FRMSET picker;
    QPlainTextEdit text;
    text.setPlainText(QStringLiteral("keep SELECTED"));
    QTextCursor cursor = text.textCursor();
    // "keep " fills positions 0 to 4 and "SELECTED" positions 5 to 12, so anchor 5 and position 13
    // select exactly that word.
    cursor.setPosition(5);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only once it is set back.
    text.setTextCursor(cursor);
    // No F7 opened this picker, so its target box has to be assigned by hand.
    picker.calltext = &text;
    picker.FG1H->setCurrentCell(CategoryBilltr, 0);
    picker.FG1H_DblClick();
    EXPECT_EQ(picker.FG1H->item(CategoryBilltr, 0)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(picker.FG2H->horizontalHeaderItem(1)->text(), u"Syntax");
    // Appends a row with an empty caption and an empty token, which is then the last row of FG2H.
    picker.addFg2Hvalue(QString(), QString());
    picker.FG2H->setCurrentCell(picker.FG2H->rowCount() - 1, 1);
    ui().expectMessage(QStringLiteral("DO You Want to Align the text"), MsgResult::No);
    picker.FG2H_DblClick();
    // The empty token replaces the selection like any other insert, leaving only the five
    // characters before it.
    EXPECT_EQ(text.toPlainText(), u"keep ");
    // Leaving the alignment dialog with "Cancel" inserts the plain token.
    picker.FG1H->setCurrentCell(CategoryStatic, 0);
    picker.FG1H_DblClick();
    picker.FG2H->setCurrentCell(rowOf(picker.FG2H, 0, QStringLiteral("Running Total")), 1);
    ui().expectMessage(QStringLiteral("DO You Want to Align the text"), MsgResult::Yes);
    modal().expectForm(QStringLiteral("frmalign"), [](QWidget* dialog) {
        auto* align = static_cast<frmalign*>(dialog);
        // Width and caption are filled in so that a Cancel that still applied them would show up
        // in the token.
        align->kvlen->setText(QStringLiteral("9"));
        align->Text1->setText(QStringLiteral("Cap"));
        align->Command2->click();
    });
    picker.FG2H_DblClick();
    EXPECT_EQ(text.toPlainText(), u"keep {'m^RUNTOT'}");
    saveScreenshot(picker, QStringLiteral("FRMSET"));
}

TEST_F(PrintTemplateEditorTest, BillHeadsListTwoRowsEachByTheirKind)
{
    // No schema table holds bill heads; a site that has them lists them.
    ensureTable(TableDef::make(QStringLiteral("billhduse"), columnList({"BCODE varchar(10) null", "tc char(2) null"}),
                               {}, true));
    ensureTable(TableDef::make(QStringLiteral("billhdma"), columnList({"code varchar(10) null", "type char(1) null"}),
                               {}, true));
    // In the codes, only "H4" has '4' as its second character, so it alone gets the kind XX and
    // must be missing from the list. " H1 " carries blanks on both sides to test how codes are
    // matched and trimmed.
    for (const char* code : {" H1 ", "H2", "H3", "H4"})
        executeQuery(SqlFragment(QStringLiteral("insert into billhduse (BCODE, tc) values (?, ?)"),
                                 {QString::fromLatin1(code), code[1] == '4' ? QStringLiteral("XX") : QStringLiteral("SA")}));
    // The master keeps its codes as a char column does, without trailing blanks.
    for (const auto& [code, kind] : {std::pair{" H1", "N"}, std::pair{"H2", "D"}})
        executeQuery(SqlFragment(QStringLiteral("insert into billhdma (code, type) values (?, ?)"),
                                 {QString::fromLatin1(code), QString::fromLatin1(kind)}));
    // Rows come in no set order: compare them as sorted lines "caption|syntax|type".
    QStringList heads;
    for (const TemplateField& f : templateCategoryFields(CategoryBillHeads))
        heads.append(f.caption + u'|' + f.syntax + u'|' + f.type);
    heads.sort();
    // Three heads give two rows each. " H1 " finds its master row despite the trailing blank,
    // keeps its blanks in the caption and loses them in the token; as a number it gets the "zero"
    // condition. H3 has no master row and counts as text, with the "blank" condition. The lines
    // stand in sorted order, where '{' comes before '|'.
    const QStringList expected{
        QStringLiteral(" H1 |{[Billhd.H1]@'2'|r_myformat}|N"),
        QStringLiteral("H2|{[Billhd.H2]@'dd/MMM/yyyy'|r_mydateformat}|D"),
        QStringLiteral("H3|{[Billhd.H3]}|C"),
        QStringLiteral("|{Don't print if blank H3}|"),
        QStringLiteral("|{Don't print if zero H1}|"),
        QStringLiteral("||"),   // the date head's second row
    };
    EXPECT_EQ(heads, expected);
}

TEST_F(PrintTemplateEditorTest, AlignmentWrapsEveryBraceOfTheToken)
{
    struct Case {
        const char* token;
        const char* width;
        const char* caption;
        TokenAlignment alignment;
        const char* wrapped;
    };
    // The cases cover the edges of each input. Widths "0" and "x" both become 1, and "7.6" is
    // rounded to 8. A caption of blanks counts as none; a real one is put between && marks right
    // after the opening brace, with a blank before it. A token without braces comes back
    // unchanged, caption and width ignored.
    const Case cases[] = {
        {"{[Bill.amt]@'2'|r_myformat}", "12", "", TokenAlignment::Right, "{[Bill.amt]@'2'|r_myformat@'12'|r_padr}"},
        {"{[Item.name]}", "0", "", TokenAlignment::Left, "{[Item.name]@'1'|r_padl}"},
        {"{[Item.name]}", "x", "   ", TokenAlignment::Center, "{[Item.name]@'1'|r_padc}"},
        {"{[Bill.amt]}", "15", "Amt: ", TokenAlignment::Right, "{ &&Amt: &&[Bill.amt]@'15'|r_padr}"},
        {"no braces", "15", "Amt: ", TokenAlignment::Right, "no braces"},
        {"{'m^RUNTOT'}", "7.6", "", TokenAlignment::Center, "{'m^RUNTOT'@'8'|r_padc}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(alignToken(QString::fromLatin1(c.token), QString::fromLatin1(c.width), QString::fromLatin1(c.caption),
                             c.alignment),
                  QString::fromLatin1(c.wrapped))
            << c.token << " " << c.width;

    // The caption and the width together: the aligned token prints 15 characters, the amount whole.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, amt) values ('OP9', 'O', 75)")));
    Recordset bill = openRecordset(SqlFragment(QStringLiteral("select * from BILLS where Patno = 'OP9'")));
    DYNFUNC library;
    // The caption with its leading blank, " Amt: ", takes 6 of the 15 characters. That leaves 9
    // for "75.00", which is 5 long and so gets 4 blanks in front.
    EXPECT_EQ(expandTemplate(alignToken(QStringLiteral("{[Bills.amt]}"), QStringLiteral("15"), QStringLiteral("Amt: "),
                                        TokenAlignment::Right),
                             &bill, library),
              QStringLiteral(" Amt:     75.00"));
}

TEST_F(PrintTemplateEditorTest, TheMenuOpensTheEditorAndTheCommandHelp)
{
    // Looks the entries up by control name without opening any form, so neither a database row nor
    // an expected form is needed here.
    for (const char* control : {"mnusetbill", "mnureceiptset", "mnurefundset", "mnucrnoteset", "mnuopdrecpt",
                                "mnuprintadmission", "mnuhlpdyn"}) {
        const MenuEntry* entry = findMenuEntry(QString::fromLatin1(control));
        // Must be an ASSERT, because the next line dereferences the entry.
        ASSERT_NE(entry, nullptr) << control;
        EXPECT_TRUE(isCommandBuilt(entry->command)) << control;
    }
}

}  // namespace
}  // namespace vitalora::test
