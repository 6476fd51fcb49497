/*
 * Corrects PANELSERVRATE from PANELTR and folds replaced tables, through one ordered table of
 * steps. runDataSteps walks it, skips the names found in UPGRADESTEPS and records each other step
 * after running it. No transaction is opened here, so a step and its record stand or fall together
 * only through the caller's.
 */
#include "data/schema/data_steps.h"

#include "data/connection.h"
#include "data/sql_fragment.h"
#include "data/whole_tables.h"

#include <QDateTime>

namespace vitalora {

namespace {

struct DataStep {
    const char* name;
    void (*run)(Connection&);
};

// The text is the key stored in UPGRADESTEPS: a changed name makes its step run again.
const DataStep kDataSteps[] = {
    {"PANELTR rates to PANELSERVRATE", carryPanelMasterRates},
    {"Panel discounts live again", restorePanelDiscounts},
    {"Tables saved whole to one row per declared key", foldReplacedTables},
};

// A PANELTR row that carries a discount (perc neither null nor 0).
const char kWithDiscount[] = "t.perc is not null and t.perc <> 0";

} // namespace

// The null test in kWithDiscount matters under "not": for a null perc, "perc <> 0" alone is
// unknown, and so is its negation, which would leave out rows without a discount.
void carryPanelMasterRates(Connection& c)
{
    // A row with a discount keeps the discount live: its rate was derived from it, not typed.
    const QString masterRate =
        QStringLiteral(
            "select max(t.Rate) from PANELTR t where t.pcode = PANELSERVRATE.panel and t.icode = PANELSERVRATE.icode "
            "and t.Rate > 0 and not (%1)")
            .arg(QLatin1String(kWithDiscount));
    c.execute(
        SqlFragment(QStringLiteral("update PANELSERVRATE set Rate = (%1) where (RTYPE is null or trim(RTYPE) = '') "
                                   "and (Rate is null or Rate <= -1) and exists (%1)")
                        .arg(masterRate)));
    // Grouping gives one new row per panel and service: undiscounted rates of 100 and 120 make a
    // single row at 120. Its pcode comes from the panel's room-type rows for that service, null
    // when there are none.
    c.execute(SqlFragment(
        QStringLiteral(
            "insert into PANELSERVRATE (panel, icode, pcode, Rate, RTYPE) select t.pcode, t.icode, (select "
            "max(p.pcode) "
            "from PANELSERVRATE p where p.panel = t.pcode and p.icode = t.icode), max(t.Rate), '' from PANELTR t "
            "where t.Rate > 0 and not (%1) and not exists (select 1 from PANELSERVRATE p where p.panel = t.pcode and "
            "p.icode = t.icode and (p.RTYPE is null or trim(p.RTYPE) = '')) group by t.pcode, t.icode")
            .arg(QLatin1String(kWithDiscount))));
}

void restorePanelDiscounts(Connection& c)
{
    // The rates match within 0.005 rather than exactly: against a discounted 450, a general rate
    // of 450.004 becomes -1 and 450.01 stays.
    c.execute(SqlFragment(
        QStringLiteral(
            "update PANELSERVRATE set Rate = -1 where (RTYPE is null or trim(RTYPE) = '') and Rate > -1 and exists "
            "(select 1 from PANELTR t where t.pcode = PANELSERVRATE.panel and t.icode = PANELSERVRATE.icode and %1 and "
            "abs(t.Rate - PANELSERVRATE.Rate) < 0.005)")
            .arg(QLatin1String(kWithDiscount))));
}

QStringList dataStepNames()
{
    QStringList names;
    for (const DataStep& step : kDataSteps)
        names.append(QString::fromLatin1(step.name));
    return names;
}

QStringList runDataSteps(Connection& c)
{
    QStringList run;
    for (const DataStep& step : kDataSteps) {
        const QString name = QString::fromLatin1(step.name);
        if (!c.select(SqlFragment(QStringLiteral("select step from UPGRADESTEPS where step = ?"), {name})).eof())
            continue;
        step.run(c);
        // Written after the step returns, so one that throws is not recorded as done.
        c.execute(SqlFragment(QStringLiteral("insert into UPGRADESTEPS (step, done) values (?, ?)"),
                              {name, QDateTime::currentDateTime()}));
        run.append(name);
    }
    return run;
}

} // namespace vitalora
