// The drawn OPD documents read back from PDF: the bill with its heading from the page set, its
// patient details, lines, totals and payments; what a bill leaves out without a concession, without
// payments or without its page set; the windows opened by name; the drawn and the text receipt
// owing what was left at the receipt, in paise.

#include "opd/opd_bill_layout.h"
#include "opd/opd_card_layout.h"
#include "opd/opd_receipt_layout.h"
#include "opd/opd_receipt_print.h"
#include "opd/page_set_editor_form.h"
#include "opd/receipt_dialog.h"
#include "opd/receipt_dialog_form.h"
#include "opd/receipt_settings.h"
#include "opd/receipt_settings_form.h"
#include "opd/opd_layout_form.h"
#include "opd_print_fixture.h"
#include "../core/refusing_trigger.h"
#include "printing/report_printer.h"
#include "printing/report_viewer.h"
#include "support/screenshot.h"
#include "../printing/pdf_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace vitalora::test {
namespace {

// Adds two helpers to the seeded hospital. pageSet() stores the heading, footing and margins of a
// document, and pdfText() prints a built report to PDF and reads the words back. The page set is
// read when a layout is built, so a test calls pageSet() or changes rows first and builds
// afterwards.
class OpdLayoutTest : public OpdPrintTest {
protected:
    // Deletes any row of this code before inserting, so a test can set the same document twice and
    // the second set does not stack on the first. The code is put in last and wins over a code
    // given in the values.
    static void pageSet(const QString& code, const QVariantMap& values)
    {
        executeQuery(SqlFragment(QStringLiteral("delete from pageset where code = ?"), {code}));
        QVariantMap row = values;
        row.insert(QStringLiteral("code"), code);
        insertRow(QStringLiteral("PAGESET"), row);
    }
    // The report's first page as text.
    QString pdfText(Report& report, const QString& name) const
    {
        // Goes through a real QPrinter in PDF mode, so the checks see what was laid out on paper
        // and not the report's own fields. The name becomes the file name in the test's home
        // folder, and the pages come back joined by form feeds.
        QPrinter printer(QPrinter::HighResolution);
        const QString path = QDir(home()).filePath(name + QStringLiteral(".pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printPageModel(printer, report.format());
        return pdfPages(path).join(u'\f');
    }
    // Two paragraphs of RTF, the first in bold. The tests look for both texts, so a heading cut
    // after its first paragraph fails.
    static const char* heading() { return "{\\rtf1\\ansi {\\b Sunrise Clinic}\\par 14 Hill Road\\par}"; }
};

TEST_F(OpdLayoutTest, ACreditBillShowsItsHeadingLinesConcessionAndPaymentsNewestFirst)
{
    // The foot is given a height of its own, because the test expects "Thank you" to close the
    // page after the signature.
    pageSet("OB", {{"head", heading()}, {"headerHT", 0.5}, {"foot", "Thank you"}, {"footerHT", 0.3}});
    insertRow("BILLS", {{"Patno", "OP00009"}, {"typ", "O"}, {"Pcode", "P00002"}});   // not this bill's
    // The stored amt becomes 950 while the lines still come to 750 less 50. That separates the two
    // sources: the net figure is expected as 700, and the words after it as Nine Hundred Fifty.
    executeQuery(SqlFragment(QStringLiteral("update bills set amt = ? where patno = ?"), {450.0 + 500.0, "OP00002"}));
    const OpdBillLayout bill = buildOpdBillLayout(QStringLiteral("OP00002"), false);
    EXPECT_EQ(bill.caption, QStringLiteral("OPD Bill of Sita Devi"));
    const QString text = pdfText(*bill.report, QStringLiteral("credit"));
    // The order of this list is part of the check. R000003 of 8 March stands before R000002 of 6
    // March, and the payments total 100 + 500 = 600, the sum then written in words.
    EXPECT_TRUE(inOrder(text, {"Sunrise Clinic", "14 Hill Road", "Bill No.", "OB0002", "Date", "06/Mar/2024", "Name",
                               "Sita Devi", "Sex", "F", "Pat. ID", "P00002", "Regn. No.", "OP00002",
                               "Panel", "City Insurance(H123)", "Description", "Amount", "CONSULTATION",
                               "Consultation", "PATHOLOGY", "Complete Blood Count", "Total Amount (Rs.)", "750",
                               "Concession (Rs.)(-)", "50", "Net Amount (Rs.)", "700",
                               "Net Amount Nine Hundred Fifty", "Less Payments", "Receipt No.", "Pay Mode",
                               "R000003", "100.00", "Cash", "R000002", "500.00", "Cheque",
                               "Total Payments(-) Rs.", "600.00", "Received With Thanks A Sum Of Rs. Six Hundred",
                               "Auth. Sign.", "Thank you"}));
    EXPECT_FALSE(text.contains("R000004")) << "a refund is no payment received";
    // The patient has an age of 0 with 3 months and 12 days. The bill prints only the sex for her,
    // whereas the receipt and the card print the months.
    EXPECT_FALSE(text.contains("Age")) << "no age: the pair is the sex alone";
    // The layout file is expected in the program folder once a bill has been built.
    EXPECT_TRUE(QFileInfo::exists(QDir(programFolder()).filePath(QString::fromLatin1(kOpdBillLayoutFile))));
}

TEST_F(OpdLayoutTest, WithoutConcessionPaymentsOrPageSetTheirBlocksAreLeftOut)
{
    // The heading has text but a height of 0, and the height decides: "Sunrise Clinic" must be
    // missing from the page below.
    pageSet("OB", {{"head", heading()}, {"headerHT", 0.0}});
    // With the payments gone the sum received is written as Zero, and the payment block with its
    // total disappears.
    executeQuery(SqlFragment(QStringLiteral("delete from payment where patno = ?"), {"OP00001"}));
    // Summarised, a bill shows one amount for a department instead of its services. PATHOLOGY
    // comes to 250 + 400 = 650, and CONSULTATION keeps its single 300.
    const OpdBillLayout summarised = buildOpdBillLayout(QStringLiteral("OP00001"), true);
    const QString text = pdfText(*summarised.report, QStringLiteral("summarised"));
    EXPECT_TRUE(inOrder(text, {"Bill No.", "OB0001", "Name", "Mr.Ravi Kumar", "Age/Sex", "35/M", "Consultant",
                               "Asha Rao", "CONSULTATION", "300.00", "PATHOLOGY", "650.00", "Total Amount (Rs.)", "950",
                               "Received With Thanks A Sum Of Rs. Zero", "Auth. Sign."}));
    // "Net Amount (Rs.)" goes together with the concession, since without one it would only repeat
    // the total of 950.
    for (const char* absent : {"Sunrise Clinic", "Complete Blood Count", "Concession", "Net Amount (Rs.)",
                               "Less Payments", "Total Payments"})
        EXPECT_FALSE(text.contains(absent)) << absent;

    executeQuery(SqlFragment(QStringLiteral("delete from pageset where code = ?"), {"OB"}));
    // Built with its services listed, so a missing "Lipid Profile" comes from the deleted page set
    // and not from the summary. The bill number, the total's label and the signature still print.
    const OpdBillLayout bare = buildOpdBillLayout(QStringLiteral("OP00001"), false);
    const QString bareText = pdfText(*bare.report, QStringLiteral("bare"));
    EXPECT_TRUE(inOrder(bareText, {"Bill No.", "OB0001", "Total Amount (Rs.)", "Auth. Sign."}));
    EXPECT_FALSE(bareText.contains("Lipid Profile")) << "without its page set no line joins";
}

TEST_F(OpdLayoutTest, TheBillWindowOpensByNameAndItsPrintSaysAMissingPrinter)
{
    // Makes the windows known by name; openForm below depends on it. The fixture puts the earlier
    // procedures back after the test.
    registerOpdLayoutForms();
    const QVariantMap members{{"patno", "OP00001"}, {"issummarized", false}, {"billno", "OB0001"}};
    QWidget* form = nullptr;
    // The call returns with the window still open, so the window is then looked up among the
    // application's top-level widgets by its object name.
    openForm(QStringLiteral("PrintopdBill"), members, false);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"PrintopdBill")
            form = w;
    // An assertion that stops the test, because the lines below use the pointer. The viewer and
    // the print button are guarded in the same way.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("OPD Bill of Mr.Ravi Kumar"));
    auto* viewer = form->findChild<ReportViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->zoom(), 65);
    EXPECT_EQ(viewer->pageCount(), 1);
    auto* print = form->findChild<QPushButton*>(QStringLiteral("prntbtn"));
    ASSERT_NE(print, nullptr);
    // The click is made only where no default printer exists, so the test sends nothing to a real
    // printer on a machine that has one. The expected message has to be announced before the click
    // that raises it.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        ui().expectMessage(QStringLiteral("printer"));   // said, not thrown out of the button
        print->click();
        // The window must survive the failed print, so the user can still read the bill.
        EXPECT_TRUE(form->isVisible());
    }
    form->close();
}


