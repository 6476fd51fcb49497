#pragma once
// A trigger that makes the database refuse to write one user's row into a table, on either engine,
// so that a test can see a save fail half-way through its rows.

#include "support/test_database.h"

#include "data/connection.h"

namespace vitalora::test {

inline void refuseRowsOfUser(const QString& table, const QString& user)
{
    Connection& c = dbConnection();
    if (testingOnPostgres()) {
        c.executeUtility(QStringLiteral("CREATE FUNCTION refuse_user_row() RETURNS trigger AS $$ BEGIN "
                                        "IF upper(NEW.username) = '%1' THEN RAISE EXCEPTION 'row refused'; END IF; "
                                        "RETURN NEW; END $$ LANGUAGE plpgsql")
                             .arg(user.toUpper()));
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_user_row BEFORE INSERT OR UPDATE ON %1 "
                                        "FOR EACH ROW EXECUTE FUNCTION refuse_user_row()")
                             .arg(table));
        return;
    }
    for (const char* event : {"INSERT", "UPDATE"})
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_user_row_%1 BEFORE %1 ON %2 "
                                        "WHEN upper(new.username) = '%3' BEGIN SELECT RAISE(ABORT, 'row refused'); END")
                             .arg(QString::fromLatin1(event), table, user.toUpper()));
}

}  // namespace vitalora::test
