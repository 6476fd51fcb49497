// The code renames: a service code through SERVICE, its master by department type and every table
// that refers to it; a department code through DMAST, the item masters' departments and the tables
// keyed by department; an item without a department; a failure part-way leaving every table as it
// was.

#include "core/refusing_trigger.h"

#include "admin/code_changes.h"
#include "data/error.h"
#include "data/queries.h"

namespace vitalora::test {
namespace {

// Checks that renaming a service or department code rewrites each listed column and leaves other
// codes alone, comparing row counts taken before and after the call. The lists of table and column
// pairs below drive this: counts() turns a list into one number per pair, in list order, so two
// results can be compared directly. SetUp() gives the tests one department, RAD, with two items,
// XRAY and ECG, used in the same tables; XRAY is renamed while ECG shows whether unrelated rows
// moved. The failure cases make one table refuse the new code and then expect the old counts back.
struct Place {
    const char* table;
    const char* column;
};

// Every column that holds a service code, as the rename rewrites them.
const Place kServicePlaces[] = {
    {"SERVICE", "code"},    {"GSMAST", "code"},     {"BILLTR", "icode"},        {"BILLTR", "power"},
    {"BILLTR", "packcode"}, {"PANELTR", "icode"},   {"ROOMTR", "icode"},        {"ROOMTR", "rcode"},
    {"SRTWISE", "icode"},   {"OPDTYPE", "FCHCODE"}, {"OPDTYPE", "RECHCODE"},    {"OPDTYPE", "REFCODE"},
    {"CONSSERV", "scode"},  {"CONSSERV", "ccode"},  {"PANELSERVRATE", "icode"}, {"MAPLAB", "acode"},
    {"refbyCONSSERV", "scode"}, {"refbyCONSSERV", "ccode"}, {"DPTCONSCUT", "Ccode"}, {"refbyDPTCONSCUT", "Ccode"},
    {"dptcutroomwise", "ccode"}, {"refBycutroomwise", "ccode"}, {"REFBYCUT", "icode"}, {"REFBYCUT", "ccode"},
    {"REFBYCUTGROUP", "ccode"},
};

// The department tables call the code by different column names: code in DMAST, grp in the
// masters, dcode in most of the cut tables. STOREGROUPS is left out because only some of its rows
// follow a department rename, so a plain count would not fit; the department test looks at its
// rows one by one.
const Place kDepartmentPlaces[] = {
    {"DMAST", "code"},   {"SERVICE", "grp"},  {"GSMAST", "grp"},   {"CONSMAST", "grp"},     {"ROOMMAST", "grp"},
    {"MEDIMAST", "grp"}, {"PACKMAST", "grp"}, {"PACKTR", "dcode"}, {"DPTCONSCUT", "dcode"}, {"DPTRTYPEPERC", "dcode"},
    {"refbyDPTCONSCUT", "dcode"}, {"dptcutroomwise", "dcode"}, {"refBycutroomwise", "dcode"}, {"REFBYCUTGROUP", "grp"},
};

class CodeChangesTest : public DbTest {
protected:
    static void run(const QString& sql, const QVariantList& values = {}) { executeQuery(SqlFragment(sql, values)); }
    // Table and column names cannot be bound as parameters, so they are spliced into the SQL from
    // the constant lists; only the code goes through the placeholder.
    static int count(const Place& place, const QString& code)
    {
        return int(countRows(QStringLiteral("*"), QString::fromLatin1(place.table),
                             SqlFragment(QString::fromLatin1(place.column) + QStringLiteral(" = ?"), {code})));
    }
    // The type given here decides which master table a later service rename is expected to touch,
    // so it must agree with the master passed to item().
    static void department(const QString& code, const QString& type)
    {
        run(QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES (?, ?, 'Y', ?)"),
            {code, QStringLiteral("Dept ") + code, type});
    }
    // Writes the pair of rows a rename has to keep in step: the SERVICE row and the row of the
    // same code in the given master. ROOMMAST has its own branch because its row also gets an
    // rtype.
    static void item(const QString& code, const QString& grp, const QString& type, const QString& master)
    {
        run(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES (?, 'Item', ?, ?)"), {code, grp, type});
        if (master == u"ROOMMAST")
            run(QStringLiteral("INSERT INTO ROOMMAST (code, name, grp, rtype) VALUES (?, 'Room', ?, 'GEN')"),
                {code, grp});
        else
            run(QStringLiteral("INSERT INTO %1 (code, name, grp) VALUES (?, 'Item', ?)").arg(master), {code, grp});
    }
    // The general service XRAY on two bills, as a package, a panel rate, a room service (on both
    // sides), a room-type rate, an OPD visit charge, every consultant cut and a lab mapping; another
    // item, ECG, beside it everywhere.
    static void useEverywhere(const QString& code)
    {
        // Two patients give two BILLTR rows per item, so icode, power and packcode each count 2
        // and a rename that stopped after one row would show. The first three letters of the code
        // keep the items' sno values apart, XRA and ECG.
        for (const QString& patno : {QStringLiteral("I0001"), QStringLiteral("I0002")})
            run(QStringLiteral(
                    "INSERT INTO BILLTR (Patno, sno, icode, power, packcode, qty) VALUES (?, ?, ?, ?, ?, 1)"),
                {patno, code.left(3), code, code, code});
        run(QStringLiteral("INSERT INTO PANELTR (pcode, icode) VALUES ('PN1', ?)"), {code});
        // One row holds the code as rcode and the other as icode, so both columns are exercised
        // separately. The fixed 'ECG' adds to that item's own count: after both calls ECG stands
        // in icode three times and in rcode once, while XRAY stands once in each.
        run(QStringLiteral("INSERT INTO ROOMTR (rcode, icode, rate) VALUES (?, 'ECG', 10), ('R101', ?, 20)"),
            {code, code});
        run(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES (?, 'GEN', 100)"), {code});
        run(QStringLiteral("INSERT INTO OPDTYPE (code, FCHCODE, RECHCODE, REFCODE) VALUES (?, ?, ?, ?)"),
            {code.left(1), code, code, code});
        // The item as consultant and as service in every cut table.
        run(QStringLiteral("INSERT INTO CONSSERV (ccode, scode) VALUES (?, ?)"), {code, code});
        run(QStringLiteral("INSERT INTO refbyCONSSERV (ccode, scode) VALUES (?, ?)"), {code, code});
        // The RAD in these cut rows also counts for the department test: with the C1 row added
        // there, DPTCONSCUT holds RAD three times.
        for (const char* table : {"DPTCONSCUT", "refbyDPTCONSCUT"})
            run(QStringLiteral("INSERT INTO %1 (Ccode, dcode) VALUES (?, 'RAD')").arg(QString::fromLatin1(table)),
                {code});
        for (const char* table : {"dptcutroomwise", "refBycutroomwise"})
            run(QStringLiteral("INSERT INTO %1 (dcode, ccode, rtype, perc) VALUES ('RAD', ?, 'GEN', 5)")
                    .arg(QString::fromLatin1(table)),
                {code});
        run(QStringLiteral("INSERT INTO REFBYCUT (ccode, icode) VALUES (?, ?)"), {code, code});
        run(QStringLiteral("INSERT INTO REFBYCUTGROUP (ccode, grp) VALUES (?, 'RAD')"), {code});
        run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode) VALUES ('PN1', ?)"), {code});
        run(QStringLiteral("INSERT INTO MAPLAB (acode, lcode) VALUES (?, 'L1')"), {code});
    }
    void SetUp() override
    {
        // The base set-up has to come first, as the statements after it already need the database.
        DbTest::SetUp();
        department(QStringLiteral("RAD"), QStringLiteral("1"));
        item(QStringLiteral("XRAY"), QStringLiteral("RAD"), QStringLiteral("1"), QStringLiteral("GSMAST"));
        item(QStringLiteral("ECG"), QStringLiteral("RAD"), QStringLiteral("1"), QStringLiteral("GSMAST"));
        useEverywhere(QStringLiteral("XRAY"));
        useEverywhere(QStringLiteral("ECG"));
    }
    // The number of rows holding the code in each place.
    static QList<int> counts(const auto& places, const QString& code)
    {
        QList<int> all;
        for (const Place& place : places)
            all.append(count(place, code));
        return all;
    }
};

TEST_F(CodeChangesTest, AServiceCodeIsRenamedInEveryTableThatHoldsIt)
{
    const QList<int> before = counts(kServicePlaces, QStringLiteral("XRAY"));
    // ECG's counts are taken before the rename too, since they differ from XRAY's and cannot be
    // checked against the same list.
    const QList<int> others = counts(kServicePlaces, QStringLiteral("ECG"));
    // The old code as typed in another case still finds the item.
    const SupportMoneyWrites::Suspended programOnly;   // the lines' codes go through the money door
    EXPECT_TRUE(changeServiceCode(QStringLiteral("xray"), QStringLiteral("XR01")));
    // The wait text repeats the old code as it was typed, in lower case, not as it is stored.
    EXPECT_EQ(ui().waitTexts(), QStringList{QStringLiteral("Changing code xray to XR01")});
    // The parentheses matter: they build a list with one zero for each place, where braces would
    // build a list of two numbers.
    EXPECT_EQ(counts(kServicePlaces, QStringLiteral("XRAY")), QList<int>(std::size(kServicePlaces), 0));
    EXPECT_EQ(counts(kServicePlaces, QStringLiteral("XR01")), before);
    EXPECT_EQ(counts(kServicePlaces, QStringLiteral("ECG")), others) << "the other item is untouched";
    // Guards the comparisons above: a place with no XRAY row to begin with would give 0 before and
    // 0 after, and pass without testing anything.
    for (int i = 0; i < before.size(); ++i)
        EXPECT_GT(before[i], 0) << kServicePlaces[i].table << "." << kServicePlaces[i].column;
}

TEST_F(CodeChangesTest, TheMasterRenamedIsTheOneOfTheDepartmentsType)
{
    struct Case {
        const char* type;
        const char* master;
    };
    // Type 1 with GSMAST is left to the test above, whose fixture uses it. For type 2 the loop
    // makes department D2 and item I2 in MEDIMAST, then renames the item to I2N.
    const Case cases[] = {{"2", "MEDIMAST"}, {"3", "CONSMAST"}, {"4", "ROOMMAST"}};
    for (const Case& c : cases) {
        const QString dept = QStringLiteral("D") + QString::fromLatin1(c.type);
        const QString code = QStringLiteral("I") + QString::fromLatin1(c.type);
        department(dept, QString::fromLatin1(c.type));
        item(code, dept, QString::fromLatin1(c.type), QString::fromLatin1(c.master));
        // A refused rename ends the test here, as the counts below would only repeat the failure;
        // the master's name in the output tells which case it was.
        ASSERT_TRUE(changeServiceCode(code, code + QStringLiteral("N"))) << c.master;
        EXPECT_EQ(count({c.master, "code"}, code + QStringLiteral("N")), 1) << c.master;
        EXPECT_EQ(count({c.master, "code"}, code), 0) << c.master;
        EXPECT_EQ(count({"SERVICE", "code"}, code + QStringLiteral("N")), 1) << c.master;
    }
}

TEST_F(CodeChangesTest, AnItemWithoutADepartmentIsSaidAndNothingIsRenamed)
{
    // NODEPT has no DMAST row, so there is no department type from which to choose a master.
    run(QStringLiteral("INSERT INTO SERVICE (code, name, grp) VALUES ('LOST', 'Lost', 'NODEPT')"));
    ui().expectMessage(QStringLiteral("sorry no details exist for this service LOST"));
    // This case is reported by a message and a false result, not by an exception as a refused row
    // is.
    EXPECT_FALSE(changeServiceCode(QStringLiteral("LOST"), QStringLiteral("FOUND")));
    EXPECT_EQ(count({"SERVICE", "code"}, QStringLiteral("LOST")), 1);
    EXPECT_EQ(count({"SERVICE", "code"}, QStringLiteral("FOUND")), 0);
}

TEST_F(CodeChangesTest, AServiceRenameThatFailsPartWayLeavesEveryTableAsItWas)
{
    const QList<int> before = counts(kServicePlaces, QStringLiteral("XRAY"));
    // Only the new code is refused, so the fixture's XRAY row stays valid and the failure comes
    // when the rename writes XR01, after other tables have been changed.
    refuseRowsWhere(QStringLiteral("MAPLAB"), QStringLiteral("acode"), QStringLiteral("XR01"));   // the last table
    ui().expectMessage(QStringLiteral("row refused"));
    EXPECT_THROW(changeServiceCode(QStringLiteral("XRAY"), QStringLiteral("XR01")), Error);
    // Both checks are needed: the old code must be back in full, and no row may be left with the
    // new one.
    EXPECT_EQ(counts(kServicePlaces, QStringLiteral("XRAY")), before);
    EXPECT_EQ(counts(kServicePlaces, QStringLiteral("XR01")), QList<int>(std::size(kServicePlaces), 0));
}

TEST_F(CodeChangesTest, ADepartmentCodeIsRenamedInEveryTableAndAFailureUndoesIt)
{
    // SetUp() fills DMAST, SERVICE, GSMAST and the cut tables with RAD; these rows add the
    // masters, the package and the room-type percentage that it leaves empty.
    run(QStringLiteral("INSERT INTO CONSMAST (code, grp) VALUES ('C1', 'RAD')"));
    run(QStringLiteral("INSERT INTO ROOMMAST (code, grp, rtype) VALUES ('R1', 'RAD', 'GEN')"));
    run(QStringLiteral("INSERT INTO MEDIMAST (code, grp) VALUES ('M1', 'RAD')"));
    run(QStringLiteral("INSERT INTO PACKMAST (code, grp) VALUES ('P1', 'RAD')"));
    run(QStringLiteral("INSERT INTO PACKTR (packcode, dcode) VALUES ('P1', 'RAD')"));
    run(QStringLiteral("INSERT INTO DPTCONSCUT (ccode, dcode) VALUES ('C1', 'RAD')"));
    run(QStringLiteral("INSERT INTO refbyDPTCONSCUT (ccode, dcode) VALUES ('C1', 'RAD')"));
    run(QStringLiteral("INSERT INTO dptcutroomwise (dcode, ccode, rtype, perc) VALUES ('RAD', 'C1', 'GEN', 5)"));
    run(QStringLiteral("INSERT INTO refBycutroomwise (dcode, ccode, rtype, perc) VALUES ('RAD', 'C1', 'GEN', 5)"));
    run(QStringLiteral("INSERT INTO REFBYCUTGROUP (ccode, grp, perc) VALUES ('C1', 'RAD', 3)"));
    run(QStringLiteral("INSERT INTO DPTRTYPEPERC (dcode, rtype, perc) VALUES ('RAD', 'GEN', 150)"));
    department(QStringLiteral("LAB"), QStringLiteral("1"));
    // A second department in the same table shows that the rename picks its rows by code.
    run(QStringLiteral("INSERT INTO DPTRTYPEPERC (dcode, rtype, perc) VALUES ('LAB', 'GEN', 120)"));
    // The surgery form's groups: a department group, and a service group holding a service coded alike.
    run(QStringLiteral("INSERT INTO STOREGROUPS (formname, code, codeval) VALUES ('frmsurgery', 'Surgery', 'RAD')"));
    run(QStringLiteral("INSERT INTO STOREGROUPS (formname, code, codeval) VALUES ('frmsurgery', 'OT Charges', 'RAD')"));
    const QList<int> before = counts(kDepartmentPlaces, QStringLiteral("RAD"));
    // Asserted before any rename, because an empty place would make the later comparisons pass
    // with 0 against 0.
    for (int i = 0; i < before.size(); ++i)
        ASSERT_GT(before[i], 0) << kDepartmentPlaces[i].table;

    // The refusal is tied to the code RAY, so it can stay in force while the later rename to IMG
    // goes through.
    refuseRowsWhere(QStringLiteral("DPTRTYPEPERC"), QStringLiteral("dcode"), QStringLiteral("RAY"));
    ui().expectMessage(QStringLiteral("row refused"));
    EXPECT_THROW(changeDeptCode(QStringLiteral("RAD"), QStringLiteral("RAY")), Error);
    EXPECT_EQ(counts(kDepartmentPlaces, QStringLiteral("RAD")), before);

    // The second rename starts from RAD again and expects the same counts, which works only if the
    // failed attempt left nothing changed.
    EXPECT_TRUE(changeDeptCode(QStringLiteral("RAD"), QStringLiteral("IMG")));
    EXPECT_EQ(counts(kDepartmentPlaces, QStringLiteral("IMG")), before);
    EXPECT_EQ(counts(kDepartmentPlaces, QStringLiteral("RAD")), QList<int>(std::size(kDepartmentPlaces), 0));
    EXPECT_EQ(count({"DPTRTYPEPERC", "dcode"}, QStringLiteral("LAB")), 1) << "the other department is untouched";
    // Both STOREGROUPS rows began with the codeval RAD, so only the group's own code tells them
    // apart: Surgery follows the department to IMG, OT Charges keeps RAD.
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("Surgery"), QStringLiteral("STOREGROUPS"), QStringLiteral("codeval")), u"IMG");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("OT Charges"), QStringLiteral("STOREGROUPS"), QStringLiteral("codeval")), u"RAD")
        << "a service group holds service codes";
}

}  // namespace
}  // namespace vitalora::test
