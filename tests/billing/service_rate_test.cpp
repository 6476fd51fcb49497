// The rate lookup: the order of panel rates (room type, IPD, general), rates by room type, the
// department percentage, the group percentage over the grids handed in, the room type argument,
// the panel fallback and the panel discount; the room taken from the IPD room grid.

#include "support/test_database.h"

#include "billing/service_rate.h"
#include "data/queries.h"

namespace vitalora::test {
namespace {

// Checks the service rate lookup against a small set of stored rows, with the expected amounts
// worked out by hand. SetUp gives every test one service at 200, two rooms of different types, the
// admission I1 in room R1 and the registration O1 without a room. A test then adds the rate,
// discount or percentage rows it is about and asks for the rate through the rate helper, or calls
// GetServrate directly when it needs what the call writes back. The grids handed in stand for
// lines on screen, so they need no rows in BILLTR.
class ServiceRateTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        run("insert into SERVICE (code, name, grp, rate) values ('S', 'X-ray', 'DEP', 200)");
        // The two types keep the rooms apart: a rate stored for X can reach I1 through R1, while Y
        // needs the caller's argument or a room grid naming R2.
        run("insert into ROOMMAST (code, name, rtype) values ('R1', 'Room 1', 'X'), ('R2', 'Room 2', 'Y')");
        run("insert into BILLS (patno, typ) values ('I1', 'I'), ('O1', 'O')");
        // The stay starts before kWhen, so a lookup for I1 at the default date finds room R1 and
        // with it type X.
        run("insert into BILLTR (patno, sno, icode, power, adate, qty, fromdate) "
            "values ('I1', '1', 'R1', 'R1', 'N', 1, '2024-03-01 10:00:00')");
    }
    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }
    // GetServrate writes to its date and OPD arguments. The date is therefore taken by value and
    // the flag is a local that is dropped, which leaves kWhen untouched and one call without
    // effect on the next.
    static double rate(const QString& service, const QString& patno, const QString& panel = {},
                       const QString& roomType = {}, const IpdGrids* ipd = nullptr,
                       const QList<ServiceGridRow>* billGrid = nullptr, QDateTime when = kWhen)
    {
        bool opd = false;
        return GetServrate(service, QString(), patno, when, ipd, billGrid, panel, opd, roomType);
    }
    static inline const QDateTime kWhen{QDate(2024, 3, 5), QTime(12, 0)};
};

