// The command help (its text, and every example in it that shows a result prints that result),
// the general text macros window (keys, loading, one row per key) and the two value prompts.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "printing/command_help.h"
#include "printing/command_help_form.h"
#include "printing/printing_forms.h"
#include "printing/template_expansion.h"
#include "printing/text_macros.h"
#include "printing/text_macros_form.h"
#include "printing/value_prompt_form.h"
#include "ui/form_runner.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace vitalora::test {
namespace {

class SmallPrintingFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the forms are registered so that openForm can find them by
        // name.
        DbTest::SetUp();
        registerPrintingForms();
    }
    // A macro is stored under two fields: "CTRL-A" is cntrl 'CTRL' with mkey 'A'. The count shows
    // whether a second save added a row or replaced the first.
    static int macroRows(const QString& key)
    {
        return int(countRows(QStringLiteral("*"), QStringLiteral("macrotable"),
                             SqlFragment(QStringLiteral("cntrl = 'CTRL' and mkey = ?"), {key})));
    }
};

TEST_F(SmallPrintingFormsTest, TheHelpListsItsEntriesAndEveryExampleWithAResultPrintsIt)
{
    const QStringList& entries = commandHelpEntries();
    ASSERT_EQ(entries.size(), 39);
    const QString text = commandHelpText();
    EXPECT_TRUE(text.startsWith(entries[0] + QStringLiteral("\r\n\r\n")));
    // Entries 33 and 34 belong together and are parted by a single line break, unlike the others.
    EXPECT_TRUE(text.contains(entries[33] + QStringLiteral("\r\n") + entries[34] + QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(text.endsWith(entries[38] + QStringLiteral("\r\n\r\n")));
    // Each of the 39 entries ends in a blank line except entry 33, which leaves 38.
    EXPECT_EQ(text.count(QStringLiteral("\r\n\r\n")), 38);

    // "r_xxx EG <expression> returns [<result>]" or "returns <number>": the expression, in braces,
    // prints the result.
    static const QRegularExpression example(QStringLiteral(R"(^r_\w+ EG (.+?)\s+(?:returns|prints the argumant)\s+\[(.*)\]\s*$)"));
    // For entries that give their result as a bare number, with no brackets; tried only when the
    // first pattern fails.
    static const QRegularExpression number(QStringLiteral(R"(^r_\w+ EG (.+?)\s+returns\s+(-?[\d,.]+)\s*$)"));
    int checked = 0;
    DYNFUNC library;
    app().thousandsGrouping = false;   // setting sycurrcomm Y, as the examples are written
    for (const QString& entry : entries) {
        auto m = example.match(entry);
        if (!m.hasMatch())
            m = number.match(entry);
        // Passed over: expressions that name a field, as no recordset is given here, and the three
        // functions whose result depends on the settings or the database.
        if (!m.hasMatch() || m.captured(1).contains(u'[') || entry.startsWith(QStringLiteral("r_gettunval")) ||
            entry.startsWith(QStringLiteral("r_database")) || entry.startsWith(QStringLiteral("r_query")))
            continue;
        EXPECT_EQ(expandTemplate(QLatin1Char('{') + m.captured(1) + QLatin1Char('}'), nullptr, library).toStdString(),
                  m.captured(2).toStdString())
            << qPrintable(entry);
        ++checked;
    }
    // A fixed count, so that a changed help text or pattern cannot quietly leave examples
    // unchecked. Adjust it when an example is added or removed.
    EXPECT_EQ(checked, 18);

    frmhlpcommand form;
    EXPECT_EQ(form.windowTitle(), u"Commands that can be used in Settins");
    // The text box hands back \n for each line end, so the expected text is converted in a copy.
    EXPECT_EQ(form.Text1->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    form.show();
    form.Command1->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(SmallPrintingFormsTest, AMacroKeyIsLoadedWhenTheListIsLeftAndSavedAsOneRow)
{
    // 35 is the digits 1 to 9 plus the 26 letters; only the two ends of the list are checked by
    // name.
    EXPECT_EQ(macroKeyNames().size(), 35);
    EXPECT_EQ(macroKeyNames().first(), u"CTRL-1");
    EXPECT_EQ(macroKeyNames().last(), u"CTRL-Z");

    frmgenmac form;
    form.show();
    EXPECT_EQ(form.Combo->currentText(), u"CTRL-1");
    // isVisibleTo asks for the box's own state relative to the form. The text stays hidden until a
    // key has been chosen and the list left.
    EXPECT_FALSE(form.Text1->isVisibleTo(&form));
    form.Combo->setCurrentText(QStringLiteral("CTRL-A"));
    // Called directly, as setting the combo's text in code moves no focus.
    form.Combo_LostFocus();
    EXPECT_TRUE(form.Text1->isVisibleTo(&form));
    EXPECT_TRUE(form.Text1->toPlainText().isEmpty());

    form.Text1->setPlainText(QStringLiteral("first"));
    // Saved twice under one key: the second save must replace the first text, leaving one row.
    form.savecomm->click();
    form.Text1->setPlainText(QStringLiteral("Take two tablets\nafter food"));
    form.savecomm->click();
    EXPECT_EQ(macroRows(QStringLiteral("A")), 1);
    // The stored text has \r\n line ends though the editor works with \n; loading it into the
    // editor below turns them back.
    EXPECT_EQ(loadMacroText({QStringLiteral("CTRL"), QStringLiteral("A")}), u"Take two tablets\r\nafter food");

    // Another key shows its own (empty) text; coming back shows the stored one.
    form.Combo->setCurrentText(QStringLiteral("CTRL-B"));
    form.Combo_LostFocus();
    // If the box were not emptied for a key without a macro, the text of CTRL-A could be saved
    // under CTRL-B.
    EXPECT_TRUE(form.Text1->toPlainText().isEmpty());
    form.Combo->setCurrentText(QStringLiteral("CTRL-A"));
    form.Combo_LostFocus();
    EXPECT_EQ(form.Text1->toPlainText(), u"Take two tablets\nafter food");
    form.exitcomm->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(SmallPrintingFormsTest, ValuePromptsAnswerThroughTheirMembers)
{
    // Gives chkfldqry a row to find, so that Text1_Validate accepts TAX5.
    executeQuery(SqlFragment(QStringLiteral("insert into CLIENT (code, name) values ('TAX5', 'Five percent')")));
    // Handed to the form before it is shown. The checks below fix where they go: prvvalue to
    // Text1, prvvfit to Combo1, formcap to both the window title and Label1.
    const QVariantMap members{{QStringLiteral("prvvalue"), QStringLiteral("TAX5")},
                              {QStringLiteral("prvvfit"), QStringLiteral("N")},
                              {QStringLiteral("tablename"), QStringLiteral("CLIENT")},
                              {QStringLiteral("chkfldqry"), QStringLiteral("select code, name from CLIENT")},
                              {QStringLiteral("formcap"), QStringLiteral("Tax Category")},
                              {QStringLiteral("codefld"), QStringLiteral("code")}};
    // Queued first, because openForm does not return until the modal form is closed; the lambda
    // acts while it is open.
    modal().expectForm(QStringLiteral("FRMVFIT"), [](QWidget* widget) {
        auto* form = static_cast<FRMVFIT*>(widget);
        EXPECT_EQ(form->windowTitle(), u"Tax Category");
        EXPECT_EQ(form->Label1->text(), u"Tax Category");
        EXPECT_EQ(form->Text1->text(), u"TAX5");
        EXPECT_EQ(form->Combo1->currentText(), u"N");
        form->Text1_Validate();   // a stored code stands
        EXPECT_EQ(form->Text1->text(), u"TAX5");
        form->cmdOK->click();
    });
    QVariantMap answer = openForm(QStringLiteral("FRMVFIT"), members, true);
    // Despite its name, quit is true when the prompt was ended with OK and false when it was
    // cancelled. Callers must test it before using the other members.
    EXPECT_TRUE(answer.value(QStringLiteral("quit")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("Text1")).toString(), u"TAX5");
    EXPECT_EQ(answer.value(QStringLiteral("Combo1")).toString(), u"N");

    modal().expectForm(QStringLiteral("frmstax"), [](QWidget* widget) {
        auto* form = static_cast<frmstax*>(widget);
        QTest::keyClick(form->Text1, Qt::Key_Tab);   // Tab ends the prompt as "&Cancel" does
    });
    answer = openForm(QStringLiteral("frmstax"), members, true);
    EXPECT_FALSE(answer.value(QStringLiteral("quit")).toBool());
}

}  // namespace
}  // namespace vitalora::test
