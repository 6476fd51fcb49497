// The second set of OPD and collection report forms, driven as a clerk drives them:
// usercollrep's inputs (details, user check, widths under F5) and its run through the standard
// user-wise collection's rows; Service's range checks, its rows (the standard services report's)
// by date and by bill number, the preview and the text print; payment's stamps, user and joins.

#include "reports/standard_report_runs.h"

#include "data/queries.h"
#include "printing/print_frame.h"
#include "printing/report_viewer_form.h"
#include "printing/viewer_pages.h"
#include "reportkit/report_form_frame.h"
#include "reports/user_service_payment_report_definitions.h"
#include "reports/user_service_payment_report_forms.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs one statement through executeQuery. The values fill the question marks from left to right,
// so the list must hold one value per mark, in the order of the rows.
void forms2Sql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// Each test starts from the payment rows put in by SetUp and adds what else it needs. The message
// and dialog expectations, the home folder and the printed output come from the base fixture.
class UserServicePaymentReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        registerOpdReportForms2();
        registerReportViewerForm();
        const auto when = [](int day, int hour) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0)); };
        // ZEV has payments below but no row here, so RAVI is the name to type where the user box
        // checks against userrole.
        forms2Sql("insert into userrole (username, role) values ('RAVI', 'CASHIER')");
        // Receipts of RAVI and ZEV, a refund, one with no cancel mark at all and one cancelled;
        // the 2nd of March is outside the run's day.
        forms2Sql("insert into payment (patno, sno, paymode, rectno, username, cancel, amt, drcr, ptype, bdate) values"
                  " ('O1', 1, 'C', 'R1', 'RAVI', 'N', 500, 'C', 'PA', ?), ('O1', 2, 'C', 'R2', 'RAVI', null, 200, 'D', 'RF', ?),"
                  " ('O2', 1, 'C', 'R3', 'ZEV', 'Y', 40, 'C', 'PA', ?), ('O2', 2, 'C', 'R4', 'ZEV', null, 75.5, 'C', 'AD', ?),"
                  " ('O3', 1, 'C', 'R5', 'RAVI', null, 90, 'C', 'PA', ?)",
                  {when(1, 9), when(1, 10), when(1, 11), when(1, 23), when(2, 9)});
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list by value, so deleting while looping does not disturb the
        // loop. Forms held by a test are gone when its body ends; what is left here is on the
        // heap, such as a viewer opened by a preview.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<usercollrep*>(w) || qobject_cast<Service*>(w) || qobject_cast<payment*>(w) || qobject_cast<testform*>(w))
                delete w;
        // The base comes down last, after the widgets that were opened on top of it.
        StandardReportRunTest::TearDown();
    }

    // Gives a shown, active form set to the single day 1 March. The dates are set after show, so
    // they replace whatever the form came up with.
    std::unique_ptr<usercollrep> openForm()
    {
        auto form = std::make_unique<usercollrep>();
        form->show();
        form->activateWindow();
        // Typed keys and focus need an active window. This is EXPECT because ASSERT can only be
        // used in a function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->tdatefrom->setDate(QDate(2026, 3, 1));
        form->tdateto->setDate(QDate(2026, 3, 1));
        return form;
    }

    // Lists the columns as caption and width, in report order, for what the boxes hold at the
    // moment of the call. A dropped column is simply missing from the list.
    static QStringList captionsOf(const usercollrep& form)
    {
        QStringList got;
        for (const auto& entry : userCollectionFormReport().columns(form.frame->request(reportKind::Viewer)))
            got.append(QStringLiteral("%1:%2").arg(entry.value->CAPTION.trimmed()).arg(entry.value->Length));
        return got;
    }
};

