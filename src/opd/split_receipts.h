#pragma once
// Split receipts: one payment of an out-patient against several OPD bills. The rules of the form
// frmaddbillopd (src/opd/split_receipts_form.h) without its widgets: the patient's OPD bills with
// their balances, the save of a split receipt (a zq_patient_payment header and one PAYMENT receipt
// per paid bill, every receipt carrying the header's code in spltrid) in one Transaction, the
// receipts of a saved split receipt, their cancellation and their printing.

#include "data/amount.h"
#include "data/sql_fragment.h"
#include "data/undecided_save.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vitalora {

// The columns of the bill grid; row 0 holds the headings, data rows start at row 1 and a blank
// row always ends the grid.
namespace split_col {
constexpr int Patno = 0, BillNo = 1, Date = 2, PanelCode = 3, PanelName = 4, BillAmount = 5, Balance = 6, Mark = 7,
              Paid = 8, User = 9, Count = 10;
}

// The grid's headings and widths (twips) in new-receipt mode; in list mode column 6 reads
// "Receipt No".
QStringList splitGridHeadings();
QList<int> splitGridWidths();

// The payment kinds offered by the form, by their captions, and the PTYPE each one writes ("PA"
// for none or an unknown caption).
QStringList splitPaymentKinds();
QString splitPaymentKindCode(const QString& caption);

// The panels by their codes (trimmed, upper-cased) with their names, read once by the form.
QMap<QString, QString> loadPanelNames();
// The panel's name trimmed and "(code)" when the panel is known, else the code as given.
QString getPanelName(const QMap<QString, QString>& panels, const QString& code);

// An OPD bill (kind O or G) with what is still owed on it.
struct OpdBillBalance {
    QString patno, billno, panel, username, pcode;
    QDateTime bdate;
    Amount amt;
    Amount balance;
};

// The OPD bills of the patient (or of the OPD card, byCard) that still have a balance above 0.
// The balance is the bill amount less the payments and credits plus the refunds and debits dated
// before the day after toDate (cancelled rows left out), rounded to paise; with a valid fromDate
// only bills dated fromDate to toDate (whole days) are listed.
QList<OpdBillBalance> opdBillsWithBalance(const QString& number, bool byCard, const QDate& fromDate,
                                          const QDate& toDate);

// What the form hands to the save: the marked bills in grid order with the amount each one takes.
struct SplitPayment {
    struct Bill {
        QString patno;
        Amount paid;
    };
    QString patientCode;
    QString ptype = QStringLiteral("PA");
    QString paymode = QStringLiteral("C");
    QString chqno, bankname;
    QDateTime chqdt;
    QString narration;
    QList<Bill> bills;
};

// The outcome of a save: the split code drawn (kept even when nothing was written), the receipt
// numbers written in grid order, and whether a header row was written (the paid total above 0).
struct SplitSaveResult {
    QString splitCode;
    QStringList receipts;
    bool headerWritten = false;
};

// The save: in one Transaction the code of series PPN, the header (only when the total paid is above
// 0) and one receipt of series RCP per bill, written through addPayment. A receipt number already
// in PAYMENT, a receipt the writer does not write or a database failure raises an Error after
// everything was rolled back, so that a split receipt is saved whole or not at all. undecided is
// the window's save whose outcome may be unknown: such a save is asked after first (found made:
// told, its code answered and nothing written), and a save whose answer is lost is kept in it.
SplitSaveResult saveSplitReceipt(const SplitPayment& payment, UndecidedSave* undecided = nullptr);

// The query the List button offers: the split receipts (code, pcode) that still have an uncancelled
// payment receipt; with a valid fromDate only headers dated fromDate to toDate (whole days).
SqlFragment splitReceiptListQuery(const QDate& fromDate, const QDate& toDate);

// One receipt of a saved split receipt, with its bill and the patient of the header.
struct SplitReceiptLine {
    QString patno, rectno, narration, pcode, billno, username, panel, cardno;
    QString name, sex;
    double age = 0;
    QDateTime bdate;
    Amount amt;
    Amount billAmount;
};

// The receipts of the split receipt (cancelled ones too, with amount 0) by receipt number.
QList<SplitReceiptLine> splitReceiptLines(const QString& code);

// Cancels every receipt of the split receipt with the reason, one after the other through
// cancelReceipt; the header stays as it was. The receipts cancelled come back.
QStringList cancelSplitReceipt(const QStringList& receipts, const QString& reason);

// Prints the split receipt: its receipts only (byBill False, in receipt-number order) or the OPD
// bills they paid (byBill True, in registration order). "Enabled To Print" and False when the code
// has no receipt.
bool printSplitReceipt(const QString& code, bool byBill, bool preview);

} // namespace vitalora
