#pragma once
// Rows of values held compactly: each row's cells encoded one after the other in one byte buffer
// (a tag and the value's bytes; texts in one byte a character when they can be), read back as the
// QVariant that went in. A year's report rows take a fraction of the memory of QVariant cells.
// Rows are only appended; a row is read by walking its cells once.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QVariant>
#include <vector>

namespace vitalora {

class PackedRows {
public:
    explicit PackedRows(int columns = 0) : columns_(columns) {}

    int columnCount() const { return columns_; }
    qsizetype rowCount() const { return qsizetype(rowStart_.size()); }
    // The memory the rows take, in bytes.
    qsizetype bytes() const { return bytes_.capacity() + qsizetype(rowStart_.capacity() * sizeof(qsizetype)); }

    // A row is its columnCount() values, added one at a time after beginRow().
    void beginRow()
    {
        rowStart_.push_back(bytes_.size());
        cachedRow_ = -1;
    }
    void add(const QVariant& value);
    template <typename Values>
    void appendRow(const Values& values)
    {
        beginRow();
        for (const QVariant& v : values)
            add(v);
    }

    // The value as added; a null of any type comes back as an invalid QVariant.
    QVariant value(qsizetype row, int column) const;
    // The cell as it is held: two cells hold the same value when their bytes are the same.
    QByteArrayView storedBytes(qsizetype row, int column) const;
    // The cell's characters when it holds a text kept one byte a character (Latin-1); false for
    // any other value, a null or a text past Latin-1 among them. Read without a copy.
    bool latin1Text(qsizetype row, int column, QLatin1StringView& text) const;
    // The cell's number when it holds a double, or a whole number (kind Int for 32 bits, LongLong
    // for 64); false for any other value. number is the value as a double.
    enum class NumberKind { Double, Int, LongLong };
    bool storedNumber(qsizetype row, int column, NumberKind& kind, double& number) const;

    void squeeze()
    {
        bytes_.squeeze();
        rowStart_.shrink_to_fit();
    }

private:
    // Where the cell starts in bytes_, its row's cells found once.
    qsizetype cellAt(qsizetype row, int column) const;

    int columns_ = 0;
    QByteArray bytes_;
    std::vector<qsizetype> rowStart_;
    // Where each cell of the row read last starts: a row's values are mostly read together.
    mutable qsizetype cachedRow_ = -1;
    mutable std::vector<qsizetype> cellStart_;
};

}  // namespace vitalora
