/*
 * Turns a report procedure, a pair of functions for columns and rows, into a printed report or a
 * bare column list, and builds the SQL pieces that report definitions share. A registered method
 * enters through runReportProcedure, which either leaves the columns in the request or lets
 * buildReport fetch rows, size columns and set the paper before runReport prints. The
 * written...Sql helpers each give a value expression over a select named q. workTableFill joins
 * such expressions into one insert and binds the zero dates their question marks stand for.
 */
#include "reportkit/report_frame.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"
#include "data/transaction.h"

#include <QLocale>

#include <algorithm>

namespace vitalora {

ReportRunOptions usualReportOptions()
{
    ReportRunOptions options;
    options.WRAPREPORT = true;
    options.CLOSERS = true;
    options.showgt = true;
    options.firstPage = 1;
    return options;
}

std::optional<ReportDefinition> buildReport(const ReportProcedure& procedure, const ReportRequest& request)
{
    ReportDefinition report;
    report.options = usualReportOptions();
    // The rows come first because the procedure fills report.options while it fetches them, and a
    // nullopt ends the run before any column is built.
    std::optional<Recordset> rows = procedure.rows(request, report.options);
    if (!rows)
        return std::nullopt;
    report.rows = std::move(*rows);
    report.columns = procedure.columns(request);
    ReAdjustWidth(report.columns, request.widths);
    // Applied after the procedure has had the options, so a paper size or orientation above 0 in
    // the request replaces one the procedure set.
    request.applyPaper(report.options);
    return report;
}

void runReportProcedure(const ReportProcedure& procedure, ReportRequest& request)
{
    if (request.columnsOnly) {
        request.columns = procedure.columns(request);
        return;
    }
    std::optional<ReportDefinition> report = buildReport(procedure, request);
    if (report)
        runReport(request.kind, report->columns, report->rows, report->options);
}

void addReportProcedure(const QString& proc, ReportProcedure procedure)
{
    // The closure takes the procedure over by move, since the parameter itself is gone once this
    // function returns and the method is called later.
    reportMethods().add(proc, [procedure = std::move(procedure)](ReportRequest& request) {
        runReportProcedure(procedure, request);
    });
}

ReportPeriod reportPeriod(const ReportRequest& request)
{
    return {request.date(QStringLiteral("fdate")).date(), request.date(QStringLiteral("tdate")).date()};
}

SqlFragment periodCondition(const QString& column, const ReportPeriod& period)
{
    // The column goes into the text twice as it stands, so it must be a name from the program,
    // never typed input. For 01/01 to 31/01 the bound values are 01/01 00:00 and 01/02 00:00, so a
    // row at 31/01 23:59 counts.
    return SqlFragment(QLatin1Char(' ') + column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?"),
                       {period.start(), period.end()});
}

QString headingDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString headingDateLiteral(const QDate& date, const QTime& time)
{
    const QString delimiter = isAccess() ? QStringLiteral("#") : QStringLiteral("'");
    // The day and the time as given, not made a local date-time: a time the local clocks skip
    // prints as typed.
    const QLocale english(QLocale::English);
    // The English locale keeps the month as Jan or Feb whatever language the machine uses. An
    // invalid date or time gives two delimiters with nothing between them.
    const QString text = date.isValid() && time.isValid()
                             ? english.toString(date, QStringLiteral("dd/MMM/yyyy")) + QLatin1Char(' ') +
                                   english.toString(time, QStringLiteral("H:mm"))
                             : QString();
    return delimiter + text + delimiter;
}

void logReportQuery(const SqlFragment& query)
{
    writeLog(nullptr, 1, query.text);
}

bool optionChosen(const ReportRequest& request, const QString& control, bool def)
{
    // The presence test is needed because isChecked gives false for a control the request does not
    // hold, which would hide the default.
    return request.has(control) ? request.isChecked(control) : def;
}

QString nameOrCode(const QString& alias, const QString& code, const QString& name)
{
    // Needs an outer join on the alias: only then does a code without a master row give a Null
    // alias.code and so the code itself. A row that exists with a Null name gives an empty text
    // instead.
    return QStringLiteral("case when %1.code is null then %2 else coalesce(%1.%3, '') end").arg(alias, code, name);
}

void emptyReportTable(const QString& table)
{
    Connection& c = dbConnection();
    const TableDef* definition = c.findTable(table);
    // A table that findTable does not know is emptied by a plain delete, like one that is no work
    // table.
    executeQuery(SqlFragment(definition && definition->workTable ? c.dialect().emptyWorkTable(table)
                                                                 : QStringLiteral("delete from ") + table));
}

void refillWorkTable(const QString& table, QList<RecordBuffer>& rows)
{
    // The table has to exist before it can be emptied, so this precedes the delete. With no rows
    // the insert is skipped and the table is left empty.
    ensureTable(table);
    Transaction transaction;
    emptyReportTable(table);
    if (!rows.isEmpty())
        insertRecords(table, rows);
    transaction.commit();
}

QString writtenCharSql(const QString& column)
{
    return QStringLiteral("coalesce(rtrim(q.") + column + QStringLiteral(", ") + textBlanksSql() + QStringLiteral("), '')");
}

QString writtenTextSql(const QString& column)
{
    return QStringLiteral("coalesce(q.") + column + QStringLiteral(", '')");
}

QString writtenMinuteSql(const QString& column)
{
    // The question mark is the fallback for Null. workTableFill binds it; a statement built any
    // other way has to bind the zero date itself.
    return QStringLiteral("coalesce(") + dbConnection().dialect().minuteStart(QStringLiteral("q.") + column) +
           QStringLiteral(", ?)");
}

QString writtenDaySql(const QString& column)
{
    return QStringLiteral("coalesce(") + dbConnection().dialect().dayStart(QStringLiteral("q.") + column) +
           QStringLiteral(", ?)");
}

QString writtenPaiseSql(const QString& column)
{
    return paiseHalfEvenSql(QStringLiteral("q.") + column + QStringLiteral(" * 100.0"));
}

// The test errs on one side: ten characters held in two bytes each count 20 and fail a width of
// 10, although they would fit. A caller must have another way for the rows that fail.
QString fitsColumnSql(const QString& column, int width)
{
    // Bytes bound the characters counted any way: a character outside the basic plane is two
    // to the program and one to the engine.
    return QStringLiteral("coalesce(") + dbConnection().dialect().byteLength(QStringLiteral("q.") + column) +
           QStringLiteral(", 0) <= %1").arg(width);
}

SqlFragment workTableFill(const QString& table, const QList<std::pair<const char*, QString>>& columns,
                          const SqlFragment& rows, const QString& where)
{
    QStringList names;
    QStringList values;
    for (const auto& [name, value] : columns) {
        names.append(QString::fromLatin1(name));
        values.append(value);
    }
    const QString text = values.join(QStringLiteral(", "));
    // Each date column's Null stands for the zero date, bound once per column.
    QVariantList zeros;
    // Each question mark in the value list gets a zero date, so the values may hold no other
    // placeholder and no question mark inside a literal. Two date columns give two zeros, bound
    // ahead of the values of rows because the select list precedes the from part.
    for (qsizetype at = text.indexOf(u'?'); at >= 0; at = text.indexOf(u'?', at + 1))
        zeros.append(zeroDate());
    SqlFragment fill(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(") select ") + text,
                     zeros);
    fill += QStringLiteral(" from (");
    fill += rows;
    // The condition is appended straight after q, so where has to bring its own leading blank and
    // the word where.
    fill += QStringLiteral(") q") + where;
    return fill;
}

ReportColumnOptions familyColumn(const ReportFamily& family)
{
    ReportColumnOptions options;
    options.IsAdustable = family.adjustableByDefault;
    return options;
}

// Takes the options by value and returns the changed copy, as its sister functions do, so calls
// nest: totalled(groupedBy(field)) sets both and alters nothing of the caller's.
ReportColumnOptions adjustable(ReportColumnOptions options)
{
    options.IsAdustable = true;
    return options;
}

int dateColumnWidth(double width)
{
    const int asked = reportColumnWidth(width);
    // An asked width of 6 becomes 9 and 12 stays 12.
    return asked <= 0 ? asked : std::max(asked, int(QStringLiteral("dd/MMM/yy").size()));
}

ReportColumnOptions fixedWidth(ReportColumnOptions options)
{
    options.IsAdustable = false;
    return options;
}

ReportColumnOptions totalled(ReportColumnOptions options)
{
    options.totalled = true;
    return options;
}

ReportColumnOptions groupedBy(const QString& field, ReportColumnOptions options)
{
    options.grpfl = field;
    return options;
}

}  // namespace vitalora
