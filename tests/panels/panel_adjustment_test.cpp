// The panel payment adjustment without widgets: the listing and its balances (cancelled rows out,
// whole days), the numbers, the save over three bills and its failure half-way, the over-balance
// test inside the save, the delete and who may do it, and two workstations adjusting one bill at once.

#include "support/child_process.h"
#include "core/money_acts.h"
#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "core/refusing_trigger.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "panels/panel_adjustment.h"

#include <QScopeGuard>
#include <QTextStream>

namespace vitalora::test {
namespace {

// A time in March 2024, the month in which this suite's bills, receipts and adjustments fall. The
// tests compare stored dates with it to the minute.
QDateTime marchAt(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Writes a bill and its one charge line with the same amount, since the line limits what may be
// credited. The pcode is C plus the registration, so a patient's name is found only where a
// PATIENT row with that code was added.
void addPanelBill(const QString& patno, const QString& typ, const QString& panel, double amt, const QDateTime& when)
{
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, panel, pcode, billno, amt, bdate) "
                                            "values (?, ?, ?, ?, ?, ?, ?)"),
                             {patno, typ, panel, QStringLiteral("C") + patno, QStringLiteral("B") + patno, amt, when}));
    // The bill's one line: what it charges, which bounds what it may be credited.
    billLineRow(patno, QStringLiteral("1"), QStringLiteral("CONS"), amt, when).write();
}

// Writes one receipt dated 2 March at 10:00. The ptype decides which way it moves the balance, and
// a cancel of Y takes it out of every sum.
void addReceipt(const QString& rectno, const QString& patno, const QString& ptype, double amt, const QString& cancel = "N")
{
    executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, bdate, cancel) "
                                            "values (?, 1, 'C', ?, ?, ?, ?, ?)"),
                             {patno, rectno, ptype, amt, marchAt(2, 10), cancel}));
}

// Three bills of panel P1 in March (an IPD one among them), one of another panel, one outside the range.
void addThreeBills()
{
    executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, Name) values ('P1', 'Star Health')")));
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, Name) values ('CIP01', 'Asha Rao')")));
    // IP01 works out to 5000 - 1000 (AD) - 300 (CR) + 100 (RF) = 3800; the PA of 2000 is cancelled
    // and does not count.
    addPanelBill(QStringLiteral("IP01"), QStringLiteral("I"), QStringLiteral("P1"), 5000, marchAt(1, 9));
    // The last minute of 3 March, the To Date the tests use: a listing that compared with midnight
    // at the start of that day would lose this bill. Its balance is 1200 - 200 = 1000.
    addPanelBill(QStringLiteral("OP02"), QStringLiteral("O"), QStringLiteral("P1"), 1200, marchAt(3, 23, 59));
    addPanelBill(QStringLiteral("OP03"), QStringLiteral("G"), QStringLiteral("P1"), 800.5, marchAt(2, 12));
    addPanelBill(QStringLiteral("OP04"), QStringLiteral("O"), QStringLiteral("P2"), 700, marchAt(2, 12));
    // Midnight of 4 March is the first moment after the To Date, so this bill must stay out.
    addPanelBill(QStringLiteral("OP05"), QStringLiteral("O"), QStringLiteral("P1"), 900, marchAt(4, 0));
    addReceipt(QStringLiteral("R1"), QStringLiteral("IP01"), QStringLiteral("AD"), 1000);
    addReceipt(QStringLiteral("R2"), QStringLiteral("IP01"), QStringLiteral("CR"), 300);
    addReceipt(QStringLiteral("R3"), QStringLiteral("IP01"), QStringLiteral("RF"), 100);
    addReceipt(QStringLiteral("R4"), QStringLiteral("IP01"), QStringLiteral("PA"), 2000, QStringLiteral("Y"));
    addReceipt(QStringLiteral("R5"), QStringLiteral("OP02"), QStringLiteral("PA"), 200);
}

