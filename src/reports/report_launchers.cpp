/*
 * Holds the fixed table of standard reports and the lookup into it. The table is built once, on
 * the first call of reportLaunchers, and then lives until the program ends; findReportLauncher
 * searches it by name and returns a pointer into it. A caller asks the launcher it found for
 * settings(), which turns the row's list of member pointers into a fresh record of switched-on
 * inputs. The procedure names, headings and texts are plain data that nothing here interprets.
 */
#include "reports/report_launchers.h"

namespace vitalora {

// Builds the record from the row's member pointers, so a launcher stores which inputs it wants and
// not a whole record. For launchBillRegister the flags are reqEndDate, reqStDate and reqBillReg;
// these three come back true and the other fields keep the value a new repSettings has.
repSettings ReportLauncher::settings() const
{
    repSettings s;
    // Each flag names a bool member, not a bool in a given record, and s.*flag picks that member
    // in s. Order and repeats in the list make no difference, since a flag is set here but not
    // cleared.
    for (bool repSettings::*flag : flags)
        s.*flag = true;
    return s;
}

namespace {

using S = repSettings;

// Shared by launchPanelRegisterOpd, launchPanelRegisterIpd and launchBillsPaymentRegister, so an
// edit changes the description of all three. These strings are set up with the file's other
// globals, so reportLaunchers should not be called while another source file's globals are still
// being constructed.
const QString kPanelRegisterText = QStringLiteral(
    "This report gives the complete details of all the patient who were admitted to the Hospital during the given "
    "course of time and belongs to the selected panel");
// Used by both launchPanelWiseConsultantReport and launchPanelConcessionReport; give one of them
// its own text before changing the wording for it alone.
const QString kPanelConsultantText =
    QStringLiteral("This report gives the details of The No. Of Patients Being Administered By the Consultant");
// The second half of a sentence: the leading blank joins it to the text of
// launchTotalRevenueReport, the one row that appends it. launchDetailRevenueReport spells out
// similar words itself, so a change here does not reach it.
const QString kRevenueRangeText = QStringLiteral(
    " form the Date range (including OPD and IPD). In this report all the OPD within the date range will come. For "
    "IPD only those patients will be considered who are discharged between the given date Range.");

// Returns the complete list by value, and reportLaunchers keeps the copy in use. Names must stay
// unique when letter case is ignored, because the search stops at the first match.
QList<ReportLauncher> buildLaunchers()
{
    // Makes one row from its literals; a description that is left out is empty. The parameter form
    // compares some procedure names exactly, PrintOPDRegister for example, so the letter case of
    // the third argument matters even where it looks uneven.
    const auto L = [](const char* name, const char* heading, const char* proc, std::vector<bool S::*> flags,
                      QString description = {}) {
        // The values go in by position, so their order must follow the members of ReportLauncher.
        // flags and description came in by value and are moved on instead of being copied again.
        // The last member, paras, is left empty.
        return ReportLauncher{QString::fromLatin1(name), QString::fromLatin1(heading), QString::fromLatin1(proc),
                              std::move(flags), std::move(description), QString()};
    };
    QList<ReportLauncher> all;
    // Opened from the report menu.
    ReportLauncher discharge = L("launchDischargeRegister", "Discharge Register", "PRNDISREG",
                                 {&S::reqStDate, &S::reqEndDate},
                                 QStringLiteral("This report gives the complete details of all the patient who were "
                                                "discharged from the Hospital during the given course of time"));
    // The only row with parameter codes, and L has no argument for them, so the row is a named
    // variable instead of part of the chain below. The assignment must come before the row is
    // appended, as the list stores its own copy.
    discharge.paras = QStringLiteral("SD`ED");
    // One chained expression appends the menu rows in turn. The flag lists name their inputs in
    // varying order, such as end date before start date, with no effect on the form, whose own
    // table fixes the order of its rows. The room summary text uses character 13 as its line
    // break.
    all << discharge
        << L("launchRoomSummary", "Room summary", "printRoomSummary", {&S::reqStDate},
             QStringLiteral("This report gives the complete details of number") + QChar(13)
                 + QStringLiteral(" of all the Rooms and thier status at that time with details of patient in the room")
                 + QChar(13) + QStringLiteral(" and also about the  consultant."))
        << L("launchAdmissionRegister", " Admission Register ", "printAdmissionRegister",
             {&S::reqEndDate, &S::reqStDate, &S::reqAdmissionReg})
        << L("launchBillRegister", " Bill Register ", "printBillRegister", {&S::reqEndDate, &S::reqStDate, &S::reqBillReg})
        << L("launchDepositExhaustList", " Deposit Exhaust List ", "printExhaustList",
             {&S::reqEndDate, &S::depositExhaustLIst},
             QStringLiteral("This report gives you the outstanding amount for the admitted patient as on the day "
                            "specified by you."))
        << L("launchAdmissionDischargeRegister", "Admission/Discharge Register", "printAdDis",
             {&S::reqEndDate, &S::reqStDate},
             QStringLiteral("This report gives the complete details of all the patient who were admitted and also "
                            "discharged from the Hospital during the given course of time"))
        << L("launchCancelledBills", " Cancelled Receipt Report ", "PrintCanceledReport",
             {&S::reqDateAndBill, &S::reqStDate, &S::reqEndDate, &S::reqUserName})
        << L("launchDischargeSummaryRegister", " Discharge Summary Register ", "PrintDisSummaryRegisterReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqCaseType})
        << L("launchCancelOpdList", " Cancel OPD List ", "PrintCancelOPDReport",
             {&S::reqOPDType, &S::reqStDate, &S::reqEndDate})
        << L("launchDeptWiseCollectionSummary", "Department Wise Collection Summary ", "printOPDRevenuSummaryNew",
             {&S::reqEndDate, &S::reqStDate})
        << L("launchDeptWiseOpdRevenueSummary", "DepartmentWise OPD Revenue Summary Report", "PrintDeptWiseOPdCollsReport",
             {&S::reqAdmBillDischargeFrame, &S::reqStDate, &S::reqEndDate, &S::reqPatTypeCom, &S::reqMultiPanels,
              &S::reqHideCancelReceipt})
        << L("launchAdmittedPatientReport", " Admitted Patient Report ", "PrintAdmPatReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqConsultant, &S::reqAsOnDate})
        << L("launchReferByDoctorAdmittedPatientReport", " Refer by Doctor wise Admitted Patient Report ",
             "printDoctorAdm",
             {&S::reqStDate, &S::reqEndDate, &S::reqConsultant, &S::reqMultiDept, &S::reqPatTypeCom,
              &S::reqHideCancelReceipt})
        << L("launchServiceWiseRate", " Service Wise Rate ", "printGeneralPriceList",
             {&S::GeneralPriceList, &S::reqSingleDept, &S::reqServiceEnd, &S::reqServiceSt, &S::reqSortOrderCodeName})
        << L("launchRoomCategoryWisePriceList", " Room Category Wise Price List ", "PrintRoomWiseList",
             {&S::RoomWiseList, &S::reqMultiDept, &S::ReqSplWisePriceList})
        << L("launchPackageBreakupDetails", " Package Breakup Details ", "PrintshowPackList", {&S::reqMultiPackList})
        << L("launchPanelRegisterOpd", "Panel Register OPD ", "PrintPanelRegisterOPD",
             {&S::reqDateAndBill, &S::reqStDate, &S::reqEndDate, &S::reqMultiPanels, &S::reqPatTypeCom},
             kPanelRegisterText)
        << L("launchPanelRegisterIpd", "Panel Register IPD", "PrintPanelReportIPD",
             {&S::reqAdmBillDischargeFrame, &S::reqStDate, &S::reqEndDate, &S::reqMultiPanels}, kPanelRegisterText)
        << L("launchTotalRevenueReport", " Total Revenue Report ", "PrintTotalCollectionReport",
             {&S::reqfromDateToDatewithTime},
             QStringLiteral("This Report gives the summarized Total Collection(department wise) ") + kRevenueRangeText);
    // Opened by no menu item.
    all << L("launchIcdRegister", " I.C.D. Register ", "printICDRegister",
             {&S::reqEndDate, &S::reqStDate, &S::reqIcd, &S::reqPanel, &S::reqConsultant},
             QStringLiteral("This report gives the complete details of number of patient during a particular duration "
                            "of time come with which particular disease or the no. of  patients who were treated for a "
                            "particular disease in a particular duration of time"))
        << L("launchConsultantWiseReport", " Consultant Wise Report ", "printConsWiseReport",
             {&S::reqConsultant, &S::reqStDate, &S::reqEndDate},
             QStringLiteral("This report gives the complete details of number of patient treated by a particular "
                            "physician in a given course of time. In Fact, it gives the report of all the selected "
                            "physicians performance in the given time."))
        << L("launchAdmnRegister", "Admission Register", "PrintAdmnRegister", {&S::reqEndDate, &S::reqPanel, &S::reqStDate},
             QStringLiteral("This report gives the complete details of all the patient who were admitted to the "
                            "Hospital during the given course of time"))
        << L("launchIpdRevenueSummary", "IPD Revenue Summary ", "printIPDRevenuSummary",
             {&S::reqEndDate, &S::reqStDate, &S::reqIPD})
        << L("launchConcessionReport", "Concession Report", "printConcesionReport", {&S::reqEndDate, &S::reqStDate})
        << L("launchDischargePatientReport", " Discharge Patient Report ", "PrintPatDisReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqConsultant})
        << L("launchDetailRevenueReport", " Detail Revenue Report ", "printDetailRevenuSummary",
             {&S::reqStDate, &S::reqEndDate, &S::reqSingleDept},
             QStringLiteral("This Report gives the service details for the patient for the Date range (including OPD "
                            "and IPD). In this report all the OPD within the date range will come. For IPD only those "
                            "patients will be considered who are discharged between the given date Range."))
        << L("launchAdmissionsUnderDepartment", " Admissions Under Department ", "printAdmUnderDeptReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqMultiDept},
             QStringLiteral(" This Report Gives the details of income earned from the patients that were admitted "
                            "against a particular Department "))
        << L("launchCollectionSummaryReport", " Collection Summary Report ", "printTurnOverReport",
             {&S::reqStDate, &S::reqEndDate})
        << L("launchUserWiseCollectionReport", " User Wise Collection Report ", "PrintUserCollectionReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqUserName, &S::reqRequireDetails})
        << L("launchServiceReport", " Service Report ", "printServicesReport",
             {&S::reqDateAndBill, &S::reqStDate, &S::reqEndDate, &S::reqServiceSt, &S::reqServiceEnd},
             QStringLiteral("This report gives the service wise break up of the various services/procedures "
                            "undertaken in the specified time period"))
        << L("launchPanelWiseConsultantReport", "Panel Wise Consultant Report", "PrintPanelConsReport",
             {&S::reqStDate, &S::reqEndDate}, kPanelConsultantText)
        << L("launchPanelConcessionReport", "Panel's Concession Report", "PrintPenalwiseConcessionReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqcomOPDIPD, &S::reqMultiDept, &S::reqMultiPanels},
             kPanelConsultantText)
        << L("launchPanelWiseRoomOccupancy", "Panel Wise Room Occupancy", "PrintPanelWiseRoomOcp",
             {&S::reqStDate, &S::reqEndDate, &S::reqPanel},
             QStringLiteral("This report gives the number of patients of a panel amitted in a room category"))
        << L("launchOpdRegister", " OPD Register ", "PrintOPDRegister",
             {&S::reqOPDType, &S::reqStDate, &S::reqEndDate, &S::reqPanel})
        << L("launchDeptWiseIndividualOpdCollection", "Department wise Individual OPD Collection Reports",
             "PrintDepWiseIndvOPDCollsReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqMultiPanels, &S::reqPatTypeCom, &S::reqcomOPDIPD})
        << L("launchOpdCardListReport", " OPD Card List Report", "PrintOPDCardListReport", {&S::reqStDate, &S::reqEndDate})
        << L("launchDischargePatientRevenueReport", " Discharge Patient Revenue Report ", "PrintDischPatRevenueReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqDisPatRegnNo, &S::reqMultiDept})
        << L("launchConsultantShareReport", " Consultant Share Report ", "PrintConsWiseShareReport",
             {&S::reqStDate, &S::reqEndDate, &S::reqMultiConsultants})
        << L("launchConsultantPerformanceBreakup", " Consultant Performance BreakUp ", "PrintConsShareAnalysis",
             {&S::reqStDate, &S::reqEndDate, &S::reqMultiConsultants})
        << L("launchBillsPaymentRegister", " Bills Payment Register ", "PrintBillPaymentSummary",
             {&S::reqDateAndBill, &S::reqStDate, &S::reqEndDate}, kPanelRegisterText)
        << L("launchListOfDoctors", "List Of Doctors", "PrintDoctorsList", {&S::reqConsultant, &S::ReqSpeciality},
             QStringLiteral("This Report Give the details of doctors whose Codes are selected"))
        << L("launchAdmissionUnderDeptWiseRevenue", "Admission under Department wise Revenue", "printshowadmUnderDeptRev",
             {&S::reqEndDate, &S::reqStDate})
        << L("launchConsultantVisitSummaryReport", " Consultant Visit Summary Report ", "printConsultantVisitSummary",
             {&S::reqStDate, &S::reqEndDate, &S::reqConsultant});
    return all;
}

}  // namespace

// Callers share this one list. It is const, so code that wants other flags changes the record it
// got from settings() and not the row.
const QList<ReportLauncher>& reportLaunchers()
{
    // A local static is initialised on the first call, once even if threads arrive together, and
    // is not rebuilt later. That gives the rows fixed addresses, which findReportLauncher relies
    // on when it returns a pointer.
    static const QList<ReportLauncher> launchers = buildLaunchers();
    return launchers;
}

// Walks the rows from the top and returns the first whose name matches: LAUNCHBILLREGISTER finds
// launchBillRegister, while a name with a blank before or after it finds nothing. The pointer
// belongs to the static list, so the caller must not delete it and may keep it while the program
// runs.
const ReportLauncher* findReportLauncher(const QString& name)
{
    for (const ReportLauncher& launcher : reportLaunchers())
        if (launcher.name.compare(name, Qt::CaseInsensitive) == 0)
            return &launcher;
    // Reached for an unknown or empty name, so the caller has to test for null before using the
    // result.
    return nullptr;
}

}  // namespace vitalora