TEST_F(OpdLayoutTest, AChequeReceiptShowsItsLinesTotalsWordsAndTheOtherPaymentsOfTheRegistration)
{
    // This page set belongs to the receipt; the bill reads its own under "OB".
    pageSet("OR", {{"head", heading()}, {"headerHT", 0.5}, {"lmargin", 0.25}});
    const OpdReceiptLayout receipt = buildOpdReceiptLayout(QStringLiteral("R000002"));
    EXPECT_EQ(receipt.caption, QStringLiteral("OPD Receipt of Sita Devi"));
    // The margin is stored in inches and used in twips, 1440 to the inch: 0.25 * 1440 = 360.
    EXPECT_EQ(receipt.report->LeftMargin, 360);
    // 750 less a concession of 50, less this receipt's 500: the payment of 100 and the refund of 50
    // came after it and do not count in its balance.
    EXPECT_DOUBLE_EQ(receipt.balanceAmount, 200);
    const QString text = pdfText(*receipt.report, QStringLiteral("receipt"));
    // The other payments run newest first, and here the refund R000004 of 9 March is listed as
    // well, before R000003 of 8 March, although the bill leaves refunds out of its payments. The
    // second line has a quantity of 2 and still counts as 250, since amt is the amount of the
    // whole line: 500 + 250 = 750.
    EXPECT_TRUE(inOrder(text, {"Sunrise Clinic", "14 Hill Road", "Receipt No", "R000002", "Name", "Sita Devi",
                               "Age/Sex", "3 mon/ F", "Patient ID", "P00002", "Regn. No.", "OP00002", "Panel",
                               "City Insurance(H123)", "Description", "Amount", "CONSULTATION", "Consultation",
                               "500.00", "PATHOLOGY", "Complete Blood Count", "250.00", "Total Amount (Rs.)", "750.00",
                               "Concession (Rs.) (-)", "50.00", "Net Amount (Rs.)", "700.00", "Paid Amount (Rs.)",
                               "500.00", "Balance (Rs.)", "200.00", "Received With Thanks From Sita Devi A sum of",
                               "Five Hundred", "Only", "Vide BANK", "Cheque Details ( Cheque No. : 123456",
                               "Bank : State Bank )", "Also Payed Rs. 50 By Cash on", "Against Rect No. R000004",
                               "Also Payed Rs. 100 By Cash on", "Against Rect No. R000003", "Auth. Sign."}));
}

