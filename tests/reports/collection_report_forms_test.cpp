// The collection and deposit report forms driven as a ward clerk drives them: the total collection
// (an OPD visit counted by its own date, discharged IPD bills whole, cancelled admissions, lines and
// receipts nowhere, the whole last day), the turnover (live receipts day by day, a backwards range
// refused) and the deposit exhaust list (its width boxes and room-rent box, a cancelled receipt
// changing no paid amount or balance, golden PDF text through the viewer, two desks printing at
// once for different days).

#include "../printing/pdf_text.h"
#include "reports/standard_report_runs.h"
#include "support/child_process.h"
#include "support/date_box_typing.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

#include "data/queries.h"
#include "data/settings_store.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_viewer_form.h"
#include "reportkit/report_form_frame.h"
#include "reports/collection_report_forms.h"
#include "reports/revenue_reports.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QUrl>

namespace vitalora::test {
namespace collection_report_forms_test {

QDateTime at(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

QString l1(const char* text)
{
    return QString::fromLatin1(text);
}

void sql(const char* text, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(text), std::move(values)));
}

void setting(const QString& code, const QString& value)
{
    if (hasTuningCode(code))
        setTuning(code, value);
    else
        app().tuningCache.add(syprop{code, QString(), value}, code);
}

// A registration of its kind, dated bdate, admitted then; not discharged.
void registration(const char* patno, const char* typ, const QDateTime& when, const char* pcode = "P1",
                  const char* consinch = "DR1", const char* panel = "")
{
    sql("insert into BILLS (Patno, typ, Pcode, bdate, admission, consinch, Panel, discharge, totalamt, dptcons, consa, "
        "amt) values (?, ?, ?, ?, ?, ?, ?, 'N', 0, 0, 0, 0)",
        {l1(patno), l1(typ), l1(pcode), when, when, l1(consinch), l1(panel)});
}

void discharge(const char* patno, const QDateTime& when)
{
    sql("update BILLS set discharge = 'Y', disdate = ?, billno = Patno where Patno = ?", {when, l1(patno)});
}

void line(const char* patno, const char* sno, const char* icode, double amt, double consp, const QDateTime& when,
          const char* cancel = nullptr)
{
    sql("insert into BILLTR (Patno, sno, icode, power, fromdate, bdate, qty, rate, amt, consp, adate, cancel) "
        "values (?, ?, ?, '', ?, ?, 1, ?, ?, ?, 'Y', ?)",
        {l1(patno), l1(sno), l1(icode), when, when, amt, amt, consp,
         cancel ? QVariant(l1(cancel)) : QVariant(QMetaType(QMetaType::QString))});
}

// An open room stay from the day given.
void roomStay(const char* patno, const char* sno, const char* room, const QDateTime& from, double rate)
{
    sql("insert into BILLTR (Patno, sno, icode, power, fromdate, bdate, qty, rate, amt, consp, adate) "
        "values (?, ?, ?, ?, ?, ?, 1, ?, ?, 0, 'N')",
        {l1(patno), l1(sno), l1(room), l1(room), from, from, rate, rate});
}

void receipt(const char* rectno, const char* patno, const char* ptype, double amt, const QDateTime& when,
             const char* mode = "C", const char* cancel = nullptr)
{
    static int sno = 0;
    sql("insert into PAYMENT (Patno, sno, paymode, rectno, ptype, amt, Bdate, cancel) values (?, ?, ?, ?, ?, ?, ?, ?)",
        {l1(patno), ++sno, l1(mode), l1(rectno), l1(ptype), amt, when,
         cancel ? QVariant(l1(cancel)) : QVariant(QMetaType(QMetaType::QString))});
}

// The admitted patients of March: I1 in the private suite with a deposit before and one after the
// day, and a cancelled receipt; I2 admitted at 23:59:30 on the 15th (no room, codes missing from
// their masters); I3 the next day; I4 discharged; I5 with no discharge mark yet, a credit note and
// a refund; C1 a cancelled admission.
void admittedInMarch()
{
    sql("insert into CONSMAST (code, Name) values ('DR1', 'Dr One'), ('DR2', 'Dr Two')");
    sql("insert into RTYPE (code, name, orderno) values ('GEN', 'General ward', 1), ('PVT', 'Private', 2)");
    sql("insert into ROOMMAST (code, name, rtype) values ('R101', 'Bed 101', 'GEN'), ('R201', 'Suite 1', 'PVT')");
    sql("insert into PATIENT (code, Name, Sex) values ('P1', 'Asha Rao', 'F'), ('P2', 'Vikram Shah', 'M')");
    registration("I1", "I", at(3, 1, 8), "P1", "DR1", "CGHS");
    roomStay("I1", "1", "R201", at(3, 1, 8), 1500);
    line("I1", "2", "CBC", 500, 10, at(3, 2, 12));
    receipt("R1", "I1", "AD", 20000, at(3, 1, 9));
    receipt("R2", "I1", "PA", 400, at(3, 25));
    registration("I2", "I", at(3, 15, 23, 59, 30), "P9", "DR9");
    registration("I3", "I", at(3, 16, 0, 0), "P2");
    registration("I4", "I", at(3, 10), "P2");
    roomStay("I4", "1", "R101", at(3, 10), 1000);
    discharge("I4", at(3, 12));
    registration("I5", "I", at(3, 5, 14), "P2", "DR2");
    sql("update BILLS set discharge = null where Patno = 'I5'");
    roomStay("I5", "1", "R101", at(3, 5, 14), 1000);
    receipt("R3", "I5", "CR", 1200, at(3, 6));
    receipt("R4", "I5", "RF", 100, at(3, 7));
    registration("C1", "C", at(3, 1));
}

// The run date and time the viewer prints, whatever today is.
QString withoutRunDate(QString text)
{
    const QDate today = QDate::currentDate();
    for (const QString& format : {l1("dd/MMM/yyyy"), l1("dd/MM/yyyy"), l1("dd-MM-yyyy"), l1("dd/MM/yy")}) {
        const QString day = QLocale(QLocale::English).toString(today, format);
        text.replace(QRegularExpression(QRegularExpression::escape(day) + l1("( +\\d+:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                     l1("<today>"));
    }
    return text;
}

// Catches the PDF file the viewer hands the desktop.
class OpenedCollectionPdf : public QObject {
    Q_OBJECT
public:
    OpenedCollectionPdf() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedCollectionPdf() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

class CollectionReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        loadTuningCache();
        // Room days counted by nights, checkout at noon.
        setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        setting(QStringLiteral("sychkouttm"), QStringLiteral("12"));
        setting(QStringLiteral("sycurrsymb"), QStringLiteral(" rs "));
        registerCollectionReportForms();
        registerReportViewerForm();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<FRMTOTALCOLLECTIONREPORT*>(w) ||
                qobject_cast<frmturnoverreport*>(w) || qobject_cast<frmdel*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    // The print frame's Print in the viewer's kind; the viewer it opened.
    static testform* previewFrom(ZevPrintFrame* frame)
    {
        frame->setOutputKind(reportKind::Viewer);
        frame->cmdPrint->click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<testform*>(w); viewer && viewer->isVisible())
                return viewer;
        return nullptr;
    }

    // The viewer's rows as "field|field|..." texts.
    static QStringList viewerRows(testform& viewer, const QStringList& fields)
    {
        QStringList rows;
        Recordset& rs = *viewer.definition.rs;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = rs.value(f);
                cells.append(v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                                                                 : nullToText(v).trimmed());
            }
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    static QString captionsOf(const reportColumnList& columns)
    {
        QStringList got;
        for (const auto& entry : columns)
            got.append(QString(entry.value->CAPTION).trimmed() + u':' + QString::number(entry.value->Length));
        return got.join(u' ');
    }
};

// ---- Total collection ----

class TotalCollectionFormTest : public CollectionReportFormsTest {
protected:
    void SetUp() override
    {
        CollectionReportFormsTest::SetUp();
        sql("insert into DMAST (code, name, main, type) values ('D1', 'Laboratory', 'Y', '1'), "
            "('D2', 'Radiology', 'Y', '1'), ('D3', 'Pharmacy', 'Y', '1')");
        sql("insert into SERVICE (code, name, grp) values ('S1', 'CBC', 'D1'), ('S2', 'X-Ray', 'D2'), "
            "('S3', 'Tablets', 'D3')");
        // The OPD visit of 5 March, never discharged: its line by its own date.
        registration("O1", "O", at(3, 5, 9));
        line("O1", "1", "S1", 500, 10, at(3, 5, 10));
        // An OPD bill of the last day: its line at 23:59:30 in, a line of the 11th out, a cancelled line out.
        registration("G1", "G", at(3, 10, 9));
        line("G1", "1", "S2", 300, 0, at(3, 10, 23, 59, 30));
        line("G1", "2", "S1", 200, 0, at(3, 11, 9));
        line("G1", "3", "S2", 999, 0, at(3, 6), "Y");
        // An IPD bill admitted in February, discharged on 8 March: every line of it.
        registration("I1", "I", at(2, 1));
        line("I1", "1", "S1", 1000, 5, at(2, 2));
        line("I1", "2", "S3", 400, 0, at(2, 3));
        discharge("I1", at(3, 8));
        // Still admitted: none of its lines.
        registration("I2", "I", at(3, 5));
        line("I2", "1", "S2", 700, 0, at(3, 5));
        // A cancelled admission closed in the range: neither IPD nor OPD.
        registration("C1", "C", at(3, 5));
        line("C1", "1", "S1", 800, 0, at(3, 5));
        discharge("C1", at(3, 6));
        // Receipts by mode; a cancelled one, an unknown mode, a refund and one before the range are in no total.
        receipt("P1", "O1", "PA", 500, at(3, 5), "C");
        receipt("P2", "G1", "PA", 300, at(3, 10, 23, 59, 30), "B");
        receipt("P3", "I1", "PA", 600.5, at(3, 8), "D");
        receipt("P4", "I1", "AD", 1000, at(2, 1), "R");
        receipt("P5", "O1", "PA", 250, at(3, 5), "C", "Y");
        receipt("P6", "G1", "PA", 50, at(3, 10), "X");
        receipt("P7", "G1", "RF", 20, at(3, 10), "C");
    }
};

// A ward clerk's words: an OPD visit on 5 March counts in the 1-10 March total collection.
TEST_F(TotalCollectionFormTest, AnOpdVisitOnFiveMarchCountsInTheFirstTenDaysOfMarch)
{
    auto form = shown(new FRMTOTALCOLLECTIONREPORT);
    typeReportDate(form->Text1, QDate(2026, 3, 1));
    typeReportDate(form->Text2, QDate(2026, 3, 10));
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    testform* viewer = previewFrom(form->PrintFrame1);
    ui().verifyDone();
    ASSERT_TRUE(viewer) << "the viewer shows the report";
    EXPECT_EQ(viewerRows(*viewer, {"sno", "dept", "iamt", "iconc", "inamt", "oamt", "oconc", "onamt", "tamt"}),
              (QStringList{"1|Laboratory|1000|50|950|500|50|450|1400", "2|Radiology|0|0|0|300|0|300|300",
                           "3|Pharmacy|400|0|400|0|0|0|400"}))
        << "the OPD visit of 5 March and the last day's 23:59:30 line in; the IPD bill discharged on 8 March whole; "
           "the still admitted, the cancelled admission and the cancelled line nowhere";
    const ViewerReport& d = viewer->definition;
    EXPECT_EQ(d.headings[0], QStringLiteral("Hospital Revenue from 01/03/2026 To 10/03/2026"));
    // The totals print as amounts, as the report's money cells do.
    EXPECT_EQ(d.footers[0], QStringLiteral("TOTAL COLLECTION BY CASH IS RS 530.00 (WITH MODE X)"))
        << "money collected: the cancelled 250 out, the 50 of mode X in and named, the cash refund of 20 taken off";
    EXPECT_EQ(d.footers[1], QString()) << "no credit-card receipt in the range";
    EXPECT_EQ(d.footers[2], QStringLiteral("TOTAL COLLECTION BY DEMAND DRAFT IS RS 600.50"));
    EXPECT_EQ(d.footers[3], QStringLiteral("TOTAL COLLECTION BY CHEQUE IS RS 300.00")) << "the last day's 23:59:30 in";
    EXPECT_EQ(d.footers[4], QStringLiteral(" TOTAL NO. OF PATIENTS VISITED IN HOSPITAL 4"))
        << "O1, G1, I2 and C1 registered in the range, whatever their kind";
    EXPECT_EQ(captionsOf(*d.COLL), QStringLiteral("S no:6 Deptt.:25 IPD Amt:11 IPD Conc:11 IPD Net Amt:11 OPD Amt:11 "
                                                  "OPD Conc:11 OPD Net Amt:11 Total AMT:11"));
}

// The range typed as the boxes show it or with the month by name, each box left with Enter; a text
// that is not a date is said and the box keeps its date; Print clicked while one is typed prints
// nothing.
TEST_F(TotalCollectionFormTest, TheRangeTakesDatesTypedWithTheMonthByNameAndRefusesOthers)
{
    auto form = shown(new FRMTOTALCOLLECTIONREPORT);
    for (QDateEdit* box : {form->Text1, form->Text2})
        box->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ui().noteUnexpectedMessages(true);
    const QDate start(2024, 1, 1);
    for (const TypedDateCase& c : kTypedDates) {
        SCOPED_TRACE(c.typed);
        form->Text1->setDate(start);
        const qsizetype shown = ui().messages().size();
        typeIntoDateBox(form->Text1, FocusRoute::Click, QString::fromLatin1(c.typed));
        QTest::keyClick(form->Text1, Qt::Key_Return);
        const QStringList said = ui().messages().mid(shown);
        if (c.day.isValid()) {
            EXPECT_EQ(form->Text1->date(), c.day);
            EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
        } else {
            EXPECT_EQ(form->Text1->date(), start);
            EXPECT_EQ(said, QStringList{notADate(QString::fromLatin1(c.typed), QStringLiteral("15/12/2026"))});
            EXPECT_EQ(QApplication::focusWidget(), form->Text1);
        }
    }

    // The report runs over the range typed by name.
    typeIntoDateBox(form->Text1, FocusRoute::Click, QStringLiteral("1/Mar/26"));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    typeIntoDateBox(form->Text2, FocusRoute::Click, QStringLiteral("31 march 2026"));
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(form->Text2->date(), QDate(2026, 3, 31));
    testform* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shownViewer = qobject_cast<testform*>(w); shownViewer && shownViewer->isVisible())
            viewer = shownViewer;
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], QStringLiteral("Hospital Revenue from 01/03/2026 To 31/03/2026"));
    viewer->close();

