// The rows of the parameter form: which inputs a report's flags show, in their fixed order. Most
// rows are one line of the table below (an option frame, a check box, a code box, a list, a picker
// button); a row with controls of its own, or tied to others, has its own routine after the table.

#include "reports/report_parameters_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_fragment.h"
#include "printing/print_frame.h"
#include "ui/code_validation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vitalora {

namespace {

// A calendar box set to today. It gets no object name and no place in tabOrder_, unlike a control
// from place(), so each caller must set the name under which the form looks it up and append it to
// the tab order itself.
QDateEdit* newDateBox(QWidget* parent)
{
    auto* box = new QDateEdit(parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setDate(QDate::currentDate());
    return box;
}

// A picker button: the collection it fills, the list and, for some, the table fg1 names from.
struct PickerButton {
    // Object name of the button. setreportfields finds the button by it and chooses the collection
    // to fill by comparing it with letter case intact, so cmdSelCaseType and cmdSelectCaseType are
    // two different buttons.
    const char* button;
    const char* caption;
    const char* listQuery;
    const char* orderField;
    // Column names parted by a backquote, passed to the lookup as they stand.
    const char* orderChoices;
    const char* keyField;
    const char* table;
    // When true, loadfg1 gets the picked codes and the table name once the list has closed.
    bool listInGrid;
};

// The click handlers keep references to these entries, so the table must stay static. The
// department, package, speciality and consultant buttons have no collection of their own and fill
// colldpt, which the last one clicked replaces; a button with its own collection needs a branch in
// setreportfields besides its line here.
const PickerButton kPickerButtons[] = {
    {"cmdMultiPanel", "Select Panels", "SELECT * FROM PANEL", "NAME", "CODE`NAME", "CODE", "PANEL", false},
    {"cmdBillRegisterSelectPanel", "Select Panels", "SELECT * FROM PANEL", "NAME", "CODE`NAME", "CODE", "PANEL", false},
    {"cmddepartmet", "Search form", "select code,Name from DMAST", "Name", "Code`Name", "CODE", "DMAST", true},
    {"cmdPackList", "Select packages to Print", "select * from packmast", "Name", "Code`Name`Grp", "code", "packmast", true},
    {"CmdSpl", "Select Speciality ", "Select Code,Name From SplMast", "Name", "Code`Name", "Code", "SplMast", true},
    {"cmdMultiConsultant", "Search form", "select * from consmast", "code", "code`name", "code", "consmast", false},
    {"cmdpatstatusselect", "Select Patient Status", "select Code,Name From patstatus", "Code", "Code`Name", "code",
     "patstatus", false},
    {"cmdSelCaseType", "Select Case type ", "Select Code,Name From SURGERYTYP", "Name", "Code`Name", "Code", "SURGERYTYP",
     false},
    {"cmdSelectCaseType", "Select case type", "Select code,name from SURGERYTYP", "Name", "Code`Name", "Code",
     "SURGERYTYP", false},
    {"Cmdselectsource", "Search form", "select * from sourcemast", "code", "code`name", "code", "sourcemast", false},
};

// A null pointer gives an empty string, which is what lets a row of the table leave out its
// caption.
QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// "name|caption;name|caption" as the option or check list of a frame.
QStringList itemList(const char* items)
{
    // Splits at semicolons only, and optionFrame or frameChecks later splits each item at its bar:
    // optDateWise|&Date;optBillWise|&Bill gives two items. A caption can therefore not contain a
    // semicolon.
    return latin(items).split(QLatin1Char(';'));
}

}  // namespace

// One row of the form. It is shown when its flag is on, or (procedure set) for that report only.
struct reppara::FieldRow {
    enum Kind {
        Options,         // an option frame: name, caption, items, selected, tabs (-1: every option takes one)
        Checks,          // a frame of check boxes: name, caption, items
        AllOrSelected,   // "All" and "Selected" options with a picker button: items "all;selected;button"
        Check,           // a check box: name, caption
        Code,            // a label (name, caption) and a code box (items)
        List,            // a label (name, caption) and a list (items)
        Button,          // a picker button: name, caption
        Built,           // a row with a routine of its own, which reads the flags itself
    };
    Kind kind;
    // Points to a bool member of the settings record. It is null for rows with a procedure and for
    // Built rows, and setreportfields must not read through it in those cases.
    bool repSettings::*flag = nullptr;
    // When set, it decides alone and the flag is not looked at. Five rows use it to give the same
    // check box, chkshowBalance, a caption that suits the report; their procedure names differ, so
    // at most one of them shows.
    const char* procedure = nullptr;
    // Lets PRINTDEPTWISEOPDCOLLSREPORT in the table match the launcher's spelling,
    // PrintDeptWiseOPdCollsReport.
    bool anyCase = false;   // the procedure compared trimmed and in any case
    const char* name = nullptr;
    const char* caption = nullptr;
    // The format follows the kind: name|caption items for Options and Checks, exactly three names
    // for AllOrSelected, one object name for Code and List.
    const char* items = nullptr;
    // Index of the option ticked at the start, counted from 0. -1 ticks none, as in
    // frmnormalbills, while frameCancellednormaladmission starts on its third option with 2.
    int selected = 0;
    // For Options this is how many leading options join the tab order: 0 leaves them all out, 1
    // takes just the first.
    int tabs = -1;          // AllOrSelected: 1 when the button takes a tab
    // Called for Built rows without a null check, so such a row must name a routine.
    void (reppara::*build)(const repSettings&) = nullptr;
};

namespace {

using Row = reppara::FieldRow;
using R = repSettings;

}  // namespace

// The rows in the order the form shows them.
const reppara::FieldRow reppara::fieldRows[] = {
    {.kind = Row::Options, .flag = &R::reqIPD, .name = "frmIPD",
     .items = "optIPDIndv|&Individual Department Wise;optIPDGroup|&Main Department Wise"},
    {.kind = Row::Built, .build = &reppara::rowAdmissionBillDischarge},
    {.kind = Row::AllOrSelected, .flag = &R::reqselpatstatus, .name = "frmpatstatus", .caption = "Patient Status",
     .items = "optallpatstatus;optpatsel;cmdpatstatusselect", .tabs = 1},
    {.kind = Row::Options, .flag = &R::reqmonthsummarized, .name = "frmmonthsumm",
     .items = "optsummviewnone|&Detailed;optsummviewmonthly|Summarized (Month wise)"},
    {.kind = Row::Options, .flag = &R::reqDateAndBill, .name = "frmservicerRPT", .items = "optDateWise|&Date;optBillWise|&Bill"},
    {.kind = Row::Options, .flag = &R::reqBillDateorSettlementDate, .name = "frameBillDateorSetlement",
     .caption = "Report Based on", .items = "optrepbasedatedis|&Discharge Date;optrepbasedatesettle|&Settlement Date"},
    {.kind = Row::Options, .flag = &R::reqBillReg, .name = "frmBillReg",
     .items = "optbillReg|&Regular Bills;optbillCancel|&With Canceled Bills"},
    {.kind = Row::Options, .flag = &R::reqBillDateandDischargeDate, .name = "frameBillDischdate", .caption = "Based On",
     .items = "optBregBilldate|Billing Date;optBregDisdate|Discharge Date"},
    {.kind = Row::Built, .build = &reppara::rowBillRegisterPanels},
    {.kind = Row::Built, .build = &reppara::rowCancellationDate},
    {.kind = Row::Built, .build = &reppara::rowPeriod},
    {.kind = Row::Options, .flag = &R::reqfrmdetsumm, .name = "frmdetsumm", .items = "Optdet|Detailed;Optsumm|Summarized"},
    {.kind = Row::Built, .build = &reppara::rowAdditionalRoom},
    {.kind = Row::Built, .build = &reppara::rowPanel},
    {.kind = Row::Options, .flag = &R::reqlengthofstay, .name = "frmlos", .caption = "Length Of Stay Calculation",
     .items = "optbillgdays|Billing Days;optspecifydays|Days on Specify in Bill;optdisadmission|Discharge - Admission",
     .tabs = 0},
    {.kind = Row::Built, .build = &reppara::rowHours},
    {.kind = Row::Built, .build = &reppara::rowPeriodWithTime},
    {.kind = Row::Built, .build = &reppara::rowSinglePanel},
    {.kind = Row::Checks, .flag = &R::reqAlternateRatelistoption, .name = "frmalternateratelist",
     .items = "chkRateList|Show only Services for which the Rate List are defined for the Panel"},
    {.kind = Row::Built, .build = &reppara::rowIcdRange},
    {.kind = Row::Built, .build = &reppara::rowConsultantRange},
    {.kind = Row::Check, .flag = &R::depositExhaustLIst, .name = "chkDepositExhaustList",
     .caption = "&Include room rent upto next day"},
    {.kind = Row::Built, .build = &reppara::rowDescription},
    {.kind = Row::Built, .build = &reppara::rowAllPatientsOrPanels},
    {.kind = Row::Built, .build = &reppara::rowSpecifiedTime},
    {.kind = Row::Code, .flag = &R::reqSingleDept, .name = "lblGPLDept", .caption = "Depratment", .items = "txtGPLDept"},
    {.kind = Row::Code, .flag = &R::reqServiceSt, .name = "lblGPLServiceSt", .caption = "Service start",
     .items = "txtGPLServiceSt"},
    {.kind = Row::Code, .flag = &R::reqServiceEnd, .name = "lblGPLServiceEnd", .caption = "Service End",
     .items = "txtGPLServiceEnd"},
    {.kind = Row::Options, .flag = &R::reqSortOrderCodeName, .name = "frmGPL", .items = "optGPLCode|&Code;optGPLName|&Name"},
    {.kind = Row::Button, .flag = &R::reqPatCode, .name = "cmdselpats", .caption = "&Select Patient(s)"},
    {.kind = Row::Built, .build = &reppara::rowCaseTypesAndDepartments},
    {.kind = Row::Button, .flag = &R::reqMultiPackList, .name = "cmdPackList", .caption = "&Select Package(s) to Print"},
    {.kind = Row::Check, .flag = &R::reqMultiPackList, .name = "chkShowPackList", .caption = "Show Total Package &amt"},
    {.kind = Row::Built, .build = &reppara::rowAsOn},
    {.kind = Row::List, .flag = &R::reqPatTypeCom, .name = "lblpatType", .caption = "Patient Type", .items = "comPatType"},
    {.kind = Row::Code, .flag = &R::reqUserName, .name = "lbluserName", .caption = "User Name", .items = "txtusername"},
    {.kind = Row::Code, .flag = &R::reqRequireDetails, .name = "lblRequireDetails", .caption = "Require Details",
     .items = "txtRequireDetails"},
    {.kind = Row::List, .flag = &R::reqpatstatus, .name = "lblpatstatus", .caption = "Patient status", .items = "comPatStatus"},
    {.kind = Row::Check, .procedure = "printBalanceReport", .name = "chkshowBalance", .caption = "Show With Zero Balance"},
    {.kind = Row::Built, .build = &reppara::rowPanels},
    {.kind = Row::Built, .build = &reppara::rowOpdOrIpd},
    {.kind = Row::Check, .flag = &R::reqHideCancelReceipt, .name = "chkHideCancelReceipts",
     .caption = "Hide Cancelled Receipts"},
    {.kind = Row::Built, .build = &reppara::rowPanelConcessionChecks},
    {.kind = Row::Code, .flag = &R::reqOPDType, .name = "lblOPDType", .caption = "OPD Type", .items = "txtOPDType"},
    {.kind = Row::Code, .flag = &R::reqconsauth, .name = "lblconsauth", .caption = "Conc. Authority", .items = "txtconsauth"},
    {.kind = Row::Check, .procedure = "PrintOPDRegister", .name = "chkshowBalance", .caption = "&Show All Patients"},
    {.kind = Row::Check, .procedure = "PrintDepWiseIndvOPDCollsReport", .name = "chkshowBalance",
     .caption = "&show cancel Bill"},
    {.kind = Row::Check, .procedure = "PRINTDEPTWISEOPDCOLLSREPORT", .anyCase = true, .name = "chkshowBalance",
     .caption = "&show Credit Notes"},
    {.kind = Row::Code, .flag = &R::reqCaseType, .name = "lblCaseType", .caption = "Case Type", .items = "txtcasetype"},
    {.kind = Row::Code, .flag = &R::reqPAtientOutcome, .name = "lblpatstatus", .caption = "Patient status",
     .items = "txtoutcome"},
    {.kind = Row::Code, .flag = &R::reqDisPatRegnNo, .name = "lblRegNo", .caption = "Regn.No", .items = "txtregNo"},
    {.kind = Row::Check, .procedure = "PrintConsHosOPDShare", .name = "chkshowBalance", .caption = "&show Credit Notes"},
    {.kind = Row::Button, .flag = &R::reqMultiConsultants, .name = "cmdMultiConsultant", .caption = "&Select Consultant(s)"},
    {.kind = Row::Options, .flag = &R::reqOrderByCodeName, .name = "frmorderon", .caption = "Order On",
     .items = "optOrderCode|&Code;optOrderName|&Name", .tabs = 1},
    {.kind = Row::Check, .flag = &R::IsSumrised, .name = "chksummry", .caption = "Summarized"},
    {.kind = Row::Options, .flag = &R::reqRegularandCancelledAdmissions, .name = "frameCancellednormaladmission",
     .items = "optcancelNormalADMITTED|Admissions;optcancelNormalCANCELLED|Cancelled Admissions;optcancelNormalALL|Both",
     .selected = 2},
    {.kind = Row::Built, .build = &reppara::rowIpdType},
    {.kind = Row::Options, .flag = &R::reqOrderByDischargeDateBillno, .name = "frmReportorder", .caption = "Report Order On",
     .items = "optorderDischarge|&Discharge Date;optorderBillno|&Bill No"},
    {.kind = Row::Options, .flag = &R::reqOrderoninOPDRegister, .name = "frameOPDregisterorderOn", .caption = "Grouping On",
     .items = "optOPDRegisterGroupNone|None;optorderSplity|Speciality Wise;optdept|Depatment Wise", .tabs = 2},
    {.kind = Row::Options, .flag = &R::reqOptionfornormalbill, .name = "frmnormalbills",
     .items = "opt11all|All ;opt11normalbill|Normal Bills;opt11deductionbil|Deduction/Debit Notes", .selected = -1},
    {.kind = Row::Built, .build = &reppara::rowBillAmountFilter},
    {.kind = Row::Checks, .flag = &R::reqSurgeryDetail, .name = "framesurgery",
     .items = "chkSurgShowmed|Hide Medicines Used;chkSurgShowOtherCharges|Hide Other Charges"},
    {.kind = Row::Checks, .flag = &R::reqoptionBllRegisterShowAddress, .name = "frameBillRegisterPrintoptions",
     .items = "chkBillregisterAddress|Show Address;chkBillregisterShowPaymentBreakup|Show Payment Breakup"},
    {.kind = Row::Options, .flag = &R::reqgrouponConsauth, .name = "frameconcessiongrp", .caption = "Report Grouping on",
     .items = "optgroupconauthNone|&None;optgroupconauthconsauth|Concession Authority;optGroupCaseTypeWise|Case Type Wise;"
              "optGroupDepartWise|Department Wise;Optgroupservicewise|Service Wise"},
    {.kind = Row::Built, .build = &reppara::rowGroupingWith},
    {.kind = Row::Options, .flag = &R::reqGrouponPanelorNone, .name = "framegroupnonePanel", .caption = "Order On",
     .items = "optReportGrpNone|None;optReportGrpPanel|Panel;optReportGrpPatientClass|Patient Class;"
              "optReportGrpOutCome|Patient Status;optIPDType|IPD Type",
     .tabs = 3},
    {.kind = Row::Check, .flag = &R::reqSummaryonlyCheckbox, .name = "chkSummaryOnly", .caption = "&Show Summary Only"},
    {.kind = Row::Options, .flag = &R::reqSourceGrouping, .name = "frmsourcebase", .caption = "Report Grouping on",
     .items = "optSourcePanel|&Panel Wise;optSourceConsinch|Consultant;optsourcereferby|Refer By Wise;"
              "optSepConsultant|Specialty + Consultant",
     .tabs = 3},
    {.kind = Row::Options, .flag = &R::reqFrameordonRoomtypePatno, .name = "frameorderonrtypepatno", .caption = "Order on",
     .items = "optordonIPDNO|&IPD No.;optordonROOMTYPE|Room Type"},
    {.kind = Row::AllOrSelected, .flag = &R::reqHospitalUnit, .name = "frmhospitalunit", .caption = "Hospital Unit",
     .items = "optallUnit;optselunit;cmdselunit", .tabs = 1},
    {.kind = Row::Button, .flag = &R::ReqSpeciality, .name = "CmdSpl", .caption = "&Select Speciality(s)"},
    {.kind = Row::Check, .flag = &R::ReqSplWisePriceList, .name = "chksplwise", .caption = "Show Sub Heading Wise"},
    {.kind = Row::Options, .flag = &R::ReqPanelPendingBill, .name = "frmpandingbill",
     .items = "optall|All;optpendingbill| Pending Bill Only"},
    {.kind = Row::AllOrSelected, .flag = &R::ReqAllSelectCons, .name = "frmcons", .caption = "Consultant",
     .items = "optallcons;optselcons;cmdconssel", .tabs = 0},
    {.kind = Row::AllOrSelected, .flag = &R::reqsource, .name = "frmsource", .caption = "Source",
     .items = "optallsource;Optselectsource;Cmdselectsource", .tabs = 1},
    {.kind = Row::AllOrSelected, .flag = &R::reqNewCaseTypeSelection, .name = "frameCaseTypeSelection",
     .caption = "Case Type", .items = "optCaseTypeAll;optCaseTypeSelected;cmdSelectCaseType", .tabs = 1},
    {.kind = Row::Check, .flag = &R::reqSurgeryonly, .name = "chkSureryonlr", .caption = "Show Surgery Only"},
    {.kind = Row::Options, .flag = &R::ReqGrpDateandconsultant, .name = "frameGroup", .caption = "Group On",
     .items = "Optgrpdatewise|Date Wise;optgrpconsultantwise|Consultant Wise"},
};

// ---- row building ------------------------------------------------------------------------------

QHBoxLayout* reppara::newRow()
{
    // The row goes to the end of rows_, so the order of the calls is the order on the form.
    auto* row = new QHBoxLayout;
    rows_->addLayout(row);
    rowLayouts_.append(row);
    return row;
}

// Finds or creates a named control of the form and puts it in the row. A second request for a name
// returns the same widget, so two table rows may share one control: lblpatstatus serves a list row
// and a code box row, and the last of them to be built gets it.
template <typename T> T* reppara::place(QHBoxLayout* row, const QString& name, bool takesTab)
{
    T* control = findChild<T*>(name);
    if (!control) {
        control = new T(this);
        control->setObjectName(name);
    } else {
        // A control placed before takes its tab position from the new row, so its old entry goes
        // first; without this it would stand twice in the tab chain.
        tabOrder_.removeAll(control);
    }
    // Adding a widget to a second layout of the form takes it out of the first. A null row leaves
    // the position to the caller, as rowPanels needs.
    if (row)
        row->addWidget(control);
    // A widget made after its parent became visible stays hidden until it is shown, and a reused
    // one may have been hidden. A caller that wants the control hidden must therefore call hide()
    // after place().
    control->show();
    if (takesTab)
        tabOrder_.append(control);
    return control;
}

// Like place(), but the control belongs to a frame. The frame must already exist and have a
// layout, since neither pointer is tested; optionFrame and frameChecks see to that, and the
// routines that place a frame themselves add the layout first. A control that already exists is
// not moved.
template <typename T> T* reppara::inFrame(const QString& frame, const QString& name, bool takesTab)
{
    auto* box = findChild<QGroupBox*>(frame);
    T* control = findChild<T*>(name);
    if (!control) {
        control = new T(box);
        control->setObjectName(name);
        box->layout()->addWidget(control);
    }
    if (takesTab)
        tabOrder_.append(control);
    return control;
}

// Also resets the text of a label that already exists, so a caller that wants to keep the old text
// has to pass it back in.
QLabel* reppara::label(QHBoxLayout* row, const QString& name, const QString& caption)
{
    QLabel* l = place<QLabel>(row, name, false);
    l->setText(caption);
    return l;
}

// Each item is split at its first bar: optbillCancel|&With Canceled Bills gives the object name
// optbillCancel and the rest as caption. An option that already exists keeps its caption and just
// has its tick set again.
void reppara::optionFrame(const QString& frame, const QString& caption, const QStringList& options, int selected,
                          int tabCount)
{
    auto* box = place<QGroupBox>(newRow(), frame, false);
    box->setTitle(caption);
    // The cast holds because the frames passed here get a QHBoxLayout; a frame with a grid, such
    // as frameDatetime, must not be passed.
    auto* layout = box->layout() ? static_cast<QHBoxLayout*>(box->layout()) : new QHBoxLayout(box);
    // With three options, -1 gives a tab to all three, 0 to none and 1 to the first alone.
    const int tabs = tabCount < 0 ? options.size() : tabCount;
    for (int i = 0; i < options.size(); ++i) {
        const QString name = options[i].section(QLatin1Char('|'), 0, 0);
        auto* option = findChild<QRadioButton*>(name);
        if (!option) {
            // The frame is the parent, and Qt makes radio buttons of one parent exclusive, so a
            // choice in one frame does not clear the choice in another.
            option = new QRadioButton(options[i].section(QLatin1Char('|'), 1), box);
            option->setObjectName(name);
            layout->addWidget(option);
        }
        option->setChecked(i == selected);
        if (i < tabs)
            tabOrder_.append(option);
    }
}

// The button starts disabled, so the caller must tie it to an option, as allOrSelected does, or
// enable it itself.
QPushButton* reppara::frameButton(const QString& frame, const QString& name, const QString& caption, bool takesTab)
{
    auto* button = inFrame<QPushButton>(frame, name, takesTab);
    button->setText(caption);
    button->setEnabled(false);
    return button;
}

void reppara::frameChecks(const QString& frame, const QString& caption, const QStringList& checks)
{
    auto* box = place<QGroupBox>(newRow(), frame, false);
    box->setTitle(caption);
    // inFrame adds through the frame's layout, so the layout has to be there before the first
    // check box. An existing one is kept, because a widget can have just one.
    if (!box->layout())
        new QHBoxLayout(box);
    for (const QString& check : checks)
        inFrame<QCheckBox>(frame, check.section(QLatin1Char('|'), 0, 0), true)->setText(check.section(QLatin1Char('|'), 1));
}

void reppara::allOrSelected(const QString& frame, const QString& caption, const QString& all, const QString& selected,
                            const QString& button, bool buttonTakesTab)
{
    optionFrame(frame, caption, {all + QStringLiteral("|All"), selected + QStringLiteral("|Selected")}, 0);
    auto* pick = frameButton(frame, button, QStringLiteral("Selected"), buttonTakesTab);
    // The button follows the second option both ways: choosing it enables the button, going back
    // to "All" disables it again. optionFrame has ticked "All" by now, so the disabled state from
    // frameButton is the matching start.
    connect(input<QRadioButton>(selected), &QRadioButton::toggled, pick, &QWidget::setEnabled);
}

void reppara::checkRow(const QString& name, const QString& caption)
{
    auto* box = place<QCheckBox>(newRow(), name, true);
    box->setText(caption);
}

void reppara::codeRow(const QString& labelName, const QString& caption, const QString& box)
{
    QHBoxLayout* row = newRow();
    label(row, labelName, caption);
    auto* edit = place<QLineEdit>(row, box, true);
    // Lets the form's own event filter see the events of the box. Installing it again on a reused
    // box does not double it, as Qt keeps one entry per filter object.
    edit->installEventFilter(this);
    // Takes up the spare width, so that label and box stay together at the left.
    row->addStretch();
}

void reppara::listRow(const QString& labelName, const QString& caption, const QString& list)
{
    QHBoxLayout* row = newRow();
    label(row, labelName, caption);
    place<QComboBox>(row, list, true);
    row->addStretch();
}

void reppara::buttonRow(const QString& name, const QString& caption)
{
    QHBoxLayout* row = newRow();
    place<QPushButton>(row, name, true)->setText(caption);
    row->addStretch();
}

// A code range in one row: two labelled code boxes.
void reppara::rangeRow(const QString& fromLabel, const QString& fromCaption, const QString& fromBox,
                       const QString& toLabel, const QString& toBox)
{
    // The order of the calls below is the order from left to right and also the tab order; the
    // labels take no tab.
    QHBoxLayout* row = newRow();
    label(row, fromLabel, fromCaption);
    place<QLineEdit>(row, fromBox, true)->installEventFilter(this);
    label(row, toLabel, QStringLiteral("To"));
    place<QLineEdit>(row, toBox, true)->installEventFilter(this);
    row->addStretch();
}

// ---- the rows with controls of their own -------------------------------------------------------

void reppara::rowAdmissionBillDischarge(const repSettings& f)
{
    if (!f.reqAdmBillDischargeFrame)
        return;
    optionFrame(QStringLiteral("frmAdmBillDischarge"), {},
                {QStringLiteral("optAdmission|&Admission"), QStringLiteral("optbill|&Bill"),
                 QStringLiteral("optdischarge|&Discharge")}, 0);
    // For this report the same options carry other captions. The object names stay, so code that
    // asks for optAdmission still finds it. The comparison heeds letter case, unlike the check box
    // row of the table for the same report.
    if (proc == QLatin1String("PrintDeptWiseOPdCollsReport")) {
        input<QRadioButton>(QStringLiteral("optAdmission"))->setText(QStringLiteral("&Date"));
        input<QRadioButton>(QStringLiteral("optdischarge"))->setText(QStringLiteral("&Regn.No"));
    }
}

void reppara::rowBillRegisterPanels(const repSettings& f)
{
    if (!f.reqbillregisAllPanelReg)
        return;
    optionFrame(QStringLiteral("framepanelselection"), {},
                {QStringLiteral("optbillregAllpat|&All"), QStringLiteral("optbillregregular|Regular"),
                 QStringLiteral("optbillregpanel|All Panels"), QStringLiteral("optbillregSelectedpanel|Selected Panels")}, 0);
    // frameButton hands the button back disabled; here it is enabled at once, without waiting for
    // "Selected Panels" to be chosen.
    frameButton(QStringLiteral("framepanelselection"), QStringLiteral("cmdBillRegisterSelectPanel"),
                QStringLiteral("Select Panels"), true)->setEnabled(true);
}

void reppara::rowCancellationDate(const repSettings& f)
{
    if (!f.reqOptionforCancellationAcualDate)
        return;
    // The second flag changes just the caption of the first option, from "&Receipt Date" to "&Bill
    // Date"; its object name is optrectdate either way.
    optionFrame(QStringLiteral("frameCancelActualdate"), {},
                {QStringLiteral("optrectdate|") + (f.reqoptshowreceiptasBilldateinCancellation ? QStringLiteral("&Bill Date")
                                                                                             : QStringLiteral("&Receipt Date")),
                 QStringLiteral("optcancellationdate|Cancellation Date")}, 0);
}

void reppara::rowPeriod(const repSettings& f)
{
    // One of the dates is enough for the row. With the end date alone its label reads " UpTo "
    // instead of "To".
    if (!f.reqStDate && !f.reqEndDate)
        return;
    QHBoxLayout* row = newRow();
    if (f.reqStDate) {
        label(row, QStringLiteral("lblstdate"), QStringLiteral("Date From:"));
        row->addWidget(newDateBox(this));
        // The box just added is the last item of the row, at count() - 1, and is fetched from
        // there to be named.
        auto* from = static_cast<QDateEdit*>(row->itemAt(row->count() - 1)->widget());
        from->setObjectName(QStringLiteral("fdate"));
        tabOrder_.append(from);
    }
    if (f.reqEndDate) {
        label(row, QStringLiteral("lblEnddate"), f.reqStDate ? QStringLiteral("To") : QStringLiteral(" UpTo "));
        auto* to = newDateBox(this);
        to->setObjectName(QStringLiteral("tdate"));
        row->addWidget(to);
        tabOrder_.append(to);
    }
    // The bill or registration number range that the range options put in place of the dates.
    if (f.reqDateAndBill || f.reqAdmBillDischargeFrame) {
        // Each number box goes in front of a fixed neighbour: txtfromBill before lblEnddate,
        // txtToBill before tdate. With both dates the row becomes lblstdate, fdate, txtfromBill,
        // lblEnddate, txtToBill, tdate, so the one "To" label serves dates and numbers alike. Both
        // boxes start hidden and are not put in the tab list here.
        for (const char* name : {"txtfromBill", "txtToBill"}) {
            auto* number = new QLineEdit(this);
            number->setObjectName(QString::fromLatin1(name));
            number->installEventFilter(this);
            number->hide();
            row->insertWidget(row->indexOf(input<QWidget>(QLatin1String(name) == QLatin1String("txtfromBill")
                                                              ? QStringLiteral("lblEnddate") : QStringLiteral("tdate"))),
                              number);
        }
    }
    row->addStretch();
    // Called last, when the date and number boxes exist. The option rows frmAdmBillDischarge and
    // frmservicerRPT stand earlier in the table, so those that are shown have been built by now
    // too.
    rangeOptions();
}

void reppara::rowAdditionalRoom(const repSettings& f)
{
    if (!f.reqAdditionalRoom)
        return;
    auto* box = place<QGroupBox>(newRow(), QStringLiteral("frameisadditionalroom"), false);
    box->setTitle(QStringLiteral("Additional Room"));
    // Without a layout on the frame, the inFrame call below would have nothing to add the check
    // box to.
    new QHBoxLayout(box);
    inFrame<QCheckBox>(QStringLiteral("frameisadditionalroom"), QStringLiteral("chkisadditionalroom"), false)
        ->setText(QStringLiteral("Additional Room"));
}

void reppara::rowPanel(const repSettings& f)
{
    if (!f.reqPanel)
        return;
    QHBoxLayout* row = newRow();
    auto* chk = place<QCheckBox>(row, QStringLiteral("chkpanel"), true);
    chk->setText(QStringLiteral("Select &Panel"));
    auto* box = place<QLineEdit>(row, QStringLiteral("txtpanel"), true);
    box->installEventFilter(this);
    // Has to follow place(), which shows the control it returns.
    box->hide();
    label(row, QStringLiteral("lblpanelname"), QString());
    row->addStretch();
    // Unticking empties the code as well as hiding the box, so a panel the user can no longer see
    // is not left in the form. The name label stays visible, which is why its text has to be
    // cleared too.
    connect(chk, &QCheckBox::toggled, this, [this, box](bool on) {
        box->setVisible(on);
        if (!on) {
            box->clear();
            if (auto* name = input<QLabel>(QStringLiteral("lblpanelname")))
                name->clear();
        }
    });
}

void reppara::rowHours(const repSettings& f)
{
    if (!f.reqHoursFrame)
        return;
    auto* box = place<QGroupBox>(newRow(), QStringLiteral("frameEnterHours"), true);
    new QHBoxLayout(box);
    inFrame<QLabel>(QStringLiteral("frameEnterHours"), QStringLiteral("Label7"), false)
        ->setText(QStringLiteral("Count as One day if no of hours exceed "));
    inFrame<QLineEdit>(QStringLiteral("frameEnterHours"), QStringLiteral("kvNoHours"), false)->installEventFilter(this);
}

void reppara::rowPeriodWithTime(const repSettings& f)
{
    if (!f.reqfromDateToDatewithTime)
        return;
    auto* box = place<QGroupBox>(newRow(), QStringLiteral("frameDatetime"), false);
    auto* grid = new QGridLayout(box);
    auto* withTime = new QCheckBox(QStringLiteral("Show Date With Time"), box);
    withTime->setObjectName(QStringLiteral("chkreqdttime"));
    grid->addWidget(withTime, 0, 0, 1, 4);
    QList<QDateTimeEdit*> pickers;
    QList<QDateEdit*> dates;
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(i == 0 ? QStringLiteral("From") : QStringLiteral("To"), box);
        caption->setObjectName(i == 0 ? QStringLiteral("Label6") : QStringLiteral("Label4"));
        grid->addWidget(caption, 1, i * 2);
        auto* picker = new QDateTimeEdit(box);
        // The index ends the name: dtfromdate_0 and fdatenew_0 are the start of the period,
        // dtfromdate_1 and fdatenew_1 its end.
        picker->setObjectName(QStringLiteral("dtfromdate_%1").arg(i));
        picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
        picker->hide();
        auto* date = newDateBox(box);
        date->setObjectName(QStringLiteral("fdatenew_%1").arg(i));
        grid->addWidget(picker, 1, i * 2 + 1);
        grid->addWidget(date, 2, i * 2 + 1);
        pickers << picker;
        dates << date;
    }
    // All four enter the tab order although one pair is hidden at a time, since Tab passes over
    // hidden widgets.
    tabOrder_ << pickers[0] << pickers[1] << dates[0] << dates[1];
    // Shows one pair and hides the other, without carrying a value across. The lists are captured
    // by value because the local ones are gone by the time the box is clicked.
    connect(withTime, &QCheckBox::toggled, this, [pickers, dates](bool on) {
        for (int i = 0; i < 2; ++i) {
            pickers[i]->setVisible(on);
            dates[i]->setVisible(!on);
        }
    });
}