// Runs the listing, save, load and delete functions directly against the test database. Most tests
// build on addThreeBills, and those that save mostly take their adjustment from the helper below.
class PanelAdjustmentTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The series as the default data seeds them.
        for (const auto& [series, value] : {std::pair{"PAD", "PD00001"}, std::pair{"LNO", "L00000001"}})
            executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                     {QString::fromLatin1(series), QString::fromLatin1(value)}));
        // The adjustments are dated on days of their own: a manager, whom the day window leaves free.
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    // Keys the rows by trimmed registration, so lookups work even if the column pads its text.
    // Rows with the same registration would fall together, the later one winning.
    static QHash<QString, PanelBillRow> byPatno(const QList<PanelBillRow>& rows)
    {
        QHash<QString, PanelBillRow> out;
        for (const PanelBillRow& r : rows)
            out.insert(r.patno.trimmed(), r);
        return out;
    }
    // An adjustment of the listed March bills with the shares given by registration.
    static PanelAdjustment adjustment(const QHash<QString, double>& shares)
    {
        PanelAdjustment a;
        // Reading the next number does not reserve it. Two adjustments built before either is
        // saved carry the same one, and the save returns the number really used.
        a.bno = nextPanelAdjustmentNumber();
        a.bdate = marchAt(10, 11);
        a.descr = QStringLiteral("NEFT 4411");
        a.bankName = QStringLiteral("SBI");
        a.chqdate = marchAt(9, 0);
        a.chqno = QStringLiteral("4411");
        // Lower case on purpose: the save is expected to store B.
        a.pmode = QStringLiteral("b");
        a.fdate = marchAt(1, 0);
        a.tdate = marchAt(3, 0);
        a.panel = QStringLiteral("P1");
        // The balances are those of this moment. A test that saves something else afterwards holds
        // an adjustment with an outdated listing.
        a.rows = panelBills(a.panel, QDate(2024, 3, 1), QDate(2024, 3, 3));
        // Bills not named in shares stay in the list unmarked, so an empty map gives an adjustment
        // with nothing marked.
        for (PanelBillRow& r : a.rows) {
            if (shares.contains(r.patno.trimmed())) {
                r.marked = true;
                r.share = Amount::rounded(shares.value(r.patno.trimmed()));
            }
        }
        return a;
    }
    // Counts rows of a table; without a condition it counts the whole table.
    static double rows(const char* table, const QString& condition = QString(), const QVariantList& values = {})
    {
        return countRows(QStringLiteral("*"), QString::fromLatin1(table), SqlFragment(condition, values));
    }
};

TEST_F(PanelAdjustmentTest, TheListingShowsThePanelsBillsOfWholeDaysByTheOneBalanceRule)
{
    addThreeBills();
    const QList<PanelBillRow> listed = panelBills(QStringLiteral("P1"), QDate(2024, 3, 1), QDate(2024, 3, 3));
    const auto bills = byPatno(listed);
    // P1 has four bills in the data, but OP05 falls just after the To Date, and OP04 belongs to
    // P2.
    ASSERT_EQ(bills.keys().size(), 3) << "another panel's bill and a bill after the To Date stay out";
    const PanelBillRow ip = bills.value(QStringLiteral("IP01"));
    EXPECT_EQ(ip.name, u"Asha Rao");
    EXPECT_EQ(ip.paid, Amount::rounded(1000)) << "the cancelled payment counts nowhere";
    EXPECT_EQ(ip.credit, Amount::rounded(300));
    EXPECT_EQ(ip.refund, Amount::rounded(100));
    // 5000 - 1000 - 300 + 100: receipts and credits lower the balance and a refund raises it.
    EXPECT_EQ(ip.balance, Amount::rounded(3800));
    EXPECT_EQ(bills.value(QStringLiteral("OP02")).name, u"COP02") << "no patient: the code itself";
    EXPECT_EQ(bills.value(QStringLiteral("OP02")).balance, Amount::rounded(1000)) << "the To Date's last minute counts";
    EXPECT_EQ(bills.value(QStringLiteral("OP03")).balance, Amount::rounded(800.5));
    EXPECT_TRUE(panelBills(QStringLiteral("P1"), QDate(2024, 5, 1), QDate(2024, 5, 3)).isEmpty());

    // A debit note raises the balance, as it raises every balance.
    addReceipt(QStringLiteral("D1"), QStringLiteral("IP01"), QStringLiteral("DB"), 250);
    const PanelBillRow debited =
        byPatno(panelBills(QStringLiteral("P1"), QDate(2024, 3, 1), QDate(2024, 3, 3))).value(QStringLiteral("IP01"));
    EXPECT_EQ(debited.debit, Amount::rounded(250));
    // The 3800 from before plus the debit of 250.
    EXPECT_EQ(debited.balance, Amount::rounded(4050));
}

