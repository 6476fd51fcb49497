// The drawn IPD receipt and admission form read back from PDF against golden text: a cash and a
// cheque receipt (amount in words, the cheque number with its leading zeros), the admission form
// with two consultants, a panel and a guardian, and a new admission with no bill lines; the
// longest name and addresses, wrapped within their cells; the
// refusals, which open no window; the heading and footer kept per document when three processes
// print at once; the receipt window opened by the receipt printer; the admission document chooser
// driven from the keyboard.

#include "../billing/scripted_form_opener.h"
#include "../printing/pdf_text.h"
#include "ipd_bill_test_data.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "core/menu_rules.h"
#include "core/menu_tree.h"
#include "data/app_state.h"
#include "data/settings_catalogue.h"
#include "ipd/print/drawn_documents.h"
#include "ipd/print/drawn_documents_form.h"
#include "ipd/print/ipd_admission_print.h"
#include "ipd/print/ipd_receipt_print.h"
#include "printing/report_printer.h"
#include "printing/report_viewer.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Both headings share their first line and differ in the second, and the footers differ too, so a
// text found on a page tells which document's page set was used.
const char* kReceiptHeading = "{\\rtf1\\ansi {\\b City Hospital}\\par Receipts Counter\\par}";
const char* kAdmissionHeading = "{\\rtf1\\ansi {\\b City Hospital}\\par Admissions Desk\\par}";

// Replaces the page set of one document code. Deleting first keeps it to one row per code, so the
// reports can't pick up an older one. Sizes are in inches and come back in twips, 1440 to the
// inch: the left margin 0.5 becomes 720, the top 0.4 becomes 576 and the bottom 0.3 becomes 432. A
// reqimg of 0 asks for no logo.
void writePageSet(const QString& code, const char* head, const char* foot)
{
    billSql("delete from pageset where code = ?", {code});
    billSql("insert into pageset (code, head, foot, headerHT, footerHT, lmargin, tmargin, bottommargin, reqimg) "
            "values (?, ?, ?, 0.6, 0.3, 0.5, 0.4, 0.3, 0)",
            {code, QString::fromLatin1(head), QString::fromLatin1(foot)});
}

