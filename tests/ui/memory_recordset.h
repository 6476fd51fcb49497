#pragma once
// Recordsets built in memory, for rules that work on rows without a database.

#include "data/recordset.h"

#include <QStringList>
#include <QVariantList>

namespace vitalora::test {

struct MemoryColumn {
    QString name;
    ColType type = ColType::VarChar;
    int size = 50;
};

// Rows given cell by cell, row after row.
inline Recordset memoryRecordset(const QList<MemoryColumn>& columns, const QList<QVariantList>& rows)
{
    QList<MemoryField> fields;
    for (const MemoryColumn& c : columns)
        fields.append({c.name, c.type, c.size});
    return memoryRows(fields, rows);
}

// One text column "name" holding the texts in order.
inline Recordset textRecordset(const QStringList& texts)
{
    QList<QVariantList> rows;
    for (const QString& t : texts)
        rows.append({t.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t)});
    return memoryRecordset({{QStringLiteral("name")}}, rows);
}

}  // namespace vitalora::test
