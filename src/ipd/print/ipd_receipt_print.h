#pragma once
// The receipt family on the text printer or the report window: the payment receipt (layouts 1
// plain, 2 boxed, 3 spaced title, 5 the 'RCP' template), the advance receipt (its own fill-in
// layout 3), the credit note (1 boxed, 2 the 'CRN' template, 3 spaced title) and the refund voucher
// (1 boxed, 2 the 'RFD' template, 3 spaced title). Each finds its row by receipt number (looking
// the registration up when patno is empty and writing it back) and refuses with a message before
// any printing starts: no row, a missing template row, a missing setting.
//
// By name: mainProcedures() "printIpdReceipt" takes {patno, rectno, preview, fortext, modal};
// "printAdvanceReceipt", "printCreditNote" and "printRefundVoucher" take {patno, rectno, preview,
// fortext}. The written-back values are not returned through the list.

#include <QString>

namespace vitalora {

void printIpdReceipt(QString& patno, const QString& rectno, bool preview, QString& fortext, bool modal);
void printAdvanceReceipt(QString& patno, const QString& rectno, bool preview, QString& fortext);
void printCreditNote(QString& patno, const QString& rectno, bool preview, QString& fortext);
void printRefundVoucher(QString& patno, const QString& rectno, bool preview, QString& fortext);

// The receipt family added to mainProcedures().
void registerReceiptPrinting();

}  // namespace vitalora
