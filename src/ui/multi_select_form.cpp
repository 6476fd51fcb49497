/*
 * Builds a modal picker window and turns its keys, clicks and buttons into marked rows and a list
 * of their codes. showMultiSelectPicker copies the request into the public members, and formuse()
 * then loads them, so they must be set before that call. The model holds the grid's cells and the
 * current cell, the selection object writes codes into the collection behind retcoll, and both
 * work on the recordset rs2. A change of order reads the rows again through reopenRows, which puts
 * the marks back. Closing runs through finish() to unload(), which hands back edited values and
 * stores the layout once.
 */
#include "ui/multi_select_form.h"

#include "data/connection.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_events.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/function_libraries.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/search_list.h"
#include "ui/short_list_form.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>

namespace vitalora {

namespace {

// Both the width of an order button and the distance between two of them, in twips: the first runs
// from 100 to 1435, where the second begins.
constexpr int kOrderButtonTwips = 1335;

// The parent owns the label. A null name leaves the object name unset, as for the plain captions
// that no member refers to.
QLabel* label(const QString& text, const char* name, QWidget* parent, const QRect& place)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
    return l;
}

}  // namespace

// Creates the controls and wires them up. The opener's members still have their defaults here, so
// whatever depends on them waits for load().
MULSEL::MULSEL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MULSEL"));
    setWindowTitle(QStringLiteral("Multiple Select ..."));
    setFixedSize(px(10695), px(7530));

    MSHFlexGrid1 = named(new QTableView(this), "MSHFlexGrid1");
    MSHFlexGrid1->setGeometry(px(120), px(120), px(10455), px(4695));
    model_ = new MultiSelectModel(MSHFlexGrid1);
    MSHFlexGrid1->setModel(model_);
    // The current cell is drawn by the model's colours; rows are marked, never selected.
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setWordWrap(false);
    MSHFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(MSHFlexGrid1->fontMetrics().height() + 6);
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->horizontalHeader()->setHighlightSections(false);
    // Bound to the picker's own collection for now, so that selection_ is not null before loading.
    // load() replaces it once the opener's collection is known.
    selection_ = std::make_unique<MultiSelection>(*model_, ownChosen_);

    label(QStringLiteral("F1:Help     F6: Short List"), nullptr, this, QRect(px(120), px(4920), px(2600), px(300)));
    label(QStringLiteral("Press F5: when done"), nullptr, this, QRect(px(2760), px(4920), px(2100), px(300)));
    Label1 = label(QString(), "Label1", this, QRect(px(4920), px(4920), px(1680), px(300)));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command1->setGeometry(px(6700), px(4875), px(1000), px(400));
    Command2 = button(QStringLiteral("&Select All"), "Command2", this);
    Command2->setGeometry(px(7800), px(4875), px(1300), px(400));
    Command3 = button(QStringLiteral("&Un Select All"), "Command3", this);
    Command3->setGeometry(px(9200), px(4875), px(1375), px(400));

    label(QStringLiteral(" Search"), nullptr, this, QRect(px(120), px(5430), px(700), px(300)));
    cmbSearchon = named(new QComboBox(this), "cmbSearchon");
    cmbSearchon->setGeometry(px(840), px(5400), px(2000), px(340));
    label(QStringLiteral("="), nullptr, this, QRect(px(2900), px(5430), px(200), px(300)));
    txtSearchText = named(new QLineEdit(this), "txtSearchText");
    txtSearchText->setGeometry(px(3150), px(5400), px(2400), px(340));
    cmdSearch = button(QStringLiteral("F3: Find"), "cmdSearch", this);
    cmdSearch->setGeometry(px(5640), px(5370), px(1100), px(400));
    Label3 = label(QStringLiteral("Curr Order"), "Label3", this, QRect(px(6840), px(5430), px(3735), px(300)));

    // The order buttons stand side by side from 100 twips; the strip scrolls when they do not fit.
    auto* strip = named(new QScrollArea(this), "orderStrip");
    strip->setGeometry(px(120), px(5880), px(9200), px(520));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    orderButtons_ = new QWidget;
    // The scroll area does not resize its widget by default, so this size counts.
    // buildOrderButtons widens it when there are many orders.
    orderButtons_->resize(px(9150), px(420));
    strip->setWidget(orderButtons_);
    Command0_0 = button(QString(), "Command0_0", orderButtons_);
    Command0_0->setGeometry(px(100), 0, px(kOrderButtonTwips), px(405));
    // Stays hidden; the usable order buttons are made at load and are named from Command0_1 on.
    Command0_0->hide();
    cmdAdd = button(QStringLiteral("&Add"), "cmdAdd", this);
    cmdAdd->setGeometry(px(9400), px(5880), px(1175), px(405));
    cmdAdd->hide();

    LBLSELECTED = label(QString(), "LBLSELECTED", this, QRect(px(120), px(6480), px(10455), px(900)));
    LBLSELECTED->setWordWrap(true);
    LBLSELECTED->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TXTLIST = named(new QPlainTextEdit(this), "TXTLIST");
    // Takes the same rectangle as LBLSELECTED. ShowSelectedService shows one of the two at a time.
    TXTLIST->setGeometry(px(120), px(6480), px(10455), px(900));
    TXTLIST->setReadOnly(true);
    TXTLIST->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXTLIST->hide();

    // The view's current cell is copied into the model, so other methods can read the position
    // from the model. The selection model belongs to the model set above, so this must follow
    // setModel.
    connect(MSHFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { model_->setCurrentCell(current.row(), current.column()); });
    // The mouse press has already moved the current cell when clicked arrives, so chkkey() can
    // work on the current row.
    connect(MSHFlexGrid1, &QTableView::clicked, this, [this] { chkkey(); });
    connect(Command1, &QPushButton::clicked, this, [this] { finish(); });
    connect(Command2, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(Command3, &QPushButton::clicked, this, [this] { unselectAll(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { findNext(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { addClicked(); });

    // The window sees every key before its controls.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

MULSEL::~MULSEL()
{
    // Covers a picker destroyed without being closed. After a normal close this returns at once,
    // because unloaded_ is set.
    unload();
}

// A second call does not load again but still moves the cursor. With a single column,
// setCurrentCell clamps column 1 to 0.
void MULSEL::formuse()
{
    load();
    setCurrentCell(0, 1);
}

// Loads in two phases. An exception in the first leaves the picker unusable and goes to the
// caller; in the second each step is guarded separately, so a failed step does not stop the next.
void MULSEL::load()
{
    if (loaded_)
        return;
    // Set before the work starts, so a load that failed is not tried again by a later formuse().
    loaded_ = true;
    try {
        formEvents_ = attachFormEvents(this);
        cmbSearchon->clear();
        MSHFlexGrid1->setProperty("tag", TAGNAME);
        corder = currord;
        cmdAdd->setVisible(!addfunc.trimmed().isEmpty());
        if (!rs2 || !rs2->isOpen())
            throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                        QStringLiteral("MULSEL"));
        if (!retcoll)
            retcoll = &ownChosen_;
        // Made anew because the object from the constructor refers to ownChosen_, and marks must
        // go to the opener's collection when there is one.
        selection_ = std::make_unique<MultiSelection>(*model_, *retcoll);
        model_->setRecordset(rs2);
        setWindowTitle(fcap);
        loadColumns();
        setCurrentCell(0, 0);
        orders_ = buildPickerOrders(ordstr, corder);
        Orders = orders_.Orders;
        buildOrderButtons();
        Label3->setText(QStringLiteral("Current Order  ") + corder);
        codeColumn_ = findCodeColumn();
        model_->setCodeColumn(codeColumn_);
    } catch (...) {
        unloaded_ = true;   // a picker that failed to load remembers nothing
        throw;
    }

    // From here on an error is shown with its details, and loading goes on.
    auto step = [this](auto work) {
        // The error text is shown first, then the detail window. An error raised by the detail
        // window itself is dropped, so it cannot end the loading.
        runGuarded(work, [this](const Error& e) {
            setCurrentError(e);
            msgBox(e.description());
            runGuarded([&] { showErrorDetail(e.description(), QString(), this); }, [](const Error&) {});
        });
    };
    step([this] { loadGridColWidths(this); });
    // The remembered order comes before the pre-filling because reopenRows puts the cursor on row
    // 0. Done the other way round, the cursor would lose its place on the last pre-selected row.
    step([this] { loadRemembered(); });
    step([this] { preFillCollectionwithSelected(); });
    step([this] { searchcomboFill(); });
}

void MULSEL::loadColumns()
{
    // The editable column is asked for only when no column limit is set. With gridcols other than
    // 0, EDITCOL gets no column to type in.
    model_->addPickerColumns(gridcols == 0 && EDITCOL);
    const int fields = model_->fieldColumnCount();
    for (int c = 0; c < fields; ++c) {
        // With gridcols 3, result columns 0 to 2 show and those from 3 on are hidden. The loop
        // covers result fields only, so the mark column is not touched.
        MSHFlexGrid1->setColumnHidden(c, gridcols != 0 && c >= gridcols);
        setColumnTwips(c, defaultListColumnTwips(rs2->field(c)));
    }
    if (model_->editColumn() >= 0) {
        setColumnTwips(model_->editColumn(), 400);
        auto* cells = new GridCellEditor(MSHFlexGrid1);
        cells->setColumn(model_->editColumn(), GridColumnEditor{CellEditorKind::Plain, {}, {}, {}});
        // The picker still sees the grid's keys first.
        MSHFlexGrid1->installEventFilter(this);
    }
    setColumnTwips(1, 3500);
    setColumnTwips(model_->markColumn(), 300);
    // Applied last, so a width given in deflens wins over the defaults above. Entries for columns
    // the grid does not have are skipped.
    for (const auto& [column, width] : parsePickerWidths(deflens))
        if (column < model_->columnCount())
            setColumnTwips(column, width);
}

// Ignores a column outside the grid, which lets loadColumns name column 1 without first checking
// that it exists.
void MULSEL::setColumnTwips(int column, int twips)
{
    if (column >= 0 && column < model_->columnCount())
        MSHFlexGrid1->setColumnWidth(column, px(twips));
}

void MULSEL::buildOrderButtons()
{
    const int count = static_cast<int>(orders_.choices.size());
    for (int i = 0; i < count; ++i) {
        const ListOrder& choice = orders_.choices.at(i);
        QPushButton* b = button(QStringLiteral("&") + choice.name, "", orderButtons_);
        b->setObjectName(QStringLiteral("Command0_%1").arg(i + 1));
        b->setGeometry(px(i * kOrderButtonTwips + 100), 0, px(kOrderButtonTwips), px(405));
        // The order expression travels with the button, and a click passes it to changeOrder.
        b->setProperty("tag", choice.column);
        // The constructor's loop ran before these buttons existed. Without its own filter, a
        // focused order button would not pass its keys to the picker first.
        b->installEventFilter(this);
        b->show();
        connect(b, &QPushButton::clicked, this, [this, b] { changeOrder(b->property("tag").toString()); });
        Command0.append(b);
    }
    // Never narrower than 9150 twips. Three orders need 100 + 3 * 1335 = 4105 and keep that width;
    // seven need 9445, so the strip grows and scrolls.
    orderButtons_->resize(std::max(px(9150), px(100 + kOrderButtonTwips * count)), px(420));
}

// Compares names trimmed and without regard to case, so " code " finds a field CODE. An unknown
// name throws during the first loading phase and therefore reaches the opener.
int MULSEL::findCodeColumn() const
{
    if (codefld.trimmed().isEmpty())
        return 0;
    for (int c = 0; c < rs2->fieldCount(); ++c)
        if (rs2->field(c).name.trimmed().compare(codefld.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    throw Error(err::InvalidProcedureCall, QStringLiteral("The code column %1 is not a column of the list").arg(codefld),
                QStringLiteral("MULSEL"));
}

void MULSEL::loadRemembered()
{
    const QString remembered = rememberedListOrder(TAGNAME);
    if (remembered.trimmed().isEmpty())
        return;
    // Only an order the picker offers goes into the statement.
    const QString order = matchPickerOrder(orders_, remembered);
    if (order.isEmpty())
        return;
    // reopenRows builds its statement from corder, so the new order is set before the call. If the
    // statement fails, the old value returns, because the rows on screen are still in that order.
    const QString before = corder;
    corder = order;
    try {
        REDRAWGRID();
    } catch (...) {
        corder = before;
        throw;
    }
}

// The cursor ends on the row of the last code that was found. A null collection means there is
// nothing to mark.
void MULSEL::preFillCollectionwithSelected()
{
    if (!coll_AlreadySelectedItemsinCaseofMultiple)
        return;
    for (const auto& entry : *coll_AlreadySelectedItemsinCaseofMultiple)
        selectIteminGrid(entry.value);
    ShowSelectedService();
}

void MULSEL::selectIteminGrid(const QString& code)
{
    // The model has a negative column while no cell is current; column 0 is used then.
    const int column = std::max(model_->currentColumn(), 0);
    const int row = selection_->selectItem(code);
    // A code without a row gives a negative number, and the cursor stays where it is.
    if (row >= 0)
        setCurrentCell(row, column);
}

void MULSEL::searchcomboFill()
{
    cmbSearchon->clear();
    for (int c = 0; c < model_->columnCount(); ++c)
        cmbSearchon->addItem(model_->headerData(c, Qt::Horizontal).toString());
    if (cmbSearchon->count() > 0)
        cmbSearchon->setCurrentIndex(0);
}

// Looks up the heading text, not the combo's index, so two columns with the same heading both
// search the first of them.
int MULSEL::getColumnNoinSerach() const
{
    return selection_->columnByHeading(cmbSearchon->currentText());
}

void MULSEL::ShowSelectedService()
{
    const QString text = selection_->selectedText();
    // A text of exactly the limit still goes into the label; one character more switches to the
    // scrolling box.
    const bool long_ = text.size() > kSelectedTextLabelLimit;
    TXTLIST->setVisible(long_);
    LBLSELECTED->setVisible(!long_);
    TXTLIST->setPlainText(text);
    LBLSELECTED->setText(text);
}

// Moves the view's cursor, and the currentChanged connection carries the position to the model. A
// row outside the grid is ignored, so an empty grid is harmless, while a column outside it is
// clamped to the nearest one.
void MULSEL::setCurrentCell(int row, int column)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    column = std::clamp(column, 0, model_->columnCount() - 1);
    const QModelIndex index = model_->index(row, column);
    MSHFlexGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    MSHFlexGrid1->scrollTo(index);
}

void MULSEL::chkkey()
{
    const int row = model_->currentRow();
    if (row < 0)
        return;
    // Marking moves on to the next row, so pressing Enter repeatedly marks consecutive rows.
    // Unmarking stays on the row and keeps the type-ahead prefix.
    if (selection_->toggle(row) == MultiSelection::Toggled::Marked) {
        prkey.clear();
        Label1->clear();
        if (row < model_->rowCount() - 1)
            setCurrentCell(row + 1, model_->currentColumn());
    }
    ShowSelectedService();
}

void MULSEL::selectAll()
{
    // The column is read before the selection changes, so the cursor moves only between rows.
    const int column = std::max(model_->currentColumn(), 0);
    setCurrentCell(selection_->selectAll(), column);
    ShowSelectedService();
}

void MULSEL::unselectAll()
{
    const int column = std::max(model_->currentColumn(), 0);
    setCurrentCell(selection_->unselectAll(), column);
    ShowSelectedService();
}

void MULSEL::selectGroup()
{
    frmShortList prompt(this);
    // The prompt needs the rows before it runs. Its controls can still be read after the modal
    // loop, since the prompt lives until this method returns.
    prompt.rsdata = rs2;
    runModal(&prompt);
    if (prompt.quit)
        return;
    selection_->selectGroup(prompt.txtfld->currentText(), prompt.txoperator->currentText(), prompt.txval->text());
    ShowSelectedService();
}

void MULSEL::findNext()
{
    const int column = getColumnNoinSerach();
    if (column < 0)
        return;
    // The current row is passed as the starting point, which lets repeated F3 presses go on from
    // the last hit.
    const int row = selection_->findRow(column, txtSearchText->text(), model_->currentRow());
    if (row < 0) {
        msgBox(QStringLiteral("Not found"));
    } else {
        // setCurrentCell scrolls just far enough to show the row; the second scroll then places it
        // at the top of the grid.
        setCurrentCell(row, model_->currentColumn());
        MSHFlexGrid1->scrollTo(model_->index(row, std::max(model_->currentColumn(), 0)),
                               QAbstractItemView::PositionAtTop);
    }
    setFocusIfVisible(MSHFlexGrid1);
}

// Extends or shortens the search prefix and moves the cursor to the row found. An order with a
// comma covers several columns and is not searched.
void MULSEL::typeAhead(int character)
{
    if (corder.contains(QLatin1Char(',')) || !rs2 || !rs2->isOpen())
        return;
    if (character >= 32 && character <= 126) {
        const QString field = orderSearchField(corder);
        if (field.isEmpty() || rs2->fieldIndex(field) < 0) {
            msgBox(QStringLiteral("Search criteria ") + corder + QStringLiteral(" not found "));
            return;
        }
        // Works on a copy of the prefix. If the character leaves the copy unchanged, the picker
        // keeps both its prefix and its row.
        TypeAhead typing{prkey};
        typing.type(character, *rs2, field, QStringLiteral("ASC"));
        if (typing.prkey != prkey) {
            prkey = typing.prkey;
            // absolutePosition counts records from 1 and the grid counts rows from 0, so record 5
            // is row 4.
            const int row = static_cast<int>(rs2->absolutePosition()) - 1;
            // The cursor lands on column 0 and, in the grid, steps right to column 1.
            setCurrentCell(row, focusWidget() == MSHFlexGrid1 ? 1 : 0);
        }
    } else if (character == 8 && !prkey.isEmpty()) {
        // Backspace shortens the prefix without searching again, so the cursor does not move.
        prkey.chop(1);
    }
    Label1->setText(prkey);
}

// When reopenRows throws, the lines below it do not run, so the order caption and the prefix still
// fit the old rows.
void MULSEL::REDRAWGRID()
{
    reopenRows();
    Label3->setText(QStringLiteral("Current Order ") + corder);
    MSHFlexGrid1->setVisible(true);
    prkey.clear();
    Label1->clear();
    // False while the window itself is not yet shown, as during loading; showEvent sets the focus
    // in that case.
    if (MSHFlexGrid1->isVisible())
        MSHFlexGrid1->setFocus();
}

void MULSEL::reopenRows()
{
    if (!TMPCONN)
        TMPCONN = &dbConnection();
    // The new rows replace the old ones only once they are read: a refused statement leaves the
    // picker as it was.
    Recordset rows;
    // The order is appended as text: a QUERY of "select CODE, NAME from ITEMS" with corder NAME
    // ends in "order by NAME ". QUERY must therefore not bring its own ORDER BY.
    openRecordset(rows, QUERY + QStringLiteral(" order by ") + corder + QStringLiteral(" "), adOpenStatic,
                  adLockReadOnly, TMPCONN);
    if (!rows.eof())
        rows.moveFirst();
    // Taken before the refresh and restored after it. A width of -1 stands for a hidden column, so
    // hidden and visible columns fit in one list.
    QList<int> widths;
    for (int c = 0; c < model_->columnCount(); ++c)
        widths.append(MSHFlexGrid1->isColumnHidden(c) ? -1 : MSHFlexGrid1->columnWidth(c));
    const int column = std::max(model_->currentColumn(), 0);
    *rs2 = rows;
    // The assignment replaced the contents of the opener's recordset while rs2 still points to the
    // same object, so the model needs only a refresh and the opener has the newly sorted rows too.
    model_->refresh();
    // The columns keep their widths, and the chosen codes their marks.
    for (int c = 0; c < widths.size() && c < model_->columnCount(); ++c) {
        MSHFlexGrid1->setColumnHidden(c, widths.at(c) < 0);
        if (widths.at(c) >= 0)
            MSHFlexGrid1->setColumnWidth(c, widths.at(c));
    }
    selection_->restoreMarks();
    setCurrentCell(0, column);
    ShowSelectedService();
}

void MULSEL::changeOrder(const QString& order)
{
    MSHFlexGrid1->setVisible(false);
    const QString before = corder;
    corder = order;
    // On failure corder goes back to the order of the rows still shown, so type-ahead keeps
    // searching the right field.
    runGuarded([this] { REDRAWGRID(); },
               [&](const Error& e) {
                   corder = before;
                   msgBox(e.description());
               });
    // REDRAWGRID shows the grid again when it succeeds; this line does so after a failure, when it
    // stopped early.
    MSHFlexGrid1->setVisible(true);
}

void MULSEL::addClicked()
{
    runGuarded(
        [this] {
            // The function receives the picker itself and an empty second argument. The rows are
            // read again afterwards so that a record it added can appear.
            NamedCallArgs args{objectArg(this), QVariant()};
            globalFunc().call(addfunc.trimmed(), args);
            reopenRows();
            Label1->clear();
            prkey.clear();
        },
        [](const Error& e) {
            setCurrentError(e);
            writeLog(nullptr, 1, QStringLiteral("in ADD Button"));
        });
}

void MULSEL::GRIDFOCUS()
{
    GridCellEditor* cells = GridCellEditor::of(MSHFlexGrid1);
    // Without an editable column no cell editor was attached, and with one it may not be open;
    // either way there is nothing to commit.
    if (!cells || !cells->editor())
        return;
    cells->commit();
    setFocusIfVisible(MSHFlexGrid1);
}

void MULSEL::MSHFlexGridEdit(int key)
{
    // Both numbers can be negative, one for no editable column and the other for no current cell.
    // The first test keeps them from counting as a match.
    if (model_->editColumn() < 0 || model_->currentColumn() != model_->editColumn())
        return;
    // A key up to 32 opens on the cell's value, a digit on that digit; other keys on the value.
    const bool digit = key >= '0' && key <= '9';
    // Key '7' opens the editor on 7 and Enter is passed on as 13, while 'A' is turned into 32 and
    // opens the cell's value.
    editGridCell(MSHFlexGrid1, digit || key <= 32 ? key : 32);
}

// Returns true when the key was used. In the editable column Enter therefore opens the editor
// instead of marking the row. A negative key is turned down.
bool MULSEL::editKey(int key)
{
    if (model_->editColumn() < 0 || model_->currentColumn() != model_->editColumn() || key < 0)
        return false;
    MSHFlexGridEdit(key);
    return true;
}

void MULSEL::MouseWheel(int keys, int rotation, int x, int y)
{
    for (QTableView* grid : findChildren<QTableView*>())
        if (isPointInWindow(grid, x, y))
            scrollGridByWheel(grid, keys, rotation, x, y);
}

void MULSEL::finish()
{
    // An open cell editor must be committed before unload() collects the edited values, or the
    // last entry would be lost. unload() in turn precedes accept(), so the results are ready when
    // the modal loop ends.
    GRIDFOCUS();
    unload();
    accept();
}

// QDialog calls this when the window is closed. It ends in accept(), so the dialog's result code
// does not tell the close box from "&Ok".
void MULSEL::reject()
{
    // The close box returns what is marked, as "&Ok" does.
    finish();
}

void MULSEL::unload()
{
    // Runs once at most. It also does nothing for a picker that never loaded or failed to load,
    // which leaves the opener's EDITCOL as it was.
    if (!loaded_ || unloaded_)
        return;
    unloaded_ = true;
    formEvents_.reset();
    if (EDITCOL) {
        // Emptied first, so values from an earlier run do not mix with the new ones.
        EDITCOL->clear();
        for (const auto& [code, value] : model_->editedValues())
            EDITCOL->add(value, code);
    }
    runGuarded(
        [this] {
            // Without a memory key or without the TAGMEMO table there is nowhere to store the
            // layout, and closing goes on quietly.
            if (TAGNAME.trimmed().isEmpty() || !probeTable(QStringLiteral("TAGMEMO")))
                return;
            saveGridColWidths(this);
            rememberListOrder(TAGNAME, corder);
        },
        [this](const Error& e) {
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral("MULSEL unload"), true);
        });
}

void MULSEL::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    MSHFlexGrid1->setFocus();
}

bool MULSEL::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // A key is handled where it is first seen: at the control with the focus (or the grid, for the
    // grid's cell editor); when it comes up to the window again it was seen already.
    QWidget* focus = focusWidget();
    // True when the grid sees a key while one of its child widgets has the focus, which is how a
    // key from an open cell editor is recognised.
    const bool inCellEditor = watched == MSHFlexGrid1 && focus && focus != MSHFlexGrid1 && MSHFlexGrid1->isAncestorOf(focus);
    const bool first = watched == focus || inCellEditor || (watched == this && (!focus || focus == this));
    if (!first)
        return QDialog::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_F1:
        msgBox(multiSelectHelpText());
        return true;
    case Qt::Key_F3:
        findNext();
        return true;
    case Qt::Key_F5:
        finish();
        return true;
    case Qt::Key_F6:
        selectGroup();
        return true;
    // Swallowed here, because QDialog would answer Escape with reject(), and that would close the
    // picker and return the marks.
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // While a cell is being edited the picker takes only the keys handled above. Digits, Enter and
    // Backspace go on to the editor instead of marking rows or searching.
    if (inCellEditor)
        return false;
    const int character = typedCharacter(key);
    // The editable column comes first: there a digit or Enter opens the editor, and in other
    // columns the same keys search or mark.
    if (watched == MSHFlexGrid1 && editKey(character))
        return true;
    if (watched == MSHFlexGrid1 && character == 13) {
        chkkey();
        return true;
    }
    if (character == 8 || (character >= 32 && character <= 126)) {
        // Runs for other focused controls as well, so typing in the find box also moves the grid's
        // cursor.
        typeAhead(character);
        // The grid does not search by itself; other controls take the character too.
        return watched == MSHFlexGrid1;
    }
    return QDialog::eventFilter(watched, event);
}

// The opener's collections and recordset are passed as pointers, so the results outlive the
// picker, which is destroyed on return.
void showMultiSelectPicker(MultiSelectRequest& request)
{
    auto picker = std::make_unique<MULSEL>();
    picker->EDITCOL = request.EDITCOL;
    picker->TMPCONN = request.TMPCONN;
    picker->coll_AlreadySelectedItemsinCaseofMultiple = request.coll_AlreadySelectedItemsinCaseofMultiple;
    picker->TAGNAME = request.TAGNAME;
    picker->QUERY = request.QUERY;
    picker->prevvalue = request.prevvalue;
    picker->addfunc = request.addfunc;
    picker->currord = request.currord;
    picker->ordstr = request.ordstr;
    picker->codefld = request.codefld;
    picker->rs2 = request.rs2;
    picker->retcoll = request.retcoll;
    picker->deflens = request.deflens;
    // An error from the first loading phase leaves from here, before the window has been shown.
    picker->formuse();
    // Must follow formuse(), since loading sets the title from fcap and would overwrite the
    // caption.
    picker->setWindowTitle(request.caption);
    runModal(picker.get());
}

}  // namespace vitalora