TEST_F(OpdLayoutTest, TheDrawnAndTextReceiptsOweWhatWasLeftAtTheReceiptInPaise)
{
    // OP00002 owes 700: before R000002 (500) a receipt of 999 was cancelled; after it come a
    // payment of 100, a refund of 50 and a credit note of 30, none of which its balance counts.
    payment("R000008", "OP00002", "C", 999, "PA", at(6, 9, 0), {{"cancel", "Y"}});
    // Dated after R000002, like the payment of 100 and the refund of 50, so it must leave that
    // receipt's balance at 750 - 50 - 500 = 200.
    payment("R000009", "OP00002", "C", 30, "CR", at(10, 9, 0));
    // OP00004: 100.10 and 200.20 paid with 300.30, a sum that floats to -5.7e-14.
    insertRow("BILLS", {{"Patno", "OP00004"}, {"billno", "OB0004"}, {"typ", "O"}, {"Pcode", "P00001"},
                        {"TYPEOPD", "1"}, {"bdate", at(11, 9, 0)}, {"totalamt", 300.30}, {"amt", 300.30}});
    // Both lines carry R000010, so the receipt finds them as its own and its total is built from a
    // float sum rather than read as one number.
    line("OP00004", "001", "C001", "Consultation", 100.10, 1, {{"rectno", "R000010"}});
    line("OP00004", "002", "L001", "Complete Blood Count", 200.20, 2, {{"rectno", "R000010"}});
    // Paid one minute after the bill, and in full. A balance worked out in plain doubles would
    // leave a tiny remainder here, and a test for "not zero" would then print a balance line.
    payment("R000010", "OP00004", "C", 300.30, "PA", at(11, 9, 1));
    // A later visit of OP00003 on a receipt of its own: the registration (now 450) owes nothing after
    // it, though that receipt's own line comes to 100 and the registration has paid 450.
    line("OP00003", "003", "C002", "Revisit Fee", 100, 3, {{"VISITNO", 4}, {"rectno", "R000011"}});
    // The stored totals must grow with the added line: 350 + 100 = 450. Against that stand 350 on
    // R000005 and 100 on R000011, which leaves 0.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set totalamt = 450, amt = 450 where patno = 'OP00003'")));
    payment("R000011", "OP00003", "C", 100, "PA", at(12, 9, 1));
    // One receipt with the balance it should show, checked on the drawn document and then on the
    // text one, so that the two cannot drift apart.
    struct Case {
        const char* rectno;
        double balance;
        const char* textLine;   // the text receipt's balance line; none when nothing is owed
    };
    // The first case still owes money. The second catches a float remainder, and the third a
    // balance taken from the receipt's own lines instead of the registration.
    const Case cases[] = {
        {"R000002", 200, "BALANCE .....  Rs.         200.00"}, {"R000010", 0, nullptr}, {"R000011", 0, nullptr}};
    for (const Case& c : cases) {
        const OpdReceiptLayout drawn = buildOpdReceiptLayout(QString::fromLatin1(c.rectno));
        // An exact comparison is intended: a balance rounded to paise gives a true 0, and a
        // remainder such as -5.7e-14 fails.
        EXPECT_EQ(drawn.balanceAmount, c.balance) << c.rectno;
        const QString drawnText = pdfText(*drawn.report, QString::fromLatin1(c.rectno));
        // Ties the word to the amount in both directions: it must be there when 200 is owed and
        // gone when nothing is.
        EXPECT_EQ(drawnText.contains(u"Balance"), c.balance != 0) << c.rectno;
        // The cases share one output file. Without removing it, the text of the receipt before
        // could satisfy the checks of a receipt that printed nothing.
        QFile::remove(outFile());
        QString rectNo = QString::fromLatin1(c.rectno);
        // The print asks for the printer through the form named fileName, which the fixture
        // answers with outFile(). That is why the text can be read back with printed().
        printOpdReceipt(rectNo, false, false);
        const QByteArray text = printed();
        ASSERT_FALSE(text.isEmpty()) << c.rectno;
        // The whole balance line is compared, padding included, so a shifted column fails too.
        // Without a balance neither spelling of the word may appear.
        if (c.textLine)
            EXPECT_TRUE(text.contains(c.textLine)) << c.rectno << '\n' << text.constData();
        else
            EXPECT_FALSE(text.contains("BALANCE") || text.contains("Balance")) << c.rectno << '\n' << text.constData();
    }
}

