#include "data/schema_upgrade.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/error_log.h"
#include "data/money_writes.h"
#include "data/schema/accounts_schema.h"
#include "data/schema/data_steps.h"
#include "data/schema_registry.h"
#include "data/secret_store.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <optional>

namespace vitalora {

namespace {

// The advisory lock that serialises upgrades on PostgreSQL.
constexpr qint64 kUpgradeLock = 74657302;

struct ExistingColumn {
    QString name;
    QString declared;   // SQLite: the declared type
    int width = 0;      // the enforced text width; 0 when none
};

struct ExistingTable {
    QString name;
    QList<ExistingColumn> columns;
    QStringList key;
    QHash<QString, QString> widthChecks;   // PostgreSQL: lower-case column -> constraint name

    const ExistingColumn* column(const QString& n) const
    {
        for (const ExistingColumn& c : columns)
            if (c.name.compare(n, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
};

using Catalogue = QHash<QString, ExistingTable>;   // keyed by lower-case table name

int widthOfDeclared(const QString& declared)
{
    static const QRegularExpression pattern(QStringLiteral(R"(char(?:acter varying|acter)?\s*\(\s*(\d+)\s*\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

Catalogue readSqlite(Connection& c)
{
    Catalogue tables;
    const Recordset rs = c.select(SqlFragment(QStringLiteral(
        "SELECT m.name AS tbl, p.name AS col, p.type AS decl, p.pk AS pk FROM sqlite_master m, "
        "pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' "
        "ORDER BY m.name, p.cid")));
    QHash<QString, QMap<int, QString>> keys;
    for (Recordset r = rs; !r.eof(); r.moveNext()) {
        const QString table = r.value(0).toString();
        ExistingTable& t = tables[table.toLower()];
        t.name = table;
        ExistingColumn col{r.value(1).toString(), r.value(2).toString(), 0};
        col.width = widthOfDeclared(col.declared);
        t.columns.append(col);
        if (const int pk = r.value(3).toInt(); pk > 0)
            keys[table.toLower()].insert(pk, col.name);
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        tables[it.key()].key = it.value().values();
    return tables;
}

Catalogue readPostgres(Connection& c)
{
    Catalogue tables;
    const Recordset cols = c.select(SqlFragment(QStringLiteral(
        "SELECT c.relname, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod) "
        "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
        "WHERE c.relkind = 'r' AND c.relnamespace = current_schema()::regnamespace AND a.attnum > 0 "
        "AND NOT a.attisdropped ORDER BY c.relname, a.attnum")));
    for (Recordset r = cols; !r.eof(); r.moveNext()) {
        ExistingTable& t = tables[r.value(0).toString().toLower()];
        t.name = r.value(0).toString();
        ExistingColumn col{r.value(1).toString(), r.value(2).toString(), 0};
        col.width = widthOfDeclared(col.declared);   // a native varchar(n); citext widths come from checks
        t.columns.append(col);
    }
    static const QRegularExpression widthCheck(QStringLiteral(R"(char_length\(\(?(\w+)\)?(?:::text)?\)\s*<=\s*(\d+))"));
    static const QRegularExpression keyList(QStringLiteral(R"(PRIMARY KEY \(([^)]*)\))"));
    const Recordset cons = c.select(SqlFragment(QStringLiteral(
        "SELECT c.relname, con.conname, con.contype, pg_catalog.pg_get_constraintdef(con.oid) "
        "FROM pg_catalog.pg_constraint con JOIN pg_catalog.pg_class c ON c.oid = con.conrelid "
        "WHERE c.relnamespace = current_schema()::regnamespace AND con.contype IN ('c', 'p')")));
    for (Recordset r = cons; !r.eof(); r.moveNext()) {
        auto it = tables.find(r.value(0).toString().toLower());
        if (it == tables.end())
            continue;
        const QString def = r.value(3).toString();
        if (r.value(2).toString() == u"p") {
            if (const auto m = keyList.match(def); m.hasMatch())
                for (const QString& k : m.captured(1).split(u','))
                    it->key.append(k.trimmed());
        } else if (const auto m = widthCheck.match(def); m.hasMatch()) {
            const QString column = m.captured(1).toLower();
            it->widthChecks.insert(column, r.value(1).toString());
            for (ExistingColumn& col : it->columns)
                if (col.name.toLower() == column)
                    col.width = m.captured(2).toInt();
        }
    }
    return tables;
}

bool sameColumns(QStringList a, QStringList b)
{
    for (QString& s : a)
        s = s.toLower();
    for (QString& s : b)
        s = s.toLower();
    a.sort();
    b.sort();
    return a == b;
}

// A text column whose enforced width is below its definition's (or that has a width while its
// definition has none).
bool isNarrow(const ColumnDef& def, const ExistingColumn& existing, DbKind kind)
{
    // A whole-number column declared wider than it was made (SQLite stores any integer whatever
    // the declaration).
    if (def.type == ColType::Integer || def.type == ColType::BigInt)
        return kind == DbKind::Postgres && existing.declared == QStringLiteral("smallint");
    if (!def.isText())
        return false;
    // On PostgreSQL every text column is citext (the case rule); an older varchar or char column
    // is brought to it.
    if (kind == DbKind::Postgres && !existing.declared.startsWith(QStringLiteral("citext")))
        return true;
    if (existing.width == 0)
        return false;
    return def.type == ColType::Memo || existing.width < def.width;
}

void reportFailure(const Error& e, const QString& statement)
{
    setCurrentError(e);
    msgBox(QStringLiteral("Unable to change   ") + e.description() + QLatin1Char('\n') + statement, MsgButtons::Ok,
           MsgIcon::Critical);
    writeLog(nullptr, 1, QStringLiteral("INSIDE TAB CREATTION ") + statement, true);
}

}  // namespace

// The one writer of the money tables inside data besides the door: a table rebuilt copies its rows,
// and a column added to a money table alters it.
class SchemaRebuildWrites {
public:
    explicit SchemaRebuildWrites(Connection& connection) : permit_(connection) {}

private:
    MoneyWritePermit permit_;
};

namespace {

class Upgrade {
public:
    Upgrade(Connection& c, UpgradeReport& report, bool dryRun) : c_(c), report_(report), dryRun_(dryRun) {}

    void run()
    {
        const Catalogue existing = c_.kind() == DbKind::Sqlite ? readSqlite(c_) : readPostgres(c_);
        for (const TableDef* table : schema().tables()) {
            if (table->workTable)
                continue;
            statement_.clear();
            Transaction step(c_);   // a savepoint: one table's failure leaves the others
            try {
                {
                    std::optional<SchemaRebuildWrites> altering;
                    if (isMoneyTable(table->name))
                        altering.emplace(c_);
                    const auto it = existing.constFind(table->name.toLower());
                    if (it == existing.cend())
                        create(*table);
                    else
                        bringUpToDate(*table, *it);
                }
                step.commit();
            } catch (const Error& e) {
                step.rollback();
                reportFailure(e, statement_);
            }
        }
        if (!dryRun_) {
            upgradeAccounts();
            // The data steps not run yet.
            runWhole(QStringLiteral("data steps"), runDataSteps, report_.dataSteps);
            // The passwords still held in the clear, sealed when this workstation holds the key (at
            // every start: a workstation without the key leaves them to the next one that has it).
            runWhole(
                QStringLiteral("sealing the stored passwords"),
                [this](Connection& c) { return sealClearSecrets(c, &report_.secretsLeftClear); },
                report_.secretsSealed);
        }
        // Read after the tables are done: a table built anew on SQLite lost its indexes.
        createIndexes();
        createJointStatistics();
        c_.clearStatementCache();
    }

    // Builds one SQLite table anew with the given key; false when its rows break the key.
    bool rebuildWithKey(const TableDef& table)
    {
        const Catalogue existing = readSqlite(c_);
        const auto it = existing.constFind(table.name.toLower());
        if (it == existing.cend())
            throw Error(err::InvalidProcedureCall, QStringLiteral("Table Not found"), table.name);
        rebuildSqlite(table, *it, {}, true);
        return !report_.keysLeftOff.contains(table.name);
    }

private:
    // The accounts tables, made sure of on their own after the others, as the accounts side
    // expects.
    void upgradeAccounts()
    {
        Transaction step(c_);
        try {
            upgradeAccountsSchema(&c_);
            step.commit();
        } catch (const Error& e) {
            step.rollback();
            setCurrentError(e);
            msgBox(QStringLiteral("Inside Table Creation") + e.description(), MsgButtons::Ok, MsgIcon::Critical);
            writeLog(nullptr, 1, QStringLiteral("Inside Table Creation"), true);
        }
    }

    // Runs a step over the rows, all or none: a failure is shown and logged, and the step runs again
    // at the next start. done gets what the step answers (nothing after a failure).
    void runWhole(const QString& name, const std::function<QStringList(Connection&)>& rowsStep, QStringList& done)
    {
        Transaction step(c_);
        try {
            done = rowsStep(c_);
            step.commit();
        } catch (const Error& e) {
            step.rollback();
            done.clear();
            reportFailure(e, name);
        }
    }

    // The registered indexes that the database lacks, by name (an index of the name on another
    // column list is left as it is).
    void createIndexes()
    {
        createMissing(c_.dialect().indexListQuery(), &TableDef::indexes, report_.indexesAdded,
                      [&](const TableDef& table, const IndexDef& index) {
                          exec(c_.dialect().createIndexDdl(table.name, index));
                      });
    }

    // The joint statistics the engine keeps, made where missing; the table is analysed at once,
    // so that the next plans use them rather than those after the server's next analysis of it.
    void createJointStatistics()
    {
        const QString list = c_.dialect().jointStatisticsListQuery();
        if (list.isEmpty())
            return;
        createMissing(list, &TableDef::jointStatistics, report_.statisticsAdded,
                      [&](const TableDef& table, const IndexDef& statistics) {
                          exec(c_.dialect().createJointStatisticsDdl(table.name, statistics));
                          exec(QStringLiteral("ANALYZE ") + table.name);
                      });
    }

    // Makes each named definition of the tables' list that the names the query lists (in any
    // case) leave out, each in a savepoint of its own, and adds its name to added.
    void createMissing(const QString& namesQuery, QList<IndexDef> TableDef::*list, QStringList& added,
                       const std::function<void(const TableDef&, const IndexDef&)>& make)
    {
        QSet<QString> present;
        for (Recordset r = c_.select(SqlFragment(namesQuery)); !r.eof(); r.moveNext())
            present.insert(r.value(0).toString().toLower());
        for (const TableDef* table : schema().tables()) {
            if (table->workTable)
                continue;
            for (const IndexDef& definition : table->*list) {
                if (present.contains(definition.name.toLower()))
                    continue;
                statement_.clear();
                Transaction step(c_);
                try {
                    make(*table, definition);
                    step.commit();
                    added.append(definition.name);
                } catch (const Error& e) {
                    step.rollback();
                    reportFailure(e, statement_);
                }
            }
        }
    }

    void exec(const QString& sql)
    {
        statement_ = sql;
        if (!dryRun_)
            c_.executeUtility(sql);
    }

    void create(const TableDef& table)
    {
        exec(c_.dialect().createTableDdl(table, false));
        report_.created.append(table.name);
    }

    void bringUpToDate(const TableDef& table, const ExistingTable& existing)
    {
        QList<const ColumnDef*> missing;
        QList<const ColumnDef*> narrow;
        for (const ColumnDef& def : table.columns) {
            const ExistingColumn* col = existing.column(def.name);
            if (!col)
                missing.append(&def);
            else if (isNarrow(def, *col, c_.kind()))
                narrow.append(&def);
        }
        const bool keyMissing = existing.key.isEmpty() || !sameColumns(existing.key, table.keyColumns());
        const bool keyWanted = keyMissing && existing.key.isEmpty();   // a different key is left as it is

        if (c_.kind() == DbKind::Sqlite) {
            const bool surrogateMissing = table.key.isEmpty() && !existing.column(QString::fromLatin1(kSurrogateKey));
            for (const ColumnDef* def : missing)
                if (!def->surrogate) {
                    exec(c_.dialect().addColumnDdl(table.name, *def));
                    report_.added.append(table.name + QLatin1Char('.') + def->name);
                }
            if (!narrow.isEmpty() || (keyWanted && (!table.key.isEmpty() || surrogateMissing)))
                rebuildSqlite(table, existing, narrow, keyWanted);
            return;
        }

        for (const ColumnDef* def : missing) {
            exec(def->surrogate ? QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table.name, c_.dialect().columnDdl(*def))
                                : c_.dialect().addColumnDdl(table.name, *def));
            report_.added.append(table.name + QLatin1Char('.') + def->name);
            if (def->surrogate)
                report_.keysAdded.append(table.name);
        }
        for (const ColumnDef* def : narrow) {
            QStringList changes;
            if (!def->isText()) {
                exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                         .arg(table.name, def->name, def->type == ColType::BigInt ? QStringLiteral("bigint")
                                                                                  : QStringLiteral("integer")));
                report_.widened.append(table.name + QLatin1Char('.') + def->name);
                continue;
            }
            if (const QString check = existing.widthChecks.value(def->name.toLower()); !check.isEmpty())
                changes.append(QStringLiteral("DROP CONSTRAINT %1").arg(check));
            if (!existing.column(def->name)->declared.startsWith(QStringLiteral("citext")))
                changes.append(QStringLiteral("ALTER COLUMN %1 TYPE citext").arg(def->name));
            if (def->type != ColType::Memo)
                changes.append(QStringLiteral("ADD CONSTRAINT %1_%2_w%3 CHECK (char_length(%2) <= %3)")
                                   .arg(table.name.toLower(), def->name.toLower())
                                   .arg(def->width));
            exec(QStringLiteral("ALTER TABLE %1 %2").arg(table.name, changes.join(QStringLiteral(", "))));
            report_.widened.append(table.name + QLatin1Char('.') + def->name);
        }
        if (keyWanted && !table.key.isEmpty())
            addPostgresKey(table);
    }

    void addPostgresKey(const TableDef& table)
    {
        const QString sql = QStringLiteral("alter table %1 add constraint pk_%1_%2  primary key (%3)")
                                .arg(table.name, table.key.first(), table.key.join(u','));
        Transaction attempt(c_);
        try {
            exec(sql);
            attempt.commit();
            report_.keysAdded.append(table.name);
        } catch (const DbError& e) {
            attempt.rollback();
            if (e.kind() != DbErrorKind::DuplicateKey && e.nativeCode() != u"23502")
                throw;
            keyLeftOff(table.name, e);
        }
    }

    // SQLite cannot alter a column or add a key: the table is built anew beside the old one, the
    // rows copied over, and the old one dropped, all inside the caller's transaction.
    void rebuildSqlite(const TableDef& table, const ExistingTable& existing, const QList<const ColumnDef*>& narrow,
                       bool keyWanted)
    {
        TableDef target = table;
        // Columns the registry does not know stay, as they were declared.
        QStringList extras;
        for (const ExistingColumn& col : existing.columns)
            if (!table.column(col.name))
                extras.append(col.name);
        const QString old = table.name + QStringLiteral("__old");
        const QStringList copied = [&] {
            QStringList names;
            for (const ExistingColumn& col : existing.columns)
                names.append(col.name);
            return names;
        }();

        auto build = [&](bool withKey) {
            TableDef def = target;
            if (!withKey)
                def.key.clear();
            QString ddl = c_.dialect().createTableDdl(def, false);
            if (!extras.isEmpty()) {
                QStringList extraDdl;
                for (const QString& e : extras)
                    extraDdl.append(e + QLatin1Char(' ') + existing.column(e)->declared);
                // Column definitions go before the table's key clause.
                const qsizetype keyClause = ddl.lastIndexOf(QStringLiteral(", PRIMARY KEY ("));
                ddl.insert(keyClause >= 0 ? keyClause : ddl.lastIndexOf(u')'),
                           QStringLiteral(", ") + extraDdl.join(QStringLiteral(", ")));
            }
            // The rows are copied unchanged into the table rebuilt: no money changes.
            const SchemaRebuildWrites copying(c_);
            exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table.name, old));
            exec(ddl);
            exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                     .arg(table.name, copied.join(QStringLiteral(", ")), old));
            exec(QStringLiteral("DROP TABLE %1").arg(old));
        };

        Transaction attempt(c_);
        try {
            build(keyWanted || !existing.key.isEmpty());
            attempt.commit();
            if (keyWanted)
                report_.keysAdded.append(table.name);
        } catch (const DbError& e) {
            attempt.rollback();
            if (!keyWanted || (e.kind() != DbErrorKind::DuplicateKey && e.kind() != DbErrorKind::ValueRefused))
                throw;
            keyLeftOff(table.name, e);
            if (narrow.isEmpty())
                return;
            Transaction again(c_);
            build(false);
            again.commit();
        }
        for (const ColumnDef* def : narrow)
            report_.widened.append(table.name + QLatin1Char('.') + def->name);
    }

    void keyLeftOff(const QString& table, const Error& e)
    {
        setCurrentError(e);
        writeLog(nullptr, 1, keyLeftOffText(table), true);
        report_.keysLeftOff.append(table);
    }

    Connection& c_;
    UpgradeReport& report_;
    bool dryRun_;
    QString statement_;
};

// PostgreSQL: the money tables' own wall (data/money_writes.h), statement triggers that refuse
// every write the transaction's permit does not cover; made where missing or out of date. The
// function and the triggers are the one place beside the permit that names its setting.
void raiseMoneyTriggers(Connection& c)
{
    const QString body =
        QStringLiteral(" BEGIN IF coalesce(current_setting('vitalora.money_permit', true), '') <> 'on' THEN RAISE "
                       "EXCEPTION USING ERRCODE = '%1', MESSAGE = 'write refused: money table ' || "
                       "upper(TG_TABLE_NAME); END IF; RETURN NULL; END ")
            .arg(QLatin1String(kMoneyWallState));
    const QVariant stored = c.utilityValue(
        QStringLiteral("SELECT prosrc FROM pg_proc WHERE proname = 'vitalora_money_wall' AND pg_function_is_visible(oid)"));
    if (stored.toString() != body)
        c.executeUtility(
            QStringLiteral("CREATE OR REPLACE FUNCTION vitalora_money_wall() RETURNS trigger LANGUAGE plpgsql AS $wall$%1$wall$")
                .arg(body));
    // BILLS: its rows inserted and deleted, and its money columns updated: every column its
    // declaration does not name a label (the name carries the list, so that a changed list makes
    // the trigger again).
    const TableDef* bills = schema().table(QStringLiteral("BILLS"));
    if (!bills)
        return;
    const QString columns = moneyColumnsOf(*bills).join(QStringLiteral(", "));
    const QString columnsTrigger = QStringLiteral("vitalora_money_cols_%1")
                                       .arg(QString::number(qHash(columns, 135u) & 0xffffffffu, 16));
    QSet<QString> present;
    Recordset rs = c.select(SqlFragment(QStringLiteral(
        "SELECT lower(cl.relname), t.tgname FROM pg_trigger t JOIN pg_class cl ON cl.oid = t.tgrelid WHERE t.tgname "
        "LIKE 'vitalora_money%' AND pg_table_is_visible(cl.oid)")));
    for (; !rs.eof(); rs.moveNext()) {
        const QString table = rs.value(0).toString();
        const QString name = rs.value(1).toString();
        if (name.startsWith(u"vitalora_money_cols_") && name != columnsTrigger)
            c.executeUtility(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
        else
            present.insert(table + QLatin1Char('.') + name);
    }
    const auto make = [&](const QString& table, const QString& name, const QString& events) {
        if (!present.contains(table.toLower() + QLatin1Char('.') + name))
            c.executeUtility(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH STATEMENT EXECUTE FUNCTION "
                                            "vitalora_money_wall()")
                                 .arg(name, events, table));
    };
    for (const QString& table : moneyTables()) {
        if (table == u"BILLS") {
            make(table, QStringLiteral("vitalora_money_wall"), QStringLiteral("INSERT OR DELETE OR TRUNCATE"));
            make(table, columnsTrigger, QStringLiteral("UPDATE OF ") + columns);
        } else {
            make(table, QStringLiteral("vitalora_money_wall"), QStringLiteral("INSERT OR UPDATE OR DELETE OR TRUNCATE"));
        }
    }
}

}  // namespace

QString keyLeftOffText(const QString& table)
{
    return QStringLiteral("Primary key left off table %1: its rows break the key").arg(table);
}

UpgradeReport upgradeSchema(Connection& connection)
{
    UpgradeReport report;
    if (connection.kind() == DbKind::Postgres) {
        // Session lock: held across the whole run, released however it ends. A second workstation
        // starting meanwhile waits for the first one's whole upgrade, however long, not for the
        // session's lock timeout (meant for a row another workstation holds).
        connection.executeUtility(QStringLiteral("SET lock_timeout = 0"));
        connection.executeUtility(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kUpgradeLock));
        connection.executeUtility(
            QStringLiteral("SET lock_timeout = %1").arg(connection.sessionSettings().lockTimeoutMs));
        struct Unlock {
            Connection& c;
            ~Unlock()
            {
                try {
                    c.executeUtility(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kUpgradeLock));
                } catch (...) {
                }
            }
        } unlock{connection};
        Transaction all(connection);
        // Every text column is citext: a database made by the server's administrator has none yet.
        createCaseBlindText(connection);
        Upgrade(connection, report, false).run();
        raiseMoneyTriggers(connection);
        all.commit();
        return report;
    }
    // SQLite: BEGIN IMMEDIATE takes the write lock; a second program waits for it, then finds
    // the schema current.
    Transaction all(connection);
    Upgrade(connection, report, false).run();
    all.commit();
    return report;
}

void addKeyByRebuild(Connection& connection, const QString& table, const QStringList& key)
{
    const TableDef* registered = connection.findTable(table);
    if (!registered)
        throw Error(err::InvalidProcedureCall, QStringLiteral("The table %1 is not defined").arg(table));
    TableDef target = *registered;
    target.key = key;
    target.columns.removeIf([](const ColumnDef& c) { return c.surrogate; });
    UpgradeReport report;
    Transaction t(connection);
    if (!Upgrade(connection, report, false).rebuildWithKey(target))
        throw Error(dberr::DuplicateKey, QStringLiteral("The rows of %1 break the key").arg(table));
    t.commit();
    connection.clearStatementCache();
}

UpgradeReport schemaDifferences(Connection& connection)
{
    UpgradeReport report;
    Transaction look(connection);
    Upgrade(connection, report, true).run();
    look.rollback();
    return report;
}

}  // namespace vitalora
