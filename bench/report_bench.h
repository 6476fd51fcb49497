#pragma once
// What the report benchmarks share: a plain query over a period counted through, a report
// definition's rows counted, and the timed loop of a report against its plain query.

#include "reportkit/report_frame.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <benchmark/benchmark.h>
#include <functional>

namespace vitalora::bench {

// The rows of a plain query whose two values are the period's first moment and the day after its
// last (as date-time text on SQLite), read through without their values.
qint64 countPeriodRows(const QString& sql, const QDate& from, const QDate& to, bool sqlite);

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

// The timed loop: state.range(0) 0 times the plain query, else the report, whose mean time is
// also set against five warm runs of the plain query as the counter vs_raw. The rows of the last
// run go into the counter rowsCounter.
void timeAgainstPlainQuery(benchmark::State& state, const std::function<qint64()>& plain,
                           const std::function<qint64()>& report, const char* rowsCounter);

}  // namespace vitalora::bench