TEST_F(OpdLayoutTest, AReceiptCountsEarlierPaymentsInItsBalanceAndHidesWhatItDoesNotNeed)
{
    // The registration's 950 paid as 500 earlier and 450 with its lines: nothing is left to pay.
    executeQuery(SqlFragment(QStringLiteral("update payment set amt = ? where rectno = ?"), {450.0, "R000001"}));
    // Dated 8:00 on the day R000001 was taken at 10:31, so it counts as earlier: 950 - 500 - 450 =
    // 0. The lines still carry R000001, which keeps the receipt's total at 950.
    payment("R000006", "OP00001", "C", 500, "AD", at(5, 8, 0));
    const OpdReceiptLayout paid = buildOpdReceiptLayout(QStringLiteral("R000001"));
    EXPECT_DOUBLE_EQ(paid.balanceAmount, 0);
    const QString text = pdfText(*paid.report, QStringLiteral("paid"));
    // The paid amount is this receipt's 450 alone; the earlier 500 shows only in the list of other
    // payments.
    EXPECT_TRUE(inOrder(text, {"Total Amount (Rs.)", "950.00", "Paid Amount (Rs.)", "450.00", "Vide Cash",
                               "Also Payed Rs. 500 By Cash on", "Against Rect No. R000006", "Auth. Sign."}));
    // With nothing owed, no concession and a cash payment, the labels of these blocks must go too,
    // not just their amounts.
    for (const char* absent : {"Balance", "Concession", "Cheque Details"})
        EXPECT_FALSE(text.contains(absent)) << absent;

    // A department that asks for no heading prints its lines without one.
    executeQuery(SqlFragment(QStringLiteral("update DMAST set reqnmbill = ? where code = ?"), {"n", "D2"}));
    // The receipt is built again because the department's switch was changed after the first
    // build. The lower case "n" has to count as a no.
    const QString noHeading = pdfText(*buildOpdReceiptLayout(QStringLiteral("R000001")).report, QStringLiteral("nohead"));
    // The services of the silenced department must still print, and CONSULTATION keeps its heading
    // because its own row was not changed.
    EXPECT_TRUE(inOrder(noHeading, {"CONSULTATION", "Consultation", "Complete Blood Count", "Lipid Profile"}));
    EXPECT_FALSE(noHeading.contains("PATHOLOGY"));

    // A receipt number that is not there: no grid, an empty caption's name.
    const OpdReceiptLayout missing = buildOpdReceiptLayout(QStringLiteral("R999999"));
    EXPECT_EQ(missing.caption, QStringLiteral("OPD Receipt of "));
    // An unknown number still gives a report that can be printed; it just lacks the receipt's
    // labels.
    EXPECT_FALSE(pdfText(*missing.report, QStringLiteral("missing")).contains("Receipt No"));
}

TEST_F(OpdLayoutTest, TheReceiptSlotsRunLabelValueLabelValueAndWrap)
{
    // These four live outside the loop because the function steps the counter itself and the next
    // call goes on from there. Setting them again inside the loop would give the first slot each
    // time.
    int no = 0;
    double left = 0, top = 0, width = 0;
    // Four slots make a row: a label 1200 wide and a value 4000 wide, twice. The fifth call goes
    // back to the left edge at 100 and one row down, 50 + 350 = 400.
    const QList<QList<double>> expected = {{100, 50, 1200}, {1700, 50, 4000}, {6000, 50, 1200}, {7200, 50, 4000},
                                           {100, 400, 1200}};
    for (const QList<double>& slot : expected) {
        getlefttopwidth(no, left, top, width);
        EXPECT_EQ((QList<double>{left, top, width}), slot);
    }
    // A counter beyond the four slots of a row. It still steps from 7 to 8, and the position stays
    // at the one the fifth call gave, with no further move down.
    no = 7;
    getlefttopwidth(no, left, top, width);
    EXPECT_EQ(no, 8);
    EXPECT_EQ((QList<double>{left, top, width}), (QList<double>{100, 400, 1200}));
}

