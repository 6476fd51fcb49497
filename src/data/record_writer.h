#pragma once
// The generic record writer: the caller fills a record buffer with column names and values, names
// the table and says whether to insert or update; the writer takes each column's type and width
// from the schema registry, brings every value to its column (numbers, dates, text cut to width,
// never Null), builds one INSERT or UPDATE with bound values and runs it on the caller's
// connection, inside whatever transaction the caller holds. A failure is recorded and raised as
// error 1122.

#include "data/collection.h"
#include "data/sql_fragment.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <initializer_list>
#include <utility>

namespace vitalora {

class Connection;

// One column of a record buffer.
struct updateData {
    qint16 datatype = 0;    // the column's field type code (ado_types.h), filled by the writer
    double Maxlength = 0;   // the column's defined size (characters of a text column), filled by the writer
    QVariant colval;        // the value to write (text, number, date, Null, Empty, or an object)
    QString colname;        // the column name, in capitals
};

// Items keyed by their column name in capitals, in the order added.
using RecordBuffer = Collection<updateData>;

// Appends a column to the buffer. A name already in the buffer is shown as an error and then
// refused with the collection's duplicate-key error (457).
void addUpdateField(RecordBuffer& buffer, const QString& column, const QVariant& value);

// Builds and runs the statement: mode "U" updates the rows the condition selects (every row when
// the condition is blank); any other mode inserts one row. Fills each item's datatype and
// Maxlength. True when executed; any failure is logged and raised as error 1122 whose description
// ends with the statement.
bool updatedatatable(const QString& table, const QString& mode, RecordBuffer& buffer,
                     const SqlFragment& condition = {}, Connection* connection = nullptr);
// Inserts the rows as updatedatatable inserts each (types, widths and values from the registry),
// in a few multi-row statements: consecutive rows that name the same columns in the same order
// share a statement, a few hundred rows at a time. The caller's transaction holds them together;
// a failure is logged and raised as error 1122 like updatedatatable's.
void insertRecords(const QString& table, QList<RecordBuffer>& rows, Connection* connection = nullptr);

// The columns of rows that each name the same ones in the same order (the lines of a bill): named
// and checked once, each row then a copy of them holding its own values by place.
class RecordLayout {
public:
    explicit RecordLayout(std::initializer_list<const char*> columns);
    // A buffer of the layout's columns holding the values given, in the columns' order (error 5
    // when there are not as many values as columns).
    template <typename... Values>
    RecordBuffer row(Values&&... values) const
    {
        refuseCount(qsizetype(sizeof...(Values)));
        RecordBuffer buffer = columns_;
        qsizetype at = 0;
        ((buffer.item(++at).colval = QVariant(std::forward<Values>(values))), ...);
        return buffer;
    }

private:
    void refuseCount(qsizetype values) const;
    RecordBuffer columns_;
};

bool callUpdateDataTable(const QString& table, const QString& mode, RecordBuffer& buffer,
                         const SqlFragment& condition = {}, Connection* connection = nullptr);

// Stores the size and type into the item of that column (error 5 when the buffer has none).
void setColumnInfo(RecordBuffer& buffer, const QString& column, double size, int type);

// The value the writer binds for an item whose datatype and Maxlength are filled: a number (0 for
// Null or text that is no number), a date to the minute (the zero date for none), bytes, or text
// cut to the width (a char(n) column's right-trimmed). Never Null.
QVariant writtenValue(const updateData& item);

}  // namespace vitalora
