// The IPD bill without the window: a bill opened under its edit mark, lines added and saved, then
// opened again elsewhere with the same lines and totals and a history version; a line refused
// half-way that leaves bill, lines and history as they were; the edit mark taken once, refused
// with its holder, taken over and released; a line of no kind kept; the masters' names of the
// header and the lines found whatever the case of the stored codes; a stay past 999 lines in its
// order; the lines' dates shown as stored whatever the time zone and saved back (a minute a zone's
// clocks skip saved as the clock set forward shows it); paid recomputed from the payments; a rate
// off the line's own saved only for whom the rate row lets type it, a room rent off the stay's own
// and an admission or discharge time no window stamps only for whom their rows leave free; the line
// writer's cases; the
// totals' rounding; the accounts voucher; the delete; two workstations opening
// and paying at once; and the edit mark's token across processes: a window whose bill a manager
// took over (and closed) saves nothing, one login on two windows keeps only the newer window's
// mark, a take-over during a save waits for it; the marks a manager cleared (only those shown),
// after which the window that held one saves nothing and is told when.

#include "../core/refusing_trigger.h"
#include "core/money_acts.h"
#include "ipd_test_data.h"
#include "support/child_process.h"
#include "support/test_database.h"
#include "support/time_zone.h"

#include "billing/payment_writer.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/db_values.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_rooms.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/bill/ipd_bill_voucher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <array>

namespace vitalora::test {
namespace {

int rows(const char* table, const QString& patno)
{
    return int(countRows(QStringLiteral("*"), QString::fromLatin1(table),
                         SqlFragment(QStringLiteral("patno = ?"), {patno.trimmed()})));
}

// The stored lines as "icode power qty amt" texts in line-number order.
QStringList storedLines(const QString& patno)
{
    QStringList lines;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select icode, power, qty, amt, sno from BILLTR where "
                                                            "patno = ? order by length(sno), sno"),
                                             {patno.trimmed()}));
    for (; !rs.eof(); rs.moveNext())
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)).trimmed(), nullToText(rs.value(2)),
                          nullToText(rs.value(3)));
    return lines;
}

// Puts a plain service line into the first free service row.
void addService(IpdBill& bill, const QString& code, double rate, double qty, const QDateTime& when)
{
    int row = 0;
    while (row < bill.services.rowCount() && !bill.services.cell(row, service_col::Service).isEmpty())
        ++row;
    using namespace service_col;
    bill.services.setCell(row, Date, gridDateTime(when));
    bill.services.setCell(row, Service, code);
    bill.services.setAmount(row, Rate, vitalora::Amount::rounded(rate));
    bill.services.setCell(row, Qty, nullToText(QVariant(qty)));
    bill.services.setAmount(row, service_col::Amount, vitalora::Amount::rounded(rate * qty));
    bill.services.setCell(row, Name, lookupByCode(code, QStringLiteral("SERVICE")));
}

class IpdBillTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("MANAGER"));
        prepareIpdMasters();
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('BIL', 'B000001')")));
        IpdAdmission a = newAdmission();
        ASSERT_TRUE(saveipd(a).saved);
        patno = a.tpatno.trimmed();
    }

    IpdBill open(const QString& user = QStringLiteral("DESK1"))
    {
        IpdBill bill;
        bill.Text1 = patno;
        const IpdOpening opening = openIpdBill(bill, user);
        EXPECT_EQ(opening.outcome, OpenOutcome::Opened) << opening.mark.holder.toStdString();
        return bill;
    }

    // Saves the bill as the user logged in and checks the save's answer: refused with refusal, the
    // stored lines and amount as they were; taken, one stored line of the registration that
    // savedLine selects. The manager then saves stored again, for the next case.
    void expectSaveAnswer(IpdBill bill, const IpdBill& stored, const QString& refusal, const SqlFragment& savedLine)
    {
        const QStringList before = storedLines(patno);
        const double amountBefore = toNumber(billField(patno, "amt"));
        bool saved = false;
        EXPECT_EQ(refusalOf([&] { saved = billsave(bill, QStringLiteral("DESK1")).saved; }), refusal);
        EXPECT_EQ(saved, refusal.isEmpty());
        if (!saved) {
            EXPECT_EQ(storedLines(patno), before);
            EXPECT_EQ(toNumber(billField(patno, "amt")), amountBefore);
            return;
        }
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                            SqlFragment(QStringLiteral("patno = ? and "), {patno}) + savedLine),
                  1);
        setLoggedInRole(QStringLiteral("MANAGER"));
        IpdBill again = stored;
        ASSERT_TRUE(billsave(again, QStringLiteral("DESK1")).saved);
        ASSERT_EQ(storedLines(patno), before);
    }

    QString patno;
    const QDateTime day2 = QDateTime(QDate(2026, 3, 3), QTime(10, 15));
};

TEST_F(IpdBillTest, ABillSavedOnOneWorkstationReopensElsewhereWithItsLinesTotalsAndAHistoryVersion)
{
    fixServerDate(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));   // the admission's day: no running day yet
    setting(QStringLiteral("syiphistory"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("update BILLS set billno = 'B000009' where patno = ?"), {patno}));
    IpdBill bill = open();
    ASSERT_EQ(bill.rooms.rowCount(), 1);
    EXPECT_EQ(bill.rooms.cell(0, room_col::RoomNo).trimmed(), u"R101");
    EXPECT_TRUE(bill.rooms.cell(0, room_col::Vacant).isEmpty()); // still in the room
    EXPECT_EQ(bill.services.cell(0, service_col::Service).trimmed(), u"OXY");
    EXPECT_EQ(bill.services.cell(0, service_col::InRoom), u"R101");
    EXPECT_EQ(billField(patno, "locked"), u"DESK1");

    addService(bill, QStringLiteral("NUR"), 150, 2, day2);
    addService(bill, QStringLiteral("ADM"), 300, 1, day2.addSecs(60));
    bill.rooms.setCell(0, room_col::Days, QStringLiteral("1"));
    bill.rooms.setAmount(0, room_col::Charges, cellAmount("1000"));
    const IpdBillSave saved = billsave(bill, QStringLiteral("DESK1"));
    ASSERT_TRUE(saved.saved) << saved.refusal.message.toStdString();
    EXPECT_EQ(bill.ttotamt.text(), u"1,600.00");
    EXPECT_EQ(billField(patno, "amt"), u"1600");
    EXPECT_EQ(billField(patno, "locked"), u"DESK1");
    // The history holds the bill as it stood before: one header and its two stored lines.
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("billsHistory"))), 1);
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("Patno"), patno, QStringLiteral("billsHistory"),
                                   QStringLiteral("histsno"))),
              1);
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("BILLTRHISTORY"))), 2);

    releaseEditMark(patno, bill.markToken);
    EXPECT_TRUE(billField(patno, "locked").isEmpty());
    IpdBill again = open(QStringLiteral("DESK2"));
    QStringList services;
    for (int r = 0; r < again.services.rowCount(); ++r)
        if (!again.services.cell(r, service_col::Service).isEmpty())
            services << again.services.cell(r, service_col::Service).trimmed() + QLatin1Char('/') +
                            again.services.cell(r, service_col::Amount) + QLatin1Char('/') +
                            again.services.cell(r, service_col::OldEntry);
    EXPECT_EQ(services, (QStringList{"NUR/300.00/Y", "ADM/300.00/Y", "OXY/0.00/Y"}));
    EXPECT_EQ(again.rooms.cell(0, room_col::Charges), u"1000");
    updtpaystat(again);
    EXPECT_EQ(again.ttotamt, bill.ttotamt);
    EXPECT_EQ(again.tnetp, bill.tnetp);

    // Saved again without a change of amount: no further version.
    ASSERT_TRUE(billsave(again, QStringLiteral("DESK2")).saved);
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("billsHistory"))), 1);
    EXPECT_EQ(storedLines(patno), (QStringList{"NUR  2 300", "ADM  1 300", "R101 R101 1 1000", "OXY R101 0 0"}));
}

