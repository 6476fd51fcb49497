#pragma once
// The panel master (Frmpanelmast, panel_master_form.h) without widgets: a panel with its service-tax
// settings and its own rates, stepping through the panels in code order, and the save of a panel
// with its rates in one transaction. A rate of the grid is the panel's general rate of the service
// (billing/panel_general_rates.h), the rate the bill charges; the save also writes the panel's
// PANELTR rows (the rate, the discount a service carries kept).

#include "data/grid_changes.h"

#include <QList>
#include <QString>

namespace vitalora {

struct PanelRateLine {
    QString service; // SERVICE code
    QString name;    // the service's name (empty when the service no longer exists)
    QString rate;    // as shown: a plain number, blank for no rate of its own, "0" free
};

struct PanelRecord {
    QString code;
    QString name;
    QString formfile;
    bool notInUse = false;
    bool requiresServiceTax = false;
    QString taxCategory;
    int applicable = 0; // 1 IPD, 2 OPD, 0 both (any other stored value reads as both)
    QList<PanelRateLine> rates;
};

// The panel with its rates; found false (and only the rates of the code read) when no panel has
// the code.
PanelRecord loadPanel(const QString& code, bool* found = nullptr);
// The panel's rates, with each service's name.
QList<PanelRateLine> loadPanelRateLines(const QString& code);

// The highest panel code; empty when there is none.
QString lastPanelCode();
// The highest code below (before true) or the lowest above the given one; empty when none.
QString neighbourPanelCode(const QString& code, bool before);
bool panelExists(const QString& code);

// The rate lines as the save compares them, by service.
GridRowValues panelRateValues(const QList<PanelRateLine>& lines);

// Writes the panel (inserted when new, else updated) and the rate lines changed since the load
// (loaded: panelRateValues of the lines loaded; data/grid_changes.h): a line added or changed
// writes its PANELTR row (a blank rate as 0, the service's discount kept) and the panel's general
// rate (blank: no rate of its own); a line removed deletes its PANELTR row and leaves the panel
// without a rate of its own. Lines nobody changed here keep what is stored, another desk's rates
// included. All or nothing; loaded then holds the lines saved.
void savePanel(const PanelRecord& panel, GridRowValues& loaded);

} // namespace vitalora
