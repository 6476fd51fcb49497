// A backup brought back as the README tells a hospital to: taken by Back Up, restored beside the
// live database under a new name (SQLite: a file copy, the live database and its -wal file left as
// they are; PostgreSQL: createdb and pg_restore --no-owner as the program's login, which logs in
// from a password file), then opened by the program from the connection file. The receipts saved
// before the backup are there, the ones saved after it are not, and "Last Backup" names the backup
// before the one restored.

#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "core/connection_file.h"
#include "core/main_database.h"
#include "core/welcome.h"
#include "data/app_state.h"
#include "data/backup.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/queries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

namespace vitalora::test {
namespace {

class BackupRestoreTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("ZEV");
        liveConnectString_ = app().connectString;
        liveType_ = app().databaseType;
        registrationRow(QStringLiteral("G1"), QStringLiteral("G"), stamp(2026, 12, 1)).write();
    }

    void TearDown() override
    {
        dbConnection().close();
        qunsetenv("PGPASSFILE");
        if (!restoredPg_.isEmpty()) {
            Connection server;
            server.open(serverString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
            server.executeUtility(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(restoredPg_));
        }
        DbTest::TearDown();
    }

    static void saveReceipt(const QString& rectno)
    {
        paymentRow(rectno, QStringLiteral("G1"), QStringLiteral("P"), 100, stamp(2026, 12, 1)).write();
    }

    // The backup file Back Up wrote, as its message names it.
    QString backUp()
    {
        ui().expectMessage(QStringLiteral("Backup File name is "));
        EXPECT_TRUE(backupDatabase());
        const Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select Backup_Path from Data_Backup_Info order by backup_date desc, Backup_Path desc")));
        return rs.eof() ? QString() : nullToText(rs.value(0));
    }

    // The test server's connection string for one of its databases, without its password.
    static QString serverString(const QString& database, bool withPassword = true)
    {
        ConnectionString cs = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        cs.set(QStringLiteral("Database"), database);
        if (!withPassword)
            cs.remove(QStringLiteral("Password"));
        return cs.toString();
    }

    // A PostgreSQL client program run as the README has it, logging in from the password file.
    static void runClient(const QString& program, const QStringList& arguments)
    {
        const ConnectionString server = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(postgresProgram(program),
                QStringList{QStringLiteral("-h"), server.value({"Host"}), QStringLiteral("-p"), server.value({"Port"}),
                            QStringLiteral("-U"), server.value({"User"}), QStringLiteral("--no-password")} +
                    arguments);
        ASSERT_TRUE(p.waitForFinished(120000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAll().toStdString();
    }

    // The restore section followed for the backup file; the program's connection file then names
    // the restored database, and the program opens it.
    void restoreAndOpen(const QString& backup, int round)
    {
        dbConnection().close();
        if (!testingOnPostgres()) {
            const QString live = ConnectionString::parse(liveConnectString_).value({"Database"});
            const QString copy = QFileInfo(live).dir().filePath(QStringLiteral("restored_%1.db").arg(round));
            ASSERT_TRUE(QFile::copy(backup, copy));
            writeConnectionFile(QStringLiteral("Database=%1;||SQLITE||").arg(copy));
        } else {
            const ConnectionString server = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
            if (!restoredPg_.isEmpty()) {
                Connection admin;
                admin.open(serverString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
                admin.executeUtility(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(restoredPg_));
            }
            restoredPg_ = QStringLiteral("vt_restored_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            // The password is kept out of the connection file: libpq reads it from the file that
            // PGPASSFILE names, readable by its owner only.
            const QString passFile = QDir(home()).filePath(QStringLiteral("pgpass"));
            QFile pass(passFile);
            ASSERT_TRUE(pass.open(QIODevice::WriteOnly | QIODevice::Truncate));
            pass.write(QStringLiteral("%1:%2:*:%3:%4\n")
                           .arg(server.value({"Host"}), server.value({"Port"}), server.value({"User"}),
                                server.value({"Password"}))
                           .toUtf8());
            pass.close();
            pass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            qputenv("PGPASSFILE", passFile.toLocal8Bit());
            runClient(QStringLiteral("createdb"), {restoredPg_});
            runClient(QStringLiteral("pg_restore"), {QStringLiteral("--no-owner"), QStringLiteral("-d"), restoredPg_, backup});
            writeConnectionFile(serverString(restoredPg_, false) + QStringLiteral("||POSTGRES||DbPassword=;"));
        }
        app().databaseType.clear();
        app().connectString.clear();
        ASSERT_TRUE(openMainDatabase()) << (ui().messages().isEmpty() ? "" : ui().messages().last().toStdString());
    }

    static bool hasReceipt(const QString& rectno)
    {
        return countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"), SqlFragment(QStringLiteral("rectno = ?"), {rectno})) > 0;
    }

    QString liveConnectString_;
    QString liveType_;
    QString restoredPg_;
};

TEST_F(BackupRestoreTest, ARestoredBackupHoldsWhatWasSavedBeforeItAndNamesTheBackupBeforeIt)
{
    saveReceipt(QStringLiteral("R-BEFORE-1"));
    const QString first = backUp();
    saveReceipt(QStringLiteral("R-BEFORE-2"));
    const QString second = backUp();
    saveReceipt(QStringLiteral("R-AFTER"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_NE(first, second);

    // A second workstation keeps the live database open, so that on SQLite its -wal file stays.
    Connection live;
    live.open(liveConnectString_, liveType_);
    const QString liveFile = ConnectionString::parse(liveConnectString_).value({"Database"});
    if (!testingOnPostgres()) {
        live.select(SqlFragment(QStringLiteral("select count(*) from PAYMENT")));
        ASSERT_TRUE(QFile::exists(liveFile + QStringLiteral("-wal")));
    }

    struct Case {
        QString backup;
        QStringList present, absent;
        QString lastBackup;   // what the welcome window's line starts with
    };
    const Case cases[] = {
        {second, {QStringLiteral("R-BEFORE-1"), QStringLiteral("R-BEFORE-2")}, {QStringLiteral("R-AFTER")},
         QStringLiteral("Last Backup taken on ")},
        {first, {QStringLiteral("R-BEFORE-1")}, {QStringLiteral("R-BEFORE-2"), QStringLiteral("R-AFTER")},
         QStringLiteral("No Backup taken")},
    };
    int round = 0;
    for (const Case& c : cases) {
        restoreAndOpen(c.backup, ++round);
        for (const QString& r : c.present)
            EXPECT_TRUE(hasReceipt(r)) << r.toStdString() << " in " << c.backup.toStdString();
        for (const QString& r : c.absent)
            EXPECT_FALSE(hasReceipt(r)) << r.toStdString() << " in " << c.backup.toStdString();
        const LastBackupLine line = lastBackupLine(stamp(2026, 12, 31));
        EXPECT_TRUE(line.text.startsWith(c.lastBackup)) << line.text.toStdString();
        // A backup's own row is written after its copy: the restored second backup names the first.
        if (c.backup == second) {
            EXPECT_TRUE(line.text.contains(QFileInfo(first).fileName())) << line.text.toStdString();
        }
    }

    // The live database is as it was, with every receipt and, on SQLite, its -wal file.
    for (const char* r : {"R-BEFORE-1", "R-BEFORE-2", "R-AFTER"})
        EXPECT_EQ(live.select(SqlFragment(QStringLiteral("select count(*) from PAYMENT where rectno = ?"),
                                          {QString::fromLatin1(r)}))
                      .value(0)
                      .toInt(),
                  1)
            << r;
    if (!testingOnPostgres())
        EXPECT_TRUE(QFile::exists(liveFile + QStringLiteral("-wal")));
}

}  // namespace
}  // namespace vitalora::test
