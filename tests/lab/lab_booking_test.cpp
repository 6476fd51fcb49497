// The lab link and the booking: the link opened on the named source with ZQINFO's login, missing
// and empty ZQINFO told; lab numbers of every series and the overflow into XX; groups within
// groups, department serials, a re-booking that drops a test and keeps what the lab wrote, a
// refused booking that keeps the earlier tests; free panel and amount due; the lab's vouchers;
// two processes booking at once.

#include "lab_fixture.h"

#include "support/child_process.h"

#include "data/error.h"
#include "data/transaction.h"
#include "lab/lab_booking.h"

namespace vitalora::test {
namespace {

// Books tests through the workstation's lab link and reads the lab's own tables back over a second
// connection to see what was written. Most tests prepare rows in LABONE, call book or
// bookLabTests, and compare RAZU (a row for each lab number) and LABTEST (a row for each
// component) with the expected text. An empty lab number asks for a new one and a filled one books
// again under it, so several tests book twice. Messages are queued before the call that shows
// them. The last test runs the booking in two child processes against the same lab.
class LabBookingTest : public LabTest {
protected:
    Connection& link()
    {
        // A named variable is needed because openLabConnection takes the source by reference and
        // writes the trimmed name back.
        QString source = QStringLiteral("LABONE");
        EXPECT_TRUE(openLabConnection(source));
        return labConnection();
    }

