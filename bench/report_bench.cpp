/*
 * Times raw SQL against the program's own reports over the same rows, and puts the ratios,
 * statement counts, memory peaks and server times into a benchmark's counters. Raw statements
 * mostly go through runKept, which reuses the connection's cached statement, and readThrough then
 * fetches the values, so the raw side pays for reading its rows too. timeAgainstPlainQuery holds
 * the timed loop; timeWithFigures and timeYearReport wrap it and add their figures after it. In
 * these timing functions state.range(0) == 0 means the raw side is being measured. Two file-level
 * pointers, g_keptStatements and g_rowsWrittenTo, turn on recording of statements and writing of
 * rows; they are set around a single run and must be null again after it.
 */
#include "report_bench.h"

#include "bench_database.h"

#include "billing/payment_kinds.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_values.h"
#include "data/driver_handle.h"
#include "data/money_writes.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "printing/report_runs.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <malloc.h>

namespace vitalora::bench {

// Payments, refunds and credits are gathered into one list for an SQL "in" test;
// payment_kind::Debits is not asked for, so a caller that needs debits must add them itself.
SqlFragment collectionKindCodes()
{
    QStringList codes;
    for (int kind : {payment_kind::Payments, payment_kind::Refunds, payment_kind::Credits})
        codes += paymentKindCodes(kind);
    return sqlInList(codes, false, false, QString(), true);
}

namespace {

// Where runKept records the statements it runs, when set (explainedServerTimes).
QList<SqlFragment>* g_keptStatements = nullptr;

} // namespace

// The reference is to a query the connection owns. Read it and call finish() before the same SQL
// is run again, since a second run would restart the one a caller is still reading. Values are
// bound by position, one for each ? in the text. Failing SQL ends the process, so callers need no
// error path.
QSqlQuery& runKept(const QString& sql, const QVariantList& values)
{
    // Recorded before the run and with its values, so that explainedMs can later rebuild the
    // statement with the same parameters.
    if (g_keptStatements)
        g_keptStatements->append(SqlFragment(sql, values));
    QSqlQuery& q = dbConnection().cachedStatement(sql);
    // Forward-only results need not be held whole by the driver, which keeps memory down on a year
    // of rows; the price is that rows can be read once, with next().
    q.setForwardOnly(true);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
    return q;
}

// For statements whose rows are only to be fetched and counted: the cursor is closed here, so
// nothing is left open on the cached statement.
qint64 readKept(const QString& sql, const QVariantList& values)
{
    QSqlQuery& q = runKept(sql, values);
    const qint64 rows = readThrough(q);
    q.finish();
    return rows;
}

// Repeats by plain statements the steps of drawing a number: read the counter, store the next
// value, look the number up in its table, and note the draw in COUNTERDETAIL. No transaction is
// opened here, so the steps stand or fall together only inside one the caller holds. The table and
// column names go straight into the SQL text and must come from code.
QString drawKept(const QString& series, const QString& table, const QString& column)
{
    QSqlQuery& read = runKept(QStringLiteral("select VALUE from COUNTER where NAME = ?"), {series});
    const QString value = read.next() ? read.value(0).toString() : QString();
    read.finish();
    // The digits after the prefix, one on.
    qsizetype digits = value.size();
    while (digits > 0 && value[digits - 1].isDigit())
        --digits;
    // With "RC000123" the scan stops at digits = 2, and 123 + 1 padded to the old width of 6 gives
    // "RC000124". The width is a minimum, so "RC999" grows to "RC1000". A missing counter row
    // gives an empty value and so the number "1", while the update below then changes no row.
    const QString next = value.left(digits) + QStringLiteral("%1").arg(value.mid(digits).toLongLong() + 1,
                                                                         int(value.size() - digits), 10, QLatin1Char('0'));
    runKept(QStringLiteral("update COUNTER set VALUE = ? where NAME = ?"), {next, series});
    readKept(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, column), {next});
    runKept(QStringLiteral("insert into COUNTERDETAIL (TID, CCODE, CURRVAL, SESSIONID, LASTMOD) values (?, ?, ?, '', ?)"),
            {series + next, series, next, QDateTime::currentDateTime()});
    return next;
}

// The permit is held in permit_ for as long as this object lives, so it has to outlive the raw
// writes it covers. On PostgreSQL make it inside the transaction: at depth 0 nothing is sent ahead
// here.
RawMoneyWrites::RawMoneyWrites() : permit_(test::SupportMoneyWrites::connectionPermit(dbConnection()))
{
    // The kept statements go to the server without the connection's carried text: send the
    // permit's setting before them.
    if (dbConnection().kind() == DbKind::Postgres && dbConnection().transactionDepth() > 0)
        dbConnection().utilityValue(QString());
}

