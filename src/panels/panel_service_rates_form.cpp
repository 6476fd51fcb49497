/*
 * Edits one panel's service rates in a grid that exists twice: as rows_, which saves, imports and
 * fills work on, and as the cells of fg1, which show it. Typed text goes from the cell editor
 * through the cellEdited handler into rows_; an import or a fill changes rows_ first and then
 * redraws the cells with showRows. fillfg keeps loaded_ beside rows_, so that a save can tell what
 * changed. The opener must set panel before calling load.
 */
#include "panels/panel_service_rates_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "panels/panel_pickers.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/record_seek.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace vitalora {

namespace {

// The order is that of the cells array in showRows and of the headings and widths in
// mshflexgridload, so a new column has to go into all of them at the same place.
enum ServiceRateColumn { SrCode, SrName, SrActual, SrPanelRate, SrPanelCode, SrVal };

// A panel code that no panel has: the import's panel list always opens.
const QString kNeverAPanel = QStringLiteral("adfasdfa");

} // namespace

Panelservicerate::Panelservicerate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panelservicerate"));
    setWindowTitle(QStringLiteral("Service Wise Rate for Panel"));
    resize(760, 560);
    place(new QLabel(QStringLiteral("Panel"), this), "Label1", 10, 10, 50);
    Label2 = place(new QLabel(this), "Label2", 60, 10, 120);
    place(new QLabel(QStringLiteral("Search for"), this), "Label3", 200, 10, 70);
    Text2 = edit(this, "Text2", 275, 10, 120);
    fg1 = named(new QTableWidget(this), "fg1");
    fg1->setGeometry(10, 40, 740, 390);
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    place(new QLabel(QStringLiteral("F4: To Enter  -1 in Un Modified  Services"), this), "Label5", 10, 436, 300);
    place(new QLabel(QStringLiteral("F8: To Enter -1 In All The Services"), this), "Label6", 320, 436, 300);
    place(new QLabel(QStringLiteral("Enter -1 If You Don't Want Rate To Be Taken As Panel Rate From Here"), this),
          "Label4", 10, 458, 600);
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command3 = button(QStringLiteral("&Find"), "Command3", this);
    Command4 = button(QStringLiteral("&Print"), "Command4", this);
    Command5 = button(QStringLiteral("&Import"), "Command5", this);
    int x = 10;
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5}) {
        b->setGeometry(x, 490, 100, 30);
        x += 110;
    }

    editing_ = new GridCellEditor(fg1);
    // A rate, 0 for free, -1 or nothing (no rate of its own); a text that is no rate is refused.
    GridColumnEditor rate = rateCellEditor(panelServiceRateStyle(), "kvtxt");
    editing_->setColumn(SrPanelRate, rate);
    GridColumnEditor code;
    code.kind = CellEditorKind::FreeText;
    code.create = [](QWidget* parent) {
        auto* box = named(new QLineEdit(parent), "txt");
        box->setMaxLength(8);
        return box;
    };
    editing_->setColumn(SrPanelCode, code);
    connect(editing_, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) {
        const int r = index.row();
        if (r < 0 || r >= rows_.size())
            return;
        PanelServiceRateRow& row = rows_[r];
        const QString text = fg1->item(r, index.column())->text();
        // Only the rate and code columns were given an editor, so a column other than SrPanelRate
        // is the panel's code. held refers into rows_, and the test against it means that a cell
        // opened at 250 and left at 250 sets no mark.
        QString& held = index.column() == SrPanelRate ? row.panelRate : row.panelCode;
        if (held != text) {
            held = text;
            row.modified = true;
            fg1->item(r, SrVal)->setText(QStringLiteral("Y"));
        }
    });

    connect(Command1, &QPushButton::clicked, this, [this] {
        if (save())
            closeFormWindow(this);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(Command3, &QPushButton::clicked, this, [this] { find(); });
    connect(Command4, &QPushButton::clicked, this, [this] { print(); });
    connect(Command5, &QPushButton::clicked, this, [this] { import(); });
    fg1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

QWidget* Panelservicerate::txt() const
{
    return editing_->editor();
}

void Panelservicerate::load()
{
    Label2->setText(panel);
    fillfg(panel);
}

void Panelservicerate::fillfg(const QString& panelCode)
{
    rows_ = loadPanelServiceRates(panelCode);
    // Taken straight after the load, before an edit or an import can touch rows_; taken later, it
    // would hide those changes from the save.
    loaded_ = panelServiceRateValues(rows_);
    // find turns a position in this list into a grid row, so its order must match that of the rows
    // loaded above.
    codes_ = openRecordset(SqlFragment(QStringLiteral("select code from SERVICE order by code")));
    showRows();
}

// Rebuilds every cell from rows_, so a change made there has to come before this call. setItem
// hands the new item to the table, which deletes the one it replaces, so no item pointer may be
// kept across a redraw.
void Panelservicerate::showRows()
{
    fg1->setRowCount(int(rows_.size()));
    mshflexgridload();
    for (int r = 0; r < rows_.size(); ++r) {
        const PanelServiceRateRow& row = rows_[r];
        const QString cells[] = {row.code,      row.name,      QString::number(row.serviceRate, 'f', 2),
                                 row.panelRate, row.panelCode, row.modified ? QStringLiteral("Y") : QString()};
        for (int c = SrCode; c <= SrVal; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == SrActual || c == SrPanelRate)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            fg1->setItem(r, c, item);
        }
    }
}

void Panelservicerate::mshflexgridload()
{
    // The columns must exist before the labels are set, since Qt labels only the columns it has.
    fg1->setColumnCount(6);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Service Code"), QStringLiteral("Service Name"),
                                    QStringLiteral("Actual Rate"), QStringLiteral("Panel Rate"),
                                    QStringLiteral("Panel's Service Code"), QStringLiteral("Val")});
    const int widths[] = {1500, 3000, 1500, 1500, 2000, 0};
    for (int c = 0; c < 6; ++c)
        fg1->setColumnWidth(c, px(widths[c]));
    fg1->setColumnHidden(SrVal, true);
}

