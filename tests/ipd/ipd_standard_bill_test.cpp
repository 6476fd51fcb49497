// The standard IPD bill: golden bytes of the text bill (type "S"), provisional as a daily bill and
// final, with a transfer, a package, a department concession, a discount with its detail line,
// credit notes, a cheque payment, a refund and service tax, and a page break with its continuation
// heading; the drawn bill (type "W") of the same final bill printed to PDF, and kept as "ipbill.rpt"
// while queries are traced; the bill screen's Back
// and Next over three registrations on one screen; the line texts and the column header; a
// department's services in the order of their names in any case; a line's text from its last
// line by date and serial in any case; a package line, an open stay, a
// code in small letters and one with a blank after it joined with the lines beside them; the
// lines of departments under one main department printed together; the
// refusals (a total that does not add up, lines without their service, a missing bill), which
// print nothing and let a daily batch go on; the balance the IPD window shows; a save by another
// process while the bill is read; and the daily provisional bills form.

#include "../billing/scripted_form_opener.h"
#include "../printing/pdf_text.h"
#include "ipd_bill_test_data.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "ipd/print/ipd_bill_batches.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "ipd/print/ipd_standard_bill.h"
#include "ipd/print/ipd_standard_bill_form.h"
#include "ipd/print/ipd_standard_bill_layout.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "printing/report_printer.h"
#include "printing/report_viewer.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

class StandardBillTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        defineSettings();
        loadTuningCache();
        registerIpdBillForms();
        app().currentUser = QStringLiteral("DESK1");
        writeBillMasters();
        set(QStringLiteral("sybilltyp"), QStringLiteral("S"));
        set(QStringLiteral("syipshwrdat"), QStringLiteral("N"));
        set(QStringLiteral("sybillh1"), QStringLiteral("City Hospital"));
        set(QStringLiteral("sybillf1"), QStringLiteral("Printed by [USERNAME]"));
        set(QStringLiteral("sycurrcomm"), QStringLiteral("Y"));
        set(QStringLiteral("sycurrsname"), QStringLiteral("Rupees"));
        set(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        set(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        set(QStringLiteral("sychkouttm"), QStringLiteral("12"));
        set(QStringLiteral("sybillpgln"), QStringLiteral("0"));
        billSql("delete from pageset where code = 'IB'");
        billSql("insert into pageset (code, head, foot, headerHT, footerHT, lmargin, tmargin, bottommargin, reqimg) "
                "values ('IB', ?, 'Thank you', 0.5, 0.3, 0.3, 0.3, 0.3, 0)",
                {QStringLiteral("{\\rtf1 {\\b City Hospital, Pune}}")});
    }
    void TearDown() override
    {
        afterBillRowRead() = nullptr;
        installMultiSelectPicker(nullptr);
        DbTest::TearDown();
    }

    // The sample bill with its package line billed at 0 and priced from packbilltr.
    static void writeBill(bool final, const QString& patno)
    {
        writeSampleBill(final, patno);
        billSql("update BILLTR set amt = 0 where patno = ? and sno = '9'", {patno});
        billSql("insert into packbilltr (patno, packcode, packdate, packamt) values (?, 'PK1', ?, 5000)",
                {patno, at(1, 11, 0).addSecs(20)});
    }

    QString outFile() const { return QDir(home()).filePath(QStringLiteral("standard.txt")); }
    QByteArray readOut() const
    {
        QFile f(outFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void expectPrinter() { ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), outFile()}}); }

    // The text bill on the line printer, into outFile.
    QByteArray printText(const QString& patno, bool daily)
    {
        QFile::remove(outFile());
        expectPrinter();
        StandardBillArgs args;
        args.patno = patno;
        args.dailybill = daily;
        args.dailybilldate = at(6, 12);
        printStandardIpdBill(args);
        return readOut();
    }

    static StandardBill built(const QString& patno, bool windows = true, bool daily = false)
    {
        StandardBillArgs args;
        args.patno = patno;
        args.windowsMode = windows;
        args.dailybill = daily;
        args.dailybilldate = at(6, 12);
        return buildStandardIpdBill(args);
    }

    QString pdfText(const PageModel& pages, const QString& name) const
    {
        const QString path = QDir(home()).filePath(name + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printPageModel(printer, pages);
        return pdfPages(path).join(u'\f');
    }

    static int openScreens()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == u"frmIPDBillCrystalPrint" && w->isVisible();
        return n;
    }
};

