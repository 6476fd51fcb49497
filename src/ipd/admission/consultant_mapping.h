#pragma once
// The consultant mapping with the OPD system (frmopdipd, src/ipd/admission/consultant_mapping_form.h): for
// each consultant of this system the number under which the OPD system knows the consultant,
// kept in OPDCONSMAP. Nothing here touches a widget.

#include <QList>
#include <QString>

namespace vitalora {

// One grid row: the consultant's code and name, and the OPD code as shown (empty when none).
struct ConsultantMapping {
    QString code;
    QString name;
    QString opdCode;
};

// Every consultant by name, with the first OPD code mapped to it.
QList<ConsultantMapping> loadConsultantMappings();

// Replaces the whole table in one Transaction: one row per consultant code (the last row of a
// code that appears twice wins), rows without a code skipped, an empty or non-numeric OPD code
// written as 0. A failure leaves the table as it was.
void saveConsultantMappings(const QList<ConsultantMapping>& rows);

} // namespace vitalora