TEST_F(ServiceRateTest, PanelRatesComeBeforeRoomTypeRatesAndDefaults)
{
    // Each case lists the rows it adds to an otherwise empty set of rate tables. O1 has no room,
    // so its room type is blank and matches the row with a blank RTYPE at the first step; that is
    // why 300 beats the IPD rate of 350 for O1 but loses to it for I1. Percentages work on the
    // rate found: 250 less 10% is 225, 150% of 200 is 300, and 200 less 25% is 150.
    struct Case {
        const char* rule;
        std::vector<const char*> rows;
        const char* patno;
        const char* panel;
        const char* roomType;
        double expected;
    } cases[] = {
        {"the panel's rate for the room's type comes first",
         {"insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', '', 300), ('P', 'S', 'IPDRATE', 350), "
          "('P', 'S', 'X', 400)"},
         "I1", "P", "", 400},
        {"then the panel's IPD rate",
         {"insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', '', 300), ('P', 'S', 'IPDRATE', 350)"},
         "I1", "P", "", 350},
        {"then the panel's general rate", {"insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', '', 300)"},
         "I1", "P", "", 300},
        {"without a room the general row is the room-type rate and comes first",
         {"insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', '', 300), ('P', 'S', 'IPDRATE', 350)"},
         "O1", "P", "", 300},
        {"the IPD rate applies to OPD registrations too",
         {"insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', 'IPDRATE', 350)"}, "O1", "P", "", 350},
        {"a panel rate of -1 is no rate", {"insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', '', -1)"},
         "O1", "P", "", 200},
        {"a panel rate of 0 is a rate", {"insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', '', 0)"},
         "O1", "P", "", 0},
        {"a panel rate for another room type is the last resort",
         {"insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', 'X', 500)"}, "O1", "P", "", 500},
        {"the service's rate for the room's type", {"insert into SRTWISE (ICODE, RCODE, RATE) values ('S', 'X', 250)"},
         "I1", "", "", 250},
        {"the room-type rate less the panel's discount",
         {"insert into SRTWISE (ICODE, RCODE, RATE) values ('S', 'X', 250)",
          "insert into PANELTR (pcode, icode, perc) values ('P', 'S', 10)"},
         "I1", "P", "", 225},
        {"the department's percentage for the room's type",
         {"insert into DPTRTYPEPERC (DCODE, rtype, PERC) values ('DEP', 'X', 150)"}, "I1", "", "", 300},
        {"the room type the caller names", {"insert into SRTWISE (ICODE, RCODE, RATE) values ('S', 'Y', 180)"}, "O1", "",
         "Y", 180},
        {"the service's own rate less the panel's discount",
         {"insert into PANELTR (pcode, icode, perc) values ('P', 'S', 25)"}, "O1", "P", "", 150},
        {"the registration's own panel when none is passed",
         {"update BILLS set panel = 'P' where patno = 'O1'",
          "insert into PANELSERVRATE (panel, icode, RTYPE, Rate) values ('P', 'S', '', 310)"},
         "O1", "", "", 310},
        {"a service without a row costs 0", {"update SERVICE set code = 'T'"}, "O1", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // SetUp runs once for the whole table of cases, so rows left by one case would decide the
        // next one's rate.
        for (const char* table : {"PANELSERVRATE", "SRTWISE", "PANELTR", "DPTRTYPEPERC"})
            executeQuery(SqlFragment(QStringLiteral("delete from ") + QString::fromLatin1(table)));
        // Two cases change the fixture itself, the panel of O1 and the code of the service. Both
        // are put back here; the update without a condition works because SERVICE holds a single
        // row in this test.
        run("update BILLS set panel = null");
        run("update SERVICE set code = 'S'");
        for (const char* sql : c.rows)
            run(sql);
        EXPECT_EQ(rate(QStringLiteral("S"), QString::fromLatin1(c.patno), QString::fromLatin1(c.panel),
                       QString::fromLatin1(c.roomType)),
                  c.expected);
    }
}

TEST_F(ServiceRateTest, AGroupPercentageServiceChargesAShareOfItsDepartmentsLines)
{
    // The service G takes 10% of the lines whose service belongs to department LAB. Its own rate
    // of 70 differs from each share expected below, so a result shows which step produced it.
    run("insert into SERVICE (code, name, grp, rate, pdcode, perc) values ('G', 'Lab handling', 'DEP', 70, 'LAB', 10)");
    run("insert into SERVICE (code, name, grp, rate) values ('L1', 'CBC', 'LAB', 100), ('L2', 'LFT', 'LAB', 250)");
    // Only L1 and L2 count: 100 + 250 = 350, and 10% of that is 35. The amount given as text must
    // be read as a number, S belongs to another department, and the 900 on the row with a blank
    // code must not be added.
    const IpdGrids ipd{{}, {{"L1", 100}, {"L2", "250.00"}, {"S", 200}, {" ", 900}}};
    const QList<ServiceGridRow> bill{{"L1", 100}, {"L2", 250}};
    EXPECT_EQ(rate(QStringLiteral("G"), QStringLiteral("I1"), {}, {}, &ipd), 35);
    EXPECT_EQ(rate(QStringLiteral("G"), QStringLiteral("O1"), {}, {}, nullptr, &bill), 35);
    run("insert into PANELTR (pcode, icode, perc) values ('P', 'G', 20)");
    // The panel discount also applies to the share: 35 less 20% is 28.
    EXPECT_EQ(rate(QStringLiteral("G"), QStringLiteral("O1"), QStringLiteral("P"), {}, nullptr, &bill), 28);
    const QList<ServiceGridRow> noLab{{"S", 200}};
    EXPECT_EQ(rate(QStringLiteral("G"), QStringLiteral("O1"), {}, {}, nullptr, &noLab), 70)
        << "without lines of the department the later steps go on";
}

TEST_F(ServiceRateTest, TheIpdRoomGridNamesTheRoomOfTheDate)
{
    run("insert into SRTWISE (ICODE, RCODE, RATE) values ('S', 'X', 400), ('S', 'Y', 600)");
    const QDateTime moved(QDate(2024, 3, 5), QTime(12, 0));
    // Both stays include the moment of the move, since one ends and the other begins there. The
    // second row has no end, so it runs on, and the blanks around its room code must not keep R2
    // from being found.
    const IpdGrids ipd{{{"R1", QDateTime(QDate(2024, 3, 1), QTime(10, 0)), moved}, {" R2 ", moved, {}}}, {}};
    EXPECT_EQ(rate(QStringLiteral("S"), QStringLiteral("I1"), {}, {}, &ipd, nullptr, moved), 400)
        << "the first row whose stay spans the date";
    // A minute later R2 alone fits and type Y gives 600. The stored BILLTR row still names R1,
    // which would give 400, so this also shows that the grid decides.
    EXPECT_EQ(rate(QStringLiteral("S"), QStringLiteral("I1"), {}, {}, &ipd, nullptr, moved.addSecs(60)), 600);
    EXPECT_EQ(rate(QStringLiteral("S"), QStringLiteral("I1"), {}, {}, &ipd, nullptr, QDateTime(QDate(2024, 2, 1), QTime(9, 0))),
              200)
        << "no row spans the date: no room";
}

TEST_F(ServiceRateTest, AMissingDateBecomesTheServersMomentAndTheOpdFlagFollowsTheCaller)
{
    QDateTime when;
    bool opd = false;
    // The five seconds allow for a server moment that lies slightly behind this machine's clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    GetServrate(QStringLiteral("S"), QString(), QStringLiteral("I1"), when, nullptr, nullptr, QString(), opd, QString());
    EXPECT_GE(when, before);
    EXPECT_FALSE(opd) << "an admission without grids keeps the caller's value";
    // An empty bill grid is still a grid: passing it marks the call as OPD even for the admission
    // I1. The flag carries over between the calls, so each expected value from here on differs
    // from the one before and proves that the call set it.
    const QList<ServiceGridRow> bill;
    GetServrate(QStringLiteral("S"), QString(), QStringLiteral("I1"), when, nullptr, &bill, QString(), opd, QString());
    EXPECT_TRUE(opd);
    const IpdGrids ipd;
    GetServrate(QStringLiteral("S"), QString(), QStringLiteral("I1"), when, &ipd, nullptr, QString(), opd, QString());
    EXPECT_FALSE(opd);
    GetServrate(QStringLiteral("S"), QString(), QStringLiteral("O1"), when, &ipd, nullptr, QString(), opd, QString());
    EXPECT_TRUE(opd) << "a registration that is no admission";
}

}  // namespace
}  // namespace vitalora::test
