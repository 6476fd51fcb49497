/*
 * Runs the payment window on top of the rules and the save in new_payment.h: it fills the boxes,
 * checks them as the clerk leaves them, and turns them into one PaymentEntry. An opener sets the
 * public members, then load() runs, followed by oldentry() for a stored receipt or
 * fixRegistration() for a given registration. The event filter sends each watched box that loses
 * the focus to its check, and the save buttons gather the boxes and call the save. entry_ carries
 * the receipt series state from load() through the save to the close, and quit tells closeEvent
 * whether a reserved number has to go back.
 */
#include "ipd/money/new_payment_form.h"

#include "billing/bill_checks.h"
#include "billing/payment_kinds.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "opd/opd_range_print.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace vitalora {

namespace {

// Turns a length in twips into pixels at 15 to the pixel and drops the fraction: 9300 gives 620
// and 7400 gives 493.
constexpr int newPayTwips(double value) { return int(value / 15); }

// Which button started the save: the last two also print, and PreviewButton alone asks
// printReceiptByNo for the preview.
enum SaveButton { OkButton, PrintButton, PreviewButton };

QLabel* newPayLabel(QWidget* parent, const QString& text, int x, int y, int w = 110)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 22);
    return l;
}

}  // namespace

// Builds the widgets and their connections without reading the stored data of an entry; that waits
// for load(), because the opener sets its members after construction. The parent passed to each
// widget owns it, so the raw pointers need no deletion here.
frmNewpay::frmNewpay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmNewpay"));
    setWindowTitle(QStringLiteral("New Payment"));
    setFixedSize(newPayTwips(9300), newPayTwips(7400));

    named(newPayLabel(this, QStringLiteral("Regd. No"), 16, 16), "Label1_3");
    tpatno = edit(this, "tpatno", 130, 16, 140);
    patname = place(new QLabel(this), "patname", 280, 16, 320);
    balrep = place(new QLabel(this), "balrep", 300, 48, 300, 110);
    // registrationSummaryText aligns its columns by padding with spaces, which lines up only in a
    // fixed-width font.
    balrep->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    balrep->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    newPayLabel(this, QStringLiteral("Payment Type"), 16, 48);
    cmbPAytype = place(new QComboBox(this), "cmbPAytype", 130, 48, 160);
    // The position in this list is the kind: setCombo() selects by index and gather() turns the
    // index back into a code, so the order has to match paymentKindOfIndex() and
    // paymentKindIndex().
    cmbPAytype->addItems(paymentKindCaptions());
    newPayLabel(this, QStringLiteral("Receipt No"), 16, 80);
    trcpt = edit(this, "trcpt", 130, 80, 140);
    Label3 = place(new QLabel(QStringLiteral("Receipt No. will be automatically generated once you save the entry."),
                              this),
                   "Label3", 16, 104, 280, 34);
    Label3->setWordWrap(true);
    Label3->hide();
    newPayLabel(this, QStringLiteral("Payment Date"), 16, 140);
    tpaydt = place(new QDateTimeEdit(this), "tpaydt", 130, 140, 160);
    tpaydt->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
    tpaydt->setCalendarPopup(true);
    newPayLabel(this, QStringLiteral("Payment Mode"), 16, 172);
    ttyp = edit(this, "ttyp", 130, 172, 40);
    ttyp->setText(QStringLiteral("C"));

    Frmchq = place(new QGroupBox(QStringLiteral("Cheque Details"), this), "Frmchq", 16, 204, 580, 60);
    named(newPayLabel(Frmchq, QStringLiteral("Date"), 8, 24, 40), "Label11");
    tchqdt = place(new QDateEdit(Frmchq), "tchqdt", 50, 24, 110);
    tchqdt->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Label10 = named(newPayLabel(Frmchq, QStringLiteral("Cheque No."), 170, 24, 80), "Label10");
    tchqno = edit(Frmchq, "tchqno", 250, 24, 120);
    named(newPayLabel(Frmchq, QStringLiteral("Bank"), 380, 24, 40), "Label12");
    tbank = edit(Frmchq, "tbank", 420, 24, 150);
    Frmchq->hide();

    newPayLabel(this, QStringLiteral("Amount"), 16, 276);
    tamt = edit(this, "tamt", 130, 276, 140);
    tamt->setAlignment(Qt::AlignRight);
    takeMoneyOnly(tamt);
    newPayLabel(this, QStringLiteral("Narration"), 16, 308);
    Tnarr = edit(this, "Tnarr", 130, 308, 460);
    lblreadonly = place(new QLabel(this), "lblreadonly", 16, 350, 560);
    lblreadonly->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    lblreadonly->hide();

    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(40, 400, 110, 30);
    Command3 = button(QStringLiteral("Save && &Print"), "Command3", this);
    Command3->setGeometry(170, 400, 110, 30);
    Command4 = button(QStringLiteral("Save &&  Pre&view"), "Command4", this);
    Command4->setGeometry(300, 400, 110, 30);
    Command2 = button(QStringLiteral("&Back"), "Command2", this);
    Command2->setGeometry(430, 400, 110, 30);

    connect(Command1, &QPushButton::clicked, this, [this] { saveAndFinish(OkButton); });
    connect(Command3, &QPushButton::clicked, this, [this] { saveAndFinish(PrintButton); });
    connect(Command4, &QPushButton::clicked, this, [this] { saveAndFinish(PreviewButton); });
    connect(Command2, &QPushButton::clicked, this, [this] { abandon(); });
    // These are the boxes that eventFilter() checks when they are left. A further box needs both
    // an entry here and a branch there.
    for (QWidget* w : std::initializer_list<QWidget*>{tpatno, ttyp, trcpt, tpaydt, tamt})
        w->installEventFilter(this);
    installFormKeys(this);
    // Escape takes the same way out as the Back button, so a reserved receipt number is handled
    // alike.
    closeOnEscape(this, [this] { abandon(); });
}