TEST_F(PanelAdjustmentTest, NumbersStartAt000001AndRunOnWithTheirWidth)
{
    EXPECT_EQ(nextPanelAdjustmentNumber(), u"000001");
    // Nine is the value at which the number of digits would grow: the next number must still be
    // six characters wide, with one zero fewer in front.
    executeQuery(SqlFragment(QStringLiteral("insert into PAYADJUST (bno) values ('000009')")));
    EXPECT_EQ(nextPanelAdjustmentNumber(), u"000010");
    // The mode is trimmed and its case ignored before it is looked up; an unknown mode gives an
    // empty name rather than an error.
    EXPECT_EQ(panelPaymentModeName(QStringLiteral(" c")), u"Cash");
    EXPECT_EQ(panelPaymentModeName(QStringLiteral("R")), u"Credit Card");
    EXPECT_TRUE(panelPaymentModeName(QStringLiteral("X")).isEmpty());
}

TEST_F(PanelAdjustmentTest, AnAdjustmentOverThreeBillsWritesOneHeaderAndThreeCreditsAndLowersEachBalance)
{
    addThreeBills();
    // The credit rows must carry this name in username.
    app().currentUser = QStringLiteral("ZEV");
    // IP01 and OP03 are settled in full, while OP02 gets 400 of its 1000, so the test covers both
    // a cleared and a remaining balance. The header total is 3800 + 400 + 800.5 = 5000.5.
    PanelAdjustment a = adjustment({{"IP01", 3800}, {"OP02", 400}, {"OP03", 800.5}});
    ASSERT_EQ(savePanelAdjustment(a), u"000001");

    EXPECT_EQ(rows("PAYADJUST"), 1);
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("bno"), QStringLiteral("000001"), QStringLiteral("PAYADJUST"),
                                          QStringLiteral("Totamt"))),
                     5000.5);
    EXPECT_EQ(lookupField(QStringLiteral("bno"), QStringLiteral("000001"), QStringLiteral("PAYADJUST"),
                          QStringLiteral("Pmode")),
              u"B");
    // PANELPSNO ties each credit row to its adjustment, and the order by rectno lets the numbers
    // be compared as a run.
    Recordset credits = openRecordset(SqlFragment(QStringLiteral(
        "select patno, rectno, ptype, drcr, sno, cancel, Type, bdate, amt, PANELPSNO, chqdt, username, LINKNO "
        "from PAYMENT where PANELPSNO = '000001' order by rectno")));
    ASSERT_EQ(credits.recordCount(), 3);
    QStringList numbers;
    for (; !credits.eof(); credits.moveNext()) {
        const QString patno = fieldText(credits, "patno").trimmed();
        numbers.append(fieldText(credits, "rectno").trimmed());
        EXPECT_EQ(fieldText(credits, "ptype").trimmed(), u"CA") << patno.toStdString();
        EXPECT_EQ(fieldText(credits, "drcr").trimmed(), u"C");
        EXPECT_EQ(toNumber(credits.value(QStringLiteral("sno"))), 1);
        EXPECT_EQ(fieldText(credits, "cancel").trimmed(), u"N");
        EXPECT_EQ(fieldText(credits, "Type").trimmed(), patno == u"IP01" ? u"I" : u"O") << patno.toStdString();
        EXPECT_EQ(fieldText(credits, "username").trimmed(), u"ZEV");
        EXPECT_FALSE(fieldText(credits, "LINKNO").trimmed().isEmpty());
        // The credit rows hold this fixed date although the adjustment itself has a cheque date of
        // 9 March.
        EXPECT_EQ(toDateValue(credits.value(QStringLiteral("chqdt"))).date(), QDate(1900, 1, 1));
    }
    // The counter holds the last number given out, so with PD00001 stored the first credit takes
    // PD00002.
    EXPECT_EQ(numbers, (QStringList{"PD00002", "PD00003", "PD00004"})) << "consecutive PAD numbers";
    EXPECT_EQ(toDateValue(lookupField(QStringLiteral("patno"), QStringLiteral("OP02"), QStringLiteral("PAYMENT"),
                                      QStringLiteral("bdate"), QStringLiteral("ptype"), QStringLiteral("CA"))),
              marchAt(10, 11))
        << "a credit row is dated on the adjustment's day";

    // The listing is read again, so these balances come from the stored rows and not from the
    // adjustment in memory.
    const auto after = byPatno(panelBills(QStringLiteral("P1"), QDate(2024, 3, 1), QDate(2024, 3, 3)));
    EXPECT_EQ(after.value(QStringLiteral("IP01")).balance, Amount::rounded(0));
    EXPECT_EQ(after.value(QStringLiteral("OP02")).balance, Amount::rounded(600));
    EXPECT_EQ(after.value(QStringLiteral("OP02")).credit, Amount::rounded(400));
    EXPECT_EQ(after.value(QStringLiteral("OP03")).balance, Amount::rounded(0));

    const PanelAdjustment shown = loadPanelAdjustment(QStringLiteral("000001"));
    EXPECT_EQ(shown.panelName, u"Star Health");
    EXPECT_EQ(shown.descr, u"NEFT 4411");
    ASSERT_EQ(shown.rows.size(), 3);
    // The reverse of panelBills, which lists the earliest bill first. Code that matches rows
    // between the two has to go by registration, not by position.
    EXPECT_EQ(shown.rows.first().patno.trimmed(), u"OP02") << "latest bill first";
    EXPECT_EQ(shown.rows.first().billDate, marchAt(3, 23, 59)) << "the bill keeps its own date beside the adjustment's";
    EXPECT_EQ(shown.rows.first().share, Amount::rounded(400));
    // 1200 - 200 - 400: loading gives the balance after the credit, while the share still tells
    // what this adjustment gave.
    EXPECT_EQ(shown.rows.first().balance, Amount::rounded(600)) << "this adjustment's own credit included";
}