TEST_F(UserServicePaymentReportFormsTest, UserCollectionFormDetailsAndUserChecksAsTheClerkTypes)
{
    auto form = openForm();
    EXPECT_EQ(form->trno->text(), u"10");
    EXPECT_EQ(form->tdat->text(), u"12");
    EXPECT_EQ(form->tamt->text(), u"12");
    struct Case {
        const char* typed;
        const char* shown;
    };
    // After trimming and upper-casing only a lone Y stays Y; anything else, such as "yes" or an
    // empty box, turns into N.
    for (const Case& c : {Case{"y", "Y"}, Case{"yes", "N"}, Case{"", "N"}, Case{" Y ", "Y"}}) {
        typeReportText(form->tdet, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->tdet->text(), QString::fromLatin1(c.shown)) << "typed '" << c.typed << "'";
    }
    // The leading blank is trimmed before the name is matched, so " RAVI" ends up as RAVI.
    typeReportText(form->tuser, QStringLiteral(" RAVI"));
    EXPECT_EQ(form->tuser->text(), u"RAVI") << "a user of userrole stays, without the list";

    // The request is taken after the typing because it carries the inputs. The sign comes from
    // drcr: R2 is a D row of 200, so it reads -200 and is named REFUND.
    ReportRequest r = form->frame->request(reportKind::Viewer);
    EXPECT_EQ(reportRowTexts(userCollectionFormReport(), r, {"USERNAME", "rectno", "AMT", "NAME"}),
              (QStringList{"RAVI|R1|500|RECEIVED", "RAVI|R2|-200|REFUND"}))
        << "RAVI's rows of the day only; a null cancel mark is a live row";
    // An empty user box lifts the user filter. Rows come grouped by user, and the cancelled R3
    // stays in the list with "-" in place of its 40.
    typeReportText(form->tuser, QString());
    EXPECT_EQ(reportRowTexts(userCollectionFormReport(), form->frame->request(reportKind::Viewer),
                             {"USERNAME", "rectno", "AMT"}),
              (QStringList{"RAVI|R1|500", "RAVI|R2|-200", "ZEV|R3|-", "ZEV|R4|75.5"}))
        << "every user; the cancelled receipt in no total; paise kept";

    // N for details turns the same report into a totals-only one, seen in sumOnly. The heading
    // spells out the whole day, 0:00 to 23:59, though the form was given only dates.
    typeReportText(form->tdet, QStringLiteral("n"));
    std::optional<ReportDefinition> report = buildReport(userCollectionFormReport(), form->frame->request(reportKind::Viewer));
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->options.sumOnly);
    EXPECT_EQ(report->options.headings[0],
              QStringLiteral(" User Wise Collection Report from '01/Mar/2026 0:00' To '01/Mar/2026 23:59'"));
}