void reppara::rowSinglePanel(const repSettings& f)
{
    if (!f.reqSinglePanel)
        return;
    QHBoxLayout* row = newRow();
    label(row, QStringLiteral("lblSinglePanel"), QStringLiteral("Panel"));
    place<QLineEdit>(row, QStringLiteral("txtSinglePanel"), true)->installEventFilter(this);
    // The label may already stand in the row made by rowPanel, and then it moves here. label()
    // overwrites the text, so the present text is read first and passed back; when there is no
    // such label yet, the text is empty.
    label(row, QStringLiteral("lblpanelname"), input<QLabel>(QStringLiteral("lblpanelname"))
                                                   ? input<QLabel>(QStringLiteral("lblpanelname"))->text() : QString());
    row->addStretch();
}

void reppara::rowIcdRange(const repSettings& f)
{
    if (f.reqIcd)
        rangeRow(QStringLiteral("lblicdFrom"), QStringLiteral("From ICD"), QStringLiteral("txticdFrom"),
                 QStringLiteral("lblicdTo"), QStringLiteral("txticdTo"));
}

void reppara::rowConsultantRange(const repSettings& f)
{
    if (!f.reqConsultant)
        return;
    rangeRow(QStringLiteral("lblconcodeffrom"), QStringLiteral("From Consultant Code"), QStringLiteral("txtconcodeFrom"),
             QStringLiteral("lblconcodeTo"), QStringLiteral("txtconcodeTo"));
    // The two name labels get a line of their own and stay blank until other code finds them by
    // name and fills them.
    QHBoxLayout* names = newRow();
    label(names, QStringLiteral("lblconFromName"), QString());
    label(names, QStringLiteral("lblcontoName"), QString());
}

