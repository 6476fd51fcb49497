/*
 * Builds the parts of a statement that differ between database kinds and returns them as an
 * SqlFragment or as plain SQL text. The list and date helpers turn the database kind into a Form,
 * and isBound then splits the work: SQLite and PostgreSQL get question marks with their values,
 * the other kinds get the values written as literals. Pieces are appended in the order they stand
 * in the text, because a value finds its question mark by position alone. The current kind is read
 * from app() at each call, so a fragment should run under the database type it was made for.
 */
#include "data/sql_dialect_helpers.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_values.h"
#include "data/error.h"
#include "data/dialect.h"
#include "data/driver_handle.h"
#include "data/schema_registry.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlField>
#include <cmath>

#include <optional>

namespace vitalora {

namespace {

// The forms the helpers take: bound values on the engines that run here, kept texts otherwise.
enum class Form { Sqlite, Postgres, Access, SqlServer, Oracle };

Form formOf(const QString& databaseKind)
{
    switch (dbKindOf(databaseKind)) {
    case DbKind::Sqlite: return Form::Sqlite;
    case DbKind::Postgres: return Form::Postgres;
    case DbKind::Access: return Form::Access;
    case DbKind::Oracle: return Form::Oracle;
    default: return Form::SqlServer;
    }
}

Form currentForm()
{
    return formOf(app().databaseType);
}

bool isBound(Form form)
{
    return form == Form::Sqlite || form == Form::Postgres;
}

// Past this many values a bound list is one value the engine unpacks (Dialect::listSelect): a
// "Select All" over a long pick list would otherwise pass SQLite's limit on parameters.
constexpr qsizetype kLongListValues = 1000;

// The same flag goes to the select and to the packed value, so that both agree on the type of the
// items. The text comes back without parentheses, which the callers add where they are needed.
SqlFragment longList(const QVariantList& values, bool numbers)
{
    const Dialect& dialect = dialectFor(dbKindOf(app().databaseType));
    return SqlFragment(dialect.listSelect(numbers), {dialect.listValue(values, numbers)});
}

QString quotedText(const QVariant& value)
{
    return QLatin1Char('\'') + escapeQuotes(nullToText(value)) + QLatin1Char('\'');
}

// The text forms are written from value, where format leaves out the unwanted parts; the bound
// forms take bound, which must already be cut to the same precision. The two change together: H:mm
// goes with toMinute, H:mm:ss with toSecond.
SqlFragment dateLiteral(const QDateTime& value, Form form, const QString& format, const QDateTime& bound)
{
    if (isBound(form))
        return SqlFragment::value(bound);
    // The C locale keeps the month names English, so January is written Jan whatever language the
    // user's system has.
    const QString text = QLocale::c().toString(value, format);
    return form == Form::Access ? QLatin1Char('#') + text + QLatin1Char('#')
                                : QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The same day at the given time, read back as a date (the zero date when the value is none).
QDateTime sameDayAt(const QDateTime& value, QTime time)
{
    if (!value.isValid())
        return zeroDate();
    return localDateTime(value.date(), time);
}

// Oracle takes at most 1000 values in one IN list: groups of 900 joined by " or ".
QString oracleInCondition(const QVariantList& values, const QString& column)
{
    constexpr qsizetype kGroup = 900;
    // For 1000 values the result holds two lists, items 0 to 899 and 900 to 999, inside one outer
    // pair of parentheses, so that an "and" after it applies to the whole. The values must not be
    // empty, or only bare parentheses would come out; sqlInList calls this only when it was given
    // some.
    QString out = QStringLiteral("(");
    for (qsizetype start = 0; start < values.size(); start += kGroup) {
        if (start > 0)
            out += QStringLiteral(" or ");
        out += QLatin1Char('(') + column + QStringLiteral(" in ( ") + quotedText(values[start]);
        const qsizetype end = std::min(values.size(), start + kGroup);
        for (qsizetype i = start + 1; i < end; ++i)
            out += QStringLiteral(" , ") + quotedText(values[i]);
        out += end < values.size() ? QStringLiteral("))") : QStringLiteral(") )");
    }
    return out + QLatin1Char(')');
}

// A value of a number list bound as a number when it is one.
QVariant numberValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return value;
    default:
        break;
    }
    // A whole number is tried before a double, because a double would lose digits of a long one.
    // The text 12 binds as 12, 12.50 as 12.5, and A7 stays text with its outer blanks kept.
    const QString text = nullToText(value).trimmed();
    bool isInteger = false;
    const qlonglong whole = text.toLongLong(&isInteger);
    if (isInteger)
        return whole;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber ? QVariant(number) : QVariant(nullToText(value));
}

}  // namespace

