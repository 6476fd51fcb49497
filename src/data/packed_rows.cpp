/*
 * Encodes values into one byte buffer, each cell a tag byte followed by its payload, and decodes
 * them again. A row begins with beginRow() and then takes exactly columnCount() calls of add(),
 * which picks the tag from the value's type. The readers go through cellAt(), which walks the
 * row's cells with skipCell() and keeps their offsets, then decode from the offset found. Nothing
 * in the buffer marks the end of a row or a column's type, so add(), skipCell() and readCell()
 * must agree on the width of each tag's payload. Row and column numbers are not checked.
 */
#include "data/packed_rows.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QTimeZone>

#include <algorithm>
#include <cstring>

namespace vitalora {

namespace {

// Held as the first byte of a cell. A new tag needs its width in skipCell() as well as its
// decoding in readCell(), or the cells after it in the row are found at wrong offsets.
enum Tag : char {
    Null,
    NullText,    // a text that is null (QString()), not a null value
    Int,
    LongLong,
    Double,
    Bool,
    Latin1Text,
    Utf16Text,
    Bytes,
    Date,
    Time,
    LocalDateTime,
    UtcDateTime,
    Streamed,    // any other type, through QDataStream
};

template <typename T>
void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies with memcpy because cells follow one another without padding, so a number may start at an
// address not aligned for its type.
template <typename T>
T take(const char*& at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

// Seven bits a byte, lowest first, the high bit set on each byte but the last. A length of 300
// becomes 0xAC 0x02, and takeLength() adds them up as 44 + (2 << 7). Lengths up to 127 take one
// byte.
void putLength(QByteArray& out, qsizetype length)
{
    auto n = quint64(length);
    while (n >= 0x80) {
        out.append(char(n | 0x80));
        n >>= 7;
    }
    out.append(char(n));
}

qsizetype takeLength(const char*& at)
{
    quint64 n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*at++);
        n |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return qsizetype(n);
    }
}

void putText(QByteArray& out, const QString& text)
{
    if (text.isNull()) {
        out.append(NullText);
        return;
    }
    // One byte a character, written straight into the buffer; taken back for the two-byte form at
    // the first character past Latin-1.
    const qsizetype start = out.size();
    out.append(Latin1Text);
    putLength(out, text.size());
    const qsizetype first = out.size();
    // Growing to at least twice the capacity keeps the cost of many small texts down, since the
    // buffer is not moved for each one.
    if (out.capacity() < first + text.size())
        out.reserve(std::max(first + text.size(), 2 * out.capacity()));
    out.resize(first + text.size());
    char* to = out.data() + first;
    for (const QChar c : text) {
        if (c.unicode() > 0xff) {
            // Cuts off the tag, the length and the characters already written, so the two-byte
            // cell starts where the abandoned one did.
            out.truncate(start);
            out.append(Utf16Text);
            putLength(out, text.size());
            out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
            return;
        }
        *to++ = char(c.unicode());
    }
}

void putStreamed(QByteArray& out, const QVariant& value)
{
    QByteArray streamed;
    {
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        stream << value;
    }
    out.append(Streamed);
    putLength(out, streamed.size());
    out.append(streamed);
}

// `at` moved past the cell there.
void skipCell(const char*& at)
{
    switch (Tag(*at++)) {
    case Null:
    case NullText:
        return;
    case Int:
        at += sizeof(qint32);
        return;
    case LongLong:
    case Double:
    case Date:
        at += sizeof(qint64);
        return;
    case Bool:
        at += 1;
        return;
    case Time:
        at += sizeof(qint32);
        return;
    case LocalDateTime:
    case UtcDateTime:
        at += sizeof(qint64) + sizeof(qint32);
        return;
    case Latin1Text:
    case Bytes:
    case Streamed:
        // takeLength() moves at past the length bytes before the sum is made, since the right side
        // of an assignment is evaluated first; the payload's size is thus added from its first
        // byte.
        at += takeLength(at);
        return;
    case Utf16Text:
        at += takeLength(at) * qsizetype(sizeof(char16_t));
        return;
    }
}

// The cell at `at`, and `at` moved past it; skip: only moved.
QVariant readCell(const char*& at, bool skip)
{
    const Tag tag = Tag(*at++);
    switch (tag) {
    case Null:
        return {};
    case NullText:
        return skip ? QVariant() : QVariant(QString());
    case Int:
        return take<qint32>(at);
    case LongLong:
        return take<qint64>(at);
    case Double:
        return take<double>(at);
    case Bool:
        return bool(take<char>(at));
    case Latin1Text:
    case Utf16Text:
    case Bytes:
    case Streamed: {
        const qsizetype length = takeLength(at);
        const char* begin = at;
        at += tag == Utf16Text ? length * qsizetype(sizeof(char16_t)) : length;
        if (skip)
            return {};
        if (tag == Latin1Text)
            return QString::fromLatin1(begin, length);
        if (tag == Utf16Text)
            return QString(reinterpret_cast<const QChar*>(begin), length);
        if (tag == Bytes)
            return QByteArray(begin, length);
        // Wraps the buffer's bytes without copying them; they need to last only until the value
        // has been read out below.
        QByteArray bytes = QByteArray::fromRawData(begin, length);
        QDataStream stream(bytes);
        QVariant value;
        stream >> value;
        return value;
    }
    case Date:
        return QDate::fromJulianDay(take<qint64>(at));
    case Time:
        return QTime::fromMSecsSinceStartOfDay(take<qint32>(at));
    case LocalDateTime:
    case UtcDateTime: {
        // The day is taken before the time, in the order add() writes them.
        const QDate day = QDate::fromJulianDay(take<qint64>(at));
        const QTime time = QTime::fromMSecsSinceStartOfDay(take<qint32>(at));
        if (skip)
            return {};
        return tag == UtcDateTime ? QDateTime(day, time, QTimeZone::utc()) : QDateTime(day, time);
    }
    }
    return {};
}

}  // namespace

