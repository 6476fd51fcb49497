// SQLite's large writes and its "full" answer: a savepoint that rewrites more than 32 MB and a work
// table's delete of more than 16 MB inside a transaction go through; the engine's SQLITE_FULL on
// folders with space is said as its refusal, with its code, its words and the folders' free space,
// and logged with them; a folder short of space (the free-space reading set by the test) is named
// as the full disk: the database's, SQLite's temporary folder, and a backup's folder, the backup
// written through a file layer that refuses every write in that folder as a full disk does.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/backup.h"
#include "data/db_error.h"
#include "data/disk_space.h"
#include "data/queries.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace vitalora::test {
namespace {

// A file layer over the system's that answers every write to a file under one folder as SQLite's
// own layer answers a disk with no space left (SQLITE_FULL); every other file is the system's. A
// file under the folder is the system's file wrapped, each call handed on but the write.
namespace full_folder {

// Null while the layer is not installed, which is how remove() tells whether there is anything to
// undo.
sqlite3_vfs* system = nullptr;
// Static because SQLite keeps the pointer it is given at registration and doesn't copy the
// structure.
sqlite3_vfs layer;
QByteArray folder;

// base has to come first: SQLite holds a plain sqlite3_file pointer to this memory, and the cast
// in real() depends on both starting at the same address.
struct Wrapped {
    sqlite3_file base;
    sqlite3_file* real;   // the system's file, right after this one
};
// Holds just for files that open() wrapped; any other has the system's own structure at this
// address.
sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<Wrapped*>(f)->real;
}

// The entries go by position, in the order of SQLite's structure. Version 1 tells SQLite not to
// call the shared-memory and memory-mapping entries, which is why those at the end may be null.
// The write answers SQLITE_FULL without touching the file, so a file can be created and read but
// never filled.
const sqlite3_io_methods refusing = {
    1,
    [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); },
    [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; },
    [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // SQLite passes a null name for some temporary files; these and files outside the folder go
    // straight to the system's layer, which then uses the memory as its own, with no wrapper.
    if (!name || !QByteArray(name).startsWith(folder))
        return system->xOpen(system, name, file, flags, outFlags);
    auto* wrapped = reinterpret_cast<Wrapped*>(file);
    // The system's file structure starts right behind the wrapper, in the room that install()
    // asked for through szOsFile.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int rc = system->xOpen(system, name, wrapped->real, flags, outFlags);
    // A null pMethods tells SQLite that the file isn't open and has no methods to call.
    wrapped->base.pMethods = rc == SQLITE_OK && wrapped->real->pMethods ? &refusing : nullptr;
    return rc;
}

// Makes the layer the default, so connections opened from now on without a named layer go through
// it; one already open keeps the layer it has. The folder has to exist first: canonicalFilePath()
// is empty for one that doesn't, and the prefix left would be "/", which fits every absolute path.
void install(const QString& full)
{
    system = sqlite3_vfs_find(nullptr);
    // A copy of the system's layer, so that all but the name, the file size and the open call stay
    // the system's.
    layer = *system;
    layer.zName = "vitalora_full_folder";
    // SQLite sets aside this many bytes for each file. Without the wrapper's share the system's
    // structure would run past the end of the memory.
    layer.szOsFile = int(sizeof(Wrapped)) + system->szOsFile;
    layer.xOpen = open;
    // The closing slash keeps a neighbour whose name merely begins the same, such as backups2
    // beside backups, out of the match.
    folder = QFile::encodeName(QFileInfo(full).canonicalFilePath() + QLatin1Char('/'));
    sqlite3_vfs_register(&layer, 1);
}

// May be called without an install and more than once; a test can call it early and TearDown calls
// it again.
void remove()
{
    if (!system)
        return;
    sqlite3_vfs_unregister(&layer);
    // Registering the system's layer again, with 1, makes it the default once more.
    sqlite3_vfs_register(system, 1);
    system = nullptr;
}

}  // namespace full_folder

