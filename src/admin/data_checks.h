#pragma once
// The data self-checks behind Self Diagnosis and the clean-up of leftover work tables.
//
// A missing-code check lists the rows of a table whose code has no row in its master (services of a
// department that is gone, bill lines of a registration that is gone); a duplicate check lists the
// codes a table holds more than once; the adjustment check lists the previous adjustments that name
// a receipt of their own registration. Each finding is one row of the work table Errdesc: the label
// of the check in item, what was found in descr (cut to the column's 50 characters).
//
// The clean-up lists the "xt" tables a report run left behind (tables the program's schema does
// not hold) and drops those the user chose, each one reported.

#include "data/sql_fragment.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

// The statements of the two kinds of check.
SqlFragment missingCodesQuery(const QString& table, const QString& field, const QString& masterTable,
                              const QString& masterField, const QString& extraField1 = {},
                              const QString& extraField2 = {}, const SqlFragment& condition = {});
SqlFragment duplicateCodesQuery(const QString& table, const QString& field);

// Rows of table whose field has no equal in masterField of masterTable: one Errdesc row each, item
// the label, descr the trimmed field then, for each extra field given, a blank and its trimmed
// value. condition (optional) narrows the rows checked. A row whose field is Null is no finding; a
// Null in the master hides nothing.
void checkMissingCodes(const QString& table, const QString& field, const QString& masterTable,
                       const QString& masterField, const QString& item, const QString& extraField1 = {},
                       const QString& extraField2 = {}, const SqlFragment& condition = {});

// Values of field that table holds more than once: one Errdesc row each, descr the value, two
// blanks and the count.
void checkDuplicateCodes(const QString& table, const QString& field, const QString& item);

// The live previous adjustments (BK) that name a live receipt of their own registration: one
// Errdesc row each, item "BK-OWN-RECEIPT", descr the adjustment's number, the receipt's and the
// registration's, and that the adjustment is to be cancelled.
SqlFragment ownReceiptAdjustmentsQuery();
void checkOwnReceiptAdjustments();

// Makes sure Errdesc exists on this connection and empties it.
void clearSelfDiagnosis();

// The nineteen checks of Self Diagnosis in their order (the missing codes, the duplicates, the
// adjustments of a receipt of their own registration), into Errdesc (which the caller cleared). A
// check that fails raises its error with the earlier findings kept.
void runSelfDiagnosisChecks();

// The statements of the nineteen checks, in their order.
QList<SqlFragment> selfDiagnosisQueries();

// The query of the report over Errdesc: every finding ordered by label.
SqlFragment selfDiagnosisReportQuery();

// The leftover work tables: tables of the connection whose name begins with "xt" (any case) and
// which the schema does not hold as tables of its own, in name order.
QStringList leftoverWorkTables();

// Fills TMPTABLIST (made sure of and emptied first) with the leftover work tables, the rows the
// clean-up's list offers.
void listLeftoverWorkTables();

// What became of one table the user chose to drop.
struct DroppedTable {
    QString name;
    bool dropped = false;
    QString error;   // why it was not dropped
};

// Empties and drops each chosen table that is a leftover work table (blank names skipped); a name
// that is not one, or a drop that fails, is reported and the others go on.
QList<DroppedTable> dropWorkTables(const QStringList& names);

// The lines saying what became of each table.
QString droppedTablesText(const QList<DroppedTable>& outcome);

}  // namespace vitalora
