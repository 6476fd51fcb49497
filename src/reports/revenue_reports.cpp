// The department revenue and collection summaries (revenue_reports.h). Every figure comes from a
// grouped statement or one pass over one selection; a cancelled payment row counts nowhere, and a
// statement the database refuses in either OPD summary ends the run with its message and no report.

#include "reports/revenue_reports.h"

#include "billing/payment_kinds.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "reports/revenue_report_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace vitalora {

namespace revenue_reports {

SqlFragment kindCodes(int kind)
{
    return sqlInList(paymentKindCodes(kind), false, false, QString(), true);
}

// A box's text as typed; a blank box is an empty text, never Null.
QString typedText(const ReportRequest& r, const QString& box)
{
    const QString text = r.text(box);
    return text.isNull() ? QStringLiteral("") : text;
}

// The period's live payment rows of a kind, summed by mode: cheque "B", credit card "R", draft "D",
// every other mode (none included) cash, the modes other than "C" that it holds named.
struct ModeSums {
    double cash = 0, cheque = 0, card = 0, draft = 0;
    QStringList otherModes;
};

// The payments', refunds' and credit notes' sums by mode, read in one statement: its rows by kind
// code and mode as stored, each counted in every kind whose codes name it as the column compares.
std::array<ModeSums, 3> sumsByMode(const ReportPeriod& period)
{
    const std::array<int, 3> kinds = {payment_kind::Payments, payment_kind::Refunds, payment_kind::Credits};
    std::array<QStringList, 3> codes;
    QStringList every;
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (const QString& code : paymentKindCodes(kinds[k]))
            codes[k].append(caseFolded(code));
        every += paymentKindCodes(kinds[k]);
    }
    const Dialect& dialect = dbConnection().dialect();
    const QString kindKey = dialect.caseExactKey(QStringLiteral("ptype"));
    const QString modeKey = dialect.caseExactKey(QStringLiteral("paymode"));
    const SqlFragment sql = SqlFragment(QStringLiteral("select ") + kindKey + QStringLiteral(" as ptype, ") + modeKey +
                                        QStringLiteral(" as paymode, sum(amt) as sumamt from payment where")) +
                            periodCondition(QStringLiteral("bdate"), period) + QStringLiteral(" and ptype in ") +
                            sqlInList(every, false, false, QString(), true) + kLivePaymentRow +
                            QStringLiteral(" group by ") + kindKey + QStringLiteral(", ") + modeKey;
    logReportQuery(sql);
    std::array<ModeSums, 3> sums;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString kind = caseFolded(nullToText(rs.value(QStringLiteral("ptype"))));
        const QString mode = nullToText(rs.value(QStringLiteral("paymode"))).toUpper();
        const double amount = toNumber(rs.value(QStringLiteral("sumamt")));
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (!codes[k].contains(kind))
                continue;
            ModeSums& to = sums[k];
            if (mode == u"B")
                to.cheque += amount;
            else if (mode == u"R")
                to.card += amount;
            else if (mode == u"D")
                to.draft += amount;
            else {
                to.cash += amount;
                const QString named = mode.trimmed().isEmpty() ? QStringLiteral("(none)") : mode.trimmed();
                if (mode != u"C" && roundHalfEven(amount, 2) != 0 && !to.otherModes.contains(named))
                    to.otherModes.append(named);
            }
        }
    }
    return sums;
}

// After a cash figure that holds modes the report does not know: which they are.
QString cashWithModes(const ModeSums& sums)
{
    return sums.otherModes.isEmpty()
               ? QString()
               : QStringLiteral("  (Cash with mode ") + sums.otherModes.join(QStringLiteral(", ")) + u')';
}