void PackedRows::add(const QVariant& value)
{
    if (value.isNull()) {
        bytes_.append(Null);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        // Qt 6 does not count a variant holding a null QString as null, so such a text gets past
        // the check above and putText() gives it its own tag.
        putText(bytes_, *static_cast<const QString*>(value.constData()));
        return;
    case QMetaType::Int:
        bytes_.append(Int);
        put<qint32>(bytes_, value.toInt());
        return;
    case QMetaType::LongLong:
        bytes_.append(LongLong);
        put<qint64>(bytes_, value.toLongLong());
        return;
    case QMetaType::Double:
        bytes_.append(Double);
        put<double>(bytes_, value.toDouble());
        return;
    case QMetaType::Bool:
        bytes_.append(Bool);
        put<char>(bytes_, value.toBool() ? 1 : 0);
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        bytes_.append(Bytes);
        putLength(bytes_, bytes.size());
        bytes_.append(bytes);
        return;
    }
    case QMetaType::QDate:
        if (const QDate d = value.toDate(); d.isValid()) {
            bytes_.append(Date);
            put<qint64>(bytes_, d.toJulianDay());
            return;
        }
        // An invalid date, like an invalid time or date-time below, leaves the switch and is
        // streamed whole, as it has no usable day or millisecond number.
        break;
    case QMetaType::QTime:
        if (const QTime t = value.toTime(); t.isValid()) {
            bytes_.append(Time);
            put<qint32>(bytes_, t.msecsSinceStartOfDay());
            return;
        }
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const Qt::TimeSpec spec = dt.timeSpec();
        // Only local time and UTC are fully told by their tag. A date-time with an offset or a
        // named zone is streamed, or its zone would be lost.
        if (dt.isValid() && (spec == Qt::LocalTime || spec == Qt::UTC)) {
            bytes_.append(spec == Qt::UTC ? UtcDateTime : LocalDateTime);
            put<qint64>(bytes_, dt.date().toJulianDay());
            put<qint32>(bytes_, dt.time().msecsSinceStartOfDay());
            return;
        }
        break;
    }
    default:
        break;
    }
    putStreamed(bytes_, value);
}

// For a row holding the int 7 and the text "ab", the cells take 5 bytes (tag, 4) and 4 bytes (tag,
// length, 2), so the offsets kept are 0, 5 and 9 from the row's start. The extra last entry gives
// the last cell an end. The const readers write this cache, so two threads must not read one
// object at the same time.
qsizetype PackedRows::cellAt(qsizetype row, int column) const
{
    if (row != cachedRow_) {
        const char* const base = bytes_.constData();
        cellStart_.resize(std::size_t(columns_) + 1);
        const char* at = base + rowStart_[std::size_t(row)];
        for (int c = 0; c < columns_; ++c) {
            cellStart_[std::size_t(c)] = at - base;
            skipCell(at);
        }
        cellStart_[std::size_t(columns_)] = at - base;
        cachedRow_ = row;
    }
    return cellStart_[std::size_t(column)];
}

QVariant PackedRows::value(qsizetype row, int column) const
{
    const char* at = bytes_.constData() + cellAt(row, column);
    return readCell(at, false);
}

QByteArrayView PackedRows::storedBytes(qsizetype row, int column) const
{
    // cellAt() must run first: it fills cellStart_ for this row, which the next line reads for the
    // cell's end. The view points into the buffer and holds only until rows are added or squeezed.
    // The tag is part of it, so an int 5 and a 64-bit 5 differ.
    const qsizetype start = cellAt(row, column);
    return QByteArrayView(bytes_.constData() + start, cellStart_[std::size_t(column) + 1] - start);
}

bool PackedRows::latin1Text(qsizetype row, int column, QLatin1StringView& text) const
{
    const char* at = bytes_.constData() + cellAt(row, column);
    // An empty text that is not null passes here and gives an empty view; on false, text is left
    // as it was.
    if (Tag(*at++) != Latin1Text)
        return false;
    const qsizetype length = takeLength(at);
    text = QLatin1StringView(at, length);
    return true;
}

bool PackedRows::storedNumber(qsizetype row, int column, NumberKind& kind, double& number) const
{
    const char* at = bytes_.constData() + cellAt(row, column);
    switch (Tag(*at++)) {
    case Double:
        kind = NumberKind::Double;
        number = take<double>(at);
        return true;
    case Int:
        kind = NumberKind::Int;
        number = take<qint32>(at);
        return true;
    case LongLong:
        kind = NumberKind::LongLong;
        // Whole numbers beyond 2^53 may be rounded: 9007199254740993 comes out as
        // 9007199254740992. The kind tells the caller that this can have happened.
        number = double(take<qint64>(at));
        return true;
    default:
        return false;
    }
}

}  // namespace vitalora
