// A backup brought back as the README tells a hospital to: taken by Back Up, restored beside the
// live database under a new name (SQLite: a file copy, the live database and its -wal file left as
// they are; PostgreSQL: the README's own lines, read from it: the program's login made with its
// statement, the password file's block, and its createdb and pg_restore commands run as written,
// with an empty DbPassword), then opened by the program from the connection file. The receipts saved
// before the backup are there, the ones saved after it are not, and "Last Backup" names the backup
// before the one restored.

#include "support/database_pool.h"
#include "support/hospital_rows.h"
#include "support/readme_blocks.h"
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
#include <QRegularExpression>
#include <QUuid>

#include <optional>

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
        login_.reset();   // and the restored databases it owns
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

    // The README's code blocks of a section, lines with their comments and closing ";" taken off.
    static QStringList readmeLines(const QString& section, const QString& firstWord)
    {
        for (const QStringList& block : readmeBlocks(section)) {
            if (block.isEmpty() || !block.first().startsWith(firstWord))
                continue;
            QStringList lines;
            for (QString line : block) {
                line = line.remove(QRegularExpression(QStringLiteral("\\s--\\s.*$"))).trimmed();
                if (line.endsWith(u';'))
                    line.chop(1);
                if (!line.isEmpty())
                    lines.append(line);
            }
            return lines;
        }
        ADD_FAILURE() << "README.md has no block beginning \"" << firstWord.toStdString() << "\" under \""
                      << section.toStdString() << "\"";
        return {};
    }

    // PostgreSQL: the program's login, made by the server's administrator with the README's
    // statement, and the password file as the README gives it, its names and password filled in.
    void makeLoginAsTheReadmeSays()
    {
        login_.emplace(QStringLiteral("vt_restorer"));
        for (QString statement : readmeLines(QStringLiteral("The program's own login (PostgreSQL)"), QStringLiteral("CREATE ROLE")))
            ServerLogin::asServerAdmin({statement.replace(QRegularExpression(QStringLiteral("\\bvitalora\\b")), login_->name())
                                            .replace(QStringLiteral("'...'"), QStringLiteral("'%1'").arg(login_->password()))});
        const ConnectionString server = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        const QHash<QString, QString> filled = {{QStringLiteral("db1"), server.value({"Host"})},
                                                {QStringLiteral("5432"), server.value({"Port"})},
                                                {QStringLiteral("vitalora"), login_->name()},
                                                {QStringLiteral("the-password"), login_->password()}};
        QByteArray lines;
        for (const QString& line :
             readmeLines(QStringLiteral("Keeping the database passwords out of the connection file"), QStringLiteral("db1:"))) {
            QStringList fields = line.split(u':');
            for (QString& field : fields)
                field = filled.value(field, field);
            lines += fields.join(u':').toUtf8() + '\n';
        }
        const QString passFile = QDir(home()).filePath(QStringLiteral("pgpass"));
        QFile pass(passFile);
        ASSERT_TRUE(pass.open(QIODevice::WriteOnly | QIODevice::Truncate));
        pass.write(lines);
        pass.close();
        pass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("PGPASSFILE", passFile.toLocal8Bit());
    }

    // A PostgreSQL client command of the README, run as written with the test server's port and the
    // names filled in, logging in from the password file (never asking for a password).
    void runReadmeCommand(const QString& line, const QString& backup)
    {
        const ConnectionString server = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        QStringList words;
        static const QRegularExpression word(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
        for (auto it = word.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            words.append(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
        for (QString& w : words) {
            if (w == u"db1")
                w = server.value({"Host"});
            else if (w == u"vitalora")
                w = login_->name();
            else if (w == u"hospital_restored")
                w = restoredPg_;
            else if (w.endsWith(u".dump"))
                w = backup;
        }
        const QString program = words.takeFirst();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(postgresProgram(program), QStringList{QStringLiteral("-p"), server.value({"Port"}), QStringLiteral("--no-password")} + words);
        ASSERT_TRUE(p.waitForFinished(120000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << line.toStdString() << ": " << p.readAll().toStdString();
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
            if (!login_)
                ASSERT_NO_FATAL_FAILURE(makeLoginAsTheReadmeSays());
            if (!restoredPg_.isEmpty()) {
                Connection owner;   // the restored database's owner, from the password file
                owner.open(QStringLiteral("Host=%1;Port=%2;Database=postgres;User=%3;")
                               .arg(server.value({"Host"}), server.value({"Port"}), login_->name()),
                           QStringLiteral("POSTGRES"));
                dropPgDatabase(owner, restoredPg_);
            }
            restoredPg_ = QStringLiteral("vt_restored_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            const QStringList commands = readmeLines(QStringLiteral("Restoring a backup"), QStringLiteral("createdb"));
            ASSERT_EQ(commands.size(), 2);
            for (const QString& command : commands)
                ASSERT_NO_FATAL_FAILURE(runReadmeCommand(command, backup));
            // The password is kept out of the connection file: libpq reads it from the file that
            // PGPASSFILE names.
            writeConnectionFile(QStringLiteral("Host=%1;Port=%2;Database=%3;User=%4;||POSTGRES||DbPassword=;")
                                    .arg(server.value({"Host"}), server.value({"Port"}), restoredPg_, login_->name()));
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
    std::optional<ServerLogin> login_;   // PostgreSQL: the program's login the README makes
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