TEST_F(IpdBillTest, ALineRefusedHalfWayLeavesBillLinesAndHistoryAsTheyWere)
{
    setting(QStringLiteral("syiphistory"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("update BILLS set billno = 'B000009' where patno = ?"), {patno}));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values ('BAD', 'Refused', 10)")));
    IpdBill bill = open();
    const QStringList before = storedLines(patno);
    const QString amountBefore = billField(patno, "amt");
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    addService(bill, QStringLiteral("BAD"), 10, 1, day2);
    const QList<BillRow> gridBefore = bill.services.rows();
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("BAD"));

    EXPECT_THROW(billsave(bill, QStringLiteral("DESK1")), Error);
    EXPECT_EQ(storedLines(patno), before);
    EXPECT_EQ(billField(patno, "amt"), amountBefore);
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("billsHistory"))), 0);
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("BILLTRHISTORY"))), 0);
    EXPECT_EQ(bill.services.rows(), gridBefore);
}

TEST_F(IpdBillTest, AQuantityThatIsNoNumberFailsTheWholeSave)
{
    IpdBill bill = open();
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    bill.services.setCell(1, service_col::Qty, QStringLiteral("two"));
    const QStringList before = storedLines(patno);
    try {
        billsave(bill, QStringLiteral("DESK1"));
        FAIL() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InvalidProcedureCall);
    }
    EXPECT_EQ(storedLines(patno), before);
}

TEST_F(IpdBillTest, TheEditMarkIsTakenOnceNamesItsHolderAndIsTakenOverOrReleasedOnlyByItsHolder)
{
    IpdBill first = open(QStringLiteral("DESK1"));
    IpdBill second;
    second.Text1 = patno;
    const IpdOpening refused = openIpdBill(second, QStringLiteral("DESK2"));
    EXPECT_EQ(refused.outcome, OpenOutcome::Held);
    EXPECT_EQ(heldMessage(refused.mark), u"This bill is currently edited by DESK1");
    EXPECT_TRUE(refused.mark.since.isValid());
    EXPECT_TRUE(second.services.cell(0, service_col::Service).isEmpty()); // nothing filled
    // The same user in a second window is refused too.
    EXPECT_FALSE(takeEditMark(patno, QStringLiteral("DESK1")).taken);

    // A save by a window whose mark is held by another writes nothing.
    second.tpcode = QStringLiteral("P00001");
    const IpdBillSave blocked = billsave(second, QStringLiteral("DESK2"));
    EXPECT_FALSE(blocked.saved);
    EXPECT_EQ(blocked.refusal.message, u"This bill is currently edited by DESK1");

    // A manager takes over the mark left by the stopped workstation; the old window then can
    // neither save nor clear it. A take-over of a mark that is no longer the one shown fails.
    EditMark stale{false, QStringLiteral("SOMEONE"), {}, QString()};
    EXPECT_FALSE(takeOverEditMark(patno, stale, QStringLiteral("ZEV")));
    EXPECT_EQ(stale.holder, u"DESK1"); // what the mark now holds comes back
    IpdBill taken;
    taken.Text1 = patno;
    EXPECT_EQ(openIpdBill(taken, QStringLiteral("ZEV"), &refused.mark).outcome, OpenOutcome::Opened);
    EXPECT_EQ(billField(patno, "locked"), u"ZEV");
    EXPECT_NE(taken.markToken, first.markToken);
    const IpdBillSave late = billsave(first, QStringLiteral("DESK1"));
    EXPECT_FALSE(late.saved);
    EXPECT_TRUE(late.refusal.message.startsWith(u"This bill was taken over by ZEV at "))
        << late.refusal.message.toStdString();
    releaseEditMark(patno, first.markToken);
    EXPECT_EQ(billField(patno, "locked"), u"ZEV");
    releaseEditMark(patno, taken.markToken);
    EXPECT_TRUE(billField(patno, "locked").isEmpty());
}

TEST_F(IpdBillTest, AManagersClearingOfTheMarksShownLeavesTheHoldingWindowRefusedAtItsNextSave)
{
    fixServerDate(QDateTime(QDate(2026, 3, 4), QTime(9, 5)));
    IpdAdmission other = newAdmission(QStringLiteral("Mala Devi"));
    ASSERT_TRUE(saveipd(other).saved);
    const QString second = other.tpatno.trimmed();
    IpdBill held = open(QStringLiteral("DESK1"));
    IpdBill stopped;
    stopped.Text1 = second;
    ASSERT_EQ(openIpdBill(stopped, QStringLiteral("DESK2")).outcome, OpenOutcome::Opened);

    const QList<StandingMark> shown = standingEditMarks();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].patno + u' ' + shown[0].holder, patno + QStringLiteral(" DESK1"));
    EXPECT_EQ(shown[1].patno + u' ' + shown[1].holder, second + QStringLiteral(" DESK2"));
    EXPECT_EQ(shown[1].since, QDateTime(QDate(2026, 3, 4), QTime(9, 5)));

    // A mark released and taken again after the list was shown is another window's: it stays.
    releaseEditMark(second, stopped.markToken);
    IpdBill later;
    later.Text1 = second;
    ASSERT_EQ(openIpdBill(later, QStringLiteral("DESK3")).outcome, OpenOutcome::Opened);

    fixServerDate(QDateTime(QDate(2026, 3, 4), QTime(11, 40)));
    EXPECT_EQ(clearEditMarks(shown, QStringLiteral("ZEV")), 1);
    EXPECT_TRUE(billField(patno, "locked").isEmpty());
    EXPECT_EQ(billField(second, "locked"), u"DESK3");
    EXPECT_EQ(standingEditMarks().size(), 1);

    addService(held, QStringLiteral("NUR"), 150, 1, day2);
    const IpdBillSave refused = billsave(held, QStringLiteral("DESK1"));
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.refusal.message,
              u"A manager (ZEV) cleared the edit mark of this bill with Unlock All Records at 04/Mar/2026 11:40, "
              u"and another window may have changed it since. Nothing was saved; the lines stay on this window.");
    EXPECT_FALSE(storedLines(patno).join(u'|').contains(u"NUR"));
    EXPECT_TRUE(billField(patno, "locked").isEmpty()) << "the refused save takes no mark";

    // The bill is free: the next window opens it, and its save goes through.
    IpdBill next = open(QStringLiteral("DESK4"));
    EXPECT_TRUE(billsave(next, QStringLiteral("DESK4")).saved);
    EXPECT_EQ(clearEditMarks({}, QStringLiteral("ZEV")), 0);
}

TEST_F(IpdBillTest, AnUnknownNumberOpensNothingAndTakesNoMark)
{
    IpdBill bill;
    bill.Text1 = QStringLiteral("IP99999");
    EXPECT_EQ(openIpdBill(bill, QStringLiteral("DESK1")).outcome, OpenOutcome::NotFound);
    EXPECT_TRUE(bill.markHolder.isEmpty());
}

TEST_F(IpdBillTest, ALineOfNoKindIsLoadedAndKeptByTheNextSave)
{
    executeQuery(
        SqlFragment(QStringLiteral("update BILLTR set power = null where patno = ? and icode = 'OXY'"), {patno}));
    IpdBill bill = open();
    EXPECT_EQ(bill.services.cell(0, service_col::Service).trimmed(), u"OXY");
    EXPECT_TRUE(bill.services.cell(0, service_col::InRoom).isEmpty());
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
    EXPECT_TRUE(storedLines(patno).contains(QStringLiteral("OXY  0 0")));
}

