// The consultant mapping with the OPD system: every consultant shown with their mapped OPD code, a
// consultant added in the empty row by code, a row emptied with F6, and the table rewritten on
// close with one row per consultant.

#include "../core/refusing_trigger.h"
#include "ipd_test_data.h"

#include "data/queries.h"
#include "ipd/admission/consultant_mapping_form.h"

#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Checks the consultant mapping twice: once through the form, edited like a clerk and written by
// closing it, and once by calling the save directly. Both tests seed OPDCONSMAP with plain SQL and
// judge the result by reading that table back, not by what the grid shows.
class ConsultantMappingTest : public IpdTest {
protected:
    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }
    static QString mapped(const char* code)
    {
        return lookupField(QStringLiteral("ipdcode"), QString::fromLatin1(code), QStringLiteral("OPDCONSMAP"),
                           QStringLiteral("opdcode"));
    }
    // mapped() yields a single code even when a consultant has several rows, so only this count
    // reveals a leftover duplicate.
    static int rows() { return int(countRows(QStringLiteral("*"), QStringLiteral("OPDCONSMAP"))); }
};

TEST_F(ConsultantMappingTest, TheClerkMapsConsultantsAndClosingRewritesTheTable)
{
    run("insert into CONSMAST (code, Name) values ('C2', 'Dr Two')");
    run("insert into CONSMAST (code, Name) values ('C3', 'Dr Three')");
    run("insert into OPDCONSMAP (opdcode, ipdcode) values (11, 'C1')");
    run("insert into OPDCONSMAP (opdcode, ipdcode) values (12, 'C1')");   // a second row of one consultant
    run("insert into OPDCONSMAP (opdcode, ipdcode) values (20, 'C2')");

    frmopdipd form;
    form.fillfg();
    form.show();
    ASSERT_EQ(form.fg1->rowCount(), 4) << "three consultants by name and one empty row";
    // Rows are sorted by name, not code: Dr One (C1), Dr Three (C3), Dr Two (C2). The edits below
    // therefore give C3 the code 30 and C2 the text abc.
    EXPECT_EQ(form.fg1->item(0, 1)->text(), u"Dr One");
    EXPECT_EQ(form.fg1->item(0, 2)->text(), u"11") << "the first mapped code";
    EXPECT_EQ(form.fg1->item(1, 2)->text(), u"") << "Dr Three has none";
    EXPECT_FALSE(form.fg1->item(0, 0)->flags() & Qt::ItemIsEditable);

    form.fg1->item(1, 2)->setText(QStringLiteral("30"));
    form.fg1->item(2, 2)->setText(QStringLiteral("abc"));
    form.fg1->setCurrentCell(0, 0);
    // The answer is queued before the key press because F6 asks its question while the key is
    // being handled.
    ui().expectMessage(QStringLiteral("Do you want to delete this Row"), MsgResult::Yes);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    EXPECT_EQ(form.fg1->item(0, 0)->text(), u"");
    form.fg1->item(3, 0)->setText(QStringLiteral("C1"));
    EXPECT_EQ(form.fg1->item(3, 1)->text(), u"Dr One") << "a code on file is taken with its name";
    EXPECT_EQ(form.fg1->rowCount(), 5) << "an empty row follows";
    form.fg1->item(3, 2)->setText(QStringLiteral("15"));

    form.close();
    // C1 comes from row 3, C3 and C2 from rows 1 and 2; the emptied row 0 adds nothing, and both
    // seeded C1 rows are gone.
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(toNumber(mapped("C1")), 15);
    EXPECT_EQ(toNumber(mapped("C3")), 30);
    EXPECT_EQ(toNumber(mapped("C2")), 0) << "a code that is no number is written as 0";
}

TEST_F(ConsultantMappingTest, ASaveKeepsOneRowPerConsultantAndAFailureChangesNothing)
{
    run("insert into OPDCONSMAP (opdcode, ipdcode) values (11, 'C1')");
    // The entry without a consultant code is skipped and the two for C1 become one row.
    saveConsultantMappings({{"C1", "", "5"}, {"", "", "7"}, {"C1", "", "9"}});
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(toNumber(mapped("C1")), 9) << "the later row of a consultant wins";

    refuseRowsWhere(QStringLiteral("OPDCONSMAP"), QStringLiteral("ipdcode"), QStringLiteral("C3"));
    EXPECT_ANY_THROW(saveConsultantMappings({{"C2", "", "4"}, {"C3", "", "5"}}));
    EXPECT_EQ(rows(), 1) << "the rewrite is one transaction";
    // C1 is not in the refused list, so a completed rewrite would have removed it.
    EXPECT_EQ(toNumber(mapped("C1")), 9);
}

} // namespace
} // namespace vitalora::test
