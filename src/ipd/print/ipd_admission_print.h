#pragma once
// The admission form of an IPD registration: the Windows admission form (setting syswinprint "1"),
// the fixed 75-column layout (syadmform "2") or the 'ACF' template expanded over the registration's
// row. A missing registration or template row is refused with a message before printing starts;
// a registration with no bill lines yet prints.
//
// By name: mainProcedures() "printAdmissionForm" and "printFixedAdmissionForm" take {patno,
// preview}; preview may be a Boolean or its text form ("True", "False").

#include <QString>

namespace vitalora {

void printAdmissionForm(const QString& patno, bool preview);
void printFixedAdmissionForm(const QString& patno, bool preview);

void registerAdmissionFormPrinting();

}  // namespace vitalora