TEST_F(IpdBillTest, TheOpenedBillShowsItsMastersNamesWhateverTheCaseTheirCodesAreStoredIn)
{
    executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, Name) values ('C2', 'Dr Two')")));
    executeQuery(SqlFragment(QStringLiteral("insert into sourcemast (code, name) values ('S1', 'Walk in')")));
    executeQuery(SqlFragment(QStringLiteral("insert into PACKMAST (code, name) values ('PK1', 'Package one')")));
    IpdBill bill = open();
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    addService(bill, QStringLiteral("ADM"), 300, 1, day2.addSecs(60));
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
    releaseEditMark(patno, bill.markToken);
    executeQuery(SqlFragment(QStringLiteral("update BILLS set cons = 'c1', consinch = ' c2', surgeon = 'c1 ', "
                                            "source = 's1', packcode = 'pk1', pcode = lower(pcode) where patno = ?"),
                             {patno}));
    executeQuery(
        SqlFragment(QStringLiteral("update BILLTR set cons = 'c2' where patno = ? and icode = 'NUR'"), {patno}));

    IpdBill again = open();
    EXPECT_EQ(again.tcname, u"Dr One");
    EXPECT_EQ(again.lblconsname, u"Dr Two");
    EXPECT_EQ(again.lblsurname, u"Dr One");
    EXPECT_EQ(again.sname, u"Walk in");
    EXPECT_EQ(again.lblpackage, u"Package one");
    EXPECT_EQ(again.tpname, u"Mr. Ravi Kumar");
    using namespace service_col;
    EXPECT_EQ(again.services.cell(0, Service).trimmed(), u"NUR");
    EXPECT_EQ(again.services.cell(0, ConsCode), u"c2");
    EXPECT_EQ(again.services.cell(0, ConsName), u"Dr Two");
    EXPECT_EQ(again.services.cell(1, Service).trimmed(), u"ADM");
    EXPECT_TRUE(again.services.cell(1, ConsName).isEmpty());
}

TEST_F(IpdBillTest, AStayOfMoreThan999LinesIsHeldInItsOrder)
{
    IpdBill bill = open();
    const int count = 1005;
    for (int i = 0; i < count; ++i)
        addService(bill, QStringLiteral("NUR"), i + 1, 1, day2); // one moment: the line number orders them
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
    releaseEditMark(patno, bill.markToken);
    IpdBill again = open();
    for (int i : {0, 8, 9, 98, 99, 998, 999, 1004})
        EXPECT_EQ(toNumber(again.services.cell(i, service_col::Rate)), i + 1) << i;
}

TEST_F(IpdBillTest, StoredLineDatesShowAsStoredInEveryTimeZoneAndSaveBack)
{
    IpdBill bill = open();
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    addService(bill, QStringLiteral("NUR"), 200, 1, day2);
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
    releaseEditMark(patno, bill.markToken);
    // The second line at a minute that New York's clocks skip (2:00 to 3:00 on 8 March 2026).
    executeQuery(SqlFragment(QStringLiteral("update BILLTR set bdate = ?, fromdate = ?, todate = ? where patno = ? "
                                            "and icode = 'NUR' and rate = 200"),
                             {QStringLiteral("2026-03-08 02:30:00"), QStringLiteral("2026-03-08 00:00:00"),
                              QStringLiteral("2026-03-08 00:00:00"), patno}));
    const auto storedDates = [&] {
        QStringList dates;
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select bdate, fromdate, todate from BILLTR where patno = ? and icode = 'NUR' order by rate"),
            {patno}));
        for (; !rs.eof(); rs.moveNext())
            for (int c = 0; c < 3; ++c)
                dates << dbDateTimeText(toDateValue(rs.value(c)));
        return dates;
    };
    const QStringList stored = storedDates();
    ASSERT_EQ(stored.size(), 6);
    for (const char* zone : {"Asia/Kolkata", "America/New_York"}) {
        ZoneForTheTest inZone(zone);
        IpdBill again = open();
        using namespace service_col;
        int nursing = 0;
        while (nursing < again.services.rowCount() && again.services.cell(nursing, Service) != u"NUR")
            ++nursing;
        ASSERT_LT(nursing + 1, again.services.rowCount()) << zone;
        const QStringList want = {QStringLiteral("03/Mar/2026 10:15"), QStringLiteral("03/Mar/2026 00:00"),
                                  QStringLiteral("03/Mar/2026 00:00"), QStringLiteral("08/Mar/2026 02:30"),
                                  QStringLiteral("08/Mar/2026 00:00"), QStringLiteral("08/Mar/2026 00:00")};
        for (int line = 0; line < 2; ++line)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(again.services.cell(nursing + line, std::array{Date, FromDate, ToDate}[c]), want[line * 3 + c])
                    << zone << " line " << line << " column " << c;
        ASSERT_TRUE(billsave(again, QStringLiteral("DESK1")).saved) << zone;
        releaseEditMark(patno, again.markToken);
        // A minute the zone skips is saved as the clock set forward shows it, an hour on; its day
        // stays the same and no other date moves.
        QStringList savedBack = stored;
        if (qstrcmp(zone, "America/New_York") == 0)
            savedBack[3] = QStringLiteral("2026-03-08 03:30:00");
        EXPECT_EQ(storedDates(), savedBack) << zone;
    }
}

TEST_F(IpdBillTest, PaidComesFromThePaymentsNotFromTheWindow)
{
    IpdBill bill = open();
    PaymentRow payment;
    payment.patno = patno;
    payment.date = day2;
    payment.billKind = QStringLiteral("I");
    payment.rectno = QStringLiteral("R900");
    payment.amt = Amount::rounded(700);
    payment.drcr = QStringLiteral("C");
    payment.ptype = QStringLiteral("AD");
    payment.paymode = QStringLiteral("C");
    ASSERT_TRUE(addPayment(payment, true));
    bill.TPAID = {};
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
    EXPECT_EQ(toNumber(billField(patno, "paid")), 700);
    EXPECT_EQ(rows("PAYMENT", patno), 1);
}

// The save checks the discharge's day itself, whatever the window checked: a discharge into a day
// closed meanwhile writes nothing.
TEST_F(IpdBillTest, ADischargeIntoADayClosedMeanwhileIsRefusedInsideTheSave)
{
    IpdBill bill = open();
    bill.tdisch = true;
    bill.tdisdttime = QDateTime(QDate(2026, 3, 5), QTime(11, 0));
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59))}));
    const double linesBefore = countRows(QStringLiteral("*"), QStringLiteral("BILLTR"));
    // The door's refusal, inside the save: the earliest day the discharge changes is closed.
    EXPECT_TRUE(refusalOf([&] { billsave(bill, QStringLiteral("DESK1")); })
                    .contains(u"is Less Than or Equals to The Last Day Close Date (05/03/2026 23:59)"));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR")), linesBefore);
    EXPECT_NE(billField(patno, "discharge").trimmed(), u"Y");
}

// A re-save meets the day close only with what it changes: the stored lines of a closed day saved
// again as they are pass (the open room stay that grows among them), as a concession the bill
// gives them does; a line added into the closed day, or a stored one of it changed or removed, is
// refused and leaves the lines as they were.
TEST_F(IpdBillTest, ASaveMeetsTheDayCloseOnlyWithTheLinesItChanges)
{
    {
        IpdBill bill = open();
        addService(bill, QStringLiteral("NUR"), 150, 1, day2);
        ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
        releaseEditMark(patno, bill.markToken);
    }
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59))}));
    const SupportMoneyWrites::Suspended programOnly;   // the save opens the money door itself
    const auto nursing = [](IpdBill& b) {
        int row = 0;
        while (row < b.services.rowCount() && b.services.cell(row, service_col::Service) != u"NUR")
            ++row;
        return row;
    };
    const QDateTime afterClose(QDate(2026, 3, 4), QTime(9, 0));
    const struct {
        const char* what;
        std::function<void(IpdBill&)> change;
        bool refused;
    } cases[] = {
        {"saved again as stored", [](IpdBill&) {}, false},
        {"a line added into the closed day", [&](IpdBill& b) { addService(b, QStringLiteral("NUR"), 150, 2, day2); },
         true},
        {"a stored line of the closed day changed",
         [&](IpdBill& b) {
             b.services.setAmount(nursing(b), service_col::Rate, cellAmount("175.00"));
             b.services.setAmount(nursing(b), service_col::Amount, cellAmount("175.00"));
         },
         true},
        {"a concession given on the closed day's line (the bill's own)",
         [&](IpdBill& b) { b.services.setCell(nursing(b), service_col::Discount, QStringLiteral("10")); }, false},
        {"a stored line of the closed day removed",
         [&](IpdBill& b) { b.services.setCell(nursing(b), service_col::Service, QString()); }, true},
        {"a line added after the close", [&](IpdBill& b) { addService(b, QStringLiteral("NUR"), 150, 1, afterClose); },
         false},
    };
    for (const auto& c : cases) {
        const QStringList before = storedLines(patno);
        IpdBill bill = open();
        c.change(bill);
        bool saved = false;
        const QString refusal = refusalOf([&] { saved = billsave(bill, QStringLiteral("DESK1")).saved; });
        EXPECT_EQ(saved, !c.refused) << c.what;
        EXPECT_EQ(refusal.contains(u"Last Day Close Date (03/03/2026 23:59)"), c.refused)
            << c.what << " " << refusal.toStdString();
        if (c.refused) {
            EXPECT_EQ(storedLines(patno), before) << c.what;
        }
        releaseEditMark(patno, bill.markToken);
    }
    EXPECT_EQ(rows("BILLTR", patno), int(storedLines(patno).size()));
    EXPECT_TRUE(storedLines(patno).contains(QStringLiteral("NUR  1 150")))
        << storedLines(patno).join(u'|').toStdString();
}

