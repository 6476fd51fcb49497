#include "ui/record_seek.h"

#include "data/conversions.h"
#include "data/recordset.h"

#include <algorithm>
#include <cmath>

namespace vitalora {

namespace {

// The first len characters of the row's value, lower-cased.
QString prefixAt(Recordset& rs, int field, qsizetype row, qsizetype len)
{
    rs.setAbsolutePosition(row + 1);
    return nullToText(rs.value(field)).left(len).toLower();
}

}  // namespace

bool seekRecord(const QString& searchField, const QString& searchText, double& recordPosition, Recordset& rs,
                const QString& searchOrder, bool forceBisection)
{
    return prefixSeek(searchField, searchText, recordPosition, rs, searchOrder, forceBisection);
}

bool prefixSeek(const QString& searchField, const QString& searchText, double& recordPosition, Recordset& rs,
                const QString& searchOrder, bool forceBisection)
{
    rs.moveFirst();
    if (rs.eof())
        return false;
    const int field = rs.fieldIndex(searchField);
    if (field < 0)
        (void)rs.value(searchField);   // raises the unknown-field error
    const QString text = searchText.toLower();
    const qsizetype len = text.size();

    if (!forceBisection && (isAccess() || isOracle())) {
        // The provider's own find: a scan from the first row.
        if (isDateType(rs.field(field).type))
            return true;
        for (; !rs.eof(); rs.moveNext())
            if (nullToText(rs.value(field)).left(len).toLower() == text) {
                recordPosition = static_cast<double>(rs.absolutePosition());
                return true;
            }
        rs.moveFirst();
        return false;
    }

    // Bisection over rows 0 .. count-1. Ascending: the first row whose prefix is not below the
    // text; descending: the last row whose prefix is not below it. Either is a match only when
    // its prefix equals the text.
    const qsizetype count = std::clamp<qsizetype>(std::llround(recordPosition), 0, rs.recordCount());
    const bool ascending = searchOrder == u"ASC";
    qsizetype low = 0;
    qsizetype high = count;   // the answer lies in [low, high]
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        const bool notBelow = prefixAt(rs, field, mid, len) >= text;
        if (ascending ? notBelow : !notBelow)
            high = mid;
        else
            low = mid + 1;
    }
    const qsizetype row = ascending ? low : low - 1;
    if (row >= 0 && row < count && prefixAt(rs, field, row, len) == text) {
        rs.setAbsolutePosition(row + 1);
        recordPosition = static_cast<double>(row + 1);
        return true;
    }
    rs.moveFirst();
    return false;
}

}  // namespace vitalora
