// The stored passwords: sealed under the workstation's key, which lives owner-only in the
// configuration folder, apart from the program folder, while the database holds only the key's
// check value; a second workstation with the key, without it and with another one; passwords an
// earlier program stored in the clear, read as they stand and sealed by the schema upgrade on a
// workstation that holds the key (the link's column widened to hold the sealed form); a password
// of 100 characters of four bytes each sealed whole, an old one sealed by the upgrade, and one too
// long for its column named and logged; a key file others can read made owner-only.

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/schema_upgrade.h"
#include "data/secret_store.h"
#include "data/settings_store.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace vitalora::test {
namespace {

class SecretStoreTest : public DbTest {
protected:
    static QString value(const QString& sql)
    {
        const Recordset rs = openRecordset(SqlFragment(sql));
        return rs.eof() ? QString() : nullToText(rs.value(0));
    }
    static void run(const QString& sql, const QVariantList& values = {}) { executeQuery(SqlFragment(sql, values)); }
    static QByteArray keyFile()
    {
        QFile f(secretKeyPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void useConfigFolder(const QString& folder) { qputenv("VITALORA_CONFIG", folder.toUtf8()); }
    static int modeOf(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // The description of the error the call raises; empty when it raises none.
    static QString refusal(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.description();
        }
        return {};
    }
    void storeClearSecrets()
    {
        run(QStringLiteral("DELETE FROM MailSend"));
        run(QStringLiteral(
            "INSERT INTO MailSend (SmtpHost, username, Password) VALUES ('mail.test', 'me', 'mail pw')"));
        run(QStringLiteral("DELETE FROM keslink"));
        run(QStringLiteral("INSERT INTO keslink (kesdsn, kesusr, kespwd) VALUES ('KES', 'kes', 'link pw')"));
        run(QStringLiteral("DELETE FROM SYSTUN WHERE code = 'sypwdtarget'"));
        run(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type) VALUES ('sypwdtarget', 'Password', "
                           "'target pw', 'C')"));
    }
    static QStringList storedSecrets()
    {
        return {value(QStringLiteral("select Password from MailSend")),
                value(QStringLiteral("select kespwd from keslink")),
                value(QStringLiteral("select value from SYSTUN where code = 'sypwdtarget'"))};
    }
};

TEST_F(SecretStoreTest, ASecretIsStoredSealedUnderAnOwnerOnlyKeyOfWhichTheDatabaseKeepsOnlyACheck)
{
    Connection& c = dbConnection();
    EXPECT_EQ(secretKeyState(c), SecretKeyState::NoneYet);
    EXPECT_FALSE(QFile::exists(secretKeyPath())) << "no key before a secret is stored";

    const QString plain = QStringLiteral("Pass wörd 9");
    const QString sealed = sealSecret(plain, c);
    EXPECT_TRUE(isSealedSecret(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("Pass")));
    EXPECT_NE(sealSecret(plain, c), sealed) << "each seal has a nonce of its own";
    EXPECT_EQ(openSecret(sealed, c), plain);
    EXPECT_EQ(openSecret(QStringLiteral("held in the clear"), c), u"held in the clear");
    EXPECT_EQ(secretKeyState(c), SecretKeyState::Ready);

    // The key: owner-only, apart from the program folder; the database holds a check, not the key.
    EXPECT_FALSE(QFileInfo(secretKeyPath()).absoluteFilePath().startsWith(QDir(home()).absolutePath()));
    EXPECT_EQ(modeOf(secretKeyPath()), 0600);
    EXPECT_EQ(modeOf(secretKeyFolder()), 0700);
    const QString key = QString::fromLatin1(keyFile().trimmed());
    EXPECT_EQ(key.size(), 64);
    const QString check = value(QStringLiteral("select keycheck from KEYCHECK"));
    EXPECT_FALSE(check.isEmpty());
    EXPECT_NE(check.toLower(), key.toLower());

    // A sealed value that was changed is refused, never opened as another text.
    QString changed = sealed;
    changed[changed.size() - 3] = changed[changed.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(refusal([&] { openSecret(changed, c); }).isEmpty());
    // Too long to fit the column once sealed: refused, nothing cut.
    EXPECT_EQ(refusal([&] { secretToStore(QString(40, u'x'), {}, 100, c); }), u"The password is too long to be stored");
}

TEST_F(SecretStoreTest, ASecondWorkstationOpensTheSecretsWithTheKeyAndStoresNothingWithoutIt)
{
    const QString sealed = sealSecret(QStringLiteral("s3cret"), dbConnection());
    const QByteArray key = keyFile();
    const std::unique_ptr<Connection> second = openSecondConnection();

    // Without the key: told how to bring it; nothing sealed, resealed or made.
    QTemporaryDir bare;
    useConfigFolder(bare.path());
    EXPECT_EQ(secretKeyState(*second), SecretKeyState::Missing);
    const QString told = refusal([&] { openSecret(sealed, *second); });
    EXPECT_EQ(told, missingKeyMessage());
    EXPECT_TRUE(told.contains(QStringLiteral("secrets.key")));
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(bare.path())));
    EXPECT_EQ(refusal([&] { secretToStore(QStringLiteral("typed"), sealed, 255, *second); }), missingKeyMessage());
    EXPECT_EQ(secretToStore({}, sealed, 255, *second), sealed);
    EXPECT_EQ(secretToStore({}, QStringLiteral("clear"), 255, *second), u"clear");
    EXPECT_FALSE(QFile::exists(secretKeyPath()));