// Two admissions of two patients with a receipt each, the page sets of both documents and the
// settings they read.
void writeDocumentData()
{
    // The masters and the sample bill have to exist before the updates below, because an update
    // that finds no row changes nothing and reports no error.
    writeBillMasters();
    writeSampleBill(false, QStringLiteral("IP0001"));
    billSql("insert into CONSMAST (code, PRE, Name) values ('C2', 'Dr.', 'Meera Shah')");
    billSql("insert into PANEL (code, Name) values ('CITY', 'City Insurance')");
    // The consultant in charge differs from the admitting one and the panel is filled, so the
    // golden text of IP0001 shows each of them. The hospital number is stored with blanks around
    // it on purpose.
    billSql("update BILLS set cons = 'C1', consinch = 'C2', surgeon = 'C2', panel = 'CITY', hsno = ' H123 ', "
            "mlcno = '', username = 'DESK1' where patno = 'IP0001'");
    billSql("update PATIENT set occ = 'Teacher', mstatus = 'Married', religion = 'Hindu', nation = 'Indian', "
            "phone1 = '020-5551234', phone2 = '020-5559876' where code = 'P0001'");
    // The sparse patient: no title, an age of 0 years with 3 months and 5 days, an empty first
    // address line, and a guardian prefix with blanks around it.
    billSql("insert into PATIENT (code, Name, pre, age, mons, days, Sex, Addr1, addr2, City, gname, fpre) "
            "values ('P0002', 'Sita Devi', '', 0, 3, 5, 'F', '', 'Ward Colony', 'Nashik', 'Raj Devi', ' w/o ')");
    // IP0002 gets a BILLS row but no bill lines. Unlike IP0001 it has an empty panel, a filled
    // mlcno and the same consultant in both columns.
    billSql("insert into BILLS (Patno, typ, Pcode, admission, cons, consinch, panel, mlcno, source, casetype, username) "
            "values ('IP0002', 'I', 'P0002', ?, 'C1', 'C1', '', 'MLC/77', 'WALKIN', 'GEN', 'DESK2')",
            {at(7, 8, 5)});
    // A bank payment of IP0001. The cheque number is a string so that its leading zeros survive to
    // the printed receipt.
    writePayment(QStringLiteral("IP0001"), QStringLiteral("R0100"), "PA", 2100.5, at(4, 11), "B", "000456",
                 "State Bank of India", "", "", "Second instalment");
    writePayment(QStringLiteral("IP0002"), QStringLiteral("R0200"), "BD", 1500, at(7, 9), "C");
    writePageSet(QStringLiteral("IR"), kReceiptHeading, "Thank you - receipts");
    writePageSet(QStringLiteral("ACF"), kAdmissionHeading, "Wishing you a speedy recovery");
    set(QStringLiteral("sycurrcomm"), QStringLiteral("Y"));
    set(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
    set(QStringLiteral("gaurdaas"), QStringLiteral("Relative"));
    set(QStringLiteral("systime"), QStringLiteral("1"));
    set(QStringLiteral("sysoperator"), QStringLiteral("1"));
    set(QStringLiteral("sysrundate"), QStringLiteral("1"));
}

// The first page of the report as `pdftotext -layout` reads it, the run date masked. The run date
// prints at a fixed moment: `pdftotext -layout` sets its columns by the widths of every line of the
// page, and a time such as 12:11 (its "11" kerned) would otherwise move other lines' blanks.
QString pdfTextOf(Report& report, const QString& path)
{
    // Areas, sections and objects are reached by position, with sections counted from 1. The text
    // is replaced only where it already starts with "Run Date :", so a report whose run date is
    // switched off keeps its own text. This has to happen before format(), which lays out the text
    // it finds.
    for (Area* area : report.areas())
        for (int n = 1; n <= area->count(); ++n)
            if (ReportObject* run = area->Sections(n).findObject(QStringLiteral("Txtrundate"));
                run && run->text().startsWith(QStringLiteral("Run Date :")))
                run->SetText(QStringLiteral("Run Date :01/Jan/2000 10:00"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printPageModel(printer, report.format());
    // Turns "Run Date :01/Jan/2000 10:00" into "Run Date :<now>", the form kept in the golden
    // files. Pages are joined by a form feed, so an unexpected second page would also show up in
    // the comparison.
    static const QRegularExpression run(QStringLiteral("Run Date :\\d\\d/\\w{3}/\\d{4} \\d\\d:\\d\\d"));
    return pdfPages(path).join(u'\f').replace(run, QStringLiteral("Run Date :<now>"));
}

// Fixture for the tests below. Each test starts with the settings, the registered printing
// procedures and windows, and the two admissions of writeDocumentData; tests then change single
// columns or settings and build their report again, as a report takes its values when it is built.
class DrawnDocumentsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        defineSettings();
        loadTuningCache();
        registerReceiptPrinting();
        registerAdmissionFormPrinting();
        registerWindowsDocumentForms();
        writeDocumentData();
    }

    // Prints into the test's home folder and reads the file back at once, so a name may be used
    // again for the next report, as the zero heights test does with "bare".
    QString pdfText(Report& report, const QString& name) const
    {
        return pdfTextOf(report, QDir(home()).filePath(name + QStringLiteral(".pdf")));
    }

    // Finds an open window by its object name, or gives null. Hidden widgets are passed over, so a
    // form that was closed but not yet deleted counts as gone.
    static QWidget* window(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::fromLatin1(name) && w->isVisible())
                return w;
        return nullptr;
    }
};

