/*
 * Shows an open recordset in a grid and lets the user re-sort it, search a chosen column for a
 * value, or type ahead in the column it is ordered by. The constructor builds only the fixed
 * controls; rs1, sqlquery, ordstr and corder must be set before the first show, when showEvent
 * calls load to fill in the rest. Grid, search and type-ahead all work on the recordset behind
 * rs1, so its current row is the shared selection. The order text in corder links the parts:
 * orderBy changes it, and typeAheadApplies and eventFilter use it as the column to search.
 */
#include "ui/department_list_form.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/ui_ports.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"
#include "ui/recordset_grid.h"
#include "ui/search_list.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>

namespace vitalora {

namespace {
}  // namespace

dptlist::dptlist(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dptlist"));
    setWindowTitle(QStringLiteral("Search Form"));
    setFixedSize(px(9600), px(6600));

    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setGeometry(px(120), px(120), px(9360), px(4200));
    grid_ = new RecordsetGrid(DataGrid1);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    // Without this, Qt would let Enter in a dialog click the button by itself; here Enter is
    // handled in eventFilter.
    OK->setAutoDefault(false);
    OK->setGeometry(px(120), px(4440), px(1200), px(390));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(px(1440), px(4440), px(2400), px(1000));
    auto* equals = new QLabel(QStringLiteral("="), this);
    equals->setGeometry(px(3960), px(4440), px(240), px(360));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(px(4320), px(4440), px(2700), px(360));
    seek = new QPushButton(QStringLiteral("&Find"), this);
    seek->setObjectName(QStringLiteral("seek"));
    seek->setAutoDefault(false);
    seek->setGeometry(px(7140), px(4425), px(1200), px(390));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(4320), px(4920), px(3000), px(300));
    Label3 = new QLabel(QStringLiteral("Viewing in Order"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(px(120), px(5520), px(4200), px(300));

    auto* strip = new QScrollArea(this);
    strip->setGeometry(px(120), px(5880), px(9360), px(600));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    orderButtons_ = new QWidget;
    orderButtons_->resize(px(9300), px(420));
    strip->setWidget(orderButtons_);
    Command0_0 = new QPushButton(orderButtons_);
    Command0_0->setObjectName(QStringLiteral("Command0_0"));
    Command0_0->setGeometry(px(100), 0, px(1335), px(405));
    Command0_0->hide();

    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(seek, &QPushButton::clicked, this, [this] { find(); });

    // Covers the window and the children that exist now; the order buttons are created later, so
    // load installs the filter on each of them itself.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void dptlist::load()
{
    // Set before the work, so a load that fails partway is not repeated at the next show, which
    // would add the columns and buttons twice.
    loaded_ = true;
    reshow = false;
    grid_->bind(rs1);
    // Added in field order, so a row number in List1 is also the field index that find uses.
    for (int c = 0; c < rs1->fieldCount(); ++c)
        List1->addItem(rs1->field(c).name);
    prkey.clear();
    Label1->clear();

    const QStringList entries = ordstr.trimmed().split(QLatin1Char('`'));
    int i = 0;
    for (const QString& raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        // Empty entries do not advance i, so positions stay gapless: the button for i = 0 calls
        // orderBy(1), which reads Orders.item(1) and Command0.at(0).
        Orders.add(entry, QString::number(i));
        auto* b = new QPushButton(entry, orderButtons_);
        b->setObjectName(QStringLiteral("Command0_%1").arg(i + 1));
        b->setAutoDefault(false);
        b->setGeometry(px(i * 1335 + 100), 0, px(1335), px(405));
        b->installEventFilter(this);
        b->show();
        const int k = i + 1;
        connect(b, &QPushButton::clicked, this, [this, k] { orderBy(k); });
        Command0.append(b);
        ++i;
    }
    // The strip grows past its base width only when the buttons need it: six end at 6 * 1335 + 100
    // = 8110, seven at 9445, beyond 9300, and the scroll area then scrolls.
    orderButtons_->resize(std::max(px(9300), px(i * 1335 + 100)), px(420));
    Label3->setText(QStringLiteral("Current Order  ") + corder);
}

void dptlist::orderBy(int k)
{
    if (k < 1 || k > Orders.count())
        return;
    DataGrid1->setVisible(false);
    try {
        // Opened into a local first, so a query that fails leaves the rows on show and corder as
        // they were.
        Recordset rows;
        openRecordset(rows, sqlquery + QStringLiteral(" order by ") + Orders.item(k), adOpenKeyset, adLockOptimistic,
                      &dbConnection(), false, false);
        *rs1 = rows;
        rs1->moveFirst();
        grid_->refresh();
        corder = Command0.at(k - 1)->text();
        Label3->setText(QStringLiteral("Current Order ") + corder);
    } catch (const Error& e) {
        msgBox(e.description());
    }
    DataGrid1->setVisible(true);
}

void dptlist::find()
{
    // The row is -1 while no column is chosen, and the search then ends without a message.
    const int field = List1->currentRow();
    if (!rs1 || field < 0 || field >= rs1->fieldCount())
        return;
    try {
        const FindResult found = findInRecordset(*rs1, field, Text1->text(), true, FindRule{true, true});
        grid_->showRecordsetRow();
        if (found == FindResult::NotFound)
            msgBox(QStringLiteral("Value not found"));
    } catch (const Error& e) {
        msgBox(e.description());
    }
}

bool dptlist::typeAheadApplies(QObject* watched) const
{
    // Text1 is left out so that typing a search value there stays ordinary text entry.
    if (watched == Text1 || corder.trimmed().isEmpty() || !rs1 || !rs1->isOpen())
        return false;
    // An order that is not a plain column name of the rows, such as an expression, gives a
    // negative index and turns type-ahead off, as does a numeric column.
    const int field = rs1->fieldIndex(corder.trimmed());
    return field >= 0 && !isNumericType(rs1->field(field).type);
}

void dptlist::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    try {
        if (!rs1 || !rs1->isOpen())
            throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                        QStringLiteral("dptlist"));
        load();
    } catch (const Error& e) {
        msgBox(e.description());
    }
    DataGrid1->setFocus();
}

bool dptlist::eventFilter(QObject* watched, QEvent* event)
{
    // A key a control did not take comes up to the window again: it was seen at the control.
    const bool cameUp = watched == this && focusWidget() && focusWidget() != this;
    if (event->type() != QEvent::KeyPress || cameUp || !typeAheadApplies(watched))
        return QDialog::eventFilter(watched, event);
    const int character = typedCharacter(static_cast<QKeyEvent*>(event));
    if (character == 13) {
        accept();
        return true;
    }
    if (character < 0)
        return QDialog::eventFilter(watched, event);
    TypeAhead typing{prkey};
    // The text typed so far goes in and comes back through prkey, so successive keys extend one
    // search. The direction is ASC because orderBy adds none to its ORDER BY, and SQL then sorts
    // ascending.
    typing.type(character, *rs1, corder.trimmed(), QStringLiteral("ASC"));
    prkey = typing.prkey;
    Label1->setText(prkey);
    grid_->showRecordsetRow();
    return true;
}

}  // namespace vitalora
