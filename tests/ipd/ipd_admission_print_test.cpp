// The admission form: golden files of the fixed layout and of the 'ACF' template layout (the
// latter for an admission with no bill lines yet); the guardian label; the refusals, which print
// nothing; the Windows admission form; data in the foot text printed as it stands.

#include "../billing/scripted_form_opener.h"
#include "ipd_bill_test_data.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "ipd/print/ipd_admission_print.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "printing/print_templates.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vitalora::test {
namespace {

// Fixture with two admissions of one patient, P0001: IP0001 from the sample bill with its lines,
// and IP0003 with none. The tests begin with text printing (syswinprint 2) in the fixed layout
// (syadmform 2). No ACF template is saved here, so a test that wants a printout has to call
// saveAcf first.
class AdmissionPrintTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        loadTuningCache();
        registerIpdBillForms();
        registerAdmissionFormPrinting();
        writeBillMasters();
        writeSampleBill(false, QStringLiteral("IP0001"));
        // C9 and NOPANEL are codes given only here, the mlcno is blank and the source is in small
        // letters, so the form is also tried on a sparse and uneven row.
        billSql("insert into BILLS (Patno, typ, Pcode, admission, cons, consinch, panel, mlcno, source, casetype, username) "
                "values ('IP0003', 'I', 'P0001', ?, 'C9', 'C1', 'NOPANEL', '  ', 'walkin', 'GEN', 'DESK1')",
                {at(7, 8, 5)});
        set(QStringLiteral("syswinprint"), QStringLiteral("2"));
        set(QStringLiteral("syadmform"), QStringLiteral("2"));
        set(QStringLiteral("gaurdaas"), QStringLiteral("Relative"));
        set(QStringLiteral("systime"), QStringLiteral("1"));
        set(QStringLiteral("sysoperator"), QStringLiteral("1"));
        set(QStringLiteral("sysrundate"), QStringLiteral("1"));
    }

    QString outFile() const { return QDir(home()).filePath(QStringLiteral("admission.txt")); }

    // Prints one admission to a file and returns its bytes with the run date masked, or nothing if
    // no file was made. The old file is removed first so that a failed run can't return the
    // previous printout. The scripted opener answers the question for the file name. Going through
    // Latin-1 and back keeps each byte, as the golden comparison is made on bytes.
    QByteArray printed(const QString& patno)
    {
        QFile::remove(outFile());
        ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), outFile()}});
        mainProcedures().call(QStringLiteral("printAdmissionForm"), {patno, QStringLiteral("False")});
        QFile f(outFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression run(QStringLiteral("Run Date: \\d\\d/\\w{3}/\\d{4} \\d\\d:\\d\\d"));
        return QString::fromLatin1(f.readAll()).replace(run, QStringLiteral("Run Date: <now>")).toLatin1();
    }

    // The opener is installed with no form expected, so an empty list shows that the refusal came
    // before the file name was even asked for.
    void expectRefused(const QString& patno, const QString& message)
    {
        QFile::remove(outFile());
        ScriptedFormOpener& opener = ScriptedFormOpener::install();
        ui().expectMessage(message);
        printAdmissionForm(patno, false);
        EXPECT_TRUE(opener.opened().empty()) << message.toStdString();
        EXPECT_FALSE(QFile::exists(outFile())) << message.toStdString();
    }
};

// Saves the heading and foot under the code ACF. Empty texts still count as a saved template,
// which is enough for the form to print.
void saveAcf(const QString& head, const QString& foot)
{
    PrintTemplate tpl;
    tpl.code = QStringLiteral("ACF");
    tpl.deschead = head;
    tpl.descfoot = foot;
    savePrintTemplate(tpl);
}

TEST_F(AdmissionPrintTest, TheFixedLayoutMatchesItsGoldenFile)
{
    saveAcf(QStringLiteral("City Hospital\r\nAdmission of {[BILLS.patno]}"), QStringLiteral("Wishing {[PATIENT.name]} well"));
    EXPECT_TRUE(matchesGoldenBytes(printed(QStringLiteral("IP0001")), QStringLiteral("admission_fixed.txt")));
}

