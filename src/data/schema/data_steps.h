#pragma once
// The data steps of the schema upgrade: changes to the rows an older program left, each run once on
// a database (UPGRADESTEPS holds the names of those done), inside the upgrade's transaction and
// after the tables are brought up to date.

#include <QStringList>

namespace vitalora {

class Connection;

// Runs every step this database has not run yet and records it; returns the names of the steps run.
QStringList runDataSteps(Connection& connection);
// The names of every step, in the order they run.
QStringList dataStepNames();

// The step that carries the rates the panel master kept in PANELTR over to the panel's general
// rates in PANELSERVRATE (blank room type), where the billing reads them: a rate above 0 (the
// highest of a panel's rows for one service) fills a general row that has no rate of its own
// (-1 or none) or makes one; a rate of its own already there stays. A row with a discount (perc
// neither null nor 0) is not carried: its rate is the one the discount gave, and the bill takes
// the discount off the service's rate as it stands.
void carryPanelMasterRates(Connection& connection);

// The step that mends a database the earlier form of that step carried: a general rate equal to
// the PANELTR rate of the same panel and service, on a row with a discount, is no rate of its own
// again (-1), so that the discount is live; rates typed without a discount stay.
void restorePanelDiscounts(Connection& connection);

} // namespace vitalora
