// The department revenue listings (revenue_reports.h): the individual OPD collection by registration,
// the detail revenue by bill line and the total revenue by department.

#include "reports/revenue_reports.h"

#include "billing/payment_sums.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema/column_list.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "reportkit/report_form_definition.h"
#include "reports/revenue_report_parts.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace vitalora {

namespace revenue_reports {

// A bill line that counts on an IPD bill: neither a cancelled line nor one of a cancelled receipt.
const QString kLiveIpdLine = QStringLiteral("(billtr.status is null or billtr.status <> 'C') and "
                                            "(billtr.cancel is null or billtr.cancel <> 'Y')");

// ---- Department-wise individual OPD collection ----

// The column of a department in TMPDPTOPD: named after its code, so that a department keeps its
// column (and the width set for it) from one run to the next.
QString departmentColumn(const QString& code)
{
    // Static, so the pattern is compiled once and reused on later calls.
    static const QRegularExpression plain(QStringLiteral("^[A-Z0-9_]+$"));
    // Trimmed and upper-cased first, so " lab1 " and "LAB1" both give D_LAB1.
    const QString key = code.trimmed().toUpper();
    // Only letters, digits and underscores can go into SQL as a bare column name. The limit of 28
    // keeps the name, with its two-character prefix, within 30 characters.
    if (plain.match(key).hasMatch() && key.size() <= 28)
        return QStringLiteral("D_") + key;
    // Any other code is spelled as the hex of its UTF-8 bytes: "X-RAY" becomes DX_582D524159. The
    // cut at 26 digits keeps the name to 29 characters, and the DX_ prefix cannot meet a D_ name,
    // since the second character differs.
    return QStringLiteral("DX_") + QString::fromLatin1(key.toUtf8().toHex()).left(26).toUpper();
}

// Builds the table for one run: the fixed columns first, then one nullable float for each
// department passed in. The definition therefore changes with the selection, and the names must be
// those departmentColumn gives, because the rows are written under the same names.
TableDef individualTable(const QStringList& departmentColumns)
{
    QStringList definitions =
        columnList({"Billno char(10) null", "Rectno char(10) null", "patno $patno null", "name varchar(100) null",
                    "total float null", "paid float null", "balance float null", "sno int null", "refby char(20) null",
                    "panel varchar(50) null", "panelid varchar(20) null", "servcode memo null", "bdate datetime null"});
    for (const QString& column : departmentColumns)
        definitions.append(column + QLatin1Char(',') + column + QStringLiteral(" float null"));
    return TableDef::make(QStringLiteral("TMPDPTOPD"), definitions, {}, true);
}

// Lays out the listing. Each department pair is (code, column): the code is printed as the heading
// and the column names the field read from TMPDPTOPD.
reportColumnList individualColumns(bool byPanel, const QList<QPair<QString, QString>>& departments)
{
    // With panels chosen, every column carries the grouping on PANEL. The rows must then arrive
    // sorted by panel, which the final select of the report sees to.
    const ReportColumnOptions base = byPanel ? groupedBy(QStringLiteral("PANEL")) : ReportColumnOptions{};
    reportColumnList columns;
    // The serial number runs across the whole listing, not within a panel, so it is shown only in
    // the ungrouped layout.
    if (!byPanel)
        addReportColumn(columns, QStringLiteral("Sno"), QStringLiteral("sno"), 3, fixedWidth(base));
    addReportColumn(columns, QStringLiteral("Regno"), QStringLiteral("patno"), 10, base);
    addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("Billno"), 10, base);
    addReportColumn(columns, QStringLiteral("Rect No."), QStringLiteral("rectno"), 10, base);
    addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("BDate"), 11, base);
    addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("Name"), 15, base);
    // A copy of the base options, so that the consultant master is attached to this column alone.
    ReportColumnOptions refby = base;
    refby.masttabname = QStringLiteral("consmast");
    addReportColumn(columns, QStringLiteral("Refby"), QStringLiteral("Refby"), 10, refby);
    addReportColumn(columns, QStringLiteral("Services"), QStringLiteral("Servcode"), 10, base);
    addReportColumn(columns, QStringLiteral("ID"), QStringLiteral("Panelid"), 10, fixedWidth(base));
    addReportColumn(columns, QStringLiteral("Total"), QStringLiteral("total"), 10, fixedWidth(totalled(base)));
    addReportColumn(columns, QStringLiteral("Paid"), QStringLiteral("paid"), 10, fixedWidth(totalled(base)));
    addReportColumn(columns, QStringLiteral("Bal"), QStringLiteral("Balance"), 10, fixedWidth(totalled(base)));
    // Departments follow in the order they were first met in the data, each with its own total.
    for (const auto& [code, column] : departments)
        addReportColumn(columns, code, column, 9, totalled(base));
    return columns;
}

