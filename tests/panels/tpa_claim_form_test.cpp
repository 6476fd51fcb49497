// The TPA claim form: a panel's form file from the reports folder filled from one entry (golden
// text of the PDF), the line variables, the refusals of the file name (empty, climbing out of the
// folder, missing), a file in a folder below, an unknown panel and an entry not stored.

#include "support/golden.h"
#include "support/test_database.h"

#include "../printing/pdf_text.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "panels/panel_forms.h"
#include "panels/tpa_claim_form_window.h"
#include "panels/tpa_entry_form.h"
#include "panels/tpa_entry.h"
#include "printing/page_painter.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Stores one panel with a form file and one entry, has frmTPAPrint fill that form, and reads the
// result back as the text of a PDF page. Each test names the panel and the entry number on the
// window, calls load() and then looks at claimForm(), whose report is null when nothing can be
// shown. SetUp writes star.rpt with writeForm, so the text and the placeholders on the page are
// known exactly. setFormFile points the same panel at another file, and firstPage turns a loaded
// form into text.
class TpaClaimFormTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The form file is stored relative to the reports folder: 'star.rpt' is the file written
        // below as reports/star.rpt.
        executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, Name, formfile) values ('P1', 'Star Health', 'star.rpt')")));
        TpaEntry e;
        e.admno = QStringLiteral("AD-0000001");
        // The diagnosis is itself spelled like a line placeholder, so that the first test can tell
        // a value printed as it stands from one that is expanded a second time.
        e.header = {{"bdate", QDateTime(QDate(2024, 6, 3), QTime(0, 0))}, {"name", "Ravi Kumar"}, {"panel", "P1"},
                    {"panelid", "STAR-778"}, {"pcode", "P00042"}, {"policyamt", 300000}, {"prodiag", "{'^D1y'}"}};
        e.patientCode = QStringLiteral("P00042");
        e.patient = {{"name", "Ravi Kumar"}, {"city", "Pune"}};
        // A line holds its kind, code, answer and description, and an expense line its amount as
        // well. That amount is what the form later prints as E1since.
        e.lines = {{"H", "D1", "Y", "2 years"}, {"E", "E1", "", "", readTpaExpense(QStringLiteral("1500"), QStringLiteral("E1"))}};
        saveTpaEntry(e, false, false);
        // mkpath also creates the reports folder above forms, so it has to run before the first
        // form is written.
        QDir().mkpath(programFolder() + QStringLiteral("/reports/forms"));
        writeForm(programFolder() + QStringLiteral("/reports/star.rpt"));
    }
    // A small claim form: a plain heading, placeholders of the entry, its patient and its lines.
    static void writeForm(const QString& path)
    {
        Report r;
        Section& d = r.Areas(QStringLiteral("D")).Sections(1);
        d.Height = 3200;
        d.AddTextObject(QStringLiteral("STAR HEALTH PRE-AUTHORISATION FORM"), 0, 0);
        // Three ways to name a value: a field with its table, a field without one, and a line
        // variable made of the item's code and a suffix, as D1y and D1since for the disease D1.
        const std::pair<const char*, const char*> rows[] = {{"Insured:", "{[TPAMAST.Name]}"},
                                                            {"Member Id:", "{[Panelid]}"},
                                                            {"City:", "{[PATIENT.City]}"},
                                                            {"Sum insured:", "{[TPAMAST.Policyamt]}"},
                                                            {"Asthma:", "{'^D1y'}"},
                                                            {"Since:", "{'^D1since'}"},
                                                            {"Room rent expected:", "{'^E1since'}"},
                                                            {"Diagnosis:", "{[Prodiag]}"}};
        // Eight rows 250 apart run from 400 to 2150, which leaves them clear of the signature at
        // 2800 and inside the section height of 3200.
        int top = 400;
        for (const auto& [label, placeholder] : rows) {
            d.AddTextObject(QString::fromLatin1(label), 0, top);
            d.AddTextObject(QString::fromLatin1(placeholder), 2500, top);
            top += 250;
        }
        d.AddTextObject(QStringLiteral("Signature of the insured"), 0, 2800);
        saveReportFile(r, path);
    }
    void setFormFile(const QString& name)
    {
        executeQuery(SqlFragment(QStringLiteral("update PANEL set formfile = ? where code = 'P1'"), {name}));
    }
    QString firstPage(const frmTPAPrint& form)
    {
        const QString pdf = home() + QStringLiteral("/claim.pdf");
        // The report is used without a null check, so a caller must first assert that the form was
        // loaded.
        writePdf(form.claimForm().report->format(), pdf);
        const QStringList pages = pdfPages(pdf);
        return pages.isEmpty() ? QString() : pages.first();
    }
};