    // labNo is a copy, so a caller's number stays as it was and the number used comes back as the
    // result. A test is written as its code and rate parted by a backquote, as in "CBC`250".
    QString book(const QStringList& tests, QString labNo = {}, const QDateTime& day = QDateTime(QDate(2024, 3, 15), QTime(10, 0)),
                 const QString& dept = QStringLiteral("HM"))
    {
        LabOrder order;
        order.pcode = QStringLiteral("P1");
        order.tdate = day;
        order.patno = QStringLiteral("IP001");
        order.dcode = dept;
        return bookLabTests(labNo, link(), tests, order);
    }
};

TEST_F(LabBookingTest, TheLinkOpensOnTheNamedSourceTrimmedAndMovesToAnotherNamedSource)
{
    QString source = QStringLiteral("  LABONE ");
    ASSERT_TRUE(openLabConnection(source));
    EXPECT_EQ(source, QStringLiteral("LABONE"));
    EXPECT_EQ(labConnectionSource(), QStringLiteral("LABONE"));
    EXPECT_EQ(column(labConnection(), QStringLiteral("select code from TESTLIB where code = 'CBC'")), QStringList{"CBC"});

    // Open on LABONE, asked for LABTWO: the bookings must go to LABTWO.
    auto two = openLab(labTwo);
    // This row exists in LABTWO alone, so finding it through the link proves that the connection
    // itself moved and not just the name reported for it.
    two->execute(SqlFragment(QStringLiteral("INSERT INTO TESTLIB (code, Name, ISMAIN) VALUES ('ONLY2', 'x', 'Y')")));
    source = QStringLiteral("LABTWO");
    ASSERT_TRUE(openLabConnection(source));
    EXPECT_EQ(labConnectionSource(), QStringLiteral("LABTWO"));
    EXPECT_EQ(column(labConnection(), QStringLiteral("select code from TESTLIB where code = 'ONLY2'")).size(), 1);
    EXPECT_EQ(app().databaseType, testingOnPostgres() ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE"));
}

TEST_F(LabBookingTest, AnEmptyOrMissingZqinfoIsToldAndNoLoginIsWrittenIntoIt)
{
    auto one = openLab(labOne);
    one->execute(SqlFragment(QStringLiteral("DELETE FROM ZQINFO")));
    ui().expectMessage(QStringLiteral("Sorry no entry in ZQINFO Table"))
        .expectMessage(QStringLiteral(" Please enter appropriate values in ZQINFO table "));
    QString source = QStringLiteral("LABONE");
    EXPECT_FALSE(openLabConnection(source));
    EXPECT_FALSE(labConnection().isOpen());
    EXPECT_TRUE(column(*one, QStringLiteral("select luser from ZQINFO")).isEmpty());

    // A missing table must give the same two messages as an empty one, and the refused opening
    // must not create it.
    one->executeUtility(QStringLiteral("DROP TABLE ZQINFO"));
    ui().expectMessage(QStringLiteral("Sorry no entry in ZQINFO Table"))
        .expectMessage(QStringLiteral(" Please enter appropriate values in ZQINFO table "));
    EXPECT_FALSE(openLabConnection(source));
    EXPECT_FALSE(one->tableExists(QStringLiteral("ZQINFO")));
}

TEST_F(LabBookingTest, LabNumbersFollowTheSeriesTheLabsSettingsChoose)
{
    struct Case {
        const char* settings;   // Systun rows code=value, separated by blanks
        const char* deptDsno;   // dept.dsno of the department, "" for no row
        const char* dept;
        const char* first;
        const char* second;
    };
    // With no settings the series is LB- and seven digits. lbdayno=Y gives the department's first
    // letter, the day as yymmdd and three digits: HAEM on 15 March 2024 starts at H240315001.
    // Under lbdlabno=Y the department's dsno decides: N gives its code and seven digits, Y the
    // daily form.
    const Case cases[] = {
        {"", "", "HM", "LB-0000001", "LB-0000002"},
        {"lbdayno=Y", "", "HAEM", "H240315001", "H240315002"},
        {"lbdlabno=Y", "N", "MB", "MB-0000001", "MB-0000002"},
        {"lbdlabno=Y", "Y", "MB", "M240315001", "M240315002"},
    };
    for (const Case& c : cases) {
        auto one = openLab(labOne);
        // Numbers left by the case before would carry its series on, and its settings would still
        // apply, so each case starts from empty tables.
        for (const char* table : {"RAZU", "LABTEST", "Systun", "dept"})
            one->execute(SqlFragment(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)));
        // "lbdayno=Y" becomes the row code lbdayno, value Y; the empty string gives no rows at
        // all.
        for (const QString& item : QString::fromLatin1(c.settings).split(u' ', Qt::SkipEmptyParts))
            one->execute(SqlFragment(QStringLiteral("INSERT INTO Systun (code, value) VALUES (?, ?)"),
                                     {item.section(u'=', 0, 0), item.section(u'=', 1)}));
        if (*c.deptDsno)
            one->execute(SqlFragment(QStringLiteral("INSERT INTO dept (code, dsno) VALUES (?, ?)"),
                                     {QString::fromLatin1(c.dept), QString::fromLatin1(c.deptDsno)}));
        EXPECT_EQ(book({"CBC`250"}, {}, QDateTime(QDate(2024, 3, 15), QTime(10, 0)), QString::fromLatin1(c.dept)),
                  QString::fromLatin1(c.first))
            << c.settings;
        // Eight hours later on the same day the serial goes on to 2, so the time of day plays no
        // part in the number.
        EXPECT_EQ(book({"CBC`250"}, {}, QDateTime(QDate(2024, 3, 15), QTime(18, 0)), QString::fromLatin1(c.dept)),
                  QString::fromLatin1(c.second))
            << c.settings;
        // The next case's link() then opens the lab afresh.
        closeLabConnection();
    }
}

TEST_F(LabBookingTest, ASeriesThatRunsOutMovesToTheXxSeriesNeverToABlankNumber)
{
    auto one = openLab(labOne);
    // Seven nines are the last number the LB series can hold, so the next booking has to leave it.
    one->execute(SqlFragment(QStringLiteral("INSERT INTO RAZU (LABNO) VALUES ('LB-9999999')")));
    ui().expectMessage(QStringLiteral("LASTLABNO LB-9999999 Newlabno XX000001 so chanfing the series to XX"));
    EXPECT_EQ(book({"CBC`250"}), QStringLiteral("XX000001"));
    // The message is queued once: the second booking simply carries on in XX.
    EXPECT_EQ(book({"CBC`250"}), QStringLiteral("XX000002"));
}

TEST_F(LabBookingTest, AGroupWithinAGroupWritesEveryComponentUnderTheBookedTestAndItsRate)
{
    const QString labNo = book({"LIPID`600", "CBC`250`HM`HM"});
    auto one = openLab(labOne);
    // LIPID holds CHOL, TG and LIPX, and LIPX holds HDL. All four carry bcode LIPID and the full
    // rate of 600; the inner group LIPX has a row of its own, while the booked group LIPID has
    // none. CBC is its own component and so stands under itself.
    EXPECT_EQ(column(*one, QStringLiteral("select TCODE || ':' || bcode || ':' || cast(RATE as int) from LABTEST where LABNO = ? order by TCODE"),
                     {labNo}),
              (QStringList{"CBC:CBC:250", "CHOL:LIPID:600", "HDL:LIPID:600", "LIPX:LIPID:600", "TG:LIPID:600"}));
    // The codes and names in RAZU stay in the order booked, not sorted.
    EXPECT_EQ(column(*one, QStringLiteral("select testcodes || '/' || testNames from RAZU where LABNO = ?"), {labNo}),
              QStringList{"LIPID,CBC/LIPID PROFILE,COMPLETE BLOOD COUNT"});
    // The group equal to the department is dropped.
    EXPECT_EQ(column(*one, QStringLiteral("select coalesce(GCODE, '') from LABTEST where TCODE = 'CBC'")), QStringList{""});
}

TEST_F(LabBookingTest, DepartmentSerialsComeFromTheCentresSettingsAndAreKeptOnARebooking)
{
    auto one = openLab(labOne);
    one->execute(SqlFragment(QStringLiteral("INSERT INTO Systun (code, value) VALUES ('lbdno', 'Y')")));
    // HM may hand out just 100 and 101, so the third booking already has to start over.
    one->execute(SqlFragment(QStringLiteral("INSERT INTO COLLCENTRESETT (dcode, Ccentre, stno, Reset, MAXNO) VALUES "
                                            "('HM', '', '100', 'N', '101')")));
    const QString first = book({"CBC`250"});
    const QString second = book({"CBC`250"});
    EXPECT_EQ(column(*one, QStringLiteral("select DNO from LABTEST where LABNO = ?"), {first}), QStringList{"100"});
    EXPECT_EQ(column(*one, QStringLiteral("select DNO from LABTEST where LABNO = ?"), {second}), QStringList{"101"});
    // Past MAXNO the serials start again at stno; the library department is written on every row.
    const QString third = book({"CBC`250", "LIPID`600"});
    // LIPID's four components share one serial in BC, which distinct folds into a single row.
    EXPECT_EQ(column(*one, QStringLiteral("select distinct dcode || '=' || DNO from LABTEST where LABNO = ? order by 1"), {third}),
              (QStringList{"BC=1", "HM=100"}));   // BC has no settings row: it starts at 1
    // CBC keeps the 100 it already had, where a fresh serial would be 101. GLU is new to this lab
    // number and takes 2, since LIPID used BC's 1.
    book({"CBC`250", "GLU`80"}, first);
    EXPECT_EQ(column(*one, QStringLiteral("select TCODE || '=' || DNO from LABTEST where LABNO = ? order by 1"), {first}),
              (QStringList{"CBC=100", "GLU=2"}));
}

TEST_F(LabBookingTest, ARebookingDropsAMissingTestAndKeepsWhatTheLabWroteOnTheOthers)
{
    const QString labNo = book({"CBC`250", "GLU`80"});
    auto one = openLab(labOne);
    one->execute(SqlFragment(QStringLiteral("UPDATE LABTEST SET ISPERF = 'Y', ISCHK = 'Y', COMMENTS = 'seen' WHERE TCODE = 'CBC'")));
    EXPECT_EQ(book({"CBC`300"}, labNo), labNo);
    // Reads as CBC, ISPERF Y, ISCHK N, comment "seen", rate 300: the performed mark and the
    // comment survive, but the check mark goes back from Y to N and the new rate is taken. GLU was
    // left out of the list and is gone.
    EXPECT_EQ(column(*one, QStringLiteral("select TCODE || ISPERF || ISCHK || COMMENTS || cast(RATE as int) from LABTEST where LABNO = ?"), {labNo}),
              QStringList{"CBCYNseen300"});
    EXPECT_EQ(column(*one, QStringLiteral("select count(*) from RAZU")), QStringList{"1"});
}

TEST_F(LabBookingTest, ARefusedBookingKeepsTheEarlierTestsOfTheLabNumber)
{
    const QString labNo = book({"CBC`250", "GLU`80"});
    // NOSUCH is not in the lab's test library, so nothing is left to book.
    ui().expectMessage(QStringLiteral("Sorry No Tests are booked for ") + labNo);
    EXPECT_EQ(errorNumberOf([&] { book({"NOSUCH`10"}, labNo); }), kLabBookingRefused);
    auto one = openLab(labOne);
    EXPECT_EQ(column(*one, QStringLiteral("select TCODE from LABTEST where LABNO = ? order by TCODE"), {labNo}),
              (QStringList{"CBC", "GLU"}));
    // The list of codes in RAZU must agree with the LABTEST rows, so both are checked after the
    // refusal.
    EXPECT_EQ(column(*one, QStringLiteral("select testcodes from RAZU where LABNO = ?"), {labNo}), QStringList{"CBC,GLU"});
}

TEST_F(LabBookingTest, AFreePanelAndTheAmountDueAreWrittenAsTheLabReadsThem)
{
    struct Case {
        const char* panel;
        double due;
        const char* stored;   // panel/CASHVAL/PD
    };
    // "FREE " with its trailing blank still counts as free: the panel is stored empty and CASHVAL
    // becomes FREE. PD is D as soon as anything is due, even 0.01, and P for nothing due or a
    // negative amount.
    const Case cases[] = {{"FREE ", 0, "/FREE/P"}, {"PNL1", 0.01, "PNL1/CASH/D"}, {"", -5, "/CASH/P"}};
    for (const Case& c : cases) {
        LabOrder order;
        order.tdate = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        order.panel = QString::fromLatin1(c.panel);
        order.cashval = QStringLiteral("CASH");
        order.due = c.due;
        QString labNo;
        bookLabTests(labNo, link(), {"CBC`250"}, order);
        auto one = openLab(labOne);
        EXPECT_EQ(column(*one, QStringLiteral("select coalesce(panel, '') || '/' || CASHVAL || '/' || PD from RAZU where LABNO = ?"),
                         {labNo}),
                  QStringList{QString::fromLatin1(c.stored)})
            << c.panel;
        // The booking changes the caller's order too: cashval was set to CASH above, so FREE here
        // was written by the call, which must then also have emptied the panel.
        if (order.cashval == u"FREE") {
            EXPECT_TRUE(order.panel.isEmpty());
        }
    }
}

TEST_F(LabBookingTest, PostingKeepsTheLabNumbersBalanceAtChargeLessPayment)
{
    LabOrder order;
    order.tdate = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    order.post = true;
    order.amt = 500;
    order.paid = 200;
    order.rctno = QStringLiteral("R1");
    QString labNo;
    // This call fills labNo, so the later calls book again under the same number.
    bookLabTests(labNo, link(), {"CBC`500"}, order);
    auto one = openLab(labOne);
    const auto balance = [&] { return column(*one, QStringLiteral("select bal from RAZU where LABNO = ?"), {labNo}); };
    // 500 charged less 200 paid leaves 300. The later bookings replace these amounts and do not
    // add to them: 600 less 600 gives 0, and 600 less 0 gives 600.
    EXPECT_EQ(balance(), QStringList{"300"});
    const QStringList codes = column(*one, QStringLiteral("select distinct vcode from accounts order by vcode"));
    EXPECT_EQ(codes.size(), 2);
    order.amt = 600;
    order.paid = 600;
    bookLabTests(labNo, link(), {"CBC`600"}, order);
    EXPECT_EQ(balance(), QStringList{"0"});
    // Posting again must reuse the two voucher codes; new ones would leave the old amounts
    // standing beside the new.
    EXPECT_EQ(column(*one, QStringLiteral("select distinct vcode from accounts order by vcode")), codes);
    order.paid = 0;
    bookLabTests(labNo, link(), {"CBC`600"}, order);
    EXPECT_EQ(balance(), QStringList{"600"});
    // With nothing paid, no line with tc LP may remain from the earlier payments.
    EXPECT_EQ(column(*one, QStringLiteral("select count(*) from accounts where tc = 'LP'")), QStringList{"0"});
}

TEST_F(LabBookingTest, AVoucherOfMixedStatusOrUnequalSidesIsRefusedAndWritesNothing)
{
    Connection& lab = link();
    const auto line = [](const char* drcr, const char* account, double amount) {
        LabVoucherLine l;
        l.VCODE = QStringLiteral("V1");
        l.drcr = QString::fromLatin1(drcr);
        l.acode = QString::fromLatin1(account);
        l.amt = amount;
        return l;
    };
    LabVoucherLine debit = line("D", "SALE", 100);
    LabVoucherLine credit = line("C", "CASH", 90);
    // Debit 100 against credit 90: the first message gives the reason and the second lists the
    // debit line.
    ui().expectMessage(QStringLiteral("Voucher not saved (Debit <> Credit) ")).expectMessage(QStringLiteral("    SALE   100D"));
    EXPECT_EQ(errorNumberOf([&] { postLabVoucher({debit, credit}, {}, {}, QStringLiteral("razu"), &lab); }), 1024);
    // The sides are made equal first, so that the differing active status is the one thing left to
    // refuse.
    credit.amt = 100;
    credit.active = QStringLiteral("N");
    ui().expectMessage(QStringLiteral("ALL ENTRIES DONT HAVE SAME ACTIVE STATUS"));
    EXPECT_NE(errorNumberOf([&] { postLabVoucher({debit, credit}, {}, {}, QStringLiteral("razu"), &lab); }), 0);
    EXPECT_EQ(column(lab, QStringLiteral("select count(*) from accounts")), QStringList{"0"});
}

// Runs in a process of its own, so it opens the parent's test database and its own lab link before
// booking. It prints one "LABNO " line for each booking, which the parent picks out of the output;
// exit code 2 tells the parent that the link did not open.
VITALORA_CHILD(bookLabNumbers)
{
    openParentTestDatabase();
    QString source = QStringLiteral("LABONE");
    if (!openLabConnection(source))
        return 2;
    for (int i = 0; i < 8; ++i) {
        LabOrder order;
        order.tdate = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        QString labNo;
        bookLabTests(labNo, labConnection(), {"CBC`250"}, order);
        std::printf("LABNO %s\n", qPrintable(labNo));
    }
    // Output to a pipe is buffered, so it is pushed out before the child ends.
    std::fflush(stdout);
    return 0;
}

TEST_F(LabBookingTest, TwoProcessesBookingAtOnceGetDifferentLabNumbers)
{
    // Both children are started before either is waited for; waiting in between would run them one
    // after the other and test no contention.
    Child a(QStringLiteral("bookLabNumbers"));
    Child b(QStringLiteral("bookLabNumbers"));
    const ChildResult ra = a.wait();
    const ChildResult rb = b.wait();
    ASSERT_EQ(ra.exitCode, 0) << ra.output.constData();
    ASSERT_EQ(rb.exitCode, 0) << rb.output.constData();
    QStringList numbers;
    for (const QByteArray& line : (ra.output + rb.output).split('\n'))
        if (line.startsWith("LABNO "))
            numbers.append(QString::fromLatin1(line.mid(6)));
    EXPECT_EQ(numbers.size(), 16);
    // Two children with eight bookings each give 16 numbers; a set of 16 as well means that none
    // was handed out twice.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 16);
    auto one = openLab(labOne);
    EXPECT_EQ(column(*one, QStringLiteral("select count(*) from RAZU")), QStringList{"16"});
}

}  // namespace
}  // namespace vitalora::test