// A save that takes away what a credit note credits is refused naming the credit note; the bill
// keeps its lines. Deleting the registration with its lines of a closed day is refused the same way.
TEST_F(IpdBillTest, ASaveBelowTheCreditNotesOrADeleteOfAClosedDayIsRefused)
{
    cacheTuning(QStringLiteral("sychkoutty"), QStringLiteral("97"));   // the stay counted by nights
    IpdBill bill = open();
    addService(bill, QStringLiteral("NUR"), 150, 4, day2);
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
    PaymentRow credit;
    credit.patno = patno;
    credit.date = day2;
    credit.billKind = QStringLiteral("I");
    credit.rectno = QStringLiteral("CN1");
    credit.amt = Amount::rounded(toNumber(billField(patno, "amt")));
    credit.drcr = QStringLiteral("D");
    credit.ptype = QStringLiteral("CR");
    credit.paymode = QStringLiteral("C");
    ASSERT_TRUE(addPayment(credit, true));
    const QStringList before = storedLines(patno);
    const SupportMoneyWrites::Suspended programOnly;   // the save opens the money door itself
    int row = 0;
    while (bill.services.cell(row, service_col::Service) != u"NUR")
        ++row;
    bill.services.setCell(row, service_col::Qty, QStringLiteral("1"));
    bill.services.setAmount(row, service_col::Amount, cellAmount("150.00"));
    const QString refusal = refusalOf([&] { billsave(bill, QStringLiteral("DESK1")); });
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Registration No. ") + patno +
                                   QStringLiteral(" would be credited more than its bill charges")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(u"cancel Credit Note No. CN1 first")) << refusal.toStdString();
    EXPECT_EQ(storedLines(patno), before);
    releaseEditMark(patno, bill.markToken);

    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59))}));
    EXPECT_TRUE(deleteIpdRegistration(patno, QString(), true).message.contains(u"Last Day Close Date"));
    EXPECT_EQ(rows("BILLS", patno), 1);
    EXPECT_EQ(storedLines(patno), before);
}

// A line a refund gave back (a reversal, quantity below 0) stays: a save that drops it is refused
// and the line kept; saved again with it, the bill saves.
TEST_F(IpdBillTest, AReversalLineIsNeverDroppedByASave)
{
    executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, bdate, "
                                            "fromdate, todate, power, status) values (?, '9', 'NUR', 'Nursing', -1, "
                                            "150, -150, ?, ?, ?, '        ', ' ')"),
                             {patno, day2, day2, day2}));
    const SupportMoneyWrites::Suspended programOnly;   // the save opens the money door itself
    IpdBill bill = open();
    int row = 0;
    while (row < bill.services.rowCount() && bill.services.cell(row, service_col::Qty).trimmed() != u"-1")
        ++row;
    ASSERT_LT(row, bill.services.rowCount()) << "the reversal is on the grid";
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved) << "kept as it is";
    bill.services.setCell(row, service_col::Service, QString());
    EXPECT_EQ(refusalOf([&] { billsave(bill, QStringLiteral("DESK1")); }),
              u"These lines were given back by a refund: cancel that refund before they are saved again");
    EXPECT_TRUE(storedLines(patno).contains(QStringLiteral("NUR  -1 -150")))
        << storedLines(patno).join(u'|').toStdString();
    releaseEditMark(patno, bill.markToken);
}

// The grids' rate and amount columns hold amounts (what the clerk types there is read by the
// cell's editor): a text written there, cell or row, is an internal error and leaves the grid as
// it was; a blank is taken.
TEST_F(IpdBillTest, TheGridsAmountColumnsTakeAmountsAndRefuseATextWhole)
{
    IpdBill bill;
    const struct {
        BillGrid* grid;
        int column;
    } columns[] = {{&bill.services, service_col::Rate}, {&bill.services, service_col::Amount},
                   {&bill.rooms, room_col::Rate},      {&bill.rooms, room_col::Charges},
                   {&bill.payments, payment_col::Amount}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.grid->headings.value(c.column).toStdString());
        c.grid->setAmount(0, c.column, cellAmount("150"));
        EXPECT_THROW(c.grid->setCell(0, c.column, QStringLiteral("12.3456")), Error);
        BillRow row = c.grid->emptyRow();
        row.setText(c.column, QStringLiteral("150.00"));
        EXPECT_THROW(c.grid->setRow(0, row), Error);
        EXPECT_EQ(c.grid->amount(0, c.column), cellAmount("150"));
        c.grid->setCell(0, c.column, QString());
        EXPECT_TRUE(c.grid->cell(0, c.column).isEmpty());
    }
    EXPECT_THROW(bill.services.setAmount(0, service_col::Qty, cellAmount("1")), Error);
}

// The rate right inside the save, whoever calls it: a rate off the one the line had (a stored
// line's stored rate, a new line's master rate) is saved only for whom the TypeBillRate row lets
// type it (MANAGER exactly, SYCHIRATE Y, SYCHZRATE Y on a rate of 0) and refused with the row's
// message, nothing written, for anyone else; a stored line kept at its rate, or at the rate its
// master now gives it, is anyone's to save.
TEST_F(IpdBillTest, ARateOffTheLinesOwnIsSavedOnlyForWhomTheRateRowLetsTypeIt)
{
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values ('FRE', 'Free visit', 0)")));
    IpdBill stored = open();
    addService(stored, QStringLiteral("NUR"), 150, 1, day2);
    addService(stored, QStringLiteral("FRE"), 0, 1, day2);
    ASSERT_TRUE(billsave(stored, QStringLiteral("DESK1")).saved);
    // The master's rate has risen since the line was stored.
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = 175 where code = 'NUR'")));
    const SupportMoneyWrites::Suspended programOnly;   // the save opens the money door itself

    enum Line { StoredNur, StoredFree, NewNur, NewFree };
    const QString nurseRefused = QStringLiteral("NUR: You may not change the rate %1 of the line: ask a manager");
    const TypedRateCase<Line> cases[] = {
        {{"USER", "N", "N"}, StoredNur, 1, nurseRefused.arg(u"150.00")},
        {{"USER", "N", "N"}, StoredNur, 150, {}},   // its stored rate, though the master's is now 175
        {{"USER", "N", "N"}, StoredNur, 175, {}},   // the master's rate, as a service entered again takes it
        {{"USER", "N", "N"}, NewNur, 150, nurseRefused.arg(u"175.00")},
        {{"USER", "N", "N"}, NewNur, 175, {}},
        {{"MANAGER", "N", "N"}, StoredNur, 1, {}},
        {{"MANAGER", "N", "N"}, NewNur, 1, {}},
        {{" manager ", "N", "N"}, StoredNur, 1, nurseRefused.arg(u"150.00")},
        {{"Manager", "N", "N"}, NewNur, 1, nurseRefused.arg(u"175.00")},
        {{"USER", "Y", "N"}, StoredNur, 1, {}},
        {{"USER", "y", "N"}, NewNur, 1, {}},
        {{"USER", "N", "Y"}, StoredFree, 40, {}},
        {{"USER", "N", "Y"}, NewFree, 40, {}},
        {{"USER", "N", "Y"}, StoredNur, 1, nurseRefused.arg(u"150.00")},
        {{"USER", "N", "N"}, StoredFree, 40,
         QStringLiteral("FRE: You may not change the rate 0.00 of the line: ask a manager")},
    };
    for (const TypedRateCase<Line>& c : cases) {
        SCOPED_TRACE(c.clerk.logIn() + " line " + std::to_string(c.line) + " rate " + std::to_string(c.rate));
        IpdBill bill = stored;
        const QString code = c.line == StoredNur || c.line == NewNur ? QStringLiteral("NUR") : QStringLiteral("FRE");
        if (c.line == NewNur || c.line == NewFree)
            addService(bill, code, c.line == NewNur ? 175 : 0, 1, day2.addSecs(3600));
        int row = int(bill.services.rows().size()) - 1;
        while (bill.services.cell(row, service_col::Service) != code)
            --row;
        bill.services.setAmount(row, service_col::Rate, vitalora::Amount::rounded(c.rate));
        bill.services.setAmount(row, service_col::Amount, vitalora::Amount::rounded(c.rate));
        expectSaveAnswer(bill, stored, c.refusal,
                         SqlFragment(QStringLiteral("icode = ? and rate = ?"), {code, c.rate}));
    }
}

