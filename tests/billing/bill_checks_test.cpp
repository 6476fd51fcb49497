// The small checks: day close, the right to change a rate, bill states and kinds, consultant names
// and accounts codes, department sums, amounts fitted to a width, field slots and the transfer
// log; and the service rules: consultant needed, codes unused, finalised bills, bill options and
// printed ages.

#include "support/test_database.h"

#include "billing/bill_checks.h"
#include "billing/service_rules.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora::test {
namespace {

// Adds two shortcuts to the DbTest fixture: one sends fixed SQL text, the other writes a program
// setting straight into the tuning cache, where the rules under test read it.
class BillChecksTest : public DbTest {
protected:
    // The text goes out as it stands, with no bound values, so it suits literal statements; a test
    // that needs dates or other typed values calls executeQuery with a value list instead.
    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }
    // An entry already in the cache is changed in place through the pointer that find returns, and
    // a new one is added only when there is none. A test can therefore set the same code again and
    // again, as the rate cases do.
    static void setSetting(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, code, value}, code);
    }
};

TEST_F(BillChecksTest, TheDayCloseGuardComparesWithTheNewestClosePoint)
{
    // The close point is midnight at the start of 31 March. The older point, 21 March, is inserted
    // after it, so a lookup that took the last row written instead of the newest date would fail
    // below.
    const QDateTime closed(QDate(2024, 3, 31), QTime(0, 0));
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?), (?)"),
                             {closed, closed.addDays(-10)}));
    EXPECT_FALSE(isDayClosed(closed.addDays(-40), true)) << "day close is off";
    setSetting(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    // The limit belongs to the closed side: a moment equal to the close point is closed.
    EXPECT_TRUE(isDayClosed(closed, false));
    EXPECT_TRUE(isDayClosed(closed.addDays(-1), false));
    // The time of day takes part in the comparison. 31 March 10:30 lies after 31 March 00:00, so
    // it is still open although the calendar day is the same.
    EXPECT_FALSE(isDayClosed(QDateTime(closed.date(), QTime(10, 30)), true));
    // The message has to be announced before the call that raises it. Passing true asks for the
    // message; the calls above with false get the same answer without one.
    ui().expectMessage(
        QStringLiteral("The Date (30/03/2024 10:30) is Less Than or Equals to The Last Day Close Date (31/03/2024)"));
    EXPECT_TRUE(isDayClosed(QDateTime(QDate(2024, 3, 30), QTime(10, 30)), true));
    // The setting stays at Y here, so the open answer comes from the empty table and not from day
    // close being off.
    run("delete from DayCloseTab");
    EXPECT_FALSE(isDayClosed(closed.addYears(-5), true)) << "nothing closed yet";
}

