/*
 * Shows the percentages of one department in a grid and passes them to the storage functions.
 * load() must run first, because selecting, saving and clearing all take their room types from the
 * grid's cells. Choosing a department fills the Perc column and keeps the same values in loaded_,
 * the baseline for the next save. selectedDepartments decides what Save and Clear Rate act on;
 * while it is empty, neither writes anything.
 */
#include "masters/department_room_type_rates_form.h"

#include "core/handler_guard.h"
#include "data/queries.h"
#include "masters/department_room_type_rates.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace vitalora {

namespace {

// These are the grid's column indexes and also the indexes into texts[] in load(), so this order,
// the headings and that array have to change together.
enum Column { RoomType, Desc, Perc };

// A department code no row has: the department list always opens.
const QString kNeverADepartment = QStringLiteral(".");

} // namespace

frmdptrtyp::frmdptrtyp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdptrtyp"));
    setWindowTitle(QStringLiteral("Department RoomType wise Rate Percentages"));
    setFixedSize(560, 520);

    Label1 = named(new QLabel(QStringLiteral("Department RoomType wise Rate Percentages"), this), "Label1");
    Label1->setGeometry(16, 10, 528, 28);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    Label3 =
        named(new QLabel(QStringLiteral("What's This:: This option let you define the rates of services/procedures "
                                        "for a particular department based on the room type of the admitted "
                                        "patient. The rate in a room of a type is the given percentage of the "
                                        "service's rate: 200 against a deluxe room type makes the rate there "
                                        "200 percent of the base rate."),
                         this),
              "Label3");
    Label3->setGeometry(16, 42, 528, 64);
    Label3->setWordWrap(true);

    cmdSelDept = button(QStringLiteral("Select &Department"), "cmdSelDept", this);
    cmdSelDept->setGeometry(16, 114, 150, 28);
    lbldptname = named(new QLabel(this), "lbldptname");
    lbldptname->setGeometry(176, 114, 368, 28);

    MSHFlexGrid1 = named(new QTableWidget(this), "MSHFlexGrid1");
    MSHFlexGrid1->setGeometry(16, 152, 528, 310);
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    editing_ = new GridCellEditor(MSHFlexGrid1);
    GridColumnEditor percentage;
    percentage.kind = CellEditorKind::Plain;
    // kvTextBox1() casts the open editor to ZevNum, so creating another widget class here would
    // make it return nullptr.
    percentage.create = [](QWidget* parent) {
        auto* box = named(new ZevNum(parent), "kvTextBox1");
        box->setDecimals(2);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    editing_->setColumn(Perc, percentage);

    cmdSave = button(QStringLiteral("&Save"), "cmdSave", this);
    cmdSave->setGeometry(120, 474, 100, 30);
    cmdClear = button(QStringLiteral("&Clear Rate"), "cmdClear", this);
    cmdClear->setGeometry(230, 474, 100, 30);
    cmdBack = button(QStringLiteral("&Back"), "cmdBack", this);
    cmdBack->setGeometry(340, 474, 100, 30);

    connect(cmdSelDept, &QPushButton::clicked, this, [this] { selectDepartment(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    // clearrate() has no error handling of its own, so it is wrapped here; selectDepartment() and
    // save() call runHandler themselves.
    connect(cmdClear, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmdptrtyp clear"), [this] { clearrate(); }); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { closeForm(); });
    installFormKeys(this);
    closeOnEscape(this, [this] { closeForm(); });
}

ZevNum* frmdptrtyp::kvTextBox1() const
{
    return qobject_cast<ZevNum*>(editing_->editor());
}

void frmdptrtyp::mshflexgridload()
{
    // clear() drops the header items along with the cells, which is why the headings are set again
    // below.
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setColumnCount(3);
    MSHFlexGrid1->setRowCount(1);
    MSHFlexGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("RoomType"), QStringLiteral("Desc"), QStringLiteral("Perc")});
    // Widths are given in units of 15 to the pixel, in integer division: 1500 gives 100 pixels and
    // 3500 gives 233.
    MSHFlexGrid1->setColumnWidth(RoomType, 1500 / 15);
    MSHFlexGrid1->setColumnWidth(Desc, 3500 / 15);
    MSHFlexGrid1->setColumnWidth(Perc, 1500 / 15);
}

void frmdptrtyp::load()
{
    mshflexgridload();
    selectedDepartments.clear();
    const QList<RoomTypePercentage> rows = loadRoomTypes();
    // With no room types the grid keeps the single row from mshflexgridload(); hasType is then
    // false and the row stays blank and read-only.
    if (!rows.isEmpty())
        MSHFlexGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r) {
        const bool hasType = r < rows.size() && !rows[r].roomType.trimmed().isEmpty();
        const QString texts[] = {hasType ? rows[r].roomType : QString(), hasType ? rows[r].name : QString(), QString()};
        for (int c = RoomType; c <= Perc; ++c) {
            auto* cell = new QTableWidgetItem(texts[c]);
            // Only the percentage of a room type is edited.
            cell->setFlags(c == Perc && hasType ? cell->flags() : cell->flags() & ~Qt::ItemIsEditable);
            if (c == Perc)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Blank cells get an item too, because selectDepartment(), save() and clearrate() use
            // item(r, c) without testing for null. The table owns the items.
            MSHFlexGrid1->setItem(r, c, cell);
        }
    }
    if (MSHFlexGrid1->rowCount() > 0)
        MSHFlexGrid1->setCurrentCell(0, Perc);
}

void frmdptrtyp::selectDepartment()
{
    runHandler(this, QStringLiteral("frmdptrtyp cmdSelDept"), [this] {
        // Emptied before the list opens, so when the lookup returns nothing or fails, Save and
        // Clear Rate have no department left to act on.
        selectedDepartments.clear();
        CodeLookup lookup;
        lookup.code = kNeverADepartment;
        lookup.keyField = QStringLiteral("CODE");
        lookup.table = QStringLiteral("DMAST");
        lookup.listQuery = SqlFragment(QStringLiteral("select code,Name from DMAST"));
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("Code`Name");
        lookup.listCaption = QStringLiteral("Select departments");
        const QString department = validateCode(lookup);
        QList<RoomTypePercentage> rows;
        // The rows start with blank percentages. If no department is chosen they stay blank, and
        // the code below then empties loaded_ and the Perc column.
        for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r)
            rows.append({MSHFlexGrid1->item(r, RoomType)->text(), QString(), QString()});
        if (department.isEmpty()) {
            lbldptname->clear();
        } else {
            selectedDepartments.append(department);
            lbldptname->setText(
                lookupByCode(department, QStringLiteral("DMAST"), nullptr, nullptr, QStringLiteral("Name")));
            fillPercentages(department, rows);
        }
        // The baseline comes from the same rows as the cells, so saving straight after a selection
        // finds no typed change.
        loaded_ = departmentPercentageValues(rows);
        for (int r = 0; r < rows.size(); ++r)
            MSHFlexGrid1->item(r, Perc)->setText(rows[r].percentage);
    });
}

