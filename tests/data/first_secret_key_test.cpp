// Two and eight programs storing the first secret of a database at once, each in a process of its
// own: sharing one key folder (the same account twice on a workstation, a roaming profile) every
// save stands and the folder holds the one key every value opens with; each with a folder of its
// own (workstations), one save stands and the others are told the key is missing, and once the
// winner's key file is brought over the same save works.

#include "support/child_process.h"
#include "support/test_database.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/secret_store.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

QString settingCode(const QString& desk)
{
    return QStringLiteral("sypwdrace") + desk;
}

void storeSecret(const QString& desk, Connection& c)
{
    Transaction transaction(c);
    const QString stored = settingSecretToStore(QStringLiteral("secret of ") + desk, {}, c);
    c.execute(SqlFragment(QStringLiteral("UPDATE SYSTUN SET value = ? WHERE code = ?"), {stored, settingCode(desk)}));
    transaction.commit();
}

// args: meeting folder, key folder, desk, desks. Writes "OK" or the refusal to <meeting>/<desk>.out.
VITALORA_CHILD(storeFirstSecret)
{
    openParentTestDatabase();
    qputenv("VITALORA_CONFIG", args.value(1).toUtf8());
    const QString desk = args.value(2);
    meetOtherChildren(args.value(0), QStringLiteral("ready"), desk, args.value(3).toInt());
    QString said = QStringLiteral("OK");
    try {
        storeSecret(desk, dbConnection());
    } catch (const std::exception& e) {
        said = QString::fromUtf8(e.what());
    }
    QFile out(QDir(args.value(0)).filePath(desk + QStringLiteral(".out")));
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    out.write(said.toUtf8());
    return 0;
}

class FirstSecretKeyTest : public DbTest {
protected:
    static QString value(const QString& sql, const QVariantList& values = {})
    {
        const Recordset rs = openRecordset(SqlFragment(sql, values));
        return rs.eof() ? QString() : nullToText(rs.value(0));
    }
    // Starts the desks at once (desk i's key folder: keyFolder(i)) and answers what each was told.
    static QStringList race(int desks, const std::function<QString(int)>& keyFolder)
    {
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM KEYCHECK")));
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM SYSTUN WHERE code LIKE 'sypwdrace%'")));
        for (int i = 0; i < desks; ++i)
            executeQuery(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type) VALUES (?, 'race', "
                                                    "'', 'C')"),
                                     {settingCode(QString::number(i))}));
        QTemporaryDir meeting;
        std::vector<std::unique_ptr<Child>> children;
        for (int i = 0; i < desks; ++i)
            children.push_back(std::make_unique<Child>(
                QStringLiteral("storeFirstSecret"),
                QStringList{meeting.path(), keyFolder(i), QString::number(i), QString::number(desks)}));
        QStringList said;
        for (int i = 0; i < desks; ++i) {
            const ChildResult result = children[size_t(i)]->wait(120000);
            EXPECT_EQ(result.exitCode, 0) << result.output.constData();
            QFile out(QDir(meeting.path()).filePath(QString::number(i) + QStringLiteral(".out")));
            said.append(out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString());
        }
        return said;
    }
    static QString storedOf(int desk)
    {
        return value(QStringLiteral("select value from SYSTUN where code = ?"), {settingCode(QString::number(desk))});
    }
};

const QString kMissing = QStringLiteral("sealed with a key this workstation does not have");

TEST_F(FirstSecretKeyTest, ProgramsSharingAKeyFolderAllStoreTheirSecretUnderOneKey)
{
    for (const int desks : {2, 8}) {
        QTemporaryDir shared;
        const QStringList said = race(desks, [&](int) { return shared.path(); });
        EXPECT_EQ(said.count(QStringLiteral("OK")), desks) << desks << ": " << said.join(u'\n').toStdString();
        EXPECT_EQ(QDir(shared.path()).entryList(QDir::Files), QStringList{"secrets.key"});
        qputenv("VITALORA_CONFIG", shared.path().toUtf8());
        EXPECT_EQ(secretKeyState(dbConnection()), SecretKeyState::Ready) << desks;
        for (int i = 0; i < desks; ++i) {
            QString opened;
            try {
                opened = openSecret(storedOf(i), dbConnection());
            } catch (const std::exception& e) {
                opened = QString::fromUtf8(e.what());
            }
            EXPECT_EQ(opened, QStringLiteral("secret of ") + QString::number(i)) << desks << " desks, desk " << i;
        }
    }
}

TEST_F(FirstSecretKeyTest, WorkstationsWithAFolderEachMakeOneKeyAndTheOthersBringIt)
{
    for (const int desks : {2, 8}) {
        std::vector<std::unique_ptr<QTemporaryDir>> folders;
        for (int i = 0; i < desks; ++i)
            folders.push_back(std::make_unique<QTemporaryDir>());
        const QStringList said = race(desks, [&](int i) { return folders[size_t(i)]->path(); });
        ASSERT_EQ(said.count(QStringLiteral("OK")), 1) << desks << ": " << said.join(u'\n').toStdString();
        const int winner = int(said.indexOf(QStringLiteral("OK")));
        const int loser = (winner + 1) % desks;
        for (int i = 0; i < desks; ++i) {
            if (i == winner)
                continue;
            EXPECT_TRUE(said[i].contains(kMissing)) << desks << " desks, desk " << i << ": " << said[i].toStdString();
            EXPECT_TRUE(storedOf(i).isEmpty()) << "nothing stored by desk " << i;
            EXPECT_TRUE(QDir(folders[size_t(i)]->path()).entryList(QDir::Files).isEmpty())
                << "no key made by desk " << i;
        }
        qputenv("VITALORA_CONFIG", folders[size_t(winner)]->path().toUtf8());
        EXPECT_EQ(openSecret(storedOf(winner), dbConnection()), QStringLiteral("secret of ") + QString::number(winner));

        // The winner's key brought to a loser's folder: its save stands and opens on the winner's.
        ASSERT_TRUE(QFile::copy(QDir(folders[size_t(winner)]->path()).filePath(QStringLiteral("secrets.key")),
                                QDir(folders[size_t(loser)]->path()).filePath(QStringLiteral("secrets.key"))));
        qputenv("VITALORA_CONFIG", folders[size_t(loser)]->path().toUtf8());
        storeSecret(QString::number(loser), dbConnection());
        qputenv("VITALORA_CONFIG", folders[size_t(winner)]->path().toUtf8());
        EXPECT_EQ(openSecret(storedOf(loser), dbConnection()), QStringLiteral("secret of ") + QString::number(loser));
    }
}

} // namespace
} // namespace vitalora::test
