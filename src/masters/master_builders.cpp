/*
 * Turns short master definitions into entry forms and gives hooks the small database and record
 * moves they share. A definition is made from field helpers, passed to buildMaster, which only
 * fills in a form, and then to showMaster, which sets the tag and so starts the reading. Hooks and
 * loaders later work on that same form through its recordsets rs1 and rsGrid.
 */
#include "masters/master_builders.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "masters/entry_form.h"
#include "masters/master_hooks.h"
#include "ui/form_runner.h"

#include <QLineEdit>
#include <QTableWidget>

namespace vitalora {

namespace {

} // namespace

FldProps field(const char* caption, const char* column)
{
    FldProps f;
    f.CAPTION = latin1(caption);
    f.fldname = latin1(column);
    return f;
}

FldProps codeField(const char* caption, const char* check, const char* tip)
{
    FldProps f = field(caption, "CODE");
    f.key = true;
    f.cvalidate = latin1(check);
    f.tip = latin1(tip);
    return f;
}

FldProps placed(FldProps f, qint16 row, qint16 left)
{
    f.topp = row;
    f.lft = left;
    return f;
}

// All three settings are overwritten, so an argument left at its default clears what the field
// held before.
FldProps withCheck(FldProps f, const char* cvalidate, const char* cvalid, const char* tip)
{
    f.cvalidate = latin1(cvalidate);
    f.cvalid = latin1(cvalid);
    f.tip = latin1(tip);
    return f;
}

FldProps checkBox(const char* caption, const char* column)
{
    FldProps f = field(caption, column);
    f.isCheckBox = true;
    return f;
}

void addBeside(FieldList& fields, FldProps f, qint16 left)
{
    f.lft = left;
    addFieldDef(fields, f, true);
}

dbformgrid* buildMaster(const MasterForm& m, const FieldList& fields, const GridColumns& grid,
                        const std::function<void(dbformgrid&)>& before)
{
    SelectList select;
    addSelectColumn(select, QStringLiteral("*"));
    auto* form = new dbformgrid;
    // The form deletes itself when closed, so callers must not delete it or keep the pointer
    // beyond that.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->fldcoll = fields;
    form->rsFields = select;
    form->hasGrid = grid.count() > 0;
    form->deforder = latin1(m.order);
    form->Orders = latin1(m.orders);
    form->tabname = latin1(m.table);
    if (m.staticRecords)
        form->RSETTYPE = QStringLiteral("S");
    form->WhereClause = SqlFragment();
    form->formCAPTION = latin1(m.caption);
    form->gridProps = grid;
    form->setProperty("tag", latin1(m.tag));
    // Called last, so the callback can replace any default set above, such as RSETTYPE or the
    // empty WhereClause.
    if (before)
        before(*form);
    return form;
}

bool showMaster(dbformgrid* form, const std::function<void(dbformgrid&)>& after)
{
    // The load callback holds after by reference, which is valid only because the load runs before
    // showMadeForm returns.
    const bool shown = showMadeForm(form, form->formCAPTION + QStringLiteral(" load"), [form, &after] {
        form->setTag(form->property("tag").toString());
        if (after)
            after(*form);
    });
    // When the form did not open it is already gone, so it must not be touched here.
    if (shown)
        form->setFocus();
    return shown;
}

dbformgrid* entryForm(QObject* form)
{
    auto* f = qobject_cast<dbformgrid*>(form);
    if (!f)
        throw Error(91, QStringLiteral("Object variable or With block variable not set"));
    return f;
}

// entryForm throws rather than return null, so the routine can take its form by reference.
void installFormHook(const char* tag, const char* action, QString (*routine)(dbformgrid&))
{
    installMasterHook(latin1(tag), latin1(action), [routine](QObject* form) { return routine(*entryForm(form)); });
}

void loadGrid(dbformgrid& form, const char* sql)
{
    const QString code = form.Text0(1) ? form.Text0(1)->text() : QString();
    form.rsGrid.close();
    form.gridSql = latin1(sql);
    openRecordset(form.rsGrid, SqlFragment(form.gridSql, {code}));
}

QString gridCell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QString errorText(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->description();
    return QString::fromLocal8Bit(e.what());
}

void runStatement(const QString& sql, const QVariantList& values)
{
    executeQuery(SqlFragment(sql, values), nullptr, true);
}

QString currentCode(const dbformgrid& form, const QString& keyColumn)
{
    return form.rs1.isOpen() && !form.rs1.eof() && !form.rs1.bof() ? nullToText(form.rs1.value(keyColumn)) : QString();
}

// Expects rs1 to stand on a row. With rows A, B, C and B shown, it steps to C, reads it and steps
// back. With C shown, the step passes the end, so two steps back reach B, and one forward returns
// to C. A sole row gives an empty text.
QString neighbourCode(dbformgrid& form, const QString& keyColumn)
{
    Recordset& rs = form.rs1;
    QString code;
    rs.moveNext();
    if (!rs.eof()) {
        code = currentCode(form, keyColumn);
        rs.movePrevious();
        return code;
    }
    rs.movePrevious();
    rs.movePrevious();
    if (!rs.bof())
        code = currentCode(form, keyColumn);
    rs.moveNext();
    return code;
}

void showNeighbour(dbformgrid& form, const QString& neighbour, const QString& keyColumn)
{
    form.OPENRECORDSETFORM();
    if (!neighbour.isEmpty() && form.rs1.isOpen() && form.rs1.recordCount() > 0) {
        // The search runs forward from the current row, hence the move to the first one. An empty
        // neighbour skips all this and leaves the form where reopening put it.
        form.rs1.moveFirst();
        form.rs1.find(keyColumn, neighbour);
        if (form.rs1.eof())
            form.rs1.moveFirst();
    }
}

} // namespace vitalora