TEST_F(OpdLayoutTest, TheCardOfEachVisitKindShowsItsParticularsAndReceipt)
{
    // The card's page set holds larger figures than the other two: a heading height of 600 here,
    // against 0.5 on the bill and the receipt.
    pageSet("OPC", {{"head", heading()}, {"headerHT", 600}, {"lmargin", 49}});
    // The receipt block on the card depends on the number stored on the bill itself. The seeded
    // bills have none, even where their lines name a receipt.
    executeQuery(SqlFragment(QStringLiteral("update bills set rectno = ?, consinch = ? where patno = ?"),
                             {"R000001", "DR01", "OP00001"}));
    insertRow("SPLMAST", {{"code", "S1"}, {"name", "General Medicine"}});
    // Only OP00002 gets a department, so the Department pair is checked on the panel patient's
    // card.
    executeQuery(SqlFragment(QStringLiteral("update bills set dept = ? where patno = ?"), {"S1", "OP00002"}));
    // Builds and prints the card of one registration. The number doubles as the PDF's name, so the
    // three cards do not overwrite each other.
    const auto card = [this](const char* patno) {
        return pdfText(*buildOpdCardLayout(QString::fromLatin1(patno)), QString::fromLatin1(patno));
    };
    const QString first = card("OP00001");
    EXPECT_TRUE(inOrder(first, {"Sunrise Clinic", "14 Hill Road", "Reg No", "OP00001", "Age/ Sex", "35 Yrs/ M",
                                "Patient Name", "Mr. Ravi Kumar", "Phone", "9800000001", "Address", "12 Park Street",
                                "Patient No", "P00001", "Near Lake", "Receipt No", "R000001"}));
    // Checked apart from the particulars above, so the test does not fix the order between the two
    // blocks, only the order within each.
    EXPECT_TRUE(inOrder(first, {"Referred By", "Dr. Asha Rao", "Consultant", "Dr. Asha Rao",
                                "Received with Thanks from Mr. Ravi Kumar a sum of", "950.00",
                                "( Nine Hundred Fifty only )", "vide CASH"}));
    const QString panel = card("OP00002");
    // The age is spelled out in months and days when the years are 0. The number after the panel's
    // name is the HSNO of the bill.
    EXPECT_TRUE(inOrder(panel, {"Reg No", "OP00002", "Age/ Sex", "3 Mons 12 Days/ F", "Patient Name", "Sita Devi",
                                "Patient No", "P00002", "Panel", "City Insurance(H123)", "Department",
                                "General Medicine"}));
    EXPECT_FALSE(panel.contains("Received with Thanks")) << "no receipt on the registration";
    const QString revisit = card("OP00003");
    EXPECT_TRUE(inOrder(revisit, {"Reg No", "OP00003", "Patient Name", "Mr. Ravi Kumar"}));

    // An admission, not an OPD registration. Its card must come out blank although the patient
    // exists, and trimming lets bare white space count as blank.
    insertRow("BILLS", {{"Patno", "IP00001"}, {"typ", "I"}, {"Pcode", "P00001"}});
    EXPECT_TRUE(pdfText(*buildOpdCardLayout(QStringLiteral("IP00001")), QStringLiteral("ipd")).trimmed().isEmpty());
}

TEST_F(OpdLayoutTest, TheCardColumnsFollowTheCustomWidthAndABadWidthIsSaid)
{
    // One page width, whether it is a custom one, and the columns it should give.
    struct Case {
        int width;
        bool custom;
        CardColumns columns;
    };
    // For 8000, 8600 and 11000 the right width is the page width less rightStart, less
    // captionWidth, less 380: 8000 - 4600 - 1300 - 380 = 1720. For 6000 that would be negative,
    // and 2000 is expected in its place.
    for (const Case& c : {Case{8000, true, {1300, 3200, 1720, 4600}}, Case{8600, true, {1400, 3500, 1820, 5000}},
                          Case{6000, true, {1400, 4000, 2000, 6000}}, Case{11000, false, {1400, 4000, 3220, 6000}}}) {
        const CardColumns got = cardColumns(c.width, c.custom);
        // The fields are compared by name on both sides, so a failure shows which column is off.
        EXPECT_EQ((QList<int>{got.captionWidth, got.leftWidth, got.rightWidth, got.rightStart}),
                  (QList<int>{c.columns.captionWidth, c.columns.leftWidth, c.columns.rightWidth, c.columns.rightStart}))
            << c.width;
    }
    // The stored width is in inches; 15000 / 1440 asks for a custom page of 15000 twips, which is
    // refused.
    pageSet("OPC", {{"custwid", 1}, {"pagewid", 15000.0 / 1440}});
    // Only the message is checked. It must be announced before the build, since the build raises
    // it.
    ui().expectMessage(QStringLiteral("Please Set the Custom Page width in OPD Card Correctly"));
    buildOpdCardLayout(QStringLiteral("OP00001"));
}

