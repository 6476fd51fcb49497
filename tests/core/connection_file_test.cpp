// The connection file: reading its parts, writing it, the appended login, and the rules of the
// connection form that need no database; and the form's save over a file, on the test's database,
// keeping every item the form does not show.

#include "support/fixture.h"
#include "support/test_database.h"

#include "core/connection_file.h"
#include "core/connection_form.h"
#include "data/connection_string.h"
#include "data/error.h"
#include "data/password_hash.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Gives the tests a scratch file to work on: writeRaw puts chosen bytes in the home folder, and
// the functions under test find, parse or rewrite them there. Tests that need no file pass
// ConnectionFile and DatabaseChoice values straight to the functions and compare the resulting
// text.
class ConnectionFileTest : public VitaloraTest {
protected:
    // Goes round writeConnectionFile, so a test decides the letter case of the name and the line
    // end itself. The destructor of f closes the file, so the bytes are on disk when the helper
    // returns. A failed ASSERT_TRUE leaves only this helper; the calling test runs on.
    void writeRaw(const QString& name, const QByteArray& content)
    {
        QFile f(QDir(home()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(ConnectionFileTest, PartsOfTheFile)
{
    struct Case {
        const char* content;
        const char* connection;
        const char* type;
    };
    const Case cases[] = {
        // The form's own line: string, "||", type, "||", line end.
        {"Database=/d/v.db;||SQLITE||\n", "Database=/d/v.db;", "SQLITE"},
        // Blanks around the string stay; blanks around the type go and the type is upper-cased.
        {"  Driver= {x} ;DBQ=a.mdb;  ||  access  ||\r\n", "  Driver= {x} ;DBQ=a.mdb;  ", "ACCESS"},
        // No second separator: the rest of the text is the type; its line end does not stay in it.
        {"S||Postgres\r\n", "S", "POSTGRES"},
        // No separator at all: the whole text is both.
        {"Database=x.db;", "Database=x.db;", "DATABASE=X.DB;"},
        // Anything after the second separator that is not a password item is ignored.
        {"S||SQLITE||whatever||more", "S", "SQLITE"},
    };
    for (const Case& k : cases) {
        const ConnectionFile f = parseConnectionFile(QString::fromLatin1(k.content));
        EXPECT_EQ(f.connectionString, QString::fromLatin1(k.connection)) << k.content;
        EXPECT_EQ(f.databaseType, QString::fromLatin1(k.type)) << k.content;
        // No case carries a password item, so the password must stay empty, even where "whatever"
        // and "more" stand in the place of the items.
        EXPECT_TRUE(f.dbPassword.isEmpty()) << k.content;
    }
}

TEST_F(ConnectionFileTest, CharactersThatGrowInUpperCase)
{
    // "ß" becomes "SS": the type of a long line of it is twice as long, and the string stays as written.
    const QString sharp(100000, QChar(0xDF));
    struct Case {
        QString content;
        QString connection;
        QString type;
    };
    // In the first case one text serves as both parts: 100000 characters as the connection and
    // 200000 as the type. In the third the type alone is longer than the whole content, so the
    // result cannot be fitted into the length of the input; the "ß" of its connection must stay
    // single.
    const Case cases[] = {
        {sharp, sharp, QString(200000, u'S')},
        {sharp + "||straße||\n", sharp, "STRASSE"},
        {"Database=groß.db;||" + sharp, "Database=groß.db;", QString(200000, u'S')},
    };
    for (const Case& k : cases) {
        const ConnectionFile f = parseConnectionFile(k.content);
        // Only the first 20 characters label a failure; the full content would put 100000
        // characters in the log.
        EXPECT_EQ(f.connectionString, k.connection) << k.content.left(20).toStdString();
        EXPECT_EQ(f.databaseType, k.type) << k.content.left(20).toStdString();
    }
}

TEST_F(ConnectionFileTest, PasswordsTravelAfterTheSecondSeparatorWhateverTheyHold)
{
    ConnectionFile file;
    file.connectionString = QStringLiteral("Host=db;Port=5432;Database=vitalora;");
    file.databaseType = QStringLiteral("POSTGRES");
    // Each odd character here has a meaning in the line: ";" ends an item, "}" closes a braced
    // value, "||" separates the parts, and the blank at the end would be lost by trimming. The
    // value must come back whole, blank included.
    file.dbPassword = QStringLiteral("a;b}||c ");
    file.firstPassword = QStringLiteral("Zev1");
    file.sqlWindowUser = QStringLiteral("vitalora_window");
    file.sqlWindowPassword = QStringLiteral("w;i}n");
    const QString line = connectionFileLine(file);
    // Only the start of the line is fixed here. How the password items are written after it is
    // left to the writer, as long as the parser below gets the same values back.
    EXPECT_TRUE(line.startsWith(QStringLiteral("Host=db;Port=5432;Database=vitalora;||POSTGRES||"))) << line.toStdString();

    const ConnectionFile back = parseConnectionFile(line + QLatin1Char('\n'));
    EXPECT_EQ(back.connectionString, file.connectionString);
    EXPECT_EQ(back.databaseType, file.databaseType);
    EXPECT_EQ(back.dbPassword, file.dbPassword);
    EXPECT_EQ(back.firstPassword, file.firstPassword);
    EXPECT_EQ(back.sqlWindowUser, file.sqlWindowUser);
    EXPECT_EQ(back.sqlWindowPassword, file.sqlWindowPassword);
    EXPECT_FALSE(maskPasswords(line).contains(u"w;i}n")) << "the window's password is a password too";
}

TEST_F(ConnectionFileTest, TheFileIsFoundInAnyLetterCaseAndRewrittenForItsOwnerOnly)
{
    // Without a file the password is just empty, while reading the connection throws. Callers may
    // therefore ask for the password before a connection was ever saved.
    EXPECT_FALSE(connectionFileExists());
    EXPECT_EQ(dbPassword(), QString());
    EXPECT_THROW(readConnectionFile(), Error);

    writeRaw(QStringLiteral("Velaconn.TXT"), "Database=old.db;||SQLITE||DbPassword=one;\r\n");
    EXPECT_TRUE(connectionFileExists());
    EXPECT_EQ(readConnectionFile().connectionString, QStringLiteral("Database=old.db;"));
    EXPECT_EQ(dbPassword(), QStringLiteral("one"));

    writeConnectionFile(QStringLiteral("Database=new.db;||SQLITE||DbPassword=two;"));
    // The listing must show one file under the standard name. If the old "Velaconn.TXT" stayed
    // beside it on a file system that tells letter case apart, a search in any case would have two
    // candidates, one of them with the old password.
    EXPECT_EQ(QDir(home()).entryList(QDir::Files), QStringList{QStringLiteral("VELACONN.txt")});
    QFile written(QDir(home()).filePath(QStringLiteral("VELACONN.txt")));
    // Masks out the owner's bits and expects nothing to remain for group and others, because the
    // file holds the password as readable text.
    EXPECT_EQ(written.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The text was passed without a line end, so the single "\n" is the writer's own.
    EXPECT_EQ(written.readAll(), QByteArray("Database=new.db;||SQLITE||DbPassword=two;\n"));
    // Asks again after the rewrite: "one" was read earlier in this test, and a remembered value
    // would still be returned here.
    EXPECT_EQ(dbPassword(), QStringLiteral("two"));
}

TEST_F(ConnectionFileTest, AFileWithoutAConnectionCannotBeRead)
{
    // The parser keeps blanks around the string, so the two blanks arrive as a connection of
    // length two. They must count as no connection, although the type is valid.
    writeRaw(QStringLiteral("VELACONN.txt"), "  ||SQLITE||\n");
    try {
        readConnectionFile();
        // Reached only when nothing was thrown. The try block stands in for EXPECT_THROW because
        // the text of the error is checked as well.
        FAIL() << "read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("holds no connection")));
    }
}

TEST_F(ConnectionFileTest, TheLoginIsAppendedUnlessTheStringNamesItsOwn)
{
    // Each row is the connection, the password and the expected result. The user and the password
    // are judged separately: "User=bob;" with "p" gains only "pwd=p;", and a string with both
    // stays as it is. A missing ";" at the end is supplied first, an empty password still writes
    // "pwd=;", and a password holding ";" is put in braces.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Database=/d/v.db;", "s3cret", "Database=/d/v.db;uid=vitalora;pwd=s3cret;"},
        {"Host=h;Port=1;Database=v", "", "Host=h;Port=1;Database=v;uid=vitalora;pwd=;"},
        {"Host=h;User=bob;", "p", "Host=h;User=bob;pwd=p;"},
        {"Host=h;User=bob;Password=own;", "p", "Host=h;User=bob;Password=own;"},
        {"DBQ=a.mdb;", "a;b", "DBQ=a.mdb;uid=vitalora;pwd={a;b};"},
    };
    for (const auto& [connection, password, expected] : cases)
        EXPECT_EQ(withLogin(QString::fromLatin1(connection), QString::fromLatin1(password)), QString::fromLatin1(expected));
}

TEST_F(ConnectionFileTest, WhatTheChoiceWrites)
{
    // The kind is left at its default, which stands for a database file, as the SQLITE result
    // shows.
    DatabaseChoice file;
    file.path = QStringLiteral("  /data/my db;1.db ");
    file.password = QStringLiteral("ignored");
    ConnectionFile f = connectionFileFor(file);
    EXPECT_EQ(f.databaseType, QStringLiteral("SQLITE"));
    // Blanks around the path go and the one inside stays. The ";" in the name would end the item
    // early, so the value is braced; the round trip two lines on shows that the braces survive
    // writing and parsing.
    EXPECT_EQ(f.connectionString, QStringLiteral("Database={/data/my db;1.db};"));
    EXPECT_TRUE(f.dbPassword.isEmpty());
    EXPECT_EQ(parseConnectionFile(connectionFileLine(f)).connectionString, f.connectionString);

    DatabaseChoice server;
    server.kind = DatabaseKind::Server;
    server.host = QStringLiteral(" db.local ");
    server.port = QStringLiteral("5433");
    server.database = QStringLiteral("vitalora");
    server.user = QStringLiteral("clerk");
    server.password = QStringLiteral("pw");
    f = connectionFileFor(server);
    EXPECT_EQ(f.databaseType, QStringLiteral("POSTGRES"));
    // The password is kept out of the string and goes to dbPassword. Since the string names its
    // user, withLogin would add only the password to it.
    EXPECT_EQ(f.connectionString, QStringLiteral("Host=db.local;Port=5433;Database=vitalora;User=clerk;"));
    EXPECT_EQ(f.dbPassword, QStringLiteral("pw"));

    EXPECT_EQ(defaultDatabasePath(), QDir(home()).filePath(QStringLiteral("vitalora.db")));
}

TEST_F(ConnectionFileTest, ChoicesAndFirstPasswordsThatCannotBeSaved)
{
    DatabaseChoice c;
    c.path = QStringLiteral("   ");
    // choiceProblem returns the reason a choice cannot be saved, so an empty text means that it
    // can.
    EXPECT_FALSE(choiceProblem(c).isEmpty());   // an empty path would open a throw-away database
    c.path = QStringLiteral("x.db");
    EXPECT_TRUE(choiceProblem(c).isEmpty());

    c.kind = DatabaseKind::Server;
    c.host = QStringLiteral("h");
    c.database = QStringLiteral("d");
    // 0 and 65536 lie just outside the valid range of 1 to 65535, and "54x" begins with digits
    // without being a number.
    for (const char* port : {"", "0", "65536", "54x"}) {
        c.port = QString::fromLatin1(port);
        EXPECT_FALSE(choiceProblem(c).isEmpty()) << port;
    }
    c.port = QStringLiteral("5432");
    EXPECT_TRUE(choiceProblem(c).isEmpty());
    c.host.clear();
    EXPECT_FALSE(choiceProblem(c).isEmpty());

    EXPECT_FALSE(firstPasswordProblem(QString(), QString()).isEmpty());
    EXPECT_FALSE(firstPasswordProblem(QStringLiteral("abc"), QStringLiteral("abd")).isEmpty());
    // The limit itself is accepted and one character more is refused. Both entries are equal in
    // each call, so the length is the only possible reason.
    const QString longest(kPasswordMaxLength, QLatin1Char('p'));
    EXPECT_FALSE(firstPasswordProblem(longest + u'p', longest + u'p').isEmpty());
    EXPECT_TRUE(firstPasswordProblem(longest, longest).isEmpty());
}

TEST_F(ConnectionFileTest, AStandbyIsNamedByHostAndPortListsAndTheOtherKeysSurviveANewSave)
{
    DatabaseChoice c;
    c.kind = DatabaseKind::Server;
    c.database = QStringLiteral("d");
    struct Case {
        const char *host, *port, *options;
        bool saves;
    };
    // One port serves every host, or there is one port for each host: three hosts with two ports
    // are refused. An empty name or a port of 0 inside a list spoils the whole list. Among the
    // further keys, "options" is refused while keepalives_idle and sslmode pass.
    const Case cases[] = {
        {"db1,db2", "5432", "", true},
        {"db1,db2", "5432,5433", "target_session_attrs=read-write;", true},
        {"db1,db2,db3", "5432,5433", "", false},
        {"db1,,db3", "5432", "", false},
        {"db1,db2", "5432,0", "", false},
        {"db1", "5432", "keepalives_idle=9;sslmode=require;", true},
        {"db1", "5432", "options=-c x;", false},
    };
    for (const Case& k : cases) {
        c.host = QString::fromLatin1(k.host);
        c.port = QString::fromLatin1(k.port);
        c.options = QString::fromLatin1(k.options);
        EXPECT_EQ(choiceProblem(c).isEmpty(), k.saves) << k.host << " " << k.port << " " << k.options << ": "
                                                      << choiceProblem(c).toStdString();
    }

    // The form starts from the file, keys written by hand shown in their box, and saves them again.
    writeConnectionFile(connectionFileLine(parseConnectionFile(
        QStringLiteral("Host=db1,db2;Port=5432,5433;Database=hospital;target_session_attrs=read-write;"
                       "Application_Name=desk 4;||POSTGRES||"))));
    // The form fills its boxes while it is constructed, so the file has to be written before this
    // line.
    frmVELConnectionStr form;
    auto* options = form.findChild<QLineEdit*>(QStringLiteral("txtOptions"));
    ASSERT_TRUE(options);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtHost"))->text(), u"db1,db2");
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtPort"))->text(), u"5432,5433");
    EXPECT_EQ(options->text(), u"target_session_attrs=read-write;application_name=desk 4;");
    options->setFocus();
    // Puts the cursor behind the text without selecting it, so the typed keys are added to the
    // keys from the file.
    options->end(false);
    QTest::keyClicks(options, QStringLiteral("keepalives_idle=7;"));
    // This takes the file through choiceOf and back, not the form. The typed keepalives_idle is
    // not saved yet and so is missing from the expected string, while it does show in the box
    // below.
    const ConnectionFile again = connectionFileFor(choiceOf(readConnectionFile()));
    EXPECT_EQ(again.connectionString,
              u"Host=db1,db2;Port=5432,5433;Database=hospital;target_session_attrs=read-write;application_name=desk 4;");
    EXPECT_EQ(options->text(), u"target_session_attrs=read-write;application_name=desk 4;keepalives_idle=7;");
}

// Needs a real database, because a save is accepted only after the database it names could be
// opened.
class ConnectionFormSaveTest : public DbTest {};

TEST_F(ConnectionFormSaveTest, ASaveKeepsEveryItemOfTheFileThatTheFormDoesNotShow)
{
    // The test's own database as a workstation's file names it, with what a hospital adds by hand.
    const ConnectionString test = ConnectionString::parse(app().connectString);
    // Takes over only the keys that name the database. The password of the test's connection goes
    // to dbPassword below, where a saved file keeps it, and not into the string.
    ConnectionString named;
    if (testingOnPostgres())
        for (const char* key : {"Host", "Port", "Database", "User"})
            named.set(QString::fromLatin1(key), test.value({key}));
    else
        named.set(QStringLiteral("Database"), test.value({"Database"}));
    named.set(QStringLiteral("keepalives_idle"), QStringLiteral("7"));
    named.set(QStringLiteral("keepalives_count"), QStringLiteral("4"));
    ConnectionFile before;
    before.connectionString = named.toString();
    before.databaseType = app().databaseType;
    before.dbPassword = test.value({"Password"});
    before.labLinks.insert(QStringLiteral("LABSYS"), QStringLiteral("SQLITE|Database=/srv/lab/lab.db"));
    before.labGuestUser = QStringLiteral("labguest");
    before.labGuestPassword = QStringLiteral("gu;3st");
    before.sqlWindowUser = QStringLiteral("vitalora_window");
    before.sqlWindowPassword = QStringLiteral("w1n");
    // An item under a name of its own, kept as a name and value pair, must also come through the
    // save.
    before.otherItems.append({QStringLiteral("ReportFolder"), QStringLiteral("/srv/reports")});
    writeConnectionFile(connectionFileLine(before));

    // The clerk names the same database again (a server's form starts from the file; its password
    // is never shown) and saves with Enter: with no password typed the file's is kept and opens the
    // database; a password typed replaces it (a wrong one is refused by the server, nothing saved).
    struct Case {
        QString typed;
        bool saved;
    };
    // The wrong password stands in the middle on purpose: its refusal must leave the file as it
    // was, since the last case starts from the same file.
    const Case cases[] = {{QString(), true}, {QStringLiteral("not-the-password"), false}, {before.dbPassword, true}};
    for (const Case& c : cases) {
        if (!testingOnPostgres() && !c.typed.isEmpty())
            continue;   // a database file has no password
        SCOPED_TRACE(c.typed.isEmpty() ? "no password typed" : c.saved ? "the password typed" : "a wrong password");
        frmVELConnectionStr form;
        if (!c.typed.isEmpty()) {
            auto* password = form.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
            password->setFocus();
            QTest::keyClicks(password, c.typed);
        }
        // The message must be announced before the key is pressed, because it appears while the
        // key is being handled.
        if (!c.saved)
            ui().expectMessage(QStringLiteral("The database cannot be opened. "));
        auto* save = form.findChild<QPushButton*>(QStringLiteral("Command1"));
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Return);
        ui().verifyDone();
        ASSERT_EQ(form.saved, c.saved) << ui().messages().join(u'|').toStdString();

        // Every item as it was, field by field.
        const ConnectionFile after = readConnectionFile();
        // Compared with the same "before" in every case: after a save nothing may be lost, and
        // after a refusal nothing may be written.
        EXPECT_TRUE(after == before) << connectionFileLine(after).toStdString();
    }
}

}  // namespace
}  // namespace vitalora::test