TEST_F(PanelAdjustmentTest, AnInsurerSettlingBillsOfClosedDaysPassesTheDayClose)
{
    addThreeBills();
    // Turns the day close on for this test through the cached setting.
    app().tuningCache.add(syprop{QStringLiteral("sydayclose"), {}, QStringLiteral("Y")}, QStringLiteral("sydayclose"));
    // Closes everything up to the end of 5 March, which covers all the bills the test settles.
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (Cdate, UserName) values (?, 'NIGHT')"),
                             {QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))}));
    // The adjustment is dated 10 March. That date is what the day close is measured against, not
    // the dates of the bills.
    PanelAdjustment a = adjustment({{"IP01", 3800}, {"OP02", 400}});
    ASSERT_EQ(savePanelAdjustment(a), u"000001") << "bills of 1 to 3 March, closed on the 5th, settled on the 10th";
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("PANELPSNO = '000001' and bdate = ?"), {marchAt(10, 11)}), 2);

    // An adjustment dated in a closed day is refused whole.
    PanelAdjustment late = adjustment({{"OP03", 100}});
    late.bno = nextPanelAdjustmentNumber();
    // Noon on 4 March lies before the close. The role is still MANAGER, so being free of the day
    // window does not free an adjustment from the day close.
    late.bdate = marchAt(4, 12);
    EXPECT_EQ(refusalOf([&] { savePanelAdjustment(late); }),
              QStringLiteral("The Date (04/03/2024 12:00) is Less Than or Equals to The Last Day Close Date "
                             "(05/03/2024 23:59)"))
        << "the refusal says why: the day is closed";
    // The one header is that of the first adjustment; the refused one left neither a header nor a
    // credit.
    EXPECT_EQ(rows("PAYADJUST"), 1);
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("patno = 'OP03' and ptype = 'CA'")), 0);
}

