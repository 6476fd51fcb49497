#include "panels/panel_room_rates_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "panels/panel_pickers.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableWidget>

namespace vitalora {

namespace {

enum RoomRateColumn { RrCode, RrService, RrRate, RrPanelCode, RrPanelRate, RrFirstRoomType };

} // namespace

frmpanelrtypservrate::frmpanelrtypservrate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmpanelrtypservrate"));
    setWindowTitle(QStringLiteral("Panel Room Wise Service Rate"));
    resize(860, 560);
    place(new QLabel(QStringLiteral("Panel Room Wise Rates"), this), "Label1", 10, 6, 300);
    place(new QLabel(QStringLiteral("Dept."), this), "Label4", 10, 34, 50);
    tdept = edit(this, "tdept", 60, 34, 90);
    deptname = place(new QLabel(this), "deptname", 160, 34, 200);
    place(new QLabel(QStringLiteral("Panel"), this), "Label2", 370, 34, 50);
    tpanel = edit(this, "tpanel", 420, 34, 90);
    panelname = place(new QLabel(this), "panelname", 520, 34, 200);
    fg1 = named(new QTableWidget(this), "fg1");
    fg1->setGeometry(10, 64, 840, 400);
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    captionlbl = place(new QLabel(this), "captionlbl", 10, 470, 600);
    Command1 = button(QStringLiteral("S&how"), "Command1", this);
    Command2 = button(QStringLiteral("&Save"), "Command2", this);
    Command3 = button(QStringLiteral("&Cancel"), "Command3", this);
    Command4 = button(QStringLiteral("E&xit"), "Command4", this);
    int x = 200;
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) {
        b->setGeometry(x, 500, 100, 30);
        x += 110;
    }

    editing_ = new GridCellEditor(fg1);
    connect(editing_, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) {
        int row = index.row();
        int column = index.column() + 1;
        if (column >= fg1->columnCount()) {
            if (row + 1 >= fg1->rowCount())
                return;
            ++row;
            column = RrPanelCode;
        }
        fg1->setCurrentCell(row, column);
        fg1->setFocus();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { show_(); });
    connect(Command2, &QPushButton::clicked, this, [this] { save(); });
    connect(Command3, &QPushButton::clicked, this, [this] { reset(); });
    connect(Command4, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    tdept->installEventFilter(this);
    tpanel->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

QWidget* frmpanelrtypservrate::txt() const
{
    return editing_->editor();
}

void frmpanelrtypservrate::mshflexgridload()
{
    QStringList headings{QStringLiteral("Code"), QStringLiteral("Service"), QStringLiteral("Rate"),
                         QStringLiteral("Panel Code"), QStringLiteral("Panel Rate")};
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from RTYPE order by code"))); !rs.eof();
         rs.moveNext())
        headings.append(nullToText(rs.value(0)).trimmed());
    fg1->clear();
    fg1->setRowCount(0);
    fg1->setColumnCount(int(headings.size()));
    fg1->setHorizontalHeaderLabels(headings);
    fg1->setColumnWidth(RrService, px(2500));

    GridColumnEditor code;
    code.kind = CellEditorKind::FreeText;
    code.create = [](QWidget* parent) {
        auto* box = named(new QLineEdit(parent), "txt");
        box->setMaxLength(8);
        return box;
    };
    editing_->setColumn(RrPanelCode, code);
    GridColumnEditor rate = rateCellEditor(RateCellStyle());
    for (int c = RrPanelRate; c < fg1->columnCount(); ++c)
        editing_->setColumn(c, rate);
}

void frmpanelrtypservrate::show_()
{
    editing_->commit();
    runHandler(this, QStringLiteral("frmpanelrtypservrate show"), [this] {
        mshflexgridload();
        grid_ = loadPanelRoomRates(tdept->text(), tpanel->text());
        fg1->setRowCount(int(grid_.rows.size()));
        for (int r = 0; r < grid_.rows.size(); ++r) {
            const RateListRow& row = grid_.rows[r];
            const QStringList cells =
                QStringList{row.code, row.name, numberText(row.serviceRate), row.panelCode, row.panelRate} +
                row.roomRates;
            for (int c = 0; c < cells.size() && c < fg1->columnCount(); ++c)
                fg1->setItem(r, c, new QTableWidgetItem(cells[c]));
            captionlbl->setText(row.name + QStringLiteral("  ") +
                                QString::number(qRound((r + 1) * 100.0 / grid_.rows.size())) + QStringLiteral(" %"));
        }
        if (fg1->rowCount() > 0)
            fg1->setCurrentCell(0, RrPanelCode);
        captionlbl->setText(QStringLiteral("Grid Loaded"));
    });
}

void frmpanelrtypservrate::save()
{
    editing_->commit();
    if (tpanel->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please Enter The Panel Code"), MsgButtons::Ok, MsgIcon::Exclamation);
        setFocusIfVisible(tpanel);
        return;
    }
    if (msgBox(QStringLiteral("Are you Sure You Want to save the Room Type wise Rates"), MsgButtons::YesNo,
               MsgIcon::Question) != MsgResult::Yes)
        return;
    captionlbl->setText(QStringLiteral("Saving Panel,Room Type wise Rates "));
    bool saved = false;
    runHandler(this, QStringLiteral("frmpanelrtypservrate save"), [&] {
        // The grid's panel is the one shown; an empty grid (Save before Show) writes nothing.
        RateListGrid grid = grid_;
        if (grid.panel.isEmpty())
            grid.panel = tpanel->text().trimmed();
        for (int r = 0; r < grid.rows.size() && r < fg1->rowCount(); ++r) {
            RateListRow& row = grid.rows[r];
            row.panelCode = fg1->item(r, RrPanelCode)->text();
            row.panelRate = fg1->item(r, RrPanelRate)->text();
            for (int c = 0; c < row.roomRates.size(); ++c)
                row.roomRates[c] = fg1->item(r, RrFirstRoomType + c)->text();
        }
        // A save refused for another desk's change takes that desk's values as loaded: kept for the
        // next save.
        const auto keep = qScopeGuard([&] { grid_ = grid; });
        saveRateList(grid, [this](int percent) {
            captionlbl->setText(QStringLiteral("Saving (") + QString::number(percent) + QStringLiteral(" %)"));
        });
        saved = true;
    });
    if (!saved)
        return;
    captionlbl->setText(QStringLiteral("Grid Saved"));
    reset();
    captionlbl->setText(QStringLiteral("Grid Saved"));
}

void frmpanelrtypservrate::reset()
{
    editing_->commit();
    grid_ = RateListGrid();
    tdept->clear();
    tpanel->clear();
    deptname->clear();
    panelname->clear();
    captionlbl->clear();
    runHandler(this, QStringLiteral("frmpanelrtypservrate reset"), [this] { mshflexgridload(); });
}

bool frmpanelrtypservrate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command4)) {
        checking_ = true;
        runHandler(this, QStringLiteral("frmpanelrtypservrate code"), [&] {
            if (watched == tdept)
                checkCodeBox(tdept, deptname, QStringLiteral("DMAST"), chooseDepartment);
            else if (watched == tpanel)
                checkCodeBox(tpanel, panelname, QStringLiteral("PANEL"),
                             [](const QString& code) { return choosePanel(code); });
        });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vitalora