// The rent right inside the save, whoever calls it: a stay's rent other than its stored stay's
// and the one its room's master gives it (as the rent cell is filled on a transfer) is saved only
// for whom the IpdRoomRent row leaves free (MANAGER exactly, syipchnrmrt Y) and refused with the
// row's message, nothing written, for anyone else.
TEST_F(IpdBillTest, ARoomRentOffTheStaysOwnIsSavedOnlyForWhomTheRentRowLeavesFree)
{
    setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));   // the stays counted by nights
    IpdBill stored = open();
    ASSERT_EQ(stored.rooms.cell(0, room_col::Rate), u"1000");
    ASSERT_TRUE(billsave(stored, QStringLiteral("DESK1")).saved);
    // The master's rent has risen since the stay was stored.
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = 1200 where code = 'R101'")));
    const SupportMoneyWrites::Suspended programOnly;   // the save opens the money door itself

    enum Stay { StoredStay, NewStay };
    const struct Case {
        SettingClerk clerk;
        Stay stay;
        double rent;
        const char* refusal;   // empty: saved
    } cases[] = {
        {{"USER", "N"}, StoredStay, 900, "Room R101: Sorry you are not authorized to change room rent"},
        {{"USER", "N"}, StoredStay, 1000, ""},   // its stored rent, though the master's is now 1200
        {{"USER", "N"}, StoredStay, 1200, ""},   // the master's, as choosing the room again puts it
        {{"USER", "N"}, NewStay, 900, "Room R102: Sorry you are not authorized to change room rent"},
        {{"USER", "N"}, NewStay, 1000, ""},
        {{"ADMIN", "N"}, StoredStay, 900, "Room R101: Sorry you are not authorized to change room rent"},
        {{" manager ", "N"}, StoredStay, 900, "Room R101: Sorry you are not authorized to change room rent"},
        {{"Manager", "N"}, NewStay, 900, "Room R102: Sorry you are not authorized to change room rent"},
        {{"MANAGER", "N"}, StoredStay, 900, ""},
        {{"MANAGER", "N"}, NewStay, 900, ""},
        {{"USER", "Y"}, StoredStay, 900, ""},
        {{"USER", "y"}, NewStay, 900, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clerk.logIn("syipchnrmrt") + (c.stay == NewStay ? " new stay" : " stored stay") + " rent " +
                     std::to_string(c.rent));
        IpdBill bill = stored;
        if (c.stay == NewStay)
            transferRoom(bill, QStringLiteral("R102"), day2, false);
        const int row = c.stay == NewStay ? 1 : 0;
        bill.rooms.setAmount(row, room_col::Rate, vitalora::Amount::rounded(c.rent), AmountShown::AsNumber);
        expectSaveAnswer(bill, stored, QString::fromLatin1(c.refusal),
                         SqlFragment(QStringLiteral("icode = power and icode = ? and rate = ?"),
                                     {bill.rooms.cell(row, room_col::RoomNo), c.rent}));
    }
}

