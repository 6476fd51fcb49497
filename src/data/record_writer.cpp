#include "data/record_writer.h"

#include "data/ado_types.h"
#include "data/connection.h"
#include "data/money_writes.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/db_values.h"
#include "data/dialect.h"
#include "data/error_log.h"
#include "data/statement_records.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <bit>
#include <cmath>

namespace vitalora {

namespace {

const QString kEmptyText = QStringLiteral("");   // an empty text that binds as '' and never as Null

bool isWholeNumberType(int type)
{
    using namespace ado;
    return type == adSmallInt || type == adInteger || type == adTinyInt || type == adUnsignedTinyInt ||
           type == adBigInt;
}

bool isBinaryType(int type)
{
    return type == ado::adLongVarBinary;
}

// The text brought to its column: cut to the width when its trimmed length exceeds it; a char(n)
// column's text right-trimmed. A text whose content fits but whose blanks do not loses the blanks
// beyond the width (trailing ones first), so that it is written whole rather than refused.
QString fittedText(const QVariant& value, int width, bool fixedWidth)
{
    QString text = nullToText(value, QString());
    if (width > 0 && text.trimmed().size() > width)
        text = padLeft(text, width);
    if (fixedWidth)
        text = rightTrimmed(text);
    if (width > 0 && text.size() > width)
        text = text.mid(width).trimmed().isEmpty() ? text.left(width) : text.trimmed();
    return text.isNull() ? kEmptyText : text;
}

QString quotedName(const QString& name, const Connection& connection)
{
    const DbKind kind = connection.kind();
    if (kind == DbKind::Access || kind == DbKind::SqlServer)
        return QLatin1Char('[') + name + QLatin1Char(']');
    return name;
}

// The column's name trimmed and in capitals, as the buffer keeps it. The names callers write are
// plain ASCII: those are brought to capitals without the Unicode case tables, and one already in
// capitals is shared rather than copied (a save of many lines names each column once a line).
QString bufferedName(const QString& column)
{
    if (column.isEmpty() || column.front().isSpace() || column.back().isSpace())
        return column.trimmed().toUpper();
    qsizetype lower = -1;
    for (qsizetype i = 0; i < column.size(); ++i) {
        const char16_t u = column[i].unicode();
        if (u >= 0x80)
            return column.toUpper();
        if (lower < 0 && u >= 'a' && u <= 'z')
            lower = i;
    }
    if (lower < 0)
        return column;
    QString name = column;
    for (qsizetype i = lower; i < name.size(); ++i)
        if (const char16_t u = name[i].unicode(); u >= 'a' && u <= 'z')
            name[i] = QChar(char16_t(u - 32));
    return name;
}

}  // namespace

void addUpdateField(RecordBuffer& buffer, const QString& column, const QVariant& value)
{
    const QString name = bufferedName(column);   // names are kept trimmed and in capitals
    updateData item;
    item.colname = name;
    item.colval = value;
    try {
        buffer.add(std::move(item), name);
    } catch (const Error& e) {
        if (e.number() != err::DuplicateKey)
            throw;
        msgBox(QStringLiteral("Error: Following code is duplicatd in updation ") + column);
        throw;
    }
}

RecordLayout::RecordLayout(std::initializer_list<const char*> columns)
{
    columns_.reserve(qsizetype(columns.size()));
    for (const char* column : columns)
        addUpdateField(columns_, QString::fromLatin1(column), QVariant());
}

void RecordLayout::refuseCount(qsizetype values) const
{
    if (values != columns_.count())
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("A row of %1 values was given for %2 columns").arg(values).arg(columns_.count()),
                    QStringLiteral("RecordLayout::row"));
}

void setColumnInfo(RecordBuffer& buffer, const QString& column, double size, int type)
{
    updateData& item = buffer.item(column.trimmed().toUpper());
    item.Maxlength = size;
    item.datatype = qint16(type);
}

