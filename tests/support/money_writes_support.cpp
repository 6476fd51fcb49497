#include "support/money_writes_support.h"

#include "data/money_writes.h"

namespace vitalora::test {

namespace {
int g_open = 0;
}

int SupportMoneyWrites::change(int by)
{
    g_open += by;
    MoneyWritePermit::openEverywhere(by);
    return g_open;
}

SupportMoneyWrites::SupportMoneyWrites()
{
    change(1);
}

SupportMoneyWrites::~SupportMoneyWrites()
{
    change(-1);
}

SupportMoneyWrites::Suspended::Suspended() : held_(change(0))
{
    change(-held_);
}

SupportMoneyWrites::Suspended::~Suspended()
{
    change(held_);
}

}  // namespace vitalora::test
