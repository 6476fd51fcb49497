/*
 * Works out what each selected OPD or IPD bill still owes, or was overpaid, as on a given day, and
 * prints the bills whose balance is not zero. A BalanceSelection steers every step: it is read
 * from the request, checked for missing choices, and turned into one bill condition that both the
 * bill query and the payment sums use. balanceRows joins those two results by patno.
 * balanceReportDefinition then copies the rows into a recordset in memory and chooses headings,
 * groups and columns to suit the selection, and the report runner prints the result.
 */
#include "reports/balance_report.h"

#include "billing/bill_amount.h"
#include "billing/payment_sums.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "reportkit/report_methods.h"

#include <algorithm>

namespace vitalora {

namespace {

SqlFragment balanceCodeList(const QStringList& codes)
{
    return sqlInList(codes, false, false, QString(), true);
}

// Serves as the lower bound, itself included; balanceDayEnd gives the bound a value must stay
// below. Together they take in the whole of the last day.
QDateTime balanceDayStart(const QDate& day)
{
    return localDateTime(day, QTime(0, 0));
}

// The start of the day after: the end of a day range.
QDateTime balanceDayEnd(const QDate& day)
{
    return localDateTime(day.addDays(1), QTime(0, 0));
}

QString balanceKindText(const QString& storedKind)
{
    const QString kind = storedKind.trimmed().toUpper();
    if (kind == u"G" || kind == u"O")
        return QStringLiteral("OPD");
    if (kind == u"I")
        return QStringLiteral("IPD");
    return kind;
}

}  // namespace

// Gives the first message that applies, or an empty text when the report may run. It has to be
// asked before the query is built, because a choice marked as selected is turned into an in-list
// whether or not it holds codes.
QString balanceSelectionRefusal(const BalanceSelection& s)
{
    if (s.specialitiesSelected && s.specialities.isEmpty())
        return QStringLiteral("Please specify some speciality in advanced OPD Selection");
    if (s.usersSelected && s.users.isEmpty())
        return QStringLiteral("Please specify some users in advanced OPD Selection");
    if (s.caseTypesSelected && s.caseTypes.isEmpty())
        return QStringLiteral("Please specify some case type in Advanced Selection");
    if (s.departmentsSelected && s.departments.isEmpty())
        return QStringLiteral("Please specify some department in Advanced Selection");
    if (s.consultantsSelected && s.consultants.isEmpty())
        return QStringLiteral("Please Specify some consultant in Advanced Selection");
    if (s.panels == BalancePanels::SelectedPanels && s.panelCodes.isEmpty())
        return QStringLiteral("Please select the Panel.");
    if (s.ptype.trimmed().isEmpty())
        return QStringLiteral("Please select the Ptype first.");
    if (s.patType.trimmed().isEmpty())
        return QStringLiteral("Please select the Pat Type first.");
    return {};
}

// The result carries no where of its own and names its columns through bills, so it fits only
// after a where in a select that reads that table under that name. It starts from a condition that
// is true for every row, which lets each later part begin with "and".
SqlFragment balanceBillCondition(const BalanceSelection& s)
{
    const SqlFragment from = sqlDate(balanceDayStart(s.from));
    const SqlFragment to = sqlDate(balanceDayEnd(s.to));

    // The kind only filters: the period's index (the registration or the discharge date) finds the
    // period's bills, where the kind's would read every bill of the kind on file.
    const QString kind = dbConnection().dialect().filterOnly(QStringLiteral("bills.typ"));
    // Stays true for all rows when every OPD kind is wanted, so the brackets around it further
    // down are never empty.
    SqlFragment opdSelection(QStringLiteral(" 2=2 "));
    if (s.opdKind == BalanceOpdKind::CardPatients)
        opdSelection = SqlFragment(QLatin1Char(' ') + kind + QStringLiteral("='O' "));
    else if (s.opdKind == BalanceOpdKind::OpdBilling)
        opdSelection = SqlFragment(QLatin1Char(' ') + kind + QStringLiteral("='G' "));
    if (s.specialitiesSelected)
        opdSelection += SqlFragment(QStringLiteral(" and bills.dept in ")) + balanceCodeList(s.specialities);
    if (s.usersSelected)
        opdSelection += SqlFragment(QStringLiteral(" and bills.username in ")) + balanceCodeList(s.users);
    SqlFragment ipdSelection(QStringLiteral(" 2=2 "));
    if (s.departmentsSelected)
        ipdSelection += SqlFragment(QStringLiteral(" and bills.dept in ")) + balanceCodeList(s.departments);
    if (s.caseTypesSelected)
        ipdSelection += SqlFragment(QStringLiteral(" and bills.casetype in ")) + balanceCodeList(s.caseTypes);

    // OPD bills belong to the period by their registration date.
    const SqlFragment opd =
        SqlFragment(QStringLiteral("( ( ") + kind + QStringLiteral(" in ('O','G') and bills.bdate >= ")) + from +
        QStringLiteral(" and bills.bdate < ") + to + QStringLiteral(" ) and (") + opdSelection + QStringLiteral(") ) ");
    // IPD bills belong to the period by discharge and must be marked discharged. For April, a stay
    // from 20 March to 5 April counts, while a patient still admitted on 30 April does not.
    const SqlFragment ipd = SqlFragment(QStringLiteral("( ( ") + kind +
                                        QStringLiteral(" = 'I' and bills.discharge = 'Y' and bills.disdate >= ")) +
                            from + QStringLiteral(" and bills.disdate < ") + to + QStringLiteral(" ) and (") +
                            ipdSelection + QStringLiteral(") ) ");

    SqlFragment sql(QStringLiteral(" 2=2 "));
    const QString scope = s.ptype.trimmed().toUpper();
    // For BOTH, the two halves get a bracket of their own. Without it, the consultant, cash and
    // panel conditions added below would bind to the IPD half alone.
    if (scope == u"OPD")
        sql += SqlFragment(QStringLiteral(" and ")) + opd;
    else if (scope == u"IPD")
        sql += SqlFragment(QStringLiteral(" and ")) + ipd;
    else if (scope == u"BOTH")
        sql += SqlFragment(QStringLiteral(" and (")) + opd + QStringLiteral(" or ") + ipd + QStringLiteral(")");
    if (s.consultantsSelected)
        sql += SqlFragment(QStringLiteral(" and bills.Consinch in ")) + balanceCodeList(s.consultants);
    const QString patType = s.patType.trimmed().toUpper();
    // Only these two texts filter; another patient type leaves both cash and credit bills in.
    if (patType == u"CASH" || patType == u"CREDIT")
        sql += SqlFragment(QStringLiteral(" and bills.cashcredit = ?"), {patType});
    switch (s.panels) {
    case BalancePanels::SelectedPanels:
        sql += SqlFragment(QStringLiteral(" and bills.panel in ")) + balanceCodeList(s.panelCodes);
        break;
    case BalancePanels::Regular:
        // A bill without a panel may hold Null or blanks, and both count as regular. The AllPanels
        // case is the exact opposite, so each bill falls under one of the two.
        sql += QStringLiteral(" and (bills.panel is null or trim(bills.panel) = '') ");
        break;
    case BalancePanels::AllPanels:
        sql += QStringLiteral(" and (bills.panel is not null and trim(bills.panel) <> '') ");
        break;
    case BalancePanels::AllPatients:
        break;
    }
    return sql;
}

SqlFragment balanceQuery(const BalanceSelection& s)
{
    // The registrations' lines summed once, in one pass of the bill lines: the live lines' net and
    // concession, and the first receipt of any line.
    const QString live = QStringLiteral("(billtr.status is null or billtr.status <> 'C')");
    // balanceRows reads these columns by position, from 0 for pcode to 10 for LineConcession, so
    // the order is fixed and a new column belongs at the end. A live line of 200 with consp 10
    // adds 180 to the amount and 20 to the concession; a cancelled line adds to neither. The outer
    // join keeps a bill that has no lines, and max(name) keeps the panel lookup to a single value.
    SqlFragment sql(
        QStringLiteral(
            "select bills.pcode, bills.patno, patient.name as PatientName, bills.billno, bills.bdate, bills.disdate, "
            "bills.typ as Type, case when bills.typ = 'I' then bills.amt else lines.amount end as Amount, (select "
            "max(name) from panel where panel.code = bills.panel) as PanelName, lines.receipt as OPDReceipt, "
            "lines.concession as LineConcession from bills left outer join patient on bills.pcode = patient.code "
            "left outer join (select billtr.patno, sum(case when %1 then billtr.amt * (100 - coalesce(billtr.consp, "
            "0)) / 100 end) as amount, min(billtr.rectno) as receipt, sum(case when %1 then billtr.amt * "
            "coalesce(billtr.consp, 0) / 100 end) as concession from billtr where billtr.patno in (select bills.patno "
            "from bills where ")
            .arg(live));
    // The condition appears twice: here it limits the lines that are summed, and below it picks
    // the bills. Each use brings along the values it binds, so the pieces must be added in the
    // order of the text.
    sql += balanceBillCondition(s);
    sql += QStringLiteral(") group by billtr.patno) lines on lines.patno = bills.patno where ");
    sql += balanceBillCondition(s);
    // An IPD list runs by discharge date; other scopes run by registration date.
    sql += s.ptype.trimmed().toUpper() == u"IPD" ? QStringLiteral(" order by bills.disdate, bills.patno, bills.pcode")
                                                  : QStringLiteral(" order by bills.bdate, bills.patno, bills.pcode");
    return sql;
}

QList<BalanceRow> balanceRows(const BalanceSelection& s)
{
    // The payment sums get the same condition as the bill query, so both cover the same
    // registrations. Changing one side alone would leave bills without their payments.
    const SqlFragment registrations = balanceBillCondition(s);
    const QDateTime asOnEnd = balanceDayEnd(s.asOn);
    // Debit notes raise every balance; the patient balance layout only prints no column of them.
    const QHash<QString, PaymentGroupSums> payments = sumPaymentGroupsOfEach(registrations, asOnEnd);

    QList<BalanceRow> rows;
    // Read row by row: a year is every registration of the year.
    forEachRow(balanceQuery(s), [&](const Recordset& rs) {
        BalanceRow r;
        r.pcode = nullToText(rs.value(0)).trimmed();
        r.patno = nullToText(rs.value(1)).trimmed();
        r.name = nullToText(rs.value(2)).trimmed();
        r.billno = nullToText(rs.value(3)).trimmed();
        r.type = balanceKindText(nullToText(rs.value(6)));
        // An OPD row keeps just its registration date and an IPD row just its discharge date; the
        // date left unset is printed as the zero date.
        if (r.type != u"IPD")
            r.bdate = toDateValue(rs.value(4));
        if (r.type != u"OPD")
            r.disdate = toDateValue(rs.value(5));
        // The sums are looked up by exact text, so patno is trimmed and put in capitals first. A
        // registration that is not in the hash gets a default-made PaymentGroupSums.
        const QString key = r.patno.toUpper();
        r.amount = toNumber(rs.value(7));
        if (nullToText(rs.value(6)).trimmed().toUpper() != u"I") {
            // An OPD bill's concession as its save rounded it: the amount the bill was made out for.
            const double lineConcession = toNumber(rs.value(10));
            // Adding the concession back gives the gross, from which the rounded concession is
            // then taken. With lines of 205 at 10 percent the amount is 184.50 and the concession
            // 20.50; if that rounds to 21, the bill becomes 184.00.
            r.amount += lineConcession - roundedOpdConcession(lineConcession);
        }
        r.amount = roundHalfEven(r.amount, 2);
        const PaymentGroupSums sums = payments.value(key);
        r.paid = roundHalfEven(sums.paid, 2);
        r.credit = roundHalfEven(sums.credit, 2);
        r.refund = roundHalfEven(sums.refund, 2);
        r.debit = roundHalfEven(sums.debit, 2);
        // Money given back and debit notes raise what is owed, payments and credit notes lower it.
        // An amount of 1000 with 600 paid, 100 credited and 50 refunded leaves 350. A negative
        // result means more was paid or credited than billed.
        r.balance = roundHalfEven(r.amount - r.paid - r.credit + r.refund + r.debit, 2);
        r.panel = nullToText(rs.value(8)).trimmed();
        r.opdReceipt = nullToText(rs.value(9)).trimmed();
        // The comparison with exactly 0 works because the balance has just been rounded to two
        // places; a leftover such as 0.00000001 would otherwise list a settled bill. The return
        // leaves out this row and the reading goes on with the next.
        if (r.balance == 0)
            return;
        // Payable keeps the negative balances, Receivable the positive ones.
        if (s.show == BalanceShow::Payable && r.balance > 0)
            return;
        if (s.show == BalanceShow::Receivable && r.balance < 0)
            return;
        // Under Receivable no negative balance gets this far, so the mark shows up in the other
        // two lists.
        r.highlighted = r.balance < 0 && s.show != BalanceShow::Receivable;
        rows.append(r);
    });
    return rows;
}

// Adds a total after each run of neighbouring rows with the same pcode, and a grand total at the
// end. Rows of one patient that stand apart get a total for each run, so one total per patient
// needs rows in pcode order. Rows of 100 and 50 for one patient and 20 for the next give totals of
// 150 and 20 and a grand total of 170.
QList<BalanceRow> withPatientTotals(const QList<BalanceRow>& rows)
{
    QList<BalanceRow> out;
    BalanceRow grand;
    grand.pcode = QStringLiteral("Grand Total");
    // The totalRow mark lets balanceRecordset tell totals from bills; a total row without it would
    // be printed and summed as a bill.
    grand.totalRow = grand.grandTotal = true;
    // Rounding after every addition keeps tiny binary remainders from building up over a long
    // list.
    const auto add = [](BalanceRow& sum, const BalanceRow& r) {
        sum.amount = roundHalfEven(sum.amount + r.amount, 2);
        sum.paid = roundHalfEven(sum.paid + r.paid, 2);
        sum.credit = roundHalfEven(sum.credit + r.credit, 2);
        sum.refund = roundHalfEven(sum.refund + r.refund, 2);
        sum.debit = roundHalfEven(sum.debit + r.debit, 2);
        sum.balance = roundHalfEven(sum.balance + r.balance, 2);
    };
    // The index moves in the inner loop alone. That loop takes at least one row, because the code
    // it compares with comes from the row at i, so the outer loop cannot stall.
    for (qsizetype i = 0; i < rows.size();) {
        BalanceRow total;
        total.patno = QStringLiteral("Total");
        total.pcode = rows[i].pcode;
        total.totalRow = true;
        const QString code = rows[i].pcode.trimmed().toUpper();
        for (; i < rows.size() && rows[i].pcode.trimmed().toUpper() == code; ++i) {
            out.append(rows[i]);
            add(total, rows[i]);
        }
        out.append(total);
        add(grand, total);
    }
    // An empty list stays empty instead of showing a grand total of zeros.
    if (!rows.isEmpty())
        out.append(grand);
    return out;
}

namespace {

// One field of the recordset in memory. The size counts the characters of a text field and is 0
// for dates and numbers.
struct BalanceField {
    const char* name;
    ColType type;
    int size;
};

// The order here is the order of the cells balanceRecordset writes for each row. Note that bal
// stands before debitamt; a field added or moved here has to be added or moved there too.
const BalanceField kBalanceFields[] = {
    {"patno", ColType::VarChar, 15},   {"name", ColType::VarChar, 250},   {"billno", ColType::VarChar, 15},
    {"bdate", ColType::DateTime, 0},   {"disdate", ColType::DateTime, 0}, {"type", ColType::VarChar, 20},
    {"pcode", ColType::VarChar, 20},   {"bamt", ColType::Double, 0},      {"paid", ColType::Double, 0},
    {"crdt", ColType::Double, 0},      {"ref", ColType::Double, 0},       {"bal", ColType::Double, 0},
    {"debitamt", ColType::Double, 0},  {"panel", ColType::VarChar, 255},  {"OPDRECPT", ColType::VarChar, 20}};

// Drops the time of day. An invalid date, or one not after the zero date, becomes the zero date,
// so undated rows compare equal and sort ahead of the dated ones.
QDateTime reportDate(const QDateTime& value)
{
    return value.isValid() && value > zeroDate() ? localDateTime(value.date(), QTime(0, 0)) : zeroDate();
}

// The bill date of the patient balance report: the OPD registration's date, the IPD discharge.
QDateTime balanceBillDate(const BalanceRow& r)
{
    return r.type == u"IPD" ? r.disdate : r.bdate;
}

// Works on its own copy of the rows, so dropping and sorting leaves the caller's list alone. The
// sort order has to suit the grouping chosen in balanceReportDefinition, because rows of one group
// must be neighbours.
Recordset balanceRecordset(QList<BalanceRow> rows, const BalanceSelection& s, bool panelWise)
{
    // Total rows go out because the printed report forms its own totals and would count them
    // twice. Rows with a blank patno go out as well.
    rows.removeIf([](const BalanceRow& r) { return r.totalRow || r.patno.trimmed().isEmpty(); });
    const bool patientBalance = s.layout == BalanceReportLayout::PatientBalance;
    // The sort is stable: bills that compare equal, such as those of one patient, stay in the
    // order they came in, which for rows from balanceRows is by date.
    std::stable_sort(rows.begin(), rows.end(), [&](const BalanceRow& a, const BalanceRow& b) {
        if (patientBalance) {
            if (s.printOrder == BalancePrintOrder::BillDate)
                return reportDate(balanceBillDate(a)) < reportDate(balanceBillDate(b));
            return QString::compare(a.patno, b.patno, Qt::CaseInsensitive) < 0;
        }
        // With panels as the main group, the panel decides first and pcode orders the patients
        // within it.
        if (panelWise) {
            const int byPanel = QString::compare(a.panel, b.panel, Qt::CaseInsensitive);
            if (byPanel != 0)
                return byPanel < 0;
        }
        return QString::compare(a.pcode, b.pcode, Qt::CaseInsensitive) < 0;
    });
    auto data = std::make_shared<Recordset::Data>();
    for (const BalanceField& f : kBalanceFields) {
        Field field;
        field.name = QString::fromLatin1(f.name);
        field.colType = f.type;
        field.type = adoTypeOf(f.type);
        field.definedSize = f.size;
        data->fields.append(field);
    }
    data->visibleCount = int(data->fields.size());
    for (const BalanceRow& r : rows) {
        const QDateTime bdate = patientBalance ? balanceBillDate(r) : r.bdate;
        // The cells lie in one flat list, row after row, fifteen to a row. One value too many or
        // too few would shift every later row against its fields.
        data->cells += QVariantList{r.patno,    r.name,   r.billno, reportDate(bdate), reportDate(r.disdate),
                                    r.type,     r.pcode,  r.amount, r.paid,              r.credit,
                                    r.refund,   r.balance, r.debit, r.panel,             r.opdReceipt};
        ++data->rows;
    }
    return Recordset(std::move(data));
}

// An invalid day prints as the zero date, so the heading still shows a date there.
QString balanceDateText(const QDate& day)
{
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : zeroDate().date().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// The column list must follow from the selection and the widths alone: columns-only mode calls
// this with no rows and keeps just the columns.
BalanceReport balanceReportDefinition(const QList<BalanceRow>& rows, const BalanceSelection& s,
                                      const BalanceWidths& widths)
{
    BalanceReport report;
    const bool panelWise = s.panels == BalancePanels::AllPanels || s.panels == BalancePanels::SelectedPanels;
    const bool patientWise = s.patientWise;
    report.rows = balanceRecordset(rows, s, panelWise);

    ReportRunOptions& o = report.options;
    o.headings[0] = QStringLiteral(" Outstanding Payment Report For Bills From: ") + balanceDateText(s.from) +
                    QStringLiteral(" To: ") + balanceDateText(s.to);
    o.headings[1] = QStringLiteral(" Payment As on: ") + balanceDateText(s.asOn) + QStringLiteral(".");
    QString line3;
    // With BOTH, neither text is set and the line begins with the patient type, if there is one.
    if (s.ptype == u"OPD")
        line3 = QStringLiteral("For  OPD");
    else if (s.ptype == u"IPD")
        line3 = QStringLiteral("For IPD");
    if (s.patType == u"CASH")
        line3 += QStringLiteral(" For Patient Type CASH");
    else if (s.patType == u"CREDIT")
        line3 += QStringLiteral(" For Patient Type CREDIT");
    o.headings[2] = line3;
    switch (s.panels) {
    case BalancePanels::AllPatients:
        o.headings[3] = QStringLiteral(" For all Patients. ");
        break;
    case BalancePanels::SelectedPanels:
        // The patient balance layout names the first chosen panel; the other layout says only that
        // panels were selected, however many there are.
        o.headings[3] = s.layout == BalanceReportLayout::PatientBalance
                            ? QStringLiteral(" For Panel : ") +
                                  lookupByCode(s.panelCodes.value(0), QStringLiteral("panel"), nullptr, nullptr,
                                               QStringLiteral("Name"))
                            : QStringLiteral(" For Selected Panel  ");
        break;
    case BalancePanels::AllPanels:
        o.headings[3] = QStringLiteral(" For Panel Patients. ");
        break;
    case BalancePanels::Regular:
        o.headings[3] = QStringLiteral(" For Regular Patients. ");
        break;
    }
    if (s.opdKind == BalanceOpdKind::CardPatients)
        o.headings[4] = QStringLiteral(" For All Card Patients");
    else if (s.opdKind == BalanceOpdKind::OpdBilling)
        o.headings[4] = QStringLiteral("For OPD Billing");
    o.headings[5] = (s.specialitiesSelected ? QStringLiteral("For Speciality") : QString()) +
                    (s.consultantsSelected ? QStringLiteral(" For Consultant") : QString());
    o.headings[6] = (s.caseTypesSelected ? QStringLiteral("For Case Type") : QString()) +
                    (s.usersSelected ? QStringLiteral("  For Selected Users") : QString());
    if (s.departmentsSelected)
        o.headings[7] = QStringLiteral("For Department Under");

    if (s.layout == BalanceReportLayout::PatientBalance) {
        // Ten columns, the bill number's width from the last box; the five amounts totalled at the end.
        o.showgt = true;
        struct PatientColumn {
            const char* caption;
            const char* field;
            int width;
            bool totalled;
        };
        const PatientColumn patientColumns[] = {
            {"Pat No.", "patno", widths.len[0], false},   {"Name", "name", widths.len[1], false},
            {"Bill No.", "billno", widths.len[9], false}, {"Bill Date", "bdate", widths.len[2], false},
            {"Type", "type", widths.len[3], false},       {"Amount", "bamt", widths.len[4], true},
            {"Paid", "paid", widths.len[5], true},        {"Credit Note", "crdt", widths.len[6], true},
            {"Refund", "ref", widths.len[7], true},       {"Balance", "bal", widths.len[8], true}};
        // Every column is added here whatever its width, unlike in the other layout, where a width
        // of 0 leaves a column out.
        for (const PatientColumn& c : patientColumns) {
            ReportColumnOptions options;
            options.IsAdustable = false;
            options.totalled = c.totalled;
            addReportColumn(report.columns, QString::fromLatin1(c.caption), QString::fromLatin1(c.field), c.width,
                            options);
        }
        return report;
    }

    // A copy, because the panel width may be set to 0 below and the caller's widths must not
    // change.
    BalanceWidths w = widths;
    QString groupField;
    // Panels take the outer group and patients, when asked for, the inner one. Without panels the
    // patients move up to the outer group, and with neither the group field stays empty.
    if (panelWise) {
        groupField = QStringLiteral("panel");
        o.GRPCAP = QStringLiteral("{[.panel]|r_trim}");
        if (patientWise) {
            o.group = QStringLiteral("pcode");
            o.SUBGRPCAP = QStringLiteral("{[.name]|r_trim}({[.pcode]|r_trim})");
        }
        // The group caption already shows the panel, so its column is dropped by way of the width
        // test in the loop below.
        w.len[12] = 0;
    } else if (patientWise) {
        groupField = QStringLiteral("pcode");
        o.GRPCAP = QStringLiteral("{[.name]|r_trim}({[.pcode]|r_trim})");
    }

    // A column is printed when added is true and its width is above 0: the first follows from the
    // selection, the second from the widths.
    struct Column {
        const char* caption;
        const char* field;
        int width;
        bool added;
        bool totalled;
        bool showZero;
    };
    // An IPD list has no use for the receipt column, so it appears for OPD and BOTH only.
    const bool opdScope = s.ptype.trimmed().toUpper() == u"OPD" || s.ptype.trimmed().toUpper() == u"BOTH";
    // Name and code are left out when patients are grouped, since the group caption carries both.
    // The widths are picked by index, and the indexes do not follow the printed order: the patient
    // code takes 11 and the bill number 9.
    const Column columns[] = {{"Regd. No.", "patno", w.len[0], true, false, true},
                              {"Name", "name", w.len[1], !patientWise, false, true},
                              {"Pt.Code", "pcode", w.len[11], !patientWise, false, true},
                              {"Bill No.", "billno", w.len[9], true, false, true},
                              {"OPD Date", "bdate", w.len[2], true, false, true},
                              {"OPD Receipt", "OPDRECpT", w.opdReceipt, opdScope, false, true},
                              {"Discharge Date", "disdate", w.len[10], true, false, true},
                              {"Type", "type", w.len[3], true, false, true},
                              {"Amount", "bamt", w.len[4], true, true, false},
                              {"Paid", "paid", w.len[5], true, true, false},
                              {"Credit Note", "crdt", w.len[6], true, true, false},
                              {"DebitNote", "debitamt", w.debitNote, true, true, false},
                              {"Refund", "ref", w.len[7], true, true, false},
                              {"Balance", "bal", w.len[8], true, true, true},
                              {"Panel", "panel", w.len[12], true, false, true}};
    for (const Column& c : columns) {
        if (!c.added || c.width <= 0)
            continue;
        ReportColumnOptions options;
        // Every column carries the same group field, including the ones that are not totalled.
        options.grpfl = groupField;
        options.totalled = c.totalled;
        options.showzero = c.showZero;
        addReportColumn(report.columns, QString::fromLatin1(c.caption), QString::fromLatin1(c.field), c.width, options);
    }
    return report;
}

namespace {

// "No Data Found" without bill rows, else the definition handed to the report runner.
void runBalanceDefinition(int kind, BalanceReport& report)
{
    // Counted after balanceRecordset has dropped its rows, so a list of nothing but total rows
    // also ends with this message.
    if (report.rows.recordCount() == 0) {
        msgBox(QStringLiteral("No Data Found"));
        return;
    }
    // Sets the recordset to its first row before the runner starts reading.
    report.rows.moveFirst();
    runReport(kind, report.columns, report.rows, report.options);
}

}  // namespace

// For a caller that already holds the rows and its own widths; nothing is queried again for them.
// A list from withPatientTotals can be passed as it is, because the total rows are dropped on the
// way.
void printBalanceReport(int kind, const QList<BalanceRow>& rows, const BalanceSelection& s, const BalanceWidths& widths)
{
    BalanceReport report = balanceReportDefinition(rows, s, widths);
    runBalanceDefinition(kind, report);
}

// The layout and the print order are not read from the request, so they keep the defaults of
// BalanceSelection.
BalanceSelection balanceSelectionOf(const ReportRequest& r)
{
    BalanceSelection s;
    s.from = r.date(QStringLiteral("fdate1")).date();
    s.to = r.date(QStringLiteral("tdate1")).date();
    s.asOn = r.date(QStringLiteral("kvdate1")).date();
    // A control the form does not show leaves the default in place; reading it anyway would give
    // an empty text, which balanceSelectionRefusal turns down.
    if (r.has(QStringLiteral("PTYPE")))
        s.ptype = r.text(QStringLiteral("PTYPE"));
    if (r.has(QStringLiteral("PatTyp")))
        s.patType = r.text(QStringLiteral("PatTyp"));
    // A button missing from the request reads as not chosen, so with none of the three set the
    // report covers all patients. The first one found set wins.
    s.panels = r.isChecked(QStringLiteral("optreg"))        ? BalancePanels::Regular
               : r.isChecked(QStringLiteral("optpanel"))    ? BalancePanels::SelectedPanels
               : r.isChecked(QStringLiteral("optallpanel")) ? BalancePanels::AllPanels
                                                            : BalancePanels::AllPatients;
    s.panelCodes = r.collection(QStringLiteral("collpanel"));
    s.opdKind = r.isChecked(QStringLiteral("optOPDCardAll"))   ? BalanceOpdKind::CardPatients
                : r.isChecked(QStringLiteral("optOPDGeneral")) ? BalanceOpdKind::OpdBilling
                                                               : BalanceOpdKind::AllOpd;
    // Each choice is kept as a flag and a list, so that "selected, but nothing picked" can be told
    // from "all" and refused.
    s.specialitiesSelected = r.isChecked(QStringLiteral("optopdSplitySel"));
    s.specialities = r.collection(QStringLiteral("collspl"));
    s.usersSelected = r.isChecked(QStringLiteral("optSelUser"));
    s.users = r.collection(QStringLiteral("colluser"));
    s.departmentsSelected = r.isChecked(QStringLiteral("optIPDDepSel"));
    s.departments = r.collection(QStringLiteral("colldpt"));
    s.caseTypesSelected = r.isChecked(QStringLiteral("optIPDCaseSel"));
    s.caseTypes = r.collection(QStringLiteral("collcase"));
    s.consultantsSelected = r.isChecked(QStringLiteral("optselcons"));
    s.consultants = r.collection(QStringLiteral("collcons"));
    s.show = r.isChecked(QStringLiteral("optpayable"))      ? BalanceShow::Payable
             : r.isChecked(QStringLiteral("optreceivable")) ? BalanceShow::Receivable
                                                            : BalanceShow::All;
    s.patientWise = r.isChecked(QStringLiteral("chkshowpcode"));
    return s;
}

void registerBalanceReportMethod()
{
    reportMethods().add(QStringLiteral("balreport"), [](ReportRequest& r) {
        const BalanceSelection s = balanceSelectionOf(r);
        // Answered before the refusal check, so the widths can be offered while the form's choices
        // are still incomplete.
        if (r.columnsOnly) {
            r.columns = balanceReportDefinition({}, s, BalanceWidths()).columns;
            return;
        }
        // Checked before balanceRows runs, so an incomplete choice costs no query.
        const QString refusal = balanceSelectionRefusal(s);
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            return;
        }
        BalanceReport report = balanceReportDefinition(balanceRows(s), s, BalanceWidths());
        // Columns left out for a width of 0 are no longer in the list at this point, so a user's
        // width can resize a column but not bring one back.
        ReAdjustWidth(report.columns, r.widths);
        runBalanceDefinition(r.kind, report);
    });
}

}  // namespace vitalora
