#pragma once
// The money tables (PAYMENT, BILLTR, CONSDETL, PAYADJUST and the money columns of BILLS) are
// written by one module only, the money door of billing. The data layer matches every statement it
// runs against them and refuses a write made while no write permit is open on the connection; the
// permit is a scoped object that only the door (and, inside data, the schema upgrade's table
// rebuild, and the tests' support library) can open.

#include "data/schema_registry.h"

#include <QString>
#include <QStringList>

namespace vitalora {

class Connection;
class MoneyDoor;            // billing/money_door.h: the one module that writes money
class SchemaRebuildWrites;  // schema_upgrade.cpp: a table rebuilt copies its rows unchanged
class BackupCopyWrites;     // backup.cpp: VACUUM INTO writes every table into the backup's file
namespace test {
class SupportMoneyWrites;   // tests/support: fixtures and the benchmarks' generator
}

// The money table a statement writes (its name in capitals), or empty when it writes none: every
// INSERT (or REPLACE) into and DELETE from PAYMENT, BILLTR, CONSDETL, PAYADJUST and BILLS, every
// UPDATE of the first four, and an UPDATE of BILLS whose set list names one of its money columns
// (every column its declaration does not name a label, data/schema_registry.h).
// Names are whole names in any case; billsOPD, BILLSETT, BILLTRHISTORY and the like are other tables.
QString moneyTableWritten(const QString& sql);

// Throws an Error naming the table when the statement writes a money table and no permit is open
// on the connection. recordWriterTable: the table the record writer writes (a money table is
// refused whatever columns it names).
void refuseMoneyWriteWithoutPermit(const Connection& connection, const QString& sql,
                                   const QString& recordWriterTable = {});

// The engines' own wall, whatever a statement's spelling and whichever entry runs it. SQLite: an
// authorizer on every connection the program opens denies, while no permit is open, inserts,
// updates (of BILLS: of its money columns) and deletes of the money tables, ALTER and DROP of them,
// a trigger created on them and PRAGMA writable_schema; and, permit or not, a money write made from
// inside a trigger or a view (the schema makes no triggers on SQLite), a table, view or virtual
// table made under a money table's name in any database but main (temp's would hide main's), and
// an ALTER in any database but main (a temp table renamed to a money table's name), the
// connection's own registered work tables excepted. It is asked when a
// statement is prepared: a statement the connection keeps prepared that it let write money inside
// a permit is refused by the connection at each later run outside one, and kept otherwise, so
// that nothing is prepared again when a permit closes (the process-wide permit of the tests sets
// the authorizer again, and SQLite then prepares every statement again). PostgreSQL: the schema upgrade's
// statement triggers refuse the same writes unless the transaction's permit setting is on; the
// permit carries it in the text that opens its transaction or savepoint.
void raiseMoneyWall(Connection& connection);   // when a connection has opened
void dropMoneyWall(Connection& connection);    // before it closes
// Whether the connection may write money now (its own permit, or the tests' process-wide one).
bool moneyPermitOpen(const Connection& connection);
// The clerk's message for a money write the engine refused.
QString moneyWriteRefusal(const QString& table);
// The SQLSTATE the triggers raise, their message naming the table after "money table ".
inline constexpr char kMoneyWallState[] = "VT001";

// Open while it lives: the connection may write the money tables. Counted per connection, so
// permits nest. On PostgreSQL it is opened inside a transaction: the first permit carries the
// setting in front of the connection's next statement, and its close (inside a savepoint) carries
// the setting's end in front of the RELEASE; COMMIT and ROLLBACK end it by themselves.
class MoneyWritePermit {
public:
    ~MoneyWritePermit();
    MoneyWritePermit(const MoneyWritePermit&) = delete;
    MoneyWritePermit& operator=(const MoneyWritePermit&) = delete;

private:
    friend class MoneyDoor;
    friend class SchemaRebuildWrites;
    friend class BackupCopyWrites;
    friend class test::SupportMoneyWrites;
    explicit MoneyWritePermit(Connection& connection);
    // Open for every connection of the process (the tests' fixtures only).
    static void openEverywhere(int change);
    // The connection's permit opened (the first) or closed (the last).
    static void changed(Connection& connection, bool opened);

    Connection& connection_;
};

// The error number of a refused write.
constexpr int kMoneyWriteRefused = 1131;

}  // namespace vitalora