QVariant writtenValue(const updateData& item)
{
    const int type = item.datatype;
    if (type == ado::adBoolean)
        return toNumber(item.colval) != 0 ? 1 : 0;
    if (isWholeNumberType(type))
        return qint64(std::llround(toNumber(item.colval)));
    if (isNumericType(type))
        return item.colval.typeId() == QMetaType::Double &&
                       std::isfinite(*static_cast<const double*>(item.colval.constData()))
                   ? item.colval
                   : QVariant(toNumber(item.colval));
    if (isDateType(type)) {
        // Written to the minute.
        const QDateTime moment = toDateValue(item.colval, zeroDate());
        const QTime time = moment.time();
        if (time.second() == 0 && time.msec() == 0 && moment.timeSpec() == Qt::LocalTime)
            return moment;
        return localDateTime(moment.date(), QTime(time.hour(), time.minute()));
    }
    if (isBinaryType(type)) {
        QByteArray bytes = isNull(item.colval) || isEmpty(item.colval) ? QByteArray() : item.colval.toByteArray();
        return bytes.isNull() ? QByteArray("") : bytes;
    }
    // A text that fits its column as it stands is bound as it stands.
    const int width = int(item.Maxlength);
    const bool fixedWidth = type == ado::adChar;
    if (item.colval.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(item.colval.constData());
        if (text.isNull())
            return kEmptyText;
        if (width <= 0 || text.size() <= width) {
            if (!fixedWidth || text.isEmpty() || !text.back().isSpace())
                return item.colval;
            const QString fitted = rightTrimmed(text);   // the blanks a fixed-width column would keep
            return fitted.isNull() ? kEmptyText : fitted;
        }
    }
    return fittedText(item.colval, width, fixedWidth);
}

namespace {

// Fills each item's type and width from the table's definition (never from the driver); the
// column names as the statement writes them.
QStringList typedColumns(const TableDef& def, RecordBuffer& buffer, const Connection& target)
{
    if (buffer.isEmpty())
        throw Error(dberr::Other, QStringLiteral("The record to write into %1 holds no columns").arg(def.name));
    QStringList names;
    for (auto& entry : buffer) {
        const ColumnDef* column = def.column(entry.value.colname);
        if (!column || column->surrogate)
            throw Error(dberr::Other, QStringLiteral("%1 is not a column of %2").arg(entry.value.colname, def.name));
        const int size = column->isText() && column->type != ColType::Memo ? column->width : 0;
        entry.value.Maxlength = size;
        entry.value.datatype = adoTypeOf(column->type);
        names.append(quotedName(entry.value.colname, target));
    }
    return names;
}

const TableDef& tableToWrite(const Connection& target, const QString& table)
{
    const TableDef* def = target.findTable(table);
    if (!def)
        throw Error(dberr::MissingTable, QStringLiteral("no such table: %1").arg(table.trimmed()));
    return *def;
}

// A failed write: the failure recorded, the error-log line written, error 1122 raised with the
// statement as a message may show it (its text and the count of its values).
[[noreturn]] void raiseWriteFailure(const Error& e, const SqlFragment& statement, const QString& table,
                                    const QString& columnList)
{
    const QString shown = loggedStatement(statement);
    try {
        logQueryError(shown, e.description());
    } catch (const std::exception&) {
        // The failure record is best effort: the caller must still see the failure itself.
    }
    setCurrentError(e);
    const QString probe = QStringLiteral("select ") + columnList + QStringLiteral(" from ") + table +
                          QStringLiteral(" where 1=2 ");
    writeLog(nullptr, 1, QStringLiteral("Error inside updatedatatable ") + probe + QStringLiteral(" ::updtquery ") + shown);
    // A full disk is said in the program's words alone: the statement is in the log.
    if (const auto* full = dynamic_cast<const DbError*>(&e); full && full->kind() == DbErrorKind::DiskFull)
        throw *full;
    throw Error(err::StatementFailed, e.description() + QLatin1Char(' ') + shownStatement(statement),
                QStringLiteral("updatedatatable"));
}

// Rows of one multi-row INSERT: as many as keep the statement within a few thousand values.
constexpr int kInsertValuesPerStatement = 1000;
constexpr int kInsertRowsPerStatement = 200;
// Rows of one insert whose columns' values are each one bound value the engine unpacks.
constexpr int kUnpackedRowsPerStatement = 5000;

// Two values as the writer binds them that bind alike: the same type and the same value (a
// number to its bits, so that 0 and -0 stay apart).
bool sameWrittenValue(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType())
        return false;
    switch (a.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    case QMetaType::Double:
        return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return a.toLongLong() == b.toLongLong();
    case QMetaType::QDateTime:
        return *static_cast<const QDateTime*>(a.constData()) == *static_cast<const QDateTime*>(b.constData());
    default:
        return false;
    }
}

}  // namespace

