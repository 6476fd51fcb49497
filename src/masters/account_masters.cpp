/*
 * Checks, saves and deletes ledgers, ledger groups and items, and opens the two group masters.
 * registerAccountMasterChecks puts the checks and the lookup table into commFunc, where forms find
 * them by name. A ledger or item save tests the typed values, writes the record and its opening
 * balance or stock inside one transaction, and answers with a one-letter code. Deletes go through
 * deleteReferenced, which refuses while another table still uses the code. In the arguments, 0 is
 * the calling window, 1 the control under test and 2 the control that receives a new code.
 */
#include "masters/account_masters.h"

#include "accounts/opening_balances.h"
#include "accounts/stock_posting.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "masters/check_helpers.h"
#include "masters/entry_form.h"
#include "masters/entry_rules.h"
#include "masters/master_builders.h"
#include "masters/multi_update_form.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace vitalora {

namespace account_masters {

// "R" answers an entry-form save that was refused or failed, "E" a failed grid save or a delete
// that was stopped. "X" means finished, which includes a delete the user declined.
const QString kRefused = QStringLiteral("R");
const QString kDone = QStringLiteral("X");
const QString kFailed = QStringLiteral("E");

// The field's column name is trimmed and compared without case, so " opbal" matches "OPBAL". The
// column argument itself is not trimmed.
bool columnIs(const txprops& field, const char* column)
{
    return field.csource.trimmed().compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
}

// The field of the form on the column; nullptr when the form has none.
const txprops* fieldOn(const dbformgrid& form, const char* column)
{
    // The first match wins. The pointer leads to the form's own entry, not to a copy, so it must
    // not be kept beyond a change of contcol.
    for (const auto& entry : form.contcol) {
        const txprops& field = entry.value;
        if (columnIs(field, column))
            return &field;
    }
    return nullptr;
}

// Gives empty text both for a column the form lacks and for a Null value. Where the two must
// differ, as for RATE in chkOKITEM, ask fieldOn first.
QString formText(const dbformgrid& form, const char* column)
{
    const txprops* field = fieldOn(form, column);
    return field ? nullToText(form.fieldValue(*field)) : QString();
}

// A required field left blank: says so, puts the focus there and answers true.
bool refusedBlank(const dbformgrid& form, const char* column, const char* message)
{
    const txprops* field = fieldOn(form, column);
    // A form without the column is not refused; the rule binds only where there is a field to fill
    // in.
    if (!field || !blank(nullToText(form.fieldValue(*field))))
        return false;
    msgBox(QString::fromLatin1(message));
    focus(field->cont);
    return true;
}

// The record buffer of the form's fields with the column set to value (added when the form has
// no such field).
void setBufferValue(RecordBuffer& buffer, const QString& column, const QVariant& value)
{
    // An entry already in the buffer is overwritten rather than added again, so a value worked out
    // by the save, such as sgrp, replaces what the form supplied for that column.
    if (updateData* item = buffer.find(column.toUpper()))
        item->colval = value;
    else
        addUpdateField(buffer, column, value);
}

// Writes the form's record: an insert while adding, else an update of the row of the key.
void writeRecord(dbformgrid& form, RecordBuffer& buffer, const QString& key)
{
    if (form.addnew)
        updatedatatable(form.tabname, QStringLiteral("I"), buffer);
    else
        updatedatatable(form.tabname, QStringLiteral("U"), buffer, SqlFragment(QStringLiteral("code = ?"), {key}));
}

// A save that failed: the posting's refusal was shown already; the entry stays as typed.
QString saveFailed(QObject* form, const std::exception& e)
{
    // The callers' transaction is local to their try block, so it has already ended uncommitted
    // when this runs, and no database work is held open while the message waits for the user.
    writeLog(form, 0, QString());
    msgBox(errorText(e) + QStringLiteral("\n") + kNotSaved);
    return kRefused;
}

// Empty text stands for a missing column as well as for a Null value; hasColumn tells the two
// apart.
QString changedValue(const ChangedRow& row, const char* column)
{
    for (const auto& [name, value] : row.values) {
        if (name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return nullToText(value);
    }
    return QString();
}

bool hasColumn(const ChangedRow& row, const char* column)
{
    for (const auto& [name, value] : row.values) {
        if (name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Takes over every value the row carries; the grid saves then set the code on top through
// setBufferValue.
RecordBuffer changedBuffer(const ChangedRow& row)
{
    RecordBuffer buffer;
    for (const auto& [name, value] : row.values)
        addUpdateField(buffer, name, value);
    return buffer;
}

// ---- party (CLIENT) -----------------------------------------------------------------------------

QString saveClientRows(frmMultiupdate& grid)
{
    try {
        // One transaction spans all rows: if the third row fails, the updates of the first two are
        // dropped with it.
        Transaction transaction;
        for (const ChangedRow& row : grid.changedRows()) {
            // A row without a code has no record to update and is passed over without a message.
            if (blank(row.code))
                continue;
            RecordBuffer buffer = changedBuffer(row);
            const double opening = toNumber(changedValue(row, "OPBAL"));
            // The side falls back to "D" only when the row has no OPBALDC column. A row with OPBAL
            // 500 and no side column is posted as 500 on "D", while a side column that is present
            // but blank is handed on blank.
            const QString side = hasColumn(row, "OPBALDC") ? changedValue(row, "OPBALDC") : QStringLiteral("D");
            setBufferValue(buffer, QStringLiteral("code"), row.code);
            updatedatatable(grid.tabname, QStringLiteral("U"), buffer,
                            SqlFragment(QStringLiteral("code = ?"), {row.code.trimmed()}));
            // Posted before the commit, so an error raised by the voucher also keeps the ledger
            // updates from being stored.
            createopbalvoucherclient(row.code, opening, side);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        writeLog(&grid, 0, QString());
        msgBox(errorText(e));
        return kFailed;
    }
    return kDone;
}

// Serves two callers. A multi-update grid in argument 0 goes to saveClientRows; otherwise an entry
// form is expected and goes through the blank tests, the duplicate test and the save.
QVariant chkOKCLIENT(NamedCallArgs& args)
{
    if (auto* grid = qobject_cast<frmMultiupdate*>(argObject(args, 0)))
        return saveClientRows(*grid);
    dbformgrid& form = *entryForm(args);
    // refusedBlank finds its field by itself; the loop only settles the order of the messages.
    // With both group and code blank, the user is told about the one that comes first in contcol.
    for (const auto& entry : form.contcol) {
        const txprops& field = entry.value;
        if (columnIs(field, "GRP") && refusedBlank(form, "GRP", "Cannot leave group empty"))
            return kRefused;
        if (columnIs(field, "CODE") && refusedBlank(form, "CODE", "Cannot leave CODE empty"))
            return kRefused;
    }
    const QString key = formText(form, "CODE").trimmed();
    // Tested only while adding, because an existing ledger's own row already holds the code and
    // would count as a duplicate.
    if (form.addnew && codeTaken(QStringLiteral("CLIENT"), QStringLiteral("code"), key)) {
        msgBox(QStringLiteral("Ledger Code already exists"));
        return kRefused;
    }
    const double opening = toNumber(formText(form, "OPBAL"));
    const txprops* sideField = fieldOn(form, "OPBALDC");
    const QString side = sideField && !sideField->iscombo ? formText(form, "OPBALDC") : QString();
    const QString group = formText(form, "GRP").trimmed();
    try {
        Transaction transaction;
        RecordBuffer buffer = entrySaveBuffer(form.entryValues(), form.tabname, false);
        // The ledger's sgrp is copied from the PGROUP row of the chosen group, so it follows the
        // group on each save. Lookups depend on it: chkSmanClientMaster lists only ledgers with
        // sgrp 'DEBTOR'.
        setBufferValue(buffer, QStringLiteral("sgrp"),
                       lookupField(QStringLiteral("code"), group, QStringLiteral("PGROUP"), QStringLiteral("subgrp")));
        writeRecord(form, buffer, key);
        createopbalvoucherclient(key, opening, side);
        transaction.commit();
    } catch (const std::exception& e) {
        return saveFailed(&form, e);
    }
    // Reached only after the commit; on a failure the form is left with what was typed.
    showNeighbour(form, key);
    return kDone;
}

// The delete of a ledger or a group: asks, refuses while rows of another table refer to it,
// deletes and shows the neighbour.
QString deleteReferenced(dbformgrid& form, const char* referringTable, const char* column, const char* refusal,
                         bool refuseFixed)
{
    const QString code = currentCode(form).trimmed();
    // Answering no counts as finished, not as a failure: nothing is deleted and no message
    // follows.
    if (!askYesNo(QStringLiteral("Are you sure you want to delete ") + code, {}, 2))
        return kDone;
    // The reference test comes before the delete and is done by counting rows. One row in the
    // referring table with this code is enough to stop it.
    if (countRows(QStringLiteral("*"), QString::fromLatin1(referringTable),
                  SqlFragment(QString::fromLatin1(column) + QStringLiteral(" = ?"), {code})) > 0) {
        msgBox(QString::fromLatin1(refusal));
        return kFailed;
    }
    // Applies only when the caller asks for it, and reads the mark from the record the form
    // currently shows. "y" and " Y " count as fixed too.
    if (refuseFixed && nullToText(form.rs1.value(QStringLiteral("fixed"))).trimmed().toUpper() == u"Y") {
        msgBox(QStringLiteral("Cannot Delete this Group, as this is Fixed"));
        return kFailed;
    }
    // The neighbour has to be worked out while the row still exists, since after the delete there
    // is no position left to start from.
    const QString neighbour = neighbourCode(form);
    executeQuery(SqlFragment(QStringLiteral("delete from ") + form.tabname + QStringLiteral(" where code = ?"), {code}));
    showNeighbour(form, neighbour);
    return kDone;
}

// A ledger counts as used as soon as one accounts row carries its code in acode.
QVariant chkDELCLIENT(NamedCallArgs& args)
{
    return deleteReferenced(*entryForm(args), "accounts", "acode",
                            "Cannot Delete this ledger, as this is referred in Transactions ", false);
}

// Makes no duplicate test of its own; the code field of the group master is built with chkunique.
// The record is written by saveEntryRecord, and no opening balance belongs to a group.
QVariant chkOKPGROUP(NamedCallArgs& args)
{
    dbformgrid& form = *entryForm(args);
    for (const auto& entry : form.contcol) {
        const txprops& field = entry.value;
        if (columnIs(field, "SUBGRP") && refusedBlank(form, "SUBGRP", "Cannot leave sub group empty"))
            return kRefused;
        if (columnIs(field, "CODE") && refusedBlank(form, "CODE", "Cannot leave CODE empty"))
            return kRefused;
    }
    const QString key = formText(form, "CODE").trimmed();
    try {
        saveEntryRecord(form.tabname, form.addnew, form.entryValues(), false);
    } catch (const std::exception& e) {
        return saveFailed(&form, e);
    }
    showNeighbour(form, key);
    return kDone;
}

// Groups marked as fixed are refused even when no ledger uses them, because chksubgrpPGROUP offers
// exactly those groups as the choices for a sub group.
QVariant chkDELPGROUP(NamedCallArgs& args)
{
    return deleteReferenced(*entryForm(args), "CLIENT", "grp", "Cannot Delete this Group, as this is referred in Ledgers ",
                            true);
}

// Accepts D or C in either case and writes the capital back, so "d" becomes "D" in the control. A
// blank side is refused like any other letter, but a disabled control passes untested.
QVariant chkopbaldcclient(NamedCallArgs& args)
{
    QObject* control = argObject(args, 1);
    if (!isEnabled(control))
        return true;
    const QString side = controlText(control).toUpper();
    setControlText(control, side);
    if (side == u"D" || side == u"C")
        return true;
    msgBox(QStringLiteral("Opening Balance can only be (D)ebit/(C)redit"));
    return false;
}

// ---- item (ITEM) --------------------------------------------------------------------------------

// The barcode of a save: the typed one, or a number of the series when the setting asks for one.
QString itemBarcode(const QString& typed)
{
    const syprop* setting = app().tuningCache.find(QStringLiteral("sygmbar"));
    // A typed barcode is kept whatever the setting says. A number is drawn only for a blank one,
    // and only when sygmbar is present and reads Y; without the setting the blank goes back
    // unchanged.
    if (!blank(typed) || !setting || setting->varval.trimmed().toUpper() != u"Y")
        return typed;
    return drawBarcode();
}

QString saveItemRows(frmMultiupdate& grid)
{
    try {
        // All changed items share this transaction, so an error in one row undoes the rates,
        // history and stock of the rows before it.
        Transaction transaction;
        // Read once ahead of the loop, so all rows of one save follow the same setting.
        const bool history = isYes(getTuning(QStringLiteral("syimhist"), QStringLiteral("N")));
        for (const ChangedRow& row : grid.changedRows()) {
            if (blank(row.code))
                continue;
            const QString code = row.code.trimmed();
            // Each row's rates and opening quantity are its own.
            const double newRate = hasColumn(row, "RATE") ? toNumber(changedValue(row, "RATE")) : -1;
            const double opening = toNumber(changedValue(row, "OPBAL"));
            RecordBuffer buffer = changedBuffer(row);
            setBufferValue(buffer, QStringLiteral("code"), code);
            if (history) {
                // The old rate must be fetched before updatedatatable runs; afterwards the lookup
                // would return the new rate and no change would be seen.
                const double oldRate =
                    toNumber(lookupField(QStringLiteral("code"), code, QStringLiteral("ITEM"), QStringLiteral("rate")));
                if (oldRate != newRate)
                    createItemhistory(code, newRate, oldRate, QString());
            }
            updatedatatable(grid.tabname, QStringLiteral("U"), buffer, SqlFragment(QStringLiteral("code = ?"), {code}));
            // The stock posted earlier for the item's opening is reversed before the new quantity
            // goes in, so the new opening replaces the old one instead of adding to it.
            reverseItemStock(QString(), QStringLiteral("IO"), code);
            createopbalitem(code, openingStockAccount(), opening);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        writeLog(&grid, 0, QString());
        msgBox(errorText(e));
        return kFailed;
    }
    return kDone;
}

// A grid goes to saveItemRows. For an entry form, the values needed for comparison are read first,
// then barcode, record, rate history and opening stock are written in one transaction.
QVariant chkOKITEM(NamedCallArgs& args)
{
    if (auto* grid = qobject_cast<frmMultiupdate*>(argObject(args, 0)))
        return saveItemRows(*grid);
    dbformgrid& form = *entryForm(args);
    if (refusedBlank(form, "CODE", "Cannot leave CODE empty"))
        return kRefused;
    const QString key = formText(form, "CODE").trimmed();
    // Taken from the form's open recordset before the save changes the row. A new item starts from
    // 0, so a first rate of 0 leaves no history entry.
    const double oldRate = form.addnew ? 0 : toNumber(form.rs1.isOpen() && !form.rs1.eof()
                                                          ? form.rs1.value(QStringLiteral("rate"))
                                                          : QVariant());
    const double newRate = fieldOn(form, "RATE") ? toNumber(formText(form, "RATE")) : -1;
    const double opening = toNumber(formText(form, "OPBAL"));
    try {
        Transaction transaction;
        RecordBuffer buffer = entrySaveBuffer(form.entryValues(), form.tabname, false);
        // Drawn inside the save: the series stays locked until it ends, and a failed save gives
        // the number back.
        const QString barcode = itemBarcode(formText(form, "BARCODE"));
        // With nothing typed and nothing drawn, the buffer keeps the form's own barcode value.
        if (!blank(barcode))
            setBufferValue(buffer, QStringLiteral("BARCODE"), barcode);
        writeRecord(form, buffer, key);
        // "N" marks a new item, "D" a lowered rate and "I" a raised one: 50 to 40 gives "D", 40 to
        // 50 gives "I". An equal rate also yields "I" here, but the test below then writes no
        // history.
        const QString kind = form.addnew ? QStringLiteral("N") : oldRate > newRate ? QStringLiteral("D") : QStringLiteral("I");
        if (isYes(getTuning(QStringLiteral("syimhist"), QStringLiteral("N"))) && oldRate != newRate)
            createItemhistory(key, newRate, oldRate, kind);
        // Runs for an existing item even when the opening is now 0. Changing an opening from 10 to
        // 0 therefore takes the 10 back and posts nothing in its place. A new item has nothing to
        // reverse.
        if (!form.addnew)
            reverseItemStock(QString(), QStringLiteral("IO"), key);
        if (opening != 0)
            createopbalitem(key, openingStockAccount(), opening);
        transaction.commit();
    } catch (const std::exception& e) {
        return saveFailed(&form, e);
    }
    showNeighbour(form, key);
    return kDone;
}

// An item counts as used once a BILLTR row holds its code in icode.
QVariant chkDELITEM(NamedCallArgs& args)
{
    return deleteReferenced(*entryForm(args), "BILLTR", "icode",
                            "Cannot Delete this Item, as this is referred in Transactions ", false);
}

// Fills the control at once rather than during the save. Only an enabled, blank control gets a
// number, so coming back to a filled one does not draw another.
QVariant getbarcode(NamedCallArgs& args)
{
    QObject* control = argObject(args, 1);
    if (!isEnabled(control) || !blank(controlText(control)))
        return QVariant();
    const QString number = drawBarcode();
    // When the series yields nothing, the control is given 100000 instead of staying blank.
    setControlText(control, blank(number) ? QStringLiteral("100000") : number);
    return QVariant();
}

QVariant chkbarcode(NamedCallArgs& args)
{
    QObject* control = argObject(args, 1);
    const auto* form = qobject_cast<const dbformgrid*>(argObject(args, 0));
    const auto* grid = qobject_cast<const frmMultiupdate*>(argObject(args, 0));
    // The caller may be an entry form or a grid, each with its own addnew. With neither, the check
    // counts as not adding and passes.
    const bool adding = form ? form->addnew : grid && grid->addnew;
    const QString typed = controlText(control);
    // An item being edited is not tested, since its own row would be found as the holder of the
    // barcode.
    if (!isEnabled(control) || blank(typed) || !adding)
        return true;
    if (codeTaken(QStringLiteral("ITEM"), QStringLiteral("barcode"), typed.trimmed())) {
        msgBox(QStringLiteral("Barcode number already exist. Pls. give new number"));
        return false;
    }
    return true;
}

// Turns the answer to "Is Main" into the state of the main group box: Y fills and locks it, N
// opens it for typing. A blank answer passes and leaves the box as it was.
QVariant chkmainigroup(NamedCallArgs& args)
{
    QObject* control = argObject(args, 1);
    if (!isEnabled(control) || blank(controlText(control)))
        return true;
    const QString answer = controlText(control).toUpper();
    setControlText(control, answer);
    if (answer != u"Y" && answer != u"N") {
        msgBox(QStringLiteral("Please enter Y/N"));
        return false;
    }
    dbformgrid& form = *entryForm(args);
    const txprops* mainGroup = fieldOn(form, "sgrp");
    auto* box = mainGroup ? qobject_cast<QWidget*>(mainGroup->cont.data()) : nullptr;
    // A form without an sgrp field, or one whose control is gone, has no box to set, and the
    // answer alone is accepted.
    if (!box)
        return true;
    if (answer == u"Y") {
        for (const auto& entry : form.contcol) {
            const txprops& field = entry.value;
            // Only the first line edit met in contcol is copied, then the loop stops. Controls of
            // other kinds are skipped, so the order of contcol decides which text becomes the main
            // group.
            if (qobject_cast<QLineEdit*>(field.cont.data())) {
                setControlText(box, controlText(field.cont));
                break;
            }
        }
        // Locking the box also keeps chkwhensgrp away from the copied text, as that lookup runs
        // under the Enabled guard.
        box->setEnabled(false);
    } else {
        box->setEnabled(true);
    }
    return true;
}

// A picture path that names no file: the user picks one.
QVariant chkpicPathItem(NamedCallArgs& args)
{
    QObject* control = argObject(args, 1);
    const QString path = controlText(control);
    // A blank path is allowed, and an existing file is kept without asking; the dialog opens only
    // for a path that leads nowhere.
    if (!isEnabled(control) || blank(path) || QFileInfo::exists(path.trimmed()))
        return true;
    setControlText(control, dialogs().openFile(QString(), QString(), QString()));
    return true;
}

// ---- add-new actions of the search list ---------------------------------------------------------

QVariant addGrpClient(NamedCallArgs& args)
{
    // The search list is closed before the master opens. The control in argument 2 goes along as
    // the receiver of the new group.
    if (auto* list = qobject_cast<QWidget*>(argObject(args, 0)))
        list->close();
    openPartyGroupMaster(true, qobject_cast<QWidget*>(argObject(args, 2)));
    return QVariant();
}

QVariant addGrpITEM(NamedCallArgs& args)
{
    if (auto* list = qobject_cast<QWidget*>(argObject(args, 0)))
        list->hide();
    openItemGroupMaster(true, qobject_cast<QWidget*>(argObject(args, 2)));
    return QVariant();
}

// A party (addClient) or an item (addItem) added in its window, the code handed to the return
// control; then addClient hides the search list and addItem closes it.
QVariant addClient(NamedCallArgs& args)
{
    forms().open(QStringLiteral("FRMADDLEDGER"), {{QStringLiteral("retcont"), QVariant::fromValue(argObject(args, 2))}},
                 true);
    if (auto* list = qobject_cast<QWidget*>(argObject(args, 0)))
        list->hide();
    return QVariant();
}

QVariant addItem(NamedCallArgs& args)
{
    forms().open(QStringLiteral("frmadditem"), {{QStringLiteral("retcont"), QVariant::fromValue(argObject(args, 2))}},
                 true);
    if (auto* list = qobject_cast<QWidget*>(argObject(args, 0)))
        list->close();
    return QVariant();
}

// ---- code lookups -------------------------------------------------------------------------------

const char* const kSearchForm = "Search form";

// Each row becomes one check, registered under its first entry, so another lookup needs only
// another row. The guard settles when it runs: chkClientCode looks up only an enabled control with
// text in it, while chkwhencodeCLIENT works on an enabled blank one to offer a choice.
const Lookup kAccountLookups[] = {
    {"chkClientCode", true, LookupGuard::EnabledNotBlank, "CODE", "CLIENT", "select * from client ", "CODE", "CODE`NAME", "",
     "Choose Party ..."},
    {"chksubgrpPGROUP", true, LookupGuard::Enabled, "CODE", "PGROUP", "select * from PGROUP where fixed='Y' ", "CODE",
     "CODE`NAME", " fixed='Y' ", "Choose Group..."},
    {"chkGrpCLIENT", true, LookupGuard::Enabled, "code", "pgroup", "select * from pgroup", "Name", "Code`Name", "", kSearchForm},
    {"chkSmanClientMaster", true, LookupGuard::EnabledNotBlank, "code", "CLIENT",
     "select code,name from client where sgrp='DEBTOR'", "name", "code`name", "", "Select SalesMan for this ledger"},
    {"chkwhensgrp", true, LookupGuard::Enabled, "CODE", "igroup", "select * from igroup ", "CODE", "CODE`NAME", "",
     "Choose Item Group..."},
    {"chkigrpCode", true, LookupGuard::EnabledNotBlank, "CODE", "igroup", "select * from igroup ", "CODE", "CODE`NAME", "",
     "Choose Item Group ..."},
    {"chkGrpItem", true, LookupGuard::NotBlank, "code", "IGROUP", "select * from igroup", "Name", "Code`Name", "", kSearchForm},
    {"chkGrpItemgar", true, LookupGuard::None, "code", "IGROUP", "select * from igroup", "Name", "Code`Name", "", kSearchForm},
    // Over tables the accounts side expects in the database; the program creates none of them.
    {"chkCLIENTCATEGORY", true, LookupGuard::EnabledNotBlank, "CODE", "CATEGORY", "select * from CATEGORY ", "CODE",
     "CODE`NAME", "", "Choose Item..."},
    {"chkwhencodeCLIENT", true, LookupGuard::EnabledBlank, "CODE", "PREMAS", "select * from PREMAS ", "CODE", "CODE", "",
     "Choose Prefix..."},
    {"chkIsection", true, LookupGuard::Enabled, "code", "sectmast", "select * from sectmast", "code", "Code`Name", "",
     kSearchForm},
    {"chkclfcodeItem", true, LookupGuard::EnabledNotBlank, "CODE", "classificationMast", "select * from classificationMast",
     "CODE", "CODE`NAME", "", "Choose Item Category..."},
    {"chkTcTcmaster", true, LookupGuard::EnabledNotBlank, "CODE", "TCMaSTER", "select * from tcmaster", "CODE", "CODE`NAME",
     "", "Choose Trasnaction Code..."},
};

void addAccountLookup(const Lookup& l)
{
    // The row is captured by copy, because the function is called long after the registering loop
    // has ended.
    commFunc().add(latin(l.member), [l](NamedCallArgs& args) -> QVariant {
        QObject* control = argObject(args, 1);
        const QString typed = controlText(control);
        // When the guard does not hold, the control keeps its text and the check passes without a
        // lookup.
        if (!guardHolds(l.guard, control, typed))
            return true;
        CodeLookup lookup = codeLookup(l, typed);
        // The result shows in the control, not in the answer: the text is replaced by what
        // validateCode returns, and the check gives true either way.
        setControlText(control, validateCode(lookup));
        return true;
    });
}

// A group master over the entry form, shown without waiting; in new-entry mode on a new record.
void openGroupMaster(const MasterForm& m, const FieldList& fields, bool newEntry, QWidget* receiver)
{
    // The function may run after openGroupMaster has returned, so both values are captured by
    // copy. The receiver is a plain pointer and must still exist by then.
    showMaster(buildMaster(m, fields), [newEntry, receiver](dbformgrid& form) {
        form.newentry = newEntry;
        if (newEntry) {
            // Set before doNewEntry, so the form already knows its receiver when the new record
            // starts.
            form.newret = receiver;
            form.doNewEntry();
        }
    });
}

}  // namespace account_masters

void openPartyGroupMaster(bool newEntry, QWidget* receiver)
{
    using namespace account_masters;
    FieldList f;
    addFieldDef(f, codeField("Code", "chkunique", "ENTER PARTY Group Here"));
    addFieldDef(f, field("Name", "NAME"));
    // Ties the sub group to chksubgrpPGROUP, which accepts only groups marked as fixed. The check
    // is named as text and has to match the name in kAccountLookups.
    addFieldDef(f, withCheck(field("Sub Group", "subgrp"), "chksubgrpPGROUP", "", "ENTER SUB GROUP"));
    openGroupMaster({"Group Master", "PGROUP", "PGROUP", "Name", "CODE`NAME", false}, f, newEntry, receiver);
}

void openItemGroupMaster(bool newEntry, QWidget* receiver)
{
    using namespace account_masters;
    FieldList f;
    addFieldDef(f, codeField("Code", "chkunique", "ENTER PARTY CODE"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(f, withCheck(field("Is Main", "ismain"), "chkmainigroup"));
    FldProps mainGroup = field("Main Grp", "sgrp");
    // This lookup is attached through cwhen, whereas "Is Main" gets its check through withCheck.
    mainGroup.cwhen = QStringLiteral("chkwhensgrp");
    addFieldDef(f, mainGroup);
    // The excise field exists only when the setting is on; otherwise the form has no exdutperc
    // column to show or save.
    if (isYes(getTuning(QStringLiteral("syisexigbas"), QStringLiteral("N"))))
        addFieldDef(f, field("Excise Duty(%)", "exdutperc"));
    openGroupMaster({"Item Group Master", "igroup", "IGROUP", "Name", "CODE`NAME", true}, f, newEntry, receiver);
}

// Has to run before a form calls one of these checks. The names are the link between forms and
// functions, so a name changed here must also be changed wherever a form gives it as text.
void registerAccountMasterChecks()
{
    using namespace account_masters;
    for (const Lookup& l : kAccountLookups)
        addAccountLookup(l);
    commFunc().add(QStringLiteral("chkOKCLIENT"), chkOKCLIENT);
    // Editing a ledger has no conditions here; the answer is the constant "C".
    commFunc().add(QStringLiteral("chkEDITCLIENT"), [](NamedCallArgs&) -> QVariant { return QStringLiteral("C"); });
    commFunc().add(QStringLiteral("chkDELCLIENT"), chkDELCLIENT);
    commFunc().add(QStringLiteral("chkOKPGROUP"), chkOKPGROUP);
    commFunc().add(QStringLiteral("chkDELPGROUP"), chkDELPGROUP);
    commFunc().add(QStringLiteral("chkopbaldcclient"), chkopbaldcclient);
    commFunc().add(QStringLiteral("chkOKITEM"), chkOKITEM);
    commFunc().add(QStringLiteral("chkDELITEM"), chkDELITEM);
    commFunc().add(QStringLiteral("getbarcode"), getbarcode);
    commFunc().add(QStringLiteral("chkbarcode"), chkbarcode);
    commFunc().add(QStringLiteral("chkmainigroup"), chkmainigroup);
    commFunc().add(QStringLiteral("chkpicPathItem"), chkpicPathItem);
    commFunc().add(QStringLiteral("addGrpClient"), addGrpClient);
    commFunc().add(QStringLiteral("addGrpITEM"), addGrpITEM);
    commFunc().add(QStringLiteral("addClient"), addClient);
    commFunc().add(QStringLiteral("addItem"), addItem);
    // Makes the posting callable by name with code, amount and side in that order. Unlike the
    // saves, it opens no transaction and catches nothing, so both are up to the caller.
    commFunc().add(QStringLiteral("createopbalvoucherclient"), [](NamedCallArgs& args) -> QVariant {
        createopbalvoucherclient(args.value(0).toString(), toNumber(args.value(1)), args.value(2).toString());
        return QVariant();
    });
    commFunc().add(QStringLiteral("createopbalitem"), [](NamedCallArgs& args) -> QVariant {
        createopbalitem(args.value(0).toString(), args.value(1).toString(), toNumber(args.value(2)));
        return QVariant();
    });
    // The new rate comes before the old one, the same order as in chkOKITEM; swapped, a rise would
    // be recorded as a fall.
    commFunc().add(QStringLiteral("createItemhistory"), [](NamedCallArgs& args) -> QVariant {
        createItemhistory(args.value(0).toString(), toNumber(args.value(1)), toNumber(args.value(2)),
                          args.value(3).toString());
        return QVariant();
    });
}

}  // namespace vitalora
