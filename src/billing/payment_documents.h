#pragma once
// The openers of the payment-document forms (payments, credit notes, refunds, previous-payment
// adjustments), of the department-wise concession form over an IPD bill form and of the Windows
// OPD receipt and bill; and the receipt-number hook of the payments master screen. Each opens a
// fresh form by name through the form opener, handing it its members:
//   an existing document: newentry false, billno (its receipt number) and oldentry true (the form
//   loads billno once its members are set);
//   a new one: newentry true and the values it starts from.
// The document forms are shown modally and save their own documents; nothing is handed back. A
// form that is not part of this version yet is named in a message instead ("The refund window is
// not built yet.").
//
// The amount handed in (an amount, a number or a text, or none: 0) is handed on as an amount,
// rounded to paise by the shared rule.

#include <QString>
#include <QVariant>

class QObject;

namespace vitalora {

// frmNewpay: a new payment starts with typ = billKinds and tamt = the amount; with a
// registration also patno, patname (its patient's name, or the patient code when no patient has
// it) and tpatnoEnabled false.
void showPaymentForm(const QString& documentNo, const QVariant& amount, bool modal, const QString& patno,
                     const QString& billKinds);
// frmcrnote: pcode, patno (when not blank) and ttamt.
void showCreditNoteForm(const QString& documentNo, const QVariant& amount, bool modal, const QString& patno,
                        const QString& pcode);
// formrefpay: ipopd ("O" OPD, "B" both, empty IPD), ttamt, pcode and patno (when not blank).
void showRefundForm(const QString& documentNo, const QVariant& amount, bool modal, const QString& patno,
                    const QString& pcode, const QString& ipopd);
// frmprvadjustment: pcode, patno (when not blank) and ttamt.
void showPrevAdjustmentForm(const QString& documentNo, const QVariant& amount, bool modal, const QString& patno,
                            const QString& pcode);

// frmdptcons over the IPD bill form (ipform) with its concession authority (syipcauth), modally.
void showDeptConcessionForm(QObject* ipdBillForm, const QString& concessionAuthority);
// The Windows OPD receipt (PrintopdRct: rectno) and bill (PrintopdBill: patno, issummarized,
// billno), shown without waiting.
void showOpdReceiptCrystal(const QString& rectno);
void showOpdBillCrystal(const QString& patno, const QString& billno, bool summarised);

// The openers as main-window procedures (showPaymentForm, showCreditNoteForm, showRefundForm,
// showPrevAdjustmentForm, showDeptConcessionForm), for the forms that look them up by name.
void registerPaymentDocumentOpeners();

// The "ADD" hook of the payments master screen: the receipt series RCP moved on by one (drawn as
// incrementCounter draws), the new number put into the form's first text field (Text0_1). Returns
// "C", which lets the form go on. A missing RCP row raises error 1122.
QString incrementReceiptCounter(QObject* entryForm);

}  // namespace vitalora
