/*
 * Four windows that correct billing records: moving an inpatient advance to a booking advance,
 * adjusting against an earlier receipt, changing or cancelling a bill number, and keeping
 * concession lines. The windows gather and check what is typed, then pass it to functions outside
 * the forms that store it; the first three get back either done or a refusal text to show. Their
 * boxes are checked on leaving, through eventFilter. The adjustment and concession windows take
 * their input as fields that load() reads, and they hide instead of closing when answered, so that
 * the functions registered at the end can still read the result.
 */
#include "ipd/bill/bill_adjustment_forms.h"

#include "billing/bill_checks.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "ipd/bill/correction_widgets.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace bill_adjustment_forms {

using correction_widgets::headingLabel;
using correction_widgets::placedButton;

// A search list over the services (the booking-advance service code).
QString chooseService(QObject* form, const QString& code, const QString& orderChoices)
{
    // Both callers write the returned text straight back into their box, so from then on the
    // returned code counts and not the typed one.
    CodeLookup lookup;
    lookup.code = code;
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("service");
    lookup.listQuery = SqlFragment(QStringLiteral("select code, name, grp from service"));
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = orderChoices;
    lookup.callingForm = form;
    return validateCode(lookup);
}

// A starting size and not a limit: consdetails::load() adds rows when the stored lines fill these.
constexpr int kConcessionRows = 19;

}  // namespace bill_adjustment_forms

// ---------------------------------------------------------------- frmtranad

frmtranad::frmtranad(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmtranad"));
    setWindowTitle(QStringLiteral("Transfer IPD Advance to Booking Advance"));
    setFixedSize(520, 360);
    bill_adjustment_forms::headingLabel(this, "Label1", "Transfer IPD payment to OPD Booking Advance", 16, 8, 480);
    caption("Receipt No.", this, 16, 48, 100);
    trcptno = edit(this, "trcptno", 120, 48, 140);
    auto* details = named(new QGroupBox(QStringLiteral("Receipt Details"), this), "Frame1");
    details->setGeometry(16, 80, 488, 90);
    lbldetails = place(new QLabel(details), "lbldetails", 10, 20, 468, 64);
    lbldetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption("Reason", this, 16, 182, 100);
    txtreason = edit(this, "txtreason", 120, 182, 384);
    Frame3 = named(new QGroupBox(QStringLiteral("Settings"), this), "Frame3");
    Frame3->setGeometry(16, 214, 488, 56);
    caption("Service code for Booking Advance", Frame3, 10, 22, 220);
    txtservcode = edit(Frame3, "txtservcode", 236, 22, 120);
    // The frame starts hidden and F5 toggles it. Hidden or not, txtservcode in it is read by
    // Command1_Click, so the code works without the settings being open.
    Frame3->hide();
    Command1 = bill_adjustment_forms::placedButton(this, "Command1", "&Transfer to Booking Advance", 16, 290, 220);
    Command2 = bill_adjustment_forms::placedButton(this, "Command2", "E&xit", 404, 290, 100);
    place(new QLabel(QStringLiteral("F5: Settings"), this), "Label3", 16, 326, 120);
    setTabOrder(trcptno, txtreason);
    setTabOrder(txtreason, Command1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    trcptno->installEventFilter(this);
    txtservcode->installEventFilter(this);
    installFormKeys(this);
    // Counterpart of the saveTagMemo in closeEvent. It comes after the boxes are built because it
    // names txtservcode, which must exist by then.
    loadTagMemo(this, QStringLiteral("txtservcode"));
    trcptno->setFocus();
    closeOnEscape(this);
}

// Looks the receipt up, shows its details and answers whether the box may be left. eventFilter
// does not use the answer; the cursor is brought back by the setFocus at the end.
bool frmtranad::trcptno_Validate()
{
    bool keep = false;
    runHandler(this, QStringLiteral("frmtranad trcptno"), [&] {
        CodeLookup lookup;
        lookup.code = trcptno->text().trimmed();
        lookup.keyField = QStringLiteral("rectno");
        lookup.table = QStringLiteral("Payment");
        // The condition names the payment kinds only, while the list query also asks for type I.
        // The final word on a number is therefore transferReceiptRefusal's, further down.
        lookup.condition = SqlFragment(QStringLiteral(" ptype in ")) + sqlInList(paymentKindCodes(0, 0), false, false, {}, true);
        lookup.listQuery = SqlFragment(QStringLiteral("select rectno, patno, amt, bdate from PAYMENT where type = ? and "),
                                       {QStringLiteral("I")}) +
                           adjustableReceiptCondition(QStringLiteral("ptype"));
        lookup.orderField = QStringLiteral("Rectno");
        lookup.orderChoices = QStringLiteral("rectno`patno");
        lookup.callingForm = this;
        // The lookup may replace the typed text, so the receipt is read from the box afterwards.
        // That keeps the details, date and patient name in step with the number now shown.
        trcptno->setText(validateCode(lookup));
        const TransferReceipt receipt = readTransferReceipt(trcptno->text());
        receiptDate = receipt.date;
        patientName = receipt.patientName;
        // A refusal comes first. The question about a discharged patient is put only for a receipt
        // that is not refused, so at most one of the two messages appears. A refusal and a "no"
        // both keep the cursor in the box.
        const QString refusal = transferReceiptRefusal(receipt);
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            keep = true;
        } else if (receipt.discharged &&
                   !askYesNo(QStringLiteral("Patient already discharge. Do you still want to change payment "), {}, 2)) {
            keep = true;
        }
        // The details are shown for a refused receipt too, so that the user can see which one was
        // meant; they are emptied only when no receipt was found.
        lbldetails->setText(receipt.found ? transferReceiptDetails(receipt) : QString());
    });
    if (keep)
        trcptno->setFocus();
    return !keep;
}

