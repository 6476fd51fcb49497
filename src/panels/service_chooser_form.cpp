/*
 * Shows the records of rs2 as rows to tick and keeps the chosen services in retcoll. The caller
 * sets rs2 and then calls load, which fills the grid; a click and the key handling of eventFilter
 * both lead to chkkey, which changes the mark and the collection together. Typed characters go to
 * typeAhead, which shares prkey, the text so far, and searchby, the column to search, with the
 * option buttons and load. Closing does nothing to the collection, so the caller reads it there.
 */
#include "panels/service_chooser_form.h"

#include "data/conversions.h"
#include "panels/panel_pickers.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

// Follows the three columns filled from rs2. Its text is the only record of a row's state, which
// chkkey tests against kTicked.
constexpr int kTickColumn = 3;
const QString kTicked = QStringLiteral("*");

}  // namespace

FRMdPT::FRMdPT(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMdPT"));
    setWindowTitle(QStringLiteral("Choose Services"));
    resize(560, 500);
    MSHFlexGrid1 = named(new QTableWidget(this), "MSHFlexGrid1");
    MSHFlexGrid1->setGeometry(10, 10, 540, 390);
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* frame = named(new QGroupBox(QStringLiteral("Search By"), this), "Frame1");
    frame->setGeometry(10, 410, 220, 50);
    Option1 = place(new QRadioButton(QStringLiteral("Code"), frame), "Option1", 10, 20, 90);
    Option2 = place(new QRadioButton(QStringLiteral("Name"), frame), "Option2", 110, 20, 90);
    Option1->setChecked(true);
    Label1 = place(new QLabel(this), "Label1", 240, 420, 180);
    Label2 = place(new QLabel(QStringLiteral("F10: when done"), this), "Label2", 240, 446, 180);
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(440, 420, 100, 30);
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(Option1, &QRadioButton::clicked, this, [this] {
        searchby = QStringLiteral("code");
        MSHFlexGrid1->setFocus();
    });
    // Choosing Name sorts the rows by name; choosing Code again keeps that order.
    connect(Option2, &QRadioButton::clicked, this, [this] {
        searchby = QStringLiteral("name");
        // Sorting moves whole rows, so a mark stays with its service.
        MSHFlexGrid1->sortItems(1);
        MSHFlexGrid1->setFocus();
    });
    connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, [this] { chkkey(); });
    // A double-click ticks once: its first click does, the double-click itself nothing more.
    MSHFlexGrid1->installEventFilter(this);
}

void FRMdPT::load()
{
    searchby = QStringLiteral("code");
    prkey.clear();
    // A collection set by the caller is kept, so its pointer sees the ticks; a new one is made
    // only when there is none.
    if (!retcoll)
        retcoll = std::make_shared<Collection<servcls>>();
    MSHFlexGrid1->setColumnCount(4);
    QStringList headings;
    for (int c = 0; c < 3; ++c)
        headings.append(c < rs2.fieldCount() ? rs2.field(c).name : QString());
    MSHFlexGrid1->setHorizontalHeaderLabels(headings << QString());
    MSHFlexGrid1->setColumnWidth(1, px(3500));
    MSHFlexGrid1->setColumnWidth(kTickColumn, px(300));
    // The rows must exist before setItem can place anything in them.
    MSHFlexGrid1->setRowCount(int(rs2.recordCount()));
    int r = 0;
    for (rs2.moveFirst(); !rs2.eof(); rs2.moveNext(), ++r)
        for (int c = 0; c < 4; ++c)
            MSHFlexGrid1->setItem(r, c, new QTableWidgetItem(c < 3 ? nullToText(rs2.value(c)) : QString()));
    if (MSHFlexGrid1->rowCount() > 0)
        MSHFlexGrid1->setCurrentCell(0, 0);
}

void FRMdPT::chkkey()
{
    const int row = MSHFlexGrid1->currentRow();
    // No row is current in an empty grid.
    if (row < 0)
        return;
    QTableWidgetItem* tick = MSHFlexGrid1->item(row, kTickColumn);
    const QString code = MSHFlexGrid1->item(row, 0)->text().trimmed();
    if (tick->text() != kTicked) {
        servcls service;
        service.setAll(code, MSHFlexGrid1->item(row, 1)->text(), toNumber(MSHFlexGrid1->item(row, 2)->text()));
        // Two rows may have the same code, or the caller may have put the service in beforehand;
        // the test keeps one entry per code.
        if (!retcoll->contains(code))
            retcoll->add(service, code);
        tick->setText(kTicked);
    } else {
        if (retcoll->contains(code))
            retcoll->remove(code);
        // A space counts as unticked just as the empty text from load does, since only kTicked is
        // compared.
        tick->setText(QStringLiteral(" "));
    }
}

void FRMdPT::typeAhead(int key)
{
    // Backspace shortens the text and leaves the current row where it is; on an empty text it has
    // no effect.
    if (key == 8) {
        prkey.chop(1);
    } else if (key >= 32 && key <= 126) {
        // The grid keeps the caller's order, which need not be that of the searched column: the
        // first row from the top whose code (or name) begins with the text.
        const QString candidate = (prkey + QChar(key)).trimmed();
        const int column = searchby == u"name" ? 1 : 0;
        for (int row = 0; row < MSHFlexGrid1->rowCount() && !candidate.isEmpty(); ++row)
            if (MSHFlexGrid1->item(row, column)->text().trimmed().startsWith(candidate, Qt::CaseInsensitive)) {
                // The character is kept only if some row matches. With rows "Scan" and "Xray", "x"
                // selects Xray; a following "s" matches nothing, so prkey stays "x" and the row
                // stays current.
                prkey += QChar(key);
                MSHFlexGrid1->setCurrentCell(row, 0);
                MSHFlexGrid1->scrollToItem(MSHFlexGrid1->item(row, 0));
                break;
            }
    }
    Label1->setText(prkey);
}

void FRMdPT::keyPressEvent(QKeyEvent* event)
{
    // F10 and Escape close it; the ticks stay handed back either way.
    if (event->key() == Qt::Key_F10 || event->key() == Qt::Key_Escape) {
        closeFormWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FRMdPT::eventFilter(QObject* watched, QEvent* event)
{
    // A key handled there is reported as consumed, so the table's own keyboard search does not
    // also act on it.
    if (watched == MSHFlexGrid1 && typeAheadKey(event, [this] { chkkey(); }, [this](int key) { typeAhead(key); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace vitalora
