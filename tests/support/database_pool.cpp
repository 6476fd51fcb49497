#include "support/database_pool.h"

#include "data/connection_string.h"
#include "data/error.h"
#include "data/schema_upgrade.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>

#include <memory>

namespace vitalora::test {

namespace {

constexpr int kMostSlots = 64;

// The schemas a test may have put something in: all but the server's own and the sessions'
// temporary ones.
#define USER_SCHEMA(n)                                                                                  \
    "(" n ".nspname NOT IN ('pg_catalog', 'information_schema') AND " n ".nspname NOT LIKE 'pg\\_toast%' " \
    "AND " n ".nspname NOT LIKE 'pg\\_temp%')"
// One item per object of the catalogue, with its object id: a copy of a database keeps its
// template's ids, and whatever a test creates gets new ones, so that the ids stand in for the
// definitions, which are costly to print (a replaced function, view or default keeps its id: their
// text is hashed). Hashed without sorting: two sums of the items' hashes and their count.
constexpr const char* kCatalogueDigest =
    "WITH ns AS (SELECT n.oid FROM pg_namespace n WHERE " USER_SCHEMA("n") "), "
    "rel AS (SELECT c.oid, c.relname, c.relkind FROM pg_class c WHERE c.relnamespace IN (SELECT oid FROM ns)) "
    "SELECT count(*) || ':' || sum(hashtext(item)::bigint) || ':' || sum(hashtext(item || '|')::bigint) FROM ("
    "  SELECT 'n ' || oid || ' ' || nspname FROM pg_namespace WHERE oid IN (SELECT oid FROM ns) "
    "  UNION ALL SELECT 'r ' || oid || ' ' || relname || ' ' || relkind::text FROM rel "
    "  UNION ALL SELECT 'a ' || attrelid || ' ' || attnum || ' ' || attname || ' ' || atttypid || ' ' || atttypmod "
    "    || ' ' || attnotnull || ' ' || attisdropped || ' ' || attidentity::text || ' ' || attgenerated::text "
    "    FROM pg_attribute WHERE attrelid IN (SELECT oid FROM rel) AND attnum > 0 "
    "  UNION ALL SELECT 'd ' || oid || ' ' || adrelid || ' ' || adnum || ' ' || md5(adbin::text) FROM pg_attrdef "
    "    WHERE adrelid IN (SELECT oid FROM rel) "
    "  UNION ALL SELECT 'k ' || oid || ' ' || conname || ' ' || conrelid || ' ' || contype::text || ' ' "
    "    || coalesce(md5(conbin::text), '') FROM pg_constraint WHERE connamespace IN (SELECT oid FROM ns) "
    "  UNION ALL SELECT 'i ' || indexrelid || ' ' || indrelid || ' ' || indkey::text FROM pg_index "
    "    WHERE indrelid IN (SELECT oid FROM rel) "
    "  UNION ALL SELECT 't ' || oid || ' ' || tgname || ' ' || tgrelid || ' ' || tgenabled::text FROM pg_trigger "
    "    WHERE tgrelid IN (SELECT oid FROM rel) "
    "  UNION ALL SELECT 'f ' || oid || ' ' || proname || ' ' || md5(prosrc) FROM pg_proc "
    "    WHERE pronamespace IN (SELECT oid FROM ns) "
    "  UNION ALL SELECT 'v ' || oid || ' ' || ev_class || ' ' || md5(ev_action::text) FROM pg_rewrite "
    "    WHERE ev_class IN (SELECT oid FROM rel) "
    "  UNION ALL SELECT 'x ' || oid || ' ' || stxname || ' ' || stxrelid FROM pg_statistic_ext "
    "    WHERE stxnamespace IN (SELECT oid FROM ns) "
    ") items(item)";

// The tables that may hold rows: those whose files are not empty (a row written, even one rolled
// back or deleted since, leaves pages behind; an emptied table has none). No table is read.
constexpr const char* kTablesWithRows =
    "SELECT quote_ident(n.nspname) || '.' || quote_ident(c.relname) FROM pg_class c "
    "JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relkind = 'r' AND " USER_SCHEMA("n") " AND pg_relation_size(c.oid) > 0 ORDER BY 1";

// Every sequence: its value and whether it was drawn from (an undrawn one starts at its start).
constexpr const char* kSequences =
    "SELECT coalesce(json_agg(json_build_object('name', quote_ident(schemaname) || '.' || quote_ident(sequencename), "
    "'v', coalesce(last_value, start_value), 'drawn', last_value IS NOT NULL) ORDER BY schemaname, sequencename), "
    "'[]')::text FROM pg_sequences";

// The sequences that moved, set back, in one statement.
constexpr const char* kResetSequences =
    "SELECT count(setval(s.name::regclass, s.v, s.drawn)) FROM json_to_recordset(?::json) AS s(name text, v bigint, "
    "drawn boolean) JOIN pg_sequences p ON quote_ident(p.schemaname) || '.' || quote_ident(p.sequencename) = s.name "
    "WHERE p.last_value IS DISTINCT FROM CASE WHEN s.drawn THEN s.v END";

#undef USER_SCHEMA

QString pgServer()
{
    return qEnvironmentVariable("VITALORA_TEST_PG");
}

QString folder()
{
    QDir().mkpath(QStringLiteral(VITALORA_TEST_TEMPLATE_DIR));
    return QStringLiteral(VITALORA_TEST_TEMPLATE_DIR);
}

// Files of one server (its port), so that two runs at once on two servers keep apart.
QString serverFile(const QString& name)
{
    return folder() + QStringLiteral("/pg-%1-%2").arg(ConnectionString::parse(pgServer()).value({"Port"}), name);
}

QStringList column(Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out.append(rs.value(0).toString());
    return out;
}

// CREATE DATABASE ... TEMPLATE refuses while another session copies the same template.
void copyTemplate(const QString& name, const QString& tpl)
{
    for (int attempt = 0;; ++attempt) {
        try {
            createPostgresDatabase(pgServer(), name, tpl);
            countDatabaseMade(name);
            return;
        } catch (const Error&) {
            if (attempt >= 50)
                throw;
            QThread::msleep(100);
        }
    }
}

PoolTemplate readTemplate(const QString& name)
{
    PoolTemplate tpl;
    tpl.name = name;
    Connection c;
    c.open(pgTestConnectString(name), QStringLiteral("POSTGRES"));
    tpl.digest = catalogueDigest(c);
    tpl.rowTables = tablesWithRows(c);
    for (const QString& table : tpl.rowTables)
        tpl.rows.append(
            c.runCached(SqlFragment(QStringLiteral("SELECT json_agg(t)::text FROM %1 t").arg(table))).toString());
    tpl.sequences = sequenceState(c);
    return tpl;
}

bool load(const QString& path, PoolTemplate& tpl)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&f);
    in >> tpl.name >> tpl.digest >> tpl.rowTables >> tpl.rows >> tpl.sequences;
    return in.status() == QDataStream::Ok && !tpl.digest.isEmpty();
}

