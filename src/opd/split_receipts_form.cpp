/*
 * Drives the split receipt window: it finds a patient, lists the OPD bills still owed into a grid,
 * lets the user mark bills and type paid amounts, and hands the marked rows to saveSplitReceipt.
 * The same grid also shows a saved split receipt for printing or cancelling, with receipt numbers
 * in the Balance column; isNewReceipt tells the two modes apart. Patient code, split code and
 * narration are kept in members between handlers, while the marks and paid amounts live only in
 * the grid cells. Code that writes cells raises filling_ first, so that the grid's change signal
 * reacts to the user's typing alone. A save clears the form but keeps splitCode, which Save &
 * Print needs afterwards.
 */
#include "opd/split_receipts_form.h"

#include "billing/bill_checks.h"
#include "billing/patient_pickers.h"
#include "billing/payment_kinds.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "opd/amount_box.h"
#include "opd/narration_form.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTableWidget>

namespace vitalora {

namespace {


// The design size; larger windows are laid out again.
constexpr int kSplitDesignWidth = 12120;
constexpr int kSplitDesignHeight = 8670;

const QColor kBlankRowColour(192, 192, 192);
// The code no split receipt carries, so that the List button always opens the search list.
const QString kNoSuchPanel = QStringLiteral("abcde");


// The name has to reach the frame because resizeEvent finds PictureMain, Picture1 and Picture4
// again by object name; the constructor keeps no member for them.
QFrame* panel(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* frame = place(new QFrame(parent), name, x, y, w, h);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

// Builds and wires the widgets without filling the two combo boxes or the panel names; load() does
// that after construction. Since the signals are connected here, filling cmbpatcard in load()
// already runs setNumberCaption.
frmaddbillopd::frmaddbillopd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmaddbillopd"));
    setWindowTitle(QStringLiteral("Payment Against OPD No."));
    resize(twips(kSplitDesignWidth), twips(kSplitDesignHeight));

    auto* PictureMain = panel(this, "PictureMain", 8, 8, 790, 40);
    place(new QLabel(QStringLiteral("Select :"), PictureMain), "Label9", 6, 9, 50);
    cmbpatcard = place(new QComboBox(PictureMain), "cmbpatcard", 56, 9, 100);
    Label1 = place(new QLabel(QStringLiteral("Patient No."), PictureMain), "Label1", 166, 9, 90);
    txtipdno = edit(PictureMain, "txtipdno", 256, 9, 120);
    Frame1 = place(new QFrame(PictureMain), "Frame1", 380, 5, 90, 30);
    cmdsearch = button(QStringLiteral("Search"), "cmdsearch", Frame1);
    cmdsearch->setGeometry(2, 2, 84, 26);
    cmdList = button(QStringLiteral("List"), "cmdList", PictureMain);
    cmdList->setGeometry(480, 7, 80, 26);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", PictureMain);
    cmdCancel->setGeometry(566, 7, 80, 26);

    auto* Picture1 = panel(this, "Picture1", 8, 52, 790, 30);
    lblName = place(new QLabel(Picture1), "lblName", 6, 4, 380);
    lblAge = place(new QLabel(Picture1), "lblAge", 400, 4, 300);

    Picture2 = panel(this, "Picture2", 8, 86, 790, 60);
    cmdshow = button(QStringLiteral("Show"), "cmdshow", Picture2);
    cmdshow->setGeometry(6, 16, 70, 26);
    frmrange = place(new QGroupBox(Picture2), "frmrange", 84, 2, 300, 54);
    place(new QLabel(QStringLiteral("From Date"), frmrange), "Label2", 6, 20, 60);
    kvfdate = place(new QDateEdit(frmrange), "kvfdate", 66, 20, 90);
    place(new QLabel(QStringLiteral("To Date"), frmrange), "Label3", 160, 20, 50);
    kvtdate = place(new QDateEdit(frmrange), "kvtdate", 206, 20, 90);
    for (QDateEdit* d : {kvfdate, kvtdate}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setCalendarPopup(true);
    }
    // The radio buttons ALL and Range sit in a frame of their own because Qt makes radio buttons
    // exclusive per parent. Receipt and Bill form a second, independent pair under Picture4.
    Frame4 = place(new QFrame(Picture2), "Frame4", 84, 10, 150, 40);
    optall = place(new QRadioButton(QStringLiteral("ALL"), Frame4), "optall", 4, 8, 60);
    optRange = place(new QRadioButton(QStringLiteral("Range"), Frame4), "optRange", 70, 8, 70);
    cmdcancelreceipr = button(QStringLiteral("Cancel Receipt"), "cmdcancelreceipr", Picture2);
    cmdcancelreceipr->setGeometry(660, 16, 120, 26);
    // Created before Picture3 and placed over the same area, so it lies underneath the grid panel
    // until cmdcancelreceipr_Click raises it.
    frmvancelreason = place(new QGroupBox(QStringLiteral("Reason For Cancel Receipt"), this), "frmvancelreason", 92,
                            150, 500, 60);
    Treason = edit(frmvancelreason, "Treason", 8, 24, 300);
    cmdokcancelrecript = button(QStringLiteral("Ok"), "cmdokcancelrecript", frmvancelreason);
    cmdokcancelrecript->setGeometry(320, 22, 80, 26);
    cmdbackcancelrecript = button(QStringLiteral("Back"), "cmdbackcancelrecript", frmvancelreason);
    cmdbackcancelrecript->setGeometry(406, 22, 80, 26);

    Picture3 = panel(this, "Picture3", 8, 150, 790, 250);
    fg1 = place(new QTableWidget(Picture3), "fg1", 4, 4, 780, 240);
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the paid cell of a marked bill is editable (its item flags); a key typed there starts the
    // edit with that key.
    fg1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);