void reppara::rowDescription(const repSettings&)
{
    // The flags are not needed here. The routine gives the description a fixed position among the
    // rows of the table.
    describe();
}

void reppara::rowAllPatientsOrPanels(const repSettings& f)
{
    if (!f.reqAllPatientOrSelectedPAnels)
        return;
    auto* all = place<QCheckBox>(newRow(), QStringLiteral("chkallpatients"), true);
    all->setText(QStringLiteral("All Patients"));
    // Ticked before the connection is made, so the slot does not run for it; that is why the
    // button is disabled by hand further down.
    all->setChecked(true);
    QHBoxLayout* row = newRow();
    auto* panels = place<QPushButton>(row, QStringLiteral("cmdMultiPanel"), true);
    panels->setText(QStringLiteral("&Select Panel(s)"));
    panels->setEnabled(false);
    row->addStretch();
    // Going back to all patients replaces the panels picked so far with an empty collection, so an
    // earlier choice is not kept behind a disabled button. After unticking, the user has to pick
    // the panels again.
    connect(all, &QCheckBox::toggled, this, [this, panels](bool on) {
        if (on)
            collpanel = newCodes();
        panels->setEnabled(!on);
    });
}

void reppara::rowSpecifiedTime(const repSettings& f)
{
    if (!f.reqspecifiedtime)
        return;
    optionFrame(QStringLiteral("frmtime"), {},
                {QStringLiteral("optmidnight|Mid Night"), QStringLiteral("optspecifiedtime|Specified Time")}, 0);
    auto* hours = inFrame<QComboBox>(QStringLiteral("frmtime"), QStringLiteral("cmbtime"), true);
    hours->setEnabled(false);
    // The time list is enabled while "Specified Time" is chosen and disabled at "Mid Night", which
    // is where the frame starts.
    connect(input<QRadioButton>(QStringLiteral("optspecifiedtime")), &QRadioButton::toggled, hours, &QWidget::setEnabled);
}

