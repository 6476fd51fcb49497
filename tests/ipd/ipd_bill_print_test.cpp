// The IPD text bill: golden files of a provisional and a final bill in layouts 1, 2, 3 and 5 (with
// a transfer, room charges on two days, a package, a concession, a discount, a credit note, a
// booking advance, a refund, a cancelled payment and service tax), a summarised bill and a page
// break with its continuation heading; the status word of a discharge; the refusals (header type 4,
// a layout without a text form, a bill that does not add up, a missing bill), which print nothing;
// a bill whose service was deleted; a negative adjustment line; consultant departments of both
// detail flags; the days of layout 5's room lines; a surgery line with its operation and surgeon; a save by another process between the reads of one print; the hand-over to the
// Windows layouts; the call by name into a caller's report; and the report window.

#include "../billing/scripted_form_opener.h"
#include "ipd_bill_test_data.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/settings_store.h"
#include "data/transaction.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_bill_sections.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "printing/print_templates.h"
#include "printing/report_window_pages.h"
#include "printing/text_printer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vitalora::test {
namespace {

// Prints sample IPD bills from the test database and compares the text, either whole against
// golden files or by the lines a rule affects. Most tests write a bill, choose a layout, change a
// few rows by SQL and call print(), which answers the file name dialog and reads the resulting
// file back. Whoever changes a line amount must change the bill's totals with it, because a bill
// that does not add up is refused. Other tests aim the same print at a caller's report, the report
// window or the Windows printer procedure, or call the footer functions directly.
QString pageText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

// Holds the settings and masters the tests share. The footer setting contains [USERNAME] in two
// spellings, and the upper-case one is replaced by the current user, which is why a test can look
// for "Printed by DESK1".
class IpdBillPrintTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        loadTuningCache();
        registerIpdBillForms();
        app().currentUser = QStringLiteral("DESK1");
        writeBillMasters();
        set(QStringLiteral("syipshwrdat"), QStringLiteral("N"));
        set(QStringLiteral("sybillh1"), QStringLiteral("BCity Hospital"));
        set(QStringLiteral("sybillf1"), QStringLiteral("Printed by [USERNAME], not [username]"));
        set(QStringLiteral("sycurrcomm"), QStringLiteral("Y"));
        set(QStringLiteral("sycurrsname"), QStringLiteral("Rupees"));
        set(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        set(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        set(QStringLiteral("sychkouttm"), QStringLiteral("12"));
    }
    void TearDown() override
    {
        // The hook is reached through a function and would outlast the test; the one set below
        // refers to a local counter, so it must be gone before another test prints.
        afterBillRowRead() = nullptr;
        DbTest::TearDown();
    }

    QString outFile() const { return QDir(home()).filePath(QStringLiteral("bill.txt")); }

    // Gives empty bytes when there is no file, so a print that wrote nothing shows up as an empty
    // result.
    QByteArray readOut() const
    {
        QFile f(outFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    // Prints the bill on the text printer into outFile: a provisional bill as on 6 March 2024 noon.
    QByteArray print(const QString& regNo, bool daily, bool summarised = false)
    {
        // Removes the previous output, so that a print that fails cannot pass with the file of the
        // one before.
        QFile::remove(outFile());
        // Answers the file name dialog in advance; the print would otherwise have no target.
        ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), outFile()}});
        QStringList none;
        PrintIpdBill(regNo, false, summarised, false, nullptr, QVariant(), daily, at(6, 12), true, none);
        return readOut();
    }

    // Prints expecting a refusal: the message shown, no printer asked for, nothing written.
    void expectRefused(const QString& regNo, const QString& message)
    {
        QFile::remove(outFile());
        // No answer is prepared here, and opened() must stay empty: the refusal has to come before
        // the print asks for a file.
        ScriptedFormOpener& opener = ScriptedFormOpener::install();
        ui().expectMessage(message);
        QStringList none;
        bool daily = false;
        PrintIpdBill(regNo, false, false, false, nullptr, QVariant(), daily, at(6, 12), true, none);
        EXPECT_TRUE(opener.opened().empty()) << message.toStdString();
        EXPECT_FALSE(QFile::exists(outFile())) << message.toStdString();
    }
};

