// Consultants' cuts (their own shares and the cuts of referring consultants) and the shares
// entered per registration.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

namespace {

void addServiceCutTable(SchemaRegistry& registry, const char* name)
{
    registry.add(TableDef::make(
        QString::fromLatin1(name),
        columnList({"ccode char(8) null", "scode char(8) null", "perc float null", "CashOPDPerc float null",
                    "CreditOPDPerc float null", "PackagePerc float null", "IPDPerc float null",
                    "hosprefPerc float null", "selfrefPerc float null", "docrefPerc float null",
                    "OthSelfrefPerc float null", "additionalConsPerc float null", "opdconsfix float null",
                    "ipdconsfix float null", "opdhosfix float null", "ipdhosfix float null"})));
}

void addDepartmentCutTable(SchemaRegistry& registry, const char* name)
{
    registry.add(TableDef::make(
        QString::fromLatin1(name),
        columnList({"Ccode char(8) null", "dcode char(8) null", "perc float null", "CashOPDPerc float null",
                    "CreditOPDPerc float null", "PackagePerc float null", "IPDPerc float null",
                    "hosprefPerc float null", "selfrefPerc float null", "docrefPerc float null",
                    "OthSelfrefPerc float null", "additionalConsPerc float null"})));
}

void addRoomTypeCutTable(SchemaRegistry& registry, const char* name)
{
    registry.add(TableDef::make(QString::fromLatin1(name),
                                columnList({"dcode char(8) null", "ccode char(8) null", "rtype char(8) null",
                                            "perc float null"})));
}

}  // namespace

void registerConsultantTables(SchemaRegistry& registry)
{
    // A consultant's own cuts, and the twin tables of the cuts of a referring consultant.
    addServiceCutTable(registry, "CONSSERV");
    addServiceCutTable(registry, "refbyCONSSERV");
    addDepartmentCutTable(registry, "DPTCONSCUT");
    addDepartmentCutTable(registry, "refbyDPTCONSCUT");
    addRoomTypeCutTable(registry, "dptcutroomwise");
    addRoomTypeCutTable(registry, "refBycutroomwise");

    registry.add(TableDef::make(QStringLiteral("REFBYCUT"),
                                columnList({"ccode char(8) null", "icode char(8) null", "perc float null",
                                            "amount float null"})));
    registry.add(TableDef::make(QStringLiteral("REFBYCUTGROUP"),
                                columnList({"ccode char(8) null", "grp char(8) null", "perc float null"})));

    // Shares entered per registration and consultant.
    registry.add(TableDef::make(
        QStringLiteral("consshare"),
        columnList({"patno $patno null", "billno char(10) null", "cons char(10) null", "Cshare float null",
                    "Camt float null", "hshare float null", "hamt float null", "descr varchar(255) null",
                    "amt float null", "unit char(1) null", "tdate datetime null"})));

    // The performance break-up of a run: one row per consultant, its OPD and IPD cases and amounts.
    registry.add(TableDef::make(
        QStringLiteral("CONSPERBRK"),
        columnList({"ccode char(8) null", "cname varchar(50) null", "opdtotcase float null", "opdtotamt float null",
                    "IPNORFCASE int null", "IPRFCASEBAMT float null", "IPRFCASEWAMT float null",
                    "IPRFCASEUAMT float null", "IPOTHCASE int null", "IPOTHCASEAMT float null"}),
        {}, true));

    // The cuts of a speciality (CONSMAST.spl), which count for a consultant who has no cut of his
    // own for a line: per service, with the fixed amounts, and per department.
    registry.add(TableDef::make(
        QStringLiteral("splwiseserv"),
        columnList({"splcode char(8) null", "scode char(8) null", "perc float null", "CashOPDPerc float null",
                    "CreditOPDPerc float null", "PackagePerc float null", "IPDPerc float null",
                    "hosprefPerc float null", "selfrefPerc float null", "docrefPerc float null",
                    "OthSelfrefPerc float null", "additionalConsPerc float null", "opdconsfix float null",
                    "ipdconsfix float null", "opdhosfix float null", "ipdhosfix float null"})));
    registry.add(TableDef::make(
        QStringLiteral("splwisedptconscut"),
        columnList({"splcode char(8) null", "dcode char(8) null", "perc float null", "CashOPDPerc float null",
                    "CreditOPDPerc float null", "PackagePerc float null", "IPDPerc float null",
                    "hosprefPerc float null", "selfrefPerc float null", "docrefPerc float null",
                    "OthSelfrefPerc float null", "additionalConsPerc float null"})));

    // The consultants' ids in the separate OPD system, saved whole, one row per consultant.
    registry.add(TableDef::make(QStringLiteral("OPDCONSMAP"), columnList({"opdcode int null", "ipdcode char(8) null"}))
                     .replacedAs({.oneRowPer = {QStringLiteral("ipdcode")}}));
}

}  // namespace vitalora
