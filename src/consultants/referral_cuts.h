#pragma once
// A referring consultant's own referral cuts: per service in REFBYCUT (a percentage and a fixed
// amount) and per department in REFBYCUTGROUP (a percentage), with the mark "NA" for a service or
// department that earns no cut (no row is stored for it); and the list of consultants that opens
// their editors. The loads and the saves are here, without widgets; a save writes the rows changed
// since the load (data/grid_changes.h) in one transaction and raises a failure with the stored rows
// as they were.

#include "data/grid_changes.h"

#include <QList>
#include <QString>

namespace vitalora {

// The mark of a service or department that earns no referral cut.
extern const QString kNotApplicable;

// A percentage as the referral-cut editors keep it: a value above 100 becomes "100"; any other
// text stays as typed.
QString cappedPercentage(const QString& text);

// ---- per service -------------------------------------------------------------------------

// One service of the consultant's service grid: a rate of "NA" marks the whole row not applicable.
struct ServiceReferralCut {
    QString code; // SERVICE.code
    QString name;
    QString group; // SERVICE.grp, the department
    QString rate;
    QString perc;   // REFBYCUT.perc; blank without a row
    QString amount; // REFBYCUT.amount; blank without a row
};

// The list order of the service grid: by code, or by name.
enum class ReferralCutOrder { Code, Name };

// Every service (of the department, when one is given), by department and then the order, with
// the consultant's stored cut.
QList<ServiceReferralCut> loadServiceReferralCuts(const QString& consultant, const QString& department,
                                                  ReferralCutOrder order);
// The rows as a save compares them, by service ("NA" and blank alike: no cut).
GridRowValues serviceReferralCutValues(const QList<ServiceReferralCut>& rows);
// Writes the services changed since the load (loaded: serviceReferralCutValues of the rows
// loaded): each one's row is deleted and, unless it is marked "NA", written again (blank values
// as 0).
void saveServiceReferralCuts(const QString& consultant, GridRowValues& loaded, const QList<ServiceReferralCut>& rows);
// Amount of p percent of the row's rate, as plain text (a rate that is no number counts as 0).
QString shareOfRate(const QString& rate, double percent);

// ---- per department ----------------------------------------------------------------------

struct DepartmentReferralCut {
    QString code; // DMAST.code
    QString name;
    QString perc; // REFBYCUTGROUP.perc; blank without a row, "NA" when marked
};

// Every department, by code or name, with the consultant's stored cut.
QList<DepartmentReferralCut> loadDepartmentReferralCuts(const QString& consultant, ReferralCutOrder order);
// The rows as a save compares them, by department ("NA" and blank alike: no cut).
GridRowValues departmentReferralCutValues(const QList<DepartmentReferralCut>& rows);
// Writes the departments changed since the load: each one's row deleted and, unless marked "NA",
// written again.
void saveDepartmentReferralCuts(const QString& consultant, GridRowValues& loaded,
                                const QList<DepartmentReferralCut>& rows);

// ---- the consultant list -------------------------------------------------------------------

struct ReferralCutConsultant {
    QString code;
    QString name;
    QString group; // CONSMAST.grp
    int cuts = 0;  // the consultant's rows in REFBYCUT ("SERVICE") or REFBYCUTGROUP ("GROUP")
};

// Every consultant, by code or name, with the number of rows of the mode's table; an unknown mode
// lists nothing.
QList<ReferralCutConsultant> loadReferralCutConsultants(const QString& ctype, ReferralCutOrder order);

} // namespace vitalora