// The six footer lines of the period's payments, refunds and credit notes by mode.
std::array<QString, 6> modeFooterLines(const ReportPeriod& period)
{
    const auto [paid, refunds, credits] = sumsByMode(period);
    const auto f = [](double v) { return formatAmount(v); };
    const QString indent(28, u' ');
    return {QStringLiteral("Total Payment Collected  :: Cash: ") + f(paid.cash) + QStringLiteral("  Cheque: ") +
                f(paid.cheque) + cashWithModes(paid),
            indent + QStringLiteral("Credit Card: ") + f(paid.card) + QStringLiteral("  Draft: ") + f(paid.draft),
            QStringLiteral("Total Refunds Given      :: Cash: ") + f(refunds.cash) + QStringLiteral("  Cheque: ") +
                f(refunds.cheque) + cashWithModes(refunds),
            indent + QStringLiteral("Credit Card: ") + f(refunds.card) + QStringLiteral("  Draft: ") + f(refunds.draft),
            QStringLiteral("Total Credit Notes Given :: Cash: ") + f(credits.cash) + QStringLiteral(" Cheque: ") +
                f(credits.cheque) + cashWithModes(credits),
            indent + QStringLiteral("Credit Card: ") + f(credits.card) + QStringLiteral("  Draft: ") +
                f(credits.draft)};
}

// One row of tmphospsumm.
struct SummaryRow {
    int sno = 0;
    QString dcode;
    double totpat = 0, totamt = 0, cons = 0, net = 0;
};

// Empties tmphospsumm of this connection and writes the rows, all or none.
void writeSummaryRows(const QList<SummaryRow>& summary)
{
    ensureTable(QStringLiteral("tmphospsumm"));
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from tmphospsumm")));
    QList<RecordBuffer> rows;
    for (const SummaryRow& s : summary) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("dcode"), s.dcode);
        addUpdateField(row, QStringLiteral("totpat"), s.totpat);
        addUpdateField(row, QStringLiteral("totamt"), s.totamt);
        addUpdateField(row, QStringLiteral("cons"), s.cons);
        addUpdateField(row, QStringLiteral("Net"), s.net);
        addUpdateField(row, QStringLiteral("sno"), s.sno);
        rows.append(std::move(row));
    }
    if (!rows.isEmpty())
        insertRecords(QStringLiteral("tmphospsumm"), rows);
    transaction.commit();
}

// The six columns of both OPD summaries.
reportColumnList summaryColumns(const ReportRequest&)
{
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Sno"), QStringLiteral("(sno)"), 3);
    addReportColumn(columns, QStringLiteral("Department"), QStringLiteral("DCODE"), 25);
    addReportColumn(columns, QStringLiteral("No."), QStringLiteral("totpat"), 6, totalled());
    addReportColumn(columns, QStringLiteral("Total "), QStringLiteral("totamt"), 14, totalled());
    addReportColumn(columns, QStringLiteral("Conc. "), QStringLiteral("cons"), 14, totalled());
    addReportColumn(columns, QStringLiteral("Net. "), QStringLiteral("Net"), 14, totalled());
    return columns;
}

Recordset summaryRows()
{
    return openRecordset(SqlFragment(QStringLiteral("select * from tmphospsumm order by sno")));
}

// The departments' printed names, read once for a run: a department's master's name, or the code
// itself when the master has no such code. A code finds its master's row in any case, as the
// master's key compares.
class DepartmentNames {
public:
    DepartmentNames()
    {
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, Name from DMAST"))); !rs.eof();
             rs.moveNext())
            names_.insert(caseFolded(rightTrimmed(nullToText(rs.value(0)))), nullToText(rs.value(1)));
    }
    QString operator()(const QString& code) const { return names_.value(caseFolded(rightTrimmed(code)), code); }

private:
    QHash<QString, QString> names_;
};

// Runs a summary's rows; a refused statement or a failed write shows its message and prints nothing.
std::optional<Recordset> stoppingOnError(const std::function<std::optional<Recordset>()>& rows)
{
    try {
        return rows();
    } catch (const Error& e) {
        msgBox(e.description());
        return std::nullopt;
    }
}

// ---- Department-wise OPD revenue summary ----

struct RevenueSelection {
    SqlFragment registrations; // panels and patient type, on bills
    SqlFragment lineRange;     // the period on the lines, or the number range on bills
    SqlFragment paymentRange;  // the period on the payments, or the number range on bills
    bool byDate = true;
};