    auto* Picture4 = panel(this, "Picture4", 8, 404, 790, 160);
    lbltotamt = place(new QLabel(Picture4), "lbltotamt", 6, 4, 300);
    lblbillpaidamt = place(new QLabel(Picture4), "lblbillpaidamt", 6, 26, 300);
    place(new QLabel(QStringLiteral("Ctrl+A =>For Select All"), Picture4), "Label4", 320, 4, 160);
    place(new QLabel(QStringLiteral("Ctrl+X=>For UnSelect All"), Picture4), "Label5", 320, 26, 160);
    place(new QLabel(QStringLiteral("F7 => Narration"), Picture4), "Label8", 490, 4, 120);
    place(new QLabel(QStringLiteral("Payment Type"), Picture4), "Label6", 6, 56, 90);
    cmbPAytype = place(new QComboBox(Picture4), "cmbPAytype", 96, 56, 160);
    place(new QLabel(QStringLiteral("Payment Mode"), Picture4), "Label7", 6, 84, 90);
    ttyp = edit(Picture4, "ttyp", 96, 84, 40);
    Frmchq = place(new QGroupBox(QStringLiteral("Cheque Details"), Picture4), "Frmchq", 270, 50, 330, 100);
    Label10 = place(new QLabel(QStringLiteral("Cheque No."), Frmchq), "Label10", 6, 20, 70);
    tchqno = edit(Frmchq, "tchqno", 80, 20, 110);
    place(new QLabel(QStringLiteral("Date"), Frmchq), "Label11", 196, 20, 30);
    tchqdt = place(new QDateEdit(Frmchq), "tchqdt", 228, 20, 96);
    tchqdt->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    place(new QLabel(QStringLiteral("Bank"), Frmchq), "Label12", 6, 46, 70);
    tbank = edit(Frmchq, "tbank", 80, 46, 244);
    cmdBack = button(QStringLiteral("Back"), "cmdBack", Frmchq);
    cmdBack->setGeometry(244, 72, 80, 24);
    optrec = place(new QRadioButton(QStringLiteral("Receipt"), Picture4), "optrec", 610, 56, 80);
    optbill = place(new QRadioButton(QStringLiteral("Bill"), Picture4), "optbill", 610, 80, 80);
    auto* Frame2 = place(new QFrame(Picture4), "Frame2", 520, 112, 266, 40);
    cmdsave = button(QStringLiteral("Save"), "cmdsave", Frame2);
    cmdsave->setGeometry(2, 6, 80, 28);
    cmdpreview = button(QStringLiteral("Save & Print"), "cmdpreview", Frame2);
    cmdpreview->setGeometry(86, 6, 96, 28);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", Frame2);
    cmdExit->setGeometry(186, 6, 76, 28);

    // Checked before the toggled signal is connected, so the range handler does not run here and
    // the date frame has to be hidden by hand below.
    optall->setChecked(true);
    optrec->setChecked(true);
    frmrange->hide();
    Frmchq->hide();
    frmvancelreason->hide();
    // Save and print stay off until bills are shown or a saved receipt is loaded, and cancelling
    // needs a loaded receipt.
    cmdsave->setEnabled(false);
    cmdpreview->setEnabled(false);
    cmdcancelreceipr->setEnabled(false);
    ttyp->setText(QStringLiteral("C"));
    kvfdate->setDate(QDate::currentDate());
    kvtdate->setDate(QDate::currentDate());
    tchqdt->setDate(QDate::currentDate());

