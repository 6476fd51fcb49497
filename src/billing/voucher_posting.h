#pragma once
// The accounts voucher line that bills hand over for posting, and the hooks through which bills,
// payments, refunds and credit notes hand their postings over. No separate accounts system is
// linked, so the hooks post nothing and answer as an unlinked site expects.

#include "data/collection.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vitalora {

struct ZqVoucher {
    QString acode;     // account code
    double amt = 0;
    QString billno;
    QString drcr;      // "D" or "C"
    QString patno;
    QString PTYPE;
    QString rectno;
    QString tc;        // transaction class
    QString VCODE;     // voucher code
    QString refno;
    QDateTime vdate;
};

// The posting point for voucher lines: callers pass their own source, the lines, an empty
// collection, two empty texts, the party table "CLIENT" and 0. Posts nothing; answers an empty text.
QString postVouchers(const QVariant& source, const Collection<ZqVoucher>& vouchers, const Collection<QVariant>& extra,
                     const QString& text1, const QString& text2, const QString& partyTable, qint16 flag);

// The posting of one money movement, called before the payment row is written; the row is written
// only when it answers True. kind: 0 payment, 1 refund, 2 credit note. reference: the refund or
// credit note number (empty for a payment); department: the credit note's department (else
// empty). Posts nothing, leaves linkNo as it came and answers True.
bool postPaymentVoucher(QString& linkNo, int kind, const QString& payMode, double amount, const QString& receiptNo,
                        const QDateTime& paymentDate, const QString& patno, const QString& reference,
                        const QString& narration, const QString& bank, const QString& chequeNo,
                        const QDateTime& chequeDate, const QString& department);

// The reversal of the posting under the link number (PAYMENT.LINKNO of a receipt or refund being
// cancelled or deleted, BILLS.TARGLINKNO of the registration whose OPD bill goes with it). Does
// nothing, whatever the link number, and raises nothing.
void deleteLinkedVoucher(const QString& linkNo);

}  // namespace vitalora
