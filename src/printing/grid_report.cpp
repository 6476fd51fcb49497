// The grid report's rows, totals and chart points.

#include "printing/grid_report.h"

#include "data/conversions.h"
#include "data/formatting.h"
#include "printing/expression_functions.h"
#include "printing/template_expansion.h"

#include <QLocale>
#include <algorithm>

namespace vitalora {

namespace {

// Background of sub-total and group total rows; the grand total row takes the next one, and record
// rows get no colour.
const QColor kTotalColour(255, 255, 0);
const QColor kGrandTotalColour(0, 255, 0);

// Groups, sub-groups and chart columns are compared by this form, so "north " and "North" count as
// one; the text that is shown keeps its own spelling.
QString key(const QString& text)
{
    return text.trimmed().toUpper();
}

// A value put into a caption template is data: its braces are literal braces.
QString asTemplateText(QString text)
{
    // The two passes don't disturb each other, as the first inserts no closing brace: "a{b}"
    // becomes "a~{b~}".
    return text.replace(u'{', QStringLiteral("~{")).replace(u'}', QStringLiteral("~}"));
}

}  // namespace

// Builds everything in one pass over the recordset: record rows, total rows after the records they
// sum, and chart points. It moves the recordset's cursor and puts it back on the first row at the
// end.
GridReport::GridReport(GridReportSpec spec, Recordset& rs) : spec_(std::move(spec)), rs_(rs)
{
    const int n = static_cast<int>(spec_.columns.count());
    for (int k = 0; k < n; ++k) {
        const prnclass& c = *spec_.columns.item(QString::number(k));
        // Overwritten on each turn, so the last column's grpfl decides; if that one is blank the
        // report is ungrouped, whatever the earlier columns hold.
        groupField_ = c.grpfl;
        // A serial-number column, or a name the recordset doesn't have, is kept as -1 with type 0;
        // the summing loop tests for the negative index before it reads a value.
        const int index = isSnoColumn(c.varname) ? -1 : rs_.fieldIndex(c.varname.trimmed());
        fieldIndex_.append(index);
        fieldType_.append(index < 0 ? 0 : rs_.field(index).type);
    }
    const bool grouped = !groupField_.trimmed().isEmpty();
    const bool subGrouped = !spec_.group.trimmed().isEmpty();

    QVector<double> running(n, 0), groupRunning(n, 0), grand(n, 0);
    // Copies the sums into the row and then zeroes them, so the next group starts from nothing.
    // Whatever needs the sums afterwards must read them from the row.
    auto totalRow = [&](GridRow::Kind kind, QVector<double>& sums) {
        GridRow row;
        row.kind = kind;
        row.totals = sums;
        sums.fill(0);
        return row;
    };
    QString groupKey, subKey, groupCaption, subCaption;
    bool open = false, subOpen = false;
    // Reads the key and caption variables by reference, so it has to run before they are set to
    // the new group's values. When no sub-group is open it does nothing.
    auto closeSub = [&] {
        if (!subOpen)
            return;
        GridRow row = totalRow(GridRow::Kind::SubTotal, running);
        row.groupKey = groupKey;
        row.groupCaption = groupCaption;
        row.subKey = subKey;
        row.subCaption = QStringLiteral("Total");
        rows_.append(row);
        subOpen = false;
    };
    // Also adds one chart point per summed column, named by the group's caption and taken from
    // row.totals because groupRunning is already zero by then. An ungrouped report therefore
    // yields no chart points.
    auto closeGroup = [&] {
        if (!open)
            return;
        GridRow row = totalRow(GridRow::Kind::GroupTotal, groupRunning);
        row.groupKey = groupKey;
        row.groupCaption = QStringLiteral("Total");
        for (int k = 0; k < n; ++k)
            if (isSummed(k))
                graphcoll_.append({groupCaption, spec_.columns.item(QString::number(k))->CAPTION.trimmed(), row.totals[k]});
        rows_.append(row);
        open = false;
    };

    int record = 0;
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext(), ++record) {
        const QString g = grouped ? nullToText(rs_.value(groupField_.trimmed())) : QString();
        const QString s = subGrouped ? nullToText(rs_.value(spec_.group.trimmed())) : QString();
        // Compares with the previous record's group only, so the records must arrive sorted by
        // group: A, a, B, A gives three groups, with A totalled twice. The sub-group is closed
        // first so that its total stands above the group's.
        if (grouped && (!open || key(g) != key(groupKey))) {
            closeSub();
            closeGroup();
            open = true;
            groupKey = g;
            // Worked out while the cursor is on the group's first record, so fields named in the
            // template take that record's values for the whole group.
            groupCaption = spec_.GRPCAP.trimmed().isEmpty() ? g : caption(spec_.GRPCAP, g);
        }
        // A group change has already cleared subOpen, so a new sub-group starts there even when
        // its key equals the last one of the previous group.
        if (subGrouped && (!subOpen || key(s) != key(subKey))) {
            closeSub();
            subOpen = true;
            subKey = s;
            subCaption = spec_.SUBGRPCAP.trimmed().isEmpty() ? s : caption(spec_.SUBGRPCAP, s);
        }
        GridRow row;
        row.record = record;
        row.groupKey = g;
        row.groupCaption = grouped ? groupCaption : QString();
        row.subKey = s;
        row.subCaption = subGrouped ? subCaption : QString();
        rows_.append(row);
        for (int k = 0; k < n; ++k) {
            // Columns skipped here keep a zero in every totals list.
            if (!isSummed(k) || fieldIndex_[k] < 0)
                continue;
            const double v = toNumber(rs_.value(fieldIndex_[k]));
            running[k] += v;
            groupRunning[k] += v;
            grand[k] += v;
        }
    }
    records_ = record;
    // The last groups have no following record to close them, so they are closed here. With no
    // records both calls do nothing and the grand total, all zeros, is the sole row.
    closeSub();
    closeGroup();
    GridRow last = totalRow(GridRow::Kind::GrandTotal, grand);
    last.groupCaption = QStringLiteral("Grand Total");
    rows_.append(last);
    rs_.moveFirst();
}

