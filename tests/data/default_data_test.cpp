// The default rows and the main settings catalogue of a new database, and the stored form of user
// passwords, on the test's engine.

#include "support/child_process.h"
#include "support/test_database.h"

#include "data/conversions.h"
#include "data/default_data.h"
#include "data/error.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"

#include <QSet>

namespace vitalora::test {
namespace {

// Runs insertDefaultData and defineSettings on the test's database, then reads the tables back and
// compares them with rows written out here or taken from the settings catalogue. The fixture's
// tests need those tables to start without default rows: the counts after a refused run and after
// two runs at once rest on it. Single fields are read through value() and row counts through
// count(), while a Recordset serves where several fields or rows are compared. The catalogue's
// record format and the password functions are checked by plain TEST cases without the database
// fixture.
class DefaultDataTest : public DbTest {
protected:
    QString value(const QString& sql, const QVariantList& params = {})
    {
        const Recordset rs = openRecordset(SqlFragment(sql, params));
        return rs.eof() ? QStringLiteral("<none>") : nullToText(rs.value(0));
    }
    // With an empty condition the whole table is counted and params is ignored.
    int count(const QString& table, const QString& condition = {}, const QVariantList& params = {})
    {
        return static_cast<int>(countRows(QStringLiteral("*"), table,
                                          condition.isEmpty() ? SqlFragment() : SqlFragment(condition, params)));
    }
};

TEST_F(DefaultDataTest, NewDatabaseGetsEverySeriesCodeRowPageSetUpAndBothUsers)
{
    insertDefaultData(QStringLiteral("Secret1"));

    // Name and first value of each series, 18 in all; the later tests repeat that 18 as a literal,
    // so a series added here changes them too.
    const QList<QPair<const char*, const char*>> series{
        {"OPD", "OP00001"}, {"IPD", "IP00001"}, {"GEN", "GE00001"}, {"APT", "AP0001"},  {"PAT", "P00001"},
        {"RCP", "R000001"}, {"RFD", "RF00001"}, {"CRN", "CR0001"},  {"BKR", "BK0001"},  {"ACR", "AR00001"},
        {"PPN", "PPN0001"}, {"BIL", "B000001"}, {"OBL", "OB0000"},  {"TRI", "TR00000000"},
        {"LNO", "L00000001"}, {"UNA", "U000001"}, {"PAD", "PD00001"}, {"MSG", "M-0000000"}};
    // The total catches a row too many, which the loop below, asking by name, would not notice.
    EXPECT_EQ(count(QStringLiteral("COUNTER")), series.size());
    for (const auto& [name, first] : series)
        EXPECT_EQ(value(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = ?"), {QString::fromLatin1(name)}),
                  QString::fromLatin1(first))
            << name;

    // The codes stand in sorted order because the query sorts by code and the lists are compared
    // whole: a missing, extra or doubled code fails.
    const QList<QPair<const char*, QStringList>> codeTables{
        {"DTYPE", {"1", "2", "3", "4"}},
        {"PAYTYPE", {"B", "C", "D", "R"}},
        {"consutype", {"I", "U"}},
        {"SXMAS", {"F", "M"}},
        {"patstatus", {"ABSCOND", "EXPIRED", "LAMA"}},
        {"sourcemast", {"CASUAL", "OPD", "REFERRED", "WALKIN"}},
        {"prefixmas", {"Master", "Mr.", "Mrs.", "Ms."}},
        {"PAGESET", {"DS", "IB", "OB", "OPC", "OR"}}};
    for (const auto& [table, codes] : codeTables) {
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT code FROM %1 ORDER BY code").arg(table)));
        QStringList found;
        for (; !rs.eof(); rs.moveNext())
            found.append(nullToText(rs.value(0)));
        EXPECT_EQ(found, codes) << table;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT name FROM PAYTYPE WHERE code = 'R'")), QStringLiteral("Credit Card"));
    EXPECT_EQ(value(QStringLiteral("SELECT name FROM sourcemast WHERE code = 'CASUAL'")), QStringLiteral("CASUALITY"));

    const Recordset ib = openRecordset(
        SqlFragment(QStringLiteral("SELECT headerHT, footerHT, tmargin, bottommargin, lmargin, head FROM PAGESET WHERE code = 'IB'")));
    ASSERT_FALSE(ib.eof());
    EXPECT_DOUBLE_EQ(toNumber(ib.value(0)), 0.5);
    EXPECT_DOUBLE_EQ(toNumber(ib.value(1)), 0.3);
    // Columns 2 to 4 are tmargin, bottommargin and lmargin, which share one value.
    for (int i = 2; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(toNumber(ib.value(i)), 0.3) << i;
    // Null is tested on the raw field, since value() would already have turned it into text.
    EXPECT_TRUE(isNull(ib.value(5)));
    EXPECT_EQ(value(QStringLiteral("SELECT head FROM PAGESET WHERE code = 'OPC'")), QString());
    // Compared as a number, so the way an engine writes a zero as text does not matter.
    EXPECT_EQ(toNumber(value(QStringLiteral("SELECT headerHT FROM PAGESET WHERE code = 'OPC'"))), 0.0);

    for (const auto& [user, role] : {QPair<QString, QString>{QStringLiteral("ZEV"), QStringLiteral("MANAGER")},
                                     QPair<QString, QString>{QStringLiteral("USER"), QStringLiteral("USER")}}) {
        EXPECT_EQ(value(QStringLiteral("SELECT role FROM USERROLE WHERE username = ?"), {user}), role);
        const QString stored = value(QStringLiteral("SELECT lpass FROM USERROLE WHERE username = ?"), {user});
        EXPECT_TRUE(isPasswordHash(stored)) << user.toStdString();
        EXPECT_FALSE(stored.contains(QStringLiteral("Secret1"), Qt::CaseInsensitive));
        // The password was given as "Secret1" and is checked as "secret1": case must not count.
        EXPECT_TRUE(verifyPassword(QStringLiteral("secret1"), stored));
    }
}

// Changes the tables between two runs to show how each is treated: COUNTER and PAGESET get back
// single missing rows, while a code table is filled only when it is empty. Rows still present keep
// their changed values.
TEST_F(DefaultDataTest, LaterRunsAddOnlyWhatIsMissingAndChangeNothing)
{
    insertDefaultData(QStringLiteral("first"));
    // Moves the series on from its first value R000001; a second run that wrote first values again
    // would set it back.
    executeQuery(SqlFragment(QStringLiteral("UPDATE COUNTER SET VALUE = 'R000123' WHERE NAME = 'RCP'")));
    executeQuery(SqlFragment(QStringLiteral("DELETE FROM COUNTER WHERE NAME = 'PAD'")));
    executeQuery(SqlFragment(QStringLiteral("DELETE FROM PAGESET WHERE code = 'IB'")));
    executeQuery(SqlFragment(QStringLiteral("UPDATE PAGESET SET lmargin = 2 WHERE code = 'OPC'")));
    // Leaves the one row 'C', so the table is reduced but not empty.
    executeQuery(SqlFragment(QStringLiteral("DELETE FROM PAYTYPE WHERE code <> 'C'")));
    // Read before the second run, so that a password written anew shows as a different stored
    // text.
    const QString zevPassword = value(QStringLiteral("SELECT lpass FROM USERROLE WHERE username = 'ZEV'"));

    // A later start passes no first password: the users are there already.
    insertDefaultData(QString());

    EXPECT_EQ(value(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = 'RCP'")), QStringLiteral("R000123"));
    EXPECT_EQ(value(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = 'PAD'")), QStringLiteral("PD00001"));
    // The deleted 'PAD' left 17 rows; the second run brings back that one and doubles none.
    EXPECT_EQ(count(QStringLiteral("COUNTER")), 18);
    EXPECT_EQ(toNumber(value(QStringLiteral("SELECT headerHT FROM PAGESET WHERE code = 'IB'"))), 0.5);
    EXPECT_EQ(toNumber(value(QStringLiteral("SELECT lmargin FROM PAGESET WHERE code = 'OPC'"))), 2.0);
    EXPECT_EQ(count(QStringLiteral("PAGESET")), 5);
    // A code table that has rows is the site's own: it is not filled up again.
    EXPECT_EQ(count(QStringLiteral("PAYTYPE")), 1);
    EXPECT_EQ(count(QStringLiteral("USERROLE")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT lpass FROM USERROLE WHERE username = 'ZEV'")), zevPassword);
}

TEST_F(DefaultDataTest, NoUserIsCreatedWithoutAFirstPassword)
{
    try {
        insertDefaultData(QString());
        // FAIL() returns from the test, so the counts below are reached only after
        // insertDefaultData has thrown an Error.
        FAIL() << "expected error 5";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InvalidProcedureCall);
    }
    // The whole run is undone, so the next start with a password fills everything.
    EXPECT_EQ(count(QStringLiteral("USERROLE")), 0);
    EXPECT_EQ(count(QStringLiteral("COUNTER")), 0);
}

// Runs in a process of its own on the parent's database. Child starts it by this name, so the
// strings in the test below must match it.
VITALORA_CHILD(insertDefaults)
{
    openParentTestDatabase();
    insertDefaultData(QStringLiteral("pw"));
    return 0;
}

TEST_F(DefaultDataTest, TwoWorkstationsStartingAtOnceInsertTheRowsOnce)
{
    Child first(QStringLiteral("insertDefaults"));
    // Both children are started before either is waited for; waiting for the first here would make
    // the runs follow one another.
    Child second(QStringLiteral("insertDefaults"));
    const ChildResult a = first.wait();
    const ChildResult b = second.wait();
    EXPECT_EQ(a.exitCode, 0) << a.output.constData();
    EXPECT_EQ(b.exitCode, 0) << b.output.constData();
    // Rows inserted by both runs would give 36 here, or make one child fail where a key forbids
    // the duplicate.
    EXPECT_EQ(count(QStringLiteral("COUNTER")), 18);
    EXPECT_EQ(count(QStringLiteral("USERROLE")), 2);
    EXPECT_EQ(count(QStringLiteral("DTYPE")), 4);
}

// Each record is one text of five fields parted by a backquote: code, descr, value, type and pos,
// in the order the seeding test below compares them with SYSTUN.
TEST(SettingsCatalogue, RecordsFitTheSettingsTable)
{
    QSet<QString> codes;
    for (const QString& record : mainSettingsCatalogue()) {
        const QStringList fields = record.split(u'`');
        // An assertion rather than an expectation, because the lines below index fields up to 4
        // and must not run on a shorter record.
        ASSERT_EQ(fields.size(), 5) << record.toStdString();
        // Codes are compared in upper case, so two that differ only in case count as the same
        // setting.
        EXPECT_FALSE(codes.contains(fields[0].toUpper())) << "twice: " << record.toStdString();
        codes.insert(fields[0].toUpper());
        // Lengths are checked on the records themselves, since SQLite does not enforce a declared
        // text length and would store a longer value without an error.
        EXPECT_LE(fields[0].size(), 12) << record.toStdString();
        EXPECT_LE(fields[1].size(), 50) << record.toStdString();
        EXPECT_LE(fields[2].size(), 100) << record.toStdString();
        EXPECT_TRUE(fields[3] == u"C" || fields[3] == u"N") << record.toStdString();
        bool isNumber = false;
        // Only the flag matters: toInt answers 0 for text that is no number, which could not be
        // told from a real position 0.
        fields[4].toInt(&isNumber);
        EXPECT_TRUE(isNumber) << record.toStdString();
    }
}

TEST_F(DefaultDataTest, DefineSettingsSeedsEveryCodeWithItsDefaultAndKeepsChangedValues)
{
    // The row is there before the seeding, with its code in upper case while the catalogue writes
    // "syrndoff". defineSettings must see the two as one code.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type, pos) VALUES (?, ?, ?, 'C', 0)"),
                             {QStringLiteral("SYRNDOFF"), QStringLiteral("changed here"), QStringLiteral("Y")}));

    defineSettings();

    // Had the upper-case row not been recognised, the table would hold one row more than the
    // catalogue.
    EXPECT_EQ(count(QStringLiteral("SYSTUN")), mainSettingsCatalogue().size());
    for (const QString& record : mainSettingsCatalogue()) {
        const QStringList fields = record.split(u'`');
        // This row keeps the values inserted above instead of the catalogue's, so it is checked
        // separately after the loop.
        if (fields[0] == u"syrndoff")
            continue;
        const Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("SELECT descr, value, type, pos FROM SYSTUN WHERE code = ?"), {fields[0]}));
        ASSERT_FALSE(rs.eof()) << fields[0].toStdString();
        EXPECT_EQ(nullToText(rs.value(0)), fields[1]) << fields[0].toStdString();
        EXPECT_EQ(nullToText(rs.value(1)), fields[2]) << fields[0].toStdString();
        EXPECT_EQ(nullToText(rs.value(2)), fields[3]) << fields[0].toStdString();
        EXPECT_EQ(toNumber(rs.value(3)), fields[4].toDouble()) << fields[0].toStdString();
    }
    // Asked for in lower case, the row inserted in upper case must still be found.
    EXPECT_EQ(value(QStringLiteral("SELECT value FROM SYSTUN WHERE code = 'syrndoff'")), QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("SELECT descr FROM SYSTUN WHERE code = 'syrndoff'")), QStringLiteral("changed here"));

    // A few values the printers rely on, kept exactly (blanks included).
    EXPECT_EQ(value(QStringLiteral("SELECT value FROM SYSTUN WHERE code = 'sybillh7'")), QStringLiteral(" "));
    // The leading blank belongs to the text; trimming the catalogue's fields would fail here.
    EXPECT_EQ(value(QStringLiteral("SELECT descr FROM SYSTUN WHERE code = 'sytop'")), QStringLiteral(" Top margin"));
    EXPECT_EQ(value(QStringLiteral("SELECT value FROM SYSTUN WHERE code = 'syhead2'")), QStringLiteral("."));
    // The login of the separate accounts database is the site's own.
    EXPECT_EQ(value(QStringLiteral("SELECT value FROM SYSTUN WHERE code = 'sypwdtarget'")), QString());
}

TEST(PasswordHash, StoredFormAndPasswordsHeldAsTyped)
{
    // Each hash or check costs the full key derivation: the cases are few on purpose.
    const QString stored = hashPassword(QStringLiteral("open Sesame"));
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_LE(stored.size(), 255);
    EXPECT_TRUE(verifyPassword(QStringLiteral("OPEN SESAME"), stored));
    EXPECT_TRUE(verifyPassword(QStringLiteral("open sesame"), stored));
    // Case is ignored but blanks are not: one trailing blank makes it another password.
    EXPECT_FALSE(verifyPassword(QStringLiteral("open sesame "), stored));

    // A value not in the hashed form is a password held as typed, compared in upper case.
    EXPECT_FALSE(isPasswordHash(QStringLiteral("zev123")));
    EXPECT_TRUE(verifyPassword(QStringLiteral("ZEV123"), QStringLiteral("zev123")));
    // The whole text must match; the first five of six characters are not enough.
    EXPECT_FALSE(verifyPassword(QStringLiteral("zev12"), QStringLiteral("zev123")));
}

}  // namespace
}  // namespace vitalora::test
