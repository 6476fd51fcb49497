#pragma once
// A trigger that makes the database refuse to write a row whose column holds a value (compared in
// upper case), on either engine, so that a test can see a save fail half-way through its rows; and
// one that records a day close as a row is written, as another workstation closing the day in the
// middle of a save would.

#include "support/test_database.h"

#include "data/connection.h"

namespace vitalora::test {

inline void refuseRowsWhere(const QString& table, const QString& column, const QString& value)
{
    Connection& c = dbConnection();
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, column).toLower();
    if (testingOnPostgres()) {
        c.executeUtility(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                        "IF upper(NEW.%2) = '%3' THEN RAISE EXCEPTION 'row refused'; END IF; "
                                        "RETURN NEW; END $$ LANGUAGE plpgsql")
                             .arg(name, column, value.toUpper()));
        c.executeUtility(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE ON %2 "
                                        "FOR EACH ROW EXECUTE FUNCTION %1()")
                             .arg(name, table));
        return;
    }
    for (const char* event : {"INSERT", "UPDATE"})
        c.executeUtility(QStringLiteral("CREATE TRIGGER %1_%2 BEFORE %2 ON %3 "
                                        "WHEN upper(new.%4) = '%5' BEGIN SELECT RAISE(ABORT, 'row refused'); END")
                             .arg(name, QString::fromLatin1(event), table, column, value.toUpper()));
}

inline void refuseRowsOfUser(const QString& table, const QString& user)
{
    refuseRowsWhere(table, QStringLiteral("username"), user);
}

// Every row written to the table (insert or update) records a day close at the row's own date
// column, in the writer's transaction: a save that checks the close only before it writes misses it.
inline void closeDayOnWrite(const QString& table, const QString& dateColumn)
{
    Connection& c = dbConnection();
    const QString name = QStringLiteral("close_on_%1").arg(table).toLower();
    if (testingOnPostgres()) {
        c.executeUtility(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                        "INSERT INTO DayCloseTab (cdate) VALUES (NEW.%2); RETURN NEW; END $$ "
                                        "LANGUAGE plpgsql")
                             .arg(name, dateColumn));
        c.executeUtility(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE ON %2 "
                                        "FOR EACH ROW EXECUTE FUNCTION %1()")
                             .arg(name, table));
        return;
    }
    for (const char* event : {"INSERT", "UPDATE"})
        c.executeUtility(QStringLiteral("CREATE TRIGGER %1_%2 AFTER %2 ON %3 "
                                        "BEGIN INSERT INTO DayCloseTab (cdate) VALUES (new.%4); END")
                             .arg(name, QString::fromLatin1(event), table, dateColumn));
}

}  // namespace vitalora::test
