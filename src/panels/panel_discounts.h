#pragma once
// Each panel's discount on one service (pnlrate, panel_discount_forms.h): the discount kept in
// PANELTR, one row per panel and service, which the bill takes off the service's rate, its
// room-type rate and any later price; and the panel's own rate of the service, its general rate
// (billing/panel_general_rates.h), charged as it stands. A row with a discount and no rate of its
// own shows the rate the discount gives, as derived (the form greys it); that rate is not stored as
// the panel's own. The rules without widgets: the list of panels, the rate a discount gives, and
// the save of the rows changed since the load (data/grid_changes.h) in one transaction.

#include "data/grid_changes.h"

#include <QList>
#include <QString>

namespace vitalora {

struct PanelDiscountRow {
    QString code; // PANEL.code
    QString name;
    QString perc;         // as shown: blank when no row or no percentage stored
    QString rate;         // as shown: the panel's own rate (blank none, "0" free), or the derived rate
    bool derived = false; // rate is what perc gives: the panel has no rate of its own
};

// Every panel, ordered by name, with its stored percentage and rate for the service; a panel with
// a percentage and no rate of its own shows the rate derived from serviceRate.
QList<PanelDiscountRow> loadPanelDiscounts(const QString& service, double serviceRate);

// The rate after a discount of perc percent on serviceRate, rounded to paise by the shared helper
// (a negative percentage raises the rate).
double discountedRate(double serviceRate, double perc);
// The rate as the grid shows it (a plain number).
QString discountedRateText(double serviceRate, double perc);

// The rows as the save compares them: the percentage and the panel's own rate.
GridRowValues panelDiscountValues(const QList<PanelDiscountRow>& rows);

// Writes the rows changed since the load (loaded: panelDiscountValues of the rows loaded): each
// one's PANELTR row (perc and the rate shown, blank or unreadable cells as 0) and the panel's own
// rate (a derived or blank rate: no rate of its own). A row another desk changed meanwhile and the
// clerk changed too refuses the save (data/grid_changes.h). All or nothing.
void savePanelDiscounts(const QString& service, double serviceRate, GridRowValues& loaded,
                        const QList<PanelDiscountRow>& rows);

} // namespace vitalora
