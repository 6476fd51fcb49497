#pragma once
// A trigger that makes the database refuse to write a row whose column holds a value (compared in
// upper case), on either engine, so that a test can see a save fail half-way through its rows; and
// one that records a day close as a row is written, as another workstation closing the day in the
// middle of a save would.

#include "support/test_database.h"

#include "data/connection.h"

namespace vitalora::test {

// A row trigger on inserts and updates of the table, on either engine: timing BEFORE or AFTER;
// the PostgreSQL function's statements, and SQLite's WHEN clause (may be empty) and statement.
inline void addRowTrigger(const QString& name, const QString& table, const QString& timing, const QString& postgresBody,
                          const QString& sqliteWhen, const QString& sqliteStatement)
{
    Connection& c = dbConnection();
    if (testingOnPostgres()) {
        c.executeUtility(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN %2 RETURN NEW; END $$ "
                                        "LANGUAGE plpgsql")
                             .arg(name, postgresBody));
        c.executeUtility(QStringLiteral("CREATE TRIGGER %1 %2 INSERT OR UPDATE ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                             .arg(name, timing, table));
        return;
    }
    for (const char* event : {"INSERT", "UPDATE"})
        c.executeUtility(QStringLiteral("CREATE TRIGGER %1_%2 %3 %2 ON %4 %5 BEGIN %6; END")
                             .arg(name, QString::fromLatin1(event), timing, table, sqliteWhen, sqliteStatement));
}

inline void refuseRowsWhere(const QString& table, const QString& column, const QString& value)
{
    addRowTrigger(QStringLiteral("refuse_%1_%2").arg(table, column).toLower(), table, QStringLiteral("BEFORE"),
                  QStringLiteral("IF upper(NEW.%1) = '%2' THEN RAISE EXCEPTION 'row refused'; END IF;")
                      .arg(column, value.toUpper()),
                  QStringLiteral("WHEN upper(new.%1) = '%2'").arg(column, value.toUpper()),
                  QStringLiteral("SELECT RAISE(ABORT, 'row refused')"));
}

inline void refuseRowsOfUser(const QString& table, const QString& user)
{
    refuseRowsWhere(table, QStringLiteral("username"), user);
}

// Every row written to the table (insert or update) records a day close at the row's own date
// column, in the writer's transaction: a save that checks the close only before it writes misses it.
inline void closeDayOnWrite(const QString& table, const QString& dateColumn)
{
    addRowTrigger(QStringLiteral("close_on_%1").arg(table).toLower(), table, QStringLiteral("AFTER"),
                  QStringLiteral("INSERT INTO DayCloseTab (cdate) VALUES (NEW.%1);").arg(dateColumn), QString(),
                  QStringLiteral("INSERT INTO DayCloseTab (cdate) VALUES (new.%1)").arg(dateColumn));
}

}  // namespace vitalora::test
