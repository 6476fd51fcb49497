/*
 * Shows the users' powers as an editable table and writes the whole table back on confirmation.
 * fillfg() copies a PowerGrid into the cells and registers an editor for each column after the
 * first. An accepted edit goes through the column's check and then GRIDFOCUS(), which moves the
 * current cell on. Until save() rebuilds a PowerGrid from the cells' texts, the edits live nowhere
 * but in the table.
 */
#include "core/user_powers_form.h"

#include "core/handler_guard.h"
#include "core/user_powers.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace {

constexpr int kPowerColumnWidth = 1500 / 15;

}  // namespace

PowerToUsers::PowerToUsers(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PowerToUsers"));
    setWindowTitle(QStringLiteral("Power To Users"));
    setFixedSize(660, 460);

    auto* title = named(new QLabel(QStringLiteral("Define Power To Users"), this), "Label1");
    title->setGeometry(16, 10, 400, 28);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    auto* whatsThis = named(new QLabel(QStringLiteral("Whats This ::"), this), "Label2");
    whatsThis->setGeometry(16, 44, 100, 20);
    QFont bold = whatsThis->font();
    bold.setBold(true);
    whatsThis->setFont(bold);
    auto* explanation = named(
        new QLabel(QStringLiteral("This Command is for allowing Users Or Giving Them Powers To Modify Certain Defined "
                                  "Features in OPD/IPD."),
                   this),
        "Label3");
    explanation->setGeometry(120, 44, 520, 36);
    explanation->setWordWrap(true);

    fg1 = named(new QTableWidget(this), "fg1");
    fg1->setGeometry(16, 88, 628, 310);
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Created before load() can run, because fillfg() registers its column editors on this object.
    editing_ = new GridCellEditor(fg1);

    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setGeometry(220, 412, 100, 30);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(340, 412, 100, 30);

    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeForm(); });
    connect(editing_, &GridCellEditor::cellEdited, this, [this] { GRIDFOCUS(); });
    installFormKeys(this);

    closeOnEscape(this, [this] { closeForm(); });
}

void PowerToUsers::load()
{
    fillfg();
}

void PowerToUsers::fillfg()
{
    const PowerGrid grid = loadPowerGrid();
    // clear() removes items and headings but keeps the table's dimensions, so both counts are set
    // again. The column count must come before the labels, since labels beyond the existing
    // columns are dropped.
    fg1->clear();
    fg1->setColumnCount(int(grid.headings.size()));
    fg1->setHorizontalHeaderLabels(grid.headings);
    fg1->setRowCount(int(grid.rows.size()));
    for (int c = 0; c < grid.headings.size(); ++c) {
        fg1->setColumnWidth(c, kPowerColumnWidth);
        // Column 0 holds the user names and gets no editor.
        if (c > 0) {
            GridColumnEditor column;
            column.kind = CellEditorKind::FreeText;
            column.create = [](QWidget* parent) { return named(new QLineEdit(parent), "txt"); };
            column.check = [](const QModelIndex&, QVariant& value) {
                if (!isPowerEntry(value.toString())) {
                    msgBox(QStringLiteral("Either Enter Y/N"));
                    return false;
                }
                // The accepted value is rewritten in place, so a lower-case y that passes the
                // check is stored as Y.
                value = value.toString().trimmed().toUpper();
                return true;
            };
            editing_->setColumn(c, column);
        }
    }
    for (int r = 0; r < grid.rows.size(); ++r)
        for (int c = 0; c < grid.headings.size(); ++c) {
            // value(c) gives an empty text when a row is shorter than the headings, so such a row
            // still fills its cells.
            auto* cell = new QTableWidgetItem(grid.rows[r].value(c));
            if (c == 0) {
                // The fixed column of user names.
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                cell->setBackground(palette().button());
            }
            fg1->setItem(r, c, cell);
        }
    if (fg1->rowCount() > 0 && fg1->columnCount() > 1)
        fg1->setCurrentCell(0, 1);
}

void PowerToUsers::GRIDFOCUS()
{
    // With 5 columns, an edit in row 2, column 4 leads to row 3, column 1, past the names in
    // column 0. In the last cell of the last row the position stays.
    const int row = fg1->currentRow();
    const int column = fg1->currentColumn();
    if (row < 0 || column < 0)
        return;
    fg1->setFocus();
    if (column + 1 < fg1->columnCount())
        fg1->setCurrentCell(row, column + 1);
    else if (row + 1 < fg1->rowCount())
        fg1->setCurrentCell(row + 1, 1);
}

void PowerToUsers::save()
{
    if (!askYesNo(QStringLiteral("Are You Sure You want To Save This Information")))
        return;
    // Set only once savePowerGrid() has returned, so a failure inside the handler leaves it false
    // and the typed values stay on screen.
    bool saved = false;
    runHandler(this, QStringLiteral("PowerToUsers save"), [this, &saved] {
        PowerGrid grid;
        // Relies on each column having a heading item, which fillfg() provides by labelling as
        // many columns as it creates.
        for (int c = 0; c < fg1->columnCount(); ++c)
            grid.headings.append(fg1->horizontalHeaderItem(c)->text());
        for (int r = 0; r < fg1->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < fg1->columnCount(); ++c)
                row.append(fg1->item(r, c) ? fg1->item(r, c)->text() : QString());
            grid.rows.append(row);
        }
        savePowerGrid(grid);
        saved = true;
    });
    if (saved)
        closeForm();
}

void PowerToUsers::closeForm()
{
    closeFormWindow(this);
}

}  // namespace vitalora