// One registration's row as it is gathered.
struct IndividualRow {
    // Fields taken once for the registration, from its first line with a known department.
    RecordBuffer fixed;
    // Service codes of all its lines, including lines whose department is unknown.
    QStringList services;
    // At most one entry for each department; further lines of the same department add to it.
    QList<QPair<QString, double>> amounts; // department column, net
    // Set once the fixed fields are filled. A registration that never gets there is left out of
    // the table.
    bool counted = false;
};

} // namespace revenue_reports

// Gathers bill lines into one row per registration with a column for each department met, writes
// them to TMPDPTOPD and reads them back. The columns depend on the data, so the rows function must
// run before the columns function for the department columns to appear; the shared list carries
// them from one to the other.
ReportProcedure deptIndividualCollectionReport()
{
    using namespace revenue_reports;
    // The department columns a run used, in the order first met: the columns of the same run.
    auto used = std::make_shared<QList<QPair<QString, QString>>>();
    ReportProcedure p;
    p.columns = [used](const ReportRequest& r) {
        // When only the columns are wanted, the fixed layout is returned without departments,
        // whatever an earlier run left in the shared list.
        if (r.columnsOnly)
            return individualColumns(false, {});
        return individualColumns(!r.collection(QStringLiteral("collpanel")).isEmpty(), *used);
    };
    p.rows = [used](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // Emptied first, so that departments of a previous run do not stay as columns in this one.
        used->clear();
        const ReportPeriod period = reportPeriod(r);
        // Departments by code, as the master holds them; a blank code is no department.
        QHash<QString, QString> departments; // upper-cased code -> column
        // The way back from a column to the code as the master spells it, which becomes the
        // heading.
        QHash<QString, QString> codes;       // column -> code
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from dmast"))); !rs.eof();
             rs.moveNext()) {
            const QString code = nullToText(rs.value(QStringLiteral("code"))).trimmed();
            if (code.isEmpty())
                continue;
            // Keyed in upper case because the lines are looked up the same way: a service group
            // "lab" finds the master's "LAB".
            departments.insert(code.toUpper(), departmentColumn(code));
            codes.insert(departmentColumn(code), code);
        }
        // Every condition gathered here names columns of bills only. That lets the same fragment
        // serve both the line query and the receipt subquery, which joins nothing but bills and
        // billtr; a condition on patient or panel would break the second one.
        SqlFragment conditions;
        const QStringList panels = r.collection(QStringLiteral("collpanel"));
        const bool byPanel = !panels.isEmpty();
        if (byPanel)
            conditions +=
                SqlFragment(QStringLiteral(" and")) + sqlInList(panels, true, true, QStringLiteral("bills.panel"));
        const QString kind = r.text(QStringLiteral("comIPDOPD"));
        if (kind == u"OPD")
            conditions += QStringLiteral(" and bills.typ in ('O','G')");
        else if (kind == u"IPD")
            conditions += QStringLiteral(" and bills.typ = 'I'");
        // The report form filters on the patient type when the hospital uses cash and credit
        // (cashCreditFilter); the parameter form shows the type but does not apply it.
        if (r.isChecked(QStringLiteral("cashCreditFilter")) && r.syrqcashcred) {
            const QString type = r.text(QStringLiteral("comPatType"));
            // A type other than these two leaves the selection unrestricted.
            if (type == u"CASH" || type == u"CREDIT")
                conditions += SqlFragment(QStringLiteral(" and bills.CASHCREDIT = ?"), {type});
        }
        // A line belongs to the period when it starts on or after the first bound and ends before
        // the second. The left joins keep lines whose service, patient or panel is not on file,
        // and a panel without a name shows its code instead.
        SqlFragment lines = SqlFragment(
            QStringLiteral(
                "select bills.hsno, bills.panel, coalesce(panel.name, bills.panel) as panelname, bills.billno, "
                "bills.amt as netpayamt, bills.cons, bills.patno, billtr.fromdate, billtr.consp, billtr.icode, "
                "billtr.amt, billtr.rectno, service.grp, patient.pre, patient.name as pname from bills inner join "
                "billtr on bills.patno = billtr.patno left join service on service.code = billtr.icode left join "
                "patient on patient.code = bills.pcode left join panel on panel.code = bills.panel where "
                "billtr.fromdate >= ? and billtr.todate < ?"),
            {period.start(), period.end()});
        // Cancelled lines come in only when the balance option is ticked.
        if (!r.isChecked(QStringLiteral("chkshowBalance")))
            lines += QStringLiteral(" and (billtr.cancel is null or billtr.cancel <> 'Y')");
        lines += conditions;
        // The order by registration is what the gathering loop relies on: it starts a new row
        // whenever patno changes, so scattered lines would split one registration into several
        // rows. The surrogate key then fixes which line comes first and supplies the fixed fields.
        lines += QStringLiteral(" order by bills.patno, billtr.") + QString::fromLatin1(kSurrogateKey);
        logReportQuery(lines);

        // What each receipt of the selection paid: the first live payment row carrying its number (a
        // cancelled receipt paid nothing).
        QHash<QString, double> paid;
        // The period values are bound before those of the conditions, matching the order of the
        // placeholders in the text. The live-payment condition goes after the closing bracket,
        // since it applies to payment and not to the subquery.
        const SqlFragment receipts =
            SqlFragment(
                QStringLiteral("select payment.rectno, payment.amt from payment where payment.rectno in (select "
                               "billtr.rectno from bills inner join billtr on bills.patno = billtr.patno where "
                               "billtr.fromdate >= ? and billtr.todate < ?"),
                {period.start(), period.end()}) +
            conditions + QStringLiteral(")") + kLivePaymentRow +
            QStringLiteral(" order by payment.rectno, payment.sno");
        for (Recordset rs = openRecordset(receipts); !rs.eof(); rs.moveNext()) {
            const QString key = nullToText(rs.value(QStringLiteral("rectno")));
            // Rows come by receipt and then sno, so the first one met is kept and later ones with
            // the same number are ignored: rows of 500 and 200 give 500.
            if (!paid.contains(key))
                paid.insert(key, toNumber(rs.value(QStringLiteral("amt"))));
        }

        QList<IndividualRow> gathered;
        QString current;
        {
            // The wait message belongs to this inner block and goes out of scope before the table
            // is written.
            const auto wait = dialogs().showWait(QStringLiteral("Performing Task"), {});
            for (Recordset rs = openRecordset(lines); !rs.eof(); rs.moveNext()) {
                const QString patno = nullToText(rs.value(QStringLiteral("patno")));
                // The test for an empty list matters when the very first patno is blank: it would
                // equal the initial value of current, and no row would exist to take the line.
                if (gathered.isEmpty() || patno != current) {
                    gathered.append(IndividualRow{});
                    current = patno;
                }
                // This reference points into the list, so nothing may be appended to gathered
                // until the line is finished. The append above comes before it for that reason.
                IndividualRow& row = gathered.last();
                const QString code = nullToText(rs.value(QStringLiteral("grp"))).trimmed();
                wait->setText(QStringLiteral("Calcualting for ") + code);
                // Recorded before the department test, so the services column also names lines
                // that add no amount.
                row.services.append(nullToText(rs.value(QStringLiteral("icode"))).trimmed());
                const auto column = departments.constFind(code.toUpper());
                // A blank group or one missing from the department master gives the line no
                // column. It adds no amount and does not count the registration.
                if (code.isEmpty() || column == departments.cend())
                    continue;
                // The concession is a percentage of the line: 200 with 15 percent gives 200 * 85 /
                // 100 = 170.
                const double net = toNumber(rs.value(QStringLiteral("amt"))) *
                                   (100 - toNumber(rs.value(QStringLiteral("consp")))) / 100;
                // Lines of one department are summed: 170 followed by 30 leaves a single entry of
                // 200.
                auto it = std::find_if(row.amounts.begin(), row.amounts.end(),
                                       [&](const auto& a) { return a.first == *column; });
                if (it == row.amounts.end())
                    row.amounts.append({*column, net});
                else
                    it->second += net;
                // Added on first sight only, since a repeated column would be defined twice in the
                // table and printed twice.
                if (std::none_of(used->begin(), used->end(), [&](const auto& u) { return u.second == *column; }))
                    used->append({codes.value(*column), *column});
                // The bill's amount and the other fixed fields are the same for the whole
                // registration, so later lines stop here after adding their service and amount.
                if (row.counted)
                    continue;
                row.counted = true;
                const QString rectno = nullToText(rs.value(QStringLiteral("rectno")));
                const double total = toNumber(rs.value(QStringLiteral("netpayamt")));
                // A receipt with no live payment is not in the map and yields 0, so the balance is
                // then the full total. With a total of 500 and 300 paid the balance is 200.
                const double receiptPaid = paid.value(rectno);
                QString name = nullToText(rs.value(QStringLiteral("pre"))).trimmed() + QLatin1Char(' ') +
                               nullToText(rs.value(QStringLiteral("pname"))).trimmed();
                // With both parts null the join above would leave a lone space, so the name is
                // emptied instead.
                if (isNull(rs.value(QStringLiteral("pname"))) && isNull(rs.value(QStringLiteral("pre"))))
                    name.clear();
                RecordBuffer& b = row.fixed;
                addUpdateField(b, QStringLiteral("Billno"), nullToText(rs.value(QStringLiteral("billno"))));
                addUpdateField(b, QStringLiteral("patno"), patno);
                addUpdateField(b, QStringLiteral("panel"), nullToText(rs.value(QStringLiteral("panelname"))));
                addUpdateField(b, QStringLiteral("panelid"), nullToText(rs.value(QStringLiteral("hsno"))));
                addUpdateField(b, QStringLiteral("name"), name);
                addUpdateField(b, QStringLiteral("Rectno"), rectno);
                addUpdateField(b, QStringLiteral("refby"), nullToText(rs.value(QStringLiteral("cons"))));
                addUpdateField(b, QStringLiteral("total"), total);
                addUpdateField(b, QStringLiteral("paid"), receiptPaid);
                addUpdateField(b, QStringLiteral("balance"), total - receiptPaid);
                // The time is cut off, leaving the date at the start of its day.
                addUpdateField(b, QStringLiteral("bdate"),
                               toDateValue(rs.value(QStringLiteral("fromdate"))).date().startOfDay());
            }
        }

        // The table can be prepared only now, after all lines are read, because its definition
        // needs the full list of departments met.
        QStringList columnNames;
        for (const auto& [code, column] : *used)
            columnNames.append(column);
        ensureTable(individualTable(columnNames));
        // Emptying and refilling the work table are committed as one step, after the table itself
        // has been prepared.
        Transaction transaction;
        executeQuery(SqlFragment(QStringLiteral("delete from TMPDPTOPD")));
        QList<RecordBuffer> rows;
        int sno = 0;
        for (IndividualRow& row : gathered) {
            // Skipped before the serial number is raised, so the printed numbers have no gaps.
            if (!row.counted)
                continue;
            RecordBuffer b = row.fixed;
            addUpdateField(b, QStringLiteral("sno"), ++sno);
            addUpdateField(b, QStringLiteral("servcode"), row.services.join(u','));
            // Only departments with lines are set; the other department columns of the row are not
            // written.
            for (const auto& [column, net] : row.amounts)
                addUpdateField(b, column, net);
            rows.append(std::move(b));
        }
        // An empty selection skips the insert but still commits the delete, so the report shows no
        // rows rather than those of the last run.
        if (!rows.isEmpty())
            insertRecords(QStringLiteral("TMPDPTOPD"), rows);
        transaction.commit();
        // The English locale keeps the month names the same whatever language the workstation
        // uses.
        options.headings[0] = QStringLiteral("OPD Summary from ") +
                              QLocale(QLocale::English).toString(period.from, QStringLiteral("dd/MMM/yyyy")) +
                              QStringLiteral(" to ") +
                              QLocale(QLocale::English).toString(period.to, QStringLiteral("dd/MMM/yyyy"));
        // Grouping needs the rows of a panel next to each other, and sno keeps the registration
        // order within it.
        return openRecordset(SqlFragment(QStringLiteral("select * from TMPDPTOPD order by ") +
                                         (byPanel ? QStringLiteral("panel, sno") : QStringLiteral("sno"))));
    };
    return p;
}

