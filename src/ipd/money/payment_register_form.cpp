/*
 * Shows the register in a table and passes its rows on to the entry windows. The radio buttons
 * themselves hold the type and scope, which type() and scope() read when needed, while the chosen
 * order is kept in registerOrder. FILLFG2 resets the table through mshflexgridload and fills it
 * from paymentRegisterRows. openRow and commadd_Click pick the entry window from the type that is
 * checked at that moment.
 */
#include "ipd/money/payment_register_form.h"

#include "billing/payment_documents.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

// Converts twips to pixels at 15 twips a pixel and drops the fraction: 11800 gives 786 and 3050
// gives 203.
constexpr int registerTwips(double value) { return int(value / 15); }

// The five listed columns; a sixth says which entries are cancelled.
const int kRegisterWidths[] = {1850, 1800, 3050, 2000, 1500, 1100};
// The column count is taken from this array, so kRegisterWidths and the cells built in FILLFG2
// need the same number of entries in the same order.
const char* const kRegisterHeadings[] = {"DATE", "Regn. NO.", "Name", "Amount", "Receipt No.", "Cancelled"};
// The position of "Receipt No." in the headings. openRow reads the entry's number from this
// column, so the index has to follow if the columns are rearranged.
constexpr int kReceiptColumn = 4;
const QColor kCancelledColour(255, 220, 220);

QRadioButton* registerOption(QWidget* parent, const QString& caption, const char* name, int x, int y)
{
    return place(new QRadioButton(caption, parent), name, x, y, 120);
}

}  // namespace

frmpcrdetails::frmpcrdetails(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmpcrdetails"));
    setWindowTitle(QStringLiteral("Detail Report"));
    resize(registerTwips(11800), registerTwips(8200));

    auto* heading = place(new QLabel(QStringLiteral("Detail Transaction Report"), this), "Label3", 16, 8, 400, 26);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    heading->setFont(big);

    place(new QLabel(QStringLiteral("Date From"), this), "Label1", 16, 44, 70);
    kvdate1 = place(new QDateEdit(QDate::currentDate(), this), "kvdate1", 90, 44, 110);
    kvdate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    kvdate1->setCalendarPopup(true);
    place(new QLabel(QStringLiteral("Date To"), this), "Label2", 216, 44, 60);
    kvDate2 = place(new QDateEdit(QDate::currentDate(), this), "kvDate2", 280, 44, 110);
    kvDate2->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    kvDate2->setCalendarPopup(true);

    // Qt makes radio buttons with the same parent exclusive, so each set of options needs its own
    // group box. With one shared parent, choosing an order would uncheck the type and the scope.
    auto* typeFrame = place(new QGroupBox(QStringLiteral("Type"), this), "Frame1", 16, 76, 380, 50);
    oppay = registerOption(typeFrame, QStringLiteral("&Receipt"), "oppay", 8, 20);
    opcn = registerOption(typeFrame, QStringLiteral("&Credit Note"), "opcn", 130, 20);
    oprefund = registerOption(typeFrame, QStringLiteral("&Refund"), "oprefund", 252, 20);
    auto* scopeFrame = place(new QGroupBox(this), "Frame2", 410, 76, 300, 50);
    optBoth = registerOption(scopeFrame, QStringLiteral("&Both"), "optBoth", 8, 20);
    optipd = registerOption(scopeFrame, QStringLiteral("&IPD"), "optipd", 100, 20);
    optopd = registerOption(scopeFrame, QStringLiteral("&OPD"), "optopd", 192, 20);
    auto* orderFrame = place(new QGroupBox(QStringLiteral("Order By"), this), "Frame3", 16, 130, 520, 50);
    opdate = registerOption(orderFrame, QStringLiteral("&Date"), "opdate", 8, 20);
    oppatno = registerOption(orderFrame, QStringLiteral("Pat&No"), "oppatno", 130, 20);
    opname = registerOption(orderFrame, QStringLiteral("Na&me"), "opname", 252, 20);
    Option1 = registerOption(orderFrame, QStringLiteral("R&eceipt No"), "Option1", 374, 20);

    fg2 = place(new QTableWidget(this), "fg2", 16, 190, registerTwips(11400), registerTwips(4600));
    fg2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg2->setSelectionBehavior(QAbstractItemView::SelectRows);
    fg2->verticalHeader()->hide();
    // The table stays hidden until the refresh button shows it. Clicking an option before that
    // fills the table without making it visible.
    fg2->hide();
    mshflexgridload();

    const int buttonsY = registerTwips(7500);
    commref = button(QStringLiteral("Re&fresh"), "commref", this);
    commref->setGeometry(16, buttonsY, 100, 30);
    commadd = button(QStringLiteral("&Add"), "commadd", this);
    commadd->setGeometry(126, buttonsY, 100, 30);
    cmdpayment = button(QStringLiteral("Payment Against OPD No."), "cmdpayment", this);
    cmdpayment->setGeometry(236, buttonsY, 190, 30);
    commex = button(QStringLiteral("E&xit"), "commex", this);
    commex->setGeometry(436, buttonsY, 100, 30);

    // The handlers below listen to clicked, which setChecked does not emit, so setting the
    // defaults runs no query when the window opens.
    oppay->setChecked(true);
    optBoth->setChecked(true);
    opdate->setChecked(true);

    for (QRadioButton* o : {oppay, opcn, oprefund, optBoth, optipd, optopd})
        connect(o, &QRadioButton::clicked, this, [this] { FILLFG2(); });
    const std::pair<QRadioButton*, RegisterOrder> orders[] = {{opdate, RegisterOrder::Date},
                                                              {oppatno, RegisterOrder::Registration},
                                                              {opname, RegisterOrder::Name},
                                                              {Option1, RegisterOrder::ReceiptNo}};
    // The lambda needs its own copy of order, since the orders array ends with the constructor.
    // The init capture is there because a structured binding cannot be captured by its bare name
    // before C++20.
    for (const auto& [option, order] : orders)
        connect(option, &QRadioButton::clicked, this, [this, order = order] {
            // The order is stored first because FILLFG2 reads it when it builds the query.
            registerOrder = order;
            FILLFG2();
        });
    connect(commref, &QPushButton::clicked, this, [this] {
        fg2->show();
        FILLFG2();
    });
    connect(commadd, &QPushButton::clicked, this, [this] { commadd_Click(); });
    connect(commex, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdpayment, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmpcrdetails cmdpayment"),
                   [] { forms().open(QStringLiteral("frmaddbillopd"), {}, false); });
    });
    connect(fg2, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRow(row); });
    // The filter sees the key presses of the table before the table does, which is how eventFilter
    // can give Enter a meaning of its own.
    fg2->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

