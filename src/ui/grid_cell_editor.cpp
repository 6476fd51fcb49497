/*
 * Edits grid cells in place through a delegate that opens, loads, checks, writes and closes one
 * editor at a time. A key or double-click on the grid reaches open(), which has the view call
 * createEditor and setEditorData; Enter, Tab, loss of focus or commit() reach endEdit, which runs
 * the column's check, has the view call setModelData and then closes the editor. The calls share
 * editor_, editing_, key_, pending_ and written_, since the view's interface has no room to pass
 * these along. The free functions at the end shade rows, mark the current cell and merge equal
 * cells, independently of the delegate.
 */
#include "ui/grid_cell_editor.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"
#include "ui/zev_text.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace vitalora {

namespace {

// The last resort of createEditor, for a column that brings no widget, no create function and is
// no note. The editor becomes a child of the given parent, and destroyEditor hands it to the base
// class when the edit ends.
QWidget* defaultEditor(const GridColumnEditor& column, QWidget* parent)
{
    switch (column.kind) {
    case CellEditorKind::List: {
        auto* box = new QComboBox(parent);
        box->addItems(column.items);
        return box;
    }
    case CellEditorKind::Date: {
        auto* date = new QDateEdit(parent);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return date;
    }
    default:
        return new QLineEdit(parent);
    }
}

// The casts go from the special to the general: ZevNum and ZevText count as line edits too, so a
// QLineEdit test placed first would take them and pass over their own setText. A widget of no
// listed class gets the value through its user property, and nothing happens if it has none.
void writeEditorValue(QWidget* editor, const QVariant& value)
{
    if (auto* number = qobject_cast<ZevNum*>(editor)) {
        number->setText(value);
    } else if (auto* text = qobject_cast<ZevText*>(editor)) {
        text->setText(value.toString());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(value.toString());
    } else if (auto* note = qobject_cast<QPlainTextEdit*>(editor)) {
        note->setPlainText(value.toString());
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A fixed list can only show one of its entries: findText gives -1 for a text that is not
        // among them, and the box then shows no entry.
        if (box->isEditable())
            box->setEditText(value.toString());
        else
            box->setCurrentIndex(box->findText(value.toString()));
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
        date->setDateTime(value.toDateTime());
    } else if (const QMetaProperty user = editor->metaObject()->userProperty(); user.isValid()) {
        user.write(editor, value);
    }
}

// A form's hook asked in the middle of an edit: an error it raises is shown and counts as No.
bool answerShowingErrors(const std::function<bool()>& hook)
{
    try {
        return hook();
    } catch (const Error& e) {
        setCurrentError(e);
        msgBox(e.description());
    } catch (const std::exception& e) {
        setCurrentError(0, QString::fromUtf8(e.what()));
        msgBox(QString::fromUtf8(e.what()));
    }
    return false;
}

// Follows the focus proxies to the widget that really takes the typing, so that a composite editor
// with a line edit inside gets its caret placed too. Gives nullptr when the chain ends at
// something else.
QLineEdit* lineEditOf(QWidget* editor)
{
    QWidget* w = editor;
    while (w && w->focusProxy())
        w = w->focusProxy();
    return qobject_cast<QLineEdit*>(w);
}

}  // namespace

// The grid is the parent and so owns the delegate. The filter set here sees the grid's own events;
// the view itself installs the delegate as a filter on each editor it opens, so both kinds arrive
// in eventFilter.
GridCellEditor::GridCellEditor(QTableView* grid) : QStyledItemDelegate(grid), grid_(grid), gridObject_(grid)
{
    grid->setItemDelegate(this);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (grid_ && index == grid_->currentIndex())
            open(32);
    });
}

QWidget* GridCellEditor::editor() const
{
    // The view hides an editor when it releases it, and deletes it later.
    return (editor_ && !editor_->isHidden()) ? editor_.data() : nullptr;
}

// Clears the state before the signal, so that a FocusOut sent while the view hides the editor no
// longer matches editor_ and cannot start a second endEdit. The hint tells the view whether to
// call submit() or revert() on the model afterwards.
void GridCellEditor::close(QWidget* editor, EndEditHint hint)
{
    // Forgotten first: the editor loses the focus while the view closes it.
    editor_ = nullptr;
    editing_ = QPersistentModelIndex();
    Q_EMIT closeEditor(editor, hint);
}

