// The bill break-up: golden files of a provisional and a final break-up with tax; the balance
// counts the tax and leaves cancelled payments out, as the bill does; a discharge stored as "y";
// the refusal; a payment saved by another process while the break-up prints.

#include "../billing/scripted_form_opener.h"
#include "ipd_bill_test_data.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/transaction.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "ipd/print/ipd_breakup_print.h"

#include <QDir>
#include <QFile>

namespace vitalora::test {
namespace {

// Prints a sample bill from the test database and reads back the file the print writes. SetUp
// registers the printing and its forms before it writes the masters and settings. printed() then
// answers the file name form with a path in the test's home and returns the bytes, which the tests
// compare with a golden file or search for a line. The last test also commits from a child process
// in the middle of a print, through a hook that the print calls.
class BreakupPrintTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        loadTuningCache();
        registerIpdBillForms();
        registerBreakupPrinting();
        writeBillMasters();
        set(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        set(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        set(QStringLiteral("sychkouttm"), QStringLiteral("12"));
    }
    void TearDown() override
    {
        // The hook is reached by reference and outlives the test body, while the last test's
        // lambda refers to a local counter; left set, a later print would count into a variable
        // that is gone.
        afterBreakupChargesRead() = nullptr;
        DbTest::TearDown();
    }

    QString outFile() const { return QDir(home()).filePath(QStringLiteral("breakup.txt")); }

    QByteArray printed(const QString& patno)
    {
        // Without the removal, a print that writes nothing would hand back the bytes of the print
        // before it; with it the result is an empty array.
        QFile::remove(outFile());
        ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), outFile()}});
        mainProcedures().call(QStringLiteral("printBillBreakup"), {patno, QDate(2024, 3, 6), false});
        QFile f(outFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(BreakupPrintTest, ProvisionalAndFinalBreakUpsWithTaxMatchTheirGoldenFiles)
{
    writeSampleBill(false, QStringLiteral("IP0001"));
    writeSampleBill(true, QStringLiteral("IP0002"));
    EXPECT_TRUE(matchesGoldenBytes(printed(QStringLiteral("IP0001")), QStringLiteral("breakup_provisional.txt")));
    EXPECT_TRUE(matchesGoldenBytes(printed(QStringLiteral("IP0002")), QStringLiteral("breakup_final.txt")));
}

TEST_F(BreakupPrintTest, TheBalanceCountsTheTaxAndLeavesCancelledPaymentsOut)
{
    writeSampleBill(true, QStringLiteral("IP0002"));
    // Bill amount 12,300 with its tax of 50 in it; live payments 3,000 (the cancelled 999 left out);
    // credits 800 (BK 500, CR 250, CA 50); refunds 100: the printed bill's balance.
    const QString out = QString::fromLatin1(printed(QStringLiteral("IP0002")));
    EXPECT_FALSE(out.contains(QStringLiteral("R0003/02"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("AMOUNT DEPOSITED     :") + QString(25 - 4, u' ') + QStringLiteral("3000")));
    // 12,300 - 3,000 - 800 + 100 = 8,600. The figure ends a field of 25 characters, so its four
    // digits follow 21 blanks.
    EXPECT_TRUE(out.contains(QStringLiteral("BALANCE     :") + QString(25 - 4, u' ') + QStringLiteral("8600")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("  Against B0001")));
}

TEST_F(BreakupPrintTest, ADischargeStoredInSmallLettersStillShowsTheBillAmount)
{
    writeSampleBill(true, QStringLiteral("IP0002"));
    // The amount is moved away from the sample's 12,300, so the grand total shows that the stored
    // amount was read although the discharge mark is a small letter.
    billSql("update BILLS set discharge = 'y', amt = 11111 where patno = 'IP0002'");
    const QString out = QString::fromLatin1(printed(QStringLiteral("IP0002")));
    EXPECT_TRUE(out.contains(QStringLiteral("GRAND TOTAL     :") + QString(25 - 5, u' ') + QStringLiteral("11111")))
        << out.toStdString();
}

TEST_F(BreakupPrintTest, AnUnknownRegistrationIsRefusedBeforePrinting)
{
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    ui().expectMessage(QStringLiteral(" NOTHING EXISTS"));
    printBillBreakup(QStringLiteral("IP0404"), QDateTime(QDate(2024, 3, 6), QTime(12, 0)), false);
    // No form was opened, so the refusal came before the clerk was asked for a file name.
    EXPECT_TRUE(opener.opened().empty());
}

VITALORA_CHILD(saveBreakupPayment)
{
    openParentTestDatabase();
    // The payment and the paid sum on the bill are committed together, so the printing process
    // can't meet one without the other.
    Transaction save;
    writePayment(QStringLiteral("IP0002"), QStringLiteral("R0777"), "PA", 777, at(5, 9));
    executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = 777 where patno = 'IP0002'")));
    save.commit();
    return 0;
}

TEST_F(BreakupPrintTest, APaymentSavedByAnotherProcessWhilePrintingShowsOnTheNextPrintOnly)
{
    writeSampleBill(true, QStringLiteral("IP0002"));
    const QByteArray before = printed(QStringLiteral("IP0002"));
    int saves = 0;
    afterBreakupChargesRead() = [&saves] {
        // The second print below runs the hook too; without this guard the child would save R0777
        // again and the deposits would no longer come to 3,777.
        if (saves++ > 0)
            return;
        ChildResult r = Child(QStringLiteral("saveBreakupPayment")).wait();
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    };
    // The payment was committed after the charges were read, yet the running print must come out
    // byte for byte as before.
    EXPECT_EQ(printed(QStringLiteral("IP0002")), before);
    const QByteArray after = printed(QStringLiteral("IP0002"));
    EXPECT_TRUE(after.contains("R0777")) << after.constData();
    // The sample's live payments of 3,000 and the new 777.
    EXPECT_TRUE(after.contains("3777")) << after.constData();
}

}  // namespace
}  // namespace vitalora::test