void frmdptrtyp::clearrate()
{
    // The Perc cells keep their text. A 150 still on screen then differs from the emptied
    // baseline, so a following Save stores it again.
    clearDepartmentPercentages(selectedDepartments);
    // Nothing is stored now: a save afterwards writes what the grid shows.
    QList<RoomTypePercentage> none;
    for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r)
        none.append({MSHFlexGrid1->item(r, RoomType)->text(), QString(), QString()});
    loaded_ = departmentPercentageValues(none);
}

void frmdptrtyp::save()
{
    // Writes the value of a cell editor that is still open into its cell; without this the loop
    // below would read the old text.
    editing_->commit();
    if (selectedDepartments.isEmpty())
        return;
    runHandler(this, QStringLiteral("frmdptrtyp save"), [this] {
        QList<RoomTypePercentage> rows;
        for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r)
            rows.append({MSHFlexGrid1->item(r, RoomType)->text(), QString(), MSHFlexGrid1->item(r, Perc)->text()});
        // loaded_ goes in by reference and comes back as the new baseline. A refused save throws
        // past the message, so "Data Saved" appears only after the commit.
        saveDepartmentPercentages(selectedDepartments, loaded_, rows);
        msgBox(QStringLiteral("Data Saved"));
    });
}

void frmdptrtyp::closeForm()
{
    closeFormWindow(this);
}

} // namespace vitalora