// The time right inside the save, whoever calls it: an admission date-time other than the stored
// one, and a discharge date-time other than the stored one that the window could not have stamped
// from the server's clock (before the bill was opened or last saved, or after now), are saved only
// for whom the IpdAdmissionTime row leaves free (MANAGER exactly, syipchnAdm Y) and refused with
// the row's message, nothing written, for anyone else; a discharge stamped now and the times as
// stored are anyone's; a registration the save creates may be stamped no later than now. The same
// row holds a room stay's days and a transfer's moment: days other than the stored and the
// counted ones, and a stay starting at a moment the transfer could not have stamped, are the
// row's; a transfer stamped now and a stored transfer are anyone's.
TEST_F(IpdBillTest, AnAdmissionOrDischargeTimeNoWindowStampsIsSavedOnlyForWhomTheTimeRowLeavesFree)
{
    const QDateTime now(QDate(2026, 3, 6), QTime(10, 0));
    fixServerDate(now);
    setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));   // a day a night, as the transfers count
    IpdBill stored = open();   // the mark taken, and the discharge box stamped, now
    ASSERT_EQ(stored.tdisdttime, now);
    ASSERT_TRUE(billsave(stored, QStringLiteral("DESK1")).saved);
    const QDateTime admitted = stored.tadmdttime;
    const QDateTime dischargedOn(QDate(2026, 3, 5), QTime(18, 0));   // before the mark
    const auto state = [](const QString& number) {
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select admission, disdate, discharge, amt from BILLS where patno = ?"), {number}));
        if (rs.eof())
            return QStringList{QStringLiteral("no registration")};
        return QStringList{toDateValue(rs.value(0)).toString(u"dd/MM/yyyy HH:mm"),
                           toDateValue(rs.value(1)).toString(u"dd/MM/yyyy HH:mm"), nullToText(rs.value(2)).trimmed(),
                           nullToText(rs.value(3))} +
               storedLines(number);
    };
    const SupportMoneyWrites::Suspended programOnly;   // the save opens the money door itself

    enum Change {
        AdmissionMoved,
        AdmissionKept,
        DischargedNow,
        DischargedBeforeTheMark,
        DischargedAfterNow,
        StoredDischargeKept,   // a manager discharged the patient before the mark
        StoredDischargeMoved,
        NewRegistrationNow,
        NewRegistrationLater,
        DaysTyped,                  // the running stay's days typed over the count
        TransferredNow,             // as the transfer box stamps it
        TransferredBeforeTheMark,
        TransferredAfterNow,
        StoredTransferKept,         // a manager transferred the patient before the mark
        StoredTransferDaysTyped,    // the ended stay's days typed over its stored ones
    };
    const QString admission = QStringLiteral("The admission time: Sorry this option can only be run by Manager");
    const QString discharge = QStringLiteral("The discharge time: Sorry this option can only be run by Manager");
    const QString days = QStringLiteral("The days of room R101: Sorry this option can only be run by Manager");
    const QString start = QStringLiteral("The start of room R102: Sorry this option can only be run by Manager");
    const auto gridStays = [](const IpdBill& bill) {
        QStringList rows;
        for (int r = 0; r < bill.rooms.rowCount(); ++r)
            if (!bill.rooms.cell(r, room_col::RoomNo).trimmed().isEmpty())
                rows << bill.rooms.cell(r, room_col::RoomNo).trimmed() + u' ' +
                            toDateValue(bill.rooms.cell(r, room_col::Date)).toString(u"dd/MM/yyyy HH:mm") + u' ' +
                            numberText(toNumber(bill.rooms.cell(r, room_col::Days)));
        return rows;
    };
    ASSERT_EQ(storedStays(stored.Text1), gridStays(stored));
    ASSERT_EQ(stored.rooms.cell(0, room_col::Days), u"4");   // 2 to 6 March, counted as the bill opened
    const struct Case {
        SettingClerk clerk;
        Change change;
        QString refusal;   // empty: saved
    } cases[] = {
        {{"USER", "N"}, AdmissionMoved, admission},
        {{"USER", "N"}, AdmissionKept, {}},
        {{"USER", "N"}, DischargedNow, {}},
        {{"USER", "N"}, DischargedBeforeTheMark, discharge},
        {{"USER", "N"}, DischargedAfterNow, discharge},
        {{"USER", "N"}, StoredDischargeKept, {}},
        {{"USER", "N"}, StoredDischargeMoved, discharge},
        {{"USER", "N"}, NewRegistrationNow, {}},
        {{"USER", "N"}, NewRegistrationLater, admission},
        {{"ADMIN", "N"}, StoredDischargeMoved, discharge},
        {{" manager ", "N"}, AdmissionMoved, admission},
        {{"MANAGER", "N"}, AdmissionMoved, {}},
        {{"MANAGER", "N"}, DischargedBeforeTheMark, {}},
        {{"USER", "Y"}, AdmissionMoved, {}},
        {{"USER", "y"}, StoredDischargeMoved, {}},
        {{"USER", "Y"}, NewRegistrationLater, {}},
        {{"USER", "N"}, DaysTyped, days},
        {{"USER", "N"}, TransferredNow, {}},
        {{"USER", "N"}, TransferredBeforeTheMark, start},
        {{"USER", "N"}, TransferredAfterNow, start},
        {{"USER", "N"}, StoredTransferKept, {}},
        {{"USER", "N"}, StoredTransferDaysTyped, days},
        {{"MANAGER", "N"}, DaysTyped, {}},
        {{"MANAGER", "N"}, TransferredBeforeTheMark, {}},
        {{"USER", "Y"}, DaysTyped, {}},
        {{"USER", "Y"}, TransferredBeforeTheMark, {}},
        {{"USER", "Y"}, StoredTransferDaysTyped, {}},
    };
    int newNumber = 0;
    for (const Case& c : cases) {
        IpdBill bill = stored;
        if (c.change == StoredDischargeKept || c.change == StoredDischargeMoved) {
            setLoggedInRole(QStringLiteral("MANAGER"));
            bill.tdisch = true;
            bill.tdisdttime = dischargedOn;
            ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
        }
        if (c.change == StoredTransferKept || c.change == StoredTransferDaysTyped) {
            setLoggedInRole(QStringLiteral("MANAGER"));
            transferRoom(bill, QStringLiteral("R102"), dischargedOn, false);
            ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
        }
        SCOPED_TRACE(c.clerk.logIn("syipchnAdm") + " change " + std::to_string(c.change));
        const bool created = c.change == NewRegistrationNow || c.change == NewRegistrationLater;
        if (created) {
            bill = IpdBill();
            bill.Text1 = QStringLiteral("IP90%1").arg(++newNumber, 3, 10, QLatin1Char('0'));
            bill.tpcode = stored.tpcode;
            bill.tbdttime = now;
            bill.tadmdttime = bill.tdisdttime = c.change == NewRegistrationNow ? now : now.addSecs(3600);
        }
        const QString number = bill.Text1.trimmed();
        switch (c.change) {
        case AdmissionMoved: bill.tadmdttime = admitted.addSecs(-3600); break;
        case DischargedNow: bill.tdisch = true; bill.tdisdttime = now; break;
        case DischargedBeforeTheMark: bill.tdisch = true; bill.tdisdttime = dischargedOn; break;
        case DischargedAfterNow: bill.tdisch = true; bill.tdisdttime = now.addSecs(60); break;
        case StoredDischargeMoved: bill.tdisdttime = dischargedOn.addSecs(3600); break;
        case DaysTyped: bill.rooms.setCell(0, room_col::Days, QStringLiteral("7")); break;
        case TransferredNow: transferRoom(bill, QStringLiteral("R102"), now, false); break;
        case TransferredBeforeTheMark: transferRoom(bill, QStringLiteral("R102"), now.addSecs(-7200), false); break;
        case TransferredAfterNow: transferRoom(bill, QStringLiteral("R102"), now.addSecs(60), false); break;
        case StoredTransferDaysTyped: bill.rooms.setCell(0, room_col::Days, QStringLiteral("5")); break;
        default: break;
        }
        const QStringList before = state(number);
        bool saved = false;
        EXPECT_EQ(refusalOf([&] { saved = billsave(bill, QStringLiteral("DESK1")).saved; }), c.refusal);
        EXPECT_EQ(saved, c.refusal.isEmpty());
        if (!saved) {
            EXPECT_EQ(state(number), before);
        } else {
            EXPECT_EQ(state(number).mid(0, 3),
                      (QStringList{bill.tadmdttime.toString(u"dd/MM/yyyy HH:mm"),
                                   bill.tdisdttime.toString(u"dd/MM/yyyy HH:mm"),
                                   bill.tdisch ? QStringLiteral("Y") : QStringLiteral("N")}));
            EXPECT_EQ(storedStays(number), gridStays(bill));
        }
        if (created)
            continue;
        setLoggedInRole(QStringLiteral("MANAGER"));
        IpdBill again = stored;
        ASSERT_TRUE(billsave(again, QStringLiteral("DESK1")).saved);
    }
}