// The case type and department pickers, and the "Report Base on" choice between them; the
// department row is kept for the panel picker that may join it.
void reppara::rowCaseTypesAndDepartments(const repSettings& f)
{
    if (f.reqgrponCasetypeDepartment) {
        optionFrame(QStringLiteral("framegrpcasetypedep"), QStringLiteral("Report Base on"),
                    {QStringLiteral("optgrpcasedepdep|&Department"), QStringLiteral("optgrpcasedepcase|Case Type")}, 0);
        // With reqMultiDept on, the button is made further down in departmentRow_ instead. One of
        // the two places has to make it, because the slot at the end uses cmddepartmet without
        // testing for null.
        if (!f.reqMultiDept)
            buttonRow(QStringLiteral("cmddepartmet"), QStringLiteral("Select &Department(s)"));
    }
    if (f.reqmultiCaseType || f.reqgrponCasetypeDepartment) {
        buttonRow(QStringLiteral("cmdSelCaseType"), QStringLiteral("&Select Case Type(s)"));
        // Here the case type button exists just for the choice between the two, and that choice
        // starts on Department, so the button is hidden and taken off the tab list. With
        // reqmultiCaseType on it is visible from the start.
        if (!f.reqmultiCaseType) {
            tabOrder_.removeAll(input<QWidget>(QStringLiteral("cmdSelCaseType")));
            input<QWidget>(QStringLiteral("cmdSelCaseType"))->hide();
        }
    }
    // Cleared on each run, so that rowPanels cannot join a row from an earlier one. This routine
    // therefore has to stand before rowPanels in the table.
    departmentRow_ = nullptr;
    if (f.reqMultiDept) {
        departmentRow_ = newRow();
        place<QPushButton>(departmentRow_, QStringLiteral("cmddepartmet"), true)->setText(QStringLiteral("Select &Department(s)"));
        departmentRow_->addStretch();
    }
    if (f.reqgrponCasetypeDepartment) {
        auto* byCase = input<QRadioButton>(QStringLiteral("optgrpcasedepcase"));
        // After a change one picker shows: "Case Type" brings up cmdSelCaseType and hides
        // cmddepartmet, "Department" does the reverse. The grid fg1 is hidden along with the
        // department button, whose picks are the ones loaded into it; the case type picker does
        // not use it.
        connect(byCase, &QRadioButton::toggled, this, [this](bool on) {
            input<QWidget>(QStringLiteral("cmdSelCaseType"))->setVisible(on);
            input<QWidget>(QStringLiteral("cmddepartmet"))->setVisible(!on);
            if (auto* grid = input<QWidget>(QStringLiteral("fg1")); grid && on)
                grid->hide();
        });
    }
}

