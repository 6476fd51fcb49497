// The entry form's records: moving between them, adding, editing, deleting and cancelling, and
// saving a record (the checks, the save and what the form shows after it).

#include "masters/entry_form.h"

#include "core/handler_guard.h"
#include "data/queries.h"
#include "masters/master_hooks.h"
#include "masters/multi_update_form.h"
#include "masters/opened_forms.h"
#include "ui/form_runner.h"
#include "ui/key_helpers.h"
#include "ui/recordset_grid.h"
#include "ui/search_list_form.h"

#include <QTableWidget>

namespace vitalora {

namespace {

const QString kErrorMessage = QStringLiteral("Sorry there is some error, Pls try later");
const QString kNotSavedMessage = QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later");

}  // namespace

// ---- navigation --------------------------------------------------------------------------------

void dbformgrid::backClicked()
{
    runGuarded(
        [&] {
            if (rs1.bof()) {
                msgBox(QStringLiteral("This is First record"));
                setStatus(QStringLiteral("This is first record. Cannot move previous"));
            } else {
                // On the first record bof() is still false; only this step goes before it. Hence
                // the second test, and moveFirst() to stand on a record again before showRecord
                // reads the current row.
                rs1.movePrevious();
                setStatus(QStringLiteral("Moved to previous record"));
                if (rs1.bof()) {
                    setStatus(QStringLiteral("This is first record. Cannot move previous"));
                    msgBox(QStringLiteral("This is First record"));
                    rs1.moveFirst();
                }
            }
            showRecord({});
        },
        [&](const Error& e) {
            // The error is recorded first because the log call is not passed it.
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral("Back"), false);
        });
}

void dbformgrid::nextClicked()
{
    runGuarded(
        [&] {
            setStatus(QStringLiteral(" Moving to next record "));
            if (rs1.eof()) {
                msgBox(QStringLiteral("This is last record"));
                setStatus(QStringLiteral(" Cannot move further . This is last record "));
            } else {
                // Mirrors Back: stepping past the last record makes eof() true, and moveLast()
                // returns to a row that can be shown.
                rs1.moveNext();
                setStatus(QStringLiteral(" Moved to next record "));
                if (rs1.eof()) {
                    msgBox(QStringLiteral("This is last record"));
                    rs1.moveLast();
                    setStatus(QStringLiteral(" Cannot move further . This is last record "));
                }
            }
            showRecord({});
        },
        [&](const Error& e) {
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral("Next"), false);
        });
}

void dbformgrid::listClicked()
{
    runHandler(this, QStringLiteral("List"), [&] {
        setStatus(QStringLiteral("List displayed . Press ENTER to view current record"));
        lISTfORM list;
        // The list works on the form's own recordset, not a copy, so the row it stops on is the
        // one showRecord displays afterwards. The pointer stays valid because the list is modal
        // and ends within this handler.
        list.rs1 = &rs1;
        list.ordstr = Orders;
        list.RSETTYPE = RSETTYPE;
        list.sqlquery = squery;
        list.corder = currentOrder;
        list.FROMMASTERFORM = true;
        // Password columns are recognised by name here, since the recordset has no isPassword flag
        // to ask.
        for (int c = 0; c < rs1.fieldCount(); ++c)
            if (isPasswordColumn(rs1.field(c).name))
                list.hiddenColumns.append(rs1.field(c).name);
        // The form's own list lets go of rs1 before the dialog starts moving through it.
        listGrid_->bind(nullptr);
        runModal(&list);
        // The order picked in the dialog is taken back, so the next list or grid view starts with
        // it.
        currentOrder = list.corder;
        DataGrid1->hide();
        applyRecordListRule();
        showRecord({});
        setStatus(QStringLiteral("Record displayed"));
    });
}

// ---- add, edit, delete, cancel, exit -----------------------------------------------------------

