/*
 * Shows the service list and, for the service chosen there, a grid of panels with their discounts
 * and rates that can be edited and saved. Servlist hands the code, name and rate to pnlrate as
 * Scode, sname and srate, which must be set before pnlrate::loaddata runs. Both grids end in a
 * blank row, recognised by its empty code. In pnlrate each Rate cell carries a flag telling a rate
 * worked out from the discount from one of the panel's own; editing keeps the flag current, and
 * save passes it on with the rows and the values remembered from the load.
 */
#include "panels/panel_discount_forms.h"

#include "billing/rate_cell.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "panels/panel_discounts.h"
#include "panels/panel_pickers.h"
#include "panels/panel_rate_rows.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/record_seek.h"
#include "ui/zev_num.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

// Columns of pnlrate's grid only. Servlist's grid has its rate in column 2, where this one has the
// percentage, and uses plain numbers.
enum PanelColumn { PanelCode, PanelName, PanelPerc, PanelRate };

QTableWidget* discountGrid(QWidget* parent, const QStringList& headings, const QList<int>& widths)
{
    auto* grid = named(new QTableWidget(parent), "MSHFlexGrid1");
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid never opens an editor of its own; in pnlrate the cells are edited through
    // GridCellEditor, with its checks.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, px(widths[c]));
    return grid;
}

// setRowCount makes rows without items, so the item is created on first use. Code that reads
// item()->text() without a null test relies on every cell having been filled through here.
void setDiscountCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (!grid->item(row, column))
        grid->setItem(row, column, new QTableWidgetItem);
    grid->item(row, column)->setText(text);
}

// Whether the row's Rate cell shows the rate its discount gives (greyed) rather than a rate of the
// panel's own.
constexpr int kDerivedRole = Qt::UserRole + 1;

bool isDerivedRate(QTableWidget* grid, int row)
{
    const QTableWidgetItem* item = grid->item(row, PanelRate);
    return item && item->data(kDerivedRole).toBool();
}

// Sets text, flag and colour together so they cannot disagree. After the cell editor has changed a
// Rate cell, the cellEdited handler calls this again for the same reason.
void setRateCell(QTableWidget* grid, int row, const QString& text, bool derived)
{
    setDiscountCell(grid, row, PanelRate, text);
    QTableWidgetItem* item = grid->item(row, PanelRate);
    item->setData(kDerivedRole, derived);
    item->setForeground(derived ? QBrush(Qt::gray) : QBrush());
}

} // namespace