TEST_F(StandardBillTest, TheTextBillProvisionalAndFinalMatchTheirGoldenBytes)
{
    writeBill(false, QStringLiteral("IP0001"));
    writeBill(true, QStringLiteral("IP0002"));
    // The final bill: three amount columns, bold heading labels, wrapped descriptions and the date,
    // rate and quantity columns; the provisional bill: one amount column, a daily bill.
    set(QStringLiteral("sydpconsitw"), QStringLiteral("N"));
    EXPECT_TRUE(matchesGoldenBytes(printText(QStringLiteral("IP0001"), true), QStringLiteral("standard_bill_provisional.txt")));
    set(QStringLiteral("sydpconsitw"), QStringLiteral("Y"));
    set(QStringLiteral("syipblprbld"), QStringLiteral("Y"));
    set(QStringLiteral("syShowDate"), QStringLiteral("Y"));
    set(QStringLiteral("syShowRate"), QStringLiteral("Y"));
    set(QStringLiteral("syShowQty"), QStringLiteral("Y"));
    set(QStringLiteral("SYIPshwdsby"), QStringLiteral("Y"));
    set(QStringLiteral("syipblwrpp"), QStringLiteral("Y"));
    bool daily = true;
    QStringList none;
    QFile::remove(outFile());
    expectPrinter();
    PrintIpdBill(QStringLiteral("IP0002"), false, false, false, nullptr, QVariant(), daily, at(6, 12), true, none);
    StandardBillArgs args;
    args.patno = QStringLiteral("IP0002");
    args.dailybill = true;
    buildStandardIpdBill(args);
    EXPECT_FALSE(args.dailybill) << "a final bill is never a daily bill";
    EXPECT_TRUE(matchesGoldenBytes(readOut(), QStringLiteral("standard_bill_final.txt")));
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
}

TEST_F(StandardBillTest, ALongBillBreaksItsPageAndRepeatsItsHeading)
{
    writeBill(true, QStringLiteral("IP0001"));
    set(QStringLiteral("sybillpgln"), QStringLiteral("48"));
    const QByteArray out = printText(QStringLiteral("IP0001"), false);
    EXPECT_EQ(out.count(QByteArray("IPD. No.   : ")), 2);
    EXPECT_TRUE(matchesGoldenBytes(out, QStringLiteral("standard_bill_page_break.txt")));
}

TEST_F(StandardBillTest, TheDrawnBillOfTheFinalBillMatchesItsGoldenText)
{
    writeBill(true, QStringLiteral("IP0002"));
    set(QStringLiteral("sydpconsitw"), QStringLiteral("Y"));
    set(QStringLiteral("sysignbttm"), QStringLiteral("Y"));
    set(QStringLiteral("sybilltyp"), QStringLiteral("W"));
    QString text;
    modal().expectForm(QStringLiteral("frmIPDBillCrystalPrint"), [&](QWidget* w) {
        auto* form = qobject_cast<frmIPDBillCrystalPrint*>(w);
        ASSERT_NE(form, nullptr);
        text = pdfText(form->CRViewer1->pages(), QStringLiteral("final"));
        QTest::mouseClick(form->lblExit, Qt::LeftButton);
    });
    QStringList none;
    bool daily = false;
    PrintIpdBill(QStringLiteral("IP0002"), true, false, false, nullptr, QVariant(), daily, at(6, 12), true, none);
    EXPECT_TRUE(matchesGoldenText(text, QStringLiteral("standard_bill_drawn.txt")));
    EXPECT_FALSE(text.contains(QChar(0x1b))) << "printer codes are taken out";
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("ipbill.rpt")))) << "kept only while queries are traced";

    // Traced, the screen keeps the drawn bill's layout as a report file, which loads back and, given
    // the bill's heading row, prints alike.
    app().traceQueries = true;
    QString keptText;
    modal().expectForm(QStringLiteral("frmIPDBillCrystalPrint"), [&](QWidget* w) {
        auto* form = qobject_cast<frmIPDBillCrystalPrint*>(w);
        const std::unique_ptr<Report> kept = loadReportFile(programFile(QStringLiteral("ipbill.rpt")));
        kept->setDataSource(form->report()->dataSource(), QStringLiteral("ADO"));
        keptText = pdfText(kept->format(), QStringLiteral("kept"));
        w->close();
    });
    PrintIpdBill(QStringLiteral("IP0002"), true, false, false, nullptr, QVariant(), daily, at(6, 12), true, none);
    EXPECT_EQ(keptText, text);
}

