/*
 * Prints the money movements of a period or a range of receipt numbers, one row per payment
 * record, with footers by pay mode and by outpatient and inpatient collection. One set of
 * conditions is built from the request and reused for the payments, for the bill lines behind them
 * and for the registrations whose balances are shown, so the three reads cover the same receipts.
 * Each payment becomes a packed row, and live ones are also added to the sums; footers and
 * headings follow once the last row is in. The column list is derived from the same request
 * separately, so an option that affects both has to be read alike in both places.
 */
#include "reports/daily_collection_report.h"

#include "billing/payment_kinds.h"
#include "billing/registration_money.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/packed_rows.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace vitalora {

namespace daily_collection_report {

// Breaks lines inside a cell: the name cell can also hold a cancellation mark, an amount, a reason
// and remarks.
const QString kCrLf = QStringLiteral("\r\n");

bool isTicked(const ReportRequest& r, const char* box)
{
    return r.isChecked(QString::fromLatin1(box));
}

QString inputText(const ReportRequest& r, const char* box)
{
    return r.text(QString::fromLatin1(box));
}

// When this is set, the range of receipt numbers replaces the dates altogether. Conditions and
// heading both test it before they look at times or days.
bool byReceiptNumber(const ReportRequest& r)
{
    return isTicked(r, "Option2");
}

// The comparison is exact, so only the text True with that capital turns the times on.
bool timesAsked(const ReportRequest& r)
{
    return inputText(r, "reqtime") == u"True";
}

// The pay-mode code filtered on; empty when none.
QString payModeFilter(const ReportRequest& r)
{
    // An unticked box and a ticked box without a code give the same empty result, so both mean no
    // filter. Conditions, columns, footers and heading all ask this function and therefore agree.
    return isTicked(r, "Check3") ? inputText(r, "tpaymode").trimmed().toUpper() : QString();
}

QString userFilter(const ReportRequest& r)
{
    // Only trimmed, not put in upper case as the pay mode is, so the user name is compared with
    // the case in which it was entered.
    return isTicked(r, "Check2") ? inputText(r, "tuser").trimmed() : QString();
}

// The number narrows the receipt kinds in the conditions and picks the words of the heading: 1 for
// bill settlements, 2 for running payments, 0 for no narrowing. Option4 wins if both are ticked.
int receiptSubKind(const ReportRequest& r)
{
    if (isTicked(r, "Option4"))
        return 1;
    if (isTicked(r, "Option5"))
        return 2;
    return 0;
}

// The moments of a date-wise run: [start, end).
std::pair<QDateTime, QDateTime> runMoments(const ReportRequest& r)
{
    // The last minute asked for is included whole: an end of 17:30 becomes 17:31 as an exclusive
    // bound, so a payment at 17:30:45 is still in.
    if (timesAsked(r))
        return {toMinute(r.date(QStringLiteral("fdate1"))), toMinute(r.date(QStringLiteral("tdate1"))).addSecs(60)};
    const ReportPeriod days = reportDays(r, QStringLiteral("fdate"), QStringLiteral("tdate"));
    return {days.start(), days.end()};
}

// The conditions after "where", on payment p and bills b.
SqlFragment movementConditions(const ReportRequest& r)
{
    // A condition that is always true comes first, so each filter below can start with "and"
    // whether or not another precedes it. The aliases p and b must be those of kMovementFrom,
    // since the text is also used inside subselects.
    SqlFragment where(QStringLiteral(" 1 = 1"));
    // The ticked boxes add up: receipts and refunds together list the codes of both. With none
    // ticked no condition is added and payments of every kind are listed. The receipt sub-kind
    // narrows the receipts alone.
    QStringList kinds;
    if (isTicked(r, "trcp"))
        kinds += paymentKindCodes(payment_kind::Payments, receiptSubKind(r));
    if (isTicked(r, "trfd"))
        kinds += paymentKindCodes(payment_kind::Refunds);
    if (isTicked(r, "tcrn"))
        kinds += paymentKindCodes(payment_kind::Credits);
    if (!kinds.isEmpty())
        where += QStringLiteral(" and p.ptype in ") + sqlInList(kinds, false, false, QString(), true);
    if (const QString mode = payModeFilter(r); !mode.isEmpty())
        where += SqlFragment(QStringLiteral(" and p.paymode = ?"), {mode});
    if (const QString user = userFilter(r); !user.isEmpty())
        where += SqlFragment(QStringLiteral(" and p.username = ?"), {user});
    // Both receipt numbers are inclusive, and the date boxes are not read in this case.
    if (byReceiptNumber(r)) {
        where += SqlFragment(QStringLiteral(" and p.rectno >= ? and p.rectno <= ?"),
                             {inputText(r, "Text1").trimmed(), inputText(r, "Text2").trimmed()});
    } else {
        const auto [start, end] = runMoments(r);
        where += SqlFragment(QStringLiteral(" and p.bdate >= ? and p.bdate < ?"), {start, end});
    }
    // Outpatients cover the two kinds O and G. Either choice also drops payments without a
    // registration, whose typ is null after the left join; any other text in the box keeps them.
    const QString type = inputText(r, "Combo1").trimmed().toUpper();
    if (type == u"OPD")
        where += QStringLiteral(" and b.typ in ('O','G')");
    else if (type == u"IPD")
        where += QStringLiteral(" and b.typ = 'I'");
    // A null mark counts as not cancelled. Without this tick cancelled receipts stay in the list,
    // where collectionRows marks them and keeps them out of the sums.
    if (isTicked(r, "Check1"))
        where += QStringLiteral(" and (p.cancel is null or p.cancel <> 'Y')");
    return where;
}

// Shared by the main query and both subselects, so that they choose the same payments. The left
// joins keep a payment whose registration or patient is not on file. The text ends in "where", so
// the conditions must follow directly.
const char* const kMovementFrom = " from payment p left join bills b on b.patno = p.patno"
                                  " left join patient pt on b.pcode = pt.code where";

// The departments and services of each receipt's bill lines, by receipt number (trimmed, upper
// case), read in one query for every receipt of the run.
struct ReceiptServices {
    QString departments;
    QString services;
};

// Empty names, as left by a line without a service or department on file, are passed over, so no
// stray commas appear: LAB, an empty name, ECG and LAB again give "LAB,ECG".
void addOnce(QString& list, const QString& name)
{
    if (name.isEmpty() || list.contains(name))
        return;
    if (!list.isEmpty())
        list += u',';
    list += name;
}

// The receipts' lines held compactly, their lists made when a receipt's row asks for them: each
// line is the number of its department and service (each pair held once), and a receipt's lines
// a run of those numbers (a receipt whose number comes again after another's has a run more). A
// year's receipts have about a million lines whose lists mostly differ.
class ReceiptServiceLines {
public:
    // Lines (LAB, CBC) and (LAB, ESR) of receipt R1, then (LAB, CBC) of R2, leave two pairs, the
    // line numbers 0, 1, 0, and two runs: one from 0 with count 2 and one from 2 with count 1.
    void add(const QString& receipt, const QString& department, const QString& service)
    {
        const std::pair<QString, QString> pair{department, service};
        auto found = pairAt_.constFind(pair);
        if (found == pairAt_.constEnd()) {
            // The number is the list's size before the append and so equals the position at which
            // the pair is stored next; of() uses it as an index.
            found = pairAt_.insert(pair, quint32(pairs_.size()));
            pairs_.append(pair);
        }
        // A run lasts as long as the same receipt keeps coming. The empty test covers the very
        // first line: a receipt with an empty key would otherwise equal the initial openReceipt_,
        // and there would be no run to count in.
        if (runs_.empty() || receipt != openReceipt_) {
            // A receipt seen before gets its new run hooked to the end of its chain, so its lines
            // are later read in the order they came. For R1, R2, R1 the first run of R1 points to
            // the third run.
            const auto first = firstRun_.constFind(receipt);
            if (first == firstRun_.constEnd())
                firstRun_.insert(receipt, quint32(runs_.size()));
            else
                runs_[lastRunOf(*first)].next = quint32(runs_.size());
            // Pushed after the links above were written, because they used the current size as the
            // index this run is about to take. Its lines start at the present end of lines_.
            runs_.push_back({quint32(lines_.size()), 0, kNoRun});
            openReceipt_ = receipt;
        }
        lines_.push_back(*found);
        // Only the last run ever grows, and each line is appended at the same moment, so the lines
        // of a run lie side by side in lines_.
        ++runs_.back().count;
    }

