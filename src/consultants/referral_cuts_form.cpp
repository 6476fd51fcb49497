/*
 * Shows the consultant list, the two editors of referral cuts and a read-only consultant
 * directory. The list opens the service or department editor that fits its mode, passing on the
 * consultant's code and name. Both editors build their own widgets and then call buildShared of
 * their common base, which wires cell editing, search, the "NA" mark and the replace panel. Edits
 * live only in the grid until Save; asLoaded_ holds the values of the last load or save, against
 * which the next save finds the changed rows. An open cell editor has to be committed through
 * focusgrid() before the grid is read, refilled or written in bulk.
 */
#include "consultants/referral_cuts_form.h"

#include "consultants/cut_form_parts.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "masters/multi_update.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

QTableWidget* referralGrid(QWidget* parent, int x, int y, int w, int h)
{
    auto* grid = place(new QTableWidget(parent), "fg1", x, y, w, h);
    grid->verticalHeader()->hide();
    // With single selection the current row is the one row that the search, F2 and the
    // double-click act on.
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// A read-only cell of a referral grid.
void setFixedCell(QTableWidget* grid, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // The flag stops typing into the cell, not changes from code: markNotApplicable can still
    // write "NA" into the rate.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

QStringList columnTexts(const QTableWidget* grid, int column)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts.append(cellText(grid, r, column));
    return texts;
}

void paintCell(QTableWidget* grid, int row, int column, const QColor& colour)
{
    // item() returns null for a row or column of -1 and for a cell never filled, so callers may
    // pass the current position without checking that there is one.
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setBackground(colour);
}

// The next row after the current one whose cell in the column begins with the text, else the first
// from the top up to the current one (inclusive when wrapIncludesCurrent); -1 when none. wrapped
// tells which pass found it.
int nextRowBeginningWith(const QTableWidget* grid, int column, const QString& text, bool wrapIncludesCurrent,
                         bool& wrapped)
{
    const QStringList texts = columnTexts(grid, column);
    // Without a current row the search behaves as if row 0 were current, so its first pass starts
    // at row 1.
    const int current = qMax(grid->currentRow(), 0);
    wrapped = false;
    if (int row = findRowStartingWith(texts, text, current + 1); row >= 0)
        return row;
    wrapped = true;
    // The slice starts at row 0, so an index in it is also a grid row. With row 3 current, the
    // first pass covers row 4 to the end and this one rows 0 to 3, or 0 to 2 when the current row
    // is left out.
    return findRowStartingWith(texts.mid(0, wrapIncludesCurrent ? current + 1 : current), text, 0);
}

} // namespace

// ---- the consultant list --------------------------------------------------------------------

frmconslist::frmconslist(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmconslist"));
    setWindowTitle(QStringLiteral("Consultant List"));
    resize(px(10500), px(8000));
    txthead = place(new QLabel(QStringLiteral("Reffered by Doctor Cuts"), this), "txthead", 16, 8, 500, 24);
    fg1 = referralGrid(this, 16, 36, px(10000), px(5800));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int y = 36 + px(5800) + 8;
    lblinstruction =
        place(new QLabel(QStringLiteral("(Double-Click to select any Doctor.)"), this), "lblinstruction", 16, y, 300);
    Frame1 = place(new QGroupBox(QStringLiteral("Order By."), this), "Frame1", 16, y + 24, 280, 50);
    optcode = place(new QRadioButton(QStringLiteral("Code"), Frame1), "optcode", 10, 20, 100);
    optname = place(new QRadioButton(QStringLiteral("Consultant Name"), Frame1), "optname", 120, 20, 150);
    // The option is set before the signals are connected and matches the order the list starts
    // with; clicked reacts to the user, so building the form loads nothing.
    optcode->setChecked(true);
    cmdreload = button(QStringLiteral("Reload"), "cmdreload", this);
    cmdreload->setGeometry(320, y + 36, 100, 30);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", this);
    cmdExit->setGeometry(430, y + 36, 100, 30);

    // The inner lambda goes through runHandler, which is given a name for the action. The option
    // handlers set order_ before they call it, because LoadFLEXGRID reads the order from there and
    // not from the buttons.
    auto reload = [this] { runHandler(this, QStringLiteral("frmconslist load"), [this] { LoadFLEXGRID(); }); };
    connect(optcode, &QRadioButton::clicked, this, [this, reload] {
        order_ = ReferralCutOrder::Code;
        reload();
    });
    connect(optname, &QRadioButton::clicked, this, [this, reload] {
        order_ = ReferralCutOrder::Name;
        reload();
    });
    connect(cmdreload, &QPushButton::clicked, this, reload);
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { openCurrent(); });
    // Takes the yellow off a search hit once the user moves to another cell. Only the row recorded
    // in searchMarked_ is touched, so the rows coloured for having cuts keep their colour when the
    // selection passes over them.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int previousColumn) {
        if (searchMarked_ >= 0 && previousRow == searchMarked_) {
            paintCell(fg1, previousRow, previousColumn, Qt::white);
            searchMarked_ = -1;
        }
    });
    // The filter sees keys before the table does, which lets a typed letter start searchcol
    // instead of the table's own keyboard search.
    fg1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

