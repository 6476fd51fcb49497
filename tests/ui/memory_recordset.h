#pragma once
// Recordsets built in memory, for rules that work on rows without a database.

#include "data/ado_types.h"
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
    auto data = std::make_shared<Recordset::Data>();
    for (const MemoryColumn& c : columns) {
        Field f;
        f.name = c.name;
        f.colType = c.type;
        f.type = adoTypeOf(c.type);
        f.definedSize = c.type == ColType::VarChar || c.type == ColType::Char ? c.size : 0;
        data->fields.append(f);
    }
    data->visibleCount = static_cast<int>(columns.size());
    for (const QVariantList& row : rows) {
        data->cells += row;
        ++data->rows;
    }
    return Recordset(std::move(data));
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