RevenueSelection revenueSelection(const ReportRequest& r, const ReportPeriod& period)
{
    RevenueSelection s;
    const QStringList panels = r.collection(QStringLiteral("collpanel"));
    if (!panels.isEmpty())
        s.registrations +=
            SqlFragment(QStringLiteral(" and")) + sqlInList(panels, true, true, QStringLiteral("bills.panel"));
    if (r.syrqcashcred) {
        const QString type = r.text(QStringLiteral("comPatType"));
        if (type == u"CASH" || type == u"CREDIT")
            s.registrations += SqlFragment(QStringLiteral(" and bills.CASHCREDIT = ?"), {type});
    }
    s.byDate = optionChosen(r, QStringLiteral("optAdmission"), true);
    if (s.byDate) {
        s.lineRange = SqlFragment(QStringLiteral(" and")) + periodCondition(QStringLiteral("billtr.bdate"), period);
        s.paymentRange = SqlFragment(QStringLiteral(" and")) + periodCondition(QStringLiteral("payment.bdate"), period);
    } else {
        const QString column = optionChosen(r, QStringLiteral("optbill"), false) ? QStringLiteral("bills.BILLNO")
                                                                                 : QStringLiteral("bills.PATNO");
        s.lineRange = SqlFragment(
            QStringLiteral(" and ") + column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" <= ?"),
            {typedText(r, QStringLiteral("txtfromBill")), typedText(r, QStringLiteral("txtToBill"))});
        s.paymentRange = s.lineRange;
    }
    return s;
}

// Count and sum of one selection of payments.
struct CountAndSum {
    double count = 0;
    double sum = 0;
};

CountAndSum countAndSum(const SqlFragment& sql)
{
    logReportQuery(sql);
    Recordset rs = openRecordset(sql);
    if (rs.eof())
        return {};
    return {toNumber(rs.value(QStringLiteral("nopat"))), toNumber(rs.value(QStringLiteral("sumamt")))};
}

