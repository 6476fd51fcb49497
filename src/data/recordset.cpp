/*
 * Keeps a result's rows in memory behind an ADO-style cursor and writes single-row edits back
 * through the connection. Cells lie in one flat list, row after row, or in a packed block;
 * position names the current row, and -1 or the row count stands for before the first or past the
 * last. Reads go through requireRow, then take the pending edit row if there is one, else the
 * stored cell converted by its column type. setValue or addNew starts an edit, and update or
 * cancelUpdate ends it. The free functions at the end build recordsets from memory and cut one
 * recordset into others.
 */
#include "data/recordset.h"
#include "data/recordset_rows.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_values.h"
#include "data/error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vitalora {

namespace {
// Does not return, which lets columnIndex end on it without a value and lets the readers index
// straight after their range check.
[[noreturn]] void noSuchField(const QString& name)
{
    throw Error(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or "
                                     "ordinal."),
                name);
}

// Field names compare without regard to case; two plain ASCII first letters that differ in any
// case settle it without the full comparison.
bool sameName(const QString& a, const QString& b)
{
    // front() needs a non-empty text, so empty names are settled first: two empty ones match, an
    // empty and a filled one do not.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    const char16_t x = a.front().unicode(), y = b.front().unicode();
    // Setting bit 0x20 folds ASCII capitals onto small letters: 'N' (0x4E) and 'n' (0x6E) both
    // give 0x6E and go on, while 'Q' gives 0x71 and is turned away. Signs that happen to fold
    // together, such as '[' and '{', are told apart by the full comparison below.
    if (x < 0x80 && y < 0x80 && (x | 0x20) != (y | 0x20))
        return false;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The current row's cell as stored: no copy where the rows are held as the driver gave them; a
// packed cell is put in held.
const QVariant& storedHere(const Recordset::Data& data, int index, QVariant& held)
{
    if (data.packed) {
        held = data.packed->value(data.position, index);
        return held;
    }
    // Row-major: with 5 fields, position 2 and index 3 read cell 2 * 5 + 3 = 13.
    return data.cells[data.position * data.fields.size() + index];
}

// The equality find() uses. Null matches only Null. As soon as one side is a text, both compare as
// texts without regard to case, so the number 5 matches "5" but not "5.0".
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}
}  // namespace

int Recordset::fieldCount() const
{
    return data_ ? data_->visibleCount : 0;
}

const Field& Recordset::field(int index) const
{
    // Only the visible fields are answered here, while value(), text() and number() also accept
    // indexes of the fields held after them.
    if (!data_ || index < 0 || index >= data_->visibleCount)
        noSuchField(QString::number(index));
    return data_->fields[index];
}

// Answers -1 for an unknown name where columnIndex raises 3265, and does not see fields past
// visibleCount.
int Recordset::fieldIndex(const QString& name) const
{
    if (!data_)
        return -1;
    // A name already found by value() (or by the grouping that cut these rows) keeps its place.
    if (const auto known = data_->indexByName.constFind(name); known != data_->indexByName.cend()) {
        // The remembered place is checked again because columnIndex keeps names exactly as asked,
        // blanks included, and may have found a field past visibleCount. Such an entry must not
        // count as a match here.
        const int at = known.value();
        if (at < data_->visibleCount && sameName(data_->fields[at].name, name))
            return at;
    }
    for (int i = 0; i < data_->visibleCount; ++i)
        if (sameName(data_->fields[i].name, name))
            return i;
    return -1;
}

// The lookup behind reading and writing by name. It searches all the fields, the ones past
// visibleCount too, and the first match wins.
int Recordset::columnIndex(const QString& name) const
{
    if (!data_)
        noSuchField(name);
    // A name found once keeps its place: fields are only ever added after the ones read.
    const int known = data_->indexByName.value(name, -1);
    if (known >= 0 && known < data_->fields.size())
        return known;
    const QString trimmed = name.trimmed();
    for (int i = 0; i < data_->fields.size(); ++i) {
        if (sameName(data_->fields[i].name, trimmed)) {
            // Kept under the spelling the caller used, not the trimmed one, so the next call with
            // the same text is one hash lookup. Each spelling gets its own entry.
            data_->indexByName.insert(name, i);
            return i;
        }
    }
    noSuchField(name);
}

qsizetype Recordset::recordCount() const
{
    return data_ ? data_->rows : 0;
}

bool Recordset::bof() const
{
    // Without rows both bof and eof are true wherever the position stands, so an empty result
    // fails either test.
    return !data_ || data_->rows == 0 || data_->position < 0;
}