TEST_F(UserServicePaymentReportFormsTest, UserCollectionWidthBoxesSizeOrDropTheirColumns)
{
    auto form = openForm();
    // The key is sent to an ordinary input box, and a second F5 from a width box hides the frame
    // again, so the switch works from either place.
    QTest::keyClick(form->tuser, Qt::Key_F5);
    ASSERT_TRUE(form->Frame2->isVisible()) << "F5 shows the widths";
    EXPECT_EQ(captionsOf(*form),
              (QStringList{"Date:12", "Regn. Number:10", "Bill no.:10", "Amount:12", "TYPE:12"}))
        << "a blank Type box keeps the type column";
    // The one trno box rules two columns: 0 drops both Regn. Number and Bill no., while 15 and 20
    // become the widths of Amount and TYPE. Date keeps its 12.
    typeReportText(form->trno, QStringLiteral("0"));
    typeReportText(form->tamt, QStringLiteral("15"));
    typeReportText(form->ttyp, QStringLiteral("20"));
    EXPECT_EQ(captionsOf(*form), (QStringList{"Date:12", "Amount:15", "TYPE:20"}));
    QTest::keyClick(form->tamt, Qt::Key_F5);
    EXPECT_FALSE(form->Frame2->isVisible());

    // Escape stores the inputs; the next form comes back with them.
    QTest::keyClick(form->tuser, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // openForm sets the dates again, so only boxes it leaves alone, such as the widths, can show
    // that the inputs were stored.
    auto again = openForm();
    EXPECT_EQ(again->trno->text(), u"0");
    EXPECT_EQ(again->tamt->text(), u"15");
}

TEST_F(UserServicePaymentReportFormsTest, UserCollectionPrintsThroughTheTextWriterWithTheDayTotal)
{
    auto form = openForm();
    typeReportText(form->tdet, QStringLiteral("Y"));
    ReportRequest r = form->frame->request(reportKind::TextPrint);
    // The form's request is run directly, without a button press, so the name of the run is set by
    // hand.
    r.proc = QStringLiteral("showusercollrep");
    const QString text = QString::fromLatin1(printed(r));
    EXPECT_TRUE(text.contains(QStringLiteral("User Wise Collection Report from"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("375.50"))) << "500 - 200 + 75.50, the cancelled 40 out:\n"
                                                         << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("R5")));
    // The cancelled receipt is listed with its amount empty, and counted nowhere.
    const QStringList lines = text.split(u'\n');
    const auto cancelled =
        std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(QStringLiteral("R3")); });
    // The iterator is read on the next line, so a missing R3 has to stop the test here.
    ASSERT_NE(cancelled, lines.end()) << text.toStdString();
    // Amounts print with two decimals, so a 40.00 left on this line would match the pattern.
    EXPECT_FALSE(cancelled->contains(QRegularExpression(QStringLiteral(R"(\d\.\d\d)")))) << cancelled->toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total: (   1)"))) << "ZEV's live receipt alone:\n" << text.toStdString();
    // R1, R2 and R4 make the three: a refund lowers the amount but still counts as a receipt.
    EXPECT_TRUE(text.contains(QStringLiteral("G.Total:(   3)"))) << text.toStdString();
}

