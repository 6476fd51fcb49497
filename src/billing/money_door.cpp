#include "billing/money_door.h"

#include "data/connection.h"
#include "data/money_writes.h"
#include "data/transaction.h"

namespace vitalora {

// The operation's savepoint (or transaction), the write permit, and the step's own savepoint
// inside it, opened in one text on PostgreSQL: going back to the step's savepoint keeps the permit.
struct MoneyDoor::Operation::Held {
    explicit Held(Connection& c)
        : savepoint(c, Transaction::Opening::WithNext), permit(MoneyDoor::permitFor(c)), step(c)
    {
    }
    Transaction savepoint;
    std::unique_ptr<MoneyWritePermit> permit;
    Transaction step;
};

std::unique_ptr<MoneyWritePermit> MoneyDoor::permitFor(Connection& connection)
{
    return std::unique_ptr<MoneyWritePermit>(new MoneyWritePermit(connection));
}

MoneyDoor::Operation::Operation(Connection& connection)
    : connection_(connection), held_(std::make_unique<Held>(connection))
{
}

MoneyDoor::Operation::~Operation() = default;

void MoneyDoor::Operation::finish()
{
    // Every registration a change touched was held to the bounds by the apply step. The permit
    // closes with the savepoint's release (PostgreSQL: in its text), the step's savepoint released
    // with it.
    held_->step.leaveToOuter();
    held_->permit.reset();
    held_->savepoint.commit();
}

} // namespace vitalora
