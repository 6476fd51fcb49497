// The files a run writes that can hold patients' data or a secret (the error and query logs, the
// error report, a table export, the database backup, the connection file) and the program folder
// are for their owner alone under an open umask (022): made so, and a log or folder an earlier
// program left open is closed at the next write. A database the program makes is owner-only with
// its -wal, -shm and -queue files; one that exists keeps its mode, which those files take (an
// earlier version's -queue file too).

#include "core/connection_file.h"
#include "core/error_report.h"
#include "data/app_state.h"
#include "data/backup.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/xml_export.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace vitalora::test {
namespace {

class FileModesTest : public DbTest {
protected:
    static int modeOf(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
};

TEST_F(FileModesTest, EveryFileARunWritesIsOwnerOnlyWhateverTheUmask)
{
    const mode_t before = ::umask(022);
    const auto restore = qScopeGuard([before] { ::umask(before); });

    // A program folder that is not there yet is made owner-only; one left open is closed.
    const QString folder = home() + QStringLiteral("/program");
    qputenv("VITALORA_HOME", folder.toUtf8());
    EXPECT_EQ(programFolder(), folder);
    EXPECT_EQ(modeOf(folder), 0700);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    programFolder();
    EXPECT_EQ(modeOf(folder), 0700);

    // An error log an earlier program left readable by all.
    {
        QFile earlier(programFile(app().errorLogFile));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier line\n");
    }
    ASSERT_EQ(modeOf(programFile(app().errorLogFile)), 0644);

    loadTuningCache();
    app().currentUser = QStringLiteral("ZEV");
    writeLog(nullptr, 1, QStringLiteral("a line"), true);
    logQuery(QStringLiteral("select name from PATIENT"), QString());
    ui().expectMessage(QStringLiteral("No error-report address is set"));
    uploadErrorReport(QStringLiteral("<report/>"));
    const QString exported = programFile(QStringLiteral("Patients.xml"));
    writeTablesXml(exported, {QStringLiteral("PATIENT")});
    writeConnectionFile(QStringLiteral("Database=x.db;"));
    app().tuningCache.add(syprop{QStringLiteral("sybakdir"), QStringLiteral("BAckup Directory"), QString()},
                          QStringLiteral("sybakdir"));
    ui().expectMessage(QStringLiteral("Backup File name is "));
    ASSERT_TRUE(backupDatabase()) << ui().messages().join(u'\n').toStdString();
    const QString backup =
        nullToText(openRecordset(QStringLiteral("SELECT Backup_Path FROM Data_Backup_Info")).value(0));

    for (const QString& path : {programFile(app().errorLogFile), programFile(app().queryLogFile),
                                programFile(QStringLiteral("Error.xml")), exported, connectionFilePath(), backup})
        EXPECT_EQ(modeOf(path), 0600) << path.toStdString();
}

TEST_F(FileModesTest, ANewDatabaseAndItsJournalFilesAreOwnerOnlyAndAnExistingOneKeepsItsMode)
{
    if (testingOnPostgres())
        GTEST_SKIP() << "the database files of SQLite";
    const mode_t before = ::umask(022);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    QTemporaryDir folder;
    const auto openAndWrite = [](Connection& c, const QString& path) {
        c.open(QStringLiteral("Database=") + path + u';', QStringLiteral("SQLITE"));
        c.executeUtility(QStringLiteral("CREATE TABLE t (a integer)"));
        c.execute(SqlFragment(QStringLiteral("INSERT INTO t (a) VALUES (1)")));
    };

    const QString made = folder.filePath(QStringLiteral("new.db"));
    Connection fresh;
    openAndWrite(fresh, made);
    const auto withItsFiles = [](const QString& database) {
        return QStringList{database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm"),
                           database + QStringLiteral("-queue")};
    };
    for (const QString& file : withItsFiles(made))
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
    fresh.close();

    // Shared on purpose by its owner with the accounts of its group: left as it is, and its files
    // share it, whatever the umask and an earlier version's queue file left.
    const QString shared = folder.filePath(QStringLiteral("shared.db"));
    for (const QString& file : {shared, shared + QStringLiteral("-queue")}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), file == shared ? 0660 : 0644), 0);
    }
    Connection existing;
    openAndWrite(existing, shared);
    for (const QString& file : withItsFiles(shared))
        EXPECT_EQ(modeOf(file), 0660) << file.toStdString();
    existing.close();
}

} // namespace
} // namespace vitalora::test