TEST_F(PanelAdjustmentTest, AFailureOnTheThirdCreditLeavesNothingAndTheSeriesWhereItWas)
{
    addThreeBills();
    // Set only after addThreeBills, because the receipt R5 is itself a PAYMENT row of OP02 and
    // would be refused as well.
    refuseRowsWhere(QStringLiteral("PAYMENT"), QStringLiteral("patno"), QStringLiteral("OP02"));
    PanelAdjustment a = adjustment({{"IP01", 100}, {"OP03", 100}, {"OP02", 100}});
    // The failure has to come after two credits are written, or the test would not show that they
    // are undone. The order depends on the bill dates, not on the order of the shares above.
    ASSERT_EQ(a.rows.last().patno.trimmed(), u"OP02") << "the listing runs by date: OP02 is written third";
    EXPECT_EQ(errorNumberOf([&] { savePanelAdjustment(a); }), 1122);
    EXPECT_EQ(rows("PAYADJUST"), 0);
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("ptype = 'CA'")), 0);
    // The PAD counter goes back with the rows, so a failed save leaves no gap in the credit
    // numbers.
    EXPECT_EQ(lookupField(QStringLiteral("NAME"), QStringLiteral("PAD"), QStringLiteral("COUNTER"), QStringLiteral("VALUE")),
              u"PD00001");
}

TEST_F(PanelAdjustmentTest, RefusalsComeBeforeAnyWrite)
{
    addThreeBills();
    // Each case spoils one thing in an adjustment that could otherwise be saved, so the refusal
    // can only come from that change.
    const struct Case {
        const char* name;
        std::function<void(PanelAdjustment&)> change;
        const char* refusal;
    } cases[] = {
        {"nothing marked", [](PanelAdjustment& a) { for (auto& r : a.rows) r.marked = false; },
         "No Record is marked Unable To Save"},
        {"blank mode", [](PanelAdjustment& a) { a.pmode = QStringLiteral(" "); }, "Payment Mode Can be 'C','B','R','D'"},
        {"unknown mode", [](PanelAdjustment& a) { a.pmode = QStringLiteral("X"); }, "Payment Mode Can be 'C','B','R','D'"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that no change carries over into the next.
        PanelAdjustment a = adjustment({{"OP02", 100}});
        c.change(a);
        // The same rule is reached in two ways: panelAdjustmentRefusal gives the text without
        // saving, and the save applies it even when the caller has not asked first.
        EXPECT_EQ(panelAdjustmentRefusal(a), QString::fromLatin1(c.refusal)) << c.name;
        EXPECT_EQ(errorNumberOf([&] { savePanelAdjustment(a); }), 1122) << c.name;
    }
    EXPECT_EQ(rows("PAYADJUST"), 0);
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("ptype = 'CA'")), 0);
}