bool Panelservicerate::save()
{
    // An editor still open holds text that rows_ lacks; committing it runs the cellEdited handler
    // first.
    editing_->commit();
    bool saved = false;
    runHandler(this, QStringLiteral("Panelservicerate save"), [&] {
        savePanelServiceRates(panel, loaded_, rows_);
        // Reached only when the save did not throw, so a failed save returns false, and Ok and
        // Print go no further.
        saved = true;
    });
    return saved;
}

void Panelservicerate::print()
{
    if (!save())
        return;
    // Read before the window is closed. The report is built from the stored rates, which is why
    // the save comes first.
    const QString code = Label2->text();
    closeFormWindow(this);
    runHandler(this, QStringLiteral("Panelservicerate print"), [&] {
        PanelRateReport report = panelRateReport(code);
        runReport(reportKind::TextPrint, report.columns, report.rows, report.options);
    });
}

void Panelservicerate::find()
{
    runHandler(this, QStringLiteral("Panelservicerate find"), [this] {
        double position = double(codes_.recordCount());
        if (Text2->text().trimmed().isEmpty() ||
            !seekRecord(QStringLiteral("code"), Text2->text().trimmed(), position, codes_, QStringLiteral("ASC"), true))
            return;
        fg1->setFocus();
        // position counts from 1 and grid rows from 0, so position 3 selects row 2. The column
        // moves one to the right but stops at SrPanelCode, short of the hidden Val column: from
        // column 3 it goes to 4, and from 4 it stays.
        const int row = int(position) - 1;
        fg1->setCurrentCell(row, std::min(fg1->currentColumn() + 1, int(SrPanelCode)));
        fg1->scrollToItem(fg1->item(row, SrCode));
    });
}

void Panelservicerate::import()
{
    // An edit left open here would be committed by the later save, over the rate just imported.
    editing_->commit();
    if (msgBox(QStringLiteral("Do You Want To Import the Rate of Other panels to ") + panel +
                   QStringLiteral(", This Will Change all Previous Rates for this Panel"),
               MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes)
        return;
    runHandler(this, QStringLiteral("Panelservicerate import"), [this] {
        CodeLookup lookup;
        lookup.code = kNeverAPanel;
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("PANEL");
        lookup.listQuery = SqlFragment(QStringLiteral("select code,name from panel"));
        lookup.orderField = QStringLiteral("name");
        lookup.orderChoices = QStringLiteral("code`name");
        lookup.listCaption = QStringLiteral("Search form");
        const QString other = validateCode(lookup);
        // A list left without a choice leaves the grid as it was.
        if (other.trimmed().isEmpty())
            return;
        // Changes rows_ only; the database keeps its old rates until save.
        importPanelServiceRates(other, rows_);
        showRows();
    });
}

bool Panelservicerate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F4 || key == Qt::Key_F8) {
            const QString question =
                key == Qt::Key_F4 ? QStringLiteral("Are You Sure You Want To Enter -1 in All UNModified services")
                                  : QStringLiteral("Are You Sure You Want To Enter -1 in All Services");
            if (msgBox(question, MsgButtons::YesNo, MsgIcon::Question, {}, 2) == MsgResult::Yes) {
                if (key == Qt::Key_F4)
                    fillNoRateInUnmodified(rows_);
                else
                    fillNoRateInAll(rows_);
                const int row = fg1->currentRow(), column = fg1->currentColumn();
                showRows();
                fg1->setCurrentCell(row, column);
            }
            // Both keys are consumed even when the answer is No, so the table does not act on them
            // itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vitalora
