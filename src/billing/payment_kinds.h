#pragma once
// Payment kinds: which PAYMENT.ptype codes count as payments, refunds, credits and debits, the
// value-list texts that collection and balance statements put after "ptype in", and the caption
// and collection sign of each code.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitalora {

// Kinds of payment rows.
namespace payment_kind {
constexpr int Payments = 0;
constexpr int Refunds = 1;
constexpr int Credits = 2;
constexpr int Debits = 3;   // the extended lists only
}  // namespace payment_kind

// The codes of a kind; sub-kind narrows payments only (0 all payments, 1 FS FI, 2 PA AD BD, 3 BD,
// 4 PA AD, 5 PV; any other none). extended adds AO to the payments, PD CT BO to the credits and
// knows the debits. An unknown kind gives no codes. Use these for bound IN lists.
QStringList paymentKindCodes(int kind, int subKind = 0, bool extended = false);
// The kinds of row that name a receipt whose money they spend: refunds and previous adjustments
// (BK).
const QStringList& receiptClaimKinds();

// The codes as a value-list text: each between apostrophes, commas without blanks ('PA','AD');
// the refund list ends with one blank, as does the debit list. wrap puts " (" before and ") "
// after it. An unknown kind shows "You Have Selected A Wrong payment Type, Plz Contact Vendor"
// and gives 'xx', which no row carries.
QString paymentTypeList(int kind, bool wrap = false, int subKind = 0);
// The extended lists; noQuotes takes the apostrophes off the single-code lists (BD, PV, RF).
QString paymentTypeListEx(int kind, bool wrap = false, int subKind = 0, bool noQuotes = false);

// The caption of a code as collection reports and receipts show it, the code compared exactly
// (upper case, untrimmed; a null reads as empty). longForm changes PA and FI only. Codes without a
// caption give an empty text.
QString paymentTypeCaption(const QVariant& kind, bool longForm);

// The amount of a live row as it counts in money collected, the one definition of every
// collection total: a payment (PA FI AD FS BD PV) counts, a refund (RF) counts negated, and any
// other kind (credit notes, adjustments, debit notes) counts nothing; they are listed apart. The
// code is trimmed and in capitals. A cancelled row counts nothing either; the caller leaves it
// out.
double collectedAmount(double amount, const QString& kind);

// The captions of the cheque or card frame of a payment for its mode: "R" (card) gives "Card
// Details" and "Auth. No.", "D" and "B" (cheque, bank) "Bank Details" and "Cheque No.". Any other
// mode leaves the frame as it is: both texts empty.
struct PaymentDetailsCaptions {
    QString frameTitle;
    QString numberLabel;
};
PaymentDetailsCaptions paymentDetailsCaptions(const QString& mode);

}  // namespace vitalora