    connect(cmbpatcard, &QComboBox::currentIndexChanged, this, [this] { setNumberCaption(); });
    connect(cmdsearch, &QPushButton::clicked, this, [this] { cmdsearch_Click(); });
    connect(cmdshow, &QPushButton::clicked, this, [this] { cmdshow_Click(); });
    connect(cmdsave, &QPushButton::clicked, this, [this] { cmdsave_Click(); });
    connect(cmdpreview, &QPushButton::clicked, this, [this] { cmdpreview_Click(); });
    connect(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdcancelreceipr, &QPushButton::clicked, this, [this] { cmdcancelreceipr_Click(); });
    connect(cmdokcancelrecript, &QPushButton::clicked, this, [this] { cmdokcancelrecript_Click(); });
    connect(cmdbackcancelrecript, &QPushButton::clicked, this, [this] { cmdbackcancelrecript_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { Frmchq->hide(); });
    // Listening to optall alone is enough, as its partner optRange switches the opposite way. With
    // Range chosen the date frame appears and the radio buttons move to its right; with ALL they
    // return to the place the frame occupied.
    connect(optall, &QRadioButton::toggled, this, [this](bool on) {
        frmrange->setVisible(!on);
        Frame4->move(on ? frmrange->x() : frmrange->geometry().right() + twips(200), Frame4->y());
    });
    // A click anywhere on a bill's row toggles its mark, except in the Paid column, where a click
    // must leave the amount alone so that it can be edited. The blank end row has no Patno and is
    // passed over.
    connect(fg1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != split_col::Paid && !cell(row, split_col::Patno).trimmed().isEmpty())
            isCheckBox(row);
    });
    // itemChanged also fires for changes made by code. Without the filling_ test, the text that
    // checkPaidAgainstBalance writes back would call it again, and filling the grid would check
    // half-built rows.
    connect(fg1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == split_col::Paid)
            checkPaidAgainstBalance(item->row());
    });
    txtipdno->installEventFilter(this);
    ttyp->installEventFilter(this);
    fg1->installEventFilter(this);
    installFormKeys(this);
}

void frmaddbillopd::load()
{
    cmbPAytype->addItems(splitPaymentKinds());
    cmbPAytype->setCurrentIndex(0);
    panelList = loadPanelNames();
    // The order of the entries matters: the other methods test for index 1 to mean the card
    // number, and take any other index as the patient number.
    cmbpatcard->addItems({QStringLiteral("Patient No"), QStringLiteral("Card No")});
    cmbpatcard->setCurrentIndex(0);
    isNewReceipt = true;
    setupBillGrid();
}

// The grid: row 0 holds the headings (fixed), data rows follow, one blank row ends it.
void frmaddbillopd::setupBillGrid()
{
    filling_ = true;
    // Clearing drops the headings along with the cells, so the labels are set again below. That
    // also turns the "Receipt No" heading of a loaded receipt back into the normal one.
    fg1->clear();
    fg1->setEnabled(true);
    fg1->setColumnCount(split_col::Count);
    fg1->setRowCount(1);
    fg1->setHorizontalHeaderLabels(splitGridHeadings());
    const QList<int> widths = splitGridWidths();
    for (int c = 0; c < split_col::Count; ++c) {
        fg1->setColumnWidth(c, twips(widths.at(c)));
        // A width of 0 means a hidden column. Setting this for each column also undoes the hiding
        // of Mark and PanelCode by loadSplitReceipt, as far as their widths are not 0.
        fg1->setColumnHidden(c, widths.at(c) == 0);
    }
    filling_ = false;
}

// The last row is the blank one, so this number is also the index of the row to fill next. After
// setupBillGrid there is 1 row and the result is 0: the first bill goes into row 0, a row is
// added, and the result becomes 1.
int frmaddbillopd::dataRows() const { return fg1->rowCount() - 1; }

QString frmaddbillopd::cell(int row, int column) const
{
    const QTableWidgetItem* item = fg1->item(row, column);
    return item ? item->text() : QString();
}

// A cell is created on first use as read-only. Only isCheckBox makes a Paid cell editable, and
// rewriting the text of an existing cell keeps the flags it has.
void frmaddbillopd::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = fg1->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        fg1->setItem(row, column, item);
    }
    item->setText(text);
}

