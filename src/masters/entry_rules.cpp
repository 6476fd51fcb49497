/*
 * Turns a master's definition into what the entry form works with: the SQL that opens its records,
 * the kind, place and size of each control, the side grid's widths and texts, and the save. A
 * field's datatype and flags give its FieldKind, which then decides the control's name, width and
 * height. Fields are placed in one pass, and a second pass narrows boxes that would reach a
 * neighbour's label. A save collects the values in a buffer and writes them as an insert, or as an
 * update by code, inside one transaction. Positions and sizes are in twips.
 */
#include "masters/entry_rules.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/password_hash.h"
#include "data/transaction.h"

#include <QDate>

#include <algorithm>
#include <limits>

namespace vitalora {

namespace {

constexpr int kRow = 400;
constexpr int kFirstTop = 600;

int explicitTop(int row)
{
    // Row 3, for example, lies at 3 * 400 + 600 = 1800.
    return row * kRow + kFirstTop;
}

// Check boxes and drop-down lists: 600 for short columns, 150 per character, 5000 above 50.
int sizedWidth(int lenc)
{
    if (lenc < 5)
        return 600;
    return lenc > 50 ? 5000 : lenc * 150;
}

int controlHeight(FieldKind kind)
{
    switch (kind) {
    case FieldKind::CheckBox: return 255;
    case FieldKind::ColorBox: return 375;
    case FieldKind::RichText: return 700;
    default: return 315;
    }
}

}  // namespace

// Gives the query twice: squery without an order, so that a further condition can still be
// appended, and openQuery with the default order. Only the where fragment can bring parameters.
EntryQuery entryQuery(const SelectList& select, const QString& table, const SqlFragment& where,
                      const QString& deforder)
{
    QStringList columns;
    for (qsizetype i = 0; i < select.count(); ++i)
        columns.append(select.item(QString::number(i)).rscol);
    EntryQuery q;
    q.squery = SqlFragment(QStringLiteral("Select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ") + table);
    if (!where.isBlank())
        q.squery += SqlFragment(QStringLiteral(" where  ")) + where;
    q.openQuery = q.squery;
    if (!deforder.trimmed().isEmpty()) {
        q.currentOrder = deforder;
        q.openQuery += QStringLiteral(" order by ") + deforder;
    }
    return q;
}

// Appends one condition to a query that has no order yet. where must be the fragment squery was
// built with: it tells whether the text already holds a "where" and so needs "and". The code is
// passed as a parameter, trimmed.
SqlFragment recordByCodeQuery(const SqlFragment& squery, const SqlFragment& where, const QString& code,
                              const QString& keyColumn)
{
    return squery + (where.isBlank() ? QStringLiteral(" where ") : QStringLiteral(" and ")) +
           SqlFragment(QStringLiteral(" ") + keyColumn + QStringLiteral(" = ?"), {code.trimmed()});
}

// The order of the tests matters. The check box and colour flags count only for numeric columns, a
// date stays a date even with iscombo set, and a combo wins over rich text.
FieldKind fieldKind(const txprops& field)
{
    if (isNumericType(field.datatype)) {
        if (field.isCheckBox)
            return FieldKind::CheckBox;
        if (field.isColorBox)
            return FieldKind::ColorBox;
        return FieldKind::Number;
    }
    if (isDateType(field.datatype))
        return FieldKind::Date;
    if (field.iscombo)
        return FieldKind::Combo;
    if (field.isRTF)
        return FieldKind::RichText;
    return FieldKind::Text;
}

QString controlArrayName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::CheckBox: return QStringLiteral("Check0");
    case FieldKind::ColorBox: return QStringLiteral("lblColor0");
    case FieldKind::Number: return QStringLiteral("kvTextBox0");
    case FieldKind::Date: return QStringLiteral("kvDate0");
    case FieldKind::Combo: return QStringLiteral("Combo0");
    case FieldKind::RichText: return QStringLiteral("RichTextBox1");
    case FieldKind::Text: return QStringLiteral("Text0");
    }
    return {};
}

