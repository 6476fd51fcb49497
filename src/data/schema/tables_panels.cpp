// Panels (insurers and TPAs), their rates, tax categories, and the TPA pre-authorisation records.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

namespace {

// Describes to the schema registry the panels with their rates and tax categories, and the
// pre-authorisation records with the masters they draw on. registerPanelTables is the way in and
// runs the two helpers on the same registry, rates first. Masters are keyed by code and TPAMAST by
// Admno, while rate, link and line tables have no key and may hold several rows for one code.
// Column names do not carry one meaning throughout: pcode is the panel in PANELTR, but
// PANELSERVRATE has a separate panel column beside its pcode, and in PropTreatTr Pcode is the
// treatment.
void registerPanelMasters(SchemaRegistry& registry)
{
    // Only the code is mandatory, so the integer switches have three states: null, zero and
    // non-zero. A test such as NotInUse = 0 leaves out the rows where it was never set.
    registry.add(TableDef::make(
        QStringLiteral("PANEL"),
        columnList({"code char(8) not null", "Name varchar(50) null", "formfile varchar(255) null",
                    "NotInUse int null", "Reqservicetax int null", "Taxcategory varchar(8) null",
                    "Applicable int null"}),
        {QStringLiteral("code")}));

    // A panel's rate for a service, general (blank room type) or for one room type.
    registry.add(TableDef::make(QStringLiteral("PANELSERVRATE"),
                                columnList({"panel char(8) null", "icode char(8) null", "pcode char(8) null",
                                            "Rate float null", "IPDRATE float null", "RTYPE char(8) null"})));

    // A panel's own rate or percentage for a service.
    registry.add(TableDef::make(QStringLiteral("PANELTR"),
                                columnList({"pcode char(8) not null", "icode char(8) not null", "Rate float null",
                                            "perc float null"})));

    // PANEL.Taxcategory has room for this eight-character code but may be null, so a join from
    // PANEL has to be an outer one to keep panels without a category.
    registry.add(TableDef::make(QStringLiteral("Vela_taxcategory"),
                                columnList({"code char(8) not null", "name varchar(255) null", "taxp float null"}),
                                {QStringLiteral("code")}));

    // The code is char(10) against the char(8) of PANEL.code, so the two are not interchangeable.
    // TPAMAST.Insco takes 50 characters: enough for this code, but not for a name that uses its
    // full 100.
    registry.add(TableDef::make(
        QStringLiteral("InsuranceMast"),
        columnList({"code char(10) not null", "name varchar(100) null", "conPer varchar(100) null",
                    "addr1 varchar(200) null", "addr2 varchar(200) null", "addr3 varchar(200) null",
                    "phone varchar(20) null", "fax varchar(20) null", "email varchar(50) null"}),
        {QStringLiteral("code")}));
}

// Sets up the disease, treatment and expense masters, then the record and its lines. TPATR belongs
// to TPAMAST through Admno, and its Icode is char(10), wide enough for the codes of all three
// masters (8, 10 and 10). The same code may exist in more than one master, so read Typ together
// with Icode.
void registerTpaTables(SchemaRegistry& registry)
{
    // This code is two characters shorter than TPATR.Icode, so an eight-character code stored
    // there ends in two spaces.
    registry.add(TableDef::make(QStringLiteral("DISEASE"),
                                columnList({"code char(8) not null", "name varchar(50) null",
                                            "details varchar(255) null"}),
                                {QStringLiteral("code")}));

    registry.add(TableDef::make(QStringLiteral("PropTreatM"),
                                columnList({"code char(10) not null", "name varchar(50) null"}),
                                {QStringLiteral("code")}));
    // Pcode has the width of PropTreatM.code and Dcode that of DISEASE.code. With no key, a
    // treatment linked to three diseases simply takes three rows, and a repeated pair is not
    // refused.
    registry.add(TableDef::make(QStringLiteral("PropTreatTr"),
                                columnList({"Pcode char(10) null", "Dcode char(8) null"})));

    // Same shape as PropTreatM but a separate table, so one code can stand for a treatment there
    // and an expense here.
    registry.add(TableDef::make(QStringLiteral("PropExpM"),
                                columnList({"code char(10) not null", "name varchar(50) null"}),
                                {QStringLiteral("code")}));
    // Works like PropTreatTr, but the link to the head is called Ecode instead of Pcode.
    registry.add(TableDef::make(QStringLiteral("PropexpTr"),
                                columnList({"Ecode char(10) null", "Dcode char(8) null"})));

    // The pre-authorisation record prepared for a panel before an insured patient's admission.
    registry.add(TableDef::make(
        QStringLiteral("TPAMAST"),
        columnList({"Admno char(10) not null", "Bdate datetime null", "Pre varchar(20) null", "Name varchar(50) null",
                    "Panel char(8) null", "Panelid varchar(20) null", "Pcode char(8) null", "sex char(1) null",
                    "Age float null", "Relation varchar(50) null", "expadm datetime null",
                    "expStay varchar(50) null", "Rtype char(8) null", "Cons char(8) null", "Insco varchar(50) null",
                    "Authno varchar(20) null", "Claimno varchar(20) null", "Fileno varchar(20) null",
                    "Policyno varchar(20) null", "Policyamt float null", "Pvaliddate datetime null",
                    "oInsco varchar(50) null", "oAuthno varchar(20) null", "oClaimno varchar(20) null",
                    "oFileno varchar(20) null", "oPolicyno varchar(20) null", "oPolicyamt float null",
                    "opvaliddate datetime null", "ClaimType char(1) null", "MLCNo varchar(20) null",
                    "LMP varchar(20) null", "EDD varchar(20) null", "NOC int null", "Gravia varchar(20) null",
                    "Para varchar(20) null", "L varchar(20) null", "Prcomp memo null", "InvRep memo null",
                    "Clfind memo null", "Medi memo null", "Prodiag memo null", "procEDURES memo null",
                    "surgTreat memo null", "Anesthesia memo null", "Symdate datetime null",
                    "diagdate datetime null"}),
        {QStringLiteral("Admno")}));

    // Its lines: disease history (H), proposed treatments (T), expected expenses (E).
    registry.add(TableDef::make(QStringLiteral("TPATR"),
                                columnList({"Admno char(10) null", "Typ char(1) null", "Icode char(10) null",
                                            "Val char(1) null", "Descr varchar(255) null"})));
}

}  // namespace

// The only function here visible to other files; the two helpers are reached through it alone.
void registerPanelTables(SchemaRegistry& registry)
{
    registerPanelMasters(registry);
    registerTpaTables(registry);
}

}  // namespace vitalora
