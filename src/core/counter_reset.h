#pragma once
// The rules of the counter reset window (counter_reset_form.h): the series it lists, their running
// values, and setting one series to a new value, optionally giving back the reservation of the
// number that value would hand out next. No widgets.
//
// The window lists every series COUNTER holds, so that a restored database can set each series
// its documents draw: first the ten main series (always, in their order), then every other series
// of the table in the order of its code, named by the document it numbers (by its code when no
// document of the program draws it).

#include <QList>
#include <QString>
#include <QStringList>
#include <span>

namespace vitalora {

struct CounterSeries {
    QString gridLabel;   // the grid's row label
    QString option;      // the option button's caption
    QString entry;       // the entry label's caption while the option is chosen
    QString code;        // the COUNTER series
};

// The ten main series, in grid order: BIL, RCP, CRN, RFD, IPD, OPD, PAT, OBL, GEN, PPN.
std::span<const CounterSeries> resetSeries();

// One row of the window's grid: a series and its value (empty for a main series without a
// COUNTER row, or a null value).
struct RunningCounter {
    CounterSeries series;
    QString value;
};

// The ten main series, then each other series COUNTER holds (ACR advance booking receipts, APT
// advance bookings, BKR adjustment vouchers, LNO linked vouchers, MSG messages, PAD pre-admissions
// and panel adjustments, TPA TPA admissions, TRI bill lines, any other by its code), in the order
// of their codes. One read of COUNTER.
QList<RunningCounter> runningCounters();

// The number the series would hand out after the typed value: incrementCode of the trimmed text.
QString counterSuccessor(const QString& typed);

// Whether that number was already handed out in the series (a COUNTERDETAIL reservation).
bool successorIssued(const QString& series, const QString& typed);

// Stores the typed value (as typed) as the series value, under the series lock, in one
// transaction; with releaseSuccessor the successor's reservation is deleted in it first. A series
// without a COUNTER row changes nothing. Errors reach the caller with nothing changed.
void resetCounterValue(const QString& series, const QString& typed, bool releaseSuccessor);

}  // namespace vitalora
