// The master report designer.

#include "printing/master_report_form.h"

#include "core/handler_guard.h"
#include "data/formatting.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QGroupBox>
#include <QIntValidator>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

namespace vitalora {

namespace {

// The column layout shared by all five grids: 0 is the column name, 1 the caption, 2 the print
// size, 3 the type letter and 5 the numeric mark. The code addresses columns by these numbers, so
// moving a heading means changing designGrid(), setCell() and choice() as well.
const QStringList kListHeadings = {QStringLiteral("Field Name"), QStringLiteral("Select Field"), QStringLiteral("Field Size"),
                                   QStringLiteral("F.T Status"), QStringLiteral("Status"), QStringLiteral("Total"),
                                   QStringLiteral("Desired Size")};
// Same order as the list headings, which lets selectRow() copy a row column by column.
const QStringList kSelectedHeadings = {QStringLiteral("Field Name"), QStringLiteral("Selected Fields"),
                                       QStringLiteral("Print Size"), QStringLiteral("F.T Status"), QStringLiteral("Status"),
                                       QStringLiteral("Total"), QStringLiteral("Desired Size")};

// Position and size come in twips and are converted here, whereas the setGeometry() calls in the
// constructor are already in pixels. Single row selection suits the UP and DOWN buttons, which
// move one current row.
QTableWidget* grid(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* g = place(new QTableWidget(parent), name, left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
    g->setColumnCount(7);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

QString cell(const QTableWidget* g, int row, int column)
{
    // A cell that was never filled has no item, so this reads it as empty text. The other methods
    // rely on that when they look at blank rows.
    const QTableWidgetItem* item = g->item(row, column);
    return item ? item->text() : QString();
}

// Puts a fresh item in the cell; the table owns it and deletes the one it replaces.
void setCell(QTableWidget* g, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Only the print size of the selected fields may be edited. The grid is recognised by its
    // object name, so renaming "fgmaintr" in the constructor would lock that column too.
    if (column != 2 || g->objectName() != u"fgmaintr")
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    g->setItem(row, column, item);
}

// The print size is edited in place, numbers only.
class PrintSizeEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The editor is a plain line edit, so the base delegate can move the text between cell and
        // editor by itself. The validator belongs to the editor and is deleted with it.
        auto* editor = named(new QLineEdit(parent), "kvtxtedit");
        editor->setValidator(new QIntValidator(0, 999, editor));
        (void)option;
        (void)index;
        return editor;
    }
};

// Makes one of the three clause panels, in twips like grid(). It starts hidden and is shown by its
// button or its function key.
QGroupBox* clauseFrame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* frame = place(new QGroupBox(caption, parent), name, left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
    frame->setStyleSheet(QStringLiteral("QGroupBox { background-color: rgb(205, 214, 237); }"));
    frame->hide();
    return frame;
}

}  // namespace

// Builds the widgets and connections but fills no grid, because the master's fields are not known
// yet. Form_Load() does that once the caller has set the members.
frmdbformPrint::frmdbformPrint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdbformPrint"));
    setWindowTitle(QStringLiteral("Zev Master Report Designer"));
    // Closing destroys the form, so it must be created with new and no pointer to it may be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Form_Load() looks this label up by name to write the caption, so the name must stay the same
    // in both places.
    place(new QLabel(this), "lblmastercaptionname", 3960 / kTwipsPerPixel, 240 / kTwipsPerPixel, 6855 / kTwipsPerPixel, 17);
    place(new QLabel(QStringLiteral("Please Select the Fields to Print"), this), "Label6", 1320 / kTwipsPerPixel, 960 / kTwipsPerPixel, 241);
    place(new QLabel(QStringLiteral("Selected Fields for Printing"), this), "Label7", 7080 / kTwipsPerPixel, 960 / kTwipsPerPixel, 209);
    fgmain = grid(this, "fgmain", 1680, 1440, 2775, 3375);
    fgmaintr = grid(this, "fgmaintr", 6840, 1440, 3735, 3375);
    // The view does not take ownership of a delegate, so the grid is passed as parent to have it
    // deleted in time.
    fgmaintr->setItemDelegateForColumn(2, new PrintSizeEditor(fgmaintr));
    // Editing starts from the keyboard only. Double click is left out because on the caption it
    // unselects the field.
    fgmaintr->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    selectall = button(QStringLiteral(">>"), "selectall", this);
    removeall = button(QStringLiteral("<<"), "removeall", this);
    upkey = button(QStringLiteral("UP"), "upkey", this);
    downkey = button(QStringLiteral("DOWN"), "downkey", this);
    selectall->setGeometry(344, 160, 65, 25);
    removeall->setGeometry(344, 216, 65, 25);
    upkey->setGeometry(720, 152, 40, 49);
    downkey->setGeometry(720, 216, 40, 65);
    place(new QLabel(QStringLiteral("Double Click to Select the Field"), this), "Label8", 112, 336, 201);
    place(new QLabel(QStringLiteral("Double Click to Unselect the Field"), this), "Label9", 472, 336, 217);
    groupclause = button(QStringLiteral("Grouping On"), "groupclause", this);
    orderclause = button(QStringLiteral("Ordering On"), "orderclause", this);
    rangeclause = button(QStringLiteral("Select Range"), "rangeclause", this);
    groupclause->setGeometry(88, 368, 121, 33);
    orderclause->setGeometry(336, 368, 121, 33);
    rangeclause->setGeometry(576, 368, 121, 33);
    PrintFrame1 = new ZevPrintFrame(this);
    PrintFrame1->setGeometry(208, 408, 377, 73);
    place(new QLabel(QStringLiteral("Press F4 to View Order Frame"), this), "Label10", 64, 488, 193);
    place(new QLabel(QStringLiteral("Press F5 to View Group Frame"), this), "Label11", 320, 488, 201);
    place(new QLabel(QStringLiteral("Press F6 to View Range Frame"), this), "Label12", 584, 488, 201);