void save(const QString& path, const PoolTemplate& tpl)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(err::InvalidProcedureCall, QStringLiteral("Cannot write %1").arg(path));
    QDataStream out(&f);
    out << tpl.name << tpl.digest << tpl.rowTables << tpl.rows << tpl.sequences;
    f.commit();
}

// Built once per schema and server; its state read at once, while the lock keeps every other
// process from copying it (a session on a template makes its copies fail).
PoolTemplate makeTemplate()
{
    const QString name = QStringLiteral("vt_tpl_%1").arg(schema().fingerprint());
    const QString state = serverFile(name + QStringLiteral(".state"));
    PoolTemplate tpl;
    if (load(state, tpl))
        return tpl;
    QLockFile lock(serverFile(name + QStringLiteral(".lock")));
    lock.setStaleLockTime(0);
    lock.lock();
    if (load(state, tpl))
        return tpl;
    {
        Connection server;
        server.open(pgTestConnectString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
        Recordset found =
            server.select(SqlFragment(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}));
        if (found.recordCount() == 0) {
            const QString building = name + QStringLiteral("_b");
            server.executeUtility(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
            createPostgresDatabase(pgServer(), building);
            countDatabaseMade(building);
            {
                Connection c;
                c.open(pgTestConnectString(building), QStringLiteral("POSTGRES"));
                upgradeSchema(c);
            }
            server.executeUtility(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    }
    tpl = readTemplate(name);
    save(state, tpl);
    return tpl;
}

// The slot's number, claimed once per process: the lock file stays held until the process ends
// (a lock whose process has died is taken over).
int claimSlot()
{
    static std::unique_ptr<QLockFile> held;
    static int slot = -1;
    if (held)
        return slot;
    for (int i = 0; i < kMostSlots; ++i) {
        auto lock = std::make_unique<QLockFile>(serverFile(QStringLiteral("slot%1.lock").arg(i)));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            held = std::move(lock);
            slot = i;
            return slot;
        }
    }
    throw Error(err::InvalidProcedureCall, QStringLiteral("Every one of the %1 test database slots is taken").arg(kMostSlots));
}

bool databaseExists(Connection& server, const QString& name)
{
    return !server.select(SqlFragment(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name})).eof();
}

}  // namespace

