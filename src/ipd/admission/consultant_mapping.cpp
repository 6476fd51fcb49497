/*
 * Reads and rewrites OPDCONSMAP, the table that pairs consultant codes with OPD codes. Saving
 * replaces the whole table, so a consultant absent from the given rows loses its mapping.
 */
#include "ipd/admission/consultant_mapping.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/whole_tables.h"

#include <QMap>

namespace vitalora {

QList<ConsultantMapping> loadConsultantMappings()
{
    QList<ConsultantMapping> rows;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, Name from CONSMAST order by Name")));
    for (; !rs.eof(); rs.moveNext()) {
        ConsultantMapping m;
        m.code = nullToText(rs.value(QStringLiteral("code"))).trimmed();
        m.name = nullToText(rs.value(QStringLiteral("Name"))).trimmed();
        Recordset mapped = openRecordset(
            SqlFragment(QStringLiteral("select opdcode from OPDCONSMAP where ipdcode = ?"), {m.code}));
        // No mapping leaves opdCode empty, whereas a stored 0 is shown as "0".
        if (!mapped.eof())
            m.opdCode = QString::number(toNumber(mapped.value(QStringLiteral("opdcode"))));
        rows.append(m);
    }
    return rows;
}

void saveConsultantMappings(const QList<ConsultantMapping>& rows)
{
    // QMap iterates in key order, so the order list keeps the codes as they first appeared. Rows
    // B=7, A=5, B=9 are written as B=9, then A=5.
    QMap<QString, QString> byCode;   // code -> OPD code, one per consultant
    QStringList order;
    for (const ConsultantMapping& m : rows) {
        const QString code = m.code.trimmed();
        if (code.isEmpty())
            continue;
        if (!byCode.contains(code))
            order.append(code);
        byCode[code] = m.opdCode;
    }
    QList<RecordBuffer> mapped;
    for (const QString& code : order) {
        RecordBuffer b;
        addUpdateField(b, QStringLiteral("ipdcode"), code);
        // The 0 written for a missing OPD code is the value getOPDconsid refuses to look up.
        addUpdateField(b, QStringLiteral("opdcode"), toNumber(byCode.value(code)));
        mapped.append(b);
    }
    replaceTableRows(QStringLiteral("OPDCONSMAP"), mapped);
}

} // namespace vitalora
