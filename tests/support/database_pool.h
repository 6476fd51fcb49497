#pragma once
// The PostgreSQL tests' pool of databases: one per test running at the same time (a slot, claimed
// by a lock file for the life of the process), each copied once from the template. A test's set-up
// brings its slot back to the template's state: copied again when its catalogue differs from the
// template's, else the tables whose rows differ emptied, the template's own rows put back and the
// sequences reset.

#include "data/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vitalora::test {

// What a slot is compared with and brought back to: read once from the template.
struct PoolTemplate {
    QString name;           // the template database
    QByteArray digest;      // its catalogue digest (catalogueDigest)
    QStringList rowTables;  // the tables that may hold rows in the template (tablesWithRows)
    QStringList rows;       // their rows, one JSON array per table (empty: none)
    QString sequences;      // every sequence's value and whether it was drawn, as JSON
};

// The template of the server in VITALORA_TEST_PG for the current schema, brought up by the schema
// upgrade the first time any test process asks.
const PoolTemplate& poolTemplate();

// The digest of a database's catalogue: its schemas, tables, views and sequences; each table's
// columns with their types, defaults and nullability; the constraints, indexes, triggers, extended
// statistics and views with their definitions; the functions with their bodies. Object ids stand
// in for most definitions, as a copy keeps its template's ids (equal digests: equal catalogues).
QByteArray catalogueDigest(Connection& c);

// The tables of a database that may hold rows, those whose files are not empty (schema.table,
// quoted), in order.
QStringList tablesWithRows(Connection& c);
// Every sequence's value and whether it was drawn from, as JSON (PoolTemplate::sequences).
QString sequenceState(Connection& c);

// How a slot was brought back.
enum class SlotReset { Made, Copied, Emptied };

// Opens c on this process's slot database: claimed the first time (the lock is held until the
// process ends), then made from the template, copied again or emptied as its state asks, after
// every other session on it has been ended. Answers its connection string.
QString preparePoolSlot(Connection& c, SlotReset* how = nullptr);

// Brings a database whose catalogue is the template's back to the template's rows and sequences
// (the slot's reset without its digest, for a connection already open on it).
void resetPoolRows(Connection& c, const PoolTemplate& tpl);

// The connection string of a database on the test server.
QString pgTestConnectString(const QString& database);

// Drops a database of the test server, if it is there, through the program's login on another of
// its databases: the login's own sessions on it ended first (each waited for), then a plain DROP
// DATABASE, which ends the server's autovacuum workers there itself. WITH (FORCE) would be refused
// to a login that is no superuser while autovacuum works on the database.
void dropPgDatabase(Connection& server, const QString& name);

// Every database the tests make on the server is counted in a file of the template folder, one line
// each (what the pool saves is read from it after a run).
void countDatabaseMade(const QString& name);

}  // namespace vitalora::test
