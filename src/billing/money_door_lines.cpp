/*
 * Writes a registration with its lines and receipt, and replaces or corrects stored lines in
 * BILLTR and CONSDETL. Each method collects its row changes in one MoneyChange, applies it once
 * and then finishes its Operation, so a refusal or a throw while the change is being built comes
 * before anything is applied. Replacing means a removal by key followed by the new rows in the
 * same change. The two column helpers at the top read and set values in a record buffer by column
 * name.
 */
#include "billing/money_door.h"
#include "data/transaction.h"
#include "billing/money_door_checks.h"

#include "billing/money_apply.h"

#include "billing/bill_totals.h"
#include "billing/cancellations.h"
#include "billing/money_guards.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora {

namespace money_door_checks {

QVariant columnValue(const RecordBuffer& buffer, const char* column)
{
    const QString name = QString::fromLatin1(column).toUpper();
    // The record writer keys each column by its name: looked up first, searched only without it.
    if (const updateData* item = buffer.find(name))
        return item->colval;
    // Reached when no key equals the upper-cased name. An entry whose colname is " Patno " still
    // answers to "patno" here, since colname is trimmed and upper-cased before comparing; the
    // first such entry wins.
    for (const auto& entry : buffer)
        if (entry.value.colname.trimmed().toUpper() == name)
            return entry.value.colval;
    return {};
}

// Changes a column that is already there and adds none: when neither the key nor a colname
// matches, the buffer stays as it was.
void setColumnValue(RecordBuffer& buffer, const char* column, const QVariant& value)
{
    const QString name = QString::fromLatin1(column).toUpper();
    if (updateData* item = buffer.find(name)) {
        item->colval = value;
        return;
    }
    // Sets each entry that matches, not just the first, so a later columnValue reads the new value
    // whichever it meets.
    for (auto& entry : buffer)
        if (entry.value.colname.trimmed().toUpper() == name)
            entry.value.colval = value;
}

} // namespace money_door_checks

using money_door_checks::columnValue;
using money_door_checks::setColumnValue;

// Bill, replaced lines, new lines and receipt travel in one change. Gives false when the receipt
// is refused, with nothing applied and the operation not finished; callers must check it. At most
// one removal is added: replacedReceipt goes before replacesEveryLine, which goes before
// replacedLineId.
bool MoneyDoor::writeRegistration(RegistrationWrite& w, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    MoneyChange change;
    change.keepsMarkedLines = true;
    // The bill's amounts are its window's, worked out from the lines given.
    change.billAmountsWorkedOut = true;
    const QString patno = w.patno.trimmed();
    // For an existing registration, an empty bill buffer leaves its BILLS row out of the change,
    // so lines or a receipt can be written alone.
    if (w.newRegistration) {
        change.add(RowChange::insert(QStringLiteral("BILLS"), w.bill));
        Transaction::nameDocumentOf(c, registrationDocument(w.patno));
    }
    else if (!w.bill.isEmpty())
        change.add(RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {patno}, w.bill));
    // The stored lines the new ones replace: a receipt's, the registration's, or one line.
    if (!w.replacedReceipt.trimmed().isEmpty())
        change.add(RowChange::remove(QStringLiteral("BILLTR"), {QStringLiteral("RECTNO")}, {w.replacedReceipt.trimmed()}));
    else if (w.replacesEveryLine)
        change.add(RowChange::remove(QStringLiteral("BILLTR"), {QStringLiteral("PATNO")}, {patno}));
    else if (!w.replacedLineId.trimmed().isEmpty())
        change.add(RowChange::remove(QStringLiteral("BILLTR"), {{"PATNO", patno}, {"TRID", w.replacedLineId.trimmed()}}));
    // If none of the three replacements was asked for, no removal was added, and these lines come
    // on top of the stored ones.
    const LentRows lent(w.lines, change, QStringLiteral("BILLTR"));
    change.registrations.append(patno);
    // Adds the receipt to the same change, so it has to run before applyMoneyChange. Without a
    // receipt the step is skipped and the rest is still written.
    if (w.receipt && !paymentChange(*w.receipt, w.newReceipt, c, change))
        return false;
    applyMoneyChange(change, c);
    op.finish();
    return true;
}

// An empty list of lines simply removes the stored lines of that lab number; lines of the
// registration under other lab numbers stay.
void MoneyDoor::replaceLines(const QString& patno, const QString& labNo, QList<RecordBuffer>& lines,
                             Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    const QString registration = patno.trimmed();
    const QString lab = labNo.trimmed();
    // Both values are keys of the removal below, so neither may be blank after trimming: a blank
    // lab number would aim it at lines that carry none.
    if (registration.isEmpty() || lab.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The lines of a lab number replace those of one registration"),
                    QStringLiteral("MoneyDoor::replaceLines"));
    MoneyChange change;
    change.recountTotals = true;
    change.registrations.append(registration);
    change.add(RowChange::remove(QStringLiteral("BILLTR"), {{"PATNO", registration}, {"LABNO", lab}}));
    // The check and the insert share a loop, but nothing is applied until it ends: one stray line
    // among ten stops the whole replacement, the removal included.
    for (RecordBuffer& line : lines) {
        // Every line given is one of the registration and the lab number it replaces.
        if (nullToText(columnValue(line, "patno")).trimmed().compare(registration, Qt::CaseInsensitive) != 0 ||
            nullToText(columnValue(line, "labno")).trimmed().compare(lab, Qt::CaseInsensitive) != 0)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("A line given for lab number ") + lab + QStringLiteral(" of ") + registration +
                            QStringLiteral(" belongs to another"),
                        QStringLiteral("MoneyDoor::replaceLines"));
        change.add(RowChange::insert(QStringLiteral("BILLTR"), line));
    }
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Updates stored rows in place by their row key; none is added or removed.
void MoneyDoor::correctLines(QList<LineCorrection>& lines, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    MoneyChange change;
    change.recountTotals = true;
    for (LineCorrection& line : lines) {
        change.add(RowChange::update(QStringLiteral("BILLTR"), {QString::fromLatin1(kSurrogateKey)}, {line.rowId},
                                     line.row));
        // The row key does not say whose bill the line is on, so the registration is named for the
        // recount. Repeats are not filtered: three corrections on one registration append it three
        // times.
        change.registrations.append(line.patno);
    }
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Works on CONSDETL, not on the charge lines in BILLTR, and asks for no recount of totals. An
// empty list leaves the registration without such rows.
void MoneyDoor::replaceConcessionLines(const QString& patno, QList<RecordBuffer>& lines, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    MoneyChange change;
    change.registrations.append(patno.trimmed());
    change.add(RowChange::remove(QStringLiteral("CONSDETL"), {QStringLiteral("PATNO")}, {patno.trimmed()}));
    for (RecordBuffer& line : lines)
        change.add(RowChange::insert(QStringLiteral("CONSDETL"), line));
    applyMoneyChange(change, op.connection());
    op.finish();
}

} // namespace vitalora
