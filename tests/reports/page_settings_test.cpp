// The header and footer settings of a print code: what loads, what is saved, and when leaving asks.

#include "support/test_database.h"

#include "data/queries.h"
#include "data/sql_fragment.h"
#include "reports/page_settings_form.h"
#include "ui/zev_num.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vitalora::test {
namespace {

// Runs the header and footer settings form against the PAGESET table: each test clears the rows of
// its own print code, sets the form's code and then calls load, which looks the row up by that
// code. Edits go straight into the text boxes, and the outcome is read back from the form or by
// querying PAGESET. Messages the form will show are scripted through ui() before the action that
// raises them, and verifyDone then checks that they were used up.
class PageSettingsTest : public DbTest {};

TEST_F(PageSettingsTest, HeightsOfZeroNegativeOrNullShowZero)
{
    executeQuery(SqlFragment(QStringLiteral("delete from PAGESET where code = 'OB'")));
    // The null headerHT and the -5 footerHT both have to show as 0, while the lmargin of 720 comes
    // through unchanged.
    executeQuery(SqlFragment(QStringLiteral(
        "insert into PAGESET (code, head, foot, headerHT, footerHT, lmargin) values ('OB', 'H', null, -5, null, 720)")));
    frmOPDCARDSET form;
    form.code = QStringLiteral("OB");
    form.load();
    EXPECT_EQ(form.kvTextBox1->text(), u"0");
    EXPECT_EQ(form.kvTextBox2->text(), u"0");
    EXPECT_EQ(form.kvTextBox3->text(), u"720");
    EXPECT_EQ(form.headerText(), u"H");
    EXPECT_TRUE(form.footerText().isEmpty());
    EXPECT_TRUE(form.isSaved()) << "filling the boxes is no change";
}

TEST_F(PageSettingsTest, SavingInsertsTheRowThenUpdatesIt)
{
    executeQuery(SqlFragment(QStringLiteral("delete from PAGESET where code = 'ZZ'")));
    frmOPDCARDSET form;
    form.code = QStringLiteral("ZZ");
    form.load();
    EXPECT_TRUE(form.headerText().isEmpty()) << "no row: the form starts empty";
    form.kvTextBox1->QLineEdit::setText(QStringLiteral("300"));
    ui().expectMessage(QStringLiteral("Data saved"));
    form.savePageSettings();
    // Only the margin changes before the second save, so the 300 from the first must survive it; a
    // count of one row shows that the second save updated instead of inserting again.
    form.kvTextBox3->QLineEdit::setText(QStringLiteral("150"));
    ui().expectMessage(QStringLiteral("Data saved"));
    form.savePageSettings();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAGESET"), SqlFragment(QStringLiteral("code = 'ZZ'"))), 1);
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("ZZ"), QStringLiteral("PAGESET"), QStringLiteral("headerHT")).toDouble(), 300);
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("ZZ"), QStringLiteral("PAGESET"), QStringLiteral("lmargin")).toDouble(), 150);
    ui().verifyDone();
}

TEST_F(PageSettingsTest, LeavingWithAChangeAsksFirstWhetherByExitOrEscape)
{
    struct Case {
        const char* how;
        MsgResult answer;
        bool savedAfter;
    };
    for (const Case& c : {Case{"exit", MsgResult::No, false}, Case{"escape", MsgResult::Yes, true}}) {
        // Clearing the row on each pass makes the count below reflect this pass alone: 0 after No,
        // 1 after Yes.
        executeQuery(SqlFragment(QStringLiteral("delete from PAGESET where code = 'YY'")));
        frmOPDCARDSET form;
        form.code = QStringLiteral("YY");
        form.load();
        form.show();
        form.kvTextBox3->QLineEdit::setText(QStringLiteral("99"));   // the margin alone counts as a change
        ui().expectMessage(QStringLiteral("DO you wish to save data?"), c.answer);
        if (c.savedAfter)
            ui().expectMessage(QStringLiteral("Data saved"));
        if (QString::fromLatin1(c.how) == u"exit") {
            form.Command3->click();
        } else {
            // sendEvent delivers the key before it returns and takes no ownership, so a stack
            // event is enough and visibility can be checked at once.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&form, &escape);
        }
        EXPECT_FALSE(form.isVisible()) << c.how;
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAGESET"), SqlFragment(QStringLiteral("code = 'YY'"))),
                  c.savedAfter ? 1 : 0)
            << c.how;
        ui().verifyDone();
    }

    // The Escape pass left a YY row with a margin of 99, so this load fills the form from stored
    // data, and that must not count as a change.
    frmOPDCARDSET untouched;
    untouched.code = QStringLiteral("YY");
    untouched.load();
    untouched.show();
    untouched.Command3->click();   // nothing changed: no question
    EXPECT_FALSE(untouched.isVisible());
}

}  // namespace
}  // namespace vitalora::test