    // Print clicked while the To date is not a date: said, nothing printed.
    typeIntoDateBox(form->Text2, FocusRoute::Click, QStringLiteral("31/Apr/2026"));
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(ui().messages().last(), notADate(QStringLiteral("31/Apr/2026"), QStringLiteral("15/12/2026")));
    EXPECT_EQ(form->Text2->date(), QDate(2026, 3, 31));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<testform*>(w) && w->isVisible()) << "no viewer";
}

TEST_F(TotalCollectionFormTest, TheFormsFiguresAreTheTotalRevenueReportsAndItsDatesAreRemembered)
{
    ReportRequest standard;
    standard.inputs = {{"fdatenew_0", at(3, 1, 0)}, {"fdatenew_1", at(3, 10, 0)}, {"chkreqdttime", false}};
    const QStringList fields{"dept", "iamt", "iconc", "oamt", "oconc", "tamt"};
    const QStringList fromMenu = reportRowTexts(totalRevenueReport(), standard, fields);
    {
        auto form = shown(new FRMTOTALCOLLECTIONREPORT);
        typeReportDate(form->Text1, QDate(2026, 3, 1));
        typeReportDate(form->Text2, QDate(2026, 3, 10));
        EXPECT_EQ(reportRowTexts(totalCollectionFormReport(), form->frame->request(reportKind::Viewer), fields), fromMenu);
        QTest::keyClick(form->Text2, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << "Escape closes the form";
    }
    auto again = shown(new FRMTOTALCOLLECTIONREPORT);
    EXPECT_EQ(again->Text1->date(), QDate(2026, 3, 1));
    EXPECT_EQ(again->Text2->date(), QDate(2026, 3, 10));

    // A To date before the From date: an empty table, still the footers, and the runner's no-data message.
    typeReportDate(again->Text1, QDate(2026, 3, 10));
    typeReportDate(again->Text2, QDate(2026, 3, 1));
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    EXPECT_FALSE(previewFrom(again->PrintFrame1));
    ui().verifyDone();
}

// ---- Turnover ----

class TurnoverFormTest : public CollectionReportFormsTest {
protected:
    void SetUp() override
    {
        CollectionReportFormsTest::SetUp();
        receipt("T1", "I1", "AD", 1000, at(3, 2, 0, 0));
        receipt("T2", "O1", "PA", 250.5, at(3, 2, 23, 59, 30));   // the whole day counts
        receipt("T3", "I1", "RF", 100, at(3, 2, 12));
        receipt("T4", "I1", "PA", 999, at(3, 2, 13), "C", "Y");   // cancelled: nowhere
        receipt("T5", "I1", "PA", 40, at(3, 2, 14));              // no cancel mark: live
        receipt("T6", "I1", "CR", 300, at(3, 4, 9));              // a day of credit notes only
        receipt("T7", "I1", "DB", 500, at(3, 5, 9));              // a debit note: no group
        receipt("T8", "I1", "RF", 200, at(3, 7, 9));              // refunds only: a negative net
    }
};

TEST_F(TurnoverFormTest, DayByDayLiveReceiptsFromTheFormOrABackwardsRangeRefused)
{
    auto form = shown(new frmturnoverreport);
    typeReportDate(form->kvdate1, QDate(2026, 3, 1));
    typeReportDate(form->kvDate2, QDate(2026, 3, 10));
    testform* viewer = previewFrom(form->PrintFrame1);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewerRows(*viewer, {"bdate", "pamt", "ramt", "cnamt", "namt"}),
              (QStringList{"2026-03-02 00:00|1290.5|100|0|1190.5", "2026-03-04 00:00|0|0|300|0",
                           "2026-03-07 00:00|0|200|0|-200"}))
        << "the net collection is the collection summary's: payments less refunds";
    EXPECT_EQ(viewer->definition.headings[0], QStringLiteral("Turn Over Report From 01/03/2026 To 10/03/2026"));
    EXPECT_EQ(captionsOf(*viewer->definition.COLL),
              QStringLiteral("Date:12 Payments:12 Refunds:12 Credit Notes:12 Net Coll:12"));
    delete viewer;

    typeReportDate(form->kvdate1, QDate(2026, 3, 10));
    typeReportDate(form->kvDate2, QDate(2026, 3, 1));
    ui().expectMessage(QStringLiteral("To date is smaller than From date"));
    EXPECT_FALSE(previewFrom(form->PrintFrame1)) << "nothing is printed";
    ui().verifyDone();
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Critical);
}