void reppara::rowAsOn(const repSettings& f)
{
    if (!f.reqAsOnDate && !f.reqAsOnDateandTime)
        return;
    // Both flags may be on, and the two boxes then share this label.
    QHBoxLayout* row = newRow();
    label(row, QStringLiteral("lblason"), QStringLiteral("As On Date"));
    if (f.reqAsOnDate) {
        auto* date = newDateBox(this);
        date->setObjectName(QStringLiteral("asonDate"));
        row->addWidget(date);
        tabOrder_.append(date);
    }
    if (f.reqAsOnDateandTime) {
        auto* when = new QDateTimeEdit(this);
        when->setObjectName(QStringLiteral("asonDateandTime"));
        when->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
        // The box with the time starts at serverDate(), whereas the plain date starts at this
        // computer's own day through newDateBox.
        when->setDateTime(serverDate());
        row->addWidget(when);
        tabOrder_.append(when);
    }
    row->addStretch();
}

void reppara::rowPanels(const repSettings& f)
{
    if (!f.reqMultiPanels)
        return;
    QHBoxLayout* row = departmentRow_ ? departmentRow_ : newRow();
    // Placed without a row, because addWidget would put it behind the stretch of the department
    // row. Inserted at 1 it lands between the department button at 0 and the stretch; in a new row
    // it takes position 0 and the stretch is added after it.
    auto* panels = place<QPushButton>(nullptr, QStringLiteral("cmdMultiPanel"), true);
    panels->setText(QStringLiteral("&Select Panel(s)"));
    row->insertWidget(departmentRow_ ? 1 : 0, panels);
    if (!departmentRow_)
        row->addStretch();
}

