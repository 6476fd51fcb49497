// The patient master and what hangs on a patient.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerPatientTables(SchemaRegistry& registry)
{
    registry.add(TableDef::make(
        QStringLiteral("PATIENT"),
        columnList({"code char(8) not null", "Name varchar(25) null", "pre char(10) null", "age int null",
                    "mons int null", "days int null", "Sex char(1) null", "Addr1 varchar(35) null",
                    "addr2 varchar(35) null", "City varchar(35) null", "State varchar(20) null", "pin varchar(20) null",
                    "dob datetime null", "Panel char(8) null", "phone1 varchar(20) null", "phone2 varchar(20) null",
                    "mobile varchar(20) null", "Religion varchar(20) null", "nation varchar(20) null",
                    "occ varchar(20) null", "gname varchar(50) null", "fpre varchar(10) null",
                    "mstatus varchar(25) null", "husband varchar(80) null", "hsno varchar(20) null"}),
        {QStringLiteral("code")}));
}

}  // namespace vitalora