void frmconslist::load()
{
    // heading and ctype are read from here on, so whoever opens the form has to set them before
    // load() runs.
    txthead->setText(heading);
    LoadFLEXGRID();
}

void frmconslist::LoadFLEXGRID()
{
    // The rows are fetched before the grid is cleared; a query that raises leaves the old list on
    // screen.
    const QList<ReferralCutConsultant> consultants = loadReferralCutConsultants(ctype, order_);
    // clear() also removes the header texts, which is why they are set again on each load.
    fg1->clear();
    fg1->setColumnCount(4);
    fg1->setHorizontalHeaderLabels(
        {QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("GROUP"), QString()});
    fg1->setRowCount(int(consultants.size()));
    for (int r = 0; r < consultants.size(); ++r) {
        const ReferralCutConsultant& c = consultants[r];
        const QString texts[] = {c.code, c.name, c.group, QString::number(c.cuts)};
        for (int col = 0; col < 4; ++col)
            setFixedCell(fg1, r, col, texts[col]);
    }
    fg1->setColumnWidth(0, px(2000));
    fg1->setColumnWidth(1, px(5000));
    fg1->setColumnWidth(2, px(2500));
    // The hidden column carries the number of stored cuts for HasCuts, which reads it back from
    // the cell. It must stay in the grid although nobody sees it.
    fg1->setColumnHidden(3, true);
    // The mark belongs to the rows just replaced. It is dropped before row 0 becomes current, or
    // the currentCellChanged handler could paint a cell of the new list white.
    searchMarked_ = -1;
    // Colouring has to follow the filling, since paintCell skips cells that have no item yet.
    HasCuts();
    if (fg1->rowCount() > 0)
        fg1->setCurrentCell(0, 0);
}

void frmconslist::HasCuts()
{
    // A count of "3" colours the row, "0" leaves it plain.
    for (int r = 0; r < fg1->rowCount(); ++r)
        if (toNumber(cellText(fg1, r, 3).trimmed()) > 0)
            highlightrow(r);
}

void frmconslist::highlightrow(int row)
{
    for (int c = 0; c < fg1->columnCount(); ++c)
        paintCell(fg1, row, c, Qt::yellow);
}

void frmconslist::searchcol(QChar c)
{
    const int column = qMax(fg1->currentColumn(), 0);
    paintCell(fg1, fg1->currentRow(), column, Qt::white);
    // Cleared before the selection moves, so the currentCellChanged handler leaves the colours of
    // this search alone; the old cell has just been painted white here.
    searchMarked_ = -1;
    bool wrapped = false;
    // The wrap includes the current row, so when that row is the only match it is found again and
    // turns yellow once more.
    const int row = nextRowBeginningWith(fg1, column, QString(c), true, wrapped);
    if (row < 0)
        return;
    fg1->setCurrentCell(row, column);
    fg1->scrollToItem(fg1->currentItem(), QAbstractItemView::PositionAtTop);
    paintCell(fg1, row, column, Qt::yellow);
    // Recorded only after setCurrentCell, so that the mark refers to the new row when the user
    // next moves away from it.
    searchMarked_ = row;
}

void frmconslist::openCurrent()
{
    const int row = fg1->currentRow();
    // Nothing opens without a current row or for a row with an empty code.
    if (row < 0 || cellText(fg1, row, 0).trimmed().isEmpty())
        return;
    QString editor;
    // Same test as in loadReferralCutConsultants, without regard to case or outer spaces. Under
    // any other mode the list is empty and no editor is chosen.
    if (ctype.trimmed().compare(QLatin1String("SERVICE"), Qt::CaseInsensitive) == 0)
        editor = QStringLiteral("frmconslistservice");
    else if (ctype.trimmed().compare(QLatin1String("GROUP"), Qt::CaseInsensitive) == 0)
        editor = QStringLiteral("frmconslistgroup");
    if (editor.isEmpty())
        return;
    // The keys are the names of the members the editors read in load(): ConsCode selects the
    // stored cuts, Consname goes into the heading.
    const QVariantMap members{{QStringLiteral("ConsCode"), cellText(fg1, row, 0).trimmed()},
                              {QStringLiteral("Consname"), cellText(fg1, row, 1).trimmed()}};
    runHandler(this, QStringLiteral("frmconslist open"), [&] { openForm(editor, members, false); });
}

