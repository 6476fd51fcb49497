/*
 * Reads none of its arguments, hence the missing parameter names.
 */
#include "core/voucher_posting.h"

namespace vitalora {

QString postVouchers(const QVariant&, const Collection<ZqVoucher>&, const Collection<QVariant>&, const QString&,
                     const QString&, const QString&, qint16)
{
    return {};
}

}  // namespace vitalora
