#include "admin/admin_tools.h"

#include "admin/data_checks.h"
#include "billing/money_door.h"
#include "core/connection_file.h"
#include "core/money_acts.h"
#include "data/backup.h"
#include "data/ui_ports.h"

#include "data/ado_types.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/index_keys.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_upgrade.h"
#include "data/secret_store.h"
#include "data/settings_store.h"
#include "data/transaction.h"
#include "data/xml_export.h"
#include "data/whole_tables.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace vitalora {

namespace {

const QString kLinkTable = QStringLiteral("keslink");
constexpr int kLinkWidth = 10;        // each value as typed
constexpr int kSealedLinkWidth = kSealedSecretWidth; // keslink.kespwd, which holds the sealed password

bool isQuery(const QString& statement)
{
    static const QRegularExpression query(QStringLiteral("^\\s*\\(*\\s*(select|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return query.match(statement).hasMatch();
}

// A value of the file as its column takes it.
QVariant importedValue(const ImportedField& f)
{
    if (f.type == ado::adBoolean)
        return f.text.isEmpty() ? QVariant() : QVariant(f.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    if (isDateType(f.type)) {
        const QDateTime value = QDateTime::fromString(f.text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (value.isValid() || f.text.size() != 19 || f.text.at(10) != u' ')
            return value;
        // A time that the local clocks skip is no date-time to fromString: read as localDateTime reads it.
        return localDateTime(QDate::fromString(f.text.left(10), QStringLiteral("yyyy-MM-dd")),
                             QTime::fromString(f.text.mid(11), QStringLiteral("HH:mm:ss")));
    }
    if (isNumericType(f.type))
        return toNumber(f.text);
    return f.text;
}

// PostgreSQL: what the login of a window's session holds: the server's own rights (a superuser, or
// a member of the roles that run programs and read or write files on the server), and whether it
// may act as the owner of a money table. One read.
struct LoginRights {
    bool server = false;
    bool ownsMoney = false;
};

LoginRights loginRightsOf(Connection& window)
{
    SqlFragment sql(QStringLiteral(
        "SELECT r.rolsuper OR pg_has_role(r.oid, 'pg_execute_server_program', 'MEMBER') OR "
        "pg_has_role(r.oid, 'pg_read_server_files', 'MEMBER') OR pg_has_role(r.oid, 'pg_write_server_files', "
        "'MEMBER'), EXISTS (SELECT 1 FROM pg_class c WHERE c.relkind IN ('r', 'p') AND lower(c.relname) IN ("));
    for (const QString& table : moneyTables()) {
        sql.text += sql.values.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        sql.values.append(table.toLower());
    }
    sql.text += QStringLiteral(") AND pg_has_role(r.oid, c.relowner, 'MEMBER')) FROM pg_roles r WHERE r.rolname = "
                               "session_user");
    const Recordset rs = window.select(sql);
    if (rs.eof())
        return {true, true};   // a login the server does not list is not taken on trust
    return {rs.value(0).toBool(), rs.value(1).toBool()};
}

// The window's statement run by how (on its connection): a text of more than one statement, as the
// engine reads it, is refused with one message on every engine and path, nothing run.
template <typename Run> auto oneStatementOnly(Run&& how)
{
    try {
        return how();
    } catch (const DbError& e) {
        if (e.kind() != DbErrorKind::SeveralStatements)
            throw;
        throw SaveRefused(
            QStringLiteral("Run one statement at a time: this text holds more than one. Nothing was run."));
    }
}

[[noreturn]] void badFile(const QString& path, const QString& why)
{
    throw Error(err::InvalidProcedureCall, QStringLiteral("%1 is not a settings export file: %2").arg(path, why));
}

}  // namespace

bool mayRunStatements()
{
    return moneyActFree(MoneyAct::RunStatements);
}

AdminStatementResult runAdminStatement(const QString& statement)
{
    if (const QString refusal = moneyActRefusal(MoneyAct::RunStatements); !refusal.isEmpty())
        throw Error(err::InvalidProcedureCall, refusal);
    AdminStatementResult result;
    const QString text = statement.trimmed();
    if (text.isEmpty())
        return result;
    // Every statement is on record, whatever the log setting, its passwords masked.
    const TypedStatementRecord record(QStringLiteral("Run Command: "), text);
    // The window runs on a connection of its own, so that whatever a statement leaves in its session
    // (a temporary table, an attached database, a setting) never reaches the program's saves.
    Connection& connection = dbConnection();
    Connection window;
    if (connection.kind() == DbKind::Postgres) {
        // The program's login owns the tables, and could turn the money tables' triggers off from
        // inside one statement: the window runs under the login the connection file names for it,
        // else read-only. Neither path runs under a login with the server's own rights, and both run
        // one statement at a time, as the server's extended protocol reads it.
        const ConnectionFile file = connectionFileExists() ? readConnectionFile() : ConnectionFile{};
        if (file.sqlWindowUser.trimmed().isEmpty()) {
            window.open(connection.connectString(), app().databaseType);
            if (loginRightsOf(window).server)
                throw SaveRefused(QStringLiteral("The SQL window needs a login of its own on this server: the "
                                                 "program's login has the server's own rights. README: The SQL "
                                                 "window's own login"));
            result.rows = oneStatementOnly([&] { return window.runTyped(text, true); });
            return result;
        }
        window.open(connection.connectString(), app().databaseType, file.sqlWindowUser.trimmed(),
                    file.sqlWindowPassword);
        if (const LoginRights rights = loginRightsOf(window); rights.server || rights.ownsMoney)
            throw SaveRefused(QStringLiteral("The SQL window's login has rights it must not have on this server. "
                                             "README: The SQL window's own login"));
        result.rows = oneStatementOnly([&] { return window.runTyped(text, false); });
        return result;
    }
    // SQLite: the connection's authorizer (raised on every connection) refuses a money write here
    // as everywhere, and a table, view or virtual table that would hide a money table. One
    // statement at a time, as the engine's prepare reads it.
    window.open(connection.connectString(), app().databaseType);
    const QString one = oneStatementOnly([&] { return window.oneTypedStatement(text); });
    if (isQuery(one)) {
        result.rows = openRecordset(SqlFragment(one), adOpenStatic, adLockReadOnly, &window, true);
        return result;
    }
    // Any statement, DDL included, as typed: unprepared, as the window's job is to run it. The
    // program's kept statements are prepared again after it.
    window.executeUtility(one);
    connection.clearStatementCache();
    return result;
}

OtherHospitalSettings loadOtherHospitalSettings()
{
    OtherHospitalSettings link;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select kesdsn, kesusr, kespwd from keslink")));
    if (rs.eof())
        return link;
    link.kesdsn = nullToText(rs.value(0)).trimmed();
    link.kesusr = nullToText(rs.value(1)).trimmed();
    link.hasPassword = !nullToText(rs.value(2)).isEmpty();
    return link;
}

QString otherHospitalLinkRefusal(const QString& kesdsn, const QString& kesusr, const QString& kespwd)
{
    const std::pair<const char*, const QString*> fields[] = {
        {"Data source", &kesdsn}, {"User name", &kesusr}, {"Password", &kespwd}};
    for (const auto& [label, value] : fields)
        if (value->trimmed().size() > kLinkWidth)
            return QStringLiteral("%1 can hold at most %2 characters.").arg(QString::fromLatin1(label)).arg(kLinkWidth);
    return {};
}

void saveOtherHospitalSettings(const QString& kesdsn, const QString& kesusr, const QString& kespwd)
{
    const QString refusal = otherHospitalLinkRefusal(kesdsn, kesusr, kespwd);
    if (!refusal.isEmpty())
        throw Error(err::InvalidProcedureCall, refusal);
    // The row and the delete of the old one stand or fall together.
    replaceTableRows(kLinkTable, [&] {
        QString stored;
        if (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select kespwd from keslink"))); !rs.eof())
            stored = nullToText(rs.value(0));
        const QString password = secretToStore(kespwd.trimmed(), stored, kSealedLinkWidth, dbConnection());
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("kesdsn"), kesdsn.trimmed());
        addUpdateField(row, QStringLiteral("kesusr"), kesusr.trimmed());
        addUpdateField(row, QStringLiteral("kespwd"), password);
        return QList<RecordBuffer>{row};
    });
}

bool compactDatabase(WaitWindow& wait)
{
    wait.setText(QStringLiteral("Deleting temporary tables"));
    const QList<DroppedTable> dropped = dropWorkTables(leftoverWorkTables());
    Q_UNUSED(dropped);   // a table that would not go stays for the next clean-up
    wait.setText(QStringLiteral("Taking backup"));
    if (!backupDatabase())
        return false;
    wait.setText(QStringLiteral("Compacting database"));
    Connection& connection = dbConnection();
    connection.executeUtility(QStringLiteral("VACUUM"));
    connection.clearStatementCache();
    return true;
}

QString lockingWorkQuestion(const QString& command)
{
    if (!isPostgres())
        return {};
    return command + QStringLiteral(" locks the tables it works on: while it runs, the saves of the other "
                                    "workstations wait for it, and those that wait too long are refused. "
                                    "Run it now?");
}

QString rebuildIndexes()
{
    const UpgradeReport upgrade = upgradeSchema(dbConnection());
    int built = 0;
    for (const TableDef* table : schema().tables())
        for (const IndexDef& index : table->indexes) {
            if (index.columns.isEmpty() || index.columns.size() > 4)
                continue;
            createIndex(table->name, index.columns.value(0), index.columns.value(1), index.columns.value(2),
                        index.columns.value(3));
            ++built;
        }
    return QStringLiteral("Schema upgraded: %1 tables created, %2 columns added, %3 columns widened. "
                          "%4 indexes built or rebuilt.")
        .arg(upgrade.created.size())
        .arg(upgrade.added.size())
        .arg(upgrade.widened.size())
        .arg(built);
}

QStringList settingsExportTables()
{
    return {QStringLiteral("SYSTUN"),      QStringLiteral("PAGESET"),         QStringLiteral("BILLSETT"),
            QStringLiteral("BILLSETVELA"), QStringLiteral("ZqCustReportSet"), QStringLiteral("macrotable"),
            QStringLiteral("ZQ_MessageString")};
}

void fillSettingsExportList()
{
    auto& list = exportList();
    if (list && !list->isEmpty())
        return;
    list = std::make_shared<Collection<QString>>();
    for (const QString& table : settingsExportTables())
        list->add(table);
}

QList<ImportedTable> readTablesXml(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        badFile(path, file.errorString());
    QXmlStreamReader xml(&file);
    QList<ImportedTable> tables;
    bool sawTables = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"Tables") {
            sawTables = true;
        } else if (name == u"Table") {
            tables.append(ImportedTable{xml.attributes().value(QLatin1String("Name")).toString(), {}});
        } else if (name == u"Row") {
            if (tables.isEmpty())
                badFile(path, QStringLiteral("a row outside a table"));
            tables.last().rows.append(QList<ImportedField>());
        } else if (name == u"Fld") {
            if (tables.isEmpty() || tables.last().rows.isEmpty())
                badFile(path, QStringLiteral("a field outside a row"));
            ImportedField f;
            f.name = xml.attributes().value(QLatin1String("Name")).toString();
            f.type = xml.attributes().value(QLatin1String("Type")).toInt();
            const bool base64 = xml.attributes().value(QLatin1String("Enc")) == u"base64";
            // The text of every CDATA section of the element, joined: a "]]>" was split over two.
            f.text = xml.readElementText();
            if (base64)
                f.text = QString::fromUtf8(QByteArray::fromBase64(f.text.toLatin1()));
            tables.last().rows.last().append(f);
        }
    }
    if (xml.hasError())
        badFile(path, xml.errorString());
    if (!sawTables)
        badFile(path, QStringLiteral("no Tables element"));
    return tables;
}

QString importWarning()
{
    return QStringLiteral("Importing data will overwrite all your existing Data for the items you have selected.");
}

void importTables(const QList<ImportedTable>& tables, const QStringList& marked)
{
    Connection& connection = dbConnection();
    // Every marked table is replaced, or none is. The money tables are made to hold the file's
    // rows through the door, all in one change.
    Transaction t;
    QList<MoneyDoor::FileTable> money;
    for (const QString& name : marked)
        if (MoneyDoor::holdsMoney(name))
            if (const QString refusal = moneyActRefusal(MoneyAct::ImportMoneyTables); !refusal.isEmpty())
                throw SaveRefused(refusal);
    for (const ImportedTable& table : tables) {
        if (!marked.contains(table.name, Qt::CaseInsensitive))
            continue;
        const TableDef* def = connection.findTable(table.name);
        if (!def)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("There is no table named \"%1\" in this database.").arg(table.name));
        const bool settings = def->name.compare(QLatin1String("SYSTUN"), Qt::CaseInsensitive) == 0;
        if (settings) {
            // The password settings never travel: they stay as they are.
            QStringList passwords;
            Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from SYSTUN")));
            for (; !rs.eof(); rs.moveNext())
                if (isPasswordSetting(nullToText(rs.value(0))))
                    passwords.append(nullToText(rs.value(0)));
            QString keep;
            QVariantList values;
            for (const QString& code : passwords) {
                keep += keep.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
                values.append(code);
            }
            executeQuery(SqlFragment(keep.isEmpty() ? QStringLiteral("delete from SYSTUN")
                                                    : QStringLiteral("delete from SYSTUN where code not in (") + keep +
                                                          QLatin1Char(')'),
                                     values));
        } else if (!MoneyDoor::holdsMoney(def->name)) {
            executeQuery(SqlFragment(QStringLiteral("delete from ") + def->name));
        }
        QList<RecordBuffer> rows;
        for (const QList<ImportedField>& fields : table.rows) {
            RecordBuffer row;
            bool passwordRow = false;
            for (const ImportedField& f : fields) {
                const ColumnDef* column = def->column(f.name);
                // Columns this version does not know, and the hidden key, which the database gives.
                if (!column || column->surrogate)
                    continue;
                if (settings && column->name.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0 &&
                    isPasswordSetting(f.text))
                    passwordRow = true;
                addUpdateField(row, column->name, importedValue(f));
            }
            if (!row.isEmpty() && !passwordRow)
                rows.append(std::move(row));
        }
        if (MoneyDoor::holdsMoney(def->name))
            money.append({def->name, std::move(rows)});
        else if (!rows.isEmpty())
            insertRecords(def->name, rows);
    }
    if (!money.isEmpty())
        MoneyDoor::importTables(money, QStringLiteral("data import"));
    t.commit();
    if (connection.findTable(QStringLiteral("SYSTUN")) && marked.contains(QStringLiteral("SYSTUN"), Qt::CaseInsensitive))
        loadTuningCache();
}

}  // namespace vitalora
