#pragma once
// A client-side snapshot of a query's rows: fields with name, type code, defined size (from the
// schema registry) and base table, a current row with BOF/EOF, moves, find by column value, and values by name.
// A recordset opened updatable over one table writes its edits back by key; when the query lacks
// the key columns they are fetched as hidden fields.

#include "data/packed_rows.h"
#include "data/schema_registry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>

namespace vitalora {

class Connection;

struct Field {
    QString name;
    ColType colType = ColType::VarChar;
    int type = 0;           // field type code (ado_types.h)
    int definedSize = 0;    // characters for text columns; 0 when the registry does not say
    bool hidden = false;    // a key column fetched only for writing back
    QString baseTable;      // the table the column is read from; empty for an expression or when not known
};

class Recordset {
public:
    Recordset() = default;

    bool isOpen() const { return data_ != nullptr; }
    void close() { data_.reset(); }

    // Visible fields only.
    int fieldCount() const;
    const Field& field(int index) const;
    // The position of the field (0-based), -1 when there is none; names compare without case.
    int fieldIndex(const QString& name) const;

    qsizetype recordCount() const;
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // 1-based position of the current row; 0 at BOF or EOF.
    qsizetype absolutePosition() const;
    void setAbsolutePosition(qsizetype position);

    // The current row's value; error 3265 for an unknown field, 3021 when there is no current row.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    QVariant operator[](const QString& name) const { return value(name); }
    // The current row's value by place as the driver gave it, neither copied nor typed by the
    // field (a Null of the driver's type; a number or a text as the engine returned it), for a
    // read of many rows that converts each value itself: the row of a read row by row
    // (Connection::selectEach) only.
    const QVariant& driverValue(int index) const;
    // The current row's date as toDateValue(value(index)) reads it (the zero date for a null or no
    // date; a date column's text in another form as toDateValue reads texts), given as its day and
    // time of day: a date column's stored value is read by its digits, with no local date-time made
    // (each asks the C library for the zone), for grids that show several dates a line.
    void dayAndTime(int index, QDate& day, QTime& time) const;
    // The current row's value as nullToText(value(index)) gives it, a text column's stored text
    // taken as it is (no conversion on the way), for grids that show many texts a line.
    QString text(int index) const;
    QString text(const QString& name) const;
    // The same of toNumber(value(index)): a number column's stored number taken as it is.
    double number(int index) const;

    // Moves to the next row (the current one included) whose column equals the value (texts
    // without regard to case); at EOF when none does. backwards searches towards the start.
    bool find(const QString& column, const QVariant& value, bool backwards = false);

    // Editing (updatable recordsets only; error 3251 otherwise).
    bool isUpdatable() const;
    void setValue(const QString& name, const QVariant& value);
    void addNew();
    void update();          // writes the edited or new row back; the row is then current
    void cancelUpdate();
    void deleteCurrent();   // deletes the row in the table and from the snapshot

    // Building (used by the connection).
    struct Data;
    explicit Recordset(std::shared_ptr<Data> data) : data_(std::move(data)) {}
    Data* data() const { return data_.get(); }

private:
    void requireRow() const;
    void requireUpdatable() const;
    int columnIndex(const QString& name) const;   // hidden fields included; throws 3265

    std::shared_ptr<Data> data_;
};

struct Recordset::Data {
    QVector<Field> fields;       // visible fields first, hidden key fields after them
    int visibleCount = 0;
    QVector<QVariant> cells;     // row-major, as the driver gave them (see value())
    // Or, for a read-only snapshot held compactly, the rows packed (cells then stay empty).
    std::shared_ptr<const PackedRows> packed;
    qsizetype rows = 0;
    qsizetype position = 0;      // 0-based; -1 BOF, rows EOF

    // For writing back.
    Connection* connection = nullptr;
    QString table;
    QStringList keyColumns;
    bool updatable = false;
    bool adding = false;
    QVector<QVariant> editRow;   // the pending values while editing or adding
    QHash<QString, int> indexByName;   // names asked for and their fields
    QVector<bool> edited;

    QVariant& cell(qsizetype row, int column) { return cells[row * fields.size() + column]; }
    // A cell as stored, from either form.
    QVariant stored(qsizetype row, int column) const
    {
        return packed ? packed->value(row, column) : cells[row * fields.size() + column];
    }
};

// A field of the current row: text (empty), number (0) or date (the zero date) when there is no row.
QString fieldText(const Recordset& rs, const char* field);
double fieldNumber(const Recordset& rs, const char* field);
QDateTime fieldDate(const Recordset& rs, const char* field);

// A read-only recordset in memory with the fields given (name, type, characters of a text field)
// and the rows cell by cell, row after row.
struct MemoryField {
    QString name;
    ColType type = ColType::VarChar;
    int size = 255;
};
Recordset memoryRows(const QList<MemoryField>& fields, const QList<QVariantList>& rows);
// The same over rows held packed (one value a field, in the fields' order).
Recordset memoryRows(const QList<MemoryField>& fields, PackedRows rows);

}  // namespace vitalora
