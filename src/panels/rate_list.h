#pragma once
// The service rate list of one department (frmmanageservice, rate_list_form.h) without widgets:
// its grid as data, the load from SRTWISE (room-type mode, panel blank) or from the panel's
// PANELSERVRATE rows (panel mode), the save of what the user changed, and the printed price list
// as one report definition run by runReport.
//
// Cells hold texts under the one rate-cell rule (billing/rate_cell.h): blank or "F" no rate of its
// own, "FREE" free, else the rate. A save writes only the cells whose stored value changed since
// the load (and the panel's own code where it changed), each by its key, in one transaction; so a
// load then a save without changes writes nothing.

#include "billing/rate_cell.h"
#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vitalora {

struct RateListRow {
    QString code;
    QString name;
    double serviceRate = 0;
    QString panelCode;     // the panel's own code for the service (panel mode)
    QString panelRate;     // the panel's general rate cell (panel mode)
    QStringList roomRates; // one cell per room-type column
    // The same as loaded, which the save compares with.
    QString loadedPanelCode;
    QString loadedPanelRate;
    QStringList loadedRoomRates;
};

struct RateListGrid {
    QString department;
    QString panel;             // blank: room-type mode
    QStringList roomTypes;     // the key of each room-type column (the room type code)
    QStringList roomTypeNames; // its caption
    QList<RateListRow> rows;
    // How the grid was read, so that a save reads the stored rates the same way.
    double percentage = 100;
    RateCellStyle style;
    bool panelRoomGrid = false; // loadPanelRoomRates
    bool panelMode() const { return !panel.trimmed().isEmpty(); }
};

// The grid of the department's services, ordered by code then name. The room-type columns: first
// every room type with stored rates for the department's services (in code order; in panel mode
// the panel's room types, blank left out), then every other room type of RTYPE in code order; a
// stored room type that RTYPE lacks is captioned with its code. Each cell shows the highest stored
// rate of its key times percentage / 100, shown in the style.
RateListGrid loadRateList(const QString& department, const QString& panel, double percentage = 100,
                          const RateCellStyle& style = {});

// The panel's grid with one room-type column per room type of RTYPE, in code order, and no other
// (the panel room-type rate grid): general rates as "F" for none, "FREE" for 0, plain numbers.
RateListGrid loadPanelRoomRates(const QString& department, const QString& panel);

// Writes the changed cells; progress (0 to 100) is told after each row. Returns the number of
// rows written or deleted. The loaded values then equal the grid's. A cell another desk changed
// meanwhile and the clerk changed too refuses the save and takes the other desk's value as loaded
// (data/grid_changes.h). Errors roll everything back.
int saveRateList(RateListGrid& grid, const std::function<void(int)>& progress = {});

// The widths of the printed list (characters; 0 leaves a column out).
struct RateListWidths {
    int code = 10;
    int name = 10;
    int rate = 10;
    int panelCode = 10;
    int panelRate = 10;
    int roomRate = 10; // the width a room rate's number is fitted to
};

struct RateListReport {
    Recordset rows;
    reportColumnList columns;
    ReportRunOptions options;
};
// The price list: one line per service, headed " Department Pricelist for :" + the department's
// name + " Department." and, in panel mode, "For Panel : " + the panel's name.
RateListReport rateListReport(const RateListGrid& grid, const RateListWidths& widths, const QString& departmentName,
                              const QString& panelName);

} // namespace vitalora