void frmtranad::txtservcode_Validate()
{
    runHandler(this, QStringLiteral("frmtranad txtservcode"), [this] {
        txtservcode->setText(bill_adjustment_forms::chooseService(this, txtservcode->text(), QStringLiteral("Code`Name")));
    });
}

void frmtranad::Command1_Click()
{
    runHandler(this, QStringLiteral("frmtranad Command1"), [this] {
        // The receipt is read again at the click, so the closed-day test uses the date stored now
        // for the number now in the box, not what an earlier check left in receiptDate. A number
        // that is not found has no date to test and goes on to the transfer, which gives its own
        // answer.
        const TransferReceipt receipt = readTransferReceipt(trcptno->text());
        receiptDate = receipt.date;
        if (receipt.found && isDayClosed(receiptDate, true))
            return;
        // The reason is required before the service list can come up, and spaces alone do not
        // count as one.
        if (txtreason->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please specify the reason to change the payment"), MsgButtons::Ok, MsgIcon::Information);
            return;
        }
        QString service = txtservcode->text().trimmed();
        // An empty code goes straight to the list without a database check; a filled one is
        // checked first. The variable service keeps the text from before the choice, so the
        // transfer below reads the box again to get the chosen code.
        if (service.isEmpty() || noRecordFound(QStringLiteral("S"), service, QStringLiteral("code"), QStringLiteral("Service")))
            txtservcode->setText(bill_adjustment_forms::chooseService(this, txtservcode->text(), QStringLiteral("code`name")));
        const TransferOutcome out = transferToBookingAdvance(
            {trcptno->text().trimmed(), txtreason->text(), txtservcode->text().trimmed()});
        // Not done with an empty refusal ends without a message. In both cases the boxes keep
        // their text, so the user can correct it and try again.
        if (!out.done) {
            if (!out.refusal.isEmpty())
                msgBox(out.refusal);
            return;
        }
        msgBox(QStringLiteral("Successfully transferred Payment to OPD no ") + out.newPatno);
        // Only the receipt's own boxes are emptied for the next transfer; the service code stays,
        // as it is a setting.
        trcptno->clear();
        txtreason->clear();
        lbldetails->clear();
        trcptno->setFocus();
    });
}

bool frmtranad::eventFilter(QObject* watched, QEvent* event)
{
    correction_widgets::onCheckedLeave(this, watched, event, Command2, checking_, [this](QObject* box) {
        if (box == trcptno)
            trcptno_Validate();
        else if (box == txtservcode)
            txtservcode_Validate();
    });
    // The checks above only react to the event. It is then passed on to the base class, so the box
    // still handles its own keys and focus changes.
    return QWidget::eventFilter(watched, event);
}

