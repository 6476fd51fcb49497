// The master report designer's rules.

#include "printing/master_report.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "printing/report_runs.h"

#include <cmath>

namespace vitalora {

namespace {

// The alias of the wrapped master query. Range, group and order fields are qualified with it, so
// the outer clauses refer to the columns the subquery returns.
const QString kSubquery = QStringLiteral("mq");

// Ignores case and outer spaces. A blank name is not handled here; masterReportRefusal() skips
// blanks before asking.
bool isField(const QString& name, const QStringList& fields)
{
    return fields.contains(name.trimmed(), Qt::CaseInsensitive);
}

// Converts a typed bound by the field's type letter so that numbers compare as numbers: as text,
// "9" would sort after "10". A letter other than N or D, or none, leaves the text as it is.
QVariant boundValue(const QString& text, const QString& type)
{
    if (type == u"N")
        return toNumber(text);
    if (type == u"D")
        return toDateValue(text, zeroDate());
    return text;
}

}  // namespace

// The tests run from the top, and what none of them catches is cut to a whole number: 35 gives 20,
// 0 gives 10, 3 gives 5 and 12.7 gives 12.
int designerFieldSize(double lenc)
{
    if (lenc > 20)
        return 20;
    if (lenc == 0)
        return 10;
    if (lenc > 0 && lenc < 5)
        return 5;
    return static_cast<int>(lenc);
}

QList<DesignerField> designerFields(const QVariantList& mastercoll)
{
    QList<DesignerField> fields;
    for (const QVariant& item : mastercoll) {
        const QVariantMap m = item.toMap();
        DesignerField f;
        f.name = m.value(QStringLiteral("csource")).toString();
        const QString caption = m.value(QStringLiteral("CAPTION")).toString();
        f.caption = caption.trimmed().isEmpty() ? f.name : caption;
        f.size = QString::number(designerFieldSize(toNumber(m.value(QStringLiteral("lenc")))));
        const int type = m.value(QStringLiteral("datatype")).toInt();
        // The letter is decided once here and later picks the conversion in boundValue(), so the
        // two must use the same letters.
        f.type = isNumericType(type) ? QStringLiteral("N") : isDateType(type) ? QStringLiteral("D") : QStringLiteral("S");
        fields.append(f);
    }
    return fields;
}

// Checks group, order and range in that order and reports the first bad one. Field names become
// part of the SQL text and cannot be bound as values; masterReportQuery() does not check them
// itself, so this must run first.
QString masterReportRefusal(const MasterReportChoice& c, const QStringList& queryFields)
{
    const std::pair<const QString*, const char*> clauses[] = {
        {&c.groupField, "group"}, {&c.orderField, "order"}, {&c.rangeField, "range"}};
    for (const auto& [field, what] : clauses)
        if (!field->trimmed().isEmpty() && !isField(*field, queryFields))
            return QStringLiteral("The %1 field %2 is not a field of this list.").arg(QString::fromLatin1(what), field->trimmed());
    return {};
}

SqlFragment masterReportQuery(const SqlFragment& masterQry, const MasterReportChoice& c)
{
    // The master's own values go in first because placeholders are matched by position: its text
    // stands before the range condition, so the bounds must follow.
    SqlFragment sql(QStringLiteral("select * from (") + masterQry.text + QStringLiteral(") ") + kSubquery, masterQry.values);
    const bool from = !c.from.trimmed().isEmpty();
    const bool to = !c.to.trimmed().isEmpty();
    // A range field without bounds adds no condition, and a single bound adds just its own side.
    // Both bounds are inclusive.
    if (!c.rangeField.trimmed().isEmpty() && (from || to)) {
        const QString field = kSubquery + u'.' + quoteIdentifier(c.rangeField.trimmed());
        QList<SqlFragment> conditions;
        if (from)
            conditions.append(SqlFragment(field + QStringLiteral(" >= ?"), {boundValue(c.from, c.rangeType)}));
        if (to)
            conditions.append(SqlFragment(field + QStringLiteral(" <= ?"), {boundValue(c.to, c.rangeType)}));
        sql += QStringLiteral(" where ");
        sql += joinFragments(conditions, QStringLiteral(" and "));
    }
    // The group field must lead the sort so that the rows of one group lie together; the order
    // field then sorts inside each group.
    QStringList sort;
    if (!c.groupField.trimmed().isEmpty())
        sort.append(kSubquery + u'.' + quoteIdentifier(c.groupField.trimmed()));
    if (!c.orderField.trimmed().isEmpty())
        sort.append(kSubquery + u'.' + quoteIdentifier(c.orderField.trimmed()));
    if (!sort.isEmpty())
        sql += QStringLiteral(" order by ") + sort.join(QStringLiteral(", "));
    return sql;
}

QString masterReportHeading(const QString& mastercaption)
{
    return mastercaption.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral(" Report on ") + mastercaption;
}

// With caption "Date", from "jan" and to "mar" the result is " Date  From JAN  To MAR"; with only
// the upper bound it is " Date   Upto MAR". Upper case is for the heading alone, as the query uses
// the bounds as typed.
QString masterReportRangeHeading(const MasterReportChoice& c)
{
    if (c.rangeCaption.trimmed().isEmpty())
        return QStringLiteral(" ");
    QString heading = u' ' + c.rangeCaption + QStringLiteral("  ");
    const bool from = !c.from.trimmed().isEmpty();
    const bool to = !c.to.trimmed().isEmpty();
    if (from) {
        heading += QStringLiteral("From ") + c.from.toUpper() + u' ';
        if (to)
            heading += QStringLiteral(" To ") + c.to.toUpper();
    } else if (to) {
        heading += QStringLiteral(" Upto ") + c.to.toUpper();
    }
    return heading;
}

// The condition 1 = 0 returns no rows but still describes the columns. The master's values are
// needed all the same, because its placeholders are still in the text.
QStringList masterQueryFields(const SqlFragment& masterQry)
{
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select * from (") + masterQry.text + QStringLiteral(") ") + kSubquery +
                        QStringLiteral(" where 1 = 0"),
                    masterQry.values));
    QStringList fields;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields.append(rs.field(i).name);
    return fields;
}

void printMasterReport(int kind, const SqlFragment& masterQry, const QString& mastercaption, const MasterReportChoice& c)
{
    // Checked before the report query is built, since that places the chosen names in the SQL.
    const QString refusal = masterReportRefusal(c, masterQueryFields(masterQry));
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    Recordset rs = openRecordset(masterReportQuery(masterQry, c));
    reportColumnList columns;
    for (const DesignerField& f : c.selected) {
        // The designer's grid can hold blank rows, such as its empty starting row, and these make
        // no column.
        if (f.name.trimmed().isEmpty())
            continue;
        const double width = std::nearbyint(toNumber(f.size));
        ReportColumnOptions o;
        // Every column carries the same group field.
        o.grpfl = c.groupField.trimmed();
        o.extendbeyondlimit = static_cast<qint16>(width);
        o.IsAdustable = false;
        addReportColumn(columns, f.caption.trimmed().isEmpty() ? f.name : f.caption, f.name, width, o);
    }
    ReportRunOptions options;
    options.headings[0] = masterReportHeading(mastercaption);
    options.headings[1] = masterReportRangeHeading(c);
    options.WRAPREPORT = true;
    options.CLOSERS = true;
    options.showgt = true;
    runReport(kind, columns, rs, options);
}

}  // namespace vitalora
