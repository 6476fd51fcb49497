// The patient stay summary (PrintPatDietSummary): the room days of a period's discharged
// patients by room type, with their diet charges.

#include "reports/patient_stay_summary.h"

#include "billing/registration_money.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "reports/deposit_report_parts.h"

#include <algorithm>

namespace vitalora {

namespace deposit_reports {

// ---- Patient stay summary ----

// The room types, each with the name of its column (d01, d02, ... d99, d100, ...).
struct RoomTypeColumn {
    QString column;
    QString code;
};

QStringList roomTypeCodes()
{
    QStringList codes;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from RTYPE order by orderno, code")));
         !rs.eof(); rs.moveNext())
        codes.append(fieldText(rs, "code"));
    return codes;
}

QList<RoomTypeColumn> roomTypeColumns()
{
    QList<RoomTypeColumn> types;
    for (const QString& code : roomTypeCodes())
        types.append({QStringLiteral("d%1").arg(types.size() + 1, 2, 10, QLatin1Char('0')), code});
    return types;
}

// The column of the days in rooms of no room type on file, captioned "Other": the seed of the
// room types' column names, which no room type takes.
const QString kOtherRoomTypeColumn = QStringLiteral("d00");

// The column of a room type; empty when the code is none of them (compared trimmed, any case).
QString roomTypeColumn(const QString& roomType, const QList<RoomTypeColumn>& types)
{
    for (const RoomTypeColumn& t : types)
        if (t.code.trimmed().compare(roomType.trimmed(), Qt::CaseInsensitive) == 0)
            return t.column;
    return {};
}

struct StayRow {
    QString billno;
    QString name;
    QVariant admission;
    QVariant discharge;
    double balance = 0;
    QString panel;
    QString kind;
    QHash<QString, double> days; // by room-type column
    double total = 0;
};

QString settlementGroup(double balance, const QString& panel)
{
    if (paise(balance) <= 1)
        return QStringLiteral(" PAID BILLS");
    return panel.trimmed().isEmpty() ? QStringLiteral("CASH UNSETTLED BILLS") : QStringLiteral("CREDIT BILLS");
}

// One row per discharged admission of the period that has room lines.
QList<StayRow> stayRows(const ReportPeriod& period, const QList<RoomTypeColumn>& types, WaitWindow& wait)
{
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select b.panel, t.patno, b.billno, t.qty, b.admission, b.disdate, ") +
                    nameOrCode(QStringLiteral("p"), QStringLiteral("b.pcode")) +
                    QStringLiteral(" as pname, rm.rtype from BILLS b inner join BILLTR t on t.patno = b.patno "
                                   "left join PATIENT p on p.code = b.pcode left join ROOMMAST rm on rm.code = t.icode "
                                   "where")) +
        inPatients(QStringLiteral("b.")) + discharged(QStringLiteral("b.")) + QStringLiteral(" and") +
        periodCondition(QStringLiteral("b.disdate"), period) +
        QStringLiteral(" and t.power is not null and t.icode = t.power order by t.patno, t.fromdate");
    logReportQuery(sql);
    const SelectionMoney money(inPatients(QString()) + discharged(QString()) + QStringLiteral(" and") +
                                   periodCondition(QStringLiteral("disdate"), period),
                               true);
    QList<StayRow> rows;
    QString current;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString patno = fieldText(rs, "patno");
        if (rows.isEmpty() || patno != current) {
            current = patno;
            wait.setText(QStringLiteral("Checking For ") + patno);
            StayRow row;
            row.billno = fieldText(rs, "billno");
            row.panel = fieldText(rs, "panel");
            row.name = fieldText(rs, "pname").trimmed();
            if (!row.panel.trimmed().isEmpty())
                row.name += QLatin1Char('(') + row.panel.trimmed() + QLatin1Char(')');
            row.admission = toDateValue(rs.value(QStringLiteral("admission")));
            row.discharge = toDateValue(rs.value(QStringLiteral("disdate")));
            row.balance = paise(money.money(patno, zeroDate(), QStringLiteral("PROV")).balance);
            row.kind = settlementGroup(row.balance, row.panel);
            rows.append(row);
        }
        StayRow& row = rows.last();
        const double days = fieldNumber(rs, "qty");
        // A room whose type is none of the room types (or a room not on file) counts under "Other".
        const QString column = roomTypeColumn(fieldText(rs, "rtype"), types);
        row.days[column.isEmpty() ? kOtherRoomTypeColumn : column] += days;
        row.total += days;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const StayRow& a, const StayRow& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.billno < b.billno;
    });
    return rows;
}

// True when a row has days in rooms of no room type on file.
bool hasOtherRoomDays(const QList<StayRow>& rows)
{
    return std::any_of(rows.begin(), rows.end(),
                       [](const StayRow& row) { return row.days.contains(kOtherRoomTypeColumn); });
}

