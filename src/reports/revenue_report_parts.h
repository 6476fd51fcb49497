#pragma once
// What the department revenue summaries and the revenue listings share.

#include <QString>

namespace vitalora::revenue_reports {

// A payment row that counts: not marked cancelled.
inline const QString kLivePaymentRow = QStringLiteral(" and (payment.cancel is null or payment.cancel <> 'Y')");

} // namespace vitalora::revenue_reports
