#pragma once
// The tests' and the benchmarks' own writes of the money tables: fixtures fill PAYMENT, BILLTR and
// BILLS directly, and the benchmarks' generator fills a whole hospital. While one of these lives,
// every connection of the process may write them without the money door (data/money_writes.h).

#include <memory>

namespace vitalora {
class Connection;
class MoneyWritePermit;
}  // namespace vitalora

namespace vitalora::test {

class SupportMoneyWrites {
public:
    SupportMoneyWrites();
    ~SupportMoneyWrites();
    SupportMoneyWrites(const SupportMoneyWrites&) = delete;
    SupportMoneyWrites& operator=(const SupportMoneyWrites&) = delete;

    // The fixture's permit closed while it lives: the test sees the program's refusals.
    class Suspended {
    public:
        Suspended();
        ~Suspended();
        Suspended(const Suspended&) = delete;
        Suspended& operator=(const Suspended&) = delete;

    private:
        int held_;
    };

    // A permit of one connection, opened as the money door opens its own (the benchmarks' raw
    // sides: their money writes pay what the door's permit costs).
    static std::unique_ptr<MoneyWritePermit> connectionPermit(Connection& connection);

private:
    static int change(int by);
};

}  // namespace vitalora::test
