// Number series: the named series, the list of numbers handed out, and the simpler series of
// barcodes and other item codes.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerSeriesTables(SchemaRegistry& registry)
{
    registry.add(TableDef::make(QStringLiteral("COUNTER"),
                                columnList({"NAME char(3) not null", "VALUE varchar(10) not null"}),
                                {QStringLiteral("NAME")}));

    registry.add(TableDef::make(QStringLiteral("COUNTERDETAIL"),
                                columnList({"TID char(15) not null", "CCODE char(3) null", "CURRVAL varchar(15) null",
                                            "SESSIONID char(10) null", "LASTMOD datetime null"}),
                                {QStringLiteral("TID")}));

    registry.add(TableDef::make(QStringLiteral("ccounter"),
                                columnList({"code char(3) not null", "cvalue varchar(20) null"}),
                                {QStringLiteral("code")}));
}

}  // namespace vitalora
