// Services, departments and the other masters.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerMasterTables(SchemaRegistry& registry)
{
    // The single item master every bill line points to.
    registry.add(TableDef::make(
        QStringLiteral("SERVICE"),
        columnList({"code char(8) not null", "name varchar(50) not null", "grp char(8) null", "rate float null",
                    "type char(1) null", "perc float null", "pdcode char(8) null", "notinuse int null",
                    "ifcons char(1) null", "rmks varchar(100) null"}),
        {QStringLiteral("code")}));

    registry.add(TableDef::make(
        QStringLiteral("DMAST"),
        columnList({"code char(8) not null", "name varchar(50) null", "Main char(1) not null", "type char(1) null",
                    "ordno float null", "sufx varchar(10) null", "notinuse int null", "reqcons char(1) null",
                    "reqREFFBY char(1) null", "reqdetl char(1) null", "reqnmbill char(1) null",
                    "formprint char(1) null", "TargetCode char(10) null"}),
        {QStringLiteral("code")}));
}

}  // namespace vitalora
