#include "billing/payment_documents.h"

#include "billing/counters.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <QObject>

namespace vitalora {

namespace {

// Opens a fresh document form: the existing document, or a new one with its starting values.
// Every caller asks for a modal form; one that does not gets a modal form too, since a form
// unloaded at once would leave nothing on screen.
void openDocument(const QString& formName, const QString& documentNo, QVariantMap newValues)
{
    QVariantMap members;
    if (!documentNo.trimmed().isEmpty()) {
        members.insert(QStringLiteral("newentry"), false);
        members.insert(QStringLiteral("billno"), documentNo);
        members.insert(QStringLiteral("oldentry"), true);
    } else {
        members = std::move(newValues);
        members.insert(QStringLiteral("newentry"), true);
    }
    forms().open(formName, members, true);
}

QVariantMap patientValues(double amount, const QString& patno, const QString& pcode)
{
    QVariantMap values{{QStringLiteral("pcode"), pcode}, {QStringLiteral("ttamt"), amount}};
    if (!patno.trimmed().isEmpty())
        values.insert(QStringLiteral("patno"), patno);
    return values;
}

}  // namespace

void showPaymentForm(const QString& documentNo, const QVariant& amount, bool, const QString& patno,
                     const QString& billKinds)
{
    QVariantMap values{{QStringLiteral("typ"), billKinds},
                       {QStringLiteral("tamt"), QString::number(toNumber(amount))}};
    if (!patno.trimmed().isEmpty()) {
        values.insert(QStringLiteral("patno"), patno);
        const QString pcode =
            lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"), QStringLiteral("pcode"));
        values.insert(QStringLiteral("patname"), lookupByCode(pcode.trimmed(), QStringLiteral("PATIENT")));
        values.insert(QStringLiteral("tpatnoEnabled"), false);
    }
    openDocument(QStringLiteral("frmNewpay"), documentNo, values);
}

void showCreditNoteForm(const QString& documentNo, const QVariant& amount, bool, const QString& patno,
                        const QString& pcode)
{
    openDocument(QStringLiteral("frmcrnote"), documentNo, patientValues(toNumber(amount), patno, pcode));
}

void showRefundForm(const QString& documentNo, const QVariant& amount, bool, const QString& patno,
                    const QString& pcode, const QString& ipopd)
{
    QVariantMap values = patientValues(toNumber(amount), patno, pcode);
    values.insert(QStringLiteral("ipopd"), ipopd);
    openDocument(QStringLiteral("formrefpay"), documentNo, values);
}

void showPrevAdjustmentForm(const QString& documentNo, const QVariant& amount, bool, const QString& patno,
                            const QString& pcode)
{
    openDocument(QStringLiteral("frmprvadjustment"), documentNo, patientValues(toNumber(amount), patno, pcode));
}

void showDeptConcessionForm(QObject* ipdBillForm, const QString& concessionAuthority)
{
    forms().open(QStringLiteral("frmdptcons"),
                 {{QStringLiteral("ipform"), QVariant::fromValue(ipdBillForm)},
                  {QStringLiteral("syipcauth"), concessionAuthority}},
                 true);
}

void showOpdReceiptCrystal(const QString& rectno)
{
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

QString incrementReceiptCounter(QObject* entryForm)
{
    QString current;
    const QString next = incrementCounter(QStringLiteral("RCP"), current);
    if (entryForm)
        if (QObject* field = entryForm->findChild<QObject*>(QStringLiteral("Text0_1")))
            field->setProperty("text", next);
    return QStringLiteral("C");
}

}  // namespace vitalora