TEST_F(DrawnDocumentsTest, ACashAndAChequeReceiptMatchTheirGoldenText)
{
    // An empty patno makes the receipt builder find the registration from the payment; the cheque
    // case passes it in, the cash case leaves it out.
    struct Case {
        const char* patno;
        const char* rectno;
        const char* golden;
    };
    for (const Case& c : {Case{"IP0001", "R0100", "windows_receipt_cheque.txt"},
                          Case{"", "R0200", "windows_receipt_cash.txt"}}) {
        QString patno = QString::fromLatin1(c.patno);
        // On a refusal the report is null and refusal holds the reason, so the assertion stops
        // before the report is used and shows why.
        WindowsDocument doc = showIPDcrystalreciept(patno, QString::fromLatin1(c.rectno));
        ASSERT_TRUE(doc.report) << doc.refusal.toStdString();
        // The margins of writePageSet in twips: 0.5, 0.4 and 0.3 inches times 1440.
        EXPECT_EQ(doc.report->LeftMargin, 720);
        EXPECT_EQ(doc.report->TopMargin, 576);
        EXPECT_EQ(doc.report->BottomMargin, 432);
        EXPECT_TRUE(matchesGoldenText(pdfText(*doc.report, QString::fromLatin1(c.rectno)), QString::fromLatin1(c.golden)))
            << c.golden;
    }
    // The registration looked up from the payment comes back to the caller.
    QString patno;
    set(QStringLiteral("syenablelog"), QStringLiteral("Y"));
    // patno is passed by reference and starts empty; the call fills it in. Logging was switched on
    // just before, so this call's query is what the log has to show.
    showIPDcrystalreciept(patno, QStringLiteral("R0200"));
    EXPECT_EQ(patno, u"IP0002");
    // The log names the receipt query, not the registration or receipt it was for.
    QFile log(programFile(app().errorLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // Finding the query's name first proves that something was logged. Without it the check for
    // absent numbers would also pass on an empty log.
    EXPECT_TRUE(logged.contains(QStringLiteral("tmpquery"))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(QStringLiteral("IP0002")) || logged.contains(QStringLiteral("R0200")))
        << logged.toStdString();
}

TEST_F(DrawnDocumentsTest, TheReceiptFollowsTheRegistrationKindTheModeAndTheNarration)
{
    struct Case {
        const char* typ;
        const char* mode;
        const char* descr;
        const char* label;
        const char* kind;
        bool cheque;
    };
    for (const Case& c : {Case{"I", "C", "", "I. P. D. No.", " IPD PAYMENT ADMISSION", false},
                          Case{"O", "c", "Bed charges", "O. P. D. No.", " OPD PAYMENT ADMISSION", true},
                          Case{"C", "R", "  ", "O. P. D. No.", " OPD PAYMENT ADMISSION", true}}) {
        // The cases share one bill and one payment, so each case sets all three columns again and
        // nothing is carried over from the case before.
        billSql("update BILLS set typ = ? where patno = 'IP0002'", {QString::fromLatin1(c.typ)});
        billSql("update PAYMENT set paymode = ?, descr = ? where rectno = 'R0200'",
                {QString::fromLatin1(c.mode), QString::fromLatin1(c.descr)});
        QString patno = QStringLiteral("IP0002");
        WindowsDocument doc = showIPDcrystalreciept(patno, QStringLiteral("R0200"));
        ASSERT_TRUE(doc.report);
        Report& r = *doc.report;
        EXPECT_EQ(r.textObject(QStringLiteral("rcptRegLabel")).text(), QString::fromLatin1(c.label)) << c.typ;
        // Compares the first 13 characters, " IPD PAYMENT " or " OPD PAYMENT ", which is as far as
        // needed to tell the two kinds apart.
        EXPECT_TRUE(r.textObject(QStringLiteral("rcptKind")).text().startsWith(QString::fromLatin1(c.kind).left(13)));
        EXPECT_EQ(r.textObject(QStringLiteral("rcptMode")).text(), c.cheque ? u"Through Bank" : u"Cash") << c.mode;
        // The cheque line and the mode go together: it is suppressed for cash and shown for a
        // payment through the bank.
        EXPECT_EQ(r.textObject(QStringLiteral("rcptCheque")).Suppress, !c.cheque) << c.mode;
        const bool narrated = !QString::fromLatin1(c.descr).trimmed().isEmpty();
        // The narration and its label have to be hidden together, or a label would stand on the
        // receipt with nothing beside it.
        EXPECT_EQ(r.textObject(QStringLiteral("rcptNarration")).Suppress, !narrated) << c.descr;
        EXPECT_EQ(r.textObject(QStringLiteral("rcptNarrationLabel")).Suppress, !narrated) << c.descr;
        // No address: the name alone, followed by its blanks.
        EXPECT_EQ(r.textObject(QStringLiteral("rcptReceivedFrom")).text(), QStringLiteral("Sita Devi") + QString(50, u' '));
    }
}

TEST_F(DrawnDocumentsTest, HeightsOfZeroLeaveTheHeadingAndFooterOut)
{
    // Only the heights change. The heading and footer texts stay in the table, so their absence
    // from the page comes from the zero heights and not from empty texts.
    billSql("update pageset set headerHT = 0, footerHT = 0 where code in ('IR', 'ACF')");
    QString patno = QStringLiteral("IP0001");
    WindowsDocument receipt = showIPDcrystalreciept(patno, QStringLiteral("R0100"));
    WindowsDocument admission = BuildAdmissionReport(QStringLiteral("IP0001"));
    // The loop borrows plain pointers; both documents own their reports and outlive it.
    for (Report* r : {receipt.report.get(), admission.report.get()}) {
        ASSERT_TRUE(r);
        const QString text = pdfText(*r, QStringLiteral("bare"));
        // "City Hospital" stands in both headings, "Thank you" in the receipt's footer and
        // "Wishing" in the admission form's, so the same three texts serve for either document.
        for (const char* absent : {"City Hospital", "Thank you", "Wishing"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;
    }
}

TEST_F(DrawnDocumentsTest, TheLogoPrintsOnlyWhenAskedForAndItsFileIsThere)
{
    // With no where clause this reaches the page sets of both documents, so the receipt and the
    // admission form are tested with the same picture position and size.
    billSql("update pageset set imgleft = 0.25, imgtop = 0.1, imgwid = 1, imght = 0.75");
    // Counts the pictures in the first section of the report heading and checks their place. The
    // left edge 0.25 gives 360 and the width 1 gives 1440. The section becomes 0.75 * 1440 = 1080
    // high, the height of the picture, which is more than the 0.6 inch heading (864); the top
    // offset of 0.1 is not added.
    const auto pictures = [](Report& r) {
        Section& s = r.Areas(QStringLiteral("RH")).Sections(1);
        int count = 0;
        for (int n = 1; n <= s.objectCount(); ++n)
            if (s.ReportObjects(n).kind() == ObjectKind::Picture) {
                ++count;
                EXPECT_EQ(s.ReportObjects(n).Left, 360);
                EXPECT_EQ(s.ReportObjects(n).Width, 1440);
                EXPECT_EQ(s.Height, 1080);
            }
        return count;
    };
    struct Case {
        int reqimg;
        bool file;
        int logos;
    };
    // The case without a file has to come first, because logo.bmp stays in the program folder once
    // it is saved. With the file there, only a reqimg of 1 prints the logo; 0 and 2 do not.
    for (const Case& c : {Case{1, false, 0}, Case{2, true, 0}, Case{0, true, 0}, Case{1, true, 1}}) {
        if (c.file) {
            QImage logo(40, 30, QImage::Format_RGB32);
            logo.fill(Qt::darkBlue);
            ASSERT_TRUE(logo.save(QDir(programFolder()).filePath(QStringLiteral("logo.bmp")), "BMP"));
        }
        billSql("update pageset set reqimg = ?", {c.reqimg});
        QString patno;
        // patno is empty, so the receipt finds its registration from the payment R0100; both
        // documents then belong to IP0001.
        WindowsDocument receipt = showIPDcrystalreciept(patno, QStringLiteral("R0100"));
        WindowsDocument admission = BuildAdmissionReport(QStringLiteral("IP0001"));
        EXPECT_EQ(pictures(*receipt.report), c.logos) << c.reqimg << c.file;
        EXPECT_EQ(pictures(*admission.report), c.logos) << c.reqimg << c.file;
    }
}

// IP0001 carries the filled columns of writeDocumentData: two consultants, the panel, both phone
// numbers and the personal details. A change to that data changes this golden file.
TEST_F(DrawnDocumentsTest, TheAdmissionFormWithConsultantsPanelAndGuardianMatchesItsGoldenText)
{
    WindowsDocument doc = BuildAdmissionReport(QStringLiteral("IP0001"));
    ASSERT_TRUE(doc.report) << doc.refusal.toStdString();
    EXPECT_TRUE(matchesGoldenText(pdfText(*doc.report, QStringLiteral("admission")),
                                  QStringLiteral("windows_admission_form.txt")));
}

// The golden text is taken first, while the three options still have the value "1" from the
// fixture, and so shows the time, the operator and the run date.
TEST_F(DrawnDocumentsTest, ANewAdmissionWithNoLinesPrintsAndItsOptionsHideTheirLines)
{
    WindowsDocument doc = BuildAdmissionReport(QStringLiteral("IP0002"));
    ASSERT_TRUE(doc.report) << doc.refusal.toStdString();
    EXPECT_TRUE(matchesGoldenText(pdfText(*doc.report, QStringLiteral("new_admission")),
                                  QStringLiteral("windows_admission_no_lines.txt")));
    // "2" (an unticked box) and "Y" hide the time and the operator; the run date keeps the layout's text.
    for (const char* off : {"2", "Y"}) {
        for (const char* code : {"systime", "sysoperator", "sysrundate"})
            set(QString::fromLatin1(code), QString::fromLatin1(off));
        // The form is built again for each value, because the options act while the report is
        // built and not on one already there.
        WindowsDocument plain = BuildAdmissionReport(QStringLiteral("IP0002"));
        Report& r = *plain.report;
        for (const char* hidden : {"txttime", "captime", "txtoperatorcofr", "capoperatorcode"})
            EXPECT_TRUE(r.textObject(QString::fromLatin1(hidden)).Suppress) << hidden << " " << off;
        // The layout's own text is empty. As it does not start with "Run Date :", pdfTextOf would
        // leave it alone as well.
        EXPECT_EQ(r.textObject(QStringLiteral("Txtrundate")).text(), u"");
    }
}

// Checks the wrapping twice: in the page model, where each text still has its cell, and in the
// printed PDF, where only the words and their order can be seen.
TEST_F(DrawnDocumentsTest, TheLongestNameAndAddressesPrintWholeWithinTheirCells)
{
    // A full-length name with its title and both address lines at their full 35 characters.
    billSql("update PATIENT set pre = 'Mrs.', Name = 'VENKATALAKSHMI RAMACHANDR', "
            "Addr1 = 'Flat 1204 Sunshine Heights Phase II', addr2 = 'Opposite Central Railway Workshops' "
            "where code = 'P0001'");
    WindowsDocument doc = BuildAdmissionReport(QStringLiteral("IP0001"));
    ASSERT_TRUE(doc.report);
    // Formatting without printing gives the items with their rectangles and fonts, which the PDF
    // text no longer has.
    const PageModel model = doc.report->format();
    ASSERT_EQ(model.pages.size(), 1);
    QStringList values;
    for (const PageItem& item : model.pages[0].items) {
        if (item.kind != PageItem::Kind::Text || item.text.isEmpty())
            continue;
        values << item.text;
        // Nothing is cut: a value that is wider than its cell wraps within it, in the height it needs.
        if (textWidth(item.text, item.font) > item.rect.width()) {
            EXPECT_TRUE(item.wrap) << item.text.toStdString();
            EXPECT_GE(item.rect.height(), neededHeight(item)) << item.text.toStdString();
        }
    }
    // Compares whole items, so each value must have reached the page as one text and not have been
    // shortened or split before layout.
    for (const char* value : {"Mrs. VENKATALAKSHMI RAMACHANDR", "Flat 1204 Sunshine Heights Phase II",
                              "Opposite Central Railway Workshops"})
        EXPECT_TRUE(values.contains(QString::fromLatin1(value))) << value;
    // Every word reaches the paper, and the rows below the address stay below it.
    const QString text = pdfText(*doc.report, QStringLiteral("longest"));
    // Words are looked for singly, since a wrapped value is spread over several lines of the PDF
    // text and would not be found as a whole.
    for (const char* word : {"VENKATALAKSHMI", "RAMACHANDR", "Sunshine", "Phase", "Railway", "Workshops"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word << "\n" << text.toStdString();
    // If the wrapped address ran into the rows below it, City or Panel ID would be read before the
    // last address word.
    EXPECT_TRUE(inOrder(text, {"Patient Name", "Address", "Sunshine", "Opposite", "Workshops", "City", "Pune", "Panel ID"}));
}

TEST_F(DrawnDocumentsTest, TheGuardianCaptionFollowsSettingHeadingAndPrefix)
{
    // The heading is stored with blanks around it and expected without them.
    billSql("insert into prefixgardianname (code, heading) values ('C/O', ' Care of ')");
    struct Case {
        const char* setting;
        const char* fpre;
        const char* gname;
        const char* caption;
        const char* guardian;
    };
    // The caption is chosen from the prefix first: w/o gives Husband Name, S/O gives Father Name,
    // and C/O takes the heading of its row in prefixgardianname even though the setting says
    // Relative. The unknown prefix X falls back to the setting, and to Guardian Name when that is
    // empty. The guardian is the trimmed prefix and the name, as in "w/o Raj", but stays empty
    // when the name is blank, so that no prefix stands alone.
    for (const Case& c : {Case{"Relative", " w/o ", "Raj", "Husband Name", "w/o Raj"},
                          Case{"", "S/O", "Raj", "Father Name", "S/O Raj"},
                          Case{"Relative", "C/O", "", "Care of", ""},
                          Case{"", "X", " ", "Guardian Name", ""},
                          Case{"Relative", "X", "Raj", "Relative", "X Raj"}}) {
        set(QStringLiteral("gaurdaas"), QString::fromLatin1(c.setting));
        billSql("update PATIENT set fpre = ?, gname = ? where code = 'P0002'",
                {QString::fromLatin1(c.fpre), QString::fromLatin1(c.gname)});
        WindowsDocument doc = BuildAdmissionReport(QStringLiteral("IP0002"));
        EXPECT_EQ(doc.report->textObject(QStringLiteral("capfathername")).text(), QString::fromLatin1(c.caption)) << c.fpre;
        EXPECT_EQ(doc.report->textObject(QStringLiteral("txtfathername")).text(), QString::fromLatin1(c.guardian)) << c.fpre;
    }
}

TEST_F(DrawnDocumentsTest, RefusalsAreToldAndOpenNoWindow)
{
    set(QStringLiteral("syswindows"), QStringLiteral("Y"));
    set(QStringLiteral("syswinprint"), QStringLiteral("1"));
    // The settings above choose printing through windows. Without them a missing window would
    // prove nothing about the refusals.
    struct Case {
        const char* patno;
        const char* rectno;
        const char* message;
    };
    // The first case looks for a receipt that does not exist. In the second both numbers exist,
    // but R0100 was paid for IP0001 and not for IP0002, so the pair is refused.
    for (const Case& c : {Case{"", "R9999", "No payment has the receipt no. R9999"},
                          Case{"IP0002", "R0100", "IPD entry still not saved once"}}) {
        QString patno = QString::fromLatin1(c.patno);
        QString fortext;
        // The expected message has to be named before the call, as it is shown while the call
        // runs.
        ui().expectMessage(QString::fromLatin1(c.message));
        printIpdReceipt(patno, QString::fromLatin1(c.rectno), true, fortext, false);
        EXPECT_EQ(window("frmcrystalreceipt"), nullptr) << c.message;
    }
    ui().expectMessage(QStringLiteral("No records for ipdno IP0009"));
    printAdmissionForm(QStringLiteral("IP0009"), true);
    EXPECT_EQ(window("crysadmissionform"), nullptr);

    // From here on the numbers are valid, so the refusals come from the missing page sets alone.
    // Each document has its own message for that.
    billSql("delete from pageset");
    QString patno = QStringLiteral("IP0001");
    QString fortext;
    ui().expectMessage(QStringLiteral("Windows page settings of the IPD receipt"));
    printIpdReceipt(patno, QStringLiteral("R0100"), true, fortext, true);
    EXPECT_EQ(window("frmcrystalreceipt"), nullptr);
    ui().expectMessage(QStringLiteral("Please set the printing for Admission form from utils->setting->Admission Form"));
    printAdmissionForm(QStringLiteral("IP0001"), true);
    EXPECT_EQ(window("crysadmissionform"), nullptr);
}

TEST_F(DrawnDocumentsTest, TheReceiptPrinterOpensTheReceiptWindowWithItsViewer)
{
    set(QStringLiteral("syswindows"), QStringLiteral("Y"));
    QString patno;
    QString fortext;
    printIpdReceipt(patno, QStringLiteral("R0100"), true, fortext, false);
    // The cast gives null both when no window is open and when the window is of another class, so
    // one assertion covers the two.
    auto* form = qobject_cast<frmcrystalreceipt*>(window("frmcrystalreceipt"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"IPD Receipt");
    EXPECT_EQ(form->CRViewer1->zoom(), 100);
    EXPECT_EQ(form->CRViewer1->pageCount(), 1);
    EXPECT_EQ(form->report()->textObject(QStringLiteral("rcptNo")).text(), u"R0100");
    saveScreenshot(*form, QStringLiteral("frmcrystalreceipt"));
    // Closed at the end because window() searches all top-level widgets of the application, and a
    // window left open would still be found later.
    form->close();
}

TEST_F(DrawnDocumentsTest, TheChooserChecksTheNumberAndPreviewsTheAdmissionForm)
{
    set(QStringLiteral("syswinprint"), QStringLiteral("1"));
    // The factory ignores the members it is given, as the chooser needs none to open.
    registerForm(QStringLiteral("frmadconst"), {[](const QVariantMap&) -> QWidget* { return new frmadconst; }, {}});
    openForm(QStringLiteral("frmadconst"), {}, false);
    auto* form = qobject_cast<frmadconst*>(window("frmadconst"));
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    // Keyboard focus follows the active window. Without waiting for it, the focus changes that
    // start the number check and the focusWidget() comparison below would not be dependable.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->Combo1->currentText(), u"ADMISSION FORM");
    EXPECT_EQ(form->Combo1->count(), 4);

    // Blanks only: nothing is checked when leaving, and Print says so and returns to the number.
    form->tpatno->setFocus();
    QTest::keyClicks(form->tpatno, QStringLiteral("   "));
    QTest::keyClick(form->tpatno, Qt::Key_Return);
    EXPECT_EQ(form->tpatno->text(), u"   ");
    ui().expectMessage(QStringLiteral("Please Enter The Patient No."));
    form->Command1->setFocus();
    QTest::keyClick(form->Command1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->tpatno);

    // An admission number is kept and names its patient.
    form->tpatno->clear();
    // The field was cleared first, since typed keys are added to what is there and the three
    // blanks would have stayed in front of the number.
    QTest::keyClicks(form->tpatno, QStringLiteral("IP0001"));
    QTest::keyClick(form->tpatno, Qt::Key_Return);
    EXPECT_EQ(form->tpatno->text(), u"IP0001");
    EXPECT_EQ(form->patname->text(), u"Ravi Kumar");
    // Clearing the number leaves the name as it was.
    form->tpatno->setFocus();
    form->tpatno->clear();
    QTest::keyClick(form->tpatno, Qt::Key_Tab);
    EXPECT_EQ(form->patname->text(), u"Ravi Kumar");

    // A number that is no admission opens the list of admissions; the one picked there stands.
    QString caption;
    QStringList offered;
    // Set up before the number is typed, because the list opens while Return is handled. It picks
    // IP0002 and hands back the caption and the offered numbers, which are filled by the time
    // keyClick returns.
    modal().expectSearchList(QStringLiteral("IP0002"), &caption, &offered, QStringLiteral("PATNO"));
    form->tpatno->setFocus();
    QTest::keyClicks(form->tpatno, QStringLiteral("OP404"));
    QTest::keyClick(form->tpatno, Qt::Key_Return);
    EXPECT_EQ(caption, u"Choose IPD number");
    EXPECT_EQ(offered, (QStringList{QStringLiteral("IP0001"), QStringLiteral("IP0002")}));
    EXPECT_EQ(form->tpatno->text(), u"IP0002");
    EXPECT_EQ(form->patname->text(), u"Sita Devi");
    // Escape in the list empties the number and the name.
    modal().expectSearchList(QString());
    form->tpatno->setFocus();
    // setText replaces the IP0002 still in the field; typing would have added to it.
    form->tpatno->setText(QStringLiteral("IP0404"));
    QTest::keyClick(form->tpatno, Qt::Key_Return);
    EXPECT_EQ(form->tpatno->text(), u"");
    EXPECT_EQ(form->patname->text(), u"");

    // Preview with another document chosen: the admission form of the number opens in its viewer.
    form->tpatno->setFocus();
    QTest::keyClicks(form->tpatno, QStringLiteral("IP0001"));
    QTest::keyClick(form->tpatno, Qt::Key_Return);
    // Moves away from ADMISSION FORM, which is the entry at 0, to show that Preview does not
    // depend on the choice.
    form->Combo1->setCurrentIndex(1);
    saveScreenshot(*form, QStringLiteral("frmadconst"));
    form->Command2->setFocus();
    QTest::keyClick(form->Command2, Qt::Key_Return);
    auto* admission = qobject_cast<crysadmissionform*>(window("crysadmissionform"));
    ASSERT_NE(admission, nullptr);
    EXPECT_EQ(admission->windowTitle(), u"Admission Report");
    EXPECT_EQ(admission->report()->textObject(QStringLiteral("txtipd")).text(), u"IP0001");
    EXPECT_EQ(admission->CRViewer1->pageCount(), 1);
    admission->close();

    // Escape closes the chooser.
    form->tpatno->setFocus();
    QTest::keyClick(form->tpatno, Qt::Key_Escape);
    EXPECT_EQ(window("frmadconst"), nullptr);
}

TEST_F(DrawnDocumentsTest, TheChooserLeadsToTheTemplateAndTheSettingsOfTheAdmissionForm)
{
    // Registered, the chooser's menu item loses its not-built mark.
    const MenuEntry* item = findMenuEntry(QStringLiteral("mnuadmconsform"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(isCommandBuilt(item->command));
    // The form is not shown; click() reaches its buttons without a window or focus.
    frmadconst form;
    // The scripted opener stands in for the real one and records each opening, so the editors are
    // not built and only the members passed to them are checked.
    ScriptedFormOpener& opener =
        ScriptedFormOpener::install().expect(QStringLiteral("frmbillset")).expect(QStringLiteral("frmsettingadmission"));
    form.cmdheader->click();
    form.cmdSetting->click();
    // The openings are kept in the order of the clicks: the template editor first, the settings
    // second. The assertion also guards the two indexes below.
    ASSERT_EQ(opener.opened().size(), 2u);
    const QVariantMap editor = opener.opened()[0].members;
    EXPECT_EQ(editor.value(QStringLiteral("BCODE")).toString(), u"ACF");
    EXPECT_EQ(editor.value(QStringLiteral("bname")).toString(), u"Admission/Consent Form");
    const QStringList help = editor.value(QStringLiteral("hlpstring")).toString().split(QStringLiteral("\r\n"));
    ASSERT_EQ(help.size(), 13);
    EXPECT_EQ(help[0], u" to Display patient related information on preview Footer ");
    EXPECT_EQ(help[11], u"This is to cetfify that [xpatname]");
    EXPECT_FALSE(opener.opened()[0].modal);
    // The same code as the page set that the admission form reads, so the settings opened here are
    // those the form prints with.
    EXPECT_EQ(opener.opened()[1].members.value(QStringLiteral("code")).toString(), u"ACF");
    EXPECT_FALSE(opener.opened()[1].modal);
}

// A child prints one document ten times (receipt RECTNO, or "ACF" and an IPD number) and writes
// the text of each PDF.
VITALORA_CHILD(printWindowsDocuments)
{
    openParentTestDatabase();
    loadTuningCache();
    QTextStream out(stdout);
    // Ten rounds keep each child busy long enough to overlap with the others. patno is declared
    // inside the loop so that each round looks the registration up again.
    for (int i = 0; i < 10; ++i) {
        QString patno;
        WindowsDocument doc = args.value(0) == u"ACF" ? BuildAdmissionReport(args.value(1))
                                                       : showIPDcrystalreciept(patno, args.value(0));
        // A refused document ends the child with a code other than 0, which the parent asserts on
        // before it reads the output.
        if (!doc.report)
            return 2;
        // The name is made from the arguments and the round, as in "ACF_IP0002" followed by 0 and
        // ".pdf", so children with different documents do not write to the same file.
        const QString path = QDir(programFolder()).filePath(args.join(u'_') + QString::number(i) + QStringLiteral(".pdf"));
        // simplified() turns line breaks and form feeds into single blanks, so each document
        // becomes one output line, as the parent expects when it splits on line ends.
        const QString text = pdfTextOf(*doc.report, path).simplified();
        out << "page:" << text << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(DrawnDocumentsTest, DocumentsPrintedAtOnceEachKeepTheirOwnPatientHeadingAndFooter)
{
    // All three children are created before the first wait, so they run side by side; waiting for
    // each in turn would print one document after another.
    Child first(QStringLiteral("printWindowsDocuments"), {QStringLiteral("R0100")});
    Child second(QStringLiteral("printWindowsDocuments"), {QStringLiteral("R0200")});
    Child third(QStringLiteral("printWindowsDocuments"), {QStringLiteral("ACF"), QStringLiteral("IP0002")});
    // own must be on each page of the child and others on none. The two receipts share heading and
    // footer and differ by patient; the second receipt and the admission form share the patient
    // and differ by heading and footer. Each pair is therefore told apart by at least one text.
    struct Expect {
        ChildResult result;
        const char* own[3];
        const char* others[3];
    };
    const Expect expects[] = {
        {first.wait(120000), {"Ravi Kumar", "Receipts Counter", "Thank you - receipts"}, {"Sita Devi", "Admissions Desk", "Wishing"}},
        {second.wait(120000), {"Sita Devi", "Receipts Counter", "Thank you - receipts"}, {"Ravi Kumar", "Admissions Desk", "Wishing"}},
        {third.wait(120000), {"Sita Devi", "Admissions Desk", "Wishing you a speedy recovery"}, {"Ravi Kumar", "Receipts Counter", "Thank you"}},
    };
    for (const Expect& e : expects) {
        ASSERT_EQ(e.result.exitCode, 0) << e.result.output.constData();
        const QStringList pages = QString::fromUtf8(e.result.output).split(u'\n', Qt::SkipEmptyParts);
        int printed = 0;
        for (const QString& page : pages) {
            // Lines without the mark are other output of the child and are passed over.
            if (!page.startsWith(QStringLiteral("page:")))
                continue;
            ++printed;
            for (const char* own : e.own)
                EXPECT_TRUE(page.contains(QString::fromLatin1(own))) << own << " in " << page.toStdString();
            for (const char* other : e.others)
                EXPECT_FALSE(page.contains(QString::fromLatin1(other))) << other << " in " << page.toStdString();
        }
        // Without the count, a child that printed nothing would pass, since the checks above run
        // only for the pages found.
        EXPECT_EQ(printed, 10) << e.result.output.constData();
    }
}

}  // namespace
}  // namespace vitalora::test
