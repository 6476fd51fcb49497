#pragma once
// The panel master (Frmpanelmast, panel_master_form.h) without widgets: a panel with its service-tax
// settings and its own rates, stepping through the panels in code order, and the save of a panel
// with its rates in one transaction. A rate of the grid is the panel's general rate of the service
// (billing/panel_general_rates.h), the rate the bill charges; the save also writes the panel's
// PANELTR rows (the rate, the discount a service carries kept).

#include <QList>
#include <QString>

namespace vitalora {

struct PanelRateLine {
    QString service;   // SERVICE code
    QString name;      // the service's name (empty when the service no longer exists)
    QString rate;      // as shown: a plain number, blank for no rate of its own, "0" free
};

struct PanelRecord {
    QString code;
    QString name;
    QString formfile;
    bool notInUse = false;
    bool requiresServiceTax = false;
    QString taxCategory;
    int applicable = 0;   // 1 IPD, 2 OPD, 0 both (any other stored value reads as both)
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

// Writes the panel (inserted when new, else updated), replaces its PANELTR rows with one row per
// line that names a service (a blank rate as 0), and makes the lines' rates the panel's general
// rates (a blank rate: no rate of its own; a service no longer listed loses its rate), all or nothing.
void savePanel(const PanelRecord& panel);

}  // namespace vitalora