void dbformgrid::addClicked()
{
    runHandler(this, QStringLiteral("Add"), [&] {
        // okClicked reads this flag to choose between inserting a row and updating one.
        addnew = true;
        showEditing();
        setStatus(QStringLiteral("Enter new record  details ...... "));
        // With removepreventry off, the values of the record shown before stay in the boxes as a
        // start for the new one.
        if (removepreventry)
            clearFields();
        // An E answer ends the action before the fields are enabled, and the form returns to
        // browsing.
        if (dispatchMasterHook(this, QStringLiteral("ADD")) == u"E") {
            msgBox(kErrorMessage);
            showBrowsing(false);
            return;
        }
        enableFieldControls();
        trySetFocus(Text0(1));
    });
}

void dbformgrid::doNewEntry()
{
    // Set before the rest because it changes how the entry ends: saving or cancelling then hands a
    // value to newret and closes the form instead of going back to browsing.
    newentry = true;
    enableFieldControls();
    addClicked();
    Form_Activate();
}

void dbformgrid::editClicked()
{
    runHandler(this, QStringLiteral("Edit"), [&] {
        setStatus(QStringLiteral("Modifying existing record data .. "));
        showEditing();
        // Shows rs1's current row again, so that editing starts from the record and not from
        // leftovers in the boxes.
        showRecord({});
        enableFieldControls();
        // The hook is asked after the fields were enabled, so a refusal has to disable them again.
        if (dispatchMasterHook(this, QStringLiteral("EDIT")) == u"E") {
            msgBox(kErrorMessage);
            showBrowsing(false);
            disableFieldControls();
            return;
        }
        bool focused = false;
        // Must come after enableFieldControls, which would otherwise open the key fields again.
        // They stay locked because the update finds its row by code. The first other field that
        // can take the focus gets it.
        for (qsizetype i = 0; i < contcol.count(); ++i) {
            const txprops& field = contcol.item(QString::number(i));
            auto* control = qobject_cast<QWidget*>(field.cont.data());
            if (field.key)
                control->setEnabled(false);
            else if (!focused)
                focused = setFocusIfVisible(control);
        }
    });
}

void dbformgrid::deleteClicked()
{
    runHandler(this, QStringLiteral("Delete"), [&] {
        // The hook may settle the deletion itself: E and X both end here. Any other answer goes on
        // to the form's own question and delete.
        const QString answer = dispatchMasterHook(this, QStringLiteral("DEL"));
        if (answer == u"E") {
            msgBox(kErrorMessage);
            showBrowsing(false);
            showRecord({});
            return;
        }
        if (answer == u"X") {
            // A hook answers X also when the user declined its own question: the status says
            // "Record Deleted" only when the record is gone.
            // The first field is the record's key (CODE, or RECTNO of the payments).
            const QString code = Text0(1) ? Text0(1)->text() : QString();
            // The column belongs to the first field, matching the code read above from the first
            // text box; with no fields it falls back to "code".
            const QString keyColumn = contcol.count() > 0 ? contcol.item(QStringLiteral("0")).csource : QStringLiteral("code");
            // The code was read before this point because showRecord refills the boxes. The record
            // is then looked up afresh, and a blank code never counts as deleted.
            showBrowsing(false);
            const bool gone = !code.trimmed().isEmpty() &&
                              openRecordset(recordByCodeQuery(squery, WhereClause, code, keyColumn)).eof();
            showRecord({});
            if (gone)
                setStatus(QStringLiteral("Record Deleted"));
            return;
        }
        if (!askYesNo(QStringLiteral("Are you sure you want to delete this record"),
                      QStringLiteral("Delete Confirmation"), 2)) {
            showRecord({});
            return;
        }
        // Only a recordset of type U is deleted through the form. Any other type gets this
        // message, even after the user has said yes.
        if (RSETTYPE != u"U") {
            msgBox(QStringLiteral("Sorry this entry cannot be deleted from here, Please contact vendor. "));
            showRecord({});
            return;
        }
        rs1.deleteCurrent();
        // Deleting the last row can leave rs1 past the end, so it steps back to the new last row.
        // The count test keeps moveLast() away from an empty recordset.
        if (rs1.eof() && rs1.recordCount() > 0)
            rs1.moveLast();
        if (!DataGrid1->isHidden())
            listGrid_->refresh();
        showRecord({});
        setStatus(QStringLiteral("Record Deleted"));
    });
}

