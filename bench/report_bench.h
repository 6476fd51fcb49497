#pragma once
// What the report benchmarks share: a plain query over a period counted through, a report
// definition's rows counted, and the timed loop of a report against its plain query.

#include "data/sql_fragment.h"
#include "reportkit/report_frame.h"
#include "support/money_writes_support.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <benchmark/benchmark.h>
#include <functional>

namespace vitalora::bench {

// A statement run with its values through the connection's kept prepared statement of its text,
// forward only, as the program runs its own selects (one round trip on PostgreSQL, where preparing
// it each time would add a prepare and a release to every run); read it, then finish() it.
QSqlQuery& runKept(const QString& sql, const QVariantList& values = {});
// A kept select read through (readThrough) and finished; gives its rows.
qint64 readKept(const QString& sql, const QVariantList& values = {});
// The next value of a number series as the plainest draw reads and writes what a draw must: its
// COUNTER row read and written back with the value after it, the value looked for in the table
// that holds the series' documents (table and column), and its hand-out recorded in COUNTERDETAIL
// (kept statements), inside the caller's transaction.
QString drawKept(const QString& series, const QString& table, const QString& column);

// A raw side's writes of the money tables, made as the program makes its own: inside a write permit
// of the connection opened for them and closed after, as the money door opens its own (on SQLite
// the permit changes nothing prepared; on PostgreSQL its setting goes to the server before the
// first write, one statement), and with the save's document named on its transaction, so that on
// PostgreSQL its commit writes and drops the outcome journal's entry as a save's does.
class RawMoneyWrites {
public:
    RawMoneyWrites();
    ~RawMoneyWrites();
    RawMoneyWrites(const RawMoneyWrites&) = delete;
    RawMoneyWrites& operator=(const RawMoneyWrites&) = delete;
    // The document the save wrote: its table, key column and number.
    void journal(const QString& table, const QString& column, const QString& number);

private:
    std::unique_ptr<MoneyWritePermit> permit_;
};

// The rows of a plain query whose two values are the period's first moment and the day after its
// last (as date-time text on SQLite), read through (readThrough); periods: the two values stand that
// many times, one pair after another (the parts of a union); then the values after, in order.
qint64 countPeriodRows(const QString& sql, const QDate& from, const QDate& to, bool sqlite, int periods = 1,
                       const QVariantList& after = {});
// The rows of an executed query read through as a report reads them, every value of every row (the
// PostgreSQL driver makes a value only when it is asked for it); gives the rows.
qint64 readThrough(QSqlQuery& q);

// The rows of a select (its values bound) read to the end as a print reads them, every value of
// every row made by the driver; each row is handed to row, when given, which writes what it prints.
// Gives the values read.
qint64 readEveryValue(const SqlFragment& sql, const std::function<void(const QVariantList&)>& row = {});

// The daily collection's plain query: its receipts with their bills, patients and bill lines'
// services and departments, and beside each receipt its registration's payment sums
// (paymentSumsJoin), what other registrations' claims took of its receipts (claimsJoin) and its
// live line sums (lineSumsJoin), from which its balance is made, read through.
qint64 rawDailyCollectionRows(const QDate& from, const QDate& to, bool sqlite);

// About 750 claims on the live receipts (PA) of a month and the month before, planted while it
// lives and deleted after: 600 refunds (RF) and adjustments (BK) made on other registrations,
// one in eleven cancelled, and 150 refunds of the receipts' own registrations; each dated two days
// after its receipt, for a quarter of its amount.
class PlantedClaims {
public:
    explicit PlantedClaims(const QDate& month);
    ~PlantedClaims();
    PlantedClaims(const PlantedClaims&) = delete;
    PlantedClaims& operator=(const PlantedClaims&) = delete;
    int planted = 0;
};

// The payment kind codes of payments, refunds and credit notes as a list of bound values
// ("(?, ?, ...)"), as the collection summaries write them.
SqlFragment collectionKindCodes();

// The period's two values as countPeriodRows binds them.
QVariantList periodValues(const QDate& from, const QDate& to, bool sqlite);

// What a report whose layout prints from a work table must do at the least: the rows of the plain
// select (its values bound in order) written by one statement into the connection's temporary
// table of the columns given, then read back, every value, in the order given. Gives the rows.
qint64 countThroughWorkTable(const QString& table, const QString& columns, const QString& select,
                             const QVariantList& values, const QString& orderBy);

// The rows a report definition gives for the period (fdate, tdate) and further inputs.
qint64 reportRowCount(const ReportProcedure& procedure, const QDate& from, const QDate& to,
                      const QVariantMap& inputs = {});

// The rows a report definition gives for the period and further inputs, printed as a clerk's Print
// prints them: through the text writer into the file the printer form answers (installPrinterFile).
qint64 reportPrintedRows(const ReportProcedure& procedure, const QDate& from, const QDate& to,
                         const QVariantMap& inputs = {});

// The peak resident memory of runs, apart from what the process held before each (Linux: memory
// freed earlier is given back to the system, then the kernel's peak mark is reset before a run and
// read after it). Counters: peak_rss_mb, the highest
// peak of a run, and run_peak_mb, the most a run added to the memory it started with.
class ResidentPeak {
public:
    qint64 of(const std::function<qint64()>& run);
    void setCounters(benchmark::State& state) const;

private:
    double peakMb_ = 0;
    double addedMb_ = 0;
};

// The timed loop: state.range(0) 0 times the plain query, else the report, whose mean time is
// also set against five warm runs of the plain query as the counter vs_raw. The rows of the last
// run go into the counter rowsCounter. Gives the mean time of a run, in seconds.
double timeAgainstPlainQuery(benchmark::State& state, const std::function<qint64()>& plain,
                             const std::function<qint64()>& report, const char* rowsCounter);

// The period a benchmark of a month or a year reads on a generated hospital: year false, the
// hospital's sixth month (June of its year at scale 1); true, its whole period.
struct BenchPeriod {
    QDate from;
    QDate to;
    QString name; // "month" or "year"
};
BenchPeriod benchPeriod(const QDate& firstDay, const QDate& lastDay, bool year);

// Untimed runs after a timed loop, for its figures: each run's peak resident memory (ResidentPeak's
// counters) and, with countStatements, the statements of the last run (the counter statements);
// before runs ahead of each, outside the figures (what the timed loop does with its timing paused).
void setRunFigures(benchmark::State& state, const std::function<void()>& run, bool countStatements,
                   const std::function<void()>& before = {});

// timeAgainstPlainQuery with the report's statements (those of its last run, the counter
// statements) and each run's peak resident memory (ResidentPeak's counters) on both sides.
double timeWithFigures(benchmark::State& state, const std::function<qint64()>& plain,
                       const std::function<qint64()>& report, const char* rowsCounter);

// On PostgreSQL with BENCH_EXPLAIN set, for the program's side (state.range(0) not 0), untimed:
// the statements one run of the report sends (caught by the connection's watcher) and those one
// run of the raw side sends (bench::runKept's), each explained by EXPLAIN ANALYZE (a write inside
// a transaction rolled back); the counters server_ms and server_ms_raw (planning and execution on
// the server, ms) and server_vs_raw. BENCH_EXPLAIN=plans also writes each plan to standard error.
// timeWithFigures calls it.
void explainedServerTimes(benchmark::State& state, const std::function<void()>& plain,
                          const std::function<void()>& report);

// The report's own statements against it, where one plain query is slower than the report: the
// statements one run of the report sends (caught on a run before), sent again through the
// connection's kept statements with none of the program's work (a select read through, every value
// of every row; any other executed), three times. The counters vs_own_statements (mean: the
// report's mean seconds over theirs) and ms_own_statements. Nothing on the raw side
// (state.range(0) 0).
void setOwnStatementsRatio(benchmark::State& state, const std::function<void()>& report, double mean);
// For a benchmark whose loop times the program (state.range(0) not 0) apart from its raw side:
// after the loop, untimed, five warm runs each of the program, of its raw side and of the
// program's own statements (caught on a run, sent as setOwnStatementsRatio sends them), before
// run ahead of each outside the clock; the counters vs_raw, vs_own_statements and
// ms_own_statements.
void setRatiosAfterLoop(benchmark::State& state, const std::function<void()>& raw,
                        const std::function<void()>& program, const std::function<void()>& before = {});
// The statements given sent as setOwnStatementsRatio sends them; gives the rows read.
qint64 sendStatements(const QList<SqlFragment>& statements);

// A year's report against its plain query, each run's peak resident memory measured apart from the
// hospital's: state.range(0) 0 times the plain query, 1 the report's rows as the writer gets them, 2
// the report printed to a file as a clerk's Print prints it (its size in the counter file_mb). The
// label reads "<engine> <name>" with " printed to a file" for 2. For 2 the plain query is also
// timed with its rows written to a file (readThrough writing each row's values as text joined by a
// blank, a line each, in blocks of 64 kB; five warm runs): vs_raw_written is the printed report's
// time over that, raw_written_mb that file's size; vs_raw stays the report against the plain query
// that writes nothing. With BENCH_KEEP_PRINTED_FILE set, the last printed file is copied to that
// path.
void timeYearReport(benchmark::State& state, const QString& engine, const QString& name,
                    const std::function<qint64()>& plain, const ReportProcedure& procedure, const QDate& from,
                    const QDate& to, const QVariantMap& inputs, const char* rowsCounter);

// A join of the live payments, credit notes, refunds and debit notes summed by registration, as
// "alias.paid", "alias.credit", "alias.refund" and "alias.debit", for the registrations that the
// condition on BILLS (named b) picks: what a report needs for its balances, in the raw query.
QString paymentSumsJoin(const QString& alias, const QString& registrations);
// A join of what the live refunds and adjustments (BK) of other registrations took of the live
// receipts of each registration the condition on BILLS (named b) picks, as "alias.claimed" (null
// where none): the claims the one balance counts with a registration's refunds, in the raw query.
QString claimsJoin(const QString& alias, const QString& registrations);
// The same as a select of its own, patno and claimed, for the receipts of the registrations that
// the condition on their receipts (named r: "r.patno = ?") picks.
QString claimsOfReceipts(const QString& receipts);
// A join of the live bill lines' net and gross summed by registration, as "alias.net" and
// "alias.gross", for the registrations that the condition on BILLS (named b) picks: the bill amount
// of a registration valued afresh, in the raw query.
QString lineSumsJoin(const QString& alias, const QString& registrations);

} // namespace vitalora::bench