bool Recordset::eof() const
{
    return !data_ || data_->rows == 0 || data_->position >= data_->rows;
}

void Recordset::moveFirst()
{
    if (data_)
        data_->position = 0;
}

void Recordset::moveLast()
{
    // With no rows this sets -1, which bof and eof do not depend on since they test the row count
    // first.
    if (data_)
        data_->position = data_->rows - 1;
}

void Recordset::moveNext()
{
    // Stops one past the last row, so repeated calls at eof change nothing and one movePrevious
    // returns to the last row. movePrevious stops at -1 in the same way.
    if (data_ && data_->position < data_->rows)
        ++data_->position;
}

void Recordset::movePrevious()
{
    if (data_ && data_->position >= 0)
        --data_->position;
}

// Counts from 1; 0 means no current row.
qsizetype Recordset::absolutePosition() const
{
    return bof() || eof() ? 0 : data_->position + 1;
}

void Recordset::setAbsolutePosition(qsizetype position)
{
    // A position outside 1 to the row count is ignored and the cursor stays where it was, so the 0
    // that absolutePosition gives at an end cannot be restored through here.
    if (data_ && position >= 1 && position <= data_->rows)
        data_->position = position - 1;
}

void Recordset::requireRow() const
{
    // A row being added counts as a current row though it has no position yet; without that,
    // setValue after addNew would fail on an empty recordset.
    if (!data_ || (!data_->adding && (bof() || eof())))
        throw Error(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                                         "operation requires a current record."));
}

QVariant Recordset::value(int index) const
{
    if (!data_ || index < 0 || index >= data_->fields.size())
        noSuchField(QString::number(index));
    requireRow();
    // A non-empty editRow is the mark of a pending edit. Its values are already converted, so they
    // are returned as they are, and callers read back what they have just set.
    if (!data_->editRow.isEmpty())
        return data_->editRow[index];
    return fromDbValue(data_->stored(data_->position, index), data_->fields[index].colType);
}

// The cell exactly as stored, with no conversion. The reference points into the cell list, so it
// must not be held across a change to the rows.
const QVariant& Recordset::driverValue(int index) const
{
    if (!data_ || index < 0 || index >= data_->fields.size())
        noSuchField(QString::number(index));
    requireRow();
    // A packed row has no cell to refer to, and a pending edit would be missed. The caller must
    // rule out both: the assertion is gone from release builds.
    Q_ASSERT(!data_->packed && data_->editRow.isEmpty());
    return data_->cells[data_->position * data_->fields.size() + index];
}

void Recordset::dayAndTime(int index, QDate& day, QTime& time) const
{
    if (!data_ || index < 0 || index >= data_->fields.size())
        noSuchField(QString::number(index));
    requireRow();
    QDateTime value;
    // The stored cell may be read directly only while no edit is pending, since it would otherwise
    // give the value from before setValue.
    if (data_->editRow.isEmpty() && data_->fields[index].colType == ColType::DateTime) {
        QVariant held;
        const QVariant& stored = storedHere(*data_, index, held);
        if (dbDayAndTime(stored, day, time))
            return;
        // A text in another form (rows read one by one are not looked at first, to type such a
        // column as text): read as toDateValue reads texts.
        value = toDateValue(stored.typeId() == QMetaType::QString ? stored : this->value(index));
    } else {
        value = toDateValue(this->value(index));
    }
    day = value.date();
    time = value.time();
}

QString Recordset::text(int index) const
{
    if (!data_ || index < 0 || index >= data_->fields.size())
        noSuchField(QString::number(index));
    requireRow();
    const ColType type = data_->fields[index].colType;
    // Text columns skip the conversion value() makes. Other types, and text columns whose cell is
    // not held as a text, take the general path at the end.
    if (data_->editRow.isEmpty() && (type == ColType::Char || type == ColType::VarChar || type == ColType::Memo)) {
        QVariant held;
        const QVariant& stored = storedHere(*data_, index, held);
        if (stored.isNull())
            return QString();
        if (stored.typeId() == QMetaType::QString)
            return stored.toString();
    }
    return nullToText(value(index));
}