// Lists bill lines straight from one query, grouped by department, with gross, concession and net
// amounts. It uses no work table, so the layout is fixed and does not depend on the rows having
// been read.
ReportProcedure detailRevenueReport()
{
    using namespace revenue_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        // Every column carries the grouping on the department name, which the query returns as
        // dname.
        const ReportColumnOptions byDept = groupedBy(QStringLiteral("dname"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Billno"), QStringLiteral("billno"), 10, byDept);
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("Patno"), 25, byDept);
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("Bdate"), 11, fixedWidth(byDept));
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("Pname"), 20, byDept);
        addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("Descr"), 25, byDept);
        addReportColumn(columns, QStringLiteral("Gross Amt"), QStringLiteral("gamt"), 11, totalled(byDept));
        addReportColumn(columns, QStringLiteral("Concesison"), QStringLiteral("billconsamt"), 9, totalled(byDept));
        addReportColumn(columns, QStringLiteral("Net Amt"), QStringLiteral("billamt"), 11,
                        fixedWidth(totalled(byDept)));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // Serves both branches of the query below, though each applies it to a different date
        // column. An amount of 1000 with 10 percent shows 1000 gross, 100 concession and 900 net;
        // a null percentage is turned into 0 first, because null would blank the whole
        // calculation.
        const ReportPeriod period = reportPeriod(r);
        // OPD lines by their own date; a discharged IPD bill whole, by its discharge, its cancelled
        // lines left out as its totals leave them. A line without a concession percentage has none.
        SqlFragment sql =
            SqlFragment(QStringLiteral(
                "select bills.patno, billtr.amt as gamt, billtr.amt * coalesce(billtr.consp, 0) / 100 as billconsamt, "
                "billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100 as billamt, billtr.descr, billtr.bdate, "
                "dmast.name as dname, bills.billno, patient.name as pname from bills, billtr, service, dmast, patient "
                "where ((bills.typ in ('O','G') and")) +
            periodCondition(QStringLiteral("billtr.bdate"), period) + QStringLiteral(") or (bills.typ = 'I' and ") +
            kLiveIpdLine + QStringLiteral(" and") + periodCondition(QStringLiteral("bills.disdate"), period) +
            QStringLiteral("))");
        const QString dept = r.text(QStringLiteral("txtGPLDept")).trimmed();
        // A blank box means all departments. The code is passed as a bound value, and its
        // placeholder comes after those of the two period conditions.
        if (!dept.isEmpty())
            sql += SqlFragment(QStringLiteral(" and dmast.code = ?"), {dept});
        // These are inner joins, so a line needs a matching service, department and patient to be
        // listed. Sorting by department code first keeps each group together, and the surrogate
        // key settles lines of the same date.
        sql += QStringLiteral(" and bills.patno = billtr.patno and service.code = billtr.icode and dmast.code = "
                              "service.grp and patient.code = bills.pcode order by dmast.code, billtr.bdate, billtr.") +
               QString::fromLatin1(kSurrogateKey);
        logReportQuery(sql);
        // The heading spells out the whole days covered, from 0:00 on the first to 23:59 on the
        // last.
        options.headings[0] = QStringLiteral("Detail Reveune Report from ") +
                              headingDateLiteral(period.from, QTime(0, 0)) + QStringLiteral(" To ") +
                              headingDateLiteral(period.to, QTime(23, 59));
        // Held packed: a year is about a million bill lines.
        return openPackedRecordset(sql);
    };
    return p;
}