    // Another key fails the check just the same.
    {
        QFile other(secretKeyPath());
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(QByteArray(64, 'a'));
    }
    EXPECT_EQ(secretKeyState(*second), SecretKeyState::Mismatch);
    EXPECT_EQ(refusal([&] { openSecret(sealed, *second); }), missingKeyMessage());

    // The key brought over: the secrets open, and a new one is sealed for both.
    {
        QFile brought(secretKeyPath());
        ASSERT_TRUE(brought.open(QIODevice::WriteOnly | QIODevice::Truncate));
        brought.write(key);
    }
    EXPECT_EQ(secretKeyState(*second), SecretKeyState::Ready);
    EXPECT_EQ(openSecret(sealed, *second), u"s3cret");
    EXPECT_EQ(openSecret(secretToStore(QStringLiteral("new"), sealed, 255, *second), dbConnection()), u"new");
}

TEST_F(SecretStoreTest, TheUpgradeSealsClearSecretsOnlyWhereTheKeyIs)
{
    // The link's password column as an older program made it: ten characters.
    TableDef older = *schema().table(QStringLiteral("keslink"));
    for (ColumnDef& column : older.columns)
        if (column.name == u"kespwd")
            column.width = 10;
    dbConnection().executeUtility(QStringLiteral("DROP TABLE keslink"));
    dbConnection().executeUtility(dbConnection().dialect().createTableDdl(older, false));
    storeClearSecrets();

    // The database has no check value yet: the upgrade makes the key and seals all three.
    const UpgradeReport first = upgradeSchema(dbConnection());
    EXPECT_TRUE(first.widened.contains(QStringLiteral("keslink.kespwd")));
    EXPECT_EQ(first.secretsSealed, (QStringList{QStringLiteral("MailSend.Password"), QStringLiteral("keslink.kespwd"),
                                                QStringLiteral("SYSTUN.sypwdtarget")}));
    const QStringList sealed = storedSecrets();
    QStringList opened;
    for (const QString& s : sealed) {
        EXPECT_TRUE(isSealedSecret(s)) << s.toStdString();
        opened.append(openSecret(s, dbConnection()));
    }
    EXPECT_EQ(opened, (QStringList{QStringLiteral("mail pw"), QStringLiteral("link pw"), QStringLiteral("target pw")}));
    EXPECT_TRUE(sealClearSecrets(dbConnection()).isEmpty()) << "nothing left in the clear";

    // On a workstation without the key, values written in the clear again stay as they are.
    storeClearSecrets();
    QTemporaryDir bare;
    useConfigFolder(bare.path());
    EXPECT_TRUE(sealClearSecrets(dbConnection()).isEmpty());
    EXPECT_EQ(storedSecrets(),
              (QStringList{QStringLiteral("mail pw"), QStringLiteral("link pw"), QStringLiteral("target pw")}));
    EXPECT_FALSE(QFile::exists(secretKeyPath()));
}

TEST_F(SecretStoreTest, AHundredCharacterTargetPasswordIsStoredSealedAndOneMoreIsRefused)
{
    Connection& c = dbConnection();
    const QString ascii(kSettingValueWidth, u'p');
    const QString wide = QString::fromUcs4(std::u32string(kSettingValueWidth, U'\U00020BB7').c_str());
    ASSERT_EQ(wide.toUtf8().size(), 4 * kSettingValueWidth);
    run(QStringLiteral("DELETE FROM SYSTUN WHERE code = 'sypwdtarget'"));
    run(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type) VALUES ('sypwdtarget', 'Password', '', 'C')"));
    for (const QString& typed : {ascii, wide}) {
        const QString stored = settingSecretToStore(typed, {}, c);
        EXPECT_TRUE(isSealedSecret(stored));
        run(QStringLiteral("UPDATE SYSTUN SET value = ? WHERE code = 'sypwdtarget'"), {stored});
        const QString read = value(QStringLiteral("select value from SYSTUN where code = 'sypwdtarget'"));
        EXPECT_EQ(read, stored) << "the sealed form fits the column whole";
        EXPECT_EQ(openSecret(read, c), typed);
    }
    const QString said = QStringLiteral("The password can be at most 100 characters long");
    EXPECT_EQ(refusal([&] { settingSecretToStore(ascii + u'p', {}, c); }), said);
    EXPECT_EQ(refusal([&] { settingSecretToStore(wide + QString::fromUcs4(U"\U00020BB7"), {}, c); }), said);
}

TEST_F(SecretStoreTest, TheUpgradeSealsAnOldHundredCharacterPasswordAndNamesOneItCannotSeal)
{
    // The settings table as an older program made it: values of 100 characters.
    TableDef older = *schema().table(QStringLiteral("SYSTUN"));
    for (ColumnDef& column : older.columns)
        if (column.name.compare(u"value", Qt::CaseInsensitive) == 0)
            column.width = 100;
    dbConnection().executeUtility(QStringLiteral("DROP TABLE SYSTUN"));
    dbConnection().executeUtility(dbConnection().dialect().createTableDdl(older, false));
    const QString old = QString::fromUcs4(std::u32string(100, U'\U00020BB7').c_str());
    run(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type) VALUES ('sypwdtarget', 'Password', ?, 'C')"),
        {old});
    // A mail password too long for its column once sealed.
    run(QStringLiteral("DELETE FROM MailSend"));
    run(QStringLiteral("INSERT INTO MailSend (SmtpHost, username, Password) VALUES ('mail.test', 'me', ?)"),
        {QString(255, u'm')});