double Recordset::number(int index) const
{
    if (!data_ || index < 0 || index >= data_->fields.size())
        noSuchField(QString::number(index));
    requireRow();
    if (data_->editRow.isEmpty()) {
        QVariant held;
        const QVariant& stored = storedHere(*data_, index, held);
        const ColType type = data_->fields[index].colType;
        // A Null is 0 whatever its type; a whole number held in a real column reads as that double.
        if (stored.isNull())
            return 0;
        const int stores = stored.typeId();
        const bool whole = stores == QMetaType::LongLong || stores == QMetaType::Int;
        // Only these pairings of column type and stored type are read directly; the others go
        // through value() and toNumber. A BigInt beyond 2^53 loses its last digits as a double:
        // 9007199254740993 reads as 9007199254740992.
        if (((type == ColType::Double || type == ColType::Decimal) && (stores == QMetaType::Double || whole)) ||
            (type == ColType::BigInt && whole) || (type == ColType::Integer && stores == QMetaType::Int)) {
            const double number = stored.toDouble();
            // NaN and the infinities become 0, so they do not spread through a caller's sums.
            return std::isfinite(number) ? number : 0;
        }
    }
    return toNumber(value(index));
}

QVariant Recordset::value(const QString& name) const
{
    return value(columnIndex(name));
}

QString Recordset::text(const QString& name) const
{
    return text(columnIndex(name));
}

// Searches from the current row, that row included, so a caller looking for the next match must
// move one row first. A miss leaves the cursor at eof, or at bof when searching backwards.
bool Recordset::find(const QString& column, const QVariant& value, bool backwards)
{
    const int c = columnIndex(column);
    if (data_->rows == 0)
        return false;
    // From bof or eof the search starts at the nearest real row: with 4 rows, position 4 becomes 3
    // and -1 becomes 0.
    qsizetype row = std::clamp<qsizetype>(data_->position, 0, data_->rows - 1);
    const qsizetype step = backwards ? -1 : 1;
    for (; row >= 0 && row < data_->rows; row += step)
        if (sameValue(fromDbValue(data_->stored(row, c), data_->fields[c].colType), value)) {
            data_->position = row;
            return true;
        }
    data_->position = backwards ? -1 : data_->rows;
    return false;
}

bool Recordset::isUpdatable() const
{
    return data_ && data_->updatable;
}

void Recordset::requireUpdatable() const
{
    // Also guards the writers against a recordset without data, for which isUpdatable is false;
    // they use data_ unchecked after this call.
    if (!isUpdatable())
        throw Error(3251, QStringLiteral("Current Recordset does not support updating."));
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    requireUpdatable();
    const int c = columnIndex(name);
    requireRow();
    // The first change to a row copies the whole row, converted, into editRow, so that unchanged
    // fields still read correctly during the edit. The edited flags tell update() which columns to
    // write.
    if (data_->editRow.isEmpty()) {
        const int n = data_->fields.size();
        data_->editRow.resize(n);
        for (int i = 0; i < n; ++i)
            data_->editRow[i] = fromDbValue(data_->cell(data_->position, i), data_->fields[i].colType);
        data_->edited = QVector<bool>(n, false);
    }
    data_->editRow[c] = value;
    data_->edited[c] = true;
}

// Starts a blank row and drops any pending edit unwritten. Nothing reaches the table or the rows
// held before update().
void Recordset::addNew()
{
    requireUpdatable();
    data_->adding = true;
    data_->editRow = QVector<QVariant>(data_->fields.size());
    for (int i = 0; i < data_->fields.size(); ++i)
        data_->editRow[i] = QVariant(QMetaType(QMetaType::QString));
    // A column left unset stays out of the INSERT, so the database fills in its own default
    // instead of receiving a Null.
    data_->edited = QVector<bool>(data_->fields.size(), false);
}

void Recordset::cancelUpdate()
{
    if (!data_)
        return;
    data_->adding = false;
    data_->editRow.clear();
    data_->edited.clear();
}

void Recordset::update()
{
    requireUpdatable();
    // No edit is pending, so there is nothing to write.
    if (data_->editRow.isEmpty())
        return;
    Data& d = *data_;
    const int n = d.fields.size();
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < n; ++i)
        if (d.edited[i]) {
            columns.append(d.fields[i].name);
            values.append(d.editRow[i]);
        }
    if (d.adding) {
        if (!columns.isEmpty()) {
            QStringList marks(columns.size(), QStringLiteral("?"));
            d.connection->execute(SqlFragment(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(d.table, columns.join(QStringLiteral(", ")),
                                                       marks.join(QStringLiteral(", "))),
                                              values));
        }
        // The new row goes after the last one and becomes current: with 4 rows, position becomes 4
        // and the count 5. editRow holds one value per field, which keeps the flat list aligned.
        d.cells += d.editRow;
        d.position = d.rows++;
    } else if (!columns.isEmpty()) {
        QStringList sets;
        for (const QString& c : columns)
            sets.append(c + QStringLiteral(" = ?"));
        QStringList where;
        for (const QString& k : d.keyColumns) {
            where.append(k + QStringLiteral(" = ?"));
            // The key is taken from the stored cell, not from editRow, so a row whose key was
            // itself changed is still found under its old key. Key values follow the new ones, in
            // the order of the marks: setting name on the row with id 7 gives "SET name = ? WHERE
            // id = ?" with the new name, then 7.
            values.append(d.cell(d.position, columnIndex(k)));
        }
        d.connection->execute(SqlFragment(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                              .arg(d.table, sets.join(QStringLiteral(", ")),
                                                   where.join(QStringLiteral(" AND "))),
                                          values));
        // The held row changes only after the statement has returned; an exception from it leaves
        // both the old cells and the pending edit in place.
        for (int i = 0; i < n; ++i)
            d.cell(d.position, i) = d.editRow[i];
    }
    cancelUpdate();
}