RawMoneyWrites::~RawMoneyWrites() = default;

void RawMoneyWrites::journal(const QString& table, const QString& column, const QString& number)
{
    Transaction::nameDocumentOf(dbConnection(), {.table = table, .column = column, .number = number, .what = table});
}

// The period is half open: 1 to 31 March gives the midnights of 1 March and 1 April, so the SQL
// must test ">= ?" and "< ?", and the whole last day is included. SQLite gets them as text in a
// form whose alphabetical order is also time order.
QVariantList periodValues(const QDate& from, const QDate& to, bool sqlite)
{
    QVariantList values;
    for (const QDateTime& v : {from.startOfDay(), to.addDays(1).startOfDay()})
        values.append(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    return values;
}

// The period's two values are repeated once for each period the SQL names, and the values in after
// follow them. With periods = 4 that is eight values first, so the SQL must place its other
// placeholders behind all its period ones.
qint64 countPeriodRows(const QString& sql, const QDate& from, const QDate& to, bool sqlite, int periods,
                       const QVariantList& after)
{
    QVariantList values;
    for (int i = 0; i < periods; ++i)
        values += periodValues(from, to, sqlite);
    values += after;
    QSqlQuery& q = runKept(sql, values);
    const qint64 rows = readThrough(q);
    q.finish();
    return rows;
}

namespace {

// Where readThrough writes the rows it reads, when set.
QFile* g_rowsWrittenTo = nullptr;

// The rows written plainly: each row's values as text joined by a blank, a line each, the file
// written some 64 kB at a time.
qint64 writeThrough(QSqlQuery& q, int fields, QFile& file)
{
    QString block;
    qint64 rows = 0;
    while (q.next()) {
        for (int i = 0; i < fields; ++i) {
            if (i > 0)
                block += u' ';
            block += q.value(i).toString();
        }
        block += QStringLiteral("\r\n");
        // The limit counts QString characters, so a block with non-ASCII text is larger than that
        // in UTF-8. resize(0) empties the block but keeps its storage, which saves growing it anew
        // for the next one.
        if (block.size() >= 65536) {
            file.write(block.toUtf8());
            block.resize(0);
        }
        ++rows;
    }
    // Writes what is left below the limit; without it the last rows would be missing from the
    // file.
    file.write(block.toUtf8());
    return rows;
}

} // namespace

// Takes a query already executed and reads it to its end without calling finish(), which is left
// to the caller. DoNotOptimize keeps the compiler from dropping values nobody uses, so the cost of
// fetching them stays in the measured time. While g_rowsWrittenTo is set the same rows are also
// turned to text and written.
qint64 readThrough(QSqlQuery& q)
{
    const int fields = q.record().count();
    if (g_rowsWrittenTo)
        return writeThrough(q, fields, *g_rowsWrittenTo);
    qint64 rows = 0;
    while (q.next()) {
        for (int i = 0; i < fields; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    return rows;
}

// The result counts values, not rows: 3 rows of 4 columns give 12. The row function may be empty.
// It is handed one list that is refilled for the next row, so it must copy what it wants to keep;
// holding the reference would show later rows.
qint64 readEveryValue(const SqlFragment& sql, const std::function<void(const QVariantList&)>& row)
{
    QSqlQuery& q = runKept(sql.text, sql.values);
    const int columns = q.record().count();
    qint64 values = 0;
    QVariantList read(columns);
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            read[c] = q.value(c);
        values += columns;
        if (row)
            row(read);
    }
    q.finish();
    return values;
}

qint64 rawDailyCollectionRows(const QDate& from, const QDate& to, bool sqlite)
{
    // The registrations of the period's receipts, whose balances the report prints.
    const QString registrations =
        QStringLiteral("b.patno in (select patno from PAYMENT where bdate >= ? and bdate < ?)");
    // The 4 stands for the three joins, each with the registrations condition and its two
    // placeholders, and the final where clause. Adding or removing a join that uses the condition
    // means changing it. Left joins keep receipts without a bill, patient or line, and a receipt
    // named by three bill lines comes back as three rows, all of them counted.
    return countPeriodRows(
        QStringLiteral("select p.rectno, p.amt, p.paymode, p.ptype, p.cancel, b.typ, b.amt, b.totalamt, pt.name,"
                       " s.name, d.name, ps.paid, ps.credit, ps.refund, ps.debit, cl.claimed, ls.net, ls.gross"
                       " from payment p left join bills b on b.patno = p.patno") +
            paymentSumsJoin(QStringLiteral("ps"), registrations) + claimsJoin(QStringLiteral("cl"), registrations) +
            lineSumsJoin(QStringLiteral("ls"), registrations) +
            QStringLiteral(" left join patient pt on b.pcode = pt.code left join billtr t on t.rectno = p.rectno"
                           " left join service s on t.icode = s.code left join dmast d on s.grp = d.code"
                           " where p.bdate >= ? and p.bdate < ? order by p.bdate, p.rectno, p.paymode"),
        from, to, sqlite, 4);
}

// Adds refunds and adjustments that name existing receipts, so that the reports have claims to
// count; the destructor takes them out again. The month must be given by its first day: 1 March
// reads receipts from 1 February up to, but not including, 1 April.
PlantedClaims::PlantedClaims(const QDate& month)
{
    // The live receipts of the month and the one before, in number order.
    struct Receipt {
        QString rectno, patno;
        QDateTime bdate;
        double amt = 0;
    };
    QList<Receipt> receipts;
    QSqlQuery& read = runKept(QStringLiteral("select rectno, patno, bdate, amt from PAYMENT where ptype = 'PA' and "
                                             "(cancel is null or cancel <> 'Y') and bdate >= ? and bdate < ? "
                                             "order by rectno"),
                              periodValues(month.addMonths(-1), month.addMonths(1).addDays(-1),
                                           dbConnection().kind() == DbKind::Sqlite));
    while (read.next())
        receipts.append({read.value(0).toString(), read.value(1).toString(), toDateValue(read.value(2)),
                         read.value(3).toDouble()});
    read.finish();
    // The minimum keeps the strides below meaningful: 1000 receipts give a step of 1000 / 600 = 1
    // and an own step of 1000 / 150 = 6. Below 600 the first would be 0 and all claims of that
    // loop would fall on one receipt.
    if (receipts.size() < 1000)
        qFatal("%lld receipts in the two months: too few to plant claims on", qlonglong(receipts.size()));
    // Declared before the transaction, so it is destroyed after it and covers the inserts up to
    // their commit.
    const test::SupportMoneyWrites writes;
    Transaction t;
    // Planted rows are numbered CLM000001 onwards from the planted count, and the prefix is what
    // the destructor deletes by. A claim is a quarter of its receipt, rounded and at least 1: 250
    // gives 63, and 1 gives 1. It is dated two days after the receipt, so some claims fall outside
    // the months read.
    const auto plant = [&](const Receipt& r, const QString& patno, const QString& kind, bool cancelled) {
        const QDateTime when = r.bdate.addDays(2);
        executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (rectno, patno, sno, paymode, ptype, amt, "
                                                "agnstrect, cancel, bdate, lastmod, username) values (?, ?, ?, 'C', "
                                                "?, ?, ?, ?, ?, ?, 'BENCH')"),
                                 {QStringLiteral("CLM%1").arg(planted + 1, 6, 10, QLatin1Char('0')), patno,
                                  900 + planted, kind, std::max(1.0, std::round(r.amt / 4)), r.rectno,
                                  cancelled ? QVariant(QStringLiteral("Y")) : QVariant(QMetaType(QMetaType::QString)),
                                  when, when}));
        ++planted;
    };
    // 600 refunds and adjustments (BK) of other registrations, one in eleven cancelled, the
    // registration of a receipt a few places on making each.
    const qsizetype elsewhere = 600, own = 150;
    const qsizetype step = receipts.size() / elsewhere;
    for (qsizetype i = 0; i < elsewhere; ++i) {
        const Receipt& r = receipts[i * step];
        qsizetype other = i * step + 3;
        // Walks on to a receipt of another registration, wrapping round at the end of the list,
        // because claimsOfReceipts counts a claim only where its patno differs from the receipt's.
        // The receipts must belong to at least two registrations for the walk to end.
        while (receipts[other % receipts.size()].patno.compare(r.patno, Qt::CaseInsensitive) == 0)
            ++other;
        plant(r, receipts[other % receipts.size()].patno, i % 2 == 0 ? QStringLiteral("RF") : QStringLiteral("BK"),
              i % 11 == 10);
    }
    // 150 refunds of the receipts' own registrations, on other receipts.
    const qsizetype ownStep = receipts.size() / own;
    // These claims have the same patno as their receipt, so the raw query's claimed sum must leave
    // them out; they appear as ordinary refunds of the registration. Starting half a step in
    // spreads them over the middle of each stretch.
    for (qsizetype i = 0; i < own; ++i) {
        const Receipt& r = receipts[i * ownStep + ownStep / 2];
        plant(r, r.patno, QStringLiteral("RF"), false);
    }
    t.commit();
    // Refreshes the planner's statistics, so that PostgreSQL plans the measured queries from the
    // table as it now stands, with the planted rows in it.
    if (dbConnection().kind() == DbKind::Postgres)
        dbConnection().executeUtility(QStringLiteral("ANALYZE PAYMENT"));
}