bool frmconslist::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        const int typed = typedCharacter(static_cast<QKeyEvent*>(event));
        // Characters from the space upwards start a search and are consumed. Anything lower goes
        // on to the table, so keys that type no character keep their usual effect.
        if (typed >= 32) {
            searchcol(QChar(typed));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- what the editors share --------------------------------------------------------------------

void ReferralCutEditor::buildShared(QList<int> cutColumns, QList<int> naColumns, int searchable)
{
    // Call this at the end of the constructor's widget building: it uses fg1, chkNA, txtper,
    // txtsearch's buttons and cmdExit at once, and they must exist by then. cutColumns may not be
    // empty, and its first entry has to be the percentage, which gets the cap and the bulk
    // replace.
    naColumns_ = std::move(naColumns);
    firstCutColumn_ = cutColumns.first();
    // Columns with an index below this one are searchable. The service grid passes ColRate, so
    // typing searches code, name and group; the department grid passes ColPerc, leaving code and
    // name.
    searchable_ = searchable;
    editing_ = new GridCellEditor(fg1);
    for (int column : cutColumns) {
        GridColumnEditor cut;
        cut.kind = CellEditorKind::Plain;
        cut.create = [](QWidget* parent) {
            auto* box = named(new ZevNum(parent), "txtflex");
            box->setDecimals(2);
            return box;
        };
        // The percentage column keeps its value at or below 100.
        if (column == cutColumns.first())
            cut.check = [](const QModelIndex&, QVariant& value) {
                // A percentage that is too high is corrected, not refused: 150 turns into 100. The
                // amount column gets no such check, since an amount may exceed 100.
                value = cappedPercentage(value.toString());
                return true;
            };
        editing_->setColumn(column, cut);
    }
    fg1->installEventFilter(this);

    // "Not applicable" and a percentage exclude each other: ticking the box shows the button that
    // marks all rows and disables the percentage field and its button. The constructors hide
    // cmdreplace to match the unticked start.
    connect(chkNA, &QCheckBox::toggled, this, [this](bool checked) {
        txtper->setEnabled(!checked);
        cmdreppercent->setEnabled(!checked);
        cmdreplace->setVisible(checked);
    });
    connect(cmdreplace, &QPushButton::clicked, this, [this] {
        if (!chkNA->isChecked())
            return;
        // Committed first, so that a value still being typed lands in its cell before the mark and
        // cannot overwrite it later.
        focusgrid();
        for (int r = 0; r < fg1->rowCount(); ++r)
            markNotApplicable(r);
    });
    connect(cmdreppercent, &QPushButton::clicked, this, [this] { replacePercent(); });
    connect(cmdsearch, &QPushButton::clicked, this, [this] { search(); });
    connect(cmdsave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    txtper->installEventFilter(this);
    installFormKeys(this);
}

ZevNum* ReferralCutEditor::txtflex() const
{
    // Null while no cell is being edited, before buildShared has run, or when the open editor is
    // not a ZevNum.
    return editing_ ? qobject_cast<ZevNum*>(editing_->editor()) : nullptr;
}

void ReferralCutEditor::focusgrid()
{
    // Puts the text of an open cell editor into the grid. The guard allows the call before
    // buildShared has created editing_.
    if (editing_)
        editing_->commit();
}

void ReferralCutEditor::markNotApplicable(int row)
{
    if (row < 0)
        return;
    // The columns include the one the save looks at: the rate for services, the percentage for
    // departments. For services the percentage and amount are overwritten as well, so the whole
    // row reads "NA".
    for (int column : naColumns_)
        setCellText(fg1, row, column, kNotApplicable);
}

void ReferralCutEditor::searchcol(QChar c)
{
    const int column = qMax(fg1->currentColumn(), 0);
    // No marked row is remembered here, unlike in the consultant list: a hit stays yellow until
    // the next search starts from it and paints the current cell white.
    paintCell(fg1, fg1->currentRow(), column, Qt::white);
    bool wrapped = false;
    const int row = nextRowBeginningWith(fg1, column, QString(c), true, wrapped);
    if (row < 0)
        return;
    fg1->setCurrentCell(row, column);
    paintCell(fg1, row, column, Qt::yellow);
    // The hit is put at the top of the view only when it lies below the starting row. After a wrap
    // the view moves no further than setCurrentCell takes it.
    if (!wrapped)
        fg1->scrollToItem(fg1->currentItem(), QAbstractItemView::PositionAtTop);
}

void ReferralCutEditor::search()
{
    focusgrid();
    // Trimmed because the field starts with a single space, which would otherwise become part of
    // the text searched for.
    const QString text = txtsearch->text().trimmed();
    // The old cell is whitened before the column may change below, while the current position
    // still points at it.
    paintCell(fg1, fg1->currentRow(), fg1->currentColumn(), Qt::white);
    int column = qMax(fg1->currentColumn(), 0);
    // From a column that is not searchable, such as the percentage, the search goes to the code in
    // column 0.
    if (column >= searchable_)
        column = 0;
    if (fg1->currentRow() >= 0)
        fg1->setCurrentCell(fg1->currentRow(), column);
    bool wrapped = false;
    // The current row is left out of the wrap, so pressing Search again steps to the next match.
    // If the current row is the only one, nothing is found and it stays selected without colour.
    const int row = nextRowBeginningWith(fg1, column, text, false, wrapped);
    if (row < 0)
        return;
    fg1->setCurrentCell(row, column);
    fg1->scrollToItem(fg1->currentItem(), QAbstractItemView::PositionAtTop);
    paintCell(fg1, row, column, Qt::yellow);
}

void ReferralCutEditor::replacePercent()
{
    focusgrid();
    // Rows marked "NA" are overwritten too. In the service grid their rate keeps the mark, so a
    // save still stores no cut for them; in the department grid the percentage is the mark, so the
    // new value ends it.
    for (int r = 0; r < fg1->rowCount(); ++r)
        setCellText(fg1, r, firstCutColumn_, txtper->text());
}

void ReferralCutEditor::closeEvent(QCloseEvent* event)
{
    // Counterpart of loadTagMemo in load(): what the form remembers is written while its widgets
    // still exist.
    saveTagMemo(this);
    QWidget::closeEvent(event);
}

void ReferralCutEditor::keyPressEvent(QKeyEvent* event)
{
    // F5 shows or hides the replace panel, which starts hidden in both editors.
    if (event->key() == Qt::Key_F5) {
        framereplace->setVisible(!framereplace->isVisible());
        return;
    }
    // Escape does not close these editors.
    if (event->key() == Qt::Key_Escape)
        return;
    QWidget::keyPressEvent(event);
}

bool ReferralCutEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2) {
            // The open cell is committed before the row is marked, as its value would otherwise
            // replace the "NA". Consuming the key keeps the table from taking F2 as its own edit
            // key.
            focusgrid();
            markNotApplicable(fg1->currentRow());
            return true;
        }
        const int typed = typedCharacter(key);
        // In the cut columns a typed character has to reach the table, where it begins an entry; a
        // search there would make typing a percentage impossible.
        if (typed >= 32 && fg1->currentColumn() < searchable_) {
            searchcol(QChar(typed));
            return true;
        }
    }
    // The label names the column that was current when the grid lost focus. The event is not
    // consumed, so the table still handles its own loss of focus.
    if (watched == fg1 && event->type() == QEvent::FocusOut)
        searchLabel()->setText(QStringLiteral("Search For ") + searchLabelFor(fg1->currentColumn()));
    // The cap applies when the field is left: 120 becomes 100 before a click that takes the focus
    // reaches the replace button.
    if (watched == txtper && event->type() == QEvent::FocusOut)
        txtper->setText(cappedPercentage(txtper->text()));
    return QWidget::eventFilter(watched, event);
}

