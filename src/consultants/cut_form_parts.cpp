/*
 * Builds the shared behaviour of two kinds of form: a department list that opens the chosen row,
 * and a grid of cut values that can be filled, blanked and saved. The list keeps an open recordset
 * in the same order as its grid rows, so the type-ahead can turn a record position into a row. A
 * cut grid holds its values as cell texts; each operation commits the open cell editor, reads the
 * rows out, changes or saves them, and writes changed rows back whole. The values last loaded or
 * saved are kept beside the grid and handed to the save with the current ones. Derived forms
 * supply the column mapping, the refusals, and the opening and saving themselves.
 */
#include "consultants/cut_form_parts.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/record_seek.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

// The current cell of a department list: light green.
const QColor kCurrentCellColour(100, 255, 100);

} // namespace

CutDepartmentList::CutDepartmentList(const QString& formName, QWidget* parent) : QWidget(parent)
{
    setObjectName(formName);
    resize(px(12120), px(8670));
    Label2 = place(new QLabel(QStringLiteral("Departments"), this), "Label2", 16, 8, 300, 24);
    MSHFlexGrid1 = place(new QTableWidget(this), "MSHFlexGrid1", 16, 36, px(8400), px(6000));
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = MSHFlexGrid1->palette();
    palette.setColor(QPalette::Highlight, kCurrentCellColour);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    MSHFlexGrid1->setPalette(palette);
    Frame1 = place(new QGroupBox(QStringLiteral("Search By"), this), "Frame1", 16, 450, 240, 50);
    Option1 = place(new QRadioButton(QStringLiteral("Code"), Frame1), "Option1", 10, 20, 100);
    Option2 = place(new QRadioButton(QStringLiteral("Name"), Frame1), "Option2", 120, 20, 100);
    // setChecked does not emit clicked, so nothing is read here and the grid stays empty until
    // loaddata is called.
    Option1->setChecked(true);
    Label1 = place(new QLabel(this), "Label1", 270, 466, 200);
    okbt = button(QStringLiteral("&Ok"), "okbt", this);
    okbt->setGeometry(480, 462, 100, 30);

    connect(Option1, &QRadioButton::clicked, this, [this] {
        sortColumn_ = QStringLiteral("Code");
        runHandler(this, objectName() + QStringLiteral(" Option1"), [this] { loaddata(); });
        MSHFlexGrid1->setFocus();
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        sortColumn_ = QStringLiteral("name");
        runHandler(this, objectName() + QStringLiteral(" Option2"), [this] { loaddata(); });
        MSHFlexGrid1->setFocus();
    });
    // "&Ok" closes the list; a department the user chose in it (a click, the arrow keys or the
    // type-ahead) is opened first, as a double-click would.
    connect(okbt, &QPushButton::clicked, this, [this] {
        // chosen_ tells a row the user picked from the first row, which is current merely because
        // the list was loaded; without it OK would open a department nobody chose.
        if (chosen_)
            openCurrent();
        closeFormWindow(this);
    });
    // A click on the row that is already current changes no cell and so emits no
    // currentCellChanged; this connection counts that click as a choice too.
    connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, [this] { chosen_ = true; });
    connect(MSHFlexGrid1, &QTableWidget::currentCellChanged, this, [this] {
        // The focus test keeps out moves made by code while the user is elsewhere, such as the
        // first row becoming current during a load.
        if (MSHFlexGrid1->hasFocus())
            chosen_ = true;
    });
    connect(MSHFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { openCurrent(); });
    MSHFlexGrid1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

void CutDepartmentList::loaddata()
{
    // clear() drops the header texts as well as the cells, so the labels are set again on each
    // load, after the column count they depend on.
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setColumnCount(2);
    MSHFlexGrid1->setRowCount(0);
    MSHFlexGrid1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name")});
    MSHFlexGrid1->setColumnWidth(0, px(2000));
    MSHFlexGrid1->setColumnWidth(1, px(6000));
    // The sort column is one of the two the options name.
    rs_ = openRecordset(SqlFragment(QStringLiteral("select code,name from dmast  order by ") +
                                    (sortColumn_ == u"name" ? QStringLiteral("name") : QStringLiteral("Code"))));
    showListRows(MSHFlexGrid1, rs_);
    // This must follow showListRows: its setCurrentCell fires currentCellChanged, which sets
    // chosen_ when the grid has the focus.
    chosen_ = false; // the first row is current, not chosen
}