// 64 bits wide, so that 60000 * kMegabyte, about 62.9 thousand million, doesn't overflow an int.
constexpr qint64 kMegabyte = 1024 * 1024;

class SqliteSpaceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip here leaves out the test's body, but TearDown still runs.
        if (testingOnPostgres())
            GTEST_SKIP() << "SQLite's own journals, temporary folder and SQLITE_FULL";
    }
    void TearDown() override
    {
        // The free-space reader and the default file layer belong to the whole process, so both
        // are put back here even when a test ends early, or the next test would run with them.
        setFreeSpaceReader({});
        full_folder::remove();
        DbTest::TearDown();
    }
    static QString databaseFolder()
    {
        return QDir::toNativeSeparators(QFileInfo(dbConnection().driverDatabaseName()).absolutePath());
    }
    // Every folder the test names reads as having this much free, but the one given less.
    static void readFreeSpace(const QString& shortFolder, qint64 shortBytes, qint64 others = 60000 * kMegabyte)
    {
        // Captures by copy, since the reader outlives this call. Both paths are brought to native
        // separators, so the same folder spelled either way is recognised.
        setFreeSpaceReader([=](const QString& folder) {
            return QDir::toNativeSeparators(folder) == QDir::toNativeSeparators(shortFolder) ? shortBytes : others;
        });
    }
    // Rows of about 1 kB each until the table holds the megabytes, in one statement.
    static void fill(const QString& table, int megabytes)
    {
        // n counts from 1 to megabytes * 1024 and each row gets 1000 letters, so 1 gives 1024 rows
        // of about 1 MB together. The ids begin at 1 on each call, so the table has to be empty or
        // the primary key refuses the rows.
        dbConnection().execute(SqlFragment(QStringLiteral("insert into %1 (id, payload) with recursive n(i) as (select 1 union "
                                                "all select i + 1 from n where i < ?) select i, printf('%.1000c', 'a') "
                                                "from n")
                                     .arg(table),
                                           {megabytes * 1024}));
    }
    // A file that can grow no more: the engine answers SQLITE_FULL though the disk has room.
    static void holdFileAtItsSize()
    {
        Connection& c = dbConnection();
        c.executeUtility(QStringLiteral("create table filler (id integer primary key, payload text)"));
        // Counted after the table is made: its own pages are within the limit, and a row that
        // needs one more page is refused.
        const int pages = c.select(SqlFragment(QStringLiteral("PRAGMA page_count"))).value(0).toInt();
        c.select(SqlFragment(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    }
    static DbError fullAnswer()
    {
        try {
            // One megabyte needs far more pages than the limit leaves.
            fill(QStringLiteral("filler"), 1);
        } catch (const DbError& e) {
            return e;
        }
        // Reached when nothing was thrown. The error returned has another kind than DiskFull, so
        // the caller's checks fail as well.
        ADD_FAILURE() << "the file grew past its size";
        return DbError(DbErrorKind::Other, QString());
    }
    QString errorLog() const
    {
        QFile f(programFile(app().errorLogFile));
        // A log that can't be opened reads as empty, so a check for its words fails instead of the
        // test breaking off.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(SqliteSpaceTest, ASavepointRewritingOver32MbAndAWorkTablesDeleteOver16MbAreSavedWhole)
{
    Connection& c = dbConnection();
    c.executeUtility(QStringLiteral("create table bigrows (id integer primary key, payload text)"));
    // 40 * 1024 = 40960 rows of 1000 letters, enough for the rewrite below to pass 32 MB.
    fill(QStringLiteral("bigrows"), 40);
    {
        Transaction save;
        {
            // Opened inside save, so its commit ends the savepoint and the data is saved by the
            // outer commit.
            Transaction step;   // a savepoint: every page it rewrites is kept to go back to
            executeQuery(SqlFragment(QStringLiteral("update bigrows set payload = printf('%.1000c', 'b')")));
            step.commit();
        }
        save.commit();
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("bigrows"),
                        SqlFragment(QStringLiteral("payload = printf('%.1000c', 'b')"))),
              40 * 1024);

    c.executeUtility(QStringLiteral("create temp table worklines (id integer primary key, payload text)"));
    // The first run's delete finds an empty table. The second one deletes the first run's 20 MB,
    // which is the delete of more than 16 MB, and then fills the table with the same ids again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Transaction report;
        executeQuery(SqlFragment(QStringLiteral("delete from worklines")));
        fill(QStringLiteral("worklines"), 20);
        report.commit();
    }
    // 20480 rows and not twice as many: the second run's delete was complete.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("worklines")), 20 * 1024);
}

TEST_F(SqliteSpaceTest, AFullAnswerOnFoldersWithSpaceIsTheEnginesRefusalWithItsCodeWordsAndTheFreeSpace)
{
    holdFileAtItsSize();
    // No folder is singled out, so each one reads 63012 MB free.
    readFreeSpace(QString(), 0, 63012 * kMegabyte);
    const DbError e = fullAnswer();
    EXPECT_EQ(e.kind(), DbErrorKind::DiskFull);
    // The figure shows as 63,012 MB, with the thousands marked, for both folders the engine writes
    // in.
    EXPECT_EQ(e.description(),
              QStringLiteral("The database engine refused the save (SQLite code 13: database or disk is full), though "
                             "no disk it writes on is full: the database's folder %1 (63,012 MB free), SQLite's "
                             "temporary folder %2 (63,012 MB free). Nothing was saved. Tell the system administrator.")
                  .arg(databaseFolder(), QDir::toNativeSeparators(sqliteTempFolder())));
    EXPECT_EQ(diskFullLine(e), e.description()) << "a save shows it in place of its own words";
    EXPECT_TRUE(errorLog().contains(QStringLiteral("SQLite code 13: database or disk is full")))
        << errorLog().toStdString();
    // The log gives the exact number of bytes, 63012 * 1048576 = 66072870912, where the message
    // gives megabytes.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("SQLITE_FULL; ") + databaseFolder() + QStringLiteral(" ") +
                                    QString::number(63012 * kMegabyte) + QStringLiteral(" bytes free")))
        << errorLog().toStdString();
}

