/*
 * Keeps the single registry in which report methods are found by name, and puts the widths a user
 * set onto a report's adjustable columns.
 */
#include "reportkit/report_methods.h"

namespace vitalora {

ReportMethods& reportMethods()
{
    // Created at the first call, so methods can register from any place in the start-up order.
    static ReportMethods methods(QStringLiteral("GenReport"));
    return methods;
}

void ReAdjustWidth(reportColumnList& columns, const QHash<QString, int>& widths)
{
    for (auto& entry : columns) {
        prnclass& column = *entry.value;
        if (!column.IsAdustable)
            continue;
        const auto it = widths.constFind(column.varname.trimmed().toUpper());
        if (it != widths.cend())
            column.Length = static_cast<qint16>(*it);
    }
}

}  // namespace vitalora
