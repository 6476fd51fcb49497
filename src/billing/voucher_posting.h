#pragma once
// The accounts voucher line that bills hand over for posting, and the hooks through which bills,
// payments, refunds and credit notes hand their postings over. No separate accounts system is
// linked, so the hooks post nothing and answer as an unlinked site expects.

#include "data/collection.h"
#include "data/conversions.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vitalora {

// One line of a bill's voucher, as the billing forms build it. No member has a starting value:
// active starts blank and vdate at the zero date. ispat can be set but not read.
struct ZqVoucher {
    QString ccentre;
    QString PTYPE;     // "O" OPD, "I" IPD
    QString vchrtype;
    QDateTime vdate = zeroDate();
    void setIspat(const QString& value) { ispat_ = value; }
    QString patno;
    QString supplier;
    QString refno;
    QString rectno;    // empty on IPD lines
    QString CACODE;
    QString CHQNO;
    QString bankname;
    double chqdt = 0;  // an 8-byte value no code sets or reads
    QString billno;
    QString active;
    QString tc;        // transaction class ("SI")
    QString drcr;      // "D" or "C"
    QString grp;
    QString acode;     // account code
    QString desc;
    QString VCODE;     // voucher code
    double amt = 0;

private:
    QString ispat_;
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