// ---- per service -----------------------------------------------------------------------------

frmconslistservice::frmconslistservice(QWidget* parent) : ReferralCutEditor(parent)
{
    setObjectName(QStringLiteral("frmconslistservice"));
    setWindowTitle(QStringLiteral(" Consultant Services"));
    resize(px(13000), px(9000));
    lblhead = place(new QLabel(QStringLiteral(" "), this), "lblhead", 16, 8, 500, 24);
    lbldept = place(new QLabel(QStringLiteral("Select Department"), this), "lbldept", 16, 36, 120);
    txtdept = place(new QLineEdit(QStringLiteral(" "), this), "txtdept", 140, 36, 100);
    lbldeptname = place(new QLabel(QStringLiteral(" "), this), "lbldeptname", 250, 36, 250);
    cmdshow = button(QStringLiteral("Show"), "cmdshow", this);
    cmdshow->setGeometry(510, 32, 90, 30);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(610, 32, 90, 30);
    // The grid is built before buildShared, which attaches the cell editor and the event filter to
    // it.
    fg1 = referralGrid(this, 16, 70, px(11100), px(5200));
    const int y = 70 + px(5200) + 8;
    Frame1 = place(new QGroupBox(QStringLiteral("List Order"), this), "Frame1", 16, y, 280, 50);
    optcode = place(new QRadioButton(QStringLiteral("Service Code "), Frame1), "optcode", 10, 20, 120);
    optname = place(new QRadioButton(QStringLiteral("Service Name"), Frame1), "optname", 140, 20, 130);
    optcode->setChecked(true);
    textsearch = place(new QLabel(QStringLiteral("Search for Service Code"), this), "textsearch", 310, y, 200);
    txtsearch = place(new QLineEdit(QStringLiteral(" "), this), "txtsearch", 310, y + 24, 150);
    cmdsearch = button(QStringLiteral("Search"), "cmdsearch", this);
    cmdsearch->setGeometry(470, y + 20, 80, 30);
    cmdsave = button(QStringLiteral("Save"), "cmdsave", this);
    cmdsave->setGeometry(580, y + 20, 90, 30);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", this);
    cmdExit->setGeometry(680, y + 20, 90, 30);
    lblinstruction = place(new QLabel(QStringLiteral("Press F2 on any row to Make service Not-Applicable,"), this),
                           "lblinstruction", 16, y + 56, 400);
    lblins1 = place(new QLabel(QStringLiteral("Press F5 to Replace all Cuts Percent/Amount ."), this), "lblins1", 420,
                    y + 56, 350);

    // Created after the grid and under the same parent, so the panel lies on top of it when F5
    // shows it.
    framereplace = place(new QGroupBox(QStringLiteral("Replace All Rows"), this), "framereplace", 200, 120, 420, 200);
    chkNA = place(new QCheckBox(QStringLiteral("Not Applicable all Services"), framereplace), "chkNA", 10, 22, 220);
    cmdreplace = button(QStringLiteral("Replace"), "cmdreplace", framereplace);
    cmdreplace->setGeometry(240, 18, 90, 28);
    cmdreplace->hide();
    place(new QLabel(QStringLiteral("Replace All Percent with"), framereplace), "Label1", 10, 56, 160);
    txtper = place(new ZevNum(framereplace), "txtper", 175, 56, 70);
    txtper->setDecimals(2);
    cmdreppercent = button(QStringLiteral("Replace Percenage"), "cmdreppercent", framereplace);
    cmdreppercent->setGeometry(255, 52, 150, 28);
    // optamt and optper share the panel as parent, so Qt lets only one of them be checked.
    optamt = place(new QRadioButton(QStringLiteral("Replace All Amount with"), framereplace), "optamt", 10, 92, 180);
    txtamt = place(new ZevNum(framereplace), "txtamt", 195, 92, 80);
    optper = place(new QRadioButton(QStringLiteral("Replace All Amount With "), framereplace), "optper", 10, 124, 180);
    txtserper = place(new ZevNum(framereplace), "txtserper", 195, 124, 60);
    txtserper->setDecimals(2);
    // Set by hand to suit optamt, which is checked a few lines below: the handlers that keep the
    // two fields in step are not connected yet.
    txtserper->setEnabled(false);
    place(new QLabel(QStringLiteral("% of service Rate"), framereplace), "Label2", 260, 124, 120);
    cmdrepamount = button(QStringLiteral("Replace Amount"), "cmdrepamount", framereplace);
    cmdrepamount->setGeometry(10, 160, 150, 28);
    optamt->setChecked(true);
    framereplace->hide();

    // The rate is among the "NA" columns but not among the cut columns: it can carry the mark, yet
    // nobody can type into it.
    buildShared({ColPerc, ColAmount}, {ColRate, ColPerc, ColAmount}, ColRate);
    // Adds the amount controls to what buildShared already switches for the percentage.
    connect(chkNA, &QCheckBox::toggled, this, [this](bool checked) {
        for (QWidget* w :
             {static_cast<QWidget*>(txtamt), static_cast<QWidget*>(txtserper), static_cast<QWidget*>(cmdrepamount),
              static_cast<QWidget*>(optamt), static_cast<QWidget*>(optper)})
            w->setEnabled(!checked);
        // The loop has just enabled everything; the rate percentage may only be open while its own
        // option is chosen.
        if (!checked)
            txtserper->setEnabled(optper->isChecked());
    });
    // toggled fires for the option going off as well as the one coming on, so the first is
    // ignored. Choosing one way clears the other's field, leaving no old number to be applied
    // later.
    connect(optamt, &QRadioButton::toggled, this, [this](bool checked) {
        if (!checked)
            return;
        txtamt->setEnabled(true);
        txtserper->setEnabled(false);
        txtserper->clear();
    });
    connect(optper, &QRadioButton::toggled, this, [this](bool checked) {
        if (!checked)
            return;
        txtserper->setEnabled(true);
        txtamt->setEnabled(false);
        txtamt->clear();
    });
    connect(cmdrepamount, &QPushButton::clicked, this, [this] { replaceAmount(); });
    connect(cmdshow, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmconslistservice Show"), [this] { showRows(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    // A change of list order reloads the grid at once.
    for (QRadioButton* option : {optcode, optname})
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            // A switch toggles both buttons, and the checked test makes that one reload instead of
            // two. Until load() sets loaded_, a toggle causes no query, which matters while
            // loadTagMemo runs.
            if (checked && loaded_)
                runHandler(this, QStringLiteral("frmconslistservice order"), [this] { loaddata(); });
        });
    txtdept->installEventFilter(this);
    txtserper->installEventFilter(this);
    // The form starts by choosing a department: grid, search, order and Save are off until Show.
    setEditing(false);
}