    // The three panels are created after the main grids and buttons, so they appear on top of them
    // when shown.
    frameGroup = clauseFrame(this, "frameGroup", QStringLiteral("Group Clause"), 2520, 840, 6615, 4575);
    fggroup = grid(frameGroup, "fggroup", 120, 360, 2655, 3975);
    place(new QLabel(QStringLiteral("Selected Group"), frameGroup), "Label5", 192, 32, 100);
    txtgroup = edit(frameGroup, "txtgroup", 296, 32, 137);
    // Each clause has two boxes: a hidden one with the column name, which choice() reads, and a
    // visible one with the caption for the user.
    txtgroupfdselected = edit(frameGroup, "txtgroupfdselected", 0, 0, 10);
    removegroup = button(QStringLiteral("Remove"), "removegroup", frameGroup);
    grouphide = button(QStringLiteral("Hide"), "grouphide", frameGroup);
    removegroup->setGeometry(240, 136, 65, 25);
    grouphide->setGeometry(328, 136, 65, 25);

    frameorder = clauseFrame(this, "frameorder", QStringLiteral("Order Clause"), 2640, 960, 6495, 5055);
    fgorder = grid(frameorder, "fgorder", 120, 240, 2895, 4575);
    place(new QLabel(QStringLiteral("Selected Order"), frameorder), "Label4", 208, 40, 100);
    txtorder = edit(frameorder, "txtorder", 312, 40, 113);
    txtorderselected = edit(frameorder, "txtorderselected", 0, 0, 10);
    removeorder = button(QStringLiteral("Remove"), "removeorder", frameorder);
    orderhide = button(QStringLiteral("Hide"), "orderhide", frameorder);
    removeorder->setGeometry(240, 152, 65, 25);
    orderhide->setGeometry(328, 152, 65, 25);