TEST_F(AdmissionPrintTest, TheTemplateLayoutPrintsAnAdmissionWithNoLinesYet)
{
    set(QStringLiteral("syadmform"), QStringLiteral("1"));
    // Fields in {[ ]} take a column of the row, those with r_getval a named value. For IP0003
    // there is no first room to find, and the form has to print all the same.
    saveAcf(QStringLiteral("ADMISSION {[BILLS.patno]} of {[PATIENT.name]}\r\n"
                           "Room {'FIRSTROOMCODE'|r_getval}/{'RTYPE'|r_getval} in charge {'CONSINCH'|r_getval} "
                           "referred by {'REFBY'|r_getval}"),
            QString());
    EXPECT_TRUE(matchesGoldenBytes(printed(QStringLiteral("IP0003")), QStringLiteral("admission_template_no_lines.txt")));
    // With lines the first room is named.
    EXPECT_TRUE(printed(QStringLiteral("IP0001")).contains("Room R101/General ward in charge Anil Mehta"));
}

TEST_F(AdmissionPrintTest, TheGuardianLabelFollowsThePatientsPrefix)
{
    saveAcf(QString(), QString());
    struct Case {
        const char* fpre;
        const char* label;
    };
    billSql("insert into prefixgardianname (code, heading) values ('C/O', 'Care of')");
    // Each prefix is written to P0001, the patient of the printed IP0003. The unknown X falls back
    // to Relative, the gaurdaas setting of the fixture.
    for (const Case& c : {Case{" w/o ", "Husband Name:"}, Case{"D/O", "Father Name:"}, Case{"C/O", "Care of:"},
                          Case{"X", "Relative:"}}) {
        billSql("update PATIENT set fpre = ? where code = 'P0001'", {QString::fromLatin1(c.fpre)});
        const QByteArray out = printed(QStringLiteral("IP0003"));
        EXPECT_TRUE(out.contains(c.label)) << c.fpre;
    }
}

TEST_F(AdmissionPrintTest, DataInTheFootTextPrintsAsItStands)
{
    saveAcf(QString(), QStringLiteral("Patient {[PATIENT.name]}"));
    // The patient's name now looks like a field itself. It must be filled in once and not read
    // again, or the foot would say "Patient IP0003".
    billSql("update PATIENT set name = '{[BILLS.patno]}' where code = 'P0001'");
    const QByteArray out = printed(QStringLiteral("IP0003"));
    EXPECT_TRUE(out.contains("Patient {[BILLS.patno]}")) << out.constData();
}

TEST_F(AdmissionPrintTest, RefusalsComeBeforeAnyPrinting)
{
    // Both layouts must refuse alike. IP0009 has no bill; IP0003 has one, but this test saves no
    // ACF template, so the second message appears.
    for (const char* layout : {"1", "2"}) {
        set(QStringLiteral("syadmform"), QString::fromLatin1(layout));
        expectRefused(QStringLiteral("IP0009"), QStringLiteral("No records for ipdno IP0009"));
        expectRefused(QStringLiteral("IP0003"),
                      QStringLiteral("Please set the printing for Admission form from utils->setting->Admission Form"));
    }
}

TEST_F(AdmissionPrintTest, TheWindowsSettingOpensTheWindowsAdmissionForm)
{
    set(QStringLiteral("syswinprint"), QStringLiteral(" 1 "));
    // The setting above has blanks around its 1 and must still choose the Windows form. The opener
    // expects that form alone, and the admission number reaches it as the member ipdno.
    ScriptedFormOpener& opener = ScriptedFormOpener::install().expect(QStringLiteral("crysadmissionform"));
    printAdmissionForm(QStringLiteral("IP0003"), true);
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0].members.value(QStringLiteral("ipdno")).toString(), QStringLiteral("IP0003"));
}

}  // namespace
}  // namespace vitalora::test