PlantedClaims::~PlantedClaims()
{
    {
        const test::SupportMoneyWrites writes;
        // Deletes by prefix, not by a list of what was planted, so no other receipt in the
        // database may have a number beginning with CLM.
        executeQuery(SqlFragment(QStringLiteral("delete from PAYMENT where rectno like 'CLM%'")));
    }
    if (dbConnection().kind() == DbKind::Postgres)
        dbConnection().executeUtility(QStringLiteral("ANALYZE PAYMENT"));
}

// Fills a temporary table from the select and reads it back in order, the raw counterpart of a
// report that works through such a table. The values are bound to the insert alone. The table
// outlives the call on its connection, so a later call with the same name must use the same
// columns.
qint64 countThroughWorkTable(const QString& table, const QString& columns, const QString& select,
                             const QVariantList& values, const QString& orderBy)
{
    QSqlDatabase db = driverDatabase(dbConnection());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Statements without values run unprepared: PostgreSQL prepares no table definition.
    const auto run = [&q](const QString& sql, const QVariantList& bound = {}) {
        if (g_keptStatements)
            g_keptStatements->append(SqlFragment(sql, bound));
        bool done = false;
        if (bound.isEmpty()) {
            done = q.exec(sql);
        } else {
            q.prepare(sql);
            for (const QVariant& v : bound)
                q.addBindValue(v);
            done = q.exec();
        }
        if (!done)
            qFatal("%s: %s", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
    };
    run(QStringLiteral("create temporary table if not exists %1 (%2)").arg(table, columns));
    db.transaction();
    // The table may still hold an earlier call's rows, since it is created only if it does not
    // exist. Emptying and filling it in one transaction also spares a commit between the two.
    run(QStringLiteral("delete from ") + table);
    run(QStringLiteral("insert into ") + table + u' ' + select, values);
    db.commit();
    run(QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + orderBy);
    return readThrough(q);
}

// Builds the report and counts its rows without laying it out or printing it. The dates replace
// any fdate or tdate in the inputs, and the last day goes in as its own midnight, unlike in
// periodValues, so the procedure has to include the rest of that day. No definition counts as 0
// rows.
qint64 reportRowCount(const ReportProcedure& procedure, const QDate& from, const QDate& to, const QVariantMap& inputs)
{
    ReportRequest r;
    r.inputs = inputs;
    r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
    std::optional<ReportDefinition> report = buildReport(procedure, r);
    return report ? report->rows.recordCount() : 0;
}

// Builds the report for text printing and then runs it, so the time covers the output too. The
// output goes to whatever printer is installed: timeYearReport sets a file before it calls this.
qint64 reportPrintedRows(const ReportProcedure& procedure, const QDate& from, const QDate& to,
                         const QVariantMap& inputs)
{
    ReportRequest r;
    r.kind = reportKind::TextPrint;
    r.inputs = inputs;
    r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
    std::optional<ReportDefinition> report = buildReport(procedure, r);
    if (!report)
        return 0;
    const qint64 rows = report->rows.recordCount();
    runReport(r.kind, report->columns, report->rows, report->options);
    return rows;
}

namespace {

// A "VmHWM:" or "VmRSS:" line of /proc/self/status, in MB; 0 where there is none.
double statusMb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:  204800 kB" leaves "204800 kB" after the key, and 204800 / 1024 gives
    // 200 MB. The key must include its colon.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

} // namespace

// Runs the function once and keeps the highest peak and the highest growth seen over all calls.
// With 300 MB held before and a peak of 420 MB the growth is 120 MB. The two maxima may come from
// different runs. The peak mark has to be reset before the first reading, or an earlier, larger
// run would be counted as this one's.
qint64 ResidentPeak::of(const std::function<qint64()>& run)
{
    // Memory freed by earlier runs goes back to the system first: kept by the allocator, it would be
    // counted as held before this run, and this run would reuse it unseen.
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5"); // the peak mark back to the memory held now
    // QFile buffers the write, so closing is what makes sure the reset has reached the kernel
    // before the run starts.
    reset.close();
    const double before = statusMb("VmRSS:");
    const qint64 rows = run();
    const double peak = statusMb("VmHWM:");
    peakMb_ = std::max(peakMb_, peak);
    addedMb_ = std::max(addedMb_, peak - before);
    return rows;
}

void ResidentPeak::setCounters(benchmark::State& state) const
{
    state.counters["peak_rss_mb"] = peakMb_;
    state.counters["run_peak_mb"] = addedMb_;
}

// Range 0 measures the raw query, 2 the report printed to a file, and any other value the report
// built and counted. The printed case goes on after the loop to compare the report with the raw
// rows written to a file.
void timeYearReport(benchmark::State& state, const QString& engine, const QString& name,
                    const std::function<qint64()>& plain, const ReportProcedure& procedure, const QDate& from,
                    const QDate& to, const QVariantMap& inputs, const char* rowsCounter)
{
    const bool raw = state.range(0) == 0;
    const bool printed = state.range(0) == 2;
    state.SetLabel((engine + (raw       ? QStringLiteral(" one raw query")
                              : printed ? u' ' + name + QStringLiteral(" printed to a file")
                                        : u' ' + name))
                       .toStdString());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.txt"));
    if (printed)
        installPrinterFile(file);
    ResidentPeak peak;
    // The raw query's memory is taken only when it is the side measured. On the report side plain
    // runs merely as the yardstick, and its peak would otherwise mix with the report's.
    const double reportSeconds = timeAgainstPlainQuery(
        state, [&] { return raw ? peak.of(plain) : plain(); },
        [&] {
            return peak.of([&] {
                return printed ? reportPrintedRows(procedure, from, to, inputs)
                               : reportRowCount(procedure, from, to, inputs);
            });
        },
        rowsCounter);
    peak.setCounters(state);
    if (printed) {
        state.counters["file_mb"] = double(QFileInfo(file).size()) / 1e6;
        // The raw query's rows written to a file as well (readThrough writing each row's values
        // joined), five warm runs: the printed report against the plain work of a file of its rows.
        QFile written(dir.filePath(QStringLiteral("raw.txt")));
        double writtenSeconds = 0;
        for (int i = 0; i < 6; ++i) {
            if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate))
                qFatal("cannot write %s", qPrintable(written.fileName()));
            // Set around this one run, so that rows read anywhere else are not written. It takes
            // effect only if plain reads its rows through readThrough.
            g_rowsWrittenTo = &written;
            const double seconds = secondsOf([&] { plain(); });
            g_rowsWrittenTo = nullptr;
            written.close();
            if (i > 0)
                writtenSeconds += seconds / 5;
        }
        if (writtenSeconds > 0)
            state.counters["vs_raw_written"] = reportSeconds / writtenSeconds;
        state.counters["raw_written_mb"] = double(QFileInfo(written).size()) / 1e6;
        // The printed file kept for comparing two builds' output byte for byte.
        const QString kept = qEnvironmentVariable("BENCH_KEEP_PRINTED_FILE");
        if (!kept.isEmpty()) {
            // QFile::copy does not overwrite an existing file, so an earlier copy is removed
            // first. The copy is made here because the temporary directory goes, with the file in
            // it, when the function returns.
            QFile::remove(kept);
            QFile::copy(file, kept);
        }
    }
}

