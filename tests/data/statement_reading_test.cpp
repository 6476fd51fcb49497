// Statements read as their engine reads them for the records: each way a statement names a
// password (the word PASSWORD, a secret column, an INSERT without its column list, a password
// setting beside SYSTUN, a connection string's password, in a literal or a bound value) masks every
// literal in its shape, comments and continued texts and each engine's quoting read as the engine
// reads them; any other statement stays as typed; the engine's words about such a statement lose
// the literals they repeat.

#include "support/test_database.h"

#include "data/statement_reading.h"

namespace vitalora::test {
namespace {

class StatementReadingTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        registerForTests();   // the schema registry's secret columns
        keepRegistries();
    }
};

TEST_F(StatementReadingTest, AStatementThatNamesAPasswordIsRecordedWithEveryLiteralMaskedInItsShape)
{
    struct Case {
        const char* statement;
        DbKind engine;
        const char* recorded;   // null: as typed
        QVariantList values = {};
    };
    const Case cases[] = {
        {"alter user x password /* c */ 'p4ss'", DbKind::Postgres, "alter user x password /* c */ '***'"},
        {"alter user x password 'p4'\n   'ss' valid until 'infinity'", DbKind::Postgres,
         "alter user x password '***'\n   '***' valid until '***'"},
        {"alter role x password E'p4\\'s''s' login", DbKind::Postgres, "alter role x password E'***' login"},
        {"alter role x password U&'p4ss'", DbKind::Postgres, "alter role x password U&'***'"},
        {"alter role x password $q$p4'ss$q$", DbKind::Postgres, "alter role x password $q$***$q$"},
        {"alter role x password 'p4ss", DbKind::Postgres, "alter role x password '***'"},
        {"update USERROLE set lpass = 'p4ss' where username = 'ZEV'", DbKind::Sqlite,
         "update USERROLE set lpass = '***' where username = '***'"},
        {"update u set u.\"LPASS\" = 'p4ss'", DbKind::Postgres, "update u set u.\"LPASS\" = '***'"},
        {"update CONSMAST set passwd = 'p4ss'", DbKind::Postgres, "update CONSMAST set passwd = '***'"},
        {"insert into USERROLE values ('X', 'USER', 'p4ss')", DbKind::Postgres,
         "insert into USERROLE values ('***', '***', '***')"},
        {"insert into public.userrole as u select 'X', 'USER', 'p4ss'", DbKind::Postgres,
         "insert into public.userrole as u select '***', '***', '***'"},
        {"update USERROLE set lpass = \"p4ss\"", DbKind::Sqlite, "update USERROLE set lpass = \"***\""},
        {"update SYSTUN set value = 'p4ss' where code = 'sypwdtarget'", DbKind::Sqlite,
         "update SYSTUN set value = '***' where code = '***'"},
        {"update SYSTUN set value = ? where code = ?", DbKind::Postgres, nullptr, {QStringLiteral("p4ss"), QStringLiteral("sypwdsmtp")}},
        {"select dblink_connect('host=h password=p4ss')", DbKind::Postgres, "select dblink_connect('***')"},
        // Written in other characters than it stands for: an escape, a letter that folds to another.
        {"select dblink_connect(E'host=h p\\wd=p4ss')", DbKind::Postgres, "select dblink_connect(E'***')"},
        {"alter user x pa\u017f\u017fword 'p4ss'", DbKind::Postgres, "alter user x pa\u017f\u017fword '***'"},
        {"insert into KESLINK values ('LAB', 'p4ss')", DbKind::Sqlite, "insert into KESLINK values ('***', '***')"},
        // Nothing names a password: as typed.
        {"update DMAST set name = 'Imaging' where code = 'RAD'", DbKind::Sqlite, nullptr},
        {"insert into USERROLE (username, role) values ('X', 'USER')", DbKind::Postgres, nullptr},
        {"update SYSTUN set value = 'Y' where code = 'syenablelog'", DbKind::Postgres, nullptr},
        {"update DMAST set name = 'password' -- lpass\n where code = 'RAD' /* password */", DbKind::Postgres, nullptr},
        {"update DMAST set name = 'x' where code = 'RAD' -- pwd=p4ss", DbKind::Sqlite, nullptr},
    };
    for (const Case& c : cases) {
        const StatementReading reading(QString::fromUtf8(c.statement), c.engine, c.values);
        const bool masked = c.recorded || !c.values.isEmpty();
        EXPECT_EQ(reading.namesPassword(), masked) << c.statement;
        EXPECT_EQ(reading.recorded().toStdString(), std::string(c.recorded ? c.recorded : c.statement)) << c.statement;
    }
    // The engine's own quoting: a double-quoted name is a name on PostgreSQL, and so kept.
    EXPECT_EQ(StatementReading(QStringLiteral("update USERROLE set lpass = \"x\" where role = 'USER'"), DbKind::Postgres)
                  .recorded(),
              QStringLiteral("update USERROLE set lpass = \"x\" where role = '***'"));
}

TEST_F(StatementReadingTest, TheEnginesWordsLoseTheLiteralsOfAStatementThatNamesAPasswordAndNoOtherWord)
{
    const StatementReading password(QStringLiteral("insert into USERROLE values ('X', 'USER', 'p4''ss', 'a' \n 'b')"),
                                    DbKind::Postgres);
    EXPECT_EQ(password.recordedWords(QStringLiteral("refused p4'ss: new row for USERROLE (X, USER, p4''ss, ab) Xray")),
              QStringLiteral("refused ***: new row for USERROLE (***, ***, ***, ***) Xray"));
    const StatementReading plain(QStringLiteral("insert into DMAST (code) values ('X')"), DbKind::Postgres);
    EXPECT_EQ(plain.recordedWords(QStringLiteral("Key (code)=(X) already exists")),
              QStringLiteral("Key (code)=(X) already exists"));
}

}  // namespace
}  // namespace vitalora::test