TEST_F(PanelAdjustmentTest, AShareAboveTheBalanceFoundAtSaveNeedsTheUsersYes)
{
    addThreeBills();
    // Both are listed while OP02 still has a balance of 1000, so each share of 700 looks allowed,
    // and both carry the number 000001.
    PanelAdjustment first = adjustment({{"OP02", 700}});
    PanelAdjustment second = adjustment({{"OP02", 700}});   // listed before the first was saved
    savePanelAdjustment(first);
    // After the first save the balance is 300. The save measures the share against that and not
    // against the 1000 in the outdated row.
    EXPECT_EQ(errorNumberOf([&] { savePanelAdjustment(second); }), 1122);
    EXPECT_EQ(rows("PAYADJUST"), 1);
    // The yes is given by registration, so it holds for this bill alone. The credits would still
    // come to 700 + 700 = 1400 on a bill of 1200, which is the 200.00 in the refusal.
    second.overBalanceAccepted = QStringList{QStringLiteral("OP02")};
    // The yes takes a share above the balance, never credits above what the bill charges.
    EXPECT_TRUE(refusalOf([&] { savePanelAdjustment(second); })
                    .startsWith(QStringLiteral("Registration No. OP02 would be credited more than its bill charges "
                                               "(200.00 over): cancel Credit Note No. ")));
    EXPECT_EQ(rows("PAYADJUST"), 1);
    for (PanelBillRow& r : second.rows)
        if (r.patno.trimmed() == u"OP02")
            r.share = Amount::rounded(500);
    // 700 + 500 = 1200 is exactly what the bill charges, so the save goes through and moves on to
    // the next free number. With the 200 already received the balance becomes 1200 - 200 - 1200 =
    // -200.
    EXPECT_EQ(savePanelAdjustment(second), u"000002") << "the number the first took is not joined";
    EXPECT_EQ(byPatno(panelBills(QStringLiteral("P1"), QDate(2024, 3, 1), QDate(2024, 3, 3)))
                  .value(QStringLiteral("OP02"))
                  .balance,
              Amount::rounded(-200));
}

TEST_F(PanelAdjustmentTest, TheSaveChecksTheMarkedBillsInOneReadWhateverTheirNumber)
{
    executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, Name) values ('P1', 'Star Health')")));
    // Kept outside the lambda so that the second call goes on with new registrations: OPN01 and
    // OPN02 first, then OPN03 to OPN08.
    int next = 0;
    // The statements of a save of that many new bills that read the bills or sum their payments by
    // registration (each credit's own writing, its numbers and its bill's paid column with the hold
    // of the bill row for it, comes apart).
    const auto readsOfSave = [&](int bills) {
        QHash<QString, double> shares;
        for (int i = 0; i < bills; ++i) {
            const QString patno = QStringLiteral("OPN%1").arg(++next, 2, 10, QLatin1Char('0'));
            addPanelBill(patno, QStringLiteral("O"), QStringLiteral("P1"), 1000, marchAt(2, 10));
            addReceipt(QStringLiteral("R") + patno, patno, QStringLiteral("PA"), 100);
            // 1000 charged less 100 received, so each bill is settled in full and no over-balance
            // question gets in the way.
            shares.insert(patno, 900);
        }
        // Built before the watcher is set, because it runs the listing, whose reads must not be
        // counted. On the second call the two earlier bills are listed again but stay unmarked.
        PanelAdjustment a = adjustment(shares);
        int reads = 0;
        dbConnection().setStatementWatcher([&](const SqlFragment& q) {
            const QString text = q.text.simplified().toLower();
            // Counts selects that read bills or group payments by registration. Row holds ending
            // in for update and reads that mention targlinkno belong to the writing of each credit
            // and grow with the number of bills.
            if (text.startsWith(u"select") && !text.endsWith(u"for update") &&
                ((text.contains(u"from bills") && !text.contains(u"targlinkno")) || text.contains(u"group by patno")))
                ++reads;
        });
        // The watcher holds references to locals of this lambda, so it must be removed before they
        // go, also when the save throws.
        const auto unwatch = qScopeGuard([] { dbConnection().setStatementWatcher({}); });
        savePanelAdjustment(a);
        return reads;
    };
    const int two = readsOfSave(2);
    // Only equality matters, not the count itself: one read for each bill would make six bills
    // cost more than two.
    EXPECT_EQ(readsOfSave(6), two);
    const auto bills = byPatno(panelBills(QStringLiteral("P1"), QDate(2024, 3, 1), QDate(2024, 3, 3)));
    // The two bills of the first call and the six of the second.
    ASSERT_EQ(bills.size(), 8);
    for (const PanelBillRow& bill : bills)
        EXPECT_EQ(bill.balance, Amount::rounded(0)) << bill.patno.toStdString();

    // A marked registration whose bill has gone saves nothing.
    PanelAdjustment gone = adjustment({});
    PanelBillRow missing;
    missing.patno = QStringLiteral("OPGONE");
    missing.marked = true;
    missing.share = Amount::rounded(10);
    // The only marked row, so the save can fail on nothing but the bill that is not there.
    gone.rows.append(missing);
    EXPECT_EQ(errorNumberOf([&] { savePanelAdjustment(gone); }), 1122);
    // The two adjustments saved by readsOfSave and nothing from the refused one.
    EXPECT_EQ(rows("PAYADJUST"), 2);
}