void reppara::rowOpdOrIpd(const repSettings& f)
{
    if (!f.reqcomOPDIPD)
        return;
    listRow(QStringLiteral("lblOPDIPD"), QStringLiteral("Type"), QStringLiteral("comIPDOPD"));
    // chkDischargeOnly is made by a later row, and for one report alone, so it is looked up at
    // each change and may be missing. It shows for the exact text IPD and hides for other texts;
    // with reqisdischarge off its state is left as it is.
    connect(input<QComboBox>(QStringLiteral("comIPDOPD")), &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!xrepsettings->reqisdischarge)
            return;
        if (auto* only = input<QCheckBox>(QStringLiteral("chkDischargeOnly")))
            only->setVisible(text == QLatin1String("IPD"));
    });
}

void reppara::rowPanelConcessionChecks(const repSettings&)
{
    // Goes by the procedure name, not by a flag. The name chkSummaryOnly is also used by a later
    // row of the table, and with reqSummaryonlyCheckbox on as well place() would move this same
    // check box there.
    if (proc != QLatin1String("PrintPenalwiseConcessionReport"))
        return;
    QHBoxLayout* row = newRow();
    place<QCheckBox>(row, QStringLiteral("chkSummaryOnly"), true)->setText(QStringLiteral("&Show Summary Only"));
    auto* only = place<QCheckBox>(row, QStringLiteral("chkDischargeOnly"), true);
    only->setText(QStringLiteral("Show Only &Discharge"));
    // Stays hidden until the type list from rowOpdOrIpd changes to IPD.
    only->hide();
    row->addStretch();
}

