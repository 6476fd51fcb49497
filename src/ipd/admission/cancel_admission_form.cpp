/*
 * Lays the window out at fixed positions and takes the user through two stages. Leaving the number
 * box runs checkNumber, which turns the number into an admitted patient, fills the labels, reveals
 * Frame1 and locks the box; the reason box and the cancel button sit in Frame1, so
 * cancelRegistration comes second. The handlers share checking_: while it is set, focus leaving
 * the number box starts no check.
 */
#include "ipd/admission/cancel_admission_form.h"

#include "billing/cancellations.h"
#include "billing/room_pickers.h"
#include "core/handler_guard.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vitalora {

namespace {

// Puts a fixed caption at the left and an empty label beside it, and returns the empty one so that
// checkNumber can fill it.
QLabel* shown(QWidget* parent, const char* caption, const char* name, int y)
{
    (new QLabel(QString::fromLatin1(caption), parent))->setGeometry(12, y, 80, 22);
    return place(new QLabel(parent), name, 95, y, 330);
}

} // namespace

frmCancelIPDRegistration::frmCancelIPDRegistration(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCancelIPDRegistration"));
    setWindowTitle(QStringLiteral("Cancel IPD Registration"));
    setFixedSize(460, 400);
    auto* title = new QLabel(QStringLiteral("Cancel IPD Registation"), this);
    title->setGeometry(12, 8, 300, 26);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    (new QLabel(QStringLiteral("IPD Registration No."), this))->setGeometry(12, 44, 130, 22);
    txtipdno = place(new QLineEdit(this), "txtipdno", 145, 44, 130);
    Command3 = place(button(QStringLiteral("&Go"), "Command3", this), "Command3", 285, 42, 60, 26);

    Frame1 = place(new QGroupBox(this), "Frame1", 8, 76, 444, 316);
    lblName = shown(Frame1, "Name", "lblName", 14);
    lblagesex = shown(Frame1, "Age/Sex", "lblagesex", 40);
    lbladmission = shown(Frame1, "Admission", "lbladmission", 66);
    lblpanel = shown(Frame1, "Panel", "lblpanel", 92);
    lblWard = shown(Frame1, "Ward", "lblWard", 118);
    (new QLabel(QStringLiteral("Reason for Cancellation"), Frame1))->setGeometry(12, 146, 200, 22);
    txreason = place(new QPlainTextEdit(Frame1), "txreason", 12, 170, 420, 90);
    Command1 = place(button(QStringLiteral("&Cancel IPD Registration"), "Command1", Frame1), "Command1", 60, 272,
                     200, 30);
    Command2 = place(button(QStringLiteral("&Exit"), "Command2", Frame1), "Command2", 280, 272, 100, 30);
    // Hiding the frame hides its children too, so no reason can be typed and nothing cancelled
    // before checkNumber has found a patient.
    Frame1->hide();

    // "&Go" only takes the focus, and so runs the number check.
    connect(Command3, &QPushButton::clicked, this, [this] { Command3->setFocus(); });
    connect(Command1, &QPushButton::clicked, this, [this] { cancelRegistration(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Set before closing, since the focus leaving txtipdno as the window goes would otherwise
        // start a number check.
        checking_ = true;
        closeFormWindow(this);
    });
    txtipdno->installEventFilter(this);
    installFormKeys(this);
}

void frmCancelIPDRegistration::checkNumber()
{
    const auto patient = pickAdmittedPatient(txtipdno->text());
    // Without a patient the form stays in its first stage, with the focus back in the number box
    // for another try.
    if (!patient) {
        trySetFocus(txtipdno);
        return;
    }
    // The patient's own number replaces what was typed; cancelRegistration later reads it back
    // from this box.
    txtipdno->setText(patient->patno.trimmed());
    lbladmission->setText(patient->admdatetime.toString(QStringLiteral("dd/MMM/yy HH:mm")));
    // An age of 45 and a sex of M show as "45yrs / M".
    lblagesex->setText(patient->Patage + QStringLiteral("yrs / ") + patient->Patsex);
    lblName->setText(patient->patname);
    lblpanel->setText(patient->panelname);
    lblWard->setText(patient->LastRoom);
    Frame1->show();
    // Locking the box ties the number to the patient on show. eventFilter also tests isEnabled, so
    // the focus lost by disabling the box starts no second check.
    txtipdno->setEnabled(false);
    Command3->setEnabled(false);
    trySetFocus(txreason);
}

// Each refusal returns with the window still open and the typed reason in place; the window closes
// only after cancelIpdRegistration has returned true.
void frmCancelIPDRegistration::cancelRegistration()
{
    runHandler(this, QStringLiteral("frmCancelIPDRegistration Command1"), [this] {
        const QString number = txtipdno->text().trimmed();
        if (!askYesNo(QStringLiteral("Are you sure you want to cancel IPD registartion number ") + number +
                          QStringLiteral(" "),
                      {}, 2))
            return;
        // Trimming serves the test alone: a reason of nothing but spaces is refused, while an
        // accepted one is passed on as typed.
        if (txreason->toPlainText().trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please specify the reason for cancellation"));
            return;
        }
        if (number.isEmpty()) {
            msgBox(QStringLiteral("Please enter valid IPD Registration Number"));
            return;
        }
        QString reason = txreason->toPlainText();
        if (!cancelIpdRegistration(number, reason))
            return;
        msgBox(QStringLiteral("Done"));
        checking_ = true;
        closeFormWindow(this);
    });
}

// Runs the check when the focus leaves a visible, enabled number box. The event still goes on to
// the base class, so the line edit handles its own loss of focus.
bool frmCancelIPDRegistration::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtipdno && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        txtipdno->isEnabled() && isCheckedLeave(static_cast<QFocusEvent*>(event))) {
        // The flag spans the whole check because checkNumber moves the focus itself, and a
        // FocusOut raised meanwhile must not start a nested check.
        checking_ = true;
        runHandler(this, QStringLiteral("frmCancelIPDRegistration txtipdno"), [this] { checkNumber(); });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void frmCancelIPDRegistration::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        checking_ = true;
        closeFormWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void registerCancelAdmissionForm()
{
    registerForm(QStringLiteral("frmCancelIPDRegistration"),
                 {[](const QVariantMap&) -> QWidget* { return new frmCancelIPDRegistration; }, {}});
}

} // namespace vitalora