    // The receipt must be trimmed and in upper case, as it was when its lines were added.
    ReceiptServices of(const QString& receipt) const
    {
        ReceiptServices lists;
        const auto first = firstRun_.constFind(receipt);
        // Follows the receipt's chain of runs. A receipt without lines starts at kNoRun, so the
        // loop is not entered and both lists come back empty.
        for (quint32 run = first == firstRun_.constEnd() ? kNoRun : *first; run != kNoRun; run = runs_[run].next) {
            for (quint32 i = runs_[run].first; i < runs_[run].first + runs_[run].count; ++i) {
                const std::pair<QString, QString>& pair = pairs_[lines_[i]];
                addOnce(lists.departments, pair.first);
                addOnce(lists.services, pair.second);
            }
        }
        return lists;
    }

private:
    // The highest 32-bit value ends a chain. It cannot be mistaken for a run as long as there are
    // fewer runs than that.
    static constexpr quint32 kNoRun = ~quint32(0);
    // A stretch of lines_, given by its start and length, with the index of the same receipt's
    // next stretch or kNoRun.
    struct Run {
        quint32 first, count, next;
    };
    // Expects a valid run number, not kNoRun. It walks the whole chain, which is short because the
    // query sorts by receipt number and a receipt seldom needs a second run.
    quint32 lastRunOf(quint32 run) const
    {
        while (runs_[run].next != kNoRun)
            run = runs_[run].next;
        return run;
    }

