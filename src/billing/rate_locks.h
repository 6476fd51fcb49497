#pragma once
// The locks of the stored rates. Every save that compares or replaces rate rows takes, inside its
// transaction and before it reads them, the names of the row sets it writes, whatever the form:
// PANELTR (the discounts of the panels on services) where the save writes it, the name of each
// panel whose PANELSERVRATE rows it writes, and one name for all room-type rates (SRTWISE), which
// the rate list, the room-type copy and the masters' side grids write across items and room
// types. Taken always in that order, panels by code, so that two saves never wait on each other
// in a circle; a rate another desk changed meanwhile is then read as stored, and the save's check
// against what its window loaded sees it.

#include <QString>
#include <QStringList>

namespace vitalora {

struct RateLocks {
    bool discounts = false; // PANELTR
    QStringList panels;     // by code; blank codes stand for the room-type rates
    bool roomTypes = false; // SRTWISE
};

// The lock names in the order they are taken: "PANELTR", "PANELSERVRATE <panel>" for each panel
// once (trimmed, in code order without regard to case), "SRTWISE".
QStringList rateLockNames(const RateLocks& locks);

// Takes the names on the shared connection until its outermost transaction ends.
void lockRates(const RateLocks& locks);

} // namespace vitalora