// Prepares the window from the opener's members, so these must be set before. It has to run before
// oldentry() and fixRegistration(), which overwrite boxes and enabled states set here.
void frmNewpay::load()
{
    cmbPAytype->setCurrentIndex(0);
    settings_ = loadPaymentFormSettings();
    if (!settings_.showRectNo) {
        trcpt->setEnabled(false);
        Label3->show();
    }
    if (typex.trimmed().toUpper() != u"C")
        Frmchq->show();
    quit = true;
    const QDateTime now = serverDate();
    // The seconds are dropped because the box shows only hours and minutes: 14:05:37 becomes
    // 14:05:00. opendate is read back from the box below, so both start out equal.
    tpaydt->setDateTime(localDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    // The boxes open as the save's act takes their values.
    const bool manager = moneyActFree(newentry ? MoneyAct::NewPayment : MoneyAct::ChangeStoredPayment);
    // A fresh entry clears the series state and any undecided save of an earlier use before the
    // flags are copied in.
    entry_ = PaymentEntry();
    entry_.newentry = newentry;
    entry_.linkTarget = settings_.linkTarget;
    if (newentry) {
        tchqdt->setDate(now.date());
        if (PTYPE.trimmed().isEmpty())
            PTYPE = QStringLiteral("PA");
        if (settings_.showRectNo) {
            // The number leaves the series now, before anything is saved. From here on the entry
            // must either be saved or pass through closeEvent(), which tries to give the number
            // back.
            reserveReceiptNumber(entry_);
            trcpt->setText(entry_.newrectno);
        } else {
            entry_.drawAtSave = true;
        }
    }
    // The reserved number still shows in the disabled box, and gather() reads it from there.
    if (!manager && !settings_.allowRectChange)
        trcpt->setEnabled(false);
    // An opener may name the registration without the patient; the patient code then comes from
    // the bill, so that the name can be shown below.
    if (newentry && !patno.trimmed().isEmpty() && pcode.trimmed().isEmpty())
        pcode = lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"), QStringLiteral("pcode"))
                    .trimmed();
    // The amount of a stored receipt starts locked for a user who is not a manager. oldentry()
    // opens it when a rights row exists that does not lock it; without a row it stays locked.
    if (!newentry && !manager)
        tamt->setEnabled(false);
    patname->setText(pcode.trimmed().isEmpty() ? QString() : lookupByCode(pcode.trimmed(), QStringLiteral("patient")));
    billKinds_ = billKindsOfList(typ);
    settlement_ = isSettlementList(typ);
    if (settlement_) {
        // Settlement overrides the kind the opener passed, and setCombo() below then shows it.
        // Only a manager can move the list away from it, and the settlement flag in the entry
        // still makes the save write FS.
        PTYPE = QStringLiteral("FS");
        cmbPAytype->setEnabled(manager);
    }
    // The starting point of the date window: tpaydt_LostFocus() measures from it and returns to it
    // on a refusal. oldentry() replaces it with the stored date.
    opendate = tpaydt->dateTime();
    if (newentry)
        orgdate = opendate;
    if (!PTYPE.trimmed().isEmpty())
        setCombo(PTYPE);
    // Set last, so that focus changes while the boxes are being filled start no checks.
    loaded_ = true;
}

void frmNewpay::setCombo(const QString& kind)
{
    cmbPAytype->setCurrentIndex(paymentKindIndex(kind));
}

// Fits the frame's title and number label to the payment mode. A mode without captions of its own
// leaves the previous ones standing.
void frmNewpay::setfrmchdetails(const QString& mode)
{
    const PaymentDetailsCaptions captions = paymentDetailsCaptions(mode);
    if (captions.frameTitle.isEmpty())
        return;
    Frmchq->setTitle(captions.frameTitle);
    Label10->setText(captions.numberLabel);
}

// Shows the stored receipt whose number the opener passed in billno, over what load() prepared.
// When no payment is found the boxes stay as load() left them.
void frmNewpay::oldentry()
{
    newentry = false;
    entry_.newentry = false;
    const std::optional<StoredPayment> p = loadStoredPayment(billno);
    if (!p)
        return;
    tpaydt->setDateTime(p->date);
    orgdate = p->date;
    ttyp->setText(p->paymode);
    if (p->paymode != u"C") {
        Frmchq->show();
        setfrmchdetails(p->paymode);
    } else {
        Frmchq->hide();
    }
    tchqno->setText(p->chqno);
    Tnarr->setText(p->narration);
    tchqdt->setDate(p->chqdt.date());
    tbank->setText(p->bankname);
    tamt->setText(plainAmountText(p->amt));
    pcode = p->pcode;
    patname->setText(lookupByCode(pcode, QStringLiteral("patient")));
    patno = p->patno;
    tpatno->setText(patno);
    PTYPE = p->ptype;
    setCombo(PTYPE);
    tpatno->setEnabled(false);
    trcpt->setText(billno.trimmed());
    trcpt->setEnabled(false);
    // A manager skips the rights row. For others the row decides on date and amount; without one
    // the amount stays locked from load(), while the date stays open within the window that
    // tpaydt_LostFocus() checks.
    if (!moneyActFree(MoneyAct::ChangeStoredPayment)) {
        const ModificationRights rights = modificationRights(app().currentUser, p->billKind, p->date, serverDate());
        if (rights.hasRow) {
            tpaydt->setEnabled(!rights.dateLocked);
            tamt->setEnabled(!rights.amountLocked);
        }
    }
    // The date window now counts from the stored date: with dateWindowDays 2, a move of three days
    // from it is refused, however old the receipt is.
    opendate = tpaydt->dateTime();
    // Comes after setCombo(), because for an O or G bill it replaces the stored kind's selection
    // with PA and locks the list.
    showRegistration(patno);
    // Comes last so that it overrides the boxes opened above. The Back button is left enabled as
    // the way out.
    if (p->cancelled) {
        // A cancelled receipt is shown, never changed.
        for (QLineEdit* box : findChildren<QLineEdit*>())
            box->setReadOnly(true);
        for (QWidget* w : std::initializer_list<QWidget*>{tpaydt, tchqdt, cmbPAytype, Command1, Command3, Command4})
            w->setEnabled(false);
        lblreadonly->setText(QStringLiteral("This receipt is cancelled and cannot be changed"));
        lblreadonly->show();
    }
}

// The disabled box is skipped by eventFilter(), so checkRegistration() does not run for it; the
// summary is therefore shown from here.
void frmNewpay::fixRegistration(const QString& registration)
{
    tpatno->setText(registration.trimmed());
    tpatno->setEnabled(false);
    showRegistration(registration);
}

// Shows the balance as of the server's time and fixes the kind to PA for bills of kind O and G.
// For other bills the kind list is left as it is.
void frmNewpay::showRegistration(const QString& registration)
{
    const RegistrationSummary s = summariseRegistration(registration.trimmed(), serverDate());
    balrep->setText(registrationSummaryText(s));
    const QString kind = lookupField(QStringLiteral("patno"), registration.trimmed(), QStringLiteral("bills"),
                                     QStringLiteral("typ"))
                             .trimmed()
                             .toUpper();
    if (kind == u"O" || kind == u"G") {
        setCombo(QStringLiteral("PA"));
        cmbPAytype->setEnabled(false);
    }
}

// Lets the clerk pick a discharged bill and returns its number. The same kind condition goes into
// the list and into the check of the typed code, so both admit the same bills; anyKind drops it
// from both.
QString frmNewpay::chooseDischargedBill(const QString& typed, bool anyKind)
{
    const QString kindCondition = anyKind ? QString() : QStringLiteral(" and typ='I'");
    CodeLookup lookup;
    lookup.code = typed;
    lookup.keyField = QStringLiteral("billno");
    lookup.table = QStringLiteral("bills");
    lookup.listQuery = SqlFragment(QStringLiteral("select billno,patno,name,admission,disdate,pcode,totalamt,amt,consa,"
                                                  "dptcons from bills,patient where discharge='Y'") +
                                   kindCondition + QStringLiteral(" and patient.code=bills.pcode"));
    lookup.orderField = QStringLiteral("billno");
    lookup.orderChoices = QStringLiteral("billno`patno`pcode`bdate");
    lookup.condition = SqlFragment(QStringLiteral("discharge='Y'") + kindCondition);
    lookup.callingForm = this;
    return validateCode(lookup).trimmed();
}

// Checks the registration, or in settlement mode the bill number, and fills name and summary. The
// returns inside the handler leave only the lambda, so the focus decision at the end still runs
// after them.
bool frmNewpay::checkRegistration()
{
    bool keep = false;
    runHandler(this, QStringLiteral("frmNewpay tpatno"), [&] {
        if (settlement_) {
            // A discharged IPD bill by its number; an empty box lists every discharged bill.
            QString bill = chooseDischargedBill(tpatno->text().trimmed(), false);
            // The second try runs whenever the first gave no bill, also after a typed number, and
            // it is not limited to kind I.
            if (bill.isEmpty())
                bill = chooseDischargedBill(QStringLiteral("a"), true);
            tpatno->setText(bill);
            // From here the box holds the bill number while patno holds the registration behind
            // it. gather() relies on this split in settlement mode.
            const std::optional<SettledBill> found = dischargedBillByNumber(bill);
            patno = found ? found->patno : QString();
            if (found)
                pcode = found->pcode;
            patname->setText(!found || found->pcode.isEmpty() ? QString()
                                                              : lookupByCode(found->pcode, QStringLiteral("patient")));
            if (!found) {
                balrep->clear();
                // Without a bill the cap of the previous one must not remain in force for the next
                // amount.
                balamt = Amount();
                msgBox(QStringLiteral("Please enter the Registration No."));
                keep = true;
                return;
            }
            const RegistrationSummary s = summariseRegistration(patno, zeroDate());
            // The value column is 14 wide here, so a line has 15 + 14 = 29 characters instead of
            // the usual 26.
            balrep->setText(registrationSummaryText(s, 14));
            balamt = s.balance;
            // Proposes the whole balance as the amount. A part payment is typed over it
            // afterwards, since leaving the registration box again writes the balance back.
            tamt->setText(plainAmountText(balamt));
            return;
        }
        CodeLookup lookup;
        lookup.code = tpatno->text().trimmed();
        lookup.keyField = QStringLiteral("patno");
        lookup.table = QStringLiteral("Bills");
        lookup.listQuery = SqlFragment(QStringLiteral("select patno,BDATE,pcode,patient.name as pname,totalamt,amt,"
                                                      "consa,dptcons from bills,patient where patient.code=bills.pcode "
                                                      "and typ in ")) +
                           sqlInList(billKinds_, false, false, QString(), true);
        lookup.orderField = QStringLiteral("patno");
        lookup.orderChoices = QStringLiteral("patno`Patient.name");
        // The same kinds limit the list and the typed code, so a registration of another kind
        // cannot be typed past the list.
        lookup.condition = SqlFragment(QStringLiteral(" typ in ")) + sqlInList(billKinds_, false, false, QString(), true);
        lookup.listCaption = QStringLiteral("Please Choose IPD Bill no. ");
        lookup.callingForm = this;
        const QString registration = validateCode(lookup).trimmed();
        tpatno->setText(registration);
        patno = registration;
        const QString code = lookupField(QStringLiteral("patno"), registration, QStringLiteral("bills"),
                                         QStringLiteral("pcode"))
                                 .trimmed();
        patname->setText(code.isEmpty() ? QString() : lookupByCode(code, QStringLiteral("patient")));
        if (registration.isEmpty()) {
            balrep->clear();
            msgBox(QStringLiteral("Please enter the Registration No."));
            keep = true;
            return;
        }
        showRegistration(registration);
        // Tested after the summary is shown, so the clerk sees the figures of a finalized bill
        // even though the box keeps the focus.
        if (!isBillNotFinalized(registration)) {
            msgBox(QStringLiteral("The bill for this Patient is finalized"));
            keep = true;
        }
    });
    // Taking the focus back makes the newly focused box lose it, which would start that box's own
    // check; checking_ in eventFilter() prevents this.
    if (keep)
        tpatno->setFocus();
    return !keep;
}

void frmNewpay::ttyp_Validate()
{
    runHandler(this, QStringLiteral("frmNewpay ttyp"), [this] {
        CodeLookup lookup;
        lookup.code = ttyp->text().trimmed().toUpper();
        lookup.keyField = QStringLiteral("CODE");
        lookup.table = QStringLiteral("PAYTYPE");
        lookup.listQuery = SqlFragment(QStringLiteral("select * from PAYTYPE"));
        lookup.orderField = QStringLiteral("CODE");
        lookup.callingForm = this;
        ttyp->setText(validateCode(lookup).trimmed().toUpper());
        // gather() reads the cheque boxes even while the frame is hidden, so cash has to empty
        // them; otherwise a cheque number typed earlier would go along with a cash payment.
        if (ttyp->text() == u"C") {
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

// Checks a typed receipt number and returns false when it is already used. An empty box passes
// without a check.
bool frmNewpay::trcpt_Validate()
{
    bool keep = false;
    runHandler(this, QStringLiteral("frmNewpay trcpt"), [&] {
        QString typed = trcpt->text().trimmed();
        if (typed.isEmpty())
            return;
        const SqlFragment payments = SqlFragment(QStringLiteral("ptype in ")) +
                                     sqlInList(QStringList{"PA", "FI", "AD", "FS", "BD", "PV"}, false, false, {}, true);
        // A number counts as issued when a PAYMENT row of one of these six kinds has it; rows of
        // other kinds do not block it.
        if (!noRecordFound(QStringLiteral("S"), typed, QStringLiteral("RECTNO"), QStringLiteral("PAYMENT"), payments)) {
            msgBox(QStringLiteral("This receipt no already issued"));
            keep = true;
            return;
        }
        // Asks only when a number was reserved and the typed one sorts after it, compared as
        // upper-case text. Yes leaves the typed number in the box, No puts the reserved one back.
        if (!entry_.newrectno.isEmpty() && typed.toUpper() > entry_.newrectno.toUpper() &&
            !askYesNo(QStringLiteral("You have entered the forward receipt number out of series, Do you want me to "
                                     "change the series from this number"),
                      QStringLiteral("Confirm changing receipt number"), 2))
            trcpt->setText(entry_.newrectno);
    });
    if (keep)
        trcpt->setFocus();
    return !keep;
}

// Applies the balance as a cap in settlement mode; elsewhere any text passes here and is judged by
// the save. With a balance of 500.00, an amount of 600 brings the message and 500.00 returns to
// the box.
bool frmNewpay::tamt_Validate()
{
    if (!settlement_)
        return true;
    const std::optional<QString> refusal = settlementAmountRefusal(readPaidAmount(tamt->text()).value, balamt);
    if (!refusal)
        return true;
    msgBox(*refusal);
    tamt->setText(plainAmountText(balamt));
    return false;
}

// Checks the date in two steps: the day close for a new entry, then the distance from opendate for
// both kinds of entry.
void frmNewpay::tpaydt_LostFocus()
{
    if (newentry) {
        orgdate = tpaydt->dateTime();
        // The answer is not used here; the call is for the message it gives, and the save tests
        // the day close again.
        runHandler(this, QStringLiteral("frmNewpay tpaydt"), [this] { isDayClosed(orgdate, true); });
    }
    // The number of days is read afresh at each leave rather than taken from settings_, so a
    // changed setting applies to a window already open.
    const std::optional<QString> refusal = dateWindowRefusal(
        tpaydt->dateTime(), opendate, loadPaymentFormSettings().dateWindowDays,
        moneyActFree(newentry ? MoneyAct::NewPayment : MoneyAct::ChangeStoredPayment));
    if (refusal) {
        msgBox(*refusal);
        tpaydt->setDateTime(opendate);
    }
}

PaymentEntry frmNewpay::gather() const
{
    // Starting from entry_ keeps what no box shows: the reserved number, the previous series
    // value, the link flag and the state of an undecided save.
    PaymentEntry e = entry_;
    e.newentry = newentry;
    // An empty box means no registration, even if patno still has a value. Otherwise settlement
    // mode takes patno, because the box holds a bill number there, and the normal mode takes the
    // box.
    e.patno = tpatno->text().trimmed().isEmpty() ? QString() : settlement_ ? patno : tpatno->text().trimmed();
    e.settlement = settlement_;
    e.settlementBalance = balamt;
    e.pcode = pcode;
    e.ptype = paymentKindOfIndex(cmbPAytype->currentIndex());
    e.paymode = ttyp->text().trimmed().toUpper();
    e.chqno = tchqno->text();
    e.chqdt = localDateTime(tchqdt->date(), QTime(0, 0));
    e.bankname = tbank->text();
    e.amount = readPaidAmount(tamt->text());
    e.narration = Tnarr->text();
    e.rectno = trcpt->text().trimmed();
    e.date = tpaydt->dateTime();
    e.orgdate = orgdate;
    return e;
}

// Saves a copy of the entry and returns true only when the payment is stored. After a refusal
// entry_ and the boxes stay as they were, so the clerk can correct them and try again.
bool frmNewpay::savepayment()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmNewpay savepayment"), [&] {
        PaymentEntry e = gather();
        const PaymentSaveResult result = vitalora::savePayment(e);
        // The critical icon is for a write that was rolled back; a plain refusal shows none. An
        // empty text means there is nothing to say or the check has already said it.
        if (!result.refusal.isEmpty())
            msgBox(result.refusal, MsgButtons::Ok, result.failed ? MsgIcon::Critical : MsgIcon::None);
        if (result.focusAmount)
            tamt->setFocus();
        if (result.undecided) {   // the number stays with the entry until the server says
            // Without this copy the next save would start from the old entry, which knows nothing
            // of the pending COMMIT, and could write the payment a second time.
            entry_ = e;
            trcpt->setText(e.rectno);
        }
        if (!result.saved)
            return;
        entry_ = e;
        // The number may have been drawn during the save, so the box is refilled: printing and the
        // opener's result both read it from there.
        trcpt->setText(e.rectno);
        pcode = e.pcode;
        patno = e.patno;
        if (!result.savedMessage.isEmpty())
            msgBox(result.savedMessage);
        saved = true;
    });
    return saved;
}

// Saves, then prints if asked, then leaves the window. When the save does not succeed the window
// stays open with its contents.
void frmNewpay::saveAndFinish(int which)
{
    if (!savepayment())
        return;
    // Must come before the window closes, because closeEvent() would otherwise try to give the
    // number of a saved receipt back.
    quit = false;
    if (which != OkButton) {
        runHandler(this, QStringLiteral("Inside rcpt save and print "), [&] {
            QString remark = settlement_ ? QStringLiteral("FINAL PAYMENT") : QString();
            printReceiptByNo(patno, trcpt->text(), which == PreviewButton, remark, true);
        });
    }
    // A modal window hides for its opener to unload; a window of the main window closes.
    if (qobject_cast<QMdiSubWindow*>(parentWidget()))
        closeFormWindow(this);
    else
        hide();
}

// Leaves without saving; closeEvent() does the work of returning the number.
void frmNewpay::abandon()
{
    quit = true;
    closeFormWindow(this);
}

bool frmNewpay::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, which makes the cast to QFocusEvent valid. checking_ blocks nested
    // checks, since a message box or setFocus() inside a check moves the focus again.
    if (event->type() == QEvent::FocusOut && loaded_ && isVisible() && !checking_ &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        checking_ = true;
        // The results of the checks are not needed here, as those that hold the clerk back set the
        // focus themselves. A disabled registration or receipt box is passed over.
        if (watched == tpatno && tpatno->isEnabled())
            checkRegistration();
        else if (watched == ttyp)
            ttyp_Validate();
        else if (watched == trcpt && trcpt->isEnabled())
            trcpt_Validate();
        else if (watched == tpaydt)
            tpaydt_LostFocus();
        else if (watched == tamt)
            tamt_Validate();
        checking_ = false;
    }
    // The base class does not consume the event, so the box still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void frmNewpay::closeEvent(QCloseEvent* event)
{
    // quit starts as true, so closing by the window frame counts as abandoning too. A stored
    // receipt, a saved entry and an empty receipt box have nothing to give back.
    if (newentry && quit && !trcpt->text().trimmed().isEmpty()) {
        // The typed number decides what happens to the series. If 120 was reserved after 119 and
        // left as it is, the series returns to 119; if 130 was typed instead, it moves on after
        // 130.
        entry_.rectno = trcpt->text().trimmed();
        runHandler(this, QStringLiteral("frmNewpay unload"), [this] {
            if (const QString kept = giveReceiptNumberBack(entry_); !kept.isEmpty())
                msgBox(kept, MsgButtons::Ok, MsgIcon::Exclamation);
        });
    }
    QWidget::closeEvent(event);
}

// Registers three steps under the form's name: create the window from the opener's values, read
// its result, and load it. Loading is separate so that the members are set before load() uses
// them.
void registerNewPaymentForm()
{
    registerForm(QStringLiteral("frmNewpay"),
                 {[](const QVariantMap& m) -> QWidget* {
                      auto* form = new frmNewpay;
                      form->newentry = m.value(QStringLiteral("newentry"), true).toBool();
                      form->billno = m.value(QStringLiteral("billno")).toString();
                      form->patno = m.value(QStringLiteral("patno")).toString();
                      form->pcode = m.value(QStringLiteral("pcode")).toString();
                      form->PTYPE = m.value(QStringLiteral("PTYPE")).toString();
                      form->typex = m.value(QStringLiteral("typex"), QStringLiteral("C")).toString();
                      // The default above covers a missing key only; a key passed with a blank
                      // value is caught here, or load() would show the cheque frame.
                      if (form->typex.trimmed().isEmpty())
                          form->typex = QStringLiteral("C");
                      form->typ = m.value(QStringLiteral("typ"), QStringLiteral("'I'")).toString();
                      return form;
                  },
                  [](QWidget* w) -> QVariantMap {
                      auto* form = static_cast<frmNewpay*>(w);
                      // The opener learns from quit whether the entry was abandoned, and finds the
                      // receipt number under billno.
                      return {{QStringLiteral("quit"), form->quit}, {QStringLiteral("billno"), form->trcpt->text()}};
                  },
                  [](QWidget* w, const QVariantMap& m) {
                      auto* form = static_cast<frmNewpay*>(w);
                      form->load();
                      if (!form->newentry && !form->billno.trimmed().isEmpty()) {
                          // A stored receipt returns right after this, so an amount or
                          // registration passed along does not overwrite what was read back.
                          form->oldentry();
                          return;
                      }
                      // The opener's amount (an amount, or a number or text read as one) in the plain
                      // decimal form of a number (150, 72.5).
                      if (m.contains(QStringLiteral("tamt")))
                          form->tamt->setText(numberText(Amount::of(m.value(QStringLiteral("tamt"))).toDouble()));
                      // An opener that names the registration fixes it: the box is disabled and its
                      // check runs once here, so that the summary is shown all the same.
                      if (!form->patno.trimmed().isEmpty())
                          form->fixRegistration(form->patno);
                  }});
}

}  // namespace vitalora
