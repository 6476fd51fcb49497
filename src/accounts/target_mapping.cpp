/*
 * Moves the department-to-ledger mapping between the database and DepartmentLedger rows, and opens
 * the target database from three stored settings. Loading and saving use the same row type, but
 * only the two codes are written back; the name is there for display.
 */
#include "accounts/target_mapping.h"

#include "data/conversions.h"
#include "data/data_sources.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/secret_store.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "data/whole_tables.h"

namespace vitalora {

QList<DepartmentLedger> loadDepartmentLedgers()
{
    QList<DepartmentLedger> rows;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("Select code,name from dmast"))); !rs.eof();
         rs.moveNext()) {
        DepartmentLedger row;
        row.dcode = nullToText(rs.value(0));
        row.name = nullToText(rs.value(1));
        // Each department costs one more query on maptarget, made while the department recordset
        // is still open.
        row.tcode = lookupField(QStringLiteral("dcode"), row.dcode, QStringLiteral("maptarget"), QStringLiteral("tcode"));
        rows.append(row);
    }
    return rows;
}

bool checkTargetAccounts(Connection& target)
{
    const QString dataSource = nullToText(getTuning(QStringLiteral("sydsntarget")));
    const QString user = nullToText(getTuning(QStringLiteral("syusrtarget")));
    const QString password = openSecret(nullToText(getTuning(QStringLiteral("sypwdtarget"))), dbConnection());
    if (openDataSource(target, dataSource, user, password))
        return true;
    msgBox(QStringLiteral("Please Make a DSN ") + dataSource + QStringLiteral(", Entries can't be Taken By Target"));
    return false;
}

void saveDepartmentLedgers(const QList<DepartmentLedger>& rows)
{
    QList<RecordBuffer> mapped;
    for (const DepartmentLedger& row : rows) {
        // Skipping a row is also how a mapping is removed, because the list replaces the whole
        // table: with D1/100 and D2/blank only D1 is written.
        if (blank(row.dcode) || blank(row.tcode))
            continue;
        RecordBuffer buffer;
        addUpdateField(buffer, QStringLiteral("dcode"), row.dcode);
        addUpdateField(buffer, QStringLiteral("tcode"), row.tcode);
        mapped.append(buffer);
    }
    replaceTableRows(QStringLiteral("maptarget"), mapped);
}

}  // namespace vitalora
