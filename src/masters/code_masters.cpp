/*
 * Describes reference masters as lists of field definitions and opens each one in a form. Masters
 * made of a code and a name go through openCodeMaster, the others build their own list, and both
 * kinds end in buildMaster and showMaster. The panel chooser differs: it fills a multi-update form
 * directly and runs it. registerCodeMasters makes every opener callable by name, so an opener
 * added here also needs a line there.
 */
#include "masters/code_masters.h"

#include "data/main_procedures.h"
#include "masters/entry_form.h"
#include "masters/master_builders.h"
#include "masters/multi_update_form.h"
#include "ui/form_runner.h"

namespace vitalora {

namespace {

// A master of a code and a name: the code a key checked by chkunique, then the name, then any
// further fields.
struct CodeMaster {
    // The members are filled by position in the openers below, so their order must not change
    // without changing each of those calls.
    const char* caption;
    const char* table;
    const char* tag;
    const char* codeColumn;
    // May be an empty string, as for surgery, anesthesia and medicine types.
    const char* codeTip;
};

// Fields are added in the order code, name, further. The list then goes to buildMaster with "Name"
// as the order and CODE and NAME as the choices, separated by a back-quote.
void openCodeMaster(const CodeMaster& m, const QList<FldProps>& further = {})
{
    FieldList f;
    FldProps code = codeField("Code", "chkunique", m.codeTip);
    // The definition supplies the column name, so a master can use its own spelling: medicine
    // types give "code", the other callers "CODE".
    code.fldname = QString::fromLatin1(m.codeColumn);
    addFieldDef(f, code);
    addFieldDef(f, field("Name", "NAME"));
    for (const FldProps& extra : further)
        addFieldDef(f, extra);
    showMaster(buildMaster({m.caption, m.table, m.tag, "Name", "CODE`NAME", true}, f));
}

}  // namespace

void openDoctorTypeMaster()
{
    openCodeMaster({"Doctor Type  Master", "doctyp", "doctyp", "CODE", "ENTER Doctor Type CODE"});
}

void openSpecialityMaster()
{
    // Table and tag are separate values: here the rows live in SPLMAST while the tag is
    // "Speciality".
    openCodeMaster({"Speciality  Master", "SPLMAST", "Speciality", "CODE", "ENTER SPECIALITY CODE"});
}

void openSourceTypeMaster()
{
    openCodeMaster({"Source Type  Master", "sourcemast", "source", "CODE", "ENTER source CODE"});
}

void openNationalityMaster()
{
    openCodeMaster({"Nationality  Master", "nationalitymast", "nationalitymast", "CODE", "ENTER NATIONALITY"});
}

void openReligionMaster()
{
    openCodeMaster({"Religion  Master", "religionmast", "religionmast", "CODE", "ENTER RELIGION CODE"});
}

void openSurgeryTypeMaster()
{
    openCodeMaster({"Surgery Type  Master", "surgerytyp", "surgerytyp", "CODE", ""});
}

void openAnesthesiaTypeMaster()
{
    openCodeMaster({"Anesthesia Type  Master", "anesthesiatyp", "anesthesia", "CODE", ""});
}

void openClinicRecordTypeMaster()
{
    // The only caller with a further field: "type", stored in column typ, follows the name.
    openCodeMaster({"Clinic Record Type  Master", "clinicm", "Clinic", "CODE", "ENTER Clinic record Type CODE"},
                   {field("type", "typ")});
}

void openPatientStatusMaster()
{
    openCodeMaster({"Patient Status Master", "patstatus", "patstatus", "CODE", "ENTER Patient"});
}

void openMedicineTypeMaster()
{
    openCodeMaster({"Medicine Type  Master", "meditype", "Medicine", "code", ""});
}

// The password is typed into a masked box and stored as its hash; the record list, the grid view
// and the master list print leave the column out.
void openConcessionAuthorityMaster()
{
    // Built by hand because openCodeMaster takes its further fields as plain definitions, and the
    // password needs its own flag.
    FieldList f;
    addFieldDef(f, codeField("Code", "chkunique", "ENTER Concession Authority Type CODE"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(f, field("Designation", "Desig"));
    FldProps password = field("Password", "Passw");
    // Without this flag the column would be treated like the ordinary text fields around it.
    password.isPassword = true;
    addFieldDef(f, password);
    addFieldDef(f, field("Description", "DESCR"));
    showMaster(buildMaster({"Concession Authority", "Concauth", "Concession", "Name", "CODE`NAME", true}, f));
}

void openLabDepartmentMaster()
{
    FieldList f;
    // Uses its own check in place of chkunique, and names dmast as the field's mtable.
    FldProps code = codeField("Code", "chklabdepartment", "ENTER codes Which are Under LAB");
    code.mtable = QStringLiteral("dmast");
    addFieldDef(f, code);
    addFieldDef(f, field("DSN Name", "DSNNAME"));
    FldProps labCode = field("Lab. Dept. Code", "LabDcode");
    labCode.tip = QStringLiteral("ENTER codes of dept in LAB");
    addFieldDef(f, labCode);
    // This master defines no Name field, so CODE is both the order and the single choice offered.
    showMaster(buildMaster({"Lab Departments Master", "Labdept", "LABDEPT", "CODE", "CODE", true}, f));
}

void openTaxCategoryMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Code", "chkunique", "ENTER Tax Category CODE"));
    addFieldDef(f, field("Name", "NAME"));
    // The caption shown and the column stored are independent: "Tax %" is only a heading, and the
    // value belongs to taxp.
    addFieldDef(f, field("Tax %", "taxp"));
    showMaster(buildMaster({"Tax Category  Master", "Vela_taxcategory", "Taxcategory", "Name", "CODE`NAME", true}, f));
}

void openInsuranceCompanyMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Code", "CHKUNIQUE"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(f, field("Contact Person", "conPer"));
    addFieldDef(f, field("Address", "addr1"));
    // One address runs over three columns; the empty captions make addr2 and addr3 read as
    // continuations of the first line.
    addFieldDef(f, field("", "addr2"));
    addFieldDef(f, field("", "addr3"));
    addFieldDef(f, field("Telephone", "phone"));
    addFieldDef(f, field("Fax", "fax"));
    addFieldDef(f, field("Email", "email"));
    // The callback receives the form and sets a help topic that differs from the caption; the
    // empty braces before it only hold the place of an argument not used here.
    showMaster(buildMaster({"Insurance Company Master", "InsuranceMast", "InsuranceMast", "Name", "CODE`NAME", true}, f,
                           {}, [](dbformgrid& form) { form.helptopic = QStringLiteral("Insurance Master"); }));
}

void openReceptionMaster()
{
    FieldList f;
    addFieldDef(f, codeField("Recption Code", "chkunique"));
    addFieldDef(f, field("Name", "NAME"));
    addFieldDef(f, field("Type", "TYPE"));
    // placed() supplies the position values and withCheck() then attaches the check. The check's
    // name is a key, so its spelling must agree with the name it is registered under.
    addFieldDef(f, withCheck(placed(field("SubType", "SubTYPE"), 3, 4500), "chksubtyeOPDtype"));
    addFieldDef(f, field("Show Others", "SHOWOTHS"));
    addFieldDef(f, field("Starting series", "STSERIES"));
    // The order is left empty here, unlike the masters that start with "Name", but CODE and NAME
    // are still offered as choices.
    showMaster(buildMaster({"Reception MAster", "RECPMAS", "RECPMAS", "", "CODE`NAME", true}, f));
}

void openPanelServiceRateChooser()
{
    FieldList f;
    FldProps code = field("Code", "CODE");
    // Both columns are locked, since this grid serves to pick a panel and not to change one.
    code.iseditable = false;
    addFieldDef(f, code);
    FldProps name = field("Name", "NAME");
    name.iseditable = false;
    // The follow-up action is given by name and sits on the Name column only; the Code column has
    // none.
    name.dblclickfunction = QStringLiteral("PanelServRate");
    addFieldDef(f, name);
    // The form lives on the stack and the load callback refers to it, so runMadeForm must have
    // finished with both before this function returns.
    frmMultiupdate chooser;
    chooser.RSETTYPE = QStringLiteral("S");
    chooser.tabname = QStringLiteral("Panel");
    chooser.fldcoll = f;
    chooser.formCAPTION = QStringLiteral("Choose PAnel");
    chooser.currorder = QStringLiteral("Name");
    chooser.Orders = QStringLiteral("Code`Name");
    chooser.hideok = true;
    chooser.metag = QStringLiteral("PanelChangeRate");
    // load() is passed as a callback after all the properties are set, because it has to find the
    // table, fields and order in place.
    runMadeForm(&chooser, QStringLiteral("frmMultiupdate load"), [&chooser] { chooser.load(); });
}

void registerCodeMasters()
{
    auto& p = mainProcedures();
    // Wraps a plain function as a procedure. Arguments passed by the caller are ignored, and the
    // pointer is captured by value because the procedure outlives this function.
    const auto add = [&p](const char* name, void (*opener)()) {
        p.add(QString::fromLatin1(name), [opener](const QVariantList&) { opener(); });
    };
    // The text is the key under which the procedure is found; renaming the function alone leaves
    // callers working, changing the text does not.
    add("openDoctorTypeMaster", openDoctorTypeMaster);
    add("openSpecialityMaster", openSpecialityMaster);
    add("openSourceTypeMaster", openSourceTypeMaster);
    add("openNationalityMaster", openNationalityMaster);
    add("openReligionMaster", openReligionMaster);
    add("openSurgeryTypeMaster", openSurgeryTypeMaster);
    add("openAnesthesiaTypeMaster", openAnesthesiaTypeMaster);
    add("openClinicRecordTypeMaster", openClinicRecordTypeMaster);
    add("openPatientStatusMaster", openPatientStatusMaster);
    add("openMedicineTypeMaster", openMedicineTypeMaster);
    add("openConcessionAuthorityMaster", openConcessionAuthorityMaster);
    add("openLabDepartmentMaster", openLabDepartmentMaster);
    add("openTaxCategoryMaster", openTaxCategoryMaster);
    add("openInsuranceCompanyMaster", openInsuranceCompanyMaster);
    add("openReceptionMaster", openReceptionMaster);
    add("openPanelServiceRateChooser", openPanelServiceRateChooser);
}

}  // namespace vitalora
