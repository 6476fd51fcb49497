/*
 * Saves masters made of one master row plus item rows typed in a side grid, and opens the forms of
 * some of them. Each kind is described by an ItemList constant; its OK hook hands that to
 * saveItemList, which checks the grid and then, in one transaction, writes the master row and the
 * item rows whose keys have changed. The hooks and the loader queries are found by the form's tag,
 * so installItemListMasterHooks has to run before such a form is used, and a tag changed in an
 * opener must be changed there too.
 */
#include "masters/item_list_masters.h"

#include "billing/panel_general_rates.h"
#include "billing/rate_cell.h"
#include "billing/rate_locks.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/main_procedures.h"
#include "data/record_writer.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "masters/billable_masters.h"
#include "masters/entry_form.h"
#include "masters/master_builders.h"
#include "masters/master_hooks.h"
#include "masters/side_grid_changes.h"

#include <QHash>
#include <QLineEdit>
#include <QTableWidget>

namespace vitalora {

namespace {

// How a grid cell is stored: as typed, without surrounding blanks, or as a number (0 when blank
// or not numeric; a required number refuses the save instead, a rate also when below 0).
enum class Cell { AsTyped, Trimmed, Number, RequiredNumber, Rate };

// The grid number is an index into the side grid and may leave gaps: kUnit stores grid columns 0
// and 2, while column 1, the consultant's name, is only shown and never written.
struct ItemColumn {
    const char* column;
    int grid;
    Cell kind;
};

// The table and column names are pasted into the DELETE text of saveItemList, so they must stay
// constants of the code; the master's code and the typed cells are bound as values instead.
struct ItemList {
    const char* masterTable;
    const char* itemTable;
    const char* ownerColumn; // the item column that holds the master's code
    QList<ItemColumn> columns;
    // The order matters: the cells of a row's key follow this list, and saveItemList matches them
    // back to columns by position. Each number here must also appear as the grid number of one of
    // the columns, or the DELETE would lack that condition and remove too many rows.
    QList<int> required; // a line counts only when these grid columns are not blank: its key
    // Called inside the save's transaction after the item rows of the keys written are written.
    void (*afterLines)(const QString& code, const QTableWidget* grid, const GridKeys& keys) = nullptr;
};

// The panel's rates typed in its grid are its general rates, the ones the bill charges: those of
// the services written, or no rate of its own for a service no longer listed.
void writePanelGeneralRates(const QString& panel, const QTableWidget* grid, const GridKeys& keys)
{
    // A key's rate is that of its last row with one, read in one walk of the grid.
    QHash<QString, double> rates;
    // A later insert replaces an earlier one, so with service S1 on two rows at 100 and 120, the
    // rate kept is 120. Codes are trimmed and upper-cased here to match the form of the keys.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QString key = gridCell(grid, r, 0).trimmed().toUpper();
            keys.contains(key) && !gridCell(grid, r, 1).trimmed().isEmpty())
            rates.insert(key, roundHalfEven(toNumber(gridCell(grid, r, 1)), 2));
    // The walk is over the changed keys, not the grid, so a service taken off the grid is visited
    // too; having no entry in rates, it gets kNoOwnRate.
    for (const QString& key : keys)
        setPanelGeneralRate(panel, key, rates.value(key, kNoOwnRate));
}

// Shared by both room package lists. The grid numbers 0 to 3 follow the column order of the
// SELECTs that load ROOMPACK and ROOMCATPACK, so the two must change together.
const QList<ItemColumn> kPackageLine{
    {"typ", 0, Cell::AsTyped}, {"dcode", 1, Cell::AsTyped}, {"perc", 2, Cell::Number}, {"amount", 3, Cell::Number}};

// A line is identified by typ and dcode together: the same dcode may stand under two different typ
// values as two separate items.
const ItemList kRoomPackage{"RoomPACKMAST", "ROOMPACKTR", "code", kPackageLine, {0, 1}};
const ItemList kRoomCategoryPackage{"RoomCATPACKMAST", "ROOMCATPACKTR", "code", kPackageLine, {0, 1}};
const ItemList kUnit{"CONSMAST", "CONSTR", "CODE", {{"CCODE", 0, Cell::Trimmed}, {"PERCENTAGE", 2, Cell::Number}}, {0}};
const ItemList kPro{"promast", "PROTR", "CODE", {{"CONS", 0, Cell::AsTyped}}, {0}};
// The afterLines routine also serves as the mark of the panel list: saveItemList compares it to
// choose which locks to take.
const ItemList kPanel{
    "PANEL", "PANELTR", "pcode", {{"icode", 0, Cell::Trimmed}, {"Rate", 1, Cell::Rate}}, {0}, writePanelGeneralRates};
const ItemList kTreatment{"PropTreatM", "PropTreatTr", "Pcode", {{"Dcode", 0, Cell::AsTyped}}, {0}};
const ItemList kExpense{"PropExpM", "PropexpTr", "Ecode", {{"Dcode", 0, Cell::AsTyped}}, {0}};

// How the save compares the list's grid rows with those stored.
SideGridShape shapeOf(const ItemList& list)
{
    // The key columns are left out of texts and numbers, since a change there makes a different
    // key rather than a changed row. For kRoomPackage this gives key {0, 1}, no texts and numbers
    // {2, 3}; for kPanel, key {0} and numbers {1}.
    SideGridShape shape;
    shape.key = list.required;
    for (const ItemColumn& c : list.columns) {
        if (list.required.contains(c.grid))
            continue;
        (c.kind == Cell::AsTyped || c.kind == Cell::Trimmed ? shape.texts : shape.numbers).append(c.grid);
    }
    return shape;
}

// One blank key cell is enough to leave the row out. A package line with a typ but no dcode is
// neither checked nor written, whatever its other cells hold.
bool isUsed(const QTableWidget* grid, int row, const ItemList& list)
{
    for (int column : list.required)
        if (gridCell(grid, row, column).trimmed().isEmpty())
            return false;
    return true;
}

bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// Text kinds differ only in the trimming, so an AsTyped cell keeps its blanks in the table; the
// key comparison and the DELETE allow for trailing ones. The return after the switch is reached
// only by a value outside the enumerators.
QVariant cellValue(const QString& text, Cell kind)
{
    switch (kind) {
    case Cell::AsTyped:
        return text;
    case Cell::Trimmed:
        return text.trimmed();
    case Cell::Number:
    case Cell::RequiredNumber:
    case Cell::Rate:
        return toNumber(text.trimmed());
    }
    return text;
}

// The master row from the fields and its item rows from the grid, in one transaction.
QString saveItemList(dbformgrid& form, const ItemList& list)
{
    // The code comes from the entry fields, not from the record shown, so a new entry's items are
    // filed under the code just typed or drawn.
    const QList<EntryValue> values = form.entryValues();
    const QString code = entryRecordKey(values);
    if (code.isEmpty()) {
        msgBox(QStringLiteral("Cannot enter blank value here "));
        return QStringLiteral("R");
    }
    const QTableWidget* grid = form.MSHFlexGrid1;
    // Every used row is checked before the transaction begins, so a refusal here leaves the
    // database untouched. The first bad cell ends the save with one message and "R", which keeps
    // the form editing.
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (!isUsed(grid, r, list))
            continue;
        for (const ItemColumn& c : list.columns) {
            const QString text = gridCell(grid, r, c.grid);
            if ((c.kind == Cell::RequiredNumber || c.kind == Cell::Rate) && !isNumber(text)) {
                msgBox(QStringLiteral("Please enter a valid numeric value in Rate"));
                return QStringLiteral("R");
            }
            // This second test applies to rates alone and comes after the numeric one, so text
            // that is no number at all gets the plainer message above.
            if (c.kind == Cell::Rate && !isRateCellText(text.trimmed(), RateCellStyle{QString(), QString(), false})) {
                msgBox(rateCellRefusal(RateCellStyle{QString(), QStringLiteral("0"), false}));
                return QStringLiteral("R");
            }
        }
    }
    try {
        Transaction transaction;
        // A panel's discounts and rates are locked as every writer of them locks them.
        const bool panelRates = list.afterLines == writePanelGeneralRates;
        // The panel takes its rate locks before its master row is written; the other lists lock
        // their side grid after theirs. Either way the lock is held before the stored item rows
        // are compared below.
        if (panelRates)
            lockRates({true, {code}, false});
        saveEntryRecord(latin1(list.masterTable), form.addnew, values, form.updateIsuploaded);
        // Only the item rows changed since the record was shown are written again.
        if (!panelRates)
            lockSideGrid(latin1(list.itemTable), code);
        const SideGridShape shape = shapeOf(list);
        // The comparison must stay after the locks and before the first DELETE: earlier, another
        // save could still change the stored rows; later, the rows to compare with would be gone.
        const GridKeys keys = changedSideGridKeys(form, code, shape);
        // Old rows of each changed key go first. For room package P1 and the key made of D and 12,
        // the statement is DELETE FROM ROOMPACKTR WHERE code = ? AND upper(rtrim(typ)) = ? AND
        // upper(rtrim(dcode)) = ?, bound to P1, D and 12. A key no longer in the grid ends here,
        // as no row below puts it back.
        for (const QString& key : keys) {
            QString sql =
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(latin1(list.itemTable), latin1(list.ownerColumn));
            QVariantList bound{code};
            // The key joins its cells with the character 0x1f in the order of list.required, so
            // cell k belongs to the column whose grid number is required[k].
            const QStringList cells = key.split(QChar(0x1f));
            for (qsizetype k = 0; k < list.required.size(); ++k)
                for (const ItemColumn& c : list.columns)
                    if (c.grid == list.required[k]) {
                        sql += QStringLiteral(" AND upper(rtrim(%1)) = ?").arg(latin1(c.column));
                        bound.append(cells.value(k));
                    }
            runStatement(sql, bound);
        }
        const QList<QStringList> typed = sideGridRows(form);
        // Only rows with a deleted key are inserted again. If just the percentage of D and 12 went
        // from 10 to 15, that one row is replaced and the others are not touched. Two grid rows
        // with the same key are both inserted.
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (!isUsed(grid, r, list) || !keys.contains(sideGridRowKey(typed.value(r), shape)))
                continue;
            RecordBuffer line;
            addUpdateField(line, latin1(list.ownerColumn), code);
            for (const ItemColumn& c : list.columns)
                addUpdateField(line, latin1(c.column), cellValue(gridCell(grid, r, c.grid), c.kind));
            updatedatatable(latin1(list.itemTable), QStringLiteral("I"), line);
        }
        // Runs before the commit, so a failure while the general rates are set also undoes the
        // master and item rows.
        if (list.afterLines)
            list.afterLines(code, grid, keys);
        transaction.commit();
    } catch (const std::exception& e) {
        writeLog(&form, 0, QString());
        msgBox(sideGridSaveFailure(e, kNotSaved));
        return QStringLiteral("R");
    }
    // Here the neighbour is the saved code itself: the records are reopened and the form stands on
    // the row just written. It is outside the try block, so an error in reopening is not reported
    // as changes not saved.
    showNeighbour(form, code);
    return QStringLiteral("X");
}

