#pragma once
// A trigger that makes the database refuse to write the row of one code into a table, on either
// engine, so that a test sees a save fail.

#include "support/test_database.h"

#include "data/connection.h"

namespace vitalora::test {

inline void refuseCode(const QString& table, const QString& code)
{
    Connection& c = dbConnection();
    if (testingOnPostgres()) {
        c.executeUtility(QStringLiteral("CREATE FUNCTION refuse_code_row() RETURNS trigger AS $$ BEGIN "
                                        "IF upper(NEW.code) = '%1' THEN RAISE EXCEPTION 'row refused'; END IF; "
                                        "RETURN NEW; END $$ LANGUAGE plpgsql")
                             .arg(code.toUpper()));
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_code_row BEFORE INSERT OR UPDATE ON %1 "
                                        "FOR EACH ROW EXECUTE FUNCTION refuse_code_row()")
                             .arg(table));
        return;
    }
    for (const char* event : {"INSERT", "UPDATE"})
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_code_row_%1 BEFORE %1 ON %2 "
                                        "WHEN upper(new.code) = '%3' BEGIN SELECT RAISE(ABORT, 'row refused'); END")
                             .arg(QString::fromLatin1(event), table, code.toUpper()));
}

}  // namespace vitalora::test
