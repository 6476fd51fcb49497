#pragma once
// Each panel's discount on one service and the rate that results (pnlrate, panel_discount_forms.h):
// the discount kept in PANELTR, one row per panel and service; the rate is the panel's general rate
// of the service (billing/panel_general_rates.h), the one the bill charges. The rules without
// widgets: the list of panels with their stored discount and rate, the rate derived from a
// discount, and the save that replaces the service's PANELTR rows with one row per listed panel and
// writes the rates that changed, in one transaction.

#include <QList>
#include <QString>

namespace vitalora {

struct PanelDiscountRow {
    QString code;   // PANEL.code
    QString name;
    QString perc;   // as shown: blank when no row or no percentage stored
    QString rate;   // as shown: blank when the panel has no rate of its own, "0" free
};


// Every panel, ordered by name, with its stored percentage and rate for the service.
QList<PanelDiscountRow> loadPanelDiscounts(const QString& service);

// The rate after a discount of perc percent on serviceRate, rounded to paise by the shared helper
// (a negative percentage raises the rate).
double discountedRate(double serviceRate, double perc);
// The rate as the grid shows it (a plain number).
QString discountedRateText(double serviceRate, double perc);

// Replaces every PANELTR row of the service with one row per listed panel (blank or unreadable
// cells as 0) and sets each panel's general rate where its Rate cell changed (blank: no rate of its
// own), all or nothing.
void savePanelDiscounts(const QString& service, const QList<PanelDiscountRow>& rows);

}  // namespace vitalora