// Header layout 1 heads the bill with the workstation's date and time.
QByteArray withoutClock(QByteArray bytes)
{
    // Matches date and time together with the exact blanks between them; if the heading's spacing
    // changes, the clock stays in the text and the golden comparison fails.
    static const QRegularExpression clock(QStringLiteral("Date : \\d\\d/\\w{3}/\\d{4}           Time    :\\d\\d:\\d\\d:\\d\\d"));
    // Latin-1 maps each byte to one character and back, so printer control bytes survive the
    // detour through QString.
    return QString::fromLatin1(bytes).replace(clock, QStringLiteral("Date : <today>")).toLatin1();
}

TEST_F(IpdBillPrintTest, ProvisionalAndFinalBillsInEveryLayoutMatchTheirGoldenFiles)
{
    // Both bills exist side by side under different numbers, so the layouts can be switched
    // without writing the data again.
    writeSampleBill(false, QStringLiteral("IP0001"));
    writeSampleBill(true, QStringLiteral("IP0002"));
    for (const char* layout : {"1", "2", "3", "5"}) {
        useLayout(QString::fromLatin1(layout));
        // Four layouts and two states give eight golden files, named for example
        // bill_layout1_provisional.txt.
        for (bool final : {false, true}) {
            // Concessions before credit notes on the final bills, after them on the provisional ones.
            set(QStringLiteral("syiporder"), final ? QStringLiteral("Y") : QStringLiteral("N"));
            const QString name = QStringLiteral("bill_layout%1_%2.txt")
                                     .arg(QString::fromLatin1(layout), final ? QStringLiteral("final") : QStringLiteral("provisional"));
            // The daily flag is the opposite of final: the provisional bill is printed as a daily
            // one, the final bill is not.
            const QByteArray out = print(final ? QStringLiteral("IP0002") : QStringLiteral("IP0001"), !final);
            EXPECT_TRUE(matchesGoldenBytes(withoutClock(out), name)) << name.toStdString();
        }
    }
    // A golden match alone would not reveal a message box, so the absence of messages is checked
    // separately.
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
}

TEST_F(IpdBillPrintTest, ASummarisedBillPrintsEachDepartmentAsOneTotal)
{
    writeSampleBill(true);
    useLayout(QStringLiteral("5"));
    // Compared without withoutClock, because the heading with the workstation's clock belongs to
    // layout 1 and this is layout 5.
    EXPECT_TRUE(matchesGoldenBytes(print(QStringLiteral("IP0001"), false, true), QStringLiteral("bill_summarised.txt")));
}

TEST_F(IpdBillPrintTest, ALongBillGoesOnAfterAPageBreakUnderItsContinuationHeading)
{
    writeSampleBill(true);
    useLayout(QStringLiteral("2"));
    set(QStringLiteral("sybillpgln"), QStringLiteral("44"));
    const QByteArray out = print(QStringLiteral("IP0001"), false);
    EXPECT_TRUE(matchesGoldenBytes(out, QStringLiteral("bill_page_break.txt")));
    // Character 12 is the form feed that ends a page. Two pages therefore give three parts, the
    // last being whatever follows the final feed.
    const QStringList pages = pageText(out).split(QChar(12));
    // Must stop the test on failure, since pages[1] is read next.
    ASSERT_GE(pages.size(), 3);   // two pages and what follows the last form feed
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Address    :")));   // the short heading on page 2
    // The continuation heading drops the address but still identifies the patient.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Pt Code :P0001")));
}