SqlFragment sqlDate(const QDateTime& value, const QString& databaseKind)
{
    const QString kind = databaseKind.trimmed().isEmpty() ? app().databaseType : databaseKind;
    return dateLiteral(value, formOf(kind), QStringLiteral("dd/MMM/yyyy H:mm"), toMinute(value));
}

// Overload resolution picks this form for a QString variable that is not const; a temporary, a
// const string or an omitted kind goes to the form above, which changes nothing of the caller's.
SqlFragment sqlDate(const QDateTime& value, QString& databaseKind)
{
    if (databaseKind.trimmed().isEmpty())
        databaseKind = app().databaseType;
    // as_const selects the const overload. Without it the call would choose this same function
    // again and never end.
    return sqlDate(value, std::as_const(databaseKind));
}

SqlFragment sqlDateTime(const QDateTime& value)
{
    return dateLiteral(value, currentForm(), QStringLiteral("dd/MMM/yyyy H:mm:ss"), toSecond(value));
}

QDateTime dayStart(const QDateTime& value)
{
    return sameDayAt(value, QTime(0, 0, 0));
}

// The end is a whole second and belongs to the day. Written through sqlDate it would be cut to
// 23:59, so a limit that must keep its seconds goes through sqlDateTime.
QDateTime dayEnd(const QDateTime& value)
{
    return sameDayAt(value, QTime(23, 59, 59));
}

namespace {

// The scaled expression brought to a whole number by roundHalfEven's rule. SQLite: the program's
// own function on its connections, the same rule in one call where the expression below reads
// the value seven times a row.
QString wholeHalfEvenSql(const QString& scaled)
{
    if (dbKindOf(app().databaseType) == DbKind::Sqlite)
        return QStringLiteral("half_even_whole(") + scaled + u')';
    // floor goes down for negative amounts too, so the fraction lies between 0 and 1 for them as
    // well: -2.5 gives below -3 and fraction 0.5, and the odd -3 then goes up to -2.
    const QString below = QStringLiteral("floor(") + scaled + u')';
    const QString fraction = u'(' + scaled + QStringLiteral(" - ") + below + u')';
    // On a half, an even lower neighbour stays and an odd one goes up: 250.5 gives 250, 251.5
    // gives 252. The tolerance is needed because a double can miss the half: 1.015 * 100 comes out
    // just under 101.5, and a plain comparison would round it down to 101 instead of 102.
    return QStringLiteral("(case when abs(") + fraction + QStringLiteral(" - 0.5) < 1e-9 then (case when ") + below +
           QStringLiteral(" - 2 * floor(") + below + QStringLiteral(" / 2) = 0 then ") + below + QStringLiteral(" else ") +
           below + QStringLiteral(" + 1 end) when ") + fraction + QStringLiteral(" > 0.5 then ") + below +
           QStringLiteral(" + 1 else ") + below + QStringLiteral(" end)");
}

}  // namespace

QString paiseHalfEvenSql(const QString& hundredfold)
{
    // An expression worth 1234.5 becomes 1234 and then 12.34. The divisor is 100.0 because
    // half_even_whole returns an integer for an integer, and SQLite's 5 / 100 would be 0. The
    // quotient has no parentheses of its own, so a caller that builds it into a larger product or
    // quotient adds them.
    return wholeHalfEvenSql(hundredfold) + QStringLiteral(" / 100.0");
}

QString roundHalfEvenSql(const QString& value, int decimals)
{
    if (decimals == 0)
        return wholeHalfEvenSql(value);
    // The scale as roundHalfEven takes it, a power of ten exact in a double.
    const QString scale = QString::number(std::pow(10.0, decimals), 'f', 1);
    // The value is parenthesised before scaling so that a sum such as a + b is multiplied as a
    // whole. With 2 decimals, 12.345 goes to 1234.5, then 1234, then 12.34.
    return u'(' + wholeHalfEvenSql(u'(' + value + QStringLiteral(") * ") + scale) + QStringLiteral(" / ") + scale + u')';
}

QString textBlanksSql()
{
    static const int codes[] = {9,    10,   11,   12,   13,   32,   133,  160,  5760, 8192, 8193, 8194, 8195,
                                8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288};
    QStringList parts;
    // PostgreSQL's chr takes a single code, so the characters are concatenated there; SQLite's
    // char takes the whole list in one call.
    if (dbKindOf(app().databaseType) == DbKind::Postgres) {
        for (int code : codes)
            parts.append(QStringLiteral("chr(%1)").arg(code));
        return u'(' + parts.join(QStringLiteral(" || ")) + u')';
    }
    for (int code : codes)
        parts.append(QString::number(code));
    return QStringLiteral("char(") + parts.join(QStringLiteral(", ")) + u')';
}