bool updatedatatable(const QString& table, const QString& mode, RecordBuffer& buffer, const SqlFragment& condition,
                     Connection* connection)
{
    Connection& target = connection ? *connection : dbConnection();
    // A money table is the door's, whatever columns the buffer names.
    refuseMoneyWriteWithoutPermit(target, {}, table);
    QString columnList;
    SqlFragment statement;
    try {
        QStringList names;
        for (const auto& entry : buffer)
            names.append(quotedName(entry.value.colname, target));
        columnList = names.join(QLatin1Char(','));
        const TableDef& def = tableToWrite(target, table);
        typedColumns(def, buffer, target);

        QVariantList values;
        for (const auto& entry : buffer)
            values.append(writtenValue(entry.value));

        if (mode.trimmed().compare(QLatin1String("U"), Qt::CaseInsensitive) == 0) {
            QStringList pairs;
            for (const QString& name : names)
                pairs.append(name + QStringLiteral(" = ?"));
            statement = SqlFragment(QStringLiteral("update ") + def.name + QStringLiteral(" set ") +
                                        pairs.join(QLatin1Char(',')),
                                    values);
            if (!condition.isBlank())
                statement += QStringLiteral(" where ") + condition;
        } else {
            const QStringList marks(names.size(), QStringLiteral("?"));
            statement = SqlFragment(QStringLiteral("insert into ") + def.name + QStringLiteral(" (") + columnList +
                                        QStringLiteral(") values ( ") + marks.join(QLatin1Char(',')) +
                                        QStringLiteral(" )"),
                                    values);
        }

        rememberQuery(statement);
        target.runCached(statement);
        return true;
    } catch (const Error& e) {
        raiseWriteFailure(e, statement, table, columnList);
    }
}

