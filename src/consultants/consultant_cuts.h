#pragma once
// The consultants' cut definitions: per department (DPTCONSCUT, or refbyDPTCONSCUT for the cuts of
// a referring consultant), per service (CONSSERV, refbyCONSSERV) and per department and room type
// (dptcutroomwise, refBycutroomwise). Each grid form moves its rows into a CutRow list and back;
// the loads, the fill and blank actions, the fixed-share check and the saves are here, without
// widgets. A save writes the consultants' rows changed since the load (data/grid_changes.h) in one
// transaction: each such consultant's stored row is deleted and, when a value is above zero,
// written again; rows nobody changed here keep what is stored. A failure leaves the stored rows as
// they were and is raised.

#include "data/grid_changes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vitalora {

// One consultant's row of a cut grid: the cells as the grid shows them (texts; a blank or
// non-numeric cell counts as 0).
struct CutRow {
    QString code; // CONSMAST.code
    QString name;
    QStringList cells;
};

// Told the place (1-based) of the row being saved among all the rows, and their number.
using CutSaveProgress = std::function<void(int place, int count)>;

// The text shown when a fill is asked without a value.
extern const QString kEnterSomethingFirst;

// " PLEASE ENTER SOMETHING FIRST" when the fill value reads as 0 (blank included); else empty.
QString fillRefusal(const QString& value);
// Puts the value into the cell of every row with a code whose cell reads as 0 (blank, zero or no
// number); other cells keep theirs.
void fillZeroCells(QList<CutRow>& rows, int cell, const QString& value);
// Empties the cell in every row.
void blankCells(QList<CutRow>& rows, int cell);
// Whether any of the row's cells reads as a number above zero.
bool hasPositiveCell(const CutRow& row);
// The rows as a save compares them, by consultant: the columns' values above zero (a row without
// one stores nothing).
GridRowValues cutRowValues(const QStringList& columns, const QList<CutRow>& rows);

// ---- per department ------------------------------------------------------------------------

// The ten percentage columns of the department-cut tables, in grid order.
const QStringList& departmentCutColumns();
// "DPTCONSCUT", or "refbyDPTCONSCUT" for the referred-by cuts.
QString departmentCutTable(bool refbycut);
// Every consultant (by GRP, then code) with the largest stored value of each percentage for the
// department, with two decimals; blank cells for a consultant without a row.
QList<CutRow> loadDepartmentCuts(const QString& department, bool refbycut);
// Writes the consultants' rows changed since the load (loaded: cutRowValues of the rows loaded
// with departmentCutColumns): one row per consultant with a cell above zero.
void saveDepartmentCuts(const QString& department, bool refbycut, GridRowValues& loaded, const QList<CutRow>& rows,
                        const CutSaveProgress& progress = {});

// ---- per service ---------------------------------------------------------------------------

// The fourteen value columns of the service-cut tables, in grid order (the fixed amounts
// opdconsfix, opdhosfix, ipdconsfix, ipdhosfix at cells 9 to 12).
const QStringList& serviceCutColumns();
// "CONSSERV", or "refbyCONSSERV" for the referred-by cuts.
QString serviceCutTable(bool referbyCut);
// Every consultant (by name) with the largest stored value of each column for the service, with
// two decimals; blank cells for a consultant without a row.
QList<CutRow> loadServiceCuts(const QString& service, bool referbyCut);
// The refusal of the fixed shares: a row whose OPD (or IPD) amounts for the consultant and for the
// hospital are both above zero. Empty when every row may be saved.
QString serviceCutRefusal(const QList<CutRow>& rows);
// Writes the consultants' rows changed since the load (loaded: cutRowValues with serviceCutColumns):
// one row per consultant with a value above zero. Checks the fixed shares first: a refusal is
// raised (error 1122) and nothing is written.
void saveServiceCuts(const QString& service, bool referbyCut, GridRowValues& loaded, const QList<CutRow>& rows,
                     const CutSaveProgress& progress = {});

// ---- per department and room type -----------------------------------------------------------

// Every room type's code, in code order.
QStringList roomTypeCodes();
// "dptcutroomwise", or "refBycutroomwise" for the referred-by cuts.
QString roomTypeCutTable(bool refbycut);
// Every consultant (by code) with one cell per room type of the list: the stored percentage as a
// plain number, blank when none is stored. Rows of consultants or room types not listed are passed
// over.
QList<CutRow> loadRoomTypeCuts(const QString& department, bool refbycut, const QStringList& roomTypes);
// The cells as a save compares them, by consultant and room type: the percentages above zero.
GridRowValues roomTypeCutValues(const QStringList& roomTypes, const QList<CutRow>& rows);
// Writes the cells changed since the load (loaded: roomTypeCutValues of the rows loaded): one row
// per cell above zero.
void saveRoomTypeCuts(const QString& department, bool refbycut, const QStringList& roomTypes, GridRowValues& loaded,
                      const QList<CutRow>& rows);

} // namespace vitalora
