/*
 * Runs the window that refunds an OPD receipt and the window that cancels such a refund, with the
 * database writes left to refundReceipt and cancelRefund. In both, an event filter checks the
 * typed number when the focus leaves its box. The refund window shows the receipt's patient and
 * amount, refunds it, hands the new number in rfdno to the voucher printer and closes. The
 * cancellation window must first accept a refund number: this fills the details, keeps both dates
 * and disables the number box, and the OK button does nothing until then.
 */
#include "opd/receipt_refund_form.h"

#include "billing/bill_checks.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "opd/receipt_refund.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

namespace {

// The C locale keeps digits and order the same whatever the workstation's regional settings: 5
// March 2024 gives 05/03/2024.
QString refundShortDate(const QDateTime& date)
{
    return QLocale::c().toString(date.date(), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// frmcancrcpt --------------------------------------------------------------------------------

frmcancrcpt::frmcancrcpt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmcancrcpt"));
    setWindowTitle(QStringLiteral("Refund Opd Receipt"));
    resize(460, 230);
    place(new QLabel(QStringLiteral("Receipt No."), this), "Label1", 16, 16, 100);
    trectno = edit(this, "trectno", 120, 16, 140);
    lblName = place(new QLabel(QStringLiteral("Name:       "), this), "lblName", 16, 50, 420);
    LBLAMT = place(new QLabel(QStringLiteral("Amount: "), this), "LBLAMT", 16, 80, 420);
    place(new QLabel(QStringLiteral("Date"), this), "Label2", 16, 110, 100);
    trcpdate = place(new QDateTimeEdit(this), "trcpdate", 120, 110, 170);
    trcpdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy H:mm"));
    trcpdate->setCalendarPopup(true);
    cmdPrint = button(QStringLiteral("Refund Receipt and Print"), "cmdPrint", this);
    cmdPrint->setGeometry(16, 170, 160, 32);
    cmdpreview = button(QStringLiteral("Refund Receipt and Preview"), "cmdpreview", this);
    cmdpreview->setGeometry(184, 170, 170, 32);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", this);
    cmdExit->setGeometry(362, 170, 80, 32);
    // Both buttons carry out the same refund; the flag decides only whether the voucher is
    // previewed or printed. Preview is therefore no trial run.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { refundAndPrint(false); });
    connect(cmdpreview, &QPushButton::clicked, this, [this] { refundAndPrint(true); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    trectno->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

void frmcancrcpt::Form_Load()
{
    // The date comes from the server and not from the workstation's clock. It is a starting value:
    // the user may change it, and the refund takes what the box holds at the click.
    trcpdate->setDateTime(serverDate());
}

void frmcancrcpt::trectno_Validate()
{
    runHandler(this, QStringLiteral("frmcancrcpt trectno_Validate"), [this] {
        CodeLookup lookup;
        lookup.code = trectno->text();
        lookup.keyField = QStringLiteral("RECTNO");
        lookup.table = QStringLiteral("PAYMENT");
        // The list query on the next line is built from this same condition, so a typed number and
        // a picked one obey one rule. refundReceipt applies it again under its lock, since the
        // receipt may be refunded elsewhere in between.
        lookup.condition = refundableReceiptsCondition();
        lookup.listQuery = refundableReceiptsQuery();
        lookup.orderField = QStringLiteral("Rectno");
        lookup.orderChoices = QStringLiteral("RECTNO`PATNO`BDATE");
        lookup.listCaption = QStringLiteral("Please Choose Receipt no. ");
        lookup.fetchFields = true;
        // The collection goes in holding the two field names and comes back with the record's
        // values added as one more item.
        lookup.fields = std::make_shared<Collection<QVariant>>();
        lookup.fields->add(QStringLiteral("pcode"));
        lookup.fields->add(QStringLiteral("amt"));
        lookup.callingForm = this;
        trectno->setText(validateCode(lookup));
        // More than the two names means a record was found. Its values are the last item, parted
        // by backquotes and counted from 1, with pcode second and amt third: "R12`P7`250" gives
        // patient P7 and amount 250.
        if (lookup.fields->count() > 2) {
            const QString item = lookup.fields->item(lookup.fields->count()).toString();
            const QString pcode = nthToken(2, item, QStringLiteral("`"));
            LBLAMT->setText(QStringLiteral("Amount: ") + nthToken(3, item, QStringLiteral("`")));
            lblName->setText(QStringLiteral("Name:       ") + lookupByCode(pcode.trimmed(), QStringLiteral("PATIENT")));
        } else {
            // Without a record the labels go back to their bare captions, so they don't keep
            // showing the receipt looked up before.
            LBLAMT->setText(QStringLiteral("Amount: "));
            lblName->setText(QStringLiteral("Name:       "));
        }
    });
}

void frmcancrcpt::CANCELRECT(const QString& rectno, bool& done)
{
    // refundReceipt empties rfdno before anything else, so after a refusal the member doesn't hold
    // the number of an earlier refund.
    done = refundReceipt(rectno, trcpdate->dateTime(), rfdno);
}

void frmcancrcpt::refundAndPrint(bool preview)
{
    runHandler(this, QStringLiteral("frmcancrcpt refund"), [&] {
        if (trectno->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please enter a valid Recipt No."));
            return;
        }
        // Stays false unless the refund was committed. refundReceipt has then told the user why,
        // so nothing more is said here.
        bool done = false;
        CANCELRECT(trectno->text(), done);
        // The refund is already committed at this point, so a failure in printing doesn't undo it.
        if (done)   // the refund voucher printer is an IPD document's, reached by name
            mainProcedures().call(QStringLiteral("printRefundVoucher"),
                                  {QString(), rfdno, preview, QStringLiteral("Advance Deposit")});
        // Reached after a refusal as well as after a refund. The window stays open when the number
        // was blank or an exception left the handler.
        closeFormWindow(this);
    });
}

bool frmcancrcpt::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, which is valid for focus events alone. An empty
    // number may be left without a check, and cmdExit is passed on so that leaving for it can be
    // told apart.
    if (watched == trectno && event->type() == QEvent::FocusOut && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdExit) && !trectno->text().trimmed().isEmpty())
        trectno_Validate();
    // The filter only watches: the line edit still gets its own focus event, which it needs to
    // finish its editing state.
    return QWidget::eventFilter(watched, event);
}

// frmopdref ----------------------------------------------------------------------------------

frmopdref::frmopdref(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmopdref"));
    setWindowTitle(QStringLiteral("Cancel Refund OPD"));
    resize(480, 330);
    place(new QLabel(QStringLiteral("OPD Refund No."), this), "Label1", 16, 16, 110);
    txtrfno = edit(this, "txtrfno", 130, 16, 140);
    Frame1 = place(new QGroupBox(this), "Frame1", 16, 48, 448, 170);
    // Makes a caption and its value label as a pair inside Frame1, so hiding the frame hides them
    // all. The value starts 112 to the right of a caption 110 wide: with x = 8 it begins at 120.
    // The caption's object name adds "Caption" to the value's, as in "lblNameCaption".
    const auto detail = [this](const char* name, const char* caption, int x, int y, int w) {
        place(new QLabel(QString::fromLatin1(caption), Frame1), (QByteArray(name) + "Caption").constData(), x, y, 110);
        return place(new QLabel(Frame1), name, x + 112, y, w);
    };
    lblName = detail("lblName", "Name", 8, 14, 320);
    lblrfamt = detail("lblrfamt", "Refund : Amount", 8, 44, 100);
    lblrfdate = detail("lblrfdate", "Date", 240, 44, 90);
    lblrcno = detail("lblrcno", "Against Receipt No.", 8, 74, 120);
    lblrcamt = detail("lblrcamt", "Receipt: Amount", 8, 104, 100);
    lblrcdate = detail("lblrcdate", "Date", 240, 104, 90);
    // The frame and the reason stay hidden until txtrfno_Validate has accepted a refund.
    Frame1->hide();
    Label8 = place(new QLabel(QStringLiteral("Reason to Cancel"), this), "Label8", 16, 230, 110);
    tcancel = edit(this, "tcancel", 130, 230, 330);
    Label8->hide();
    tcancel->hide();
    Command1 = button(QStringLiteral("OK"), "Command1", this);
    Command1->setGeometry(250, 280, 100, 32);
    Command2 = button(QStringLiteral("Cancel"), "Command2", this);
    Command2->setGeometry(360, 280, 100, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    txtrfno->installEventFilter(this);
    tcancel->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

bool frmopdref::txtrfno_Validate()
{
    // Set to true by the last step alone, so a refusal or an exception caught on the way counts as
    // not valid and the event filter keeps the focus on the number.
    bool valid = false;
    runHandler(this, QStringLiteral("frmopdref txtrfno_Validate"), [&] {
        txtrfno->setText(validateMasterCode(
            this, txtrfno->text(), QStringLiteral("rectno"), QStringLiteral("PAYMENT"),
            QStringLiteral("select * from PAYMENT where ptype in ('RF')"), QStringLiteral("rectno"),
            QStringLiteral("rectno`patno"), SqlFragment(QStringLiteral("ptype in ('RF')"))));
        // Picking an RF row isn't enough: this also refuses a refund that is already cancelled,
        // names no receipt or belongs to another kind of registration. On a refusal the details
        // stay as they were.
        const RefundToCancel r = findRefundToCancel(txtrfno->text());
        if (!r.refusal.isEmpty()) {
            msgBox(r.refusal);
            return;
        }
        lblName->setText(r.name);
        // Fifteen digits keep large amounts readable: 1234567.5 is shown whole, where the default
        // of six would give 1.23457e+06.
        lblrfamt->setText(QString::number(r.amount, 'g', 15));
        lblrcno->setText(r.receipt);
        // Kept as dates for the day-close checks in Command1_Click, since the labels hold only
        // formatted text.
        refundDate_ = r.date;
        receiptDate_ = r.receiptDate;
        lblrfdate->setText(refundShortDate(r.date));
        lblrcdate->setText(refundShortDate(r.receiptDate));
        lblrcamt->setText(QString::number(r.receiptAmount, 'g', 15));
        Frame1->show();
        Label8->show();
        tcancel->show();
        // A disabled box is the mark of an accepted number that Command1_Click looks for. It also
        // keeps the number from changing while the details of this refund are on show.
        txtrfno->setEnabled(false);
        valid = true;
    });
    return valid;
}

void frmopdref::Command1_Click()
{
    runHandler(this, QStringLiteral("frmopdref Command1_Click"), [this] {
        const QString rfno = txtrfno->text().trimmed();
        // An enabled box means no refund has been accepted yet, so the dates and labels used below
        // would be empty.
        if (txtrfno->isEnabled() || rfno.isEmpty())
            return;
        // The day-close and reason checks come before the questions, so the user isn't asked to
        // confirm a cancellation that would be stopped here anyway.
        if (isDayClosed(refundDate_, true) || isDayClosed(receiptDate_, true))
            return;
        if (lblrcno->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please enter a valid Recipt No."));
            return;
        }
        if (tcancel->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please enter the reason for cancellation"));
            trySetFocus(tcancel);
            return;
        }
        if (!askYesNo(QStringLiteral("Are You sure You want to cancel the Refund No. ") + rfno, {}, 2))
            return;
        // Read here for the question alone; cancelRefund finds the registration again inside its
        // transaction. A receipt without bill lines has none, and the second question is left out.
        const QString linked = receiptRegistration(lblrcno->text());
        if (!linked.isEmpty() &&
            !askYesNo(QStringLiteral("This receipt is associated with Registration No ") + linked +
                          QStringLiteral(" Cancelling this refund will cancel thi registration number too. Are you sure "),
                      {}, 2))
            return;
        // The refund is read again under a lock, so a refusal is still possible after all the
        // checks above. The window then stays open with the reason as typed.
        const QString refusal = cancelRefund(rfno, tcancel->text().trimmed());
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            return;
        }
        msgBox(QStringLiteral("Refund has been Canceled"));
        closeFormWindow(this);
    });
}

bool frmopdref::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        // Here, unlike in frmcancrcpt, an empty number is checked too, and a refused one gets the
        // focus back. Once the number is accepted the box is disabled and this branch is passed
        // over.
        if (watched == txtrfno && txtrfno->isEnabled()) {
            if (!txtrfno_Validate())
                trySetFocus(txtrfno);
        } else if (watched == tcancel && tcancel->isVisible() && tcancel->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please enter the reason for cancellation"));
            trySetFocus(tcancel);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerReceiptRefundForms()
{
    // Form_Load is given as the load step because the date must be set before the window is used.
    // The second window has no such step and starts empty.
    registerForm(QStringLiteral("frmcancrcpt"),
                 {[](const QVariantMap&) -> QWidget* { return new frmcancrcpt; }, {}, loadOf(&frmcancrcpt::Form_Load)});
    registerForm(QStringLiteral("frmopdref"), {[](const QVariantMap&) -> QWidget* { return new frmopdref; }, {}});
}

}  // namespace vitalora
