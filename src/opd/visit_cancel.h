#pragma once
// The cancellation of one charged OPD visit (frmcancopd, "Cancel OPD"), without widgets: the
// visit's charge line is marked cancelled and its amount refunded in cash under a new refund
// number, in one transaction. The window is in opd/visit_cancel_form.h.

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

// Cancels the first live charge line of the visit (status C, the user, now) and writes the refund
// (RF, Dr, cash, the line's amount, a new RFD number) for the registration and patient; returns
// the refund number, or an empty text when no such line is left (nothing written). A failure rolls
// back and raises.
QString cancelOpdVisit(const QString& patno, const QString& pcode, const QString& chargeCode, int visitNo);

}  // namespace vitalora
