// The detailed and summarised bill: golden files of each (every service line with its own
// department; departments summed); the concession lines; the refusals, which print nothing.

#include "../billing/scripted_form_opener.h"
#include "ipd_bill_test_data.h"
#include "printed_text.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "ipd/print/ipd_detailed_bill_print.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace vitalora::test {
namespace {

// Prints one discharged sample bill, IP0002, in two layouts through the procedures registered by
// name. SetUp completes the sample with a disease, a concession percentage and a paid sum, and
// puts the print settings into the cache after loading it, so a test can alter one stored field or
// drop one setting and print again. Output is read back as bytes from a file in the test's home,
// while a refusal is seen by its message and by no form having been opened.
class DetailedBillPrintTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        loadTuningCache();
        registerIpdBillForms();
        registerDetailedBillPrinting();
        app().currentUser = QStringLiteral("DESK1");
        writeBillMasters();
        writeSampleBill(true, QStringLiteral("IP0002"));
        billSql("insert into DISEASE (code, name) values ('D1', 'Inguinal hernia')");
        billSql("update BILLS set disease = 'D1', consp = 1.2, paid = 3000 where patno = 'IP0002'");
        set(QStringLiteral("syprinhead"), QStringLiteral(" n "));
        set(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        set(QStringLiteral("sycurrcomm"), QStringLiteral("Y"));
    }

    QString outFile() const { return QDir(home()).filePath(QStringLiteral("detailed.txt")); }

    // Goes through the registered name rather than the C++ function, so the registration made in
    // SetUp is tested as well.
    QByteArray printed(const char* routine, const QString& patno) { return printedByName(routine, {patno, false}, outFile()); }
};

TEST_F(DetailedBillPrintTest, DetailedAndSummarisedBillsMatchTheirGoldenFiles)
{
    const QByteArray detailed = printed("printDetailedBill", QStringLiteral("IP0002"));
    EXPECT_TRUE(matchesGoldenBytes(detailed, QStringLiteral("detailed_bill.txt")));
    // Each service line shows its own department.
    EXPECT_TRUE(detailed.contains("Laboratory               Blood Count")) << detailed.constData();
    EXPECT_TRUE(detailed.contains("Pharmacy                 Paracetamol")) << detailed.constData();
    EXPECT_TRUE(detailed.contains("Concession @")) << detailed.constData();
    EXPECT_TRUE(matchesGoldenBytes(printed("printSummarisedBill", QStringLiteral("IP0002")), QStringLiteral("summarised_bill.txt")));
}

TEST_F(DetailedBillPrintTest, WithoutAConcessionTheDetailedBillPrintsOneTotalLine)
{
    // The percentage of 1.2 from SetUp stays on the bill; clearing the amount alone must be enough
    // to drop the concession and net lines.
    billSql("update BILLS set consa = 0 where patno = 'IP0002'");
    const QString out = QString::fromLatin1(printed("printDetailedBill", QStringLiteral("IP0002")));
    EXPECT_FALSE(out.contains(QStringLiteral("Concession @")));
    EXPECT_FALSE(out.contains(QStringLiteral("Net Payable")));
    EXPECT_TRUE(out.contains(QStringLiteral("Total    :"))) << out.toStdString();
}

TEST_F(DetailedBillPrintTest, RefusalsComeBeforeAnyPrinting)
{
    // A bill row with no service lines written for it and another type than an admission; both
    // routines refuse it, each in its own words.
    billSql("insert into BILLS (Patno, typ, Pcode) values ('OP0001', 'G', 'P0001')");
    struct Case {
        const char* routine;
        const char* patno;
        const char* message;
    };
    for (const Case& c : {Case{"printDetailedBill", "OP0001", "Error while printing bill, pls try again"},
                          Case{"printSummarisedBill", "OP0001", "Sorry you havnot entered any services availed"}}) {
        // Installed again for each case, so the check on opened forms belongs to this routine
        // alone.
        ScriptedFormOpener& opener = ScriptedFormOpener::install();
        ui().expectMessage(QString::fromLatin1(c.message));
        mainProcedures().call(QString::fromLatin1(c.routine), {QString::fromLatin1(c.patno), false});
        EXPECT_TRUE(opener.opened().empty()) << c.routine;
    }
    // Taken out of the cache only, and last in the test because it isn't put back here; SetUp
    // loads the cache and sets it again for the next test. The bill asked for is the good one, so
    // the missing setting is the sole reason to refuse.
    app().tuningCache.remove(QStringLiteral("syprinhead"));
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    ui().expectMessage(QStringLiteral("The setting syprinhead is missing"));
    printDetailedBill(QStringLiteral("IP0002"), false);
    EXPECT_TRUE(opener.opened().empty());
}

}  // namespace
}  // namespace vitalora::test
