#include "ui/search_list_form.h"

#include "data/connection.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/ui_ports.h"
#include "ui/form_memory.h"
#include "ui/form_widgets.h"
#include "ui/function_libraries.h"
#include "ui/key_helpers.h"
#include "ui/record_seek.h"
#include "ui/recordset_grid.h"
#include "ui/search_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>

namespace vitalora {

namespace {

// Positions from twips.
QString helpText()
{
    const QStringList lines = {
        QStringLiteral("You can search for the required data in this screen "),
        QStringLiteral("Some Tips for using"),
        QStringLiteral("There are few buttons at the bottom end of this screen showing the available orders in which "
                       "you can search in this screen, and the currently selected order is also displayed in pink "
                       "colour ahead of current order. For eg:"),
        QStringLiteral("If you have the list of client and you want to search according to Name, Please press the "
                       "Name button (if available) at the bottom"),
        QStringLiteral("Now start entering the first few alphbets in name(For eg if you want to search name Tavo start "
                       "typing T then A etc.. as sson as you start typing"),
        QStringLiteral("you will see that in the list shown above a cursor moves to the position indicating the "
                       "currently typed alphabets"),
        QString(),
        QString(),
        QStringLiteral("Press Esc oe Enter to come out of this screen"),
    };
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent, const QRect& place)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(place);
    return b;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent, const QRect& place)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

}  // namespace

lISTfORM::lISTfORM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("lISTfORM"));
    setWindowTitle(QStringLiteral("Search Form"));
    setFixedSize(px(11700), px(7650));

    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setGeometry(px(120), px(120), px(11460), px(4980));
    grid_ = new RecordsetGrid(DataGrid1);

    Label3 = label(QStringLiteral("Label3"), QString(), this, QRect(px(120), px(5160), px(4200), px(300)));
    QPalette pink = Label3->palette();
    pink.setColor(QPalette::WindowText, QColor(255, 0, 128));
    Label3->setPalette(pink);
    Label1 = label(QStringLiteral("Label1"), QString(), this, QRect(px(4440), px(5160), px(3600), px(300)));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    lblreccount = label(QStringLiteral("lblreccount"), QString(), this, QRect(px(8160), px(5160), px(3420), px(300)));
    lblreccount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The order buttons stand side by side from 100 twips, 1335 twips apart; the strip scrolls
    // when there are more than fit.
    orderStrip_ = new QScrollArea(this);
    orderStrip_->setObjectName(QStringLiteral("orderStrip"));
    orderStrip_->setGeometry(px(120), px(5490), px(11460), px(660));
    orderStrip_->setFrameShape(QFrame::NoFrame);
    orderStrip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    orderButtons_ = new QWidget;
    orderButtons_->resize(px(11400), px(420));
    orderStrip_->setWidget(orderButtons_);
    Command0_0 = button(QStringLiteral("Command0_0"), QString(), orderButtons_, QRect(px(100), 0, px(1335), px(405)));
    Command0_0->hide();

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(px(120), px(6180), px(2400), px(1290));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(px(2640), px(6180), px(2700), px(360));
    seek = button(QStringLiteral("seek"), QStringLiteral("&Find"), this, QRect(px(5460), px(6165), px(1200), px(390)));
    cmdnext = button(QStringLiteral("cmdnext"), QStringLiteral("Ne&xt"), this, QRect(px(6780), px(6165), px(1200), px(390)));
    opasc = new QRadioButton(QStringLiteral("A&scending"), this);
    opasc->setObjectName(QStringLiteral("opasc"));
    opasc->setGeometry(px(8160), px(6180), px(1800), px(300));
    opdesc = new QRadioButton(QStringLiteral("&Descending"), this);
    opdesc->setObjectName(QStringLiteral("opdesc"));
    opdesc->setGeometry(px(8160), px(6540), px(1800), px(300));
    addnew = button(QStringLiteral("addnew"), QStringLiteral("&Add New"), this, QRect(px(10080), px(6165), px(1500), px(390)));
    addnew->hide();
    OK = button(QStringLiteral("OK"), QStringLiteral("&Ok"), this, QRect(px(10080), px(6660), px(1500), px(390)));
    Labelhlp = label(QStringLiteral("Labelhlp"), QStringLiteral("F1:Help  Esc:Quit"), this,
                     QRect(px(2640), px(6660), px(2700), px(300)));

    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { acceptRow(); });
    connect(OK, &QPushButton::clicked, this, [this] { acceptRow(); });
    connect(seek, &QPushButton::clicked, this, [this] { findrecord(true); });
    connect(cmdnext, &QPushButton::clicked, this, [this] { findrecord(false); });
    connect(opasc, &QRadioButton::clicked, this, [this] { changeDirection(QStringLiteral("ASC")); });
    connect(opdesc, &QRadioButton::clicked, this, [this] { changeDirection(QStringLiteral("DESC")); });
    connect(addnew, &QPushButton::clicked, this, [this] { addNewClicked(); });

    // The window sees every key before its controls.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