void frmconslistservice::load()
{
    lblhead->setText(QStringLiteral("Service Cut Of Dr. ") + Consname);
    loadTagMemo(this, {}, true);
    // Set after the memo is loaded, so the option handlers stay quiet until then; the check below
    // takes over for an order by name.
    loaded_ = true;
    if (optname->isChecked())
        loaddata();
    // Rows loaded above are visible but locked; editing begins with Show.
    setEditing(false);
}

void frmconslistservice::setEditing(bool editing)
{
    for (QWidget* w : {static_cast<QWidget*>(fg1), static_cast<QWidget*>(txtsearch), static_cast<QWidget*>(cmdsearch),
                       static_cast<QWidget*>(Frame1), static_cast<QWidget*>(cmdsave)})
        w->setEnabled(editing);
    // The department is locked while the grid is open. A change of order calls loaddata again,
    // which reads txtdept, and an altered code would swap the rows for those of another
    // department.
    txtdept->setEnabled(!editing);
}

void frmconslistservice::validateDepartment()
{
    // An empty field is a valid choice: it means all departments and needs no lookup.
    if (txtdept->text().trimmed().isEmpty()) {
        lbldeptname->setText(QStringLiteral("Select All Groups."));
        return;
    }
    runHandler(this, QStringLiteral("frmconslistservice txtdept"), [this] {
        const QString code = validateMasterCode(this, txtdept->text(), QStringLiteral("code"), QStringLiteral("dmast"),
                                                QStringLiteral("select code,name from dmast"), QStringLiteral("code"),
                                                QStringLiteral("code`name"));
        // The field takes the code the validation returned, not the text typed. If that code is
        // blank, the label falls back to all groups, otherwise it shows the name in brackets.
        txtdept->setText(code);
        lbldeptname->setText(code.trimmed().isEmpty() ? QStringLiteral("Select All Groups.")
                                                      : QStringLiteral("(") +
                                                            lookupByCode(code, QStringLiteral("Dmast"), nullptr,
                                                                         nullptr, QStringLiteral("Name")) +
                                                            QStringLiteral(")"));
    });
}

