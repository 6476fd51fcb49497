/*
 * Describes the main window's menu and its named procedures as plain data: nothing here opens a
 * form or runs a step. Small helpers make MenuCommand values, buildTree strings them into a flat
 * list of entries with nesting levels, and buildProcedures gives commands names of their own. Both
 * lists are built once, on first use, and are constant afterwards. Building the tree looks up
 * commands in the procedure list through of(), so that list is completed in the middle of
 * buildTree; the dependency must not run the other way.
 */
#include "core/menu_tree.h"

namespace vitalora {

namespace {

using Members = QVariantMap;

// ---- commands ---------------------------------------------------------------------------------

MenuCommand form(const char* target, FormMode mode, Members members = {})
{
    // Fields not set here keep MenuCommand's defaults. The helpers below, and callers such as
    // opdVisit, add a guard, captions or other fields to the returned value, which is theirs alone
    // to change.
    MenuCommand c;
    c.kind = CommandKind::Form;
    // fromLatin1 turns each byte into one character, so the names and captions passed to these
    // helpers have to stay plain ASCII. An accented letter saved as UTF-8 would come out as two
    // characters.
    c.target = QString::fromLatin1(target);
    c.mode = mode;
    c.members = std::move(members);
    return c;
}

// The target is the name under which the procedure is registered in mainProcedures();
// isCommandBuilt looks it up there, so a misspelled name makes the command count as not built.
// Nothing checks the name at this point.
MenuCommand procedure(const char* target, QVariantList arguments = {})
{
    MenuCommand c;
    c.kind = CommandKind::Procedure;
    c.target = QString::fromLatin1(target);
    // The arguments go by position, not by name, unlike the members of a form. With no second
    // argument to the helper the list is empty.
    c.arguments = std::move(arguments);
    return c;
}

// The arguments of the master openers that take them: new-entry flag False, no receiving form.
QVariantList notNewNoReceiver()
{
    // The invalid QVariant holds the second place, so the list has two entries and not one. The
    // order matters: the flag is entry 0 and the receiver entry 1.
    return {false, QVariant()};
}

// A step of the window has no target that names a form, so needs lists the forms it depends on.
// isCommandBuilt goes through that list: TuningGrid counts as built only when systune is, while
// Exit, with an empty list, depends on no form.
MenuCommand own(OwnCommand which, QStringList needs = {})
{
    MenuCommand c;
    c.kind = CommandKind::Own;
    c.own = which;
    c.needs = std::move(needs);
    return c;
}

// Names neither form nor procedure, only a text, so it has nothing that must be registered.
// workUnderProgress is made this way.
MenuCommand message(const char* text)
{
    MenuCommand c;
    c.kind = CommandKind::Message;
    c.text = QString::fromLatin1(text);
    return c;
}

// Works on its own copy of the command and returns it, so a guard can be put around any other
// helper's result without touching a shared definition.
MenuCommand guarded(Guard guard, MenuCommand c, Challenge challenge = Challenge::None)
{
    // Both fields are overwritten, even when no challenge is passed. Wrapping twice does not add
    // up: a command given G2 with DateMode and then wrapped with G1 alone ends with G1 and no
    // challenge.
    c.guard = guard;
    c.challenge = challenge;
    return c;
}

// Each pair is a control's name first and its caption second, for instance Label1 and "Receipt
// No.". Both halves are QString, so swapping them would compile without complaint.
MenuCommand captioned(MenuCommand c, QList<QPair<QString, QString>> captions)
{
    // The list replaces any captions the command already had, so all of them must be given in a
    // single call, as modifyReceipts does with its two.
    c.captions = std::move(captions);
    return c;
}

// The command of one of the window's procedures, which its menu item runs as it stands: one
// definition for both.
MenuCommand of(const char* procedureName, Guard guard = Guard::None)
{
    // The first call, made while buildTree is running, builds the whole procedure list. The
    // pointer leads into that constant list, so the command is copied below before it is changed.
    const MainWindowProcedure* p = findUnboundProcedure(QString::fromLatin1(procedureName));
    // A name that is not in the list stops a debug build here. In a release build the assert is
    // gone and the item gets an empty command, so run a debug build after renaming a procedure.
    Q_ASSERT(p);
    MenuCommand c = p ? p->command : MenuCommand{};
    // A guard passed in replaces the procedure's own; Guard::None leaves it alone.
    // of("deleteMessages") therefore keeps G3, while of("paymentMaster", Guard::G2) puts G2 on the
    // menu item's copy only, and the listed procedure stays without a guard. To guard a procedure
    // however it is reached, put the guard in buildProcedures.
    if (guard != Guard::None)
        c.guard = guard;
    return c;
}

// One step of the window serves all the \"Change ...\" items; they differ only in query, caption
// and whether the result may be edited. The default is not editable, and the department item is
// the only one that passes true.
MenuCommand changeEditor(const char* query, const char* caption, bool editable = false)
{
    // Here the text field holds the SQL query, whereas in message() it holds the words to show.
    // Code that reads text must look at the command's kind, and for an Own command at own, before
    // using it.
    MenuCommand c = own(OwnCommand::ChangeEditor, {QStringLiteral("chdpt")});
    c.text = QString::fromLatin1(query);
    c.caption = QString::fromLatin1(caption);
    c.editable = editable;
    return c;
}

// frmbillset serves several kinds of document, told apart by BCODE: \"BIL\" for the bill, \"RCP\"
// for the receipt and so on. The name goes along as a separate member.
Members billset(const char* code, const char* name, const char* help = nullptr)
{
    // QVariantMap keys are case-sensitive, so BCODE and bname reach the receiver exactly as
    // spelled here.
    Members m{{QStringLiteral("BCODE"), QString::fromLatin1(code)}, {QStringLiteral("bname"), QString::fromLatin1(name)}};
    // Without a help text the key is left out altogether, so a receiver can tell \"none given\"
    // from an empty one. Only the receipt and OPD receipt items pass one.
    if (help)
        m.insert(QStringLiteral("hlpstring"), QString::fromLatin1(help));
    return m;
}

Members printbill(const char* type, bool summarised, const char* heading)
{
    return {{QStringLiteral("btype"), QString::fromLatin1(type)},
            {QStringLiteral("IsSumrised"), summarised},
            {QStringLiteral("heading"), QString::fromLatin1(heading)}};
}

// The QVariant keeps the type of what is passed: newentry travels as a bool and tabexp as a string
// list. A char pointer becomes a QString, so one(\"btype\", \"I\") carries text.
Members one(const char* member, const QVariant& value)
{
    return {{QString::fromLatin1(member), value}};
}

// ---- tree entries -----------------------------------------------------------------------------

MenuEntry menu(const char* control, const char* caption)
{
    // Level 0 marks an entry of the menu bar, and every other helper takes its level from the
    // caller. The values are matched to MenuEntry's fields by position. Control, caption and key
    // are all strings, so changing the order of those fields would swap them here without a
    // compile error.
    return {0, QString::fromLatin1(control), QString::fromLatin1(caption), {}, MenuItemKind::Submenu, {}};
}

// The entries that belong to a submenu have to follow it directly, one level deeper. The submenu
// itself carries no list of them and no command.
MenuEntry submenu(int level, const char* control, const char* caption)
{
    // The level is taken as given and not checked against the entry before it, so a level that
    // skips a step would leave the entry without a parent.
    return {level, QString::fromLatin1(control), QString::fromLatin1(caption), {}, MenuItemKind::Submenu, {}};
}

// A separator has no caption, but it does have a control name, such as \"tabe\" or \"mnutab\", so
// findMenuEntry finds it like any other entry. Give a new one a name that no other control has.
MenuEntry line(int level, const char* control)
{
    return {level, QString::fromLatin1(control), {}, {}, MenuItemKind::Separator, {}};
}

// key is the shortcut written as text, such as \"Ctrl+P\" or \"Shift+F8\". The default is an empty
// string, meaning that the item has none. Two items with the same key are not detected here.
MenuEntry item(int level, const char* control, const char* caption, MenuCommand command, const char* key = "")
{
    // The command was taken by value, so it is moved into the entry; most callers pass a
    // temporary, and its maps and lists need not be copied again.
    return {level, QString::fromLatin1(control), QString::fromLatin1(caption), QString::fromLatin1(key),
            MenuItemKind::Command, std::move(command)};
}

// Runs once, from menuTree. The order of the entries is the order of the menu, and FILLFG2 lists
// the window's items in the same tree order.
QList<MenuEntry> buildTree()
{
    using enum FormMode;
    // Nesting is expressed by order and level alone: an entry's parent is the nearest earlier one
    // that is a level lower. The deepest branch runs utils (0), mnuutilmisc (1), mnuadminopt (2),
    // mnuupdoldent (3), mnublnkconsfordpt (4); after the level 4 items, mnuupdtbilldate at level 3
    // belongs to mnuadminopt again. Moving a submenu therefore means moving the entries beneath it
    // too, and inserting an entry between a submenu and its items can give them another parent.
    QList<MenuEntry> t;

    // Consultant and referred-by cuts open the same forms and differ only in a member, whose name
    // depends on the form: frmdeptwisecuts and frmdeptwisecutRoomTypewise take refbycut,
    // consultantserlist takes refbycuts. For the first two forms the consultant items pass no
    // member, while consultantserlist gets an explicit false. The items under \"Other Masters\"
    // come mostly from the procedure list through of(), so what they open is changed there;
    // Payment Master's G2 is added here and applies to the menu item alone.
    t << menu("Master", "&Master")
      << item(1, "mnuroomtype", "&Room Type", procedure("openRoomTypeMaster"))
      << item(1, "mnudepartment", "&Department", procedure("openDepartmentMaster"))
      << item(1, "mnugenservice", "&General Service", procedure("openGeneralServiceMaster"))
      << item(1, "mnuconsmast", "&Consultant Master", procedure("openConsultantMaster"))
      << item(1, "mnumedicine", "&Medicines", procedure("openMedicineMaster"))
      << item(1, "mnuroom", "&Rooms", procedure("openRoomMaster"))
      << item(1, "mnupatient", "&Patients", procedure("openPatientMaster", notNewNoReceiver()), "Ctrl+P")
      << item(1, "mnupanel", "Pane&l", form("Frmpanelmast", NewModeless))
      << item(1, "mnuinsurance", "Insurance Company Master", procedure("openInsuranceCompanyMaster"))
      << item(1, "mnuPAck", "Packages Master", procedure("openPackageMaster", notNewNoReceiver()))
      << item(1, "mnuSplMast", "Specialty Master", procedure("openSpecialityMaster"))
      << item(1, "mnusurg", "Surgery Type", procedure("openSurgeryTypeMaster"))
      << item(1, "mnuane", "Anesthesia Type", procedure("openAnesthesiaTypeMaster"))
      << item(1, "mnutaxcategorymast", "Tax Category", procedure("openTaxCategoryMaster"))
      << item(1, "mnuconcession", "Concession Authorities", procedure("openConcessionAuthorityMaster"))
      << item(1, "mnunation", "Nationality Master", procedure("openNationalityMaster"))
      << item(1, "mnureligion", "Religion Master", procedure("openReligionMaster"))
      << line(1, "tabe")
      << item(1, "mnudoc", "Doctor Type", procedure("openDoctorTypeMaster"))
      << item(1, "mnusource", "Source Type", procedure("openSourceTypeMaster"))
      << item(1, "mnupatstatus", "Patient Status Master", procedure("openPatientStatusMaster"))
      << item(1, "mnulabdept", "Lab Departments", procedure("openLabDepartmentMaster"))
      << line(1, "mnunext")
      << submenu(1, "mnuAdditonamaster", "&Additional Master")
      << submenu(2, "mnuconscut", "Consultant Cuts")
      << item(3, "mnuconscutdepwise", "Define Consultant Cuts Department Wise", form("frmdeptwisecuts", NewModeless))
      << item(3, "mnuconscutservicewise", "Define Consultant Cuts Service Wise",
              form("consultantserlist", NewModeless, one("refbycuts", false)))
      << item(3, "mnucurroomtype", "Define Consultant Share Department  Room Type Wise",
              form("frmdeptwisecutRoomTypewise", NewModeless))
      << item(3, "mnureferredcutsdepwise", "Define Referred by Cuts Department Wise",
              form("frmdeptwisecuts", NewModeless, one("refbycut", true)))
      << item(3, "mnureferredcutsservicewise", "Define Referred by Cuts Service Wise",
              form("consultantserlist", NewModeless, one("refbycuts", true)))
      << item(3, "mnyrefctdeptroomtype", "Define Referred by Cut Department Room Type Wise",
              form("frmdeptwisecutRoomTypewise", NewModeless, one("refbycut", true)))
      << submenu(2, "mnudefinepanelrates", "Define Panel Wise Rates")
      << item(3, "mnudefineservicepanel", "Define Service Panel Wise Discount", form("Servlist", NewModeless))
      << item(3, "mnupanelservicewiserate", "Define Panel Service Wise Rates", procedure("openPanelServiceRateChooser"))
      << item(3, "mnupanelroomwiseserrate", "Define Panel Room Wise Service Rates", form("frmmanageservice", NewModeless))
      << submenu(1, "mnuothermast", "&Other Masters")
      << item(2, "mnuclinrectype", "Clinic Record Type", of("clinicRecordTypeMaster"))
      << item(2, "mnuletter", "Letter Master", of("letterMaster"))
      << item(2, "mnumedtype", "Medicine Type", of("medicineTypeMaster"))
      << item(2, "mnupromast", "PRO Master", of("proMaster"))
      << item(2, "mnuroomcatpack", "Room Category Package", of("roomCategoryPackageMaster"))
      << item(2, "mnuroompack", "Room Package", of("roomPackageMaster"))
      << item(2, "mnuunit", "Unit Master", of("unitMaster"))
      << item(2, "mnureception", "Reception Master", of("receptionMaster"))
      << item(2, "mnupaymast", "Payment Master", of("paymentMaster", Guard::G2))
      << item(2, "mnudptrtyp", "Department RoomType wise Rate Percentages", of("departmentRoomTypeRates"))
      << item(2, "mnutpamast", "TPA Masters", of("tpaMasters"))
      << item(2, "mnumaptarget", "Mapping Of Depts. with Ledger Account",
              guarded(Guard::G2, form("frmmaptargetcodes", NewModeless)))
      << line(1, "mnutab")
      << item(1, "mnuexit", "E&xit", own(OwnCommand::Exit), "Ctrl+Q");

    // Prepared apart from the list because no helper sets quietErrorContext. This is the one menu
    // item that carries it.
    MenuCommand opdBilling = form("acctformopd", NewModeless);
    opdBilling.quietErrorContext = QStringLiteral("inside acct sec click");
    // Registration and editing share a form, told apart by newentry: true for mnunewipdreg and
    // mnulefi, false for mnuEditIPDReg and mnuelefi. The command of mnuopdcard is written out here
    // and again as newOpdRegistration in buildProcedures, so a change to one has to be made to the
    // other. Bill Finalisation and Consultant Share Entry get G2 on top of procedures that have no
    // guard, whereas the two G5 items are defined entirely here.
    t << menu("ipd", "&Transactions")
      << item(1, "mnuopdcard", "OPD Card", own(OwnCommand::OpdRegistration, {QStringLiteral("frmnewOPD")}))
      << item(1, "acctsect", "OPD Billing", opdBilling, "Ctrl+R")
      << item(1, "mnunewipdreg", "IPD Registration", form("frmnewipdreg", NewModeless, one("newentry", true)), "Ctrl+N")
      << item(1, "mnuEditIPDReg", "Edit IPD Registration", form("frmnewipdreg", NewModeless, one("newentry", false)))
      << item(1, "mnuipddetail", "&IPD Details", form("ipdfrm", NewModeless), "Ctrl+I")
      << item(1, "mnupaymentr", "Receipt/Credit Notes/Refund", form("frmpcrdetails", SharedModeless))
      << item(1, "mnulefi", "Add Lab Entry for IPD", form("frmlabipd", NewModeless, one("newentry", true)))
      << item(1, "mnucancopdrcpt", "Refund OPD ", form("frmcancrcpt", SharedModeless))
      << item(1, "mnuelefi", "Edit Lab Entry for IPD", form("frmlabipd", NewModeless, one("newentry", false)))
      << item(1, "mnuCancelIPDReg", "Cancel IPD Registration", form("frmCancelIPDRegistration", NewModal))
      << item(1, "mnucancOPDref", "Cancel OPD Refund", guarded(Guard::G5, form("frmopdref", SharedModal)))
      << item(1, "mnucanrect", "Cancel Receipt", guarded(Guard::G5, form("frmCancelReceipt", SharedModeless)))
      << item(1, "mnusurgery", "Surgery Details", form("frmsurgery", SharedModeless))
      << item(1, "mnuchangepanel", "Change Panel", form("frmchangepanel", NewModeless))
      << item(1, "mnuipdattachment", "Attachments with IPD", form("frmAttachment", NewModal, one("frmtype", "E")))
      << submenu(1, "mnuopdmore", "OPD Desk")
      << item(2, "mnuopdvisit1", "OPD Visit Type &1", of("opdVisitType1"))
      << item(2, "mnuopdvisit2", "OPD Visit Type &2", of("opdVisitType2"))
      << item(2, "mnuopdvisit3", "OPD Visit Type &3", of("opdVisitType3"))
      << item(2, "mnuopdvisit4", "OPD Visit Type &4", of("opdVisitType4"))
      << item(2, "mnuopdvisit5", "OPD Visit Type &5", of("opdVisitType5"))
      << item(2, "mnuopdrevisit", "OPD Revisit Through Bill", of("opdRevisitByBill"))
      << item(2, "mnucancopd", "Cancel OPD", of("cancelOpd"))
      << item(2, "mnuopdipd", "Consultant Ordering With OPD", of("consultantOrderingWithOpd"))
      << item(2, "mnurpopd", "Reprint OPD", of("reprintOpd"))
      << item(2, "mnuoslip", "Opd Slip", of("opdSlip"))
      << item(2, "mnupatsearch", "Patient Search (Registrations)", of("patientSearch"))
      << submenu(1, "mnuipdmore", "IPD Desk")
      << item(2, "mnupreadm", "Pre - Admission Form", of("preAdmission"))
      << item(2, "mnuadvbook", "Advance Booking", of("advanceBooking"))
      << item(2, "mnurstatus", "Room Status", of("roomStatus"))
      << item(2, "mnuvacant", "Vacant Rooms", of("vacantRooms"))
      << item(2, "mnupsearch", "Patient Search (Room Stays)", of("patientSearchIpd"))
      << item(2, "mnudptbill", "Department Wise Billing", of("departmentWiseBilling"))
      << item(2, "mnueditexist", "Edit Existing entries", of("editExistingEntries"))
      << item(2, "mnufinalize", "Bill Finalisation", of("finaliseBills", Guard::G2))
      << item(2, "mnupaydisch", "Payment on Discharged Bill", of("newPaymentFS"))
      << item(2, "mnuconsshare", "Consultant Share Entry (Consultant Wise)", of("consultantShareEntryC", Guard::G2))
      << submenu(1, "mnutpadesk", "Panels and TPA")
      << item(2, "mnutpa", "TPA Entries", of("tpaEntries"))
      << item(2, "mnupaneladj", "Panel Adjustment", form("frmPanelAdjust", NewModeless))
      << submenu(1, "mnuclinical", "Clinical")
      << item(2, "mnudiscsumm", "Discharge Summary", of("dischargeSummary"))
      << item(2, "mnuclinrec", "Clinical Records", of("clinicalRecords"))
      << item(2, "mnuadvice", "Doctor's Advice", of("doctorsAdvice"))
      << item(2, "mnucform", "Consent Form", of("consentForm"))
      << item(2, "mnudslip", "Discharge Slip", of("dischargeSlip"))
      << item(2, "mnuicd", "Medical Record (ICD)", form("frmicd", NewModeless));

    t << menu("Reports", "&Reports")
      << item(1, "mnudcr", "Daily Collection Report", form("frmdcr", NewModeless))
      << item(1, "Mnutcr", "Total Revenue Report", procedure("launchTotalRevenueReport"))
      << item(1, "mnudeptt", "Department Wise Services Availed Report", form("frmdeptt", NewModeless))
      << item(1, "mnudepservavail", "Department Wise Service Availed Summary", form("frmDeptServiceReport", NewModeless))
      << item(1, "mnuservicewise", "&Service Wise Report", form("servicewiserep", SharedModeless))
      << submenu(1, "mnupricelist", "Price List")
      << item(2, "mnugeneralprice", "&General Price List", procedure("launchServiceWiseRate"))
      << item(2, "mnuroomwise", "&Room Category Wise Price List", procedure("launchRoomCategoryWisePriceList"))
      << item(2, "mnuPAckagebreak", "&Package Breakup Details", procedure("launchPackageBreakupDetails"))
      << item(1, "balpay", "&Balance Payment", form("frmrepbalance", NewModeless))
      << submenu(1, "billrep", "&Bills Printing")
      << submenu(2, "mnuNormalBill", "Bills")
      << item(3, "ipdbill", "&IPD", form("Printbill", NewModeless, printbill("I", false, "Print IPD Bill")))
      << item(3, "OPDBILL", "&OPD", form("Printbill", NewModeless, printbill("O", false, "Print OPD Bill ")))
      << submenu(2, "sbill", "&Summarize Bill")
      << item(3, "opdsumm", "&OPD", form("Printbill", NewModeless, printbill("O", true, "Print OPD Summarized Bill")))
      << item(3, "ipdsumm", "&IPD", form("Printbill", NewModeless, printbill("I", true, "Print IPD Summarized Bill.")))
      << item(2, "mnudbill", "Daily Provisional Bills", form("frmdbill", SharedModeless))
      << item(2, "mnufinale", "IPD Bill Breakup", form("frmbillbreakup", SharedModeless))
      << submenu(1, "rect", "&Reciept")
      << item(2, "ipdrect", "&IPD",
              captioned(form("Reciept", NewModeless, one("btype", "I")), {{QStringLiteral("Label1"), QStringLiteral("Receipt No.")}}))
      << item(2, "opdrect", "&OPD", form("Reciept", NewModeless, one("btype", "O")))
      << item(2, "mnuadvrect", "&Advance", of("advanceReceipt"))
      << item(2, "mnurfdrect", "Refund &Voucher", of("refundVoucherReceipt"))
      << submenu(1, "mnupanrep", "Panel Reports")
      << item(2, "MNUOPDPANELREP", "&Panel Wise Service Availed(OPD)", procedure("launchPanelRegisterOpd"))
      << item(2, "panelservlist", "&Panel Wise Service Availed(IPD)", procedure("launchPanelRegisterIpd"))
      << item(2, "mnupanelrev", "Panel Wise Revenue", of("panelWiseRevenue"))
      << item(2, "mnupanelcons", "Panel Wise Consultant Report", of("panelWiseConsultantReport"))
      << item(2, "mnupanelconc", "Panel's Concession Report", of("panelConcessionReport"))
      << item(2, "mnupanelroom", "Panel Wise Room Occupancy", of("panelWiseRoomOccupancy"))
      << submenu(1, "mnuopdreports", "OPD Reports")
      << item(2, "mnucolist", "Cancel  OPD List", procedure("launchCancelOpdList"))
      << item(2, "mnudeptopdumm", "&Dept Wise Opd Collection Summary", procedure("launchDeptWiseCollectionSummary"))
      << item(2, "mnudptopdsumm", "&Dept Wise Opd Revenue Summary", procedure("launchDeptWiseOpdRevenueSummary"))
      << item(2, "mnueprintopd", "Reprint OPD Card", own(OwnCommand::ReprintOpdCard, {QStringLiteral("frmOPDcardW")}))
      << item(2, "mnuopdregister", "OPD Register", of("opdRegister"))
      << item(2, "mnuopdcardlist", "OPD Card List Report", of("opdCardListReport"))
      << item(2, "mnudptindvopd", "Department wise Individual OPD Collection", of("deptWiseIndividualOpdCollection"))
      << item(2, "mnuprintanyopd", "Reprint OPD Card (OPD and OPD Bills)", of("reprintAnyOpdCard"))
      << submenu(1, "mnuipdrep", "IPD Reports")
      << item(2, "mnucanbill", "Canceled Bills", procedure("launchCancelledBills"))
      << item(2, "mnuPackDetail", "Indvidual Package Details Printing",
              form("frmPackPrint", SharedModeless, one("ASKIPNO", false)))
      << item(2, "mnupackbreakup", "Package Breakup Report for Paient",
              form("frmPackPrint", SharedModeless, one("ASKIPNO", true)))
      << item(2, "mnudissumreg", "Discharge Summary Register", procedure("launchDischargeSummaryRegister"))
      << item(2, "mnuroomsummary", "Room Summary", procedure("launchRoomSummary"))
      << item(2, "mnuadmconsform", "Admission/Consent Form", form("frmadconst", SharedModeless))
      << item(2, "mnudisreg", "Discharge Register", procedure("launchDischargeRegister"))
      << item(2, "mnuadmdisreg", "Admission Discharge Register", procedure("launchAdmissionDischargeRegister"))
      << item(2, "mnubillreg", "Bill Register", procedure("launchBillRegister"))
      << item(2, "mnudel", "Deposit Exhaust List", procedure("launchDepositExhaustList"))
      << item(2, "mnuadmissionreg", "Admission Register", procedure("launchAdmissionRegister"))
      << item(2, "mnuadmnreg", "Admission Register (Panel Wise)", of("admnRegister"))
      << item(2, "mnuadmunderdpt", "Admissions Under Department", of("admissionsUnderDepartment"))
      << item(2, "mnuadmdptrev", "Admission under Department wise Revenue", of("admissionUnderDeptWiseRevenue"))
      << item(2, "mnuipdrevsumm", "IPD Revenue Summary", of("ipdRevenueSummary"))
      << item(2, "mnudispat", "Discharge Patient Report", of("dischargePatientReport"))
      << item(2, "mnudispatrev", "Discharge Patient Revenue Report", of("dischargePatientRevenueReport"))
      << item(2, "mnuicdreg", "I.C.D. Register", of("icdRegister"))
      << item(2, "mnupatstay", "Patient Stay Summary", of("patientStaySummary"))
      << item(2, "mnupreadmrep", "Pre - Admission Report", of("preAdmissionReport"))
      << item(2, "mnuroomtypocc", "Room Type Wise Occupancy", of("roomTypeOccupancy"))
      << item(2, "mnuconsolbill", "Consolidated Bill Report", of("consolidatedBillReport"))
      << item(2, "mnubalrep", "Balance Report", of("balanceReport"))
      << item(2, "mnumissbill", "Missing Bill Numbers", of("missingBillNumbers"))
      << submenu(1, "mnuConsReport", "Consultant Reports")
      << item(2, "mncrep", "Consiltant Share  Report", form("frmrepo1", NewModeless))
      << item(2, "mnuadmrep", "Consultant Incharge Wise Admitted Patient Report", procedure("launchAdmittedPatientReport"))
      << item(2, "AdmitDoc", "&Refer By Doctor wise admitted patients",
              procedure("launchReferByDoctorAdmittedPatientReport"))
      << item(2, "mnuConscutrep", "Referred by Consultants Cut Report ", form("frmconscutsreport", NewModeless))
      << item(2, "mnuconswise", "Consultant Wise Report", of("consultantWiseReport"))
      << item(2, "mnuconsshrep", "Consultant Wise Share Report", of("consultantShareReport"))
      << item(2, "mnuconsperf", "Consultant Performance BreakUp", of("consultantPerformanceBreakup"))
      << item(2, "mnuconsvisit", "Consultant Visit Report", of("consultantVisitReport"))
      << item(2, "mnuconsvisitsumm", "Consultant Visit Summary Report", of("consultantVisitSummary"))
      << item(2, "mnuconsdir", "Consultant Directory", of("consultantDirectory"))
      << item(2, "mnulistdoc", "List Of Doctors", of("listOfDoctors"))
      << item(1, "mnupatservrpt", "Patient Service Report", form("frmpatservRep", NewModeless))
      << item(1, "mnuCanc", "Cancelled Receipt Report", procedure("launchCancelledBills"))
      << submenu(1, "mnuotherrep", "Other Reports")
      << item(2, "mnudeptrep", "Department Report", of("departmentReport"))
      << item(2, "mnumiscrep", "Miscellaneous Report", of("miscellaneousReport"))
      << item(2, "mnuservrep", "Service Report", of("serviceReport"))
      << item(2, "mnuprorep", "PRO Report", of("proReport"))
      << item(2, "mnudetrev", "Detail Revenue Report", of("detailRevenueReport"))
      << item(2, "mnucollsumm", "Collection Summary Report", of("collectionSummaryReport"))
      << item(2, "mnuusercoll", "User Wise Collection Report", of("userWiseCollectionReport"))
      << item(2, "mnuconcrep", "Concession Report", of("concessionReport"))
      << item(2, "mnubillpayreg", "Bills Payment Register", of("billsPaymentRegister"));

    // Guards and challenges are separate: runcmd1 and mnuchkdupl have G1 with DateMode, Mnuaddress
    // has G1 with NumberMode, and mnuuser has G1 alone. The captions a MANAGER gets back at
    // start-up are in this branch. The item that opens Frmright lies under Security Settings,
    // which lies under this menu, and a hidden menu takes its items with it, so reaching that form
    // depends on all three being visible. frmchnscode is opened twice, with typform D for
    // department codes and with no member for service codes.
    t << menu("utils", "Uti&lities")
      << item(1, "runcmd1", "Run Command", guarded(Guard::G1, form("runcmd", SharedModal), Challenge::DateMode))
      << submenu(1, "mnuuptun", "Tunning")
      << item(2, "Tuning", "&Tuning (Grid)", guarded(Guard::G2, own(OwnCommand::TuningGrid, {QStringLiteral("systune")})))
      << item(2, "MNUNEWTUN", "TUNNING  (form)", guarded(Guard::G3, form("frmSystunZq", SharedModal)))
      << item(2, "mnuTunn2", "TUNNING  (form) Cont..", form("frmSysTun", NewModal))
      << item(1, "mnuxtraoptions", "Extra Options", form("frmxtraoptions", SharedModeless))
      << item(1, "mnudayclose", "Day Close", form("frmDayClose", NewModal))
      << submenu(1, "mnuutilmisc", "Misc.")
      << item(2, "mnucalc", "Calculator", own(OwnCommand::Calculator), "Shift+F2")
      << item(2, "mnuchnbillno", "Change/Cancel Bill Number", form("frmupdbill", SharedModal))
      << item(2, "mnuchnIPDno", "Change IPD number", form("frmchnregis", SharedModal))
      << item(2, "mnuupdtopd", "Update OPD Through Recipt No.", guarded(Guard::G1, form("frmopdupdt", SharedModeless)))
      << item(2, "mnutranspayment", "Transfer IPD payment to Booking Advance",
              guarded(Guard::G4, form("frmtranad", SharedModeless)))
      << item(2, "Mnuaddress", "Increase the address Length",
              guarded(Guard::G1, own(OwnCommand::WidenAddress), Challenge::NumberMode))
      << item(2, "mnuupdtroomstat", "Update Room Status table", procedure("mnuupdtroomstat_Click"))
      << submenu(2, "mnuadminopt", "Administrarion Options")
      << item(3, "mnuslfdiagnose", "Self Diagnosis", procedure("mnuslfdiagnose_Click"))
      << submenu(3, "mnuupdoldent", "Update Old Entries in Tables")
      << item(4, "mnublnkconsfordpt", "Blank cons for dept for ipd", procedure("mnublnkconsfordpt_Click"))
      << item(4, "mnuconvdos", "Convert from Dos Based Zq", guarded(Guard::G6, procedure("convertDosData")))
      << item(4, "mnublnkopd", "Blank Cons Fld In OPD", procedure("mnublnkopd_Click"))
      << item(4, "manhkjdh2", "Update Bills Table For IPD (Discharge)", procedure("manhkjdh2_Click"))
      << item(4, "mnuupdconsipd", "Update Consultant Code in IPD", procedure("mnuupdconsipd_Click"))
      << item(4, "mnuupdcons", "Update Consultant in OPD", procedure("mnuupdcons_Click"))
      << item(4, "manhkjdh1", "Update Bills Table For IPD (Not Discharge) ", procedure("manhkjdh1_Click"))
      << item(4, "manhkjdh", "Update Bills Table For OPD", MenuCommand{})
      << item(4, "mnuupdbillreg", "Update Bill Register Table", procedure("mnuupdbillreg_Click"))
      << item(4, "mnucardno", "Update Bills Table for CardNo", procedure("mnucardno_Click"))
      << item(4, "mnuchkdupl", "Check Dupl. Entries", guarded(Guard::G1, form("frmchkdupl", SharedModal), Challenge::DateMode))
      << item(3, "mnuupdtbilldate", "Update Bill date", procedure("mnuupdtbilldate_Click"))
      << item(3, "mnuupdtservname", "Update service name in trans", procedure("mnuupdtservname_Click"))
      << item(3, "mnuothdata", "Other Hospital Data", form("KestromData", SharedModal))
      << item(2, "mnudelrectno", "Delete Rect. No.", own(OwnCommand::DeleteReceipt, {QStringLiteral("frmdelReciept")}))
      << item(2, "mnuRegionalSettings", "Regional Settings", form("frmRegionalSettings", NewModal))
      << submenu(1, "mnusecset", "Security Settings")
      << item(2, "mnuuser", "&Users", guarded(Guard::G1, form("frmuserroletrans", NewModal)))
      << item(2, "mnuuserrghts", "&User Menu Rights", guarded(Guard::G1, form("Frmright", SharedModeless)))
      << item(2, "mnumodopdrct", "Modify OPD Receipts", of("modifyOpdReceipts", Guard::G1))
      << item(2, "mnumodipdrct", "Modify IPD Receipts", of("modifyIpdReceipts", Guard::G1))
      << submenu(1, "mnuchnmaster", "Change Masters")
      << item(2, "chngedmast", "&Change Department MAster",
              changeEditor("select name,ordno,reqdetl,reqnmbill,formprint from dmast ORDER BY NAME",
                           "Change Department Master things", true))
      << item(2, "chngenservice", "Change General services",
              changeEditor("select code,name,rate from GSmast ORDER BY NAME", "Change General services"))
      << item(2, "chnconsuser", "Change Consultant services",
              changeEditor("select code,name,rate from CONSMAST ORDER BY NAME", "Change Consultant services"))
      << item(2, "chnmediservice", "change medicine services",
              changeEditor("select code,name,rate from MEDIMAST ORDER BY NAME", "Change Medicine services"))
      << item(2, "mnuchnroomser", "Change Room Services",
              changeEditor("select code,name,rate from roommast ORDER BY NAME", "Change Room Services"))
      << item(2, "mnusyncser", "Synchronize Services", procedure("mnusyncser_Click"))
      << submenu(1, "mnusetfor", "Settings for ")
      << item(2, "mnusetbill", "Bill", form("frmbillset", NewModeless, billset("BIL", "Bill")))
      << item(2, "mnureceiptset", "Receipt",
              form("frmbillset", NewModeless,
                   billset("RCP", "Receipt",
                           "Receipt type [5]   query = SELECT BILLS.*, PATIENT.* , PAYMENT.*   FROM  BILLS,PATIENT,PAYMENT ")))
      << item(2, "mnurefundset", "Refund Voucher", form("frmbillset", NewModeless, billset("RFD", "Refund")))
      << item(2, "mnucrnoteset", "Credit Note", form("frmbillset", NewModeless, billset("CRN", "Credit Note")))
      << item(2, "mnuopdrecpt", "OPD Receipt",
              form("frmbillset", NewModeless,
                   billset("ORC", "OPD Receipt",
                           "TOTAMT , NETAMT , CURRAMT ,CURRCONSAMT and query thruot is  & query = select "
                           "patient.*,bills.*,billtr.* from bills,billtr,patient")))
      << item(2, "mnuopdcardset", "OPD Cards", MenuCommand{})
      << item(2, "mnuprintadmission", "Admission Form",
              form("frmbillset", NewModeless, billset("ACF", "Admission/Consent Form")))
      << item(2, "mnurevisitdate", "UPdate Revisit Dates", procedure("mnurevisitdate_Click"))
      << item(2, "mnupageset", "Page Setup", form("frmpageset", NewModeless))
      << submenu(1, "mnuchnservcode", "Change service code")
      << item(2, "mnuchncode", "Change Service Code one at a time", form("frmchnscode", SharedModal))
      << item(2, "mnuchndptcode", "Change Department Code", form("frmchnscode", NewModeless, one("typform", "D")))
      << item(2, "mnuaddroomrtype", "Add Room type wise Rates", form("frmaddrtyperate", SharedModal))
      << item(1, "locsc", "&Lock Screen", form("logscreen", NewModal), "Shift+Ctrl+F2")
      << item(1, "mnuaddservice", "Add Service", form("frmaddservice", SharedModal), "Shift+F8")
      << submenu(1, "mnumessages", "Messages")
      << item(2, "mnuinbox", "Message Inbox", form("frminbox", NewModeless))
      << item(2, "mnusendmsg", "Send Message", form("frmzqmsg", NewModal))
      << item(2, "mnudelmsg", "Delete Messages", of("deleteMessages"))
      << item(1, "mnugetdata", "Get Data from OPD", guarded(Guard::G2, form("frmgetdata", NewModeless)));

    // These are steps of the window itself with no target and no needs, so isCommandBuilt accepts
    // them without any form being registered.
    t << menu("windlist", "&Windows List")
      << item(1, "mnucas", "Cascade", own(OwnCommand::Cascade))
      << item(1, "mnuth", "Tile Horizontal", own(OwnCommand::TileHorizontal))
      << item(1, "mnutv", "Tile Vertical", own(OwnCommand::TileVertical));

    // The last branch: an entry added after it at level 1 falls under mnuhlp, and a new menu for
    // the bar has to start with a level 0 entry of its own.
    t << menu("mnuhlp", "&Help")
      << item(1, "mnuhlpdyn", "Help on dynamic settings", form("frmhlpcommand", SharedModeless))
      << item(1, "mnuabout", "About", own(OwnCommand::About))
      << item(1, "mnudbinfo", "Connection Infomation", form("frmdatabaseinfo", SharedModal));
    return t;
}

// ---- the window's procedures ------------------------------------------------------------------

MenuCommand opdVisit(const char* type)
{
    // All five visit types open the same form, and the type goes along as text: opdVisit(\"3\")
    // sets OPDType to the string \"3\", not to the number.
    MenuCommand c = form("unanopd", FormMode::NewModeless, one("OPDType", type));
    // No helper sets closeWhen and no other command has it, so a new visit type should be made
    // through opdVisit and not by calling form directly.
    c.closeWhen = QStringLiteral("CANcme");
    return c;
}

// One form, frmmodify, serves OPD and IPD receipts; frmtype tells it which, and both captions have
// to be chosen to match. The result has no guard: the menu items mnumodopdrct and mnumodipdrct add
// G1 through of(), so anything else that runs these procedures does so without it.
MenuCommand modifyReceipts(const char* caption, const char* checkCaption, const char* type)
{
    return captioned(form("frmmodify", FormMode::NewModal, one("frmtype", type)),
                     {{QString(), QString::fromLatin1(caption)}, {QStringLiteral("Check1"), QString::fromLatin1(checkCaption)}});
}

// Nothing in here may call of(), findUnboundProcedure or menuTree. They would ask for the list
// that is still being built, and entering the initialisation of a local static again from within
// itself is undefined behaviour. A command needed under two names is therefore written out twice,
// as with departmentWiseBilling and dptwisebill.
QList<MainWindowProcedure> buildProcedures()
{
    using enum FormMode;
    // Gives each entry its type, so that the long list below can be a plain braced list of name
    // and command. The command is taken by value and moved on.
    auto p = [](const char* name, MenuCommand command) { return MainWindowProcedure{QString::fromLatin1(name), std::move(command)}; };

    // Made beforehand because thenProcedure has no helper, and this is the only command that uses
    // it. Both the form and launchServiceReport must be registered before isCommandBuilt accepts
    // it.
    MenuCommand serviceReport = form("Service", NewModeless);
    serviceReport.thenProcedure = QStringLiteral("launchServiceReport");

    // Entries are found by name, ignoring letter case, so their order has no effect as long as no
    // two names differ only in case. The menu takes many of them through of(); renaming one means
    // changing that call too. Others, such as creditNote and exportBills, are not on the menu.
    // consultantShareEntryP and consultantShareEntryC open the same form with status P or C, and
    // only the second has a menu item.
    return {
        p("opdVisitType1", opdVisit("1")),
        p("balanceReport", form("balreport", SharedModeless)),
        p("finaliseBills", form("FRMFINALIZE", SharedModeless)),
        p("departmentWiseBilling", own(OwnCommand::DepartmentWiseBilling, {QStringLiteral("dptbillform")})),
        p("cancelOpd", form("frmcancopd", SharedModeless)),
        p("consentForm", form("cform", SharedModeless)),
        p("consultantVisitReport", form("consultant", NewModeless)),
        p("dailySummary", form("dsummary", SharedModeless)),
        p("departmentReport", form("deptrep", NewModeless)),
        p("dischargeSlip", form("dslip", SharedModeless)),
        p("opdVisitType4", opdVisit("4")),
        p("exportBills", form("frmexport", NewModeless,
                              one("tabexp", QStringList{QStringLiteral("bills"), QStringLiteral("billtr")}))),
        p("missingBillNumbers", form("FRMMISSBILL", SharedModeless)),
        p("workUnderProgress", message("Work under Progress")),
        p("openByIndex", own(OwnCommand::IndexDispatch)),
        p("clinicRecordTypeMaster", procedure("openClinicRecordTypeMaster")),
        p("admnRegister", procedure("launchAdmnRegister")),
        p("admissionUnderDeptWiseRevenue", procedure("launchAdmissionUnderDeptWiseRevenue")),
        p("advanceBooking", form("frmadvancebook", SharedModeless)),
        p("advanceReceipt", captioned(form("Reciept", NewModeless, one("btype", "A")),
                                      {{QStringLiteral("Label1"), QStringLiteral("Advance Receipt No.")}})),
        p("billsPaymentRegister", procedure("launchBillsPaymentRegister")),
        p("consultantShareReport", procedure("launchConsultantShareReport")),
        p("opdVisitType5", opdVisit("5")),
        p("clinicalRecords", form("frmclinicalrecord", SharedModeless)),
        p("concessionReport", procedure("launchConcessionReport")),
        p("consolidatedBillReport", form("frmconsolbreport", SharedModeless)),
        p("consultantDirectory", form("FRMCONSDIR", SharedModeless)),
        p("consultantPerformanceBreakup", procedure("launchConsultantPerformanceBreakup")),
        p("consultantVisitSummary", procedure("launchConsultantVisitSummaryReport")),
        p("consultantShareEntryP", form("frmconsShare", NewModeless, one("status", "P"))),
        p("consultantShareEntryC", form("frmconsShare", NewModeless, one("status", "C"))),
        p("consultantWiseReport", procedure("launchConsultantWiseReport")),
        p("deleteMessages", guarded(Guard::G3, form("frmdelmsg", SharedModeless))),
        p("detailRevenueReport", procedure("launchDetailRevenueReport")),
        p("dischargePatientReport", procedure("launchDischargePatientReport")),
        p("dischargeSummary", form("frmDiscSummary", SharedModeless)),
        p("dischargePatientRevenueReport", procedure("launchDischargePatientRevenueReport")),
        p("doctorsAdvice", form("frmadvice", SharedModeless)),
        p("listOfDoctors", procedure("launchListOfDoctors")),
        p("deptWiseIndividualOpdCollection", procedure("launchDeptWiseIndividualOpdCollection")),
        p("departmentRoomTypeRates", form("frmdptrtyp", SharedModal)),
        p("editExistingEntries", form("frmeditexistingbill", SharedModeless)),
        p("editIpdRegistration", guarded(Guard::G1, form("frmnewipdreg", NewModal, one("newentry", false)))),
        p("opdRevisitByBill", own(OwnCommand::OpdRevisitByBill, {QStringLiteral("frmnewOPD")})),
        p("newPaymentFS", captioned(form("frmNewpay", NewModeless, one("typ", "FS")),
                                    {{QStringLiteral("Label1_3"), QStringLiteral("Bill No.")}})),
        p("icdRegister", procedure("launchIcdRegister")),
        p("modifyIpdReceipts", modifyReceipts("Modify IPD Receipts", "Modify IPD Recipt", "IPD")),
        p("ipdRevenueSummary", procedure("launchIpdRevenueSummary")),
        p("letterMaster", procedure("openLetterMaster", notNewNoReceiver())),
        p("medicineTypeMaster", procedure("openMedicineTypeMaster")),
        p("miscellaneousReport", form("frmmisc", SharedModeless)),
        p("modifyOpdReceipts", modifyReceipts("Modify OPD Receipts", "Modify OPD Recipt", "OPD")),
        p("newOpdRegistration", own(OwnCommand::OpdRegistration, {QStringLiteral("frmnewOPD")})),
        p("opdCardListReport", procedure("launchOpdCardListReport")),
        p("opdRegister", procedure("launchOpdRegister")),
        p("consultantOrderingWithOpd", form("frmopdipd", SharedModeless)),
        p("panelConcessionReport", procedure("launchPanelConcessionReport")),
        p("emptyProcedure", MenuCommand{}),
        p("panelWiseRevenue", form("frmPanelWiseRevenu", NewModeless)),
        p("patientSearch", form("frmpatsearch", SharedModeless)),
        p("preAdmissionReport", form("Report_preAdd", SharedModeless)),
        p("reprintAnyOpdCard", own(OwnCommand::ReprintAnyOpdCard, {QStringLiteral("frmOPDcardW")})),
        p("proMaster", procedure("openProMaster")),
        p("proReport", form("FrmproReport", SharedModeless)),
        p("panelWiseConsultantReport", procedure("launchPanelWiseConsultantReport")),
        p("panelWiseRoomOccupancy", procedure("launchPanelWiseRoomOccupancy")),
        p("reprintOpd", form("FRMRPOPD", NewModeless)),
        p("admissionsUnderDepartment", procedure("launchAdmissionsUnderDepartment")),
        p("roomCategoryPackageMaster", procedure("openRoomCategoryPackageMaster", notNewNoReceiver())),
        p("roomPackageMaster", procedure("openRoomPackageMaster", notNewNoReceiver())),
        p("specialityMaster", procedure("openSpecialityMaster")),
        p("patientStaySummary", form("frmdietreport", SharedModeless)),
        p("dropTempTables", procedure("dropTempTables")),
        p("tpaEntries", form("frmTPA", SharedModeless)),
        p("tpaMasters", form("FRMTPAMASTERS", SharedModeless)),
        p("collectionSummaryReport", procedure("launchCollectionSummaryReport")),
        p("unitMaster", procedure("openUnitMaster", notNewNoReceiver())),
        p("opdSlip", form("oslip", SharedModeless)),
        p("paymentCollection", form("pcollection", SharedModeless)),
        p("paymentMaster", procedure("openPaymentMaster")),
        p("preAdmission", form("PreAdmission", SharedModeless)),
        p("patientSearchIpd", form("psearch", SharedModeless)),
        p("receptionMaster", procedure("openReceptionMaster")),
        p("creditNote", captioned(form("frmcrnote", NewModal, one("PTYPE", "CR")), {{QString(), QStringLiteral("Credit Note")}})),
        p("roomStatus", form("rstatus", SharedModeless)),
        p("serviceReport", serviceReport),
        // refundTitle: the receipt printer's refund title flag, raised before the form is shown.
        p("refundVoucherReceipt", form("Reciept", NewModeless,
                                       {{QStringLiteral("refundTitle"), true}, {QStringLiteral("btype"), QStringLiteral("V")}})),
        p("opdVisitType3", opdVisit("3")),
        p("roomTypeOccupancy", form("frmroomtypoccu", SharedModeless)),
        p("opdVisitType2", opdVisit("2")),
        p("userWiseCollectionReport", procedure("launchUserWiseCollectionReport")),
        // A new vacant-rooms window fills itself without being shown.
        p("vacantRooms", procedure("vacant.loaddata")),
        p("dptwisebill", own(OwnCommand::DepartmentWiseBilling, {QStringLiteral("dptbillform")})),
    };
}

}  // namespace

// Callers get a reference to the one list, not a copy, and may keep it or pointers into it for as
// long as the program runs.
const QList<MenuEntry>& menuTree()
{
    // A static inside the function is set up on the first call, and C++ lets only one thread do it
    // while others wait. It also means the tree does not depend on the order in which the
    // program's global objects are created.
    static const QList<MenuEntry> tree = buildTree();
    return tree;
}

// Letter case is ignored, so \"MNUEXIT\" finds mnuexit, but blanks are not trimmed. The search
// goes from the top and stops at the first match; of two controls whose names differ only in case,
// the later one could not be found.
const MenuEntry* findMenuEntry(const QString& control)
{
    // The loop variable has to be a reference. With a copy, &e would point to a local value that
    // is gone when the function returns.
    for (const MenuEntry& e : menuTree())
        if (e.control.compare(control, Qt::CaseInsensitive) == 0)
            return &e;
    // Null is the answer for an unknown name, and callers must test for it before using the entry.
    return nullptr;
}

// The first call may come from inside buildTree, through of(). That works because the two lists
// are separate statics and this one never asks for the tree.
const QList<MainWindowProcedure>& unboundProcedures()
{
    static const QList<MainWindowProcedure> procedures = buildProcedures();
    return procedures;
}

// Follows the same rules as findMenuEntry: letter case ignored, first match wins, null when there
// is none. The pointer stays valid because the list is neither changed nor destroyed while the
// program runs.
const MainWindowProcedure* findUnboundProcedure(const QString& name)
{
    for (const MainWindowProcedure& p : unboundProcedures())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Makes a new command on each call, so the caller may change the result freely. The numbers are
// fixed here and have no link to an entry's position in the tree, so adding or moving menu items
// does not disturb them.
MenuCommand commandForIndex(int index)
{
    switch (index) {
    case 2: return procedure("openDepartmentMaster");
    case 3: return procedure("openGeneralServiceMaster");
    case 4: return procedure("openConsultantMaster");
    case 5: return procedure("openMedicineMaster");
    case 6: return procedure("openRoomMaster");
    // Takes the same two arguments as the Patients menu item; if the opener's parameters change,
    // both places follow as long as they go on using notNewNoReceiver.
    case 7: return procedure("openPatientMaster", notNewNoReceiver());
    // This goes through a registered procedure, whereas the menu's Panel item opens Frmpanelmast
    // directly, so the two are changed separately.
    case 8: return procedure("openPanelMaster");
    case 10: return own(OwnCommand::Exit);
    // The numbers without a case, such as 1 and 9, and anything outside 2 to 10 give an empty
    // command, not an error.
    default: return {};
    }
}

}  // namespace vitalora
