#pragma once
// The accounts voucher line that bills hand over for posting, and the hook through which they hand
// it over. No separate accounts system is linked, so the hook posts nothing.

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

// The accounts hook for one payment row, given before the row is written: linkNo is the row's
// accounts link number (the hook may change it). Posts nothing and answers True (a False would
// keep the row from being written).
bool postPaymentVoucher(QString& linkNo, qint16 flag, const QString& payMode, double amount, const QString& rectno,
                        const QDateTime& date, const QString& patno, const QString& text1, const QString& narration,
                        const QString& bank, const QString& chequeNo, const QDateTime& chequeDate,
                        const QString& text2);

// The accounts hook that removes the voucher linked to a cancelled or deleted receipt or bill.
// Does nothing.
void deleteLinkedVoucher(const QString& linkNo, const QString& text);

}  // namespace vitalora