    framerange = clauseFrame(this, "framerange", QStringLiteral("Range Clause"), 2160, 840, 6495, 5415);
    fgrange = grid(framerange, "fgrange", 120, 360, 2655, 3015);
    place(new QLabel(QStringLiteral("Selected Range"), framerange), "Label3", 16, 240, 100);
    txtrange = edit(framerange, "txtrange", 8, 272, 113);
    txtrangeselected = edit(framerange, "txtrangeselected", 0, 0, 10);
    place(new QLabel(QStringLiteral("From"), framerange), "Label1", 128, 272, 40);
    txtrangefrom = edit(framerange, "txtrangefrom", 176, 272, 97);
    place(new QLabel(QStringLiteral("To"), framerange), "Label2", 288, 272, 20);
    txtrangeto = edit(framerange, "txtrangeto", 320, 272, 105);
    removerange = button(QStringLiteral("Remove"), "removerange", framerange);
    rangehide = button(QStringLiteral("Hide"), "rangehide", framerange);
    removerange->setGeometry(112, 320, 73, 25);
    rangehide->setGeometry(224, 320, 73, 25);
    for (QLineEdit* hidden : {txtgroupfdselected, txtorderselected, txtrangeselected})
        hidden->hide();
    // Typing here would change the caption but not the hidden column name, so both are set
    // together by a double click only.
    for (QLineEdit* shown : {txtgroup, txtorder, txtrange})
        shown->setReadOnly(true);