std::optional<Recordset> deptRevenueRows(const ReportRequest& r, ReportRunOptions& options)
{
    const ReportPeriod period = reportPeriod(r);
    const RevenueSelection s = revenueSelection(r, period);
    const QString lineCondition = r.isChecked(QStringLiteral("chkHideCancelReceipts"))
                                      ? QStringLiteral(" and (billtr.cancel is null or billtr.cancel <> 'Y')")
                                      : QString();
    QList<SummaryRow> rows;
    int counter = 0;
    double opdNet = 0;
    {
        const auto wait = dialogs().showWait(QStringLiteral("Performing Task"), {});
        // Departments: a line without a concession percentage has no concession.
        const SqlFragment departments =
            SqlFragment(QStringLiteral(
                "select service.grp as grp, sum(billtr.amt) as sumamt, "
                "sum(billtr.amt * coalesce(billtr.consp, 0) / 100) as sumcons, sum(billtr.qty) as nopat, "
                "sum(billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100) as sumnet from bills inner join billtr on "
                "bills.patno = billtr.patno left join service on billtr.icode = service.code where bills.typ in "
                "('G','O') and (billtr.status is null or billtr.status <> 'C')")) +
            s.registrations + s.lineRange + lineCondition +
            QStringLiteral(" group by service.grp order by service.grp");
        logReportQuery(departments);
        const DepartmentNames departmentName;
        for (Recordset rs = openRecordset(departments); !rs.eof(); rs.moveNext()) {
            const QString code = nullToText(rs.value(QStringLiteral("grp")));
            wait->setText(QStringLiteral(" Checking for ") + code);
            const double net = toNumber(rs.value(QStringLiteral("sumnet")));
            rows.append({++counter, departmentName(code), toNumber(rs.value(QStringLiteral("nopat"))),
                         toNumber(rs.value(QStringLiteral("sumamt"))), toNumber(rs.value(QStringLiteral("sumcons"))),
                         net});
            opdNet += net;
        }

        const SqlFragment payments =
            SqlFragment(QStringLiteral(" and payment.ptype in ")) + kindCodes(payment_kind::Payments) + kLivePaymentRow;
        const QString paymentsOf = QStringLiteral("select count(*) as nopat, sum(payment.amt) as sumamt from bills, "
                                                  "payment where payment.patno = bills.patno");
        const CountAndSum ipd = countAndSum(SqlFragment(paymentsOf + QStringLiteral(" and bills.typ = 'I'")) +
                                            payments + s.registrations + s.paymentRange);
        ++counter;
        if (ipd.sum > 0)
            rows.append({counter, QStringLiteral("IPD DEPTT."), ipd.count, ipd.sum, 0, ipd.sum});

        if (s.byDate) {
            // The period's payments on OPD registrations dated before it that paid no bill line.
            const CountAndSum late = countAndSum(
                SqlFragment(paymentsOf + QStringLiteral(" and bills.typ in ('O','G')")) + payments + s.registrations +
                s.paymentRange + SqlFragment(QStringLiteral(" and bills.bdate < ?"), {period.start()}) +
                QStringLiteral(" and not exists (select 1 from billtr where billtr.rectno = payment.rectno)"));
            ++counter;
            if (late.sum > 0)
                rows.append({counter, QStringLiteral("Previous OPD Payments"), late.count, late.sum, 0, late.sum});
        }

        // Refunds: those against a receipt that paid bill lines go to the OPD refunds figure only.
        ++counter;
        const QString billed =
            QStringLiteral("(case when trim(coalesce(payment.agnstrect, '')) <> '' and exists (select 1 "
                           "from billtr where billtr.rectno = payment.agnstrect) then 1 else 0 end)");
        const SqlFragment refunds =
            SqlFragment(QStringLiteral("select ") + billed +
                        QStringLiteral(" as billed, count(*) as nopat, sum(payment.amt) as sumamt "
                                       "from bills, payment where payment.patno = bills.patno "
                                       "and payment.ptype in ")) +
            kindCodes(payment_kind::Refunds) + kLivePaymentRow + s.registrations + s.paymentRange +
            QStringLiteral(" group by ") + billed;
        logReportQuery(refunds);
        CountAndSum otherRefunds;
        double opdRefunds = 0;
        for (Recordset rs = openRecordset(refunds); !rs.eof(); rs.moveNext()) {
            if (toNumber(rs.value(QStringLiteral("billed"))) != 0) {
                opdRefunds += toNumber(rs.value(QStringLiteral("sumamt")));
            } else {
                otherRefunds.count += toNumber(rs.value(QStringLiteral("nopat")));
                otherRefunds.sum -= toNumber(rs.value(QStringLiteral("sumamt")));
            }
        }
        if (otherRefunds.sum != 0)
            rows.append(
                {counter, QStringLiteral("REFUNDS"), otherRefunds.count, otherRefunds.sum, 0, otherRefunds.sum});

        if (r.isChecked(QStringLiteral("chkshowBalance"))) {
            ++counter;
            const CountAndSum credits =
                countAndSum(SqlFragment(paymentsOf + QStringLiteral(" and payment.ptype in ")) +
                            kindCodes(payment_kind::Credits) + kLivePaymentRow + s.registrations + s.paymentRange);
            rows.append({counter, QStringLiteral("CREDIT NOTES/BOOKING ADVANCE "), credits.count, -credits.sum, 0,
                         -credits.sum});
        }

        if (s.byDate) {
            const std::array<QString, 6> modes = modeFooterLines(period);
            for (size_t n = 0; n < modes.size(); ++n)
                options.footers[n] = modes[n];
            if (opdRefunds > 0)
                options.footers[6] = QStringLiteral("OPD Refunds ") + formatAmount(opdRefunds);
            // What the period's OPD registrations paid, less what was refunded to them. The kind and
            // the payment's date only filter: the registration date's index finds the period's
            // registrations and each one's payments are read by its number, where the kind's index
            // would read every OPD registration on file.
            const Dialect& dialect = dbConnection().dialect();
            const SqlFragment paid =
                SqlFragment(QStringLiteral("select sum(case when payment.ptype in ")) +
                kindCodes(payment_kind::Refunds) +
                QStringLiteral(" then -payment.amt else payment.amt end) as payamt from payment, bills where "
                               "bills.patno = payment.patno") +
                s.registrations + QStringLiteral(" and") +
                periodCondition(dialect.filterOnly(QStringLiteral("payment.bdate")), period) + QStringLiteral(" and ") +
                dialect.filterOnly(QStringLiteral("bills.typ")) +
                QStringLiteral(" in ('O','G') and (payment.ptype in ") + kindCodes(payment_kind::Payments) +
                QStringLiteral(" or payment.ptype in ") + kindCodes(payment_kind::Refunds) + QStringLiteral(")") +
                kLivePaymentRow + QStringLiteral(" and") + periodCondition(QStringLiteral("bills.bdate"), period);
            logReportQuery(paid);
            Recordset rs = openRecordset(paid);
            const double balance = opdNet - (rs.eof() ? 0.0 : toNumber(rs.value(QStringLiteral("payamt"))));
            if (roundHalfEven(balance, 2) != 0)
                options.footers[7] = QStringLiteral(" OPD Balances C/F ") + formatAmount(balance);
        }
        writeSummaryRows(rows);
    }
    options.headings[0] = QStringLiteral("Hospital OPD. Revenue Summary from ") +
                          (s.byDate ? headingDate(period.from) + QStringLiteral(" to ") + headingDate(period.to)
                                    : typedText(r, QStringLiteral("txtfromBill")) + QStringLiteral(" to ") +
                                          typedText(r, QStringLiteral("txtToBill")));
    return summaryRows();
}