void dbformgrid::cancel_Click()
{
    // Drops a change begun on rs1. The tests come first because a closed or read-only recordset,
    // or one past its end, has no current row to cancel.
    if (rs1.isOpen() && rs1.isUpdatable() && !rs1.eof())
        rs1.cancelUpdate();
    fraConfirm->hide();
    fraButtons->show();
    fraList->setVisible(!hidesidegrid);
    applyRecordListRule();
    // Puts rs1's current row back over whatever was typed.
    showRecord({});
    addnew = false;
    if (newentry) {
        // The waiting control receives a single dot instead of a code. newret is a QPointer, so a
        // control destroyed in the meantime is simply passed over.
        if (newret) {
            newret->setProperty("text", QStringLiteral("."));
            newret->show();
            newret->setFocus();
        }
        close();
    }
}

void dbformgrid::exitClicked()
{
    // The hook's answer is not looked at: close() is called whatever it says.
    runHandler(this, QStringLiteral("Exit"), [&] { dispatchMasterHook(this, QStringLiteral("EXIT")); });
    close();
}

void dbformgrid::printClicked()
{
    runHandler(this, QStringLiteral("Print"), [&] {
        const QString answer = dispatchMasterHook(this, QStringLiteral("Print"));
        if (answer == u"E") {
            msgBox(kErrorMessage);
            showBrowsing(false);
            return;
        }
        // Only C asks for the general print of the master; every other answer ends the action
        // here.
        if (answer != u"C")
            return;
        QVariantList columns;
        for (qsizetype i = 0; i < contcol.count(); ++i) {
            const txprops& field = contcol.item(QString::number(i));
            // Both the flag and the column name are tested, as in entryValues, so a password
            // column marked in either way is left out of the printed columns.
            if (field.isPassword || isPasswordColumn(field.csource))
                continue;
            columns.append(QVariantMap{{QStringLiteral("CAPTION"), field.CAPTION},
                                       {QStringLiteral("csource"), field.csource},
                                       {QStringLiteral("datatype"), field.datatype},
                                       {QStringLiteral("lenc"), int(field.lenc)}});
        }
        showMasterPrint(squery, columns, WhereClause, deforder, windowTitle());
    });
}

void dbformgrid::gridViewClicked()
{
    runHandler(this, QStringLiteral("Grid View"), [&] {
        // The list is unbound before rs1 closes, so that it does not keep showing a closed
        // recordset. OPENRECORDSETFORM reopens the records afterwards and so picks up what was
        // changed in the grid view.
        listGrid_->bind(nullptr);
        rs1.close();
        frmMultiupdate updater;
        updater.RSETTYPE = RSETTYPE;
        updater.tabname = tabname;
        updater.WhereClause = WhereClause;
        updater.fldcoll = fldcoll;
        updater.formCAPTION = formCAPTION;
        updater.currorder = currentOrder;
        updater.metag = tag_;
        runMadeForm(&updater, QStringLiteral("frmMultiupdate load"), [&updater] { updater.load(); });
        OPENRECORDSETFORM();
    });
}

// ---- saving ------------------------------------------------------------------------------------

