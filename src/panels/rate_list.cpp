/*
 * Turns stored service rates into a grid of text cells and writes back the cells that changed.
 * loadRateList reads the highest rate per service and room type, scales it and keeps each cell
 * twice, as shown and as loaded; loadPanelRoomRates rearranges the same grid to the columns of
 * RTYPE. saveRateList reads the stored rates once more by the same route, has rateListValues
 * reduce all three states to keyed values, and writes only the keys that gridRowsToWrite returns.
 * rateListReport copies the grid into an in-memory recordset for printing. The roomTypes of the
 * grid and the roomRates of each row share one column index throughout.
 */
#include "panels/rate_list.h"

#include "billing/rate_cell.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/grid_changes.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/transaction.h"
#include "panels/panel_rate_rows.h"

#include <QHash>
#include <algorithm>

namespace vitalora {

namespace {

// Service codes and room types are matched without regard to case or outer spaces, and a null room
// type becomes the empty key of the general rate.
QString rateListKey(const QVariant& value)
{
    return nullToText(value).trimmed().toUpper();
}

// The highest stored rate of each service and room type of the department, and the panel's own
// code of each service (panel mode); blank room type: the general rate.
struct StoredRates {
    QHash<QString, QHash<QString, double>> rates; // service -> room type -> rate
    QHash<QString, QString> panelCodes;           // service -> pcode
    QStringList roomTypes;                        // stored room types, ascending, no blank
};

StoredRates storedRateListRates(const QString& department, const QString& panel)
{
    StoredRates stored;
    // Both queries return four columns, so one loop can read them; in room-type mode the fourth is
    // only a filler and is not read.
    const SqlFragment sql =
        panel.isEmpty()
            ? SqlFragment(
                  QStringLiteral("select w.icode, w.rcode, max(w.rate), max(w.icode) from SRTWISE w "
                                 "join SERVICE s on s.code = w.icode where s.GRP = ? group by w.icode, w.rcode"),
                  {department})
            : SqlFragment(QStringLiteral("select p.icode, p.rtype, max(p.rate), max(p.pcode) from PANELSERVRATE p "
                                         "join SERVICE s on s.code = p.icode where s.GRP = ? and p.panel = ? "
                                         "group by p.icode, p.rtype"),
                          {department, panel});
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString service = rateListKey(rs.value(0));
        const QString type = rateListKey(rs.value(1));
        const QVariant rate = rs.value(2);
        // A null rate leaves no entry, so its cell stays blank; its room type still gets a column
        // further down.
        if (!rate.isNull()) {
            auto& byType = stored.rates[service];
            // The database may return "ab" and "AB" as separate groups that share one key here, so
            // the higher rate is kept: 100 and 120 give 120. The contains test matters because
            // operator[] starts a new entry at 0, which would beat a stored -1.
            byType[type] = byType.contains(type) ? std::max(byType[type], toNumber(rate)) : toNumber(rate);
        }
        if (!panel.isEmpty()) {
            const QString code = nullToText(rs.value(3)).trimmed();
            if (code.compare(stored.panelCodes.value(service), Qt::CaseInsensitive) > 0)
                stored.panelCodes[service] = code;
        }
        if (!type.isEmpty() && !stored.roomTypes.contains(type))
            stored.roomTypes.append(type);
    }
    std::sort(stored.roomTypes.begin(), stored.roomTypes.end());
    return stored;
}

// Blank means that there is no entry, which differs from a stored 0. Otherwise a rate of 200 at
// 110 percent is shown as 220.
QString shownRate(const QHash<QString, double>& byType, const QString& type, double percentage,
                  const RateCellStyle& style)
{
    if (!byType.contains(type))
        return {};
    return cellOfRate(byType.value(type) * percentage / 100, style);
}

} // namespace