TEST_F(TpaClaimFormTest, ThePanelsFormIsFilledFromTheEntryItsPatientAndItsLines)
{
    frmTPAPrint form;
    form.panelid = QStringLiteral("P1");
    form.tpano = QStringLiteral("AD-0000001");
    form.load();
    ASSERT_NE(form.claimForm().report, nullptr);
    // The bare code gives the code itself, the suffix y the answer and the suffix since the
    // description, which for an expense is its amount.
    EXPECT_EQ(form.claimForm().library->variable(QStringLiteral("D1")), u"D1");
    EXPECT_EQ(form.claimForm().library->variable(QStringLiteral("D1y")), u"Y");
    EXPECT_EQ(form.claimForm().library->variable(QStringLiteral("E1since")), u"1500");
    const QString page = firstPage(form);
    EXPECT_TRUE(matchesGoldenText(page, QStringLiteral("tpa_claim_form.txt")));
    EXPECT_TRUE(page.contains(QStringLiteral("{'^D1y'}"))) << "a stored value is printed, never expanded";
}

TEST_F(TpaClaimFormTest, FormFileNamesOutsideTheReportsFolderOrMissingAreRefused)
{
    writeForm(programFolder() + QStringLiteral("/reports/forms/star2.rpt"));
    // Opening for writing creates the file, so the two climbing names below lead to something that
    // exists. Their refusal is therefore about the place and not about a missing file.
    QFile(programFolder() + QStringLiteral("/outside.rpt")).open(QIODevice::WriteOnly);
    const struct Case {
        const char* formfile;
        const char* message;   // empty: the form is shown
    } cases[] = {{"", "File name not specified"},
                 {"..\\outside.rpt", "The form file must lie in the reports folder"},
                 {"forms/../../outside.rpt", "The form file must lie in the reports folder"},
                 {"/etc/passwd", "The form file must lie in the reports folder"},
                 {"c:\\reports\\star.rpt", "The form file must lie in the reports folder"},
                 {"missing.rpt", "File does not exist"},
                 {"forms\\star2.rpt", ""}};
    for (const Case& c : cases) {
        setFormFile(QString::fromLatin1(c.formfile));
        // The message has to be announced before load(), which is the call that shows it.
        if (*c.message)
            ui().expectMessage(QString::fromLatin1(c.message));
        frmTPAPrint form;
        form.panelid = QStringLiteral("P1");
        form.tpano = QStringLiteral("AD-0000001");
        form.load();
        ui().verifyDone();
        // Report and message exclude each other: a refused name leaves the report null, an
        // accepted one fills it.
        EXPECT_EQ(form.claimForm().report == nullptr, *c.message != 0) << c.formfile;
    }
}

TEST_F(TpaClaimFormTest, AnUnknownPanelShowsNothingAndAnUnknownEntryABlankForm)
{
    frmTPAPrint none;
    none.panelid = QStringLiteral("NOPE");
    none.tpano = QStringLiteral("AD-0000001");
    none.load();
    EXPECT_EQ(none.claimForm().report, nullptr);

    // The panel alone decides which form is used, so an entry number that is not stored still
    // gives the plain text of the form.
    frmTPAPrint blank;
    blank.panelid = QStringLiteral("P1");
    blank.tpano = QStringLiteral("AD-0000099");
    blank.load();
    ASSERT_NE(blank.claimForm().report, nullptr);
    const QString page = firstPage(blank);
    // These two texts also prove that a page was read; on an empty string the check for the
    // missing name would pass by itself.
    EXPECT_TRUE(page.contains(QStringLiteral("STAR HEALTH PRE-AUTHORISATION FORM")));
    EXPECT_TRUE(page.contains(QStringLiteral("Signature of the insured")));
    EXPECT_FALSE(page.contains(QStringLiteral("Ravi"))) << "no data of an entry";
}

TEST_F(TpaClaimFormTest, PrintBlankFormatOpensTheClaimFormOfTheEntrysPanelAndNumber)
{
    registerPanelForms();
    frmTPA entry;
    entry.openEmpty();
    entry.show();
    // Both boxes are set directly and nothing is saved here: the button has only the panel and the
    // number to hand over.
    entry.tadmno->setText(QStringLiteral("AD-0000001"));
    entry.tpanel->setText(QStringLiteral("P1"));
    QTest::mouseClick(entry.cmdPrintBlankForm, Qt::LeftButton);
    // The click returns no window, so the opened one is looked for among the visible top-level
    // widgets.
    frmTPAPrint* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmTPAPrint*>(w); f && f->isVisible())
            opened = f;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->panelid, u"P1");
    EXPECT_EQ(opened->tpano, u"AD-0000001");
    EXPECT_NE(opened->claimForm().report, nullptr);
    EXPECT_EQ(opened->windowTitle(), u"TPA Form");
    // Deleted here so that a later search of the top-level widgets does not meet this window
    // again.
    delete opened;
}

}  // namespace
}  // namespace vitalora::test
