/*
 * Builds the entry forms of the billable masters and supplies the save, delete, new-entry and
 * grid-loading routines that those forms reach through hooks. An opener lists the fields and shows
 * the form; the form's tag leads to its routines. The item saves share one routine steered by a
 * small record per kind: it writes the master row, rebuilds the SERVICE row from it and rewrites
 * the changed grid lines in one transaction. The shared delete follows a rule that names the rows
 * forbidding it and the rows that go along.
 */
#include "masters/billable_masters.h"

#include "billing/rate_locks.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/main_procedures.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/statement_records.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "masters/code_rules.h"
#include "masters/entry_form.h"
#include "masters/master_builders.h"
#include "masters/master_hooks.h"
#include "masters/side_grid_changes.h"
#include "ui/form_runner.h"

#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

#include <utility>

namespace vitalora {

namespace {

const QString kReferred = QStringLiteral("Cannot delete this entry as this is refered in Transactions");

// ---- the definitions ---------------------------------------------------------------------------

// The rates of an item by room type: room type, rate, the room type's name.
GridColumns roomTypeRateColumns(bool medicine)
{
    // Both variants keep the room type in column 0 and the rate in column 1, the positions
    // saveRateLines reads. They differ in their checks: the medicine grid names one for the rate
    // as well, the other grid only one for the room type.
    GridColumns grid;
    if (medicine) {
        addGridColumn(grid, QStringLiteral("RoomType"), true, QStringLiteral("chkRtypeGrid"), 0, 0, {}, {});
        addGridColumn(grid, QStringLiteral("Rate"), true, QStringLiteral("chkRateGrid"), 0, 0, {}, {});
    } else {
        addGridColumn(grid, QStringLiteral("RoomType"), true, {}, 0, 0, QStringLiteral("chkRtypeGridvalidate"), {});
        addGridColumn(grid, QStringLiteral("Rate"), true, {}, 0, 1, {}, {});
    }
    addGridColumn(grid, QStringLiteral("Description"), true, {}, 0, 0, {}, {});
    return grid;
}

// ---- the side-grid loaders ---------------------------------------------------------------------

void loadItemRoomRates(QObject* form)
{
    // The inner join shows only the rates whose room type still exists in RTYPE. Stored lines can
    // therefore outnumber the shown ones, which is why saveRateLines reads the stored lines by
    // itself instead of relying on the grid.
    if (auto* f = qobject_cast<dbformgrid*>(form))
        loadGrid(*f, "SELECT Rtype.code, SRTWise.rate, Rtype.Name FROM Rtype, SRTWise "
                     "WHERE Rtype.code = SRTWise.rcode AND SRTWise.icode = ?");
}

void loadRoomServices(QObject* form)
{
    // The mirror image of the item rates: here the code of the form is the room (rcode) and the
    // lines are services (icode). The select order, code, rate, name, is the column order of the
    // grid in openRoomMaster.
    if (auto* f = qobject_cast<dbformgrid*>(form))
        loadGrid(*f, "SELECT Service.code, Roomtr.rate, Service.Name FROM Roomtr, Service "
                     "WHERE Service.code = Roomtr.icode AND Roomtr.rcode = ?");
}

void loadPackageItems(QObject* form)
{
    // The select order is the order of packageItemColumns, and savePackageLines reads the same
    // positions: 0 typ, 1 dcode, 2 perc, 3 amount. A change in one of the three needs the others
    // changed too.
    if (auto* f = qobject_cast<dbformgrid*>(form))
        loadGrid(*f,
                 "SELECT packtr.typ, packtr.dcode, packtr.perc, packtr.amount FROM packtr WHERE packtr.packcode = ?");
}

void loadPanelServiceRates(QObject* form)
{
    // Only the panel's general rates are shown: a line with a room type is left out, and so is one
    // whose rate is -1 or less or NULL, since a NULL fails the comparison too.
    if (auto* f = qobject_cast<dbformgrid*>(form))
        loadGrid(*f, "SELECT Service.code, p.rate, Service.Name FROM PANELSERVRATE p, Service "
                     "WHERE Service.code = p.icode AND p.panel = ? AND (p.rtype IS NULL OR trim(p.rtype) = '') "
                     "AND p.rate > -1");
}

// ---- the saves ---------------------------------------------------------------------------------

// What one kind of billable item writes.
struct ItemKind {
    const char* table;       // the master table, as written
    const char* serviceType; // SERVICE.type: the department type of the kind
    bool consultant;         // the referrer rule and the hashed password
    bool medicine;           // perc 0, pdcode empty, no notinuse
    bool room;               // ROOMTR in place of SRTWISE; perc 0, pdcode empty
    bool ifcons;             // IFCONS carried over
    bool package;            // PACKTR lines in place of SRTWISE; perc 0, pdcode empty, no PCOST
    const char* logText;     // the error-log line's text on failure
};

// The five flags are positional: consultant, medicine, room, ifcons, package. Reordering the bool
// members would still compile and silently change what each kind writes, so these initialisers
// must be changed along with the struct.
const ItemKind kGeneralService{"GSMAST", "1", false, false, false, true, false, "in update gsmast"};
const ItemKind kConsultant{"CONSMAST", "3", true, false, false, false, false, ""};
const ItemKind kMedicine{"MediMast", "2", false, true, false, false, false, ""};
const ItemKind kRoom{"roomMast", "4", false, false, true, false, false, ""};
const ItemKind kPackage{"PACKMAST", "1", false, false, false, false, true, "in update Package Master"};

// Blanks around the source and its case do not count: "code" and " Code " both match "CODE".
bool isColumn(const txprops& f, const char* column)
{
    return QStringView(f.csource).trimmed().compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
}

// A column of the re-read master row; a column the table does not have reads as Null.
QVariant rowValue(const Recordset& rs, const char* column)
{
    return rs.fieldIndex(latin1(column)) < 0 ? QVariant() : rs.value(latin1(column));
}

// The master row's columns that the SERVICE row is built from, those of them the table has: the
// row read back needs no others (a column the table lacks reads as Null all the same).
SqlFragment savedRowQuery(const ItemKind& kind, const QString& code)
{
    // Each column serviceRow reads has to stand in this list. One left out is not fetched, reads
    // as Null through rowValue and would reach SERVICE as empty text or zero without an error.
    static const char* const columns[] = {"code", "name", "grp", "rate", "perc", "notinuse",
                                          "pdcode", "rmks", "IFCONS", "SPL", "PCOST"};
    const QString table = latin1(kind.table);
    QStringList read;
    // Without a registry entry for the table there is nothing to filter by, so the whole list is
    // asked for and the database judges the names.
    const TableDef* def = dbConnection().findTable(table);
    for (const char* c : columns)
        if (!def || def->column(latin1(c)))
            read.append(latin1(c));
    return SqlFragment(QStringLiteral("SELECT ") + read.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table +
                           QStringLiteral(" WHERE code = ?"),
                       {code});
}

// Turns the master row read back into the SERVICE row. Text and numbers are taken with Null folded
// to a plain value, so a column the master table lacks does not stop the save. The type is not
// read from the row but comes from the kind.
RecordBuffer serviceRow(const Recordset& row, const ItemKind& kind)
{
    RecordBuffer b;
    const auto text = [&](const char* c) { return nullToText(rowValue(row, c)); };
    const auto number = [&](const char* c) { return toNumber(rowValue(row, c)); };
    // Medicines, rooms and packages have no added percentage of another department. A consultant
    // with perc 5 and pdcode "D2" keeps both in SERVICE; a room gets 0 and an empty text whatever
    // its row holds.
    const bool plain = kind.medicine || kind.room || kind.package;
    addUpdateField(b, QStringLiteral("code"), text("code"));
    addUpdateField(b, QStringLiteral("name"), text("name"));
    addUpdateField(b, QStringLiteral("grp"), text("grp"));
    addUpdateField(b, QStringLiteral("RATE"), number("rate"));
    addUpdateField(b, QStringLiteral("perc"), plain ? 0.0 : number("perc"));
    // For the plain kinds the column is not named in the insert at all, so the table's own default
    // applies.
    if (!plain)
        addUpdateField(b, QStringLiteral("notinuse"), number("notinuse"));
    addUpdateField(b, QStringLiteral("pdcode"), plain ? QString() : text("pdcode"));
    addUpdateField(b, QStringLiteral("type"), latin1(kind.serviceType));
    addUpdateField(b, QStringLiteral("rmks"), text("rmks"));
    if (kind.ifcons)
        addUpdateField(b, QStringLiteral("IFCONS"), text("IFCONS"));
    addUpdateField(b, QStringLiteral("SPL"), text("SPL"));
    // A package's SERVICE row is written without naming PCOST.
    if (!kind.package)
        addUpdateField(b, QStringLiteral("PCOST"), number("PCOST"));
    return b;
}

void run(const QString& sql, const QVariantList& values)
{
    runStatement(sql, values);
}

void run(const char* sql, const QVariantList& values)
{
    runStatement(latin1(sql), values);
}

// A save's statement through the connection's kept prepared statement of its text, as the record
// writer sends the rows the save writes after it.
void runKept(const QString& sql, const QVariantList& values)
{
    dbConnection().runCached(SqlFragment(sql, values));
}

// The edited master row (updateCode given: the row of that CODE) or the SERVICE row, through a kept statement of
// its text: the columns the buffer names, each value brought to its column as the record writer
// brings it (writtenValue). A table or column the registry does not know goes through the record
// writer, which says so.
void writeItemRow(const QString& table, RecordBuffer& buffer, const QString* updateCode = nullptr)
{
    // The statement and its values grow together in one pass, so each mark meets its value. An
    // edit with name and rate gives "SET name = ?,rate = ? WHERE CODE = ?" with the values name,
    // rate, code; an insert gives "(code,name) VALUES (?,?)" with the values code, name.
    const TableDef* def = dbConnection().findTable(table);
    QString text = !updateCode ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                                       : QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    QString marks;
    QVariantList values;
    values.reserve(buffer.count() + 1);
    for (auto& entry : buffer) {
        const ColumnDef* column = def ? def->column(entry.value.colname) : nullptr;
        // Nothing has been sent at this point, so the half-built text is simply dropped and the
        // whole buffer goes to the record writer. One such column is enough to send the entire row
        // that way.
        if (!column || column->surrogate) {
            updatedatatable(table, !updateCode ? QStringLiteral("I") : QStringLiteral("U"), buffer,
                            !updateCode ? SqlFragment() : SqlFragment(QStringLiteral("CODE = ?"), {*updateCode}));
            return;
        }
        // The length is set for bounded text alone: a text column of width 40 gets 40, a Memo or a
        // number gets 0. It has to be set before writtenValue, which works from the entry.
        entry.value.Maxlength = column->isText() && column->type != ColType::Memo ? column->width : 0;
        entry.value.datatype = qint16(adoTypeOf(column->type));
        values.append(writtenValue(entry.value));
        // Tested after the append, so the first column gets no comma and each later one does.
        if (values.size() > 1) {
            text += QLatin1Char(',');
            marks += QLatin1Char(',');
        }
        text += entry.value.colname;
        if (!updateCode)
            marks += QLatin1Char('?');
        else
            text += QStringLiteral(" = ?");
    }
    if (!updateCode) {
        text += QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    } else {
        // The code is appended last because its mark stands after those of the SET list.
        text += QStringLiteral(" WHERE CODE = ?");
        values.append(*updateCode);
    }
    const SqlFragment statement(text, values);
    rememberQuery(statement);
    try {
        dbConnection().runCached(statement);
    } catch (const Error& e) {
        // Recorded as the record writer records a failed write; the save says the failure.
        try {
            logQueryError(loggedStatement(statement), e.description());
        } catch (const std::exception&) {
        }
        // By now the inner handler has ended, so this rethrows the failed write and not a failure
        // to log it. saveItem needs the exception to leave its transaction uncommitted.
        throw;
    }
}

// A package's item lines (PACKTR) from the side grid: Type, ICODE, PERC, AMOUNT; a line without a
// Type or an ICODE is left out. Only the lines changed since the package was shown are written.
void savePackageLines(dbformgrid& form, const QString& code)
{
    // Taken before the stored lines are compared, so that comparison, delete and insert all run
    // under the same lock.
    lockSideGrid(QStringLiteral("PACKTR"), code);
    // Type and ICODE together identify a line; PERC and AMOUNT are its values. One ICODE may
    // therefore stand in a package under two Types.
    const SideGridShape shape{{0, 1}, {2, 3}, {}};
    QList<QStringList> rows;
    const GridKeys keys = changedSideGridKeys(form, code, shape, &rows);
    // A key joins its two parts with the character 0x1f: for Type "1" and ICODE "X10", section 0
    // is "1" and section 1 is "X10". The stored columns are put in upper case and stripped of
    // trailing blanks to meet the key.
    for (const QString& key : keys)
        run("DELETE FROM PACKTR WHERE packcode = ? AND upper(rtrim(typ)) = ? AND upper(rtrim(dcode)) = ?",
            {code, key.section(QChar(0x1f), 0, 0), key.section(QChar(0x1f), 1, 1)});
    // The deletes above covered all changed keys. A line the user removed has no row here and
    // stays deleted, an altered or new one is inserted, and an unchanged one is passed over
    // without a write.
    for (const QStringList& row : rows) {
        if (!keys.contains(sideGridRowKey(row, shape)))
            continue;
        RecordBuffer line;
        addUpdateField(line, QStringLiteral("packcode"), code);
        addUpdateField(line, QStringLiteral("typ"), row.value(0));
        addUpdateField(line, QStringLiteral("dcode"), row.value(1));
        addUpdateField(line, QStringLiteral("perc"), toNumber(row.value(2).trimmed()));
        addUpdateField(line, QStringLiteral("amount"), toNumber(row.value(3).trimmed()));
        updatedatatable(QStringLiteral("packtr"), QStringLiteral("I"), line);
    }
}

// An item's rates by room type (SRTWISE), or a room's services with their rates (ROOMTR), from the
// side grid: the lines changed since the record was shown.
void saveRateLines(dbformgrid& form, const QString& code, bool room)
{
    // The room-type rates are locked as one set (saveItem took it already): the rate list and the
    // room-type copy write them across items.
    if (room)
        lockSideGrid(QStringLiteral("ROOMTR"), code);
    else
        lockRates({false, {}, true});
    // One key column and one value column: the room type or service code identifies the line, the
    // rate is its value.
    const SideGridShape shape{{0}, {1}, {}};
    // The stored lines themselves, every one of the code's (the grid shows those of a known room
    // type or service), in the grid's first two columns.
    const QList<QStringList> stored =
        storedSideGridRows(room ? QStringLiteral("SELECT icode, rate FROM ROOMTR WHERE rcode = ?")
                                : QStringLiteral("SELECT rcode, rate FROM SRTWISE WHERE icode = ?"),
                           code);
    QList<QStringList> rows;
    const GridKeys keys = changedSideGridKeys(form, stored, shape, &rows);
    // A save that leaves the rates alone ends here without touching the table.
    if (keys.isEmpty())
        return;
    // The changed lines' stored rows go in one statement and the typed ones come back in one;
    // when every stored line changed, the statement names the code alone.
    const bool everyLine = std::all_of(stored.cbegin(), stored.cend(), [&](const QStringList& row) {
        return keys.contains(sideGridRowKey(row, shape));
    });
    // With no stored lines, as for a new item, all_of is true as well: the delete then names the
    // code alone, finds nothing and the typed lines are inserted after it.
    if (everyLine) {
        runKept(room ? QStringLiteral("DELETE FROM ROOMTR WHERE rcode = ?")
                     : QStringLiteral("DELETE FROM SRTWISE WHERE icode = ?"),
                {code});
    } else {
        QString changed = room ? QStringLiteral("DELETE FROM ROOMTR WHERE rcode = ? AND upper(rtrim(icode)) IN (")
                               : QStringLiteral("DELETE FROM SRTWISE WHERE icode = ? AND upper(rtrim(rcode)) IN (");
        // The code is in the list from the start, so the size is 1 at the first key, which adds
        // "?", and larger afterwards, which adds ",?". Three keys give "(?,?,?)" and four values
        // with the code.
        QVariantList values{code};
        values.reserve(keys.size() + 1);
        for (const QString& key : keys) {
            changed += values.size() > 1 ? QStringLiteral(",?") : QStringLiteral("?");
            values.append(key);
        }
        runKept(changed + QLatin1Char(')'), values);
    }
    // Every line names the same three columns: one buffer's, copied a line with its values.
    RecordBuffer line;
    // The order of these three calls matters: the loop below fills the buffer by position, item 2
    // for the line's key and item 3 for its rate, while item 1 keeps the code for all lines.
    addUpdateField(line, room ? QStringLiteral("rcode") : QStringLiteral("icode"), code);
    // The empty text and the zero only hold the columns' places until the loop sets the real
    // values.
    addUpdateField(line, room ? QStringLiteral("icode") : QStringLiteral("rcode"), QString());
    addUpdateField(line, QStringLiteral("rate"), 0.0);
    QList<RecordBuffer> lines;
    for (const QStringList& row : rows) {
        // Unchanged lines were not deleted above; inserting them again would double them.
        if (!keys.contains(sideGridRowKey(row, shape)))
            continue;
        line.item(2).colval = row.value(0).trimmed();
        line.item(3).colval = toNumber(row.value(1).trimmed());
        lines.append(line);
    }
    // Empty when the user only removed lines: the delete has then done the whole work.
    if (!lines.isEmpty())
        insertRecords(room ? QStringLiteral("ROOMTR") : QStringLiteral("SRTWISE"), lines);
}

// The service-row rule: the master row from the form's fields, read back; the SERVICE row
// rebuilt from it; the rates (or a room's services) rewritten from the side grid; all in one
// transaction. A failure writes nothing, says so and keeps the form in add or edit mode with what
// the user typed ("R").
QString saveItem(dbformgrid& form, const ItemKind& kind)
{
    // Runs before anything is written or locked, and has already told the user what is wrong. "R"
    // keeps the form in its add or edit mode.
    if (!checkServiceMasterFields(form))
        return QStringLiteral("R");
    QString code;
    try {
        RecordBuffer buffer;
        bool referrer = false;
        // The fields in their keys' order ("0" on), the order the form added them in.
        for (const auto& field : form.contcol) {
            const txprops& f = field.value;
            // The code stays out of the buffer. An add appends it below, while an edit uses it as
            // the key of the UPDATE, so saving an edit does not rename the record.
            if (fieldKind(f) == FieldKind::Text && isColumn(f, "CODE")) {
                code = form.Text0(f.sno)->text();
                continue;
            }
            // Anything but exactly "Y" is turned into "N" in the box itself, before fieldValue
            // reads the box below, so that the stored answer and the referrer flag agree. A blank
            // box is saved as "N".
            if (kind.consultant && f.csource == u"Refference") {
                QLineEdit* box = form.Text0(f.sno);
                if (box->text() != u"Y")
                    box->setText(QStringLiteral("N"));
                // A consultant marked as a referrer gets only the master row: the lock, the
                // SERVICE row and the rates are skipped below.
                referrer = box->text() == u"Y";
            }
            QVariant value = form.fieldValue(f);
            // The typed password goes through storedPassword before it enters the buffer, whether
            // the field is marked as a password or is known as one by its column name.
            if (f.isPassword || isPasswordColumn(f.csource))
                value = storedPassword(value);
            addUpdateField(buffer, f.csource, value);
        }

        // Declared inside the try block, so on an exception it has already ended when the handler
        // below writes the log and shows its message. No message box waits on an open transaction
        // there.
        Transaction transaction;
        // The room-type rates' lock comes before the item's rows are written, as the code change
        // of a service takes it before it rewrites them: neither waits on the other's rows.
        if (!kind.room && !kind.package && !referrer)
            lockRates({false, {}, true});
        // A new record carries the code as an ordinary column; an edited one is found by it.
        if (form.addnew) {
            addUpdateField(buffer, QStringLiteral("CODE"), code);
            updatedatatable(latin1(kind.table), QStringLiteral("I"), buffer);
        } else {
            writeItemRow(latin1(kind.table), buffer, &code);
        }
        // The SERVICE row is built from the stored row because the form need not show all of its
        // columns: the medicine form, for instance, has no rmks box, yet rmks goes into SERVICE.
        if (!referrer) {
            // The row as written, read back: its code and the SERVICE row built from it.
            bool readBack = false;
            QString itemCode;
            RecordBuffer service;
            forEachRow(savedRowQuery(kind, code), [&](const Recordset& row) {
                // The exchange returns the old value: false for the first row, which is used, and
                // true for any further one, which is skipped.
                if (std::exchange(readBack, true))
                    return;
                itemCode = nullToText(row.value(QStringLiteral("code")));
                service = serviceRow(row, kind);
            });
            // Without this throw an empty SERVICE row would be written under an empty code. The
            // exception undoes the master row as well.
            if (!readBack)
                throw Error(1122, QStringLiteral("The saved row of ") + code + QStringLiteral(" cannot be read back"));
            // Delete and insert serve both modes: for a new item the delete finds nothing, for an
            // edited one it removes the old row, so no separate update path is needed.
            runKept(QStringLiteral("DELETE FROM SERVICE WHERE code = ?"), {itemCode});
            writeItemRow(QStringLiteral("service"), service);
            if (kind.package)
                savePackageLines(form, itemCode);
            else
                saveRateLines(form, itemCode, kind.room);
        }
        // Reached only when the master row, the SERVICE row and the grid lines have all gone
        // through.
        transaction.commit();
    } catch (const std::exception& e) {
        writeLog(&form, 0, latin1(kind.logText));
        msgBox(sideGridSaveFailure(e, kNotSaved));
        return QStringLiteral("R");
    }
    // The form's Ok reads the record list again after an "X" (the saved values, and a new item
    // among the records); a package's neighbour is found for it here.
    if (kind.package)
        showNeighbour(form, code.trimmed());
    return QStringLiteral("X");
}

// ---- the deletes -------------------------------------------------------------------------------

struct Reference {
    // Both names are pasted into the statement text by referred and deleteRows, so they have to be
    // fixed names from this code; only the code's value is bound.
    const char* table;
    const char* column;
};

// Describes one master's delete as data. For a room, a BILLTR row with its code as icode refuses
// the delete; otherwise its SERVICE row and ROOMTR lines go, then the ROOMMAST row.
struct DeleteRule {
    QList<Reference> references; // any row refuses the delete
    QString refusal;
    MsgIcon refusalIcon;
    bool departmentQuestion;     // question icon, No the default
    QList<Reference> dependents; // rows deleted with the master row
    const char* masterTable;
};

bool referred(const Reference& r, const QString& code)
{
    // The comparison is on the exact column value. A single row is enough to refuse.
    return countRows(QStringLiteral("*"), latin1(r.table),
                     SqlFragment(latin1(r.column) + QStringLiteral(" = ?"), {code})) > 0;
}

void deleteRows(const QString& code, const QList<Reference>& rows)
{
    // Deletes in list order, one statement per table. It neither opens nor commits a transaction;
    // both callers do that around it.
    for (const Reference& r : rows)
        run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(latin1(r.table), latin1(r.column)), {code});
}

// The rate locks of the stored rates a delete removes with its master row (billing/rate_locks.h).
void lockRatesOf(const QList<Reference>& rows, const QString& code)
{
    // Collects all the locks first and asks for them in one call. A rule with SRTWISE asks for the
    // room-type lock, one with panel tables for that panel's code, and a rule without rate tables
    // passes an empty request.
    RateLocks locks;
    for (const Reference& r : rows) {
        const QLatin1String table(r.table);
        if (table == QLatin1String("SRTWISE"))
            locks.roomTypes = true;
        else if (table == QLatin1String("PANELTR"))
            locks.discounts = true;
        if (table == QLatin1String("PANELSERVRATE") || table == QLatin1String("PANELTR"))
            locks.panels.append(code);
    }
    lockRates(locks);
}

QString deleteByRule(dbformgrid& form, const DeleteRule& rule)
{
    try {
        // No current code means there is no record to delete; the answer is "X" and no question is
        // asked.
        const QString code = currentCode(form);
        if (code.isEmpty())
            return QStringLiteral("X");
        // Stops at the first reference found, so the user gets one message even when several
        // tables hold the code.
        const auto refused = [&] {
            for (const Reference& r : rule.references) {
                if (referred(r, code)) {
                    msgBox(rule.refusal, MsgButtons::Ok, rule.refusalIcon);
                    return true;
                }
            }
            return false;
        };
        // Asked before the question for an early answer, and again inside the transaction, so that
        // a row referring to the code written meanwhile on another workstation still refuses.
        if (refused())
            return QStringLiteral("E");
        // Both forms of the question pass 2 as the default button, which is No, so a stray Enter
        // does not delete.
        const bool yes = rule.departmentQuestion
                             ? msgBox(QStringLiteral("Are you sure you want to delete this record"), MsgButtons::YesNo,
                                      MsgIcon::Question, QStringLiteral("Delete Confirmation"), 2) == MsgResult::Yes
                             : askYesNo(QStringLiteral("Are you sure you want to delete this record"),
                                        QStringLiteral("Delete Confirmation"), 2);
        if (!yes)
            return QStringLiteral("X");
        // Looked up while the record still exists; after the delete the form could no longer find
        // its place in the list.
        const QString neighbour = neighbourCode(form);
        Transaction transaction;
        lockRatesOf(rule.dependents, code);
        // Leaving here skips the commit. The rate locks are taken before this second test, so no
        // wait for them lies between the test and the deletes.
        if (refused())
            return QStringLiteral("E");
        QList<Reference> rows = rule.dependents;
        // The master row goes last, after the rows that depend on it.
        rows.append(Reference{rule.masterTable, "code"});
        deleteRows(code, rows);
        transaction.commit();
        // After the commit, so the form moves on only once the record is really gone.
        showNeighbour(form, neighbour);
        return QStringLiteral("X");
    } catch (const std::exception&) {
        // The user's record stays on display: showNeighbour has not run when a statement or the
        // commit fails.
        writeLog(&form, 0, QString());
        return QStringLiteral("E");
    }
}

void hook(const char* tag, const char* action, QString (*routine)(dbformgrid&))
{
    installFormHook(tag, action, routine);
}

} // namespace