BenchPeriod benchPeriod(const QDate& firstDay, const QDate& lastDay, bool year)
{
    if (year)
        return {firstDay, lastDay, QStringLiteral("year")};
    // The short period is the sixth month: a first day of 1 April gives 1 to 30 September, cut at
    // lastDay if the data ends sooner.
    const QDate from = firstDay.addMonths(5);
    return {from, std::min(lastDay, from.addMonths(1).addDays(-1)), QStringLiteral("month")};
}

// Makes three more runs for figures that would disturb the timed loop: the highest memory peak of
// the three and the statement count of the last. The before step runs outside both. Whatever run
// adds to a caller's totals is added here too, so save them first, as BM_RefundFormOpen does.
void setRunFigures(benchmark::State& state, const std::function<void()>& run, bool countStatements,
                   const std::function<void()>& before)
{
    ResidentPeak peak;
    int statements = 0;
    for (int i = 0; i < 3; ++i) {
        if (before)
            before();
        StatementCount count;
        peak.of([&] {
            run();
            return qint64(0);
        });
        statements = count.statements;
    }
    if (countStatements)
        state.counters["statements"] = statements;
    peak.setCounters(state);
}

namespace {

// The server's own time for the statements (planning and execution, by EXPLAIN ANALYZE, in ms),
// each select explained with its values bound; any other statement is explained inside a
// transaction rolled back after it. With BENCH_EXPLAIN=plans every plan goes to standard error.
double explainedMs(const QList<SqlFragment>& statements, const char* side)
{
    const bool plans = qgetenv("BENCH_EXPLAIN") == "plans";
    QSqlDatabase db = driverDatabase(dbConnection());
    double ms = 0;
    for (const SqlFragment& sql : statements) {
        const QString head = sql.text.trimmed().left(6).toLower();
        const bool select = head == u"select" || head.startsWith(u"with");
        const bool write = head == u"insert" || head == u"update" || head == u"delete";
        if (!select && !write)
            continue;
        // EXPLAIN ANALYZE really executes the statement, so a write has to be undone. Statements
        // later in the list therefore do not see its rows.
        if (write)
            db.transaction();
        // The server prepares no EXPLAIN: the values go into the text as the driver writes them.
        QString text;
        qsizetype next = 0;
        bool quoted = false;
        // Replaces each ? outside quotes by the next value. In "a = '?' and b = ?" only the second
        // is filled. A doubled quote inside a literal flips the flag twice and leaves it as it
        // was. The field takes the value's type, which decides how the driver writes it, such as
        // text in quotes.
        for (const QChar c : sql.text) {
            if (c == u'\'')
                quoted = !quoted;
            if (c != u'?' || quoted) {
                text += c;
                continue;
            }
            const QVariant v = toDbValue(sql.values.value(next++));
            QSqlField field(QString(), v.metaType());
            field.setValue(v);
            text += db.driver()->formatValue(field);
        }
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE) ") + text))
            qFatal("EXPLAIN %s: %s", qPrintable(sql.text.left(200)), qPrintable(q.lastError().text()));
        double statementMs = 0;
        QStringList plan;
        while (q.next()) {
            const QString line = q.value(0).toString();
            plan.append(line);
            // "Planning Time: 0.120 ms" and "Execution Time: 3.400 ms" add up to 3.52 for the
            // statement.
            for (const char* key : {"Planning Time: ", "Execution Time: "})
                if (const qsizetype at = line.indexOf(QLatin1String(key)); at >= 0)
                    statementMs += line.mid(at + qstrlen(key)).section(u' ', 0, 0).toDouble();
        }
        q.finish();
        if (write)
            db.rollback();
        ms += statementMs;
        if (plans)
            std::fprintf(stderr, "EXPLAIN %s (%.2f ms): %s\n%s\n", side, statementMs, qPrintable(sql.text.left(300)),
                         qPrintable(plan.join(u'\n')));
    }
    return ms;
}

} // namespace

