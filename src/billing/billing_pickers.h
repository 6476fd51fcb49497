#pragma once
// Validate or pick: a consultant, a consultant that is also a service, a service (through its
// department), a department; and the choice box of referral kinds. A typed code that names a row
// in use is kept; otherwise a search list opens (the multiple-select picker when several are
// asked for) and the choice replaces it; Escape gives an empty code. Nothing is written; database
// errors reach the caller.

#include "billing/service_details.h"
#include "data/collection.h"
#include "ui/widget_declarations.h"

#include <QString>
#include <optional>

namespace vitalora {

// The consultant code: the typed one when a consultant in use has it (referring-only consultants
// only when referringAllowed), else the one picked in "Select consultant" (by speciality first
// when SYCHCONS is Y and referring consultants are not allowed). name receives the consultant's
// name; on Escape it keeps its value.
QString pickConsultant(const QString& code, QString& name, bool referringAllowed);

// A consultant in use that is also a service: the typed one, else picked in "Search Consultant"
// (after "Search Speciality " when SYCHCONS is Y). With several, the further picks are added to
// others. Nothing when nothing was picked.
std::optional<ZqServiceDetails> pickConsultantService(const QString& code, bool several = false,
                                                      Collection<ZqServiceDetails>* others = nullptr);

// A service: the typed one when it is in use in a department in use (and within the department
// filter), or a panel's own code that stands for one service (code then receives that service's
// code); otherwise picked through its department. A department with one service in use gives it
// without a list; one with none says so and lists every service. departmentFilter: department
// codes, each between apostrophes, separated by commas (blank: every department). With several,
// others is replaced by the further picks. A record with empty fields when nothing was picked.
ZqServiceDetails pickService(QString& code, bool several = false, Collection<ZqServiceDetails>* others = nullptr,
                             const QString& departmentFilter = {}, const QString& panel = {});

// A department in use that has a service in use (and is within the filter): the typed code, else
// picked in "Choose Department...". Empty on Escape.
QString pickDepartment(const QString& code, const QString& departmentFilter = {});

// Empties the box and adds the four referral captions, "None" first.
void fillReferralKinds(QComboBox* box);

// Empties the box and adds the code of every row of a code table (prefixmas, fpre ...) in the
// order the table holds them, so the default name prefixes start with "Mr."; a sorted list would
// put "Master" first. table comes from code.
void fillCodeList(QComboBox* box, const QString& table);

}  // namespace vitalora