void frmconslistservice::loaddata()
{
    // An open editor is closed before its cell disappears. The reload then puts the stored cuts in
    // the grid, so edits not yet saved are gone after a change of order.
    focusgrid();
    const QList<ServiceReferralCut> rows = loadServiceReferralCuts(
        ConsCode, txtdept->text(), optname->isChecked() ? ReferralCutOrder::Name : ReferralCutOrder::Code);
    fg1->clear();
    fg1->setColumnCount(6);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Service Code"), QStringLiteral("Service Name"),
                                    QStringLiteral("Group"), QStringLiteral("Service Rate"), QStringLiteral("Cut(%)"),
                                    QStringLiteral("Cut(Amt.)")});
    // The baseline is taken from the rows as read, before the grid can be edited. It must be
    // renewed with each refill, or the save would compare the cells with another set of rows.
    asLoaded_ = serviceReferralCutValues(rows);
    fg1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ServiceReferralCut& s = rows[r];
        // The array is indexed by column number, so its order has to follow the columns from
        // ColCode to ColRate.
        const QString fixed[] = {s.code, s.name, s.group, s.rate};
        for (int c = ColCode; c <= ColRate; ++c)
            setFixedCell(fg1, r, c, fixed[c]);
        setCellText(fg1, r, ColPerc, s.perc);
        setCellText(fg1, r, ColAmount, s.amount);
    }
    const int widths[] = {1500, 4500, 1300, 1300, 1300, 1200};
    for (int c = 0; c < 6; ++c)
        fg1->setColumnWidth(c, px(widths[c]));
    // The first percentage becomes current, ready for entry.
    if (fg1->rowCount() > 0)
        fg1->setCurrentCell(0, ColPerc);
}

void frmconslistservice::showRows()
{
    // Loading comes first: if it raises, the form stays in its department choice. The focus is set
    // last because a disabled grid could not take it.
    loaddata();
    setEditing(true);
    fg1->setFocus();
}

void frmconslistservice::cancel()
{
    // The commit only writes into a cell that is about to vanish; nothing is stored. asLoaded_
    // keeps its old values, which the next Show replaces.
    focusgrid();
    setEditing(false);
    fg1->clear();
    fg1->setRowCount(0);
    fg1->setColumnCount(6);
}

void frmconslistservice::replaceAmount()
{
    focusgrid();
    // Both fields are read once before the loop, and the option chosen decides which of them
    // counts.
    const double percent = toNumber(txtserper->text());
    const double amount = toNumber(txtamt->text());
    for (int r = 0; r < fg1->rowCount(); ++r) {
        // With 5 percent, a rate of 800 gives an amount of 40. A row marked "NA" has a rate that
        // is no number, so its amount becomes 0 while the mark in the rate stays. A negative entry
        // changes nothing.
        if (optper->isChecked() && percent >= 0)
            setCellText(fg1, r, ColAmount, shareOfRate(cellText(fg1, r, ColRate), percent));
        else if (optamt->isChecked() && amount >= 0)
            setCellText(fg1, r, ColAmount, numberText(amount));
    }
}