GridCellEditor* GridCellEditor::of(const QTableView* grid)
{
    return grid ? qobject_cast<GridCellEditor*>(grid->itemDelegate()) : nullptr;
}

// A second call for the same column replaces its earlier declaration.
void GridCellEditor::setColumn(int column, GridColumnEditor editor)
{
    columns_.insert(column, std::move(editor));
}

// The result points into columns_, so it must not be kept across a setColumn call, which may move
// the entries. An invalid index has column -1 and normally finds nothing.
const GridColumnEditor* GridCellEditor::columnOf(const QModelIndex& index) const
{
    auto it = columns_.constFind(index.column());
    return it == columns_.cend() ? nullptr : &*it;
}

// Needs a valid current cell whose column is declared and whose flags say both editable and
// enabled. The checks come before mayOpen, so a form's hook is not asked about a cell that could
// not open anyway.
bool GridCellEditor::open(int key)
{
    if (!grid_ || editor())
        return false;
    const QModelIndex index = grid_->currentIndex();
    const GridColumnEditor* column = columnOf(index);
    if (!index.isValid() || !column || !(index.flags() & Qt::ItemIsEditable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    if (column->mayOpen) {
        if (!answerShowingErrors([&] { return column->mayOpen(index); })) {
            if (grid_)
                grid_->setFocus();
            return false;
        }
    }
    // The view's edit() runs createEditor and setEditorData before it returns, and key_ carries
    // the typed character to them. It is set back to 32 here as well, because setEditorData is not
    // reached when no editor is made and the character would then turn up in the next edit.
    key_ = key;
    grid_->edit(index);
    key_ = 32;
    if (!editor())
        return false;
    editor_->setProperty("tag", QString::number(index.column()));
    // Keys up to 32 open on the value. The view selects the whole text of a line edit as it opens
    // it: a Plain column opened on its value keeps that selection, so typing replaces the text,
    // while the other cases below drop it.
    const bool typedOn = key > 32 && column->kind == CellEditorKind::Plain;
    if (QLineEdit* line = lineEditOf(editor_); line && (typedOn || column->kind == CellEditorKind::FreeText)) {
        // After a typed character the caret stands right behind it, also when a number box shows it
        // with its decimal places ("5" as "5.00"): the next digit makes 55, not a third decimal.
        line->deselect();
        // With "5.00" after a typed 5 the caret goes to min(1, 4) = 1; if the box turned the
        // character down and is empty, it goes to min(1, 0) = 0.
        line->setCursorPosition(typedOn ? std::min<int>(1, int(line->text().size())) : int(line->text().size()));
    } else if (auto* note = qobject_cast<QPlainTextEdit*>(editor_.data())) {
        note->moveCursor(QTextCursor::End);
    }
    return true;
}

// Called by the view from within edit(). The column's kept widget wins over create, create over
// note, and note over the default for the kind; a null result leaves the cell closed.
QWidget* GridCellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const GridColumnEditor* column = columnOf(index);
    if (!column || editor())
        return nullptr;
    QWidget* editor = column->widget   ? column->widget
                      : column->create ? column->create(parent)
                      : column->note   ? new QPlainTextEdit(parent)
                                       : defaultEditor(*column, parent);
    if (!editor)
        return nullptr;
    // Without a filled background the cell's own text could show through the editor.
    editor->setAutoFillBackground(true);
    editor_ = editor;
    // Kept as a persistent index, so it follows the cell when rows are inserted or removed during
    // the edit.
    editing_ = index;
    return editor;
}

// Loads the display text, not the edit role. With the key d, a FreeText cell holding " abc " opens
// as "abcd", and a Plain cell opens as "d" alone; List and Date pay no heed to the key.
void GridCellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const GridColumnEditor* column = columnOf(index);
    if (!column)
        return;
    const int key = key_;
    key_ = 32;   // a later reload (the cell changed under the editor) opens on the value
    const QVariant cell = index.data(Qt::DisplayRole);
    const QString text = cell.toString();
    const bool typed = key > 32;
    QVariant value;
    switch (column->kind) {
    case CellEditorKind::Plain:
        value = typed ? QString(QChar(key)) : text;
        break;
    case CellEditorKind::FreeText:
        value = typed ? text.trimmed() + QChar(key) : text.trimmed();
        break;
    case CellEditorKind::List:
        value = text;
        break;
    case CellEditorKind::Date: {
        const QDateTime now = serverDate();
        value = text.trimmed().isEmpty() ? now : toDateValue(cell, now);
        break;
    }
    }
    writeEditorValue(editor, value);
}

