#pragma once
// Small pieces of SQL whose form differs between database kinds: date literals, lists of codes,
// conditional expressions, trimmed lengths of nullable text and numbers with fixed decimals. Each
// returns a fragment that callers splice into their statements; the leading and trailing blanks
// shown are part of the pieces, so that callers can join them without adding their own.
//
// On SQLite and PostgreSQL the values are bound ("?" and its value). For Access, SQL Server and
// Oracle the pieces are kept as the text those databases take (values escaped between
// apostrophes); MySQL and unknown kinds get the SQL Server text. Kinds are read from
// app().databaseType unless one is passed in.

#include "data/collection.h"
#include "data/sql_fragment.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vitalora {

// A date to the minute (seconds dropped): "?" bound to it; #05/Jan/2024 9:05# on Access and
// '05/Jan/2024 9:05' on the other text kinds. A blank kind means the current database type; the
// second form stores that type back into the caller's blank kind.
SqlFragment sqlDate(const QDateTime& value, const QString& databaseKind = QString());
SqlFragment sqlDate(const QDateTime& value, QString& databaseKind);
// The same to the second, always for the current database type.
SqlFragment sqlDateTime(const QDateTime& value);

// The same day at 00:00:00 and at 23:59:59 (the zero date for an invalid value).
QDateTime dayStart(const QDateTime& value);
QDateTime dayEnd(const QDateTime& value);

// SQL for an amount times 100 (the expression given) brought to whole paise and back to rupees
// by roundHalfEven's rule: a fraction within a billionth of a half goes to the even neighbour,
// any other to the nearer. Needs floor(), which both engines have.
QString paiseHalfEvenSql(const QString& hundredfold);
// The same rule for the expression at the decimals given (0: whole rupees), as roundHalfEven
// rounds it.
QString roundHalfEvenSql(const QString& value, int decimals);

// The characters the program trims from a text as blanks (tab, line feed, vertical tab, form
// feed, return, space and the other Unicode spaces), as an SQL text for trim's second argument.
QString textBlanksSql();

// The statement with each of its values written into its text where its "?" stands, as the
// connection's driver writes a bound value (a text quoted and escaped by the driver): for a
// statement the engine will not take with bound values (CREATE TABLE ... AS on PostgreSQL, whose
// driver prepares every statement with values). A "?" inside quotes is left as it stands.
QString withValuesWritten(const SqlFragment& sql);

// The values as texts in a list: "?,?,?" ('a','b','c' as text). An empty list becomes one blank
// value (matching no code) unless allowEmpty. The list is parenthesised when wrap is set or a
// column is given; with withColumn and a column the result is the whole condition
// " ( code in (?,?))" (on Oracle in groups of 900 values joined by " or "). With allowEmpty, a
// column and no values, the condition " ( 1=0 )", which no row meets.
SqlFragment sqlInList(const QVariantList& values, bool allowEmpty = false, bool withColumn = false,
                      const QString& column = QString(), bool wrap = false);
SqlFragment sqlInList(const QStringList& values, bool allowEmpty = false, bool withColumn = false,
                      const QString& column = QString(), bool wrap = false);
template <typename T>
SqlFragment sqlInList(const Collection<T>& values, bool allowEmpty = false, bool withColumn = false,
                      const QString& column = QString(), bool wrap = false)
{
    QVariantList list;
    for (const auto& entry : values)
        list.append(QVariant::fromValue(entry.value));
    return sqlInList(list, allowEmpty, withColumn, column, wrap);
}

// A parenthesised list of the values: texts when kind is exactly "S", else numbers (a value that
// is no number stays text). No values give "(NULL)", which no row meets ("()" in the kept texts).
SqlFragment inListFromCollection(const QVariantList& values, const QString& kind);
template <typename T>
SqlFragment inListFromCollection(const Collection<T>& values, const QString& kind)
{
    QVariantList list;
    for (const auto& entry : values)
        list.append(QVariant::fromValue(entry.value));
    return inListFromCollection(list, kind);
}

// " CASE WHEN c THEN t ELSE e END " (no ELSE when e is blank); " iif(c,t,e ) " on Access.
SqlFragment sqlIif(const SqlFragment& condition, const SqlFragment& thenPart, const SqlFragment& elsePart);

// The length of the expression's text without trailing blanks (on Oracle without blanks at both
// ends); 0 when it is Null.
SqlFragment sqlTrimLength(const SqlFragment& expression);

// The expression rounded to the decimals, named alias when one is given. width is the total
// number of digits where the database needs one (SQL Server's decimal(width,decimals)).
SqlFragment sqlFormatNumber(const SqlFragment& expression, int decimals, const QString& alias, int width);

// A condition that bounds table.column to the document numbers from..to of one prefix, so that an
// index on the column finds them instead of every number the table holds. When both ends carry the
// same prefix (any letter case) before their trailing digits, every number of the range at every
// width its digits can have (from the fewest that reach from's value up to the column's registered
// width): a short range as the numbers themselves (exact lookups); a long one as a text range per
// width (numbers of one prefix and width compare as text), which also takes a few longer texts
// that start alike, for the caller to sort out by value. Empty when the ends share no prefix.
SqlFragment numberRangeCondition(const QString& table, const QString& column, const QString& from, const QString& to);

}  // namespace vitalora