// ---- the side-grid loaders ---------------------------------------------------------------------

void loader(const char* tag, const char* sql)
{
    // The lambda keeps the sql pointer, not a copy, so callers must pass a string literal or other
    // text that lives as long as the program. A form of another class is ignored without an error.
    installSideGridLoader(latin1(tag), [sql](QObject* form) {
        if (auto* f = qobject_cast<dbformgrid*>(form))
            loadGrid(*f, sql);
    });
}

// ---- the unit's refusals -----------------------------------------------------------------------

QString refuseUnitAdd(dbformgrid&)
{
    msgBox(QStringLiteral("YOU CAN'T ADD THE UNIT FROM HERE"));
    return QStringLiteral("E");
}

// The message concerns the unit's own row, which stays; the call that follows still offers to
// remove the unit's members, and its answer letter is passed on.
QString unitDelete(dbformgrid& form)
{
    msgBox(QStringLiteral("YOU CAN'T DELETE THE UNIT FROM HERE"));
    return deleteUnitMembers(form);
}

// Both room masters differ only in the texts, the check and the lookup table given here. The new
// entry is begun in the callback of showMaster, which runs once the tag is set and the master's
// rows are read.
void openPackageKind(const MasterForm& m, const char* codeCaption, const char* check, const char* lookupTable,
                     bool newEntry, QWidget* receiver)
{
    FieldList f;
    FldProps code = codeField(codeCaption, check, "Enter the unique code which defines this Room");
    code.mtable = latin1(lookupTable);
    addFieldDef(f, code);
    dbformgrid* form =
        buildMaster(m, f, packageItemColumns(), [](dbformgrid& form) { form.RSETTYPE = QStringLiteral("U"); });
    showMaster(form, [newEntry, receiver](dbformgrid& loaded) { startNewEntry(&loaded, newEntry, receiver); });
}

} // namespace

