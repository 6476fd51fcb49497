/*
 * Builds SQL from table names, field names and bound values, and runs it on the connection given
 * or else on the default one. Recordset opens, packed reads and row-by-row reads pass through
 * loggedSelect, and writes pass through executeLogged; both time the statement and write it to the
 * query log. The key helpers noRecordFound, storedKeyValue and selectByKey call the connection
 * directly, so their statements are neither timed nor logged here. Table, field and column names
 * go into the SQL text as they stand, while key values are bound as parameters. A moment set with
 * fixServerDate takes the place of the clock in both server time functions.
 */
#include "data/queries.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/statement_records.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"

#include <QTime>

namespace vitalora {

namespace {

// The clock the statement times are taken with: seconds since midnight.
double secondsNow()
{
    // Milliseconds become the fraction: 00:01:30.250 gives 90.25.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

Connection& connectionOr(Connection* connection)
{
    return connection ? *connection : dbConnection();
}

// The word ends at the first white space of any kind, so a line break after "select" works as well
// as a blank. A blank text gives an empty word.
QString firstWord(const QString& sql)
{
    const QString trimmed = sql.trimmed();
    const qsizetype end = std::find_if(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); }) -
                          trimmed.begin();
    return trimmed.left(end);
}

SqlFragment withCondition(SqlFragment sql, const QString& joiner, const SqlFragment& condition)
{
    // The joiner goes in only together with a condition, so a blank one leaves no dangling "and"
    // or "where" in the statement.
    if (!condition.isBlank())
        sql += joiner + condition;
    return sql;
}

// Keys are bound without trailing blanks, as char(n) columns store them.
SqlFragment keyComparison(const QString& kind, const QString& field, const QString& value)
{
    // Kind S, in either letter case, binds text; any other kind binds the value as a number.
    if (kind.toUpper() == u"S")
        return SqlFragment(field + QStringLiteral(" = ?"), {rightTrimmed(value)});
    return SqlFragment(field + QStringLiteral(" = ?"), {toNumber(value)});
}

QString firstText(const Recordset& rs, const QString& field, const QString& whenNone)
{
    // Only a missing row gives whenNone. A null in the first row goes through nullToText instead.
    return rs.eof() ? whenNone : nullToText(rs.value(field));
}

}  // namespace

namespace {

// Runs a select through read, timed and logged; a failure is logged with the statement and raised.
template <typename Read>
auto loggedSelect(const SqlFragment& sql, bool trackQuery, Read read)
{
    const double start = secondsNow();
    // Remembered before it runs, so a statement that fails is remembered too.
    if (trackQuery)
        rememberQuery(sql);
    try {
        // The result has whatever type read returns: a Recordset for the opens, a row count for
        // forEachRow.
        auto result = read();
        const double taken = secondsNow() - start;
        logQuery(sql, QStringLiteral(" Time Taken ") + QString::number(taken));
        if (trackQuery)
            logSlowQuery(sql, taken);
        return result;
    } catch (const Error& e) {
        // An outage is passed on before setCurrentError and the log calls, so it leaves the
        // current error as it was.
        if (failsForOutage(e))
            throw;   // the outage's lines in the error log stand for it
        const QString shown = loggedStatement(sql);
        setCurrentError(e);
        writeLog(nullptr, 1, e.description() + QStringLiteral("\r\nQuery ") + shown, true);
        logQueryError(shown, e.description(), true);
        // The same error goes on to the caller with its own number, unlike in executeLogged, which
        // replaces it.
        throw;
    }
}

}  // namespace

void openRecordset(Recordset& rs, const SqlFragment& sql, int, int lockType, Connection* connection,
                   bool allowAnyCommand, bool trackQuery)
{
    // The first word must be exactly SELECT in any letter case. "select*from t" has the first word
    // "select*" and is refused, and so is a statement that starts with WITH, unless
    // allowAnyCommand is set.
    if (firstWord(sql.text).toUpper() != u"SELECT" && !allowAnyCommand) {
        msgBox(QStringLiteral("Only Select commands are allowed in open recordset"));
        throw Error(err::StatementFailed, QStringLiteral("Error in open Recordset. Only select commands are allowed"));
    }
    // The assignment happens only after a successful read, so on an error rs keeps what it held
    // before. The cursor type has no effect.
    rs = loggedSelect(sql, trackQuery, [&] { return connectionOr(connection).select(sql, lockType != adLockReadOnly); });
}