    connect(fgmain, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 1)
            selectRow(row);
    });
    connect(fgmaintr, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // The size column is visible in this grid as well, so the test keeps a double click on a
        // size from dropping the field.
        if (column == 1)
            unselectRow(row);
    });
    // Copies the whole list over the selection from row 1 down, so an earlier order and edited
    // sizes are replaced by the list's. The last row of fgmain is blank and is copied too, which
    // leaves a blank row at the end that selectRow() can fill and printing skips.
    connect(selectall, &QPushButton::clicked, this, [this] {
        for (int k = 1; k <= fgmain->rowCount() - 1; ++k) {
            // The selection starts with two rows, so row 1 needs no growth. From k = 2 the count
            // is raised to k + 1 where necessary; the maximum keeps it from ever shrinking.
            if (k > 1 || fgmaintr->rowCount() < 2)
                fgmaintr->setRowCount(std::max(fgmaintr->rowCount(), k + 1));
            for (int c = 0; c < 7; ++c)
                setCell(fgmaintr, k, c, cell(fgmain, k, c));
        }
    });
    connect(removeall, &QPushButton::clicked, this, [this] { designTransactionGrid(); });
    connect(upkey, &QPushButton::clicked, this, [this] {
        const int row = fgmaintr->currentRow();
        // Row 1 is the top field, since row 0 is the hidden one. Having no current row gives -1
        // and ends here as well.
        if (row - 1 <= 0) {
            msgBox(QStringLiteral("First Row : Can't Move UP Further"));
            return;
        }
        swapRows(row, row - 1);
        // The current cell follows the moved field, so pressing the button again moves the same
        // field further.
        fgmaintr->setCurrentCell(row - 1, 1);
    });
    connect(downkey, &QPushButton::clicked, this, [this] {
        const int row = fgmaintr->currentRow();
        // Row 0 is part of the count: with three fields in rows 1 to 3 the count is 4, and row 3
        // cannot go down.
        if (row >= fgmaintr->rowCount() - 1) {
            msgBox(QStringLiteral("Last Row : Can't Move Down Further"));
            return;
        }
        swapRows(row, row + 1);
        fgmaintr->setCurrentCell(row + 1, 1);
    });
    // Makes the double click handler for a clause grid. The returned lambda copies the three
    // pointers, so it stays valid after the constructor ends. A second choice overwrites the
    // first, so each clause has at most one field.
    auto chooser = [](QTableWidget* g, QLineEdit* selected, QLineEdit* shown) {
        return [g, selected, shown](int row, int column) {
            if (column != 1)
                return;
            selected->setText(cell(g, row, 0));
            shown->setText(cell(g, row, 1));
        };
    };
    connect(fggroup, &QTableWidget::cellDoubleClicked, this, chooser(fggroup, txtgroupfdselected, txtgroup));
    connect(fgorder, &QTableWidget::cellDoubleClicked, this, chooser(fgorder, txtorderselected, txtorder));
    connect(fgrange, &QTableWidget::cellDoubleClicked, this, chooser(fgrange, txtrangeselected, txtrange));
    connect(groupclause, &QPushButton::clicked, frameGroup, &QWidget::show);
    connect(orderclause, &QPushButton::clicked, frameorder, &QWidget::show);
    connect(rangeclause, &QPushButton::clicked, framerange, &QWidget::show);
    connect(grouphide, &QPushButton::clicked, frameGroup, &QWidget::hide);
    connect(orderhide, &QPushButton::clicked, frameorder, &QWidget::hide);
    connect(rangehide, &QPushButton::clicked, framerange, &QWidget::hide);
    connect(removegroup, &QPushButton::clicked, this, [this] {
        txtgroupfdselected->clear();
        txtgroup->clear();
    });
    connect(removeorder, &QPushButton::clicked, this, [this] {
        txtorderselected->clear();
        txtorder->clear();
    });
    connect(removerange, &QPushButton::clicked, this, [this] {
        // The bounds are cleared along with the field; otherwise they would apply to the next
        // field chosen for the range.
        for (QLineEdit* box : {txtrangeselected, txtrange, txtrangefrom, txtrangeto})
            box->clear();
    });
    PrintFrame1->reportForm = this;
    // The print frame calls back into this form. It is a child of the form, so it does not outlive
    // the pointer captured here.
    PrintFrame1->printreport = [this](const QList<qint16>& kinds) { printreport(kinds); };

    groupclause->setToolTip(QStringLiteral("This option will allow you to group your Report on the selected Field"));
    orderclause->setToolTip(QStringLiteral("This option will allow you to order your Report on the selected Field"));
    rangeclause->setToolTip(
        QStringLiteral("This option will allow you to specify criteria for the items to be printed on the Report"));
    selectall->setToolTip(QStringLiteral("This option will allow you to select all the Fields for Report Generation"));
    removeall->setToolTip(QStringLiteral("This option will allow you to unselect all the Selected Fields"));
    for (QPushButton* remove : {removeorder, removegroup, removerange})
        remove->setToolTip(QStringLiteral("This option will allow you to unselect and Remove the Selected Field"));
    orderhide->setToolTip(QStringLiteral("This option will hide the Order On Frame"));
    rangehide->setToolTip(QStringLiteral("This option will hide the Range Selection Frame"));
    grouphide->setToolTip(QStringLiteral("This option will hide the Grouping On Frame"));
    upkey->setToolTip(QStringLiteral("This option will allow you to Navigate the the selected row in upword direction, "
                                     "For Selecting the Field to Navigate, make a Single Click"));
    downkey->setToolTip(QStringLiteral("This option will allow you to Navigate the the selected row in downword direction, "
                                       "For Selecting the Field to Navigate, make a Single Click"));
    resize(800, 520);
}