QString withValuesWritten(const SqlFragment& sql)
{
    const QSqlDriver* driver = driverDatabase(dbConnection()).driver();
    QString text;
    text.reserve(sql.text.size());
    qsizetype next = 0;
    QChar quote;
    for (const QChar c : sql.text) {
        // Only the character that opened a quoted part closes it. A doubled quote closes the part
        // and opens it again at once, so it needs no case of its own: in 'it''s ?' the question
        // mark is still inside and is copied as text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            if (next >= sql.values.size())
                throw Error(err::InvalidProcedureCall, QStringLiteral("The statement has more places than values"));
            const QVariant value = toDbValue(sql.values[next++]);
            // The field gets the type of the converted value, because the driver chooses the
            // written form by the field's type.
            QSqlField field(QString(), value.metaType());
            field.setValue(value);
            text += driver->formatValue(field);
            continue;
        }
        text += c;
    }
    // Values left over mean that marks and values do not belong together, so the text is refused
    // instead of being returned with some of them dropped.
    if (next != sql.values.size())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The statement has more values than places"));
    return text;
}

SqlFragment sqlInList(const QVariantList& values, bool allowEmpty, bool withColumn, const QString& column, bool wrap)
{
    const Form form = currentForm();
    QVariantList items = values;
    const bool noValues = items.isEmpty();
    // The blank goes into items only; values stays as the caller gave it, and noValues remembers
    // that it was empty.
    if (noValues && !allowEmpty)
        items.append(QStringLiteral(" "));

    SqlFragment list;
    // With 1000 values each one has its own question mark; with 1001 they all travel as a single
    // bound value.
    if (isBound(form) && items.size() > kLongListValues) {
        QVariantList texts;
        for (const QVariant& item : items)
            texts.append(nullToText(item));
        list = longList(texts, false);
    } else if (isBound(form)) {
        // "?,?,...": the text and its values made in one pass.
        QString marks;
        marks.reserve(items.size() * 2);
        QVariantList bound;
        bound.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                marks += u',';
            marks += u'?';
            bound.append(nullToText(items[i]));
        }
        list = SqlFragment(marks, std::move(bound));
    } else {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                list += QStringLiteral(",");
            list += quotedText(items[i]);
        }
    }

    const bool columnCondition = withColumn && !column.trimmed().isEmpty();
    // A blank list gets no parentheses even when wrap is set. The test below can then still
    // recognise it and answer 1=0 for a column; without a column the caller receives blank text.
    if (!list.isBlank() && (columnCondition || wrap))
        list = QStringLiteral("(") + list + QStringLiteral(")");
    if (!columnCondition)
        return list;
    if (list.isBlank())
        return SqlFragment(QStringLiteral(" ( 1=0 )"));
    // The groups are built from values, which lacks the added blank, so an empty input takes the
    // general form below and gives ( code in (' ')).
    if (form == Form::Oracle && !noValues)
        return SqlFragment(oracleInCondition(values, column));
    return QStringLiteral(" ( ") + column + QStringLiteral(" in ") + list + QStringLiteral(")");
}

SqlFragment sqlInList(const QStringList& values, bool allowEmpty, bool withColumn, const QString& column, bool wrap)
{
    QVariantList list;
    for (const QString& v : values)
        list.append(v);
    return sqlInList(list, allowEmpty, withColumn, column, wrap);
}

SqlFragment inListFromCollection(const QVariantList& values, const QString& kind)
{
    const Form form = currentForm();
    const bool texts = kind == u"S";
    if (values.isEmpty())
        return SqlFragment(isBound(form) ? QStringLiteral("(NULL)") : QStringLiteral("()"));
    if (isBound(form) && values.size() > kLongListValues) {
        // Numbers unpack as numbers only when every value is one.
        QVariantList bound;
        bool allNumbers = !texts;
        for (const QVariant& v : values) {
            bound.append(texts ? QVariant(nullToText(v)) : numberValue(v));
            allNumbers = allNumbers && bound.last().typeId() != QMetaType::QString;
        }
        // A packed list has one type, so a single text turns all of it to text: 5 and A7 go out as
        // the texts 5 and A7. In a short bound list each value keeps its own type.
        if (!allNumbers)
            for (QVariant& v : bound)
                v = nullToText(v);
        return QStringLiteral("(") + longList(bound, allNumbers) + QStringLiteral(")");
    }
    SqlFragment out(QStringLiteral("("));
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(",");
        if (isBound(form))
            out += SqlFragment::value(texts ? QVariant(nullToText(values[i])) : numberValue(values[i]));
        else
            out += texts ? quotedText(values[i]) : nullToText(values[i]);
    }
    out += QStringLiteral(")");
    return out;
}