TEST_F(BillChecksTest, RatesMayBeChangedByManagersOrBySettings)
{
    // anyRate goes into SYCHIRATE and zeroRate into SYCHZRATE. The role must match exactly,
    // capitals included, while the setting also accepts a small y.
    struct Case {
        const char* rule;
        const char* role;
        const char* anyRate;
        const char* zeroRate;
        double rate;
        bool allowed;
    } cases[] = {
        {"a manager always", "MANAGER", "N", "N", 50, true},
        {"another case of the role is no manager", "Manager", "N", "N", 50, false},
        {"any rate by setting", "USER", "y", "N", 50, true},
        {"a zero rate by setting", "USER", "N", "Y", 0, true},
        {"a negative rate by setting", "USER", "N", "Y", -5, true},
        {"a rate above zero is not a zero rate", "USER", "N", "Y", 0.01, false},
        {"missing settings allow nothing", "USER", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Role and both settings are written again in each pass, so nothing from the case before
        // can decide the result.
        setLoggedInRole(QString::fromLatin1(c.role));
        setSetting(QStringLiteral("SYCHIRATE"), QString::fromLatin1(c.anyRate));
        setSetting(QStringLiteral("SYCHZRATE"), QString::fromLatin1(c.zeroRate));
        // With only the zero-rate setting on, 0 and -5 pass and 0.01 does not, so the limit is
        // "not above zero" rather than "equal to zero".
        EXPECT_EQ(canChangeRate(c.rate), c.allowed);
    }
}

TEST_F(BillChecksTest, BillRoomAndConsultantLookups)
{
    // The finalize marks differ in case on purpose: the small y of I1 must count like a capital
    // one. O1 carries a Y as well, but on a bill of type O.
    run("insert into BILLS (patno, typ, finalize) values ('I1', 'I', 'y'), ('I2', 'I', 'N'), ('O1', 'O', 'Y')");
    run("insert into ROOMMAST (code, name, rtype, status) values ('R1', 'Room 1', 'X', 'O')");
    run("insert into DMAST (code, name, Main, TargetCode) values ('DEP', 'X-ray', 'Y', 'ACC-7')");
    run("insert into SERVICE (code, name, grp) values ('S1', 'Chest', 'DEP'), ('S2', 'Orphan', 'NONE')");
    run("insert into CONSMAST (code, name, pre) values ('C1', 'Rao', ' Dr. '), ('C2', 'Iyer', null), ('C3', ' ', null)");

    EXPECT_FALSE(isBillNotFinalized(QStringLiteral("I1")));
    EXPECT_TRUE(isBillNotFinalized(QStringLiteral("I2")));
    EXPECT_TRUE(isBillNotFinalized(QStringLiteral("O1"))) << "only the IPD bill row counts";
    // A registration without a bill row counts as not finalised, so callers get true here and not
    // an error.
    EXPECT_TRUE(isBillNotFinalized(QStringLiteral("NONE")));
    EXPECT_TRUE(isBillFinalized(QStringLiteral("I1")));
    EXPECT_FALSE(isBillFinalized(QStringLiteral("O1"))) << "an OPD registration is never finalised";

    EXPECT_EQ(getRoomStatus(QStringLiteral("R1")), u"O");
    EXPECT_EQ(getRoomStatus(QStringLiteral("R9")), u"");
    // The code is found in two steps: service S1 names group DEP, and the DMAST row DEP holds
    // ACC-7. S2 names a group with no row, so the chain breaks and the result is empty.
    EXPECT_EQ(getServiceTargetCode(QStringLiteral("S1")), u"ACC-7");
    EXPECT_EQ(getServiceTargetCode(QStringLiteral("S2")), u"");
    // The stored prefix has blanks on both sides; it is trimmed and joined to the name with one
    // blank. A null prefix, as for C2, leaves no blank in front of the name.
    EXPECT_EQ(getConsultantName(QStringLiteral("C1")), u"Dr. Rao");
    EXPECT_EQ(getConsultantName(QStringLiteral("C2")), u"Iyer");
    EXPECT_EQ(getConsultantName(QStringLiteral("C3")), u"C3") << "a blank name";
    EXPECT_EQ(getConsultantName(QStringLiteral("C9")), u"C9") << "an unknown consultant";

    // The kind is trimmed and compared without regard to case: " g " falls in group O and "i" in
    // group I. Other kinds, the empty one included, end in X. The first pair names its type so
    // that the remaining brace lists can convert to it.
    for (const auto& [kind, group] : {std::pair{" g ", "O"}, {"O", "O"}, {"i", "I"}, {"C", "X"}, {"", "X"}})
        EXPECT_EQ(mapBillType(QString::fromLatin1(kind)), QString::fromLatin1(group)) << kind;
}

TEST_F(BillChecksTest, SmallHelpersOfTheBillLayouts)
{
    Collection<CLASSDPT> amounts;
    addDeptAmount(QStringLiteral("LAB"), 100, amounts);
    addDeptAmount(QStringLiteral("XRAY"), 30, amounts);
    // Keys ignore case, so "lab" adds to the LAB entry instead of opening a third one: 100 + 25.5
    // = 125.5, with two departments in the collection.
    addDeptAmount(QStringLiteral("lab"), 25.5, amounts);
    ASSERT_EQ(amounts.count(), 2);
    EXPECT_EQ(amounts.item(QStringLiteral("LAB")).concamt, 125.5);

    // Texts are right-aligned and filled to the width. Zero and text that is no number give
    // blanks, and a number whose whole part does not fit gives a star. 12.34 in six places keeps
    // one decimal, a zero before the point is dropped, and 0.25 goes up to .3. 9999.96 rounds to
    // 10000.0, seven characters, and shows as "10000." in six.
    struct Case {
        QVariant value;
        int width;
        const char* text;
    } cases[] = {
        {0, 6, "      "}, {12.34, 6, "  12.3"}, {123456, 4, "   *"}, {0.5, 4, "  .5"}, {0.25, 4, "  .3"},
        {"1,250", 6, "  1250"}, {-3.5, 5, " -3.5"}, {9999.96, 6, "10000."}, {"abc", 3, "   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumberToWidth(c.value, c.width), QString::fromLatin1(c.text)) << c.value.toString().toStdString();

    // The caller owns the position: all four variables go in by reference and carry the state from
    // one call to the next, so they must live outside the loop.
    int slot = 0;
    double left = 0, top = 0, width = 0;
    QStringList placed;
    for (int i = 0; i < 6; ++i) {
        nextFieldSlot(slot, left, top, width);
        placed.append(QStringLiteral("%1/%2/%3").arg(left).arg(top).arg(width));
    }
    // A row has four slots, at 100, 1700, 6500 and 7800. The fifth call returns to the left edge
    // and moves top from 50 to 400; after six calls slot stands at 2, ready for the third place of
    // the second row.
    EXPECT_EQ(placed, (QStringList{"100/50/1200", "1700/50/4500", "6500/50/1200", "7800/50/3000", "100/400/1200",
                                   "1700/400/4500"}));
    EXPECT_EQ(slot, 2);
}

TEST_F(BillChecksTest, TheTransferLogKeepsKindUserAndTime)
{
    // The log takes its user name from the application state, not from an argument, so this must
    // be set before the first entry is written.
    app().currentUser = QStringLiteral("CLERK");
    addTransferLog(QStringLiteral("A1"), QStringLiteral("I1"), QStringLiteral("R1"),
                   QDateTime(QDate(2024, 3, 4), QTime(0, 0)), 500, QStringLiteral("to booking"),
                   transfer_kind::AdvanceTransfer);
    // Kind 8 has no type text. The row is written all the same, with empty registration and room,
    // and its Typ reads as empty.
    addTransferLog(QStringLiteral("A2"), QString(), QString(), QDateTime(QDate(2024, 3, 4), QTime(0, 0)), 0,
                   QStringLiteral("odd"), 8);
    // The order by Patno fixes A1 as the first row and A2 as the second, which the checks before
    // and after moveNext rely on.
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from TransferLog order by Patno")));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("Typ")).toString(), u"TR");
    EXPECT_EQ(rs.value(QStringLiteral("orgno")).toString(), u"I1");
    EXPECT_EQ(toNumber(rs.value(QStringLiteral("amt"))), 500);
    EXPECT_EQ(rs.value(QStringLiteral("UserName")).toString(), u"CLERK");
    // The caller passes no LastMod; the writer fills it in. Its value depends on when the test
    // runs, so only its validity is checked.
    EXPECT_TRUE(toDateValue(rs.value(QStringLiteral("LastMod"))).isValid());
    rs.moveNext();
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("Typ"))), u"") << "an unknown kind";
}