TEST_F(PanelAdjustmentTest, DeletingPutsTheBalancesBackAndIsForManagersAndAdminsOnly)
{
    addThreeBills();
    PanelAdjustment a = adjustment({{"IP01", 3800}, {"OP02", 400}, {"OP03", 800.5}});
    savePanelAdjustment(a);
    setLoggedInRole(QStringLiteral("USER"));
    // The role is checked by the delete itself, so a caller that does not ask first is refused
    // too, and the three credits stay.
    EXPECT_EQ(errorNumberOf([] { deletePanelAdjustment(QStringLiteral("000001")); }), 1122);
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("PANELPSNO = '000001'")), 3);
    for (const char* role : {"ADMIN", "MANAGER"}) {
        setLoggedInRole(QString::fromLatin1(role));
        // The result is the number of credits removed. ADMIN goes first and takes away three;
        // MANAGER then deletes a number already gone, which gives 0 and no error.
        EXPECT_EQ(deletePanelAdjustment(QStringLiteral("000001")), std::strcmp(role, "ADMIN") == 0 ? 3 : 0) << role;
    }
    EXPECT_EQ(rows("PAYADJUST"), 0);
    const auto bills = byPatno(panelBills(QStringLiteral("P1"), QDate(2024, 3, 1), QDate(2024, 3, 3)));
    // The balances are worked out from the stored receipts, so removing the credits is enough to
    // bring back 3800, 1000 and 800.5.
    EXPECT_EQ(bills.value(QStringLiteral("IP01")).balance, Amount::rounded(3800));
    EXPECT_EQ(bills.value(QStringLiteral("OP02")).balance, Amount::rounded(1000));
    EXPECT_EQ(bills.value(QStringLiteral("OP03")).balance, Amount::rounded(800.5));
}

TEST_F(PanelAdjustmentTest, BrowsingFindsTheLastAndTheNeighbours)
{
    // With no adjustment stored the last number is empty text, which a caller has to allow for
    // before loading.
    EXPECT_TRUE(lastPanelAdjustmentNumber().isEmpty());
    // The gap at 000003 shows that the neighbours are found among the stored numbers and not by
    // adding or taking away one.
    for (const char* bno : {"000001", "000002", "000004"})
        executeQuery(SqlFragment(QStringLiteral("insert into PAYADJUST (bno) values (?)"), {QString::fromLatin1(bno)}));
    EXPECT_EQ(lastPanelAdjustmentNumber(), u"000004");
    EXPECT_EQ(neighbourPanelAdjustment(QStringLiteral("000002"), true), u"000004");
    // The starting number need not exist: the one before 000003 is still found. True asks for the
    // next number and false for the previous one; past either end the answer is empty.
    EXPECT_EQ(neighbourPanelAdjustment(QStringLiteral("000003"), false), u"000002");
    EXPECT_TRUE(neighbourPanelAdjustment(QStringLiteral("000004"), true).isEmpty());
    EXPECT_TRUE(neighbourPanelAdjustment(QStringLiteral("000001"), false).isEmpty());
}