// Only the credit note and refund buttons are tested; otherwise the answer is receipts, which is
// also the type checked at the start.
RegisterType frmpcrdetails::type() const
{
    return opcn->isChecked() ? RegisterType::CreditNotes
           : oprefund->isChecked() ? RegisterType::Refunds
                                   : RegisterType::Receipts;
}

RegisterScope frmpcrdetails::scope() const
{
    return optipd->isChecked() ? RegisterScope::Ipd : optopd->isChecked() ? RegisterScope::Opd : RegisterScope::Both;
}

// clear() removes the headings along with the cells, so headings and widths are set again on each
// call. The single row left here is the blank line an empty result shows.
void frmpcrdetails::mshflexgridload()
{
    fg2->clear();
    fg2->setColumnCount(int(std::size(kRegisterHeadings)));
    fg2->setRowCount(1);
    for (int c = 0; c < fg2->columnCount(); ++c) {
        fg2->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kRegisterHeadings[c])));
        fg2->setColumnWidth(c, registerTwips(kRegisterWidths[c]));
    }
}

// Rebuilds the whole table for the current dates and options. The table is emptied before the
// query runs, so if the query throws, no rows of an earlier choice remain under the new options.
void frmpcrdetails::FILLFG2()
{
    runHandler(this, QStringLiteral("frmpcrdetails FILLFG2"), [this] {
        mshflexgridload();
        const QList<RegisterRow> rows =
            paymentRegisterRows(kvdate1->date(), kvDate2->date(), type(), scope(), registerOrder);
        if (rows.isEmpty())
            return;
        fg2->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const RegisterRow& row = rows[r];
            // The cells follow kRegisterHeadings by position, and the loop below indexes this
            // array up to the column count.
            const QString cells[] = {row.date.toString(QStringLiteral("dd/MM/yyyy H:mm")),
                                     row.patno,
                                     row.name,
                                     row.amount.text(),
                                     row.rectno,
                                     row.cancelled ? QStringLiteral("Y") : QString()};
            for (int c = 0; c < fg2->columnCount(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                if (c == 3)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (row.cancelled)
                    item->setBackground(kCancelledColour);
                // The table takes ownership of the item and deletes it when it is next cleared.
                fg2->setItem(r, c, item);
            }
        }
    });
}

// Serves both the double-click and Enter. item() gives null for a cell that was never filled and
// for row -1, which is what currentRow() returns when no row is current, hence the test before its
// text is read.
void frmpcrdetails::openRow(int row)
{
    const QTableWidgetItem* number = fg2->item(row, kReceiptColumn);
    openedReceiptNo = number ? number->text().trimmed() : QString();
    runHandler(this, QStringLiteral("frmpcrdetails fg2"), [this] {
        switch (type()) {
        case RegisterType::Receipts:
            showPaymentForm(openedReceiptNo, 0, true, QString(), QStringLiteral("'I'"));
            break;
        case RegisterType::CreditNotes:
            showCreditNoteForm(openedReceiptNo, 0, true, QString(), QString());
            break;
        case RegisterType::Refunds:
            showRefundForm(openedReceiptNo, 0, true, QString(), QString(), QString());
            break;
        }
    });
}

// An empty number stands for a new entry. The scope travels in two forms: receipts get the list of
// bill kinds, refunds get the scope letter, and credit notes get neither.
void frmpcrdetails::commadd_Click()
{
    runHandler(this, QStringLiteral("frmpcrdetails commadd"), [this] {
        switch (type()) {
        case RegisterType::Receipts:
            showPaymentForm(QString(), 0, true, QString(), receiptBillKinds(scope()));
            break;
        case RegisterType::CreditNotes:
            showCreditNoteForm(QString(), 0, true, QString(), QString());
            break;
        case RegisterType::Refunds:
            // The right is tested before the window opens, so a refused user sees the message and
            // no form. An IPD scope passes without the permission being asked.
            if (!mayAddRefund(scope())) {
                msgBox(moneyActRefusal(MoneyAct::AddOpdRefund));
                return;
            }
            showRefundForm(QString(), 0, true, QString(), QString(), refundScope(scope()));
            break;
        }
    });
}

// Both the main and the keypad Enter key count. Returning true ends the key press here, so neither
// the table nor its parents act on it too; other events go on to QWidget.
bool frmpcrdetails::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openRow(fg2->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerPaymentRegisterForm()
{
    // The factory makes a new window each time it runs and ignores the arguments it is given.
    registerForm(QStringLiteral("frmpcrdetails"), {[](const QVariantMap&) -> QWidget* { return new frmpcrdetails; }, {}});
}

}  // namespace vitalora