int controlWidth(FieldKind kind, const txprops& field)
{
    switch (kind) {
    case FieldKind::CheckBox: return sizedWidth(field.lenc);
    case FieldKind::ColorBox: return 495;
    case FieldKind::Number: return 1335;
    case FieldKind::Date: return 1500;
    case FieldKind::Combo: return field.customWidth > 0 ? field.customWidth : sizedWidth(field.lenc);
    case FieldKind::RichText: return 8000;
    case FieldKind::Text:
        // A length of 0 gives the full 5000 here, not the 600 that sizedWidth would return.
        // Otherwise 4000 is the limit: length 20 gives 3000, and length 27 would give 4050 and is
        // cut.
        if (field.lenc == 0)
            return 5000;
        return qMin(sizedWidth(field.lenc), 4000);
    }
    return 0;
}

namespace {

// A box as wide as its column may run under the label of a field placed beside it on the same row
// ("State" beside "City"): it is cut to end 100 twips before that label, and its description with
// it, so that no label stands over a box.
void keepBoxesOffTheirNeighbours(QList<FieldPlacement>& fields)
{
    constexpr int kNarrowest = 600;
    for (FieldPlacement& p : fields) {
        // Finds the nearest label to the right on the same row. If the limit stays at the maximum,
        // nothing stands beside the box and it keeps its width.
        int limit = std::numeric_limits<int>::max();
        for (const FieldPlacement& other : fields)
            if (&other != &p && other.label.top == p.control.top && other.label.left > p.control.left)
                limit = std::min(limit, other.label.left);
        if (limit == std::numeric_limits<int>::max())
            continue;
        // A box at 1500 with the next label at 4000 has 4000 - 100 - 1500 = 2400 of room, so a
        // width of 3000 becomes 2400. With less than 600 of room the width becomes 600.
        const int room = limit - 100 - p.control.left;
        if (p.control.width > room)
            p.control.width = std::max(kNarrowest, room);
        if (p.hasDescription) {
            // The description moves with the box's new right edge. In the example above it would
            // start at 4000, the label itself, so its width is clamped to 0 rather than going
            // negative.
            p.description.left = p.control.left + p.control.width + 100;
            p.description.width = std::clamp(limit - 100 - p.description.left, 0, p.description.width);
        }
    }
}

}  // namespace

EntryLayout layoutFields(const ControlList& fields, int leftLabelWidth)
{
    EntryLayout layout;
    QHash<FieldKind, int> counters;
    int labelIndex = 1;
    // A reference into the result, so the last position is returned to the caller as runningTop.
    int& top = layout.runningTop;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        const txprops& field = fields.item(QString::number(i));
        FieldPlacement p;
        p.kind = fieldKind(field);
        // Each kind counts for itself from 1, because a new hash entry starts at 0: a text, a
        // number and another text become Text0_1, kvTextBox0_1 and Text0_2.
        p.index = ++counters[p.kind];
        p.labelIndex = labelIndex;

        // A non-zero topp fixes the row and makes the label as wide as its caption. Otherwise the
        // field goes one row below the running top, with the common label width.
        if (field.topp != 0) {
            p.label = {field.lft, explicitTop(field.topp), int(field.CAPTION.size()) * kTwipsPerCharacter, 255};
            p.control.top = explicitTop(field.topp);
            p.control.left = field.lft + p.label.width + 100;
        } else {
            p.label = {100, top + kRow, leftLabelWidth, 255};
            p.control.top = top + kRow;
            p.control.left = leftLabelWidth + 150;
        }
        if (field.specifiedheight > 0) {
            p.label.height = field.specifiedheight;
            p.labelWraps = true;
        }
        p.control.width = controlWidth(p.kind, field);
        p.control.height = controlHeight(p.kind);
        // A rich text box is 700 high and needs two rows, so the next field that flows on starts
        // 800 below it instead of 400.
        if (p.kind == FieldKind::RichText)
            top += kRow;

        if (p.kind == FieldKind::Text && !field.mtable.isEmpty()) {
            p.hasDescription = true;
            p.description = {p.control.left + p.control.width + 100, p.control.top, 1500, 195};
            // The description uses up a label number: after a field with label 1 and a
            // description, the next field's label is 3.
            ++labelIndex;
        }

        // An explicit row also moves the running top, so fields without a topp continue below it.
        top = field.topp != 0 ? explicitTop(field.topp) : top + kRow;
        if (field.specifiedheight > 0)
            top += field.specifiedheight - 255;
        ++labelIndex;
        layout.fields.append(p);
    }
    // Runs after all fields are placed, since a neighbour may come later in the definition.
    keepBoxesOffTheirNeighbours(layout.fields);
    return layout;
}

