/*
 * Holds the row tables of three settings windows and the one routine that saves a window's values.
 * Each table row ties a tab page and a caption to a setting code and a kind of control, and three
 * accessors hand the tables out as read-only spans. The save does not consult the tables: it takes
 * plain code and value pairs, with checkValue giving the text for a check box, and writes them
 * through setTuning inside one transaction. The database and the settings cache are the shared
 * state, so the cache is reloaded after the transaction has ended, on success and on failure
 * alike.
 */
#include "core/tuning_pages.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/secret_store.h"
#include "data/settings_store.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

// The initialisers are positional and the first three fields have the same type, so a page and a
// code swapped by mistake would still compile. An empty caption is a legal entry: syorech2 to
// syorech8 carry none, while syorech1 above them is captioned "OPD Receipt Header". Several codes
// return in the other two tables, for instance sychkouttm in kSysTun and SYOPQTY in kOpdTun. Two
// windows then edit the same stored setting, so a change of kind here has to be made there as
// well, or the windows would store different sorts of value under one code.
const TunedControl kSystunZq[] = {
    {"IPD", "syipchnAdm", "Allow Change Admission/Discharge Dates by user", TunedKind::Check},
    {"IPD", "syipallwprv", "Allow Change Previous Entries by User", TunedKind::Check},
    {"IPD", "SYIPshwdsby", "Show Discharge By in IPD Bill", TunedKind::Check},
    {"IPD", "SYIPBLCHN", "Allow Change Billno in IPD", TunedKind::Check},
    {"IPD", "SYCHIRATE", "Allow user to Modify rate in IPD", TunedKind::Check},
    {"IPD", "SYIPSHNEWNO", "Show New IPD NO in registration", TunedKind::Check},
    {"IPD", "sychkouttm", "CheckOut Time", TunedKind::Number},
    {"IPD", "sychkoutty", "CheckOut Type", TunedKind::Number},
    {"IPD Continued..", "sybillh1", "Bill Header Line1", TunedKind::Text},
    {"IPD Continued..", "sybillh2", "Bill Header Line2", TunedKind::Text},
    {"IPD Continued..", "sybillh3", "Bill Header Line3", TunedKind::Text},
    {"IPD Continued..", "sybillh4", "Bill Header Line4", TunedKind::Text},
    {"IPD Continued..", "sybillh5", "Bill Header Line5", TunedKind::Text},
    {"IPD Continued..", "sybillf1", "Bill Footer Line1", TunedKind::Text},
    {"IPD Continued..", "sybillf2", "Bill Footer Line2", TunedKind::Text},
    {"IPD Continued..", "sybillf3", "Bill Footer Line3", TunedKind::Text},
    {"IPD Continued..", "sybillf4", "Bill Footer Line4", TunedKind::Text},
    {"IPD Continued..", "sybillf5", "Bill Footer Line5", TunedKind::Text},
    {"IPD Continued..", "sybilltop", "Bill Top Margin", TunedKind::Number},
    {"IPD Continued..", "sybilllft", "Bill Left Margin", TunedKind::Number},
    {"IPD Continued..", "sybillpgln", "Bill page length", TunedKind::Number},
    {"IPD Continued..", "sybilldewd", "Bill Description Width", TunedKind::Number},
    {"IPD Continued..", "sybillamwd", "Bill Amount Width", TunedKind::Number},
    {"IPD Continued..", "sybillftmr", "Bill Footer Margin ", TunedKind::Number},
    {"OPD", "SYOPQTY", "Req. Qty In OPD", TunedKind::Check},
    {"OPD", "syopblhd1", "OPD Bill header line 1", TunedKind::Text},
    {"OPD", "syopblhd2", "OPD Bill header line 2", TunedKind::Text},
    {"OPD", "syopblhd3", "OPD Bill header line 3", TunedKind::Text},
    {"OPD", "syopblhd4", "OPD Bill header line 4", TunedKind::Text},
    {"OPD", "syopblhd5", "OPD Bill header line 5", TunedKind::Text},
    {"OPD", "syopblhd6", "OPD Bill header line 6", TunedKind::Text},
    {"OPD", "syopblhd7", "OPD Bill header line 7", TunedKind::Text},
    {"OPD", "syopblhd8", "OPD Bill header line 8", TunedKind::Text},
    {"OPD", "syopblft1", "OPD Bill Footer line 1", TunedKind::Text},
    {"OPD", "syopblft2", "OPD Bill Footer line 2", TunedKind::Text},
    {"OPD", "syopblft3", "OPD Bill Footer line 3", TunedKind::Text},
    {"OPD", "syopblft4", "OPD Bill Footer line 4", TunedKind::Text},
    {"OPD", "syopblft5", "OPD Bill Footer line 5", TunedKind::Text},
    {"OPD", "syopBLLeft", "OPD Bill LEFT", TunedKind::Number},
    {"OPD", "syopBLtop", "OPD Bill Top", TunedKind::Number},
    {"OPD", "syopBLLen", "OPD Bill page length", TunedKind::Number},
    {"OPD Receipt", "syoprctyp", "OPD Receipt type", TunedKind::Text},
    {"OPD Receipt", "syorech1", "OPD Receipt Header", TunedKind::Text},
    {"OPD Receipt", "syorech2", "", TunedKind::Text},
    {"OPD Receipt", "syorech3", "", TunedKind::Text},
    {"OPD Receipt", "syorech4", "", TunedKind::Text},
    {"OPD Receipt", "syorech5", "", TunedKind::Text},
    {"OPD Receipt", "syorech6", "", TunedKind::Text},
    {"OPD Receipt", "syorech7", "", TunedKind::Text},
    {"OPD Receipt", "syorech8", "", TunedKind::Text},
    {"OPD Receipt", "syoprcpas", "Show Receipt No as in OPD Receipt ", TunedKind::Text},
    {"OPD Receipt", "syoppidas", "Show Patient ID as in OPD Receipt", TunedKind::Text},
    {"OPD Receipt", "syoppatas", "Show Regno in OPD Receipt As", TunedKind::Text},
    {"OPD Receipt", "syoprctop", "OPD Receipt Top Margin", TunedKind::Number},
    {"OPD Receipt", "syoprcleft", "OPD Receipt Left Margin", TunedKind::Number},
    {"OPD Receipt", "syoprcplen", "OPD Receipt page length", TunedKind::Number},
    {"General", "syipaskcon", "Ask Consultant in Service", TunedKind::Check},
    {"General", "syipaskbill", "Ask Billno in Serv", TunedKind::Check},
    {"General", "syipshowdis", "Show Discharge Patient in IPD Details", TunedKind::Check},
    {"General", "SYOPCATG", "OPD Selection Category Wise", TunedKind::Check},
    {"General", "syipchndis", "Allow Change by User after discharge", TunedKind::Check},
    {"General", "syiprcpchn", "Allow Change Receipt no", TunedKind::Check},
    {"General", "syipchnewno", "Allow Change New IPD no", TunedKind::Check},
    {"General", "syopshwcons", "Show conscession Details OPD", TunedKind::Check},
    {"General", "syshowuser", "SHOW User Name in Bill", TunedKind::Check},
    {"General", "symodifyrct", "Require receipt Modify option", TunedKind::Check},
    {"General", "syrndoff", "Require Round Off", TunedKind::Check},
    {"General", "syopcons", "Must Cons code in OPD", TunedKind::Check},
    {"General", "syopconsusr", "Allow concession by user in OPD", TunedKind::Check},
    {"General", "syrndcons", "Round off OPD Concession", TunedKind::Check},
    {"General", "SYONLYVAC", "Require only vacant Rooms", TunedKind::Check},
    {"General", "SYDCONSP", "SHOW CONCESSION PERCENTAGE CONTROLS", TunedKind::Check},
    {"General", "syhdrfuspa", "Show Add Button For User For Refund", TunedKind::Check},
    {"General", "syqryrq", "Require Query Log File", TunedKind::Check},
    {"General", "sylessroom", "Less Last Day from Room in Printing", TunedKind::Check},
    {"General", "syipconsusr", "Allow concession by user in IPD", TunedKind::Check},
    {"General", "syiporder", "Show Concession and then Credit Note", TunedKind::Check},
    {"General", "syoppanel", "Panel entry by user in OPD", TunedKind::Check},
    {"General", "syipswblrf", "Show negative Balance as Refund", TunedKind::Check},
    {"General", "syipshowdt", "Show Date in OPD Card", TunedKind::Check},
    {"General", "SYLINKLAB", "Link with Lab Master Required", TunedKind::Check},
    {"General", "sycompcase", "Make Case type Mandatory", TunedKind::Check},
    {"General", "SYCHZRATE", "Allow user to Modify Zero rate in IPD", TunedKind::Check},
    {"General", "SYRQADD", "Req Address in OPD Slip", TunedKind::Check},
    {"General", "SYUPDATE", "ALLOW USER TO CHANGE DATE", TunedKind::Check},
    {"General", "lbdayno", "Require Lab No. On Day Basis", TunedKind::Check},
    {"General", "SYCHCONS", "Select Consultant Speciality Wise", TunedKind::Check},
    {"General", "sydisheadrec", "Disable Header in rect. For Typ=3", TunedKind::Check},
    {"General", "syippaymnt", "Show Payment as in Bill", TunedKind::Text},
    {"General", "syipfixcut", "Consultant Cut type F/V", TunedKind::Text},
    {"General", "syipbalance", "Show Balance as in Bill", TunedKind::Text},
    {"General", "syadmform", "Admission form type ", TunedKind::Text},
    {"General", "syodefserv1", "Default Service with Admisson 1", TunedKind::Text},
    {"General", "syodefserv2", "Default Service with Admisson 2", TunedKind::Text},
    {"General", "syagrct", "Name For Adjust Against A Receipt", TunedKind::Text},
    {"General", "syipprnroom", "Print Rooms in Bills type (1 - below / 2 - up )", TunedKind::Number},
    {"General", "symodiDATE", "Modify DATE UPTO DAYS BACK option", TunedKind::Number},
    {"Receipt", "syreceipth1", "Receipt Header 1", TunedKind::Text},
    {"Receipt", "syreceipth2", " Receipt Header 2", TunedKind::Text},
    {"Receipt", "syreceipth3", " Receipt Header 3", TunedKind::Text},
    {"Receipt", "syreceipth4", " Receipt Header 4", TunedKind::Text},
    {"Receipt", "syreceipth5", " Receipt Header 5", TunedKind::Text},
    {"Receipt", "syreceiptf1", "Receipt Footer 1", TunedKind::Text},
    {"Receipt", "syreceiptf2", "Receipt Footer 2", TunedKind::Text},
    {"Receipt", "syreceiptf3", "Receipt Footer 3", TunedKind::Text},
    {"Receipt", "syreceiptf4", "Receipt Footer 4", TunedKind::Text},
    {"Receipt", "syreceiptf5", "Receipt Footer 5", TunedKind::Text},
    {"Receipt", "syrcptop", "Receipt Top Margin", TunedKind::Number},
    {"Receipt", "syrcpleft", "Receipt Left Margin", TunedKind::Number},
    {"Receipt", "syrcpplen", "Receipt page length", TunedKind::Number},
    {"Refund", "syrfdtyp", "Refund Type", TunedKind::Text},
    {"Refund", "syrefundh1", "Refund Header 1", TunedKind::Text},
    {"Refund", "syrefundh2", "Refund Header 2", TunedKind::Text},
    {"Refund", "syrefundh3", "Refund Header 3", TunedKind::Text},
    {"Refund", "syrefundh4", "Refund Header 4", TunedKind::Text},
    {"Refund", "syrefundh5", "Refund Header 5", TunedKind::Text},
    {"Refund", "syrefundf1", "Refund Footer 1", TunedKind::Text},
    {"Refund", "syrefundf2", "Refund  Footer 2", TunedKind::Text},
    {"Refund", "syrefundf3", "Refund  Footer 3", TunedKind::Text},
    {"Refund", "syrefundf4", "Refund  Footer 4", TunedKind::Text},
    {"Refund", "syrefundf5", "Refund  Footer 5", TunedKind::Text},
    {"Refund", "syrfdtop", "Refund Top Margin", TunedKind::Number},
    {"Refund", "syrfdleft", "Refund Left Margin", TunedKind::Number},
    {"Refund", "syrfdplen", "Refund page length", TunedKind::Number},
    {"Credit Note", "sycrntyp", "Credit Note type", TunedKind::Text},
    {"Credit Note", "sycrnoteh1", "Credit Note  Header 1", TunedKind::Text},
    {"Credit Note", "sycrnoteh2", "Credit Note  Header 2", TunedKind::Text},
    {"Credit Note", "sycrnoteh3", "Credit Note  Header 3", TunedKind::Text},
    {"Credit Note", "sycrnoteh4", "Credit Note  Header 4", TunedKind::Text},
    {"Credit Note", "sycrnoteh5", "Credit Note  Header 5", TunedKind::Text},
    {"Credit Note", "sycrnotef1", "Credit Note  Footer 1", TunedKind::Text},
    {"Credit Note", "sycrnotef2", "Credit Note  Footer 2", TunedKind::Text},
    {"Credit Note", "sycrnotef3", "Credit Note  Footer 3", TunedKind::Text},
    {"Credit Note", "sycrnotef4", "Credit Note  Footer 4", TunedKind::Text},
    {"Credit Note", "sycrnotef5", "Credit Note  Footer 5", TunedKind::Text},
    {"Credit Note", "sycrntop", "Credit Note Top Margin", TunedKind::Number},
    {"Credit Note", "sycrnleft", "Credit Note Left Margin", TunedKind::Number},
    {"Credit Note", "sycrnplen", "Credit Note page length", TunedKind::Number},
    {"Summarised", "sysmbillh1", "Summarised bill Header 1", TunedKind::Text},
    {"Summarised", "sysmbillh2", "Summarised bill Header 2", TunedKind::Text},
    {"Summarised", "sysmbillh3", "Summarised bill Header 3", TunedKind::Text},
    {"Summarised", "sysmbillh4", "Summarised bill Header 4", TunedKind::Text},
    {"Summarised", "sysmbillh5", "Summarised bill Header 5", TunedKind::Text},
    {"Summarised", "sysmbillf1", "Summarised bill Footer 1", TunedKind::Text},
    {"Summarised", "sysmbillf2", "Summarised bill Footer 2", TunedKind::Text},
    {"Summarised", "sysmbillf3", "Summarised bill Footer 3", TunedKind::Text},
    {"Summarised", "sysmbillf4", "Summarised bill Footer 4", TunedKind::Text},
    {"Summarised", "sysmbillf5", "Summarised bill Footer 5", TunedKind::Text},
};

