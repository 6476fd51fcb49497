#pragma once
// The payment entries of one registration of the given kinds (credit notes CR, adjustments BK,
// refunds RF) as the details list shows them: date, number, amount as stored, pay mode, and for
// a payment other than cash its cheque number, date and bank.

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

QList<QStringList> paymentDetailRows(const QString& patno, const QStringList& kinds);

} // namespace vitalora
