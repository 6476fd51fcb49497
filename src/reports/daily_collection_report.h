#pragma once
// The daily collection report: the money movements (PAYMENT) of a range of days or moments, or of
// a range of receipt numbers, one row per movement with its registration and patient, summed by
// pay mode and by OPD and IPD. Its inputs are the controls of the form frmdcr by name (the
// request): Option1/Option2 (date or receipt-number wise), fdate/tdate (days) or fdate1/tdate1
// (moments, when reqtime is "True"), Text1/Text2 (receipt numbers), Combo1 ("BOTH", "OPD",
// "IPD"), Check3 + tpaymode and payModeName, Check2 + tuser, trcp/trfd/tcrn (receipts, refunds,
// credit notes), Option4/Option5 (bill settlements, running payments), Check1 (hide cancelled),
// showbal, chkconc, tsumm (summary only) and the width boxes tsno ... tusername.
//
// A cancelled movement is listed, marked "CANCELED RECEIPT" with its amount in the mark, and
// counts in no column total, sum or footer. The balance of a registration is printed on its first
// row of the report only, so that the Balance total holds each registration once.

#include "reportkit/report_form_definition.h"

#include <QString>
#include <QStringList>

namespace vitalora {

// The sums of a run (cancelled movements left out). The nets and the modes are money collected:
// live payments less live refunds; credit notes and adjustments add nothing. A mode other than
// C B D R counts as cash and is named in otherModes.
struct DailyCollectionSums {
    double opdNet = 0, opdReceipts = 0, opdRefunds = 0;
    double ipdNet = 0, ipdReceipts = 0, ipdRefunds = 0;
    double cash = 0, cheque = 0, draft = 0, card = 0;
    QStringList otherModes;
};

// The movement kind of a PAYMENT.ptype code as the rows show it: "RECEIPT" for a payment kind,
// "CNOTE" for a credit kind, "REFUND" for any other code (an empty code included).
QString dailyCollectionKind(const QString& ptype);

// The report (procedure dcrreport). progress is called once per movement read.
ReportProcedure dailyCollectionReport(ReportProgress progress = {}, DailyCollectionSums* sums = nullptr);

// The concession of a registration's bill lines (get_concession): 0 for an IPD registration, else
// the sum of amt × consp ÷ 100 over its lines with a concession, to paise.
double registrationConcession(const QString& patno);

// Registers dcrreport as a report method.
void registerDailyCollectionReport();

}  // namespace vitalora
