#include "printing/fixed_width_report.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/number_series.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "printing/expression_functions.h"
#include "printing/report_runs.h"
#include "printing/template_expansion.h"
#include "printing/text_printer.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace vitalora {

namespace {

constexpr int kBufferLines = 200;

const PrinterCodes& codes()
{
    return app().printerCodes;
}

// The width code for a line width plus the heading margin; condensedFrom is 95 for the table and
// 94 for footer lines.
QString widthCodeFor(int width, int condensedFrom)
{
    if (width >= condensedFrom)
        return codes().prnCondensedOn;
    if (width >= 79)
        return codes().prnEliteOn;
    return {};
}

QString countText(double count, int width)
{
    return formatAmount(count, amount::WholeNumber, false, true, width, false, true, -1, false);
}

// "Total: (" and the count in 4 characters: 13 characters.
QString groupTotalLabel(double count)
{
    return QStringLiteral("Total: (") + countText(count, 4) + u')';
}

// The lines of one row's cells. Most lines hold nothing but filler blanks: for them only the
// blanks added from each line on are kept (a difference list), and a line becomes text when a
// piece lands on it.
class RowBuffer {
public:
    // The lines keep their storage for the next row: a line is filled afresh when a piece first
    // lands on it. Each line starts with the prefix (the table's width code), then its cells.
    void clear(const QString& prefix)
    {
        prefix_ = prefix;
        added_.fill(0);
        for (int n = 0; n < used_; ++n)
            isText_[n] = false;
        used_ = 0;
    }
    // width blanks on every line from first on.
    void fillFrom(int first, int width)
    {
        if (first >= kBufferLines)
            return;
        added_[first] += width;
        for (int n = first; n < used_; ++n)
            if (isText_[n])
                lines_[n] += spaces(width);
    }
    // width blanks on one line.
    void fillLine(int line, int width)
    {
        if (isText_[line]) {
            lines_[line] += spaces(width);
            return;
        }
        added_[line] += width;
        if (line + 1 < kBufferLines)
            added_[line + 1] -= width;
    }
    // A blank and the piece.
    void put(int line, const QString& piece) { text(line) += piece; }
    // A blank and the piece cut or filled with blanks to width, as padLeft gives it.
    template <typename Text>
    void putPadded(int line, Text piece, int width)
    {
        QString& l = text(line);
        if (width <= 0)
            return;
        l += piece.left(width);
        if (piece.size() < width)
            l.resize(l.size() + width - piece.size(), QLatin1Char(' '));
    }
    int used() const { return used_; }
    // Whether a piece landed on the line (else it holds nothing but blanks), the line with its
    // prefix, and its cells alone.
    bool isText(int n) const { return isText_[n]; }
    const QString& line(int n) const { return lines_[n]; }
    QStringView cells(int n) const { return QStringView(lines_[n]).mid(prefix_.size()); }

private:
    // The line, made text (its blanks so far) when this is the first piece on it, with the
    // piece's leading blank.
    QString& text(int line)
    {
        QString& l = lines_[line];
        if (!isText_[line]) {
            int blanks = 0;
            for (int n = 0; n <= line; ++n)
                blanks += added_[n];
            l.truncate(0);
            l += prefix_;
            l.resize(prefix_.size() + blanks, QLatin1Char(' '));
            isText_[line] = true;
        }
        used_ = std::max(used_, line + 1);
        l += QLatin1Char(' ');
        return l;
    }
    QString prefix_;
    std::array<int, kBufferLines> added_{};
    std::array<QString, kBufferLines> lines_;
    std::array<bool, kBufferLines> isText_{};
    int used_ = 0;
};

// The printer codes a table cell's text is cleared of, in the order they are taken out.
std::array<const QString*, 6> cellCodes(const PrinterCodes& pc)
{
    return {&pc.prnBoldOn, &pc.prnBoldOff, &pc.prnWideOn, &pc.prnCondensedOn, &pc.prnCondensedOff, &pc.prnWideOff};
}

// True when the two values give the same text through nullToText: only kinds whose text follows
// from the value alone are answered, any other pair is taken as different.
bool sameText(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    switch (a.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    case QMetaType::QDateTime: {
        const QDateTime& x = *static_cast<const QDateTime*>(a.constData());
        const QDateTime& y = *static_cast<const QDateTime*>(b.constData());
        return x.timeSpec() == Qt::LocalTime && y.timeSpec() == Qt::LocalTime && x.date() == y.date() &&
               x.time() == y.time();
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        return a.toLongLong() == b.toLongLong();
    default:
        return false;
    }
}

// No character but white space (what trimmed() takes away), read without a copy.
bool blankLine(QStringView line)
{
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

// The trimmed, upper-cased text of the field's value on the current row, as the group tests
// compare it: worked out again only when the row's cell, as the recordset holds it (before it is
// made a date or a number), differs from the last one's, since a group's rows share theirs.
const QString& printdos::ComparedText::of(const Recordset& rs, int index, const QString& name)
{
    const Recordset::Data* d = rs.data();
    if (index < 0 || !d || !d->editRow.isEmpty() || rs.bof() || rs.eof()) {
        known_ = false;
        text_ = trimmedUpper(nullToText(index < 0 ? rs.value(name) : rs.value(index)));
        return text_;
    }
    if (d->packed) {
        // Rows held packed: the same bytes are the same value.
        const QByteArrayView bytes = d->packed->storedBytes(d->position, index);
        if (!known_ || bytes != QByteArrayView(bytes_)) {
            bytes_ = bytes.toByteArray();
            text_ = trimmedUpper(nullToText(rs.value(index)));
            known_ = true;
        }
        return text_;
    }
    const QVariant cell = d->stored(d->position, index);
    if (!known_ || !sameText(cell, cell_)) {
        cell_ = cell;
        text_ = trimmedUpper(nullToText(rs.value(index)));
        known_ = true;
    }
    return text_;
}

bool printdos::plainCell(QLatin1StringView text, int width) const
{
    if (text.size() > width)
        return false;
    bool blank = true;
    for (const char ch : text) {
        const auto code = quint8(ch);
        if (notPlain_[code])
            return false;
        blank = blank && QChar(char16_t(code)).isSpace();
    }
    return !blank;
}

struct printdos::Column {
    std::shared_ptr<prnclass> def;
    int length = 0;
    enum Kind { Serial, Date, Number, Text } kind = Text;
    int fieldType = 0;
    bool subtotal = false;   // subtotal "Y"
    bool total = false;      // subtotal or gtotal "Y"
    int style = amount::Decimals;
    int index = -1;          // the field's place in the recordset
    // A number column's cells by the number shown: a column holds few amounts, over and over.
    QHash<quint64, QString> cells;
    quint64 lastKey = 0;     // the number of the row before, and its cell
    QString lastCell;
    // Read straight from rows held packed: a text column shown as it is stored (its cell of
    // Latin-1 characters), a number column whose cells hold the number kind its type reads as.
    bool packedText = false;
    bool packedNumber = false;
    PackedRows::NumberKind numberKind = PackedRows::NumberKind::Double;
    QString overflow;        // a serial column's cell for a number too long for it
};

printdos::printdos() = default;
printdos::~printdos() = default;

void printdos::print(const QString& text, bool calldyn)
{
    prc_->printline(text, true, calldyn, false, false);
}

void printdos::buildColumns()
{
    columns_.clear();
    int width = 0;
    for (qsizetype i = 0; i < COLL.count(); ++i) {
        Column c;
        c.def = COLL.item(QString::number(i));
        c.length = c.def->Length;
        if (isSnoColumn(c.def->varname)) {
            c.kind = Column::Serial;
        } else {
            const int index = rs.fieldIndex(c.def->varname);
            if (index < 0)
                (void)rs.value(c.def->varname);   // raises the recordset's unknown-field error
            c.fieldType = rs.field(index).type;
            c.index = index;
            c.kind = isDateType(c.fieldType) ? Column::Date : isNumericType(c.fieldType) ? Column::Number : Column::Text;
        }
        c.subtotal = c.def->subtotal == u"Y";
        c.total = c.subtotal || c.def->gtotal == u"Y";
        if (c.index >= 0) {
            const ColType type = rs.field(c.index).colType;
            c.packedText = c.kind == Column::Text && !c.total && c.def->masttabname.trimmed().isEmpty() &&
                           (type == ColType::Char || type == ColType::VarChar || type == ColType::Memo);
            c.packedNumber = c.kind == Column::Number;
            if (type == ColType::Double || type == ColType::Decimal)
                c.numberKind = PackedRows::NumberKind::Double;
            else if (type == ColType::SmallInt || type == ColType::Integer || type == ColType::Boolean)
                c.numberKind = PackedRows::NumberKind::Int;
            else if (type == ColType::BigInt)
                c.numberKind = PackedRows::NumberKind::LongLong;
            else
                c.packedNumber = false;
        }
        // A count (a whole-number field) prints without decimals, as the viewer prints it.
        c.style = c.kind == Column::Number ? cellNumberStyle(*c.def, c.fieldType)
                  : c.def->amttype != 0      ? numberStyleFromAmtType(c.def->amttype)
                                             : numberStyleFromShowDecimal(c.def->showdecimal);
        width += c.length + 1;
        columns_.append(c);
    }
    rule_ = repeatText(QStringLiteral("-"), width);
    widthCode_ = widthCodeFor(width + app().pageLeft, 95);
    condensed_ = !widthCode_.isEmpty() && widthCode_ == codes().prnCondensedOn;
    groupField_ = columns_.isEmpty() ? QString() : columns_.last().def->grpfl.trimmed();
    groupIndex_ = groupField_.isEmpty() ? -1 : rs.fieldIndex(groupField_);
    newPage_ = !columns_.isEmpty() && columns_.last().def->newpage;
    subgroupSet_ = !group.trimmed().isEmpty();
    codeStarts_.clear();
    for (const QString* code : cellCodes(codes()))
        if (!code->isEmpty() && !codeStarts_.contains(code->front()))
            codeStarts_ += code->front();
    notPlain_.fill(false);
    for (const QChar c : codeStarts_)
        if (c.unicode() < notPlain_.size())
            notPlain_[c.unicode()] = true;
    notPlain_['\r'] = true;
}

QString printdos::addedHeading()
{
    for (const Column& c : columns_)
        if (!c.def->addhead.trimmed().isEmpty())
            return nullToText(rs.value(c.def->addhead.trimmed()));
    return {};
}

void printdos::captionBlock()
{
    caption1_.clear();
    caption2_.clear();
    sumOnlyMode_ = reportTotalsOnly(COLL);
    for (const Column& c : columns_) {
        const int L = c.length;
        const QString cap = c.def->CAPTION.trimmed();
        const QString blank = spaces(L + 1);
        if (c.kind == Column::Serial) {
            caption1_ += sumOnlyMode_ ? blank : u' ' + padRight(cap.left(L), L);
            caption2_ += blank;
        } else if (c.kind == Column::Number) {
            const bool hidden = sumOnlyMode_ && trimmedUpper(c.def->gtotal) != u"Y";
            caption1_ += hidden ? blank : u' ' + padRight(cap.left(L), L);
            caption2_ += cap.size() > L ? u' ' + padRight(cap.mid(L), L) : blank;
        } else if (sumOnlyMode_) {
            caption1_ += blank;
            caption2_ += blank;
        } else {
            caption1_ += u' ' + padLeft(cap, L);
            caption2_ += cap.size() > L ? u' ' + padLeft(cap.mid(L), L) : blank;
        }
    }
    if (!widthCode_.isEmpty())
        print(widthCode_);
    print(widthCode_ + rule_);
    print(widthCode_ + caption1_);
    if (!caption2_.trimmed().isEmpty())
        print(widthCode_ + caption2_);
    print(widthCode_ + rule_);
}

void printdos::laterPageHeading()
{
    const bool second = !caption2_.trimmed().isEmpty();
    prc_->setrepheader({nullToText(repohd) + addedHeading(), REPOHD2, rule_, caption1_, second ? caption2_ : rule_,
                        second ? rule_ : QString()});
}

QVariant printdos::groupValue() const
{
    return groupIndex_ >= 0 ? rs.value(groupIndex_) : rs.value(groupField_);
}

void printdos::setCurrentGroup(const QString& value)
{
    currentGroup_ = value;
    currentGroupKey_ = trimmedUpper(value);
}

bool printdos::belongsToGroup()
{
    if (groupField_.isEmpty())
        return true;
    if (rowGroup_.of(rs, groupIndex_, groupField_) != currentGroupKey_)
        return false;
    return !subgroupSet_ || trimmedUpper(currentSubgroup_) == trimmedUpper(nullToText(rs.value(group.trimmed())));
}

void printdos::writeIndexRow()
{
    executeQuery(SqlFragment(QStringLiteral("insert into %1 (descr, pgno) values (?, ?)").arg(ntmptable),
                             {quoteToTick(nullToText(rs.value(groupField_))), prc_->pageno}));
}

void printdos::groupStart()
{
    if (subgroupSet_) {
        currentSubgroup_ = trimmedUpper(nullToText(rs.value(group.trimmed())));
        subgroupDue_ = true;
    }
    if (!firstGroup_ && newPage_) {
        prc_->EXTRALINE1.clear();
        prc_->EXTRALINE2.clear();
        laterPageHeading();
        print(QString(QChar(12)));
        prc_->Printhead();
    }
    // Every group gets its index row, with the page it starts on.
    if (printpageno)
        writeIndexRow();
    groupLibrary_ = std::make_unique<DYNFUNC>();
    QString heading = groupHeadingText(rs, groupField_);
    if (!GRPCAP.isEmpty())
        heading = expandTemplate(GRPCAP, &rs, *groupLibrary_, nullptr);
    prc_->EXTRALINE1 = codes().prnBoldOn + heading + codes().prnBoldOff;
    print(prc_->EXTRALINE1);
    headingPrinted_ = true;
}

void printdos::subgroupHeading()
{
    subgroupDue_ = false;
    if (!subgroupSet_)
        return;
    QString text = groupHeadingText(rs, group);
    if (!SUBGRPCAP.trimmed().isEmpty()) {
        if (!groupLibrary_)
            groupLibrary_ = std::make_unique<DYNFUNC>();
        text = expandTemplate(SUBGRPCAP, &rs, *groupLibrary_, nullptr);
    }
    prc_->EXTRALINE2 = codes().prnBoldOn + text + codes().prnBoldOff;
    print(prc_->EXTRALINE2);
}

// A total line of one level: "sub" (SUBTOT1), "group" (subtot) or "grand" (gtot). count receives
// the row count the label shows.
QString printdos::totalLine(const QString& level, double& count, bool reset)
{
    QString line;
    bool countTaken = false;
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        const bool has = level == u"grand" ? c.total : c.subtotal;
        if (!has) {
            line += spaces(c.length + 1);
            continue;
        }
        labelTot& t = labelcoll->item(c.def->varname);
        double amount = 0;
        if (level == u"sub") {
            count = t.cntsubtot1;
            amount = t.SUBTOT1;
            if (reset)
                t.SUBTOT1 = t.cntsubtot1 = 0;
        } else if (level == u"group") {
            count = t.cntSUBTOT;
            amount = t.subtot;
            if (reset)
                t.subtot = t.cntSUBTOT = 0;
        } else {
            if (!countTaken && t.cntGtot != 0) {
                count = t.cntGtot;
                countTaken = true;
            }
            amount = t.gtot;
            t.subtot = t.cntSUBTOT = 0;
        }
        if (i > 0)
            line += u' ';
        line += formatAmount(amount, c.style, c.def->showdrcr, true, c.length, c.def->showunit, true,
                             c.def->DECIMALPLACES, false);
    }
    return line;
}

// Prints a total line with its bold label in place of its first characters (overlay: the label as
// it fits there). When an amount stands there the whole label goes on a line of its own above the
// amounts, so no amount is lost.
void printdos::printLabelled(const QString& label, const QString& overlay, const QString& line)
{
    const QString& on = codes().prnBoldOn;
    const QString& off = codes().prnBoldOff;
    if (line.left(overlay.size()).trimmed().isEmpty()) {
        print(widthCode_ + on + overlay + off + line.mid(overlay.size()));
        return;
    }
    print(widthCode_ + on + label + off);
    print(widthCode_ + line);
}

void printdos::printSubtotal()
{
    // The label stands before the first subtotal column's amount: over the blanks of the earlier
    // columns, at least 13 characters wide.
    int start = 0;
    int width = 0;
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        if (c.subtotal && start == 0)
            start = width;
        width += c.length + (i == 0 && c.subtotal ? 0 : 1);
    }
    double count = 0;
    const QString line = totalLine(QStringLiteral("sub"), count, true);
    if (line.trimmed().isEmpty())
        return;
    start = std::max(start, 14);
    const QString label = QStringLiteral("SubTotal(") + countText(count, 3) + u')' + currentSubgroup_;
    printLabelled(label, padLeft(label, start - 2) + u' ', line);
}

void printdos::groupBreak()
{
    const bool anySubtotal = std::any_of(columns_.cbegin(), columns_.cend(), [](const Column& c) { return c.subtotal; });
    // The rows under the headings have ended: a page that the totals begin repeats neither.
    prc_->EXTRALINE2.clear();
    if (subgroupSet_) {
        subgroupDue_ = true;
        if (anySubtotal)
            print(widthCode_ + rule_);
        printSubtotal();
        print(widthCode_ + rule_);
        currentSubgroup_ = nullToText(rs.value(group.trimmed()));
    }
    if (groupField_.isEmpty() || (subgroupSet_ && rowGroup_.of(rs, groupIndex_, groupField_) == currentGroupKey_)) {
        firstGroup_ = false;
        return;
    }
    headingPrinted_ = false;
    prc_->EXTRALINE1.clear();
    if (anySubtotal)
        print(widthCode_ + rule_);
    double count = 0;
    const QString line = totalLine(QStringLiteral("group"), count, true);
    groupTotalCount_ = static_cast<qint32>(count);
    if (!line.trimmed().isEmpty())
        printLabelled(groupTotalLabel(groupTotalCount_), groupTotalLabel(groupTotalCount_), line);
    setCurrentGroup(nullToText(groupValue()));
    print(widthCode_ + rule_);
    firstGroup_ = false;
}

void printdos::printRow()
{
    static RowBuffer buffer;
    buffer.clear(widthCode_);
    bool fill = true;
    const PrinterCodes& pc = codes();
    // Rows held packed are read cell by cell without a value made of each.
    const Recordset::Data* d = rs.data();
    const PackedRows* packed = d && d->packed && d->editRow.isEmpty() && !rs.bof() && !rs.eof() ? d->packed.get() : nullptr;
    const qsizetype row = packed ? d->position : -1;
    const double counted = rowCountsInTotals(COLL, rs) ? 1 : 0;
    for (Column& c : columns_) {
        const int L = c.length;
        QLatin1StringView plain;
        if (c.packedText && packed && packed->latin1Text(row, c.index, plain) && plainCell(plain, L)) {
            // One line that fits, with no printer code and no line break: as the text's own path
            // below puts it.
            buffer.putPadded(0, plain, L);
            buffer.fillFrom(1, L + 1);
            if (L < c.def->extendbeyondlimit)
                fill = false;
            continue;
        }
        PackedRows::NumberKind kind;
        double stored = 0;
        // A whole number read back in 64 bits reads as its column's 32 when it fits there.
        const bool storedRead =
            c.packedNumber && packed && packed->storedNumber(row, c.index, kind, stored) &&
            (kind == c.numberKind || (c.numberKind == PackedRows::NumberKind::Int && kind == PackedRows::NumberKind::LongLong &&
                                      stored >= double(std::numeric_limits<qint32>::min()) &&
                                      stored <= double(std::numeric_limits<qint32>::max())));
        if (storedRead && !std::isfinite(stored))
            stored = 0;   // as toNumber reads it
        const QVariant value = c.kind == Column::Serial || storedRead ? QVariant() : rs.value(c.index);
        if (c.kind != Column::Text) {
            QString cell;
            if (c.kind == Column::Serial) {
                // A serial number with more digits than its column has places prints as the same
                // stars whatever the number: worked out once.
                static constexpr qint32 kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
                const bool overflows = L > 0 && L < 9 && rowSerial_ >= kTens[L];
                if (overflows && !c.overflow.isEmpty()) {
                    numstr = c.overflow;
                } else {
                    numstr = formatAmount(rowSerial_, amount::WholeNumber, false, true, L, false, true, -1, false);
                    if (overflows)
                        c.overflow = numstr;
                }
                cell = numstr;
            } else if (c.kind == Column::Date) {
                const QDateTime date = toDateValue(value, zeroDate());
                if (nullToText(value).trimmed().isEmpty() || toNumber(date) < 3)
                    cell = spaces(L);
                else
                    cell = padLeft(QLocale::c().toString(date, c.def->showtime ? QStringLiteral("dd/MMM/yy h:mm")
                                                                                : QStringLiteral("dd/MMM/yy")),
                                   L);
            } else if (!storedRead && printsEmpty(*c.def, value, c.fieldType)) {
                cell = spaces(L);
            } else {
                // The cell follows from the number alone (the column's options stay as they are).
                const double number = storedRead ? stored : toNumber(value);
                quint64 key;
                std::memcpy(&key, &number, sizeof key);
                if (c.lastCell.isNull() || key != c.lastKey) {
                    auto known = c.cells.constFind(key);
                    if (known == c.cells.cend()) {
                        if (c.cells.size() >= 4096)
                            c.cells.clear();
                        known = c.cells.insert(key, formatAmount(number, c.style, c.def->showdrcr, c.def->showzero, L,
                                                                 c.def->showunit, true,
                                                                 isDecimalType(c.fieldType) ? c.def->DECIMALPLACES : -1,
                                                                 false));
                    }
                    c.lastKey = key;
                    c.lastCell = *known;
                }
                numstr = c.lastCell;
                cell = numstr;
            }
            buffer.put(0, cell);
            if (fill)
                buffer.fillFrom(1, L + 1);
        } else {
            QString text = c.def->masttabname.trimmed().isEmpty()
                               ? nullToText(value)
                               : lookupField(c.def->mastfldname, nullToText(value), c.def->masttabname, c.def->masteretcoll);
            // A text without the first character of any printer code holds none: most cells.
            const bool mayHoldCodes =
                std::any_of(text.cbegin(), text.cend(), [&](QChar ch) { return codeStarts_.contains(ch); });
            const bool bold = mayHoldCodes && !pc.prnBoldOn.isEmpty() && text.contains(pc.prnBoldOn);
            if (mayHoldCodes)
                for (const QString* code : cellCodes(pc))
                    if (!code->isEmpty())
                        text.remove(*code);
            int next = 0;
            auto put = [&](const QString& piece) {
                if (next < kBufferLines)
                    buffer.put(next, bold ? pc.prnBoldOn + piece + pc.prnBoldOff : piece);
                ++next;
            };
            auto putWrapped = [&](const QString& line, int width) {
                if (line.size() > width) {
                    for (const QString& piece : wrappedLines(line, width))
                        put(piece);
                } else if (bold) {
                    put(padLeft(line, width));
                } else {
                    if (next < kBufferLines)
                        buffer.putPadded(next, QStringView(line), width);
                    ++next;
                }
            };
            // Most texts are one line: no line break to look for.
            const bool oneLine = !text.contains(QLatin1Char('\r'));
            const QString first = oneLine ? text : nthLine(text, 1);
            if (first.trimmed().isEmpty()) {
                buffer.fillLine(0, L + 1);
                next = 1;
            } else {
                putWrapped(first, L);
            }
            if (fill) {
                const int lines = oneLine ? 1 : lineCount(text);
                const int E = c.def->extendbeyondlimit;
                for (int k = 2; k <= lines; ++k) {
                    const QString line = nthLine(text, k);
                    if (!line.trimmed().isEmpty())
                        putWrapped(line, E);
                }
            }
            buffer.fillFrom(std::min(next, kBufferLines), L + 1);
            if (L < c.def->extendbeyondlimit)
                fill = false;
        }
        if (c.total) {
            labelTot& t = labelcoll->item(c.def->varname);
            const double v = storedRead ? stored : toNumber(value);
            t.cntGtot += counted;
            t.cntSUBTOT += counted;
            t.cntsubtot1 += counted;
            t.SUBTOT1 += v;
            t.subtot += v;
            t.gtot += v;
        }
    }
    if (sumOnlyMode_)
        return;
    const int lines = WRAPREPORT ? buffer.used() : std::min(buffer.used(), 1);
    for (int n = 0; n < lines; ++n)
        if (buffer.isText(n) && !blankLine(buffer.cells(n)))
            print(buffer.line(n));
    if (extralinespace)
        print(QString());
}

void printdos::ShowReport(printclass& prc)
{
    prc_ = &prc;
    if (!labelcoll)
        labelcoll = labelTotalsFor(COLL);
    if (!collRepFooterCollection) {
        collRepFooterCollection = std::make_shared<Collection<QString>>();
        for (const QVariant* line : {&repfoot1, &repfoot2, &repfoot3, &repfoot4, &repfoot5, &repfoot6, &repfoot7,
                                     &repfoot8, &repfoot9, &repfoot10, &repfoot11})
            collRepFooterCollection->add(nullToText(*line));
        collRepFooterCollection->add(repfoot12);
        if (Additionalfooter)
            for (const auto& entry : *Additionalfooter)
                collRepFooterCollection->add(entry.value);
    }
    prc.PRINHEADER = !setdynamicprin;
    rowSerial_ = 0;
    if (setpglen) {
        prc.queueCommand(pageLengthCommand(currpglen));
        print(QString());
    }
    if (printpageno)
        ntmptable = createPageNoTable();
    print(QStringLiteral(" "));

    buildColumns();
    const QString margin = spaces(app().pageLeft);
    print(margin + nullToText(repohd) + addedHeading(), true);
    QStringList headings{REPOHD2};
    for (const QVariant* line : {&repohd3, &repohd4, &repohd5, &repohd6, &repohd7, &repohd8, &repohd9, &repohd10,
                                 &repohd11})
        headings.append(nullToText(*line));
    headings.append(repohd12);
    if (AdditionalHeader)
        for (const auto& entry : *AdditionalHeader)
            headings.append(entry.value);
    for (const QString& line : headings)
        if (!line.trimmed().isEmpty())
            print(margin + line, true);
    captionBlock();
    laterPageHeading();

    // Rows, groups and totals.
    if (!groupField_.isEmpty())
        setCurrentGroup(nullToText(groupValue()));
    if (subgroupSet_) {
        currentSubgroup_ = trimmedUpper(nullToText(rs.value(group.trimmed())));
        subgroupDue_ = true;
    }
    headingPrinted_ = false;
    firstGroup_ = true;
    while (!rs.eof()) {
        if (!belongsToGroup()) {
            groupBreak();
            continue;
        }
        ++rowSerial_;
        if (!headingPrinted_ && !groupField_.isEmpty())
            groupStart();
        if (subgroupDue_)
            subgroupHeading();
        printRow();
        rs.moveNext();
        firstGroup_ = false;
    }
    // The last rows are printed: a page that the closing totals or footers begin repeats no heading.
    prc_->EXTRALINE1.clear();
    prc_->EXTRALINE2.clear();
    print(widthCode_ + rule_);
    if (subgroupSet_) {
        printSubtotal();
        print(widthCode_ + rule_);
    }
    if (!groupField_.isEmpty()) {
        double count = 0;
        const QString line = totalLine(QStringLiteral("group"), count, false);
        if (!line.trimmed().isEmpty())
            printLabelled(groupTotalLabel(count), groupTotalLabel(count), line);
    }
    double grandCount = 0;
    const QString grand = totalLine(QStringLiteral("grand"), grandCount, true);
    const bool anyTotal = std::any_of(columns_.cbegin(), columns_.cend(), [](const Column& c) { return c.total; });
    if (anyTotal && showgt) {
        print(widthCode_ + rule_);
        const QString label = QStringLiteral("G.Total:(") + countText(grandCount, 4) + u')';
        printLabelled(label, label, grand);
    }
    print(widthCode_ + rule_);
    if (condensed_)
        print(codes().prnCondensedOff);
    finish();
}

void printdos::finish()
{
    // Footer lines, with the table's width code or one of their own.
    QString footerCode = widthCode_;
    if (footerCode.isEmpty()) {
        int longest = 0;
        for (const auto& entry : *collRepFooterCollection)
            longest = std::max(longest, static_cast<int>(rightTrimmed(QString(entry.value).remove(kDosFont)).size()));
        footerCode = widthCodeFor(longest + app().pageLeft, 94);
    }
    for (const auto& entry : *collRepFooterCollection) {
        const QString line = rightTrimmed(QString(entry.value).remove(kDosFont));
        if (!line.trimmed().isEmpty())
            print(footerCode + (footersAsTyped ? line : applyLineCode(line)), setdynamicprin);
    }

    QString closing;
    if (!reportID.trimmed().isEmpty())
        closing = QStringLiteral("Report ID ") + reportID + QStringLiteral("    ");
    if (isYes(getTuning(QStringLiteral("syreprundat"), QStringLiteral("N"))) && !hideRunDate)
        closing += QStringLiteral("Run Date : ") + QLocale::c().toString(serverDate(), QStringLiteral("dd/MMM/yyyy H:mm"));
    if (!closing.trimmed().isEmpty())
        print(closing);

    if (CLOSERS && rs.isOpen())
        rs.close();

    // Only a work table this connection made for the run is dropped; any other name is left alone.
    dropReportWorkTable(DELTABNAME);

    if (printpageno) {
        print(QString(QChar(12)));
        const QString heading = codes().prnBoldOn + padCentre(QStringLiteral("Index"), 50) + codes().prnBoldOff;
        print(heading);
        print(QString());
        prc_->setcustheader({heading});
        Recordset index = openRecordset(
            SqlFragment(QStringLiteral("select descr, pgno from %1 order by %2").arg(ntmptable, QLatin1String(kSurrogateKey))),
            adOpenStatic, adLockReadOnly);
        for (; !index.eof(); index.moveNext())
            print(padLeft(index.value(QStringLiteral("descr")), 60) + u' ' +
                  padRight(formatAmount(index.value(QStringLiteral("pgno")), amount::WholeNumber, false, true, 0, false,
                                        true, -1, false),
                           6));
        index.close();
        executeQuery(SqlFragment(QStringLiteral("drop table ") + ntmptable));
    }
}

}  // namespace vitalora