// QDateEdit has to be asked before its base class QDateTimeEdit, or a plain date would come back
// with a time attached. The result is invalid for a widget without a user property, which endEdit
// turns into an empty string.
QVariant GridCellEditor::editorValue(QWidget* editor) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* note = qobject_cast<QPlainTextEdit*>(editor))
        return note->toPlainText();
    if (auto* box = qobject_cast<QComboBox*>(editor))
        return box->currentText();
    if (auto* date = qobject_cast<QDateEdit*>(editor))
        return date->date();
    if (auto* dateTime = qobject_cast<QDateTimeEdit*>(editor))
        return dateTime->dateTime();
    const QMetaProperty user = editor->metaObject()->userProperty();
    return user.isValid() ? user.read(editor) : QVariant();
}

void GridCellEditor::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Reached through endEdit, which has checked the value; the view may also commit on its own
    // (when the current cell moves under an open editor): the check runs here then.
    QVariant value = pending_;
    // A valid pending_ means that endEdit has already run the check, so it is not run twice. A
    // refusal here returns before setData and leaves the model as it was.
    if (!pending_.isValid()) {
        value = editorValue(editor);
        const GridColumnEditor* column = columnOf(index);
        if (column && column->check && !column->check(index, value))
            return;
    }
    // The model's answer decides in endEdit whether cellEdited is emitted.
    written_ = model->setData(index, value, Qt::EditRole);
}

// Looks through all columns by widget instead of trusting the index, since columns may share one
// kept editor. Deleting such a widget would leave the declarations with a dangling pointer at the
// next edit.
void GridCellEditor::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    for (const GridColumnEditor& column : columns_)
        if (column.widget == editor)
            return;
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Only the height grows, and the top stays at the cell's top: a note in a row 24 pixels high
// becomes 100 high and covers the rows below it.
void GridCellEditor::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QRect rect = option.rect;
    const GridColumnEditor* column = columnOf(index);
    if (column && column->kind == CellEditorKind::List)
        rect.setHeight(std::max(rect.height(), editor->sizeHint().height()));
    if (column && column->note)
        rect.setHeight(std::max(rect.height(), 100));
    editor->setGeometry(rect);
}

bool GridCellEditor::commit()
{
    QWidget* open = editor();
    return open && endEdit(open, NoHint, false);
}

// The one way by which a checked value gets written. With refusedKeepsOpen a refused editor stays
// and gets the focus back; without it the edit is dropped. False means refused, closed by the
// check, or not taken by the model, so a caller that must tell these apart looks at editor_, as
// the Tab handling does.
bool GridCellEditor::endEdit(QWidget* editor, EndEditHint hint, bool refusedKeepsOpen)
{
    // A copy, because close() clears editing_ while the cell is still needed.
    const QPersistentModelIndex index = editing_;
    QVariant value = editorValue(editor);
    const GridColumnEditor* column = columnOf(index);
    if (column && column->check) {
        // The check may show a message box, which takes the focus from the editor; while checking_
        // is set, eventFilter does not take that for leaving the cell.
        checking_ = true;
        const bool accepted = answerShowingErrors([&] { return column->check(index, value); });
        checking_ = false;
        if (!editor_ || editor_ != editor)
            return false;   // the check closed the edit itself
        if (!accepted) {
            if (refusedKeepsOpen)
                editor->setFocus();
            else
                close(editor, RevertModelCache);
            return false;
        }
    }
    // Plain numbers are taken before the write, as a model reset makes even a persistent index
    // invalid.
    const int row = index.row();
    const int columnNo = index.column();
    const bool hadFocus = editor->hasFocus();
    // An invalid pending_ stands for "not checked yet" in setModelData, so an invalid value is
    // passed on as a null string, which is a valid QVariant.
    pending_ = value.isValid() ? value : QVariant(QString());
    written_ = false;
    // A model that resets itself while it takes the value hides the editor: the loss of focus that
    // follows is no second end of the edit.
    checking_ = true;
    // The view answers this signal at once by calling setModelData, so written_ holds the outcome
    // on the next lines. It was cleared before, so that a commit the view ignores counts as not
    // written.
    Q_EMIT commitData(editor);
    checking_ = false;
    pending_ = QVariant();
    const bool written = written_;
    close(editor, hint);
    QAbstractItemModel* model = grid_ ? grid_->model() : nullptr;
    // The cell is looked up afresh, and only if it still exists: the write may have removed rows
    // or columns.
    if (model && row >= 0 && row < model->rowCount() && columnNo < model->columnCount()) {
        const QModelIndex cell = model->index(row, columnNo);
        // The current cell is restored only where none is left, as after a reset. If the user has
        // already moved to another cell, that one stays current.
        if (grid_->currentIndex() != cell && !grid_->currentIndex().isValid())
            grid_->setCurrentIndex(cell);
        // The grid takes the focus only if the editor still had it. When the edit ended because
        // the user went to another field, the focus is left there.
        if (hadFocus && !grid_->hasFocus())
            grid_->setFocus();
        if (written)
            Q_EMIT cellEdited(cell);
    }
    return written;
}

