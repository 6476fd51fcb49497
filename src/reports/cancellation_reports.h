#pragma once
// The cancellation lists, each one definition run by the report frame (report_frame.h) and
// registered as the report method of its name:
//   PrintCancelledReceipts   cancelled receipts of a period (no launcher names it)
//   PrintCanceledReport      cancelled entries of the bill-number register, by date or bill range
//   PrintCancelOPDReport     cancelled OPD visits of a type, or lines cancelled with their receipt

#include "reportkit/report_form_definition.h"

namespace vitalora {

ReportProcedure cancelledReceiptsReport();
ReportProcedure cancelledBillsReport();
ReportProcedure cancelledOpdReport();

}  // namespace vitalora