// The kind says nothing about secrecy: sypwdtarget is an ordinary Text row, because
// saveTunedValues asks isPasswordSetting about the code and never sees this table. Codes shared
// with another table are spelled alike in both, mixed case included, as with SYIPshwdsby, but
// their captions may differ: syipchnAdm speaks of dates in kSystunZq and of time here. Related
// rows are still separate settings. Unticking sychkalhalf gives "N" for that code alone, and the
// hours under sychkhalf are saved as whatever value is passed for them.
const TunedControl kSysTun[] = {
    {"Additional Tunning", "syoprephd", "Heading for OPD Bill", TunedKind::Text},
    {"Additional Tunning", "sypatacc", "Default Patient Account in Target", TunedKind::Text},
    {"Additional Tunning", "sydsntarget", "DSN For Target Financial", TunedKind::Text},
    {"Additional Tunning", "syusrtarget", "UserName For Target Financial", TunedKind::Text},
    {"Additional Tunning", "sypwdtarget", "Password For Target Financial", TunedKind::Text},
    {"Additional Tunning", "sycompblrc", "OPD Bill/Rct. Format(G/C/H)", TunedKind::Text},
    {"Additional Tunning", "SYDFZQOPDCD", "Default ZQOPD Service Code", TunedKind::Text},
    {"Additional Tunning", "SYDFZQOPDNM", "Default ZQOPD Service Name", TunedKind::Text},
    {"Additional Tunning", "SYDFCHEMCD", "Default CHEMIST Service Code", TunedKind::Text},
    {"Additional Tunning", "SYDFCHEMNM", "Default CHEMIST Service NAME", TunedKind::Text},
    {"Additional Tunning", "syCALAMTBTR", "CALCULATE BILL AMT. FROM TRANSACTION IN OPD", TunedKind::Check},
    {"Additional Tunning", "sypattypform", "Req. Pat. Typ. Form in account section", TunedKind::Check},
    {"Additional Tunning", "sylinktarget", "Link with Target Financial Required", TunedKind::Check},
    {"Additional Tunning", "syrqcashcred", "Req. Cash/Credit Options", TunedKind::Check},
    {"Additional Tunning", "synewopdvis", "New OPD No. On every Visit", TunedKind::Check},
    {"Additional Tunning", "SYZEROVALRCT", "allow Zero Value Receipt", TunedKind::Check},
    {"Additional Tunning", "SYUSRCANRCT", "Allow User To Cancel Receipt", TunedKind::Check},
    {"Additional Tunning", "syusrchgRamt", "Allow User To Change Receipt Amt", TunedKind::Check},
    {"Additional Tunning", "syipbilauth", "Show Double Signatory in Authorised Sign.", TunedKind::Check},
    {"Additional Tunning", "syopchnamt", "Allow changing OPD Service amount by user", TunedKind::Check},
    {"Additional Tunning", "syencashcred", "Enable Cash Credit", TunedKind::Check},
    {"Additional Tunning", "syRoomdays", "Show Room Days With Room Rent", TunedKind::Check},
    {"Additional Tunning", "syzroomamt", "Show Zero Room Amount In Bill", TunedKind::Check},
    {"Additional Tunning", "sydayclose", "sydayclose", TunedKind::Check},
    {"Additional Tunning", "SYCHKVERSION", "Check Version Of Exe Before Starting", TunedKind::Check},
    {"Additional Tunning", "SYEDTREFNO", "Allow editing refno by user", TunedKind::Check},
    {"Additional Tunning", "SYIPNEWDET", "Allow New IPD No. through IPD details", TunedKind::Check},
    {"Additional Tunning", "SYOPDELRECT", "Allow Deletion in Software", TunedKind::Check},
    {"Additional Tunning", "SYIPSHNEWNO", "Show New IPD NO in registration", TunedKind::Check},
    {"Additional Tunning", "SYIPSHRCPNO", "Show New ReceiptNo/Credit Note/Refund", TunedKind::Check},
    {"Additional Tunning", "SYIPSKIPNO", "Dont Allow Skip Regno", TunedKind::Check},
    {"Additional Tunning", "SYIPBLCHN", "Allow Change Billno In IPD", TunedKind::Check},
    {"Additional Tunning", "SYIPshwdsby", "Show Discharge by in IPD Bill", TunedKind::Check},
    {"Additional Tunning", "syipchnAdm", "Allow Change Admission/Discharge Time", TunedKind::Check},
    {"Related To Room Charges", "sychkoutty", "Room Checkout type", TunedKind::Number},
    {"Related To Room Charges", "sychkouttm", "Room Checkout time", TunedKind::Number},
    {"Related To Room Charges", "sychkgramhr", "Grace hours for checkin", TunedKind::Number},
    {"Related To Room Charges", "sychkgrace", "Grace hours for checkout", TunedKind::Number},
    {"Related To Room Charges", "sychkalhalf", "Allow half day", TunedKind::Check},
    {"Related To Room Charges", "sychkhalf", "No of hours for half day", TunedKind::Number},
};