void openRoomPackageMaster(bool newEntry, QWidget* receiver)
{
    openPackageKind({"Room Package Master", "RoomPACKMAST", "ROOMPACK", "Code", "CODE", false}, "Room Code",
                    "chkCodeRoomMAst", "Roommast", newEntry, receiver);
}

void openRoomCategoryPackageMaster(bool newEntry, QWidget* receiver)
{
    openPackageKind({"Room Category Package Master", "RoomCATPACKMAST", "ROOMCATPACK", "Code", "CODE", false},
                    "Room Category Code", "chkCodeRoomCatMAst", "Rtype", newEntry, receiver);
}

void openUnitMaster()
{
    // Both fields are marked as keys. The where clause limits CONSMAST, which also holds the
    // consultants, to rows with constyp 'U', and hideadd goes with the refusal installed for ADD.
    FieldList f;
    FldProps code = field("Unit Code", "CODE");
    code.key = true;
    addFieldDef(f, code);
    FldProps name = field("Name", "NAME");
    name.key = true;
    addFieldDef(f, name);
    GridColumns grid;
    addGridColumn(grid, QStringLiteral("Consultant Code"), true, {}, 0, 0, QStringLiteral("chkunitconsultant"), {});
    addGridColumn(grid, QStringLiteral("Name"), false, {}, 0, 0, {}, {});
    addGridColumn(grid, QStringLiteral("Percentage"), true, {}, 0, 1, {}, {});
    showMaster(
        buildMaster({"Unit Master", "CONSMAST", "UNIT", "Name", "CODE`NAME", true}, f, grid, [](dbformgrid& form) {
            form.WhereClause = SqlFragment(QStringLiteral("constyp='U'"));
            form.hideadd = true;
        }));
}

void openProMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Code", "chkunique", "Enter the unique code which defines this PRO"));
    addFieldDef(f, field("Name", "NAME"));
    GridColumns grid;
    // Only the code column is stored in PROTR; the name beside it is read from consmast when the
    // grid is loaded.
    addGridColumn(grid, QStringLiteral("Consultant Code"), true, {}, 0, 0, QStringLiteral("Chkprovalidate"), {});
    addGridColumn(grid, QStringLiteral("Consultant Name"), false, {}, 40, 0, {}, {});
    showMaster(buildMaster({"PRO Master", "promast", "PRO", "Name", "CODE`NAME", false}, f, grid,
                           [](dbformgrid& form) { form.RSETTYPE = QStringLiteral("U"); }));
}

QString saveRoomPackageItems(dbformgrid& form)
{
    return saveItemList(form, kRoomPackage);
}
QString saveRoomCategoryPackageItems(dbformgrid& form)
{
    return saveItemList(form, kRoomCategoryPackage);
}
QString saveUnitMembers(dbformgrid& form)
{
    return saveItemList(form, kUnit);
}
QString saveProConsultants(dbformgrid& form)
{
    return saveItemList(form, kPro);
}
QString savePanelServiceRates(dbformgrid& form)
{
    return saveItemList(form, kPanel);
}
QString saveProposedTreatmentItems(dbformgrid& form)
{
    return saveItemList(form, kTreatment);
}
QString saveProposedExpenseItems(dbformgrid& form)
{
    return saveItemList(form, kExpense);
}

