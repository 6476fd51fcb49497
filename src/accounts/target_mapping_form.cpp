/*
 * Shows the department mapping in a three-column grid, lets the user change the ledger column, and
 * writes the whole grid back on save. Loading fills the grid first and then tries the target
 * connection, whose outcome decides whether a typed code is looked up or cleared. Edits and F6
 * erasures change cells only; the database is touched by the save button, and the exit button
 * closes the window without it.
 */
#include "accounts/target_mapping_form.h"

#include "accounts/target_mapping.h"
#include "core/handler_guard.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vitalora {

namespace target_mapping_form {

QString mappingText(const QTableWidget* grid, int row, int column)
{
    // A QTableWidget returns null for a cell that was never given an item, so such a cell reads as
    // empty text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void mappingCell(QTableWidget* grid, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Column 2 holds the ledger code; the other columns lose the editable flag so that the grid
    // does not open them for typing.
    if (column != 2)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

}  // namespace target_mapping_form

frmmaptargetcodes::frmmaptargetcodes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmmaptargetcodes"));
    setWindowTitle(QStringLiteral("Mapping Of Depts. with Ledger Account"));
    resize(460, 420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(named(new QLabel(QStringLiteral("Mapping Depts. With Ledger Accounts"), this), "Label1"));
    fg1 = named(new QTableWidget(this), "fg1");
    fg1->verticalHeader()->hide();
    layout->addWidget(fg1);
    auto* buttons = new QHBoxLayout;
    Command1 = button(QStringLiteral("&Save"), "Command1", this);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { runHandler(this, QStringLiteral("frmmaptargetcodes save"), [this] { save(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    auto* editor = new GridCellEditor(fg1);
    GridColumnEditor ledger;
    ledger.kind = CellEditorKind::Plain;
    // A row without a department code has nothing to map, which keeps the blank last row closed to
    // typing.
    ledger.mayOpen = [this](const QModelIndex& index) {
        return !blank(target_mapping_form::mappingText(fg1, index.row(), 0));
    };
    ledger.check = [this](const QModelIndex& index, QVariant& value) { return checkLedger(index.row(), value); };
    editor->setColumn(2, ledger);
    fg1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

frmmaptargetcodes::~frmmaptargetcodes() = default;

void frmmaptargetcodes::load()
{
    using namespace target_mapping_form;
    fg1->setColumnCount(3);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Dept Codes"), QStringLiteral("Departments"), QStringLiteral("Ledger Accounts")});
    fg1->setColumnWidth(0, px(1500));
    fg1->setColumnWidth(1, px(3000));
    fg1->setColumnWidth(2, px(1500));
    const QList<DepartmentLedger> rows = loadDepartmentLedgers();
    fg1->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        mappingCell(fg1, r, 0, rows[r].dcode);
        mappingCell(fg1, r, 1, rows[r].name);
        mappingCell(fg1, r, 2, rows[r].tcode);
    }
    // The extra last row gets empty items too, so that its first two cells are read-only like
    // those above. Its blank codes make the save drop it: three departments give four grid rows
    // and at most three stored ones.
    for (int c = 0; c < 3; ++c)
        mappingCell(fg1, int(rows.size()), c, QString());
    // The connection is a member because the ledger lookups use it long after loading has ended. A
    // repeated load replaces it, so linked_ is set again right after.
    target_ = std::make_unique<Connection>();
    linked_ = checkTargetAccounts(*target_);
}

// A ledger code typed into the cell: a code of the target's ledger list, or one picked from it;
// without the target link nothing can be entered.
bool frmmaptargetcodes::checkLedger(int, QVariant& value)
{
    // The check still passes here, with the value emptied, so the editor is not held open on a
    // code that cannot be looked up.
    if (!linked_) {
        value = QString();
        return true;
    }
    CodeLookup lookup;
    lookup.code = value.toString();
    lookup.keyField = QStringLiteral("Code");
    lookup.table = QStringLiteral("Client");
    lookup.listQuery = SqlFragment(QStringLiteral("Select Code,name From Client"));
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("Code`Name");
    lookup.listCaption = QStringLiteral("Select Ledger A/c in Target");
    lookup.callingForm = this;
    // Points the lookup at the target database, where the Client list is to be read, instead of
    // leaving the connection unset.
    lookup.connection = target_.get();
    value = validateCode(lookup);
    return true;
}

void frmmaptargetcodes::save()
{
    using namespace target_mapping_form;
    // A code still being typed is not yet in its cell, so the open editor is committed before the
    // cells are read; otherwise the save would miss it.
    if (GridCellEditor* editor = GridCellEditor::of(fg1))
        editor->commit();
    QList<DepartmentLedger> rows;
    for (int r = 0; r < fg1->rowCount(); ++r)
        rows.append({mappingText(fg1, r, 0), mappingText(fg1, r, 1), mappingText(fg1, r, 2)});
    saveDepartmentLedgers(rows);
    closeFormWindow(this);
}

bool frmmaptargetcodes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg1 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        const int row = fg1->currentRow();
        const bool erase = msgBox(QStringLiteral("Do you Want To Erase this Code"), MsgButtons::YesNo, MsgIcon::None, {}, 2) ==
                           MsgResult::Yes;
        fg1->setFocus();
        // currentRow is -1 when the grid has no current cell, and then nothing is erased even
        // after a Yes.
        if (erase && row >= 0)
            target_mapping_form::mappingCell(fg1, row, 2, QString());
        // The key counts as handled whatever the answer, so the grid does not act on it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vitalora