TEST_F(IpdBillTest, TheLineWriterDatesRoomsPackagesConsultantsAndDescriptions)
{
    executeQuery(
        SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate, type) values ('DRV', 'Visit', 500, '3')")));
    IpdBill bill = open();
    bill.tdisch = true;
    bill.tdisdttime = QDateTime(QDate(2026, 3, 5), QTime(11, 0));
    addService(bill, QStringLiteral("DRV"), 500, 1, day2);
    bill.services.setCell(1, service_col::Name, QString(60, QLatin1Char('x')) + QStringLiteral("'"));
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    bill.services.setCell(2, service_col::Name, QStringLiteral("Night's care"));
    bill.services.setCell(2, service_col::Package, QStringLiteral("PK1"));
    bill.services.setCell(2, service_col::FromDate, QStringLiteral("01/Mar/2026 14:20"));
    bill.services.setCell(2, service_col::ToDate, QStringLiteral("04/Mar/2026 08:00"));
    bill.rooms.setCell(0, room_col::Days, QString()); // blank days: nothing charged
    bill.rooms.setAmount(0, room_col::Charges, cellAmount("5000"));
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);

    const auto line = [&](const char* icode, const char* column) {
        return lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLTR"), QString::fromLatin1(column),
                           QStringLiteral("icode"), QString::fromLatin1(icode));
    };
    EXPECT_EQ(line("DRV", "cons").trimmed(), u"DRV");
    EXPECT_TRUE(line("NUR", "cons").trimmed().isEmpty());
    EXPECT_EQ(line("DRV", "descr").size(), 50);
    EXPECT_EQ(line("NUR", "descr"), u"Night`s care");
    EXPECT_EQ(toDateValue(line("NUR", "fromdate")), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(toDateValue(line("NUR", "todate")), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_EQ(toDateValue(line("DRV", "fromdate")), QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
    EXPECT_EQ(toDateValue(line("DRV", "bdate")), day2);
    EXPECT_EQ(line("R101", "adate").trimmed(), u"N");
    EXPECT_EQ(toDateValue(line("R101", "todate")), bill.tdisdttime);
    EXPECT_EQ(toNumber(line("R101", "amt")), 0);
    EXPECT_EQ(line("R101", "descr").trimmed(), u"Bed R101");
    EXPECT_EQ(toDateValue(line("OXY", "todate")), bill.tdisdttime); // the room service follows its stay
    EXPECT_EQ(line("OXY", "cons").trimmed(), u"C1");                // the consultant in charge
}

TEST_F(IpdBillTest, NetPayableTaxAndRoundOffTakeHalvesToTheEvenNeighbour)
{
    struct Case {
        const char* roundOff;
        double total;
        double taxable;
        double percent;
        const char* tax;
        const char* net;
    };
    const Case cases[] = {{"Y", 1234.50, 0, 0, "0.00", "1,234.00"},  {"Y", 1235.50, 0, 0, "0.00", "1,236.00"},
                          {"N", 1234.567, 0, 0, "0.00", "1,234.57"}, {"N", 1000, 1000, 12.36, "124.00", "1,124.00"},
                          {"N", 0, 500, 12.5, "62.00", "62.00"},     {"N", 0, 700, 9.5, "66.00", "66.00"}};
    for (const Case& c : cases) {
        setting(QStringLiteral("syrndoff"), QString::fromLatin1(c.roundOff));
        IpdBill bill;
        bill.ttotamt = vitalora::Amount::rounded(c.total);
        bill.billTaxableAmount = vitalora::Amount::rounded(c.taxable);
        bill.billTaxablePercent = c.percent;
        updtnetpayable(bill);
        EXPECT_EQ(bill.lblservicetaxamount.text(), QLatin1String(c.tax)) << c.total << ' ' << c.taxable;
        EXPECT_EQ(bill.tnetp.text(), QLatin1String(c.net)) << c.total << ' ' << c.taxable;
    }
}

TEST_F(IpdBillTest, TotalsSplitServicesRoomFacilitiesRoomsConcessionsPaymentsAndBalance)
{
    IpdBill bill;
    addService(bill, QStringLiteral("NUR"), 1000, 1, day2);
    bill.services.setCell(0, service_col::Discount, QStringLiteral("10"));
    addService(bill, QStringLiteral("OXY"), 80, 1, day2);
    bill.services.setCell(1, service_col::InRoom, QStringLiteral("R101"));
    bill.rooms.setCell(0, room_col::Date, gridDateTime(day2));
    bill.rooms.setAmount(0, room_col::Charges, cellAmount("500"));
    bill.rooms.setCell(0, room_col::Discount, QStringLiteral("20"));
    bill.payments.setAmount(0, payment_col::Amount, cellAmount("1,000.00"));
    bill.tcrnote = cellAmount("50.00");
    bill.trefamt = cellAmount("20.00");
    updtpaystat(bill);
    EXPECT_EQ(bill.tothser.text(), u"1,000.00");
    EXPECT_EQ(bill.troomfac.text(), u"80.00");
    EXPECT_EQ(bill.troomrent.text(), u"500.00");
    EXPECT_EQ(bill.ttotamt.text(), u"1,580.00");
    EXPECT_EQ(bill.tdptcons.text(), u"200.00");
    EXPECT_TRUE(bill.tconsa.isZero());
    EXPECT_EQ(bill.concessionShown, ConcessionShown::MadeZero); // the blank concession box shows "0"
    EXPECT_EQ(bill.tnetp.text(), u"1,380.00");
    EXPECT_EQ(bill.TPAID.text(), u"1,000.00");
    EXPECT_EQ(bill.tbal.text(), u"350.00");
}

// A concession given as a percentage follows the bill as room days are added, until the bill is
// saved final; one given as an amount stays as typed.
TEST_F(IpdBillTest, APercentageConcessionFollowsTheBillUntilItIsFinal)
{
    struct Case {
        const char* name;
        double percent;
        const char* amount;
        bool final;
        const char* before;   // the concession amount on a bill of 16,400
        const char* after;    // ... once the room days make it 20,400
    } const cases[] = {
        {"10 % follows the bill", 10, "0", false, "1,640.00", "2,040.00"},
        {"a final bill keeps its amount", 10, "1,640.00", true, "1,640.00", "1,640.00"},
        {"an amount typed stays", 0, "500.00", false, "500.00", "500.00"},
    };
    for (const Case& c : cases) {
        IpdBill bill;
        addService(bill, QStringLiteral("NUR"), 16400, 1, day2);
        bill.tconsp = c.percent;
        bill.tconsa = cellAmount(c.amount);
        bill.finalBill = c.final;
        updtpaystat(bill);
        EXPECT_EQ(bill.tconsa.text(), QString::fromLatin1(c.before)) << c.name;
        bill.rooms.setCell(0, room_col::Date, gridDateTime(day2));
        bill.rooms.setAmount(0, room_col::Charges, cellAmount("4,000.00"));
        updtpaystat(bill);
        EXPECT_EQ(bill.ttotamt.text(), u"20,400.00") << c.name;
        EXPECT_EQ(bill.tconsa.text(), QString::fromLatin1(c.after)) << c.name;
        EXPECT_EQ(bill.tnetp, bill.ttotamt - bill.tconsa) << c.name;
    }
}

TEST_F(IpdBillTest, TheVoucherCreditsDepartmentsAndConcessionAndBalancesWithARoundOff)
{
    executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main, TargetCode) values "
                                            "('X', 'X', 'Y', 'ACX'), ('Y', 'Y', 'Y', 'ACY'), ('Z', 'Z', 'Y', 'ACZ')")));
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'X' where code = 'NUR'")));
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'Y' where code = 'ADM'")));
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'Z' where code = 'R101'")));
    IpdBill bill;
    addService(bill, QStringLiteral("NUR"), 1000, 1, day2);
    bill.services.setCell(0, service_col::Discount, QStringLiteral("10"));
    addService(bill, QStringLiteral("ADM"), 500, 1, day2);
    bill.rooms.setCell(0, room_col::RoomNo, QStringLiteral("R101"));
    bill.rooms.setAmount(0, room_col::Charges, cellAmount("2000"));
    bill.tconsa = cellAmount("100");
    bill.tnetp = cellAmount("3,300.00");
    const IpdVoucher voucher = creaipdvoucher(bill);
    EXPECT_TRUE(voucher.complete);
    QStringList lines;
    for (const auto& entry : voucher.lines)
        lines << QStringLiteral("%1 %2 %3").arg(entry.value.acode, entry.value.drcr).arg(entry.value.amt);
    EXPECT_EQ(lines, (QStringList{"ACX C 900", "ACY C 500", "ACZ C 2000", "IPDCONS C 100", "PCA D 3300", "RO D 200"}));

    executeQuery(SqlFragment(QStringLiteral("update DMAST set TargetCode = '' where code = 'X'")));
    EXPECT_FALSE(creaipdvoucher(bill).complete);
}

TEST_F(IpdBillTest, DeleteRemovesTheRegistrationWholeOnlyBeforeItsBillAndNotUnderAnotherMark)
{
    PaymentRow payment;
    payment.patno = patno;
    payment.date = day2;
    payment.rectno = QStringLiteral("R901");
    payment.amt = Amount::rounded(100);
    payment.drcr = QStringLiteral("C");
    payment.ptype = QStringLiteral("AD");
    payment.paymode = QStringLiteral("C");
    ASSERT_TRUE(addPayment(payment, true));
    IpdBill other = open(QStringLiteral("DESK2"));
    EXPECT_EQ(deleteIpdRegistration(patno, QString(), true).message, u"This bill is currently edited by DESK2");
    EXPECT_EQ(rows("BILLS", patno), 1);
    releaseEditMark(patno, other.markToken);

    executeQuery(SqlFragment(QStringLiteral("update BILLS set billno = 'B7' where patno = ?"), {patno}));
    EXPECT_TRUE(deleteRefusal(patno).message.startsWith(u"Sorry you cannot delete this bill as billno B7"));
    EXPECT_TRUE(deleteIpdRegistration(patno, QString(), true).refused());
    executeQuery(SqlFragment(QStringLiteral("update BILLS set billno = '' where patno = ?"), {patno}));

    setLoggedInRole(QStringLiteral("USER"));
    EXPECT_EQ(deleteRefusal(patno).message, u"Sorry only Manager has the authority to Delete a Registration Number ");
    setLoggedInRole(QStringLiteral(" manager "));
    EXPECT_FALSE(deleteIpdRegistration(patno, QString(), false).refused());
    EXPECT_EQ(rows("BILLS", patno) + rows("BILLTR", patno) + rows("billsOPD", patno), 0);
    EXPECT_EQ(rows("PAYMENT", patno), 1);
}

VITALORA_CHILD(openBill)
{
    openParentTestDatabase();
    IpdBill bill;
    bill.Text1 = args.value(0);
    const IpdOpening opening = openIpdBill(bill, args.value(1));
    QTextStream out(stdout);
    out << (opening.outcome == OpenOutcome::Opened ? QStringLiteral("opened") : heldMessage(opening.mark)) << '\n';
    return 0;
}

