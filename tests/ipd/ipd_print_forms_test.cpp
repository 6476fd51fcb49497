// The windows that print slips and the bill break-up: the buttons hand the typed number and the
// date to their print routine; the patient's name as the break-up window shows it.

#include "../billing/scripted_form_opener.h"
#include "ipd_bill_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "ipd/print/ipd_print_forms.h"
#include "ipd/print/ipd_slips_print.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

// Each test starts from a fresh bill for IP0002, the number typed into the windows. A test fills a
// window's fields and clicks its print button through printedBy, then checks the text that reached
// the file.
class IpdPrintFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        loadTuningCache();
        registerIpdBillForms();
        writeBillMasters();
        writeSampleBill(true, QStringLiteral("IP0002"));
    }
    QString outFile() const { return QDir(home()).filePath(QStringLiteral("form.txt")); }
    QByteArray printedBy(QPushButton* button)
    {
        // A file left by an earlier click would pass for this one's output, so it goes first. The
        // scripted opener answers the file name form with outFile(). A button that prints nothing
        // gives an empty array, which fails the contains checks.
        QFile::remove(outFile());
        ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), outFile()}});
        button->click();
        QFile f(outFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IpdPrintFormsTest, TheBreakUpWindowPrintsTheRegistrationAsOnItsDate)
{
    frmbillbreakup form;
    form.Text1->setText(QStringLiteral("IP0002"));
    form.kvdate1->setDate(QDate(2024, 3, 6));
    const QByteArray out = printedBy(form.prncomm);
    EXPECT_TRUE(out.contains("F I N A L   B I L L   B R E A K   U P")) << out.constData();
    EXPECT_TRUE(out.contains("IP0002"));
}

TEST_F(IpdPrintFormsTest, TheNameIsShownWithACapitalFirstLetterOnly)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Only the leading blank and the first letter change: "rAVI" becomes "RAVI", not "Ravi",
    // because the later letters stay as typed. Empty input gives an empty name.
    for (const Case& c : {Case{" abc def", "Abc def"}, Case{"", ""}, Case{"rAVI", "RAVI"}})
        EXPECT_EQ(frmbillbreakup::mycase(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
}

TEST_F(IpdPrintFormsTest, TheSlipWindowsHandTheTypedNumberToTheirRoutine)
{
    // The last member is the routine that the print button runs.
    registrationSlipForm consent({"cform", "Consent Form...", "Consent Form", "Registratiion No:", "prev", "Pre&view", "dosp",
                                  "Dos&Print", "I", printConsentForm});
    consent.regno->setText(QStringLiteral("IP0002"));
    EXPECT_TRUE(printedBy(consent.printButton).contains("Consent Form"));
    consent.regno->setText(QString());
    ui().expectMessage(QStringLiteral("Unable to print the report"));
    // This opener expects no form, so an empty opened() shows that the empty number is refused
    // before a file name is asked for.
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    consent.printButton->click();
    EXPECT_TRUE(opener.opened().empty());
}

}  // namespace
}  // namespace vitalora::test
