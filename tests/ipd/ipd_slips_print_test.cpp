// The discharge slip, consent form and OPD slip: golden files of each; the patient code and the
// diagnosis on the discharge slip; the summary cut into pieces; the refusals, which print nothing.

#include "../billing/scripted_form_opener.h"
#include "ipd_bill_test_data.h"
#include "printed_text.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "ipd/print/ipd_slips_print.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace vitalora::test {
namespace {

class SlipPrintTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        loadTuningCache();
        registerIpdBillForms();
        registerSlipPrinting();
        // A margin wider than the start-up's: the summary's pieces are as wide as the line it leaves.
        app().pageLeft = 5;
        writeBillMasters();
        writeSampleBill(true, QStringLiteral("IP0002"));
        billSql("insert into DISEASE (code, name) values ('D1', 'Inguinal hernia')");
        billSql("update BILLS set disease = 'D1', wtdis = '61 kg', discussion = 'Mesh repair', summary = ? "
                "where patno = 'IP0002'",
                {QStringLiteral("Recovered well. ").repeated(9)});
        billSql("insert into BILLS (Patno, typ, Pcode, rectno, cons) values ('OP0001', 'O', 'P0001', 'OR0042', 'C1')");
    }

    QString outFile() const { return QDir(home()).filePath(QStringLiteral("slip.txt")); }

    QByteArray printed(const char* routine, const QString& patno) { return printedByName(routine, {patno, false}, outFile()); }
};

TEST_F(SlipPrintTest, TheThreeSlipsMatchTheirGoldenFiles)
{
    const QByteArray discharge = printed("printDischargeSlip", QStringLiteral("IP0002"));
    EXPECT_TRUE(matchesGoldenBytes(discharge, QStringLiteral("discharge_slip.txt")));
    EXPECT_TRUE(discharge.contains("PatCode :P0001")) << discharge.constData();
    EXPECT_TRUE(discharge.contains("Dignosis :Inguinal hernia")) << discharge.constData();
    EXPECT_TRUE(matchesGoldenBytes(printed("printConsentForm", QStringLiteral("IP0002")), QStringLiteral("consent_form.txt")));
    EXPECT_TRUE(matchesGoldenBytes(printed("printOpdSlip", QStringLiteral("OP0001")), QStringLiteral("opd_slip.txt")));
}

TEST_F(SlipPrintTest, TheSummaryIsCutIntoPiecesAsWideAsTheLineLeaves)
{
    // 144 characters at 70 a piece: three pieces; 140 characters: two and an empty one.
    for (int length : {144, 140}) {
        billSql("update BILLS set summary = ? where patno = 'IP0002'", {QString(length, u'x')});
        const QString out = QString::fromLatin1(printed("printDischargeSlip", QStringLiteral("IP0002")));
        const QStringList lines = out.split(QStringLiteral("\r\n"));
        const int at = int(lines.indexOf(QStringLiteral("Summary")));
        ASSERT_GE(at, 0) << out.toStdString();
        EXPECT_EQ(lines.value(at + 1), QString(70, u'x'));
        EXPECT_EQ(lines.value(at + 2), QString(70, u'x'));
        EXPECT_EQ(lines.value(at + 3), QString(length - 140, u'x'));
    }
}

TEST_F(SlipPrintTest, ARegistrationWithoutItsRowsIsRefusedBeforePrinting)
{
    struct Case {
        const char* routine;
        const char* patno;
    };
    // No bill; no bill line for the consent form; no patient for the OPD slip.
    billSql("insert into BILLS (Patno, typ, Pcode, cons) values ('IP0003', 'I', 'P0001', 'C1')");
    billSql("insert into BILLS (Patno, typ, Pcode) values ('OP0404', 'O', 'NOBODY')");
    for (const Case& c : {Case{"printDischargeSlip", "IP0404"}, Case{"printConsentForm", "IP0003"},
                          Case{"printOpdSlip", "OP0404"}}) {
        ScriptedFormOpener& opener = ScriptedFormOpener::install();
        ui().expectMessage(QStringLiteral("Unable to print the report"));
        mainProcedures().call(QString::fromLatin1(c.routine), {QString::fromLatin1(c.patno), false});
        EXPECT_TRUE(opener.opened().empty()) << c.routine;
    }
}

}  // namespace
}  // namespace vitalora::test
