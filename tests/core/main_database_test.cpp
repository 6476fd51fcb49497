// Opening the main database from the connection file, on the test's engine.

#include "support/test_database.h"

#include "core/connection_file.h"
#include "core/main_database.h"
#include "data/app_state.h"
#include "data/connection_string.h"

#include <QDir>
#include <QFile>

namespace vitalora::test {
namespace {

// Writes connection files of several kinds and checks what openMainDatabase makes of them: an open
// connection with app() filled in, or a refusal with a message that names the cause. The set-up
// keeps the test database's connection string and type and then clears them in app(), so values
// found there later were put there by the code under test. The tests run on PostgreSQL or on a
// file database, and where the two fail or log in differently they branch on testingOnPostgres().
class MainDatabaseTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Copied before the clearing below; the members are the only way back to the test
        // database.
        connectString_ = app().connectString;
        type_ = app().databaseType;
        app().databaseType.clear();
        app().connectString.clear();
    }

    // The test's own database, its password (if any) kept as the installation's DbPassword.
    void writeFileForTestDatabase()
    {
        ConnectionString cs = ConnectionString::parse(connectString_);
        ConnectionFile file;
        // Read before the next line removes it from the string. The file then carries the password
        // only in its DbPassword part, and opening has to put it back.
        file.dbPassword = cs.value({"Password"});
        cs.remove(QStringLiteral("Password"));
        file.connectionString = cs.toString();
        // Written in lower case, while the test expects app().databaseType to equal type_ again.
        // The spelling in the file must therefore not matter.
        file.databaseType = type_.toLower();
        writeConnectionFile(connectionFileLine(file));
    }

    QString connectString_;
    QString type_;
};

TEST_F(MainDatabaseTest, OpensTheDatabaseOfTheFileWithTheInstallationsPassword)
{
    writeFileForTestDatabase();
    // Closed so that an open connection afterwards can only come from openMainDatabase.
    dbConnection().close();

    ASSERT_TRUE(openMainDatabase());
    EXPECT_TRUE(dbConnection().isOpen());
    EXPECT_EQ(app().databaseType, type_);
    // Finding this table shows that the prepared database was opened and not a new, empty one.
    EXPECT_TRUE(dbConnection().tableExists(QStringLiteral("USERROLE")));
    // The login as it was appended; on PostgreSQL the file names its user, so only the password.
    const ConnectionString opened = ConnectionString::parse(app().connectString);
    // The test's own string calls the password "Password"; the opened one carries it as "pwd", the
    // name under which it was appended.
    EXPECT_EQ(opened.value({"pwd"}), ConnectionString::parse(connectString_).value({"Password"}));
    if (!testingOnPostgres()) {
        EXPECT_EQ(opened.value({"uid"}), QStringLiteral("vitalora"));
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(MainDatabaseTest, AnUnusableFileIsNamedWithItsCauseAndKept)
{
    // A file that is no database, for the second case.
    const QString notes = QDir(home()).filePath(QStringLiteral("notes.db"));
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists, so it passes the check for a missing file and fails only when the engine
    // tries to read it.
    f.write(QByteArray(4096, 'x'));
    f.close();

    const QString missing = QDir(home()).filePath(QStringLiteral("moved/vitalora.db"));
    struct Case {
        QString line;
        QString cause;
    };
    // One line for each stage that can fail: the file is missing, it exists but is no database,
    // the text is of no known kind, and the connection part is empty. In "||SQLITE||" nothing
    // stands before the first "||", hence "holds no connection" although a type is given.
    const Case cases[] = {
        {QStringLiteral("Database=%1;||SQLITE||").arg(missing),
         QStringLiteral("The database file %1 does not exist.").arg(missing)},
        {QStringLiteral("Database=%1;||SQLITE||").arg(notes), QStringLiteral("The database could not be opened: ")},
        {QStringLiteral("Provider=\x01\x02 garbage 12345"), QStringLiteral("is not one this program knows")},
        {QStringLiteral("||SQLITE||"), QStringLiteral("holds no connection")},
    };
    for (const Case& c : cases) {
        writeConnectionFile(c.line);
        const QString file = QDir::toNativeSeparators(connectionFilePath());
        // The expected text stops at the file's path, which is the same for every case. The cause
        // that follows is checked separately below.
        ui().expectMessage(QStringLiteral("Vitalora cannot open the database of the connection file ") + file);
        EXPECT_FALSE(openMainDatabase()) << c.line.toStdString();
        ASSERT_FALSE(ui().messages().isEmpty());
        EXPECT_TRUE(ui().messages().last().contains(c.cause)) << ui().messages().last().toStdString();
        QFile kept(connectionFilePath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Trimmed because only the content matters here, not a line end added by the writing.
        EXPECT_EQ(QString::fromUtf8(kept.readAll()).trimmed(), c.line) << "the file is kept";
    }
    // SQLite by default creates a database that is not there. A mistyped or moved path would then
    // start the program on empty data, so the file must be checked before opening.
    EXPECT_FALSE(QFile::exists(missing)) << "never created by the start";
}

TEST_F(MainDatabaseTest, AConnectionThatFailsIsSaidWithoutShowingThePassword)
{
    const QString secret = QStringLiteral("Very$ecret");
    // The secret takes a different way for each engine: on PostgreSQL it is the DbPassword part
    // and the server refuses it, otherwise it stands as pwd inside the connection part and the
    // file itself is unusable. Neither place may show up in a message.
    if (testingOnPostgres()) {
        ConnectionString cs = ConnectionString::parse(connectString_);
        cs.remove(QStringLiteral("Password"));
        writeConnectionFile(cs.toString() + QStringLiteral("||POSTGRES||DbPassword=") + secret + QLatin1Char(';'));
    } else {
        // A file that is no database.
        const QString path = QDir(home()).filePath(QStringLiteral("notes.db"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        writeConnectionFile(QStringLiteral("Database=%1;pwd=%2;||SQLITE||").arg(path, secret));
    }
    ui().expectMessage(QStringLiteral("Vitalora cannot open the database of the connection file "));
    EXPECT_FALSE(openMainDatabase());
    // Looks through all messages, not just the last, since any of them could quote the connection
    // string.
    for (const QString& shown : ui().messages())
        EXPECT_FALSE(shown.contains(secret)) << shown.toStdString();
}

TEST_F(MainDatabaseTest, DataSourceNames)
{
    // A user of blanks counts as none, and then the password is left out as well: the result is
    // just "DSN=lab".
    EXPECT_EQ(dsnConnectString(QStringLiteral("lab"), QStringLiteral("   "), QStringLiteral("pw")), QStringLiteral("DSN=lab"));
    EXPECT_EQ(dsnConnectString(QStringLiteral("lab"), QStringLiteral("u"), QStringLiteral("pw")),
              QStringLiteral("DSN=lab;UID=u;PWD=pw"));

    // No such data source here: False, no message, and the main connection's name is not taken.
    Connection other;
    EXPECT_FALSE(openDsnConnection(QStringLiteral("no-such-dsn"), &other, QStringLiteral("u"), QStringLiteral("p")));
    // The string is recorded even though opening failed, and it holds neither the user nor the
    // password passed in.
    EXPECT_EQ(app().connectString, QStringLiteral("DSN=no-such-dsn"));
    EXPECT_TRUE(app().mainDsn.isEmpty());
    EXPECT_TRUE(ui().messages().isEmpty());
}

}  // namespace
}  // namespace vitalora::test