Recordset openRecordset(const SqlFragment& sql, int cursorType, int lockType, Connection* connection,
                        bool allowAnyCommand, bool trackQuery)
{
    Recordset rs;
    openRecordset(rs, sql, cursorType, lockType, connection, allowAnyCommand, trackQuery);
    return rs;
}

Recordset openPackedRecordset(const SqlFragment& sql, Connection* connection)
{
    return loggedSelect(sql, true, [&] { return connectionOr(connection).selectPacked(sql); });
}

qsizetype forEachRow(const SqlFragment& sql, const std::function<void(const Recordset&)>& each,
                     const QHash<QString, ColType>& types, Connection* connection, bool heldWhole)
{
    return loggedSelect(sql, true,
                        [&] { return connectionOr(connection).selectEach(sql, each, types, heldWhole); });
}

// The result is never false: a failure leaves as an exception from executeCounted, so callers have
// to catch it rather than test the result.
bool executeQuery(const SqlFragment& sql, Connection* connection, bool silent)
{
    executeCounted(sql, connection, silent);
    return true;
}

namespace {

qsizetype executeLogged(const SqlFragment& sql, Connection* connection, bool silent, bool kept)
{
    const double start = secondsNow();
    rememberQuery(sql);
    try {
        // Fetched inside the try, so an Error raised while getting the default connection is
        // handled like one from the statement.
        Connection& c = connectionOr(connection);
        const qsizetype changed = kept ? c.runCachedWrite(sql) : c.execute(sql);
        const double taken = secondsNow() - start;
        logQuery(sql, QStringLiteral(" Time Taken ") + QString::number(taken));
        logSlowQuery(sql, taken);
        return changed;
    } catch (const Error& e) {
        // A server that does not answer is said once, by the form, under its own first line.
        if (!serverAwayLine(e).isEmpty())
            throw;
        // The silent flag suppresses only the message box; the error is still raised.
        if (!silent)
            msgBox(e.description());
        // Callers get this one number and text whatever the cause was; the description of the
        // cause is given only to the message box.
        throw Error(err::StatementFailed, QStringLiteral("Error has ocurred in execution query "));
    }
}

}  // namespace

qsizetype executeCounted(const SqlFragment& sql, Connection* connection, bool silent)
{
    return executeLogged(sql, connection, silent, false);
}

qsizetype executeKept(const SqlFragment& sql, Connection* connection, bool silent)
{
    return executeLogged(sql, connection, silent, true);
}

bool noRecordFound(const QString& kind, QString& value, const QString& field, const QString& table,
                   const SqlFragment& condition, Connection* connection)
{
    // This changes the caller's own variable, so after the call it holds the converted text that
    // was searched for.
    value = quoteToTick(value);
    SqlFragment sql = QStringLiteral("Select count(1) from ") + table + QStringLiteral(" where ");
    sql += keyComparison(kind, field, value);
    sql = withCondition(sql, QStringLiteral(" and "), condition);
    const Recordset rs = connectionOr(connection).select(sql);
    return rs.eof() || toNumber(rs.value(0)) <= 0;
}

// Gives the key as the table holds it, which can differ from the typed one where the database
// compares loosely. When no row matches, the value comes back as it was passed in, without the
// quote conversion.
QString storedKeyValue(const QString& kind, const QString& value, const QString& field, const QString& table,
                       const SqlFragment& condition, Connection* connection)
{
    const QString key = kind.toUpper() == u"S" ? quoteToTick(value) : value;
    const Recordset rs = selectByKey(kind, key, field, table, field, condition, connection);
    return rs.eof() ? value : nullToText(rs.value(0));
}