// Answering No returns "X" before anything is read or written, the same letter as a finished
// delete, so a caller cannot tell the two apart. Only CONSTR rows are removed.
QString deleteUnitMembers(dbformgrid& form)
{
    if (!askYesNo(QStringLiteral("Are you sure you want to delete this record"), QStringLiteral("Delete Confirmation"),
                  2))
        return QStringLiteral("X");
    try {
        const QString code = form.Text0(1) ? form.Text0(1)->text() : QString();
        Transaction transaction;
        runStatement(QStringLiteral("DELETE FROM CONSTR WHERE code = ?"), {code});
        transaction.commit();
    } catch (const std::exception&) {
        writeLog(&form, 0, QString());
        return QStringLiteral("E");
    }
    return QStringLiteral("X");
}

void installItemListMasterHooks()
{
    installFormHook("UNIT", "OK", saveUnitMembers);
    installFormHook("UNIT", "DEL", unitDelete);
    installFormHook("UNIT", "ADD", refuseUnitAdd);
    installFormHook("PRO", "OK", saveProConsultants);
    installFormHook("ROOMPACK", "OK", saveRoomPackageItems);
    installFormHook("ROOMCATPACK", "OK", saveRoomCategoryPackageItems);
    installFormHook("PANEL", "OK", savePanelServiceRates);
    installFormHook("TREAT", "OK", saveProposedTreatmentItems);
    installFormHook("EXPENSE", "OK", saveProposedExpenseItems);
    // The column order of each SELECT is the grid's order: here code, name and percentage fill
    // columns 0, 1 and 2, as kUnit expects. The single ? receives the text of the form's first
    // field.
    loader("UNIT", "SELECT CONSTR.CCODE, CONSMAST.NAME, CONSTR.PERCENTAGE FROM CONSTR, CONSMAST "
                   "WHERE CONSTR.CCODE = CONSMAST.CODE AND CONSTR.CODE = ?");
    // With IN, a consultant is listed once even if PROTR holds the code twice; the EXPENSE and
    // TREAT queries work the same way.
    loader("PRO", "SELECT code, name FROM consmast WHERE code IN (SELECT cons FROM protr WHERE code = ?)");
    loader("ROOMPACK", "SELECT TYP, DCODE, PERC, AMOUNT FROM ROOMPACKTR WHERE code = ?");
    loader("ROOMCATPACK", "SELECT TYP, DCODE, PERC, AMOUNT FROM ROOMCATPACKTR WHERE code = ?");
    loader("EXPENSE", "SELECT CODE, NAME FROM DMAST WHERE code IN (SELECT DCODE FROM PROPEXPTR WHERE ECODE = ?)");
    loader("TREAT", "SELECT CODE, NAME FROM DMAST WHERE code IN (SELECT DCODE FROM PROPTREATTR WHERE PCODE = ?)");
}

void registerItemListMasters()
{
    installItemListMasterHooks();
    auto& p = mainProcedures();
    // Arguments may be left out: value() then gives an empty QVariant, which reads as false for
    // the new entry and as a null receiver.
    p.add(QStringLiteral("openRoomPackageMaster"), [](const QVariantList& a) {
        openRoomPackageMaster(a.value(0).toBool(), qobject_cast<QWidget*>(a.value(1).value<QObject*>()));
    });
    p.add(QStringLiteral("openRoomCategoryPackageMaster"), [](const QVariantList& a) {
        openRoomCategoryPackageMaster(a.value(0).toBool(), qobject_cast<QWidget*>(a.value(1).value<QObject*>()));
    });
    p.add(QStringLiteral("openUnitMaster"), [](const QVariantList&) { openUnitMaster(); });
    p.add(QStringLiteral("openProMaster"), [](const QVariantList&) { openProMaster(); });
}

} // namespace vitalora
