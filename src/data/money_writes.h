#pragma once
// The money tables (PAYMENT, BILLTR, CONSDETL, PAYADJUST and the money columns of BILLS) are
// written by one module only, the money door of billing. The data layer matches every statement it
// runs against them and refuses a write made while no write permit is open on the connection; the
// permit is a scoped object that only the door (and, inside data, the schema upgrade's table
// rebuild, and the tests' support library) can open.

#include <QString>
#include <QStringList>

namespace vitalora {

class Connection;
class MoneyDoor;            // billing/money_door.h: the one module that writes money
class SchemaRebuildWrites;  // schema_upgrade.cpp: a table rebuilt copies its rows unchanged
namespace test {
class SupportMoneyWrites;   // tests/support: fixtures and the benchmarks' generator
}

// The money table a statement writes (its name in capitals), or empty when it writes none: every
// INSERT (or REPLACE) into and DELETE from PAYMENT, BILLTR, CONSDETL, PAYADJUST and BILLS, every
// UPDATE of the first four, and an UPDATE of BILLS whose set list names one of its money columns.
// Names are whole names in any case; billsOPD, BILLSETT, BILLTRHISTORY and the like are other tables.
QString moneyTableWritten(const QString& sql);
// The money tables, and the columns of BILLS whose change is a write of money.
const QStringList& moneyTables();
const QStringList& billsMoneyColumns();
bool isMoneyTable(const QString& table);

// Throws an Error naming the table when the statement writes a money table and no permit is open
// on the connection. recordWriterTable: the table the record writer writes (a money table is
// refused whatever columns it names).
void refuseMoneyWriteWithoutPermit(const Connection& connection, const QString& sql,
                                   const QString& recordWriterTable = {});

// Open while it lives: the connection may write the money tables. Counted per connection, so
// permits nest.
class MoneyWritePermit {
public:
    ~MoneyWritePermit();
    MoneyWritePermit(const MoneyWritePermit&) = delete;
    MoneyWritePermit& operator=(const MoneyWritePermit&) = delete;

private:
    friend class MoneyDoor;
    friend class SchemaRebuildWrites;
    friend class test::SupportMoneyWrites;
    explicit MoneyWritePermit(Connection& connection);
    // Open for every connection of the process (the tests' fixtures only).
    static void openEverywhere(int change);

    Connection& connection_;
};

// The error number of a refused write.
constexpr int kMoneyWriteRefused = 1131;

}  // namespace vitalora