// ---- Deposit exhaust list ----

class DepositExhaustFormTest : public CollectionReportFormsTest {
protected:
    void SetUp() override
    {
        CollectionReportFormsTest::SetUp();
        admittedInMarch();
    }
};

TEST_F(DepositExhaustFormTest, WidthBoxesUnderF5TheRoomRentBoxAndWhatTheyDoToTheReport)
{
    const QStringList fields{"roomno", "patno", "pname", "consinch", "Panel", "amt", "damt", "camt", "ramt", "oamt"};
    {
        auto form = shown(new frmdel);
        EXPECT_EQ(form->tnextday->text(), QStringLiteral("Y"));
        EXPECT_TRUE(form->Frame1->isHidden());
        QTest::keyClick(form->Text2, Qt::Key_F5);
        EXPECT_TRUE(form->Frame1->isVisible());
        QTest::keyClick(form->Text2, Qt::Key_F5);
        QTest::keyClick(form->Text2, Qt::Key_F5);
        EXPECT_TRUE(form->Frame1->isVisible()) << "F5 twice leaves the panel as it was";
        EXPECT_EQ(captionsOf(depositExhaustFormReport().columns(form->frame->request(reportKind::Viewer))),
                  QStringLiteral("Regn No.:10 Patient Name:25 Room No.:10 Cons.:10 D O A:14 Bill Amt.:12 "
                                 "Deposit Amt.:12 REFUND:12 CREDIT NOTE:12 Outstanding Amt.:12 Panel:8"));

        typeReportText(form->tnextday, QStringLiteral("x"));
        EXPECT_EQ(form->tnextday->text(), QStringLiteral("Y")) << "anything but Y or N becomes Y";
        typeReportText(form->tnextday, QStringLiteral("n"));
        EXPECT_EQ(form->tnextday->text(), QStringLiteral("N"));
        typeReportText(form->tname, QString());
        typeReportText(form->tpanel, QStringLiteral("0"));
        typeReportText(form->tconsinch, QStringLiteral("12"));
        typeReportDate(form->Text2, QDate(2026, 3, 15));

        const ReportRequest r = form->frame->request(reportKind::Viewer);
        EXPECT_EQ(captionsOf(depositExhaustFormReport().columns(r)),
                  QStringLiteral("Regn No.:10 Room No.:10 Cons.:12 D O A:14 Bill Amt.:12 Deposit Amt.:12 REFUND:12 "
                                 "CREDIT NOTE:12 Outstanding Amt.:12"))
            << "a blank or 0 box drops its column";
        // 15 March, rent to the 15th: I1 14 nights of 1,500 and a test of 450; I5 10 nights of 1,000.
        EXPECT_EQ(reportRowTexts(depositExhaustFormReport(), r, fields),
                  (QStringList{"|I2|P9|DR9||0|0|0|0|0", "R101|I5|Vikram Shah|Dr Two||10000|0|1200|100|8900",
                               "R201|I1|Asha Rao|Dr One|CGHS|21450|20400|0|0|1050"}))
            << "admitted up to 23:59:30 of the 15th, no mark yet still admitted; a receipt after the day counts";
        std::optional<ReportDefinition> report = buildReport(depositExhaustFormReport(), r);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->options.headings[0], QStringLiteral("Deposit Exhaust Report as on 15/03/2026"));

        typeReportText(form->tnextday, QStringLiteral("y"));
        const ReportRequest nextDay = form->frame->request(reportKind::Viewer);
        EXPECT_EQ(reportRowTexts(depositExhaustFormReport(), nextDay, {"patno", "amt", "oamt"}).value(2),
                  QStringLiteral("I1|22950|2550"))
            << "one night more";
        report = buildReport(depositExhaustFormReport(), nextDay);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->options.headings[0],
                  QStringLiteral("Deposit Exhaust Report as on 15/03/2026  (With Room Rent upto 16/Mar/2026)"));
        form->close();
    }
    auto again = shown(new frmdel);
    EXPECT_EQ(again->tconsinch->text(), QStringLiteral("12")) << "the widths the clerk set come back";
    EXPECT_EQ(again->tpanel->text(), QStringLiteral("0"));
    EXPECT_EQ(again->tname->text(), QStringLiteral("25")) << "a blank box is not remembered: the default is back";
    EXPECT_EQ(again->tnextday->text(), QStringLiteral("Y"));
    EXPECT_EQ(again->Text2->date(), QDate(2026, 3, 15));
}