// Does nothing unless the program side is measured on PostgreSQL with BENCH_EXPLAIN set. Both
// sides are run once to collect their statements, and only then explained, so the EXPLAINs are not
// collected themselves. The raw side is seen only through runKept and countThroughWorkTable; a
// plain function using neither gives 0 and no ratio.
void explainedServerTimes(benchmark::State& state, const std::function<void()>& plain, const std::function<void()>& report)
{
    if (state.range(0) == 0 || dbConnection().kind() != DbKind::Postgres || qEnvironmentVariableIsEmpty("BENCH_EXPLAIN"))
        return;
    QList<SqlFragment> own;
    dbConnection().setStatementWatcher([&](const SqlFragment& sql) { own.append(sql); });
    report();
    // The watcher holds a reference to the local list, so it must be removed before this function
    // returns.
    dbConnection().setStatementWatcher({});
    QList<SqlFragment> raw;
    g_keptStatements = &raw;
    plain();
    g_keptStatements = nullptr;
    const double programMs = explainedMs(own, "program");
    const double rawMs = explainedMs(raw, "raw side");
    state.counters["server_ms"] = programMs;
    state.counters["server_ms_raw"] = rawMs;
    if (rawMs > 0)
        state.counters["server_vs_raw"] = programMs / rawMs;
}

