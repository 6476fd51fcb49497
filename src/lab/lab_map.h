#pragma once
// The rules of the lab code mapping (frmLabMap, lab/lab_map_form.h): a lab department's services
// with their lab test codes, a lab code checked against the lab's test library, and MAPLAB rows
// written and removed. A lab code stands in at most one MAPLAB row; a service has at most one.

#include <QList>
#include <QString>

namespace vitalora {

class Connection;

struct LabMapRow {
    QString code, name, labcode;
};

// The department's services ordered by code, each with its lab code (blank when unmapped).
QList<LabMapRow> labMapRows(const QString& department);
// LabDept.DSNNAME of the department, trimmed (empty when there is none).
QString labDepartmentSource(const QString& department);
// True when the lab's test library holds the code as a test that can be mapped (ismain Y).
bool isMappableLabTest(Connection& lab, const QString& code);
// Maps the service to the lab code (inserting or updating its row). A code mapped anywhere already
// is refused with the message to show and nothing is written; so is a blank service code.
QString mapLabCode(const QString& serviceCode, const QString& labCode);
// Removes every MAPLAB row of the lab code.
void removeLabMapping(const QString& labCode);

}  // namespace vitalora
