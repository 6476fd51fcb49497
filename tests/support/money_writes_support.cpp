#include "support/money_writes_support.h"

#include "data/connection.h"
#include "data/money_writes.h"

namespace vitalora::test {

namespace {
int g_open = 0;

// PostgreSQL: the fixtures' permit is the session's own setting, read by the money tables' triggers.
QString sessionPermit(bool open)
{
    return QStringLiteral("set_config('vitalora.money_permit', '%1', false)").arg(open ? u"on" : u"off");
}

// Every session opened while the permit is open has it from its set-up; the main connection's
// session, open already, follows it as it opens and closes.
void followOnSessions(bool open)
{
    sessionSetUpColumns() = [] { return g_open > 0 ? sessionPermit(true) : QString(); };
    Connection& main = dbConnection();
    if (main.kind() == DbKind::Postgres && main.isOpen() && !main.sessionLost())
        main.utilityValue(QStringLiteral("SELECT ") + sessionPermit(open));
}
}  // namespace

int SupportMoneyWrites::change(int by)
{
    const bool before = g_open > 0;
    g_open += by;
    MoneyWritePermit::openEverywhere(by);
    if (before != (g_open > 0))
        followOnSessions(g_open > 0);
    return g_open;
}

std::unique_ptr<MoneyWritePermit> SupportMoneyWrites::connectionPermit(Connection& connection)
{
    return std::unique_ptr<MoneyWritePermit>(new MoneyWritePermit(connection));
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
