#include "core/connection_file.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/password_hash.h"
#include "data/private_files.h"
#include "data/text_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace vitalora {

namespace {

const QString kSeparator = QStringLiteral("||");
const QString kDbPassword = QStringLiteral("DbPassword");
const QString kFirstPassword = QStringLiteral("FirstPassword");
const QString kLabLinkPrefix = QStringLiteral("Lab.");


// The items after the second "||" that the file's own fields hold.
bool isFileItem(const QString& key)
{
    static const QStringList items = {QStringLiteral("DbPassword"),    QStringLiteral("FirstPassword"),
                                      QStringLiteral("LabGuestUser"),  QStringLiteral("LabGuestPwd"),
                                      QStringLiteral("SqlWindowUser"), QStringLiteral("SqlWindowPassword")};
    return items.contains(key.trimmed(), Qt::CaseInsensitive) || key.startsWith(kLabLinkPrefix, Qt::CaseInsensitive);
}

QString trimBlanks(const QString& text)
{
    // Blanks, tabs and line ends: a type written by hand without its closing "||" keeps no line end.
    return text.trimmed();
}

bool namesUser(const ConnectionString& cs)
{
    return cs.has(QStringLiteral("uid")) || cs.has(QStringLiteral("User")) || cs.has(QStringLiteral("User Id")) ||
           cs.has(QStringLiteral("Username"));
}

bool namesPassword(const ConnectionString& cs)
{
    return cs.has(QStringLiteral("pwd")) || cs.has(QStringLiteral("Password"));
}

QString serverConnectString(const DatabaseChoice& choice, const QString& database)
{
    ConnectionString cs;
    cs.set(QStringLiteral("Host"), choice.host.trimmed());
    cs.set(QStringLiteral("Port"), choice.port.trimmed());
    cs.set(QStringLiteral("Database"), database);
    if (!choice.user.trimmed().isEmpty())
        cs.set(QStringLiteral("User"), choice.user.trimmed());
    const ConnectionString options = ConnectionString::parse(choice.options);
    for (const auto& [key, value] : options.items())
        if (!key.trimmed().isEmpty())
            cs.set(key.trimmed().toLower(), value.trimmed());
    return cs.toString();
}

QStringList listOf(const QString& text)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(',')))
        items.append(item.trimmed());
    return items;
}

bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return identifier.match(name).hasMatch();
}

}  // namespace