// ---- the openers -------------------------------------------------------------------------------

void openDepartmentMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Department Code", "CHKUNIQUE"));
    addFieldDef(f, field("Name", "NAME"));
    FldProps type = withCheck(field("Type", "TYPE"), "", "chkTypeDept");
    type.mtable = QStringLiteral("DTYpe");
    addFieldDef(f, type);
    addFieldDef(f, withCheck(field("Is Main", "MAIN"), "", "chkIsMainDept"));
    FldProps main = withCheck(field("Main Dept. ", "DCODE"), "chkDcodeDept");
    main.mtable = QStringLiteral("DMAST");
    addFieldDef(f, main);
    addFieldDef(f, field("Seprate Number ", "SEPNO"));
    addFieldDef(f, field("Detailsreq", "reqdetl"));
    // addBeside takes only a left position, unlike placed, which also names the row. Lines can be
    // added above such a field without renumbering it.
    addBeside(f, field("Order ", "ordno"), 4500);
    addFieldDef(f, field("Req. Cons", "reqcons"));
    addBeside(f, field("Req. ReffBy", "reqREFFBY"), 4500);
    addFieldDef(f, field("Suffix.", "sufx"));
    addFieldDef(f, field("Req. Name in Bill", "reqnmbill"));
    addBeside(f, field("Req. Cons Name in Bill", "reqConsName"), 3100);
    // The field appears only where the setting sylinktarget says yes; without the setting the
    // default is an empty text and the form has no Target Code box.
    if (isYes(getTuning(QStringLiteral("sylinktarget"), QString())))
        addFieldDef(f, field("Target Code", "TargetCode"));
    addFieldDef(f, checkBox("Not in Use", "notinuse"));
    showMaster(buildMaster({"Department Master", "DMAST", "DMAST", "Name", "CODE`NAME", false}, f));
}

void openRoomTypeMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Room Type", "CHKUNIQUE", "Code to identify the room"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(f, field("Order No.", "orderno"));
    addFieldDef(f, field("No. of Beds", "nobed"));
    addFieldDef(f, field("Rent", "bedrent"));
    showMaster(buildMaster({"Room Type Master", "RTYPE", "RTYPE", "orderno", "Orderno`CODE`NAME", false}, f));
}

void openGuardianPrefixMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Code", "CHKUNIQUE"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(f, field("Heading", "Heading"));
    showMaster(buildMaster(
        {"Gaurdian Prefix Master", "prefixgardianname", "GaurdianPrefixMaster", "Name", "CODE`NAME", false}, f));
}

void openPatientMaster(bool newEntry, QWidget* receiver)
{
    FieldList f;
    addFieldDef(f, codeField("Patient Code", "CHKUNIQUE"));
    FldProps prefix = field("Prefix ", "PRE");
    prefix.cwhen = QStringLiteral("chkPrePatient");
    prefix.iscombo = true;
    prefix.comboqry = QStringLiteral("select code from prefixmas");
    addFieldDef(f, prefix);
    // The number given to placed is the form row, counted over the fields that start a row of
    // their own. The code is row 1 and the prefix row 2, so the name shares row 2 with the prefix.
    // A field inserted above means raising the numbers of all placed fields below it.
    addFieldDef(f, placed(field("Name  ", "NAME"), 2, 4500));
    addFieldDef(f, field("Age (yrs)", "AGE"));
    addFieldDef(f, placed(field("(mons)", "MONS"), 3, 4500));
    addFieldDef(f, placed(field("(days)", "DAYS"), 3, 7500));
    addFieldDef(f, withCheck(field("Sex   ", "SEX"), "", "chkSexPatient"));
    addFieldDef(f, placed(field("Father/Husband Name", "GNAME"), 4, 4500));
    addFieldDef(f, field("Address", "ADDR1"));
    addFieldDef(f, field("", "ADDR2"));
    addFieldDef(f, field("City", "CITY"));
    // Address takes row 5, its second line row 6 and City row 7, so State stands beside City.
    addFieldDef(f, placed(field("State ", "STATE"), 7, 4500));
    addFieldDef(f, field("Phones", "PHONE1"));
    addFieldDef(f, placed(field("      ", "PHONE2"), 8, 4500));
    addFieldDef(f, field("Religion", "RELIGION"));
    addFieldDef(f, field("Nationality", "NATION"));
    addFieldDef(f, field("Occupation", "OCC"));
    dbformgrid* form = buildMaster({"Patient Master", "PATIENT", "PATIENT", "Name", "CODE`NAME", true}, f);
    // The form's own new-entry start puts the focus on the first box; the code is already drawn.
    showMaster(form, [newEntry, receiver](dbformgrid& loaded) { startNewEntry(&loaded, newEntry, receiver); });
}

void openConsultantMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Consultant Code", "chkuniqueService", "Code to identify the consultant"));
    addFieldDef(f, field("Name", "PRE"));
    // The name shares the row of PRE, the short text before it; its caption is empty because that
    // row already carries "Name".
    addBeside(f, field("", "NAME"), 2500);
    addFieldDef(f, withCheck(field("Group Under", "GRP"), "chkGrpCONSMAST", "", "under which Department this falls"));
    addFieldDef(f, field("Address", "ADDR1"));
    addFieldDef(f, field("", "ADDR2"));
    addFieldDef(f, field("City", "CITY"));
    addFieldDef(f, placed(field("State", "STATE"), 6, 5000));
    addFieldDef(f, field("Pincode ", "PIN"));
    addFieldDef(f, field("Phone(s) ", "PHONE1"));
    addFieldDef(f, placed(field("", "PHONE2"), 8, 3800));
    addFieldDef(f, placed(field("Cell", "CELL"), 8, 7000));
    addFieldDef(f, field("Rate ", "RATE"));
    addFieldDef(f, placed(field("Night Charges", "NCHARGE"), 9, 3800));
    // Rate starts row 9; the night and emergency charges stand on the same row at 3800 and 7500.
    addFieldDef(f, placed(field("Emergency Charges", "EVISIT"), 9, 7500));
    addFieldDef(f, field("Days Available", "consdays"));
    addFieldDef(f, field("Add percentage", "PERC"));
    addFieldDef(f, placed(field("of Department", "PDCODE"), 11, 4500));
    addFieldDef(f, withCheck(field("Speciality", "spl"), "chksplconsmast"));
    FldProps kind = placed(field("Unit/Individual", "constyp"), 12, 4500);
    kind.iscombo = true;
    kind.comboqry = QStringLiteral("select * from consutype");
    addFieldDef(f, kind);
    FldProps password = field("Password", "passwd");
    // This flag is what saveItem tests before it converts the value with storedPassword.
    password.isPassword = true;
    addFieldDef(f, password);
    // saveItem compares this column name letter by letter, case included. Spelling it otherwise
    // here would leave a referrer treated as an ordinary consultant, with a SERVICE row and rates.
    addFieldDef(f, withCheck(field("Refference", "Refference"), "chkyesno"));
    addFieldDef(f, field("COST", "PCOST"));
    addFieldDef(f, checkBox("Not in Use", "notinuse"));
    showMaster(buildMaster({"Consultant Master", "CONSMAST", "CONSMAST", "Name", "CODE`NAME`GRP", true}, f,
                           roomTypeRateColumns(false)));
}

void openMedicineMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Code", "chkuniqueService", "Enter the unique code which defines this service"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(
        f, withCheck(field("Group Under", "GRP"), "chkGrpMediMast", "", "This service falls under this department"));
    addFieldDef(f, field("Rate ", "RATE"));
    // Row 4 is the row of Rate: code, name and group take the first three.
    addFieldDef(f, withCheck(placed(field("Reorder Level", "REORDER"), 4, 4000), "", "", "Specify Reorder level"));
    addFieldDef(f, field("Packing", "PACK"));
    addFieldDef(f, withCheck(field("Type", "type"), "", "chkvalidmedicinetype"));
    addFieldDef(f, field("COST", "PCOST"));
    // The argument true picks the medicine variant of the checks; the loader and the save are the
    // same as for consultants and general services.
    showMaster(buildMaster({"Medicines and Consumable Master", "MEDIMAST", "MEDIMAST", "Name", "CODE`NAME`GRP", true},
                           f, roomTypeRateColumns(true)));
}

void openGeneralServiceMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Code", "chkuniqueService", "Enter the unique code which defines this service"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(f,
                withCheck(field("Group Under", "GRP"), "chkGrpGSMAST", "", "This service falls under this department"));
    addFieldDef(f, field("Rate ", "RATE"));
    addFieldDef(f, field("Commision ", "COMM"));
    addFieldDef(f, field("Add Percentage  ", "PERC"));
    // Reads on from the percentage on row 6, so that the two boxes make one phrase: add a
    // percentage of a department.
    FldProps dept = withCheck(placed(field(" of Department ", "PDCODE"), 6, 4000), "chkPDCODE", "", "Under which Dept");
    dept.mtable = QStringLiteral("DMAST");
    addFieldDef(f, dept);
    addFieldDef(f, field("Remarks", "rmks"));
    addFieldDef(f, field("Req. Cons", "ifcons"));
    addFieldDef(f, withCheck(field("Speciality", "SPL"), "chkgsmastspl"));
    addFieldDef(f, field("COST", "PCOST"));
    addFieldDef(f, checkBox("Not in Use", "notinuse"));
    showMaster(buildMaster({"General Services", "GSMAST", "GSMAST", "Name", "CODE`NAME`GRP", true}, f,
                           roomTypeRateColumns(false)));
}

void openRoomMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Code", "chkuniqueService", "Enter the unique code which defines this rooom"));
    addFieldDef(f, field("Name", "NAME"));
    FldProps group =
        withCheck(field("Group Under", "GRP"), "chkGrpROOMMast", "", "This service falls under this department");
    group.mtable = QStringLiteral("DMAST");
    addFieldDef(f, group);
    addFieldDef(f, field("Room Rent ", "RATE"));
    FldProps type = withCheck(field("Room Type ", "RTYPE"), "", "chkRtypeRoomMast", "Enter the type of room");
    type.mtable = QStringLiteral("RType");
    addFieldDef(f, type);
    addFieldDef(f, field("COST", "PCOST"));
    // Here the lines are services of the room, not room types of an item. The code must stay in
    // column 0 and the rate in column 1, where saveRateLines expects them for both kinds of grid.
    GridColumns grid;
    addGridColumn(grid, QStringLiteral("Service Code"), true, {}, 0, 0, QStringLiteral("chkServiceGrid"), {});
    addGridColumn(grid, QStringLiteral("Rate"), true, {}, 0, 0, QStringLiteral("chkRateGrid"), {});
    addGridColumn(grid, QStringLiteral("Description"), false, {}, 0, 0, {}, {});
    showMaster(buildMaster({"Room Master", "ROOMMAST", "ROOMMAST", "Name", "CODE`NAME", true}, f, grid));
}

void openPanelMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Code", "CHKUNIQUE", "Enter the unique code which defines this Panel"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(f, field("Form File", "formfile"));
    addFieldDef(f, checkBox("Not in Use", "notinuse"));
    // Same column order as the select in loadPanelServiceRates: service code, rate, name.
    GridColumns grid;
    addGridColumn(grid, QStringLiteral("Service Code"), true, {}, 0, 0, QStringLiteral("chkServiceGridvalidate"), {});
    addGridColumn(grid, QStringLiteral("Rate"), true, {}, 0, 1, {}, {});
    addGridColumn(grid, QStringLiteral("Description"), false, {}, 0, 0, {}, {});
    showMaster(buildMaster({"Panel Master", "PANEL", "PANEL", "Name", "CODE`NAME", false}, f, grid));
}

GridColumns packageItemColumns()
{
    // The first two columns form a line's key in savePackageLines, the last two are its values.
    GridColumns grid;
    addGridColumn(grid, QStringLiteral("Type"), true, {}, 0, 0, QStringLiteral("chkvalidtypePACKMAST"), {});
    addGridColumn(grid, QStringLiteral("ICODE"), true, {}, 0, 0, QStringLiteral("chkICODEPACKMAST"), {});
    addGridColumn(grid, QStringLiteral("PERC"), true, {}, 0, 1, QStringLiteral("CHKPERCPACKMAST"), {});
    addGridColumn(grid, QStringLiteral("AMOUNT"), true, {}, 0, 1, {}, {});
    return grid;
}

