#pragma once
// The OPD print routines as other parts call them by name (mainProcedures()), with their arguments
// in a list:
//   printOpdReceipt      receipt no., preview, print at once
//   printOpdBillText     registration no., bill no., preview, print at once, summarised, without amounts
//   printOpdBillRange    from and to registration, preview, from and to bill no., print at once,
//                        summarised, panel bill, list of registrations
//   printReceiptRange    from and to receipt no., bill kind, preview
//   printReceiptByNo     registration no., receipt no., preview, title, modal
//   printOpdVisitCard    registration no., visit no., preview (also printCancelOpdSlip)
// Missing trailing arguments count as empty or false.

namespace vitalora {

void registerOpdPrintProcedures();

}  // namespace vitalora