Recordset stayRecordset(const QList<StayRow>& rows, const QList<RoomTypeColumn>& types)
{
    const bool other = hasOtherRoomDays(rows);
    QList<MemoryField> fields{
        {QStringLiteral("patno"), ColType::VarChar, 10}, {QStringLiteral("pname"), ColType::VarChar, 50},
        {QStringLiteral("adate"), ColType::DateTime},    {QStringLiteral("ddate"), ColType::DateTime},
        {QStringLiteral("tstay"), ColType::Double},      {QStringLiteral("balance"), ColType::Double},
        {QStringLiteral("panel"), ColType::VarChar, 10}, {QStringLiteral("typofbill"), ColType::VarChar, 25}};
    for (const RoomTypeColumn& t : types)
        fields.append({t.column, ColType::Double});
    if (other)
        fields.append({kOtherRoomTypeColumn, ColType::Double});
    QList<QVariantList> cells;
    for (const StayRow& row : rows) {
        QVariantList values{row.billno, row.name,    row.admission, row.discharge,
                            row.total,  row.balance, row.panel,     row.kind};
        for (const RoomTypeColumn& t : types)
            values.append(row.days.contains(t.column) ? QVariant(row.days.value(t.column))
                                                      : QVariant(QMetaType(QMetaType::Double)));
        if (other)
            values.append(row.days.contains(kOtherRoomTypeColumn) ? QVariant(row.days.value(kOtherRoomTypeColumn))
                                                                  : QVariant(QMetaType(QMetaType::Double)));
        cells.append(values);
    }
    return memoryRows(fields, cells);
}

// The diet lines, one per room type: its days over the report at its daily rate; footer line k
// holds lines 2k-1 and 2k, two blanks apart. Past 16 lines the footers after the eighth take the
// rest, and past 24 each footer line holds as many as it takes to print them all.
void setDietFooters(ReportRunOptions& options, const QList<StayRow>& rows, const QList<RoomTypeColumn>& types,
                    const std::function<double(const QString&)>& dietRate)
{
    QStringList lines;
    for (const RoomTypeColumn& t : types) {
        double days = 0;
        for (const StayRow& row : rows)
            days += row.days.value(t.column);
        const double rate = dietRate ? dietRate(t.code) : kDefaultDietRate;
        lines.append(app().printerCodes.prnCondensedOn + QStringLiteral("Total Diet Charges of ") +
                     padLeft(t.code.trimmed().toUpper(), 8) + QStringLiteral(" is ") +
                     formatAmount(paise(days * rate), amount::Decimals, false, true, 6, false, true, -1, false, false));
    }
    const qsizetype slots = qsizetype(options.footers.size());
    const qsizetype perLine = std::max<qsizetype>(2, (lines.size() + slots - 1) / slots);
    for (qsizetype k = 0; k < slots && k * perLine < lines.size(); ++k)
        options.footers[size_t(k)] = lines.mid(k * perLine, perLine).join(QStringLiteral("  "));
}

} // namespace deposit_reports

using namespace deposit_reports;

ReportProcedure patientStaySummaryReport(std::function<double(const QString& roomType)> dietRate)
{
    using namespace deposit_reports;
    // The room types of the run, read when it starts; the columns-only call has none.
    auto types = std::make_shared<QList<RoomTypeColumn>>();
    auto otherDays = std::make_shared<bool>(false);
    ReportProcedure p;
    p.columns = [types, otherDays](const ReportRequest& r) {
        ReportColumnOptions fixed = groupedBy(QStringLiteral("typofbill"), familyColumn(kIpdReportFamily));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("patno"), 10, fixed);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pname"), 20, fixed);
        addReportColumn(columns, QStringLiteral("Admission"), QStringLiteral("adate"), 12, fixed);
        addReportColumn(columns, QStringLiteral("Discharge"), QStringLiteral("ddate"), 12, fixed);
        if (!r.columnsOnly) {
            ReportColumnOptions days = totalled(fixed);
            days.showzero = false;
            for (const RoomTypeColumn& t : *types)
                addReportColumn(columns, t.code, t.column, 5, days);
            if (*otherDays)
                addReportColumn(columns, QStringLiteral("Other"), kOtherRoomTypeColumn, 5, days);
        }
        addReportColumn(columns, QStringLiteral("Total"), QStringLiteral("tstay"), 6, totalled(fixed));
        return columns;
    };
    p.rows = [types, otherDays, dietRate](const ReportRequest& r,
                                          ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        *types = roomTypeColumns();
        QList<StayRow> rows;
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            rows = stayRows(period, *types, *wait);
        }
        *otherDays = hasOtherRoomDays(rows);
        setDietFooters(options, rows, *types, dietRate);
        options.headings[0] = QStringLiteral("Diet Report in Hospital From ") + englishDay(period.from) +
                              QStringLiteral(" To ") + englishDay(period.to);
        return stayRecordset(rows, *types);
    };
    return p;
}

QStringList stayRoomTypes()
{
    return deposit_reports::roomTypeCodes();
}

} // namespace vitalora
