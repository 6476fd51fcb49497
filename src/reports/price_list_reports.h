#pragma once
// The price lists, each one definition run by the report frame (report_frame.h) and registered as
// the report method of its name:
//   printGeneralPriceList   the service master's rates by department, by code or by name
//   PrintRoomWiseList       the chosen departments' services with one rate column per room type
//                           (work table TMPSRTRATE)
//   PrintshowPackList       the chosen packages' lines with their amounts (work table tmppackprn)
// The work tables are temporary tables of the run's connection, so two desks never mix their rows.
//
// Room-type columns: a report with one column per room type names its columns A001, A002, ... in
// room-type order and keeps a map from each name to the room type's code; no stored code ever
// becomes a column name, and two codes that look alike keep a column each.

#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "reportkit/report_frame.h"

#include <QString>
#include <QStringList>

namespace vitalora {

// One entry per RTYPE row, in order number then code order: the generated column name, a
// back-quote, the room type's code as stored ("A001`GEN").
QStringList roomTypeColumnMap();
// The column of the map for a room type code, compared trimmed and without regard to case;
// "MISCR" when no room type has the code.
QString getrtypecode(const QString& roomType, const QStringList& map);
inline constexpr char kMiscRoomTypeColumn[] = "MISCR";
// The parts of a map entry.
QString roomTypeColumnName(const QString& entry);
QString roomTypeCode(const QString& entry);

// What the price lists and the consultant reports share: the codes chosen in the picker
// (colldpt), blanks left out, as chosen; and a work table made anew on this connection with
// exactly the columns of its definition, then filled with the rows, or by one insert ... select
// (sorted in memory and not compiled, where the engine needs telling).
QStringList pickedReportCodes(const ReportRequest& request);
void refillRunWorkTable(const TableDef& table, QList<RecordBuffer>& rows);
void refillRunWorkTable(const TableDef& table, const SqlFragment& fill);

namespace price_list_reports {
// TMPSRTRATE for the map: the service, its department heading and one rate column per room type.
TableDef roomRateTable(const QStringList& map);
}  // namespace price_list_reports

ReportProcedure generalPriceListReport();
ReportProcedure roomWisePriceListReport();
ReportProcedure packageListReport();

// Registers the three as report methods.
void registerPriceListReports();

}  // namespace vitalora