void reppara::rowIpdType(const repSettings& f)
{
    if (!f.reqIPDType)
        return;
    optionFrame(QStringLiteral("frmipdtype"), QStringLiteral("IPD Type"),
                {QStringLiteral("optAllIPDtype|All"), QStringLiteral("optSelectIPDtype|Select")}, 0);
    auto* types = inFrame<QComboBox>(QStringLiteral("frmipdtype"), QStringLiteral("cmbIPDType"), true);
    types->addItems({QStringLiteral("General"), QStringLiteral("New Born"), QStringLiteral("MTP"), QStringLiteral("Brought Dead")});
    types->setEnabled(false);
    // The type list can be used while "Select" is chosen; "All", the start, keeps it disabled.
    connect(input<QRadioButton>(QStringLiteral("optSelectIPDtype")), &QRadioButton::toggled, types, &QWidget::setEnabled);
    inFrame<QCheckBox>(QStringLiteral("frmipdtype"), QStringLiteral("chkReqMLC"), false)->setText(QStringLiteral("MLC Only"));
}

void reppara::rowBillAmountFilter(const repSettings& f)
{
    if (!f.reqoptionforBillAmountFilter)
        return;
    // The first two options take their tabs here and the rest is appended by hand, so that Tab
    // goes from "Bill Amount >=" to its amount and then to "Paid Amount >=" and its amount. The
    // frame itself shows the three options before the two boxes.
    optionFrame(QStringLiteral("frameBillRegisterSelection"), QStringLiteral("Bill Selection Criteria"),
                {QStringLiteral("optBillRegisterAll|&All"), QStringLiteral("optBillRegisterBillAmt|Bill Amount >="),
                 QStringLiteral("optBillRegisterPaidAmt|Paid Amount >=")}, 0, 2);
    inFrame<QLineEdit>(QStringLiteral("frameBillRegisterSelection"), QStringLiteral("kvBillRegisBillAmtgreate"), true);
    tabOrder_.append(input<QWidget>(QStringLiteral("optBillRegisterPaidAmt")));
    inFrame<QLineEdit>(QStringLiteral("frameBillRegisterSelection"), QStringLiteral("kvBillRegisPaidAmtgreate"), true);
}

// The "Group With" checks, of which one at most is ticked.
void reppara::rowGroupingWith(const repSettings& f)
{
    if (!f.reqfrmgroupingwith)
        return;
    frameChecks(QStringLiteral("frmgroupingwith"), QStringLiteral("Group With"),
                {QStringLiteral("optregwithdept|Registration With Department"),
                 QStringLiteral("optregwithser|Registration With Service"),
                 QStringLiteral("optconwithdepartment|Concession With Department"), QStringLiteral("optreg|Registration")});
    // Check boxes can all be off, which radio buttons do not let the user go back to, so the rule
    // of one at most is kept by the connections below.
    const QList<QCheckBox*> groupings = input<QGroupBox>(QStringLiteral("frmgroupingwith"))->findChildren<QCheckBox*>();
    for (QCheckBox* box : groupings)
        connect(box, &QCheckBox::toggled, this, [box, groupings](bool on) {
            // Unticking another box fires that box's own slot with on false, which does nothing,
            // so the calls do not go round in circles. Ticking optreg while optregwithser is on
            // leaves just optreg ticked.
            if (on)
                for (QCheckBox* other : groupings)
                    if (other != box)
                        other->setChecked(false);
        });
}