// True swallows the key; false lets the grid act on it as usual. The keypad modifier is let
// through with F2, any other modifier is not.
bool GridCellEditor::gridKey(QKeyEvent* event)
{
    if (editor() || !grid_ || !isEditable(grid_->currentIndex().column()))
        return false;
    if (event->key() == Qt::Key_F2 && !(event->modifiers() & ~Qt::KeypadModifier))
        return open(32);
    const int typed = typedCharacter(event);
    return typed >= 0 && open(typed);
}

// Serves two sources, the grid and the open editor. Events of any other object, such as an editor
// already given up, go to the base class.
bool GridCellEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == gridObject_) {
        if (event->type() == QEvent::KeyPress)
            return gridKey(static_cast<QKeyEvent*>(event));
        return false;
    }
    auto* editor = qobject_cast<QWidget*>(watched);
    if (!editor || editor != editor_)
        return QStyledItemDelegate::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // Read before endEdit, which clears editing_ when it closes the editor.
            const int row = editing_.row();
            const int from = editing_.column();
            // endEdit is also false when the model does not take the value, but then the editor is
            // closed and Tab still moves on. Only a refusal leaves editor_ unchanged.
            if (!endEdit(editor, NoHint, true) && editor_ == editor)
                return true;   // refused: the editor stays open
            // On to the next (or previous) editable column of the row, then of the next rows.
            if (QAbstractItemModel* model = grid_->model()) {
                const int columns = model->columnCount();
                const int rows = model->rowCount();
                int r = row;
                int c = from;
                // The count bounds the walk when no other column can be edited. With three
                // columns, 0 and 2 editable, Tab from row 0, column 2 steps to 3, wraps to column
                // 0 of row 1 and opens there; Shift+Tab from row 0, column 0 reaches row -1 and
                // stops.
                for (int steps = 0; steps < rows * columns; ++steps) {
                    c += forward ? 1 : -1;
                    if (c >= columns) {
                        c = 0;
                        ++r;
                    } else if (c < 0) {
                        c = columns - 1;
                        --r;
                    }
                    if (r < 0 || r >= rows)
                        break;
                    if (isEditable(c) && !grid_->isColumnHidden(c)) {
                        grid_->setCurrentIndex(model->index(r, c));
                        // The walk ends here even if mayOpen or the cell's flags keep the editor
                        // shut; the cell is then current without an editor.
                        open(32);
                        break;
                    }
                }
            }
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (qobject_cast<QPlainTextEdit*>(editor))
                return false;   // a new line of the note
            endEdit(editor, SubmitModelCache, true);
            return true;
        case Qt::Key_Escape: {
            // The edit is closed before the key is passed on, so the grid and its form meet Escape
            // with no editor open.
            close(editor, RevertModelCache);
            if (escapeGoesOn_ && grid_) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, key->modifiers());
                QCoreApplication::sendEvent(grid_, &escape);
            }
            return true;
        }
        default:
            return false;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus (or the form's window going away, its members already
        // gone) is no end of the edit: the editor stays as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (checking_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !grid_ ||
            !grid_->window()->isVisible())
            return false;
        // The focus moved inside the editor (a composite editor), or to its popup.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor)
                return false;
        // An open list or calendar popup belongs to the edit, so the focus going to it does not
        // end it.
        if (QApplication::activePopupWidget())
            return false;
        // After this the event goes on to the editor but not to the base class, whose own handling
        // of FocusOut would commit and close a second time.
        endEdit(editor, NoHint, false);
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// A null grid raises the same error as a grid with another delegate, since of() gives nullptr for
// both.
bool editGridCell(QTableView* grid, int key)
{
    GridCellEditor* editor = GridCellEditor::of(grid);
    if (!editor)
        throw Error(err::InvalidProcedureCall, QStringLiteral("The grid has no cell editor"), QStringLiteral("editGridCell"));
    return editor->open(key);
}

