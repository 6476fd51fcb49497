#pragma once
// The apply step: the one code that writes PAYMENT, BILLTR, CONSDETL, PAYADJUST and the money
// columns of BILLS. A door operation builds what it means as a list of row changes and hands it
// here, inside the caller's transaction; the step reads the stored rows the change touches (one
// statement per table and key, never one per line), checks every changed row the same way, writes,
// and then holds every registration it touched to the bounds:
//   - a money change (a row inserted or deleted, or a column changed that its table's declaration,
//     data/schema_registry.h, makes no label, stamp or column of the bounds alone): the bound and
//     the day close of the new row's own dates and of the stored row's entry date (a bill's
//     discharge alone: its discharge days; a placeholder only where the declaration puts one: a
//     discharge date not yet set, the opening stock's lines); the amounts, each given as an
//     Amount (data/amount.h: a number, a text or a Null in a column the declaration makes an
//     amount is the caller's fault, an internal error naming the column), never negative unless
//     the row is signed by definition (a reversal's quantity); a receipt number on every
//     payment row; a receipt that a live refund or a live previous adjustment names keeps its
//     amount, date, registration, kind and cancel mark and is not deleted, and what names a receipt
//     asks no more than the receipt can still give back; a line a refund reversed or a cancelled
//     visit's line is neither replaced nor revived;
//   - a label, a stamp, a row written again with the same money (a line: the same item, moment,
//     rate, quantity, amount and status; a running stay its start and rate), or a recount its
//     operation tells, is no money change;
//   - the bounds (money collected not below 0, credit notes at most what the bill charges) of
//     every registration touched and of the registrations of the receipts its refunds and previous
//     adjustments name (a claim on a receipt lowers its own registration's money collected), read
//     after the writes in one grouped statement; only when one lies outside are the amounts before
//     the change read, and the change is refused only when a bound's breach grows, naming the
//     document that holds the money.
// Before its first write the step holds the rows of the registrations it touches, in one statement
// in their numbers' order (where rows are held one by one), so that two desks' saves on one
// registration or one receipt are judged one after the other.
// Refusals are raised as SaveRefused; the step writes nothing then.
//
// The writers that stand outside the step, each with its reason:
//   - the schema upgrade (data/schema_upgrade.cpp): its column additions and table rebuild copy
//     rows unchanged below the billing module;
//   - Delete old records (MoneyDoor::removeWholeRegistrations) removes registrations whole, their
//     lines and payments together, whose every row lies before its cut-off: the day close and the
//     bounds of a registration that is gone judge nothing;
//   - the set-up wizard (MoneyDoor::emptyWholeTable) empties every money table after
//     its backup: a new start, not an import.

#include "data/record_writer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace vitalora {

class Connection;

// What a row change does to its rows.
enum class RowAction { Insert, Update, Delete };

// One row change: the table, the stored rows it reaches (every key column equal to its value: the
// surrogate key, a receipt number, a registration and its lab number, ...; none for an insert),
// what is done and the new column values (an insert's row, an update's changed columns).
struct RowChange {
    QString table;
    RowAction action = RowAction::Insert;
    QStringList keyColumns;
    QVariantList keyValues;
    RecordBuffer values;

    static RowChange insert(const QString& table, RecordBuffer values);
    static RowChange update(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues,
                            RecordBuffer values);
    static RowChange remove(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues);
    // The same by the pairs of a key column and its value: {{"PATNO", patno}, {"LABNO", labNo}}.
    using Key = std::initializer_list<std::pair<const char*, QVariant>>;
    static RowChange update(const QString& table, Key key, RecordBuffer values);
    static RowChange remove(const QString& table, Key key);
};

// A change: the row changes of one save, in the order they are written.
struct MoneyChange {
    QList<RowChange> rows;
    // Registrations held to the bounds besides those of the rows (one a change leaves empty).
    QStringList registrations;
    // BILLS.paid worked out again for every registration whose payments the change touches, and
    // for those of paidOf.
    bool recountPaid = true;
    QStringList paidOf;
    // The bills' totals worked out again for every registration whose lines the change touches,
    // and for those named above.
    bool recountTotals = false;
    // Registrations whose totals and BILLS.paid are worked out again whatever the change touches
    // of them (an import's bills), held to the bounds as well.
    QStringList recount;
    // Deletions of lines a refund reversed or of a cancelled visit's lines are taken: the receipt
    // or registration they belong to goes with them (no line is charged again).
    bool removesWhole = false;
    // A line a refund reversed or a cancelled visit's line among the lines replaced refuses the
    // change even when a line of the same money is written for it (an OPD bill's lines are saved
    // again as the clerk sees them, without those).
    bool keepsMarkedLines = false;
    // Every line removed or written is judged by its own day: none stands for a stored one of the
    // same money (a file's lines, which the import has matched with the stored ones column by
    // column already).
    bool judgesEveryLine = false;
    // Stock lines: every row the change reaches or writes is a line of no registration (its
    // amounts may carry a sign).
    bool stockOnly = false;
    // The bills' amounts the change writes (the recount columns of BILLS) are worked out by the
    // operation from the bill's lines and concession, as its window shows them: they move the
    // bounds only. Otherwise (a file's, a typed one) a change of them is money of the bill's day.
    bool billAmountsWorkedOut = false;

    void add(RowChange row) { rows.append(std::move(row)); }
};

// The caller's rows lent to a change as inserts of the table, without a copy, and given back
// (checked, their amounts in paise) when it leaves its scope, however the change ended. Declared
// after the change, so that it gives them back before the change goes.
class LentRows {
public:
    LentRows(QList<RecordBuffer>& rows, MoneyChange& change, const QString& table);
    ~LentRows();
    LentRows(const LentRows&) = delete;
    LentRows& operator=(const LentRows&) = delete;

private:
    QList<RecordBuffer>& rows_;
    MoneyChange& change_;
    qsizetype first_;
};

// A label column of bill lines rewritten over the lines the selection picks: no money change
// (no day judged, no bound moves), one statement whatever the number of lines. The selection is
// what it means, never a caller's statement text. The labels are those BILLTR declares.
struct LineLabels {
    QString column;              // a label of BILLTR: the item, room or package code, consultant, ...
    enum class From { Value, ItemCode, ServiceName } from = From::Value;
    QVariant value;              // From::Value: the new value
    QString matchColumn;         // the lines whose column (a label column, or the kind) holds matchValue
    QVariant matchValue;
    QString patno;               // the lines of this registration
    QString icode;               // the lines of this item code
    QStringList kinds;           // the lines whose tc is one of these
    QString serviceGroup;        // the lines of the department's services
    QString serviceType;         // the lines of the services of this type
    enum class Registrations { Any, Ipd, Opd } registrations = Registrations::Any;
    bool onlyBlank = false;      // the lines whose column is blank
};
void applyLineLabels(const LineLabels& labels, Connection& connection);

// The registrations removed whole, their lines and payments with them (Delete old records):
// gives the number of registrations removed.
int removeRegistrationsWhole(const QStringList& patnos, Connection& connection);
// The money table emptied (the set-up wizard's new start, and an import before its rows).
// Gives the number of rows it held.
double emptyMoneyTable(const QString& table, Connection& connection);

// Checks the change and writes it on the connection, inside its transaction (a savepoint of it).
// Raises SaveRefused with the rule's message when a row or a bound refuses it, nothing written.
// Gives the registrations it touched.
QStringList applyMoneyChange(MoneyChange& change, Connection& connection);

}  // namespace vitalora