    // The position in this list is the pair's number; entries are only appended, so numbers
    // already stored in lines_ stay valid.
    QList<std::pair<QString, QString>> pairs_;
    // The way back from a pair to its number, kept in step with pairs_ by add().
    QHash<std::pair<QString, QString>, quint32> pairAt_;
    // One number of four bytes per bill line in place of two strings, which is where the memory is
    // saved.
    std::vector<quint32> lines_;
    std::vector<Run> runs_;
    // Holds the first run of each receipt only; later ones are reached through next.
    QHash<QString, quint32> firstRun_;
    // The receipt to which the last run belongs.
    QString openReceipt_;
};

// Reads the bill lines of the receipts that the conditions select. It can be run apart from the
// main query because the conditions are repeated in the subselect.
ReceiptServiceLines receiptServices(const SqlFragment& conditions)
{
    // Left joins keep lines whose service or department is missing; their names come back empty
    // and are skipped when the lists are made.
    SqlFragment sql(QStringLiteral("select t.rectno, s.name as sname, d.name as dname, d.type as dtype"
                                   " from billtr t left join service s on t.icode = s.code"
                                   " left join dmast d on s.grp = d.code where t.rectno in (select p.rectno"));
    sql += QString::fromLatin1(kMovementFrom);
    sql += conditions;
    // The bracket closes the subselect. Sorting by receipt keeps each receipt's lines in one run,
    // and sorting by line number gives the lists the order of the bill.
    sql += QStringLiteral(") order by t.rectno, t.sno");
    // Read row by row: a year's receipts have about a million lines.
    ReceiptServiceLines lines;
    forEachRow(sql, [&](const Recordset& rs) {
        // For a department of type 3 the service's name stands in for the department's, so the
        // departments list then shows the service itself.
        const QString service = fieldText(rs, "sname").trimmed();
        const QString department =
            fieldText(rs, "dtype").trimmed() == u"3" ? service : fieldText(rs, "dname").trimmed();
        lines.add(fieldText(rs, "rectno").trimmed().toUpper(), department, service);
    });
    return lines;
}

// collectionRows fills its rows by position, so a field added, removed or moved here needs the
// same change in its value list. The list is built once and then shared.
const QList<MemoryField>& resultFields()
{
    static const QList<MemoryField> fields{
        {QStringLiteral("bdate"), ColType::DateTime, 0},     {QStringLiteral("chqdt"), ColType::DateTime, 0},
        {QStringLiteral("tdate"), ColType::DateTime, 0},     {QStringLiteral("service"), ColType::Memo, 4000},
        {QStringLiteral("serviceNames"), ColType::Memo, 4000}, {QStringLiteral("patno"), ColType::VarChar, 20},
        {QStringLiteral("pcode"), ColType::VarChar, 10},     {QStringLiteral("patname"), ColType::VarChar, 250},
        {QStringLiteral("paymode"), ColType::Char, 1},       {QStringLiteral("chqno"), ColType::VarChar, 20},
        {QStringLiteral("conc"), ColType::Double, 0},        {QStringLiteral("bankname"), ColType::VarChar, 25},
        {QStringLiteral("amt"), ColType::Double, 0},         {QStringLiteral("rectno"), ColType::VarChar, 10},
        {QStringLiteral("username"), ColType::VarChar, 10},  {QStringLiteral("billno"), ColType::VarChar, 20},
        {QStringLiteral("balance"), ColType::Double, 0},     {QStringLiteral("ptype"), ColType::VarChar, 10},
        {QStringLiteral("BeforeConc"), ColType::Double, 0},  {QStringLiteral("NetAmount"), ColType::Double, 0},
    };
    return fields;
}

// Exact halves go to the even digit: 0.125 prints as 0.12 and 0.375 as 0.38.
QString footerAmount(double value, int width)
{
    return formatAmount(roundHalfEven(value, 2), amount::Decimals, false, true, width);
}

// The sums count money collected (collectedAmount): a credit note listed in the report adds
// nothing to them.
void addSums(DailyCollectionSums& sums, const QString& type, const QString& kind, const QString& mode,
             double raw, const QString& ptype)
{
    const double collected = collectedAmount(raw, ptype);
    if (type == u"O" || type == u"G") {
        sums.opdNet += collected;
        if (kind == u"RECEIPT")
            sums.opdReceipts += raw;
        else if (kind == u"REFUND")
            sums.opdRefunds += raw;
    } else if (type == u"I") {
        sums.ipdNet += collected;
        if (kind == u"RECEIPT")
            sums.ipdReceipts += raw;
        else if (kind == u"REFUND")
            sums.ipdRefunds += raw;
    }
    // Each amount goes to exactly one of the four modes, so cash, cheque, draft and card together
    // make up all that was collected.
    if (mode == u"C")
        sums.cash += collected;
    else if (mode == u"B")
        sums.cheque += collected;
    else if (mode == u"D")
        sums.draft += collected;
    else if (mode == u"R")
        sums.card += collected;
    else {
        // A mode the report does not know counts as cash; the cash line names it.
        sums.cash += collected;
        if (mode != u"C" && collected != 0 && !sums.otherModes.contains(mode))
            sums.otherModes.append(mode.isEmpty() ? QStringLiteral("(none)") : mode);
    }
}

QString collectionLine(const char* caption, double receipts, double refunds, double net)
{
    QString line = QString::fromLatin1(caption) + footerAmount(receipts, 12);
    // Without refunds the line stops after the receipts; refunds and net are printed as a pair.
    // The test relies on refunds being summed as positive amounts.
    if (refunds > 0)
        line += QStringLiteral(" Refunds ") + footerAmount(refunds, 10) + QStringLiteral(" Net: ") + footerAmount(net, 12);
    return line;
}

void setFooters(const ReportRequest& r, const DailyCollectionSums& s, ReportRunOptions& options)
{
    const QString symbol = currencySymbol();
    // With a filter on one pay mode the split by mode is left out, and the first two footers are
    // not touched.
    if (payModeFilter(r).isEmpty()) {
        options.footers[0] = QStringLiteral(" Cash : ") + symbol + u' ' + footerAmount(s.cash, 12) +
                             QStringLiteral("  Cheque :      ") + symbol + footerAmount(s.cheque, 12);
        if (!s.otherModes.isEmpty())
            options.footers[0] += QStringLiteral("  (Cash with mode ") + s.otherModes.join(QStringLiteral(", ")) +
                                  QStringLiteral(")");
        options.footers[1] = QStringLiteral(" Draft : ") + symbol + footerAmount(s.draft, 12) +
                             QStringLiteral("  Credit Card : ") + symbol + footerAmount(s.card, 12);
    }
    // The net is compared in whole hundredths, so a leftover such as 0.000001 from adding doubles
    // does not bring up a line. A section whose receipts and refunds cancel out prints none
    // either.
    if (qRound64(s.opdNet * 100) != 0)
        options.footers[2] = collectionLine("TOTAL O.P.D COLLECTION : ", s.opdReceipts, s.opdRefunds, s.opdNet);
    if (qRound64(s.ipdNet * 100) != 0)
        options.footers[3] = collectionLine("TOTAL I.P.D COLLECTION : ", s.ipdReceipts, s.ipdRefunds, s.ipdNet);
    if (isTicked(r, "Check1"))
        options.footers[4] = QStringLiteral(" This report doesnot include 'CANCELLED' receipt numbers");
}

QString headingMoment(const QDateTime& moment, bool withTime)
{
    // Without an AM or PM mark in the pattern the hours run to 23, so half past five in the
    // afternoon reads 17:30.
    return QLocale(QLocale::English)
        .toString(moment, withTime ? QStringLiteral("dd/MM/yyyy hh:mm") : QStringLiteral("dd/MM/yyyy"));
}

// The branches follow the order used in movementConditions, receipt numbers first, then times,
// then days, so that the heading names the range that was really queried.
void setHeadings(const ReportRequest& r, ReportRunOptions& options)
{
    QString h = QStringLiteral("Daily Collection Report ");
    if (const QString user = userFilter(r); !user.isEmpty())
        h += QStringLiteral(" Of ") + user + u' ';
    // The filter works on the mode's code, but the heading prints its name, which comes from a box
    // of its own.
    if (!payModeFilter(r).isEmpty())
        h += QStringLiteral(" Of ") + QStringLiteral(" PAYMODE :: ") + inputText(r, "payModeName").trimmed();
    if (byReceiptNumber(r)) {
        h += QStringLiteral(" From ") + inputText(r, "Text1").trimmed() + QStringLiteral("  To ") +
             inputText(r, "Text2").trimmed();
    } else if (timesAsked(r)) {
        h += QStringLiteral(" From ") + headingMoment(r.date(QStringLiteral("fdate1")), true) + QStringLiteral("  To ") +
             headingMoment(r.date(QStringLiteral("tdate1")), true);
    } else {
        h += QStringLiteral(" From ") + headingMoment(r.date(QStringLiteral("fdate")), false) + QStringLiteral("  To ") +
             headingMoment(r.date(QStringLiteral("tdate")), false);
    }
    const int sub = receiptSubKind(r);
    if (sub == 1)
        h += QStringLiteral(" FOR BILL SETTLEMENTS");
    else if (sub == 2)
        h += QStringLiteral(" FOR RUNNING PAYMENTS");
    options.headings[0] = h;
    // The second heading carries the server's date and not the desk's.
    options.headings[1] =
        QStringLiteral("DATE :: ") + QLocale(QLocale::English).toString(serverDate(), QStringLiteral("dd/MMM/yyyy"));
}

reportColumnList collectionColumns(const ReportRequest& r)
{
    reportColumnList columns;
    // All columns group by bdate, which collectionRows stores without its time, so the receipts of
    // one day fall into one group.
    ReportColumnOptions plain = groupedBy(QStringLiteral("bdate"));
    plain.sumonly = isTicked(r, "tsumm");
    // A cell left empty (a cancelled receipt's amount, a balance shown on another row) prints blank
    // on every output, and a row with no amount at all is not counted in the totals.
    ReportColumnOptions sum = totalled(plain);
    sum.blanknull = true;
    auto width = [&](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
    const QString mode = payModeFilter(r);
    // Cheque number, date and bank are offered when all modes are listed or when cheques alone
    // are; for another single mode they would stay empty.
    const bool chequeColumns = mode.isEmpty() || mode == u"B";
    // "Sno" repeats the receipt number: narrower than the receipt number's own column it would
    // break the number over several lines (a width of 0 still leaves it out).
    const double sno = width("tsno");
    addReportColumn(columns, QStringLiteral("Sno"), QStringLiteral("rectno"), sno > 0 ? std::max(sno, width("trcptno")) : sno,
                    plain);
    addReportColumn(columns, QStringLiteral("Receipt No"), QStringLiteral("rectno"), width("trcptno"), plain);
    addReportColumn(columns, QStringLiteral("Reg No"), QStringLiteral("patno"), width("tpatno"), plain);
    // The timed column prints tdate, which keeps hours and minutes, while grouping stays on the
    // plain day in bdate.
    if (timesAsked(r)) {
        ReportColumnOptions timed = plain;
        timed.showtime = true;
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("tdate"), 15, timed);
    }
    addReportColumn(columns, QStringLiteral("Billno"), QStringLiteral("billno"), width("tbillno"), plain);
    addReportColumn(columns, QStringLiteral("Pat. No."), QStringLiteral("pcode"), width("tpcode"), plain);
    addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("patname"), width("tpatname"), plain);
    // With a filter on one mode each row would show the same letter, so the column is dropped; the
    // user column below follows the same rule.
    if (mode.isEmpty())
        addReportColumn(columns, QStringLiteral("Pay"), QStringLiteral("paymode"), width("tpay"), plain);
    if (chequeColumns) {
        addReportColumn(columns, QStringLiteral("Chqno"), QStringLiteral("chqno"), width("tchqno"), plain);
        addReportColumn(columns, QStringLiteral("Chqdt"), QStringLiteral("chqdt"), dateColumnWidth(width("tchqdt")), plain);
        addReportColumn(columns, QStringLiteral("Bank"), QStringLiteral("bankname"), width("tbank"), plain);
    }
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), width("tamt"), sum);
    addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("service"), width("tserv"), plain);
    addReportColumn(columns, QStringLiteral("Services Availed"), QStringLiteral("serviceNames"), width("tservnew"),
                    plain);
    addReportColumn(columns, QStringLiteral("Bill Amt Before Concession"), QStringLiteral("BeforeConc"),
                    width("txtbcon"), sum);
    // The same tick also decides in collectionRows whether an admission still open shows its
    // concession.
    if (isTicked(r, "chkconc"))
        addReportColumn(columns, QStringLiteral("Concession"), QStringLiteral("conc"), width("tconc"), sum);
    // A fixed width, as the tick alone decides whether this column appears. The balance is worked
    // out only under the same tick.
    if (isTicked(r, "showbal"))
        addReportColumn(columns, QStringLiteral("Balance"), QStringLiteral("balance"), 11, sum);
    addReportColumn(columns, QStringLiteral("Net Bill Amt"), QStringLiteral("NetAmount"), width("txtnetamt"), sum);
    if (userFilter(r).isEmpty())
        addReportColumn(columns, QStringLiteral("User"), QStringLiteral("username"), width("tusername"), plain);
    return columns;
}

