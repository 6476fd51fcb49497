#pragma once
// repSettings: the inputs a standard report asks for, one Boolean per input kind; all false on
// creation. A launcher sets the flags its report needs and hands the record to the report
// parameter form, which lays itself out from them.

#include <QString>
#include <QStringList>

namespace vitalora {

// The flags in declaration order.
#define VITALORA_REPORT_FLAGS(X)                                                                        \
    X(ReqSpeciality) X(reqStDate) X(reqEndDate) X(reqPanel) X(reqIcd) X(reqConsultant) X(reqfrmdetsumm) \
    X(reqIPD) X(reqBillReg) X(reqAdmissionReg) X(depositExhaustLIst) X(IsSumrised) X(reqPatCode)         \
    X(reqfrmgroupingwith) X(reqServiceSt) X(reqServiceEnd) X(reqSingleDept) X(reqSinglePanel)           \
    X(reqSortOrderCodeName) X(reqlengthofstay) X(GeneralPriceList) X(reqMultiDept) X(RoomWiseList)      \
    X(reqMultiPackList) X(reqAsOnDate) X(reqAsOnDateandTime) X(reqPatTypeCom) X(reqUserName)           \
    X(reqRequireDetails) X(reqDateAndBill) X(reqpatstatus) X(reqMultiPanels) X(reqAdmBillDischargeFrame) \
    X(reqcomOPDIPD) X(reqOPDType) X(reqCaseType) X(reqDisPatRegnNo) X(reqMultiConsultants)              \
    X(reqHideCancelReceipt) X(ReqSplWisePriceList) X(reqPAtientOutcome) X(reqOrderByCodeName)          \
    X(reqOrderByDischargeDateBillno) X(reqAllPatientOrSelectedPAnels) X(reqSourceGrouping)             \
    X(reqisdischarge) X(reqgrouponConsauth) X(reqconsauth) X(reqmultiCaseType)                         \
    X(reqgrponCasetypeDepartment) X(reqmonthsummarized) X(reqOptionforCancellationAcualDate)           \
    X(reqoptshowreceiptasBilldateinCancellation) X(reqFrameordonRoomtypePatno)                          \
    X(reqOrderoninOPDRegister) X(reqoptionforBillAmountFilter) X(reqoptionBllRegisterShowAddress)      \
    X(reqbillregisAllPanelReg) X(reqSurgeryDetail) X(reqfromDateToDatewithTime)                         \
    X(reqRegularandCancelledAdmissions) X(reqIPDType) X(reqspecifiedtime) X(reqGrouponPanelorNone)     \
    X(reqBillDateorSettlementDate) X(reqSummaryonlyCheckbox) X(reqAdditionalRoom)                      \
    X(reqOptionfornormalbill) X(reqHoursFrame) X(reqselpatstatus) X(reqAlternateRatelistoption)        \
    X(reqHospitalUnit) X(ReqPanelPendingBill) X(ReqAllSelectCons) X(reqsource) X(reqSurgeryonly)      \
    X(ReqGrpDateandconsultant) X(reqBillDateandDischargeDate) X(reqNewCaseTypeSelection)              \
    X(reqWardWiseSelection) X(reqPanelWiseSummarized)

class repSettings {
public:
#define VITALORA_REPORT_FLAG_MEMBER(name) bool name = false;
    VITALORA_REPORT_FLAGS(VITALORA_REPORT_FLAG_MEMBER)
#undef VITALORA_REPORT_FLAG_MEMBER

    // The names of the flags that are set, in declaration order.
    QStringList setFlags() const;
};

// Every flag name, in declaration order.
QStringList reportFlagNames();

}  // namespace vitalora
