/*
 * Reaches the SQLite engine beneath a Qt connection to set its process-wide journal limit and
 * register half_even_whole. SQL from wholeHalfEvenSql fails on a SQLite connection that
 * addSqliteFunctions has not prepared.
 */
#include "data/sqlite_handle.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/driver_handle.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace vitalora {

namespace {

void halfEvenWhole(sqlite3_context* context, int, sqlite3_value** values)
{
    // Text that reads as a number counts as one, so '2.5' gives 2.0.
    const int type = sqlite3_value_numeric_type(values[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        sqlite3_result_null(context);
        return;
    }
    if (type == SQLITE_INTEGER) {
        // Integers skip the double, which would lose digits beyond 2^53.
        sqlite3_result_int64(context, sqlite3_value_int64(values[0]));
        return;
    }
    sqlite3_result_double(context, roundHalfEven(sqlite3_value_double(values[0]), 0));
}

}  // namespace

void configureSqlite()
{
    // The static makes the call once; later calls do nothing.
    static const int configured = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kSavepointPagesInMemory);
    Q_UNUSED(configured);
}

sqlite3* sqliteHandle(const Connection& connection)
{
    const QSqlDatabase db = driverDatabase(connection);
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, hence the dereference. The driver keeps ownership.
    return *static_cast<sqlite3* const*>(handle.constData());
}

void addSqliteFunctions(Connection& connection)
{
    if (sqlite3* db = sqliteHandle(connection))
        sqlite3_create_function_v2(db, "half_even_whole", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, halfEvenWhole, nullptr, nullptr, nullptr);
}

}  // namespace vitalora