pnlrate::pnlrate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlrate"));
    setWindowTitle(QStringLiteral("Panel Wise Rate"));
    resize(700, 480);
    Label2 = place(new QLabel(this), "Label2", 10, 10, 680);
    MSHFlexGrid1 = discountGrid(
        this, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Perc"), QStringLiteral("Rate")},
        {2000, 4000, 2000, 2000});
    MSHFlexGrid1->setGeometry(10, 40, 680, 380);
    editing_ = new GridCellEditor(MSHFlexGrid1);
    GridColumnEditor number;
    number.kind = CellEditorKind::Plain;
    number.create = [](QWidget* parent) {
        auto* box = named(new ZevNum(parent), "kvText1");
        box->setDecimals(2);
        box->setAllowNegative(true);
        return box;
    };
    // The blank last row has no panel to save against, so its cells do not open.
    number.mayOpen = [this](const QModelIndex& index) {
        return !MSHFlexGrid1->item(index.row(), PanelCode)->text().trimmed().isEmpty();
    };
    // A discount of more than 100 percent would leave a rate below 0.
    number.check = [](const QModelIndex&, QVariant& value) {
        // 100 passes and 100.01 is refused. There is no lower limit, so a negative percentage
        // passes too.
        if (toNumber(value) <= 100)
            return true;
        msgBox(QStringLiteral("The discount cannot be more than 100 percent."), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    };
    editing_->setColumn(PanelPerc, number);
    GridColumnEditor rate = rateCellEditor(panelGeneralRateStyle(), "kvText1");
    // The rate column brings its own editor and takes over only the rule that keeps the blank row
    // shut.
    rate.mayOpen = number.mayOpen;
    editing_->setColumn(PanelRate, rate);
    // A percentage typed or cleared leaves the panel without a rate of its own (the discount then
    // applies to whatever the service is charged); a rate typed afterwards is the panel's own, the
    // percentage staying for the record. A derived rate left as it was stays derived.
    connect(editing_, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) {
        const int row = index.row();
        if (index.column() == PanelPerc) {
            // The new percentage replaces whatever rate stood there, even one typed by hand. With
            // srate 500, typing 10 shows the discounted rate in grey; typing 0 or clearing the
            // cell leaves the rate blank and not derived.
            const double perc = roundHalfEven(toNumber(MSHFlexGrid1->item(row, PanelPerc)->text()), 2);
            setRateCell(MSHFlexGrid1, row, perc != 0 ? discountedRateText(srate, perc) : QString(), perc != 0);
            return;
        }
        const QString typed = MSHFlexGrid1->item(row, PanelRate)->text();
        const double perc = roundHalfEven(toNumber(MSHFlexGrid1->item(row, PanelPerc)->text()), 2);
        // Opening a grey cell and leaving it with the same text must not turn it into a fixed
        // rate, so the text is compared with what the percentage gives. A cell that was not
        // derived stays the panel's own even if the figures happen to agree.
        const bool unchanged = isDerivedRate(MSHFlexGrid1, row) && typed == discountedRateText(srate, perc);
        setRateCell(MSHFlexGrid1, row, typed, unchanged);
    });
    savebt = button(QStringLiteral("&Save"), "savebt", this);
    savebt->setGeometry(220, 430, 100, 30);
    cancbt = button(QStringLiteral("&Cancel"), "cancbt", this);
    cancbt->setGeometry(340, 430, 100, 30);
    connect(savebt, &QPushButton::clicked, this, [this] { save(); });
    connect(cancbt, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

QWidget* pnlrate::kvText1() const
{
    return editing_->editor();
}

void pnlrate::mshflexgridload()
{
    // Going through zero rows discards the old items, and with them their derived flags and
    // colours.
    MSHFlexGrid1->setRowCount(0);
    MSHFlexGrid1->setRowCount(1);
    for (int c = PanelCode; c <= PanelRate; ++c)
        setDiscountCell(MSHFlexGrid1, 0, c, QString());
}

void pnlrate::loaddata()
{
    Label2->setText(sname + QStringLiteral(" ( ") + Scode + QStringLiteral(" )") + QStringLiteral("   ") +
                    currencySymbol() + u' ' + numberText(srate));
    mshflexgridload();
    const QList<PanelDiscountRow> rows = loadPanelDiscounts(Scode, srate);
    // Taken from the rows as read, before any editing, so that save can tell which ones changed.
    loaded_ = panelDiscountValues(rows);
    MSHFlexGrid1->setRowCount(int(rows.size()) + 1);
    // The loop runs one step past the list: with 3 panels r goes from 0 to 3, and row 3 is filled
    // from an empty PanelDiscountRow.
    for (int r = 0; r <= rows.size(); ++r) {
        const PanelDiscountRow row = r < rows.size() ? rows[r] : PanelDiscountRow();
        setDiscountCell(MSHFlexGrid1, r, PanelCode, row.code);
        setDiscountCell(MSHFlexGrid1, r, PanelName, row.name);
        setDiscountCell(MSHFlexGrid1, r, PanelPerc, row.perc);
        setRateCell(MSHFlexGrid1, r, row.rate, row.derived);
    }
    MSHFlexGrid1->setCurrentCell(0, PanelPerc);
}

void pnlrate::save()
{
    // Text in an open editor is not yet in the grid. Committing first brings it in, and cellEdited
    // sets the derived flag before the rows are read.
    editing_->commit();
    runHandler(this, QStringLiteral("pnlrate save"), [this] {
        QList<PanelDiscountRow> rows;
        // Every grid row is gathered, including the blank last one with its empty code.
        for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r)
            rows.append({MSHFlexGrid1->item(r, PanelCode)->text(), MSHFlexGrid1->item(r, PanelName)->text(),
                         MSHFlexGrid1->item(r, PanelPerc)->text(), MSHFlexGrid1->item(r, PanelRate)->text(),
                         isDerivedRate(MSHFlexGrid1, r)});
        savePanelDiscounts(Scode, srate, loaded_, rows);
        // Closing is the last step inside the handler, so an exception from the save skips it and
        // the typed values stay on screen.
        closeFormWindow(this);
    });
}

