/*
 * Loads one department's service rates into a grid, lets the user edit them in place, then saves
 * or prints them. The constructor builds the widgets and loadblank puts them in the empty state;
 * show_ loads grid_, fills fg1 from it and locks both code boxes until reload clears the form.
 * During editing the cells of fg1 hold the current text while grid_ holds the loaded values, so
 * gridData merges the two for saving and printing. Savedata keeps the merged copy as the new
 * grid_, and printing goes through Savedata first. grid_.panelMode() decides whether the panel
 * columns can be edited.
 */
#include "panels/rate_list_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "panels/panel_pickers.h"
#include "printing/print_frame.h"
#include "ui/form_memory.h"
#include "ui/form_widgets.h"
#include "ui/frozen_columns.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTableWidget>

namespace vitalora {

namespace {

// AddinCombo adds this entry after the column captions and cmdfind_Click compares the chosen text
// with it, so both have to use this one constant.
const QString kWholeGrid = QStringLiteral("WHOLE GRID");

// The new item has no owner until setItem hands it to the table, so a caller must place it at
// once.
QTableWidgetItem* rateListItem(const QString& text, bool right)
{
    auto* item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

frmmanageservice::frmmanageservice(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmmanageservice"));
    setWindowTitle(QStringLiteral("Service Rate List"));
    resize(900, 620);

    caption("Department", this, 10, 10, 80);
    tdept = edit(this, "tdept", 90, 10, 90);
    lblDname = place(new QLabel(this), "lblDname", 190, 10, 220);
    caption("Panel", this, 420, 10, 50);
    tpanel = edit(this, "tpanel", 470, 10, 90);
    panelname = place(new QLabel(this), "panelname", 570, 10, 200);
    cmdshow = button(QStringLiteral("&Show"), "cmdshow", this);
    cmdshow->setGeometry(10, 40, 80, 26);
    cmdreload = button(QStringLiteral("Cancel"), "cmdreload", this);
    cmdreload->setGeometry(95, 40, 80, 26);
    cmdsave = button(QStringLiteral("Save"), "cmdsave", this);
    cmdsave->setGeometry(180, 40, 80, 26);
    cmdsearch = button(QStringLiteral("Search"), "cmdsearch", this);
    cmdsearch->setGeometry(265, 40, 80, 26);
    // Two columns of two hints: i % 2 picks the column and i / 2 the line, so the last one (i = 3)
    // lands at x = 360 + 240 = 600 and y = 36 + 18 = 54.
    const char* hints[] = {"F2: To Save.", "F4: For Making Charges FREE ", "F5: To Set Width for Report.",
                           "F7: For making Charges Blank."};
    for (int i = 0; i < 4; ++i)
        caption(hints[i], this, 360 + (i % 2) * 240, 36 + (i / 2) * 18, 235)->setFixedHeight(18);

    fg1 = named(new QTableWidget(this), "fg1");
    fg1->setGeometry(10, 74, 880, 380);
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Edits made through this editor come back as cellEdited, which afterEdit uses to move the
    // current cell on. Text set directly on an item, as F4 and F7 do, does not take this way.
    editing_ = new GridCellEditor(fg1);
    connect(editing_, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) { afterEdit(index); });
    // Code, name and rate stay in place when the grid scrolls sideways.
    new FrozenColumns(fg1, colPanelCode);

    framesearch = named(new QGroupBox(QStringLiteral(" Search "), this), "framesearch");
    framesearch->setGeometry(200, 160, 420, 130);
    caption("Search in ", framesearch, 10, 24, 80);
    cmbsearchin = place(new QComboBox(framesearch), "cmbsearchin", 95, 24, 200);
    caption("Search for", framesearch, 10, 56, 80);
    txtsearchfor = edit(framesearch, "txtsearchfor", 95, 56, 200);
    cmdfind = button(QStringLiteral("Find"), "cmdfind", framesearch);
    cmdfind->setGeometry(95, 90, 90, 26);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", framesearch);
    cmdCancel->setGeometry(195, 90, 90, 26);
    framesearch->hide();

    framewidthset = named(new QGroupBox(QStringLiteral("Adjust Widths"), this), "framewidthset");
    framewidthset->setGeometry(10, 460, 600, 60);
    // The three arrays run in parallel, so a new width box needs its entry at the same position in
    // each. The addresses of the members are stored because the loop assigns the pointers
    // themselves; i = 2 creates kvrate at x = 8 + 196 = 204.
    QLineEdit** boxes[] = {&kvlcode, &kvlname, &kvrate, &kvpanel, &kvpanelrate, &kvroomrate};
    const char* names[] = {"kvlcode", "kvlname", "kvrate", "kvpanel", "kvpanelrate", "kvroomrate"};
    const char* captions[] = {"Code", "Name", "Rate", "Panel Code", "Panel Rate", "Room Rate"};
    for (int i = 0; i < 6; ++i) {
        caption(captions[i], framewidthset, 8 + i * 98, 14, 90);
        *boxes[i] = edit(framewidthset, names[i], 8 + i * 98, 32, 60);
    }
    framewidthset->hide();

    Frame3 = named(new QFrame(this), "Frame3");
    Frame3->setGeometry(10, 530, 880, 80);
    PrintFrame1 = named(new ZevPrintFrame(Frame3), "PrintFrame1");
    PrintFrame1->setGeometry(490, 4, 377, 73);
    PrintFrame1->reportForm = this;
    // The print frame calls back into the form here, so a print request reaches printrateList and
    // with it the save that comes before printing.
    PrintFrame1->printreport = [this](const QList<qint16>& kinds) { printreport(kinds); };
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setGeometry(10, 612, 880, 6);
    ProgressBar1->hide();

    connect(cmdshow, &QPushButton::clicked, this, [this] { show_(); });
    connect(cmdreload, &QPushButton::clicked, this, [this] { reload(); });
    connect(cmdsave, &QPushButton::clicked, this, [this] { Savedata(true); });
    connect(cmdsearch, &QPushButton::clicked, this, [this] {
        framesearch->show();
        // The search frame lies within the area of the grid, so it is raised to stay above it.
        framesearch->raise();
        setFocusIfVisible(txtsearchfor);
    });
    connect(cmdfind, &QPushButton::clicked, this, [this] { cmdfind_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { framesearch->hide(); });
    // eventFilter needs these three: the code boxes for the loss of focus that starts a check, the
    // grid for the keys it would otherwise handle itself.
    tdept->installEventFilter(this);
    tpanel->installEventFilter(this);
    fg1->installEventFilter(this);
    installFormKeys(this);

    loadTagMemo(this);
    // Comes last because it writes to nearly all the widgets made above; called earlier it would
    // use pointers not yet set.
    loadblank();
}

void frmmanageservice::ResizeForm()
{
    // Above the designed size the grid takes the width less 500 twips and half the height; the
    // frame and the progress bar follow it. Smaller sizes keep the designed layout.
    if (height() <= px(8570) || width() <= px(12020))
        return;
    // Each step reads the geometry set by the one before: Frame3 follows the new grid, then
    // PrintFrame1 and the progress bar follow the new Frame3. QRect::bottom() is top + height - 1,
    // hence the + 1: a grid at y = 74 with height 400 has bottom 473, and the gap to Frame3 starts
    // at 474.
    fg1->setGeometry(fg1->x(), fg1->y(), width() - px(500), height() / 2);
    Frame3->setGeometry(fg1->x(), fg1->geometry().bottom() + 1 + px(20), fg1->width(), Frame3->height());
    PrintFrame1->move(Frame3->width() - PrintFrame1->width() - px(250), PrintFrame1->y());
    ProgressBar1->setGeometry(fg1->x(), Frame3->geometry().bottom() + 1 + px(20), Frame3->width(),
                              ProgressBar1->height());
}

void frmmanageservice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeForm();
}

frmmanageservice::~frmmanageservice()
{
    // Runs in the destructor body because the child widgets still exist here; QWidget's own
    // destructor deletes them afterwards.
    saveTagMemo(this);
}

QWidget* frmmanageservice::txt() const
{
    return editing_->editor();
}

void frmmanageservice::loadblank()
{
    // Save and Show are enabled in turn: Show while a department is being chosen, Save once a grid
    // is loaded. show_ makes the opposite switch.
    cmdsave->setEnabled(false);
    cmdshow->setEnabled(true);
    tdept->setEnabled(true);
    tpanel->setEnabled(true);
    tdept->clear();
    tpanel->clear();
    lblDname->clear();
    panelname->clear();
    // Removes the header items along with the cells. The two rows and five fixed columns that
    // remain are not seen, as the grid is hidden until show_ has filled it.
    fg1->clear();
    fg1->setRowCount(2);
    fg1->setColumnCount(colRoomType);
    fg1->hide();
    Frame3->hide();
    // Dropped together with the cells, so that gridData and the panelMode() tests do not go on
    // using the previous department's list.
    grid_ = RateListGrid();
    // Widths typed by the user last only until the form is cleared; then each box is back at 10.
    for (QLineEdit* box : {kvlcode, kvlname, kvrate, kvpanel, kvpanelrate, kvroomrate})
        box->setText(QStringLiteral("10"));
}

void frmmanageservice::checkDepartment()
{
    runHandler(this, QStringLiteral("frmmanageservice tdept"),
               [this] { checkCodeBox(tdept, lblDname, QStringLiteral("DMAST"), chooseDepartment); });
}

void frmmanageservice::checkPanel()
{
    runHandler(this, QStringLiteral("frmmanageservice tpanel"), [this] {
        checkCodeBox(tpanel, panelname, QStringLiteral("PANEL"), [](const QString& code) { return choosePanel(code); });
    });
}

void frmmanageservice::show_()
{
    if (tdept->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("frmmanageservice cmdshow"), [this] {
        // The order matters: AddinCombo reads the headers that loaddata creates, and the buttons
        // and boxes are switched only afterwards. If loading throws, the lines below do not run
        // and the user can still correct the codes and press Show again.
        loaddata(tpanel->text(), 100);
        AddinCombo();
        fg1->show();
        Frame3->show();
        cmdsave->setEnabled(true);
        cmdshow->setEnabled(false);
        tdept->setEnabled(false);
        tpanel->setEnabled(false);
        fg1->setFocus();
    });
}

void frmmanageservice::reload()
{
    // An edit still open is committed while its cell exists, before loadblank clears the grid
    // under it.
    editing_->commit();
    loadblank();
    setFocusIfVisible(tdept);
}

void frmmanageservice::loaddata(const QString& panel, double percentage)
{
    // Held in a variable so that it lives to the end of the function and covers the filling of the
    // grid as well as the query.
    auto wait = dialogs().showWait(QStringLiteral("Loading rates"), QString());
    grid_ = loadRateList(tdept->text(), panel, percentage);
    fillGrid();
}

// Rebuilds cells, headers and editors from grid_, so it must run after each change of the loaded
// list. Room types follow the five fixed columns: with three of them the grid has 8 columns and
// the rates stand in columns 5 to 7.
void frmmanageservice::fillGrid()
{
    const bool panelMode = grid_.panelMode();
    fg1->clear();
    fg1->setColumnCount(colRoomType + int(grid_.roomTypes.size()));
    fg1->setRowCount(int(grid_.rows.size()));
    const QStringList captions{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Rate"),
                               QStringLiteral("Panel Code"), QStringLiteral("Panel Rate")};
    for (int c = 0; c < fg1->columnCount(); ++c) {
        const bool roomType = c >= colRoomType;
        auto* head = new QTableWidgetItem(roomType ? grid_.roomTypeNames[c - colRoomType] : captions[c]);
        // The header shows the room type's name but carries its code, trimmed and in upper case,
        // as data; getcolno accepts either. Fixed columns carry their caption as the key.
        head->setData(Qt::UserRole, roomType ? grid_.roomTypes[c - colRoomType].trimmed().toUpper() : captions[c]);
        if (roomType || c == colRate)
            head->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fg1->setHorizontalHeaderItem(c, head);
    }
    for (int r = 0; r < grid_.rows.size(); ++r) {
        const RateListRow& row = grid_.rows[r];
        fg1->setItem(r, colCode, rateListItem(row.code, false));
        fg1->setItem(r, colName, rateListItem(row.name, false));
        fg1->setItem(r, colRate, rateListItem(QString::number(row.serviceRate, 'f', 2), true));
        fg1->setItem(r, colPanelCode, rateListItem(row.panelCode, false));
        fg1->setItem(r, colPanelRate, rateListItem(row.panelRate, true));
        for (int c = 0; c < row.roomRates.size(); ++c)
            fg1->setItem(r, colRoomType + c, rateListItem(row.roomRates[c], true));
    }
    fg1->setColumnWidth(colName, px(2000));
    // cmdfind_Click skips a column that is hidden or has no width, so the panel rate is not
    // searched in a room-type grid.
    fg1->setColumnWidth(colPanelRate, panelMode ? px(1000) : 0);
    fg1->setColumnHidden(colPanelRate, !panelMode);
    for (int c = colRoomType; c < fg1->columnCount(); ++c)
        fg1->setColumnWidth(c, px(1200));

    // Editors are set from the panel code column onward; code, name and service rate get none
    // here. The columns are set again at each load because the number of room types can change.
    GridColumnEditor code;
    code.kind = CellEditorKind::FreeText;
    code.create = [](QWidget* parent) { return named(new QLineEdit(parent), "txt"); };
    // A room-type mode grid has no panel code or panel rate to keep.
    code.mayOpen = [this](const QModelIndex&) { return grid_.panelMode(); };
    editing_->setColumn(colPanelCode, code);
    GridColumnEditor rate = rateCellEditor(RateCellStyle());
    for (int c = colRoomType; c < fg1->columnCount(); ++c)
        editing_->setColumn(c, rate);
    // Added only after the loop has registered the room-type columns, which are thus passed an
    // editor without this condition. The test reads grid_ when a cell is about to open, so it
    // follows whichever list is loaded then.
    rate.mayOpen = [this](const QModelIndex&) { return grid_.panelMode(); };
    editing_->setColumn(colPanelRate, rate);
    // With no rows there is no cell to make current.
    if (fg1->rowCount() > 0)
        fg1->setCurrentCell(0, colRate);
}

// Starts from a copy of grid_, so code, name and service rate stay as loaded, and overlays the
// panel code, panel rate and room rates with the cell texts. grid_ itself is not changed. An edit
// still open is not included unless it was committed first, as Savedata does.
RateListGrid frmmanageservice::gridData() const
{
    RateListGrid grid = grid_;
    for (int r = 0; r < grid.rows.size() && r < fg1->rowCount(); ++r) {
        RateListRow& row = grid.rows[r];
        // A cell without an item reads as empty text.
        auto text = [&](int c) { return fg1->item(r, c) ? fg1->item(r, c)->text() : QString(); };
        row.panelCode = text(colPanelCode);
        row.panelRate = text(colPanelRate);
        for (int c = 0; c < row.roomRates.size(); ++c)
            row.roomRates[c] = text(colRoomType + c);
    }
    return grid;
}

// Moves to the next cell to fill in, left to right and then down. With two room types (7 columns)
// a room-type grid goes from column 5 to 6 and then to column 5 of the next row; a panel grid goes
// 3, 4, 5, 6 and then to column 3 of the next row.
void frmmanageservice::afterEdit(const QModelIndex& index)
{
    int row = index.row();
    int column = index.column() + 1;
    // The panel rate is hidden in a room-type grid, so it is stepped over.
    if (!grid_.panelMode() && column == colPanelRate)
        column = colRoomType;
    if (column >= fg1->columnCount()) {
        // After the last cell of the last row the current cell stays where it is.
        if (row + 1 >= fg1->rowCount())
            return;
        ++row;
        column = grid_.panelMode() ? colPanelCode : colRoomType;
    }
    fg1->setCurrentCell(row, column);
    fg1->setFocus();
}

bool frmmanageservice::Savedata(bool ask)
{
    // Must come before gridData, which reads the cells: a rate still being typed would otherwise
    // be left out of the save.
    editing_->commit();
    if (ask && msgBox(QStringLiteral("Are you Sure You Want to save the Room Type wise Rates"), MsgButtons::YesNo,
                      MsgIcon::Question) != MsgResult::Yes)
        return false;
    // Set only once saveRateList has returned. An exception leaves it false, and the caller learns
    // that nothing may be printed.
    bool saved = false;
    runHandler(this, QStringLiteral("frmmanageservice Savedata"), [&] {
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        RateListGrid grid = gridData();
        // A save refused for another desk's change takes that desk's values as loaded: kept for the
        // next save.
        const auto keep = qScopeGuard([&] { grid_ = grid; });
        saveRateList(grid, [this](int percent) { ProgressBar1->setValue(percent); });
        saved = true;
    });
    // Stands outside the handler so that the bar disappears after a failed save as well.
    ProgressBar1->hide();
    if (!saved)
        return false;
    if (ask)
        msgBox(QStringLiteral("Data Saved Successfully"));
    // F2 tests this button too, so both stay off until show_ enables it again. Printing calls
    // Savedata directly and does not look at the button.
    cmdsave->setEnabled(false);
    return true;
}

RateListWidths frmmanageservice::widths() const
{
    // The conversion to int drops a fraction: 12.7 gives 12.
    auto width = [](const QLineEdit* box) { return int(toNumber(box->text())); };
    RateListWidths w;
    w.code = width(kvlcode);
    w.name = width(kvlname);
    w.rate = width(kvrate);
    w.panelCode = width(kvpanel);
    w.panelRate = width(kvpanelrate);
    w.roomRate = width(kvroomrate);
    return w;
}

void frmmanageservice::printreport(const QList<qint16>& kinds)
{
    // Only the first kind is used. QList::value gives 0 for an empty list instead of failing.
    printrateList(kinds.value(0));
}

void frmmanageservice::printrateList(int kind)
{
    // A list that could not be saved is not printed: the print would show rates not stored.
    if (!Savedata(false))
        return;
    runHandler(this, QStringLiteral("frmmanageservice printrateList"), [&] {
        // The rows are taken from the cells again after the save. A blank panel box gives an empty
        // panel name, whatever the label still shows.
        RateListReport report = rateListReport(gridData(), widths(), lblDname->text(),
                                               tpanel->text().trimmed().isEmpty() ? QString() : panelname->text());
        runReport(kind, report.columns, report.rows, report.options);
    });
}

void frmmanageservice::AddinCombo()
{
    // Emptied first, or each Show would add the captions again. The header items are used without
    // a null test, so fillGrid must have run before.
    cmbsearchin->clear();
    for (int c = 0; c < fg1->columnCount(); ++c)
        cmbsearchin->addItem(fg1->horizontalHeaderItem(c)->text());
    cmbsearchin->addItem(kWholeGrid);
}

// Compares without regard to case or surrounding spaces, first with the key stored in the header
// and, for room types, with the name shown as well. The first matching column wins, and a caption
// that fits none gives colCode.
int frmmanageservice::getcolno(const QString& caption) const
{
    for (int c = 1; c < fg1->columnCount(); ++c) {
        const QTableWidgetItem* head = fg1->horizontalHeaderItem(c);
        if (head->data(Qt::UserRole).toString().trimmed().compare(caption.trimmed(), Qt::CaseInsensitive) == 0 ||
            (c >= colRoomType && head->text().trimmed().compare(caption.trimmed(), Qt::CaseInsensitive) == 0))
            return c == colName ? colCode : c;
    }
    return colCode;
}

// Lists the cells in search order, starting after the current one and wrapping round to end with
// the current row, then goes to the first match. As the match becomes the current cell, the next
// click continues from there.
void frmmanageservice::cmdfind_Click()
{
    const QString wanted = txtsearchfor->text().trimmed().toUpper();
    if (wanted.isEmpty()) {
        msgBox(QStringLiteral("Please enter the word for search."));
        return;
    }
    const int rows = fg1->rowCount();
    const int columns = fg1->columnCount();
    // Row and column are -1 when no cell is current; the search then starts from the first cell.
    const int startRow = std::max(0, fg1->currentRow());
    const int startColumn = std::max(0, fg1->currentColumn());
    // A match is a prefix without regard to case: "con" finds "Consultation" but not "Second
    // consultation". Columns the user cannot see do not match.
    auto matches = [&](int r, int c) {
        const QTableWidgetItem* item = fg1->item(r, c);
        return !fg1->isColumnHidden(c) && fg1->columnWidth(c) > 0 && item &&
               item->text().trimmed().toUpper().startsWith(wanted);
    };
    QList<std::pair<int, int>> order;
    if (cmbsearchin->currentText().trimmed().compare(kWholeGrid, Qt::CaseInsensitive) == 0) {
        // From cell (1,2) in a grid of 3 rows and 6 columns this gives (1,3) to (1,5), then row 2,
        // then rows 0 and 1. The start row comes again in full, so a match in the current cell
        // itself is found last.
        for (int c = startColumn + 1; c < columns; ++c)
            order.append({startRow, c});
        for (int r = startRow + 1; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                order.append({r, c});
        for (int r = 0; r <= startRow; ++r)
            for (int c = 0; c < columns; ++c)
                order.append({r, c});
    } else {
        const int c = getcolno(cmbsearchin->currentText());
        // One column is searched from the row below the current one, wrapping round to include the
        // current row.
        for (int r = startRow + 1; r < rows; ++r)
            order.append({r, c});
        for (int r = 0; r <= startRow; ++r)
            order.append({r, c});
    }
    for (const auto& [r, c] : order)
        if (matches(r, c)) {
            fg1->setCurrentCell(r, c);
            fg1->scrollToItem(fg1->item(r, c), QAbstractItemView::PositionAtTop);
            cmdfind->setText(QStringLiteral("Find Next"));
            return;
        }
    msgBox(QStringLiteral("Text not found ?"));
    cmdfind->setText(QStringLiteral("Find"));
}

void frmmanageservice::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // The first Escape only puts the search frame away; the form closes when the frame is
        // already hidden.
        if (framesearch->isVisible())
            framesearch->hide();
        else
            closeFormWindow(this);
        return;
    case Qt::Key_F2:
        // With Save disabled the key is still used up and does nothing.
        if (cmdsave->isEnabled())
            Savedata(true);
        return;
    case Qt::Key_F5:
        framewidthset->setVisible(!framewidthset->isVisible());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool frmmanageservice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // F2 saves here, as everywhere on the form, rather than opening the cell.
        if (key == Qt::Key_F2) {
            if (cmdsave->isEnabled())
                Savedata(true);
            return true;
        }
        // Writes the text straight into the item, so no editor opens and the current cell stays;
        // gridData picks it up at the next save. To the left of the panel rate these keys go on to
        // the grid as usual.
        if ((key == Qt::Key_F4 || key == Qt::Key_F7) && fg1->currentColumn() >= colPanelRate &&
            fg1->currentRow() >= 0) {
            QTableWidgetItem* item = fg1->item(fg1->currentRow(), fg1->currentColumn());
            if (item)
                item->setText(key == Qt::Key_F4 ? QStringLiteral("FREE") : QString());
            return true;
        }
    }
    // checking_ keeps a check from starting another one when it moves the focus itself, for
    // example by opening a picker. The visibility test leaves out focus lost while the form is not
    // shown.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() && (watched == tdept || watched == tpanel) &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdreload)) {
        checking_ = true;
        if (watched == tdept)
            checkDepartment();
        else
            checkPanel();
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vitalora