namespace revenue_reports {

// The total revenue report's period: with its times when asked for, else whole days.
struct TimedPeriod {
    // The bounds are half open, so the queries test >= start and < end and need no last second of
    // the day.
    QDateTime start, end; // end excluded
    QString heading;
};

// Turns the form's dates into bounds and a matching heading. The two modes read different date
// fields: dtfromdate_0 and dtfromdate_1 with times, fdatenew_0 and fdatenew_1 without.
TimedPeriod totalRevenuePeriod(const ReportRequest& r)
{
    const QLocale english(QLocale::English);
    if (r.isChecked(QStringLiteral("chkreqdttime"))) {
        const QDateTime from = r.date(QStringLiteral("dtfromdate_0"));
        const QDateTime to = r.date(QStringLiteral("dtfromdate_1"));
        // The end minute counts whole.
        const QDateTime toMinute = localDateTime(to.date(), QTime(to.time().hour(), to.time().minute()));
        // The seconds were dropped above and a minute is added here: an end of 17:30:45 becomes
        // 17:30 and then 17:31 excluded, so everything stamped within 17:30 counts. The heading
        // still prints the time entered.
        return {from, toMinute.addSecs(60),
                QStringLiteral("Hospital Revenue from ") + english.toString(from, QStringLiteral("dd/MMM/yyyy H:mm")) +
                    QStringLiteral(" To ") + english.toString(to, QStringLiteral("dd/MMM/yyyy H:mm"))};
    }
    const QDate from = r.date(QStringLiteral("fdatenew_0")).date();
    const QDate to = r.date(QStringLiteral("fdatenew_1")).date();
    // The end is the start of the day after the last one, which takes in that whole day even where
    // a clock change makes it longer or shorter than 24 hours.
    return {from.startOfDay(), to.addDays(1).startOfDay(),
            QStringLiteral("Hospital Revenue from ") + english.toString(from, QStringLiteral("dd/MMM/yyyy")) +
                QStringLiteral(" To ") + english.toString(to, QStringLiteral("dd/MMM/yyyy"))};
}

// An amount as the table keeps it: to two decimals, as the amount text prints it.
double storedAmount(double value)
{
    // The value goes through its printed text and back, so 15349.504 is stored as 15349.50. This
    // relies on toNumber reading the grouped text that formatAmount writes.
    return toNumber(formatAmount(value));
}

} // namespace revenue_reports

