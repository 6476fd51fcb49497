/*
 * Shows the recordset in rsx as a grid whose last field can be edited in place, with a search by
 * code or description. The caller sets rsx before load, which marks the password rows, masks their
 * values, binds the grid and attaches the cell editor. An edit first passes the column's check,
 * which shortens or seals the value, and commitRow then writes the row. passwordRows_ goes by row
 * number, so it holds for the row order found at load.
 */
#include "core/tuning_grid_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/secret_store.h"
#include "data/settings_store.h"
#include "data/xml_export.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/grid_search.h"
#include "ui/key_helpers.h"
#include "ui/recordset_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace vitalora {

namespace {

// The field of the settings' code, which may be a hidden key the grid does not show; -1 when none.
int codeFieldIndex(const Recordset::Data* d)
{
    // A null d ends the loop at once and gives -1, as does a recordset without such a field.
    for (int i = 0; d && i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(QStringLiteral("code"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

systune::systune(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("systune"));
    setWindowTitle(QStringLiteral("System Tuning..."));
    resize(760, 520);

    DataGrid1 = named(new QTableView(this), "DataGrid1");
    DataGrid1->setGeometry(10, 10, 740, 450);
    rows_ = new RecordsetGrid(DataGrid1);
    cmdfind = button(QStringLiteral("&Find"), "cmdfind", this);
    cmdfind->setGeometry(10, 475, 100, 30);
    cmdfindnext = button(QStringLiteral("Find &Next"), "cmdfindnext", this);
    cmdfindnext->setGeometry(120, 475, 100, 30);
    cmdexport = button(QStringLiteral("Export"), "cmdexport", this);
    cmdexport->setGeometry(230, 475, 100, 30);
    cmdok = button(QStringLiteral("&OK"), "cmdok", this);
    cmdok->setGeometry(650, 475, 100, 30);
    connect(cmdfind, &QPushButton::clicked, this, [this] { find(); });
    connect(cmdfindnext, &QPushButton::clicked, this, [this] { findNext(); });
    // Exports by table name, independent of the rows held in rsx.
    connect(cmdexport, &QPushButton::clicked, this, [] { exportTableXml(QStringLiteral("Systun")); });
    connect(cmdok, &QPushButton::clicked, this, [this] { closeForm(); });
    closeOnEscape(this, [this] { closeForm(); });
}

bool systune::isPasswordRow(int row) const
{
    // Rows outside the list count as ordinary, including the -1 of an invalid index.
    return row >= 0 && row < passwordRows_.size() && passwordRows_[row];
}

void systune::markPasswordRows()
{
    passwordRows_.clear();
    Recordset::Data* d = rsx.data();
    if (!d)
        return;
    // The code may be a hidden key field: read the rows' cells, leaving the current row alone.
    const int code = codeFieldIndex(d);
    // One entry is added per row, even for ordinary ones, so that list position and row number
    // stay equal.
    for (qsizetype row = 0; row < d->rows; ++row)
        passwordRows_.append(code >= 0 && isPasswordSetting(nullToText(d->cell(row, code))));
}

void systune::load()
{
    // An empty recordset takes the place of one that is not open, so the steps below have
    // something to bind.
    if (!rsx.isOpen())
        rsx = Recordset(std::make_shared<Recordset::Data>());
    // Has to come before the grid is bound, since the mask function asks isPasswordRow for the
    // cells it covers.
    markPasswordRows();
    RecordsetModel* model = rows_->model();
    const int valueColumn = rsx.fieldCount() - 1;
    model->setMask([this, valueColumn](int row, int column) { return column == valueColumn && isPasswordRow(row); });
    model->setFieldsEditable(true);
    rows_->bind(&rsx);
    if (rsx.isUpdatable() && valueColumn >= 0) {
        auto* editing = new GridCellEditor(DataGrid1);
        GridColumnEditor column;
        column.kind = CellEditorKind::Plain;   // the value as typed, blanks kept
        column.create = [this](QWidget* parent) {
            auto* box = new QLineEdit(parent);
            // One column serves both kinds of row, so the current row at the moment the box is
            // made decides whether typing is hidden.
            if (isPasswordRow(DataGrid1->currentIndex().row())) {
                box->setEchoMode(QLineEdit::Password);
                box->setProperty("masked", true);
            }
            return box;
        };
        column.check = [this](const QModelIndex& index, QVariant& value) {
            if (!isPasswordRow(index.row())) {
                // An ordinary setting keeps its width; the column is wider for sealed passwords.
                if (value.typeId() == QMetaType::QString)
                    value = value.toString().left(kSettingValueWidth);
                return true;
            }
            // A masked box opened on the mask and left as it was changes nothing; a password typed
            // is stored sealed.
            const QString stored = nullToText(rows_->model()->value(index.row(), index.column()));
            // A mask left untouched is turned into an empty text, so the mask itself is never
            // sealed as a password.
            const QString typed =
                value.toString() == QString::fromLatin1(RecordsetModel::kMaskedText) ? QString() : value.toString();
            // Stays false when sealing fails, and check then returns false for the edit.
            bool sealed = false;
            runHandler(this, QStringLiteral("systune"), [&] {
                value = settingSecretToStore(typed, stored, dbConnection());
                sealed = true;
            });
            return sealed;
        };
        editing->setColumn(valueColumn, column);
        connect(editing, &GridCellEditor::cellEdited, this,
                [this](const QModelIndex& index) { commitRow(index.row()); });
    }
    for (int c = 0; c < model->fieldColumnCount(); ++c)
        rows_->setColumnTwips(c, defaultListColumnTwips(rsx.field(c)));
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    if (rsx.recordCount() > 0)
        DataGrid1->setCurrentIndex(model->index(0, std::max(valueColumn, 0)));
}

void systune::commitRow(int row)
{
    runHandler(this, QStringLiteral("systune"), [this, row] {
        try {
            // Recordset positions count from 1 and grid rows from 0, so row 0 is position 1.
            rsx.setAbsolutePosition(row + 1);
            rsx.update();
        } catch (...) {
            // The pending change is dropped before the row is restyled. The rethrow then passes
            // the error to runHandler, which would otherwise see a normal end.
            rsx.cancelUpdate();
            rows_->model()->restyleRow(row);
            throw;
        }
        rows_->model()->restyleRow(row);
    });
}

void systune::find()
{
    // Cancelling or entering nothing keeps the previous search text, which is also offered as the
    // default next time.
    const std::optional<QString> text = dialogs().input(QStringLiteral("Find What"), QStringLiteral("Find"), findText_);
    if (!text || text->isEmpty())
        return;
    findText_ = *text;
    findFrom(0);
}

void systune::findNext()
{
    if (findText_.isEmpty()) {
        find();
        return;
    }
    // Without a current cell the row is -1, so the search starts at row 0.
    findFrom(DataGrid1->currentIndex().row() + 1);
}

void systune::findFrom(int row)
{
    // The description field is required even for a match by code; without it the search ends
    // silently.
    const int column = rsx.isOpen() ? rsx.fieldIndex(QStringLiteral("descr")) : -1;
    if (column < 0)
        return;
    // A setting is found by its code (syprnqueue, often a hidden key) as well as by its description.
    const int rowCount = rows_->model()->rowCount();
    int found = -1;
    Recordset::Data* d = rsx.data();
    const int code = codeFieldIndex(d);
    for (int i = 0; i < rowCount && found < 0; ++i) {
        // Wraps past the last row. With 5 rows and row 3 current, Find Next tries 4, 0, 1, 2 and
        // then 3, so a sole match is found again. With no rows the loop body, and so the division,
        // is not reached.
        const int r = (row + i) % rowCount;
        const bool byCode = code >= 0 && r < d->rows && gridCellMatches(nullToText(d->cell(r, code)), findText_);
        if (byCode || gridCellMatches(rows_->model()->index(r, column).data(Qt::DisplayRole).toString(), findText_))
            found = r;
    }
    if (found < 0) {
        msgBox(QStringLiteral("Not Found"));
        return;
    }
    // The current column is kept while moving to the match; the description column is used only
    // when no cell was current.
    DataGrid1->setCurrentIndex(rows_->model()->index(
        found, DataGrid1->currentIndex().column() < 0 ? column : DataGrid1->currentIndex().column()));
    DataGrid1->scrollTo(DataGrid1->currentIndex());
}

void systune::closeForm()
{
    closeFormWindow(this);
}

}  // namespace vitalora