// ---- Department-wise OPD collection summary ----

// The text upper-cased equals the upper-cased key; a plain ASCII text is compared in place.
bool upperEquals(const QString& text, const QString& upperKey)
{
    const auto ascii = [](QChar c) { return c.unicode() < 128; };
    if (!std::all_of(text.cbegin(), text.cend(), ascii))
        return text.toUpper() == upperKey;
    if (text.size() != upperKey.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) != upperKey[i].unicode())
            return false;
    }
    return true;
}

DeptTotal& totalOf(DeptTotals& totals, const QString& code)
{
    const QString key = code.toUpper();
    for (DeptTotal& t : totals)
        if (upperEquals(t.dcode, key))
            return t;
    totals.append(DeptTotal{code});
    return totals.last();
}

// One contribution to a department's total: quantity, gross, net, and gross less net as concession.
void addContribution(DeptTotal& t, double qty, double gross, double net)
{
    t.qty += qty;
    t.Billamt += gross;
    t.netamt += net;
    t.discamt += gross - net;
}

// The report's department totals as `updtdptvalue` keeps them (a code in any case is one
// department, under the code it was first added with, in the order first added), each found
// through the code as given instead of a pass over every department per contribution.
class CollectionTotals {
public:
    void add(const QString& code, double qty, double gross, double net)
    {
        addContribution(totals_[slotOf(code)], qty, gross, net);
    }
    const DeptTotals& totals() const { return totals_; }

private:
    qsizetype slotOf(const QString& code)
    {
        if (const auto given = byCode_.constFind(code); given != byCode_.cend())
            return *given;
        const QString key = code.toUpper();
        qsizetype slot = byKey_.value(key, -1);
        if (slot < 0) {
            slot = totals_.size();
            totals_.append(DeptTotal{code});
            byKey_.insert(key, slot);
        }
        byCode_.insert(code, slot);
        return slot;
    }

    DeptTotals totals_;
    QHash<QString, qsizetype> byCode_; // a code as given
    QHash<QString, qsizetype> byKey_;  // a code upper-cased
};