TEST_F(IpdBillPrintTest, TheCurrentRoomLineOfAFinalBillEndsWithTheStatusOfTheDischarge)
{
    writeSampleBill(true);
    useLayout(QStringLiteral("5"));
    struct Case {
        const char* billno;
        const char* patstatus;
        const char* roomLineEnd;
    };
    // The status is recognised despite a leading blank and lower case (" expired"). "cured" comes
    // out as the general word Discharged.
    for (const Case& c : {Case{"B000123", " expired", "05/Mar/2024 11:00  Expired"},
                          Case{"B000123", "abscond", "05/Mar/2024 11:00  Absconding"},
                          Case{"B000123", "cured", "05/Mar/2024 11:00  Discharged"},
                          Case{"", "LAMA", "05/Mar/2024 11:00  "}}) {   // no bill number: no status, no title
        billSql("update BILLS set billno = ?, patstatus = ? where patno = 'IP0001'", {c.billno, c.patstatus});
        const QString out = pageText(print(QStringLiteral("IP0001"), false));
        const QStringList lines = out.split(QStringLiteral("\r\n"));
        // The line of Bed 102 is the current room, where the status word is added after the end of
        // the stay.
        const auto room = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(QStringLiteral("Bed 102")); });
        ASSERT_NE(room, lines.end()) << c.patstatus;
        // Testing the end of the line matters for the case without a bill number: the line must
        // stop after the time and two blanks, with no status word behind them.
        EXPECT_TRUE(room->endsWith(QString::fromLatin1(c.roomLineEnd))) << room->toStdString();
        // The title depends on the bill number alone: a discharged patient whose bill has no
        // number gets no "FINAL BILL".
        EXPECT_EQ(out.contains(QStringLiteral("FINAL BILL")), *c.billno != 0)
            << c.patstatus;
    }
}

TEST_F(IpdBillPrintTest, ARefusedBillShowsItsMessageAndPrintsNothing)
{
    writeSampleBill(true);
    struct Case {
        const char* billType;
        const char* headType;
        const char* message;
    };
    // The first case fails on the heading type although layout 5 itself prints; the other two fail
    // on the layout. Setting 7 is reported with the same words as 4.
    for (const Case& c : {Case{"5", "4", "Type 4 not supported "}, Case{"4", "5", "Bill type 4 not supported"},
                          Case{"7", "", "Bill type 4 not supported"}}) {
        set(QStringLiteral("sybilltyp"), QString::fromLatin1(c.billType));
        set(QStringLiteral("sybillhdtyp"), QString::fromLatin1(c.headType));
        expectRefused(QStringLiteral("IP0001"), QString::fromLatin1(c.message));
    }
    // Goes back to a layout that prints, so the refusals below come from the bill and not from the
    // settings.
    useLayout(QStringLiteral("3"));
    expectRefused(QStringLiteral("NOPE"), QStringLiteral("IPDNO NOPE doesnot exist"));
    // The lines add up to 12450, so the total becomes 12451.01, which is 1.01 apart and over the
    // tolerance.
    billSql("update BILLS set totalamt = totalamt + 1.01 where patno = 'IP0001'");
    expectRefused(QStringLiteral("IP0001"), QStringLiteral(
        "Sorry this Bill cannot be Printed. CONTACt YOUR MANAGER IMMEDIATELY  bILL total  12451.01  SERVICE TOTAL  12450"));
    // Brings the total to 12451.00. A difference of exactly 1 is still accepted, so the limit is
    // "more than 1".
    billSql("update BILLS set totalamt = totalamt - 0.01 where patno = 'IP0001'");   // 1 apart still prints
    EXPECT_FALSE(print(QStringLiteral("IP0001"), false).isEmpty());
}

TEST_F(IpdBillPrintTest, ALineOfADeletedServicePrintsItsOwnDescription)
{
    writeSampleBill(true);
    // The bill line stays behind with a code that no longer has a master row. A read that required
    // the service would lose the line, and its text has to come from the line itself.
    billSql("delete from SERVICE where code = 'CBC'");
    for (const char* layout : {"3", "5"}) {
        useLayout(QString::fromLatin1(layout));
        const QString out = pageText(print(QStringLiteral("IP0001"), false));
        EXPECT_TRUE(out.contains(QStringLiteral("Blood Count"))) << layout;
        EXPECT_TRUE(out.contains(QStringLiteral("Net Payable"))) << layout;
    }
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
}

