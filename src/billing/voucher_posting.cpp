#include "billing/voucher_posting.h"

namespace vitalora {

QString postVouchers(const QVariant&, const Collection<ZqVoucher>&, const Collection<QVariant>&, const QString&,
                     const QString&, const QString&, qint16)
{
    return {};
}

bool postPaymentVoucher(QString&, int, const QString&, double, const QString&, const QDateTime&, const QString&,
                        const QString&, const QString&, const QString&, const QString&, const QDateTime&,
                        const QString&)
{
    return true;
}

void deleteLinkedVoucher(const QString&) {}

}  // namespace vitalora
