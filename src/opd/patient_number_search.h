#pragma once
// The patient search by name, registration number, bill number or patient code (frmpatsearch),
// without widgets: the registrations found within a date range are collected in the work table
// TMPPATSEARCH, a temporary table of this program's own connection (two workstations searching at
// once never see each other's rows), and listed from it with the printed columns the search kind
// asks for. The window is in opd/patient_number_search_form.h.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"

#include <QDate>
#include <QString>
#include <functional>

namespace vitalora {

struct TableDef;

enum class PatientSearchKind { Name, Number, Bill, PatientId };

struct PatientSearchRequest {
    PatientSearchKind kind = PatientSearchKind::Name;
    QString text;
    QString visitType = QStringLiteral("ANY");   // "IPD", "OPD" or "ANY" (name search only)
    QDate from;
    QDate to;
};

// The printed widths in characters (the boxes of "Adjust Widths").
struct PatientSearchWidths {
    double regno = 12, bill = 10, name = 15, age = 6, sex = 6, room = 15, adm = 14, status = 20;
};

struct PatientSearchOutcome {
    int rows = 0;
    bool metIpd = false;   // the name search met an IPD registration
};

// The work table's definition.
TableDef patientSearchTable();

// Empties the work table and fills it with what the request finds; progress receives the wait
// window's caption before each registration. Errors raised (the table then holds what it held
// before the search: the fill is one transaction).
PatientSearchOutcome runPatientSearch(const PatientSearchRequest& request,
                                      const std::function<void(const QString&)>& progress = {});

// The printed columns of the result: a column whose width is 0 is left out.
reportColumnList patientSearchColumns(PatientSearchKind kind, bool metIpd, const PatientSearchWidths& widths);

// The rows of the work table ordered by registration number.
Recordset patientSearchRows();

}  // namespace vitalora
