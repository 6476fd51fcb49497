// A backup brought back as the README tells a hospital to: taken by Back Up, restored beside the
// live database under a new name (SQLite: a file copy, the live database and its -wal file left as
// they are; PostgreSQL: the README's own lines, read from it: the program's login made with its
// statement, the password file's block, and its createdb and pg_restore commands run as written,
// with an empty DbPassword), then opened by the program from the connection file. The receipts saved
// before the backup are there, the ones saved after it are not, and "Last Backup" names the backup
// before the one restored. After bookings, adjustment vouchers and panel adjustments were numbered
// past the backup, the connection form named the restored database with the password kept in the
// connection file and none typed, and Counter Reset set the booking, receipt, voucher and
// adjustment series: the next documents take new numbers. On PostgreSQL a login without CREATEDB
// restores as the README's administrator's statements say, under the database's old name.

#include "support/database_pool.h"
#include "support/hospital_rows.h"
#include "support/readme_blocks.h"
#include "support/test_database.h"

#include "core/connection_file.h"
#include "core/connection_form.h"
#include "core/counter_reset_form.h"
#include "core/main_database.h"
#include "core/money_acts.h"
#include "core/welcome.h"
#include "data/app_state.h"
#include "data/backup.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "ipd/admission/advance_booking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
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
    // statement (without CREATEDB where the administrator keeps it), and the password file as the
    // README gives it, its names and password filled in.
    void makeLoginAsTheReadmeSays(bool createdb = true)
    {
        login_.emplace(QStringLiteral("vt_restorer"));
        for (QString statement : readmeLines(QStringLiteral("The program's own login (PostgreSQL)"), QStringLiteral("CREATE ROLE"))) {
            if (!createdb)
                statement.remove(QStringLiteral(" CREATEDB"));
            ServerLogin::asServerAdmin({statement.replace(QRegularExpression(QStringLiteral("\\bvitalora\\b")), login_->name())
                                            .replace(QStringLiteral("'...'"), QStringLiteral("'%1'").arg(login_->password()))});
        }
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
    // names filled in, logging in from the password file (never asking for a password). database:
    // the name that stands for hospital_restored (and for hospital).
    void runReadmeCommand(const QString& line, const QString& backup, const QString& database = {})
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
            else if (w == u"hospital_restored" || w == u"hospital")
                w = database.isEmpty() ? restoredPg_ : database;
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

    // The restore section followed for the backup file, beside the live database: the restored
    // database's path (SQLite) or name (PostgreSQL).
    QString restore(const QString& backup, int round)
    {
        dbConnection().close();
        if (!testingOnPostgres()) {
            const QString live = ConnectionString::parse(liveConnectString_).value({"Database"});
            const QString copy = QFileInfo(live).dir().filePath(QStringLiteral("restored_%1.db").arg(round));
            EXPECT_TRUE(QFile::copy(backup, copy));
            return copy;
        }
        const ConnectionString server = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        if (!login_)
            makeLoginAsTheReadmeSays();
        if (!restoredPg_.isEmpty()) {
            Connection owner;   // the restored database's owner, from the password file
            owner.open(QStringLiteral("Host=%1;Port=%2;Database=postgres;User=%3;")
                           .arg(server.value({"Host"}), server.value({"Port"}), login_->name()),
                       QStringLiteral("POSTGRES"));
            dropPgDatabase(owner, restoredPg_);
        }
        restoredPg_ = QStringLiteral("vt_restored_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QStringList commands = readmeLines(QStringLiteral("Restoring a backup"), QStringLiteral("createdb"));
        EXPECT_EQ(commands.size(), 2);
        for (const QString& command : commands)
            runReadmeCommand(command, backup);
        return restoredPg_;
    }

    // A workstation's connection file naming the database (a path, or a server's database): on
    // PostgreSQL the login's password kept out of it (libpq reads the file PGPASSFILE names), or
    // kept in it as DbPassword (and no password file then).
    void nameInConnectionFile(const QString& database, bool passwordInFile = false)
    {
        if (!testingOnPostgres()) {
            writeConnectionFile(QStringLiteral("Database=%1;||SQLITE||").arg(database));
            return;
        }
        const ConnectionString server = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        writeConnectionFile(QStringLiteral("Host=%1;Port=%2;Database=%3;User=%4;||POSTGRES||DbPassword=%5;")
                                .arg(server.value({"Host"}), server.value({"Port"}), database, login_->name(),
                                     passwordInFile ? login_->password() : QString()));
        if (passwordInFile)
            qunsetenv("PGPASSFILE");
    }

    // The program opens the database its connection file names.
    void openFromConnectionFile()
    {
        dbConnection().close();
        app().databaseType.clear();
        app().connectString.clear();
        ASSERT_TRUE(openMainDatabase()) << (ui().messages().isEmpty() ? "" : ui().messages().last().toStdString());
    }

    void restoreAndOpen(const QString& backup, int round)
    {
        const QString restored = restore(backup, round);
        ASSERT_FALSE(HasFailure());
        nameInConnectionFile(restored);
        openFromConnectionFile();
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

// The series whose documents the test numbers, with the option Counter Reset lists each under.
struct NumberedSeries {
    const char* code;
    const char* option;
};
const NumberedSeries kNumbered[] = {{"ACR", "ADVANCE BOOKING RECEIPT NO."},
                                    {"APT", "ADVANCE BOOKING NO."},
                                    {"BKR", "ADJUSTMENT VOUCHER NO."},
                                    {"PAD", "PRE-ADMISSION / PANEL ADJ. NO."}};

// The numbers of one round of documents by series: an advance booking (its booking and receipt
// numbers), an adjustment voucher and a panel adjustment's credit, drawn as their saves draw them.
QHash<QString, QString> numberDocuments(int n)
{
    AdvanceBooking b;
    b.tpcode = QStringLiteral("PB%1").arg(n, 4, 10, QLatin1Char('0'));
    b.tpatname = QStringLiteral("Booked Patient %1").arg(n);
    b.TSEX = QStringLiteral("Female");
    b.trefby = b.tconsin = QStringLiteral("C1");
    b.tbdate = b.tadmission = QDate(2026, 12, 1);
    b.tamt = QStringLiteral("500");
    const SupportMoneyWrites::Suspended programOnly;   // the booking opens the money door itself
    EXPECT_TRUE(saveAdvanceBooking(b));
    QString before;
    return {{QStringLiteral("APT"), b.tpatno},
            {QStringLiteral("ACR"), b.trcptno},
            {QStringLiteral("BKR"), nextCounter(QStringLiteral("BKR"), before)},
            {QStringLiteral("PAD"), nextCounter(QStringLiteral("PAD"), before)}};
}

TEST_F(BackupRestoreTest, ARestoredHospitalSetsEverySeriesPastTheNumbersHandedOutAfterItsBackup)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    for (const auto& [series, start] :
         {std::pair{"ACR", "AR00001"}, {"APT", "AP0001"}, {"BKR", "BK0001"}, {"PAD", "PD00001"}, {"LNO", "L00000001"}})
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                 {QString::fromLatin1(series), QString::fromLatin1(start)}));
    numberDocuments(1);
    const QString backup = backUp();
    ASSERT_FALSE(backup.isEmpty());
    // Handed out after the backup: on paper, and nowhere in the restored database.
    QHash<QString, QStringList> onPaper;
    for (int n = 2; n <= 3; ++n)
        for (const auto& [series, number] : numberDocuments(n).asKeyValueRange())
            onPaper[series].append(number);

    const QString restored = restore(backup, 1);
    ASSERT_FALSE(HasFailure());
    // The workstation's file still names the old database (renamed or moved away), the login's
    // password kept in it. The form shows no password; the clerk types the restored database's
    // name alone and saves.
    nameInConnectionFile(testingOnPostgres() ? QStringLiteral("vt_renamed_away") : home() + QStringLiteral("/moved-away.db"),
                         true);
    {
        frmVELConnectionStr form;
        auto* name = form.findChild<QLineEdit*>(testingOnPostgres() ? QStringLiteral("txtDatabase")
                                                                    : QStringLiteral("txtAccessPath"));
        ASSERT_TRUE(name);
        EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text().isEmpty());
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, restored);
        auto* save = form.findChild<QPushButton*>(QStringLiteral("Command1"));
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Return);
        ASSERT_TRUE(form.saved) << ui().messages().join(u'|').toStdString();
    }
    if (testingOnPostgres()) {
        EXPECT_EQ(readConnectionFile().dbPassword, login_->password()) << "the stored password stays";
    }
    ASSERT_NO_FATAL_FAILURE(openFromConnectionFile());

    // Counter Reset: each series set to the last number handed out.
    resetcounters reset;
    ui().expectMessage(QStringLiteral("DO YOU STILL WANT TO OPEN IT"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("ARE YOU SURE "), MsgResult::Yes);
    reset.Form_Load();
    reset.show();
    QTest::mouseClick(reset.cmdchange, Qt::LeftButton);
    for (const NumberedSeries& s : kNumbered) {
        SCOPED_TRACE(s.code);
        QRadioButton* option = nullptr;
        for (QRadioButton* o : reset.Option1)
            if (o->text() == QString::fromLatin1(s.option))
                option = o;
        ASSERT_TRUE(option) << "Counter Reset lists the series";
        QTest::mouseClick(option, Qt::LeftButton);
        reset.Text1->setFocus();
        QTest::keyClicks(reset.Text1, onPaper.value(QString::fromLatin1(s.code)).last());
        ui().expectMessage(QStringLiteral("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER"), MsgResult::Yes);
        QTest::mouseClick(reset.cmdok, Qt::LeftButton);
        ui().verifyDone();
    }
    reset.close();

    // The next documents take new numbers, each the one after the last handed out.
    for (const auto& [series, number] : numberDocuments(4).asKeyValueRange()) {
        EXPECT_FALSE(onPaper.value(series).contains(number)) << series.toStdString() << " " << number.toStdString();
        EXPECT_EQ(number, incrementCode(onPaper.value(series).last())) << series.toStdString();
    }
}

