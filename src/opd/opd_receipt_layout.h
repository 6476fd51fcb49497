#pragma once
// The drawn OPD receipt of one receipt number on the layout engine. Its rows (one per bill line of
// the receipt, table crystRect_ttx) carry the department, concession, net amount, quantity, rate,
// amount, description (with the consultant when the department asks for it), narration, remarks
// and the "OR" page set's rich-text heading and footer. The report header holds the logo and the
// heading; the page header the label/value grid of the receipt and patient and the column
// headings; the lines go by department (a department whose reqnmbill is N prints no heading); the
// report footer holds the totals boxed with the lines, the amount paid, the balance, the words
// line with the payment details, the registration's other payments, the balance in words and the
// signature.
//
// The balance is the registration's net total less every payment of the registration (this
// receipt included) with its refunds added back, so a bill paid in full over several receipts shows
// no balance.

#include "printing/report_layout.h"

#include <QString>
#include <memory>

namespace vitalora {

struct OpdReceiptLayout {
    std::unique_ptr<Report> report;
    QString caption;   // "OPD Receipt of " and the patient's name
    QString patno;
    double receiptAmount = 0;
    double balanceAmount = 0;
};

OpdReceiptLayout buildOpdReceiptLayout(const QString& rectno);

// The next slot of the receipt's own four-slot row (left 100/1700/6000/7200, widths
// 1200/4000/1200/4000): slot 4 starts a new row 350 lower (50 for the first); a slot outside 0 to 4
// changes nothing but the slot.
double getlefttopwidth(int& no, double& lft, double& top1, double& wid);

}  // namespace vitalora
