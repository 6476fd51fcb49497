/*
 * Checks three boxes in turn and then cancels the visit they name. Each check also fetches values
 * for the next step: the registration gives visitType_ and patientCode_, the type gives the charge
 * codes that limit the visits, and the visit gives chargeCode_. The boxes must therefore be left
 * in the order type, registration, visit before a button is pressed. Both buttons go through
 * cancelVisit(), which closes the form only after a successful cancellation.
 */
#include "opd/visit_cancel_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/text_utils.h"
#include "opd/opd_visit_card_print.h"
#include "opd/visit_cancel.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

namespace {

// The values validateCode fetched after the field names, or none.
QStringList visitFetched(const CodeLookup& lookup, int asked)
{
    // The collection goes in holding only the asked field names, so a count no higher than asked
    // means that nothing was fetched.
    if (!lookup.fields || lookup.fields->count() <= asked)
        return {};
    // The fetched values come as one last item, separated by backquotes, and are read from the
    // second token on: with asked = 2, tokens 2 and 3 become values 0 and 1.
    const QString item = lookup.fields->item(lookup.fields->count()).toString();
    QStringList values;
    for (int i = 0; i < asked; ++i)
        values.append(nthToken(i + 2, item, QStringLiteral("`")).trimmed());
    return values;
}

}  // namespace

