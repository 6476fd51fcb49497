#pragma once
// In-cell editing of grids, and the grid helpers.
//
// The one contract by which every grid of the program edits a cell in place:
//
// 1. An editable grid is a QTableView (a QTableWidget is one) whose model flags its editable cells
//    Qt::ItemIsEditable and takes setData(index, value, Qt::EditRole). The form gives the grid one
//    GridCellEditor and declares each editable column with setColumn: the editor's kind, optionally
//    its widget, the entries of a list, and a check. Columns not declared are never edited.
// 2. Editing opens only through editGridCell(grid, key). The GridCellEditor calls it when the user
//    types a character on the grid or its viewport (key: that character), double-clicks a cell, or
//    presses Enter, F2, Space or Backspace on it (key 0 to 32: open on the cell's value); a form
//    calls it to open a cell itself (for instance the next column after an edit). The column's
//    mayOpen runs first (the form's locks). The editor stands over the current cell, carries the
//    dynamic property "tag" with the column number, and takes the focus.
// 3. Enter, Tab or leaving the editor ends the edit: the column's check runs first (it may change
//    the value, or refuse it: Enter and Tab then keep the editor open, leaving drops the edit); the
//    value is then written with setData and cellEdited(index) is emitted, where the form does its
//    follow-up (other columns, totals, moving on). A model that resets itself in setData (a view
//    over the form's own data, shown anew) is fine: cellEdited gets the cell by its row and column
//    afresh, and the grid keeps that current cell and the focus. Escape drops the edit; Tab goes on
//    to the next cell. The form never places, fills or reads an editor itself.
//
// How an editor is loaded (kind by kind):
//   Plain      open on value: the cell's text; a typed character: that character alone, caret after it
//   FreeText   the cell's text trimmed; a typed character is added after it; caret at the end
//   List       the cell's text (a typed character is dropped)
//   Date       the cell's date, or the server's current date and time for a blank cell
// A note column (GridColumnEditor::note) edits in a text box of several lines: Enter there starts a
// new line, and the edit ends with Tab or by leaving the box.
// The value written back is the editor's own value: the text of a line edit (ZevText, ZevNum
// included), the current text of a combo box, the date of a QDateEdit, the date and time of a
// QDateTimeEdit, else the widget's user property.

#include "ui/widget_declarations.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class QColor;

namespace vitalora {

enum class CellEditorKind { Plain, FreeText, List, Date };

struct GridColumnEditor {
    CellEditorKind kind = CellEditorKind::FreeText;
    // The editor widget, made with the given parent; when empty: a QLineEdit (Plain, FreeText),
    // a QComboBox over items (List), a QDateEdit with a calendar (Date).
    std::function<QWidget*(QWidget* parent)> create = {};
    QStringList items = {};
    // Called with the cell and the editor's value before it is written; may change the value.
    // False refuses the value.
    std::function<bool(const QModelIndex& index, QVariant& value)> check = {};
    // Called before an editor opens on the cell (the row and column locks of the form); false
    // keeps it closed. A refusal that the user must hear of shows its own message.
    std::function<bool(const QModelIndex& index)> mayOpen = {};
    // A note of several lines (FreeText or Plain): a QPlainTextEdit, 100 pixels high, in which
    // Enter starts a new line.
    bool note = false;
    // An editor the form made with its grid (a hidden child of the grid's viewport), used at every
    // edit of the column and kept when the edit ends; columns may share one. Takes the place of create.
    QWidget* widget = nullptr;
};

class GridCellEditor : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Becomes the grid's item delegate; the grid's own edit triggers are switched off, since
    // editing opens through editGridCell.
    explicit GridCellEditor(QTableView* grid);

    // The grid's GridCellEditor, or nullptr.
    static GridCellEditor* of(const QTableView* grid);

    void setColumn(int column, GridColumnEditor editor);
    // Escape in an open editor drops the edit and goes on to the grid and its form, so that a form
    // that closes on Escape closes at once.
    void setEscapeGoesOn(bool on) { escapeGoesOn_ = on; }
    bool isEditable(int column) const { return columns_.contains(column); }
    QTableView* grid() const { return grid_; }
    // The editor open now, or nullptr.
    QWidget* editor() const;

    // editGridCell's work; see there.
    bool open(int key);
    // Ends the open edit as leaving the editor does: the column's check runs (a refusal drops the
    // edit), then the value is written. False when no editor is open or nothing was written.
    bool commit();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A column's kept editor is only hidden (the view has hidden it already); any other is deleted.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

Q_SIGNALS:
    void cellEdited(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool gridKey(QKeyEvent* event);
    void close(QWidget* editor, EndEditHint hint);
    bool endEdit(QWidget* editor, EndEditHint hint, bool refusedKeepsOpen);
    QVariant editorValue(QWidget* editor) const;
    const GridColumnEditor* columnOf(const QModelIndex& index) const;

    QPointer<QTableView> grid_;
    // The grid as the object its events come from, compared without touching a grid being destroyed.
    const QObject* gridObject_ = nullptr;
    QHash<int, GridColumnEditor> columns_;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex editing_;
    mutable int key_ = 32;            // the key that opens the next editor
    mutable QVariant pending_;        // the checked value that setModelData writes
    mutable bool written_ = false;
    bool checking_ = false;
    bool escapeGoesOn_ = false;
};

// Opens the editor of the grid's current cell. key: the character typed on the grid; 0 to 32 opens
// the editor on the cell's value (double-click handlers pass 32). True when an editor opened; false
// for a cell that is not editable or while an editor is open. Error 5 when the grid has no
// GridCellEditor.
bool editGridCell(QTableView* grid, int key);

// Shades the rows 1, 3, 5, ... (counted from 1) light grey (240, 240, 240); without allRows only
// the first 400 rows are looked at. Cells whose model refuses a background are left as they are.
void stripeGridRows(QTableView* grid, bool allRows);

// The current cell of a list grid painted text on back while the grid has the focus, and like the
// other cells when it has not; moving the current cell (keys, clicks, code) moves the mark with it.
void paintCurrentCellWhileFocused(QTableView* grid, const QColor& back, const QColor& text);

// Merging restricted to columns: equal neighbouring cells (their display text, empty cells
// apart) of the listed columns show as one cell, and a cell of a later column merges only where the listed column
// before it merges too. The spans set before are cleared first.
void mergeGridColumns(QTableView* grid, QList<int> columns);

}  // namespace vitalora
