// Database backups: the file name, the copy taken on each engine and read back, the record of
// each backup, and what happens when the copy cannot be made.

#include "support/database_pool.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/backup.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/queries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

namespace vitalora::test {
namespace {

TEST(BackupNameTest, FileNameFollowsTheDatabaseKind)
{
    const QDateTime at(QDate(2024, 1, 5), QTime(14, 30, 59));
    // The inputs of one backup name; the time is the same for all rows.
    struct Case {
        const char* folder;
        const char* connectString;
        const char* type;
        const char* expected;
    };
    // SQLite keeps the suffix of its own file, so hmsdata without one gets none. The other kinds
    // have a fixed suffix, except ORACLE, which has none. A slash at the end of the folder is not
    // doubled, and a Windows folder is joined with a backslash. The time is written with
    // underscores because Windows does not allow colons in file names.
    const Case cases[] = {
        {"/srv/bak", "Database=/data/hms/vitalora.db;", "SQLITE", "/srv/bak/vitalora_05-Jan-2024(14_30_59).db"},
        {"/srv/bak/", "Database=/data/hms/hmsdata;", "SQLITE", "/srv/bak/hmsdata_05-Jan-2024(14_30_59)"},
        {"/srv/bak", "Host=db1;Port=5432;Database=hms;uid=vitalora;pwd=x;", "POSTGRES", "/srv/bak/hms_05-Jan-2024(14_30_59).dump"},
        {"D:\\Bak", "Driver={Microsoft Access Driver (*.mdb)};DBQ=C:\\Hosp\\hmsdata.mdb;", "ACCESS",
         "D:\\Bak\\hmsdata_05-Jan-2024(14_30_59).mdb"},
        {"D:\\Bak", "Driver={SQL Server};Server=s1;Database=hms;", "SQLSERVER", "D:\\Bak\\hms_05-Jan-2024(14_30_59).bak"},
        {"/srv/bak", "Data Source=orcl;Database=hms;", "ORACLE", "/srv/bak/hms_05-Jan-2024(14_30_59)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backupFileName(QString::fromUtf8(c.folder), QString::fromUtf8(c.connectString),
                                 QString::fromUtf8(c.type), at),
                  QString::fromUtf8(c.expected))
            << c.type << " " << c.connectString;

    // Blanks around the path are dropped, both kinds of slash separate its parts, and a name
    // without a slash comes back whole. The suffix stays.
    EXPECT_EQ(lastPathPart(QStringLiteral(" C:\\Hosp\\hmsdata ")), QStringLiteral("hmsdata"));
    EXPECT_EQ(lastPathPart(QStringLiteral("/data/hms/vitalora.db")), QStringLiteral("vitalora.db"));
    EXPECT_EQ(lastPathPart(QStringLiteral("hmsdata")), QStringLiteral("hmsdata"));
}

TEST(BackupNameTest, SqlServerStatementDoublesApostrophesAndAddsToTheFile)
{
    // An apostrophe would end the N'...' text and a closing bracket would end the [...] name, so
    // each is doubled inside its own quoting. NOINIT makes SQL Server add to an existing file
    // instead of overwriting it.
    EXPECT_EQ(sqlServerBackupStatement(QStringLiteral("hms"), QStringLiteral("D:\\O'Neil\\hms.bak")),
              QStringLiteral("BACKUP DATABASE [hms] TO DISK = N'D:\\O''Neil\\hms.bak' WITH NOINIT"));
    EXPECT_EQ(sqlServerBackupStatement(QStringLiteral("odd]name"), QStringLiteral("x.bak")),
              QStringLiteral("BACKUP DATABASE [odd]]name] TO DISK = N'x.bak' WITH NOINIT"));
}

class BackupTest : public DbTest {
protected:
    // The user is set after the base has set up its state; the tests look for ZEV in Backup_User.
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("ZEV");
    }

