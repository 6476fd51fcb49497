#pragma once
// Modification restrictions: for users other than managers, which fields of an OPD or IPD receipt
// are locked when it is opened again, and how many days back from today an entry may be changed.
// One MODIRCT row per user and kind ("O" OPD, "I" IPD).

#include <QString>
#include <QStringList>

namespace vitalora {

// The kind written for a form type: "O" for "OPD", "I" for anything else.
QString restrictionKind(const QString& frmtype);

// The kind the report lists for a form type: "I" for "IPD", "O" for anything else.
QString restrictionReportKind(const QString& frmtype);
// The name of the procedure that shows the report of one kind's rows (the users and their hidden
// fields) in the report viewer; its one argument is the kind.
inline constexpr const char* kRestrictionsReportProcedure = "showModifyRestrictionsReport";

// The fields that may be locked, in list order.
QStringList restrictableFields();
// The chosen fields as stored: joined with "," and no blanks.
QString hiddenFieldsText(const QStringList& chosen);

// The users whose role is not manager, names trimmed, in the order the database returns them.
QStringList restrictableUsers();

// The days back kept for an entry: its number in whole days, where 0 (an empty or non-numeric
// entry too) becomes 1.
int daysBackValue(const QString& typed);

// Writes one row per user for the kind: inserted where the user has none of that kind, else
// updated. All rows or none: a failure leaves the table as it was and is raised.
void saveRestrictions(const QStringList& users, const QString& kind, const QString& hiddenFields, int daysBack);

}  // namespace vitalora