void insertRecords(const QString& table, QList<RecordBuffer>& rows, Connection* connection)
{
    Connection& target = connection ? *connection : dbConnection();
    // A money table is the door's, whatever columns the buffer names.
    refuseMoneyWriteWithoutPermit(target, {}, table);
    QString columnList;
    SqlFragment statement;
    try {
        const TableDef& def = tableToWrite(target, table);
        for (qsizetype first = 0; first < rows.size();) {
            // The run of rows that name the same columns in the same order, cut to one statement.
            const QStringList names = typedColumns(def, rows[first], target);
            columnList = names.join(QLatin1Char(','));
            // One row goes by a plain insert: its values packed into arrays would cost the client
            // more than the one statement saves.
            const QString unpacked =
                rows.size() - first > 1 ? target.dialect().unpackedInsert(def, names) : QString();
            const qsizetype valuesMost =
                std::max<qsizetype>(1, std::min<qsizetype>(kInsertRowsPerStatement, kInsertValuesPerStatement / names.size()));
            const qsizetype most = unpacked.isEmpty() ? kInsertRowsPerStatement : kUnpackedRowsPerStatement;
            qsizetype end = first + 1;
            while (end < rows.size() && end - first < most && rows[end].count() == rows[first].count()) {
                bool same = true;
                for (qsizetype i = 1; i <= rows[first].count() && same; ++i)
                    same = rows[end].item(i).colname == rows[first].item(i).colname;
                if (!same)
                    break;
                // The same columns as the run's first row: the same sizes and types.
                for (qsizetype i = 1; i <= rows[first].count(); ++i) {
                    rows[end].item(i).Maxlength = rows[first].item(i).Maxlength;
                    rows[end].item(i).datatype = rows[first].item(i).datatype;
                }
                ++end;
            }
            if (!unpacked.isEmpty() && end - first > 1) {
                QVariantList columns;
                for (qsizetype c = 1; c <= names.size(); ++c) {
                    QVariantList values;
                    values.reserve(end - first);
                    for (qsizetype r = first; r < end; ++r)
                        values.append(toDbValue(writtenValue(rows[r].item(c))));
                    columns.append(target.dialect().unpackedValues(values));
                    if (!columns.last().isValid())
                        break;
                }
                if (columns.last().isValid()) {
                    statement = SqlFragment(unpacked, std::move(columns));
                    rememberQuery(statement);
                    target.runCached(statement);
                    first = end;
                    continue;
                }
                // A value the unpacking cannot pass: the run goes by multi-row inserts.
                end = std::min(end, first + kInsertRowsPerStatement);
            }
            // The run's values as written, row by row; then a statement for as many rows as fit.
            const qsizetype width = names.size();
            QVariantList written;
            written.reserve((end - first) * width);
            for (qsizetype r = first; r < end; ++r)
                for (const auto& entry : rows[r])
                    written.append(writtenValue(entry.value));
            for (qsizetype at = 0; at < end - first;) {
                const qsizetype left = end - first - at;
                // A column whose value every row left repeats is bound once where the engine can.
                QList<bool> shared(width, left > 1);
                qsizetype sharedCount = 0;
                for (qsizetype c = 0; c < width; ++c) {
                    const QVariant& value = written[at * width + c];
                    for (qsizetype r = at + 1; r < end - first && shared[c]; ++r)
                        shared[c] = sameWrittenValue(written[r * width + c], value);
                    sharedCount += shared[c] ? 1 : 0;
                }
                const qsizetype own = width - sharedCount;
                const qsizetype fit =
                    own == 0 ? left
                             : std::max<qsizetype>(1, (kInsertValuesPerStatement - sharedCount) / own);
                qsizetype take = std::min({left, fit, qsizetype(kInsertRowsPerStatement)});
                const QString text = target.dialect().sharedValuesInsert(def.name, names, shared, take);
                QVariantList values;
                if (!text.isEmpty()) {
                    values.reserve(sharedCount + take * own);
                    for (qsizetype c = 0; c < width; ++c)
                        if (shared[c])
                            values.append(written[at * width + c]);
                    for (qsizetype r = at; r < at + take; ++r)
                        for (qsizetype c = 0; c < width; ++c)
                            if (!shared[c])
                                values.append(written[r * width + c]);
                    statement = SqlFragment(text, std::move(values));
                } else {
                    take = std::min(left, valuesMost);
                    values.reserve(take * width);
                    for (qsizetype i = at * width; i < (at + take) * width; ++i)
                        values.append(written[i]);
                    const QString marks = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(u',') +
                                          QLatin1Char(')');
                    statement = SqlFragment(QStringLiteral("insert into ") + def.name + QStringLiteral(" (") +
                                                columnList + QStringLiteral(") values ") +
                                                QStringList(take, marks).join(u','),
                                            std::move(values));
                }
                rememberQuery(statement);
                target.runCached(statement);
                at += take;
            }
            first = end;
        }
    } catch (const Error& e) {
        raiseWriteFailure(e, statement, table, columnList);
    }
}

bool callUpdateDataTable(const QString& table, const QString& mode, RecordBuffer& buffer, const SqlFragment& condition,
                         Connection* connection)
{
    return updatedatatable(table, mode, buffer, condition, connection);
}

}  // namespace vitalora
