/*
 * Builds the Cancel Receipt window and runs its two steps. Leaving the number field starts
 * trcptno_Validate, which settles the number, describes the receipt and keeps its date in
 * receiptDate. cmdCancel_Click then relies on that date for the day-close check, confirms, and
 * passes the number and reason to cancelReceipt.
 */
#include "opd/receipt_cancel_form.h"

#include "billing/bill_checks.h"
#include "billing/cancellations.h"
#include "core/handler_guard.h"
#include "opd/receipt_cancel.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

// Lays the widgets out at fixed places; Label2 starts blank and is filled by trcptno_Validate.
frmCancelReceipt::frmCancelReceipt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCancelReceipt"));
    setWindowTitle(QStringLiteral("Cancel Receipt "));
    resize(460, 200);
    named(new QLabel(QStringLiteral("Receipt Number"), this), "Label1")->setGeometry(16, 16, 110, 24);
    trcptno = named(new QLineEdit(this), "trcptno");
    trcptno->setGeometry(130, 16, 140, 24);
    Label2 = named(new QLabel(this), "Label2");
    Label2->setGeometry(16, 50, 428, 24);
    named(new QLabel(QStringLiteral("Reason"), this), "Label3")->setGeometry(16, 84, 110, 24);
    Treason = named(new QLineEdit(this), "Treason");
    Treason->setGeometry(130, 84, 314, 24);
    cmdCancel = button(QStringLiteral("&Cancel Receipt"), "cmdCancel", this);
    cmdCancel->setGeometry(230, 140, 120, 32);
    Command1 = button(QStringLiteral("E&xit"), "Command1", this);
    Command1->setGeometry(356, 140, 88, 32);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    // The focus loss of the number field reaches eventFilter only through this.
    trcptno->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this, [this] { close(); });
}

bool frmCancelReceipt::trcptno_Validate()
{
    // A blank number passes, so the user can leave the field and reach Exit; cmdCancel_Click
    // refuses it instead.
    if (trcptno->text().trimmed().isEmpty())
        return true;
    // Turned true only by the handler's last step, so any earlier way out answers false.
    bool valid = false;
    runHandler(this, QStringLiteral("frmCancelReceipt trcptno_Validate"), [&] {
        CodeLookup lookup;
        lookup.code = trcptno->text();
        lookup.keyField = QStringLiteral("rectno");
        lookup.table = QStringLiteral("payment");
        // The same test of CANCEL as in cancellableReceiptsQuery; change both together.
        lookup.condition = SqlFragment(QStringLiteral("(CANCEL is null or CANCEL <> 'Y')"));
        lookup.listCaption = QStringLiteral("Choose Receipt to Cancel");
        lookup.orderField = QStringLiteral("rectno");
        lookup.orderChoices = QStringLiteral("rectno`BDATE`PATNO`AMT");
        lookup.listQuery = cancellableReceiptsQuery();
        lookup.callingForm = this;
        // What validateCode answers replaces the typed text and is then looked up afresh, so the
        // date and caption belong to the number now shown.
        trcptno->setText(validateCode(lookup));
        const ReceiptToCancel receipt = findReceiptToCancel(trcptno->text());
        if (!receipt.found) {
            msgBox(QStringLiteral("Please enter a valid receipt number"));
            trcptno->setFocus();
            return;
        }
        receiptDate = receipt.date;
        if (!receipt.caption.isEmpty())
            Label2->setText(receipt.caption);
        // The answer is not used here: a receipt of a closed day still validates, and
        // cmdCancel_Click asks again and stops there.
        isDayClosed(receiptDate, true);
        valid = true;
    });
    return valid;
}

void frmCancelReceipt::cmdCancel_Click()
{
    runHandler(this, QStringLiteral("frmCancelReceipt cmdCancel_Click"), [this] {
        const QString number = trcptno->text().trimmed();
        if (number.isEmpty()) {
            msgBox(QStringLiteral("Please enter a valid Recipt No."));
            return;
        }
        if (isDayClosed(receiptDate, true))
            return;
        // For a receipt with a registration, cancelReceipt asks a second question of its own.
        if (!askYesNo(QStringLiteral("Are You sure You want to cancel the Recipt No. ") + number, {}, 2))
            return;
        cancelReceipt(number, Treason->text());
        close();
    });
}

bool frmCancelReceipt::eventFilter(QObject* watched, QEvent* event)
{
    // The visibility test keeps a focus loss from starting the lookup while the window is hidden.
    // The event still goes on to the base class.
    if (watched == trcptno && event->type() == QEvent::FocusOut && isVisible())
        trcptno_Validate();
    return QWidget::eventFilter(watched, event);
}

void registerCancelReceiptForms()
{
    // The factory ignores the arguments passed, so the window opens with blank fields.
    registerForm(QStringLiteral("frmCancelReceipt"), {[](const QVariantMap&) -> QWidget* {
                                                          return new frmCancelReceipt;
                                                      },
                                                      {}});
}

} // namespace vitalora