// Fills a grid that offers the master's fields. With three fields it has 5 rows: the hidden row 0,
// the fields in rows 1 to 3 and a blank row 4. Used for the main list and the three clause grids,
// so a row number means the same field in all four.
void frmdbformPrint::designGrid(QTableWidget* g)
{
    // clear() removes the headings as well as the cells, so the headings have to be set again
    // after it.
    g->clear();
    g->setRowCount(static_cast<int>(fields_.size()) + 2);
    g->setHorizontalHeaderLabels(kListHeadings);
    // Only the caption is shown; name, size and type travel in hidden columns.
    for (int c = 0; c < 7; ++c)
        g->setColumnHidden(c, c != 1);
    g->setColumnWidth(1, 2000 / kTwipsPerPixel);
    // Row 0 stands for the heading row of the original grid and stays empty.
    g->setRowHidden(0, true);
    for (int k = 1; k <= fields_.size(); ++k) {
        // Rows count from 1 because of the hidden row, the list from 0.
        const DesignerField& f = fields_.at(k - 1);
        setCell(g, k, 0, f.name);
        setCell(g, k, 1, f.caption);
        setCell(g, k, 2, f.size);
        setCell(g, k, 3, f.type);
        setCell(g, k, 5, f.type == u"N" ? QStringLiteral("*") : QString());
    }
}

// Empties the selection down to the hidden row 0 and one blank row 1. The other methods keep this
// minimum of two rows, so a last row to look at or fill is always there. Also serves as the action
// of the removeall button.
void frmdbformPrint::designTransactionGrid()
{
    fgmaintr->clear();
    fgmaintr->setRowCount(2);
    fgmaintr->setHorizontalHeaderLabels(kSelectedHeadings);
    for (int c = 0; c < 7; ++c)
        fgmaintr->setColumnHidden(c, c != 1 && c != 2);
    fgmaintr->setColumnWidth(1, 2000 / kTwipsPerPixel);
    fgmaintr->setColumnWidth(2, 1000 / kTwipsPerPixel);
    fgmaintr->setRowHidden(0, true);
}

// Call after mastercoll, mastercaption and masterdeforder are set. The field list is made first
// because every designGrid() call reads it.
void frmdbformPrint::Form_Load()
{
    fields_ = designerFields(mastercoll);
    designGrid(fgmain);
    designTransactionGrid();
    designGrid(fggroup);
    designGrid(fgorder);
    designGrid(fgrange);
    if (!mastercaption.trimmed().isEmpty())
        findChild<QLabel*>(QStringLiteral("lblmastercaptionname"))->setText(QStringLiteral(" Report Generation On ") + mastercaption);
    if (!masterdeforder.trimmed().isEmpty())
        for (int row = 1; row < fgorder->rowCount(); ++row)
            if (cell(fgorder, row, 1) == masterdeforder) {
                txtorderselected->setText(cell(fgorder, row, 0));
                txtorder->setText(cell(fgorder, row, 1));
                break;
            }
}

// True means the field is already among the selected ones. It compares column names, so two fields
// that share a caption can both be chosen.
bool frmdbformPrint::checkavailability(const QString& field) const
{
    for (int row = 1; row < fgmaintr->rowCount(); ++row)
        if (cell(fgmaintr, row, 0) == field)
            return true;
    return false;
}

void frmdbformPrint::selectRow(int row)
{
    if (checkavailability(cell(fgmain, row, 0))) {
        msgBox(QStringLiteral("This Particular Field Has Already Been Selected"));
        return;
    }
    // Reuses the last row when it is blank, otherwise adds one: if row 3 is filled, the count goes
    // from 4 to 5 and the field lands in row 4. Spaces count as blank, since unselectRow() writes
    // them.
    int last = fgmaintr->rowCount() - 1;
    if (!cell(fgmaintr, last, 0).trimmed().isEmpty())
        fgmaintr->setRowCount(++last + 1);
    for (int c = 0; c < 7; ++c)
        setCell(fgmaintr, last, c, cell(fgmain, row, c));
}

void frmdbformPrint::unselectRow(int row)
{
    for (int c = 0; c < 7; ++c)
        setCell(fgmaintr, row, c, QStringLiteral(" "));
    // Row 1 is blanked but never removed, which keeps the two-row minimum. If more fields follow,
    // it stays as a blank row at the top, which printing skips.
    if (row > 1)
        fgmaintr->removeRow(row);
}