void startNewEntry(dbformgrid* form, bool newEntry, QWidget* receiver)
{
    // The receiver is set before doNewEntry, so it is in place when the new record starts. With
    // newEntry false the receiver is ignored and the form stays on the record it shows.
    form->newentry = newEntry;
    if (newEntry) {
        form->newret = receiver;
        form->doNewEntry();
    }
}

void openPackageMaster(bool newEntry, QWidget* receiver)
{
    FieldList f;
    addFieldDef(f, codeField("Package Code", "chkuniqueService", "Enter the unique code which defines this service"));
    addFieldDef(f, field("Name", "Name"));
    addFieldDef(f, field("Days", "freedays"));
    addFieldDef(f, field("Rate", "rate"));
    addFieldDef(f,
                withCheck(field("Group Under", "GRP"), "chkGrpGSMAST", "", "This service falls under this department"));
    addFieldDef(f, field("Description", "descr"));
    dbformgrid* form = buildMaster({"Package MAster", "PACKMAST", "PACKMAST", "Name", "CODE`NAME", false}, f,
                                   packageItemColumns(), [](dbformgrid& form) { form.RSETTYPE = QStringLiteral("U"); });
    // The flag and the receiver are captured by value, because the callback gets the form only
    // once it is loaded.
    showMaster(form, [newEntry, receiver](dbformgrid& loaded) { startNewEntry(&loaded, newEntry, receiver); });
}

// ---- the field check and the hooks -------------------------------------------------------------

bool checkServiceMasterFields(dbformgrid& form)
{
    // Goes through the fields in form order and stops at the first refusal, so the user sees one
    // message at a time. The code is tested only for a new record; the department is tested on
    // each save.
    for (const auto& field : form.contcol) {
        const txprops& f = field.value;
        const bool codeField = form.addnew && isColumn(f, "CODE");
        if (!codeField && !isColumn(f, "GRP"))
            continue;
        QLineEdit* box = form.Text0(f.sno);
        // A field without a text box is passed over, not refused.
        if (!box)
            continue;
        if (codeField) {
            QString code = box->text();
            // The quote, blank and width tests come first because they need no search for the
            // code; the two lookups below follow only for a well-formed one.
            if (holdsRefusedCodeCharacter(code)) {
                showSingleQuoteRefusal();
                return false;
            }
            if (code.trimmed().isEmpty()) {
                msgBox(QStringLiteral("Cannot enter blank value in Code "), MsgButtons::Ok, MsgIcon::Information);
                return false;
            }
            if (const QString refusal = codeWidthRefusal(code, form.tabname, QStringLiteral("code"));
                !refusal.isEmpty()) {
                msgBox(refusal, MsgButtons::Ok, MsgIcon::Information);
                return false;
            }
            // noRecordFound is true when the code is free, hence the negation: an existing SERVICE
            // row refuses the new code, whichever master it came from.
            if (!noRecordFound(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("SERVICE"))) {
                msgBox(QStringLiteral("This value ") + code + QStringLiteral(" already entered"), MsgButtons::Ok,
                       MsgIcon::Information);
                return false;
            }
            // SERVICE alone does not cover consultants: one saved as a referrer has a CONSMAST row
            // but no SERVICE row from saveItem, so its code would look free above.
            if (!noRecordFound(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("Consmast"))) {
                msgBox(QStringLiteral("This value ") + code + QStringLiteral(" already exists In Consultant Table"),
                       MsgButtons::Ok, MsgIcon::Information);
                return false;
            }
        } else {
            QString department = box->text();
            if (department.trimmed().isEmpty()) {
                msgBox(QStringLiteral("Cannot enter blank department"));
                return false;
            }
            // The opposite sense to the code tests: here a missing row is the fault, as the
            // department has to exist.
            if (noRecordFound(QStringLiteral("S"), department, QStringLiteral("code"), QStringLiteral("DMAST"))) {
                msgBox(QStringLiteral("Please Specify the Department for this service"));
                return false;
            }
        }
    }
    // Also reached when the form has neither a CODE nor a GRP field to test.
    return true;
}

QString saveConsultantMaster(dbformgrid& form)
{
    return saveItem(form, kConsultant);
}
QString saveMedicineMaster(dbformgrid& form)
{
    return saveItem(form, kMedicine);
}
QString saveGeneralServiceMaster(dbformgrid& form)
{
    // For a new service this writes the GSMAST row, a SERVICE row of type "1" with IFCONS carried
    // over, and the SRTWISE lines of the grid.
    return saveItem(form, kGeneralService);
}
QString saveRoomMaster(dbformgrid& form)
{
    return saveItem(form, kRoom);
}
QString savePackageMaster(dbformgrid& form)
{
    return saveItem(form, kPackage);
}

QString deleteConsultantMaster(dbformgrid& form)
{
    // A consultant can stand on a bill in more ways than as a billed item, so three columns of
    // BILLS are tested besides BILLTR. The referrer's missing SERVICE row does no harm: that
    // delete just finds nothing.
    return deleteByRule(form, {{{"BILLTR", "icode"}, {"BILLS", "Cons"}, {"BILLS", "Consinch"}, {"BILLS", "Surgeon"}},
                               kReferred,
                               MsgIcon::Information,
                               false,
                               {{"SERVICE", "code"}, {"SRTWISE", "icode"}},
                               "CONSMAST"});
}

QString deleteMedicineMaster(dbformgrid& form)
{
    return deleteByRule(form, {{{"BILLTR", "icode"}},
                               kReferred,
                               MsgIcon::None,
                               false,
                               {{"SERVICE", "code"}, {"SRTWISE", "icode"}},
                               "MEDIMAST"});
}

QString deleteGeneralServiceMaster(dbformgrid& form)
{
    return deleteByRule(form, {{{"BILLTR", "icode"}},
                               kReferred,
                               MsgIcon::None,
                               false,
                               {{"SERVICE", "code"}, {"SRTWISE", "icode"}},
                               "GSMAST"});
}

QString deleteRoomMaster(dbformgrid& form)
{
    // A room's grid lines live in ROOMTR under rcode, where saveRateLines puts them, so they are
    // the rows to remove in place of SRTWISE.
    return deleteByRule(form, {{{"BILLTR", "icode"}},
                               kReferred,
                               MsgIcon::None,
                               false,
                               {{"SERVICE", "code"}, {"ROOMTR", "rcode"}},
                               "ROOMMAST"});
}

