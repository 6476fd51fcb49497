#pragma once
// The drawn IPD receipt and admission form: two designed layouts kept with the program
// (crystalreceipt, crystaladmission) whose named text objects are filled from the payment, the
// registration and the patient, with the margins, heading, footer and logo of their page set
// (PAGESET "IR" for the receipt, "ACF" for the admission form).
//
// The heading and footer reach the layout in its own one-row source (table ADO, fields HDR and
// FTR), never through a table that other workstations also write, so two documents built at the
// same moment each print their own. Every refusal (no payment or registration, no page set row) is
// decided before anything is built: the document then holds no report and its refusal text.
// Windows of these documents: windows_documents_form.h.

#include "data/recordset.h"
#include "opd/opd_layout_common.h"
#include "printing/report_layout.h"

#include <QString>
#include <memory>

namespace vitalora {

struct WindowsDocument {
    std::unique_ptr<Report> report;   // null when refused
    QString refusal;                  // what to tell the user when refused
};

// The layouts as designed: report header sections 1 (heading, logo) and 2 (the body), report
// footer section 1 (footer), and their named text objects with the layout's own texts.
std::unique_ptr<Report> crystalreceipt();
std::unique_ptr<Report> crystaladmission();

// The receipt of the receipt number. An empty patno is looked up from the payment and written back.
WindowsDocument showIPDcrystalreciept(QString& patno, const QString& rectno);
// The admission form of the IPD registration; an admission with no bill lines yet prints.
WindowsDocument BuildAdmissionReport(const QString& ipdno);

// The one-row source of a page set's heading and footer: table ADO, fields HDR and FTR (memo).
Recordset pageSetSource(const PageSetRow& row);

// Messages of the refusals.
QString receiptNotSavedMessage();
QString receiptPageSetMissingMessage();
QString admissionPageSetMissingMessage();

}  // namespace vitalora