// Reads the exact value that setAmountCell stored beside the text, so sums and comparisons do not
// depend on how the amount is displayed. A missing cell, or one filled with setCell alone, gives a
// default Amount.
Amount frmaddbillopd::amountIn(int row, int column) const
{
    const QTableWidgetItem* item = fg1->item(row, column);
    const Amount* held = item ? Amount::in(item->data(Qt::UserRole)) : nullptr;
    return held ? *held : Amount();
}

void frmaddbillopd::setAmountCell(int row, int column, Amount amount)
{
    setCell(row, column, amount.text());
    fg1->item(row, column)->setData(Qt::UserRole, QVariant(amount));
}

// The blank end row never counts as marked, nor does a row without a Mark cell, which is how
// loadSplitReceipt leaves its rows.
bool frmaddbillopd::isMarked(int row) const
{
    const QTableWidgetItem* mark = fg1->item(row, split_col::Mark);
    return row < dataRows() && mark && mark->checkState() == Qt::Checked;
}

// An invalid date stands for "no lower limit": with ALL chosen, the queries then list bills or
// receipts whatever their date.
QDate frmaddbillopd::fromDate() const { return optRange->isChecked() ? kvfdate->date() : QDate(); }

QDate frmaddbillopd::toDate() const
{
    // With ALL chosen the upper limit is the server's day, so a wrong clock on the workstation
    // does not change the balances.
    return optRange->isChecked() ? kvtdate->date() : serverDate().date();
}

void frmaddbillopd::setNumberCaption()
{
    Label1->setText(cmbpatcard->currentIndex() == 1 ? QStringLiteral("OPD Card No.") : QStringLiteral("Patient No."));
}

// A mode without a frame title leaves the present captions as they are.
void frmaddbillopd::setfrmchdetails(const QString& mode)
{
    const PaymentDetailsCaptions captions = paymentDetailsCaptions(mode);
    if (captions.frameTitle.isEmpty())
        return;
    Frmchq->setTitle(captions.frameTitle);
    Label10->setText(captions.numberLabel);
}

void frmaddbillopd::clearPatient()
{
    for (QLabel* label : {lblName, lblAge, lbltotamt, lblbillpaidamt})
        label->clear();
}

// Runs from the Search button and also whenever the number box loses focus with text in it. The
// number found replaces what was typed; if it comes back blank, the name, age and totals are
// cleared, otherwise the focus goes on to Show.
void frmaddbillopd::cmdsearch_Click()
{
    runHandler(this, QStringLiteral("frmaddbillopd cmdsearch_Click"), [this] {
        if (cmbpatcard->currentIndex() == 1) {
            const clsZqPatient patient = searchOpdCardPatient(txtipdno->text());
            txtipdno->setText(patient.cardno);
            if (!txtipdno->text().trimmed().isEmpty()) {
                lblName->setText(QStringLiteral("Name : ") + patient.patname.trimmed().toUpper());
                lblAge->setText(QStringLiteral("Age/Sex : ") + patient.Patage.trimmed().toUpper() + u'/' +
                                patient.Patsex.trimmed().toUpper());
            }
        } else {
            const clsZqPatient patient = findPatient(txtipdno->text());
            txtipdno->setText(patient.pcode);
            if (!txtipdno->text().trimmed().isEmpty()) {
                lblName->setText(QStringLiteral("Name : ") + patient.patname.trimmed().toUpper());
                lblAge->setText(QStringLiteral("Age/Sex : ") + patient.Patage.trimmed().toUpper() + u'/' +
                                patient.Patsex.trimmed().toUpper());
            }
        }
        if (txtipdno->text().trimmed().isEmpty())
            clearPatient();
        else
            setFocusIfVisible(cmdshow);
    });
}

