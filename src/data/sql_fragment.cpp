/*
 * Renders a fragment for reading and joins several into one. A fragment code = ? with the text A1
 * shows as code = ? {'A1'}; the inner quotes are not escaped, so the result is for display and not
 * for running.
 */
#include "data/sql_fragment.h"

#include "data/db_values.h"

namespace vitalora {

QString SqlFragment::display() const
{
    if (values.isEmpty())
        return text;
    QStringList shown;
    for (const QVariant& v : values) {
        if (v.isNull())
            shown.append(QStringLiteral("NULL"));
        else if (v.typeId() == QMetaType::QString)
            shown.append(QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
        else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            shown.append(toDbValue(v).toString());
        else
            shown.append(v.toString());
    }
    return text + QStringLiteral(" {") + shown.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Text and values grow together, so each value keeps its place; no parts give a blank fragment.
SqlFragment joinFragments(const QList<SqlFragment>& parts, const QString& separator)
{
    SqlFragment out;
    bool first = true;
    for (const SqlFragment& part : parts) {
        if (!first)
            out += separator;
        out += part;
        first = false;
    }
    return out;
}

}  // namespace vitalora