void dbformgrid::okClicked()
{
    runHandler(this, QStringLiteral("OK"), [&] {
        setStatus(QStringLiteral("Saving  record . "));
        // The answer picks one of four ways: E reports a failure, X means the hook has done the
        // saving, R stays in editing, and anything else lets the form save the record itself.
        const QString answer = dispatchMasterHook(this, QStringLiteral("OK"));
        setStatus(QStringLiteral("Saving  record .. "));
        // Read after the hook, which may have filled in the code, and before any showRecord call
        // replaces the box's text.
        const QString firstCode = Text0(1) ? Text0(1)->text() : QString();
        if (answer == u"E") {
            msgBox(kNotSavedMessage);
            showBrowsing(true);
            showRecord(firstCode);
            applyRecordListRule();
            return;
        }
        if (answer == u"X") {
            showBrowsing(true);
            // The records are reopened before the code is handed back, and handBack closes the
            // form, so nothing is shown here.
            if (newentry) {
                OPENRECORDSETFORM();
                handBack(false);
                return;
            }
            showSavedRecord(firstCode);
            setStatus(QStringLiteral("Record Saved"));
            return;
        }
        // Nothing is stored and the typed values stay as they are, so the user can go on editing.
        if (answer == u"R")
            return;

        // Collected only now, so that values the hook put into the controls are saved as well.
        const QList<EntryValue> values = entryValues();
        if (RSETTYPE == u"U") {
            // Type U writes through the open recordset. If a value or the update fails, the
            // half-filled row is cancelled before the error goes on to the handler; otherwise rs1
            // would keep a pending change.
            try {
                if (addnew)
                    rs1.addNew();
                for (const EntryValue& v : values)
                    rs1.setValue(v.column, v.value);
                rs1.update();
            } catch (...) {
                rs1.cancelUpdate();
                throw;
            }
        } else {
            saveEntryRecord(tabname, addnew, values, updateIsuploaded);
        }
        setStatus(QStringLiteral("Record Added"));
        showBrowsing(true);
        // A form opened for one new record returns its code and closes, so the reopening below is
        // not needed.
        if (newentry) {
            handBack(true);
            return;
        }
        showSavedRecord(firstCode);
        disableFieldControls();
    });
}

// Reopening loses the position in rs1, so the saved row is searched again by its key.
void dbformgrid::showSavedRecord(const QString& firstCode)
{
    // The list and its count take the saved row, and the form shows it as the list's current row.
    OPENRECORDSETFORM();
    if (rs1.isOpen() && rs1.recordCount() > 0 && !firstCode.trimmed().isEmpty()) {
        // The column of the first box (the code, or the master's own key such as a receipt number).
        QString keyColumn = QStringLiteral("code");
        // The first text box need not be the first field: a number or date may come before it. So
        // the field is found by its control.
        for (qsizetype i = 0; i < contcol.count(); ++i)
            if (contcol.item(QString::number(i)).cont.data() == Text0(1))
                keyColumn = contcol.item(QString::number(i)).csource;
        rs1.moveFirst();
        // The record is already stored at this point, so a search that fails must not look like a
        // failed save. The list falls back to its first row.
        try {
            if (!rs1.find(keyColumn, firstCode.trimmed()))
                rs1.moveFirst();
        } catch (const Error&) {
            rs1.moveFirst();
        }
    }
    // The code is passed on even when the search fell back, so the request is still for the saved
    // record.
    showRecord(firstCode);
}

QList<EntryValue> dbformgrid::entryValues() const
{
    QList<EntryValue> values;
    for (qsizetype i = 0; i < contcol.count(); ++i) {
        const txprops& field = contcol.item(QString::number(i));
        QVariant value = fieldValue(field);
        // A password is kept only as its hash.
        if (field.isPassword || isPasswordColumn(field.csource))
            value = storedPassword(value);
        // Marks the text field whose column is CODE, in any letter case; entryRecordKey uses it to
        // find the row to update. A number field of that name is not marked.
        values.append({field.csource, value, fieldKind(field) == FieldKind::Text && field.csource.toUpper() == u"CODE"});
    }
    return values;
}

void dbformgrid::handBack(bool savedByForm)
{
    const QString code = Text0(1) ? Text0(1)->text() : QString();
    if (newret) {
        newret->setProperty("text", code);
        newret->show();
    }
    // The focus is given before closing when the form saved the record itself, and after closing
    // when the hook did. In the second case it goes only to a visible control.
    if (savedByForm) {
        if (newret)
            newret->setFocus();
        close();
    } else {
        close();
        if (newret)
            setFocusIfVisible(newret);
    }
}

}  // namespace vitalora