void frmaddbillopd::cmdshow_Click()
{
    runHandler(this, QStringLiteral("frmaddbillopd cmdshow_Click"), [this] {
        isNewReceipt = true;
        setupBillGrid();
        const QList<OpdBillBalance> bills =
            opdBillsWithBalance(txtipdno->text(), cmbpatcard->currentIndex() == 1, fromDate(), toDate());
        filling_ = true;
        for (const OpdBillBalance& bill : bills) {
            // The box may hold a card number, so the patient code for the save is taken from the
            // bills themselves.
            patientCode = bill.pcode;
            const int row = dataRows();
            setCell(row, split_col::Patno, bill.patno);
            setCell(row, split_col::BillNo, bill.billno);
            setCell(row, split_col::Date, bill.bdate.toString(QStringLiteral("dd/MMM/yyyy")));
            setCell(row, split_col::PanelCode, bill.panel);
            setCell(row, split_col::PanelName, getPanelName(panelList, bill.panel));
            setAmountCell(row, split_col::BillAmount, bill.amt);
            setAmountCell(row, split_col::Balance, bill.balance);
            setCell(row, split_col::Mark, QString());
            // The check state makes the box visible, but the item is not user-checkable, so Qt
            // does not toggle it by itself. The change comes from isCheckBox alone, and one click
            // cannot toggle twice.
            fg1->item(row, split_col::Mark)->setCheckState(Qt::Unchecked);
            setCell(row, split_col::Paid, QString());
            setCell(row, split_col::User, bill.username);
            // Adding a row turns the one just filled into a data row and provides the new end row;
            // until then dataRows() does not count it.
            fg1->setRowCount(fg1->rowCount() + 1);
        }
        const int blank = dataRows();
        for (int c = 0; c < split_col::Count; ++c) {
            setCell(blank, c, QString());
            fg1->item(blank, c)->setBackground(kBlankRowColour);
        }
        filling_ = false;
        showTotals(true);
        // Locks the search and the date choice while bills are being marked, so that the grid
        // keeps matching the patient shown, and opens Save and Save & Print.
        enableBillActions(false);
    });
}

// Toggles the mark, despite its name. Marking proposes the full balance as the paid amount and
// opens the cell for typing: a bill of 500 with 200 still owed gets 200. Unmarking empties and
// locks the cell, so a typed amount is lost. The row needs its Mark and Paid cells, and only
// cmdshow_Click creates Mark cells; for a loaded receipt the grid's panel is disabled, which keeps
// clicks and keys away.
void frmaddbillopd::isCheckBox(int row)
{
    if (row < 0 || row >= dataRows())
        return;
    filling_ = true;
    QTableWidgetItem* mark = fg1->item(row, split_col::Mark);
    QTableWidgetItem* paid = fg1->item(row, split_col::Paid);
    if (mark->checkState() == Qt::Checked) {
        mark->setCheckState(Qt::Unchecked);
        paid->setText(QString());
        paid->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    } else {
        mark->setCheckState(Qt::Checked);
        paid->setText(cell(row, split_col::Balance));
        paid->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
    filling_ = false;
    showTotals(true);
}

// Only rows in the other state are toggled, so Ctrl+A keeps an amount already typed on a marked
// bill instead of putting the full balance back.
void frmaddbillopd::markAll(bool on)
{
    for (int row = 0; row < dataRows(); ++row)
        if (isMarked(row) != on)
            isCheckBox(row);
}

// A negative or non-numeric amount (the money rule's) is refused as typed; an amount above the
// bill's balance is refused and the balance put back.
void frmaddbillopd::checkPaidAgainstBalance(int row)
{
    filling_ = true;
    const TypedAmount paid = readPaidBox(cell(row, split_col::Paid));
    const Amount balance = amountIn(row, split_col::Balance);
    if (!paid.refusal.isEmpty()) {
        // Told, and left as typed to be put right; the save refuses it too.
        msgBox(paid.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
    } else if (paid.value > balance) {
        // With a balance of 300, typing 350 is told and becomes 300 again, while exactly 300 is
        // accepted. An accepted amount is rewritten in the common amount format, and a blank cell
        // stays blank.
        msgBox(QStringLiteral("Paid Amount greater then Balance Amount"));
        setCell(row, split_col::Paid, balance.text());
    } else if (!paid.blank) {
        setCell(row, split_col::Paid, paid.value.text());
    }
    filling_ = false;
    showTotals(true);
}

// The bill total covers all listed rows, marked or not; only the paid total depends on marksOnly.
// With bills of 1000 and 500, and 400 paid on the first, the labels show 1500 and 400. A loaded
// receipt has no marks, so it is summed with marksOnly false.
void frmaddbillopd::showTotals(bool marksOnly)
{
    // In paise: the bills' amounts as they hold them, the paid cells as typed.
    Amount bills;
    Amount paid;
    for (int row = 0; row < dataRows(); ++row) {
        bills += amountIn(row, split_col::BillAmount);
        if (!marksOnly || isMarked(row))
            paid += readPaidBox(cell(row, split_col::Paid)).value;
    }
    lbltotamt->setText(QStringLiteral("Total Bill Amount    :") + bills.text());
    lblbillpaidamt->setText(QStringLiteral("Total Paid Amount  :") + paid.text());
    totalPaid = paid;
}

void frmaddbillopd::ttyp_Validate()
{
    runHandler(this, QStringLiteral("frmaddbillopd ttyp_Validate"), [this] {
        CodeLookup lookup;
        lookup.code = ttyp->text().toUpper();
        lookup.keyField = QStringLiteral("CODE");
        lookup.table = QStringLiteral("PAYTYPE");
        lookup.listQuery = SqlFragment(QStringLiteral("select * from PAYTYPE"));
        lookup.orderField = QStringLiteral("CODE");
        lookup.callingForm = this;
        ttyp->setText(validateCode(lookup));
        // Cash empties the cheque fields because saveSplit passes them on whatever the mode;
        // otherwise a cheque number typed earlier would go out with a cash payment. Any other mode
        // opens the frame with captions to suit.
        if (ttyp->text().trimmed().toUpper() == u"C") {
            tchqdt->setDate(serverDate().date());
            tchqno->clear();
            tbank->clear();
            Frmchq->hide();
        } else {
            Frmchq->show();
            setfrmchdetails(ttyp->text());
        }
    });
}

// Switches between entering a new receipt (on) and viewing a saved one (off). Print and Cancel
// Receipt take the opposite state, since they act on a loaded receipt. cmdsave and cmdpreview are
// also set by enableBillActions, so the later call decides.
void frmaddbillopd::enableEntry(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtipdno, cmdsearch, cmbpatcard, cmdList, Picture3, frmrange,
                                                      Frame4, cmdshow, cmbPAytype, cmdsave, ttyp})
        w->setEnabled(on);
    cmdpreview->setEnabled(!on);
    cmdcancelreceipr->setEnabled(!on);
}

