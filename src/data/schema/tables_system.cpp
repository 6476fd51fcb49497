// The program's own tables: form memory, keyboard macros, backups.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerSystemTables(SchemaRegistry& registry)
{
    // Remembered form values; names and values are at most 30 characters.
    registry.add(TableDef::make(QStringLiteral("TAGMEMO"),
                                columnList({"tagname varchar(30) null", "tagtype char(1) null", "tagval varchar(30) null"})));

    // Text macros typed by CTRL or ALT and a key.
    registry.add(TableDef::make(QStringLiteral("macrotable"),
                                columnList({"cntrl char(10) not null", "mkey char(1) not null", "descr memo null"})));

    // One row per database backup.
    registry.add(TableDef::make(QStringLiteral("Data_Backup_Info"),
                                columnList({"backup_date datetime null", "Backup_User varchar(50) null",
                                            "Backup_Path varchar(255) null"})));
}

}  // namespace vitalora