// A ward clerk's words: a cancelled receipt changes no admitted patient's paid amount or balance.
TEST_F(DepositExhaustFormTest, ACancelledReceiptChangesNoAdmittedPatientsPaidAmountOrBalance)
{
    auto form = shown(new frmdel);
    typeReportDate(form->Text2, QDate(2026, 3, 15));
    typeReportText(form->tnextday, QStringLiteral("N"));
    const QStringList fields{"patno", "damt", "camt", "ramt", "oamt"};
    const QStringList before = reportRowTexts(depositExhaustFormReport(), form->frame->request(2), fields);
    receipt("R9", "I1", "PA", 5000, at(3, 14), "C", "Y");
    receipt("R10", "I5", "PA", 700, at(3, 14), "C", "Y");
    receipt("R11", "I5", "RF", 300, at(3, 14), "C", "Y");
    EXPECT_EQ(reportRowTexts(depositExhaustFormReport(), form->frame->request(2), fields), before);
    EXPECT_EQ(before.value(2), QStringLiteral("I1|20400|0|0|1050"));
}

TEST_F(DepositExhaustFormTest, TheListOnFifteenMarchThroughTheViewerToPdfReadsAsItsGoldenText)
{
    auto form = shown(new frmdel);
    typeReportDate(form->Text2, QDate(2026, 3, 15));
    // The list is wider than a portrait letter page: the viewer says so and shows what fits. The PDF
    // writer takes the landscape sheet for it, on which the last columns do not fit whole.
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    testform* viewer = previewFrom(form->PrintFrame1);
    ASSERT_TRUE(viewer) << "the viewer shows the list";
    OpenedCollectionPdf opened;
    expectReportSaved(QStringLiteral("report.pdf"));
    viewer->Command9->click();
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(withoutRunDate(pages[0]), QStringLiteral("deposit_exhaust_15_march.txt")));
}