double timeWithFigures(benchmark::State& state, const std::function<qint64()>& plain,
                       const std::function<qint64()>& report, const char* rowsCounter)
{
    const bool raw = state.range(0) == 0;
    ResidentPeak peak;
    int statements = 0;
    QList<double> fills;
    const double mean = timeAgainstPlainQuery(
        state, [&] { return raw ? peak.of(plain) : plain(); },
        [&] {
            StatementCount count;
            const qint64 rows = peak.of(report);
            // Overwritten on each iteration, so the counters describe the last run and are not
            // means.
            statements = count.statements;
            fills = count.fillMs;
            return rows;
        },
        rowsCounter);
    if (!raw)
        state.counters["statements"] = statements;
    // A work table filled by insert ... select: the fills of the last run and the longest one's time
    // (one step's, when the fill is written in steps).
    if (!raw && !fills.isEmpty()) {
        state.counters["fills"] = double(fills.size());
        state.counters["ms_longest_fill"] = *std::max_element(fills.cbegin(), fills.cend());
    }
    peak.setCounters(state);
    // Comes after the loop and the memory counters, so its extra runs change neither the mean nor
    // the peaks.
    explainedServerTimes(state, [&] { plain(); }, [&] { report(); });
    return mean;
}

// Returns a left join giving one row of sums per registration. The outer query must call its bills
// b, and the registrations condition must also name b, which inside the subselect means the inner
// BILLS. Any placeholders in the condition occur once in the text. A registration without live
// payments gets null sums.
QString paymentSumsJoin(const QString& alias, const QString& registrations)
{
    const auto sumOf = [](int kind, const char* name, bool extended = false) {
        return QStringLiteral("sum(case when ptype in ('") +
               paymentKindCodes(kind, 0, extended).join(QStringLiteral("','")) +
               QStringLiteral("') then amt else 0.0 end) as ") + QString::fromLatin1(name);
    };
    return QStringLiteral(" left join (select patno, ") + sumOf(payment_kind::Payments, "paid") + u',' +
           sumOf(payment_kind::Credits, "credit") + u',' + sumOf(payment_kind::Refunds, "refund") + u',' +
           sumOf(payment_kind::Debits, "debit", true) +
           QStringLiteral(" from PAYMENT where (cancel is null or cancel <> 'Y') and patno in (select b.patno from "
                          "BILLS b where ") +
           registrations + QStringLiteral(") group by patno) ") + alias + QStringLiteral(" on ") + alias +
           QStringLiteral(".patno = b.patno");
}