    void TearDown() override
    {
        // The connection has to go first: PostgreSQL refuses to drop a database that still has a
        // session. The drop runs from the postgres database, since a session cannot drop the one
        // it is in. On SQLite restoredPg_ stays empty and there is nothing to drop.
        restored_.reset();
        if (!restoredPg_.isEmpty()) {
            Connection server;
            server.open(pgConnectString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
            dropPgDatabase(server, restoredPg_);
        }
        DbTest::TearDown();
    }

    static QString pgConnectString(const QString& database)
    {
        // Only the database name is replaced; the server, user and password stay those of the test
        // setting.
        ConnectionString cs = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        cs.set(QStringLiteral("Database"), database);
        return cs.toString();
    }

    void setBackupFolder(const QString& folder)
    {
        // The folder goes straight into the cached settings and no row is written to SYSTUN, so
        // the compared tables stay as they were.
        app().tuningCache.add(syprop{QStringLiteral("sybakdir"), QStringLiteral("BAckup Directory"), folder},
                              QStringLiteral("sybakdir"));
    }

    void addSetting(const QString& code, const QString& value)
    {
        // In contrast to setBackupFolder, this writes a real SYSTUN row, which the backup has to
        // carry over.
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type, pos) VALUES (?, ?, ?, 'C', 1)"),
                                 {code, QStringLiteral("descr of ") + code, value}));
    }

    void writeRows()
    {
        // The values are ones that a careless copy could change: an apostrophe, letters and a
        // rupee sign outside ASCII, dates in two centuries and numbers with decimals.
        addSetting(QStringLiteral("syone"), QStringLiteral("O'Brien's ward"));
        addSetting(QStringLiteral("sytwo"), QStringLiteral("Ünïcode ₹ 100"));
        executeQuery(SqlFragment(
            QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod, timetaken_sec) VALUES (?, ?, ?), (?, ?, ?)"),
            {QStringLiteral("select 1"), QDateTime(QDate(2024, 1, 5), QTime(9, 5, 7)), 4.25, QStringLiteral("select 2"),
             QDateTime(QDate(1999, 12, 31), QTime(23, 59, 0)), 12345.5}));
    }

    // Every row of the compared tables, one text per row.
    static QStringList rowsOf(Connection& c)
    {
        QStringList rows;
        // Both queries are sorted, so that the live and the restored database list equal rows in
        // the same order and the lists can be compared directly.
        for (const char* sql : {"SELECT code, descr, value, type, pos FROM SYSTUN ORDER BY code",
                                "SELECT qry, lastmod, timetaken_sec FROM COMM_LONG_Query ORDER BY qry"}) {
            Recordset rs = c.select(SqlFragment(sql));
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells.append(nullToText(rs.value(i)));
                rows.append(cells.join(u'|'));
            }
        }
        return rows;
    }

    // The backup read into a database of its own.
    Connection& restore(const QString& file)
    {
        // The caller gets a reference to a connection that the fixture owns, valid until the next
        // restore() or TearDown. Call it once in a test: restoredPg_ keeps a single name, and
        // TearDown drops only that one.
        restored_ = std::make_unique<Connection>();
        if (!testingOnPostgres()) {
            // A SQLite backup is a database file itself, so it is opened where it lies.
            restored_->open(QStringLiteral("Database=%1;").arg(file), QStringLiteral("SQLITE"));
            return *restored_;
        }
        // Twelve random hex digits keep runs on the same server apart. The name is stored before
        // the database is created, so TearDown already knows it if a later step fails.
        restoredPg_ = QStringLiteral("vt_restore_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        createPostgresDatabase(qEnvironmentVariable("VITALORA_TEST_PG"), restoredPg_);
        const ConnectionString server = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        // The PostgreSQL programs read their connection from these variables, which keeps the
        // password off the command line.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGHOST"), server.value({"Host"}));
        env.insert(QStringLiteral("PGPORT"), server.value({"Port"}));
        env.insert(QStringLiteral("PGUSER"), server.value({"User"}));
        env.insert(QStringLiteral("PGPASSWORD"), server.value({"Password"}));
        env.insert(QStringLiteral("PGDATABASE"), restoredPg_);
        QProcess pgRestore;
        pgRestore.setProcessEnvironment(env);
        // Error output is merged into the normal output, so that readAll() below can show why a
        // restore failed.
        pgRestore.setProcessChannelMode(QProcess::MergedChannels);
        // Without --no-owner the restore would try to give objects to the roles of the source
        // database. With --exit-on-error it stops at the first failure instead of going on with an
        // incomplete copy.
        pgRestore.start(postgresProgram(QStringLiteral("pg_restore")),
                        {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                         QStringLiteral("--dbname=") + restoredPg_, file});
        // The restore has two minutes, given in milliseconds, before the expectation fails.
        EXPECT_TRUE(pgRestore.waitForFinished(120000));
        EXPECT_EQ(pgRestore.exitCode(), 0) << pgRestore.readAll().toStdString();
        restored_->open(pgConnectString(restoredPg_), QStringLiteral("POSTGRES"));
        return *restored_;
    }

    static int backupRows() { return static_cast<int>(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info"))); }

    std::unique_ptr<Connection> restored_;
    QString restoredPg_;
};

TEST_F(BackupTest, BackupHoldsTheSameRowsAndIsRecorded)
{
    writeRows();
    setBackupFolder(QStringLiteral(" "));   // blank: the program folder
    ui().expectMessage(QStringLiteral("Backup File name is "));
    backupDatabase();

    const Recordset rs = openRecordset("SELECT backup_date, Backup_User, Backup_Path FROM Data_Backup_Info");
    ASSERT_EQ(rs.recordCount(), 1) << ui().messages().join(u'\n').toStdString();
    // The path is taken from the recorded row and used for the restore below, so the test also
    // shows that the record leads to the real file.
    const QString file = nullToText(rs.value(QStringLiteral("Backup_Path")));
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("Backup_User"))), QStringLiteral("ZEV"));
    EXPECT_TRUE(file.startsWith(programFolder() + u'/')) << file.toStdString();
    EXPECT_TRUE(file.endsWith(testingOnPostgres() ? QStringLiteral(").dump") : QStringLiteral(").db")))
        << file.toStdString();
    EXPECT_TRUE(ui().messages().first().contains(file));
    // The file is written here, not on a database server's disk.
    EXPECT_FALSE(ui().messages().first().contains(QStringLiteral("server directory only")));
    EXPECT_EQ(ui().waitTexts().first(), QStringLiteral("Please wait while BAckup in progress.."));
    // No file with the .part ending may remain beside the finished backup.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));

    const QStringList live = rowsOf(dbConnection());
    // writeRows() added two settings and two queries, so fewer than four rows means that the
    // reading went wrong. Without this check two empty lists would count as equal.
    ASSERT_GE(live.size(), 4);
    EXPECT_EQ(rowsOf(restore(file)), live);
}