VITALORA_CHILD(exhaustDesk)
{
    openParentTestDatabase();
    loadTuningCache();
    installDialogs(std::make_unique<ScriptedDialogs>());
    QTextStream out(stdout);
    const QDate day = QDate::fromString(args.value(0), Qt::ISODate);
    for (int i = 0; i < 15; ++i) {
        ReportRequest r;
        r.inputs = {{"Text2", day.startOfDay()}, {"tnextday", "N"}, {"tname", "25"}};
        out << "rows:" << reportRowTexts(depositExhaustFormReport(), r, {"patno"}).join(u',') << '\n';
    }
    return 0;
}

// Two workstations print the deposit exhaust list at once, one for 3 March, one for 15 March:
// each prints its own rows.
TEST_F(DepositExhaustFormTest, TwoDesksPrintingTheListAtOnceForDifferentDaysEachPrintTheirOwnRows)
{
    Child early(QStringLiteral("exhaustDesk"), {QStringLiteral("2026-03-03")});
    Child late(QStringLiteral("exhaustDesk"), {QStringLiteral("2026-03-15")});
    const ChildResult first = early.wait(120000);
    const ChildResult second = late.wait(120000);
    ASSERT_EQ(first.exitCode, 0) << first.output.constData();
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    EXPECT_EQ(first.output.count("rows:I1\n"), 15) << first.output.constData();
    EXPECT_EQ(second.output.count("rows:I2,I5,I1\n"), 15) << second.output.constData();
}

}  // namespace collection_report_forms_test
}  // namespace vitalora::test

#include "collection_report_forms_test.moc"