TEST_F(IpdBillPrintTest, ANegativeAdjustmentLinePrintsAndTheBillStillAddsUp)
{
    writeSampleBill(true);
    // The line needs a service in a known department; its master rate of 0 has no effect on the
    // -100 stored in the line.
    billSql("insert into SERVICE (code, name, grp, rate) values ('ADJ', 'Adjustment', 'LAB', 0)");
    writeBillLine(QStringLiteral("IP0001"),
                  {"10", "ADJ", "", "Lab adjustment", at(3, 16), at(3, 16), 1, -100, -100, 0, "Y", "", "", ""});
    // Lowers the totals by the same 100, from 12450 to 12350; otherwise the print would be refused
    // and the test would never reach the negative line.
    billSql("update BILLS set totalamt = totalamt - 100, amt = amt - 100 where patno = 'IP0001'");
    for (const char* layout : {"2", "3", "5"}) {
        useLayout(QString::fromLatin1(layout));
        const QString out = pageText(print(QStringLiteral("IP0001"), false));
        EXPECT_TRUE(out.contains(QStringLiteral("Lab adjustment"))) << layout;
        EXPECT_TRUE(out.contains(QStringLiteral("-100.00"))) << layout;
    }
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
}

TEST_F(IpdBillPrintTest, ConsultantDepartmentsOfBothDetailFlagsEachPrintOnce)
{
    writeSampleBill(true);
    // Adds a second department of the consultant type, this one with reqdetl N, so that a bill
    // holds departments with and without detail.
    billSql("insert into DMAST (code, name, Main, type, reqdetl, ordno) values ('VIS', 'Visits', 'Y', '3', 'N', 6)");
    billSql("insert into CONSMAST (code, PRE, Name) values ('C2', '', 'Visiting Team')");
    // C2 is both a consultant and a service; the service row's group is what places the line under
    // Visits.
    billSql("insert into SERVICE (code, name, grp, rate) values ('C2', 'Visiting Team', 'VIS', 400)");
    writeBillLine(QStringLiteral("IP0001"),
                  {"10", "C2", "", "Visiting Team", at(3, 16), at(3, 16), 1, 400, 400, 0, "Y", "", "", ""});
    billSql("update BILLS set totalamt = totalamt + 400, amt = amt + 400 where patno = 'IP0001'");
    useLayout(QStringLiteral("5"));
    const QString out = pageText(print(QStringLiteral("IP0001"), false));
    EXPECT_EQ(out.count(QStringLiteral("Visits")), 1);
    // Without detail the department prints as a single line, so its consultant is not named; the
    // surgeon's department, checked next, still names its own.
    EXPECT_EQ(out.count(QStringLiteral("Visiting Team")), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Dr. Anil Mehta (Surgeon)")));
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
}

TEST_F(IpdBillPrintTest, LayoutFiveShowsTheDaysOfEachRoomLineOnlyWhenTheSettingAsks)
{
    writeSampleBill(true);
    useLayout(QStringLiteral("5"));
    for (const char* setting : {"Y", "N"}) {
        set(QStringLiteral("syroomdays"), QString::fromLatin1(setting));
        const QString out = pageText(print(QStringLiteral("IP0001"), false));
        const bool shown = *setting == 'Y';
        // The days are joined to the room's name without a blank, so the search text has to match
        // that exactly.
        EXPECT_EQ(out.contains(QStringLiteral("General Ward(2 Days)")), shown) << setting;
        EXPECT_EQ(out.contains(QStringLiteral("Private Room(2 Days)")), shown) << setting;
        // Counting the bare ending catches day counts on lines other than the two rooms: exactly
        // two with Y, none with N.
        EXPECT_EQ(out.count(QStringLiteral(" Days)")), shown ? 2 : 0) << setting;   // not the charges made in a room
        EXPECT_TRUE(out.contains(QStringLiteral("Net Payable"))) << setting;
    }
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
}

TEST_F(IpdBillPrintTest, ASurgeryLinePrintsTheOperationWithItsSurgeon)
{
    writeSampleBill(true);
    // The operation is an ordinary service of the LAB group; what sets its line apart is a
    // consultant code with an empty doctor type.
    billSql("insert into SERVICE (code, name, grp, rate) values ('APP', 'APPENDECTOMY', 'LAB', 10265)");
    // The surgery sheet's own line: the operation, its surgeon and no doctor type.
    billSql("insert into BILLTR (patno, sno, icode, power, descr, fromdate, todate, bdate, qty, rate, amt, consp, "
            "cons, doctype, tabval) values ('IP0001', '11', 'APP', '        ', 'APPENDECTOMY', ?, ?, ?, 1, 10265, "
            "10265, 0, 'C1', '', 1)",
            {at(3, 16), at(3, 16), at(3, 16)});
    // Adds the operation's 10265 to the totals, as the bill has to add up to be printed.
    billSql("update BILLS set totalamt = totalamt + 10265, amt = amt + 10265 where patno = 'IP0001'");
    useLayout(QStringLiteral("5"));
    const QString out = pageText(print(QStringLiteral("IP0001"), false));
    // The operation's name is followed by the surgeon's name in brackets, here without the "Dr."
    // that the fee line carries.
    EXPECT_TRUE(out.contains(QStringLiteral("APPENDECTOMY(Anil Mehta)"))) << out.toStdString();
    // The doctor type is normally put in brackets after the name; when it is empty, the brackets
    // must go too.
    EXPECT_FALSE(out.contains(QStringLiteral("Anil Mehta()")));
    EXPECT_TRUE(out.contains(QStringLiteral("Dr. Anil Mehta (Surgeon)"))) << "a fee line with its doctor type";
}

// Runs in a process of its own, with its own connection to the test's database, so that its save
// is a real concurrent change and not part of the printing connection's work.
VITALORA_CHILD(saveNewBillVersion)
{
    openParentTestDatabase();
    // Groups the line and the totals into one commit, so another connection sees either the old
    // bill or the new one, never new lines under old totals.
    Transaction save;
    executeQuery(SqlFragment(QStringLiteral("update BILLTR set amt = 700, rate = 700 where patno = 'IP0001' and sno = '5'")));
    executeQuery(SqlFragment(QStringLiteral("update BILLS set totalamt = totalamt + 200, amt = amt + 180 where patno = 'IP0001'")));
    save.commit();
    return 0;
}

TEST_F(IpdBillPrintTest, ABillSavedByAnotherProcessWhilePrintingPrintsAsItWasWhenThePrintBegan)
{
    writeSampleBill(true);
    useLayout(QStringLiteral("3"));
    // The reference is printed before any hook is set. Layout 3 has no clock in its heading, so
    // two prints can be compared byte by byte.
    const QByteArray before = print(QStringLiteral("IP0001"), false);
    int saves = 0;
    // Runs inside the print, after the bill row has been read and before the rest, which is the
    // moment when a save could mix two versions.
    afterBillRowRead() = [&saves] {
        // Saves on the first call only. The third print passes here as well, and a second save
        // would raise the total to 12850 and spoil the figures expected below.
        if (saves++ > 0)
            return;
        // Waits for the child to end, so its commit is complete before the print goes on to read
        // the lines.
        ChildResult r = Child(QStringLiteral("saveNewBillVersion")).wait();
        // A failed ASSERT inside the lambda leaves just the lambda; the print itself still
        // continues.
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    };
    // Identical bytes mean that the reads after the hook still saw the old version. Old totals
    // with the new line would differ by 200 and be refused.
    EXPECT_EQ(print(QStringLiteral("IP0001"), false), before);
    const QString after = pageText(print(QStringLiteral("IP0001"), false));
    EXPECT_TRUE(after.contains(QStringLiteral("700.00")));
    // The later print shows the save did happen: 12450 plus 200 is 12650.
    EXPECT_TRUE(after.contains(QStringLiteral("12,650.00")));
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
}

TEST_F(IpdBillPrintTest, LayoutsWAndSGoToTheWindowsBillPrinterWithTheirList)
{
    static QVariantList received;
    mainProcedures().add(QStringLiteral("printStandardIpdBill"), [](const QVariantList& a) { received = a; });
    struct Case {
        const char* setting;
        bool windowsLayout;
        QStringList given, handed;
    };
    // " w " shows that blanks and case are ignored. With an empty list the registration itself is
    // handed over; a given list goes through as it is. The S layout hands over an empty list even
    // when one was given.
    const QList<Case> cases{{" w ", true, {}, {"IP0001"}},
                            {"W", true, {"IP0007", "IP0008"}, {"IP0007", "IP0008"}},
                            {"s", false, {"IP0007"}, {}}};
    for (const Case& c : cases) {
        set(QStringLiteral("sybilltyp"), QString::fromLatin1(c.setting));
        QStringList list = c.given;
        bool daily = false;
        PrintIpdBill(QStringLiteral("IP0001"), true, false, false, nullptr, QVariant(), daily, at(6, 12), true, list);
        // Stops at a wrong count, because the arguments are checked by position: 9 is the layout
        // flag and 10 the list of registrations.
        ASSERT_EQ(received.size(), 11) << c.setting;
        EXPECT_EQ(received.value(9).toBool(), c.windowsLayout) << c.setting;
        EXPECT_EQ(received.value(10).toStringList(), c.handed) << c.setting;
        // The list is passed by reference: for W the caller gets back the list that was handed
        // over, so an empty one comes back holding IP0001, while for S it keeps its own.
        EXPECT_EQ(list, c.windowsLayout ? c.handed : c.given) << c.setting;
    }
}

TEST_F(IpdBillPrintTest, CalledByNameTheBillContinuesTheCallersReportAndLeavesItOpen)
{
    writeSampleBill(true);
    useLayout(QStringLiteral("5"));
    printclass report;
    // With the report's own heading off, the file has to begin directly with the caller's line, as
    // checked below.
    report.PRINHEADER = false;
    report.openTarget(outFile(), false);
    report.printline(QStringLiteral("Caller's first line"));
    // The call by name passes everything as QVariant. The report is cast to printTarget* first,
    // because a QVariant hands a pointer back by the type it was stored under.
    mainProcedures().call(QStringLiteral("PrintIpdBill"),
                          {QStringLiteral("IP0001"), false, false, true, QVariant::fromValue(static_cast<printTarget*>(&report)),
                           QVariant(), true, QDate(2024, 3, 6), true, QVariantList()});
    report.printline(QStringLiteral("Caller's last line"));
    // The caller ends its report itself, and must do so before the file is read.
    report.endrepo();
    const QString out = pageText(readOut());
    EXPECT_TRUE(out.startsWith(QStringLiteral("Caller's first line\r\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("FINAL BILL")));
    // One form feed in the whole file means that the bill did not end the page after its own text.
    EXPECT_EQ(out.count(QChar(12)), 1);   // the caller's own end
    // The caller's last line comes after the bill's footer, so the report was still open when the
    // bill returned.
    EXPECT_TRUE(out.indexOf(QStringLiteral("Caller's last line")) > out.indexOf(QStringLiteral("Printed by DESK1")));
}

TEST_F(IpdBillPrintTest, TheReportWindowReceivesTheSameBill)
{
    writeSampleBill(true);
    useLayout(QStringLiteral("3"));
    repwin window;
    QStringList none;
    bool daily = false;
    // Passes the window as the target, so no file name dialog is prepared; the text is then taken
    // from the window's collected lines.
    PrintIpdBill(QStringLiteral("IP0001"), true, false, true, &window, QVariant(), daily, at(6, 12), true, none);
    const QString text = window.book().collline.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Blood Count")));
    EXPECT_TRUE(text.contains(QStringLiteral("Net Payable")));
}

TEST_F(IpdBillPrintTest, AProvisionalBillTakesItsFooterFromThePblTemplateAndAFinalOneFromTheSettings)
{
    for (int n = 1; n <= 5; ++n)
        set(QStringLiteral("sybillf%1").arg(n), QStringLiteral("[USERNAME] footer %1").arg(n));
    PrintTemplate pbl;
    pbl.code = QStringLiteral("PBL");
    // The line break at the end creates a second, empty template line. So the first two footer
    // lines come from the template, and the third, which it does not reach, stays with the
    // settings.
    pbl.descfoot = QStringLiteral("Provisional only\r\n");
    savePrintTemplate(pbl);
    // Loaded after the template is saved, as the result is a copy of the lines at this moment.
    const BillHeaderFooterLines provisional = LoadBillHeaderFooterLines(false);
    EXPECT_EQ(provisional.footer[0], QStringLiteral("Provisional only"));
    EXPECT_EQ(provisional.footer[1], QString());   // an empty template line empties its footer line
    EXPECT_EQ(provisional.footer[2], QStringLiteral("DESK1 footer 3"));
    // The same template is in place, but a final bill ignores it.
    EXPECT_EQ(LoadBillHeaderFooterLines(true).footer[0], QStringLiteral("DESK1 footer 1"));
}

TEST_F(IpdBillPrintTest, TheFooterPrintsItsNonBlankLinesOrTheBilTemplateOverTheBillRow)
{
    writeSampleBill(true);
    BillText footerLines;
    // No BIL template exists yet, so the given lines are used and an empty query is enough. Of the
    // five, the one with blanks and the two empty ones are left out.
    printBillFooter(footerLines, QStringLiteral("5"), SqlFragment(),
                    {QStringLiteral("Bthank you"), QStringLiteral("     "), QString(), QStringLiteral("Visit again"), QString()});
    ASSERT_EQ(footerLines.steps.size(), 2u);
    // The leading B is a line code, not text, so the expected value goes through applyLineCode as
    // well.
    EXPECT_EQ(footerLines.steps[0].texts.value(0), applyLineCode(QStringLiteral("Bthank you")));
    EXPECT_EQ(footerLines.steps[1].texts.value(0), QStringLiteral("Visit again"));

    PrintTemplate bil;
    bil.code = QStringLiteral("BIL");
    // The field in braces is filled from the query's row, here IP0001.
    bil.descfoot = QStringLiteral("Bill of {[BILLS.patno]}\r\n\r\nEnd");
    savePrintTemplate(bil);
    BillText templateLines;
    // Once the template exists it replaces the given lines, so "not printed" must not appear. The
    // query now has to supply the row for the field.
    printBillFooter(templateLines, QStringLiteral("4"),
                    SqlFragment(QStringLiteral("select patno from BILLS where patno = ?"), {QStringLiteral("IP0001")}),
                    {QStringLiteral("not printed"), {}, {}, {}, {}});
    ASSERT_EQ(templateLines.steps.size(), 3u);
    EXPECT_EQ(templateLines.steps[0].texts.value(0), QStringLiteral("Bill of IP0001"));
    // An empty line inside the template is kept as a blank step, unlike the empty lines from the
    // settings, so the template's spacing is preserved.
    EXPECT_EQ(templateLines.steps[1].texts.value(0), QString());
    EXPECT_EQ(templateLines.steps[2].texts.value(0), QStringLiteral("End"));
}

}  // namespace
}  // namespace vitalora::test