TEST_F(OpdLayoutTest, AHeadingEditedInTheSettingsIsSavedReloadedAndPrinted)
{
    registerOpdLayoutForms();
    // Starts from no row at all, so the save has to create one and the empty boxes below can be
    // checked.
    executeQuery(SqlFragment(QStringLiteral("delete from pageset where code = ?"), {"OR"}));
    frmIPDBillSttings form;
    // The code picks the page set to edit and the type picks the wording, so both are set before
    // Form_Load() reads them.
    form.code = QStringLiteral("OR");
    form.frmtype = QStringLiteral("OPD");
    form.Form_Load();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("OPD Bill Settings"));
    EXPECT_EQ(form.chklogo->text(), QStringLiteral("Require Logo on OPD Card"));
    EXPECT_TRUE(form.kvTextBox1->text().isEmpty()) << "no row: empty boxes";
    // One text box serves both the heading and the foot. This button turns it to the heading,
    // Command2 below to the foot.
    form.Command1->click();
    form.txtRich->setHtml(QStringLiteral("<p><b>Lakeside Hospital</b></p><p>Ring 080 2222</p>"));
    // Typing alone stores nothing; saved() turns true only after savePageSetup().
    EXPECT_FALSE(form.saved());
    form.kvTextBox1->setText(QStringLiteral("0.5"));
    form.kvTextBox5->setText(QStringLiteral("0.3"));
    // Switching to the foot must keep the heading just typed. The receipt at the end of the test
    // shows both, which proves that neither replaced the other.
    form.Command2->click();
    form.txtRich->setPlainText(QStringLiteral("Get well soon"));
    form.kvTextBox2->setText(QStringLiteral("0.3"));
    saveScreenshot(form, QStringLiteral("opd_page_set_editor"));
    ui().expectMessage(QStringLiteral("Data saved"));
    form.savePageSetup();
    EXPECT_TRUE(form.saved());

    // A second form on the same code reads from the database, so what it shows was really stored
    // and not just left in the first form.
    frmIPDBillSttings again;
    again.code = QStringLiteral("OR");
    again.Form_Load();
    EXPECT_EQ(again.kvTextBox1->text(), QStringLiteral("0.5"));
    EXPECT_EQ(again.kvTextBox5->text(), QStringLiteral("0.3"));
    // On loading, the box holds the heading and not the foot.
    EXPECT_TRUE(again.txtRich->toPlainText().contains(QStringLiteral("Lakeside Hospital")));
    again.kvTextBox3->setText(QStringLiteral("0.2"));
    again.cmdExit_Click();   // a margin alone asks nothing and saves nothing

    // Closes the circle: the edited heading stands above the receipt number and the foot after the
    // signature.
    const OpdReceiptLayout receipt = buildOpdReceiptLayout(QStringLiteral("R000001"));
    EXPECT_TRUE(inOrder(pdfText(*receipt.report, QStringLiteral("edited")),
                        {"Lakeside Hospital", "Ring 080 2222", "Receipt No", "R000001", "Auth. Sign.", "Get well soon"}));
}

TEST_F(OpdLayoutTest, TheReceiptWindowShowsTheReceiptAndTheCardWindowPreviewsAtSeventyFive)
{
    registerOpdLayoutForms();
    // Asks for a visible window, not just the right name. The card window is opened twice under
    // one name, and a closed one may still be among the top-level widgets.
    const auto opened = [](const char* name) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        return nullptr;
    };
    openForm(QStringLiteral("PrintopdRct"), {{"rectno", "R000002"}}, false);
    QWidget* receipt = opened("PrintopdRct");
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->windowTitle(), QStringLiteral("OPD Receipt of Sita Devi"));
    EXPECT_EQ(receipt->findChild<ReportViewer*>()->zoom(), 65);
    saveScreenshot(*receipt, QStringLiteral("opd_receipt_viewer"));
    receipt->close();

    // With prev true the card goes to the viewer and no printer is asked for.
    openForm(QStringLiteral("frmOPDcardW"), {{"patno", "OP00001"}, {"prev", true}}, false);
    QWidget* card = opened("frmOPDcardW");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("OPD Card...."));
    EXPECT_EQ(card->findChild<ReportViewer*>()->zoom(), 75);
    EXPECT_EQ(card->findChild<ReportViewer*>()->pageCount(), 1);
    card->close();

    ui().expectPrinter(QString());   // the printer dialog cancelled: nothing printed, an empty viewer
    // The same window without preview. The cancelled dialog must leave the window open with no
    // pages, not show the card as if it had been printed.
    openForm(QStringLiteral("frmOPDcardW"), {{"patno", "OP00001"}, {"prev", false}}, false);
    card = opened("frmOPDcardW");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChild<ReportViewer*>()->pageCount(), 0);
    card->close();
}