// Returns no recordset when the user stops the run or nothing is found. The order of work matters:
// conditions, payments, then services and balances for the same conditions, then the rows, and
// last the footers that need the finished sums.
std::optional<Recordset> collectionRows(const ReportRequest& r, ReportRunOptions& options,
                                        const ReportProgress& progress, DailyCollectionSums* sumsOut)
{
    const SqlFragment conditions = movementConditions(r);
    SqlFragment sql(QStringLiteral(
        "select p.cancreason, p.username, p.cancel, p.drcr, p.chqno, p.chqdt, p.bankname, p.rectno, p.bdate,"
        " p.patno, p.amt, p.paymode, p.pcode, p.ptype, p.type, b.rmks, b.typ, b.dptcons, b.discharge,"
        " b.amt as FinalBIllAmount, b.totalamt as TotalBIllAmount, b.billno, pt.name as PatientName"));
    sql += QString::fromLatin1(kMovementFrom);
    sql += conditions;
    // Sorted by date first, so the receipts of a day come together for the grouping.
    sql += QStringLiteral(" order by p.bdate, p.rectno, p.paymode");
    // The receipts and the rows made of them held packed: a year is a quarter of a million receipts.
    Recordset rs = openPackedRecordset(sql);

    // The bill lines are by far the larger read, so it is skipped when neither service column has
    // a width or there are no payments; the lists are then simply empty.
    const bool services = reportWidth(r, QStringLiteral("tserv")) > 0 || reportWidth(r, QStringLiteral("tservnew")) > 0;
    const ReceiptServiceLines servicesByReceipt =
        services && !rs.eof() ? receiptServices(conditions) : ReceiptServiceLines();
    const bool withBalance = isTicked(r, "showbal");
    // The balances of every registration of the run's receipts, read at once and valued as now.
    std::optional<SelectionMoney> money;
    QDateTime valuedAt;
    if (withBalance && !rs.eof()) {
        // The balances are prepared for all registrations in one go, through a subselect that
        // repeats the conditions.
        money.emplace(SqlFragment(QStringLiteral(" patno in (select p.patno") + QString::fromLatin1(kMovementFrom)) +
                          conditions + QStringLiteral(")"),
                      true);
        // Taken once, so every balance of the run is valued at the same moment however long the
        // loop takes.
        valuedAt = serverDate();
    }
    const bool withConcession = isTicked(r, "chkconc");
    // Registrations whose balance has been shown already. The balance column is totalled, so a
    // balance of 300 on a registration with two receipts must appear once and count as 300, not
    // 600.
    QSet<QString> balanced;
    DailyCollectionSums sums;
    PackedRows rows(int(resultFields().size()));
    // A null that still has the type double: the cell stays numeric, and the totalled columns
    // print it blank.
    const QVariant none = QVariant(QMetaType::fromType<double>());
    for (qsizetype n = 0; !rs.eof(); rs.moveNext(), ++n) {
        QString message;
        // A message is made for every tenth row from the tenth on (n of 10, 20, 30); the other
        // rows pass an empty one. The progress check itself runs for each row, so a stop takes
        // effect at the next receipt.
        if (n >= 10 && n % 10 == 0)
            message = QStringLiteral(" Loading The Collection for ") +
                      fieldDate(rs, "bdate").toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" of ") +
                      fieldText(rs, "rectno").trimmed();
        if (!reportGoesOn(progress, n, message))
            return std::nullopt;

        const QDateTime moment = fieldDate(rs, "bdate");
        const QString ptype = fieldText(rs, "ptype").trimmed().toUpper();
        const QString kind = dailyCollectionKind(ptype);
        const bool cancelled = fieldText(rs, "cancel").trimmed().toUpper() == u"Y";
        const QString billKind = fieldText(rs, "typ").trimmed().toUpper();
        const QString patno = fieldText(rs, "patno");
        // The raw amount goes to the sums; the signed one is for printing alone. A record of 200
        // marked D is printed as -200 and still handed on as 200.
        double raw = roundHalfEven(fieldNumber(rs, "amt"), 2);
        const double signedAmount = fieldText(rs, "drcr").trimmed().toUpper() == u"D" ? -raw : raw;

        QString name = fieldText(rs, "PatientName").trimmed();
        // The amount cell of a cancelled receipt is left empty, so its amount is shown here,
        // outside the totals. The reason, if there is one, comes before bold is switched off and
        // prints bold as well.
        if (cancelled) {
            // The amount on a line of its own: beside the mark it would break inside the name's width.
            name += kCrLf + boldOn() + QStringLiteral("CANCELED RECEIPT") + kCrLf + footerAmount(signedAmount, 0);
            if (const QString reason = fieldText(rs, "cancreason").trimmed(); !reason.isEmpty())
                name += kCrLf + reason;
            name += boldOff();
        }
        if (const QString remarks = fieldText(rs, "rmks").trimmed(); !remarks.isEmpty())
            name += kCrLf + remarks;

        QVariant conc = none, beforeConc = none, netAmount = none, balance = none;
        // An admission not yet discharged has no final bill, so its three bill figures stay blank.
        // All other registrations show them.
        if (!(billKind == u"I" && fieldText(rs, "discharge").trimmed().toUpper() != u"Y")) {
            conc = rs.value(QStringLiteral("dptcons"));
            netAmount = rs.value(QStringLiteral("FinalBIllAmount"));
            beforeConc = rs.value(QStringLiteral("TotalBIllAmount"));
        }
        // When concessions are asked for, even an open admission shows what has been granted so
        // far.
        if (withConcession)
            conc = rs.value(QStringLiteral("dptcons"));
        const QString patKey = patno.trimmed().toUpper();
        // The balance goes on the first live receipt of the registration. A cancelled one is
        // passed over without being remembered, so a later receipt still gets it. The money object
        // exists here, as it was made under the same tick once there were rows.
        if (withBalance && !cancelled && !patKey.isEmpty() && !balanced.contains(patKey)) {
            balanced.insert(patKey);
            balance = paise(money->money(patno, valuedAt, QStringLiteral("PROV")).balance);
        }

        QString service, serviceNames;
        // Outpatient rows name what was billed under the receipt; inpatient rows name the kind of
        // payment in place of it. For any other kind both cells stay empty.
        if (billKind == u"O" || billKind == u"G") {
            const ReceiptServices found = servicesByReceipt.of(fieldText(rs, "rectno").trimmed().toUpper());
            service = found.departments;
            serviceNames = found.services;
        } else if (billKind == u"I") {
            service = paymentTypeCaption(ptype, true);
        }

        // A cheque number marks the record as having cheque details. Without one, date and bank
        // are left null too, whatever the record holds in them.
        const bool cheque = !fieldText(rs, "chqno").trimmed().isEmpty();
        // The values stand in the order of resultFields. For a cancelled receipt the amount, the
        // concession and both bill figures are null, which keeps them out of the column totals.
        QVariantList row{QDateTime(moment.date(), QTime()),
                         cheque ? QVariant(QDateTime(fieldDate(rs, "chqdt").date(), QTime())) : QVariant(),
                         toMinute(moment),
                         service,
                         serviceNames,
                         patno,
                         fieldText(rs, "pcode"),
                         name,
                         fieldText(rs, "paymode"),
                         cheque ? QVariant(fieldText(rs, "chqno")) : QVariant(),
                         cancelled ? none : conc,
                         cheque ? QVariant(fieldText(rs, "bankname")) : QVariant(),
                         cancelled ? none : QVariant(signedAmount),
                         fieldText(rs, "rectno"),
                         fieldText(rs, "username"),
                         fieldText(rs, "billno"),
                         balance,
                         kind,
                         cancelled ? none : beforeConc,
                         cancelled ? none : netAmount};
        // Cancelled receipts are listed as well; they are held back only from the sums that feed
        // the footers.
        rows.appendRow(row);
        if (!cancelled)
            addSums(sums, fieldText(rs, "type").trimmed().toUpper(), kind,
                    fieldText(rs, "paymode").trimmed().toUpper(), raw, ptype);
    }
    // Handed over before the test for rows, so the caller receives zeros when nothing was found.
    // After a run stopped midway the caller's sums are left as they were.
    if (sumsOut)
        *sumsOut = sums;
    if (rows.rowCount() == 0) {
        msgBox(QStringLiteral("Sorry!!!!  No Data Found"));
        return std::nullopt;
    }
    setFooters(r, sums, options);
    setHeadings(r, options);
    // This field holds the word from dailyCollectionKind, such as RECEIPT or REFUND, and not the
    // payment's own code.
    options.group = QStringLiteral("ptype");
    return memoryRows(resultFields(), std::move(rows));
}

}  // namespace daily_collection_report