// Columns are looked up by their position written as text, "0" for the first; the flag accepts "y"
// or " Y " as well.
bool GridReport::isSummed(int column) const
{
    return spec_.columns.item(QString::number(column))->subtotal.trimmed().toUpper() == u"Y";
}

bool GridReport::isRightAligned(int column) const
{
    return isSnoColumn(spec_.columns.item(QString::number(column))->varname) || isNumericType(fieldType_[column]);
}

// A caption template on the current record: [field] becomes the field's value in quotes, then the
// expressions are worked out; a blank result gives the raw value.
QString GridReport::caption(const QString& templ, const QString& fallback) const
{
    // Filled from the template in one pass: a value that itself holds "[otherfield]" stays as it is.
    QString text;
    QString name;
    bool collecting = false;
    for (const QChar ch : templ) {
        // A second opening bracket inside a name is taken as part of the name, not as a new start.
        if (ch == u'[' && !collecting) {
            collecting = true;
            name.clear();
        } else if (ch == u']' && collecting) {
            collecting = false;
            // Dots are dropped before the lookup, so [Acc.Name] looks for the field AccName. A
            // name that isn't found adds nothing to the text, not even quotes.
            const int index = rs_.fieldIndex(QString(name).remove(u'.').trimmed());
            if (index >= 0)
                text += u'\'' + asTemplateText(nullToText(rs_.value(index)).trimmed()) + u'\'';
        } else if (collecting) {
            name += ch;
        } else {
            text += ch;
        }
    }
    // A bracket left open at the end of the template is put back as literal text.
    if (collecting)
        text += u'[' + name;
    DYNFUNC library;
    const QString result = expandTemplate(text, &rs_, library);
    return result.trimmed().isEmpty() ? fallback : result;
}

