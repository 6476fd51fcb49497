#pragma once
// A lab order booked inside a transaction on the lab connection, which the booking bill's save
// commits just before its own (billing/second_database_step.h: the OPD bill's lab link, the IPD lab
// entry); and the record of a service met without a lab test code.

#include "data/transaction.h"

#include <QString>
#include <memory>

namespace vitalora {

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
    QString labSource;   // the laboratory's data source it was booked on

private:
    std::unique_ptr<Transaction> transaction_;
};

// Records a service met without a lab test code (one row per code).
void recordUnmappedCode(const QString& serviceCode);

}  // namespace vitalora
