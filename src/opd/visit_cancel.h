#pragma once
// The cancellation of one charged OPD visit (frmcancopd, "Cancel OPD"), without widgets: the
// visit's charge line is marked cancelled and its amount refunded in cash under a new refund
// number, in one transaction. The window is in opd/visit_cancel_form.h.

#include "billing/money_door.h"
#include "data/sql_fragment.h"

#include <QString>
#include <QStringList>

namespace vitalora {

// The OPD registrations of a visit type, for the registration list.
SqlFragment opdRegistrationsOfType(const QString& opdType);
// The three charge codes of the visit type (first visit, referral, revisit); empty codes when the
// type has no OPDTYPE row.
QStringList visitChargeCodes(const QString& opdType);
// The live charge lines of the registration among those codes, for the visit list and its check.
SqlFragment visitChargeLinesQuery(const QString& patno, const QStringList& chargeCodes);
SqlFragment visitChargeLinesCondition(const QString& patno, const QStringList& chargeCodes);

// For a user with the menu right of "Refund OPD" (refused otherwise, nothing written): cancels,
// through the money door (billing/money_door.h), the first live charge line of the visit (status C, the user, now; a reversal of it that
// a whole-receipt refund wrote leaves the bill with it), brings the bill's totals up to date, and
// refunds the overpayment the cancellation creates (RF, Dr, cash, a new RFD number): what the one
// balance then shows overpaid, no more than the line's net amount (after its concession) and than
// the money collected (billing/money_bounds.h), in paise. Nothing overpaid writes no refund. A
// visit of a closed day, or one whose cancellation would break the registration's bounds, is
// refused (refusal) and nothing is written. One transaction; a failure rolls back and raises.
VisitCancellation cancelOpdVisit(const QString& patno, const QString& pcode, const QString& chargeCode, int visitNo);

} // namespace vitalora
