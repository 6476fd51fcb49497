#pragma once
// The import of new registrations from the OPD system's database (frmgetdata,
// src/ipd/admission/opd_import_form.h): each registration not yet transferred becomes a patient and an IPD
// admission under its OPD registration number, its consultant matched directly by code or through
// the consultant mapping (OPDCONSMAP). Nothing here touches a widget.

#include <QList>
#include <QString>

namespace vitalora {

class Connection;

// One listed registration: its number, its patient's name and, for a refused one, why.
struct OpdImportRow {
    QString regno;
    QString name;
    QString reason;
};

struct OpdImportResult {
    QList<OpdImportRow> accepted;   // would be (listing) or were (import) imported
    QList<OpdImportRow> refused;
};


// The consultant code mapped to an OPD consultant id; empty when none.
QString getOPDconsid(const QString& opdId);

// The registrations the import would take and those it would refuse; writes nothing.
OpdImportResult listOpdRegistrations(Connection& opd);

// Imports in one Transaction every registration the listing accepts, then marks them transferred
// in the OPD database. A failure leaves this database as it was and marks nothing; it is raised.
OpdImportResult importOpdRegistrations(Connection& opd);

} // namespace vitalora
