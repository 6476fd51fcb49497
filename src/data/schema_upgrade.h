#pragma once
// The schema upgrade run at every start: brings the database to the registered schema. It creates
// missing tables, adds missing columns, widens columns narrower than their definition (on SQLite
// by rebuilding the table with every row kept), adds missing keys, creates missing indexes and runs
// the data steps the database has not run yet. Workstations that start at
// once take turns: the whole upgrade runs under the database's write lock (SQLite) or an advisory
// lock (PostgreSQL). A table whose rows break its key keeps its rows; the key is then left off and
// the error log says so.

#include <QString>
#include <QStringList>

namespace vitalora {

class Connection;
struct TableDef;

// What one run changed, for tests and the start-up timing.
struct UpgradeReport {
    QStringList created;     // tables
    QStringList added;       // "TABLE.column"
    QStringList widened;     // "TABLE.column"
    QStringList keysAdded;   // tables
    QStringList keysLeftOff; // tables whose rows break their key
    QStringList indexesAdded;
    QStringList statisticsAdded;   // joint statistics (TableDef::jointStatistics)
    QStringList dataSteps;   // the data steps run (schema/data_steps.h)
    QStringList secretsSealed;   // the passwords found in the clear and sealed (data/secret_store.h)
    QStringList secretsLeftClear; // those too long to be held sealed, logged
    bool changedNothing() const
    {
        return created.isEmpty() && added.isEmpty() && widened.isEmpty() && keysAdded.isEmpty() &&
               indexesAdded.isEmpty() && statisticsAdded.isEmpty() && dataSteps.isEmpty() && secretsSealed.isEmpty();
    }
};

UpgradeReport upgradeSchema(Connection& connection);
// What an upgrade would change, without changing anything (a current database gives an empty
// report). Keys that rows break count as changes still to make.
UpgradeReport schemaDifferences(Connection& connection);

// SQLite: builds a registered table anew with the given key, every row kept; raises an error when
// its rows break the key (the table then stays as it was).
void addKeyByRebuild(Connection& connection, const QString& table, const QStringList& key);

// The message the error log holds for a key left off.
QString keyLeftOffText(const QString& table);

}  // namespace vitalora
