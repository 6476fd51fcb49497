#pragma once
// The drawn standard IPD bill, the document of the bill screen (frmIPDBillCrystalPrint): the line
// records and heading items of a built bill (ipd_standard_bill.h) laid out on the layout engine as
// positioned text, shaded boxes, rules and frames, in twips inside the page margins.
//
// Page header: the rich-text heading of page set "IB" with the logo (section 1), the patient
// heading (section 2), the caption bar (section 3); they repeat on every page. The body is one
// detail section per line, so that it runs over as many pages as it needs. Page footer: the
// signature captions when setting sysignbttm is Y, then the rich-text footer. The heading and
// footer reach the report in its own one-row source, never through a table other workstations
// write. The page set-up is read when the report is built.

#include "ipd/print/ipd_standard_bill.h"
#include "printing/report_layout.h"

#include <memory>

namespace vitalora {

// One cell of the drawn bill: a body column, a caption, a heading item or a word of a row.
struct clscrysIPDbill {
    QString m_code;
    qint32 m_left = 0;
    bool m_visible = true;
    qint32 m_width = 0;
    bool m_fontbold = false;
    bool m_markShade = false;
    qint32 m_align = 0;
    QString currval;
};

// The body columns as the layout switches set them, before any line is drawn.
struct StandardBillColumns {
    clscrysIPDbill colSno, colDate, colCode, colDescription, colRate, colQty, colDiscount, colTotalAmt, colAmount,
        colFooterAmount;
};
StandardBillColumns standardBillColumns(const standBillPrint& layout);

std::unique_ptr<Report> buildStandardBillReport(const StandardBill& bill);

}  // namespace vitalora
