/*
 * Opens the windows for payments, credit notes, refunds, adjustments, department concessions and
 * OPD prints by form name, passing the starting values as a map of named members. The four
 * document openers gather their values and hand them to openDocument, which checks that the form
 * exists and decides between an existing document and a new one. registerPaymentDocumentOpeners
 * makes the openers callable by name with a plain argument list. incrementReceiptCounter stands
 * apart: it draws the next receipt number and shows it on an entry form.
 */
#include "billing/payment_documents.h"

#include "billing/counters.h"
#include "data/amount.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <QObject>

namespace vitalora {

namespace {

const QString kNotBuiltYet = QStringLiteral(" is not built yet.");

// True when the form can be opened by its name; otherwise the user is told which window is not
// part of this version yet.
bool formBuilt(const QString& formName, const QString& what)
{
    // Asked before opening, so the user gets a message naming the window and the caller simply
    // returns.
    if (forms().isBuilt(formName))
        return true;
    msgBox(what + kNotBuiltYet);
    return false;
}

// Opens a fresh document form: the existing document, or a new one with its starting values.
// Every caller asks for a modal form; one that does not gets a modal form too, since a form
// unloaded at once would leave nothing on screen.
void openDocument(const QString& formName, const QString& what, const QString& documentNo, QVariantMap newValues)
{
    if (!formBuilt(formName, what))
        return;
    QVariantMap members;
    // A number made of spaces counts as none. For an existing document the starting values are
    // dropped, so an amount or patient passed along with a number does not reach the form.
    if (!documentNo.trimmed().isEmpty()) {
        members.insert(QStringLiteral("newentry"), false);
        members.insert(QStringLiteral("billno"), documentNo);
        members.insert(QStringLiteral("oldentry"), true);
    } else {
        members = std::move(newValues);
        // Set after the move, which replaces the whole map; set earlier, it would be lost.
        members.insert(QStringLiteral("newentry"), true);
    }
    forms().open(formName, members, true);
}

QVariantMap patientValues(Amount amount, const QString& patno, const QString& pcode)
{
    // patno is left out when blank, so a form can tell no registration from an empty one. These
    // forms take the amount as ttamt, whereas the payment window takes it as tamt.
    QVariantMap values{{QStringLiteral("pcode"), pcode}, {QStringLiteral("ttamt"), amount}};
    if (!patno.trimmed().isEmpty())
        values.insert(QStringLiteral("patno"), patno);
    return values;
}

}  // namespace

void showPaymentForm(const QString& documentNo, const QVariant& amount, bool, const QString& patno,
                     const QString& billKinds)
{
    QVariantMap values{{QStringLiteral("typ"), billKinds}, {QStringLiteral("tamt"), Amount::of(amount)}};
    // With a registration given, its patient's name is found in two steps, BILLS for the pcode and
    // then PATIENT for the name. tpatnoEnabled is passed as false along with them, and without a
    // registration none of the three members is sent.
    if (!patno.trimmed().isEmpty()) {
        values.insert(QStringLiteral("patno"), patno);
        const QString pcode =
            lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"), QStringLiteral("pcode"));
        values.insert(QStringLiteral("patname"), lookupByCode(pcode.trimmed(), QStringLiteral("PATIENT")));
        values.insert(QStringLiteral("tpatnoEnabled"), false);
    }
    openDocument(QStringLiteral("frmNewpay"), QStringLiteral("The payment window"), documentNo, values);
}

void showCreditNoteForm(const QString& documentNo, const QVariant& amount, bool, const QString& patno,
                        const QString& pcode)
{
    // The unnamed bool is the modal choice, kept in the signature but not read, since openDocument
    // opens modally in each case.
    openDocument(QStringLiteral("frmcrnote"), QStringLiteral("The credit note window"), documentNo,
                 patientValues(Amount::of(amount), patno, pcode));
}

void showRefundForm(const QString& documentNo, const QVariant& amount, bool, const QString& patno,
                    const QString& pcode, const QString& ipopd)
{
    QVariantMap values = patientValues(Amount::of(amount), patno, pcode);
    // Added to the shared patient values, as only the refund window takes the OPD/IPD choice.
    values.insert(QStringLiteral("ipopd"), ipopd);
    openDocument(QStringLiteral("formrefpay"), QStringLiteral("The refund window"), documentNo, values);
}

void showPrevAdjustmentForm(const QString& documentNo, const QVariant& amount, bool, const QString& patno,
                            const QString& pcode)
{
    openDocument(QStringLiteral("frmprvadjustment"), QStringLiteral("The adjustment window"), documentNo,
                 patientValues(Amount::of(amount), patno, pcode));
}

void showDeptConcessionForm(QObject* ipdBillForm, const QString& concessionAuthority)
{
    // This window edits no numbered document, so it bypasses openDocument and makes the same check
    // itself. The bill form goes in as a plain QObject pointer and must stay alive while the
    // window is open.
    if (!formBuilt(QStringLiteral("frmdptcons"), QStringLiteral("The department concession window")))
        return;
    forms().open(QStringLiteral("frmdptcons"),
                 {{QStringLiteral("ipform"), QVariant::fromValue(ipdBillForm)},
                  {QStringLiteral("syipcauth"), concessionAuthority}},
                 true);
}

void showOpdReceiptCrystal(const QString& rectno)
{
    // The print windows open without blocking the caller, and no check for a built form is made
    // first.
    forms().open(QStringLiteral("PrintopdRct"), {{QStringLiteral("rectno"), rectno}}, false);
}

void showOpdBillCrystal(const QString& patno, const QString& billno, bool summarised)
{
    forms().open(QStringLiteral("PrintopdBill"),
                 {{QStringLiteral("patno"), patno},
                  {QStringLiteral("issummarized"), summarised},
                  {QStringLiteral("billno"), billno}},
                 false);
}

void registerPaymentDocumentOpeners()
{
    // Arguments as the openers take them: document number, amount, modal, registration number, then
    // the bill kinds (payments) or the patient code and, for refunds, the OPD/IPD choice.
    MainProcedures& p = mainProcedures();
    // QList::value gives an invalid QVariant past the end, so a caller may leave out trailing
    // arguments; a missing one is passed through nullToText like a null.
    const auto text = [](const QVariantList& a, int i) { return nullToText(a.value(i)); };
    // The third argument, the modal choice, is skipped and true is passed in its place. Positions
    // still count it, so the registration number is at index 3.
    p.add(QStringLiteral("showPaymentForm"), [text](const QVariantList& a) {
        showPaymentForm(text(a, 0), a.value(1), true, text(a, 3), text(a, 4));
    });
    p.add(QStringLiteral("showCreditNoteForm"), [text](const QVariantList& a) {
        showCreditNoteForm(text(a, 0), a.value(1), true, text(a, 3), text(a, 4));
    });
    // The only opener here with a sixth argument, the OPD/IPD choice at index 5.
    p.add(QStringLiteral("showRefundForm"), [text](const QVariantList& a) {
        showRefundForm(text(a, 0), a.value(1), true, text(a, 3), text(a, 4), text(a, 5));
    });
    p.add(QStringLiteral("showPrevAdjustmentForm"), [text](const QVariantList& a) {
        showPrevAdjustmentForm(text(a, 0), a.value(1), true, text(a, 3), text(a, 4));
    });
    // A first argument that holds no QObject pointer arrives as null.
    p.add(QStringLiteral("showDeptConcessionForm"), [text](const QVariantList& a) {
        showDeptConcessionForm(a.value(0).value<QObject*>(), text(a, 1));
    });
}

QString incrementReceiptCounter(QObject* entryForm)
{
    QString current;
    // The counter is advanced before the form is looked at, so a call without a form, or with one
    // that lacks the field, still uses up a number.
    const QString next = incrementCounter(QStringLiteral("RCP"), current);
    // findChild searches the form's whole tree by object name, so renaming that field stops the
    // number from showing, with no error raised.
    if (entryForm)
        if (QObject* field = entryForm->findChild<QObject*>(QStringLiteral("Text0_1")))
            field->setProperty("text", next);
    // The return value is the fixed text C, not the number drawn; the number goes only to the
    // form's field.
    return QStringLiteral("C");
}

}  // namespace vitalora