void Recordset::deleteCurrent()
{
    requireUpdatable();
    requireRow();
    Data& d = *data_;
    QStringList where;
    QVariantList values;
    for (const QString& k : d.keyColumns) {
        where.append(k + QStringLiteral(" = ?"));
        values.append(d.cell(d.position, columnIndex(k)));
    }
    d.connection->execute(SqlFragment(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.table, where.join(QStringLiteral(" AND "))), values));
    const int n = d.fields.size();
    // The position is not moved, so the row after the deleted one becomes current, or eof is
    // reached if it was the last. A loop that deletes must not also call moveNext for that row.
    d.cells.remove(d.position * n, n);
    --d.rows;
}

// This and the two functions below give an empty value where there is no current row, instead of
// raising 3021. On a real row, an unknown field name still raises 3265.
QString fieldText(const Recordset& rs, const char* field)
{
    return rs.eof() || rs.bof() ? QString() : rs.text(QString::fromLatin1(field));
}

double fieldNumber(const Recordset& rs, const char* field)
{
    return rs.eof() || rs.bof() ? 0.0 : toNumber(rs.value(QString::fromLatin1(field)));
}

QDateTime fieldDate(const Recordset& rs, const char* field)
{
    return rs.eof() || rs.bof() ? zeroDate() : toDateValue(rs.value(QString::fromLatin1(field)));
}

Recordset memoryRows(const QList<MemoryField>& fields, const QList<QVariantList>& rows)
{
    auto data = std::make_shared<Recordset::Data>();
    for (const MemoryField& f : fields) {
        Field field;
        field.name = f.name;
        field.colType = f.type;
        field.type = adoTypeOf(f.type);
        field.definedSize = f.type == ColType::VarChar || f.type == ColType::Char ? f.size : 0;
        data->fields.append(field);
    }
    data->visibleCount = int(data->fields.size());
    for (const QVariantList& row : rows) {
        // Each row must hold exactly one value per field, in field order. Cells are found by
        // arithmetic alone, so a short or long row would shift all the rows after it.
        data->cells += row;
        ++data->rows;
    }
    return Recordset(std::move(data));
}

Recordset memoryRows(const QList<MemoryField>& fields, PackedRows rows)
{
    Recordset rs = memoryRows(fields, QList<QVariantList>{});
    rows.squeeze();
    // The count is read before the rows are moved away, and squeeze comes earlier still because
    // the block is const once shared.
    rs.data()->rows = rows.rowCount();
    rs.data()->packed = std::make_shared<const PackedRows>(std::move(rows));
    return rs;
}

namespace {

// Takes over the fields but not the table, key columns, connection or updatable flag: the copies
// are snapshots, detached from the statement that filled the source.
std::shared_ptr<Recordset::Data> emptyCopyOf(const Recordset::Data& from)
{
    auto data = std::make_shared<Recordset::Data>();
    data->fields = from.fields;
    data->visibleCount = from.visibleCount;
    data->indexByName = from.indexByName;   // the same fields: the names found stay found
    return data;
}

// Every field's own name found once (as columnIndex finds it: the first field of that name in any
// case), so that the snapshots cut from these rows start knowing them instead of each searching
// the fields anew for every name a caller asks.
void findEveryFieldName(Recordset::Data& data)
{
    for (qsizetype i = 0; i < data.fields.size(); ++i) {
        const QString& name = data.fields[i].name;
        if (data.indexByName.contains(name))
            continue;
        // A repeated name must lead to its first field, as a search would: for Code, NAME, code
        // the entry "code" gets 0, not 2.
        qsizetype first = i;
        for (qsizetype j = 0; j < i; ++j)
            if (data.fields[j].name.compare(name, Qt::CaseInsensitive) == 0) {
                first = j;
                break;
            }
        data.indexByName.insert(name, int(first));
    }
}

void copyRowInto(Recordset::Data& to, const Recordset::Data& from, qsizetype row)
{
    const int width = int(from.fields.size());
    // Values are copied as stored, not converted; the copy has the same column types and converts
    // them when read.
    for (int c = 0; c < width; ++c)
        to.cells.append(from.stored(row, c));
    ++to.rows;
}

}  // namespace

