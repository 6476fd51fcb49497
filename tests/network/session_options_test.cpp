// The options a PostgreSQL session opens with: the libpq keys a connection string may carry, each
// quoted; a port per host; keepalives, the user timeout, the connect timeout and the application's
// name where the string names none, read back from libpq itself; the session's lock timeout; and the
// keys refused before the driver sees them; the server's own keepalives and user timeout, set in
// the session's first select at no cost of a message, with the server's compiler turned off there.

#include "pg_proxy.h"
#include "network_fixture.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/connection_string.h"
#include "data/driver_handle.h"

#include <QSqlDriver>

#include <libpq-fe.h>

namespace vitalora::test {
namespace {

QMap<QString, QString> libpqOptions(Connection& c)
{
    QMap<QString, QString> options;
    const QVariant handle = driverDatabase(c).driver()->handle();
    auto* conn = *static_cast<PGconn* const*>(handle.data());
    EXPECT_TRUE(conn);
    if (!conn)
        return options;
    PQconninfoOption* info = PQconninfo(conn);
    for (PQconninfoOption* o = info; o && o->keyword; ++o)
        if (o->val)
            options.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    PQconninfoFree(info);
    return options;
}

TEST(PostgresOptions, AllowedKeysQuotedPortListsAndRefusals)
{
    struct Case {
        const char* string;
        const char* hasOption;   // among the options, or empty
        const char* refusal;     // a part of the refusal, or empty
        int port;
    };
    const Case cases[] = {
        {"Host=a;Port=5432;Database=d;target_session_attrs=read-write;", "target_session_attrs='read-write'", "", 5432},
        {"Host=a,b;Port=5432,5433;Database=d;", "port='5432,5433'", "", 0},
        {"Host=a,b;Port=5433;Database=d;", "", "", 5433},
        {"Host=a;Port=5432;Database=d;application_name=it's \\ here;", "application_name='it\\'s \\\\ here'", "", 5432},
        {"Host=a;Port=5432;Database=d;keepalives_idle=30;", "keepalives_idle='30'", "", 5432},
        {"Host=a,b,c;Port=1,2;Database=d;", "", "2 ports for 3 hosts", 0},
        {"Host=a;Port=54x;Database=d;", "", "is not a number from 1 to 65535", 0},
        {"Host=a;Port=5432;Database=d;options=-c x=1;", "", "\"options\", which this program does not pass", 0},
        {"Host=a;Port=5432;Database=d;sslrootcert={c:\\a;b};", "", "holds a \";\"", 0},
    };
    for (const Case& c : cases) {
        const PostgresOptions o = postgresOptions(ConnectionString::parse(QString::fromLatin1(c.string)), SessionSettings());
        if (*c.refusal) {
            EXPECT_TRUE(o.refusal.contains(QString::fromLatin1(c.refusal))) << c.string << ": " << o.refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(o.refusal.isEmpty()) << c.string << ": " << o.refusal.toStdString();
        EXPECT_EQ(o.port, c.port) << c.string;
        if (*c.hasOption) {
            EXPECT_TRUE(o.text.split(u';').contains(QString::fromLatin1(c.hasOption))) << c.string << ": "
                                                                                       << o.text.toStdString();
        }
    }
    // A key the string names is not given again by default; the others are.
    const PostgresOptions named = postgresOptions(
        ConnectionString::parse(QStringLiteral("Host=a;keepalives_idle=30;")), SessionSettings());
    EXPECT_EQ(named.text.count(QStringLiteral("keepalives_idle=")), 1);
    EXPECT_TRUE(named.text.contains(QStringLiteral("tcp_user_timeout='10000'")));
}

class SessionOptionsTest : public DbTest {};

TEST_F(SessionOptionsTest, TheOpenSessionCarriesKeepalivesTimeoutsAndItsNameAsLibpqReadsThem)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    const SessionSettings defaults;
    EXPECT_EQ(defaults.reopenIntervalMs, 15000);
    EXPECT_EQ(defaults.connectTimeoutSeconds, 5);
    EXPECT_EQ(defaults.lockTimeoutMs, 30000);
    EXPECT_EQ(defaults.tcpUserTimeoutMs, 10000);

    ConnectionString cs = ConnectionString::parse(app().connectString);
    cs.set(QStringLiteral("sslmode"), QStringLiteral("disable"));
    cs.set(QStringLiteral("target_session_attrs"), QStringLiteral("read-write"));
    Connection c;
    c.open(cs.toString(), QStringLiteral("POSTGRES"));
    const QMap<QString, QString> o = libpqOptions(c);
    EXPECT_EQ(o.value(QStringLiteral("keepalives")), u"1");
    EXPECT_EQ(o.value(QStringLiteral("keepalives_idle")), u"5");
    EXPECT_EQ(o.value(QStringLiteral("keepalives_interval")), u"2");
    EXPECT_EQ(o.value(QStringLiteral("keepalives_count")), u"3");
    EXPECT_EQ(o.value(QStringLiteral("tcp_user_timeout")), u"10000");
    EXPECT_EQ(o.value(QStringLiteral("connect_timeout")), u"5");
    EXPECT_EQ(o.value(QStringLiteral("sslmode")), u"disable");
    EXPECT_EQ(o.value(QStringLiteral("target_session_attrs")), u"read-write");
    EXPECT_TRUE(o.value(QStringLiteral("application_name")).startsWith(QStringLiteral("Vitalora ")));
    EXPECT_EQ(c.select(SqlFragment(QStringLiteral("SHOW lock_timeout"))).value(0).toString(), u"30s");

    // A key the driver does not know is refused in the program's words, before any open.
    cs.set(QStringLiteral("keepalive"), QStringLiteral("1"));
    try {
        Connection refused;
        refused.open(cs.toString(), QStringLiteral("POSTGRES"));
        ADD_FAILURE() << "an unknown key opens nothing";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("The connection string names \"keepalive\"")))
            << e.description().toStdString();
    }
}