QStringList tablesWithRows(Connection& c)
{
    return column(c.select(SqlFragment(QString::fromLatin1(kTablesWithRows))));
}

QString sequenceState(Connection& c)
{
    return c.runCached(SqlFragment(QString::fromLatin1(kSequences))).toString();
}

const PoolTemplate& poolTemplate()
{
    static const PoolTemplate tpl = makeTemplate();
    return tpl;
}

QByteArray catalogueDigest(Connection& c)
{
    return c.runCached(SqlFragment(QString::fromLatin1(kCatalogueDigest))).toByteArray();
}

QString pgTestConnectString(const QString& database)
{
    ConnectionString cs = ConnectionString::parse(pgServer());
    cs.set(QStringLiteral("Database"), database);
    return cs.toString();
}

void dropPgDatabase(Connection& server, const QString& name)
{
    server.select(SqlFragment(QStringLiteral("SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity WHERE "
                                             "datname = ? AND backend_type = 'client backend' AND usename = current_user "
                                             "AND pid <> pg_backend_pid()"),
                              {name}));
    server.executeUtility(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
}

void countDatabaseMade(const QString& name)
{
    QFile f(serverFile(QStringLiteral("made.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(name.toUtf8() + '\n');
}

void resetPoolRows(Connection& c, const PoolTemplate& tpl)
{
    QStringList emptied = tablesWithRows(c);
    for (const QString& table : tpl.rowTables)
        if (!emptied.contains(table))
            emptied.append(table);
    if (!emptied.isEmpty())
        c.executeUtility(QStringLiteral("TRUNCATE %1 CASCADE").arg(emptied.join(QStringLiteral(", "))));
    for (qsizetype i = 0; i < tpl.rowTables.size(); ++i)
        if (!tpl.rows[i].isEmpty())
            c.execute(SqlFragment(QStringLiteral("INSERT INTO %1 OVERRIDING SYSTEM VALUE SELECT * FROM "
                                                 "json_populate_recordset(NULL::%1, ?::json)")
                                      .arg(tpl.rowTables[i]),
                                  {tpl.rows[i]}));
    c.runCached(SqlFragment(QString::fromLatin1(kResetSequences), {tpl.sequences}));
}

QString preparePoolSlot(Connection& c, SlotReset* how)
{
    const PoolTemplate& tpl = poolTemplate();
    const QString name = QStringLiteral("vt_s%1_%2").arg(claimSlot()).arg(schema().fingerprint());
    const QString connectString = pgTestConnectString(name);
    SlotReset done = SlotReset::Emptied;
    try {
        c.open(connectString, QStringLiteral("POSTGRES"));
    } catch (const Error&) {
        Connection server;
        server.open(pgTestConnectString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
        if (databaseExists(server, name))
            throw;
        copyTemplate(name, tpl.name);
        c.open(connectString, QStringLiteral("POSTGRES"));
        done = SlotReset::Made;
    }
    if (done == SlotReset::Emptied) {
        // What the last test left running on the slot (a child it started, a second connection), of
        // the program's login: the login, no superuser, may end no other's session, nor the server's
        // own workers (autovacuum), which go by themselves.
        c.runCached(SqlFragment(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                               "WHERE datname = current_database() AND pid <> pg_backend_pid() AND "
                                               "backend_type = 'client backend' AND usename = current_user")));
        if (catalogueDigest(c) != tpl.digest) {
            c.close();
            Connection server;
            server.open(pgTestConnectString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
            dropPgDatabase(server, name);
            copyTemplate(name, tpl.name);
            c.open(connectString, QStringLiteral("POSTGRES"));
            done = SlotReset::Copied;
        } else {
            resetPoolRows(c, tpl);
        }
    }
    if (how)
        *how = done;
    return connectString;
}

}  // namespace vitalora::test
