/*
 * Choosing a department drives this form: its code is validated, the shared lab link is moved to
 * its data source, and the grid is filled with its services. Only the lab code column can be
 * edited; each entry is looked up over the link and stored at once, so OK merely closes the
 * window. F6 on the grid deletes a mapping after a question. The link is released when the form is
 * destroyed.
 */
#include "lab/lab_map_form.h"

#include "core/handler_guard.h"
#include "data/queries.h"
#include "lab/lab_link.h"
#include "lab/lab_map.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace lab_map_form {
namespace {

// Counted from 0: the third column, the one that takes input. The other two columns are made
// read-only in fillfg.
constexpr int kLabCodeColumn = 2;

}  // namespace
}  // namespace lab_map_form

frmLabMap::frmLabMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLabMap"));
    setWindowTitle(QStringLiteral("Mapping Lab Codes With Zq"));
    setFixedSize(560, 460);
    Label1 = place(new QLabel(QStringLiteral("Mapping Lab Codes With Zq Codes"), this), "Label1", 16, 8, 400, 26);
    place(new QLabel(QStringLiteral("DEPT."), this), "Label2", 16, 44, 60);
    Text1 = edit(this, "Text1", 80, 44, 120);
    fg1 = place(new QTableWidget(this), "fg1", 16, 76, 528, 330);
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Must exist before mshflexgridload runs, which hands it the editor for the lab code column.
    editing_ = new GridCellEditor(fg1);
    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setGeometry(230, 418, 100, 30);
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // Qt emits editingFinished on Enter and again when the box loses focus, so one entry can
    // arrive twice; departmentValidate drops the repeat.
    connect(Text1, &QLineEdit::editingFinished, this, [this] { departmentValidate(); });
    connect(editing_, &GridCellEditor::cellEdited, this, [this] { fg1->setFocus(); });
    installFormKeys(this);
    mshflexgridload();
    closeOnEscape(this);
}

// Closes the program-wide link, not a private one, so code that needs it afterwards must open it
// again.
frmLabMap::~frmLabMap()
{
    closeLabConnection();
}

void frmLabMap::mshflexgridload()
{
    using namespace lab_map_form;
    fg1->setColumnCount(3);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Zq Code"), QStringLiteral("Name"), QStringLiteral("Lab Code")});
    // Divided by 15 these become pixel widths: 100, 333 and 100.
    const int widths[] = {1500, 5000, 1500};
    for (int c = 0; c < 3; ++c)
        fg1->setColumnWidth(c, widths[c] / 15);
    GridColumnEditor code;
    code.kind = CellEditorKind::FreeText;
    code.create = [](QWidget* parent) { return named(new QLineEdit(parent), "txt"); };
    // value is passed by reference: labCodeCheck can replace what was typed with the validated
    // code or with the cell's former text.
    code.check = [this](const QModelIndex& index, QVariant& value) { return labCodeCheck(index.row(), value); };
    editing_->setColumn(kLabCodeColumn, code);
}

void frmLabMap::departmentValidate()
{
    // Leaving the box without a change must not reopen the link and refill the grid. An empty
    // department is let through, so clearing the box also empties the list.
    if (Text1->text().trimmed() == department_ && !department_.isEmpty())
        return;
    runHandler(this, QStringLiteral("frmLabMap Text1"), [this] {
        const QString typed = Text1->text().trimmed();
        QString department;
        if (!typed.isEmpty()) {
            CodeLookup lookup;
            lookup.code = typed;
            lookup.keyField = QStringLiteral("CODE");
            lookup.table = QStringLiteral("LABDEPT");
            lookup.listQuery = SqlFragment(
                QStringLiteral("select LABDEPT.CODE, DMAST.NAME from LABDEPT inner join DMAST on DMAST.CODE = LABDEPT.CODE"));
            lookup.orderField = QStringLiteral("NAME");
            lookup.orderChoices = QStringLiteral("CODE`NAME");
            lookup.callingForm = this;
            department = validateCode(lookup).trimmed();
        }
        Text1->setText(department);
        // Set before fillfg, which selects its rows by department_ and not by the text in the box.
        department_ = department;
        // A named variable is needed because openLabConnection takes its argument by reference and
        // trims it in place.
        QString source = labDepartmentSource(department);
        // Closing first means a failed open leaves no link at all, so codes cannot be checked
        // against the previous department's laboratory. When openLabConnection returns false the
        // services are still listed, and labCodeCheck reports the missing link on entry.
        closeLabConnection();
        if (!department.isEmpty())
            openLabConnection(source);
        fillfg();
    });
}