int sideGridColumnTwips(const gridcols& column, int definedSize)
{
    if (column.colSize >= 1)
        return column.colSize * kTwipsPerCharacter;
    // Used when colSize gives no width. A size of 3 gives 500, 10 gives 1000, and 51 or more gives
    // 5000.
    const int w = definedSize < 0 ? 20 : definedSize;
    if (w <= 3)
        return 500;
    return w < 51 ? w * 100 : 5000;
}

QString sideGridCellText(const QVariant& value, bool isDate)
{
    if (isDate) {
        if (isNull(value) || isEmpty(value))
            return {};
        const QDateTime date = toDateValue(value, zeroDate());
        // Dates before 2 January 1900 are shown as blank, so 1 January 1900 itself counts as no
        // date.
        if (date < localDateTime(QDate(1900, 1, 2), QTime(0, 0)))
            return {};
        return nullToText(value);
    }
    if (isNull(value) || isEmpty(value))
        return QStringLiteral(" ");
    return nullToText(value);
}

RecordBuffer entrySaveBuffer(const QList<EntryValue>& values, const QString& table, bool uploadFlag)
{
    RecordBuffer buffer;
    for (const EntryValue& v : values)
        addUpdateField(buffer, v.column, v.value);
    // The upload mark goes only to a table that has the column.
    const TableDef* def = dbConnection().findTable(table);
    // CONSMAST gets the mark without being asked, other tables only with uploadFlag. A table that
    // findTable does not know gets none.
    if ((table == u"CONSMAST" || uploadFlag) && def && def->column(QStringLiteral("isuploaded")))
        addUpdateField(buffer, QStringLiteral("isuploaded"), 0);
    return buffer;
}

QString entryRecordKey(const QList<EntryValue>& values)
{
    for (const EntryValue& v : values)
        if (v.codeText)
            return v.value.toString().trimmed();
    return {};
}

void saveEntryRecord(const QString& table, bool adding, const QList<EntryValue>& values, bool uploadFlag)
{
    RecordBuffer buffer = entrySaveBuffer(values, table, uploadFlag);
    // The buffer is complete before the transaction begins. An error in the write leaves the
    // function before commit() is reached.
    Transaction transaction;
    if (adding)
        updatedatatable(table, QStringLiteral("I"), buffer);
    else
        updatedatatable(table, QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral(" code = ?"), {entryRecordKey(values)}));
    transaction.commit();
}

bool isPasswordColumn(const QString& column)
{
    // The whole name must match, apart from letter case and outer spaces: "PassWord " is a
    // password column, "password2" is not.
    const QStringView c = QStringView(column).trimmed();
    for (const char16_t* name : {u"passwd", u"password", u"pwd", u"passw"})
        if (c.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant storedPassword(const QVariant& typed)
{
    const QString text = typed.toString();
    // A value that is already a hash passes unchanged; saving a record whose password was not
    // retyped would otherwise hash the hash. An empty password stays empty.
    if (text.isEmpty() || isPasswordHash(text))
        return typed;
    return hashPassword(text);
}

}  // namespace vitalora