TEST_F(OpdLayoutTest, TheReceiptReportFillsItsLabelsAndTitlesOnlyItsOwnRefunds)
{
    setting("syhead1", "City Hospital");
    // Gives the seeded payments the patient code and the modification time that payment() does not
    // fill. The receipt's name, "Mr. Ravi Kumar", is expected with this code in place.
    executeQuery(SqlFragment(QStringLiteral("update payment set pcode = ?, lastmod = bdate"), {"P00001"}));
    // Leading zeros make sure the cheque number is treated as text: it must print as 000123, not
    // 123.
    executeQuery(SqlFragment(QStringLiteral("update payment set chqno = ? where rectno = ?"), {"000123", "R000002"}));
    const QString cash = pdfText(*buildReceiptReport(QStringLiteral("R000001"), false), QStringLiteral("cash"));
    // A cash payment is titled CASH and carries no cheque line, while the cheque payment below is
    // titled RECEIPT. ANITA is the current user set by the fixture.
    EXPECT_TRUE(inOrder(cash, {"City Hospital", "Run Date", "Time", "CASH", "No", "R000001", "Date", "05/Mar/2024",
                               "Received with thanks from", "Mr.", "Ravi Kumar", "(C.R. No. ::)", "OP00001",
                               "The Sum of Rupees", "Nine Hundred Fifty", "only", "City Hospital", "Rs.", "950",
                               "ANITA"}));
    EXPECT_FALSE(cash.contains("Cheque No"));
    const QString cheque = pdfText(*buildReceiptReport(QStringLiteral("R000002"), false), QStringLiteral("cheque"));
    EXPECT_TRUE(inOrder(cheque, {"RECEIPT", "Cheque No", "000123", "Dated", "06/Mar/2024", "Drawn On", "State Bank"}));

    // The refund voucher dialog titles its own views; a dialog opened after it does not.
    registerOpdLayoutForms();
    Reciept refund;
    refund.refundTitle = true;
    refund.btype = QStringLiteral("V");
    // Lives at the same time as the refund dialog and leaves refundTitle alone. If the title were
    // kept in shared state, this dialog would show REFUND too.
    Reciept opd;
    // Types a number, presses the view button and returns the texts on the first page of the
    // window that opens. It closes that window again, so the next call cannot pick up an old one.
    const auto viewed = [](Reciept& dialog, const char* rectno) {
        dialog.Text1->setText(QString::fromLatin1(rectno));
        dialog.Command4_Click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"Report" && w->isVisible()) {
                auto* viewer = w->findChild<ReportViewer*>();
                // The pages are copied before the window closes, because the viewer belongs to the
                // window.
                const PageModel pages = viewer->pages();
                w->close();
                QStringList texts;
                for (const PageItem& item : pages.pages.value(0).items)
                    texts << item.text;
                return texts;
            }
        // No report window opened. For the unknown receipt number below, this empty list is the
        // expected result.
        return QStringList();
    };
    EXPECT_TRUE(viewed(refund, "R000004").contains(QStringLiteral("REFUND")));
    EXPECT_TRUE(viewed(opd, "R000001").contains(QStringLiteral("CASH")));
    ui().expectMessage(QStringLiteral("No record exist"));
    EXPECT_TRUE(viewed(opd, "R999999").isEmpty());
}

TEST_F(OpdLayoutTest, TheReceiptDialogChecksTheKindCountsCopiesAndKeepsSettingsForManagers)
{
    insertRow("BILLS", {{"Patno", "IP00001"}, {"typ", "I"}, {"Pcode", "P00001"}});
    // An admission's receipt, and below it one whose registration does not exist. Together with
    // the seeded R000002 they cover the three ways a receipt can stand to its registration.
    payment("R000020", "IP00001", "C", 1000, "AD", at(10, 8, 0));
    payment("R000021", "OP00404", "C", 10, "PA", at(10, 9, 0));   // its registration is missing
    const QString notOpd = QStringLiteral("Sorry this is not an OPD Receipt. Please choose the OPD receipt number only");
    const QString notIpd = QStringLiteral("Sorry this is not an IPD Receipt. Please choose the IPD receipt number only");
    EXPECT_EQ(receiptKindRefusal("O", "R000020"), notOpd);
    // A receipt without its registration is refused as OPD and as IPD alike, since nothing shows
    // which kind it is.
    EXPECT_EQ(receiptKindRefusal("O", "R000021"), notOpd);
    EXPECT_EQ(receiptKindRefusal("I", "R000021"), notIpd);
    EXPECT_EQ(receiptKindRefusal("I", "R000002"), notIpd);
    EXPECT_TRUE(receiptKindRefusal("O", "R000002").isEmpty()) << "a registration of kind G is an OPD one";
    EXPECT_TRUE(receiptKindRefusal("I", "R000020").isEmpty());
    // Kind A accepts either kind, and even the receipt whose registration is missing.
    EXPECT_TRUE(receiptKindRefusal("A", "R000021").isEmpty());

    // Anything below 1 or not a number counts as one copy, and the box is rewritten to show it:
    // "-2" becomes "1", while "3" stays. The user therefore sees the number that is printed.
    for (const auto& [typed, copies, shown] : {std::tuple{"0", 1, "1"}, {"-2", 1, "1"}, {"", 1, "1"}, {"two", 1, "1"},
                                               {"3", 3, "3"}}) {
        QString box = QString::fromLatin1(typed);
        EXPECT_EQ(receiptCopies(box), copies) << typed;
        EXPECT_EQ(box, QString::fromLatin1(shown));
    }

    Reciept dialog;
    dialog.Text1->setText(QStringLiteral("R000001"));
    dialog.Text2->setText(QStringLiteral("-2"));
    // The same rule through the button: -2 copies must still print once.
    dialog.Command1_Click();
    EXPECT_EQ(jobs_, 1) << "one copy on the text printer";
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("1"));
    EXPECT_TRUE(printed().contains("R000001"));

    // The fixture's user has not given the manager password, so the button must answer with this
    // message instead of the settings.
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
    dialog.cmdSettings_Click();
}