// Text of one record cell, with recordNumber counted from 1. The serial-number test comes first
// because such a column has no field and its value arrives empty.
QString GridReport::recordText(int column, const QVariant& value, int recordNumber) const
{
    const prnclass& c = *spec_.columns.item(QString::number(column));
    if (isSnoColumn(c.varname))
        return QString::number(recordNumber);
    const int type = fieldType_[column];
    if (isNumericType(type)) {
        if (printsEmpty(c, value, type))
            return QString();
        // Non-decimal types get 0 places; decimal types get DECIMALPLACES, or -1 when that is
        // negative. So a setting of 2 gives 2 on a decimal field and 0 on a whole-number one.
        const int decimals = !isDecimalType(type) ? 0 : c.DECIMALPLACES >= 0 ? c.DECIMALPLACES : -1;
        return formatAmount(toNumber(value), amount::Decimals, c.showdrcr, c.showzero, 0, false, true, decimals, false);
    }
    if (isDateType(type)) {
        // A null, or a date whose number is under 367, gives an empty cell; zeroDate is the
        // fallback handed to the conversion.
        const QDateTime d = toDateValue(value, zeroDate());
        if (isNull(value) || toNumber(d) < 367)
            return QString();
        // The C locale keeps month names in English whatever the user's settings, as in "05/Jan/24
        // 9:07" with the time shown.
        return QLocale::c().toString(d, c.showtime ? QStringLiteral("dd/MMM/yy H:mm") : QStringLiteral("dd/MMM/yy"));
    }
    return nullToText(value);
}

// Unsummed columns come out blank rather than as 0. Unlike record cells, totals pass showunit on
// to the formatting.
QString GridReport::totalText(int column, double total) const
{
    if (!isSummed(column))
        return QString();
    const prnclass& c = *spec_.columns.item(QString::number(column));
    const int decimals = !isDecimalType(fieldType_[column]) ? 0 : c.DECIMALPLACES >= 0 ? c.DECIMALPLACES : -1;
    return formatAmount(total, amount::Decimals, c.showdrcr, c.showzero, 0, c.showunit, true, decimals, false);
}

// Distinct column names in order of first appearance, each in the spelling met first.
QStringList graphColumns(const QList<clsZevGraphData>& coldata)
{
    QStringList names, keys;
    for (const clsZevGraphData& point : coldata)
        if (!keys.contains(key(point.columnname))) {
            keys.append(key(point.columnname));
            names.append(point.columnname);
        }
    return names;
}

// Keeps the largest values of one column and adds up the rest: with top 2, the values 50, 30, 20,
// 10 give 50, 30 and "Others" 30.
GraphItems graphItems(const QList<clsZevGraphData>& coldata, const QString& column, int top)
{
    QList<clsZevGraphData> points;
    for (const clsZevGraphData& point : coldata)
        if (key(point.columnname) == key(column))
            points.append(point);
    // A stable sort leaves groups with equal values in report order, so which of them makes the
    // cut doesn't vary.
    std::stable_sort(points.begin(), points.end(),
                     [](const clsZevGraphData& a, const clsZevGraphData& b) { return a.colval > b.colval; });
    GraphItems result;
    double others = 0;
    int counter = 0;
    for (const clsZevGraphData& point : points) {
        if (++counter <= top) {
            clsdpt item;
            item.dcode = point.grpname.trimmed();
            item.qty = point.colval;
            result.items.append(item);
        } else {
            others += point.colval;
        }
    }
    // A remainder of zero or below gets no item, so negative values past the cut can drop out of
    // the chart.
    if (others > 0) {
        clsdpt item;
        item.dcode = QStringLiteral("Others");
        item.qty = others;
        result.items.append(item);
    }
    // One item of 1,000,000 or more, "Others" included, scales all items by 1000, so they stay
    // comparable; the flag tells the caller that the quantities are in thousands.
    result.thousands = std::any_of(result.items.cbegin(), result.items.cend(),
                                   [](const clsdpt& item) { return item.qty >= 1000000; });
    if (result.thousands)
        for (clsdpt& item : result.items)
            item.qty /= 1000;
    return result;
}