// Below the size set in the constructor the layout is left alone. Above it the grid ends at height
// - 84 (36 + height - 120) and the search frame starts at height - 74, leaving a gap of 10 pixels.
void CutDepartmentList::ResizeForm()
{
    if (height() < px(8670) || width() < px(12120))
        return;
    MSHFlexGrid1->setGeometry(16, 36, width() - 32, height() - 120);
    Frame1->move(16, height() - 74);
    Label1->move(270, height() - 58);
    okbt->move(width() - 120, height() - 62);
}

void CutDepartmentList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeForm();
}

void CutDepartmentList::typeAhead(int character)
{
    listTypeAhead(MSHFlexGrid1, rs_, sortColumn_, search_, character, Label1, false);
    // A match on the row that is already current emits no change signal, so a non-empty search
    // text also counts as a choice. Deleting the text again does not undo a choice already made.
    chosen_ = chosen_ || !search_.isEmpty();
}

// Extends the search text by one character if some record matches, and otherwise leaves text and
// row as they were. The recordset must be in the order of sortColumn and the grid must show its
// records one to one, because the record position found becomes the grid row.
void listTypeAhead(QTableWidget* grid, Recordset& rs, const QString& sortColumn, QString& search, int character,
                   QLabel* label, bool toTop)
{
    // Backspace (8) shortens the text without seeking again, so the current row stays where it is.
    if (character == 8) {
        search.chop(1);
    } else if (character >= 32 && character <= 126 && rs.isOpen() && rs.recordCount() > 0) {
        // The seek uses the trimmed text while search keeps the blank: after "A", a space seeks
        // "A" again and stores "A ", so that a following "B" seeks "A B".
        const QString candidate = (search + QChar(character)).trimmed();
        double position = double(rs.recordCount());
        if (seekRecord(sortColumn, candidate, position, rs, QStringLiteral("ASC"), true)) {
            // The position counts from 1 and grid rows from 0, so record 5 is row 4.
            search += QChar(character);
            // The found row, on its second cell, brought into view.
            grid->setCurrentCell(int(position) - 1, 1);
            grid->scrollToItem(grid->currentItem(),
                               toTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
        }
    }
    if (label)
        label->setText(search);
}

// Returns true when the key was used up: Return and Enter open the row, Backspace and the
// characters 32 to 126 go to the type-ahead. Other keys return false, so the grid still gets its
// arrow keys.
bool listGridKey(QWidget* form, QKeyEvent* key, const std::function<void()>& open,
                 const std::function<void(int character)>& typeAhead)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        open();
        return true;
    }
    const int typed = typedCharacter(key);
    if (typed != 8 && (typed < 32 || typed > 126))
        return false;
    runHandler(form, form->objectName() + QStringLiteral(" type-ahead"), [&] { typeAhead(typed); });
    return true;
}

// The caller sets the column count first, since only columns present in both grid and recordset
// are filled. With records, the recordset ends on its first one and the first cell becomes
// current, which emits the grid's change signal.
void showListRows(QTableWidget* grid, Recordset& rs)
{
    grid->setRowCount(int(rs.recordCount()));
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row)
        for (int c = 0; c < grid->columnCount() && c < rs.fieldCount(); ++c) {
            auto* cell = new QTableWidgetItem(nullToText(rs.value(c)));
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            grid->setItem(row, c, cell);
        }
    if (row > 0) {
        rs.moveFirst();
        grid->setCurrentCell(0, 0);
    }
}

// Does nothing without a current row or with a blank code. The code is trimmed for that test only;
// openDepartment gets the text as the cell holds it.
void CutDepartmentList::openCurrent()
{
    const int row = MSHFlexGrid1->currentRow();
    if (row < 0)
        return;
    const QString code = cellText(MSHFlexGrid1, row, 0);
    if (code.trimmed().isEmpty())
        return;
    runHandler(this, objectName() + QStringLiteral(" open"), [&] { openDepartment(code); });
}

