/*
 * Fills the program's form registry by calling one register function after another, for startup,
 * the main window, billing, clinical work, accounts, lab, messages and reports. main does not call
 * registerProgramForms itself but hands it to runProgram as a function, so nothing is registered
 * until runProgram calls it. The register functions take no arguments and hand nothing back here,
 * so their effect lies in what they set up elsewhere. Two of the steps pass on a function to be
 * called later instead: the document font loader and the multiple-select picker.
 */
#include "app/program_forms.h"

#include "accounts/accounts_forms.h"
#include "admin/date_delete_form.h"
#include "clinical/advice_form.h"
#include "clinical/clinical_record_form.h"
#include "clinical/discharge_summary_form.h"
#include "clinical/medical_record_form.h"
#include "clinical/rich_text_editor_form.h"
#include "consultants/consultant_forms.h"
#include "consultants/consultant_share_form.h"
#include "core/error_details_form.h"
#include "core/main_window.h"
#include "core/startup.h"
#include "core/welcome_form.h"
#include "ipd/admission/admission_form.h"
#include "lab/lab_ipd_form.h"
#include "masters/entry_form.h"
#include "masters/master_editor_forms.h"
#include "messages/message_forms.h"
#include "opd/bill_print_dialog_form.h"
#include "opd/opd_visit_type_form.h"
#include "opd/registration_form.h"
#include "panels/panel_forms.h"
#include "printing/document_fonts.h"
#include "printing/printing_forms.h"
#include "reports/admission_report_forms.h"
#include "reports/balance_report_form.h"
#include "reports/bill_correction_report_forms.h"
#include "reports/collection_report_forms.h"
#include "reports/consultant_report_forms.h"
#include "reports/consultant_standard_reports.h"
#include "reports/hospital_report_forms.h"
#include "reports/ipd_bill_report_forms.h"
#include "reports/ipd_concession_report_forms.h"
#include "reports/ipd_revenue_report_forms.h"
#include "reports/medical_record_report_forms.h"
#include "reports/opd_register_forms.h"
#include "reports/opd_report_forms.h"
#include "reports/opd_report_forms_2.h"
#include "reports/opd_summary_report_forms.h"
#include "reports/panel_grid_report_forms.h"
#include "reports/panel_report_forms.h"
#include "reports/panel_reports.h"
#include "reports/panel_revenue_report_forms.h"
#include "reports/pre_admission_report_form.h"
#include "reports/price_list_reports.h"
#include "reports/pro_report_forms.h"
#include "reports/register_report_forms.h"
#include "reports/report_parameters_form.h"
#include "reports/revenue_report_forms.h"
#include "reports/room_summary_form.h"
#include "ui/code_validation.h"
#include "ui/multi_select_form.h"
#include "ui/small_dialogs.h"

namespace vitalora {

// A new group of forms needs both its header above and its call in this body. Leaving out the call
// still compiles, and the gap shows only when something looks for the form.
void registerProgramForms()
{
    registerStartupForms();
    // This stores the font loader without running it; the fonts load when the hook is called. The
    // lambda captures nothing, so it stays valid after this function has returned.
    startupHooks().loadDocumentFonts = [] { loadDocumentFontsAndTell(); };
    registerMainWindowForms();
    registerWelcomeForms();
    registerErrorDetailForm();
    registerSmallDialogs();
    registerMasterEditorForms();
    registerPrintingForms();
    registerEntryForms();
    registerOpdForms();
    registerOpdPrintForms();
    registerIpdForms();
    registerPreAdmissionReportForm();
    registerRoomSummaryForm();
    registerBalanceReportForm();
    registerBalanceReportMethod();
    registerReportForms();
    registerConsultantShareForm();
    registerConsultantReportForms();
    registerPanelForms();
    registerConsultantCutForms();
    registerRichTextEditor();
    registerAccountsForms();
    registerLabForms();
    registerMessageForms();
    // The picker is passed as a function, without parentheses: no dialog opens here. Code that
    // needs a multiple choice reaches the form through the installed function.
    installMultiSelectPicker(showMultiSelectPicker);
    registerPriceListReports();
    registerConsultantStandardReports();
    registerDischargeSummaryForms();
    registerPanelReports();
    registerAdminForms();
    registerBillCorrectionForms();
    registerMedicalRecordForms();
    registerClinicalRecordForms();
    registerAdviceForms();
    registerMedicalRecordReportForms();
    registerOpdVisitTypeForms();
    registerOpdReportForms();
    registerPanelReportForms();
    registerIpdBillReportForms();
    registerIpdConcessionReportForms();
    registerIpdRevenueReportForms();
    registerHospitalReportForms();
    // A separate function from registerOpdReportForms above, with its own header; neither call
    // replaces the other.
    registerOpdReportForms2();
    registerOpdSummaryReportForms();
    registerOpdRegisterForms();
    registerCollectionReportForms();
    registerAdmissionReportForms();
    registerRegisterReportForms();
    registerProReportForms();
    registerRevenueReportForms();
    registerPanelRevenueReportForms();
    registerPanelGridReportForms();
}

}  // namespace vitalora