// True opens the search and date part and closes the two save buttons; false, used once bills are
// listed, does the reverse.
void frmaddbillopd::enableBillActions(bool on)
{
    Picture2->setEnabled(on);
    Frame1->setEnabled(on);
    cmdpreview->setEnabled(!on);
    cmdsave->setEnabled(!on);
}

void frmaddbillopd::clearForNewReceipt()
{
    setupBillGrid();
    txtipdno->clear();
    clearPatient();
    cmdpreview->setText(QStringLiteral("Save & Print"));
    isNewReceipt = true;
    enableEntry(true);
}

void frmaddbillopd::cmdCancel_Click()
{
    txtipdno->clear();
    clearPatient();
    setupBillGrid();
    enableBillActions(true);
    // Called last, so it settles the buttons both calls touch: cmdsave ends up enabled and
    // cmdpreview disabled.
    enableEntry(true);
}

// The save of the marked rows. True when the split receipt was written (or there was nothing to
// write); a failure is told and leaves the form as it was.
bool frmaddbillopd::saveSplit()
{
    SplitPayment payment;
    payment.patientCode = patientCode;
    payment.ptype = splitPaymentKindCode(cmbPAytype->currentText());
    payment.paymode = ttyp->text();
    payment.chqno = tchqno->text();
    payment.chqdt = localDateTime(tchqdt->date(), QTime(0, 0));
    payment.bankname = tbank->text();
    payment.narration = narration;
    for (int row = 0; row < dataRows(); ++row) {
        if (!isMarked(row))
            continue;
        const TypedAmount paid = readPaidBox(cell(row, split_col::Paid));
        // The amounts are read again here because a refused one was left in its cell as typed.
        // Returning before saveSplitReceipt is called means that one bad row stops the whole
        // receipt with nothing written.
        if (!paid.refusal.isEmpty()) {
            msgBox(paid.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        payment.bills.append({cell(row, split_col::Patno), paid.value});
    }
    // Turns true only after saveSplitReceipt has returned, so any error leaves it false and the
    // entered rows stay in the grid for another try.
    bool saved = false;
    runHandler(this, QStringLiteral("frmaddbillopd cmdsave_Click"), [&] {
        try {
            // undecided is a member so that it outlives this call: if the answer to one save is
            // lost, the next save can first ask what became of it.
            const SplitSaveResult result = saveSplitReceipt(payment, &undecided);
            splitCode = result.splitCode;
            // No header is written when the paid total is 0, for example when the marked bills
            // have 0 typed, so the message is left out although the call succeeded.
            if (result.headerWritten)
                msgBox(QStringLiteral("Data Saved"));
            saved = true;
        } catch (const Error& e) {
            // Refusals, a missing new receipt number and a full disk go on with their own wording;
            // other errors get the "Error in Saving Receipt" text with number and source kept.
            if (isRefusal(e) || e.description().startsWith(QStringLiteral("SORRY NO NEW RECEIPT NO.")) ||
                !diskFullLine(e).isEmpty())
                throw;
            throw Error(e.number(), QStringLiteral("Error in Saving Receipt ") + QString::number(e.number()) +
                                        u' ' + e.description(),
                        e.source());
        }
    });
    if (saved) {
        // Empties the form for the next patient but leaves splitCode alone, because
        // cmdpreview_Click prints by it right after this returns.
        cmdCancel_Click();
        isNewReceipt = true;
    }
    return saved;
}

void frmaddbillopd::cmdsave_Click() { saveSplit(); }

void frmaddbillopd::closeEvent(QCloseEvent* event)
{
    // The undecided save is a member of this window, so it is dealt with before the base class
    // handles the close.
    runHandler(this, QStringLiteral("frmaddbillopd close"), [this] { undecided.closeAndTell({}); });
    QWidget::closeEvent(event);
}

void frmaddbillopd::cmdList_Click()
{
    runHandler(this, QStringLiteral("frmaddbillopd cmdList_Click"), [this] {
        CodeLookup lookup;
        lookup.code = kNoSuchPanel;
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("zq_patient_payment");
        lookup.listQuery = splitReceiptListQuery(fromDate(), toDate());
        lookup.orderField = QStringLiteral("Code");
        lookup.orderChoices = QStringLiteral("Code`Pcode");
        lookup.listCaption = QStringLiteral("Search form");
        lookup.callingForm = this;
        const QString code = validateCode(lookup);
        loadSplitReceipt(code);
        // Set only after the receipt has loaded; if loading raises an error, splitCode does not
        // move to a receipt that is not on screen.
        splitCode = code;
    });
}

// A blank code runs no query and leaves an empty grid, yet still switches to viewing mode. Print
// then finds no receipt for that code, and cmdpreview_Click returns the form to new entry.
void frmaddbillopd::loadSplitReceipt(const QString& code)
{
    const QList<SplitReceiptLine> lines = code.trimmed().isEmpty() ? QList<SplitReceiptLine>() : splitReceiptLines(code);
    setupBillGrid();
    filling_ = true;
    if (!lines.isEmpty())
        fg1->horizontalHeaderItem(split_col::Balance)->setText(QStringLiteral("Receipt No"));
    // Patient, labels and narration are set anew for each line, so the values of the last receipt
    // remain.
    for (const SplitReceiptLine& line : lines) {
        txtipdno->setText(cmbpatcard->currentIndex() == 1 ? line.cardno : line.pcode);
        patientCode = line.pcode;
        lblName->setText(QStringLiteral("Name : ") + line.name);
        lblAge->setText(QStringLiteral("Age/Sex : ") + QString::number(line.age) + QStringLiteral(" Year /") + line.sex);
        const int row = dataRows();
        setCell(row, split_col::Patno, line.patno);
        setCell(row, split_col::BillNo, line.billno);
        setCell(row, split_col::Date, line.bdate.toString(QStringLiteral("dd/MMM/yyyy")));
        setAmountCell(row, split_col::BillAmount, line.billAmount);
        setCell(row, split_col::Paid, line.amt.text());
        setCell(row, split_col::PanelName, getPanelName(panelList, line.panel));
        setCell(row, split_col::User, line.username);
        // The receipt number takes the place of the balance, and cmdokcancelrecript_Click reads it
        // back from this column to know what to cancel. Moving it to another column means changing
        // both places.
        setCell(row, split_col::Balance, line.rectno);
        fg1->setRowCount(fg1->rowCount() + 1);
        narration = line.narration;
    }
    fg1->setColumnHidden(split_col::Mark, true);
    fg1->setColumnHidden(split_col::PanelCode, true);
    filling_ = false;
    showTotals(false);
    isNewReceipt = false;
    cmdpreview->setText(QStringLiteral("Print"));
    enableEntry(false);
}

void frmaddbillopd::cmdpreview_Click()
{
    // One button serves both modes: a new receipt is saved first and printed only if that
    // succeeded, while a loaded one is printed at once. saveSplit sets splitCode, so the save has
    // to come before the print.
    if (isNewReceipt && !saveSplit())
        return;
    runHandler(this, QStringLiteral("frmaddbillopd cmdpreview_Click"), [this] {
        // False means that the code has no receipt to print, and the form goes back to an empty
        // new receipt.
        if (!printSplitReceipt(splitCode, optbill->isChecked(), true))
            clearForNewReceipt();
    });
}

void frmaddbillopd::cmdcancelreceipr_Click()
{
    // Answering No also drops the loaded receipt and returns to new entry, as the Back button of
    // the reason frame does.
    if (!askYesNo(QStringLiteral("Are You sure You want to cancel the Receipt"), {}, 2)) {
        clearForNewReceipt();
        return;
    }
    Treason->clear();
    frmvancelreason->show();
    frmvancelreason->raise();
    Treason->setFocus();
}

void frmaddbillopd::cmdokcancelrecript_Click()
{
    frmvancelreason->hide();
    QStringList receipts;
    // The receipt numbers are collected before clearForNewReceipt empties the grid that holds
    // them. The blank end row is outside dataRows(), so no empty number is passed on.
    for (int row = 0; row < dataRows(); ++row)
        receipts << cell(row, split_col::Balance);
    runHandler(this, QStringLiteral("frmaddbillopd cmdokcancelrecript_Click"),
               [&] { cancelSplitReceipt(receipts, Treason->text()); });
    clearForNewReceipt();
}

void frmaddbillopd::cmdbackcancelrecript_Click()
{
    frmvancelreason->hide();
    clearForNewReceipt();
}

bool frmaddbillopd::eventFilter(QObject* watched, QEvent* event)
{
    // The visibility test keeps a focus loss while the window is hidden from starting a search or
    // a code lookup.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        if (watched == txtipdno && !txtipdno->text().trimmed().isEmpty())
            cmdsearch_Click();
        else if (watched == ttyp)
            ttyp_Validate();
    }
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The form's own keys come first: the grid would take Ctrl+A as "select all".
        if ((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_A || key->key() == Qt::Key_X)) {
            // Passed straight to the form's handler and reported as handled, so the grid never
            // sees the key.
            keyPressEvent(key);
            return true;
        }
        const int row = fg1->currentRow();
        const bool toggleKey =
            key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Space and Enter toggle the mark outside the Paid column and are swallowed even on the
        // blank row. In the Paid column they go on to the grid, which needs them for editing.
        if (fg1->currentColumn() != split_col::Paid && toggleKey && key->modifiers() == Qt::NoModifier) {
            if (!cell(row, split_col::Patno).trimmed().isEmpty())
                isCheckBox(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmaddbillopd::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_A || event->key() == Qt::Key_X)) {
        // Marking is limited to a new receipt with an enabled grid, since the rows of a loaded one
        // have no Mark cell for isCheckBox to work on. The key is consumed either way.
        if (isNewReceipt && Picture3->isEnabled())
            markAll(event->key() == Qt::Key_A);
        return;
    }
    if (event->key() == Qt::Key_F7) {
        // The narration is asked for only when a patient number is entered; the text returned
        // stays in the member and goes out with the next save.
        if (!txtipdno->text().trimmed().isEmpty())
            narration = askNarration(QStringLiteral("Consolidate Report"), narration, false);
        return;
    }
    QWidget::keyPressEvent(event);
}

// A window larger than its design size gives the panels its width and the grid its height.
void frmaddbillopd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both sides must exceed the design size; a window that is only wider or only taller keeps its
    // layout.
    if (height() <= twips(kSplitDesignHeight) || width() <= twips(kSplitDesignWidth))
        return;
    // These panels are locals of the constructor and are found by object name, so the strings must
    // match those given there; a mismatch would yield a null pointer that is used at once.
    auto* PictureMain = findChild<QFrame*>(QStringLiteral("PictureMain"));
    auto* Picture4 = findChild<QFrame*>(QStringLiteral("Picture4"));
    auto* Frame2 = findChild<QFrame*>(QStringLiteral("Frame2"));
    const int w = width() - PictureMain->x() - twips(400);
    for (QFrame* f : {PictureMain, findChild<QFrame*>(QStringLiteral("Picture1")), Picture2, Picture3, Picture4})
        f->resize(w, f->height());
    // The bottom panel is placed first because the grid panel's height is what remains between its
    // own top and the top of Picture4. The grid then follows its panel, so this order has to stay.
    Picture4->move(Picture4->x(), height() - twips(500) - Picture4->height());
    Picture3->resize(w, Picture4->y() - twips(100) - Picture3->y());
    fg1->resize(Picture3->width() - twips(250), Picture3->height() - twips(250));
    Frame2->move(Picture4->width() - Frame2->width() - twips(500), Frame2->y());
}

void registerSplitReceiptForms()
{
    // The factory only constructs the form; load is registered separately, so the combo boxes and
    // panel names are filled in a step of their own.
    registerForm(QStringLiteral("frmaddbillopd"), {[](const QVariantMap&) -> QWidget* {
                                                       auto* form = new frmaddbillopd;
                                                       return form;
                                                   },
                                                   {},
                                                   loadOf(&frmaddbillopd::load)});
}

} // namespace vitalora