// The code syopcdcnref stands on two pages, General and OPD Card, so codes are not unique within
// this table and a lookup by code alone can meet two rows. If a caller passes one pair per row,
// saveTunedValues gets that code twice and writes the pairs in list order: "Y" from the first
// followed by "N" from the second means "N" is written last. There are no Number rows here. For
// syoprcprdwf the letters D and W are named only in the caption, since a row has no field for
// permitted entries.
const TunedControl kOpdTun[] = {
    {"General", "syopshwcons", "Show conscession Details OPD", TunedKind::Check},
    {"General", "syopchnamt", "Allow changing OPD Service amount by user", TunedKind::Check},
    {"General", "syopdtzqstr", "Link OPD with ZqStore", TunedKind::Check},
    {"General", "syopconsusr", "Allow concession by user in OPD", TunedKind::Check},
    {"General", "syencashcred", "Enable Cash Credit", TunedKind::Check},
    {"General", "synewopdvis", "New OPD No. On every Visit", TunedKind::Check},
    {"General", "syopaskvsty",
     "Ask for Consultant Visit Type in OPD Billing(i.e option to select Normal/emergency/Night Charges)",
     TunedKind::Check},
    {"General", "syzqacmrdl", "In Case for Cancellation of Receipt/Bill mark voucher in TargetZq with Zero amount",
     TunedKind::Check},
    {"General", "syipchnserv", "Change service description", TunedKind::Check},
    {"General", "SYCHCONS", "Select Consultant Speciality Wise", TunedKind::Check},
    {"General", "SYOPQTY", "Req. Qty In OPD", TunedKind::Check},
    {"General", "syrndcons", "Round off OPD Concession", TunedKind::Check},
    {"General", "syiprcpchn", "Allow Change Receipt no", TunedKind::Check},
    {"General", "syoppanel", "Allow Panel entry by user in OPD", TunedKind::Check},
    {"General", "syopcdcnref", "Copy ReferBy from OPD Card to OPD Billing", TunedKind::Check},
    {"General", "syrqcashcred", "Req. Cash/Credit Options", TunedKind::Check},
    {"General", "sylinktarget", "Link with Target Financial Required", TunedKind::Check},
    {"General", "SYOPCATG", "OPD Selection OPD Type Wise", TunedKind::Check},
    {"General", "SYZEROVALRCT", "Generate Receipt No. for Zero Amount", TunedKind::Check},
    {"General", "sydailrsop", "Daily Reset OPD Number", TunedKind::Check},
    {"General", "syopsindept", "Allow only single department in OPD Receipt", TunedKind::Check},
    {"General", "syopasklblp", "Ask for Label Printing in OPD Billing", TunedKind::Check},
    {"General", "sypanelsepn", "Maintain Seprate Panel Wise Serial No", TunedKind::Check},
    {"General", "syoprtchstr", "OPD  Billing allow cahnge rates for Medicine with ZQSTORE ", TunedKind::Check},
    {"General", "sydplabno", "Require Department wise LabNo", TunedKind::Check},
    {"General", "syopcrspsno", "Maintain Seprate Credit OPD SNo", TunedKind::Check},
    {"General", "sypattypform", "Req. Patient  Typ. Form in OPD billing", TunedKind::Check},
    {"General", "syoppnmancr", "Make Panel Mandatory in Credit OPD", TunedKind::Check},
    {"General", "syvwdesc", "Show medicine description", TunedKind::Check},
    {"General", "syopcons", "Must Consultant code in OPD", TunedKind::Check},
    {"General", "SYDFZQOPDCD", "Default ZQOPD Service Code to be saved linked database", TunedKind::Text},
    {"General", "SYDFZQOPDNM", "Default ZQOPD Service Name  to be saved linked database ", TunedKind::Text},
    {"OPD Card", "syopcdcnref", "Copy Refered by from OPD Card to OPD Billing", TunedKind::Check},
    {"OPD Card", "syopcdcninc", "Copy Consultant incharge from OPD Card to OPD Billing", TunedKind::Check},
    {"OPD Card", "syopcdcnval", "Allow Consultant charges on OPD for Consultant Incharge specified in OPD Card only",
     TunedKind::Check},
    {"OPD Card", "sylnzqcrdr", "Link with Card Reader", TunedKind::Check},
    {"Printing Settings", "syoprcprdwf", "Link Receipt Printing on F12 with (D)os Printing /(W)indows Printing",
     TunedKind::Text},
};

}  // namespace