// The package's item lines go with it (PACKTR), so that no line is left without its package.
QString deletePackageMaster(dbformgrid& form)
{
    return deleteByRule(form, {{{"BILLTR", "icode"}},
                               kReferred,
                               MsgIcon::None,
                               false,
                               {{"SERVICE", "code"}, {"SRTWISE", "icode"}, {"PACKTR", "packcode"}},
                               "PACKMAST"});
}

QString deleteDepartmentMaster(dbformgrid& form)
{
    // Departments are tested against SERVICE and not against bills: as long as one service carries
    // the department as its group, the delete is refused. There are no dependent rows.
    return deleteByRule(form, {{{"SERVICE", "grp"}},
                               QStringLiteral("Cannot delete this entry as this is refered in Services"),
                               MsgIcon::Exclamation,
                               true,
                               {},
                               "DMAST"});
}

QString deletePatientMaster(dbformgrid& form)
{
    // One bill for the patient is enough to keep the record.
    return deleteByRule(form, {{{"BILLS", "pcode"}}, kReferred, MsgIcon::None, false, {}, "PATIENT"});
}

// The panel is asked about first and tested afterwards; a panel on a bill stays, and the answer
// is "X" either way.
QString deletePanelMaster(dbformgrid& form)
{
    try {
        const QString code = currentCode(form);
        if (code.isEmpty())
            return QStringLiteral("X");
        // The default button is the second, No.
        if (msgBox(QStringLiteral("Are You Sure You Want to Delete Panel"), MsgButtons::YesNo, MsgIcon::Critical, {},
                   2) != MsgResult::Yes)
            return QStringLiteral("X");
        if (referred({"BILLS", "Panel"}, code)) {
            msgBox(QStringLiteral("The Panel Exist in The Bills"));
            return QStringLiteral("X");
        }
        // Found before the delete, as in deleteByRule, because the form moves there once the panel
        // is gone.
        const QString neighbour = neighbourCode(form);
        // The panel's own rates go with it, so that a panel added later under the code starts
        // without them.
        Transaction transaction;
        // The same list serves locks and deletes. PANELTR asks for the discount lock, both rate
        // tables add the panel's code, and PANEL itself needs no lock; as the last entry it is
        // deleted after its rates.
        const QList<Reference> rows{{"PANELTR", "pcode"}, {"PANELSERVRATE", "panel"}, {"PANEL", "code"}};
        lockRatesOf(rows, code);
        deleteRows(code, rows);
        transaction.commit();
        showNeighbour(form, neighbour);
        return QStringLiteral("X");
    } catch (const std::exception&) {
        writeLog(&form, 0, QString());
        return QStringLiteral("E");
    }
}

// Draws the number when the new entry starts, not when it is saved, and shows it in the first box.
// nextCounter needs the second argument, but its result is not used here.
QString newPatientCode(dbformgrid& form)
{
    QString previous;
    const QString number = nextCounter(QStringLiteral("PAT"), previous);
    // Box 1 is the patient code, the first field openPatientMaster adds. It has to stay first for
    // the number to land in it.
    if (QLineEdit* box = form.Text0(1))
        box->setText(number);
    return QStringLiteral("C");
}

void installBillableMasterHooks()
{
    // Each tag is the name the opener passes to buildMaster, and "OK", "DEL" and "ADD" name the
    // action. A tag has to be changed in both places together.
    hook("CONSMAST", "OK", saveConsultantMaster);
    hook("CONSMAST", "DEL", deleteConsultantMaster);
    hook("GSMAST", "OK", saveGeneralServiceMaster);
    hook("GSMAST", "DEL", deleteGeneralServiceMaster);
    hook("MEDIMAST", "OK", saveMedicineMaster);
    hook("MEDIMAST", "DEL", deleteMedicineMaster);
    hook("ROOMMAST", "OK", saveRoomMaster);
    hook("ROOMMAST", "DEL", deleteRoomMaster);
    hook("PACKMAST", "OK", savePackageMaster);
    hook("PACKMAST", "DEL", deletePackageMaster);
    hook("PANEL", "DEL", deletePanelMaster);
    hook("DMAST", "DEL", deleteDepartmentMaster);
    hook("PATIENT", "DEL", deletePatientMaster);
    hook("PATIENT", "ADD", newPatientCode);
    // These three keep their rates in SRTWISE under the item's code, so one loader serves them
    // all.
    for (const char* tag : {"CONSMAST", "GSMAST", "MEDIMAST"})
        installSideGridLoader(latin1(tag), loadItemRoomRates);
    installSideGridLoader(QStringLiteral("ROOMMAST"), loadRoomServices);
    installSideGridLoader(QStringLiteral("PANEL"), loadPanelServiceRates);
    installSideGridLoader(QStringLiteral("PACKMAST"), loadPackageItems);
}

void registerBillableMasters()
{
    // The hooks go in before the openers can be called by name, so a form opened that way finds
    // its routines.
    installBillableMasterHooks();
    auto& p = mainProcedures();
    p.add(QStringLiteral("openDepartmentMaster"), [](const QVariantList&) { openDepartmentMaster(); });
    p.add(QStringLiteral("openRoomTypeMaster"), [](const QVariantList&) { openRoomTypeMaster(); });
    p.add(QStringLiteral("openGuardianPrefixMaster"), [](const QVariantList&) { openGuardianPrefixMaster(); });
    // Missing arguments are harmless: value() then gives an invalid QVariant, which reads as false
    // and as a null receiver, and the form opens on the existing records.
    p.add(QStringLiteral("openPatientMaster"), [](const QVariantList& a) {
        openPatientMaster(a.value(0).toBool(), qobject_cast<QWidget*>(a.value(1).value<QObject*>()));
    });
    p.add(QStringLiteral("openConsultantMaster"), [](const QVariantList&) { openConsultantMaster(); });
    p.add(QStringLiteral("openMedicineMaster"), [](const QVariantList&) { openMedicineMaster(); });
    p.add(QStringLiteral("openGeneralServiceMaster"), [](const QVariantList&) { openGeneralServiceMaster(); });
    p.add(QStringLiteral("openRoomMaster"), [](const QVariantList&) { openRoomMaster(); });
    p.add(QStringLiteral("openPanelMaster"), [](const QVariantList&) { openPanelMaster(); });
    // Takes the same two arguments as the patient master, the new-entry flag and then the
    // receiver.
    p.add(QStringLiteral("openPackageMaster"), [](const QVariantList& a) {
        openPackageMaster(a.value(0).toBool(), qobject_cast<QWidget*>(a.value(1).value<QObject*>()));
    });
}

} // namespace vitalora