RateListGrid loadRateList(const QString& department, const QString& panel, double percentage,
                          const RateCellStyle& style)
{
    RateListGrid grid;
    grid.department = department.trimmed();
    grid.panel = panel.trimmed();
    ReadTransaction snapshot;
    const StoredRates stored = storedRateListRates(grid.department, grid.panel);
    grid.roomTypes = stored.roomTypes;
    grid.roomTypeNames = stored.roomTypes;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code,name from rtype   order by code")));
         !rs.eof(); rs.moveNext()) {
        const QString code = nullToText(rs.value(0)).trimmed();
        // Stored room types are held in upper case, hence the toUpper. Codes appended from RTYPE
        // keep their own case, which is why the rate lookup further down converts them again.
        const qsizetype column = grid.roomTypes.indexOf(code.toUpper());
        if (column >= 0) {
            grid.roomTypeNames[column] = nullToText(rs.value(1));
        } else {
            grid.roomTypes.append(code);
            grid.roomTypeNames.append(nullToText(rs.value(1)));
        }
    }
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select code, Name, rate from SERVICE where GRP = ? order by code, Name"),
                         {grid.department}));
         !rs.eof(); rs.moveNext()) {
        RateListRow row;
        row.code = nullToText(rs.value(0)).trimmed();
        row.name = nullToText(rs.value(1));
        row.serviceRate = roundHalfEven(toNumber(rs.value(2)), 2);
        const QString key = row.code.toUpper();
        const QHash<QString, double> byType = stored.rates.value(key);
        if (grid.panelMode()) {
            row.panelCode = stored.panelCodes.value(key);
            row.panelRate = shownRate(byType, QString(), percentage, style);
        }
        for (const QString& type : grid.roomTypes)
            row.roomRates.append(shownRate(byType, type.toUpper(), percentage, style));
        // An untouched row must compare equal to its loaded copy, so these are taken once the
        // cells are filled.
        row.loadedPanelCode = row.panelCode;
        row.loadedPanelRate = row.panelRate;
        row.loadedRoomRates = row.roomRates;
        grid.rows.append(row);
    }
    grid.percentage = percentage;
    grid.style = style;
    return grid;
}

RateListGrid loadPanelRoomRates(const QString& department, const QString& panel)
{
    RateCellStyle plain;
    plain.twoDecimals = false;
    const RateListGrid all = loadRateList(department, panel, 100, plain);
    RateListGrid grid = all;
    grid.roomTypes.clear();
    grid.roomTypeNames.clear();
    // Holds, for each new column, the index of its old one. With ICU stored and GEN only in RTYPE,
    // the columns of all are ICU, GEN while RTYPE order is GEN, ICU, so from becomes 1, 0.
    QList<qsizetype> from;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from RTYPE order by code"))); !rs.eof();
         rs.moveNext()) {
        const QString code = nullToText(rs.value(0)).trimmed();
        for (qsizetype c = 0; c < all.roomTypes.size(); ++c)
            if (all.roomTypes[c].compare(code, Qt::CaseInsensitive) == 0) {
                grid.roomTypes.append(code);
                grid.roomTypeNames.append(code);
                from.append(c);
                break;
            }
    }
    for (RateListRow& row : grid.rows) {
        QStringList cells;
        for (qsizetype c : from)
            cells.append(row.roomRates.value(c));
        // Both copies are rearranged alike. A stored room type that RTYPE lacks has no column
        // here, so a save neither compares nor writes its rate.
        row.roomRates = row.loadedRoomRates = cells;
    }
    // Makes saveRateList reread the stored rates through this function, with the same columns and
    // plain numbers.
    grid.panelRoomGrid = true;
    return grid;
}