// The server's own keepalives and user timeout, and whether it compiles statements, as the server
// holds them for a session.
QStringList serverTimers(Connection& c)
{
    QStringList values;
    for (const char* name :
         {"tcp_keepalives_idle", "tcp_keepalives_interval", "tcp_keepalives_count", "tcp_user_timeout", "jit"})
        values.append(c.select(SqlFragment(QStringLiteral("select setting from pg_settings where name = ?"),
                                           {QString::fromLatin1(name)}))
                          .value(0)
                          .toString());
    return values;
}

// The protocol messages a session's opening sends (the startup message, the set-up statements and
// the first select; nothing probes for citext, which the database got at its creation): the
// server's timers and its compiler's setting are set inside that select, adding none.
constexpr int kOpeningMessages = 13;

TEST_F(SessionOptionsTest, TheServerKeepsTheStringsKeepalivesOrTheProgramsAndCompilesNothingAtNoCostOfAMessage)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    EXPECT_EQ(serverTimers(dbConnection()).join(QLatin1Char(' ')).toStdString(), "5 2 3 10000 off")
        << "the program's own session, by the program's defaults";

    ConnectionString cs = ConnectionString::parse(app().connectString);
    cs.set(QStringLiteral("keepalives_idle"), QStringLiteral("7"));
    cs.set(QStringLiteral("keepalives_interval"), QStringLiteral("4"));
    cs.set(QStringLiteral("keepalives_count"), QStringLiteral("6"));
    cs.set(QStringLiteral("tcp_user_timeout"), QStringLiteral("21000"));
    Connection named;
    named.open(cs.toString(), QStringLiteral("POSTGRES"));
    EXPECT_EQ(serverTimers(named).join(QLatin1Char(' ')).toStdString(), "7 4 6 21000 off") << "the string's own values";

    // The server ends the named session (an administrator, a restart): the session the program
    // opens in its place is set up the same.
    const quint64 first = named.session();
    dbConnection().select(
        SqlFragment(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"),
                    {named.select(SqlFragment(QStringLiteral("SELECT pg_backend_pid()"))).value(0).toLongLong()}));
    EXPECT_EQ(serverTimers(named).join(QLatin1Char(' ')).toStdString(), "7 4 6 21000 off") << "after a reopen";
    EXPECT_EQ(named.session(), first + 1);

    PgProxy proxy(portOf(app().connectString));
    proxy.startCounting();
    Connection counted;
    counted.open(proxiedString(app().connectString, proxy.port()), QStringLiteral("POSTGRES"));
    EXPECT_EQ(proxy.counted(), kOpeningMessages);
    EXPECT_EQ(serverTimers(counted).join(QLatin1Char(' ')).toStdString(), "5 2 3 10000 off");
}

}  // namespace
}  // namespace vitalora::test