// Moves all seven columns, hidden ones included, so name, size and type stay with their caption.
// setCell() creates new items, so the size remains editable in both rows.
void frmdbformPrint::swapRows(int a, int b)
{
    for (int c = 0; c < 7; ++c) {
        const QString first = cell(fgmaintr, a, c);
        setCell(fgmaintr, a, c, cell(fgmaintr, b, c));
        setCell(fgmaintr, b, c, first);
    }
}

// Collects the user's choice from the widgets as they are now, including edited sizes. Blank rows
// are passed on as well; printMasterReport() drops them.
MasterReportChoice frmdbformPrint::choice() const
{
    MasterReportChoice c;
    for (int row = 1; row < fgmaintr->rowCount(); ++row)
        c.selected.append({cell(fgmaintr, row, 0), cell(fgmaintr, row, 1), cell(fgmaintr, row, 2), cell(fgmaintr, row, 3)});
    c.groupField = txtgroupfdselected->text();
    c.orderField = txtorderselected->text();
    c.rangeField = txtrangeselected->text();
    c.rangeCaption = txtrange->text();
    // Only name and caption were kept when the range field was chosen, so its type letter is
    // looked up again in the hidden column 3. It decides whether the bounds are bound as numbers,
    // dates or text.
    for (int row = 1; row < fgrange->rowCount(); ++row)
        if (cell(fgrange, row, 0) == c.rangeField)
            c.rangeType = cell(fgrange, row, 3);
    c.from = txtrangefrom->text();
    c.to = txtrangeto->text();
    return c;
}

// The print frame can pass several output kinds, but only the first is printed; an empty list
// prints nothing.
void frmdbformPrint::printreport(const QList<qint16>& kinds)
{
    if (!kinds.isEmpty())
        printmyreport(kinds.first());
}

void frmdbformPrint::printmyreport(qint16 kind)
{
    // The choice is read at this moment, so changes made since the last printing take effect
    // without reopening the form.
    printMasterReport(kind, masterQry, mastercaption, choice());
}

void frmdbformPrint::keyPressEvent(QKeyEvent* event)
{
    QGroupBox* frame = event->key() == Qt::Key_F4   ? frameorder
                       : event->key() == Qt::Key_F5 ? frameGroup
                       : event->key() == Qt::Key_F6 ? framerange
                                                    : nullptr;
    if (frame) {
        // isHidden() looks at the panel's own state, so each key press flips it. The panels do not
        // close one another, and several can be open at once.
        frame->setVisible(frame->isHidden());
        return;
    }
    QWidget::keyPressEvent(event);
}

void registerMasterReportForm()
{
    registerForm(QStringLiteral("frmdbformPrint"),
                 {[](const QVariantMap& m) -> QWidget* {
                      // The members are set first and Form_Load() runs last, because it builds the
                      // grids from them. It is called here, so the entry needs no load step of its
                      // own.
                      auto* form = new frmdbformPrint;
                      form->FROMMASTERFORM = m.value(QStringLiteral("FROMMASTERFORM")).toBool();
                      form->mastercoll = m.value(QStringLiteral("mastercoll")).toList();
                      form->masterdeforder = m.value(QStringLiteral("masterdeforder")).toString();
                      // The query text and the values for its placeholders come under separate
                      // keys. A caller whose query has placeholders must supply both, with the
                      // values in the order of the placeholders.
                      form->masterQry = SqlFragment(m.value(QStringLiteral("masterQry")).toString(),
                                                    m.value(QStringLiteral("masterQryValues")).toList());
                      form->masterwherecl = SqlFragment(m.value(QStringLiteral("masterwherecl")).toString(),
                                                        m.value(QStringLiteral("masterwhereclValues")).toList());
                      form->mastercaption = m.value(QStringLiteral("mastercaption")).toString();
                      form->Form_Load();
                      return form;
                  },
                  {}});
}

}  // namespace vitalora