void stripeGridRows(QTableView* grid, bool allRows)
{
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model)
        return;
    // An empty model gives -1 and the loop does not run. Without allRows the last row looked at is
    // 399 counted from 0, so at most the 200 rows 0, 2, ... 398 are shaded.
    int last = model->rowCount() - 1;
    if (!allRows)
        last = std::min(last, 399);
    const QBrush shade(QColor(240, 240, 240));
    // Held back so that the grid does not repaint for each cell that is set.
    grid->setUpdatesEnabled(false);
    for (int row = 0; row <= last; row += 2)
        for (int column = 0; column < model->columnCount(); ++column)
            model->setData(model->index(row, column), shade, Qt::BackgroundRole);
    grid->setUpdatesEnabled(true);
}

namespace {

// Swaps the grid's selection colours as its focus comes and goes.
class CurrentCellPainter : public QObject {
public:
    // The grid owns the painter, which therefore needs no other keeper. The first paint sets the
    // colours for the focus as it is now, before any focus event has come.
    CurrentCellPainter(QTableView* grid, const QColor& back, const QColor& text)
        : QObject(grid), grid_(grid), back_(back), text_(text)
    {
        grid->installEventFilter(this);
        paint(grid->hasFocus());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == grid_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            paint(event->type() == QEvent::FocusIn);
        return QObject::eventFilter(watched, event);
    }

private:
    // Without the focus the selection takes the palette's ordinary Base and Text colours, so the
    // cell stays selected but looks like the rest. Both colour groups are set, so that it looks
    // the same whether or not the window is active.
    void paint(bool focused)
    {
        QPalette palette = grid_->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Highlight, focused ? back_ : palette.color(group, QPalette::Base));
            palette.setColor(group, QPalette::HighlightedText, focused ? text_ : palette.color(group, QPalette::Text));
        }
        grid_->setPalette(palette);
        grid_->viewport()->update();
    }

    QTableView* grid_;
    QColor back_;
    QColor text_;
};

}  // namespace

// Call it after the grid has its model: there is no selection model before that, and a later
// setModel brings a new one to which the connection made here does not belong.
void paintCurrentCellWhileFocused(QTableView* grid, const QColor& back, const QColor& text)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    new CurrentCellPainter(grid, back, text);
    // The mark is the selection: it follows the current cell wherever it goes.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [grid](const QModelIndex& current) {
                         if (current.isValid() && !grid->selectionModel()->isSelected(current))
                             grid->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
                     });
}

// Works from the leftmost listed column to the right, whatever order the list has, and lets each
// column only narrow the runs of the one before.
void mergeGridColumns(QTableView* grid, QList<int> columns)
{
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model)
        return;
    grid->clearSpans();
    std::sort(columns.begin(), columns.end());
    const int rows = model->rowCount();
    // joined[r]: row r merges with row r - 1 in the column looked at last.
    std::vector<char> joined(std::max(rows, 1), 1);
    // With A, A, A, B in the first column and x, x, y, y in the second, rows 0 to 2 merge in the
    // first. In the second only rows 0 and 1 do: row 3 equals row 2 there, but it was already
    // parted from it by the first column.
    for (int column : columns) {
        const auto text = [&](int row) { return model->index(row, column).data().toString(); };
        for (int row = 1; row < rows; ++row)
            joined[row] = joined[row] && !text(row).isEmpty() && text(row) == text(row - 1);
        // Each pass takes one run: start is its first row and end the row after its last. A run of
        // one row gets no span.
        for (int start = 0; start < rows;) {
            int end = start + 1;
            while (end < rows && joined[end])
                ++end;
            if (end - start > 1)
                grid->setSpan(start, column, end - start, 1);
            start = end;
        }
    }
}

}  // namespace vitalora