// The filter sees the key before the table does, so a key handled here never reaches the table's
// own keyboard search.
bool CutDepartmentList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSHFlexGrid1 && event->type() == QEvent::KeyPress &&
        listGridKey(
            this, static_cast<QKeyEvent*>(event), [this] { openCurrent(); }, [this](int typed) { typeAhead(typed); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- cut grids -------------------------------------------------------------------------------

CutGridForm::FillBar CutGridForm::buildFillBar(int y, const char* valueName, const QString& fillCaption,
                                               const char* fillName, const QStringList& choices)
{
    FillBar bar;
    bar.hint = place(new QLabel(QStringLiteral("F4: To Blank current Cuts"), this), "Label3", 16, y, 170);
    bar.choice = place(new QComboBox(this), "cboPerc", 190, y, 120);
    bar.choice->addItems(choices);
    bar.value = place(new ZevNum(this), valueName, 320, y, 80);
    bar.value->setDecimals(2);
    bar.value->setAlignment(Qt::AlignRight);
    bar.fill = button(fillCaption, fillName, this);
    bar.fill->setGeometry(410, y - 4, 100, 30);
    return bar;
}

// Must run before the other cut operations, which use grid, choice and value without a null check;
// progress alone may be null. firstCell is the grid column of the first cut, so cut n of a row
// stands in column firstCell + n.
void CutGridForm::setCutParts(QTableWidget* grid, QComboBox* choice, ZevNum* value, QLabel* progress, int firstCell,
                              int cellCount, bool f6BlanksCell)
{
    grid_ = grid;
    choice_ = choice;
    value_ = value;
    progress_ = progress;
    firstCell_ = firstCell;
    cellCount_ = cellCount;
    f6BlanksCell_ = f6BlanksCell;
}

// Null when no editor is open or the open one is not a ZevNum.
ZevNum* CutGridForm::cellEditor() const
{
    return editing_ ? qobject_cast<ZevNum*>(editing_->editor()) : nullptr;
}

// Writes the text still being typed into its cell. Code that reads the rows calls this first, as
// rows() sees only the grid's items.
void CutGridForm::GRIDFOCUS()
{
    if (editing_)
        editing_->commit();
}

void CutGridForm::EditGrid(int key)
{
    editGridCell(grid_, key);
}

QList<CutRow> CutGridForm::rows() const
{
    return cutRowsOf(grid_, firstCell_, cellCount_);
}

// The current cell is noted before the rows are replaced and restored afterwards. If its row no
// longer exists, the first cut of the first row becomes current; an empty grid gets no current
// cell.
void CutGridForm::setRows(const QList<CutRow>& rows)
{
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    showCutRows(grid_, rows, firstCell_);
    if (row >= 0 && row < grid_->rowCount())
        grid_->setCurrentCell(row, column);
    else if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, firstCell_);
}

// Rows read from storage come in through here rather than setRows, because only this also records
// them as the state the next save starts from.
void CutGridForm::showLoadedRows(const QList<CutRow>& rows)
{
    setRows(rows);
    asLoaded_ = cutValues(rows);
}

// A grid column, not an index into a row's cells; callers subtract firstCell_. With firstCell_ 2,
// column 4 is cells[2]. No choice gives -1, which their test against firstCell_ turns away.
int CutGridForm::chosenColumn() const
{
    return choice_->currentIndex() < 0 ? -1 : choiceColumn(choice_->currentIndex());
}

void CutGridForm::fill()
{
    GRIDFOCUS();
    const QString value = value_->text();
    if (const QString refusal = fillRefusal(value); !refusal.isEmpty()) {
        msgBox(refusal);
        setFocusIfVisible(value_);
        return;
    }
    if (chosenColumn() < firstCell_)
        return;
    QList<CutRow> all = rows();
    fillZeroCells(all, chosenColumn() - firstCell_, value);
    setRows(all);
}

void CutGridForm::blankSelected()
{
    GRIDFOCUS();
    if (chosenColumn() < firstCell_)
        return;
    QList<CutRow> all = rows();
    blankCells(all, chosenColumn() - firstCell_);
    setRows(all);
}

QString CutGridForm::failureText(const Error& e) const
{
    if (const QString full = diskFullLine(e); !full.isEmpty())
        return full;
    return QStringLiteral("Error in saving Data");
}

// A refusal stops the save before anything is written. asLoaded_ moves on to the saved values only
// after saveRows has returned normally, so a retry after a failure is still given the earlier
// state.
void CutGridForm::save()
{
    GRIDFOCUS();
    const QList<CutRow> all = rows();
    if (const QString refusal = saveRefusal(all); !refusal.isEmpty()) {
        msgBox(refusal);
        return;
    }
    bool saved = false;
    runGuarded(
        [&] {
            saveRows(asLoaded_, all, [this](int place, int count) {
                if (!progress_)
                    return;
                progress_->setText(QStringLiteral("Saving %1/%2").arg(place).arg(count));
                // The save runs inside this handler, with no return to the event loop between
                // rows; repaint draws the label at once, where update would wait until the end.
                progress_->repaint();
            });
            saved = true;
        },
        [&](const Error& e) {
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral("inside save Data"), false);
            // A GridRowClash carries its own text for the user; other errors get the form's
            // failureText.
            msgBox(dynamic_cast<const GridRowClash*>(&e) ? e.description() : failureText(e), MsgButtons::Ok,
                   MsgIcon::Critical);
        });
    if (progress_)
        progress_->clear();
    if (!saved)
        return;
    asLoaded_ = cutValues(all);
    // Said once the rows are committed; the grid stays as it is and the form open.
    msgBox(QStringLiteral("Data saved successfully."), MsgButtons::Ok, MsgIcon::Information);
}

void CutGridForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeFormWindow(this);
        return;
    case Qt::Key_F4:
        // The current cell only decides whether F4 acts; the column blanked is the one selected in
        // the choice box. F6, where enabled, empties just the current cell.
        if (grid_->currentColumn() >= firstCell_)
            blankSelected();
        return;
    case Qt::Key_F6:
        if (f6BlanksCell_ && grid_->currentColumn() >= firstCell_ && grid_->currentRow() >= 0)
            setCellText(grid_, grid_->currentRow(), grid_->currentColumn(), QString());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Only columns firstCell to firstCell + cellCount - 1 get an editor. The create function copies
// the name and alignment because it runs later, when a cell is opened, after these arguments are
// gone.
GridCellEditor* makeCutGrid(QTableWidget* grid, const QString& editorName, int firstCell, int cellCount,
                            bool rightAligned)
{
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    auto* editing = new GridCellEditor(grid);
    GridColumnEditor cut;
    cut.kind = CellEditorKind::Plain;
    cut.create = [editorName, rightAligned](QWidget* parent) {
        auto* box = new ZevNum(parent);
        box->setObjectName(editorName);
        box->setDecimals(2);
        box->setAllowNegative(true);
        if (rightAligned)
            box->setAlignment(Qt::AlignRight);
        return box;
    };
    for (int c = firstCell; c < firstCell + cellCount; ++c)
        editing->setColumn(c, cut);
    return editing;
}

QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// A cell that was never filled has no item, so one is created; the grid takes ownership of it.
void setCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(text);
        return;
    }
    grid->setItem(row, column, new QTableWidgetItem(text));
}

// Columns 0 and 1 hold code and name and are read-only, so firstCell has to be 2 or more or the
// cuts would overwrite them. setItem deletes the item it replaces, so item pointers held from
// before are no longer valid.
void showCutRows(QTableWidget* grid, const QList<CutRow>& rows, int firstCell)
{
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? rows[r].code : rows[r].name);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, c, item);
        }
        for (int c = 0; c < rows[r].cells.size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r].cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, firstCell + c, item);
        }
    }
}

// The reverse of showCutRows, and needs the same firstCell. Each row gets exactly cellCount cells,
// with an empty text where the grid has no item.
QList<CutRow> cutRowsOf(const QTableWidget* grid, int firstCell, int cellCount)
{
    QList<CutRow> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        CutRow row{cellText(grid, r, 0), cellText(grid, r, 1), {}};
        for (int c = 0; c < cellCount; ++c)
            row.cells.append(cellText(grid, r, firstCell + c));
        rows.append(row);
    }
    return rows;
}

} // namespace vitalora