TEST_F(StandardBillTest, ALongDrawnBillRunsOverPagesUnderItsHeadingAndCaptions)
{
    StandardBill bill;
    qint16 lineNo = 2;
    addHeaderLine(bill.headerLines, lineNo, QStringLiteral("Name"), QStringLiteral("Mr. Long Stay"), {}, {});
    for (int i = 1; i <= 150; ++i) {
        depLine line;
        line.deplinetype = bill_line::serviceLine;
        line.sno = static_cast<qint16>(i);
        line.servdesc = QStringLiteral("Service %1").arg(i);
        line.servamt = line.seramtafterconc = 100;
        bill.coll_depline.append(line);
    }
    const PageModel pages = buildStandardBillReport(bill)->format();
    ASSERT_GE(pages.pages.size(), 2);
    QStringList lastServices;
    qsizetype drawn = 0;
    for (const PrintedPage& page : pages.pages) {
        QStringList texts;
        for (const PageItem& item : page.items)
            texts << item.text;
        EXPECT_TRUE(texts.contains(QStringLiteral("Mr. Long Stay")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Description")));
        lastServices << texts.filter(QStringLiteral("Service ")).last();
        drawn += texts.filter(QStringLiteral("Service ")).size();
    }
    EXPECT_EQ(drawn, 150);
    EXPECT_EQ(lastServices.last(), u"Service 150") << "every line is drawn once, the last on the last page";
}

TEST_F(StandardBillTest, TheBillScreenPagesThroughItsListOnOneScreen)
{
    for (const char* patno : {"IP0001", "IP0002", "IP0003"})
        writeBill(true, QString::fromLatin1(patno));
    set(QStringLiteral("sybilltyp"), QStringLiteral("W"));
    QStringList seen;
    modal().expectForm(QStringLiteral("frmIPDBillCrystalPrint"), [&](QWidget* w) {
        auto* form = qobject_cast<frmIPDBillCrystalPrint*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->fg1->rowCount(), 4) << "one empty row below the list";
        seen << form->patno;
        QTest::mouseClick(form->lblnext, Qt::LeftButton);
        seen << form->patno;
        form->lblnext->setFocus();
        QTest::keyClick(form->lblnext, Qt::Key_Return);
        seen << form->patno;
        EXPECT_EQ(form->fg1->currentRow(), 2);
        QTest::mouseClick(form->lblback, Qt::LeftButton);
        seen << form->patno;
        EXPECT_EQ(openScreens(), 1);
        EXPECT_GT(form->CRViewer1->pageCount(), 0);
        ui().expectPrinter(QString());   // Print asks for the printer; cancelled, nothing prints
        QTest::mouseClick(form->lblprint, Qt::LeftButton);
        QTest::mouseMove(form->lblPrintAll);
        EXPECT_TRUE(form->lblPrintAll->font().underline());
        EXPECT_EQ(form->lblPrintAll->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_FALSE(form->lblnext->font().underline());
        // Print All asks for the printer once: cancelled, nothing prints; a printer that is not
        // there is told, and the screen keeps its bill.
        ui().expectPrinter(QString());
        QTest::mouseClick(form->lblPrintAll, Qt::LeftButton);
        ui().expectPrinter(QStringLiteral("Ward 3 Laser"));
        ui().expectMessage(QStringLiteral("The printer is not installed: Ward 3 Laser"));
        QTest::mouseClick(form->lblPrintAll, Qt::LeftButton);
        EXPECT_EQ(form->patno, u"IP0002");
        EXPECT_TRUE(form->isVisible());
        // One Print and one Exit: the viewer's own are hidden.
        EXPECT_TRUE(form->CRViewer1->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isHidden());
        EXPECT_TRUE(form->CRViewer1->findChild<QPushButton*>(QStringLiteral("cmdExit"))->isHidden());
        QTest::mouseClick(form->lblExit, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    QStringList list{QStringLiteral("IP0001"), QStringLiteral("IP0002"), QStringLiteral("ip0003 ")};
    bool daily = false;
    PrintIpdBill(QStringLiteral("IP0001"), true, false, false, nullptr, QVariant(), daily, at(6, 12), true, list);
    EXPECT_EQ(seen, (QStringList{"IP0001", "IP0002", "ip0003 ", "IP0002"}));

    // Back on the first bill closes the screen; a refused bill keeps the one shown.
    billSql("update BILLS set totalamt = 99999 where patno = 'IP0002'");
    ui().expectMessage(QStringLiteral(" Bill Total 99999"));
    modal().expectForm(QStringLiteral("frmIPDBillCrystalPrint"), [&](QWidget* w) {
        auto* form = qobject_cast<frmIPDBillCrystalPrint*>(w);
        QTest::mouseClick(form->lblnext, Qt::LeftButton);
        EXPECT_EQ(form->patno, u"IP0001");
        EXPECT_TRUE(form->isVisible());
        QTest::mouseClick(form->lblback, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    PrintIpdBill(QStringLiteral("IP0001"), true, false, false, nullptr, QVariant(), daily, at(6, 12), true, list);
}

TEST_F(StandardBillTest, WithoutPageSettingsTheDrawnBillOffersThemFirst)
{
    writeBill(true, QStringLiteral("IP0001"));
    billSql("delete from pageset where code = 'IB'");
    QVariantMap handed;
    registerForm(QStringLiteral("frmIPDBillSttings"), {[&](const QVariantMap& members) -> QWidget* {
                                                           handed = members;
                                                           auto* stand = new QWidget;
                                                           stand->setObjectName(QStringLiteral("frmIPDBillSttings"));
                                                           return stand;
                                                       },
                                                       {}});
    StandardBillArgs args;
    args.patno = QStringLiteral("IP0001");
    args.windowsMode = true;
    args.collectionofBills = {QStringLiteral("IP0001")};
    const QString question =
        QStringLiteral("Please define the print settings first. Do you want to define the print settings");
    ui().expectMessage(question, MsgResult::No);
    printStandardIpdBill(args);   // no screen

    // Yes: the settings form for "IB", then the screen even though nothing was saved.
    ui().expectMessage(question, MsgResult::Yes);
    modal().expectForm(QStringLiteral("frmIPDBillSttings"), [](QWidget* w) { w->close(); });
    bool shown = false;
    modal().expectForm(QStringLiteral("frmIPDBillCrystalPrint"), [&](QWidget* w) {
        shown = true;
        w->close();
    });
    printStandardIpdBill(args);
    EXPECT_EQ(handed.value(QStringLiteral("code")).toString(), u"IB");
    EXPECT_TRUE(shown);
}

TEST_F(StandardBillTest, LineTextsAndTheColumnHeaderKeepTheirColumns)
{
    standBillPrint one;
    EXPECT_EQ(buildColumnHeader(one, false),
              QStringLiteral("SNo ") + QStringLiteral("Description").leftJustified(62) + QStringLiteral("  ") +
                  QStringLiteral("Amount").rightJustified(11));
    depLine service;
    service.deplinetype = bill_line::serviceLine;
    service.sno = 3;
    service.servdesc = QString(62, u'x');
    service.servamt = 1250;
    service.seramtafterconc = 1125;
    EXPECT_EQ(billLineText(service, one).size(), 79);
    one.reqWrapping = true;
    EXPECT_EQ(billContinuationLine(service, one), QString()) << "exactly the width: no continuation";
    service.servdesc += u'y';
    EXPECT_EQ(billContinuationLine(service, one).trimmed(), u"y");

    standBillPrint three;
    three.showBothAmtConsamt = true;
    three.namelen = 45;
    three.GrossAmtLen = 11;
    three.ConsAmtLen = 8;
    three.NetConcessionAmt = -50;
    EXPECT_TRUE(buildColumnHeader(three, false).contains(QStringLiteral("     Add ")));
    service.serconc = 125;
    EXPECT_TRUE(billLineText(service, three).contains(QStringLiteral(" -125.00 "))) << "an added concession turns its sign";
    depLine shaded;
    shaded.deplinetype = bill_line::shadedAmountLine;
    shaded.dname = QStringLiteral("Net Payable");
    shaded.footeramt = 10;
    const QString line = billLineText(shaded, three);
    EXPECT_TRUE(line.contains(QStringLiteral("Net Payable ") + QStringLiteral("10.00").rightJustified(11)));
    EXPECT_LE(line.size(), 79 + 4);
}

TEST_F(StandardBillTest, ADepartmentsServicesFollowTheirNamesInAnyCase)
{
    // A name in small letters sorts among the others as in capitals, on every engine.
    writeBill(true, QStringLiteral("IP0001"));
    billSql("insert into SERVICE (code, name, grp, rate) values ('ABD', 'abdomen scan', 'LAB', 700)");
    billSql("insert into SERVICE (code, name, grp, rate) values ('CXR', 'Chest film', 'LAB', 400)");
    writeBillLine(QStringLiteral("IP0001"),
                  {"10", "ABD", "", "abdomen scan", at(2, 10), at(2, 10), 1, 700, 700, 0, "Y", "", "", ""});
    writeBillLine(QStringLiteral("IP0001"),
                  {"11", "CXR", "", "Chest film", at(2, 11), at(2, 11), 1, 400, 400, 0, "Y", "", "", ""});
    billSql("update BILLS set totalamt = totalamt + 1100, amt = amt + 1100 where patno = 'IP0001'");
    const StandardBill bill = built(QStringLiteral("IP0001"));
    ASSERT_EQ(bill.refusal, BillRefusal::None) << bill.refusalText.toStdString();
    QStringList services;
    for (const depLine& line : bill.coll_depline)
        if (line.deplinetype == bill_line::serviceLine)
            services << line.servdesc;
    const qsizetype first = services.indexOf(QStringLiteral("abdomen scan"));
    ASSERT_GE(first, 0) << services.join(u'|').toStdString();
    EXPECT_EQ(services.mid(first, 3), (QStringList{QStringLiteral("abdomen scan"), QStringLiteral("Blood Count"),
                                                   QStringLiteral("Chest film")}));
}

TEST_F(StandardBillTest, AServicesLineTakesItsTextFromItsLastLineByDateThenSerialInAnyCase)
{
    // Three more Blood Count lines: two on one day whose serials differ in the case of their
    // letter ("a2" comes before "B1" in any case, after it by the bytes), one earlier. The line
    // prints the text of "B1", on a bill whose lines come summed and on one read line by line
    // (its package line billed at 0).
    struct Case {
        const char* patno;
        bool lineByLine;
    };
    for (const Case& c : {Case{"IP0001", false}, Case{"IP0002", true}}) {
        SCOPED_TRACE(c.patno);
        const QString patno = QString::fromLatin1(c.patno);
        if (c.lineByLine)
            writeBill(true, patno);
        else
            writeSampleBill(true, patno);
        for (const BillLineRow& l :
             {BillLineRow{"B1", "CBC", "", "Count late B", at(4, 9), at(4, 9), 1, 500, 500, 0, "Y", "", "", ""},
              BillLineRow{"a2", "CBC", "", "Count late a", at(4, 9), at(4, 9), 1, 500, 500, 0, "Y", "", "", ""},
              BillLineRow{"z3", "CBC", "", "Count early", at(3, 9), at(3, 9), 1, 500, 500, 0, "Y", "", "", ""}})
            writeBillLine(patno, l);
        billSql("update BILLS set totalamt = totalamt + 1500, amt = amt + 1500 where patno = ?", {patno});
        const StandardBill bill = built(patno, false);
        ASSERT_EQ(bill.refusal, BillRefusal::None) << bill.refusalText.toStdString();
        QStringList lines;
        for (const depLine& line : bill.coll_depline)
            if (line.deplinetype == bill_line::serviceLine && line.servrate == 500)
                lines << QStringLiteral("%1|%2|%3").arg(line.servdesc).arg(line.servqty).arg(line.servamt);
        EXPECT_EQ(lines, QStringList{QStringLiteral("Count late B|4|2000")});
    }
}

TEST_F(StandardBillTest, LinesPricedOnTheirOwnJoinTheLinesBesideThemAsOneLine)
{
    // Beside the package line (billed at 0) another line of the package at its rate; beside the
    // open stay of a running bill a closed stay of that room; a code in small letters and a doctor
    // type with a blank after it: each pair prints as one line, its batch and text from its last
    // line, on a running daily bill, on the final bill (its lines read summed, then one by one for
    // the line priced on its own), on the final bill that names its package (the lines of no amount
    // counted first), and on the final bill whose package line is stored at its amount (no line is
    // then priced on its own: the lines come summed).
    struct Case {
        const char* patno;
        bool final;
        bool packageStored;
        bool packageNamed;
    };
    for (const Case& c : {Case{"IP0001", false, false, false}, Case{"IP0002", true, false, false},
                          Case{"IP0004", true, false, true}, Case{"IP0003", true, true, false}}) {
        SCOPED_TRACE(c.patno);
        const QString patno = QString::fromLatin1(c.patno);
        const bool final = c.final;
        writeBill(final, patno);
        if (c.packageStored)
            billSql("update BILLTR set amt = 5000 where patno = ? and sno = '9'", {patno});
        if (c.packageNamed)
            billSql("update BILLS set packcode = 'PK1' where patno = ?", {patno});
        for (const BillLineRow& l :
             {BillLineRow{"10", "cbc", "", "Blood Count again", at(3, 9), at(3, 9), 1, 500, 500, 0, "Y", "", "", ""},
              BillLineRow{"11", "C1", "", "Dr One", at(3, 15), at(3, 15), 1, 800, 800, 0, "Y", "sur ", "", ""},
              BillLineRow{"12", "PK1", "", "Hernia Package", at(2, 11), at(2, 11), 1, 5000, 5000, 0, "Y", "", "", ""},
              BillLineRow{"13", "R102", "R102", "Private Room", at(5, 11), at(5, 11), 1, 1500, 1500, 0, "Y", "", "", ""},
              BillLineRow{"14", "PARA", "", "Paracetamol", at(4, 9), at(4, 9), 5, 30, 150, 20, "Y", "", "", "B14"}})
            writeBillLine(patno, l);
        billSql("update BILLS set totalamt = totalamt + 7950, amt = amt + 7920 where patno = ?", {patno});
        const StandardBill bill = built(patno, false, !final);
        ASSERT_EQ(bill.refusal, BillRefusal::None) << bill.refusalText.toStdString();
        QStringList lines;
        for (const depLine& line : bill.coll_depline)
            if (line.deplinetype == bill_line::serviceLine)
                lines << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(line.servdesc).arg(line.servqty).arg(line.servrate)
                             .arg(line.servamt).arg(line.serconc).arg(line.seramtafterconc);
            else if (line.deplinetype == bill_line::deptTotal)
                lines << QStringLiteral("%1|%2|%3|%4").arg(line.dname).arg(line.damtbfrconc).arg(line.damtconc)
                             .arg(line.damtafrconc);
        // The open stay counted to the bill date (three days) on the running bill, as stored on the final.
        EXPECT_EQ(lines, (QStringList{QStringLiteral("General Ward|2|1000|2000|0|2000"),
                                      QStringLiteral("Oxygen|2|200|400|0|400"),
                                      final ? QStringLiteral("Private Room|3|1500|4500|0|4500")
                                            : QStringLiteral("Private Room|4|1500|6000|0|6000"),
                                      QStringLiteral("Blood Count again|2|500|1000|50|950"),
                                      QStringLiteral("Pharmacy|900|30|870"),
                                      QStringLiteral("Dr. Anil Mehta(Surgeon)|2|800|1600|0|1600"),
                                      QStringLiteral("Hernia Package|2|5000|10000|0|10000")}));
    }
}

TEST_F(StandardBillTest, UnderMainDepartmentsTheLinesOfTheirDepartmentsPrintTogether)
{
    // Pharmacy comes under Laboratory: its lines print itemised under the Laboratory heading.
    writeBill(true, QStringLiteral("IP0001"));
    set(QStringLiteral("syipblshmdp"), QStringLiteral("Y"));
    billSql("update DMAST set SuperMainDept = code");
    billSql("update DMAST set SuperMainDept = 'LAB' where code = 'PHA'");
    const StandardBill bill = built(QStringLiteral("IP0001"));
    ASSERT_EQ(bill.refusal, BillRefusal::None) << bill.refusalText.toStdString();
    QStringList lines;
    for (const depLine& line : bill.coll_depline)
        if (line.deplinetype == bill_line::deptHeading || line.deplinetype == bill_line::deptTotal)
            lines << QStringLiteral("dept ") + line.dname;
        else if (line.deplinetype == bill_line::serviceLine)
            lines << line.servdesc;
    const qsizetype lab = lines.indexOf(QStringLiteral("dept Laboratory"));
    ASSERT_GE(lab, 0) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.mid(lab, 3), (QStringList{QStringLiteral("dept Laboratory"), QStringLiteral("Blood Count"),
                                              QStringLiteral("Paracetamol(B13)")}));
    EXPECT_FALSE(lines.contains(QStringLiteral("dept Pharmacy")));

    // A department without its main department is refused by name.
    billSql("update DMAST set SuperMainDept = null where code = 'CON'");
    const StandardBill refused = built(QStringLiteral("IP0001"));
    EXPECT_EQ(refused.refusal, BillRefusal::NoMainDept);
    EXPECT_EQ(refused.refusalText, QStringLiteral("This Bill cannot be Printed. Please first refresh main department "
                                                  "code for Department CON  Consultation\nPlease goto deparment master "
                                                  "and update this department"));
}

TEST_F(StandardBillTest, ARefusedBillPrintsNothingAndADailyBatchGoesOn)
{
    writeBill(false, QStringLiteral("IP0001"));
    writeBill(false, QStringLiteral("IP0002"));
    billSql("update BILLS set totalamt = 99999 where patno = 'IP0001'");
    struct Case {
        const char* patno;
        const char* message;
    };
    for (const Case& c : {Case{"IP0001", "Sorry this Bill cannot be Printed for IPD NoIP0001 CONTACT YOUR MANAGER "
                                         "IMMEDIATELY  Bill Total 99999  SERVICE TOTAL 12450"},
                          Case{"IP0404", "IPDNO IP0404 doesnot exist"}}) {
        QFile::remove(outFile());
        ScriptedFormOpener& opener = ScriptedFormOpener::install();
        ui().expectMessage(QString::fromLatin1(c.message));
        StandardBillArgs args;
        args.patno = QString::fromLatin1(c.patno);
        printStandardIpdBill(args);
        EXPECT_TRUE(opener.opened().empty()) << "no report was started for " << c.patno;
        EXPECT_FALSE(QFile::exists(outFile()));
    }

    // The net amount must agree too: the stored net is after the discount.
    billSql("update BILLS set totalamt = 12450, amt = 12302 where patno = 'IP0001'");
    EXPECT_EQ(built(QStringLiteral("IP0001"), false).refusal, BillRefusal::TotalMismatch);
    billSql("update BILLS set amt = 12301 where patno = 'IP0001'");
    EXPECT_EQ(built(QStringLiteral("IP0001"), false).refusal, BillRefusal::None) << "a difference of 1 passes";
    billSql("update BILLS set totalamt = 99999 where patno = 'IP0001'");

    expectPrinter();
    ui().expectMessage(QStringLiteral("IMMEDIATELY  Bill Total 101499"));   // the open stay counted to the bill date
    printDailyProvisionalBills({QStringLiteral("IP0001"), QStringLiteral("IP0002")}, false, at(6, 12));
    const QString out = QString::fromLatin1(readOut());
    EXPECT_FALSE(out.contains(QStringLiteral("IP0001")));
    EXPECT_EQ(out.count(QStringLiteral("IP0002")), 1);
    EXPECT_EQ(out.count(QStringLiteral("Net Payable")), 1);
}

TEST_F(StandardBillTest, LinesWithoutTheirServiceOfferTheSelfDiagnosisByName)
{
    writeBill(true, QStringLiteral("IP0001"));
    writeBillLine(QStringLiteral("IP0001"), {"10", "GONE", "", "Deleted", at(2, 9), at(2, 9), 1, 5, 5, 0, "Y", "", "", ""});
    static int diagnosed = 0;
    diagnosed = 0;
    mainProcedures().add(QStringLiteral("mnuslfdiagnose_Click"), [](const QVariantList&) { ++diagnosed; });
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        ui().expectMessage(QStringLiteral("Sorry There is Mismatch Error,There Might Be a problem in Defination of Codes "
                                          "in Service, So Can't Print this Bill IP0001, Do You Want to Diagnose The Problem"),
                           answer);
        StandardBillArgs args;
        args.patno = QStringLiteral("IP0001");
        printStandardIpdBill(args);
    }
    EXPECT_EQ(diagnosed, 1);
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Critical);
}

TEST_F(StandardBillTest, TheBalanceIsTheIpdWindowsAndIsSpelledAsShown)
{
    writeBill(true, QStringLiteral("IP0001"));
    const StandardBill bill = built(QStringLiteral("IP0001"));
    const QDateTime always = openUpperBound();
    const double window = 12300 - sumPaymentsBefore(QStringLiteral("IP0001"), QStringLiteral("CREDIT"), always) -
                          sumPaymentsBefore(QStringLiteral("IP0001"), QStringLiteral("PAYMENT"), always) +
                          sumPaymentsBefore(QStringLiteral("IP0001"), QStringLiteral("REFUND"), always);
    EXPECT_DOUBLE_EQ(bill.balance, window);
    EXPECT_DOUBLE_EQ(bill.balance, 12300 - 800 - 3000 + 100) << "the cancelled payment counts nowhere";

    struct Case {
        double paid;
        const char* label;
        const char* words;
        const char* refundSetting;
    };
    for (const Case& c : {Case{8600, "Balance  Rs. :", "Balance: Rupees  Zero only", "Y"},
                          Case{8700, "Balance (Refund) Rs. :", "Balance: Refund Rupees  One Hundred", "Y"},
                          Case{8700, "Balance  Rs. :", "Balance: Credit Rupees  One Hundred", "N"}}) {
        billSql("delete from payment where patno = 'IP0001' and rectno = 'R9'");
        writePayment(QStringLiteral("IP0001"), QStringLiteral("R9"), "PA", c.paid, at(5, 12));
        set(QStringLiteral("syipswblrf"), QString::fromLatin1(c.refundSetting));
        const StandardBill b = built(QStringLiteral("IP0001"));
        QString label, words;
        double shown = 0;
        for (const depLine& l : b.coll_depline) {
            if (l.deplinetype == bill_line::shadedAmountLine && l.dname.startsWith(QStringLiteral("Balance"))) {
                label = l.dname;
                shown = l.footeramt;
            }
            if (l.deplinetype == bill_line::wideTextLine && l.dname.contains(QStringLiteral("Balance:")))
                words = l.dname;
        }
        EXPECT_EQ(label, QString::fromLatin1(c.label)) << c.words;
        EXPECT_TRUE(words.contains(QString::fromLatin1(c.words))) << words.toStdString();
        EXPECT_DOUBLE_EQ(shown, c.paid == 8600 ? 0 : (c.refundSetting[0] == 'Y' ? 100 : -100)) << c.words;
    }
}

TEST_F(StandardBillTest, ABillSavedByAnotherProcessWhileItIsReadPrintsWholeOldOrWholeNew)
{
    writeBill(true, QStringLiteral("IP0001"));
    const QByteArray before = printText(QStringLiteral("IP0001"), false);
    int saves = 0;
    afterBillRowRead() = [&saves] {
        if (saves++ > 0)
            return;
        ChildResult r = Child(QStringLiteral("saveNewBillVersion")).wait();
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    };
    EXPECT_EQ(printText(QStringLiteral("IP0001"), false), before);
    const QString after = QString::fromLatin1(printText(QStringLiteral("IP0001"), false));
    EXPECT_TRUE(after.contains(QStringLiteral("700.00")));
    EXPECT_TRUE(after.contains(QStringLiteral("12,650.00")));
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
}

TEST_F(StandardBillTest, TheDailyBillsFormPicksAdmittedPatientsAndPrintsThem)
{
    writeBill(false, QStringLiteral("IP0001"));
    writeBill(false, QStringLiteral("IP0002"));
    writeBill(true, QStringLiteral("IP0003"));
    MultiSelectRequest seen;
    QStringList offered;
    installMultiSelectPicker([&](MultiSelectRequest& request) {
        seen = request;
        for (request.rs2->moveFirst(); !request.rs2->eof(); request.rs2->moveNext())
            offered << fieldText(*request.rs2, "patno");
        request.retcoll->add(QStringLiteral("IP0002"), QStringLiteral("IP0002"));
        request.retcoll->add(QStringLiteral("IP0001"), QStringLiteral("IP0001"));
    });
    frmdbill form;
    form.load();
    form.show();
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_EQ(seen.caption, u"Select bills");
    EXPECT_EQ(offered, (QStringList{"IP0001", "IP0002"})) << "discharged registrations are not offered";
    EXPECT_EQ(form.bills(), (QStringList{"IP0001", "IP0002"})) << "the first chosen goes last";

    expectPrinter();
    form.Command3->setFocus();
    QTest::keyClick(form.Command3, Qt::Key_Return);
    const QString out = QString::fromLatin1(readOut());
    EXPECT_EQ(out.count(QStringLiteral("Net Payable")), 2);

    // The drawn bill shows the first chosen and pages through the others.
    set(QStringLiteral("sybilltyp"), QStringLiteral("W"));
    modal().expectForm(QStringLiteral("frmIPDBillCrystalPrint"), [](QWidget* w) {
        auto* screen = qobject_cast<frmIPDBillCrystalPrint*>(w);
        EXPECT_EQ(screen->patno, u"IP0001");
        EXPECT_EQ(screen->collectionofBills, (QStringList{"IP0001", "IP0002"}));
        EXPECT_TRUE(screen->dailybill);
        screen->close();
    });
    QTest::mouseClick(form.Command2, Qt::LeftButton);

    installMultiSelectPicker([](MultiSelectRequest&) {});   // left without a choice
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_TRUE(form.bills().isEmpty()) << "no blank registration";
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace vitalora::test
