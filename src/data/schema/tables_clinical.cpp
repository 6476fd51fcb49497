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

void registerDischargeSummaryTables(SchemaRegistry& registry)
{
    // The discharge summary of a registration: the headings of its ten sections, their documents
    // (RTF; a blank section holds a single space; rep5 stays unused, the lab results take its
    // place), the signatory rep12 and three short texts.
    QStringList summary{QStringLiteral("patno $patno not null")};
    for (int n = 1; n <= 10; ++n)
        summary << QStringLiteral("hd%1 varchar(100) null").arg(n);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
        summary << QStringLiteral("rep%1 memo null").arg(n);
    summary << QStringLiteral("dig varchar(255) null") << QStringLiteral("cond varchar(255) null")
            << QStringLiteral("nextapp varchar(100) null");
    registry.add(TableDef::make(QStringLiteral("DischargeSummary"), columnList(summary), {QStringLiteral("patno")}));

    // Page set-up of the drawn clinical documents, by code ("DS": the discharge summary): header
    // and footer as RTF, heights and left margin in twips, the switches as Y or N.
    registry.add(TableDef::make(
        QStringLiteral("dpageset"),
        columnList({"code varchar(10) not null", "head memo null", "Foot memo null", "HeaderHt float null",
                    "FooterHt float null", "lmargin float null", "reqward varchar(5) null", "requnit varchar(5) null",
                    "reqgeninfo varchar(5) null", "reqrange varchar(5) null", "reqcomnt varchar(5) null"}),
        {QStringLiteral("code")}));

    // Reusable passages of the summary's sections, by kind (D, M, C, T, A) and code.
    registry.add(TableDef::make(
        QStringLiteral("FORMATS"),
        columnList({"typ varchar(1) not null", "code varchar(20) not null", "name varchar(100) null", "val memo null"}),
        {QStringLiteral("typ"), QStringLiteral("code")}));

    // The summary's one settings row, saved whole: default headings and which sections are used,
    // how lab results are named, the six fonts (bold and underline as Y or N) and the gap between
    // headings in inches.
    QStringList headings;
    for (int n = 1; n <= 12; ++n)
        headings << QStringLiteral("hd%1 varchar(100) null").arg(n) << QStringLiteral("ishd%1 integer null").arg(n);
    headings << QStringLiteral("lab varchar(10) null");
    for (const char* font : {"hdfont", "font", "labhdfont", "labrsfont", "labhd1font", "labHD2font"})
        headings << QStringLiteral("%1name varchar(50) null").arg(QLatin1String(font))
                 << QStringLiteral("%1size integer null").arg(QLatin1String(font))
                 << QStringLiteral("%1bold varchar(50) null").arg(QLatin1String(font))
                 << QStringLiteral("%1uline varchar(50) null").arg(QLatin1String(font));
    headings << QStringLiteral("gaplines float null");
    registry.add(TableDef::make(QStringLiteral("tmpheadings"), columnList(headings)).replacedAs({}));

    // A registration's lab results taken from the laboratory databases for its summary.
    registry.add(TableDef::make(
        QStringLiteral("labzq"),
        columnList({"patno $patno not null", "labno varchar(15) null", "tdate datetime null", "tval memo null",
                    "codename varchar(60) null", "headname varchar(60) null", "dcode varchar(10) null",
                    "sno float null", "hdsno float null", "lbound varchar(30) null", "hbound varchar(30) null",
                    "comments memo null"})));
}

}  // namespace vitalora