// Fills TMPTOTALREV with one row for each department and, when needed, one for concessions given
// on whole bills. The footers come from separate queries on payments and bills, so they report
// money received and bills counted, not the sum of the rows above them.
ReportProcedure totalRevenueReport()
{
    using namespace revenue_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("S no"), QStringLiteral("(sno)"), 6);
        addReportColumn(columns, QStringLiteral("Deptt."), QStringLiteral("dept"), 25);
        addReportColumn(columns, QStringLiteral("IPD Amt"), QStringLiteral("iamt"), 11, totalled());
        addReportColumn(columns, QStringLiteral("IPD Conc"), QStringLiteral("iconc"), 11, totalled());
        addReportColumn(columns, QStringLiteral("IPD Net Amt"), QStringLiteral("inamt"), 11, totalled());
        addReportColumn(columns, QStringLiteral("OPD Amt"), QStringLiteral("oamt"), 11, totalled());
        addReportColumn(columns, QStringLiteral("OPD Conc"), QStringLiteral("oconc"), 11, totalled());
        addReportColumn(columns, QStringLiteral("OPD Net Amt"), QStringLiteral("onamt"), 11, totalled());
        addReportColumn(columns, QStringLiteral("Total AMT"), QStringLiteral("tamt"), 11, totalled());
        return columns;
    };
    // The main query groups by department code and takes the smallest name only because a grouped
    // query needs an aggregate there. IPD amounts go to the i columns and OPD amounts to the o
    // columns, each kind adding 0 to the other, and nlines feeds the progress bar.
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const TimedPeriod period = totalRevenuePeriod(r);
        // Builds the period test for one column, with both bounds bound as values. The column name
        // goes into the text as it is, so callers pass fixed names. The leading space lets it
        // follow "and" or "where" directly.
        const auto within = [&period](const QString& column) {
            return SqlFragment(QLatin1Char(' ') + column + QStringLiteral(" >= ? and ") + column +
                                   QStringLiteral(" < ?"),
                               {period.start, period.end});
        };
        // IPD bills discharged in the period count whole (their cancelled lines out); OPD lines by
        // their own date, those of a cancelled receipt out. A line without a concession percentage
        // has none.
        const SqlFragment sql =
            SqlFragment(QStringLiteral(
                "select dmast.code, min(dmast.name) as name, "
                "sum(case when bills.typ = 'I' then billtr.amt else 0 end) as iamt, "
                "sum(case when bills.typ = 'I' then billtr.amt * coalesce(billtr.consp, 0) / 100 else 0 end) as iconc, "
                "sum(case when bills.typ = 'I' then 0 else billtr.amt end) as oamt, "
                "sum(case when bills.typ = 'I' then 0 else billtr.amt * coalesce(billtr.consp, 0) / 100 end) as oconc, "
                "count(*) as nlines from billtr, service, dmast, bills where billtr.patno = bills.patno and "
                "billtr.icode = service.code "
                "and service.grp = dmast.code and ((bills.typ = 'I' and bills.discharge = 'Y' and ")) +
            kLiveIpdLine + QStringLiteral(" and") + within(QStringLiteral("bills.disdate")) +
            QStringLiteral(") or (bills.typ in ('O','G') and") + within(QStringLiteral("billtr.bdate")) +
            QStringLiteral(
                " and (billtr.cancel is null or billtr.cancel <> 'Y'))) group by dmast.code order by dmast.code");
        logReportQuery(sql);
        // This table's definition is found by name, as its columns do not vary with the data.
        ensureTable(QStringLiteral("TMPTOTALREV"));
        // The department rows and the concession row are both gathered before the commit, so the
        // table goes from one complete result to the next.
        Transaction transaction;
        executeQuery(SqlFragment(QStringLiteral("delete from TMPTOTALREV")));
        QList<RecordBuffer> rows;
        {
            Recordset rs = openRecordset(sql);
            // PRMSG, shown when there are lines: its bar runs over the bill lines, each department's
            // counted as its row is read, and stands at every fifth line reached.
            qsizetype lines = 0;
            // A first pass only to learn the total number of bill lines, which the bar needs as
            // its length. The recordset is then rewound for the real pass.
            for (; !rs.eof(); rs.moveNext())
                lines += qsizetype(toNumber(rs.value(QStringLiteral("nlines"))));
            rs.moveFirst();
            // The bar exists only when there is a row to read. The loop below uses it without a
            // check because its body runs under the same condition.
            std::optional<RowProgress> bar;
            if (!rs.eof())
                bar.emplace(lines);
            qsizetype read = 0;
            int sno = 0;
            for (; !rs.eof(); rs.moveNext()) {
                const QString name = nullToText(rs.value(QStringLiteral("name")));
                bar->setCaption(QStringLiteral("Calculating Total for ") + name);
                // The count is cumulative: departments of 12 and 8 lines move the bar to 12 and
                // then to 20.
                read += qsizetype(toNumber(rs.value(QStringLiteral("nlines"))));
                bar->readUpTo(read);
                const double iamt = toNumber(rs.value(QStringLiteral("iamt")));
                const double iconc = toNumber(rs.value(QStringLiteral("iconc")));
                const double oamt = toNumber(rs.value(QStringLiteral("oamt")));
                const double oconc = toNumber(rs.value(QStringLiteral("oconc")));
                RecordBuffer row;
                addUpdateField(row, QStringLiteral("sno"), ++sno);
                addUpdateField(row, QStringLiteral("Dept"), name);
                // Net figures are worked out from the unrounded sums and rounded once when stored.
                // With IPD 1000 less 100 and OPD 500 less 50, inamt is 900, onamt 450 and tamt
                // 1350.
                addUpdateField(row, QStringLiteral("iamt"), storedAmount(iamt));
                addUpdateField(row, QStringLiteral("iconc"), storedAmount(iconc));
                addUpdateField(row, QStringLiteral("inamt"), storedAmount(iamt - iconc));
                addUpdateField(row, QStringLiteral("oamt"), storedAmount(oamt));
                addUpdateField(row, QStringLiteral("oconc"), storedAmount(oconc));
                addUpdateField(row, QStringLiteral("onamt"), storedAmount(oamt - oconc));
                addUpdateField(row, QStringLiteral("tamt"), storedAmount(oamt - oconc + iamt - iconc));
                rows.append(std::move(row));
            }
        }
        // The bills' own concessions (consa, given on the bill as a whole) belong to no department:
        // one row of their own, so that the concession columns hold every concession the bills took.
        // The kind only filters: the dates' indexes find the period's bills, where the kind's would
        // read every bill of the kind on file.
        {
            const QString kind = dbConnection().dialect().filterOnly(QStringLiteral("typ"));
            // Reads bills without joining their lines, so each bill's concession is added once
            // however many lines it has. The period rules match the department query: discharge
            // date for IPD, bill date for OPD.
            const SqlFragment billConcessions =
                SqlFragment(QStringLiteral("select sum(case when typ = 'I' then consa else 0 end) as iconc, "
                                           "sum(case when typ = 'I' then 0 else consa end) as oconc from bills "
                                           "where ((") +
                            kind + QStringLiteral(" = 'I' and discharge = 'Y' and")) +
                within(QStringLiteral("disdate")) + QStringLiteral(") or (") + kind +
                QStringLiteral(" in ('O','G') and") + within(QStringLiteral("bdate")) +
                QStringLiteral(" and (status is null or status <> 'C')))");
            Recordset rs = openRecordset(billConcessions);
            // A sum without grouping returns a row even when no bill matches, so the eof test is
            // only a fallback to 0.
            const double iconc = rs.eof() ? 0 : toNumber(rs.value(QStringLiteral("iconc")));
            const double oconc = rs.eof() ? 0 : toNumber(rs.value(QStringLiteral("oconc")));
            // Rounded before the comparison, so a leftover such as 0.004 does not produce a row of
            // zeros. Either kind alone is enough to add it.
            if (roundHalfEven(iconc, 2) != 0 || roundHalfEven(oconc, 2) != 0) {
                RecordBuffer row;
                // Continues the department numbering: after six departments this row is number 7
                // and sorts last.
                addUpdateField(row, QStringLiteral("sno"), rows.size() + 1);
                addUpdateField(row, QStringLiteral("Dept"), QStringLiteral("Bill Concession"));
                // The gross amounts are 0 because the departments already hold them, and the
                // concession enters the net columns as a negative. With 200 IPD and 50 OPD, inamt
                // is -200, onamt -50 and tamt -250, which lowers the column totals by what the
                // bills gave away.
                addUpdateField(row, QStringLiteral("iamt"), 0);
                addUpdateField(row, QStringLiteral("iconc"), storedAmount(iconc));
                addUpdateField(row, QStringLiteral("inamt"), storedAmount(-iconc));
                addUpdateField(row, QStringLiteral("oamt"), 0);
                addUpdateField(row, QStringLiteral("oconc"), storedAmount(oconc));
                addUpdateField(row, QStringLiteral("onamt"), storedAmount(-oconc));
                addUpdateField(row, QStringLiteral("tamt"), storedAmount(-iconc - oconc));
                rows.append(std::move(row));
            }
        }
        // With neither departments nor bill concessions the table simply stays empty.
        if (!rows.isEmpty())
            insertRecords(QStringLiteral("TMPTOTALREV"), rows);
        transaction.commit();

        // Money collected in the period by mode: live payments less live refunds. A mode other
        // than the four counts as cash, and the cash line names it.
        double cash = 0, card = 0, draft = 0, cheque = 0;
        QStringList otherModes;
        // The sum is grouped by the mode as stored, and its period is tested on the payment's own
        // bdate, so money counts when it was received and not when the bill was discharged.
        const SqlFragment collections = SqlFragment(QStringLiteral("select paymode, sum(")) +
                                        collectedAmountSql(QStringLiteral("payment")) +
                                        QStringLiteral(") as sumamt from payment where") +
                                        within(QStringLiteral("bdate")) + QStringLiteral(" group by paymode");
        for (Recordset rs = openRecordset(collections); !rs.eof(); rs.moveNext()) {
            // Trimming and upper-casing here brings together groups the database kept apart, such
            // as "r" and "R", since each adds to the same running sum.
            const QString mode = nullToText(rs.value(QStringLiteral("paymode"))).trimmed().toUpper();
            const double amount = toNumber(rs.value(QStringLiteral("sumamt")));
            if (mode == u"B")
                cheque += amount;
            else if (mode == u"D")
                draft += amount;
            else if (mode == u"R")
                card += amount;
            else {
                cash += amount;
                // Modes that come to nothing are not named, and a blank one is shown as "(none)"
                // so that the footer does not print an empty entry.
                if (mode != u"C" && roundHalfEven(amount, 2) != 0)
                    otherModes.append(mode.isEmpty() ? QStringLiteral("(none)") : mode);
            }
        }
        // Counts one for each BILLS row whose bdate falls in the period, whatever its kind.
        const double registrations =
            countRows(QStringLiteral("*"), QStringLiteral("BILLS"), within(QStringLiteral("bdate")));
        const QString symbol = currencySymbol().trimmed().toUpper();
        // Gives an empty text when the total is zero or negative, so a mode with no net collection
        // prints no amount. With a symbol of RS, 15349.5 in cash gives "TOTAL COLLECTION BY CASH
        // IS RS 15,349.50".
        const auto line = [&symbol](const char* text, double total) {
            // An amount as every money cell prints it ("15,349.50"), not as a bare number.
            return total > 0 ? QString::fromLatin1(text) + symbol + QLatin1Char(' ') + formatAmount(total) : QString();
        };
        options.headings[0] = period.heading;
        options.footers[0] = line("TOTAL COLLECTION BY CASH IS ", cash);
        // The other modes are named only when the cash line is printed, because their amounts may
        // cancel out and leave it empty. Modes X and blank add " (WITH MODE X, (none))".
        if (!options.footers[0].isEmpty() && !otherModes.isEmpty())
            options.footers[0] +=
                QStringLiteral(" (WITH MODE ") + otherModes.join(QStringLiteral(", ")) + QStringLiteral(")");
        options.footers[1] = line("TOTAL COLLECTION BY CREDIT CARD IS ", card);
        options.footers[2] = line("TOTAL COLLECTION BY DEMAND DRAFT IS ", draft);
        options.footers[3] = line("TOTAL COLLECTION BY CHEQUE IS ", cheque);
        // Printed even when the count is 0, unlike the collection lines.
        options.footers[4] = QStringLiteral(" TOTAL NO. OF PATIENTS VISITED IN HOSPITAL ") + numberText(registrations);
        // Departments come back in code order, as they were numbered, with the bill concession row
        // at the end.
        return openRecordset(SqlFragment(QStringLiteral("select * from TMPTOTALREV order by sno")));
    };
    return p;
}

} // namespace vitalora
