// The register report forms driven as a clerk drives them: a table of range cases over the three
// forms of a date range (From and To on one day give the whole day, 23:59:30 included); the
// discharge summary register (its case-type box checked on leaving, the widths under F5, the
// heading's case type, bills without a bill number left out); the admissions under department
// (all departments until some are chosen, then only those; bill-number order and the grand total;
// Preview and Print list the same bills; Escape keeps the dates); the OPD card list (registrations
// only, masters missing, widths, all widths at 0); the package break-up (no choice, F5 and no other
// key for the lengths, Escape leaving it open, headings with and without the rate, golden PDF text
// of two packages through the viewer, two desks printing different packages at once).

#include "../printing/pdf_text.h"
#include "reports/standard_report_runs.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

#include "data/queries.h"
#include "data/settings_store.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_viewer_form.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_form_frame.h"
#include "reports/deposit_reports.h"
#include "reports/register_report_forms.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QUrl>

namespace vitalora::test {
namespace register_report_forms_test {

// Each ? in the text takes the next entry of values, in order; a statement that writes its values
// out as literals leaves the list empty.
void regSql(const char* text, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(text), std::move(values)));
}

// A date in March 2026 from its day alone: on(15, 23, 59, 30) is 2026-03-15 23:59:30. The default
// of 10:00 lies well inside the day, so a row that is not about range edges stays clear of them.
QDateTime on(int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

QString lat(const char* text)
{
    return QString::fromLatin1(text);
}

// A discharged admission with its discharge summary fields.
void dischargedBill(const QString& patno, const QVariant& billno, const QDateTime& when, const char* caseType,
                    const char* dept, double amount, const char* pcode = "P1")
{
    // The one date given fixes three: on(15) is discharged on 15 March, admitted on the 12th and
    // operated on the 13th. A bill listed for 15 March alone is therefore found by its disdate,
    // not its admission. billno is a QVariant so that a test can pass a null. The summary carries
    // the patient number, which tells the rows apart in the results.
    regSql("insert into BILLS (Patno, billno, typ, Pcode, admission, disdate, discharge, casetype, dept, amt, wtdis, "
           "opdate, discussion, summary, patstatus, commbill) values (?, ?, 'I', ?, ?, ?, 'Y', ?, ?, ?, '52', ?, "
           "'Stable', ?, 'CURED', 'Review')",
           {patno, billno, lat(pcode), when.addDays(-3), when, lat(caseType), lat(dept), amount, when.addDays(-2),
            QStringLiteral("Summary of ") + patno});
}

// Goes into the same BILLS table as the admissions, but is dated by bdate and has no bill number
// and no disdate. The type, patient code and consultant can be varied one at a time, so that a row
// fails one condition of the card list and meets the others.
void opdRegistration(const QString& patno, const char* typ, const QDateTime& when, const char* pcode = "P1",
                     const char* consinch = "DR1")
{
    regSql("insert into BILLS (Patno, typ, Pcode, bdate, consinch, discharge) values (?, ?, ?, ?, ?, 'N')",
           {patno, lat(typ), lat(pcode), when, lat(consinch)});
}

// The run date and time the viewer prints, whatever today is.
QString withoutToday(QString text)
{
    const QDate today = QDate::currentDate();
    for (const QString& format : {lat("dd/MMM/yyyy"), lat("dd/MM/yyyy"), lat("dd-MM-yyyy"), lat("dd/MM/yy")}) {
        // The English locale keeps the month name of dd/MMM/yyyy the same whatever language the
        // machine is set to.
        const QString day = QLocale(QLocale::English).toString(today, format);
        // A time after the date goes with it, seconds and AM or PM being optional: the date
        // followed by " 9:05:30 PM" becomes <today>, and so does the date alone. Without this the
        // text would differ from run to run.
        text.replace(QRegularExpression(QRegularExpression::escape(day) + lat("( +\\d+:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                     lat("<today>"));
    }
    return text;
}

// Catches the PDF file the viewer hands the desktop.
class OpenedRegisterPdf : public QObject {
    Q_OBJECT
public:
    // The handler for file addresses holds for the whole process, so it is taken on construction
    // and given back in the destructor; otherwise Qt would go on calling an object that is gone.
    // Qt finds open by its name, which is why the class needs Q_OBJECT and the moc include at the
    // end.
    OpenedRegisterPdf() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedRegisterPdf() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

// Holds the master records that the tests of all three registers and the package break-up rely on.
// Codes such as XRAY, DRX, PX and ZZZ are used in the tests because they are not among these
// records; adding one of them here would change what those tests prove.
class RegisterReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        registerRegisterReportForms();
        registerReportViewerForm();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
        regSql("insert into PATIENT (code, Name, Sex) values ('P1', 'Asha Rao', 'F'), ('P2', 'Vikram Shah', 'M')");
        regSql("insert into CONSMAST (code, Name) values ('DR1', 'Dr One')");
        regSql("insert into DMAST (code, name, main, type) values ('SURG', 'Surgery', 'Y', '1'), ('MED', 'Medicine', 'Y', '1'), "
               "('LAB', 'Laboratory', 'Y', '1')");
        regSql("insert into SERVICE (code, name, grp) values ('S1', 'CBC', 'LAB'), ('S2', 'Plaster', 'SURG')");
        regSql("insert into surgerytyp (code, name) values ('ORTHO', 'Orthopaedic'), ('CARD', 'Cardiac')");
    }
    void TearDown() override
    {
        // A picker set during one test must not answer for the next.
        installMultiSelectPicker(nullptr);
        // Removes the forms and viewers still open, whether a failed ASSERT left early or the test
        // does not close its viewer, as the golden text test does not. Forms held by a unique_ptr
        // are already gone by now. A new form class used in these tests belongs in this condition.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<disSummreg*>(w) || qobject_cast<frmrepdept*>(w) ||
                qobject_cast<frmopdcardlist*>(w) || qobject_cast<frmpackbrk*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    // The caller owns the form, so the end of a block deletes it. Tests use this to open a second
    // form that can have its values only from what was stored.
    template <typename Form>
    static std::unique_ptr<Form> opened()
    {
        return shown(new Form);
    }

    // The viewer that press opens: its rows as "field|field|..." texts (dates as yyyy-MM-dd hh:mm),
    // its first heading line last; the viewer is closed after. "(no viewer)" when none opened.
    static QStringList previewed(const std::function<void()>& press, const QStringList& fields)
    {
        press();
        testform* viewer = shownReportViewer();
        if (!viewer)
            return {QStringLiteral("(no viewer)")};
        QStringList rows;
        // A reference into the viewer's own definition, so all reading has to be done before the
        // viewer is deleted below.
        Recordset& rs = *viewer->definition.rs;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = rs.value(f);
                cells.append(v.typeId() == QMetaType::QDateTime
                                 ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                                 : nullToText(v).trimmed());
            }
            rows.append(cells.join(u'|'));
        }
        // The heading comes after the rows, so last() is the heading and value(0) the first row; a
        // report without rows gives the heading alone.
        rows.append(QStringLiteral("heading: ") + viewer->definition.headings[0]);
        // Deleted at once, so that the next preview cannot pick up this viewer in place of its
        // own.
        delete viewer;
        return rows;
    }

    // Gives back the press without doing it, for previewed to call. The kind is set before the
    // click, since the click prints with the kind then in force. The frame is held as a bare
    // pointer, so its form must still exist when the function runs.
    static std::function<void()> printFrameKind(ZevPrintFrame* frame, int kind)
    {
        return [frame, kind] {
            frame->setOutputKind(kind);
            frame->cmdPrint->click();
        };
    }

    // Writes each column as caption:length, so a caption Name of length 20 gives "Name:20".
    // Columns of length 0 are passed over, which lets a test see in one text which columns a 0 or
    // blank width removes.
    static QString captionsOf(const reportColumnList& columns)
    {
        QStringList got;
        for (const auto& entry : columns)
            if (entry.value->Length > 0)
                got.append(QString(entry.value->CAPTION).trimmed() + u':' + QString::number(entry.value->Length));
        return got.join(u' ');
    }
};

// ---- Range cases ----

struct RangeCase {
    // Used in the failure message only; the row itself is dated by when, and listed says whether a
    // range of 15 March alone should hold it.
    const char* stamp;
    QDateTime when;
    bool listed;
};

// From and To both on 15 March: the whole day, its last half-minute included, on each form.
TEST_F(RegisterReportFormsTest, FromAndToOnOneDayReportThatWholeDayOnEveryForm)
{
    // The cases close in on both ends of the day: the last second before it, its first moment, and
    // the first moment after it. 23:59:00 would still pass if the range ended at 23:59; 23:59:30
    // would not, so it proves that the range runs up to the next midnight.
    const RangeCase cases[] = {
        {"14 March 23:59:59", on(14, 23, 59, 59), false},
        {"15 March 0:00", on(15, 0, 0), true},
        {"15 March noon", on(15, 12, 0), true},
        {"15 March 23:59:00", on(15, 23, 59, 0), true},
        {"15 March 23:59:30", on(15, 23, 59, 30), true},
        {"16 March 0:00", on(16, 0, 0), false},
    };
    // The count starts at 1 and is repeated in the same order by the checking loop, which ties
    // each case to its rows: the fifth, 23:59:30, is admission I5 with bill B5 and registration
    // O5.
    int n = 0;
    for (const RangeCase& c : cases) {
        ++n;
        dischargedBill(QStringLiteral("I%1").arg(n), QStringLiteral("B%1").arg(n), c.when, "ORTHO", "SURG", 100);
        opdRegistration(QStringLiteral("O%1").arg(n), "O", c.when);
    }
    const QDate day(2026, 3, 15);
    QStringList summaries, admissions, cards;
    {
        auto form = opened<disSummreg>();
        typeReportDate(form->kvdate1, day);
        typeReportDate(form->kvDate2, day);
        // The register's eight columns are wider than a portrait letter page: the viewer says so.
        ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
        summaries = previewed(printFrameKind(form->PrintFrame1, reportKind::Viewer), {"billno"});
    }
    {
        auto form = opened<frmrepdept>();
        typeReportDate(form->kvdate1, day);
        typeReportDate(form->kvDate2, day);
        // This form has a Preview button of its own in place of a print frame, so the press is a
        // plain mouse click.
        admissions = previewed([&] { QTest::mouseClick(form->Command2, Qt::LeftButton); }, {"billno"});
    }
    {
        auto form = opened<frmopdcardlist>();
        typeReportDate(form->kvdate1, day);
        typeReportDate(form->kvDate2, day);
        // Read by patient number, as the registrations carry no bill number.
        cards = previewed(printFrameKind(form->PrintFrame1, reportKind::Viewer), {"patno"});
    }
    n = 0;
    for (const RangeCase& c : cases) {
        ++n;
        // A row of one field is just that field's text, and contains compares whole rows, so B1
        // can match nothing but the first case.
        EXPECT_EQ(summaries.contains(QStringLiteral("B%1").arg(n)), c.listed) << "disSummreg, " << c.stamp;
        EXPECT_EQ(admissions.contains(QStringLiteral("B%1").arg(n)), c.listed) << "frmrepdept, " << c.stamp;
        EXPECT_EQ(cards.contains(QStringLiteral("O%1").arg(n)), c.listed) << "frmopdcardlist, " << c.stamp;
    }
    EXPECT_EQ(summaries.last(), u"heading: Discharge Summary Register from 15/03/2026 To 15/03/2026");
    EXPECT_EQ(admissions.last(), u"heading: DEPARTMENT WISE ADMISSIONS FROM 15/03/2026 TO 15/03/2026");
    EXPECT_EQ(cards.last(), u"heading: OPD Card List From 15/03/2026 To 15/03/2026");
}

// ---- Discharge summary register ----

TEST_F(RegisterReportFormsTest, DischargeSummariesByCaseTypeWithTheCaseTypeCheckedAndTheWidthsUnderF5)
{
    // Bill B/2 is entered before B/1, and ORTHO before CARD, so the order expected below cannot
    // come from the order of entry.
    dischargedBill(lat("I1"), lat("B/2"), on(5), "ORTHO", "SURG", 0);
    dischargedBill(lat("I2"), lat("B/1"), on(6), "CARD", "MED", 0);
    dischargedBill(lat("I3"), lat("B/3"), on(7), "ORTHO", "SURG", 0);
    dischargedBill(lat("I4"), lat(""), on(8), "ORTHO", "SURG", 0);            // empty bill number: out
    dischargedBill(lat("I5"), QVariant(QMetaType(QMetaType::QString)), on(9), "CARD", "MED", 0);   // none: out
    // I3 differs from the listed bills in this flag alone, so it is the flag that keeps it out.
    regSql("update BILLS set discharge = 'N' where patno = 'I3'");            // not discharged: out
    dischargedBill(lat("I6"), lat("B/6"), on(10), "ORTHO", "SURG", 0);
    const QStringList fields{"casetype", "billno", "wtdis", "summary"};
    {
        auto form = opened<disSummreg>();
        EXPECT_EQ(form->windowTitle(), u"Discharge Summary Report");
        typeReportDate(form->kvdate1, QDate(2026, 3, 1));
        typeReportDate(form->kvDate2, QDate(2026, 3, 31));
        // The register's eight columns are wider than a portrait letter page: the viewer says so.
        const QString tooWide = QStringLiteral("Some fields in this report will not be Printed in this paper size.");
        // Announced before the press because the message comes up during it, and announced again
        // for the second preview.
        ui().expectMessage(tooWide);
        EXPECT_EQ(previewed(printFrameKind(form->PrintFrame1, reportKind::Viewer), fields),
                  (QStringList{"CARD|B/1|52|Summary of I2", "ORTHO|B/2|52|Summary of I1", "ORTHO|B/6|52|Summary of I6",
                               "heading: Discharge Summary Register from 01/03/2026 To 31/03/2026"}))
            << "every case type a group of its own; no bill number, no summary";

        // The empty answer stands for leaving the list without a choice. verifyDone then checks
        // that the list was really asked for, so the empty box is not mistaken for a quiet refusal
        // of XRAY.
        modal().expectSearchList(QString());
        typeReportText(form->Text1, QStringLiteral("XRAY"));
        modal().verifyDone();
        EXPECT_TRUE(form->Text1->text().isEmpty()) << "a case type not on file opens the list; Escape empties the box";
        typeReportText(form->Text1, QStringLiteral("ortho"));
        EXPECT_EQ(form->Text1->text(), u"ORTHO") << "the code as the master holds it";
        ui().expectMessage(tooWide);
        EXPECT_EQ(previewed(printFrameKind(form->PrintFrame1, reportKind::Viewer), {"billno"}),
                  (QStringList{"B/2", "B/6", "heading: Discharge Summary Register from 01/03/2026 To 31/03/2026 For ORTHO"}));

        EXPECT_TRUE(form->Frame1->isHidden());
        QTest::keyClick(form->Text1, Qt::Key_F5);
        ASSERT_TRUE(form->Frame1->isVisible());
        // One width is set to 0 and another left blank to show that both take their column away:
        // of the eight columns six remain, with the bill number now 12 wide.
        typeReportText(form->tsumm, QStringLiteral("0"));
        typeReportText(form->twt, QString());
        typeReportText(form->tbillno, QStringLiteral("12"));
        EXPECT_TRUE(form->Frame1->isVisible()) << "digits typed into the widths leave the panel open";
        EXPECT_EQ(captionsOf(dischargeSummaryFormReport().columns(form->frame->request(reportKind::Viewer))),
                  u"Discharge:11 Bill No.:12 Op Date:11 Discussion:10 Comments:10 Status:10")
            << "a blank or 0 width leaves its column out";
        QTest::keyClick(form->tbillno, Qt::Key_F5);
        EXPECT_TRUE(form->Frame1->isHidden());
        QTest::keyClick(form->Text1, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << "Escape closes the form";
    }
    // The first form was deleted at the end of its block, so these values can come only from what
    // it stored.
    auto again = opened<disSummreg>();
    EXPECT_EQ(again->tsumm->text(), u"0") << "the widths the clerk set come back";
    EXPECT_EQ(again->tbillno->text(), u"12");
    EXPECT_EQ(again->Text1->text(), u"ORTHO");
    EXPECT_EQ(again->kvDate2->date(), QDate(2026, 3, 31));
}

// ---- Admissions under department ----

TEST_F(RegisterReportFormsTest, AdmissionsOfEveryDepartmentUntilSomeAreChosenThenOnlyThoseInBillOrder)
{
    dischargedBill(lat("I1"), lat("B/3"), on(5), "", "SURG", 1000);
    dischargedBill(lat("I2"), lat("B/1"), on(6), "", "MED", 700, "P2");
    dischargedBill(lat("I3"), lat("B/2"), on(7), "", "SURG", 300, "P2");
    dischargedBill(lat("I4"), lat("B/4"), on(8), "", "LAB", 50);
    dischargedBill(lat("C1"), lat("B/5"), on(9), "", "SURG", 90);
    regSql("update BILLS set typ = 'C' where patno = 'C1'");                  // a cancelled admission: out
    // The first moment after the last day of the range, written out in full because on() makes
    // March dates only.
    dischargedBill(lat("I6"), lat("B/0"), QDateTime(QDate(2026, 4, 1), QTime(0, 0)), "", "SURG", 10);   // April: out

    auto form = opened<frmrepdept>();
    EXPECT_EQ(form->windowTitle(), u"Admissions Under Department");
    typeReportDate(form->kvdate1, QDate(2026, 3, 1));
    typeReportDate(form->kvDate2, QDate(2026, 3, 31));
    const QStringList fields{"billno", "name", "amt"};
    const auto preview = [&] { QTest::mouseClick(form->Command2, Qt::LeftButton); };
    EXPECT_EQ(previewed(preview, fields),
              (QStringList{"B/1|Vikram Shah|700", "B/2|Vikram Shah|300", "B/3|Asha Rao|1000", "B/4|Asha Rao|50",
                           "heading: DEPARTMENT WISE ADMISSIONS FROM 01/03/2026 TO 31/03/2026"}))
        << "no department chosen: every department, by bill number";

    pickCodes(form->Command1, {QStringLiteral("SURG"), QStringLiteral("MED")});
    EXPECT_EQ(form->selectedDepartments, (QStringList{"SURG", "MED"}));
    // SURG was picked before MED, yet B/1, a MED bill, comes first: the choice filters the rows
    // and the bill number orders them.
    EXPECT_EQ(previewed(preview, fields),
              (QStringList{"B/1|Vikram Shah|700", "B/2|Vikram Shah|300", "B/3|Asha Rao|1000",
                           "heading: DEPARTMENT WISE ADMISSIONS FROM 01/03/2026 TO 31/03/2026"}))
        << "the chosen departments only";
    EXPECT_EQ(columnSpecs(admissionsUnderDepartmentReport(AdmissionsUnderDepartmentLayout::DepartmentForm)
                              .columns(form->frame->request(reportKind::Viewer))),
              u"BILL_NO:BILLNO:10:fixed NAME:NAME:12:fixed ADMISSION:ADMISSION:12:fixed DISCHARGE:DISDATE:12:fixed "
              "AMOUNT:AMT:12:fixed:total")
        << "no groups, fixed widths, the amount totalled";

    const QString printed = printedBy([&] { QTest::mouseClick(form->Command3, Qt::LeftButton); });
    // indexOf gives -1 for a text that is not there, so b1 > 0 together with the rising order also
    // proves that all three bills are printed.
    const qsizetype b1 = printed.indexOf(lat("B/1")), b2 = printed.indexOf(lat("B/2")), b3 = printed.indexOf(lat("B/3"));
    EXPECT_TRUE(b1 > 0 && b1 < b2 && b2 < b3) << printed.toStdString();
    EXPECT_FALSE(printed.contains(lat("B/4"))) << "Print lists what Preview lists";
    // 700 + 300 + 1000 for the chosen departments. The LAB bill would make it 2050, the cancelled
    // admission 2090 and the April one 2010, so the total also shows that none of them is counted.
    // Either way of writing thousands is accepted.
    EXPECT_TRUE(printed.contains(lat("2000.00")) || printed.contains(lat("2,000.00"))) << printed.toStdString();

    // Escape only hides the form here; the object lives on while the second one opens, so the
    // dates must have been stored by then and not when the first is deleted.
    QTest::keyClick(form->kvdate1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    auto again = opened<frmrepdept>();
    EXPECT_EQ(again->kvdate1->date(), QDate(2026, 3, 1)) << "the dates last used come back";
    EXPECT_EQ(again->kvDate2->date(), QDate(2026, 3, 31));
}

// ---- OPD card list ----

TEST_F(RegisterReportFormsTest, OpdCardsListRegistrationsOnlyWithTheirMastersAndTheWidthsTheClerkSets)
{
    // O2 is entered before O1 at the same time, and O6, the earliest, comes last, so the expected
    // O6, O1, O2 shows the sorting by date and then number. G1, I1 and C1 fail by type alone. O3
    // has an empty consultant, O4 an unknown one and O5 an unknown patient.
    opdRegistration(lat("O2"), "O", on(5));
    opdRegistration(lat("O1"), "O", on(5));
    opdRegistration(lat("G1"), "G", on(5));
    opdRegistration(lat("I1"), "I", on(5));
    opdRegistration(lat("C1"), "C", on(5));
    opdRegistration(lat("O3"), "O", on(6), "P1", "");
    opdRegistration(lat("O4"), "O", on(6), "P1", "DRX");
    opdRegistration(lat("O5"), "O", on(6), "PX", "DR1");
    opdRegistration(lat("O6"), "O", on(4), "P2", "DR1");

    auto form = opened<frmopdcardlist>();
    typeReportDate(form->kvdate1, QDate(2026, 3, 1));
    typeReportDate(form->kvDate2, QDate(2026, 3, 31));
    EXPECT_EQ(previewed(printFrameKind(form->PrintFrame1, reportKind::Viewer), {"patno", "pname", "cname"}),
              (QStringList{"O6|Vikram Shah|Dr One", "O1|Asha Rao|Dr One", "O2|Asha Rao|Dr One",
                           "heading: OPD Card List From 01/03/2026 To 31/03/2026"}))
        << "OPD registrations only, by date then number; a consultant or patient not on file is not listed";

    EXPECT_EQ(captionsOf(opdCardListFormReport().columns(form->frame->request(reportKind::Viewer))),
              u"Regn.No.:10 Date:12 Name:20 Consulatnt:20");
    QTest::keyClick(form->kvdate1, Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible());
    typeReportText(form->tname, QStringLiteral("0"));
    typeReportText(form->Tcons, QString());
    EXPECT_EQ(captionsOf(opdCardListFormReport().columns(form->frame->request(reportKind::Viewer))),
              u"Regn.No.:10 Date:12");
    // Name and consultant are already at 0 and blank, so these two take away the last columns; the
    // form then gives its message.
    typeReportText(form->tpatno, QStringLiteral("0"));
    typeReportText(form->txtdate, QStringLiteral("0"));
    ui().expectMessage(QStringLiteral("Sorry No columns selected. Possible causes Please press F5 and adjust widths"));
    printFrameKind(form->PrintFrame1, reportKind::Viewer)();
    ui().verifyDone();
}

// ---- Package break-up ----

class PackageBreakupFormTest : public RegisterReportFormsTest {
protected:
    void SetUp() override
    {
        RegisterReportFormsTest::SetUp();
        // P2's name has spaces on both sides, and the heading expected is P2(Normal
        // delivery)(15000), so the trimming is tested too. The lines of P1 come to 15000 + 5000 +
        // 2500 = 22500 against a rate of 25000, which shows that the heading gives the rate and
        // not the sum. P3 gets no lines.
        regSql("insert into PACKMAST (code, name, rate) values ('P1', 'Knee', 25000), "
               "('P2', ' Normal delivery ', 15000), ('P3', 'Empty', 100)");
        // P1: a department in lower case, a service, a code in neither master; its lines add up to
        // less than its rate. P2: a department and a service.
        regSql("insert into PACKTR (packcode, typ, dcode, amount) values ('P1', 'd', 'SURG', 15000), "
               "('P1', 'S', 'S2', 5000), ('P1', '', 'ZZZ', 2500), ('P2', 'D', 'MED', 9000), ('P2', 'S', 'S1', 6000)");
    }
};

TEST_F(PackageBreakupFormTest, TheChosenPackagesUnderTheirHeadingsWithTheirTotalsAndF5AloneForTheLengths)
{
    auto form = opened<frmpackbrk>();
    EXPECT_EQ(form->windowTitle(), u"Package Breakup Details");
    EXPECT_EQ(form->showpackamt->text(), u"Y");
    ui().expectMessage(QStringLiteral("Please Select the Packages to Print "));
    EXPECT_EQ(previewed(printFrameKind(form->PrintFrame1, reportKind::Viewer), {"packscode"}),
              QStringList{"(no viewer)"});
    ui().verifyDone();

    // The lengths: F5 shows and hides them; digits and other keys typed into them do not.
    EXPECT_TRUE(form->Frame1->isHidden());
    QTest::keyClick(form->showpackamt, Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible());
    // This length comes back below as the width of the Amt column.
    typeReportText(form->kvindv, QStringLiteral("12"));
    // With the cursor put at the end, the 4 is added to the 40 already there and gives 404; the
    // box is set back to 40 afterwards, as the column widths checked later depend on it.
    form->kvname->setFocus();
    form->kvname->end(false);
    QTest::keyClicks(form->kvname, QStringLiteral("4"));
    EXPECT_TRUE(form->Frame1->isVisible()) << "keys typed into the boxes leave the panel as it is";
    EXPECT_EQ(form->kvname->text(), u"404") << "typed digits reach the box";
    typeReportText(form->kvname, QStringLiteral("40"));
    QTest::keyClick(form->kvname, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "Escape leaves the form open";
    QTest::keyClick(form->kvname, Qt::Key_F5);
    EXPECT_TRUE(form->Frame1->isHidden());

    // Picked as P2, P1, P3, while the rows below come in package code order: the form keeps the
    // order of picking, the report does not follow it.
    pickCodes(form->Command1, {QStringLiteral("P2"), QStringLiteral("P1"), QStringLiteral("P3")});
    EXPECT_EQ(form->selectedPackages, (QStringList{"P2", "P1", "P3"}));
    const QStringList fields{"packdesc", "packscode", "packserv", "packsamt"};
    EXPECT_EQ(previewed(printFrameKind(form->PrintFrame1, reportKind::Viewer), fields),
              (QStringList{"P1(Knee)(25000)|SURG|Surgery|15000", "P1(Knee)(25000)|S2|Plaster|5000",
                           "P1(Knee)(25000)|ZZZ|ZZZ|2500", "P2(Normal delivery)(15000)|MED|Medicine|9000",
                           "P2(Normal delivery)(15000)|S1|CBC|6000", "heading: "}))
        << "a lower-case d is a department, a code in no master prints itself, a package without lines nothing";
    typeReportText(form->showpackamt, QStringLiteral("n"));
    EXPECT_EQ(previewed(printFrameKind(form->PrintFrame1, reportKind::Viewer), {"packdesc"}).value(0), u"P1(Knee)");
    typeReportText(form->showpackamt, QStringLiteral(" y "));
    // Builds the report without the viewer, to look at its columns and options. The boxes come
    // from the form's request, but the chosen packages have to be added as the collection
    // selectedPackages.
    std::optional<ReportDefinition> report = buildReport(packageBreakupFormReport(), [&] {
        ReportRequest r = form->frame->request(reportKind::Viewer);
        r.collections.insert(QStringLiteral("selectedPackages"), form->selectedPackages);
        return r;
    }());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->options.showgt) << "the total of all packages under their own";
    EXPECT_EQ(columnSpecs(report->columns),
              u"Code:packscode:10:packdesc Description:packserv:40:packdesc Amt:packsamt:12:packdesc:total");

    // The picker left without a choice: nothing chosen, the message again.
    pickCodes(form->Command1, {});
    // An empty choice replaces the three packages picked before; it does not leave them standing.
    EXPECT_TRUE(form->selectedPackages.isEmpty());
    ui().expectMessage(QStringLiteral("Please Select the Packages to Print "));
    printFrameKind(form->PrintFrame1, reportKind::Viewer)();
    ui().verifyDone();
}

TEST_F(PackageBreakupFormTest, TwoPackagesThroughTheViewerToPdfReadAsTheirGoldenText)
{
    auto form = opened<frmpackbrk>();
    pickCodes(form->Command1, {QStringLiteral("P1"), QStringLiteral("P2")});
    printFrameKind(form->PrintFrame1, reportKind::Viewer)();
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer) << "the viewer shows the break-up";
    // Created before the click, so that the handler is in place when the viewer opens the file.
    // From here on the name opened means this object and hides the fixture's function, so any form
    // must be opened above.
    OpenedRegisterPdf opened;
    expectReportSaved(QStringLiteral("report.pdf"));
    viewer->Command9->click();
    // Stops the test unless exactly one file was handed over, as the next line reads the first
    // path.
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(withoutToday(pages[0]), QStringLiteral("package_breakup_two_packages.txt")));
}

// Runs in a process of its own, which shares no memory with the test: it has to open the test's
// database, load the tuning cache and put scripted dialogs in place itself. The package code comes
// as the first argument, and each round writes one line for the parent to count.
VITALORA_CHILD(packageDesk)
{
    openParentTestDatabase();
    loadTuningCache();
    installDialogs(std::make_unique<ScriptedDialogs>());
    QTextStream out(stdout);
    // Fifteen rounds, so that the two desks have many chances to overlap while they print.
    for (int i = 0; i < 15; ++i) {
        ReportRequest r;
        r.inputs = {{"showpackamt", "N"}, {"kvscode", "10"}, {"kvname", "40"}, {"kvindv", "7"}};
        r.collections.insert(QStringLiteral("selectedPackages"), {args.value(0)});
        out << "rows:" << reportRowTexts(packageBreakupFormReport(), r, {"packscode"}).join(u',') << '\n';
    }
    return 0;
}

// Two workstations print the break-up at once, one of P1, one of P2: each prints its own package.
TEST_F(PackageBreakupFormTest, TwoDesksPrintingAtOnceEachPrintTheirOwnPackage)
{
    // Both desks are started before either is waited for; waiting for the first before starting
    // the second would run them in turn and test nothing about sharing. Each wait allows up to two
    // minutes.
    Child first(QStringLiteral("packageDesk"), {QStringLiteral("P1")});
    Child second(QStringLiteral("packageDesk"), {QStringLiteral("P2")});
    const ChildResult one = first.wait(120000);
    const ChildResult two = second.wait(120000);
    ASSERT_EQ(one.exitCode, 0) << one.output.constData();
    ASSERT_EQ(two.exitCode, 0) << two.output.constData();
    // The line end is part of the text counted, so a round that also held the other package's
    // codes, such as SURG,S2,ZZZ,MED,S1, would not match. Fifteen matches mean that every round
    // gave exactly its own package.
    EXPECT_EQ(one.output.count("rows:SURG,S2,ZZZ\n"), 15) << one.output.constData();
    EXPECT_EQ(two.output.count("rows:MED,S1\n"), 15) << two.output.constData();
}

}  // namespace register_report_forms_test
}  // namespace vitalora::test

#include "register_report_forms_test.moc"
