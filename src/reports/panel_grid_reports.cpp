// The department-wise service summary, the panel-wise revenue and the room-type-wise occupancy.

#include "reports/panel_grid_reports.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema/column_list.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"
#include "data/ui_ports.h"

#include <QHash>
#include <algorithm>
#include <memory>

namespace vitalora {

namespace panel_grid_reports {

// An amount as the reports keep it: in paise.
double gridMoney(double amount)
{
    return roundHalfEven(amount, 2);
}

// A code as codes compare: trimmed, without regard to case.
QString gridCodeKey(const QString& code)
{
    // " a01 " and "A01" both become "A01". The key is for comparing codes in memory; the captions
    // keep the code as it was met.
    return code.trimmed().toUpper();
}

// " and <column> in (?,?)" over the codes; nothing when there are none (every code).
SqlFragment gridCodeCondition(const QString& column, const QStringList& codes)
{
    // An empty list means every code, so a caller cannot use one to ask for no rows.
    if (codes.isEmpty())
        return {};
    // The fragment opens with " and", so it can only follow an existing where clause.
    return SqlFragment(QStringLiteral(" and")) + sqlInList(codes, true, true, column);
}

QString gridDateExpr(Dialect::DatePart part, const QString& column)
{
    return dbConnection().dialect().datePart(part, column);
}

// ---- Department-wise service summary ----

SqlFragment deptServiceQuery(const ReportRequest& r, const ReportPeriod& period)
{
    // The left joins keep a charge line whose service or department is not in its master. Grouping
    // is by code alone, so the names go through max(). A missing consp counts as 0: 200 with consp
    // 10 gives 200 * 90 / 100 = 180, and with none the full 200.
    SqlFragment sql(QStringLiteral(
        "select service.grp as dcode, max(dmast.name) as dname, billtr.icode as scode, max(service.name) as sname, "
        "sum(billtr.qty) as qty, sum(billtr.amt) as amt, "
        "sum(billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100) as conamt "
        "from billtr left join bills on bills.patno = billtr.patno "
        "left join service on billtr.icode = service.code "
        "left join dmast on dmast.code = service.grp where 1=1"));
    // OPD takes in the bill types O and G, IPD the type I. Any other text, an empty one included,
    // adds no condition.
    const QString type = r.text(QStringLiteral("Combotype")).trimmed().toUpper();
    if (type == u"OPD")
        sql += QStringLiteral(" and bills.typ in ('O','G')");
    else if (type == u"IPD")
        sql += QStringLiteral(" and bills.typ in ('I')");
    // By actual date a line counts on its own date. Otherwise an inpatient line counts on the
    // discharge date of its bill, and not at all before discharge: one dated 28 March on a bill
    // discharged 3 April belongs to April. The end is exclusive in both ranges, and the four
    // values bind in the order of the question marks.
    if (r.isChecked(QStringLiteral("optactualdt")))
        sql += SqlFragment(QStringLiteral(" and")) + periodCondition(QStringLiteral("billtr.bdate"), period);
    else
        sql +=
            SqlFragment(QStringLiteral(" and ((bills.typ in ('O','G') and billtr.bdate >= ? and billtr.bdate < ?) or "
                                       "(bills.typ = 'I' and bills.discharge = 'Y' and bills.disdate >= ? and "
                                       "bills.disdate < ?))"),
                        {period.start(), period.end(), period.start(), period.end()});
    // Unlike the left joins above, a panel pick drops the lines that have no bill, since their
    // bills.panel is null.
    sql += gridCodeCondition(QStringLiteral("bills.panel"), r.collection(QStringLiteral("selectedPanels")));
    sql += gridCodeCondition(QStringLiteral("service.grp"), r.collection(QStringLiteral("selectedDepts")));
    // Sorting by department first keeps its services next to each other for the columns grouped by
    // "Dept".
    sql += QStringLiteral(" group by service.grp, billtr.icode order by service.grp, billtr.icode");
    return sql;
}

QString deptServiceHeading(const QString& all, const QString& prefix, const QStringList& codes)
{
    // Follows the rule of gridCodeCondition: no codes picked means all of them, so the heading and
    // the query agree. Codes " A " and "B" after "Panels : " read "Panels : A,B".
    if (codes.isEmpty())
        return all;
    QStringList trimmed;
    for (const QString& code : codes)
        trimmed.append(code.trimmed());
    return prefix + trimmed.join(QLatin1Char(','));
}

// Fills the run's work table with the rows and reads the columns back in the order given.
Recordset refilledGridTable(const TableDef& table, QList<RecordBuffer>& rows, const QStringList& columns,
                            const QString& order)
{
    // The table must exist before it is refilled, and be refilled before it is read. Column names
    // and order go into the SQL as plain text, so they have to be names made in the code, such as
    // Panel2 or col3; panel and room type codes travel as captions instead.
    ensureTable(table);
    refillWorkTable(table.name, rows);
    return openRecordset(SqlFragment(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                                     QStringLiteral(" from ") + table.name + QStringLiteral(" order by ") + order));
}

// ---- Panel-wise revenue ----

// The day a line counts on: the start of its `dated` day, which a part groups by, reads its date
// parts from and is sorted by (one expression for all three, so that the server can hand each
// part's groups on in their order rather than hashing them and sorting again).
QString revenueDay(const QString& dated)
{
    return dbConnection().dialect().dayStart(dated);
}

// One part of the revenue: the net of the lines grouped by day and panel, dated by `dated`.
SqlFragment panelRevenuePart(const QString& dated, const QString& kind, const ReportPeriod& period)
{
    using P = Dialect::DatePart;
    // The day start serves for grouping and for the date parts, while the where clause compares
    // the bare column with the period.
    const QString counted = revenueDay(dated);
    const QString day = gridDateExpr(P::Day, counted), month = gridDateExpr(P::Month, counted),
                  year = gridDateExpr(P::Year, counted);
    // The text stops after the where clause so that the caller can add conditions before the group
    // by. The column order matters as well: panel is the fifth and dayof the sixth, and the union
    // is sorted by those positions. The inner join leaves out lines without a bill.
    return SqlFragment(QStringLiteral("select %1 as day1, %2 as month1, %3 as yr1, "
                                      "sum(billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100) as sumamt, "
                                      "bills.panel as panel, %6 as dayof from bills inner join billtr on "
                                      "bills.patno = billtr.patno where %4 >= ? and %4 < ? and %5")
                           .arg(day, month, year, dated, kind, counted),
                       {period.start(), period.end()});
}

// The panel columns of one run, in the order the panels are first met.
struct RevenuePanels {
    // Two pairs of lists with different indexes: keys and captions go by a panel's place as first
    // met, columns and shown by its place among the panels that got a column. The local list
    // `kept` in the rows step leads from the second index to the first.
    QStringList keys;     // trimmed, upper-cased
    QStringList captions; // the code as first met; "General" for no panel
    QStringList columns;  // Panel1, Panel2, ... for the panels whose total is not zero
    QStringList shown;    // their captions
};

TableDef panelRevenueTable(const QStringList& columns)
{
    // The columns change from run to run, so the definition is built from the same list that later
    // fills and reads the table.
    QStringList definitions = columnList({"date1 datetime null", "Revenue float null"});
    for (const QString& column : columns)
        definitions.append(column + QLatin1Char(',') + column + QStringLiteral(" float null"));
    return TableDef::make(QStringLiteral("tmpPanelRevenue"), definitions, {}, true);
}

// ---- Room-type-wise occupancy ----

struct OccupancyLine {
    // Lines whose type is not among the columns are skipped before they are stored, so a stored
    // line has a type of 0 or more. The counting relies on this when it uses type + 1 as an index.
    int type = -1; // the room type's place among the columns
    // `to` is not looked at when the line is open.
    QDateTime from, to;
    bool open = false;
};

TableDef occupancyTable(int typeColumns)
{
    // col is the day and col1 the day's total, so the room types start at col2: three types give
    // col2, col3 and col4.
    QStringList definitions = columnList({"col datetime null", "col1 integer null"});
    for (int k = 2; k < typeColumns + 2; ++k)
        definitions.append(QStringLiteral("col%1,col%1 integer null").arg(k));
    return TableDef::make(QStringLiteral("ROOMTYP"), definitions, {}, true);
}

// The days a line covers the start of, as places in the period (first, last; first > last: none).
std::pair<qint64, qint64> coveredDays(const OccupancyLine& line, const ReportPeriod& period)
{
    // A day counts when the line had begun by its 00:00 and, unless open, had not yet ended.
    const QDate firstDay = line.from.time() == QTime(0, 0) ? line.from.date() : line.from.date().addDays(1);
    // With a period of 1 to 10 March, a line from 3 March 10:00 to 5 March 09:00 first covers the
    // start of 4 March, place 3, and last that of 5 March, place 4. A line begun before the period
    // is held to place 0.
    const qint64 first = std::max<qint64>(0, period.from.daysTo(firstDay));
    qint64 last = period.from.daysTo(period.to);
    // A stay from 10:00 to 15:00 on 3 March gives first 3 and last 2, so it covers no day. A line
    // that ended before the period gives a negative last, which also means none.
    if (!line.open)
        last = std::min(last, period.from.daysTo(line.to.date()));
    return {first, last};
}

} // namespace panel_grid_reports

// ---- Department-wise service summary ----

ReportProcedure deptServiceReport()
{
    using namespace panel_grid_reports;
    // The columns step turns the width boxes into printed columns, and the rows step runs the
    // query, sets the headings and returns the rows. The field names in both have to match.
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const ReportColumnOptions byDept = groupedBy(QStringLiteral("Dept"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("SNo"), QStringLiteral("(SNo)"), 4, fixedWidth(byDept));
        addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("SerCode"),
                        reportWidth(r, QStringLiteral("kvscodewidth")), byDept);
        addReportColumn(columns, QStringLiteral("Service Name"), QStringLiteral("SerName"),
                        reportWidth(r, QStringLiteral("kvsnamewidth")), byDept);
        addReportColumn(columns, QStringLiteral("Quantity"), QStringLiteral("Qty"),
                        reportWidth(r, QStringLiteral("kvqtywidth")), totalled(byDept));
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("NetAmt"),
                        reportWidth(r, QStringLiteral("kvnetamtwidth")), totalled(byDept));
        addReportColumn(columns, QStringLiteral("Net Amount"), QStringLiteral("conAmt"),
                        reportWidth(r, QStringLiteral("kvconsamtwidth")), totalled(byDept));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportDays(r, QStringLiteral("fromDate"), QStringLiteral("ToDate"));
        const SqlFragment sql = deptServiceQuery(r, period);
        logReportQuery(sql);
        QList<QVariantList> rows;
        for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
            // Trimmed here because the code becomes part of the group text, where padding would
            // show.
            const QString code = nullToText(rs.value(QStringLiteral("dcode"))).trimmed();
            const QString name = nullToText(rs.value(QStringLiteral("dname")));
            // The values are in the order of the column definitions passed to memoryRows below; a
            // change to one needs the same change in the other. The group text joins name and
            // code, as in "Surgery(S1)", so two departments of one name stay apart.
            rows.append(QVariantList{
                name + QLatin1Char('(') + code + QLatin1Char(')'), code, name,
                nullToText(rs.value(QStringLiteral("scode"))), nullToText(rs.value(QStringLiteral("sname"))),
                toNumber(rs.value(QStringLiteral("qty"))), gridMoney(toNumber(rs.value(QStringLiteral("amt")))),
                gridMoney(toNumber(rs.value(QStringLiteral("conamt"))))});
        }
        // The user is told here, and the empty result then stands for a run without a report. The
        // same pattern ends the other two reports early.
        if (rows.isEmpty()) {
            msgBox(QStringLiteral("No Data Found"));
            return std::nullopt;
        }
        options.headings[0] = QStringLiteral("Department Wise Service report From date ") + headingDate(period.from) +
                              QStringLiteral(" To Date ") + headingDate(period.to);
        options.headings[1] = QStringLiteral("Patient Type : ") + r.text(QStringLiteral("Combotype"));
        options.headings[2] = deptServiceHeading(QStringLiteral("(All Departments)"), QStringLiteral("Departments : "),
                                                 r.collection(QStringLiteral("selectedDepts")));
        options.headings[3] = deptServiceHeading(QStringLiteral("(All Panels)"), QStringLiteral("Panels : "),
                                                 r.collection(QStringLiteral("selectedPanels")));
        // These rows stay in memory because their columns are fixed; the other two reports go
        // through a work table whose columns depend on the run.
        return memoryRows({{QStringLiteral("Dept"), ColType::VarChar, 200},
                           {QStringLiteral("DeptCode"), ColType::VarChar, 10},
                           {QStringLiteral("DeptName"), ColType::VarChar, 100},
                           {QStringLiteral("SerCode"), ColType::VarChar, 10},
                           {QStringLiteral("SerName"), ColType::VarChar, 100},
                           {QStringLiteral("Qty"), ColType::Double, 8},
                           {QStringLiteral("NetAmt"), ColType::Double, 8},
                           {QStringLiteral("conAmt"), ColType::Double, 8}},
                          rows);
    };
    return p;
}

