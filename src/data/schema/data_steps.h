#pragma once
// The data steps of the schema upgrade: changes to the rows an older program left, each run once on
// a database (UPGRADESTEPS holds the names of those done), inside the upgrade's transaction and
// after the tables are brought up to date.

#include <QStringList>

namespace vitalora {

class Connection;

// Runs every step this database has not run yet and records it; returns the names of the steps run.
QStringList runDataSteps(Connection& connection);

// The step that carries the rates the panel master kept in PANELTR over to the panel's general
// rates in PANELSERVRATE (blank room type), where the billing reads them: a rate above 0 (the
// highest of a panel's rows for one service) fills a general row that has no rate of its own
// (-1 or none) or makes one; a rate of its own already there stays.
void carryPanelMasterRates(Connection& connection);

}  // namespace vitalora
