#pragma once
// Add Service: one new billable item in one step. The master row that the department's type calls
// for (1 GSMAST, 2 MEDIMAST, 3 CONSMAST) and the item's SERVICE row are inserted together, with
// only the few columns the form gathers; the master editors fill in the rest later.

#include <QString>

namespace vitalora {

// What the form gathers.
struct NewService {
    QString code;
    QString name;
    QString department;       // the department code
    QString departmentType;   // the department's type ("1" to "4"), empty when none was found
    double rate = 0;
};

// Why the code may not be a new service code: a single quote, or longer than the code columns of
// SERVICE and the masters. Empty: it may.
QString serviceCodeRefusal(const QString& code);
// Whether SERVICE already holds the code.
bool serviceCodeTaken(const QString& code);

// The department's name (the code itself when there is no such department) and type (empty).
QString departmentName(const QString& code);
QString departmentType(const QString& code);

// Why the entry may not be saved (an empty text: it may) and which box is at fault: no code, a code
// the code rule refuses or a code SERVICE holds already (the code box), no department or a room department (a room needs
// its room master row, which only the room master writes).
struct ServiceRefusal {
    QString text;
    bool atDepartment = false;
};
ServiceRefusal newServiceRefusal(const NewService& entry);

// Inserts the master row of the department's type, when it has one, and the SERVICE row; both or
// neither, under the code as it was checked. A failure, and a code the code rule refuses, is raised.
void saveNewService(const NewService& entry);

}  // namespace vitalora