// Builds the reverse map from record number to grid row. With records 0 and 1 in one group and 2
// in the next, and no sub-groups, the map is 0, 1, 3, since row 2 is the first group's total.
GridTotalsProxy::GridTotalsProxy(const GridReport& report, Recordset& rs, QObject* parent)
    : QAbstractProxyModel(parent), report_(report), rs_(rs)
{
    proxyRowOfRecord_.fill(-1, report_.recordCount());
    for (int r = 0; r < report_.rows().size(); ++r)
        if (report_.rows().at(r).kind == GridRow::Kind::Record)
            proxyRowOfRecord_[report_.rows().at(r).record] = r;
}

int GridTotalsProxy::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(report_.rows().size());
}

// The report's columns follow a fixed block of leading columns that hold the keys, captions and
// total flag.
int GridTotalsProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFirstReportColumn + static_cast<int>(report_.spec().columns.count());
}

QModelIndex GridTotalsProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GridTotalsProxy::parent(const QModelIndex&) const
{
    return {};
}

// Total rows and the leading columns have no source cell and give an invalid index. The source
// model must keep the recordset's record order and field order, as both numbers are used directly
// as its row and column.
QModelIndex GridTotalsProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    const GridRow& r = row(proxyIndex.row());
    const int k = proxyIndex.column() - kFirstReportColumn;
    if (r.kind != GridRow::Kind::Record || k < 0)
        return {};
    const int field = rs_.fieldIndex(report_.spec().columns.item(QString::number(k))->varname.trimmed());
    return field < 0 ? QModelIndex() : sourceModel()->index(r.record, field);
}

// When two report columns show the same field, the first one is returned, so mapping there and
// back can change the column. Fields outside the report give an invalid index.
QModelIndex GridTotalsProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.row() >= proxyRowOfRecord_.size())
        return {};
    const int row = proxyRowOfRecord_[sourceIndex.row()];
    for (qsizetype k = 0; k < report_.spec().columns.count(); ++k)
        if (rs_.fieldIndex(report_.spec().columns.item(QString::number(k))->varname.trimmed()) == sourceIndex.column())
            return index(row, kFirstReportColumn + static_cast<int>(k));
    return {};
}

QVariant GridTotalsProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridRow& r = row(index.row());
    const int column = index.column();
    // Negative for the leading columns, so it must be tested before it is used to look up a report
    // column.
    const int k = column - kFirstReportColumn;
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0: return r.groupKey;
        case 1: return r.groupCaption;
        case 2: return r.subKey;
        case 3: return r.subCaption;
        // Flags sub-total and group total rows; the grand total row stays blank here.
        case 4:
            return r.kind == GridRow::Kind::SubTotal || r.kind == GridRow::Kind::GroupTotal ? QStringLiteral("Y")
                                                                                              : QString();
        default:
            if (r.kind != GridRow::Kind::Record)
                return report_.totalText(k, r.totals.value(k));
            // Formatted as the cell is drawn, from the field's value.
            const QModelIndex source = mapToSource(index);
            // Records are counted from 0 in the rows and shown from 1. A serial-number column has
            // no source cell, and recordText doesn't need its empty value.
            return report_.recordText(k, source.isValid() ? source.data(Qt::EditRole) : QVariant(), r.record + 1);
        }
    case Qt::TextAlignmentRole:
        if (k >= 0 && report_.isRightAligned(k))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The first column stays uncoloured even on total rows.
        if (column == 0 || r.kind == GridRow::Kind::Record)
            return {};
        return r.kind == GridRow::Kind::GrandTotal ? kGrandTotalColour : kTotalColour;
    default:
        return {};
    }
}

// Cells can be selected but not edited.
Qt::ItemFlags GridTotalsProxy::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant GridTotalsProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractProxyModel::headerData(section, orientation, role);
    const int k = section - kFirstReportColumn;
    // Leading columns get an empty heading instead of one from the source model, whose columns are
    // laid out differently.
    if (k < 0 || k >= report_.spec().columns.count())
        return QString();
    return report_.spec().columns.item(QString::number(k))->CAPTION.trimmed();
}

}  // namespace vitalora
