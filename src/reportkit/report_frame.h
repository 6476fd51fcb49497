#pragma once
// The frame of the standard reports: each report method is a definition, its columns (the same
// in both modes, built from the request alone) and its rows (run mode only), handed to the report
// runner by one routine. Columns-only mode reads nothing and touches no table. The helpers here
// are what the definitions share: the period of the from and to dates (whole days), the heading
// texts of dates and the column options that recur.

#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/sql_fragment.h"
#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"
#include "reportkit/report_methods.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace vitalora {

struct ReportProcedure {
    // The printed columns, in order; may depend on the request's inputs, never on the database.
    std::function<reportColumnList(const ReportRequest&)> columns;
    // Run mode: the rows to print, positioned before the first; options start at the usual values
    // and receive the heading lines. nullopt: the procedure ended with its own message.
    std::function<std::optional<Recordset>(const ReportRequest&, ReportRunOptions&)> rows;
};

// What one run hands the runner.
struct ReportDefinition {
    reportColumnList columns;
    Recordset rows;
    ReportRunOptions options;
};

// The options every standard report passes unless it says otherwise: long cells wrapped, rows
// closed after the report, grand totals printed, first page 1.
ReportRunOptions usualReportOptions();

// Run mode: the rows, then the columns with the user's widths and the paper the form defines;
// nullopt when the procedure ended before any output.
std::optional<ReportDefinition> buildReport(const ReportProcedure& procedure, const ReportRequest& request);
// The method's whole call: the columns into request.columns in columns-only mode, else the report
// through runReport in the request's output kind.
void runReportProcedure(const ReportProcedure& procedure, ReportRequest& request);
// Registers the procedure as the report method proc.
void addReportProcedure(const QString& proc, ReportProcedure procedure);

// The from and to dates (fdate, tdate) as whole days: from the first day's 00:00 up to, and not
// including, the next day after the last.
struct ReportPeriod {
    QDate from;
    QDate to;
    QDateTime start() const { return from.startOfDay(); }
    QDateTime end() const { return to.addDays(1).startOfDay(); }
};
ReportPeriod reportPeriod(const ReportRequest& request);
// " column >= ? and column < ?" over the period.
SqlFragment periodCondition(const QString& column, const ReportPeriod& period);

// A date as report headings print it: 05/01/2024.
QString headingDate(const QDate& date);
// A date at the time given as a date literal of the connected database prints it: '05/Jan/2024 0:00'
// ("#" in place of the apostrophes on Access).
QString headingDateLiteral(const QDate& date, const QTime& time);

// The query written to the error log while logging is on: its text alone, never the values typed
// into the form.
void logReportQuery(const SqlFragment& query);

// What sets one family of standard reports apart within the frame. The registers, collections and
// cancellation lists offer every column in the width editor unless a column says otherwise; the
// IPD registers, occupancy and balance reports offer only the columns that say so.
struct ReportFamily {
    bool adjustableByDefault = true;
};
inline constexpr ReportFamily kRegisterReportFamily{true};
inline constexpr ReportFamily kIpdReportFamily{false};
// The options of a column that the definition leaves at its family's defaults.
ReportColumnOptions familyColumn(const ReportFamily& family);

// Column options that recur: not offered in the width editor; totalled; grouped by a field.
ReportColumnOptions fixedWidth(ReportColumnOptions options = {});
ReportColumnOptions totalled(ReportColumnOptions options = {});
ReportColumnOptions groupedBy(const QString& field, ReportColumnOptions options = {});
ReportColumnOptions adjustable(ReportColumnOptions options = {});

// The width of a date column: what the report asks for (rounded as a column holds it), but at
// least the 9 characters of "dd/MMM/yy", the form every writer prints a date in below 11
// characters (a narrower column cuts the year); 0 stays 0, a column left out.
int dateColumnWidth(double width);

// An option button's state; def when the form does not show it (the first of a group is chosen
// when the form is made).
bool optionChosen(const ReportRequest& request, const QString& control, bool def);

// The name of a master row for a code as the lookups give it, as an SQL expression: the code
// itself when the master (alias: the master joined on the code) has no such row.
QString nameOrCode(const QString& alias, const QString& code, const QString& name = QStringLiteral("name"));

// Empties the work table of this connection and writes the rows into it, in one transaction.
void refillWorkTable(const QString& table, QList<RecordBuffer>& rows);
// Empties a report's table inside the caller's transaction: a registered work table (the
// connection's own temporary table) as the engine empties one best, any other row by row.
void emptyReportTable(const QString& table);

// How a report fills its work table: by one insert ... select on the server where it can
// (OnServer, the default), or every row built in the program and written through the record
// writer (RowByRow: the form the first is held to, cell for cell, by the tests).
enum class WorkTableFill { OnServer, RowByRow };

// The columns of a select q as the record writer stores them in a work table's columns, for an
// insert ... select (workTableFill): a text never Null, a char column's right-trimmed of the
// blanks the writer trims; dates to the minute or the day, Null the zero date; amounts to the
// paisa by roundHalfEven. A text longer than its column is cut by the writer: fitsColumnSql tells
// the rows whose texts fit as they are.
QString writtenCharSql(const QString& column);
QString writtenTextSql(const QString& column);
QString writtenMinuteSql(const QString& column);
QString writtenDaySql(const QString& column);
QString writtenPaiseSql(const QString& column);
// The condition that q's text column is stored as it stands in a column of the width: at most
// width characters however it is counted (Null fits).
QString fitsColumnSql(const QString& column, int width);
// The insert ... select of the columns (the work table's column and its value over q, written as
// above) from the rows q; where: a condition on q.
SqlFragment workTableFill(const QString& table, const QList<std::pair<const char*, QString>>& columns,
                          const SqlFragment& rows, const QString& where = QString());

}  // namespace vitalora