// Sums, for each receipt's registration, what other registrations' live claims took of its live
// receipts. If B refunds 250 against a receipt of A, A's claimed is 250; A's own refunds are left
// out, as paymentSumsJoin sums those. The receipts condition must speak of the receipt as r.
QString claimsOfReceipts(const QString& receipts)
{
    // The claims found through their own index (every claim names a receipt: "> ''" reads the
    // index's range of them), each with its receipt by the receipt's key.
    const QString live = QStringLiteral("(%1.cancel is null or %1.cancel <> 'Y')");
    return QStringLiteral("select r.patno, sum(k.amt) as claimed from PAYMENT k join PAYMENT r on r.rectno = "
                          "k.agnstrect where k.agnstrect > '' and ") +
           live.arg(QStringLiteral("k")) + QStringLiteral(" and k.ptype in ('") +
           receiptClaimKinds().join(QStringLiteral("','")) + QStringLiteral("') and ") + live.arg(QStringLiteral("r")) +
           QStringLiteral(" and r.ptype in ('") + paymentKindCodes(payment_kind::Payments).join(QStringLiteral("','")) +
           QStringLiteral("') and k.patno <> r.patno and ") + receipts + QStringLiteral(" group by r.patno");
}

QString claimsJoin(const QString& alias, const QString& registrations)
{
    return QStringLiteral(" left join (") +
           claimsOfReceipts(QStringLiteral("r.patno in (select b.patno from BILLS b where ") + registrations +
                            QStringLiteral(")")) +
           QStringLiteral(") ") + alias + QStringLiteral(" on ") + alias + QStringLiteral(".patno = b.patno");
}

// Net is the amount less its consp percentage: 200 with 5 gives 190, with a gross of 200. Without
// the coalesce a line with a null consp would have a null net, and sum would pass over the whole
// line.
QString lineSumsJoin(const QString& alias, const QString& registrations)
{
    const QString amt = QStringLiteral("coalesce(amt, 0.0)");
    return QStringLiteral(" left join (select patno, sum(") + amt + QStringLiteral(" - coalesce(consp, 0.0) * ") + amt +
           QStringLiteral(" / 100.0) as net, sum(") + amt +
           QStringLiteral(") as gross from BILLTR where (status is null or status <> 'C') and patno in (select b.patno "
                          "from BILLS b where ") +
           registrations + QStringLiteral(") group by patno) ") + alias + QStringLiteral(" on ") + alias +
           QStringLiteral(".patno = b.patno");
}