// The grid reads the same rows as the print but shows the department as two columns of its own,
// which is why the rows carry DeptCode and DeptName besides the joined Dept. The widths here are
// fixed and do not follow the width boxes.
reportColumnList deptServiceGridColumns()
{
    const ReportColumnOptions byDept = groupedBy(QStringLiteral("Dept"));
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Dept Code"), QStringLiteral("DeptCode"), 6, byDept);
    addReportColumn(columns, QStringLiteral("Dept Name"), QStringLiteral("DeptName"), 12, byDept);
    addReportColumn(columns, QStringLiteral("Service Code"), QStringLiteral("SerCode"), 10, byDept);
    addReportColumn(columns, QStringLiteral("Service Name"), QStringLiteral("SerName"), 23, byDept);
    addReportColumn(columns, QStringLiteral("Qty"), QStringLiteral("Qty"), 5, totalled(byDept));
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("NetAmt"), 10, totalled(byDept));
    addReportColumn(columns, QStringLiteral("Net Amount"), QStringLiteral("conAmt"), 10, totalled(byDept));
    return columns;
}

// ---- Panel-wise revenue ----

ReportProcedure panelRevenueReport()
{
    using namespace panel_grid_reports;
    // The panel columns a run made: the columns of the same run.
    auto panels = std::make_shared<RevenuePanels>();
    // Both steps hold the same `panels` object. The rows step fills it and the columns step reads
    // it, so the columns have to be asked for after the rows; before that they are just Date and
    // Revenue.
    ReportProcedure p;
    p.columns = [panels](const ReportRequest& r) {
        ReportColumnOptions amounts = totalled();
        amounts.keepZeroWidth = true; // the grid shows it; the runner leaves a 0 wide column out
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("date1"), 15, fixedWidth());
        addReportColumn(columns, QStringLiteral("Revenue"), QStringLiteral("Revenue"),
                        reportWidth(r, QStringLiteral("txtRevenueWidth")), amounts);
        // One width serves all the panel columns, however many the run makes.
        const double width = reportWidth(r, QStringLiteral("txtpanelWidth"));
        for (qsizetype k = 0; k < panels->columns.size(); ++k)
            addReportColumn(columns, panels->shown.at(k), panels->columns.at(k), width, amounts);
        return columns;
    };
    p.rows = [panels](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        *panels = {};
        // The panel lists were emptied just before, so a run that ends without data leaves no
        // columns from an earlier one.
        const ReportPeriod period = reportDays(r, QStringLiteral("fromDate"), QStringLiteral("ToDate"));
        SqlFragment conditions;
        // The comparison is exact, and any other choice adds no condition. The value is bound in
        // upper case, "Cash" as "CASH".
        const QString payment = r.text(QStringLiteral("Combocashcredit"));
        if (payment == u"Cash" || payment == u"Credit")
            conditions += SqlFragment(QStringLiteral(" and bills.cashcredit = ?"), {payment.toUpper()});
        // The query does not join the service master, so the departments are turned into service
        // codes by a subselect.
        const QStringList depts = r.collection(QStringLiteral("selectedDepts"));
        if (!depts.isEmpty())
            conditions += SqlFragment(QStringLiteral(" and billtr.icode in (select code from service where")) +
                          sqlInList(depts, true, true, QStringLiteral("grp")) + QStringLiteral(")");
        conditions += gridCodeCondition(QStringLiteral("bills.panel"), r.collection(QStringLiteral("selectedPanels")));
        // Both parts count in full: an IPD day equal to an OPD day of one panel is revenue twice.
        auto grouped = [](const QString& column) {
            return QStringLiteral(" group by %1, bills.panel").arg(revenueDay(column));
        };
        // The conditions stand in both halves and bring their values along each time: dates,
        // conditions, dates, conditions. The group by differs because outpatient lines count on
        // their own date and inpatient lines on the discharge date. Sorting by 6, 5 means by day,
        // then panel, across both halves.
        const SqlFragment sql =
            panelRevenuePart(QStringLiteral("billtr.bdate"), QStringLiteral("bills.typ in ('O','G')"), period) +
            conditions + grouped(QStringLiteral("billtr.bdate")) + QStringLiteral(" union all ") +
            panelRevenuePart(QStringLiteral("bills.disdate"),
                             QStringLiteral("bills.discharge = 'Y' and bills.typ = 'I'"), period) +
            conditions + grouped(QStringLiteral("bills.disdate")) + QStringLiteral(" order by 6, 5");
        logReportQuery(sql);

        QList<QDate> days;
        QList<QHash<int, double>> amounts; // per day: panel place -> amount
        QHash<int, double> totals;
        for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
            const QDate day(static_cast<int>(toNumber(rs.value(QStringLiteral("yr1")))),
                            static_cast<int>(toNumber(rs.value(QStringLiteral("month1")))),
                            static_cast<int>(toNumber(rs.value(QStringLiteral("day1")))));
            // Comparing with the last day alone is enough because the rows arrive sorted by day.
            // Without that order one day could end up as two rows.
            if (days.isEmpty() || days.last() != day) {
                days.append(day);
                amounts.append(QHash<int, double>());
            }
            const QString panel = nullToText(rs.value(QStringLiteral("panel")));
            // A panel gets its place when first met, so the columns follow the first day's panels
            // and then those that turn up later.
            qsizetype place = panels->keys.indexOf(gridCodeKey(panel));
            if (place < 0) {
                place = panels->keys.size();
                panels->keys.append(gridCodeKey(panel));
                panels->captions.append(panel.trimmed().isEmpty() ? QStringLiteral("General") : panel.trimmed());
            }
            const double amount = toNumber(rs.value(QStringLiteral("sumamt")));
            // Added, not assigned: one panel can come twice on a day, once from each half of the
            // union, or under codes that differ in case or blanks.
            amounts.last()[static_cast<int>(place)] += amount;
            totals[static_cast<int>(place)] += amount;
        }
        if (days.isEmpty()) {
            msgBox(QStringLiteral("No data Found"));
            return std::nullopt;
        }
        // A panel whose amounts cancel out gets no column; its amounts stay in the day's revenue.
        QList<int> kept;
        for (int place = 0; place < panels->keys.size(); ++place) {
            // The rounded total is tested, so a tiny remainder from adding fractions does not earn
            // a panel a column.
            if (gridMoney(totals.value(place)) == 0)
                continue;
            kept.append(place);
            // Numbered by the panels kept, without gaps: if the second of three panels totals
            // zero, the third becomes Panel2.
            panels->columns.append(QStringLiteral("Panel%1").arg(kept.size()));
            panels->shown.append(panels->captions.at(place));
        }
        QList<RecordBuffer> buffers;
        // One row for each day the query returned; days without lines do not appear.
        for (qsizetype d = 0; d < days.size(); ++d) {
            RecordBuffer b;
            // The day's revenue is added up from the unrounded amounts of all its panels,
            // including those without a column, so it can differ from the sum of the panel columns
            // shown.
            double revenue = 0;
            for (auto it = amounts[d].cbegin(); it != amounts[d].cend(); ++it)
                revenue += it.value();
            addUpdateField(b, QStringLiteral("date1"), days[d].startOfDay());
            addUpdateField(b, QStringLiteral("Revenue"), gridMoney(revenue));
            // value() gives 0 for a panel with nothing that day, so its cell is filled with a zero
            // and not left out.
            for (qsizetype k = 0; k < kept.size(); ++k)
                addUpdateField(b, panels->columns.at(k), gridMoney(amounts[d].value(kept.at(k))));
            buffers.append(std::move(b));
        }

        QString heading = QStringLiteral("Panel Wise Revenue report From date ") + headingDate(period.from) +
                          QStringLiteral(" To Date ") + headingDate(period.to);
        // The wording depends on what was picked, the names on what is shown: the first and last
        // panel column, in the order met. If none of the picked panels has a column, the heading
        // stops at the dates.
        if (r.collection(QStringLiteral("selectedPanels")).isEmpty())
            heading += QStringLiteral(" (All Patient )");
        else if (!panels->shown.isEmpty())
            heading += QStringLiteral(" Panel ( ") + panels->shown.first() + QStringLiteral(" - ") +
                       panels->shown.last() + QStringLiteral(" )");
        options.headings[0] = heading;
        QStringList selected{QStringLiteral("date1"), QStringLiteral("Revenue")};
        // The same names define the table, fill it and are selected here, so the three stay in
        // step.
        selected += panels->columns;
        return refilledGridTable(panelRevenueTable(panels->columns), buffers, selected, QStringLiteral("date1"));
    };
    return p;
}