namespace {

// The cells of the grid as a save compares them, by service and column: the rates of their own,
// and (panel mode) the panel's code for the service.
GridRowValues rateListValues(const RateListGrid& grid, bool loaded)
{
    GridRowValues values;
    const auto rate = [&](const RateListRow& row, const QString& column, const QString& cell) {
        // A cell without a rate of its own gets no entry, so a cleared cell shows up as a missing
        // key. The number is kept and not the typed text, so 100 and 100.00 compare equal. The
        // 0x1f separator keeps code A1 with column 2 apart from code A with column 12.
        if (const double stored = rateOfCell(cell); isOwnRate(stored))
            values.insert(gridRowKey(row.code) + QChar(0x1f) + column,
                          {row.code + u' ' + row.name + QStringLiteral(", ") + column, numberText(stored)});
    };
    for (const RateListRow& row : grid.rows) {
        if (row.code.trimmed().isEmpty())
            continue;
        if (grid.panelMode()) {
            rate(row, QStringLiteral("Panel Rate"), loaded ? row.loadedPanelRate : row.panelRate);
            const QString code = (loaded ? row.loadedPanelCode : row.panelCode).trimmed();
            if (!code.isEmpty())
                values.insert(gridRowKey(row.code) + QChar(0x1f) + QStringLiteral("Panel Code"),
                              {row.code + u' ' + row.name + QStringLiteral(", Panel Code"), code});
        }
        const QStringList& rooms = loaded ? row.loadedRoomRates : row.roomRates;
        for (qsizetype c = 0; c < grid.roomTypes.size() && c < rooms.size(); ++c)
            rate(row, gridRowKey(grid.roomTypes[c]), rooms[c]);
    }
    return values;
}

// The key must be put together exactly as in rateListValues, or a changed cell is passed over
// silently.
bool mayWrite(const GridKeys& write, const RateListRow& row, const QString& column)
{
    return write.contains(gridRowKey(row.code) + QChar(0x1f) + column);
}

} // namespace

int saveRateList(RateListGrid& grid, const std::function<void(int)>& progress)
{
    int written = 0;
    Transaction transaction;
    // The lock comes before the stored rates are read, so that the comparison and the writes both
    // happen under it.
    lockPanelRates(grid.panel);
    // The stored cells, read as the grid was; a clash takes the stored values as loaded.
    const RateListGrid stored = grid.panelRoomGrid
                                    ? loadPanelRoomRates(grid.department, grid.panel)
                                    : loadRateList(grid.department, grid.panel, grid.percentage, grid.style);
    GridRowValues loaded = rateListValues(grid, true);
    GridKeys write;
    try {
        write = gridRowsToWrite(loaded, rateListValues(grid, false), rateListValues(stored, true));
    } catch (const GridRowClash&) {
        // The clashing cells take the stored values as loaded, so that the next save writes the clerk's.
        for (RateListRow& row : grid.rows) {
            const auto cell = [&](const QString& column) {
                const auto found = loaded.constFind(gridRowKey(row.code) + QChar(0x1f) + column);
                return found == loaded.constEnd() ? QString() : found->value;
            };
            if (grid.panelMode()) {
                row.loadedPanelRate = cell(QStringLiteral("Panel Rate"));
                row.loadedPanelCode = cell(QStringLiteral("Panel Code"));
            }
            for (qsizetype c = 0; c < grid.roomTypes.size() && c < row.loadedRoomRates.size(); ++c)
                row.loadedRoomRates[c] = cell(gridRowKey(grid.roomTypes[c]));
        }
        throw;
    }
    RateRowWriter rows(grid.panel, grid.department);
    // Codes go after the rates, so that a row the rates insert gets them too.
    QList<const RateListRow*> codesChanged;
    for (qsizetype i = 0; i < grid.rows.size(); ++i) {
        const RateListRow& row = grid.rows[i];
        if (!row.code.trimmed().isEmpty()) {
            if (grid.panelMode() && mayWrite(write, row, QStringLiteral("Panel Rate"))) {
                rows.write(row.code, QString(), rateOfCell(row.panelRate), row.panelCode);
                ++written;
            }
            for (qsizetype c = 0; c < grid.roomTypes.size() && c < row.roomRates.size(); ++c) {
                if (!mayWrite(write, row, gridRowKey(grid.roomTypes[c])))
                    continue;
                rows.write(row.code, grid.roomTypes[c], rateOfCell(row.roomRates[c]), row.panelCode);
                ++written;
            }
            if (grid.panelMode() && mayWrite(write, row, QStringLiteral("Panel Code")))
                codesChanged.append(&row);
        }
        // Rows with a blank code count as well, so three rows report 33, 66 and 100. An empty grid
        // never gets here, so the divisor is not zero.
        if (progress)
            progress(int(std::min<qsizetype>(100, (i + 1) * 100 / grid.rows.size())));
    }
    // Rates still held by the writer have to reach the table before the codes are written to its
    // rows.
    rows.flush();
    for (const RateListRow* row : codesChanged) {
        writePanelServiceCode(grid.panel, row->code, row->panelCode);
        ++written;
    }
    transaction.commit();
    // Done only after the commit: if a write fails, the old loaded values still mark these cells
    // as changed for the next save.
    for (RateListRow& row : grid.rows) {
        row.loadedPanelCode = row.panelCode;
        row.loadedPanelRate = row.panelRate;
        row.loadedRoomRates = row.roomRates;
    }
    return written;
}