void frmconslistservice::save()
{
    focusgrid();
    QList<ServiceReferralCut> rows;
    // All rows are handed over, changed or not; the save itself works out which to write. The
    // order of the fields must be that of ServiceReferralCut, since the struct is filled by
    // position.
    for (int r = 0; r < fg1->rowCount(); ++r)
        rows.append({cellText(fg1, r, ColCode), cellText(fg1, r, ColName), cellText(fg1, r, ColGroup),
                     cellText(fg1, r, ColRate), cellText(fg1, r, ColPerc), cellText(fg1, r, ColAmount)});
    runHandler(this, QStringLiteral("frmconslistservice save"), [&] {
        saveServiceReferralCuts(ConsCode, asLoaded_, rows);
        // Reached only when the save did not raise. The saved rows become the new baseline, so
        // pressing Save again without edits finds no difference; after a failure the changes still
        // count as unsaved.
        asLoaded_ = serviceReferralCutValues(rows);
    });
}

QString frmconslistservice::searchLabelFor(int column) const
{
    // The default covers the code and also the columns that cannot be searched, in line with
    // search(), which uses the code for those.
    switch (column) {
    case ColName:
        return QStringLiteral("Service Name");
    case ColGroup:
        return QStringLiteral("Service Group");
    default:
        return QStringLiteral("Service Code");
    }
}

bool frmconslistservice::eventFilter(QObject* watched, QEvent* event)
{
    // isCheckedLeave gets the Exit button along with the event and decides whether this departure
    // calls for validation.
    if (watched == txtdept && event->type() == QEvent::FocusOut &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdExit))
        validateDepartment();
    // A share of the rate is capped like a cut: 130 becomes 100 when the field is left.
    if (watched == txtserper && event->type() == QEvent::FocusOut)
        txtserper->setText(cappedPercentage(txtserper->text()));
    // Called for each event, including those handled above, because the base class deals with the
    // grid keys and txtper.
    return ReferralCutEditor::eventFilter(watched, event);
}

// ---- per department ---------------------------------------------------------------------------

frmconslistgroup::frmconslistgroup(QWidget* parent) : ReferralCutEditor(parent)
{
    setObjectName(QStringLiteral("frmconslistgroup"));
    setWindowTitle(QStringLiteral("Consultant Cuts list For Department"));
    resize(px(9000), px(8500));
    lblhead = place(new QLabel(QStringLiteral(" "), this), "lblhead", 16, 8, 500, 24);
    fg1 = referralGrid(this, 16, 36, px(8400), px(5600));
    const int y = 36 + px(5600) + 8;
    Frame1 = place(new QGroupBox(QStringLiteral("List Order"), this), "Frame1", 16, y, 280, 50);
    optcode = place(new QRadioButton(QStringLiteral("Service Code "), Frame1), "optcode", 10, 20, 120);
    optname = place(new QRadioButton(QStringLiteral("Service Name"), Frame1), "optname", 140, 20, 130);
    optcode->setChecked(true);
    lblsearch = place(new QLabel(QStringLiteral("Search for Department Code"), this), "lblsearch", 310, y, 220);
    txtsearch = place(new QLineEdit(QStringLiteral(" "), this), "txtsearch", 310, y + 24, 150);
    cmdsearch = button(QStringLiteral("Search"), "cmdsearch", this);
    cmdsearch->setGeometry(470, y + 20, 80, 30);
    cmdsave = button(QStringLiteral("Save"), "cmdsave", this);
    cmdsave->setGeometry(310, y + 60, 90, 30);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", this);
    cmdExit->setGeometry(410, y + 60, 90, 30);
    framereplace = place(new QGroupBox(QStringLiteral("Replace All Rows"), this), "framereplace", 120, 100, 420, 100);
    chkNA = place(new QCheckBox(QStringLiteral("Not Applicable all Departments"), framereplace), "chkNA", 10, 22, 230);
    cmdreplace = button(QStringLiteral("Replace"), "cmdreplace", framereplace);
    cmdreplace->setGeometry(250, 18, 90, 28);
    // Hidden to suit the unticked chkNA; the toggle handler in buildShared shows it.
    cmdreplace->hide();
    place(new QLabel(QStringLiteral("Replace All Percent with"), framereplace), "Label1", 10, 58, 160);
    txtper = place(new ZevNum(framereplace), "txtper", 175, 58, 70);
    txtper->setDecimals(2);
    cmdreppercent = button(QStringLiteral("Replace Percenage"), "cmdreppercent", framereplace);
    cmdreppercent->setGeometry(255, 54, 150, 28);
    framereplace->hide();

    // The percentage plays every part here: the only cut column, the place of the "NA" mark, and
    // the limit of the searchable columns, which leaves code and name.
    buildShared({ColPerc}, {ColPerc}, ColPerc);
    for (QRadioButton* option : {optcode, optname})
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            // Only the button being checked reloads, and not before load() has set loaded_.
            if (checked && loaded_)
                runHandler(this, QStringLiteral("frmconslistgroup order"), [this] { LoadFLEXGRID(); });
        });
}

