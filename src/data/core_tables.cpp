/*
 * Adds the definitions of three tables to the registry it is given: the settings, the failed
 * statements and the slow statements. A definition is a table name with a list of column texts,
 * and for the settings a second list that names the key column. No connection is opened and no
 * statement is run here; the function only hands the definitions over through add.
 */
#include "data/core_tables.h"

#include "data/schema_registry.h"

namespace vitalora {

// A column text holds the name, a comma and then the declaration, which begins with the same name,
// so a renamed column changes on both sides of the comma. SYSTUN alone passes a key list, and its
// key column is declared not null.
void registerCoreTables(SchemaRegistry& registry)
{
    // Settings: one row per code. The value column is wide enough for a sealed password; an
    // ordinary setting keeps kSettingValueWidth characters (data/settings_store.h).
    registry.add(TableDef::make(QStringLiteral("SYSTUN"),
                                {QStringLiteral("code,code varchar(12) not null"),
                                 QStringLiteral("descr,descr varchar(50) null"),
                                 QStringLiteral("value,value varchar(600) null"),
                                 QStringLiteral("type,type char(1) null"), QStringLiteral("pos,pos integer null"),
                                 QStringLiteral("remarks,remarks varchar(200) null")},
                                {QStringLiteral("code")}));

    // Failed statements, from every workstation.
    registry.add(TableDef::make(QStringLiteral("ZEV_ERROR_REPORT"),
                                {QStringLiteral("QryDateTime,QryDateTime datetime null"),
                                 QStringLiteral("ErrDescription,ErrDescription memo null"),
                                 QStringLiteral("qryText,qryText memo null"),
                                 QStringLiteral("qryUser,qryUser varchar(50) null"),
                                 QStringLiteral("qryProgram,qryProgram varchar(50) null"),
                                 QStringLiteral("qryVersion,qryVersion varchar(50) null"),
                                 QStringLiteral("qrySessionId,qrySessionId varchar(50) null")}));

    // Slow statements (and failed ones, with 333333 seconds).
    registry.add(TableDef::make(QStringLiteral("COMM_LONG_Query"),
                                {QStringLiteral("qry,qry memo null"), QStringLiteral("lastmod,lastmod DateTime null"),
                                 QStringLiteral("timetaken_sec,timetaken_sec float null"),
                                 QStringLiteral("sessionid,sessionid varchar(20) null")}));
}

}  // namespace vitalora