// The cells lie in one flat list, row after row, so each row must append exactly one value per
// field, in the order in which the fields are declared.
RateListReport rateListReport(const RateListGrid& grid, const RateListWidths& widths, const QString& departmentName,
                              const QString& panelName)
{
    RateListReport report;
    auto data = std::make_shared<Recordset::Data>();
    auto field = [&](const QString& name, ColType type, int size) {
        Field f;
        f.name = name;
        f.colType = type;
        f.type = adoTypeOf(type);
        f.definedSize = size;
        data->fields.append(f);
    };
    field(QStringLiteral("code"), ColType::VarChar, 50);
    field(QStringLiteral("Name"), ColType::VarChar, 100);
    field(QStringLiteral("Rate"), ColType::Double, 0);
    field(QStringLiteral("panelcode"), ColType::VarChar, 100);
    field(QStringLiteral("panelrate"), ColType::Double, 0);
    // Five fixed fields come first, so the room types are named 5rtype, 6rtype and so on; the last
    // addReportColumn loop must build the same names.
    for (qsizetype c = 0; c < grid.roomTypes.size(); ++c)
        field(QString::number(5 + c) + QStringLiteral("rtype"), ColType::VarChar, 100);
    data->visibleCount = int(data->fields.size());
    for (const RateListRow& row : grid.rows) {
        if (row.code.trimmed().isEmpty())
            continue;
        const double panelRate = rateOfCell(row.panelRate);
        // A missing panel rate goes in as a null double, which keeps it apart from the 0 of a free
        // service.
        data->cells +=
            QVariantList{row.code, row.name, row.serviceRate, row.panelCode,
                         isOwnRate(panelRate) ? QVariant(panelRate) : QVariant(QMetaType::fromType<double>())};
        for (qsizetype c = 0; c < grid.roomTypes.size(); ++c) {
            // value(c) yields an empty text for a row with fewer cells than columns, so the flat
            // list keeps its shape.
            const double rate = rateOfCell(row.roomRates.value(c));
            QString text;
            if (rate == 0)
                text = QStringLiteral("F");
            else if (isOwnRate(rate)) {
                AmountFormat format;
                format.decimals = 2;
                format.width = widths.roomRate;
                text = formatAmount(rate, format);
            }
            data->cells.append(text);
        }
        ++data->rows;
    }
    // data is given away here, so every field and row has to be in it before this line.
    report.rows = Recordset(std::move(data));
    addReportColumn(report.columns, QStringLiteral("Code"), QStringLiteral("code"), widths.code);
    addReportColumn(report.columns, QStringLiteral("Name"), QStringLiteral("Name"), widths.name);
    addReportColumn(report.columns, QStringLiteral("Rate"), QStringLiteral("Rate"), widths.rate);
    addReportColumn(report.columns, QStringLiteral("Panel Code"), QStringLiteral("panelcode"), widths.panelCode);
    addReportColumn(report.columns, QStringLiteral("Panel Rate"), QStringLiteral("panelrate"), widths.panelRate);
    for (qsizetype c = 0; c < grid.roomTypes.size(); ++c)
        addReportColumn(report.columns, grid.roomTypes[c], QString::number(5 + c) + QStringLiteral("rtype"), 15);
    report.options.headings[0] =
        QStringLiteral(" Department Pricelist for :") + departmentName + QStringLiteral(" Department.");
    if (!grid.panel.trimmed().isEmpty())
        report.options.headings[1] = QStringLiteral("For Panel : ") + panelName;
    return report;
}

} // namespace vitalora