Servlist::Servlist(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Servlist"));
    setWindowTitle(QStringLiteral("Service List"));
    resize(640, 520);
    MSHFlexGrid1 = discountGrid(this, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Rate")},
                                {2000, 4000, 2000});
    MSHFlexGrid1->setGeometry(10, 10, 620, 400);
    auto* frame = named(new QGroupBox(QStringLiteral("Search By"), this), "Frame1");
    frame->setGeometry(10, 420, 220, 50);
    Option1 = place(new QRadioButton(QStringLiteral("Code"), frame), "Option1", 10, 20, 90);
    Option2 = place(new QRadioButton(QStringLiteral("Name"), frame), "Option2", 110, 20, 90);
    // setChecked does not emit clicked, so no load starts here; the choice agrees with the initial
    // value of sortColumn.
    Option1->setChecked(true);
    Label1 = place(new QLabel(this), "Label1", 240, 436, 250);
    okbt = button(QStringLiteral("&Ok"), "okbt", this);
    okbt->setGeometry(520, 430, 100, 30);
    connect(okbt, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // sortColumn is set before loaddata because the query is built from it. The focus then goes
    // back to the grid, where the type-ahead keys are caught.
    connect(Option1, &QRadioButton::clicked, this, [this] {
        sortColumn = QStringLiteral("code");
        runHandler(this, QStringLiteral("Servlist order"), [this] { loaddata(); });
        MSHFlexGrid1->setFocus();
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        sortColumn = QStringLiteral("name");
        runHandler(this, QStringLiteral("Servlist order"), [this] { loaddata(); });
        MSHFlexGrid1->setFocus();
    });
    connect(MSHFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { openPanelRates(); });
    MSHFlexGrid1->installEventFilter(this);
}

void Servlist::loaddata()
{
    // A column name in "order by" cannot be bound as a parameter, so sortColumn is joined into the
    // text. It must name a column of service; the two options set "code" or "name".
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select code,name,")) +
                      sqlFormatNumber(SqlFragment(QStringLiteral("rate")), 2, QStringLiteral("ServiceRate"), 12) +
                      (QStringLiteral(" from service  order by ") + sortColumn));
    MSHFlexGrid1->setRowCount(int(rs.recordCount()) + 1);
    int r = 0;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        setDiscountCell(MSHFlexGrid1, r, 0, nullToText(rs.value(0)).trimmed());
        setDiscountCell(MSHFlexGrid1, r, 1, nullToText(rs.value(1)));
        setDiscountCell(MSHFlexGrid1, r, 2, nullToText(rs.value(2), QStringLiteral("0")).trimmed());
    }
    // r now stands just past the last service. With no services it is 0, and the blank row is the
    // only one.
    for (int c = 0; c < 3; ++c)
        setDiscountCell(MSHFlexGrid1, r, c, QString());
    // The recordset is kept for typeAhead, which searches it instead of the grid. Both hold the
    // services in the same order, so a record's position gives its row.
    rs.moveFirst();
    services_ = rs;
    if (MSHFlexGrid1->rowCount() > 0)
        MSHFlexGrid1->setCurrentCell(0, 0);
}

void Servlist::openPanelRates()
{
    const int row = MSHFlexGrid1->currentRow();
    // Nothing opens without a current row or on the blank last one.
    if (row < 0 || MSHFlexGrid1->item(row, 0)->text().trimmed().isEmpty())
        return;
    // The values come from the grid's text, so the rate is the one on display, rounded to two
    // decimals; a null rate was shown as 0 and is passed as 0.
    const QVariantMap members{
        {QStringLiteral("Scode"), MSHFlexGrid1->item(row, 0)->text().trimmed()},
        {QStringLiteral("sname"), MSHFlexGrid1->item(row, 1)->text()},
        {QStringLiteral("srate"), roundHalfEven(toNumber(MSHFlexGrid1->item(row, 2)->text()), 2)}};
    runHandler(this, QStringLiteral("Servlist open"), [&] { openForm(QStringLiteral("pnlrate"), members, true); });
}

// Takes character codes: 8 is backspace, 32 to 126 the printable ASCII range. Backspace shortens
// the text but leaves the current row where it is, and on an empty text does nothing.
void Servlist::typeAhead(int key)
{
    if (key == 8) {
        searchText.chop(1);
    } else if (key >= 32 && key <= 126) {
        // The key is kept only if the longer text finds a service. Trimming the candidate drops a
        // leading space, yet lets one be typed inside a name: after "AB" a space still searches
        // for "AB" and is kept, so that C then searches for "AB C".
        const QString candidate = (searchText + QChar(key)).trimmed();
        double position = double(services_.recordCount());
        if (!candidate.isEmpty() &&
            seekRecord(sortColumn, candidate, position, services_, QStringLiteral("ASC"), true)) {
            searchText += QChar(key);
            // Positions count from 1 and rows from 0, so position 5 is row 4.
            const int row = int(position) - 1;
            MSHFlexGrid1->setCurrentCell(row, 0);
            MSHFlexGrid1->scrollToItem(MSHFlexGrid1->item(row, 0));
        }
    }
    Label1->setText(searchText);
}

void Servlist::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        closeFormWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Servlist::eventFilter(QObject* watched, QEvent* event)
{
    // A key that typeAheadKey has used stops here; otherwise the grid would run its own keyboard
    // search on it as well.
    if (watched == MSHFlexGrid1 && typeAheadKey(
                                       event, [this] { openPanelRates(); }, [this](int key) { typeAhead(key); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace vitalora