TEST_F(OpdLayoutTest, TheReceiptSettingsBindTheirTagsCheckTheStylesAndKeepTheLogoSwitch)
{
    // Case and surrounding blanks do not matter, and an empty style is allowed.
    for (const auto& [value, accepted] : {std::pair{"", true}, {"g", true}, {" C ", true}, {"h", true}, {"N", true},
                                          {"X", false}})
        EXPECT_EQ(receiptPrintStyleRefusal(QString::fromLatin1(value)).isEmpty(), accepted) << value;
    // Here an empty value is refused, unlike the print style above.
    for (const auto& [value, accepted] : {std::pair{"2", true}, {"4", true}, {"c", true}, {"", false}, {"5", false}})
        EXPECT_EQ(receiptStyleRefusal(QString::fromLatin1(value)).isEmpty(), accepted) << value;

    // Writes a settings row to the table itself, unlike the fixture's setting(), which changes
    // only the cache. The form needs real rows to load and save.
    const auto stored = [](const char* code, const char* value) {
        insertRow("SYSTUN", {{"code", code}, {"descr", code}, {"value", value}});
    };
    for (const auto& [code, value] : {std::pair{"sycompblrc", "G"}, {"syoprcpas", "Receipt No"}, {"SYRQADD", "Y"},
                                      {"sysdraft", "Y"}, {"syswindows", "N"}})
        stored(code, value);
    // The cache was filled in SetUp(), before these rows existed, so it has to be read again
    // before the form loads.
    loadTuningCache();
    pageSet("OR", {{"reqimg", 1}});
    frmReceiptSettings form;
    form.load();
    EXPECT_EQ(form.SSTab1->tabText(form.SSTab1->currentIndex()), QStringLiteral("OPD Receipt Settings"));
    // The boxes carry their tuning code as object name, which is how the form ties a box to its
    // setting and how the test finds it.
    auto* style = form.findChild<QLineEdit*>(QStringLiteral("sycompblrc"));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->text(), QStringLiteral("G"));
    EXPECT_TRUE(form.checkField(style)) << "the catalogue's own default is accepted";
    style->setText(QStringLiteral("X"));
    ui().expectMessage(QStringLiteral("OPD Printsyle can only be C-compress or H-Little Compress or N- Normal"));
    EXPECT_FALSE(form.checkField(style));
    // Puts an accepted value back, so that the save further down is not stopped by the X.
    style->setText(QStringLiteral("C"));
    EXPECT_TRUE(form.chkReqLogoOPD->isChecked());
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("syoprcbrun"))->isHidden()) << "a code without its row";
    form.findChild<QLineEdit*>(QStringLiteral("syoprcpas"))->setText(QStringLiteral("Rect. No"));
    form.chkReqLogoOPD->setChecked(false);
    saveScreenshot(form, QStringLiteral("opd_receipt_settings"));
    ui().expectMessage(QStringLiteral("Entries Saved"));
    form.save();
    EXPECT_EQ(getTuning(QStringLiteral("sycompblrc")), QStringLiteral("C"));
    EXPECT_EQ(getTuning(QStringLiteral("syoprcpas")), QStringLiteral("Rect. No"));
    // Holding false differs from holding no value: the switch was stored as off, not left unset.
    EXPECT_EQ(opdReceiptLogo(), std::optional<bool>(false));

    // The settings and the logo switch stand or fall together: a refused logo row keeps both.
    refuseRowsWhere(QStringLiteral("PAGESET"), QStringLiteral("code"), QStringLiteral("OR"));
    // Both the style and the logo are changed, so the test can see whether one was stored without
    // the other. After the refusal the style must still read C and the logo false.
    style->setText(QStringLiteral("H"));
    form.chkReqLogoOPD->setChecked(true);
    ui().expectMessage(QStringLiteral("row refused"));
    form.save();
    EXPECT_EQ(getTuning(QStringLiteral("sycompblrc")), QStringLiteral("C"));
    EXPECT_EQ(opdReceiptLogo(), std::optional<bool>(false));

    // The print-mode pair: the box clicked decides which button is open.
    frmipdreceiptcrystalseeting mode;
    // Loads from the rows stored above, sysdraft Y and syswindows N, so the draft box starts
    // checked.
    mode.load();
    EXPECT_TRUE(mode.optdraft->isChecked());
    EXPECT_FALSE(mode.optcustomizing->isChecked());
    // A click rather than setChecked(), because the form reacts to the user's click: it clears the
    // other box and swaps the two buttons.
    mode.optcustomizing->click();
    EXPECT_FALSE(mode.optdraft->isChecked());
    EXPECT_TRUE(mode.cmdwindows->isEnabled());
    EXPECT_FALSE(mode.cmdcustomizing->isEnabled());
    ui().expectMessage(QStringLiteral("Entries Saved"));
    mode.save();
    // The two settings are saved as opposites, so both rows have to change when the choice moves.
    EXPECT_EQ(getTuning(QStringLiteral("syswindows")), QStringLiteral("Y"));
    EXPECT_EQ(getTuning(QStringLiteral("sysdraft")), QStringLiteral("N"));
}

}  // namespace
}  // namespace vitalora::test