void frmconslistgroup::load()
{
    lblhead->setText(QStringLiteral("Service Cut Of Dr. ") + Consname + QStringLiteral(" For All Departments"));
    loadTagMemo(this, {}, true);
    // Set before the first fill but after the memo, so a toggle during loadTagMemo does not load
    // the grid a first time. Unlike the service editor, this one shows its rows at once and needs
    // no Show.
    loaded_ = true;
    LoadFLEXGRID();
}

void frmconslistgroup::LoadFLEXGRID()
{
    // Commits before the refill for the same reason as in the service editor; unsaved percentages
    // are replaced by the stored ones.
    focusgrid();
    const QList<DepartmentReferralCut> rows =
        loadDepartmentReferralCuts(ConsCode, optname->isChecked() ? ReferralCutOrder::Name : ReferralCutOrder::Code);
    fg1->clear();
    fg1->setColumnCount(3);
    fg1->setHorizontalHeaderLabels(
        {QStringLiteral("Department Code"), QStringLiteral("Department Name"), QStringLiteral("Cut(%)")});
    // Taken from the rows read, not from the cells, as the state the next save compares with.
    asLoaded_ = departmentReferralCutValues(rows);
    fg1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        setFixedCell(fg1, r, ColCode, rows[r].code);
        setFixedCell(fg1, r, ColName, rows[r].name);
        // The only cell of the row filled without setFixedCell, and so the only one open to
        // typing.
        setCellText(fg1, r, ColPerc, rows[r].perc);
    }
    fg1->setColumnWidth(ColCode, px(1500));
    fg1->setColumnWidth(ColName, px(4500));
    // Starts on the code, so that a typed letter searches at once; the service editor starts on
    // the percentage instead.
    if (fg1->rowCount() > 0)
        fg1->setCurrentCell(0, ColCode);
}

void frmconslistgroup::save()
{
    // Without this a percentage still being typed would be missing from the rows collected below.
    focusgrid();
    QList<DepartmentReferralCut> rows;
    for (int r = 0; r < fg1->rowCount(); ++r)
        rows.append({cellText(fg1, r, ColCode), cellText(fg1, r, ColName), cellText(fg1, r, ColPerc)});
    runHandler(this, QStringLiteral("frmconslistgroup save"), [&] {
        saveDepartmentReferralCuts(ConsCode, asLoaded_, rows);
        // Skipped when the save raises, which keeps the failed changes from being taken for stored
        // ones.
        asLoaded_ = departmentReferralCutValues(rows);
    });
}

QString frmconslistgroup::searchLabelFor(int column) const
{
    // The percentage column, or no current column, gives an empty name, so the label then reads
    // just "Search For ".
    switch (column) {
    case ColCode:
        return QStringLiteral("Department Code");
    case ColName:
        return QStringLiteral("Department Name");
    default:
        return QString();
    }
}

// ---- the directory -----------------------------------------------------------------------------

FRMCONSDIR::FRMCONSDIR(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMCONSDIR"));
    setWindowTitle(QStringLiteral("Consultant Directory"));
    resize(px(13000), px(8000));
    Label3 = place(new QLabel(QStringLiteral("Consultant Directory"), this), "Label3", 16, 8, 400, 24);
    MSHFlexGrid1 = place(new QTableWidget(this), "MSHFlexGrid1", 16, 36, px(12400), px(6400));
    MSHFlexGrid1->verticalHeader()->hide();
    // The directory only displays; no cell can be edited and nothing here writes to the database.
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Command1 = button(QStringLiteral("Exit"), "Command1", this);
    Command1->setGeometry(16, 36 + px(6400) + 10, 100, 30);
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

void FRMCONSDIR::load()
{
    struct Column {
        const char* caption;
        int twips;
    };
    // The entries follow the field order of the select below, so a column added or moved there has
    // to change here too, along with the fixed count of 8. The two "Address" captions stand over
    // addr1 and addr2.
    const Column columns[] = {
        {"Consultant Name", 4000}, {"Phone No.", 1000}, {"Phone No.2", 1000}, {"Mobile No.", 1000},
        {"Address", 3000},         {"Address", 3000},   {"City", 2000},       {"Cons. Code", 2000}};
    MSHFlexGrid1->setColumnCount(8);
    QStringList captions;
    for (int c = 0; c < 8; ++c) {
        captions.append(QString::fromLatin1(columns[c].caption));
        // Widths are given in twips and converted by px(), like the other sizes of these forms.
        MSHFlexGrid1->setColumnWidth(c, px(columns[c].twips));
    }
    MSHFlexGrid1->setHorizontalHeaderLabels(captions);
    // There is no "order by", so the sequence of the consultants is left to the database.
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select name,phone1,phone2,cell,addr1,addr2,city,code from consmast")));
    showListRows(MSHFlexGrid1, rs);
}

} // namespace vitalora