// Services S1..S3 and lines of three bills on 1 and 2 March (one at 15:00 on the 2nd); bill B0 has
// a blank bill number.
void serviceLines()
{
    forms2Sql("insert into service (code, name) values ('S1', 'Consultation'), ('S2', 'ECG'), ('S3', 'X-Ray')");
    // The bill lines below belong to these bills by patno: O1 is bill B1, O2 is B2 and O3 has the
    // blank number.
    forms2Sql("insert into bills (patno, typ, billno, amt, bdate) values ('O1', 'O', 'B1', 0, ?),"
              " ('O2', 'O', 'B2', 0, ?), ('O3', 'O', '', 0, ?)",
              {QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
               QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    // consp is a percentage taken off the line: 10 on 200 leaves 180. Null and 0 both leave the
    // amount whole, so S2 of O1 stays at 200.
    forms2Sql("insert into billtr (patno, sno, icode, qty, rate, amt, consp, bdate) values"
              " ('O1', '1', 'S1', 1, 200, 200, 10, ?), ('O1', '2', 'S2', 2, 100, 200, null, ?),"
              " ('O2', '1', 'S3', 1, 500, 500, 0, ?), ('O3', '1', 'S2', 1, 150, 150, 0, ?)",
              {QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
               QDateTime(QDate(2026, 3, 1), QTime(10, 0)), QDateTime(QDate(2026, 3, 2), QTime(15, 0))});
}

TEST_F(UserServicePaymentReportFormsTest, ServiceReportRangesChecksAndNetAmounts)
{
    serviceLines();
    Service form;
    form.show();
    form.kvdate1->setDate(QDate(2026, 3, 1));
    form.kvDate2->setDate(QDate(2026, 3, 2));
    EXPECT_EQ(form.trno->text(), u"14");
    EXPECT_EQ(form.tqty->text(), u"10");
    // Runs the rows with the form's inputs of that moment and writes each as service, patient and
    // net amount. A refused run and a run without rows both give an empty list; the expected
    // message tells them apart.
    const auto rowsOf = [&form] {
        ReportRunOptions options = usualReportOptions();
        std::optional<Recordset> rows = serviceReportRows(form.request(), false, options);
        QStringList got;
        for (; rows && !rows->eof(); rows->moveNext())
            got.append(QStringLiteral("%1|%2|%3").arg(rows->value(QStringLiteral("grpfld")).toString().trimmed(),
                                                      rows->value(QStringLiteral("patno")).toString().trimmed(),
                                                      numberText(rows->value(QStringLiteral("amt")).toDouble())));
        return got;
    };
    struct Case {
        const char* name;
        std::function<void()> set;
        QStringList want;
        const char* message;
    };
    // The cases share one form and run in order, each changing only what it names. "From after To"
    // needs the S2 left in Text2 by the case before it, and the bill cases need Option2 to stay
    // checked, so moving a case changes its result.
    const Case cases[] = {
        {"every service of the two days, the last day's 15:00 line in; 200 at 10 % is 180", [] {},
         {"S1|O1|180", "S2|O1|200", "S2|O3|150", "S3|O2|500"}, nullptr},
        {"only the To code: every code up to it", [&] { form.Text2->setText(QStringLiteral("S2")); },
         {"S1|O1|180", "S2|O1|200", "S2|O3|150"}, nullptr},
        {"From after To", [&] { form.Text1->setText(QStringLiteral("S3")); }, {},
         "The value in the From Service Code cannot be bigger than the value in the To Service Field"},
        {"To date before From date, checked under the bill option too",
         [&] {
             // The codes are cleared so that the S3 to S2 range of the last case is gone and the
             // date check is the one to answer.
             form.Text1->clear();
             form.Text2->clear();
             form.Option2->setChecked(true);
             form.kvDate2->setDate(QDate(2026, 2, 28));
         },
         {}, "Date in the From field cannot be larger than the date in the To field"},
        {"blank bill numbers find only the bill with a blank number",
         [&] { form.kvDate2->setDate(QDate(2026, 3, 2)); }, {"S2|O3|150"}, nullptr},
        {"bills B1 to B2", [&] {
             form.Text4->setText(QStringLiteral("B1"));
             form.Text5->setText(QStringLiteral("B2"));
         },
         {"S1|O1|180", "S2|O1|200", "S3|O2|500"}, nullptr},
        {"no line", [&] { form.Text4->setText(QStringLiteral("B9")); form.Text5->setText(QStringLiteral("B9")); }, {},
         "No record found"},
    };
    // The message is announced before the rows are fetched because it appears during the fetch.
    // verifyDone closes each pass, so an expectation that was not met fails under its own case
    // name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        if (c.message)
            ui().expectMessage(QString::fromLatin1(c.message));
        EXPECT_EQ(rowsOf(), c.want);
        ui().verifyDone();
    }
    // Option2 is still checked from the cases above: the bill number boxes have taken the place of
    // the dates, although the dates were still checked.
    EXPECT_TRUE(form.Text4->isVisibleTo(&form));
    EXPECT_FALSE(form.kvdate1->isVisibleTo(&form));
}

TEST_F(UserServicePaymentReportFormsTest, ServiceReportPreviewAndTextPrintFromItsButtons)
{
    serviceLines();
    Service form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.kvdate1->setDate(QDate(2026, 3, 1));
    form.kvDate2->setDate(QDate(2026, 3, 1));

    form.Command3->click();   // both codes blank: the text print does nothing
    modal().verifyDone();

    QTest::keyClick(form.Text1, Qt::Key_F5);
    EXPECT_TRUE(form.Frame2->isVisible());
    form.tamt->setText(QStringLiteral("0"));
    EXPECT_EQ(serviceReportColumns(form.request(), false).count(), 3) << "a preview width of 0 drops its column";
    EXPECT_EQ(serviceReportColumns(form.request(), true).count(), 4) << "the text print's widths are fixed";
    // The width is put back so that the preview below has its amount column again.
    form.tamt->setText(QStringLiteral("10"));

    // Unlike the text print, the preview runs with both codes blank; the heading then shows empty
    // brackets.
    form.Command1->click();
    testform* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<testform*>(w); f && f->isVisible())
            viewer = f;
    ASSERT_TRUE(viewer) << "the preview shows the viewer";
    EXPECT_EQ(viewer->definition.headings[0], QStringLiteral(" Service Report From () To  ()"));

    // With both codes filled the text print goes ahead.
    form.Text1->setText(QStringLiteral("S1"));
    form.Text2->setText(QStringLiteral("S2"));
    initPrinterCodes();
    registerTextPrintForms();
    const QString out = QDir(home()).filePath(QStringLiteral("service.txt"));
    // The dialogs open inside the click on Command3, so the answers are lined up first: the file
    // name form, then the save path, then the closing message.
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* f) { static_cast<fileName*>(f)->cmdSave->click(); });
    ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
    form.Command3->click();
    modal().verifyDone();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("                        Service Report S1 To S2"))) << text.toStdString();
    // The dates are both 1 March, so the 150 of S2 on the 2nd is out as well.
    EXPECT_TRUE(text.contains(QStringLiteral("380.00"))) << "180 + 200, S3 out:\n" << text.toStdString();

    QTest::keyClick(form.Text1, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(UserServicePaymentReportFormsTest, PaymentCollectionBetweenTwoStampsOfOneUserOrAll)
{
    // R1 and R2 (RAVI) of the morning, R3 of ZEV the same minute as R2; R4 has no bill, R5 no patient.
    forms2Sql("insert into patient (code, name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Das')");
    // G9 gets no bill here and P9 no patient above, so M4 and M5 lack one side of the join and
    // must not be listed.
    forms2Sql("insert into bills (patno, typ, billno, amt, status, bdate) values ('G1', 'O', 'B1', 0, 'P', ?),"
              " ('G2', 'O', 'B2', 0, 'P', ?)",
              {QDateTime(QDate(2026, 3, 1), QTime(8, 0)), QDateTime(QDate(2026, 3, 1), QTime(8, 0))});
    const auto at = [](int hour, int minute) { return QDateTime(QDate(2026, 3, 1), QTime(hour, minute)); };
    // The six stamps go to M1 to M6 in turn. M2 and M3 at 12:59 fall just inside a run to 13:00,
    // M6 at 13:01 just outside.
    forms2Sql("insert into payment (patno, pcode, sno, paymode, rectno, username, amt, drcr, ptype, bdate) values"
              " ('G1', 'P1', 1, 'C', 'M1', 'RAVI', 100, 'C', 'PA', ?), ('G1', 'P1', 2, 'C', 'M2', 'RAVI', 50, 'C', 'PA', ?),"
              " ('G2', 'P2', 1, 'B', 'M3', 'ZEV', 70, 'C', 'PA', ?), ('G9', 'P1', 1, 'C', 'M4', 'RAVI', 10, 'C', 'PA', ?),"
              " ('G2', 'P9', 2, 'C', 'M5', 'ZEV', 10, 'C', 'PA', ?), ('G1', 'P1', 3, 'C', 'M6', 'RAVI', 20, 'C', 'PA', ?)",
              {at(9, 0), at(12, 59), at(12, 59), at(10, 0), at(10, 0), at(13, 1)});
    payment form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.kvdate1->setDate(QDate(2026, 3, 1));
    form.kvDate2->setDate(QDate(2026, 3, 1));
    // Types as a clerk would, digits only: "0900" reads as 09:00. The box is emptied and the
    // cursor put at the start first, so that no digit of the last time stays and "09" really
    // leaves the minutes blank.
    const auto typeTime = [](QLineEdit* box, const char* time) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        box->setCursorPosition(0);
        QTest::keyClicks(box, QString::fromLatin1(time));
    };
    const auto rowsOf = [&form] {
        ReportRunOptions options = usualReportOptions();
        std::optional<Recordset> rows = paymentCollectionRows(form.request(), false, options);
        QStringList got;
        for (; rows && !rows->eof(); rows->moveNext())
            got.append(rows->value(QStringLiteral("rectno")).toString().trimmed());
        return got;
    };
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* user;
        QStringList want;
        const char* message;
    };
    // A From time after the To time is not refused: it runs and finds nothing. An incomplete time
    // stops with its own message.
    const Case cases[] = {
        {"the morning, 09:00 to 13:00; no bill or no patient: not listed", "0900", "1300", "", {"M1", "M2", "M3"}, nullptr},
        {"one user", "0900", "1300", "RAVI", {"M1", "M2"}, nullptr},
        {"the To stamp before the From stamp", "1300", "0900", "", {}, "No record found"},
        {"an incomplete time", "09", "1300", "", {}, "Please enter both times as HH:MM"},
    };
    // Both times and the user are set afresh in each pass, so these cases do not lean on each
    // other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeTime(form.MaskEdBox1, c.from);
        typeTime(form.MaskEdBox2, c.to);
        form.TEXT3->setText(QString::fromLatin1(c.user));
        if (c.message)
            ui().expectMessage(QString::fromLatin1(c.message));
        EXPECT_EQ(rowsOf(), c.want);
        ui().verifyDone();
    }
    EXPECT_EQ(paymentCollectionColumns(true).count(), 10);

    // Amount is money collected: live payments less live refunds. A cancelled receipt and a credit
    // note are listed with their amounts apart. Taken 240, refunded 30: 210 collected.
    forms2Sql("insert into payment (patno, pcode, sno, paymode, rectno, username, amt, drcr, ptype, bdate, cancel) values"
              " ('G1', 'P1', 4, 'C', 'M7', 'RAVI', 30, 'D', 'RF', ?, 'N'),"
              " ('G1', 'P1', 5, 'C', 'M8', 'RAVI', 500, 'C', 'PA', ?, 'Y'),"
              " ('G2', 'P2', 3, 'C', 'M9', 'ZEV', 40, 'D', 'CR', ?, 'N')",
              {at(11, 0), at(11, 0), at(11, 0)});
    // The last case left "09" in the From box, so the times are typed again.
    typeTime(form.MaskEdBox1, "0900");
    typeTime(form.MaskEdBox2, "1300");
    form.TEXT3->clear();
    {
        ReportRunOptions options = usualReportOptions();
        std::optional<Recordset> rows = paymentCollectionRows(form.request(), false, options);
        ASSERT_TRUE(rows);
        // Each row brings its money in amt or in apart: the live refund M7 lowers amt by 30, while
        // the cancelled M8 and the credit note M9 show up in apart.
        double collected = 0, apart = 0;
        for (; !rows->eof(); rows->moveNext()) {
            collected += toNumber(rows->value(QStringLiteral("amt")));
            apart += toNumber(rows->value(QStringLiteral("apart")));
        }
        // M1, M2 and M3 give 220, less the refund of 30 is 190. M4, M5 and M6 stay out as before.
        EXPECT_DOUBLE_EQ(collected, 100 + 50 + 70 - 30);
        EXPECT_DOUBLE_EQ(apart, 500 + 40);
    }

    typeTime(form.MaskEdBox1, "0900");
    typeTime(form.MaskEdBox2, "1300");
    form.TEXT3->clear();
    // Space on the button presses it, so the preview is started from the keyboard.
    QTest::keyClick(form.Command1, Qt::Key_Space);
    testform* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<testform*>(w); f && f->isVisible())
            viewer = f;
    ASSERT_TRUE(viewer) << "the preview shows the viewer";
    EXPECT_EQ(viewer->definition.headings[0],
              QStringLiteral(" Payment Collection Report From (01/03/2026 09:00) To  (01/03/2026 13:00)"));
    // The viewer has come up in front, so the form is made active again before it gets the Escape
    // key.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.TEXT3, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "Escape presses Exit";
}

}  // namespace
}  // namespace vitalora::test
