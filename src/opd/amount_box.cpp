#include "opd/amount_box.h"

#include "billing/bill_checks.h"
#include "data/conversions.h"

namespace vitalora {

TypedAmount readPaidBox(const QString& typed)
{
    TypedAmount read = readPaidAmount(typed);
    if (!read.refusal.isEmpty()) {
        read.refusal = paymentAmountRefusal(read);
        read.value = Amount::asShown(toNumber(typed));
    }
    return read;
}

} // namespace vitalora