TEST_F(BackupTest, TwoBackupsInOneMinuteLeaveTwoFilesAndNoneIsReplaced)
{
    writeRows();
    setBackupFolder(QString());
    ui().expectMessage(QStringLiteral("Backup File name is ")).expectMessage(QStringLiteral("Backup File name is "));
    backupDatabase();
    // This row is written between the two backups, so its presence tells which of them a file
    // holds.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, timetaken_sec) VALUES (?, ?)"),
                             {QStringLiteral("after the first backup"), 1.0}));
    backupDatabase();
    // Announced as information, not as an error.
    EXPECT_EQ(ui().messageIcons(), (QList<MsgIcon>{MsgIcon::Information, MsgIcon::Information}));

    QStringList paths;
    for (Recordset rs = openRecordset("SELECT Backup_Path FROM Data_Backup_Info ORDER BY backup_date, Backup_Path");
         !rs.eof(); rs.moveNext())
        paths.append(nullToText(rs.value(0)));
    ASSERT_EQ(paths.size(), 2);
    EXPECT_NE(paths[0], paths[1]);
    // The pattern follows the date and time part of the name. Its last star also admits a number
    // between the bracket and the suffix, as in )_2.db.
    const QStringList backups =
        QDir(programFolder()).entryList({QStringLiteral("*_*-*-*(*_*_*)*")}, QDir::Files);
    EXPECT_EQ(backups.size(), 2) << backups.join(u' ').toStdString();
    const QString first = rowsOf(restore(paths[0])).join(u'\n');
    // An empty text would pass the next check without proving anything, so the restore must have
    // brought rows first.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.contains(QStringLiteral("after the first backup"))) << "the first file still holds the first backup";
}

