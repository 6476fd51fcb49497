#pragma once
// The rules of the IPD entry window's header fields that need no widget: the registration number's
// width and whether it is free, a discharged registration's edit right, the panel's service-tax
// category and percentage, the bill number's uniqueness, and the mandatory fields and consultants
// that "&Ok" checks. Errors reach the caller.

#include "ipd/bill/ipd_bill.h"
#include "opd/registration.h"

namespace vitalora {

// The registration number brought to its width (10) with padLeft.
QString paddedRegistration(const QString& typed);
// True when a BILLS row of any kind has the number.
bool registrationExists(const QString& patno);
// Whether a discharged registration may still be changed by the current user: a MANAGER always;
// others when syipchndis is Y (Y when the setting row is missing).
bool mayEditDischarged();

// The panel left (its code checked already): the four tax values reset, then the category and,
// for a panel that requires service tax, its percentage; a panel whose tax is for OPD bills only
// leaves them empty. Then the net payable and the balance.
void panelChanged(IpdBill& bill);
// The tax settings of the bill's panel for the service tax dialog: True at once when the bill has a
// confirmed tax amount; otherwise the panel's category and percentage into the arguments, True
// when its tax applies to IPD bills, else both cleared and False.
bool readPanelTaxSettings(const IpdBill& bill, double& percent, QString& category);
// "This Bill no already exists" when another registration has the bill number (as typed).
Refusal billNumberRefusal(const QString& billno, const QString& patno);
// The checks of "&Ok" before its save: mandatory fields of mandatoryIPDflds, the patient code, and
// the consultant that a service's or room's department requires (field: the grid to focus).
Refusal confirmRefusal(const IpdBill& bill);

} // namespace vitalora