void frmLabMap::fillfg()
{
    // Hidden while the cells are replaced, so the grid is not repainted for each one.
    fg1->hide();
    const QList<LabMapRow> rows = labMapRows(department_);
    // One blank row follows the services: 3 services give 4 rows. The loop therefore runs to r ==
    // rows.size(), where an empty LabMapRow stands in for the missing element.
    fg1->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r <= rows.size(); ++r) {
        const LabMapRow row = r < rows.size() ? rows[r] : LabMapRow();
        const QString cells[] = {row.code, row.name, row.labcode};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Flags without ItemIsEditable make a cell read-only. The lab code cell keeps its
            // default flags only where there is a service to map, so the blank last row takes no
            // input.
            if (c != lab_map_form::kLabCodeColumn || row.code.isEmpty())
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // setItem gives the table ownership of the item and deletes the one it replaces, so
            // nothing is freed here.
            fg1->setItem(r, c, item);
        }
    }
    fg1->show();
    if (!rows.isEmpty())
        fg1->setCurrentCell(0, lab_map_form::kLabCodeColumn);
}

// Returns false only for a row without a service code. In the other cases it returns true, and
// value carries the outcome: the stored code, the cell's former text or a blank.
bool frmLabMap::labCodeCheck(int row, QVariant& value)
{
    const QString serviceCode = fg1->item(row, 0) ? fg1->item(row, 0)->text().trimmed() : QString();
    QString code = value.toString().trimmed();
    if (serviceCode.isEmpty())
        return false;
    if (code.isEmpty()) {
        // A blank entry changes nothing: the mapping stays until F6 removes it.
        value = QString();
        return true;
    }
    try {
        // A closed link is thrown as an error so that it shares the message and the restored cell
        // text with a lookup that fails on the way.
        if (!labConnection().isOpen())
            throw Error(err::InvalidProcedureCall, QStringLiteral("no link"));
        CodeLookup lookup;
        lookup.code = code;
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("testlib");
        // The same filter stands in the list query, so a typed code and a picked one meet the same
        // rule: only tests with ismain Y can be mapped.
        lookup.condition = SqlFragment(QStringLiteral("ismain = 'Y'"));
        lookup.listQuery = SqlFragment(QStringLiteral("select code, name from testlib where ismain = 'Y'"));
        lookup.orderField = QStringLiteral("code");
        lookup.orderChoices = QStringLiteral("code`name");
        // testlib belongs to the lab's database, so the lookup must be given the link connection.
        lookup.connection = &labConnection();
        lookup.callingForm = this;
        code = validateCode(lookup).trimmed();
    } catch (const Error&) {
        msgBox(QStringLiteral("THERE IS NO CONNECTION WITH ZOVODEDUD"));
        value = fg1->item(row, lab_map_form::kLabCodeColumn)->text();
        return true;
    }
    // No code came out of the lookup: the cell goes back to its former text and nothing is
    // written.
    if (code.isEmpty()) {
        value = fg1->item(row, lab_map_form::kLabCodeColumn)->text();
        return true;
    }
    bool stored = false;
    runHandler(this, QStringLiteral("frmLabMap GRIDFOCUS"), [&] {
        const QString refusal = mapLabCode(serviceCode, code);
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            value = QString();
            return;
        }
        value = code;
        stored = true;
    });
    // Reached with text in value when mapLabCode failed with an error: with L1 in the cell and L2
    // typed, value still holds L2 and is set back to L1, which matches the unchanged table. A
    // refusal has already blanked value, so it is left alone.
    if (!stored && !value.toString().isEmpty())
        value = fg1->item(row, lab_map_form::kLabCodeColumn)->text();
    return true;
}

void frmLabMap::removeMapping()
{
    const int row = fg1->currentRow();
    // currentRow is -1 when no cell is current, and the blank last row has an empty code; both end
    // here without a question.
    auto* item = row < 0 ? nullptr : fg1->item(row, lab_map_form::kLabCodeColumn);
    if (!item || item->text().trimmed().isEmpty())
        return;
    const QString code = item->text().trimmed();
    const QString name = fg1->item(row, 1) ? fg1->item(row, 1)->text() : QString();
    const bool yes = askYesNo(QStringLiteral("Do you want to remove ") + code + QStringLiteral(" as mapping code of ") + name,
                              {}, 2);
    // The focus returns to the grid whatever the answer, because keyPressEvent accepts F6 only
    // while the grid has it.
    fg1->setFocus();
    if (!yes)
        return;
    runHandler(this, QStringLiteral("frmLabMap F6"), [&] {
        // Delete first, then clear the cell: if the delete throws, the cell still shows the
        // mapping that remains.
        removeLabMapping(code);
        item->setText(QString());
    });
}

void frmLabMap::keyPressEvent(QKeyEvent* event)
{
    // The key arrives here after the grid has ignored it. While a cell is being edited the focus
    // is in the editor, so F6 does not remove a mapping in the middle of typing.
    if (event->key() == Qt::Key_F6 && fg1->hasFocus()) {
        removeMapping();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vitalora