VITALORA_CHILD(payWhileOpen)
{
    openParentTestDatabase();
    PaymentRow payment;
    payment.patno = args.value(0);
    payment.date = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    payment.rectno = QStringLiteral("R950");
    payment.amt = Amount::rounded(250);
    payment.drcr = QStringLiteral("C");
    payment.ptype = QStringLiteral("PA");
    payment.paymode = QStringLiteral("C");
    return addPayment(payment, true) ? 0 : 1;
}

// Takes the bill over from the mark shown (args: patno, user, shown holder, shown token), lists the
// service codes it loaded, then optionally adds a line and saves (args[4]: a service code or empty)
// and closes the window (args[5] "Y"). args[6]: a file written once the database is open.
VITALORA_CHILD(takeOverBill)
{
    openParentTestDatabase();
    if (!args.value(6).isEmpty()) {
        QFile ready(args.value(6));
        ready.open(QIODevice::WriteOnly);
    }
    IpdBill bill;
    bill.Text1 = args.value(0);
    const EditMark shown{false, args.value(2), {}, args.value(3)};
    const IpdOpening opening = openIpdBill(bill, args.value(1), &shown);
    QTextStream out(stdout);
    if (opening.outcome != OpenOutcome::Opened) {
        out << "refused " << heldMessage(opening.mark) << '\n';
        return 1;
    }
    QStringList codes;
    for (int r = 0; r < bill.services.rowCount(); ++r)
        if (!bill.services.cell(r, service_col::Service).trimmed().isEmpty())
            codes << bill.services.cell(r, service_col::Service).trimmed();
    out << "loaded " << codes.join(u' ') << '\n';
    if (!args.value(4).isEmpty()) {
        addService(bill, args.value(4), 300, 1, QDateTime(QDate(2026, 3, 3), QTime(11, 0)));
        const IpdBillSave saved = billsave(bill, args.value(1));
        out << (saved.saved ? QStringLiteral("saved") : saved.refusal.message) << '\n';
    }
    if (args.value(5) == u"Y")
        releaseEditMark(bill.Text1, bill.markToken);
    out << "token=" << bill.markToken << '\n';
    return 0;
}

QString storedToken(const QString& patno)
{
    return lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("locktoken"));
}

TEST_F(IpdBillTest, AWindowWhoseBillAManagerTookOverAndClosedSavesNothingAndKeepsItsLines)
{
    IpdBill bill = open(QStringLiteral("DESK1"));
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    Child manager(QStringLiteral("takeOverBill"),
                  {patno, QStringLiteral("ZEV"), QStringLiteral("DESK1"), bill.markToken, QStringLiteral("ADM"),
                   QStringLiteral("Y")});
    const ChildResult done = manager.wait();
    ASSERT_EQ(done.exitCode, 0) << done.output.constData();
    ASSERT_TRUE(done.output.contains("saved")) << done.output.constData();
    EXPECT_TRUE(billField(patno, "locked").isEmpty()); // the manager has closed

    const IpdBillSave late = billsave(bill, QStringLiteral("DESK1"));
    EXPECT_FALSE(late.saved);
    EXPECT_EQ(late.refusal.message,
              u"This bill was taken over by another window. Nothing was saved; the lines stay on this window.");
    EXPECT_TRUE(storedLines(patno).contains(QStringLiteral("ADM  1 300")));
    EXPECT_FALSE(storedLines(patno).join(u'|').contains(u"NUR"));
    EXPECT_EQ(bill.services.cell(1, service_col::Service), u"NUR"); // the window keeps its line
    EXPECT_TRUE(billField(patno, "locked").isEmpty());              // and took no mark
}

TEST_F(IpdBillTest, OneLoginOnTwoWindowsKeepsOnlyTheNewerWindowsMarkAndLines)
{
    IpdBill first = open(QStringLiteral("ZEV"));
    addService(first, QStringLiteral("NUR"), 150, 1, day2);
    Child second(QStringLiteral("takeOverBill"),
                 {patno, QStringLiteral("ZEV"), QStringLiteral("ZEV"), first.markToken, QStringLiteral("ADM"),
                  QStringLiteral("N")});
    const ChildResult done = second.wait();
    ASSERT_EQ(done.exitCode, 0) << done.output.constData();
    ASSERT_TRUE(done.output.contains("saved")) << done.output.constData();
    const QString secondToken = QString::fromUtf8(done.output.mid(done.output.indexOf("token=") + 6)).trimmed();
    EXPECT_EQ(storedToken(patno), secondToken);

    const IpdBillSave late = billsave(first, QStringLiteral("ZEV"));
    EXPECT_FALSE(late.saved);
    EXPECT_TRUE(late.refusal.message.startsWith(u"This bill was taken over by ZEV at "))
        << late.refusal.message.toStdString();
    releaseEditMark(patno, first.markToken); // closing the older window leaves the newer one's mark
    EXPECT_EQ(billField(patno, "locked"), u"ZEV");
    EXPECT_EQ(storedToken(patno), secondToken);
    EXPECT_TRUE(storedLines(patno).contains(QStringLiteral("ADM  1 300")));
    EXPECT_FALSE(storedLines(patno).join(u'|').contains(u"NUR"));
}

TEST_F(IpdBillTest, ATakeOverDuringASaveWaitsForItAndLoadsTheSavedLines)
{
    IpdBill bill = open(QStringLiteral("DESK1"));
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    const QString ready = QDir(qEnvironmentVariable("VITALORA_HOME")).filePath(QStringLiteral("take-over-ready"));
    ChildResult done;
    {
        Transaction saving;
        EditMark current;
        ASSERT_TRUE(editMarkStillHeld(patno, bill.markToken, current)); // the save's compare-and-set
        Child manager(QStringLiteral("takeOverBill"),
                      {patno, QStringLiteral("ZEV"), QStringLiteral("DESK1"), bill.markToken, QString(),
                       QStringLiteral("N"), ready});
        for (QDeadlineTimer deadline(20000); !QFile::exists(ready) && !deadline.hasExpired();)
            QThread::msleep(20);
        QThread::msleep(300); // the manager's take-over is now waiting on the row
        const IpdBillSave saved = billsave(bill, QStringLiteral("DESK1"));
        ASSERT_TRUE(saved.saved) << saved.refusal.message.toStdString();
        saving.commit();
        done = manager.wait();
    }
    ASSERT_EQ(done.exitCode, 0) << done.output.constData();
    EXPECT_TRUE(done.output.contains("loaded NUR")) << done.output.constData();
    EXPECT_EQ(billField(patno, "locked"), u"ZEV");
    EXPECT_FALSE(billsave(bill, QStringLiteral("DESK1")).saved); // from now on the manager's
}

TEST_F(IpdBillTest, TwoWorkstationsOpeningOneRegistrationAtOnceGetItOnceAndTheOtherIsToldWho)
{
    Child first(QStringLiteral("openBill"), {patno, QStringLiteral("DESK1")});
    Child second(QStringLiteral("openBill"), {patno, QStringLiteral("DESK2")});
    const QByteArray output = first.wait().output + second.wait().output;
    EXPECT_EQ(output.count("opened"), 1) << output.constData();
    const QByteArray holder = billField(patno, "locked").toUtf8();
    EXPECT_EQ(output.count("This bill is currently edited by " + holder), 1) << output.constData();
}

TEST_F(IpdBillTest, APaymentTakenOnAnotherWorkstationWhileTheBillIsOpenSurvivesItsSave)
{
    IpdBill bill = open();
    Child payer(QStringLiteral("payWhileOpen"), {patno});
    ASSERT_EQ(payer.wait().exitCode, 0);
    addService(bill, QStringLiteral("NUR"), 150, 1, day2);
    ASSERT_TRUE(billsave(bill, QStringLiteral("DESK1")).saved);
    EXPECT_EQ(rows("PAYMENT", patno), 1);
    EXPECT_EQ(toNumber(billField(patno, "paid")), 250);
}

} // namespace
} // namespace vitalora::test