// ---- Room-type-wise occupancy ----

QString occupancyPeriodRefusal(const QDate& from, const QDate& to)
{
    // An empty text means the period is accepted. Today passes, as its 00:00 is not after the
    // server's time, and tomorrow is refused. Equal dates pass as a one-day period.
    if (to.startOfDay() > serverDate())
        return QStringLiteral("To Date cannot be greater than Server Date");
    if (from > to)
        return QStringLiteral("From Date cannot be greater than To Date");
    return {};
}

ReportProcedure roomTypeOccupancyReport()
{
    using namespace panel_grid_reports;
    // The room types a run counted, as the master gives them: the columns of the same run.
    auto types = std::make_shared<QStringList>();
    // As with the panel revenue, the rows step fills the shared `types` and the columns step reads
    // it afterwards; before a run the columns are DATE and TOTAL alone.
    ReportProcedure p;
    p.columns = [types](const ReportRequest& r) {
        ReportColumnOptions counts = totalled();
        counts.keepZeroWidth = true; // the grid shows it; the runner leaves a 0 wide column out
        counts.DECIMALPLACES = 0;    // counts of patients
        ReportColumnOptions date = fixedWidth();
        date.keepZeroWidth = true;
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("col"),
                        reportWidth(r, QStringLiteral("datelen")), date);
        addReportColumn(columns, QStringLiteral("TOTAL"), QStringLiteral("col1"),
                        reportWidth(r, QStringLiteral("totallen")), counts);
        const double width = reportWidth(r, QStringLiteral("roomlen"));
        // The first type, k = 0, is read from col2, since col1 holds the total.
        for (qsizetype k = 0; k < types->size(); ++k)
            addReportColumn(columns, types->at(k), QStringLiteral("col%1").arg(k + 2), width, counts);
        return columns;
    };
    p.rows = [types](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        types->clear();
        const ReportPeriod period = reportDays(r, QStringLiteral("fromdte"), QStringLiteral("todte"));
        // Checked before any query. The refusal of a From after the To also guarantees that
        // dayCount below is at least 1.
        const QString refusal = occupancyPeriodRefusal(period.from, period.to);
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            return std::nullopt;
        }
        // One column per room type; a code met twice (case and blanks aside) keeps its first column.
        QStringList keys;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from RTYPE order by code")));
             !rs.eof(); rs.moveNext()) {
            const QString code = nullToText(rs.value(QStringLiteral("code")));
            if (keys.contains(gridCodeKey(code)))
                continue;
            // keys and types grow together, so the index found in keys is the place of the type's
            // column.
            keys.append(gridCodeKey(code));
            types->append(code.trimmed());
        }
        const QString panel = r.text(QStringLiteral("cmbpanel"));
        // A blank box counts as all, even when "select all" is not ticked.
        const bool allPanels = r.isChecked(QStringLiteral("chkselall")) || panel.trimmed().isEmpty();
        const QString source = r.text(QStringLiteral("txtsource"));
        const bool allSources = r.isChecked(QStringLiteral("Check1")) || source.trimmed().isEmpty();
        // This picks the inpatient bills that touch the period: admitted before its end, and
        // either discharged after its start or not yet discharged. Which days a single line counts
        // for is settled later by coveredDays.
        SqlFragment sql(
            QStringLiteral("select billtr.adate, billtr.fromdate, billtr.todate, billtr.patno, billtr.icode, "
                           "roommast.rtype from billtr inner join bills on bills.patno = billtr.patno "
                           "inner join roommast on billtr.icode = roommast.code where billtr.icode = billtr.power "
                           "and bills.admission < ? and ((bills.discharge = 'Y' and bills.disdate > ?) or "
                           "bills.discharge = 'N') and bills.typ = 'I'"),
            {period.end(), period.start()});
        if (!allPanels)
            sql += SqlFragment(QStringLiteral(" and bills.panel = ?"), {panel});
        if (!allSources)
            sql += SqlFragment(QStringLiteral(" and bills.source = ?"), {source});
        // The counting needs each patient's lines together, so patno has to come first. The other
        // two columns give lines that start at the same moment a fixed order.
        sql += QStringLiteral(" order by billtr.patno, roommast.rtype, billtr.icode");
        logReportQuery(sql);

        // A patient is counted once a day, in the room of the latest line that covers the day's
        // start (at a transfer at midnight both lines would).
        const qint64 dayCount = period.from.daysTo(period.to) + 1;
        // One list per day: index 0 is the day's total and index t + 1 the room type t.
        QList<QList<int>> counts(dayCount, QList<int>(types->size() + 1, 0));
        QList<OccupancyLine> lines;
        auto countPatient = [&] {
            // The pointers lead into `lines`, which must not change until the days are counted; it
            // is cleared at the very end.
            QList<const OccupancyLine*> latest(dayCount, nullptr);
            for (const OccupancyLine& line : lines) {
                const auto [first, last] = coveredDays(line, period);
                // With <=, of two lines that start at the same moment the one later in the query's
                // order wins. A line from the 1st and one from the 4th at 00:00 both cover the
                // start of the 4th, and the patient counts in the room of the second.
                for (qint64 d = first; d <= last; ++d)
                    if (!latest[d] || latest[d]->from <= line.from)
                        latest[d] = &line;
            }
            for (qint64 d = 0; d < dayCount; ++d)
                if (latest[d]) {
                    ++counts[d][latest[d]->type + 1];
                    ++counts[d][0];
                }
            lines.clear();
        };
        QString patno;
        for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
            const QString next = nullToText(rs.value(QStringLiteral("patno")));
            // A new patient number closes the one before. On the first row there are no lines yet,
            // so the call counts nothing.
            if (next != patno)
                countPatient();
            // Set before the skip below, so that a line with an unlisted room type still moves on
            // to its patient.
            patno = next;
            const qsizetype type = keys.indexOf(gridCodeKey(nullToText(rs.value(QStringLiteral("rtype")))));
            if (type < 0)
                continue;
            OccupancyLine line;
            line.type = static_cast<int>(type);
            line.from = toDateValue(rs.value(QStringLiteral("fromdate")));
            line.to = toDateValue(rs.value(QStringLiteral("todate")));
            line.open = nullToText(rs.value(QStringLiteral("adate"))).toUpper() == u"N";
            lines.append(line);
        }
        // The loop counts a patient when the next one begins, so the last one is counted here.
        // With no rows at all the report still comes out, with zeros for each day.
        countPatient();

        QList<RecordBuffer> buffers;
        for (qint64 d = 0; d < dayCount; ++d) {
            RecordBuffer b;
            addUpdateField(b, QStringLiteral("col"), period.from.addDays(d).startOfDay());
            // Index 0 goes to col1 and type t, at index t + 1, to col(t + 2), the same numbering
            // as in the table and the columns step.
            for (qsizetype k = 0; k < counts[d].size(); ++k)
                addUpdateField(b, QStringLiteral("col%1").arg(k + 1), counts[d][k]);
            buffers.append(std::move(b));
        }

        options.headings[0] =
            QStringLiteral("From ") + headingDate(period.from) + QStringLiteral(" To ") + headingDate(period.to);
        options.headings[1] =
            (allPanels ? QStringLiteral("For All Panels") : QStringLiteral("For ") + panel) +
            (allSources ? QStringLiteral("  &&  For All Sources") : QStringLiteral("  &&  For ") + source);
        QStringList selected{QStringLiteral("col")};
        // With three types this selects col1 to col4: the total and one column for each type.
        for (qsizetype k = 1; k <= types->size() + 1; ++k)
            selected.append(QStringLiteral("col%1").arg(k));
        return refilledGridTable(occupancyTable(static_cast<int>(types->size())), buffers, selected,
                                 QStringLiteral("col"));
    };
    return p;
}

} // namespace vitalora