Recordset selectByKey(const QString& kind, const QString& value, const QString& field, const QString& table,
                      const QString& columns, const SqlFragment& condition, Connection* connection)
{
    SqlFragment sql = QStringLiteral("Select ") + columns + QStringLiteral(" from ") + table + QStringLiteral(" where ");
    // The key's placeholder comes before those of the condition, so the bound values have to be
    // added in this order too.
    sql += keyComparison(kind, field, value);
    sql = withCondition(sql, QStringLiteral(" and "), condition);
    return connectionOr(connection).select(sql);
}

QString lookupField(const QString& keyField1, const QString& keyValue1, const QString& table,
                    const QString& resultField, const QString& keyField2, const QString& keyValue2,
                    Connection* connection, const QString& keyField3, const QString& keyValue3,
                    const SqlFragment& condition)
{
    // Each key is bound as text, whatever its column holds. Keys code "A1 " and branch "02" give "
    // code = ?  and  branch = ?" with the values "A1" and "02".
    SqlFragment criteria(QStringLiteral(" ") + keyField1 + QStringLiteral(" = ?"), {rightTrimmed(keyValue1)});
    // A blank field name means that this key is not used; a blank value with a field name is still
    // compared.
    if (!keyField2.trimmed().isEmpty())
        criteria += SqlFragment(QStringLiteral("  and  ") + keyField2 + QStringLiteral(" = ?"), {rightTrimmed(keyValue2)});
    if (!keyField3.trimmed().isEmpty())
        criteria += SqlFragment(QStringLiteral("  and  ") + keyField3 + QStringLiteral(" = ?"), {rightTrimmed(keyValue3)});
    criteria = withCondition(criteria, QStringLiteral(" and "), condition);
    const Recordset rs = openRecordset(
        QStringLiteral("select ") + resultField + QStringLiteral("  from ") + table + QStringLiteral(" where ") + criteria,
        adOpenStatic, adLockReadOnly, connection);
    // resultField is both the select list and the name read back, so it has to be a name the
    // recordset knows.
    return firstText(rs, resultField, QString());
}

QString lookupByCode(const QString& code, const QString& table, Connection* connection, Recordset* rs,
                     const QString& field)
{
    Recordset local;
    // A caller's recordset is only borrowed for the query: it is closed again before the return.
    Recordset& target = rs ? *rs : local;
    openRecordset(target,
                  SqlFragment(QStringLiteral("select ") + field + QStringLiteral(" from ") + table +
                                  QStringLiteral(" where code=?"),
                              {rightTrimmed(code)}),
                  adOpenStatic, adLockReadOnly, connection);
    // Read before the close below, which ends access to the row. An unknown code gives the code
    // itself, as passed in.
    const QString result = firstText(target, field, code);
    target.close();
    return result;
}

QString lookupByCodeColumn(const QString& table, const QString& codeExpression, const QString& alias)
{
    // The trimming follows the default connection's dialect, so the column belongs in statements
    // run on that connection.
    const QString code = dbConnection().dialect().trimmedCode(codeExpression);
    const QString match = QStringLiteral(" from ") + table + QStringLiteral(" where code = ") + code;
    // The exists test tells an unknown code, shown as itself, from a known one whose name is null,
    // shown as ''. The limit keeps the inner select to one row when a code occurs twice.
    return QStringLiteral("case when exists (select 1") + match + QStringLiteral(") then coalesce((select name") +
           match + QStringLiteral(" limit 1), '') else ") + code + QStringLiteral(" end as ") + alias;
}

double sumField(const QString& field, const QString& table, const SqlFragment& condition, Connection* connection)
{
    const SqlFragment sql = withCondition(
        SqlFragment(QStringLiteral("select sum(") + field + QStringLiteral(") as sumfld from ") + table),
        QStringLiteral(" where "), condition);
    const Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, connection);
    // A sum over no rows still returns one row, holding null, so an empty table gets past the eof
    // test and relies on toNumber.
    return rs.eof() ? 0.0 : toNumber(rs.value(QStringLiteral("sumfld")));
}

double countRows(const QString& expression, const QString& table, const SqlFragment& condition,
                 Connection* connection)
{
    // As in SQL, a column name counts only the rows where it is not null, while * counts them all.
    const SqlFragment sql = withCondition(
        SqlFragment(QStringLiteral("select Count(") + expression + QStringLiteral(") as sumfld from ") + table),
        QStringLiteral(" where "), condition);
    const Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, connection);
    return rs.eof() ? 0.0 : toNumber(rs.value(QStringLiteral("sumfld")));
}

