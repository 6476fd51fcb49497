/*
 * Builds the windows that take a registration number and hand it to a printing routine.
 * registrationSlipForm is one class for three windows; a Kind supplies its texts, the type of
 * registration and the routine to call, while frmbillbreakup adds a patient name and a date. In
 * both, leaving the number box runs a check that writes the looked-up code back into it, and the
 * buttons pass on whatever the box then holds. The checking_ flag keeps that check from running
 * inside itself and from starting while the window closes.
 */
#include "ipd/print/ipd_print_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/print/ipd_breakup_print.h"
#include "ipd/print/ipd_slips_print.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

namespace {

QLabel* headingLabel(const QString& text, QWidget* parent)
{
    auto* label = place(new QLabel(text, parent), "lblheading", 12, 8, 300, 26);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

registrationSlipForm::registrationSlipForm(const Kind& kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    setObjectName(QString::fromLatin1(kind.form));
    setWindowTitle(QString::fromLatin1(kind.caption));
    setFixedSize(360, 140);
    lblheading = headingLabel(QString::fromLatin1(kind.heading), this);
    place(new QLabel(QString::fromLatin1(kind.label), this), "Label1", 12, 48, 110);
    regno = place(new QLineEdit(this), "regno", 125, 48, 150);
    previewButton = place(button(QString::fromLatin1(kind.previewCaption), kind.previewName, this), kind.previewName, 12, 95, 100, 28);
    printButton = place(button(QString::fromLatin1(kind.printCaption), kind.printName, this), kind.printName, 125, 95, 100, 28);
    Cancel = place(button(QString::fromLatin1(kind.closeCaption), "Cancel", this), "Cancel", 238, 95, 100, 28);
    // Lets eventFilter see the box lose the focus, which is what starts the number check.
    regno->installEventFilter(this);
    connect(previewButton, &QPushButton::clicked, this, [this] { print(true); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(false); });
    connect(Cancel, &QPushButton::clicked, this, [this] {
        // Set before closing, because closing takes the focus off the box and would otherwise
        // start the number check in a window that is going away. It is not reset.
        checking_ = true;
        closeFormWindow(this);
    });
}

void registrationSlipForm::regno_Validate()
{
    // The same type restricts both the typed code and the list offered, so that an OPD number is
    // not accepted for a consent form, nor an IPD number for the OPD slip.
    const QString typ = QString::fromLatin1(kind_.typ);
    CodeLookup lookup;
    lookup.code = regno->text();
    lookup.keyField = QStringLiteral("PATNO");
    lookup.table = QStringLiteral("bills");
    lookup.condition = SqlFragment(QStringLiteral(" bills.typ = ? "), {typ});
    lookup.listQuery = SqlFragment(QStringLiteral("select bills.patno as PATNO, patient.name as name, bills.bdate, bills.cons "
                                                  "from bills, patient where patient.code = bills.pcode and bills.typ = ? "),
                                   {typ});
    lookup.orderField = QStringLiteral("CODE");
    lookup.orderChoices = QStringLiteral("CODE`NAME");
    lookup.callingForm = this;
    regno->setText(validateCode(lookup));
}

void registrationSlipForm::print(bool preview)
{
    // The text goes out as it stands; the number is checked when the box loses the focus, not
    // here.
    runHandler(this, QString::fromLatin1(kind_.form) + QStringLiteral(" print"), [&] { kind_.print(regno->text(), preview); });
}

bool registrationSlipForm::eventFilter(QObject* watched, QEvent* event)
{
    // The check runs only for a visible window, and not while one is already running: a list or
    // message opened by it can move the focus again and would start it a second time.
    // isCheckedLeave weighs the focus event against the close button.
    if (watched == regno && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Cancel)) {
        checking_ = true;
        runHandler(this, QString::fromLatin1(kind_.form) + QStringLiteral(" regno"), [this] { regno_Validate(); });
        checking_ = false;
    }
    // The base class returns false, so the box still handles the focus event itself.
    return QWidget::eventFilter(watched, event);
}

frmbillbreakup::frmbillbreakup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmbillbreakup"));
    setWindowTitle(QStringLiteral("Bill Break-Up"));
    setFixedSize(460, 260);
    headingLabel(QStringLiteral("Bill Break-Up"), this);
    (new QLabel(QStringLiteral("Registration No."), this))->setGeometry(12, 48, 110, 22);
    Text1 = place(new QLineEdit(this), "Text1", 125, 48, 130);
    patname = place(new QLabel(this), "patname", 265, 48, 185);
    (new QLabel(QStringLiteral("Bill Date"), this))->setGeometry(12, 78, 110, 22);
    kvdate1 = place(new QDateEdit(QDate::currentDate(), this), "kvdate1", 125, 78, 130);
    kvdate1->setCalendarPopup(true);
    kvdate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    prevcomm = place(button(QStringLiteral("Pre&view"), "prevcomm", this), "prevcomm", 12, 115, 100, 28);
    prncomm = place(button(QStringLiteral("&Draft Print"), "prncomm", this), "prncomm", 125, 115, 100, 28);
    exitcomm = place(button(QStringLiteral("E&xit"), "exitcomm", this), "exitcomm", 238, 115, 100, 28);
    place(new QLabel(QStringLiteral("Whats this :::: "), this), "Label11", 12, 155, 100);
    auto* about = place(new QLabel(QStringLiteral(
                                       "This report gives the complete details of all the services that were availed by the "
                                       "patient  during his stay in the hospital with the amount to be charged from him ,the "
                                       "payment he had deposited and the balance amount that is to be charged from him."),
                                   this),
                        "Label10", 12, 175, 436, 75);
    about->setWordWrap(true);
    Text1->installEventFilter(this);
    connect(prevcomm, &QPushButton::clicked, this, [this] { printpending(true); });
    connect(prncomm, &QPushButton::clicked, this, [this] { printpending(false); });
    connect(exitcomm, &QPushButton::clicked, this, [this] {
        checking_ = true;
        closeFormWindow(this);
    });
}

