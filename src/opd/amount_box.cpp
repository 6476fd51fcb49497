#include "opd/amount_box.h"

#include "billing/bill_checks.h"
#include "data/conversions.h"

namespace vitalora {

TypedAmount readPaidAmount(const QString& typed)
{
    TypedAmount read = Amount::read(typed, QStringLiteral("The amount paid"));
    if (!read.refusal.isEmpty()) {
        read.refusal = paymentAmountRefusal(typed);
        read.value = Amount::asShown(toNumber(typed));
    }
    return read;
}

} // namespace vitalora