bool probeTable(const QString& table)
{
    try {
        return dbConnection().tableExists(table);
    } catch (const Error&) {
        // A failed check looks the same to the caller as a missing table.
        return false;
    }
}

namespace {
QDateTime& fixedServerDate()
{
    // One moment shared by the whole program. It starts out invalid, which means that no moment is
    // fixed.
    static QDateTime moment;
    return moment;
}
}  // namespace

void fixServerDate(const QDateTime& moment)
{
    // Passing an invalid QDateTime brings the real clock back.
    fixedServerDate() = moment;
}

QDateTime serverDate(Connection* connection)
{
    // A fixed moment is returned as it was set, milliseconds included; a clock value such as
    // 10:15:30.750 is cut to 10:15:30 at the end.
    if (fixedServerDate().isValid())
        return fixedServerDate();
    Connection& c = connectionOr(connection);
    QDateTime value = QDateTime::currentDateTime();
    // The kinds opened here ask their dialect; the others keep this workstation's clock.
    if (c.kind() == DbKind::Sqlite || c.kind() == DbKind::Postgres) {
        if (const QString query = c.dialect().serverDateQuery(); !query.isEmpty()) {
            // The two false flags demand a SELECT and keep this query away from rememberQuery and
            // the slow query log.
            const Recordset rs = openRecordset(SqlFragment(query), adOpenStatic, adLockReadOnly, &c, false, false);
            if (rs.eof())
                return zeroDate();
            value = toDateValue(rs.value(QStringLiteral("MyDate")));
        }
    }
    // Whole seconds, as the stored form keeps them.
    return localDateTime(value.date(), QTime(value.time().hour(), value.time().minute(), value.time().second()));
}

SqlFragment serverMinuteValue(Connection& connection)
{
    const QString moment = connection.kind() == DbKind::Postgres ? connection.dialect().serverMoment() : QString();
    // A fixed moment has to win over the server's clock, so it is bound as a value. Without one,
    // Postgres gets an expression that it evaluates inside the statement, which saves a separate
    // query for the time.
    if (fixedServerDate().isValid() || moment.isEmpty())
        return SqlFragment::value(toMinute(serverDate(&connection)));
    return SqlFragment(connection.dialect().minuteStart(moment));
}

// Positions count from 1, so that 0 can mean "not found". Letter case is ignored, and the first of
// several equal names wins.
int fieldPosition(const Recordset& rs, const QString& name)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.field(i).name.toUpper() == name.toUpper())
            return i + 1;
    return 0;
}

QString prefixedFieldList(const QString& table)
{
    try {
        // The condition is never true, so the result brings the column names and no rows.
        const Recordset rs = dbConnection().select(QStringLiteral("SELECT * FROM ") + table +
                                                   QStringLiteral(" WHERE 1=2 "));
        QStringList parts;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            QString alias = table + QLatin1Char('_') + rs.field(i).name;
            // 30 characters is Oracle's classic limit for a name.
            if (isOracle())
                alias = padLeft(alias, 30).trimmed();
            // Table T with columns A and B gives "T.A AS T_A,T.B AS T_B".
            parts.append(table + QLatin1Char('.') + rs.field(i).name + QStringLiteral(" AS ") + alias);
        }
        return parts.join(QLatin1Char(','));
    } catch (const Error& e) {
        // The failure is recorded, not raised, so callers see it only as an empty list.
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("INSIDE get fldnames "));
        return {};
    }
}

QString quoteIdentifier(const QString& name)
{
    // Postgres does not accept square brackets around names, so it is kept out even where
    // isSqlServer holds for it.
    if (isAccess() || (isSqlServer() && !isPostgres()))
        return QLatin1Char('[') + name + QLatin1Char(']');
    // Oracle stores unquoted names in upper case and compares quoted ones exactly, so the name has
    // to be in upper case to match.
    if (isOracle())
        return QLatin1Char('"') + name.trimmed().toUpper() + QLatin1Char('"');
    return name;
}

}  // namespace vitalora