// The span is a view and copies nothing. It stays valid for the whole run, because the array
// behind it has static storage and its texts are string literals, so a caller may keep the span or
// the pointers in it without owning or freeing them. The array itself is private to this source
// file, which makes this function the only way in from elsewhere, and the const element type keeps
// callers from changing a row.
std::span<const TunedControl> systunZqControls()
{
    // The span takes its length from the array type, so a row added to or removed from the table
    // changes the size callers see without a count to maintain. This works only while the table is
    // a real array; a bare pointer would have lost the length.
    return kSystunZq;
}

// Works like systunZqControls, over the second table. The three tables are kept apart and not
// merged, because a code that occurs in two windows has its own page and caption in each:
// sychkouttm is on the page "IPD" there and on "Related To Room Charges" here.
std::span<const TunedControl> sysTunControls()
{
    return kSysTun;
}

// Same kind of view over the third table. Code that walks it must allow for the repeated
// syopcdcnref, for example by not using the setting code as a unique key for the controls.
std::span<const TunedControl> opdTunControls()
{
    return kOpdTun;
}

// Gives the value half of a pair for saveTunedValues when the control is a check box. Both states
// yield a text, so unticking a box stores an explicit "N" and does not leave the setting empty.
// Code that reads the setting back can therefore tell a box that was saved unticked from a setting
// that was never given a value.
QString checkValue(bool ticked)
{
    // The letters are upper case, and the save passes them on unchanged, so these are the exact
    // texts handed to setTuning. For example, a ticked box for syrndoff yields the pair
    // ("syrndoff", "Y").
    return ticked ? QStringLiteral("Y") : QStringLiteral("N");
}