lISTfORM::~lISTfORM()
{
    unload();
}

void lISTfORM::formloadx()
{
    load();
    addnew->setVisible(!funccall.trimmed().isEmpty());
}

void lISTfORM::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    try {
        loadRows();
    } catch (...) {
        unloaded_ = true;   // a list that failed to load remembers nothing
        throw;
    }

    // From here on an error is shown and loading goes on.
    auto step = [](auto work) {
        try {
            work();
        } catch (const Error& e) {
            msgBox(e.description());
        }
    };
    step([this] { loadRemembered(); });
    step([this] { loadGridColWidths(this); });
    step([this] { positionOnPrevValue(); });
    grid_->showRecordsetRow();
}

void lISTfORM::loadRows()
{
    if (!rs1 || !rs1->isOpen())
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                    QStringLiteral("lISTfORM"));

    // The rows, from the first.
    if (!rs1->eof())
        rs1->moveFirst();
    grid_->bind(rs1);
    DataGrid1->setProperty("tag", TAGNAME);

    // Columns: their names for Find, their widths from their sizes, then the opener's widths.
    for (int c = 0; c < rs1->fieldCount(); ++c) {
        List1->addItem(rs1->field(c).name);
        grid_->setColumnTwips(c, defaultListColumnTwips(rs1->field(c)));
        DataGrid1->setColumnHidden(c, hiddenColumns.contains(rs1->field(c).name, Qt::CaseInsensitive));
    }
    for (const auto& [column, width] : parseColumnWidths(deflens))
        if (column < rs1->fieldCount())
            grid_->setColumnTwips(column, width);

    if (List1->count() > 0)
        List1->setCurrentRow(0);
    prkey.clear();
    Label1->clear();

    // The orders (a name given twice raises here, to the opener) and their buttons.
    ListOrders orders = buildListOrders(ordstr, corder);
    Orders = std::move(orders.orders);

    addnew->setVisible(!funccall.trimmed().isEmpty());
    buildOrderButtons(orders.names);
    opasc->setChecked(ordtype.trimmed().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) != 0);
    opdesc->setChecked(!opasc->isChecked());
    Label3->setText(QStringLiteral("Current Order  ") + corder);
    showCount();
}

void lISTfORM::buildOrderButtons(const QStringList& names)
{
    for (int k = 1; k <= names.size(); ++k) {
        const QString& name = names.at(k - 1);
        QPushButton* b = button(QStringLiteral("Command0_%1").arg(k), QStringLiteral("&") + name, orderButtons_,
                                QRect(px(100 + 1335 * (k - 1)), 0, px(1335), px(405)));
        b->setProperty("tag", name);
        b->installEventFilter(this);
        b->show();
        connect(b, &QPushButton::clicked, this, [this, b] { changeOrder(b->property("tag").toString()); });
        Command0.append(b);
    }
    orderButtons_->resize(std::max(px(11400), px(100 + 1335 * static_cast<int>(names.size()))), px(420));
}

void lISTfORM::loadRemembered()
{
    const QString remembered = rememberedListOrder(TAGNAME);
    if (!remembered.trimmed().isEmpty() && Orders.contains(remembered) &&
        remembered.trimmed().compare(corder.trimmed(), Qt::CaseInsensitive) != 0) {
        corder = remembered;
        REDRAWGRID();
    }
}

void lISTfORM::positionOnPrevValue()
{
    if (prevvalue.trimmed().isEmpty() || rs1->eof())
        return;
    const QString field = searchField();
    if (field.isEmpty())
        return;
    double position = static_cast<double>(rs1->recordCount());
    if (seekRecord(field, prevvalue, position, *rs1, ordtype, false)) {
        prkey = prevvalue;
        Label1->setText(prkey);
    } else {
        rs1->moveFirst();
    }
    grid_->showRecordsetRow();
}

QString lISTfORM::searchField()
{
    const QString* column = Orders.find(corder.trimmed());
    return column ? orderSearchField(*column) : QString();
}

void lISTfORM::REDRAWGRID()
{
    if (!TMPCONN)
        TMPCONN = &dbConnection();
    const SqlFragment sql =
        sqlquery + QStringLiteral(" order by ") + getOredrCOlName(corder) + QStringLiteral(" ") + ordtype;
    // The new rows replace the old ones only once they are read, so a refused statement leaves
    // the list as it was.
    Recordset rows;
    if (FROMMASTERFORM)
        openRecordset(rows, sql, adOpenKeyset, RSETTYPE == u"U" ? adLockOptimistic : adLockReadOnly, TMPCONN, false,
                      false);
    else
        openRecordset(rows, sql, adOpenStatic, adLockReadOnly, TMPCONN);
    *rs1 = rows;
    rs1->moveFirst();
    grid_->refresh();
    Label3->setText(QStringLiteral("Current Order ") + corder);
    DataGrid1->setVisible(true);
    prkey.clear();
    Label1->clear();
    DataGrid1->setFocus();
}