double reportWidth(const ReportRequest& request, const QString& box)
{
    return toNumber(request.inputs.value(box));
}

// Wraps the column part of a report so that a form's widths replace the built-in ones; the rows
// are untouched. The keys of widths must be trimmed and in upper case, because the field name is
// looked up that way. A negative value for others leaves unlisted columns as they are.
ReportProcedure withFormWidths(ReportProcedure procedure, QHash<QString, int> widths, int others)
{
    // The old function is moved into the new one before the new one takes its place, so the call
    // below reaches the original columns.
    procedure.columns = [columns = std::move(procedure.columns), widths = std::move(widths),
                         others](const ReportRequest& request) {
        reportColumnList list = columns(request);
        for (auto& entry : list) {
            // The lookup is by field and not by caption, so two columns that print the same field,
            // as Sno and Receipt No do, get the same width.
            const auto it = widths.constFind(entry.value->varname.trimmed().toUpper());
            if (it != widths.cend())
                entry.value->Length = static_cast<qint16>(*it);
            else if (others >= 0)
                entry.value->Length = static_cast<qint16>(others);
        }
        return list;
    };
    return procedure;
}

ReportPeriod reportDays(const ReportRequest& request, const QString& fromBox, const QString& toBox)
{
    // Only the days are kept; a time of day in either box is dropped.
    return {request.date(fromBox).date(), request.date(toBox).date()};
}