void frmtranad::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        // The cursor goes to the service code only when the frame has just opened. The key is used
        // up here and does not reach the base class.
        Frame3->setVisible(!Frame3->isVisible());
        if (Frame3->isVisible())
            txtservcode->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmtranad::closeEvent(QCloseEvent* event)
{
    // The memo is written while the boxes still exist, before the base class deals with the
    // closing.
    saveTagMemo(this);
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- frmprvadjustment

frmprvadjustment::frmprvadjustment(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmprvadjustment"));
    setWindowTitle(QStringLiteral("Previous Adjustments"));
    setFixedSize(460, 300);
    const int x = 190;
    caption("Reg. NO.", this, 16, 16, 170);
    tpatno = edit(this, "tpatno", x, 16, 140);
    caption("Adjustment Voucher No.", this, 16, 48, 170);
    trcpt = edit(this, "trcpt", x, 48, 140);
    caption("Previous Receipt No.", this, 16, 80, 170);
    tprvrectno = edit(this, "tprvrectno", x, 80, 140);
    caption(" Date", this, 16, 112, 170);
    tpaydt = place(new QDateTimeEdit(this), "tpaydt", x, 112, 160);
    tpaydt->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
    tpaydt->setCalendarPopup(true);
    caption("Amount", this, 16, 144, 170);
    tamt = place(new ZevNum(this), "tamt", x, 144, 140);
    tamt->setDecimals(2);
    caption("Description", this, 16, 176, 170);
    tdescr = edit(this, "tdescr", x, 176, 250);
    Command1 = bill_adjustment_forms::placedButton(this, "Command1", "&Ok", 190, 240, 100);
    Command2 = bill_adjustment_forms::placedButton(this, "Command2", "&Back", 300, 240, 100);

    connect(Command1, &QPushButton::clicked, this, [this] {
        // The window goes away only after a successful save; otherwise it stays open with what was
        // typed. hide() raises no close event, so closeEvent and its return of the voucher number
        // do not run at this point.
        if (savepayment()) {
            quit = false;
            hide();
        }
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Back also only hides. The voucher number drawn for a new entry goes back later, when the
        // window is closed and closeEvent finds quit still true.
        quit = true;
        hide();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{tpatno, trcpt, tprvrectno})
        w->installEventFilter(this);
    installFormKeys(this);
}

void frmprvadjustment::load()
{
    // The setting is cut at each opening brace, and what stands before the closing brace becomes a
    // quoted item. "{A}{B}" splits into "A}" and "B}" and gives wherecl ('A','B'). A part without
    // a closing brace is passed over, so a plain "A" leaves wherecl empty.
    advanceDepartment = getTuning(QStringLiteral("syipadvdpt"));
    QStringList items;
    for (const QString& code : advanceDepartment.split(u'{', Qt::SkipEmptyParts))
        if (code.contains(u'}'))
            items.append(QLatin1Char('\'') + code.section(u'}', 0, 0) + QLatin1Char('\''));
    wherecl = items.isEmpty() ? QString() : QLatin1Char('(') + items.join(u',') + QLatin1Char(')');
    // Abandoned is the starting assumption: closing by the window's own box then counts as leaving
    // without a save. Only the Ok button, after savepayment() succeeded, sets it to false.
    quit = true;
    if (newentry) {
        // The voucher number is taken from the series as soon as the window loads, so that it can
        // be shown. The series' earlier value is kept beside it, because giveVoucherBack needs
        // both if the entry is abandoned.
        drawnVoucherNo = nextCounter(QStringLiteral("BKR"), previousCounterValue);
        trcpt->setText(drawnVoucherNo);
        // The caller's amount is only the first proposal: leaving the previous receipt's box
        // replaces it with that receipt's amount.
        tamt->setText(QString::number(ttamt.toDouble()));
        tpaydt->setDateTime(toMinute(QDateTime::currentDateTime()));
        // A patient handed in by the caller is fixed. Without one the box stays open, and
        // tpatno_Validate sets patno and pcode from what is chosen.
        if (!patno.trimmed().isEmpty()) {
            tpatno->setText(patno.trimmed());
            tpatno->setEnabled(false);
        }
    } else {
        // A stored adjustment draws no number. Its voucher number and patient identify the record,
        // so neither can be typed over.
        trcpt->setEnabled(false);
        if (!moneyActFree(MoneyAct::ChangeStoredAdjustment))
            tamt->setEnabled(false);
        tpatno->setEnabled(false);
    }
}

void frmprvadjustment::oldentry()
{
    // Set before the reading, outside the handler: even if no record is found, the form is treated
    // as a stored one, so its number is not checked for being free and is not given back to the
    // series.
    newentry = false;
    runHandler(this, QStringLiteral("frmprvadjustment oldentry"), [this] {
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = ?"), {billno.trimmed()}));
        // With no such receipt the boxes and fields stay as they were.
        if (rs.eof())
            return;
        tpaydt->setDateTime(toMinute(toDateValue(rs.value(QStringLiteral("bdate")))));
        tdescr->setText(fieldText(rs, "descr"));
        tprvrectno->setText(fieldText(rs, "AGNSTRECT").trimmed());
        tamt->setText(QString::number(fieldNumber(rs, "amt")));
        tamt->setEnabled(false);
        // The stored record wins over the pcode and patno the caller passed.
        pcode = fieldText(rs, "pcode").trimmed();
        patno = fieldText(rs, "patno").trimmed();
        tpatno->setText(patno);
        tpatno->setEnabled(false);
        trcpt->setText(billno.trimmed());
        trcpt->setEnabled(false);
    });
}

// Answers true only when the adjustment was stored. The two checks at the start come before
// anything is read or written, and a false answer leaves the window open.
bool frmprvadjustment::savepayment()
{
    if (tprvrectno->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please enter previous rectno"));
        return false;
    }
    // Zero is allowed, but only after a yes. For any other amount the first half of the condition
    // is false, so the question is not asked.
    if (toNumber(tamt->text()) == 0 &&
        msgBox(QStringLiteral("Are you sure you want to enter zero amount"), MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    bool saved = false;
    runHandler(this, QStringLiteral("Inside save advance receipt "), [&] {
        PrevAdjustment a;
        a.newEntry = newentry;
        // What stands in the box goes before the field; patno is used only when the box is empty
        // or blank.
        a.patno = tpatno->text().trimmed().isEmpty() ? patno : tpatno->text().trimmed();
        a.pcode = pcode;
        a.voucherNo = trcpt->text().trimmed();
        a.previousReceipt = tprvrectno->text().trimmed();
        a.date = toMinute(tpaydt->dateTime());
        // The typed text is read here with a refusal of its own, on top of the zero question
        // above. The return leaves only the lambda: saved stays false, so savepayment() answers
        // false and the cursor waits in the amount.
        const TypedAmount typed = Amount::read(tamt->text(), QStringLiteral("The adjusted amount"));
        if (!typed.refusal.isEmpty()) {
            msgBox(typed.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            tamt->setFocus();
            return;
        }
        a.amt = typed.value.toDouble();
        a.descr = tdescr->text();
        const CorrectionOutcome out = savePrevAdjustment(a, app().currentUser);
        if (!out.done) {
            msgBox(out.refusal);
            return;
        }
        // Set as the last step, so that whatever ends the handler earlier counts as not saved.
        saved = true;
    });
    return saved;
}

void frmprvadjustment::tpatno_Validate()
{
    runHandler(this, QStringLiteral("frmprvadjustment tpatno"), [this] {
        CodeLookup lookup;
        lookup.code = tpatno->text().trimmed();
        lookup.keyField = QStringLiteral("PATNO");
        lookup.table = QStringLiteral("BILLS");
        // The null test is needed because in SQL a comparison of null with 'I' is not true:
        // without it, bills that have no discharge value would drop out of the list.
        lookup.listQuery = SqlFragment(
            QStringLiteral("select bills.patno as PATNO, patient.name as Pname, bills.bdate, bills.cons, bills.PCODE from "
                           "BILLS, PATIENT where patient.code = bills.pcode and bills.typ = ? and "
                           "(bills.discharge is null or bills.discharge <> ?)"),
            {QStringLiteral("I"), QStringLiteral("I")});
        lookup.orderField = QStringLiteral("PATNO");
        lookup.orderChoices = QStringLiteral("PATNO");
        lookup.fetchFields = true;
        // Two field names go in, and the fetched values come back as a third item, counted from 1,
        // in one text divided by backquotes. That is why the count is tested before item 3 is
        // read; without a third item pcode keeps its earlier value.
        lookup.fields = std::make_shared<Collection<QVariant>>();
        lookup.fields->add(QStringLiteral("PCODE"));
        lookup.fields->add(QStringLiteral("PATNO"));
        lookup.callingForm = this;
        tpatno->setText(validateCode(lookup));
        if (lookup.fields->count() > 2)
            pcode = nthToken(2, lookup.fields->item(3).toString(), QStringLiteral("`")).trimmed();
        // patno follows the box, because savepayment() falls back on the field when the box is
        // empty.
        patno = tpatno->text().trimmed();
    });
}

// Answers whether the voucher number may stand. An empty number passes, and so does the number of
// a stored adjustment, which is bound to be found in PAYMENT as its own record.
bool frmprvadjustment::trcpt_Validate()
{
    QString number = trcpt->text().trimmed();
    if (number.isEmpty() || !newentry)
        return true;
    bool keep = false;
    runHandler(this, QStringLiteral("frmprvadjustment trcpt"), [&] {
        // Here a found record is the bad case: the number is already used by another payment, so
        // the cursor goes back for a new one.
        if (!noRecordFound(QStringLiteral("S"), number, QStringLiteral("RECTNO"), QStringLiteral("PAYMENT"))) {
            msgBox(QStringLiteral("This Booking number already alloted "));
            keep = true;
        }
    });
    if (keep)
        trcpt->setFocus();
    return !keep;
}

void frmprvadjustment::tprvrectno_Validate()
{
    runHandler(this, QStringLiteral("frmprvadjustment tprvrectno"), [this] {
        SqlFragment list(QStringLiteral("select payment.bdate, payment.RECTNO, payment.PATNO, payment.AMT, patient.name as "
                                        "Name from PAYMENT, BILLS, PATIENT where bills.patno = payment.patno and "
                                        "patient.code = bills.pcode and bills.TYP in (?, ?, ?) and "),
                         {QStringLiteral("O"), QStringLiteral("G"), QStringLiteral("A")});
        // The same rule is used twice with different column names: this list joins three tables
        // and needs the table's name before ptype, while the lookup's condition further down uses
        // the bare column.
        list += adjustableReceiptCondition(QStringLiteral("payment.ptype"));
        // With the setting filled, the list shows only receipts whose patno has a billed service
        // of that group; with it blank this part is left out. It narrows the list query and not
        // the lookup's condition.
        if (!advanceDepartment.trimmed().isEmpty())
            list += SqlFragment(QStringLiteral(" and payment.patno in (select billtr.patno from BILLTR, SERVICE where "
                                               "service.code = billtr.icode and service.grp = ?)"),
                                {advanceDepartment.trimmed()});
        CodeLookup lookup;
        lookup.code = tprvrectno->text().trimmed();
        lookup.keyField = QStringLiteral("RECTNO");
        lookup.table = QStringLiteral("PAYMENT");
        lookup.condition = adjustableReceiptCondition(QStringLiteral("ptype"));
        lookup.listQuery = list;
        lookup.orderField = QStringLiteral("payment.RECTNO");
        lookup.orderChoices = QStringLiteral("payment.RECTNO`Name`Payment.Bdate");
        lookup.callingForm = this;
        // The looked-up number must be in the box before the amount is worked out, as the next
        // step reads it from there.
        tprvrectno->setText(validateCode(lookup));
        // The amount is what the earlier receipt can still give back, locked.
        tamt->setText(QString::number(receiptAmount(tprvrectno->text(), trcpt->text())));
        tamt->setEnabled(false);
    });
}

bool frmprvadjustment::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled box holds a value fixed by the caller or by the stored record, so leaving it
    // needs no check. The previous receipt's box is not disabled in this form, so it has no such
    // test.
    correction_widgets::onCheckedLeave(this, watched, event, Command2, checking_, [this](QObject* box) {
        if (box == tpatno && tpatno->isEnabled())
            tpatno_Validate();
        else if (box == trcpt && trcpt->isEnabled())
            trcpt_Validate();
        else if (box == tprvrectno)
            tprvrectno_Validate();
    });
    return QWidget::eventFilter(watched, event);
}

void frmprvadjustment::keyPressEvent(QKeyEvent* event)
{
    // Esc does the same as Back: it hides the window and marks it abandoned, and does not close
    // it, so the answer can still be read afterwards.
    if (event->key() == Qt::Key_Escape) {
        quit = true;
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmprvadjustment::giveVoucherBack()
{
    // A new adjustment left without a save gives its voucher number back, while the series still
    // stands at it.
    if (givenBack_ || !newentry || !quit || drawnVoucherNo.isEmpty())
        return;
    // Marked before the release, so it happens once even if a second close event follows, as when
    // the user closes the window by its box and the registered reader then calls close() as well.
    givenBack_ = true;
    runHandler(this, QStringLiteral("frmprvadjustment unload"), [this] {
        const QString typed = trcpt->text().trimmed();
        // The value passed on is the typed number when it sorts after the drawn one, otherwise the
        // value from before the drawing. With R105 drawn, a typed R107 passes R107, while R105
        // left as it was, or R090, passes previousCounterValue. The two are compared as texts,
        // character by character.
        releaseCounter(QStringLiteral("BKR"), typed > drawnVoucherNo ? typed : previousCounterValue, drawnVoucherNo);
    });
}

void frmprvadjustment::closeEvent(QCloseEvent* event)
{
    // Reached both by the window's close box and by the close() in the registered reader. Qt sends
    // this event to a hidden window too, so a number abandoned with Back or Esc also comes through
    // here.
    giveVoucherBack();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- frmupdbill

frmupdbill::frmupdbill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmupdbill"));
    setWindowTitle(QStringLiteral("Update Bill No."));
    setFixedSize(420, 300);
    bill_adjustment_forms::headingLabel(this, "Label1", "Update Bill No.", 16, 8, 300);
    Option1 = place(new QRadioButton(QStringLiteral("Change Billno"), this), "Option1", 16, 44, 140);
    Option2 = place(new QRadioButton(QStringLiteral("Cancel Bill"), this), "Option2", 180, 44, 140);
    Option1->setChecked(true);
    caption("Bill No.", this, 16, 80, 120);
    Text1 = edit(this, "Text1", 140, 80, 140);
    Label3 = place(new QLabel(QStringLiteral("New Bill No."), this), "Label3", 16, 112, 120);
    Text2 = edit(this, "Text2", 140, 112, 140);
    lblreason = place(new QLabel(QStringLiteral("Reason"), this), "lblreason", 16, 144, 120);
    txtreason = edit(this, "txtreason", 140, 144, 260);
    Command1 = bill_adjustment_forms::placedButton(this, "Command1", "&Change", 140, 220, 110);
    Command2 = bill_adjustment_forms::placedButton(this, "Command2", "E&xit", 270, 220, 110);
    Check1 = place(new QCheckBox(QStringLiteral("Cancel Discharge"), this), "Check1", 140, 180, 160);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, txtreason);
    setTabOrder(txtreason, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Check1);
    // Called by hand because Option1 was checked before its signal was connected; without this the
    // boxes of both modes would show at the start.
    showMode();

    // One connection serves both buttons: radio buttons with the same parent exclude each other,
    // so choosing Option2 unchecks Option1 and raises its toggled signal.
    connect(Option1, &QRadioButton::toggled, this, [this] { showMode(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

void frmupdbill::showMode()
{
    // Boxes are only hidden, and keep their text and tick when the mode changes. Command1_Click
    // therefore has to decide by mode which of them count.
    const bool change = Option1->isChecked();
    Label3->setVisible(change);
    Text2->setVisible(change);
    Command1->setText(change ? QStringLiteral("&Change") : QStringLiteral("&Cancel Bill"));
    txtreason->setVisible(!change);
    lblreason->setVisible(!change);
    Check1->setVisible(!change);
}

void frmupdbill::Text1_Validate()
{
    runHandler(this, QStringLiteral("frmupdbill Text1"), [this] {
        CodeLookup lookup;
        lookup.code = Text1->text().trimmed();
        lookup.keyField = QStringLiteral("billno");
        lookup.table = QStringLiteral("bills");
        // The comparison with a single space leaves out bills whose number is empty or null, as
        // those have none to change or cancel. The list query repeats the same condition.
        lookup.condition = SqlFragment(QStringLiteral("typ = ? and billno > ?"), {QStringLiteral("I"), QStringLiteral(" ")});
        lookup.listQuery = SqlFragment(QStringLiteral("select * from BILLS where typ = ? and billno > ?"),
                                       {QStringLiteral("I"), QStringLiteral(" ")});
        lookup.orderField = QStringLiteral("billno");
        lookup.orderChoices = QStringLiteral("billno`patno`bdate");
        lookup.callingForm = this;
        Text1->setText(validateCode(lookup));
    });
}

void frmupdbill::Command1_Click()
{
    runHandler(this, QStringLiteral("frmupdbill Command1"), [this] {
        // The closed-day test comes before anything else and uses the bill's own date. When there
        // is no valid date the test is skipped and the refusal check below judges the number.
        const QDateTime guarded = billNumberDate(Text1->text());
        if (guarded.isValid() && isDayClosed(guarded, true))
            return;
        BillNumberChange change;
        change.oldBillno = Text1->text().trimmed();
        change.cancel = Option2->isChecked();
        // Leftovers of the other mode are filtered out. A number typed into Text2 before switching
        // to Cancel Bill is sent as empty, and a tick in Check1 made before switching back to
        // Change Billno is sent as false.
        change.newBillno = change.cancel ? QString() : Text2->text().trimmed();
        change.reason = txtreason->text();
        change.cancelDischarge = change.cancel && Check1->isChecked();
        const QString refusal = billNumberChangeRefusal(change);
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            // Only when cancelling is the reason box visible, so only then can it take the cursor.
            // If the bill number is missing, the cursor is left where it is.
            if (change.cancel && !change.oldBillno.isEmpty())
                txtreason->setFocus();
            return;
        }
        const CorrectionOutcome out = changeBillNumber(change, app().currentUser);
        // The change can still fail after the check above passed. The window then stays open with
        // its text; it closes only after "Done".
        if (!out.done) {
            if (!out.refusal.isEmpty())
                msgBox(out.refusal);
            return;
        }
        msgBox(QStringLiteral("Done"), MsgButtons::Ok, MsgIcon::Information);
        closeFormWindow(this);
    });
}

bool frmupdbill::eventFilter(QObject* watched, QEvent* event)
{
    correction_widgets::onCheckedLeave(this, watched, event, Command2, checking_, [this](QObject* box) {
        if (box == Text1) {
            Text1_Validate();
        } else if (box == Text2 && Text2->isVisible() && Text2->text().trimmed().isEmpty()) {
            // Applies only while Text2 is visible, which is the change mode; spaces alone count as
            // empty. This shows a message and brings the cursor back, but changes no record.
            msgBox(QStringLiteral("This will cancel the bill"));
            Text2->setFocus();
        }
    });
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- consdetails

consdetails::consdetails(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("consdetails"));
    setWindowTitle(QStringLiteral("Concession Details"));
    setFixedSize(420, 460);
    bill_adjustment_forms::headingLabel(this, "Label1", "Concession Details", 16, 8, 300);
    MSHFlexGrid1 = place(new QTableWidget(this), "MSHFlexGrid1", 16, 44, 388, 330);
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    place(new QLabel(QStringLiteral("Total  Rs."), this), "Label3", 180, 382, 80);
    Label2 = place(new QLabel(QStringLiteral("0"), this), "Label2", 264, 382, 140);
    okbt = bill_adjustment_forms::placedButton(this, "okbt", "&Ok", 180, 418, 100);
    cancbt = bill_adjustment_forms::placedButton(this, "cancbt", "&Cancel", 300, 418, 100);

    editing_ = new GridCellEditor(MSHFlexGrid1);
    GridColumnEditor description;
    description.kind = CellEditorKind::FreeText;
    // The grid editor calls this with the parent for the new box. The text is limited to 50
    // characters while typing.
    description.create = [](QWidget* p) {
        auto* e = named(new QLineEdit(p), "txtedit");
        e->setMaxLength(50);
        return e;
    };
    editing_->setColumn(0, description);
    GridColumnEditor amount;
    amount.kind = CellEditorKind::Plain;
    amount.create = [](QWidget* p) {
        auto* e = named(new ZevNum(p), "kvtxtedit");
        e->setDecimals(2);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    // An amount goes only on a row that has a description.
    amount.mayOpen = [this](const QModelIndex& index) {
        // A cell without an item counts as having no description, so the amount does not open
        // there either.
        const QTableWidgetItem* d = MSHFlexGrid1->item(index.row(), 0);
        return d && !d->text().trimmed().isEmpty();
    };
    editing_->setColumn(1, amount);
    connect(editing_, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) {
        // An edit of the description or of the amount puts the current user and time into the
        // hidden columns of that row, replacing the earlier ones. The items are used without a
        // null check, which relies on load() having filled the four cells of each row. The total
        // is worked out last, from the changed grid.
        MSHFlexGrid1->item(index.row(), 2)->setText(app().currentUser);
        MSHFlexGrid1->item(index.row(), 3)->setText(concessionTimeText(QDateTime::currentDateTime()));
        updtamt();
    });
    connect(okbt, &QPushButton::clicked, this, [this] {
        bool saved = false;
        runHandler(this, QStringLiteral("consdetails okbt"), [&] {
            saveConcessionLines(ipdno, lines());
            // Reached only if the saving came to its end; otherwise the window stays open and the
            // lines can be saved again.
            saved = true;
        });
        if (!saved)
            return;
        quit = false;
        // Tells an answer by button or Esc from closing by the window's box. The registered reader
        // uses it to take the total from the grid or from the stored lines.
        answered = true;
        hide();
    });
    connect(cancbt, &QPushButton::clicked, this, [this] {
        quit = true;
        // Cancel counts as an answer too: the total handed back is then that of the grid, edits
        // included, while quit tells the caller that they were not saved.
        answered = true;
        hide();
    });
    installFormKeys(this);
}

void consdetails::mshflexgridload()
{
    // clear() also removes the headings, so they are set again below. Resetting the row count at
    // the end brings a grid that had grown for a long list back to its usual size.
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setColumnCount(4);
    MSHFlexGrid1->setHorizontalHeaderLabels({QStringLiteral("Concession Detail"), QStringLiteral("Amount"), QString(), QString()});
    MSHFlexGrid1->setColumnWidth(0, px(3500));
    MSHFlexGrid1->setColumnWidth(1, px(2000));
    // The user and the time of the last edit are kept in these two columns. They stay out of
    // sight, but lines() reads them and they are saved with the line.
    MSHFlexGrid1->setColumnHidden(2, true);
    MSHFlexGrid1->setColumnHidden(3, true);
    MSHFlexGrid1->setRowCount(bill_adjustment_forms::kConcessionRows);
}

void consdetails::load()
{
    mshflexgridload();
    // One free row is left for a new line: 18 stored lines fit the 19 rows with one to spare, 19
    // make it 20 rows, and 25 make it 26.
    const QList<ConcessionLine> stored = loadConcessionLines(ipdno);
    // Every stored line is shown, beyond the usual 19 entry rows too.
    if (stored.size() >= MSHFlexGrid1->rowCount())
        MSHFlexGrid1->setRowCount(int(stored.size()) + 1);
    for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r) {
        // Rows beyond the stored lines are filled from an empty line, so they get items as well.
        // The handler for edited cells needs those items.
        const ConcessionLine line = r < stored.size() ? stored[r] : ConcessionLine{};
        const QStringList cells{line.descr, line.amt, line.user, line.time};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MSHFlexGrid1->setItem(r, c, item);
        }
    }
    MSHFlexGrid1->setCurrentCell(0, 0);
    // The items were put in by code and not through the cell editor, so the total is asked for
    // here.
    updtamt();
}

// Gives one entry for each grid row, blank rows included, in the order shown. Those who use the
// list, the saving and the total, therefore get the empty rows too.
QList<ConcessionLine> consdetails::lines() const
{
    QList<ConcessionLine> out;
    const auto text = [this](int r, int c) {
        const QTableWidgetItem* item = MSHFlexGrid1->item(r, c);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r)
        out.append({text(r, 0), text(r, 1), text(r, 2), text(r, 3)});
    return out;
}

void consdetails::updtamt()
{
    // The total is worked out afresh from the whole grid and not adjusted by a difference, so a
    // corrected amount cannot leave an old one counted.
    Label2->setText(numberText(concessionTotal(lines()).toDouble()));
}

void consdetails::keyPressEvent(QKeyEvent* event)
{
    // The same steps as the Cancel button, so Esc too leaves the window alive for its result to be
    // read.
    if (event->key() == Qt::Key_Escape) {
        quit = true;
        answered = true;
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- registration

void registerBillAdjustmentForms()
{
    registerForm(QStringLiteral("frmtranad"), {[](const QVariantMap&) -> QWidget* {
                                                   // The menu opens it for managers; the transfer
                                                   // checks the role again.
                                                   return new frmtranad;
                                               },
                                               {}});
    registerForm(QStringLiteral("frmprvadjustment"), {[](const QVariantMap& m) -> QWidget* {
                                                          auto* form = new frmprvadjustment;
                                                          // A caller that does not say gets a new entry, and
                                                          // with it a voucher number drawn in load().
                                                          form->newentry =
                                                              m.value(QStringLiteral("newentry"), true).toBool();
                                                          form->billno = m.value(QStringLiteral("billno")).toString();
                                                          form->patno = m.value(QStringLiteral("patno")).toString();
                                                          form->pcode = m.value(QStringLiteral("pcode")).toString();
                                                          form->ttamt = Amount::of(m.value(QStringLiteral("ttamt")));
                                                          // Must follow the fields above: oldentry() finds the
                                                          // record by billno, and then replaces the patno and
                                                          // pcode passed in by the stored ones.
                                                          if (!form->newentry)
                                                              form->oldentry();
                                                          return form;
                                                      },
                                                      [](QWidget* w) -> QVariantMap {
                                                          auto* form = static_cast<frmprvadjustment*>(w);
                                                          // The form is released after this read: an abandoned voucher
                                                          // goes back now.
                                                          form->close();
                                                          // quit is still as the user's answer left it,
                                                          // because giving the voucher back reads it without
                                                          // changing it.
                                                          return {{QStringLiteral("quit"), form->quit}};
                                                      },
                                                      loadOf(&frmprvadjustment::load)});
    registerForm(QStringLiteral("frmupdbill"), {[](const QVariantMap&) -> QWidget* { return new frmupdbill; }, {}});
    registerForm(QStringLiteral("consdetails"), {[](const QVariantMap& m) -> QWidget* {
                                                     auto* form = new consdetails;
                                                     // load() fetches the stored lines by this number, so
                                                     // it is set while the form is being made.
                                                     form->ipdno = m.value(QStringLiteral("ipdno")).toString();
                                                     return form;
                                                 },
                                                 [](QWidget* w) -> QVariantMap {
                                                     auto* form = static_cast<consdetails*>(w);
                                                     // The total the label shows; closed by its close
                                                     // box, the lines' as stored.
                                                     const Amount total = concessionTotal(
                                                         form->answered ? form->lines() : loadConcessionLines(form->ipdno));
                                                     return {{QStringLiteral("quit"), form->quit},
                                                             {QStringLiteral("Label2"), total}};
                                                 },
                                                 loadOf(&consdetails::load)});
}

}  // namespace vitalora