// keep is called with rs standing on the row to judge and must not move it, because the same
// cursor drives the loop. rs keeps its rows and is left at eof.
Recordset rowsWhere(Recordset& rs, const std::function<bool(const Recordset&)>& keep)
{
    auto kept = emptyCopyOf(*rs.data());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (keep(rs))
            copyRowInto(*kept, *rs.data(), rs.data()->position);
    return Recordset(std::move(kept));
}

// Packed rows are shared, not copied. The source's position and any pending edit do not pass to
// the copy.
Recordset rowsCopy(const Recordset& rs)
{
    auto copy = emptyCopyOf(*rs.data());
    copy->cells = rs.data()->cells;
    copy->packed = rs.data()->packed;
    copy->rows = rs.data()->rows;
    return Recordset(std::move(copy));
}

// Cuts rs into one recordset per distinct text of the column, trimmed and in capitals. Rows keep
// their order within a group, while the hash gives the groups in no set order. rs is emptied, so
// whatever else is needed from its rows must be read first.
QHash<QString, Recordset> rowsByColumn(Recordset& rs, const QString& column)
{
    QHash<QString, std::shared_ptr<Recordset::Data>> groups;
    findEveryFieldName(*rs.data());
    // Each group's rows counted first, so that its cells are made once at their size.
    std::vector<Recordset::Data*> groupOfRow;
    groupOfRow.reserve(std::size_t(rs.recordCount()));
    // Rows of one group mostly come together: a row whose text is its predecessor's joins its group
    // without the key made and looked up again.
    const int at = rs.fieldIndex(column.trimmed());
    QString previousText;
    Recordset::Data* previous = nullptr;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // An unknown column raises 3265 here on the first row, before any value has moved, so rs
        // still has its rows. With no rows the result is simply empty.
        const QString text = nullToText(at >= 0 ? rs.value(at) : rs.value(column));
        if (!previous || text != previousText) {
            // For the texts "a1", "a1", "B2", "A1 " the key is made three times, the second row
            // being skipped, and gives groups A1 with three rows and B2 with one.
            std::shared_ptr<Recordset::Data>& group = groups[text.trimmed().toUpper()];
            if (!group)
                group = emptyCopyOf(*rs.data());
            previous = group.get();
            previousText = text;
        }
        ++previous->rows;
        // Plain pointers stay good while the hash grows, because each group lives behind its own
        // shared pointer.
        groupOfRow.push_back(previous);
    }
    for (auto& group : groups) {
        group->cells.reserve(group->rows * group->fields.size());
        // The count served only to size the cells; it starts again from 0 and is rebuilt as the
        // runs arrive.
        group->rows = 0;
    }
    // The values move into their groups, each run of rows of one group at once; rs keeps its
    // fields and no rows.
    Recordset::Data& from = *rs.data();
    const qsizetype width = from.fields.size();
    for (std::size_t row = 0; row < groupOfRow.size();) {
        Recordset::Data& to = *groupOfRow[row];
        std::size_t end = row + 1;
        while (end < groupOfRow.size() && groupOfRow[end] == &to)
            ++end;
        if (from.packed) {
            for (std::size_t r = row; r < end; ++r)
                for (int c = 0; c < int(width); ++c)
                    to.cells.append(from.packed->value(qsizetype(r), c));
        } else {
            const qsizetype at = to.cells.size();
            to.cells.resize(at + qsizetype(end - row) * width);
            // In the example above the runs are rows 0-1, row 2 and row 3. With 3 fields, the run
            // at row 2 starts at cell 6 and moves 3 values.
            const auto first = from.cells.begin() + qsizetype(row) * width;
            std::move(first, first + qsizetype(end - row) * width, to.cells.begin() + at);
        }
        to.rows += qsizetype(end - row);
        row = end;
    }
    // The cells left behind have been moved from, so they are dropped together with the count and
    // position; rs then reads as an empty result.
    from.cells.clear();
    from.packed.reset();
    from.rows = 0;
    from.position = 0;
    QHash<QString, Recordset> result;
    for (auto it = groups.begin(); it != groups.end(); ++it)
        result.insert(it.key(), Recordset(std::move(it.value())));
    return result;
}

}  // namespace vitalora
