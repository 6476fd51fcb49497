// Finalising discharged bills (listing a range, who may take a mark away, the save of Y and N),
// the concession narration dialog, and the summarised bill form printing through the bill print.

#include "ipd_test_data.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_forms.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Checks three small bill windows against a test database. The fixture seeds one patient and four
// bills that differ in discharge flag, discharge date and stored mark. The finalise test takes
// those rows through listing, toggling and saving; a toggle changes just the row in memory, so the
// table is read back after the save attempts. The window tests press the forms' own buttons, and a
// procedure registered under the print's name records what the summarised form hands over.
class IpdBillFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setLoggedInRole(QStringLiteral("USER"));
        executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name, Sex) values ('P1', 'Ravi', 'M')")));
        const auto bill = [](const char* patno, const char* discharge, int day, const char* finalize) {
            executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, pcode, billno, DISCHARGE, DISDATE, "
                                                    "finalize) values (?, 'I', 'P1', ?, ?, ?, ?)"),
                                     {QString::fromLatin1(patno), QStringLiteral("B") + QString::fromLatin1(patno),
                                      QString::fromLatin1(discharge), QDateTime(QDate(2026, 3, day), QTime(11, 0)),
                                      QString::fromLatin1(finalize)}));
        };
        // For the range 1 to 10 March, IP1 and IP2 qualify. IP3 shares IP2's day but is not
        // discharged, and IP4 is discharged on the 20th, so each of the two misses the listing for
        // one reason.
        bill("IP1", "Y", 5, "Y");
        bill("IP2", "Y", 6, "N");
        bill("IP3", "N", 6, "N");
        bill("IP4", "Y", 20, "N");
    }

    // Reads the stored mark from the table, not from the listed row, so it shows what a save
    // really wrote.
    static QString finalize(const char* patno)
    {
        return lookupField(QStringLiteral("patno"), QString::fromLatin1(patno), QStringLiteral("bills"),
                           QStringLiteral("finalize"))
            .trimmed();
    }
};

TEST_F(IpdBillFormsTest, OnlyAManagerTakesAStoredFinaliseMarkAwayAndTheSaveWritesTheMarks)
{
    QList<FinalizeRow> rows = listFinalizeRows(QDate(2026, 3, 1).startOfDay(), QDate(2026, 3, 10).endOfDay());
    ASSERT_EQ(rows.size(), 2);
    // The test relies on no listing order; after the sort rows[0] is IP1 (stored Y) and rows[1] is
    // IP2 (stored N).
    std::sort(rows.begin(), rows.end(), [](const FinalizeRow& a, const FinalizeRow& b) { return a.patno < b.patno; });
    EXPECT_TRUE(rows[0].marked);
    EXPECT_EQ(rows[0].name.trimmed(), u"Ravi");
    setLoggedInRole(QStringLiteral("USER"));
    EXPECT_EQ(toggleFinalizeMark(rows[0]), u"Sorry you cannot UNMARK FINALIZED BILL");
    EXPECT_TRUE(rows[0].marked);
    EXPECT_TRUE(toggleFinalizeMark(rows[1]).isEmpty());
    EXPECT_TRUE(rows[1].marked);
    EXPECT_TRUE(toggleFinalizeMark(rows[1]).isEmpty()); // a mark set since the listing
    EXPECT_FALSE(rows[1].marked);
    // Marked again so that the save has one change each way to write: IP1 from Y to N and IP2 from
    // N to Y.
    toggleFinalizeMark(rows[1]);
    // The toggle accepts the role in lower case with blanks around it, unlike the save further
    // down.
    setLoggedInRole(QStringLiteral(" manager "));
    EXPECT_TRUE(toggleFinalizeMark(rows[0]).isEmpty());
    const SupportMoneyWrites::Suspended programOnly;   // the mark writes no money: no permit is needed
    // The save asks the menu item's guard itself (MANAGER in any case, not padded): a USER, or a
    // padded role, saves no mark.
    for (const char* role : {"USER", " manager "}) {
        setLoggedInRole(QString::fromLatin1(role));
        EXPECT_THROW(saveFinalizeMarks(rows), Error) << role;
        EXPECT_EQ(finalize("IP1"), u"Y") << role;
        EXPECT_EQ(finalize("IP2"), u"N") << role;
    }
    setLoggedInRole(QStringLiteral("Manager"));
    saveFinalizeMarks(rows);
    EXPECT_EQ(finalize("IP1"), u"N");
    EXPECT_EQ(finalize("IP2"), u"Y");
    // IP4 was never in the list, so the save leaves its mark alone.
    EXPECT_EQ(finalize("IP4"), u"N");
}

TEST_F(IpdBillFormsTest, TheFinaliseFormRefusesAFutureToDateAndSavesNothingBeforeAListing)
{
    FRMFINALIZE form;
    form.show();
    form.cmdsave->click();
    EXPECT_TRUE(form.isVisible());
    // Tomorrow is counted from serverDate(), the date the message speaks of, so the test holds on
    // any day.
    form.todte->setDate(serverDate().date().addDays(1));
    ui().expectMessage(QStringLiteral("To Date cannot be greater than Server Date"));
    form.cmdOK->click();
    EXPECT_FALSE(form.fg1->isVisible());
    form.fromdte->setDate(QDate(2026, 3, 1));
    form.todte->setDate(QDate(2026, 3, 10));
    form.cmdOK->click();
    EXPECT_EQ(form.fg1->rowCount(), 2);
    form.close();
}

TEST_F(IpdBillFormsTest, NarrationAndSummarisedBill)
{
    frmnarrbill narration;
    narration.narr = QStringLiteral("Dr One");
    narration.load();
    narration.Text1->setText(QStringLiteral("Dr Two"));
    // The click neither copies the edited text into narr nor puts the loaded text back.
    narration.Command1->click();
    EXPECT_EQ(narration.Text1->text(), u"Dr Two");
    EXPECT_EQ(narration.narr, u"Dr One");

    // Static, because a lambda without captures can still reach it and it outlives the test if the
    // procedure stays registered.
    static QList<QVariantList> printed;
    mainProcedures().add(QStringLiteral("PrintIpdBill"), [](const QVariantList& args) { printed.append(args); });
    summarisebill form;
    form.btype = QStringLiteral("I");
    form.Text1->setText(QStringLiteral("IP2"));
    // Called directly, since setting the text from code moves no focus. The result is compared
    // trimmed, so padding added to the number does not matter.
    form.Text1_Validate();
    EXPECT_EQ(form.Text1->text().trimmed(), u"IP2");
    form.show();
    form.Command3->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].value(0).toString(), u"IP2");
    EXPECT_TRUE(printed[0].value(1).toBool()); // the report window
    EXPECT_TRUE(printed[0].value(2).toBool()); // summarised
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace vitalora::test