frmcancopd::frmcancopd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmcancopd"));
    setWindowTitle(QStringLiteral("Cancel OPD"));
    resize(420, 200);
    place(new QLabel(QStringLiteral("OPD Type"), this), "Label1", 16, 16, 100);
    topdtype = edit(this, "topdtype", 120, 16, 100);
    place(new QLabel(QStringLiteral("OPD Number"), this), "Label2", 16, 46, 100);
    topdno = edit(this, "topdno", 120, 46, 140);
    place(new QLabel(QStringLiteral("Vistno"), this), "Label3", 16, 76, 100);
    tvisitno = edit(this, "tvisitno", 120, 76, 60);
    okbt = button(QStringLiteral("&Cancel Opd"), "okbt", this);
    okbt->setGeometry(16, 130, 120, 32);
    cancprt = button(QStringLiteral("Cancel && &Print"), "cancprt", this);
    cancprt->setGeometry(146, 130, 120, 32);
    Back = button(QStringLiteral("&Back"), "Back", this);
    Back->setGeometry(276, 130, 120, 32);
    connect(okbt, &QPushButton::clicked, this, [this] { cancelVisit(false); });
    connect(cancprt, &QPushButton::clicked, this, [this] { cancelVisit(true); });
    connect(Back, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // Without the filter no box would be checked on leaving, and the fetched members would stay
    // empty.
    for (QLineEdit* box : {topdtype, topdno, tvisitno})
        box->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

void frmcancopd::topdtype_Validate()
{
    runHandler(this, QStringLiteral("frmcancopd topdtype_Validate"), [this] {
        topdtype->setText(validateMasterCode(this, topdtype->text(), QStringLiteral("CODE"), QStringLiteral("opdtype"),
                                             QStringLiteral("select * from opdtype"), QStringLiteral("CODE"),
                                             QStringLiteral("code`name")));
    });
}

void frmcancopd::topdno_Validate()
{
    runHandler(this, QStringLiteral("frmcancopd topdno_Validate"), [this] {
        CodeLookup lookup;
        lookup.code = topdno->text();
        lookup.keyField = QStringLiteral("patno");
        lookup.table = QStringLiteral("bills");
        // The list and the condition both keep to OPD registrations of the type in the first box,
        // so a typed number is held to the same rule as a picked one.
        lookup.listQuery = opdRegistrationsOfType(topdtype->text());
        lookup.condition = SqlFragment(QStringLiteral("typ = 'O' and TYPEOPD = ?"), {topdtype->text().trimmed()});
        lookup.orderField = QStringLiteral("BILLS.patno||patno");
        lookup.orderChoices = QStringLiteral("patno");
        lookup.fetchFields = true;
        lookup.fields = std::make_shared<Collection<QVariant>>();
        // The order of these names fixes the positions read below: 0 is typeopd, 1 is pcode.
        lookup.fields->add(QStringLiteral("typeopd"));
        lookup.fields->add(QStringLiteral("pcode"));
        lookup.callingForm = this;
        topdno->setText(validateCode(lookup));
        const QStringList values = visitFetched(lookup, 2);
        if (!values.isEmpty()) {
            // tvisitno_Validate() takes its charge codes from this fetched type, not from the text
            // of the topdtype box.
            visitType_ = values.value(0);
            patientCode_ = values.value(1);
        }
    });
}

void frmcancopd::tvisitno_Validate()
{
    runHandler(this, QStringLiteral("frmcancopd tvisitno_Validate"), [this] {
        // Text that counts as zero, such as an empty box, is written out as "0" before the lookup
        // uses it as a number.
        if (toNumber(tvisitno->text()) == 0)
            tvisitno->setText(QStringLiteral("0"));
        const QStringList codes = visitChargeCodes(visitType_);
        CodeLookup lookup;
        lookup.kind = QStringLiteral("I");
        lookup.code = tvisitno->text();
        lookup.keyField = QStringLiteral("visitno");
        lookup.table = QStringLiteral("billtr");
        // List and check share one condition, so a visit that is already cancelled can be neither
        // picked nor typed.
        lookup.listQuery = visitChargeLinesQuery(topdno->text(), codes);
        lookup.condition = visitChargeLinesCondition(topdno->text(), codes);
        lookup.orderField = QStringLiteral("visitno");
        lookup.orderChoices = QStringLiteral("visitno");
        lookup.fetchFields = true;
        lookup.fields = std::make_shared<Collection<QVariant>>();
        lookup.fields->add(QStringLiteral("icode"));
        lookup.fields->add(QStringLiteral("amt"));
        lookup.callingForm = this;
        tvisitno->setText(validateCode(lookup));
        const QStringList values = visitFetched(lookup, 2);
        // Of the two fetched values only icode is kept; it tells the cancellation which charge of
        // the visit is meant.
        if (!values.isEmpty())
            chargeCode_ = values.value(0);
    });
}

// Reports success through done, which is cleared first so that each early return leaves it false.
void frmcancopd::prfrmcancopd(bool& done)
{
    done = false;
    const int visit = int(toNumber(tvisitno->text()));
    // Stops the "0" that the checks put into an empty box, before anything is written.
    if (visit <= 0) {
        msgBox(QStringLiteral("Please enter valid visit no."));
        trySetFocus(tvisitno);
        return;
    }
    // The registration and visit come from the boxes, while the patient and charge codes are those
    // the checks fetched.
    const VisitCancellation cancelled = cancelOpdVisit(topdno->text(), patientCode_, chargeCode_, visit);
    if (!cancelled.refusal.isEmpty()) {
        msgBox(cancelled.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // No refusal, yet nothing cancelled: no live charge line matched, for example because it was
    // cancelled after the box was checked. The form stays open.
    if (!cancelled.cancelled) {
        msgBox(QStringLiteral("No charge of this visit is left to cancel: nothing was cancelled."));
        return;
    }
    done = true;
}

void frmcancopd::cancelVisit(bool print)
{
    runHandler(this, QStringLiteral("frmcancopd cancel"), [&] {
        bool done = false;
        prfrmcancopd(done);
        if (!done)
            return;
        // The slip comes after the cancellation has been committed, so a printing problem cannot
        // undo it, and before the form closes, since its numbers are read from the boxes.
        if (print)
            printCancelOpdSlip(topdno->text().trimmed(), static_cast<qint16>(toNumber(tvisitno->text())), false);
        closeFormWindow(this);
    });
}

bool frmcancopd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == tvisitno && toNumber(tvisitno->text()) == 0)
        tvisitno->setText(QStringLiteral("0"));
    // A box that loses the focus while the form is hidden is not checked, so no lookup starts
    // then.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Back)) {
        if (watched == topdtype)
            topdtype_Validate();
        else if (watched == topdno)
            topdno_Validate();
        else if (watched == tvisitno)
            tvisitno_Validate();
    }
    // The event is passed on in every case, so the box still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void registerVisitCancelForms()
{
    registerForm(QStringLiteral("frmcancopd"), {[](const QVariantMap&) -> QWidget* { return new frmcancopd; }, {}});
}

}  // namespace vitalora