// Condition, then part and else part are appended in the order they are written, which keeps their
// values in step with their question marks. An else part of blanks counts as absent, and the CASE
// form then yields Null for rows that fail the condition.
SqlFragment sqlIif(const SqlFragment& condition, const SqlFragment& thenPart, const SqlFragment& elsePart)
{
    const bool withElse = !elsePart.isBlank();
    if (currentForm() == Form::Access) {
        SqlFragment out = SqlFragment(QStringLiteral(" iif(")) + condition + QStringLiteral(",") + thenPart;
        return withElse ? out + QStringLiteral(",") + elsePart + QStringLiteral(" ) ") : out + QStringLiteral(") ");
    }
    SqlFragment out = SqlFragment(QStringLiteral(" CASE WHEN ")) + condition + QStringLiteral(" THEN ") + thenPart;
    if (withElse)
        out += QStringLiteral(" ELSE ") + elsePart;
    return out + QStringLiteral(" END ");
}

SqlFragment sqlTrimLength(const SqlFragment& expression)
{
    switch (currentForm()) {
    case Form::Oracle:
        // Oracle treats an empty text as Null, so the inner NVL can still leave Null; the outer
        // one is what brings the length to 0.
        return SqlFragment(QStringLiteral(" NVL(length(Trim(NVL(")) + expression + QStringLiteral(",''))),0) ");
    case Form::Access:
        // The expression stands twice here, in the test and in the length, and any values it
        // carries are appended twice with it.
        return sqlIif(SqlFragment(QStringLiteral(" isnull(")) + expression + QStringLiteral(") "), SqlFragment("0"),
                      SqlFragment(QStringLiteral(" len(rtrim(")) + expression + QStringLiteral("))"));
    case Form::SqlServer:
        return SqlFragment(QStringLiteral(" len(rtrim(isnull(")) + expression + QStringLiteral(",''))) ");
    case Form::Sqlite:
    case Form::Postgres:
        break;
    }
    return SqlFragment(QStringLiteral(" length(rtrim(coalesce(")) + expression + QStringLiteral(",''))) ");
}

SqlFragment sqlFormatNumber(const SqlFragment& expression, int decimals, const QString& alias, int width)
{
    const bool named = !alias.trimmed().isEmpty();
    switch (currentForm()) {
    case Form::Access: {
        // Eighteen optional digits and a required one, so that zero still shows a 0. One decimal
        // adds .# and three add .##0.
        QString picture = QString(18, u'#') + QLatin1Char('0');
        if (decimals == 1)
            picture += QStringLiteral(".#");
        else if (decimals >= 2)
            picture += QLatin1Char('.') + QString(decimals - 1, u'#') + QLatin1Char('0');
        SqlFragment out = SqlFragment(QStringLiteral(" format(")) + expression + QStringLiteral(",'") + picture +
                          QStringLiteral("')");
        return named ? out + QStringLiteral(" as ") + alias : out;
    }
    case Form::SqlServer: {
        // The width includes the decimals: 12 and 2 leave ten digits before the point, and a
        // larger amount makes the cast fail.
        SqlFragment out = SqlFragment(QStringLiteral(" cast( ")) + expression +
                          QStringLiteral(" as decimal(%1,%2))").arg(width).arg(decimals);
        return named ? out + QStringLiteral(" as ") + alias : out + QStringLiteral(" ");
    }
    case Form::Oracle:
        return alias.isEmpty() ? expression : expression + QStringLiteral(" as ") + alias;
    case Form::Sqlite:
    case Form::Postgres:
        break;
    }
    // Rounded half away from zero on both engines; no width, so a large amount never overflows.
    const int places = std::max(decimals, 0);
    // PostgreSQL's round accepts a number of places only for numeric, so a double precision
    // expression needs the cast; SQLite's takes the expression as it is.
    SqlFragment out = currentForm() == Form::Postgres
                          ? SqlFragment(QStringLiteral(" round(cast(")) + expression +
                                QStringLiteral(" as numeric),%1)").arg(places)
                          : SqlFragment(QStringLiteral(" round(")) + expression + QStringLiteral(",%1)").arg(places);
    return named ? out + QStringLiteral(" as ") + alias : out + QStringLiteral(" ");
}

