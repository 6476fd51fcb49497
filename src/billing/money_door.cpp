#include "billing/money_door.h"

#include "data/connection.h"
#include "data/money_writes.h"
#include "data/transaction.h"

namespace vitalora {

struct MoneyDoor::Operation::Held {
    explicit Held(Connection& c) : savepoint(c) {}
    Transaction savepoint;
    std::unique_ptr<MoneyWritePermit> permit;
};

std::unique_ptr<MoneyWritePermit> MoneyDoor::permitFor(Connection& connection)
{
    return std::unique_ptr<MoneyWritePermit>(new MoneyWritePermit(connection));
}

MoneyDoor::Operation::Operation(Connection& connection)
    : connection_(connection), held_(std::make_unique<Held>(connection))
{
    held_->permit = permitFor(connection);
}

MoneyDoor::Operation::~Operation() = default;

void MoneyDoor::Operation::finish()
{
    // Every registration a change touched was held to the bounds by the apply step.
    held_->permit.reset();
    held_->savepoint.commit();
}

} // namespace vitalora
