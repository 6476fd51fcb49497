/*
 * Two fixed tables and one comparison give several tests the same picture of the added menu items.
 * The first table places each item in the menus and names the procedure and guard behind it; the
 * second supplies the window for commands that have no procedure. The two are joined by control
 * name, so a command with an empty procedure needs a row in both. The comparison lets a test match
 * a menu item's command with a window procedure's command even though the item may carry a guard.
 */
#pragma once
// The items added to the main window's menus beside the tree's own, for the tests of the tree, of
// the windows the items open and of the rights that hide them.

#include "core/menu_tree.h"

namespace vitalora::test {

// The items added to the tree, in tree order: each under its menu, after that menu's own items;
// a command that one of the window's procedures holds runs that procedure's command, with the guard
// listed in front of it.
struct AddedItem {
    // 1 for an item directly under a top menu, 2 for one inside a submenu. The heading
    // mnuothermast is 1 under Master, so mnuletter beneath it is 2.
    int level;
    // Holds a control name, not a caption. It is either a heading from this table, whose row
    // stands before the rows that use it, or a menu of the tree's own such as rect or mnupanrep.
    const char* menu; // the submenu or menu that holds it
    // The key by which the tests find the menu entry and click it. The form table below repeats
    // it, and the reach test also spells some of these names out in its guard cases and opener
    // table, so a rename has to be made in all of those places.
    const char* control;
    // In Qt menu text an ampersand marks the next character as the access key and is not shown:
    // "OPD Visit Type &3" is chosen with 3. A literal ampersand has to be doubled.
    const char* caption;
    // Also empty for a heading such as mnuopdmore, which only holds other items. An empty name
    // therefore does not by itself mean that a form row exists. The reach test wants every unbound
    // procedure on a menu or in the README's list, so taking away the only item that runs one
    // means listing it there.
    const char* procedure; // the window's procedure whose command it runs; empty for a form of its own
    // What a USER meets on a click: G1 and G2 each refuse with their own message, G3 refuses
    // silently, and a MANAGER passes all three. The guard test keeps its own list of cases, so a
    // newly guarded row is checked for refusal only once a case is added there.
    Guard guard;
};

// Row order carries meaning, since a heading comes before its items. Reading one row: mnufinalize
// sits at level 2 in mnuipdmore, itself a level 1 heading under ipd, and runs finaliseBills behind
// G2. The placement test clicks each command row as a MANAGER and fails if no window appears, so
// an item whose window needs data to open also needs its rows written in that test's
// writeHospital. Headings are passed over there because they are not commands.
inline const AddedItem kAdded[] = {
    {1, "Master", "mnuothermast", "&Other Masters", "", Guard::None},
    {2, "mnuothermast", "mnuclinrectype", "Clinic Record Type", "clinicRecordTypeMaster", Guard::None},
    {2, "mnuothermast", "mnuletter", "Letter Master", "letterMaster", Guard::None},
    {2, "mnuothermast", "mnumedtype", "Medicine Type", "medicineTypeMaster", Guard::None},
    {2, "mnuothermast", "mnupromast", "PRO Master", "proMaster", Guard::None},
    {2, "mnuothermast", "mnuroomcatpack", "Room Category Package", "roomCategoryPackageMaster", Guard::None},
    {2, "mnuothermast", "mnuroompack", "Room Package", "roomPackageMaster", Guard::None},
    {2, "mnuothermast", "mnuunit", "Unit Master", "unitMaster", Guard::None},
    {2, "mnuothermast", "mnureception", "Reception Master", "receptionMaster", Guard::None},
    {2, "mnuothermast", "mnupaymast", "Payment Master", "paymentMaster", Guard::G2},
    {2, "mnuothermast", "mnudptrtyp", "Department RoomType wise Rate Percentages", "departmentRoomTypeRates",
     Guard::None},
    {2, "mnuothermast", "mnutpamast", "TPA Masters", "tpaMasters", Guard::None},
    {2, "mnuothermast", "mnumaptarget", "Mapping Of Depts. with Ledger Account", "", Guard::G2},
    {1, "ipd", "mnuopdmore", "OPD Desk", "", Guard::None},
    {2, "mnuopdmore", "mnuopdvisit1", "OPD Visit Type &1", "opdVisitType1", Guard::None},
    {2, "mnuopdmore", "mnuopdvisit2", "OPD Visit Type &2", "opdVisitType2", Guard::None},
    {2, "mnuopdmore", "mnuopdvisit3", "OPD Visit Type &3", "opdVisitType3", Guard::None},
    {2, "mnuopdmore", "mnuopdvisit4", "OPD Visit Type &4", "opdVisitType4", Guard::None},
    {2, "mnuopdmore", "mnuopdvisit5", "OPD Visit Type &5", "opdVisitType5", Guard::None},
    {2, "mnuopdmore", "mnuopdrevisit", "OPD Revisit Through Bill", "opdRevisitByBill", Guard::None},
    {2, "mnuopdmore", "mnucancopd", "Cancel OPD", "cancelOpd", Guard::None},
    {2, "mnuopdmore", "mnuopdipd", "Consultant Ordering With OPD", "consultantOrderingWithOpd", Guard::None},
    {2, "mnuopdmore", "mnurpopd", "Reprint OPD", "reprintOpd", Guard::None},
    {2, "mnuopdmore", "mnuoslip", "Opd Slip", "opdSlip", Guard::None},
    {2, "mnuopdmore", "mnupatsearch", "Patient Search (Registrations)", "patientSearch", Guard::None},
    {1, "ipd", "mnuipdmore", "IPD Desk", "", Guard::None},
    {2, "mnuipdmore", "mnupreadm", "Pre - Admission Form", "preAdmission", Guard::None},
    {2, "mnuipdmore", "mnuadvbook", "Advance Booking", "advanceBooking", Guard::None},
    {2, "mnuipdmore", "mnurstatus", "Room Status", "roomStatus", Guard::None},
    {2, "mnuipdmore", "mnuvacant", "Vacant Rooms", "vacantRooms", Guard::None},
    {2, "mnuipdmore", "mnupsearch", "Patient Search (Room Stays)", "patientSearchIpd", Guard::None},
    {2, "mnuipdmore", "mnudptbill", "Department Wise Billing", "departmentWiseBilling", Guard::None},
    {2, "mnuipdmore", "mnueditexist", "Edit Existing entries", "editExistingEntries", Guard::None},
    {2, "mnuipdmore", "mnufinalize", "Bill Finalisation", "finaliseBills", Guard::G2},
    {2, "mnuipdmore", "mnupaydisch", "Payment on Discharged Bill", "newPaymentFS", Guard::None},
    {2, "mnuipdmore", "mnuconsshare", "Consultant Share Entry (Consultant Wise)", "consultantShareEntryC", Guard::G2},
    {1, "ipd", "mnutpadesk", "Panels and TPA", "", Guard::None},
    {2, "mnutpadesk", "mnutpa", "TPA Entries", "tpaEntries", Guard::None},
    {2, "mnutpadesk", "mnupaneladj", "Panel Adjustment", "", Guard::None},
    {1, "ipd", "mnuclinical", "Clinical", "", Guard::None},
    {2, "mnuclinical", "mnudiscsumm", "Discharge Summary", "dischargeSummary", Guard::None},
    {2, "mnuclinical", "mnuclinrec", "Clinical Records", "clinicalRecords", Guard::None},
    {2, "mnuclinical", "mnuadvice", "Doctor's Advice", "doctorsAdvice", Guard::None},
    {2, "mnuclinical", "mnucform", "Consent Form", "consentForm", Guard::None},
    {2, "mnuclinical", "mnudslip", "Discharge Slip", "dischargeSlip", Guard::None},
    {2, "mnuclinical", "mnuicd", "Medical Record (ICD)", "", Guard::None},
    {2, "rect", "mnuadvrect", "&Advance", "advanceReceipt", Guard::None},
    {2, "rect", "mnurfdrect", "Refund &Voucher", "refundVoucherReceipt", Guard::None},
    {2, "mnupanrep", "mnupanelrev", "Panel Wise Revenue", "panelWiseRevenue", Guard::None},
    {2, "mnupanrep", "mnupanelcons", "Panel Wise Consultant Report", "panelWiseConsultantReport", Guard::None},
    {2, "mnupanrep", "mnupanelconc", "Panel's Concession Report", "panelConcessionReport", Guard::None},
    {2, "mnupanrep", "mnupanelroom", "Panel Wise Room Occupancy", "panelWiseRoomOccupancy", Guard::None},
    {2, "mnuopdreports", "mnuopdregister", "OPD Register", "opdRegister", Guard::None},
    {2, "mnuopdreports", "mnuopdcardlist", "OPD Card List Report", "opdCardListReport", Guard::None},
    {2, "mnuopdreports", "mnudptindvopd", "Department wise Individual OPD Collection",
     "deptWiseIndividualOpdCollection", Guard::None},
    {2, "mnuopdreports", "mnuprintanyopd", "Reprint OPD Card (OPD and OPD Bills)", "reprintAnyOpdCard", Guard::None},
    {2, "mnuipdrep", "mnuadmnreg", "Admission Register (Panel Wise)", "admnRegister", Guard::None},
    {2, "mnuipdrep", "mnuadmunderdpt", "Admissions Under Department", "admissionsUnderDepartment", Guard::None},
    {2, "mnuipdrep", "mnuadmdptrev", "Admission under Department wise Revenue", "admissionUnderDeptWiseRevenue",
     Guard::None},
    {2, "mnuipdrep", "mnuipdrevsumm", "IPD Revenue Summary", "ipdRevenueSummary", Guard::None},
    {2, "mnuipdrep", "mnudispat", "Discharge Patient Report", "dischargePatientReport", Guard::None},
    {2, "mnuipdrep", "mnudispatrev", "Discharge Patient Revenue Report", "dischargePatientRevenueReport", Guard::None},
    {2, "mnuipdrep", "mnuicdreg", "I.C.D. Register", "icdRegister", Guard::None},
    {2, "mnuipdrep", "mnupatstay", "Patient Stay Summary", "patientStaySummary", Guard::None},
    {2, "mnuipdrep", "mnupreadmrep", "Pre - Admission Report", "preAdmissionReport", Guard::None},
    {2, "mnuipdrep", "mnuroomtypocc", "Room Type Wise Occupancy", "roomTypeOccupancy", Guard::None},
    {2, "mnuipdrep", "mnuconsolbill", "Consolidated Bill Report", "consolidatedBillReport", Guard::None},
    {2, "mnuipdrep", "mnubalrep", "Balance Report", "balanceReport", Guard::None},
    {2, "mnuipdrep", "mnumissbill", "Missing Bill Numbers", "missingBillNumbers", Guard::None},
    {2, "mnuConsReport", "mnuconswise", "Consultant Wise Report", "consultantWiseReport", Guard::None},
    {2, "mnuConsReport", "mnuconsshrep", "Consultant Wise Share Report", "consultantShareReport", Guard::None},
    {2, "mnuConsReport", "mnuconsperf", "Consultant Performance BreakUp", "consultantPerformanceBreakup", Guard::None},
    {2, "mnuConsReport", "mnuconsvisit", "Consultant Visit Report", "consultantVisitReport", Guard::None},
    {2, "mnuConsReport", "mnuconsvisitsumm", "Consultant Visit Summary Report", "consultantVisitSummary", Guard::None},
    {2, "mnuConsReport", "mnuconsdir", "Consultant Directory", "consultantDirectory", Guard::None},
    {2, "mnuConsReport", "mnulistdoc", "List Of Doctors", "listOfDoctors", Guard::None},
    {1, "Reports", "mnuotherrep", "Other Reports", "", Guard::None},
    {2, "mnuotherrep", "mnudeptrep", "Department Report", "departmentReport", Guard::None},
    {2, "mnuotherrep", "mnumiscrep", "Miscellaneous Report", "miscellaneousReport", Guard::None},
    {2, "mnuotherrep", "mnuservrep", "Service Report", "serviceReport", Guard::None},
    {2, "mnuotherrep", "mnuprorep", "PRO Report", "proReport", Guard::None},
    {2, "mnuotherrep", "mnudetrev", "Detail Revenue Report", "detailRevenueReport", Guard::None},
    {2, "mnuotherrep", "mnucollsumm", "Collection Summary Report", "collectionSummaryReport", Guard::None},
    {2, "mnuotherrep", "mnuusercoll", "User Wise Collection Report", "userWiseCollectionReport", Guard::None},
    {2, "mnuotherrep", "mnuconcrep", "Concession Report", "concessionReport", Guard::None},
    {2, "mnuotherrep", "mnubillpayreg", "Bills Payment Register", "billsPaymentRegister", Guard::None},
    {2, "mnusecset", "mnumodopdrct", "Modify OPD Receipts", "modifyOpdReceipts", Guard::G1},
    {2, "mnusecset", "mnumodipdrct", "Modify IPD Receipts", "modifyIpdReceipts", Guard::G1},
    {2, "mnusetfor", "mnupageset", "Page Setup", "", Guard::None},
    {1, "utils", "mnumessages", "Messages", "", Guard::None},
    {2, "mnumessages", "mnuinbox", "Message Inbox", "", Guard::None},
    {2, "mnumessages", "mnusendmsg", "Send Message", "", Guard::None},
    {2, "mnumessages", "mnudelmsg", "Delete Messages", "deleteMessages", Guard::G3},
    {1, "utils", "mnugetdata", "Get Data from OPD", "", Guard::G2},
    {1, "mnuhlp", "mnudbinfo", "Connection Infomation", "", Guard::None},
};

// The windows of the added items that no procedure holds: (control, form, mode).
struct AddedForm {
    // Equals the control of a row in kAdded whose procedure is empty. The rows here follow another
    // order (mnuicd comes last), so match by name and never by position.
    const char* control;
    // The form's name. For mnumaptarget and mnugetdata the guard test expects the same names,
    // compared without regard to case.
    const char* form;
    // Decides how a test must watch for the window. The modal frmzqmsg is met by the installed
    // modal driver while the click is still running, whereas a modeless form is found among the
    // open windows after the click returns.
    FormMode mode;
};
// Guards are not repeated here: mnumaptarget and mnugetdata are under G2 by their rows in kAdded.
// Headings have no row, as they open nothing.
inline const AddedForm kAddedForms[] = {
    {"mnumaptarget", "frmmaptargetcodes", FormMode::NewModeless},
    {"mnupaneladj", "frmPanelAdjust", FormMode::NewModeless},
    {"mnupageset", "frmpageset", FormMode::NewModeless},
    {"mnuinbox", "frminbox", FormMode::NewModeless},
    {"mnusendmsg", "frmzqmsg", FormMode::NewModal},
    {"mnugetdata", "frmgetdata", FormMode::NewModeless},
    {"mnudbinfo", "frmdatabaseinfo", FormMode::SharedModal},
    {"mnuicd", "frmicd", FormMode::NewModeless},
};

// Two commands alike in all but their guard.
inline bool sameCommand(const MenuCommand& a, const MenuCommand& b)
{
    // The guard is left out on purpose: mnupaymast runs paymentMaster's command with G2 in front,
    // and comparing guards too could make that procedure look as if it stood on no menu.
    // Everything else that tells two commands apart has to be listed, so a field added to
    // MenuCommand belongs here as well; otherwise commands that differ only in it would count as
    // the same.
    return a.kind == b.kind && a.target == b.target && a.mode == b.mode && a.members == b.members &&
           a.captions == b.captions && a.arguments == b.arguments && a.own == b.own && a.challenge == b.challenge &&
           a.thenProcedure == b.thenProcedure && a.closeWhen == b.closeWhen && a.needs == b.needs;
}

} // namespace vitalora::test