// Sends the statements again in their order and returns the rows of the selects. Writes are really
// executed each time, so the list must bear being repeated.
qint64 sendStatements(const QList<SqlFragment>& statements)
{
    qint64 rows = 0;
    for (const SqlFragment& sql : statements) {
        if (!sql.text.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive) &&
            !sql.text.trimmed().startsWith(QStringLiteral("with"), Qt::CaseInsensitive)) {
            dbConnection().execute(sql);
            continue;
        }
        QVariantList values;
        // runKept binds values as they stand, so they are converted to the database's form first.
        for (const QVariant& v : sql.values)
            values.append(toDbValue(v));
        QSqlQuery& q = runKept(sql.text, values);
        rows += readThrough(q);
        q.finish();
    }
    return rows;
}

// Shows how much of a report's time is its SQL. With a mean of 0.30 s and its statements alone
// taking 0.20 s the ratio is 1.5, so a third of the time is spent outside them. The mean is in
// seconds.
void setOwnStatementsRatio(benchmark::State& state, const std::function<void()>& report, double mean)
{
    if (state.range(0) == 0 || mean <= 0)
        return;
    QList<SqlFragment> statements;
    dbConnection().setStatementWatcher([&](const SqlFragment& sql) { statements.append(sql); });
    report();
    dbConnection().setStatementWatcher({});
    sendStatements(statements); // the kept statements prepared
    double seconds = 0;
    for (int i = 0; i < 3; ++i)
        seconds += secondsOf([&] { sendStatements(statements); }) / 3;
    state.counters["ms_own_statements"] = seconds * 1000;
    state.counters["vs_own_statements"] = mean / seconds;
}

void setRatiosAfterLoop(benchmark::State& state, const std::function<void()>& raw,
                        const std::function<void()>& program, const std::function<void()>& before)
{
    if (state.range(0) == 0)
        return;
    constexpr int kRuns = 5;
    // One run unmeasured and then five timed, with before called ahead of each and kept off the
    // clock.
    const auto meanOf = [&](const std::function<void()>& run) {
        if (before)
            before();
        run(); // warm
        double seconds = 0;
        for (int i = 0; i < kRuns; ++i) {
            if (before)
                before();
            seconds += secondsOf(run) / kRuns;
        }
        return seconds;
    };
    const double programSeconds = meanOf(program);
    state.counters["vs_raw"] = programSeconds / meanOf(raw);
    QList<SqlFragment> statements;
    // Called before the watcher is set, so that the preparing statements are not caught as the
    // program's own.
    if (before)
        before();
    dbConnection().setStatementWatcher([&](const SqlFragment& sql) { statements.append(sql); });
    program();
    dbConnection().setStatementWatcher({});
    const double own = meanOf([&] { sendStatements(statements); });
    state.counters["ms_own_statements"] = own * 1000;
    state.counters["vs_own_statements"] = programSeconds / own;
}

// On the raw side the loop times plain itself and no ratio is set. Otherwise plain is timed first,
// outside the loop, as the yardstick: a report mean of 0.09 s against 0.03 s gives vs_raw = 3.
// Returns the mean in seconds, 0 if there was no iteration; the rows counter holds the last run's
// count.
double timeAgainstPlainQuery(benchmark::State& state, const std::function<qint64()>& plain,
                             const std::function<qint64()>& report, const char* rowsCounter)
{
    const bool raw = state.range(0) == 0;
    double rawSeconds = 0;
    if (!raw) {
        // The first run may have to prepare the statement and bring the rows into cache, so it is
        // left out of the mean of the five that follow.
        plain(); // warm
        for (int i = 0; i < 5; ++i)
            rawSeconds += secondsOf([&] { plain(); }) / 5;
    }
    qint64 rows = 0;
    double total = 0;
    for (auto _ : state)
        total += secondsOf([&] { rows = raw ? plain() : report(); });
    state.counters[rowsCounter] = double(rows);
    const double mean = state.iterations() > 0 ? total / double(state.iterations()) : 0;
    if (!raw && rawSeconds > 0)
        state.counters["vs_raw"] = mean / rawSeconds;
    return mean;
}

} // namespace vitalora::bench
