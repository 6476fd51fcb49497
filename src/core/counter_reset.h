#pragma once
// The rules of the counter reset window (counter_reset_form.h): the ten series it shows, their
// running values, and setting one series to a new value, optionally giving back the reservation of
// the number that value would hand out next. No widgets.

#include <QString>
#include <QStringList>
#include <span>

namespace vitalora {

struct CounterSeries {
    const char* gridLabel;   // the grid's row label
    const char* option;    // the option button's caption
    const char* entry;     // the entry label's caption while the option is chosen
    const char* code;      // the COUNTER series
};

// In grid order: BIL, RCP, CRN, RFD, IPD, OPD, PAT, OBL, GEN, PPN.
std::span<const CounterSeries> resetSeries();

// The value of each series in grid order; empty for a series without a COUNTER row (or a null
// value). One read of COUNTER.
QStringList runningCounterValues();

// The number the series would hand out after the typed value: incrementCode of the trimmed text.
QString counterSuccessor(const QString& typed);

// Whether that number was already handed out in the series (a COUNTERDETAIL reservation).
bool successorIssued(const QString& series, const QString& typed);

// Stores the typed value (as typed) as the series value, under the series lock, in one
// transaction; with releaseSuccessor the successor's reservation is deleted in it first. A series
// without a COUNTER row changes nothing. Errors reach the caller with nothing changed.
void resetCounterValue(const QString& series, const QString& typed, bool releaseSuccessor);

}  // namespace vitalora
