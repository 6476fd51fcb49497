/*
 * Shows a master's rows in a grid, lets cells be edited in place and saves the marked rows, or
 * runs a named function for the row taken. The public members must be filled before load(),
 * because loadgrid() builds the query, the columns and the cell editors from them. An edited cell
 * puts "Y" in a hidden last column; ok() asks the master's hook and then hands the rows that
 * changedRows() finds by that mark to saveChangedRows(). Mouse and keyboard both end in
 * gridedit(), which chooses between editing and the row's function.
 */
#include "masters/multi_update_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "masters/entry_rules.h"
#include "masters/master_hooks.h"
#include "masters/multi_update.h"
#include "masters/named_checks.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/record_seek.h"
#include "ui/zev_num.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QTableWidget>

namespace vitalora {

namespace {


// The text of any cell, not just of the mark column. Cells that were never given an item, such as
// the mark of an untouched row, read as empty.
QString mark(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

frmMultiupdate::frmMultiupdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMultiupdate"));
    setWindowTitle(QStringLiteral("Update"));
    resize(800, 560);
    auto* layout = new QGridLayout(this);
    MSHFlexGrid1 = named(new QTableWidget(this), "MSHFlexGrid1");
    layout->addWidget(MSHFlexGrid1, 0, 0, 1, 6);
    Label1 = named(new QLabel(QStringLiteral("Order By"), this), "Label1");
    Label2 = named(new QLabel(QStringLiteral("Search for"), this), "Label2");
    Text2 = named(new QLineEdit(this), "Text2");
    cmdSeek = button(QStringLiteral("Find"), "cmdSeek", this);
    List1 = named(new QListWidget(this), "List1");
    List1->setMaximumHeight(80);
    TEXT3 = named(new QLineEdit(this), "TEXT3");
    cmdFind = button(QStringLiteral("&Find"), "cmdFind", this);
    cmdNext = button(QStringLiteral("Ne&xt"), "cmdNext", this);
    cmdOk = button(QStringLiteral("&Ok"), "cmdOk", this);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(Text2, 1, 1);
    layout->addWidget(cmdSeek, 1, 2);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(List1, 2, 1);
    layout->addWidget(TEXT3, 2, 2);
    layout->addWidget(cmdFind, 2, 3);
    layout->addWidget(cmdNext, 2, 4);
    layout->addWidget(cmdOk, 3, 3);
    layout->addWidget(cmdCancel, 3, 4);

    connect(cmdOk, &QPushButton::clicked, this, [this] { runHandler(this, QStringLiteral("Ok"), [&] { ok(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSeek, &QPushButton::clicked, this, [this] { runHandler(this, QStringLiteral("Find"), [&] { seek(); }); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { findText(true); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { findText(false); });
    connect(MSHFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { gridedit(13); });
    // Key presses arrive at the table and mouse events at its viewport, so eventFilter() has to
    // watch both.
    MSHFlexGrid1->installEventFilter(this);
    MSHFlexGrid1->viewport()->installEventFilter(this);
    installFormKeys(this);
}

// Meant to run once per form: the order is appended to the label texts and the field names to
// List1, so a second run would repeat them. With currorder "name" the first label reads "Order
// By(name)".
void frmMultiupdate::load()
{
    cmdOk->setVisible(!hideok);
    // dispatchMasterHook() reads the master from this property; without it the "OK" hook would be
    // looked up under an empty tag.
    setProperty("tag", metag);
    loadgrid();
    Label1->setText(Label1->text() + QStringLiteral("(") + currorder + QStringLiteral(")"));
    Label2->setText(Label2->text() + QStringLiteral("(") + currorder + QStringLiteral(")"));
    // Filled after loadgrid(), which opens rs1. The entries are the same field names as the grid's
    // headers, and findText() relies on that to find the chosen column.
    for (int f = 0; f < rs1.fieldCount(); ++f)
        List1->addItem(rs1.field(f).name);
}

// Finds the definition by the header's name, since grid positions and definition positions can
// differ: password columns are not selected. With definitions code, pwd, name and pwd a password
// column, grid column 1 is name, which is definition 2. The result points into fldcoll, and is
// null for a column without a header or definition.
const FldProps* frmMultiupdate::fieldOfColumn(int column) const
{
    const QTableWidgetItem* header = MSHFlexGrid1->horizontalHeaderItem(column);
    if (!header)
        return nullptr;
    const QString name = header->text().trimmed().toUpper();
    for (qsizetype i = 0; i < fldcoll.count(); ++i)
        if (fldcoll.item(QString::number(i)).fldname.trimmed().toUpper() == name)
            return &fldcoll.item(QString::number(i));
    return nullptr;
}

// The mark column is the one after the last field, so loops that stop before it cover just the
// data columns.
int frmMultiupdate::markColumn() const
{
    return MSHFlexGrid1->columnCount() - 1;
}

void frmMultiupdate::loadgrid()
{
    openRecordset(rs1, multiUpdateQuery(fldcoll, tabname, WhereClause, currorder), adOpenKeyset);
    const int fields = rs1.fieldCount();
    MSHFlexGrid1->setColumnCount(fields + 1);
    QStringList headers;
    for (int f = 0; f < fields; ++f)
        headers.append(rs1.field(f).name);
    // The mark column gets an empty header, which keeps it from being taken for a field by name.
    headers.append(QString());
    MSHFlexGrid1->setHorizontalHeaderLabels(headers);
    // An empty result still gets one row, without any items. Code that acts on a row therefore
    // compares with rs1.recordCount(), as gridedit() does, or skips blank codes, as
    // saveChangedRows() does.
    MSHFlexGrid1->setRowCount(int(qMax<qsizetype>(rs1.recordCount(), 1)));
    int row = 0;
    if (rs1.recordCount() > 0)
        for (rs1.moveFirst(); !rs1.eof(); rs1.moveNext(), ++row)
            for (int f = 0; f < fields; ++f) {
                auto* item = new QTableWidgetItem(nullToText(rs1.value(f)));
                // Column 0 holds the code by which changedRows() identifies the row, so its cells
                // are made read-only.
                if (f == 0)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                MSHFlexGrid1->setItem(row, f, item);
            }
    if (fields > 0)
        MSHFlexGrid1->setColumnWidth(0, 2000 / kTwipsPerPixel);
    if (fields > 1)
        MSHFlexGrid1->setColumnWidth(1, 2500 / kTwipsPerPixel);
    MSHFlexGrid1->setColumnHidden(markColumn(), true);

    editor_ = new GridCellEditor(MSHFlexGrid1);
    for (int c = 0; c < fields; ++c) {
        const FldProps* field = fieldOfColumn(c);
        // Columns without an editor here are the ones that cannot be changed: those with no
        // definition, key columns and those not marked editable.
        if (!field || field->key || !field->iseditable)
            continue;
        GridColumnEditor editor;
        // The type of the recordset's field, not the definition, decides which of the three
        // editors a column gets.
        const int type = rs1.field(c).type;
        if (isNumericType(type)) {
            editor.kind = CellEditorKind::Plain;
            editor.create = [this](QWidget* parent) -> QWidget* {
                kvtxtedit = named(new ZevNum(parent), "kvtxtedit");
                kvtxtedit->setDecimals(6);
                kvtxtedit->setAllowNegative(true);
                return kvtxtedit;
            };
            editor.check = [](const QModelIndex&, QVariant& value) {
                // Stores the number with up to 15 significant digits and no padding, so 12.5 is
                // kept as "12.5" although the editor works with six decimals.
                value = QString::number(toNumber(value), 'g', 15);
                return true;
            };
        } else if (isDateType(type)) {
            editor.kind = CellEditorKind::Date;
            editor.create = [this](QWidget* parent) -> QWidget* {
                kvdate1 = named(new QDateEdit(parent), "kvdate1");
                kvdate1->setCalendarPopup(true);
                return kvdate1;
            };
            editor.check = [](const QModelIndex&, QVariant& value) {
                // The cell keeps the date as day/month/year text: 5 March 2024 becomes
                // "05/03/2024". An invalid date becomes an empty text.
                value = toDateValue(value).date().toString(QStringLiteral("dd/MM/yyyy"));
                return true;
            };
        } else {
            editor.kind = CellEditorKind::Plain;
            editor.create = [this](QWidget* parent) -> QWidget* {
                Text1 = named(new QLineEdit(parent), "Text1");
                return Text1;
            };
            // The column is captured by value because the check runs long after this loop has
            // ended.
            editor.check = [this, c](const QModelIndex&, QVariant& value) { return validateText(c, value); };
        }
        editor_->setColumn(c, editor);
    }
    connect(editor_, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) {
        // The mark belongs to the row, so one edited cell is enough for changedRows() to take the
        // whole row.
        MSHFlexGrid1->setItem(index.row(), markColumn(), new QTableWidgetItem(QStringLiteral("Y")));
    });
    // A grid of rows to choose from (nothing to edit) is a pick list: a click chooses the whole row.
    bool editable = false;
    for (int c = 0; c < fields; ++c)
        editable = editable || editor_->isEditable(c);
    if (!editable) {
        MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Enter, gridedit() and the search for the next match work from the current cell, so a filled
    // grid starts with one.
    if (rs1.recordCount() > 0 && fields > 0)
        MSHFlexGrid1->setCurrentCell(0, 0);
}

QString frmMultiupdate::rowAction(int column) const
{
    const FldProps* field = fieldOfColumn(column);
    // An editable column yields no function even if its definition names one, because Enter or a
    // double-click there has to start the cell edit.
    if (!field || field->iseditable)
        return {};
    if (!field->dblclickfunction.trimmed().isEmpty())
        return field->dblclickfunction.trimmed();
    // A column without a function of its own (the code) takes the row's: the function of the row's
    // other read-only column, so that a double-click or Enter anywhere on the row takes it.
    for (int c = 0; c < markColumn(); ++c) {
        // The leftmost read-only column with a function wins. If column 0 has none and columns 1
        // and 2 name different functions, a double-click on the code runs that of column 1.
        const FldProps* other = fieldOfColumn(c);
        if (other && !other->iseditable && !other->dblclickfunction.trimmed().isEmpty())
            return other->dblclickfunction.trimmed();
    }
    return {};
}

// Runs the column's named check on the open text editor; a column without a check accepts whatever
// was typed.
bool frmMultiupdate::validateText(int column, QVariant& value)
{
    const FldProps* field = fieldOfColumn(column);
    if (!field || field->cvalidate.trimmed().isEmpty())
        return true;
    const bool accepted = runValidationCheck(field->cvalidate, this, Text1, CheckLibraries::Both);
    // The check is handed Text1 itself and may rewrite its text, so the text is read back, whether
    // the value was accepted or not.
    if (Text1)
        value = Text1->text();
    return accepted;
}

void frmMultiupdate::gridedit(int keyAscii)
{
    const FldProps* field = fieldOfColumn(MSHFlexGrid1->currentColumn());
    if (!field)
        return;
    // An editable cell passes the typed key on to the cell editor and never reaches the function
    // call below, not even with Enter.
    if (field->iseditable && !field->key) {
        editGridCell(MSHFlexGrid1, keyAscii);
        return;
    }
    const QString action = rowAction(MSHFlexGrid1->currentColumn());
    // The row must be a real record: with an empty table the placeholder row 0 is not below a
    // record count of 0, and nothing is called.
    if (keyAscii == 13 && !action.isEmpty() && MSHFlexGrid1->currentRow() >= 0 && MSHFlexGrid1->currentRow() < rs1.recordCount()) {
        NamedCallArgs args{objectArg(this), objectArg(MSHFlexGrid1)};
        globalFunc().call(action, args);
    }
}

bool frmMultiupdate::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on a cell of a row with a function takes the row, whatever the cell.
    if (watched == MSHFlexGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex at = MSHFlexGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid() && !rowAction(at.column()).isEmpty()) {
            // gridedit() works on the current cell, so the clicked cell has to become current
            // first.
            MSHFlexGrid1->setCurrentCell(at.row(), at.column());
            runHandler(this, QStringLiteral("grid"), [&] { gridedit(13); });
            // Consuming the event keeps the table from emitting cellDoubleClicked, whose
            // connection would call gridedit() a second time.
            return true;
        }
    }
    if (watched == MSHFlexGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is taken over only where the row has a function; in other columns it goes on
            // to the usual handling.
            if (!rowAction(MSHFlexGrid1->currentColumn()).isEmpty()) {
                runHandler(this, QStringLiteral("grid"), [&] { gridedit(13); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Asks the master's hook first. "E" reports the failure and leaves the window open with the edits
// still in the grid; "X" means the hook has done the saving, so the window closes without writing
// here.
void frmMultiupdate::ok()
{
    const QString answer = dispatchMasterHook(this, QStringLiteral("OK"));
    if (answer == u"E") {
        msgBox(QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later"));
        return;
    }
    if (answer == u"X") {
        accept();
        return;
    }
    // accept() comes after the save, so an error raised while writing skips it and the window
    // stays open.
    saveChangedRows(tabname, changedRows());
    accept();
}

QList<ChangedRow> frmMultiupdate::changedRows()
{
    // Has to come before the loop, which reads only the texts and marks already in the grid.
    editor_->commit();
    QList<ChangedRow> rows;
    for (int row = 0; row < MSHFlexGrid1->rowCount(); ++row) {
        if (mark(MSHFlexGrid1, row, markColumn()) != u"Y")
            continue;
        ChangedRow changed{mark(MSHFlexGrid1, row, 0), {}};
        // Takes each column between the code and the mark, edited or not. With fields code, name
        // and rate the grid has four columns, markColumn() is 3 and the loop takes columns 1 and
        // 2.
        for (int c = 1; c < markColumn(); ++c)
            changed.values.append({MSHFlexGrid1->horizontalHeaderItem(c)->text().trimmed(), mark(MSHFlexGrid1, row, c)});
        rows.append(changed);
    }
    return rows;
}

void frmMultiupdate::seek()
{
    double position = MSHFlexGrid1->rowCount();
    if (seekRecord(currorder, Text2->text(), position, rs1, QStringLiteral("ASC"), false)) {
        MSHFlexGrid1->setFocus();
        // seekRecord() counts positions from 1 and the grid from 0, so position 3 selects row 2.
        // The current column is kept, or column 0 used when there is none.
        MSHFlexGrid1->setCurrentCell(int(position) - 1, qMax(MSHFlexGrid1->currentColumn(), 0));
    }
}

void frmMultiupdate::findText(bool fromFirst)
{
    // Stays -1 when nothing is chosen in List1; the search is then skipped and the user gets the
    // same message as for a text not found.
    int column = -1;
    if (const QListWidgetItem* chosen = List1->currentItem())
        for (int c = 0; c < markColumn(); ++c)
            if (MSHFlexGrid1->horizontalHeaderItem(c)->text().trimmed().toUpper() == chosen->text().trimmed().toUpper())
                column = c;
    int row = -1;
    if (column >= 0) {
        QStringList texts;
        for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r)
            texts.append(mark(MSHFlexGrid1, r, column));
        // The next search starts below the current row: from row 4 it looks at row 5 onwards and
        // does not wrap round to the top.
        row = findRowStartingWith(texts, TEXT3->text(), fromFirst ? 0 : MSHFlexGrid1->currentRow() + 1);
    }
    if (row < 0) {
        msgBox(QStringLiteral("Sorry not found"));
        MSHFlexGrid1->setFocus();
        return;
    }
    MSHFlexGrid1->setFocus();
    MSHFlexGrid1->setCurrentCell(row, qMax(column, 0));
}

}  // namespace vitalora