TEST(BackupNameTest, AFileAlreadyThereIsNeverTheBackupsName)
{
    const QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("hms_05-Jan-2024(14_30_59).db"));
    // A name that is still free comes back unchanged.
    EXPECT_EQ(unusedFileName(taken), taken);
    // Each file is created empty and closed at the end of its turn; it is enough that it exists.
    for (const QString& made : {taken, dir.filePath(QStringLiteral("hms_05-Jan-2024(14_30_59)_2.db"))}) {
        QFile f(made);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // With the plain name and _2 both taken, the next number is 3. It goes before the suffix, so
    // the file keeps its kind.
    EXPECT_EQ(unusedFileName(taken), dir.filePath(QStringLiteral("hms_05-Jan-2024(14_30_59)_3.db")));
    // Here the dot belongs to the folder and the file has no suffix; the free name must come back
    // whole.
    const QString bare = dir.filePath(QStringLiteral("hms.x/dump"));
    EXPECT_EQ(unusedFileName(bare), bare);
}

TEST_F(BackupTest, FolderComesFromTheSettingAndAFailedCopyIsNotRecorded)
{
    const QString folder = programFolder() + QStringLiteral("/backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The blanks around the folder must not reach the path: the message below expects it without
    // them.
    setBackupFolder(QStringLiteral("  ") + folder + QStringLiteral("  "));
    ui().expectMessage(QStringLiteral("Backup File name is ") + folder + u'/');
    backupDatabase();
    EXPECT_EQ(backupRows(), 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

    // A folder that does not exist: the error is shown and no backup is recorded.
    app().tuningCache.item(QStringLiteral("sybakdir")).varval = folder + QStringLiteral("/missing");
    // The name is announced before the copy is tried, so a failed backup shows both messages.
    ui().expectMessage(QStringLiteral("Backup File name is "))
        .expectMessage(QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR, "));
    backupDatabase();
    // The one row is that of the first, successful backup.
    EXPECT_EQ(backupRows(), 1);
    EXPECT_FALSE(QDir(folder + QStringLiteral("/missing")).exists());
}

TEST_F(BackupTest, AccessDatabaseFileIsCopied)
{
    // The database file of an Access installation: copied as it is, whatever it holds.
    const QByteArray content = QByteArray("Standard Jet DB\0\x01\x02", 18).repeated(1000);
    QFile mdb(programFile(QStringLiteral("hmsdata.mdb")));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    mdb.write(content);
    // Closing writes out what is still buffered, so the backup finds the whole file.
    mdb.close();
    // Only the kind and the connect string change. The test's own connection stays open, and the
    // record is read from its database below.
    app().databaseType = QStringLiteral("ACCESS");
    app().connectString = QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") +
                          programFile(QStringLiteral("hmsdata")) + QStringLiteral(".mdb;");
    setBackupFolder(QString());
    ui().expectMessage(QStringLiteral("Backup File name is ") + programFolder() + QStringLiteral("/hmsdata_"));
    backupDatabase();

    const Recordset rs = openRecordset("SELECT Backup_Path FROM Data_Backup_Info");
    ASSERT_EQ(rs.recordCount(), 1) << ui().messages().join(u'\n').toStdString();
    QFile copy(nullToText(rs.value(0)));
    EXPECT_TRUE(copy.fileName().endsWith(QStringLiteral(").mdb")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // All 18,000 bytes are compared, zero bytes included, so a copy made as text would show up.
    EXPECT_EQ(copy.readAll(), content);
}

TEST_F(BackupTest, KindsWithoutABackupSayItAndRecordNothing)
{
    // ORACLE gets a file name from backupFileName, but no backup is made: the error is the one
    // message expected, without a name announced before it.
    app().databaseType = QStringLiteral("ORACLE");
    ui().expectMessage(QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR, "));
    backupDatabase();
    EXPECT_EQ(backupRows(), 0);
}

}  // namespace
}  // namespace vitalora::test