TEST_F(PanelAdjustmentTest, APadNumberUsedAsAReceiptIsPassedOver)
{
    addThreeBills();
    // With the counter at PD00001 the save would take PD00002 next. A receipt already bears that
    // number, so the credit must move on to PD00003.
    addReceipt(QStringLiteral("PD00002"), QStringLiteral("OP04"), QStringLiteral("PA"), 10);
    PanelAdjustment a = adjustment({{"OP02", 100}});
    savePanelAdjustment(a);
    EXPECT_EQ(lookupField(QStringLiteral("PANELPSNO"), QStringLiteral("000001"), QStringLiteral("PAYMENT"),
                          QStringLiteral("rectno")),
              u"PD00003");
}

// Adjusts the whole balance of OP02 as listed; prints "saved" or "refused".
VITALORA_CHILD(adjustWholeBalance)
{
    // The child is a process of its own and has to join the parent's database; the role set in the
    // parent's memory does not reach it, so it is set here again.
    openParentTestDatabase();
    setLoggedInRole(QStringLiteral("MANAGER"));
    PanelAdjustment a;
    a.bno = nextPanelAdjustmentNumber();
    a.bdate = marchAt(10, 11);
    a.fdate = marchAt(1, 0);
    a.tdate = marchAt(3, 0);
    a.pmode = QStringLiteral("C");
    a.panel = QStringLiteral("P1");
    a.rows = panelBills(a.panel, QDate(2024, 3, 1), QDate(2024, 3, 3));
    for (PanelBillRow& r : a.rows) {
        r.marked = r.patno.trimmed() == u"OP02";
        // The share is the balance as this process saw it: 1000 if it listed before any other had
        // saved, 0 if after.
        r.share = r.marked ? r.balance : Amount();
    }
    QTextStream out(stdout);
    try {
        savePanelAdjustment(a);
        out << "saved\n";
    } catch (const Error&) {
        // A refusal is an expected outcome here, so the child still ends with 0 and the parent
        // tells the two apart by the printed word.
        out << "refused\n";
    }
    return 0;
}

TEST_F(PanelAdjustmentTest, TwoWorkstationsAdjustingOneBillNeverTakeItBelowZeroUnasked)
{
    addThreeBills();
    // All three are started before the first is waited for, so that their listings and saves can
    // overlap.
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(std::make_unique<Child>(QStringLiteral("adjustWholeBalance")));
    int saved = 0;
    for (auto& child : children) {
        const ChildResult r = child->wait(120000);
        // A child that ends with another code did not get as far as an answer; its output is shown
        // to explain why.
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        saved += r.output.contains("saved") ? 1 : 0;
    }
    // At least one must get through, or refusing everybody would pass as well. The exact number is
    // left open, because a child that lists late marks the bill with a share of 0.
    EXPECT_GE(saved, 1);
    const Amount balance =
        byPatno(panelBills(QStringLiteral("P1"), QDate(2024, 3, 1), QDate(2024, 3, 3))).value(QStringLiteral("OP02")).balance;
    // 1000 - 1000. A second full share taken from an outdated listing would show here as -1000.
    EXPECT_EQ(balance, Amount());
    // Each saved child leaves exactly one credit and one header, and a refused one leaves neither.
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("ptype = 'CA'")), saved);
    EXPECT_EQ(rows("PAYADJUST"), saved);
}

}  // namespace
}  // namespace vitalora::test
