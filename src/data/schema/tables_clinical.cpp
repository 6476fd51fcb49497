// Clinical and medical records: clinical entries and their heads, prescriptions, the ICD register.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerClinicalTables(SchemaRegistry& registry)
{
    // Heads of clinical entries, by type: C clinical data, I intake, O outtake, M medicines,
    // N notes.
    registry.add(TableDef::make(QStringLiteral("CLINICM"),
                                columnList({"code varchar(10) not null", "Name varchar(100) null", "typ char(1) null"}),
                                {QStringLiteral("code")}));

    // One row per stored clinical value.
    registry.add(TableDef::make(
        QStringLiteral("CLINICTR"),
        columnList({"Patno $patno null", "cdate datetime null", "ctime varchar(20) null", "tcode varchar(10) null",
                    "tval varchar(4000) null", "typ char(1) null"})));

    registry.add(TableDef::make(
        QStringLiteral("PRESCRIPTION"),
        columnList({"patno $patno null", "cdate datetime null", "ctime varchar(30) null", "ccode char(10) null",
                    "mcode char(10) null", "dose varchar(30) null", "route varchar(30) null",
                    "frequency varchar(30) null", "staff varchar(100) null", "remarks memo null"})));

    // The medical record of a stay, its consultant lines, and the ICD codes.
    registry.add(TableDef::make(
        QStringLiteral("mrdm"),
        columnList({"patno $patno not null", "doa datetime null", "dod datetime null", "dor datetime null",
                    "nod float null", "icd1 char(10) null", "icd2 char(10) null", "icd3 char(10) null",
                    "result varchar(50) null"}),
        {QStringLiteral("patno")}));
    registry.add(TableDef::make(QStringLiteral("MRDTR"),
                                columnList({"PATNO $patno null", "CCODE char(8) null", "RTYPE char(8) null",
                                            "days float null", "nop float null"})));
    registry.add(TableDef::make(QStringLiteral("icdmast"),
                                columnList({"code char(10) not null", "Name varchar(100) null"}),
                                {QStringLiteral("code")}));
}

void registerLabLinkTables(SchemaRegistry& registry)
{
    // A service's test code in the laboratory system.
    registry.add(TableDef::make(QStringLiteral("MAPLAB"), columnList({"ACODE char(8) null", "LCODE char(8) null"})));

    // The laboratory database that serves a department, and the department's code there.
    registry.add(TableDef::make(QStringLiteral("LabDept"),
                                columnList({"code char(8) not null", "DSNNAME char(15) null", "LABDCODE char(10) null"}),
                                {QStringLiteral("code")}));

    // Services of a lab department met without a lab test code, one row per code.
    registry.add(TableDef::make(QStringLiteral("unmappedcodes"), columnList({"code char(8) not null"}),
                                {QStringLiteral("code")}));
}

}  // namespace vitalora