// Only the first character changes: " ravi KUMAR " gives "Ravi KUMAR".
QString frmbillbreakup::mycase(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? t : t.left(1).toUpper() + t.mid(1);
}

void frmbillbreakup::Text1_Validate()
{
    CodeLookup lookup;
    lookup.code = Text1->text();
    lookup.keyField = QStringLiteral("patno");
    lookup.table = QStringLiteral("bills");
    lookup.listQuery = SqlFragment(
        QStringLiteral("select patno, patient.code, patient.name from patient, bills where patient.code = bills.pcode AND TYP = 'I'"));
    lookup.orderField = QStringLiteral("patno");
    lookup.callingForm = this;
    // What follows uses the code that came back, not the text typed: first the bill's pcode, then
    // the patient's name under that code.
    const QString number = validateCode(lookup);
    Text1->setText(number);
    const QString pcode = lookupField(QStringLiteral("patno"), number, QStringLiteral("bills"), QStringLiteral("pcode"));
    patname->setText(mycase(lookupByCode(pcode, QStringLiteral("patient"), nullptr, nullptr, QStringLiteral("Name"))));
}

void frmbillbreakup::printpending(bool preview)
{
    runHandler(this, QStringLiteral("frmbillbreakup printpending"), [&] {
        // The chosen day is passed as its midnight, the start of the day.
        printBillBreakup(Text1->text(), localDateTime(kvdate1->date(), QTime(0, 0)), preview);
    });
}

bool frmbillbreakup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), exitcomm)) {
        checking_ = true;
        runHandler(this, QStringLiteral("frmbillbreakup Text1"), [this] { Text1_Validate(); });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void frmbillbreakup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // As with the exit button, the flag comes first so that closing does not start the number
        // check.
        checking_ = true;
        closeFormWindow(this);
        return;
    }
    // Enter moves on like Tab when enterAsTab takes the key; a key it does not take goes to the
    // base class.
    if (enterAsTab(this, event->key()))
        return;
    QWidget::keyPressEvent(event);
}

void registerIpdPrintForms()
{
    // Static because the factories below keep a reference to their element and use it whenever a
    // window is opened, after this function has returned; a plain local array would be gone by
    // then. An entry that gives no closeCaption keeps "&Cancel".
    static const registrationSlipForm::Kind kinds[] = {
        {"cform", "Consent Form...", "Consent Form", "Registratiion No:", "prev", "Pre&view", "dosp", "Dos&Print", "I",
         printConsentForm},
        {"dslip", "Discharge Slip...", "Discharge Slip", "Registraion No:", "disslip1", "Pre&view", "dosp", "Dos&Print", "I",
         printDischargeSlip},
        {"oslip", "Opd Slip", "OPD Slip", "Registration No.", "pprint", "Pre&view", "dprint", "Dos&print", "O", printOpdSlip,
         "&Back"},
    };
    for (const registrationSlipForm::Kind& kind : kinds)
        registerForm(QString::fromLatin1(kind.form),
                     {[&kind](const QVariantMap&) -> QWidget* { return new registrationSlipForm(kind); }, {}});
    registerForm(QStringLiteral("frmbillbreakup"), {[](const QVariantMap&) -> QWidget* { return new frmbillbreakup; }, {}});
}

}  // namespace vitalora
