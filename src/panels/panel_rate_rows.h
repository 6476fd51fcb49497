#pragma once
// Writing one panel rate or one room-type rate by its key, for every form that keeps them. A
// PANELSERVRATE row is keyed by panel, service and room type (blank or null: the panel's general
// rate of the service); an SRTWISE row by service and room type. The tables carry no unique key of
// their own (older data may hold duplicates, which the loads read as the highest rate), so a write
// updates every row of its key and inserts only when there is none. The caller's Transaction holds
// the writes together; lockPanelRates, taken first in it, makes two workstations saving one
// panel's rates queue, so that a count and its insert never double a row.

#include "billing/panel_general_rates.h"
#include "data/record_writer.h"
#include "data/sql_fragment.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vitalora {

struct RateCellStyle;
// How the panel master and the panel-wise rate of a service show a panel's general rate: blank for
// no rate of its own, "0" for free, plain numbers.
RateCellStyle panelGeneralRateStyle();

// Holds the panel's rate lock until the caller's transaction ends ("" locks the room-type rates);
// a save that takes more than one rate lock takes them together (billing/rate_locks.h).
void lockPanelRates(const QString& panel);

// Holds the lock of PANELTR until the caller's transaction ends: the saves that replace a service's
// rows and those that replace a panel's rows queue behind one another. Taken before any panel's.
void lockPanelDiscounts();

// Writes the rate (and the panel's own code for the service) under the key: an update of the
// rows there, else one insert. Returns true when a row was inserted.
bool writePanelRate(const QString& panel, const QString& service, const QString& roomType, double rate,
                    const QString& panelCode);
// Sets the panel's own code on every row of the panel and service; inserts a general row with no
// rate of its own (-1) when the panel has none for the service.
void writePanelServiceCode(const QString& panel, const QString& service, const QString& panelCode);

// Writes the service's rate for the room type; a rate that is no rate of its own (-1) deletes the
// room-type rate instead, since SRTWISE keeps only real rates.
void writeRoomTypeRate(const QString& service, const QString& roomType, double rate);

// Many writes of one panel's rates (or of the room-type rates, panel blank) for the services of a
// department, inside the caller's transaction and after lockPanelRates: the stored keys are read
// once, a key already stored is updated, and the new keys are inserted together by flush().
class RateRowWriter {
public:
    RateRowWriter(const QString& panel, const QString& department);
    // As writePanelRate (panel mode) or writeRoomTypeRate (room-type mode).
    void write(const QString& service, const QString& roomType, double rate, const QString& panelCode);
    void flush();

private:
    static QString keyOf(const QString& service, const QString& roomType);
    QString panel_;
    QSet<QString> stored_;
    QList<RecordBuffer> inserts_;
};

}  // namespace vitalora
