#include "ui/search_list.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "ui/record_seek.h"
#include "ui/tag_memo.h"

namespace vitalora {

QList<ListOrder> parseOrderList(const QString& ordstr)
{
    QList<ListOrder> orders;
    for (const QString& part : ordstr.trimmed().split(QLatin1Char('`'))) {
        const QString entry = part.trimmed();
        if (entry.isEmpty())
            continue;
        if (entry.contains(QStringLiteral("||")))
            orders.append({splitPart(2, entry, QStringLiteral("||")).trimmed(),
                           splitPart(1, entry, QStringLiteral("||")).trimmed()});
        else
            orders.append({entry, entry});
    }
    return orders;
}

ListOrders buildListOrders(const QString& ordstr, const QString& currentOrder)
{
    ListOrders result;
    const QString current = currentOrder.trimmed();
    bool known = false;
    for (const ListOrder& o : parseOrderList(ordstr)) {
        result.orders.add(o.column, o.name);
        result.names.append(o.name);
        if (o.column.compare(current, Qt::CaseInsensitive) == 0)
            known = true;
    }
    if (!known && !current.isEmpty() && !result.orders.contains(current)) {
        result.orders.add(current, current);
        result.names.append(current);
    }
    return result;
}

QString orderSearchField(const QString& column)
{
    if (column.contains(QLatin1Char(',')))
        return {};
    if (column.contains(QLatin1Char('.')))
        return nthToken(2, column, QStringLiteral(".")).trimmed();
    return column.trimmed();
}

QList<std::pair<int, int>> parseColumnWidths(const QString& deflens)
{
    QList<std::pair<int, int>> widths;
    if (deflens.trimmed().isEmpty())
        return widths;
    const QStringList parts = deflens.split(QLatin1Char('~'));
    const int count = static_cast<int>(toNumber(parts.value(0)));
    for (int i = 0; i < count; ++i) {
        const int column = static_cast<int>(toNumber(parts.value(1 + 2 * i)));
        const int width = static_cast<int>(toNumber(parts.value(2 + 2 * i)));
        if (column >= 0 && width > 0)
            widths.append({column, std::min(width, 32767)});
    }
    return widths;
}

void TypeAhead::type(int character, Recordset& rs, const QString& field, const QString& order)
{
    if (character == 8) {
        if (!prkey.isEmpty())
            prkey.chop(1);
        return;
    }
    if (character < 32 || character > 126)
        return;
    const qsizetype row = rs.absolutePosition();
    try {
        double position = static_cast<double>(rs.recordCount());
        const QString candidate = (prkey + QChar(character)).trimmed();
        if (seekRecord(field, candidate, position, rs, order, false)) {
            prkey += QChar(character);
            return;
        }
    } catch (const Error&) {
        // A field the rows lack: the key is ignored.
    }
    rs.setAbsolutePosition(row);
}

namespace {

bool rowMatches(const QVariant& value, const QString& text, bool numeric, double number, FindRule rule)
{
    if (numeric)
        return !rule.numbersNeverMatch && !isNull(value) && toNumber(value) == number;
    return nullToText(value).startsWith(text, rule.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

}  // namespace

FindResult findInRecordset(Recordset& rs, int field, const QString& text, bool fromFirst, FindRule rule)
{
    if (text.trimmed().isEmpty() || rs.recordCount() == 0)
        return FindResult::NotSearched;
    const qsizetype row = rs.absolutePosition();
    if (fromFirst) {
        rs.moveFirst();
    } else if (!rs.eof()) {
        rs.moveNext();
        if (rs.eof())
            rs.setAbsolutePosition(row);
    }
    const int type = rs.field(field).type;
    if (isDateType(type))
        return FindResult::NotSearched;
    const bool numeric = isNumericType(type);
    const double number = numeric ? toNumber(text) : 0;
    for (; !rs.eof(); rs.moveNext())
        if (rowMatches(rs.value(field), text, numeric, number, rule))
            return FindResult::Found;
    rs.setAbsolutePosition(row);
    return FindResult::NotFound;
}

QString rememberedListOrder(const QString& tagName)
{
    if (tagName.trimmed().isEmpty() || !probeTable(QStringLiteral("TAGMEMO")))
        return {};
    return lookupField(QStringLiteral("TAGNAME"), tagName, QStringLiteral("TAGMEMO"), QStringLiteral("TAGVAL"));
}

void rememberListOrder(const QString& tagName, const QString& order)
{
    if (tagName.trimmed().isEmpty() || !probeTable(QStringLiteral("TAGMEMO")))
        return;
    rememberTagValue(tagName, order);
}

}  // namespace vitalora