std::optional<Recordset> deptCollectionRows(const ReportRequest& r, ReportRunOptions& options)
{
    const ReportPeriod period = reportPeriod(r);
    CollectionTotals report;
    {
        const auto wait = dialogs().showWait(QStringLiteral("Performing Task"), {});
        // Every live receipt of the period with the lines it paid in the period (an amount above 0, a
        // service), summed by department in the order of their first line, and the kind of its
        // registration; a receipt that paid no such line comes once, without a department. The
        // period's lines are summed by receipt number and department as stored (PostgreSQL
        // compared each citext through lower() in a sort on disk), read in the table's own order
        // (SQLite went through the receipt number's index, a lookup per line); they meet the
        // receipts here, a number matching as the column compares (plain letters in any case,
        // every other character as it stands; on SQLite only the lines of the period's live
        // receipts are read, found through their receipts, where PostgreSQL reads the period's
        // lines whole: matching each line's number through lower() took longer than handing on
        // the few it would drop), and a receipt's departments, brought together in
        // any case as `updtdptvalue` does, come in the order of their first line. Every row of
        // the lines has at least one line (a line without a service is no line here).
        const Dialect& dialect = dbConnection().dialect();
        const QString surrogate = QStringLiteral("billtr.") + QString::fromLatin1(kSurrogateKey);
        const QString receiptKey = dialect.caseExactKey(dialect.filterOnly(QStringLiteral("billtr.rectno")));
        const QString groupKey = dialect.caseExactKey(QStringLiteral("service.grp"));
        SqlFragment paidLines =
            SqlFragment(QStringLiteral("select ") + receiptKey + QStringLiteral(" as rectno, ") + groupKey +
                        QStringLiteral(" as grp, sum(coalesce(billtr.qty, 0.0)) as qty, "
                                       "sum(billtr.amt * 1.0) as gross, sum((100.0 - coalesce(billtr.consp, 0.0)) * "
                                       "billtr.amt / 100.0) as net, min(") +
                        surrogate +
                        QStringLiteral(") as firstline from billtr left outer join service on service.code = "
                                       "billtr.icode where billtr.amt > 0 and trim(billtr.icode) <> '' and")) +
            periodCondition(QStringLiteral("billtr.bdate"), period);
        // The lines of other receipts are found by none of the period's, so they only narrow the read.
        if (dialect.narrowsByKeySelect())
            paidLines +=
                SqlFragment(QStringLiteral(" and billtr.rectno in (select payment.rectno from payment where")) +
                periodCondition(QStringLiteral("payment.bdate"), period) + kLivePaymentRow + QStringLiteral(")");
        paidLines += QStringLiteral(" group by ") + receiptKey + QStringLiteral(", ") + groupKey;
        const SqlFragment receipts =
            SqlFragment(QStringLiteral("select payment.rectno, payment.ptype, payment.amt, bills.typ from payment left "
                                       "outer join bills on bills.patno = payment.patno where")) +
            periodCondition(QStringLiteral("payment.bdate"), period) + kLivePaymentRow + QStringLiteral(" order by ") +
            dialect.caseBlindSortKey(QStringLiteral("payment.rectno"));
        logReportQuery(paidLines);
        logReportQuery(receipts);
        const QString paymentsList = paymentTypeList(payment_kind::Payments, true);
        const QString refundsList = paymentTypeList(payment_kind::Refunds, true);
        // A department's lines of a receipt as one row gives them, and another row of the same
        // receipt number (counted from 1; 0 after the last).
        struct Paid {
            double firstline;
            QString code;
            double qty, gross, net;
            qsizetype next;
        };
        // Both reads and the footers' sums see the same saves; the lines are grouped in memory and
        // read in parallel where the engine can, and each read's rows (some hundred thousand of a
        // few columns in a year) are taken whole where the driver hands them on faster so.
        std::optional<ReadTransaction> reading(std::in_place);
        for (const QString& setting : dialect.largeSortInTransaction() + dialect.parallelReadInTransaction())
            executeQuery(SqlFragment(setting));
        QList<Paid> paidRows;
        QHash<QString, qsizetype> firstOf; // a receipt number as the column compares it: a row, from 1
        {
            int rectno = -1, grp = -1, qty = -1, grossCol = -1, netCol = -1, firstCol = -1;
            forEachRow(
                paidLines,
                [&](const Recordset& rs) {
                    if (rectno < 0) {
                        const auto at = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
                        rectno = at("rectno"), grp = at("grp"), qty = at("qty");
                        grossCol = at("gross"), netCol = at("net"), firstCol = at("firstline");
                    }
                    const QVariant& number = rs.driverValue(rectno);
                    if (isNull(number))
                        return;
                    QString code = nullToText(rs.driverValue(grp)).trimmed();
                    if (code.isEmpty())
                        code = QStringLiteral("MISC");
                    qsizetype& first = firstOf[caseFolded(nullToText(number))];
                    paidRows.append({toNumber(rs.driverValue(firstCol)), std::move(code), toNumber(rs.driverValue(qty)),
                                     toNumber(rs.driverValue(grossCol)), toNumber(rs.driverValue(netCol)), first});
                    first = paidRows.size();
                },
                {}, nullptr, true);
        }
        // The receipt being read: its first row's figures and the rows of lines its rows brought.
        struct Receipt {
            bool open = false;
            QString key;  // trimmed, upper-cased
            QString read; // the number as its last row gave it
            double amount = 0;
            QString ptype, typ;
            std::vector<const Paid*> paid;
        } p;
        DeptTotals lines; // the receipt's departments
        const auto close = [&] {
            if (!p.open)
                return;
            if (!p.paid.empty()) {
                // Its departments in the order of their first line.
                std::sort(p.paid.begin(), p.paid.end(),
                          [](const Paid* a, const Paid* b) { return a->firstline < b->firstline; });
                lines.clear();
                double lineNet = 0;
                for (const Paid* d : p.paid) {
                    lineNet += d->net;
                    updtdptvalue(lines, d->code, d->qty, d->gross, d->net);
                }
                // A receipt whose lines do not add up to it goes whole to its first department.
                if (roundHalfEven(std::abs(lineNet - p.amount), 2) > 1) {
                    const DeptTotal& first = lines.first();
                    report.add(first.dcode, first.qty, p.amount, p.amount);
                } else {
                    for (const DeptTotal& t : lines)
                        report.add(t.dcode, t.qty, t.Billamt, t.netamt);
                }
            } else if (paymentsList.contains(p.ptype)) {
                const QString dept =
                    p.typ == u"O" || p.typ == u"G" ? QStringLiteral("Previous OPD") : QStringLiteral("IPD Collection");
                report.add(dept, 1, p.amount, p.amount);
            } else if (refundsList.contains(p.ptype)) {
                report.add(QStringLiteral("Refunds"), 1, -p.amount, -p.amount);
            }
            p.open = false;
            p.paid.clear();
        };
        // Read row by row: a receipt's rows come together, a receipt being its number trimmed and
        // upper-cased; each row brings the lines paid under its number.
        forEachRow(
            receipts,
            [&](const Recordset& rs) {
                QString number = nullToText(rs.driverValue(0));
                if (!p.open || number != p.read) {
                    QString key = trimmedUpper(number);
                    if (!p.open || key != p.key) {
                        close();
                        p.open = true;
                        p.key = std::move(key);
                        p.amount = toNumber(rs.driverValue(2));
                        p.ptype = nullToText(rs.driverValue(1));
                        p.typ = trimmedUpper(nullToText(rs.driverValue(3)));
                    }
                    p.read = number;
                }
                for (qsizetype n = firstOf.value(caseFolded(number)); n > 0; n = paidRows[n - 1].next)
                    p.paid.push_back(&paidRows[n - 1]);
            },
            {}, nullptr, true);
        close();
        const bool byDate = optionChosen(r, QStringLiteral("optAdmission"), true);
        if (byDate) {
            const std::array<QString, 6> modes = modeFooterLines(period);
            for (size_t n = 0; n < modes.size(); ++n)
                options.footers[n] = modes[n];
        }
        reading.reset();
        QList<SummaryRow> rows;
        int sno = 0;
        const DepartmentNames departmentName;
        for (const DeptTotal& t : report.totals())
            rows.append({++sno, departmentName(t.dcode), t.qty, t.Billamt, t.discamt, t.netamt});
        writeSummaryRows(rows);
        options.headings[0] = QStringLiteral("Hospital OPD. Collection from ") +
                              (byDate ? headingDate(period.from) + QStringLiteral(" to ") + headingDate(period.to)
                                      : typedText(r, QStringLiteral("txtfromBill")) + QStringLiteral(" to ") +
                                            typedText(r, QStringLiteral("txtToBill")));
    }
    return summaryRows();
}

} // namespace revenue_reports

