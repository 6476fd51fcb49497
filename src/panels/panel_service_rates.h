#pragma once
// The general rate that one panel pays for every service, with the panel's own code for it
// (Panelservicerate, panel_service_rates_form.h), without widgets: the load of every service with
// the panel's general rate, the save of the rows the user changed, the copy of another panel's
// rates, and the print of the panel's stored rates as one report definition.
//
// The Panel Rate cell follows the rate-cell rule (billing/rate_cell.h) with "-1" for no rate of its
// own and "0" for free; a blank cell stores -1. The save writes the general rate only (blank room
// type), by its key, so the panel's room-type rates of the service stay as they are; the panel's
// own code goes on every row of the panel and service.

#include "billing/rate_cell.h"
#include "data/grid_changes.h"
#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"

#include <QList>
#include <QString>

namespace vitalora {

struct PanelServiceRateRow {
    QString code;
    QString name;
    double serviceRate = 0;
    QString panelRate; // blank when the panel has no general rate row for the service
    QString panelCode; // the panel's own code for the service
    bool modified = false;
};

// How the Panel Rate cells show a stored rate.
RateCellStyle panelServiceRateStyle();

// Every service, ordered by code, with the panel's general rate and its highest own code; one
// query on every engine.
QList<PanelServiceRateRow> loadPanelServiceRates(const QString& panel);

// The rows as a save compares them, by service: the panel's own rate and code.
GridRowValues panelServiceRateValues(const QList<PanelServiceRateRow>& rows);
// Writes the modified rows that differ from the load (loaded: panelServiceRateValues of the rows
// loaded; data/grid_changes.h) under the panel, all or nothing. Returns the rows written.
int savePanelServiceRates(const QString& panel, GridRowValues& loaded, const QList<PanelServiceRateRow>& rows);

// Copies the other panel's real rates (a stored rate of its own, 0 included) and its codes into the
// rows of the same services and marks them; every other row keeps its values and its mark. Returns
// the rows copied.
int importPanelServiceRates(const QString& otherPanel, QList<PanelServiceRateRow>& rows);

// F4: every unmarked row without a rate (blank or not a number) gets -1 and the mark; a stored 0
// is a free service and stays. F8: every row gets -1 and the mark.
void fillNoRateInUnmodified(QList<PanelServiceRateRow>& rows);
void fillNoRateInAll(QList<PanelServiceRateRow>& rows);

struct PanelRateReport {
    Recordset rows;
    reportColumnList columns;
    ReportRunOptions options;
};
// The panel's stored rates (every row of the panel whose service exists, room-type rows included),
// ordered by service code and room type, titled "Panel Wise Rate of " + the panel code.
PanelRateReport panelRateReport(const QString& panel);

} // namespace vitalora