// A login without CREATEDB: the server's administrator keeps the old database under another name
// and makes the new one under the old name, the login restores the dump into it, and the
// workstations open it from their unchanged connection files.
TEST_F(BackupRestoreTest, ALoginWithoutCreatedbRestoresUnderTheOldNameAsTheReadmeSays)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "a server's logins: PostgreSQL only";
    saveReceipt(QStringLiteral("R-BEFORE"));
    const QString backup = backUp();
    ASSERT_FALSE(backup.isEmpty());
    dbConnection().close();
    ASSERT_NO_FATAL_FAILURE(makeLoginAsTheReadmeSays(false));
    const QString hospital = QStringLiteral("vt_hospital_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString before = hospital + QStringLiteral("_before");
    const auto named = [&](QString statement) {
        return statement.replace(QRegularExpression(QStringLiteral("\\bhospital_before_restore\\b")), before)
            .replace(QRegularExpression(QStringLiteral("\\bhospital\\b")), hospital)
            .replace(QRegularExpression(QStringLiteral("\\bvitalora\\b")), login_->name());
    };
    // The hospital's database, made for the login by the administrator and working since.
    for (const QString& statement :
         readmeLines(QStringLiteral("The program's own login (PostgreSQL)"), QStringLiteral("CREATE DATABASE")))
        ServerLogin::asServerAdmin({named(statement)});
    const QStringList restoreLines = readmeLines(QStringLiteral("Restoring a backup"), QStringLiteral("pg_restore"));
    ASSERT_EQ(restoreLines.size(), 1);
    ASSERT_NO_FATAL_FAILURE(runReadmeCommand(restoreLines.first(), backup, hospital));
    nameInConnectionFile(hospital);
    ASSERT_NO_FATAL_FAILURE(openFromConnectionFile());
    saveReceipt(QStringLiteral("R-AFTER"));
    dbConnection().close();

    // The restore as the README gives it for such a login.
    const QStringList admin = readmeLines(QStringLiteral("Restoring a backup"), QStringLiteral("ALTER DATABASE"));
    ASSERT_EQ(admin.size(), 2);
    for (const QString& statement : admin)
        ServerLogin::asServerAdmin({named(statement)});
    ASSERT_NO_FATAL_FAILURE(runReadmeCommand(restoreLines.first(), backup, hospital));

    ASSERT_NO_FATAL_FAILURE(openFromConnectionFile());
    EXPECT_TRUE(hasReceipt(QStringLiteral("R-BEFORE")));
    EXPECT_FALSE(hasReceipt(QStringLiteral("R-AFTER")));
    Connection kept;
    kept.open(login_->connectString(before), QStringLiteral("POSTGRES"));
    EXPECT_EQ(kept.select(SqlFragment(QStringLiteral("select count(*) from PAYMENT where rectno = 'R-AFTER'"))).value(0).toInt(), 1)
        << "the old database kept under its new name";
}

}  // namespace
}  // namespace vitalora::test