void updtdptvalue(DeptTotals& totals, const QString& code, double qty, double gross, double net)
{
    revenue_reports::addContribution(revenue_reports::totalOf(totals, code), qty, gross, net);
}

ReportProcedure deptRevenueSummaryReport()
{
    using namespace revenue_reports;
    ReportProcedure p;
    p.columns = summaryColumns;
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) {
        return stoppingOnError([&] { return deptRevenueRows(r, options); });
    };
    return p;
}

ReportProcedure deptCollectionSummaryReport()
{
    using namespace revenue_reports;
    ReportProcedure p;
    p.columns = summaryColumns;
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) {
        return stoppingOnError([&] { return deptCollectionRows(r, options); });
    };
    return p;
}

void registerRevenueReports()
{
    addReportProcedure(QStringLiteral("PrintDeptWiseOPdCollsReport"), deptRevenueSummaryReport());
    addReportProcedure(QStringLiteral("printOPDRevenuSummaryNew"), deptCollectionSummaryReport());
    addReportProcedure(QStringLiteral("PrintDepWiseIndvOPDCollsReport"), deptIndividualCollectionReport());
    addReportProcedure(QStringLiteral("printDetailRevenuSummary"), detailRevenueReport());
    addReportProcedure(QStringLiteral("PrintTotalCollectionReport"), totalRevenueReport());
}

} // namespace vitalora
