#pragma once
// The tests' and the benchmarks' own writes of the money tables: fixtures fill PAYMENT, BILLTR and
// BILLS directly, and the benchmarks' generator fills a whole hospital. While one of these lives,
// every connection of the process may write them without the money door (data/money_writes.h).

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

private:
    static int change(int by);
};

}  // namespace vitalora::test