QString connectionFilePath()
{
    const QDir folder(programFolder());
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : files)
        if (name.compare(kConnectionFileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return folder.filePath(kConnectionFileName);
}

bool connectionFileExists()
{
    return QFileInfo(connectionFilePath()).isFile();
}

ConnectionFile parseConnectionFile(const QString& content)
{
    ConnectionFile file;
    const qsizetype first = content.indexOf(kSeparator);
    if (first < 0) {
        file.connectionString = content;
        file.databaseType = upperText(trimBlanks(content));
        return file;
    }
    file.connectionString = content.left(first);
    const qsizetype second = content.indexOf(kSeparator, first + kSeparator.size());
    const qsizetype typeEnd = second < 0 ? content.size() : second;
    const qsizetype typeStart = first + kSeparator.size();
    file.databaseType = upperText(trimBlanks(content.mid(typeStart, typeEnd - typeStart)));
    if (second >= 0) {
        const ConnectionString extras = ConnectionString::parse(content.mid(second + kSeparator.size()));
        file.dbPassword = extras.value({"DbPassword"});
        file.firstPassword = extras.value({"FirstPassword"});
        file.labGuestUser = extras.value({"LabGuestUser"});
        file.labGuestPassword = extras.value({"LabGuestPwd"});
        file.sqlWindowUser = extras.value({"SqlWindowUser"});
        file.sqlWindowPassword = extras.value({"SqlWindowPassword"});
        for (const auto& [key, value] : extras.items()) {
            if (key.startsWith(kLabLinkPrefix, Qt::CaseInsensitive) && key.size() > kLabLinkPrefix.size())
                file.labLinks.insert(upperText(key.mid(kLabLinkPrefix.size()).trimmed()), value);
            else if (!isFileItem(key))
                file.otherItems.append({key, value});
        }
    }
    return file;
}

QString connectionFileLine(const ConnectionFile& file)
{
    ConnectionString extras;
    if (!file.dbPassword.isEmpty())
        extras.set(kDbPassword, file.dbPassword);
    if (!file.firstPassword.isEmpty())
        extras.set(kFirstPassword, file.firstPassword);
    if (!file.labGuestUser.isEmpty())
        extras.set(QStringLiteral("LabGuestUser"), file.labGuestUser);
    if (!file.labGuestPassword.isEmpty())
        extras.set(QStringLiteral("LabGuestPwd"), file.labGuestPassword);
    if (!file.sqlWindowUser.isEmpty())
        extras.set(QStringLiteral("SqlWindowUser"), file.sqlWindowUser);
    if (!file.sqlWindowPassword.isEmpty())
        extras.set(QStringLiteral("SqlWindowPassword"), file.sqlWindowPassword);
    for (auto it = file.labLinks.cbegin(); it != file.labLinks.cend(); ++it)
        extras.set(kLabLinkPrefix + it.key(), it.value());
    for (const auto& [key, value] : file.otherItems)
        if (!isFileItem(key) && !extras.has(key))
            extras.set(key, value);
    return file.connectionString + kSeparator + file.databaseType + kSeparator + extras.toString();
}

ConnectionFile readConnectionFile()
{
    const QString path = connectionFilePath();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::FileNotFound, QStringLiteral("The connection file %1 cannot be read: %2").arg(path, f.errorString()));
    const ConnectionFile file = parseConnectionFile(QString::fromLocal8Bit(f.readAll()));
    if (file.connectionString.trimmed().isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The connection file %1 holds no connection").arg(path));
    return file;
}

void writeConnectionFile(const QString& line)
{
    const QString existing = connectionFilePath();
    const QString path = QDir(programFolder()).filePath(kConnectionFileName);
    QSaveFile f(path);
    if (!openOwnerOnly(f, QIODevice::WriteOnly))
        throw Error(err::PathFileAccess,
                    QStringLiteral("The connection file %1 cannot be written: %2").arg(path, f.errorString()));
    f.write((line + QLatin1Char('\n')).toLocal8Bit());
    if (!f.commit())
        throw Error(err::PathFileAccess, QStringLiteral("The connection file %1 cannot be written: %2").arg(path, f.errorString()));
    // A file of the same name in another letter case would be found first; only one may remain.
    if (existing != path)
        QFile::remove(existing);
}

void forgetFirstPassword()
{
    ConnectionFile file = readConnectionFile();
    if (file.firstPassword.isEmpty())
        return;
    file.firstPassword.clear();
    writeConnectionFile(connectionFileLine(file));
}

QString dbPassword()
{
    if (!connectionFileExists())
        return {};
    try {
        return readConnectionFile().dbPassword;
    } catch (const Error&) {
        return {};
    }
}

QString withLogin(const QString& connectionString, const QString& password)
{
    const ConnectionString named = ConnectionString::parse(connectionString);
    ConnectionString login;
    if (!namesUser(named))
        login.set(QStringLiteral("uid"), QStringLiteral("vitalora"));
    if (!namesPassword(named))
        login.set(QStringLiteral("pwd"), password);
    QString out = connectionString;
    if (!out.trimmed().isEmpty() && !out.trimmed().endsWith(u';'))
        out += QLatin1Char(';');
    return out + login.toString();
}

QString defaultDatabasePath()
{
    return QDir(programFolder()).filePath(QStringLiteral("vitalora.db"));
}

QString choiceProblem(const DatabaseChoice& choice)
{
    if (choice.kind == DatabaseKind::File) {
        if (choice.path.trimmed().isEmpty())
            return QStringLiteral("Please give the path of the database file.");
        return {};
    }
    const QStringList hosts = listOf(choice.host);
    if (hosts.contains(QString()))
        return QStringLiteral("Please give the database server's host name.");
    const QStringList ports = listOf(choice.port);
    for (const QString& p : ports) {
        bool ok = false;
        const int port = p.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return QStringLiteral("Please give the database server's port, a number from 1 to 65535.");
    }
    if (ports.size() != 1 && ports.size() != hosts.size())
        return QStringLiteral("Please give one port, or one port for each of the %1 hosts.").arg(hosts.size());
    const ConnectionString options = ConnectionString::parse(choice.options);
    for (const auto& [key, value] : options.items())
        if (!passedPostgresKeys().contains(key.trimmed().toLower()))
            return QStringLiteral("\"%1\" is not a setting the program passes to the database server. It passes %2.")
                .arg(key.trimmed().left(40), passedPostgresKeys().join(QStringLiteral(", ")));
    if (choice.database.trimmed().isEmpty())
        return QStringLiteral("Please give the name of the database.");
    return {};
}

ConnectionFile connectionFileFor(const DatabaseChoice& choice)
{
    ConnectionFile file;
    if (choice.kind == DatabaseKind::File) {
        ConnectionString cs;
        cs.set(QStringLiteral("Database"), QDir::fromNativeSeparators(choice.path.trimmed()));
        file.connectionString = cs.toString();
        file.databaseType = QStringLiteral("SQLITE");
    } else {
        file.connectionString = serverConnectString(choice, choice.database.trimmed());
        file.databaseType = QStringLiteral("POSTGRES");
        file.dbPassword = choice.password;
    }
    return file;
}

ConnectionFile savedOver(const ConnectionFile& before, ConnectionFile chosen)
{
    chosen.labLinks = before.labLinks;
    chosen.labGuestUser = before.labGuestUser;
    chosen.labGuestPassword = before.labGuestPassword;
    chosen.sqlWindowUser = before.sqlWindowUser;
    chosen.sqlWindowPassword = before.sqlWindowPassword;
    chosen.otherItems = before.otherItems;
    // A server's string is the form's whole: its box shows every key the program passes on, and a
    // server refuses any other. A file's string keeps what the form does not write.
    if (isSqlite(chosen.databaseType) && isSqlite(before.databaseType)) {
        static const QStringList shown = {QStringLiteral("Database"), QStringLiteral("Data Source"), QStringLiteral("DBQ"),
                                          QStringLiteral("uid"),      QStringLiteral("pwd"),         QStringLiteral("User"),
                                          QStringLiteral("Password"), QStringLiteral("User Id"),     QStringLiteral("Username")};
        ConnectionString cs = ConnectionString::parse(chosen.connectionString);
        const ConnectionString held = ConnectionString::parse(before.connectionString);
        for (const auto& [key, value] : held.items())
            if (!shown.contains(key.trimmed(), Qt::CaseInsensitive) && !cs.has(key))
                cs.set(key, value);
        chosen.connectionString = cs.toString();
    }
    return chosen;
}

DatabaseChoice choiceOf(const ConnectionFile& file)
{
    DatabaseChoice c;
    const ConnectionString cs = ConnectionString::parse(file.connectionString);
    if (!isPostgres(file.databaseType)) {
        c.path = QDir::toNativeSeparators(cs.value({"Database", "Data Source", "DBQ"}));
        return c;
    }
    c.kind = DatabaseKind::Server;
    c.host = cs.value({"Host", "Server"});
    c.port = cs.value({"Port"});
    c.database = cs.value({"Database", "dbname"});
    c.user = cs.value({"User", "uid", "User Id", "Username"});
    ConnectionString others;
    for (const auto& [key, value] : cs.items())
        if (passedPostgresKeys().contains(key.trimmed().toLower()))
            others.set(key.trimmed().toLower(), value);
    c.options = others.toString();
    return c;
}

DatabaseState probeDatabase(const DatabaseChoice& choice)
{
    const ConnectionFile file = connectionFileFor(choice);
    const QString connectString = withLogin(file.connectionString, file.dbPassword);
    if (choice.kind == DatabaseKind::File && !QFileInfo::exists(choice.path.trimmed()))
        return DatabaseState::Missing;
    Connection probe;
    try {
        probe.open(connectString, file.databaseType);
    } catch (const Error&) {
        if (choice.kind == DatabaseKind::File)
            throw;
        // Whether the server is there and only the database is missing.
        Connection server;
        server.open(withLogin(serverConnectString(choice, QStringLiteral("postgres")), choice.password),
                    QStringLiteral("POSTGRES"));
        const Recordset found = server.select(
            SqlFragment(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {choice.database.trimmed()}));
        if (found.recordCount() == 0)
            return DatabaseState::Missing;
        throw;
    }
    return probe.tableExists(QStringLiteral("USERROLE")) ? DatabaseState::InUse : DatabaseState::Empty;
}

QString createDatabaseQuestion(const DatabaseChoice& choice)
{
    if (choice.kind == DatabaseKind::File)
        return QStringLiteral("The database %1 does not exist. Create a new database there?")
            .arg(QDir::toNativeSeparators(choice.path.trimmed()));
    return QStringLiteral("The database %1 does not exist on the server %2. Create a new database?")
        .arg(choice.database.trimmed(), choice.host.trimmed());
}

void createDatabase(DatabaseChoice& choice)
{
    if (choice.kind == DatabaseKind::File) {
        const QString path = choice.path.trimmed();
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw Error(err::PathFileAccess, QStringLiteral("The folder of %1 cannot be created").arg(path));
        Connection created;
        created.open(connectionFileFor(choice).connectionString, QStringLiteral("SQLITE"));
        return;
    }
    const QString name = choice.database.trimmed().toLower();
    if (!isPlainIdentifier(name))
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("A new database's name may hold only letters, digits and _ and may not begin "
                                   "with a digit: %1")
                        .arg(choice.database.trimmed()));
    createPostgresDatabase(withLogin(serverConnectString(choice, QStringLiteral("postgres")), choice.password), name);
    choice.database = name;
}

QString firstPasswordProblem(const QString& password, const QString& confirmation)
{
    if (password.isEmpty())
        return QStringLiteral("Please give the first password of the users ZEV and USER.");
    if (password.size() > kPasswordMaxLength)
        return QStringLiteral("A password has at most %1 characters.").arg(kPasswordMaxLength);
    if (password != confirmation)
        return QStringLiteral("The two passwords differ. Please type the same password twice.");
    return {};
}

}  // namespace vitalora