    const UpgradeReport report = upgradeSchema(dbConnection());
    EXPECT_TRUE(report.widened.contains(QStringLiteral("SYSTUN.value")));
    EXPECT_EQ(report.secretsSealed, QStringList{QStringLiteral("SYSTUN.sypwdtarget")});
    EXPECT_EQ(report.secretsLeftClear, QStringList{QStringLiteral("MailSend.Password")});
    const QString sealed = value(QStringLiteral("select value from SYSTUN where code = 'sypwdtarget'"));
    EXPECT_TRUE(isSealedSecret(sealed));
    EXPECT_EQ(openSecret(sealed, dbConnection()), old);
    EXPECT_EQ(value(QStringLiteral("select Password from MailSend")), QString(255, u'm')) << "left as it was";
    QFile log(programFile(app().errorLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("MailSend.Password is too long to be held sealed"));
}

TEST_F(SecretStoreTest, AKeyFileOthersCanReadIsMadeOwnerOnlyBeforeItIsUsed)
{
    const QString sealed = sealSecret(QStringLiteral("s3cret"), dbConnection());
    ASSERT_EQ(::chmod(QFile::encodeName(secretKeyPath()).constData(), 0644), 0);
    EXPECT_EQ(openSecret(sealed, dbConnection()), u"s3cret");
    EXPECT_EQ(modeOf(secretKeyPath()), 0600);
}

} // namespace
} // namespace vitalora::test
