// The layout engine's formatting: the report's rows (sorted and grouped), each section instance
// measured with its can-grow objects, page breaks, page headers and footers, lines and boxes that
// run into a lower section, and the format handlers.

#include "printing/report_layout.h"

#include "data/conversions.h"
#include "data/error.h"
#include "printing/rtf_text.h"

#include <QLocale>
#include <QTextDocument>
#include <algorithm>
#include <numeric>

namespace vitalora {

namespace {

bool isNumberColumn(ColType t)
{
    return t == ColType::SmallInt || t == ColType::Integer || t == ColType::BigInt || t == ColType::Double
        || t == ColType::Decimal;
}

bool isWholeNumberColumn(ColType t)
{
    return t == ColType::SmallInt || t == ColType::Integer || t == ColType::BigInt;
}

QString numberText(double value, int decimals)
{
    return QString::number(value, 'f', std::max(0, decimals));
}

// Nulls first, then numbers, dates and texts (texts without regard to case).
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    const int ta = a.typeId();
    if (ta == QMetaType::QDateTime || ta == QMetaType::QDate) {
        const QDateTime da = a.toDateTime(), db = b.toDateTime();
        return da < db ? -1 : (db < da ? 1 : 0);
    }
    if (ta != QMetaType::QString && ta != QMetaType::QByteArray && b.typeId() != QMetaType::QString) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (y < x ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

Qt::Alignment alignmentOf(int code, bool number)
{
    switch (code) {
    case crystal::LeftAlign:
        return Qt::AlignLeft | Qt::AlignTop;
    case crystal::CentreAlign:
        return Qt::AlignHCenter | Qt::AlignTop;
    case crystal::RightAlign:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    }
}

// A rich-text value as HTML: RTF read through the RTF reader, HTML as it stands, else plain text.
// Text the RTF gives no font keeps the object's.
QString richTextHtml(const QString& text, const PageFont& font)
{
    if (text.trimmed().startsWith(QStringLiteral("{\\rtf"))) {
        QTextDocument document;
        document.setDefaultFont(drawingFont(font));
        readRtf(text, document);
        return document.toHtml();
    }
    if (Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// Clips reach this far to the sides of an item: wide enough for any page.
constexpr int kClipReach = 1 << 22;

int itemTop(const PageItem& item)
{
    return item.kind == PageItem::Kind::Line ? std::min(item.line.y1(), item.line.y2()) : item.rect.top();
}

int itemBottom(const PageItem& item)
{
    return item.kind == PageItem::Kind::Line ? std::max(item.line.y1(), item.line.y2())
                                             : item.rect.y() + item.rect.height();
}

// Only the part of the item between the two heights is drawn.
void clipItem(PageItem& item, int from, int to)
{
    const QRect band(-kClipReach, from, 2 * kClipReach, to - from);
    item.clip = item.clip.isValid() ? item.clip.intersected(band) : band;
}

// The part of a line between the two heights (the line crosses at least one of them).
QLine lineBetween(const QLine& line, int from, int to)
{
    QPointF a = line.p1(), b = line.p2();
    if (a.y() > b.y())
        std::swap(a, b);
    const auto at = [&](int y) {
        const double t = (y - a.y()) / (b.y() - a.y());
        return QPointF(a.x() + t * (b.x() - a.x()), y);
    };
    return QLineF(a.y() < from ? at(from) : a, b.y() > to ? at(to) : b).toLine();
}

}  // namespace

// Lays out one report; lives for one call of Report::format.
class ReportPages {
public:
    explicit ReportPages(Report& report) : report_(report) {}
    PageModel run();

private:
    struct Context {
        int row = -1;            // index into rows_ (sorted order)
        int recordNumber = 0;
        int groupFirst = -1;     // rows of the current group
        int groupLast = -1;
    };
    // A line or box running from one section into a lower one.
    struct Span {
        const ReportObject* object;
        int top;                 // on the current page
        bool fromPageHeader;
    };
    struct Instance {
        const Section* section = nullptr;
        bool printed = false;
        int height = 0;
        QList<PageItem> items;   // tops relative to the instance
        QList<std::pair<const ReportObject*, int>> opens;   // spans started here, with their tops
    };

    void readRows();
    QVariant groupKey(int row) const;
    bool sameGroup(int a, int b) const { return compareValues(groupKey(a), groupKey(b)) == 0; }
    int column(const ReportObject& o) const;
    double sum(int col, int first, int last) const;
    void evaluate(ReportObject& o, const Context& c);
    QString displayText(const ReportObject& o) const;
    Instance formatSection(Section& s, const Context& c);
    QList<Instance> formatArea(const QString& code, const Context& c);

    void openPage(const Context& c);
    void closePage();
    void place(const Instance& instance);
    void placeInBody(const QList<Instance>& instances, const Context& c);
    static int breakWithin(const Instance& instance, int limit);
    static std::pair<Instance, Instance> divide(const Instance& instance, int cut);
    void drawSpan(const Span& span, int bottom);

    Report& report_;
    QList<QVector<QVariant>> rows_;
    QVector<Field> fields_;
    int groupColumn_ = -1;

    PageModel model_;
    int y_ = 0;
    int bodyTop_ = 0;
    int bodyBottom_ = 0;
    QList<Instance> pageFooter_;
    QList<Span> spans_;
};

void ReportPages::readRows()
{
    Recordset rs = report_.dataSource();
    if (!rs.isOpen())
        return;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields_.append(rs.field(i));
    const qsizetype kept = rs.absolutePosition();
    for (qsizetype r = 1; r <= rs.recordCount(); ++r) {
        rs.setAbsolutePosition(r);
        QVector<QVariant> row;
        for (int i = 0; i < fields_.size(); ++i)
            row.append(rs.value(i));
        rows_.append(row);
    }
    if (kept > 0)
        rs.setAbsolutePosition(kept);
    else if (rs.recordCount() > 0)
        rs.moveFirst();
    if (const auto& g = report_.group()) {
        groupColumn_ = rs.fieldIndex(g->field);
        if (groupColumn_ < 0)
            throw Error(3265, QStringLiteral("The report has no field ") + g->field);
        // Groups follow the ascending order of the group column; rows of one group keep their order.
        std::stable_sort(rows_.begin(), rows_.end(), [this](const QVector<QVariant>& a, const QVector<QVariant>& b) {
            return compareValues(a[groupColumn_], b[groupColumn_]) < 0;
        });
    }
}

QVariant ReportPages::groupKey(int row) const
{
    const QVariant& v = rows_[row][groupColumn_];
    if (report_.group()->condition == crystal::GroupDaily && v.isValid() && !v.isNull())
        return v.toDateTime().date();
    return v;
}

int ReportPages::column(const ReportObject& o) const
{
    const QString name = o.fieldName_.isEmpty() ? report_.fieldOfReference(o.source_) : o.fieldName_;
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return report_.dataSource().fieldIndex(report_.fieldOfReference(o.source_));
}

double ReportPages::sum(int col, int first, int last) const
{
    double total = 0;
    for (int r = std::max(0, first); r <= last && r < rows_.size(); ++r) {
        const QVariant& v = rows_[r][col];
        if (v.isValid() && !v.isNull())
            total += toNumber(v);
    }
    return total;
}

void ReportPages::evaluate(ReportObject& o, const Context& c)
{
    switch (o.kind()) {
    case ObjectKind::Text:
        o.value_ = o.text_;
        break;
    case ObjectKind::Field:
        o.value_ = c.row >= 0 && c.row < rows_.size() ? rows_[c.row][column(o)] : QVariant();
        break;
    case ObjectKind::Summary: {
        const QString area = o.section().areaCode();
        const bool overGroup = (area == u"GH" || area == u"GF") && c.groupFirst >= 0;
        o.value_ = overGroup ? sum(column(o), c.groupFirst, c.groupLast)
                             : sum(column(o), 0, static_cast<int>(rows_.size()) - 1);
        break;
    }
    case ObjectKind::RecordNumber:
        o.value_ = c.recordNumber;
        break;
    default:
        o.value_ = QVariant();
        break;
    }
}

QString ReportPages::displayText(const ReportObject& o) const
{
    const QVariant& v = o.value_;
    if (!v.isValid() || v.isNull())
        return QString();
    switch (o.kind()) {
    case ObjectKind::Text:
        return v.toString();
    case ObjectKind::RecordNumber:
        return QString::number(v.toLongLong());
    case ObjectKind::Summary: {
        const ColType t = fields_[column(o)].colType;
        return numberText(v.toDouble(), o.DecimalPlaces >= 0 ? o.DecimalPlaces : (isWholeNumberColumn(t) ? 0 : 2));
    }
    default:
        break;
    }
    const ColType t = fields_[column(o)].colType;
    if (t == ColType::DateTime || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime d = toDateValue(v);
        return QLocale::c().toString(d, o.DateOnly ? QStringLiteral("dd/MMM/yyyy") : QStringLiteral("dd/MMM/yyyy H:mm"));
    }
    if (t == ColType::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isNumberColumn(t))
        return numberText(toNumber(v), o.DecimalPlaces >= 0 ? o.DecimalPlaces : (isWholeNumberColumn(t) ? 0 : 2));
    return v.toString();
}

ReportPages::Instance ReportPages::formatSection(Section& s, const Context& c)
{
    Instance instance;
    instance.section = &s;
    for (int n = 1; n <= s.objectCount(); ++n)
        evaluate(s.ReportObjects(n), c);
    const bool designed = s.Suppress;
    if (s.onFormat)
        s.onFormat(s);
    const bool suppressed = s.Suppress;
    s.Suppress = designed;
    if (suppressed)
        return instance;

    const int x0 = report_.LeftMargin;
    struct Growth {
        int bottom;   // the grown object's designed bottom
        int by;
        qsizetype item;   // its index among the instance's items
    };
    QList<Growth> growths;
    QList<int> designTops;   // per item, for pushing down
    bool content = false;
    for (int n = 1; n <= s.objectCount(); ++n) {
        const ReportObject& o = s.ReportObjects(n);
        if (o.Suppress)
            continue;
        PageItem item;
        switch (o.kind()) {
        case ObjectKind::Line:
        case ObjectKind::Box:
            content = true;
            if (o.EndSection) {
                instance.opens.append({&o, o.Top});
                continue;
            }
            item.kind = o.kind() == ObjectKind::Line ? PageItem::Kind::Line : PageItem::Kind::Box;
            item.line = QLine(x0 + o.Left, o.Top, x0 + o.Right, o.Bottom);
            item.rect = QRect(QPoint(x0 + o.Left, o.Top), QPoint(x0 + o.Right, o.Bottom)).normalized();
            item.penWidth = o.LineWidth;
            item.colour = o.LineColor;
            item.fill = o.FillColor;
            break;
        case ObjectKind::Picture:
            content = true;
            item.kind = PageItem::Kind::Picture;
            item.picture = o.picture();
            item.rect = QRect(x0 + o.Left, o.Top, o.Width, o.Height);
            break;
        default: {
            const QString text = displayText(o);
            const bool rich = o.TextFormat == crystal::TextFormatRich && !text.isEmpty();
            const bool number = o.kind() == ObjectKind::Summary || o.kind() == ObjectKind::RecordNumber
                || (o.kind() == ObjectKind::Field && isNumberColumn(fields_[column(o)].colType));
            content = content || !text.trimmed().isEmpty();
            item.kind = rich ? PageItem::Kind::RichText : PageItem::Kind::Text;
            item.text = rich ? richTextHtml(text, o.Font) : text;
            item.font = o.Font;
            item.alignment = alignmentOf(o.HorAlignment, number);
            item.wrap = o.CanGrow;
            const int width = o.Width > 0 ? o.Width : textWidth(text, o.Font) + kTwipsPerPixel;
            const int height = o.Height > 0 ? o.Height : lineHeight(o.Font);
            item.rect = QRect(x0 + o.Left, o.Top, width, height);
            if (o.CanGrow || rich) {
                const int needed = neededHeight(item);
                if (needed > height && o.CanGrow) {
                    growths.append({o.Top + height, needed - height, instance.items.size()});
                    item.rect.setHeight(needed);
                }
            }
            break;
        }
        }
        designTops.append(o.Top);
        instance.items.append(item);
    }
    if (s.SuppressBlank && !content)
        return instance;

    // An object that grew pushes down every object that starts below its designed bottom, by its
    // growth and by what pushed it down in turn (two grown lines one under the other push a third
    // by both), taken in the order of their designed tops.
    QList<qsizetype> order(instance.items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return designTops[a] < designTops[b]; });
    QList<int> shifts(instance.items.size(), 0);
    for (const qsizetype i : order)
        for (const Growth& g : growths)
            if (g.bottom <= designTops[i])
                shifts[i] = std::max(shifts[i], shifts[g.item] + g.by);
    int pushed = 0;
    for (const Growth& g : growths)
        pushed = std::max(pushed, shifts[g.item] + g.by);
    int lowest = s.designHeight();
    for (qsizetype i = 0; i < instance.items.size(); ++i) {
        const int shift = shifts[i];
        PageItem& item = instance.items[i];
        item.rect.translate(0, shift);
        item.line.translate(0, shift);
        lowest = std::max(lowest, item.kind == PageItem::Kind::Line ? std::max(item.line.y1(), item.line.y2())
                                                                     : item.rect.y() + item.rect.height());
    }
    instance.height = std::max(lowest, s.designHeight() + pushed);
    instance.printed = true;
    return instance;
}

QList<ReportPages::Instance> ReportPages::formatArea(const QString& code, const Context& c)
{
    QList<Instance> instances;
    if (!report_.hasArea(code))
        return instances;
    const Area& area = report_.Areas(code);
    for (int n = 1; n <= area.count(); ++n)
        instances.append(formatSection(area.Sections(n), c));
    return instances;
}

void ReportPages::drawSpan(const Span& span, int bottom)
{
    const ReportObject& o = *span.object;
    const int x0 = report_.LeftMargin;
    PageItem item;
    item.kind = o.kind() == ObjectKind::Line ? PageItem::Kind::Line : PageItem::Kind::Box;
    item.line = QLine(x0 + o.Left, span.top, x0 + o.Right, bottom);
    item.rect = QRect(QPoint(x0 + o.Left, span.top), QPoint(x0 + o.Right, bottom)).normalized();
    item.penWidth = o.LineWidth;
    item.colour = o.LineColor;
    item.fill = o.FillColor;
    model_.pages.last().items.append(item);
}

void ReportPages::place(const Instance& instance)
{
    if (!instance.printed)
        return;
    // Spans ending in this section close at their bottom in it.
    for (const Span& s : spans_)
        if (s.object->EndSection == instance.section)
            drawSpan(s, y_ + s.object->Bottom);
    spans_.removeIf([&](const Span& s) { return s.object->EndSection == instance.section; });
    for (PageItem item : instance.items) {
        item.rect.translate(0, y_);
        item.line.translate(0, y_);
        if (item.clip.isValid())
            item.clip.translate(0, y_);
        model_.pages.last().items.append(item);
    }
    for (const auto& [object, top] : instance.opens)
        spans_.append({object, y_ + top, instance.section->areaCode() == u"PH"});
    y_ += instance.height;
}

void ReportPages::openPage(const Context& c)
{
    const bool first = model_.pages.isEmpty();
    model_.pages.append(PrintedPage());
    y_ = report_.TopMargin;
    if (first)
        for (const Instance& i : formatArea(QStringLiteral("RH"), c))
            place(i);
    pageFooter_ = formatArea(QStringLiteral("PF"), c);
    int footer = 0;
    for (const Instance& i : pageFooter_)
        footer += i.printed ? i.height : 0;
    bodyBottom_ = model_.paper.height() - report_.BottomMargin - footer;
    const qsizetype carried = spans_.size();
    for (const Instance& i : formatArea(QStringLiteral("PH"), c))
        place(i);
    bodyTop_ = y_;
    for (qsizetype i = 0; i < carried; ++i)
        spans_[i].top = bodyTop_;
}

void ReportPages::closePage()
{
    // Spans still open run to the foot of the body and go on from the top of the next page's body;
    // those of the page header start again with the next page header.
    for (const Span& s : spans_)
        drawSpan(s, std::max(bodyBottom_, s.top));
    spans_.removeIf([](const Span& s) { return s.fromPageHeader; });
    y_ = bodyBottom_;
    for (const Instance& i : pageFooter_)
        place(i);
}

// Where a section instance that runs past limit (from its top) is best divided: through no line
// of text and no picture; boxes and lines divide anywhere. 0 when nothing of it fits above the limit,
// or when only what stands above its rich texts would (a heading goes on with its text).
int ReportPages::breakWithin(const Instance& instance, int limit)
{
    int cut = limit;
    for (bool lowered = true; lowered;) {
        lowered = false;
        for (const PageItem& item : instance.items) {
            const int top = itemTop(item);
            if (top >= cut || itemBottom(item) <= cut || item.kind == PageItem::Kind::Line
                || item.kind == PageItem::Kind::Box)
                continue;
            // Text that wraps divides between two of its lines; a single line or a picture goes on whole.
            const bool lines = (item.kind == PageItem::Kind::Text && item.wrap) || item.kind == PageItem::Kind::RichText;
            const int itemCut = lines ? top + lineEndWithin(item, cut - top) : top;
            if (itemCut < cut) {
                cut = std::max(0, itemCut);
                lowered = true;
            }
        }
    }
    // A heading stays with the start of its text: a cut above every rich text of the section, which
    // would leave only what stands over them (the heading) on this page, is no place to divide.
    bool richAbove = false, richBelow = false;
    for (const PageItem& item : instance.items)
        if (item.kind == PageItem::Kind::RichText)
            (itemTop(item) < cut ? richAbove : richBelow) = true;
    return richBelow && !richAbove ? 0 : cut;
}

// The instance divided at the cut: what lies above it, and the rest moved up to start at 0.
std::pair<ReportPages::Instance, ReportPages::Instance> ReportPages::divide(const Instance& instance, int cut)
{
    Instance above, below;
    above.section = below.section = instance.section;
    above.printed = below.printed = true;
    above.height = cut;
    below.height = instance.height - cut;
    for (const PageItem& item : instance.items) {
        const int top = itemTop(item), bottom = itemBottom(item);
        if (top < cut) {
            PageItem part = item;
            if (bottom > cut) {
                if (item.kind == PageItem::Kind::Line)
                    part.line = lineBetween(item.line, top, cut);
                else
                    clipItem(part, top, cut);
            }
            above.items.append(part);
        }
        if (bottom > cut || (top >= cut && bottom == top)) {
            PageItem part = item;
            if (top < cut) {
                if (item.kind == PageItem::Kind::Line)
                    part.line = lineBetween(item.line, cut, bottom);
                else
                    clipItem(part, cut, bottom);
            }
            part.rect.translate(0, -cut);
            part.line.translate(0, -cut);
            if (part.clip.isValid())
                part.clip.translate(0, -cut);
            below.items.append(part);
        }
    }
    for (const auto& [object, top] : instance.opens)
        (top < cut ? above.opens : below.opens).append({object, top < cut ? top : top - cut});
    return {above, below};
}

void ReportPages::placeInBody(const QList<Instance>& instances, const Context& c)
{
    for (Instance i : instances) {
        if (!i.printed)
            continue;
        // A section taller than the room left goes on at the top of the next page's body.
        while (y_ + i.height > bodyBottom_) {
            const int room = bodyBottom_ - y_;
            int cut = breakWithin(i, room);
            if (cut <= 0 && y_ > bodyTop_) {
                closePage();
                openPage(c);
                continue;
            }
            if (cut <= 0)
                cut = room;   // nothing divides cleanly on an empty body: it is cut at its foot
            if (cut <= 0)
                break;        // a page without a body: the section runs past the foot
            auto [above, below] = divide(i, cut);
            place(above);
            closePage();
            openPage(c);
            i = below;
        }
        place(i);
    }
}

PageModel ReportPages::run()
{
    readRows();
    model_.paper = report_.paper();
    const int count = static_cast<int>(rows_.size());
    Context c;
    c.row = count > 0 ? 0 : -1;
    if (groupColumn_ >= 0 && count > 0) {
        c.groupFirst = 0;
        c.groupLast = 0;
        while (c.groupLast + 1 < count && sameGroup(0, c.groupLast + 1))
            ++c.groupLast;
    }
    openPage(c);
    for (int r = 0; r < count; ++r) {
        c.row = r;
        c.recordNumber = r + 1;
        if (groupColumn_ >= 0 && (r == 0 || !sameGroup(r - 1, r))) {
            c.groupFirst = r;
            c.groupLast = r;
            while (c.groupLast + 1 < count && sameGroup(r, c.groupLast + 1))
                ++c.groupLast;
            placeInBody(formatArea(QStringLiteral("GH"), c), c);
        }
        placeInBody(formatArea(QStringLiteral("D"), c), c);
        if (groupColumn_ >= 0 && r == c.groupLast)
            placeInBody(formatArea(QStringLiteral("GF"), c), c);
    }
    c.groupFirst = c.groupLast = -1;
    placeInBody(formatArea(QStringLiteral("RF"), c), c);
    // Spans whose end section never printed close under the last section.
    for (const Span& s : spans_)
        if (!s.fromPageHeader)
            drawSpan(s, y_);
    spans_.removeIf([](const Span& s) { return !s.fromPageHeader; });
    closePage();
    return model_;
}

PageModel Report::format()
{
    return ReportPages(*this).run();
}

}  // namespace vitalora