TEST_F(SqliteSpaceTest, AFolderShortOfSpaceIsNamedAsTheFullDisk)
{
    // Done once for all cases: a refused insert leaves no rows behind, so each case can fill the
    // same empty table and be refused again.
    holdFileAtItsSize();
    const QString temporary = QDir::toNativeSeparators(sqliteTempFolder());
    struct Case {
        const char* name;
        QString folder;
        qint64 free;
        QString said;
    };
    // The limit is 16 MB. One byte less counts as full and is shown as 15 MB, since the figure is
    // rounded down; exactly 16 MB counts as room, and the answer is then the engine's refusal.
    const Case cases[] = {
        {"the database's folder", databaseFolder(), 5 * kMegabyte,
         QStringLiteral("The disk that holds the database is full: nothing was saved. Free some space and press Ok "
                        "again.\nThe database is in %1 (5 MB free)")
             .arg(databaseFolder())},
        {"SQLite's temporary folder, just under 16 MB", temporary, 16 * kMegabyte - 1,
         QStringLiteral("The disk that holds SQLite's temporary folder is full: nothing was saved. Free some space "
                        "there and press Ok again.\nThe temporary folder is %1 (15 MB free); SQLITE_TMPDIR or TMPDIR "
                        "may name another.")
             .arg(temporary)},
        {"16 MB free is room", databaseFolder(), 16 * kMegabyte, QStringLiteral("The database engine refused the save")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readFreeSpace(c.folder, c.free);
        const DbError e = fullAnswer();
        EXPECT_EQ(e.kind(), DbErrorKind::DiskFull);
        // Compared by its beginning, because the last case gives just the opening words of the
        // refusal.
        EXPECT_TRUE(e.description().startsWith(c.said)) << e.description().toStdString();
    }
}

TEST_F(SqliteSpaceTest, SqlitesTemporaryFolderIsTheOneTheEnginePicks)
{
    const QString named = home() + QStringLiteral("/sqlite-tmp");
    ASSERT_TRUE(QDir().mkpath(named));
    // Environment variables belong to the whole process, so both are kept here and put back at the
    // end.
    const QByteArray sqliteTmp = qgetenv("SQLITE_TMPDIR"), tmp = qgetenv("TMPDIR");
    qputenv("SQLITE_TMPDIR", QFile::encodeName(named));
    // With both set, SQLITE_TMPDIR is taken before TMPDIR.
    qputenv("TMPDIR", "/nowhere");
    EXPECT_EQ(sqliteTempFolder(), named);
    qputenv("SQLITE_TMPDIR", "/nowhere");
    qputenv("TMPDIR", QFile::encodeName(named));
    EXPECT_EQ(sqliteTempFolder(), named) << "a folder that is not there is passed over";
    qunsetenv("SQLITE_TMPDIR");
    qunsetenv("TMPDIR");
    // With neither variable set, /var/tmp is taken if it can be written to, and /tmp otherwise.
    EXPECT_EQ(sqliteTempFolder(), QFileInfo(QStringLiteral("/var/tmp")).isWritable() ? QStringLiteral("/var/tmp")
                                                                                       : QStringLiteral("/tmp"));
    qputenv("SQLITE_TMPDIR", sqliteTmp);
    qputenv("TMPDIR", tmp);
    // qgetenv gives a null array for a variable that wasn't set, and writing that back would leave
    // it set but empty, so it is removed again.
    if (sqliteTmp.isNull())
        qunsetenv("SQLITE_TMPDIR");
    if (tmp.isNull())
        qunsetenv("TMPDIR");
}

TEST_F(SqliteSpaceTest, ABackupOntoAFullBackupFolderNamesThatFolderAndIsNotRecorded)
{
    const QString folder = home() + QStringLiteral("/backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The backup takes its folder from this tuning entry, put straight into the cache.
    app().tuningCache.add(syprop{QStringLiteral("sybakdir"), QStringLiteral("BAckup Directory"), folder},
                          QStringLiteral("sybakdir"));
    // Comes after the folder is made, as install() needs, and after the fixture opened the
    // database, so it is the backup's newly opened file that meets the refusing layer.
    full_folder::install(folder);
    // The engine's answer is the same both times; the free space read for the folder decides the
    // words. 900 MB is reported as a refusal with room left, 3 MB as a full disk.
    for (const qint64 free : {qint64(900 * kMegabyte), qint64(3 * kMegabyte)}) {
        SCOPED_TRACE(free);
        readFreeSpace(QDir::toNativeSeparators(folder), free);
        // Both messages are announced before the backup runs, in the order they appear: the file's
        // name, then the reason it failed.
        ui().expectMessage(QStringLiteral("Backup File name is "))
            .expectMessage(free < kFullBelowBytes
                               ? QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR, The disk that holds the backup "
                                                "folder is full: the backup was not taken. Free some space there and "
                                                "take it again.\nThe backup folder is %1 (3 MB free)")
                                     .arg(QDir::toNativeSeparators(folder))
                               : QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR, The database engine refused the "
                                                "backup (SQLite code 13: database or disk is full), though no disk it "
                                                "writes on is full: the backup folder %1 (900 MB free), the database's "
                                                "folder %2 (60,000 MB free)")
                                     .arg(QDir::toNativeSeparators(folder), databaseFolder()));
        EXPECT_FALSE(backupDatabase());
        ui().verifyDone();
        // The file was created before its first write was refused, so the backup has to delete it
        // on failure.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList()) << "nothing half written is left";
    }
    // From here on the database is asked through the system's own layer again.
    full_folder::remove();
    // The table may not exist yet, so it is probed first and counted only if it is there.
    EXPECT_TRUE(!probeTable(QStringLiteral("Data_Backup_Info")) ||
                countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")) == 0)
        << "no backup is recorded";
}

}  // namespace
}  // namespace vitalora::test
