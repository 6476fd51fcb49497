#pragma once
// Three short documents of a registration: the discharge slip and the consent form of an IPD
// admission and the OPD slip of an OPD registration, on the text printer or (preview) in the
// report window. A registration without its row is refused with a message before printing starts.
//
// By name: mainProcedures() "printDischargeSlip", "printConsentForm" and "printOpdSlip" take
// {patno, preview}.

#include <QString>

namespace vitalora {

void printDischargeSlip(const QString& patno, bool preview);
void printConsentForm(const QString& patno, bool preview);
void printOpdSlip(const QString& patno, bool preview);

void registerSlipPrinting();

}  // namespace vitalora