// ---- the form's rows ---------------------------------------------------------------------------

void reppara::setreportfields()
{
    // xrepsettings and proc must be set before this runs: together they decide which rows appear,
    // and the row routines read proc as well.
    const repSettings& f = *xrepsettings;
    // A new collection, so codes picked earlier do not count for the report now being set up.
    colldpt = newCodes();
    // The rows append their controls again as they are built, so the list follows the order of the
    // table.
    tabOrder_.clear();

    for (const FieldRow& row : fieldRows) {
        // Built rows go to their routine whatever the flags are, and must leave the loop here:
        // they have neither flag nor procedure, and reading through the null member pointer below
        // would be undefined.
        if (row.kind == FieldRow::Built) {
            (this->*row.build)(f);
            continue;
        }
        // With proc PrintOPDRegister, for example, the row of that procedure passes the exact
        // comparison and shows "&Show All Patients". A row without a procedure shows when its flag
        // is true.
        const bool shown = row.procedure ? (row.anyCase ? proc.trimmed().compare(latin(row.procedure), Qt::CaseInsensitive) == 0
                                                        : proc == QLatin1String(row.procedure))
                                         : f.*row.flag;
        if (!shown)
            continue;
        const QString name = latin(row.name);
        const QString caption = latin(row.caption);
        switch (row.kind) {
        case FieldRow::Options:
            optionFrame(name, caption, itemList(row.items), row.selected, row.tabs);
            break;
        case FieldRow::Checks:
            frameChecks(name, caption, itemList(row.items));
            break;
        case FieldRow::AllOrSelected: {
            // The parts are the "All" option, the "Selected" option and the button, in that order;
            // a row with fewer names would be read past the end of the list.
            const QStringList parts = itemList(row.items);
            allOrSelected(name, caption, parts[0], parts[1], parts[2], row.tabs > 0);
            break;
        }
        case FieldRow::Check:
            checkRow(name, caption);
            break;
        case FieldRow::Code:
            codeRow(name, caption, latin(row.items));
            break;
        case FieldRow::List:
            listRow(name, caption, latin(row.items));
            break;
        case FieldRow::Button:
            buttonRow(name, caption);
            break;
        // Such rows were handled at the top of the loop; the case completes the switch over the
        // enum.
        case FieldRow::Built:
            break;
        }
    }

    // The picker buttons.
    for (const PickerButton& picker : kPickerButtons) {
        // A button whose row was not built is not found and is skipped, so the table may list more
        // buttons than the form has.
        auto* button = input<QPushButton>(QString::fromLatin1(picker.button));
        if (!button || button->property("picker").toBool())
            continue;
        // Marks the button as connected. Without the mark a further run would connect it again,
        // and one click would then open the list twice.
        button->setProperty("picker", true);
        // The captured reference is to an element of the static table, not to a variable of the
        // loop, so it still holds when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, &picker] {
            runHandler(this, QStringLiteral("reppara ") + QString::fromLatin1(picker.button), [&] {
                const QString name = QString::fromLatin1(picker.button);
                // Points to the form's own member, so the assignment after the branches replaces
                // that collection and not a local copy.
                Codes* into = &colldpt;
                if (name == QLatin1String("cmdMultiPanel"))
                    into = &collpanel;
                else if (name == QLatin1String("cmdBillRegisterSelectPanel"))
                    into = &collectionPanels;
                else if (name == QLatin1String("cmdpatstatusselect"))
                    into = &collstatus;
                else if (name == QLatin1String("cmdSelCaseType"))
                    into = &collcasetype;
                else if (name == QLatin1String("cmdSelectCaseType"))
                    into = &collcasetypeNewForAdmissionRegister;
                else if (name == QLatin1String("Cmdselectsource"))
                    into = &collsource;
                *into = newCodes();
                // The collection is new and empty by now, so a click replaces the earlier picks
                // instead of adding to them.
                CodeLookup lookup;
                lookup.keyField = QString::fromLatin1(picker.keyField);
                lookup.table = QString::fromLatin1(picker.table);
                lookup.listQuery = SqlFragment(QString::fromLatin1(picker.listQuery));
                if (name == QLatin1String("cmdselpats") && input<QDateEdit>(QStringLiteral("fdate")) &&
                    input<QDateEdit>(QStringLiteral("tdate"))) {
                    lookup.listQuery = SqlFragment(
                        QStringLiteral("select code,name from patient,bills where patient.code=bills.pcode and "
                                       "bills.bdate>=? and bills.bdate<=?"),
                        {localDateTime(input<QDateEdit>(QStringLiteral("fdate"))->date(), QTime(0, 0)),
                         localDateTime(input<QDateEdit>(QStringLiteral("tdate"))->date(), QTime(23, 59))});
                }
                lookup.orderField = QString::fromLatin1(picker.orderField);
                lookup.orderChoices = QString::fromLatin1(picker.orderChoices);
                lookup.listCaption = QString::fromLatin1(picker.caption);
                lookup.multiSelect = true;
                lookup.selectedCodes = *into;
                const QString first = validateCode(lookup).trimmed();
                // The returned code may be blank, or may already be in the collection that the
                // lookup was given; the test keeps out both a blank entry and a duplicate.
                if (!first.isEmpty() && !(*into)->contains(first))
                    (*into)->add(first);
                // Called even when nothing was picked, so loadfg1 may be given an empty
                // collection.
                if (picker.listInGrid)
                    loadfg1(**into, QString::fromLatin1(picker.table));
            });
        });
    }

    // Tab order: the shown inputs in the order of their rows, then the print frame.
    tabOrder_.removeAll(nullptr);
    // Goes in after the inputs, so that Tab leaves the last of them for the print frame. The loop
    // links neighbours: A, B and cmbOutput take two calls, A to B and B to cmbOutput, and a list
    // with one entry takes none.
    tabOrder_.append(PrintFrame1->cmbOutput);
    for (int i = 0; i + 1 < tabOrder_.size(); ++i)
        setTabOrder(tabOrder_[i], tabOrder_[i + 1]);
    // Takes the spare height below the last row, which keeps the rows together at the top.
    rows_->addStretch();
}

}  // namespace vitalora