// Sorts a payment code into one of three words. An empty or unknown code ends up as REFUND, so a
// new kind of payment has to be known to paymentKindCodes before it can count as a receipt.
QString dailyCollectionKind(const QString& ptype)
{
    const QString code = ptype.trimmed().toUpper();
    if (code.isEmpty())
        return QStringLiteral("REFUND");
    if (paymentKindCodes(payment_kind::Payments).contains(code))
        return QStringLiteral("RECEIPT");
    if (paymentKindCodes(payment_kind::Credits).contains(code))
        return QStringLiteral("CNOTE");
    return QStringLiteral("REFUND");
}

// The sums pointer may be null. Otherwise it is kept as it is and written at each completed run,
// so its target must live as long as the returned procedure.
ReportProcedure dailyCollectionReport(ReportProgress progress, DailyCollectionSums* sums)
{
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) { return daily_collection_report::collectionColumns(r); };
    p.rows = [progress = std::move(progress), sums](const ReportRequest& r, ReportRunOptions& options) {
        return daily_collection_report::collectionRows(r, options, progress, sums);
    };
    return p;
}

// Adds up the concessions of a registration's lines, with admissions giving 0: lines of 400 at 10
// percent and 200 at 5 percent give 40 + 10 = 50. The sum is rounded once at the end, so small
// fractions are not lost line by line.
double registrationConcession(const QString& patno)
{
    const QString kind = lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("typ"));
    if (kind.trimmed().toUpper() == u"I")
        return 0;
    double sum = 0;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select consp, amt from billtr where patno = ? and consp > 0"), {patno}));
    for (; !rs.eof(); rs.moveNext())
        sum += fieldNumber(rs, "amt") * fieldNumber(rs, "consp") / 100;
    return roundHalfEven(sum, 2);
}

// Registers the plain report, with neither a progress callback nor a place for the sums.
void registerDailyCollectionReport()
{
    addReportProcedure(QStringLiteral("dcrreport"), dailyCollectionReport());
}

}  // namespace vitalora
