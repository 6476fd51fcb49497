#pragma once
// Corrections made to IPD bills after the fact, without widgets: an IPD receipt moved to a new
// booking-advance OPD bill (frmtranad), an earlier OPD receipt adjusted against an IPD bill
// (frmprvadjustment), a bill number changed or cancelled (frmupdbill) and the itemised concession
// lines of a registration (consdetails). Each save runs in one Transaction: it completes or leaves
// the database as it was, and its failures reach the caller as errors. Refusals come back as the
// text to show (empty: it may go on).

#include "data/sql_fragment.h"

#include "data/amount.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

// What a correction's save did: done, or refused with the text to show (an empty text when the
// day-close guard refused, which showed its own message).
struct CorrectionOutcome {
    bool done = false;
    QString refusal;
};

// ---- Transfer of an IPD advance to a booking advance ----

// A receipt as the transfer form shows it.
struct TransferReceipt {
    bool found = false;
    QString rectno;
    QString patno;        // the registration it was taken on
    QString pcode;
    double amt = 0;
    QDateTime date;       // PAYMENT.bdate
    QString billKind;     // BILLS.typ of its registration, upper case
    bool discharged = false;
    QString patientName;
};

// The receipt of that number (any kind; found false when there is none) with its registration's
// kind and discharge mark and the patient's name.
TransferReceipt readTransferReceipt(const QString& rectno);
// The receipt box's check: "Please select the IPD receipt " for a receipt whose registration is
// not an IPD admission; empty otherwise.
QString transferReceiptRefusal(const TransferReceipt& receipt);
// "Rectno R  for Rs. 1,000.00 on 05/Mar/2026\n Regno. IP1\nName".
QString transferReceiptDetails(const TransferReceipt& receipt);

struct AdvanceTransfer {
    QString rectno;
    QString reason;
    QString serviceCode;   // the booking-advance service
};

struct TransferOutcome {
    bool done = false;
    QString refusal;       // why nothing was written (the day-close guard shows its own message)
    QString newPatno;      // the new OPD registration (series GEN)
    QString billno;        // its bill number (series OBL)
};

// The transfer: a manager only; a reason and an existing service are needed; the receipt must
// still be a payment of an IPD admission and its day open. Inside one transaction the OBL and GEN
// numbers are drawn, the G bill and its line inserted, the PAYMENT row moved onto the new
// registration and the TransferLog row written. A receipt another workstation moves at the same
// moment waits for that transfer and is then refused.
TransferOutcome transferToBookingAdvance(const AdvanceTransfer& transfer);

// ---- Previous adjustment ----

struct PrevAdjustment {
    bool newEntry = true;
    QString patno;
    QString pcode;
    QString voucherNo;        // the adjustment's own receipt number (series BKR)
    QString previousReceipt;  // the earlier receipt it adjusts (AGNSTRECT)
    QDateTime date;
    double amt = 0;
    QString descr;
};

// " ( column in (?,...))" over the payment kinds an earlier receipt may have (PA FI AD FS BD PV).
SqlFragment adjustableReceiptCondition(const QString& column);
// Why the adjustment cannot be saved: no previous receipt ("Please enter previous rectno"); a
// previous number that is no payment receipt; a receipt with nothing left to give back, its
// amount spent by its live refunds and adjustments ("This Receipt No. Has Already been Encashed
// For Voucher " and the first of them); an amount above what it can still give back, which its
// registration's money collected bounds too (receiptRemainder). Empty: it may be saved. The
// adjustment itself does not count against its own receipt.
QString prevAdjustmentRefusal(const PrevAdjustment& adjustment);
// Writes the BK row (inserted, or updated when its voucher number exists), the checks repeated
// inside the transaction with the earlier receipt held, so that two workstations cannot adjust it
// twice; a refusal found there writes nothing: a negative or too large amount, a date outside
// 1900-2099, a closed day of the adjustment or of the stored row it rewrites, a stored amount changed
// by whom the act keeps it (the role USER: "Only a manager can change the amount of a stored
// adjustment"). A new row's serial is
// drawn under the registration's serial lock (nextPaymentSerial), as every payment row's is.
CorrectionOutcome savePrevAdjustment(const PrevAdjustment& adjustment, const QString& user);
// What the receipt of that number can still give back (receiptRemainder: its amount less its
// live refunds and adjustments, at most its registration's money collected), the amount the window
// fills in; 0 when there is none.
double receiptAmount(const QString& rectno, const QString& exceptVoucher = {});

// ---- Bill number change and cancellation ----

struct BillNumberChange {
    QString oldBillno;
    QString newBillno;        // number change only
    bool cancel = false;
    QString reason;           // cancellation only
    bool cancelDischarge = false;   // counts only for a cancellation
};

// The date the day-close guard tests for a bill number: the discharge date of its IPD bill (the
// admission date when it has none); invalid when no IPD bill has the number.
QDateTime billNumberDate(const QString& billno);
// Why the action cannot run: an empty bill number ("Please enter a valid billno"), a cancellation
// without a reason ("Please Specify a Reason To Cancel Bill"), a new number another bill holds.
QString billNumberChangeRefusal(const BillNumberChange& change);
// The register row of the old number stamped (reason, user, time; "Y" for a cancellation), the
// discharge taken back when asked, and the bills renumbered or emptied, in one transaction with the
// checks and the day-close guard repeated; a refusal found there writes nothing.
CorrectionOutcome changeBillNumber(const BillNumberChange& change, const QString& user);

// ---- Concession lines ----

// One line as the grid holds it: every cell is text, the amount as typed (the save reads it by the
// money rule and refuses what the rule refuses).
struct ConcessionLine {
    QString descr;
    QString amt;
    QString user;
    QString time;   // "dd/MMM/yyyy H:mm"
};

// The registration's stored lines in their order, every one of them.
QList<ConcessionLine> loadConcessionLines(const QString& patno);
// The lines with a description or an amount (every line the total takes) replace the
// registration's lines, numbered 1, 2, 3 ...; amounts are stored in paise, times to the minute.
void saveConcessionLines(const QString& patno, const QList<ConcessionLine>& lines);
// The sum of the amounts as the money rule reads them (a blank, or a text the rule refuses,
// counts 0).
Amount concessionTotal(const QList<ConcessionLine>& lines);
// The time text of a line: "dd/MMM/yyyy H:mm".
QString concessionTimeText(const QDateTime& time);

}  // namespace vitalora
