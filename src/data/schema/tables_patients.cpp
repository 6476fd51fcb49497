// The patient master and what hangs on a patient: photo, attachments, pre-admission records and
// the mandatory-field rules of the registration forms.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

// Describes to the schema registry the patient master, the photos and attachments of
// registrations, the mandatory-field rules and the pre-admission records. Definitions are added
// one after another to the registry passed in. PATIENT is keyed by the patient's code, but photos
// and attachments hang on the registration number, so a patient with two registrations can have
// two photos; patphoto is keyed by that number, while IPDAttachment has no key and takes many
// files for one registration. Two of the rule tables are replaced as a whole on saving, and the
// third is keyed by ptype.
void registerPatientTables(SchemaRegistry& registry)
{
    // Only code is mandatory in the table itself; which other fields must be filled in is a matter
    // for the rule tables below, so code that reads a patient has to expect null in all the rest.
    // Name takes 25 characters, whereas TPAMAST.Name takes 50, so a longer name from a
    // pre-authorisation does not fit here. age, mons and days are stored numbers that do not
    // advance with time, unlike an age worked out from dob. Panel has the char(8) width of
    // PANEL.code.
    registry.add(TableDef::make(
        QStringLiteral("PATIENT"),
        columnList({"code char(8) not null", "Name varchar(25) null", "pre char(10) null", "age int null",
                    "mons int null", "days int null", "Sex char(1) null", "Addr1 varchar(35) null",
                    "addr2 varchar(35) null", "City varchar(35) null", "State varchar(20) null", "pin varchar(20) null",
                    "dob datetime null", "Panel char(8) null", "hsno varchar(20) null", "hstype char(1) null",
                    "phone1 varchar(20) null", "phone2 varchar(20) null", "mobile varchar(20) null",
                    "mail varchar(50) null", "Religion varchar(20) null", "nation varchar(20) null",
                    "occ varchar(20) null", "gname varchar(50) null", "fpre varchar(10) null",
                    "mstatus varchar(25) null", "husband varchar(80) null"}),
        {QStringLiteral("code")}));

    // One photo per registration.
    registry.add(TableDef::make(QStringLiteral("patphoto"),
                                columnList({"Patno $patno not null", "photo image null"}),
                                {QStringLiteral("Patno")}));

    // Files attached to an IPD registration.
    registry.add(TableDef::make(QStringLiteral("IPDAttachment"),
                                columnList({"patno $patno not null", "filepath memo null", "descr memo null"})));

    // Mandatory-field rules of the IPD and OPD registration forms, one row each saved whole; 1
    // makes the field required.
    registry.add(TableDef::make(
        QStringLiteral("mandatoryIPDflds"),
        columnList({"pname float null", "age float null", "phone1 float null", "phone2 float null", "panel float null",
                    "panelid float null", "address float null", "guardian float null", "relegion float null",
                    "natlity float null", "deptund float null"}))
                     .replacedAs({}));
    // Has seven of the eleven columns of mandatoryIPDflds: pname, phone2, relegion and natlity are
    // absent, so code shared by both forms must not ask for them here. The row has no key or other
    // column to identify it, and replacedAs gets no oneRowPer column, unlike OPDCONSMAP, which
    // names ipdcode. The table is therefore treated as one unit.
    registry.add(TableDef::make(
        QStringLiteral("MANDATORYOPDFLDS"),
        columnList({"age float null", "phone1 float null", "panel float null", "panelid float null",
                    "address float null", "guardian float null", "deptund float null"}))
                     .replacedAs({}));
    // The OPD billing counter's mandatory fields, one row per bill mode (ptype "CASH" or "CREDIT").
    registry.add(TableDef::make(QStringLiteral("mandatoryflds"),
                                columnList({"ptype varchar(10) not null", "pname float null", "age float null",
                                            "phone1 float null", "phone2 float null", "panel float null",
                                            "panelid float null", "service float null", "address float null"}),
                                {QStringLiteral("ptype")}));

    // Pre-admission records and their estimate lines.
    registry.add(TableDef::make(
        QStringLiteral("prebills"),
        columnList({"code char(10) not null", "pcode char(8) null", "ccode char(8) null", "bdate datetime null",
                    "Authno varchar(20) null", "claimno varchar(20) null", "fileno varchar(20) null",
                    "policyno varchar(20) null", "amt float null", "PAuthno varchar(20) null",
                    "Pclaimno varchar(20) null", "Pfileno varchar(20) null", "Ppolicyno varchar(20) null",
                    "Pamt float null", "claimtype char(1) null", "MLCno varchar(20) null", "LMP varchar(20) null",
                    "EDD varchar(20) null", "childno int null", "doend datetime null", "dopend datetime null",
                    "dopadd datetime null", "company varchar(50) null", "Pcompany varchar(50) null",
                    "Rcategory char(8) null", "duration varchar(50) null", "taxapp char(1) null",
                    "symptom1 varchar(100) null", "symptom2 varchar(100) null", "symptom3 varchar(100) null",
                    "symptom4 varchar(100) null", "symptom5 varchar(100) null", "symptom6 varchar(100) null",
                    "symdurat1 varchar(50) null", "symdurat2 varchar(50) null", "symdurat3 varchar(50) null",
                    "symdurat4 varchar(50) null", "symdurat5 varchar(50) null", "symdurat6 varchar(50) null",
                    "pcompl memo null", "cdetails memo null", "signs memo null", "cfinds memo null", "diag memo null",
                    "occdet memo null", "proptreat memo null", "treatdet memo null", "pinvest memo null",
                    "medhist memo null", "predis memo null", "investrep memo null", "pdisdur varchar(100) null",
                    "prevocc char(1) null", "fstcon char(1) null", "lastdoc varchar(100) null",
                    "hypert varchar(50) null", "diabet varchar(50) null", "cardiac varchar(50) null",
                    "chronic varchar(50) null", "asthma varchar(50) null"}),
        {QStringLiteral("code")}));
    // precode holds the code of the prebills record, and both are char(10). There is no key, so a
    // record can have many lines, even two for the same dcode; an estimate split over three
    // departments takes three rows. No foreign key is declared, so removing a record does not by
    // itself remove its lines. amt may be null: SQL's SUM skips such lines, but adding the values
    // one by one in SQL gives null.
    registry.add(TableDef::make(QStringLiteral("prebilltr"),
                                columnList({"precode char(10) null", "bdate datetime null", "dcode char(8) null",
                                            "amt float null"})));
}

}  // namespace vitalora
