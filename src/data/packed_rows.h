#pragma once
// Rows of values held compactly: each row's cells encoded one after the other in one byte buffer
// (a tag and the value's bytes; texts in one byte a character when they can be), read back as the
// QVariant that went in. A year's report rows take a fraction of the memory of QVariant cells.
// Rows are only appended; a row is read by walking its cells once.

#include <QByteArray>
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

    void squeeze()
    {
        bytes_.squeeze();
        rowStart_.shrink_to_fit();
    }

private:
    int columns_ = 0;
    QByteArray bytes_;
    std::vector<qsizetype> rowStart_;
    // Where each cell of the row read last starts: a row's values are mostly read together.
    mutable qsizetype cachedRow_ = -1;
    mutable std::vector<qsizetype> cellStart_;
};

}  // namespace vitalora
