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

    // TID is the series code and the number together, so it is as wide as both (3 + 15): a
    // narrower key would let two long numbers share one reservation. DAYKEY: for numbers that
    // restart each day (daily OPD numbers, daily voucher codes), the series code and the number
    // with its serial blanked, shared by the numbers of one day; empty for the others.
    registry.add(TableDef::make(QStringLiteral("COUNTERDETAIL"),
                                columnList({"TID char(18) not null", "CCODE char(3) null", "CURRVAL varchar(15) null",
                                            "SESSIONID char(10) null", "LASTMOD datetime null",
                                            "DAYKEY varchar(18) null"}),
                                {QStringLiteral("TID")}));

    registry.add(TableDef::make(QStringLiteral("ccounter"),
                                columnList({"code char(3) not null", "cvalue varchar(20) null"}),
                                {QStringLiteral("code")}));
}

}  // namespace vitalora
