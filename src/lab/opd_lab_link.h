#pragma once
// The lab link of OPD bills: LINKWITHZOVODEDUD books the bill's lab services as one lab order,
// inside a transaction on the lab connection that the bill's save commits after its own. A service
// of a lab department without a lab test code is told, recorded in unmappedcodes and left out of
// the order.

#include "data/transaction.h"

#include <QString>
#include <memory>

namespace vitalora {

struct OpdBill;

// A lab order booked but not yet committed. Leaving it uncommitted rolls the lab back (the lab
// number goes back to its series); either way the link is closed at the end.
class PendingLabBooking {
public:
    PendingLabBooking() = default;
    ~PendingLabBooking();
    PendingLabBooking(const PendingLabBooking&) = delete;
    PendingLabBooking& operator=(const PendingLabBooking&) = delete;

    // Begins the lab transaction on the open labConnection.
    void begin();
    bool active() const { return transaction_ != nullptr; }
    // Commits the lab order and closes the link; a failure is raised (the order is then not in
    // the lab database).
    void commit();
    void rollback();

    QString labNo;

private:
    std::unique_ptr<Transaction> transaction_;
};

// Books the bill's lab lines and writes the lab number into their grid column; labCaption gets
// "LABNO <n> IS BOOKED" (or UPDATED for a saved bill). Errors reach the save.
void LINKWITHZOVODEDUD(OpdBill& b, PendingLabBooking& pending, QString& labCaption);

// Records a service met without a lab test code (one row per code).
void recordUnmappedCode(const QString& serviceCode);

}  // namespace vitalora