TEST_F(BillChecksTest, ServiceRulesForConsultantsAndCodes)
{
    run("insert into DMAST (code, name, Main, reqcons, reqREFFBY) values ('D1', 'Cardio', 'Y', 'Y', 'N'), "
        "('D2', 'Lab', 'Y', 'y', 'Y')");
    run("insert into SERVICE (code, name, grp, ifcons) values ('S1', 'ECG', 'D1', null), ('S2', 'Echo', 'D1', 'n'), "
        "('S3', 'CBC', 'D2', 'N'), ('S4', 'Orphan', 'NONE', null), ('S5', 'Holter', ' d1 ', null)");
    run("insert into ROOMMAST (code, name, rtype) values ('R1', 'Room', 'X')");
    // The department's flag is read first, and the service's ifcons can then turn it off. S2 has N
    // against D1's Y and gives N. For S3, kind 0 finds the small y of D2 and returns it as it is;
    // kind 1 gives N, which can only come from the service, as both flags of D2 say yes.
    struct Case {
        const char* rule;
        const char* service;
        int kind;
        const char* flag;
    } cases[] = {
        {"the department asks for a consultant", "S1", 0, "Y"},
        {"a service that takes no consultant", "S2", 0, "N"},
        {"a lower-case department flag comes back unchanged", "S3", 0, "y"},
        {"the referring consultant's flag", "S3", 1, "N"},
        {"no department: not required", "S4", 0, ""},
        {"a group in small letters with blanks names its department", "S5", 0, "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(requiresConsultant(QString::fromLatin1(c.service), c.kind), QString::fromLatin1(c.flag));
    }
    // A bill's codes all at once, with blanks, repeats and an unknown code: the same flags from
    // one statement.
    int statements = 0;
    // The watcher holds a reference to the local counter, so it is taken off right after the
    // constructor. That also keeps the statements run later out of the count.
    dbConnection().setStatementWatcher([&statements](const SqlFragment&) { ++statements; });
    const ConsultantRules rules({QStringLiteral(" S1"), QStringLiteral("S2"), QString(), QStringLiteral("S3 "),
                                 QStringLiteral("S1"), QStringLiteral("S4"), QStringLiteral("S5"), QStringLiteral("S9")});
    dbConnection().setStatementWatcher({});
    EXPECT_EQ(statements, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(rules.flag(QString::fromLatin1(c.service), c.kind), QString::fromLatin1(c.flag));
    }
    EXPECT_EQ(rules.flag(QStringLiteral("S9"), 0), QString()) << "an unknown service";

    // The types and packages of a bill's codes, two statements for all of them.
    run("update SERVICE set type = '3' where code = 'S2'");
    // S3 is now both a service and a package, while PK1 exists only as a package; the two
    // questions, type and package, must be answered independently.
    run("insert into PACKMAST (code, name) values ('S3', 'CBC package'), ('PK1', 'Package only')");
    statements = 0;
    dbConnection().setStatementWatcher([&statements](const SqlFragment&) { ++statements; });
    const ServiceKinds kinds({QStringLiteral(" S2"), QStringLiteral("S3 "), QString(), QStringLiteral("S2"),
                              QStringLiteral("PK1"), QStringLiteral("S9")});
    dbConnection().setStatementWatcher({});
    EXPECT_EQ(statements, 2);
    EXPECT_EQ(kinds.type(QStringLiteral("S2 ")), u"3");
    EXPECT_EQ(kinds.type(QStringLiteral("S9")), QString()) << "an unknown service";
    EXPECT_EQ(kinds.type(QStringLiteral("PK1")), QString()) << "a package that is no service";
    for (const auto& [code, package] : {std::pair{"S3", true}, {" PK1", true}, {"S2", false}, {"S9", false}})
        EXPECT_EQ(kinds.isPackage(QString::fromLatin1(code)), package) << code;
    // Both for a bill's save, with the services' rows as the rate rule reads them: one statement.
    statements = 0;
    dbConnection().setStatementWatcher([&statements](const SqlFragment&) { ++statements; });
    const BillServiceRules both({QStringLiteral(" S1"), QStringLiteral("S2"), QString(), QStringLiteral("S3 "),
                                 QStringLiteral("S1"), QStringLiteral("S4"), QStringLiteral("S5"), QStringLiteral("S9"),
                                 QStringLiteral("PK1")});
    dbConnection().setStatementWatcher({});
    EXPECT_EQ(statements, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(both.consultants.flag(QString::fromLatin1(c.service), c.kind), QString::fromLatin1(c.flag));
    }
    EXPECT_EQ(both.consultants.flag(QStringLiteral("PK1"), 0), QString()) << "a package that is no service";
    EXPECT_EQ(both.kinds.type(QStringLiteral("S2 ")), u"3");
    EXPECT_EQ(both.kinds.type(QStringLiteral("PK1")), QString());
    for (const auto& [code, package] : {std::pair{"S3", true}, {" PK1", true}, {"S2", false}, {"S9", false}})
        EXPECT_EQ(both.kinds.isPackage(QString::fromLatin1(code)), package) << code;
    QStringList masters;
    // The rows come in no promised order, so they are sorted before the comparison. S1 was asked
    // for twice and appears once; S9 and PK1 have no service row and do not appear.
    for (const ServiceMasterRow& row : both.masters)
        masters.append(row.code.trimmed() + u':' + row.type.trimmed());
    masters.sort();
    EXPECT_EQ(masters.join(u' '), u"S1: S2:3 S3: S4: S5:") << "the services' rows, no package's";
    EXPECT_FALSE(isCodeUnused(QStringLiteral("R1"))) << "used as a room";
    // A blank code is not reported as free, so a caller cannot go on to create a record under it.
    EXPECT_FALSE(isCodeUnused(QStringLiteral(" ")));
    EXPECT_TRUE(isCodeUnused(QStringLiteral("NEW1")));

    // The two options get opposite marks, so an answer taken from the wrong row would show.
    run("insert into BILLSETVELA (chkcode, chkYN) values (2, 'Y'), (1, 'N')");
    EXPECT_TRUE(isBillOptionOn(bill_option::HidePatientId));
    EXPECT_FALSE(isBillOptionOn(bill_option::HideRegistrationNumber));
}

// formatAge works on text alone, so this needs no database fixture.
TEST(ServiceRules, AgesArePrintedInYearsMonthsOrDays)
{
    // The larger the age, the fewer parts are printed: 45 years stands alone, 2 years brings its
    // months, 8 months stands alone and 3 months brings its days. Parts that are zero, empty or
    // negative are left out. The blank at the end belongs to the result.
    struct Case {
        const char* years;
        const char* months;
        const char* days;
        const char* text;
    } cases[] = {
        {"45", "3", "2", "45 Yrs "},   {"045", "", "", "045 Yrs "}, {"2", "5", "9", "2 Yrs 5 mon "},
        {"2", "0", "9", "2 Yrs "},     {"0", "8", "10", "8 mon "},  {"0", "3", "10", "3 mon 10 days "},
        {"", "0", "10", "10 days "},   {"0", "0", "0", ""},         {"-1", "07", "", "7 mon "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatAge(QString::fromLatin1(c.years), QString::fromLatin1(c.months), QString::fromLatin1(c.days)),
                  QString::fromLatin1(c.text))
            << c.years << "/" << c.months << "/" << c.days;
}

}  // namespace
}  // namespace vitalora::test
