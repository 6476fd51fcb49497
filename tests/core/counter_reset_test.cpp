// The counter reset window: the two opening questions, the grid of running counters (the ten
// main series, then every other series of COUNTER by its document), the series choice, the
// patient-number length check, and the change of one series with its refusals, the re-issue of a
// number already handed out, and a refused write that changes nothing.

#include "support/test_database.h"

#include "core/counter_reset.h"
#include "core/counter_reset_form.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs the counter window against a COUNTER table of three known rows, so that each grid cell can
// be predicted. The tests answer the window's questions through expected messages, announced
// before the action that raises them, and then check the table itself besides the grid.
class CounterResetTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Any series left in the table would add a row to the grid, and the row numbers used in
        // the tests would no longer fit.
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTER")));
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTERDETAIL")));
        // BIL and PAT belong to the ten main series; XYZ does not, so it has to appear after them
        // under its code.
        for (const auto& [name, value] : {std::pair{"BIL", "B0099"}, {"PAT", "P0005"}, {"XYZ", "9"}})
            executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                     {QString::fromLatin1(name), QString::fromLatin1(value)}));
    }
    static QString counter(const char* name)
    {
        return lookupField(QStringLiteral("NAME"), QString::fromLatin1(name), QStringLiteral("COUNTER"),
                           QStringLiteral("VALUE"));
    }
    // Shows the window and answers both opening questions Yes.
    void open(resetcounters& form)
    {
        ui().expectMessage(QStringLiteral("DO YOU STILL WANT TO OPEN IT"), MsgResult::Yes);
        ui().expectMessage(QStringLiteral("ARE YOU SURE "), MsgResult::Yes);
        form.Form_Load();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

TEST_F(CounterResetTest, DecliningEitherQuestionMarksTheWindowToBeClosed)
{
    for (const bool atFirst : {true, false}) {
        resetcounters form;
        ui().expectMessage(QStringLiteral("ARE YOU AUTHORIZED TO USE THIS SOFTWARE,"),
                           atFirst ? MsgResult::No : MsgResult::Yes);
        // The second question is expected only after a Yes to the first; a No must end the matter
        // there.
        if (!atFirst)
            ui().expectMessage(QStringLiteral("ARE YOU SURE "), MsgResult::No);
        form.Form_Load();
        // Form_Load does not close the window itself. It leaves "N" in xx as the mark and keeps
        // the grid hidden.
        EXPECT_EQ(form.xx, u"N") << atFirst;
        EXPECT_TRUE(form.fg->isHidden()) << atFirst;
    }
}

TEST_F(CounterResetTest, TheGridListsTheTenSeriesThenEveryOtherAndLeavesAMissingOneEmpty)
{
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('ACR', 'AR00007')")));
    resetcounters form;
    open(form);
    EXPECT_EQ(form.xx, u"");
    // One heading row, ten main series and two others make 13.
    ASSERT_EQ(form.fg->rowCount(), 13) << "the ten, then ACR and XYZ";
    EXPECT_EQ(form.fg->item(0, 1)->text(), u"VALUES");
    EXPECT_EQ(form.fg->item(1, 0)->text(), u"IPD BILL NO.");
    EXPECT_EQ(form.fg->item(1, 1)->text(), u"B0099");
    EXPECT_EQ(form.fg->item(7, 1)->text(), u"P0005");
    EXPECT_EQ(form.fg->item(10, 0)->text(), u"Patient Payment No");
    EXPECT_EQ(form.fg->item(10, 1)->text(), u"");
    EXPECT_EQ(form.fg->item(11, 0)->text(), u"ADVANCE BOOKING RECEIPT NO.") << "named by the document it numbers";
    EXPECT_EQ(form.fg->item(11, 1)->text(), u"AR00007");
    EXPECT_EQ(form.fg->item(12, 0)->text(), u"XYZ") << "a series no document draws: its code";
    EXPECT_EQ(form.fg->item(12, 1)->text(), u"9");
    EXPECT_TRUE(form.Frame1->isHidden());

    // A series without a row: "&OK" matches nothing and the cell stays empty.
    form.cmdchange->click();
    // The option at index n belongs to grid row n + 1: index 9 is row 10 here, and index 10 below
    // is row 11.
    form.Option1[9]->click();
    EXPECT_EQ(form.lblentry->text(), u"Patient Payment No.");
    form.Text1->setText(QStringLiteral("N1"));
    ui().expectMessage(QStringLiteral("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER"), MsgResult::Yes);
    form.cmdok->click();
    EXPECT_EQ(form.fg->item(10, 1)->text(), u"");

    // Every other series is set as the ten are, its option shown in the window.
    ASSERT_EQ(form.Option1.size(), 12);
    for (QRadioButton* option : form.Option1) {
        EXPECT_TRUE(option->isVisible()) << option->objectName().toStdString();
        // The option's position is translated to the window's coordinates first, because its own
        // position counts from its parent widget.
        EXPECT_TRUE(form.rect().contains(QRect(option->mapTo(&form, QPoint(0, 0)), option->size())))
            << option->objectName().toStdString() << " lies inside the window";
    }
    EXPECT_LE(form.width(), 1280);
    EXPECT_EQ(form.Option1[10]->text(), u"ADVANCE BOOKING RECEIPT NO.");
    QTest::mouseClick(form.Option1[10], Qt::LeftButton);
    EXPECT_EQ(form.lblentry->text(), u"ADVANCE BOOKING RECEIPT NO.");
    form.Text1->setFocus();
    // Typed keys are added to what the box holds. That the table then holds exactly "AR00012" also
    // shows that the "N1" of the previous change was gone.
    QTest::keyClicks(form.Text1, QStringLiteral("AR00012"));
    ui().expectMessage(QStringLiteral("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER"), MsgResult::Yes);
    QTest::mouseClick(form.cmdok, Qt::LeftButton);
    EXPECT_EQ(counter("ACR"), u"AR00012");
    EXPECT_EQ(form.fg->item(11, 1)->text(), u"AR00012");
    EXPECT_EQ(counter("BIL"), u"B0099") << "the other series as they were";
}

TEST_F(CounterResetTest, APatientNumberLongerThanEightIsRefusedOnLeavingTheBox)
{
    resetcounters form;
    open(form);
    form.cmdchange->click();
    form.Option1[6]->click();
    form.Text1->setFocus();
    // Nine characters, one over the limit; "P0000001" below has eight and lets the focus go. The
    // check runs when the focus leaves the box, so moving to the OK button triggers it and the
    // focus comes back.
    form.Text1->setText(QStringLiteral("P00000001"));
    ui().expectMessage(QStringLiteral("Sorry Patient Number length cannot be greater than 8 "));
    form.cmdok->setFocus();
    EXPECT_TRUE(form.Text1->hasFocus());
    form.Text1->setText(QStringLiteral("P0000001"));
    form.cmdok->setFocus();
    EXPECT_TRUE(form.cmdok->hasFocus());
}

TEST_F(CounterResetTest, OkChangesTheChosenSeriesAfterItsQuestionsAndOffersToReissueAHandedOutNumber)
{
    resetcounters form;
    open(form);
    form.cmdchange->click();   // no option chosen: the bill series

    ui().expectMessage(QStringLiteral("Please Enter Some Changed Nos"));
    form.Text1->setText(QStringLiteral("  "));
    form.cmdok->click();

    form.Text1->setText(QStringLiteral("B0200"));
    ui().expectMessage(QStringLiteral("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER"), MsgResult::No);
    form.cmdok->click();
    EXPECT_EQ(form.Text1->text(), u"");
    EXPECT_EQ(counter("BIL"), u"B0099");

    // The successor of the value entered below, B0200, is B0201, so this reservation raises the
    // question. B0202 is reserved as a control: re-issuing one number must not release the next.
    reserveNumber(dbConnection(), QStringLiteral("BIL"), QStringLiteral("B0201"));
    reserveNumber(dbConnection(), QStringLiteral("BIL"), QStringLiteral("B0202"));
    // The refusal comes first because it must change nothing; the second round then starts from
    // the same counter and the same reservation.
    for (const bool reissue : {false, true}) {
        form.Text1->setText(QStringLiteral(" B0200"));   // the successor comes from the trimmed text
        ui().expectMessage(QStringLiteral("CHANGE THE COUNTER"), MsgResult::Yes);
        ui().expectMessage(QStringLiteral("The new no B0201 which will be generated has already been issued"),
                           reissue ? MsgResult::Yes : MsgResult::No);
        if (!reissue)
            ui().expectMessage(QStringLiteral("Counter not changed. "));
        form.cmdok->click();
        // The value is stored as typed, with its leading blank, although the successor is worked
        // out without it.
        EXPECT_EQ(counter("BIL"), reissue ? u" B0200" : u"B0099") << reissue;
        EXPECT_EQ(isNumberReserved(dbConnection(), QStringLiteral("BIL"), QStringLiteral("B0201")), !reissue)
            << reissue;
    }
    EXPECT_TRUE(isNumberReserved(dbConnection(), QStringLiteral("BIL"), QStringLiteral("B0202")));
    EXPECT_EQ(form.fg->item(1, 1)->text(), u" B0200");
}

TEST_F(CounterResetTest, ARefusedValueKeepsTheSeriesAndTheReservation)
{
    // This is the successor of the value set below. With re-issue allowed, its reservation is
    // deleted before the new value is written, so both steps must be undone together when the
    // write fails.
    reserveNumber(dbConnection(), QStringLiteral("BIL"), QStringLiteral("B0000000001"));
    // Too long for the column: the database refuses the value after the reservation was deleted.
    EXPECT_THROW(resetCounterValue(QStringLiteral("BIL"), QStringLiteral("B0000000000"), true), Error);
    EXPECT_EQ(counter("BIL"), u"B0099");
    EXPECT_TRUE(isNumberReserved(dbConnection(), QStringLiteral("BIL"), QStringLiteral("B0000000001")));
    // Blanks are trimmed and the width is kept while the carry runs through the digits: P0099
    // gives P0100.
    EXPECT_EQ(counterSuccessor(QStringLiteral(" P0099 ")), u"P0100");
}

}  // namespace
}  // namespace vitalora::test