namespace {

// A document number as its text before the trailing digits and the digits without leading zeros.
struct RangeEnd {
    QString prefix;
    QString digits;
};

// IB0012 gives IB and 12. IB000 gives IB and 0, as the last digit is kept, and a text without
// trailing digits gives no value.
std::optional<RangeEnd> rangeEndOf(const QString& number)
{
    const QString text = number.trimmed();
    qsizetype cut = text.size();
    while (cut > 0 && text.at(cut - 1).isDigit())
        --cut;
    if (cut == text.size())
        return std::nullopt;
    RangeEnd end{text.left(cut), text.mid(cut)};
    while (end.digits.size() > 1 && end.digits.startsWith(u'0'))
        end.digits.remove(0, 1);
    return end;
}

}  // namespace

SqlFragment numberRangeCondition(const QString& table, const QString& column, const QString& from, const QString& to)
{
    const TableDef* def = schema().table(table);
    const ColumnDef* col = def ? def->column(column) : nullptr;
    // An unregistered column, or one without a width, counts as 20 characters wide. This limit
    // decides how many digit widths are tried below.
    const int maxWidth = col && col->width > 0 ? col->width : 20;
    const QString reference = table + u'.' + column;
    const auto low = rangeEndOf(from);
    const auto high = rangeEndOf(to);
    // A blank fragment means that no bound could be worked out, not that no row matches; the
    // caller must leave it out of its statement.
    if (!low || !high || low->prefix.compare(high->prefix, Qt::CaseInsensitive) != 0)
        return {};
    // A short range is read as its numbers themselves, at every width: exact lookups. A text range
    // of a narrow width would also sweep the longer numbers that start alike (IB01 to IB03 holds
    // every IB01xxxx), which for a few numbers costs far more than the lookups.
    constexpr qint64 kMostLookups = 256;
    // Any 18 digits fit a qint64. With a longer end the numbers read below are not used, and the
    // text ranges take over.
    bool ok = low->digits.size() <= 18 && high->digits.size() <= 18;
    const qint64 first = low->digits.toLongLong();
    const qint64 last = high->digits.toLongLong();
    // For IB01 to IB03 in a column of 6 the digits can be 1 to 4 wide, so widths is 6 - 2 - 1 + 1
    // = 4, and three numbers at four widths make 12 lookups.
    const qsizetype widths = maxWidth - low->prefix.size() - low->digits.size() + 1;
    if (ok && widths > 0 && last >= first && (last - first + 1) * widths <= kMostLookups) {
        QVariantList numbers;
        // A number appears only at widths that hold all its digits: 8 to 12 gives 8 and 9 at width
        // 1, then 08 to 12 at width 2.
        for (qsizetype width = low->digits.size(); low->prefix.size() + width <= maxWidth; ++width)
            for (qint64 v = first; v <= last && QString::number(v).size() <= width; ++v)
                numbers.append(low->prefix + QString::number(v).rightJustified(width, u'0'));
        if (!numbers.isEmpty())
            return SqlFragment(reference + QStringLiteral(" in (") + QStringList(numbers.size(), QStringLiteral("?")).join(u',') +
                                   QLatin1Char(')'),
                               numbers);
    }
    QList<SqlFragment> ranges;
    for (qsizetype width = low->digits.size(); low->prefix.size() + width <= maxWidth; ++width) {
        const QString from = low->digits.rightJustified(width, u'0');
        // A width too narrow for the upper number runs up to all nines. From 5 to 1200, with room
        // for four digits, the ranges are 5 to 9, 05 to 99, 005 to 999 and 0005 to 1200.
        const QString to = high->digits.size() <= width ? high->digits.rightJustified(width, u'0') : QString(width, u'9');
        // Both texts have the same width, so they compare as their numbers do. Only a reversed
        // range is skipped here: 50 to 7 gives 50 against 07.
        if (from > to)
            continue;
        ranges.append(SqlFragment(QStringLiteral("(%1 >= ? and %1 <= ?)").arg(reference),
                                  {low->prefix + from, low->prefix + to}));
    }
    if (ranges.isEmpty())
        return SqlFragment(QStringLiteral("(1 = 0)"));
    // += groups from the right: the closing parenthesis joins the ranges first, and the result
    // then joins the opening one. The parentheses hold the "or" parts together beside other
    // conditions.
    return SqlFragment(QStringLiteral("(")) += joinFragments(ranges, QStringLiteral(" or ")) += QStringLiteral(")");
}

}  // namespace vitalora