// Writes the pairs as given: a value is not trimmed, checked against a TunedKind or looked up in
// the tables, so a code found in none of them is written too. An empty text is a real value for an
// ordinary setting and replaces what was there; only for a password setting does blank mean
// "keep". With an empty list the function still commits and reloads the cache. If the second of
// three pairs fails, the third is not attempted, the first is rolled back and the caller gets the
// error.
void saveTunedValues(const TunedValues& values)
{
    // The transaction object lives inside this block on purpose. When something throws, the
    // language destroys it before the handler runs, so the rollback is over by the time the
    // handler reloads the cache. Declared outside the block, it would still be open during that
    // reload, which could then read back the very values about to be undone.
    try {
        // One transaction: a window's settings are saved together or not at all.
        Transaction transaction;
        // For a password setting the stored value is fetched first, with an empty text as the
        // default when there is none, and goes to settingSecretToStore together with the typed
        // one, which is how a blank box can keep the old password. The arguments are worked out
        // before setTuning runs, so the old value is read before it is replaced. The choice is
        // made for each pair by its code, so plain and password settings can be mixed in one list.
        // Passing the typed password straight to setTuning would store it unsealed.
        for (const auto& [code, value] : values)
            setTuning(code, isPasswordSetting(code)
                                ? settingSecretToStore(value, getTuning(code, QString()), dbConnection())
                                : value);
        // Nothing is final before this line. It stands after the loop, so it is reached only when
        // every pair has been written, and inside the try block, so that a commit that fails is
        // handled like a failed write, with the cache reloaded and the error passed on.
        transaction.commit();
    } catch (...) {
        // The reload comes before the rethrow so that a caller who catches the error and goes on,
        // say by leaving its window open, already reads settings that match the database.
        loadTuningCache();   // the cache had taken values that were rolled back
        // A bare throw passes on the same exception with its type and message intact, so callers
        // can still tell one failure from another even though the handler catches everything.
        throw;
    }
    // Reached only after a successful commit, with the transaction object already gone. It stands
    // outside the try block, so an error raised by this reload goes straight to the caller
    // although the values are saved: an exception from this function does not always mean that
    // nothing was written.
    loadTuningCache();
}

}  // namespace vitalora