QString lISTfORM::getOredrCOlName(const QString& name)
{
    try {
        return Orders.item(name.trimmed());
    } catch (const Error& e) {
        msgBox(e.description());
        return {};
    }
}

void lISTfORM::changeOrder(const QString& name)
{
    DataGrid1->setVisible(false);
    const QString before = corder;
    corder = name;
    try {
        REDRAWGRID();
    } catch (const Error& e) {
        corder = before;
        msgBox(e.description());
    }
    DataGrid1->setVisible(true);
}

void lISTfORM::changeDirection(const QString& direction)
{
    const QString before = ordtype;
    ordtype = direction;
    try {
        REDRAWGRID();
    } catch (const Error& e) {
        ordtype = before;
        opasc->setChecked(ordtype != u"DESC");
        opdesc->setChecked(ordtype == u"DESC");
        msgBox(e.description());
    }
}

void lISTfORM::findrecord(bool fromFirst)
{
    if (Text1->text().trimmed().isEmpty() || !rs1)
        return;
    seek->setEnabled(false);
    cmdnext->setEnabled(false);
    try {
        const int field = List1->currentRow();
        if (field >= 0 && field < rs1->fieldCount()) {
            const FindResult found = findInRecordset(*rs1, field, Text1->text(), fromFirst);
            grid_->showRecordsetRow();
            if (found == FindResult::NotFound)
                msgBox(QStringLiteral("Value not found"));
        }
    } catch (const Error& e) {
        msgBox(QStringLiteral("Error has occured ") + e.description());
    }
    seek->setEnabled(true);
    cmdnext->setEnabled(true);
}

void lISTfORM::typeAhead(int character)
{
    if (corder.trimmed().isEmpty() || !rs1 || !rs1->isOpen())
        return;
    const QString field = searchField();
    if (field.isEmpty())
        return;
    TypeAhead typing{prkey};
    typing.type(character, *rs1, field, ordtype);
    prkey = typing.prkey;
    Label1->setText(prkey);
    grid_->showRecordsetRow();
}

void lISTfORM::addNewClicked()
{
    NamedCallArgs args = addFunctionArguments(this, callform, retcontrol);
    // A failure ends the click (newadd stays False); it is logged and said.
    runGuarded(
        [&] {
            callLibraryFunction(funccall.trimmed(), args);
            newadd = true;
        },
        [&](const Error& e) { tellAddFailure(e, funccall.trimmed()); });
}

void lISTfORM::acceptRow()
{
    if (!inchkfl)
        unload();
    QDialog::accept();
}

void lISTfORM::reject()
{
    // Escape and the close box leave without a choice; the opener reads isEscapePress.
    isEscapePress = true;
    acceptRow();
}

void lISTfORM::unload()
{
    if (!loaded_ || unloaded_)
        return;
    unloaded_ = true;
    if (TAGNAME.trimmed().isEmpty())
        return;
    try {
        rememberListOrder(TAGNAME, corder);
        if (probeTable(QStringLiteral("TAGMEMO")))
            saveGridColWidths(this);
    } catch (const Error& e) {
        setCurrentError(e);
        writeLog(this, 1, QStringLiteral("lISTfORM unload"), true);
    }
}

void lISTfORM::showHelp()
{
    msgBox(helpText());
}

void lISTfORM::showCount()
{
    lblreccount->setText(QStringLiteral("Total Entries: ") + QString::number(rs1 ? rs1->recordCount() : 0));
}

void lISTfORM::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        try {
            load();
        } catch (const Error& e) {
            msgBox(e.description());
            QMetaObject::invokeMethod(this, &lISTfORM::reject, Qt::QueuedConnection);
            return;
        }
    }
    DataGrid1->setFocus();
}

bool lISTfORM::eventFilter(QObject* watched, QEvent* event)
{
    // A key a control did not take comes up to the window again: it was seen at the control.
    const bool cameUp = watched == this && focusWidget() && focusWidget() != this;
    if (event->type() != QEvent::KeyPress || cameUp)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acceptRow();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F1:
        showHelp();
        return true;
    default:
        break;
    }
    const int character = typedCharacter(key);
    if (watched == Text1 || character < 0) {
        showCount();
        return QDialog::eventFilter(watched, event);
    }
    typeAhead(character);
    showCount();
    return true;
}

}  // namespace vitalora
