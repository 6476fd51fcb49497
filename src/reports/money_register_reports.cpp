// The money registers on IPD registrations: the discharged and admitted patients
// (PrintPatDisReport, PrintAdmPatReport), the balance report (printBalanceReport) and the bills
// payment register (PrintBillPaymentSummary), each filling its work table as setRegisterFill chooses.

#include "reports/deposit_reports.h"

#include "billing/bill_amount.h"
#include "billing/registration_money.h"
#include "billing/room_lookups.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "reportkit/report_frame.h"
#include "reports/deposit_report_parts.h"

#include <functional>
#include <optional>

namespace vitalora {

namespace deposit_reports {

// The same where the register's own period or range chooses the index (the admissions or the
// discharges of the period, the bill numbers), the kind only filtering what it finds.
SqlFragment registerPatients(const QString& prefix)
{
    return SqlFragment(QLatin1Char(' ') + dbConnection().dialect().filterOnly(billColumn(prefix, "typ")) +
                           QStringLiteral(" = ?"),
                       {QStringLiteral("I")});
}

// A range of consultant codes in charge, both ends included, compared as text; none unless both
// boxes hold a code.
struct ConsultantRange {
    QString first;
    QString last;
    bool inForce() const { return !first.isEmpty() && !last.isEmpty(); }
};

ConsultantRange consultantRange(const ReportRequest& r)
{
    return {r.text(QStringLiteral("txtconcodeFrom")).trimmed(), r.text(QStringLiteral("txtconcodeTo")).trimmed()};
}

SqlFragment consultantCondition(const QString& prefix, const ConsultantRange& range)
{
    if (!range.inForce())
        return {};
    const QString column = billColumn(prefix, "consinch");
    return SqlFragment(QStringLiteral(" and ") + column + QStringLiteral(" >= ? and ") + column +
                           QStringLiteral(" <= ?"),
                       {range.first, range.last});
}

// The instants a register's selection runs over: its period, or one step of a fill written in
// steps, so that a step's statement selects by its own part alone.
struct Instants {
    QDateTime start;
    QDateTime end;
    Instants(const ReportPeriod& period) : start(period.start()), end(period.end()) {}
    Instants(const QDateTime& from, const QDateTime& to) : start(from), end(to) {}
};

// " column >= ? and column < ?" over the instants.
SqlFragment instantsCondition(const QString& column, const Instants& instants)
{
    return SqlFragment(QLatin1Char(' ') + column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?"),
                       {instants.start, instants.end});
}

QDateTime dayOf(const QVariant& value)
{
    return toDateValue(value).date().startOfDay();
}

// ---- Discharged and admitted patients (tmptable) ----

// One row of tmptable for a registration of the selection (rs on it) and its money; roomInName: the
// room code follows the name in parentheses.
RecordBuffer registerRow(const Recordset& rs, const QDateTime& vdate, const RegistrationMoney& m,
                         bool roomInName = false)
{
    QString name = fieldText(rs, "pname").trimmed();
    if (roomInName)
        name += u'(' + fieldText(rs, "roomno").trimmed() + u')';
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("vdate"), vdate);
    addUpdateField(row, QStringLiteral("patno"), fieldText(rs, "patno"));
    addUpdateField(row, QStringLiteral("discharge"), fieldText(rs, "discharge"));
    addUpdateField(row, QStringLiteral("billno"), fieldText(rs, "billno"));
    addUpdateField(row, QStringLiteral("consinch"), fieldText(rs, "consinch"));
    addUpdateField(row, QStringLiteral("roomno"), fieldText(rs, "roomno"));
    addUpdateField(row, QStringLiteral("name"), name);
    addUpdateField(row, QStringLiteral("namt"), paise(m.gross));
    addUpdateField(row, QStringLiteral("pay"), paise(m.net));
    addUpdateField(row, QStringLiteral("consa"), paise(m.concession));
    addUpdateField(row, QStringLiteral("paid"), paise(m.paid));
    addUpdateField(row, QStringLiteral("REFUND"), paise(m.refund));
    addUpdateField(row, QStringLiteral("CREDIT"), paise(m.credit));
    addUpdateField(row, QStringLiteral("cname"), fieldText(rs, "consname"));
    addUpdateField(row, QStringLiteral("balance"), paise(m.balance));
    return row;
}

// The registrations of BILLS b the condition picks, with the patient's and the consultant's names
// (their codes when missing) and the latest room.
SqlFragment registrationsWithNames(const SqlFragment& condition, const QString& order)
{
    return SqlFragment(QStringLiteral("select b.patno, b.billno, b.consinch, b.disdate, b.panel, b.pcode, ") +
                       storedBillColumns(QStringLiteral("b")) + QStringLiteral(", ") +
                       nameOrCode(QStringLiteral("p"), QStringLiteral("b.pcode")) + QStringLiteral(" as pname, ") +
                       nameOrCode(QStringLiteral("c"), QStringLiteral("b.consinch")) +
                       QStringLiteral(" as consname, ") + lastRoomExpression(QStringLiteral("b.patno")) +
                       QStringLiteral(" as roomno from BILLS b left join PATIENT p on p.code = b.pcode "
                                      "left join CONSMAST c on c.code = b.consinch where")) +
           condition + QStringLiteral(" order by ") + order;
}

// ---- The money registers' work tables ----

RegisterFill registerFill = RegisterFill::OnServer;

void setRegisterFill(RegisterFill fill)
{
    registerFill = fill;
}

// Of a register's admissions (kind I), those valued at their stored amounts whatever kind is
// asked for: the discharged, as billAmountOf values them (prefix "b." or empty); stored false:
// the others.
QString valuedAsStored(const QString& prefix, bool stored = true)
{
    return dbConnection().dialect().flagIs(billColumn(prefix, "discharge"), u'Y', stored);
}

// " and " the registrations a register values on the client: all of them row by row, else those
// not valued as stored (these the server fill writes).
SqlFragment valuedOnClient(const QString& prefix)
{
    if (registerFill == RegisterFill::RowByRow)
        return {};
    return SqlFragment(QStringLiteral(" and ") + valuedAsStored(prefix, false));
}

// A register's rows of the registrations valued as stored, for one insert ... select: the
// selection's registrations of BILLS b as one select q, with the columns the registers print
// from (patno, billno, consinch, discharge, panel, admission, disdate, pname, consname, roomno)
// and the bill's figures with the live payments, unrounded, as SelectionMoney gives them for a
// bill valued as stored (gross, conc, net, paid, credit, refund, balance); extra: more columns
// of q. selection: the condition on BILLS b, bare: the same without the prefix.
SqlFragment storedRegistrations(const SqlFragment& selection, const SqlFragment& bare, const SqlFragment& extra = {})
{
    const QString net = QStringLiteral("coalesce(b.amt, 0.0)");
    const QString concession = QStringLiteral("(coalesce(b.consa, 0.0) + coalesce(b.dptcons, 0.0))");
    const auto paid = [](const char* column) {
        return QStringLiteral("coalesce(m.%1, 0.0)").arg(QLatin1String(column));
    };
    SqlFragment sql(
        QStringLiteral("select b.patno, b.billno, b.consinch, b.discharge, b.panel, b.admission, b.disdate, ") +
        nameOrCode(QStringLiteral("p"), QStringLiteral("b.pcode")) + QStringLiteral(" as pname, ") +
        nameOrCode(QStringLiteral("c"), QStringLiteral("b.consinch")) + QStringLiteral(" as consname, ") +
        lastRoomExpression(QStringLiteral("b.patno")) + QStringLiteral(" as roomno, ") + net + u'+' + concession +
        QStringLiteral(" as gross, ") + concession + QStringLiteral(" as conc, ") + net + QStringLiteral(" as net, ") +
        paid("paid") + QStringLiteral(" as paid, ") + paid("credit") + QStringLiteral(" as credit, ") + paid("refund") +
        QStringLiteral(" as refund, ") + net + QStringLiteral(" - (") + paid("balpaid") + u'+' + paid("credit") + u'-' +
        paid("refund") + QStringLiteral(") + ") + paid("debit") + QStringLiteral(" as balance"));
    sql += extra;
    sql += QStringLiteral(" from BILLS b left join PATIENT p on p.code = b.pcode "
                          "left join CONSMAST c on c.code = b.consinch");
    sql += joinedPaymentSums(QStringLiteral("b.patno"), bare + QStringLiteral(" and ") + valuedAsStored(QString()),
                             QStringLiteral("m"));
    sql += QStringLiteral(" where");
    sql += selection;
    sql += QStringLiteral(" and ") + valuedAsStored(QStringLiteral("b."));
    return sql;
}

// The register's name column: the patient's name trimmed, the room after it in parentheses.
QString registerName(bool roomInName)
{
    const QString name = QStringLiteral("coalesce(trim(q.pname), '')");
    return roomInName ? name + QStringLiteral(" || '(' || coalesce(trim(q.roomno), '') || ')'") : name;
}

// The columns of tmptable registerRow writes, over q (vdate: the day's column).
QList<std::pair<const char*, QString>> storedRegisterColumns(const char* vdate, bool roomInName)
{
    return {{"vdate", writtenDaySql(QString::fromLatin1(vdate))},
            {"patno", writtenCharSql(QStringLiteral("patno"))},
            {"discharge", writtenCharSql(QStringLiteral("discharge"))},
            {"billno", writtenCharSql(QStringLiteral("billno"))},
            {"consinch", writtenTextSql(QStringLiteral("consinch"))},
            {"roomno", writtenCharSql(QStringLiteral("roomno"))},
            {"name", registerName(roomInName)},
            {"namt", writtenPaiseSql(QStringLiteral("gross"))},
            {"pay", writtenPaiseSql(QStringLiteral("net"))},
            {"consa", writtenPaiseSql(QStringLiteral("conc"))},
            {"paid", writtenPaiseSql(QStringLiteral("paid"))},
            {"refund", writtenPaiseSql(QStringLiteral("refund"))},
            {"credit", writtenPaiseSql(QStringLiteral("credit"))},
            {"cname", writtenTextSql(QStringLiteral("consname"))},
            {"balance", writtenPaiseSql(QStringLiteral("balance"))}};
}

// Empties the work table and writes the registrations valued as stored by the fill (none when
// blank) and the rows valued on the client, in one transaction.
void refillRegister(const QString& table, const SqlFragment& fill, QList<RecordBuffer>& rows)
{
    if (!fill.isBlank())
        logReportQuery(fill);
    ensureTable(table);
    Transaction transaction;
    emptyReportTable(table);
    if (!fill.isBlank())
        executeQuery(fill);
    if (!rows.isEmpty())
        insertRecords(table, rows);
    transaction.commit();
}

// ---- A fill written on the server in steps ----
//
// One insert ... select over a year of registrations runs for a good part of a second (seconds on a
// busy server) with no event processed: the wait window would look hung. The registrations valued
// as stored are written instead in a step for each serverFillStepRows of the registrations selected
// (at most kMostFillSteps), each over an equal part of the time between the first and the last
// registration selected; after each the bar moves on by the rows written and the window repaints.
// A selection of fewer rows is written by one statement. Rows and their numbering are those of one
// statement over the whole period.

int serverFillStepRows = 500;
constexpr qsizetype kMostFillSteps = 16;

void setServerFillStepRows(int rows)
{
    serverFillStepRows = std::max(1, rows);
}

// The registrations a register selects (all of them, however each is valued), with the instants
// that cut its period into the fill's steps: the first step from the period's start, the last up
// to its end, the others at equal parts of the time from the first registration's date to the last.
struct FillSteps {
    qsizetype rows = 0;
    QList<QDateTime> bounds; // steps + 1 instants
    qsizetype steps() const { return bounds.size() - 1; }
    // Step i's part of the period, which its statement selects in place of the whole period.
    Instants part(qsizetype i) const { return {bounds[i], bounds[i + 1]}; }
};

// selection: the register's condition on BILLS b; column: its date column there ("b.disdate").
FillSteps fillSteps(const SqlFragment& selection, const QString& column, const ReportPeriod& period)
{
    FillSteps steps;
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select count(*), min(") + column + QStringLiteral("), max(") +
                                  column + QStringLiteral(") from BILLS b where")) +
                      selection);
    steps.rows = rs.eof() ? 0 : qsizetype(toNumber(rs.value(0)));
    steps.bounds.append(period.start());
    const QDateTime first = steps.rows > 0 ? toDateValue(rs.value(1)) : QDateTime();
    const QDateTime last = steps.rows > 0 ? toDateValue(rs.value(2)) : QDateTime();
    const qsizetype parts = std::min(kMostFillSteps, (steps.rows + serverFillStepRows - 1) / serverFillStepRows);
    if (parts > 1 && first.isValid() && last.isValid() && first < last) {
        const qint64 span = first.secsTo(last) + 1;
        for (qsizetype k = 1; k < parts; ++k) {
            const QDateTime cut = first.addSecs(span * k / parts);
            if (cut > steps.bounds.last() && cut < period.end())
                steps.bounds.append(cut);
        }
    }
    steps.bounds.append(period.end());
    return steps;
}

// Writes the work table's stored rows step by step, after the rows valued on the client, in one
// transaction; step(i, written) is the fill of step i (written: the rows of the steps before it).
// The bar, at reached when the fill starts, moves on by the rows each step writes, and stands at
// its end after the last (a balance report leaves out the zero balances it selected).
void refillRegisterInSteps(const QString& table, const FillSteps& steps,
                           const std::function<SqlFragment(qsizetype, qsizetype)>& step, QList<RecordBuffer>& rows,
                           RowProgress& bar, qsizetype reached)
{
    ensureTable(table);
    Transaction transaction;
    emptyReportTable(table);
    if (!rows.isEmpty())
        insertRecords(table, rows);
    qsizetype written = 0;
    for (qsizetype i = 0; i < steps.steps(); ++i) {
        const SqlFragment fill = step(i, written);
        if (i == 0)
            logReportQuery(fill);
        written += executeCounted(fill);
        bar.moveTo(i + 1 == steps.steps() ? steps.rows : reached + written);
    }
    transaction.commit();
}

SqlFragment dischargedIn(const QString& prefix, const Instants& period, const ConsultantRange& range)
{
    return registerPatients(prefix) + discharged(prefix) + QStringLiteral(" and") +
           instantsCondition(billColumn(prefix, "disdate"), period) + consultantCondition(prefix, range);
}

// roomInName: the room code follows the name in parentheses (the form's room column is hidden).
// False when progress stopped the run. A discharged bill is valued at its stored amounts: on the
// server, written in steps over parts of the period, the bar over every registration selected and
// moved after each step; on the client the bar moves with every registration read.
bool fillDischargedPatients(const ReportPeriod& period, const ConsultantRange& range, bool roomInName,
                            const ReportProgress& progress)
{
    QList<RecordBuffer> rows;
    if (registerFill == RegisterFill::OnServer) {
        const FillSteps steps =
            fillSteps(dischargedIn(QStringLiteral("b."), period, range), QStringLiteral("b.disdate"), period);
        RowProgress bar(steps.rows);
        if (!reportGoesOn(progress, 0, QString()))
            return false;
        QList<std::pair<const char*, QString>> columns = storedRegisterColumns("disdate", roomInName);
        columns.append({{"sno", QStringLiteral("q.sno")},
                        {"disdate", writtenMinuteSql(QStringLiteral("disdate"))},
                        {"admdate", writtenMinuteSql(QStringLiteral("admission"))}});
        // Each step numbers its rows on from those of the steps before it.
        const auto step = [&](qsizetype i, qsizetype written) {
            return workTableFill(
                QStringLiteral("tmptable"), columns,
                storedRegistrations(
                    dischargedIn(QStringLiteral("b."), steps.part(i), range), dischargedIn(QString(), steps.part(i), range),
                    SqlFragment(QStringLiteral(", row_number() over (order by b.disdate, b.patno) + ? as sno"),
                                {qlonglong(written)})));
        };
        refillRegisterInSteps(QStringLiteral("tmptable"), steps, step, rows, bar, 0);
        return true;
    }
    int sno = 0;
    Recordset rs = openRecordset(registrationsWithNames(dischargedIn(QStringLiteral("b."), period, range),
                                                        QStringLiteral("b.disdate, b.patno")));
    const SelectionMoney money(rs, dischargedIn(QString(), period, range), false);
    const int count = rs.recordCount();
    RowProgress bar(count);
    for (; !rs.eof(); rs.moveNext()) {
        const QString message = QStringLiteral("%1 of %2").arg(++sno).arg(count);
        bar.moveTo(sno);
        if (!reportGoesOn(progress, sno - 1, message))
            return false;
        const QVariant disdate = rs.value(QStringLiteral("disdate"));
        const RegistrationMoney m = money.money(fieldText(rs, "patno"), toDateValue(disdate), QStringLiteral("ACT"));
        RecordBuffer row = registerRow(rs, dayOf(disdate), m, roomInName);
        addUpdateField(row, QStringLiteral("sno"), sno);
        addUpdateField(row, QStringLiteral("disdate"), dateOrZero(disdate));
        addUpdateField(row, QStringLiteral("admdate"), dateOrZero(rs.value(QStringLiteral("admission"))));
        rows.append(std::move(row));
    }
    refillRegister(QStringLiteral("tmptable"), {}, rows);
    return true;
}

SqlFragment admittedIn(const QString& prefix, const Instants& period, const ConsultantRange& range)
{
    return registerPatients(prefix) + QStringLiteral(" and") +
           instantsCondition(billColumn(prefix, "admission"), period) + consultantCondition(prefix, range);
}

// The admissions of the period valued as on the day; false when the progress call stopped the
// run. roomAfterName: the name carries the room in brackets ("Asha Rao(204)"). The discharged
// ones are valued at their stored amounts, written on the server; the others row by row.
bool fillAdmittedPatients(const ReportPeriod& period, const ConsultantRange& range, const QDate& asOn,
                          bool roomAfterName, const ReportProgress& progress)
{
    QList<RecordBuffer> rows;
    int n = 0;
    const bool onServer = registerFill == RegisterFill::OnServer;
    std::optional<FillSteps> steps;
    if (onServer)
        steps = fillSteps(admittedIn(QStringLiteral("b."), period, range), QStringLiteral("b.admission"), period);
    Recordset rs = openRecordset(registrationsWithNames(
        admittedIn(QStringLiteral("b."), period, range) + valuedOnClient(QStringLiteral("b.")),
        range.inForce() ? QStringLiteral("b.consinch, b.admission, b.patno") : QStringLiteral("b.admission, b.patno")));
    const SelectionMoney money(rs, admittedIn(QString(), period, range) + valuedOnClient(QString()), true);
    const int count = rs.recordCount();
    // The progress window's bar runs over every registration selected: moved on every fifth one
    // valued here, then after each step of the rows written on the server.
    RowProgress bar(steps ? steps->rows : count);
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        bar.reached(n);
        const QString message = n % 5 == 0 ? QStringLiteral("%1 of %2").arg(n).arg(count) : QString();
        if (!reportGoesOn(progress, n - 1, message))
            return false;
        const QVariant admission = rs.value(QStringLiteral("admission"));
        const RegistrationMoney m = money.money(fieldText(rs, "patno"), asOn.startOfDay(), QStringLiteral("PROV"));
        RecordBuffer row = registerRow(rs, dayOf(admission), m, roomAfterName);
        // The admission's time orders the rows of one day (it is not printed).
        addUpdateField(row, QStringLiteral("admdate"), dateOrZero(admission));
        rows.append(std::move(row));
    }
    if (!onServer) {
        refillRegister(QStringLiteral("tmptable"), {}, rows);
        return true;
    }
    if (!reportGoesOn(progress, n, QString()))
        return false;
    QList<std::pair<const char*, QString>> columns = storedRegisterColumns("admission", roomAfterName);
    columns.append({"admdate", writtenMinuteSql(QStringLiteral("admission"))});
    const auto step = [&](qsizetype i, qsizetype) {
        return workTableFill(
            QStringLiteral("tmptable"), columns,
            storedRegistrations(admittedIn(QStringLiteral("b."), steps->part(i), range),
                                admittedIn(QString(), steps->part(i), range)));
    };
    refillRegisterInSteps(QStringLiteral("tmptable"), *steps, step, rows, bar, n);
    return true;
}

// The amount columns of the discharged and admitted patients' reports, in the order of the layout,
// each width wide.
void addRegisterAmountColumns(reportColumnList& columns, const ReportColumnOptions& options, bool creditNoteFirst,
                              const QVariant& width = 11)
{
    const ReportColumnOptions sum = totalled(options);
    // The amount before concession: "Total Amt", as the balance report captions it.
    addReportColumn(columns, QStringLiteral("Total Amt"), QStringLiteral("namt"), width, sum);
    addReportColumn(columns, QStringLiteral("Concession"), QStringLiteral("consa"), width, sum);
    addReportColumn(columns, QStringLiteral("Payable"), QStringLiteral("pay"), width, sum);
    addReportColumn(columns, QStringLiteral("Paid"), QStringLiteral("paid"), width, sum);
    if (creditNoteFirst) {
        addReportColumn(columns, QStringLiteral("C Note"), QStringLiteral("credit"), width, sum);
        addReportColumn(columns, QStringLiteral("Refund"), QStringLiteral("refund"), width, sum);
    } else {
        addReportColumn(columns, QStringLiteral("Refund"), QStringLiteral("refund"), width, sum);
        addReportColumn(columns, QStringLiteral("C Note"), QStringLiteral("credit"), width, sum);
    }
    addReportColumn(columns, QStringLiteral("Balance"), QStringLiteral("Balance"), width, sum);
}

// The admitted patient report's inputs: the standard report's, or the admitted patient form's
// under its own names (form).
struct AdmittedChoice {
    ReportPeriod period;
    ConsultantRange range;
    QDate asOn;
};

AdmittedChoice admittedChoice(const ReportRequest& r, bool form)
{
    AdmittedChoice c;
    c.period = reportPeriod(r);
    if (form) {
        c.range = {r.text(QStringLiteral("confrom")).trimmed(), r.text(QStringLiteral("conto")).trimmed()};
        c.asOn = r.date(QStringLiteral("provdate")).date();
    } else {
        c.range = consultantRange(r);
        c.asOn = r.has(QStringLiteral("asonDate")) ? r.date(QStringLiteral("asonDate")).date() : c.period.to;
    }
    return c;
}

// ---- Balance report ----

struct BalanceChoice {
    ReportPeriod period;
    QDate asOn;
    bool byDischarge = true;
    bool panelChosen = false;
    QString panel;
    bool zeroBalances = false;
};

// The balance report form (Balance) names its inputs apart: Combo1 the status, provdate the as-on
// day, zerobal the zero balances; a panel typed is a panel chosen.
BalanceChoice balanceFormChoice(const ReportRequest& r)
{
    BalanceChoice c;
    c.period = reportPeriod(r);
    c.asOn = r.date(QStringLiteral("provdate")).date();
    c.byDischarge = r.text(QStringLiteral("Combo1")).trimmed().toUpper() == u"DISCHARGED";
    c.panel = r.text(QStringLiteral("txtpanel")).trimmed();
    c.panelChosen = !c.panel.isEmpty();
    c.zeroBalances = r.isChecked(QStringLiteral("zerobal"));
    return c;
}

BalanceChoice balanceChoice(const ReportRequest& r)
{
    BalanceChoice c;
    c.period = reportPeriod(r);
    c.asOn = r.has(QStringLiteral("asonDate")) ? r.date(QStringLiteral("asonDate")).date() : c.period.to;
    c.byDischarge = !r.has(QStringLiteral("comPatStatus")) ||
                    r.text(QStringLiteral("comPatStatus")).trimmed().toUpper() == u"DISCHARGED";
    c.panelChosen = r.isChecked(QStringLiteral("chkpanel"));
    c.panel = r.text(QStringLiteral("txtpanel")).trimmed();
    c.zeroBalances = r.isChecked(QStringLiteral("chkshowBalance"));
    return c;
}

// The balance report's registrations whose date is within the instants.
SqlFragment balanceSelection(const QString& prefix, const BalanceChoice& c, const Instants& within)
{
    SqlFragment sql = registerPatients(prefix);
    if (c.byDischarge)
        sql += discharged(prefix) + QStringLiteral(" and") + instantsCondition(billColumn(prefix, "disdate"), within);
    else
        sql += QStringLiteral(" and") + instantsCondition(billColumn(prefix, "admission"), within);
    if (c.panelChosen) {
        const QString panel = billColumn(prefix, "panel");
        if (c.panel.toUpper() == u"REGULAR")
            sql += QStringLiteral(" and (") + panel + QStringLiteral(" is null or trim(") + panel +
                   QStringLiteral(") = '')");
        else
            sql += SqlFragment(QStringLiteral(" and ") + panel + QStringLiteral(" = ?"), {c.panel});
    }
    return sql;
}

SqlFragment balanceSelection(const QString& prefix, const BalanceChoice& c)
{
    return balanceSelection(prefix, c, c.period);
}

// false: the progress call stopped the run.
bool fillBalanceReport(const BalanceChoice& c, const ReportProgress& progress)
{
    const SqlFragment sql = registrationsWithNames(
        balanceSelection(QStringLiteral("b."), c) + valuedOnClient(QStringLiteral("b.")), QStringLiteral("b.patno"));
    logReportQuery(sql);
    QList<RecordBuffer> rows;
    int n = 0;
    const bool onServer = registerFill == RegisterFill::OnServer;
    const QString dateColumn = c.byDischarge ? QStringLiteral("disdate") : QStringLiteral("admission");
    std::optional<FillSteps> steps;
    if (onServer)
        steps = fillSteps(balanceSelection(QStringLiteral("b."), c), QStringLiteral("b.") + dateColumn, c.period);
    Recordset rs = openRecordset(sql);
    const SelectionMoney money(rs, balanceSelection(QString(), c) + valuedOnClient(QString()), true);
    const int count = rs.recordCount();
    // The progress window's bar runs over every registration selected: moved on every fifth one
    // valued here, then after each step of the rows written on the server.
    RowProgress bar(steps ? steps->rows : count);
    for (; !rs.eof(); rs.moveNext()) {
        const QString message = ++n % 5 == 0 ? QStringLiteral("%1 of %2").arg(n).arg(count) : QString();
        bar.reached(n);
        if (!reportGoesOn(progress, n - 1, message))
            return false;
        const RegistrationMoney m = money.money(fieldText(rs, "patno"), c.asOn.startOfDay(), QStringLiteral("PROV"));
        if (!c.zeroBalances && paise(m.balance) == 0)
            continue;
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("vdate"),
                       dayOf(rs.value(c.byDischarge ? QStringLiteral("disdate") : QStringLiteral("admission"))));
        addUpdateField(row, QStringLiteral("billno"), fieldText(rs, "billno"));
        addUpdateField(row, QStringLiteral("name"), fieldText(rs, "pname"));
        addUpdateField(row, QStringLiteral("discharge"), fieldText(rs, "discharge"));
        addUpdateField(row, QStringLiteral("patno"), fieldText(rs, "patno"));
        addUpdateField(row, QStringLiteral("panel"), fieldText(rs, "panel"));
        addUpdateField(row, QStringLiteral("totalamt"), paise(m.gross));
        addUpdateField(row, QStringLiteral("consa"), paise(m.concession));
        addUpdateField(row, QStringLiteral("namt"), paise(m.net));
        addUpdateField(row, QStringLiteral("credit"), paise(m.credit));
        addUpdateField(row, QStringLiteral("paid"), paise(m.paid));
        addUpdateField(row, QStringLiteral("refund"), paise(m.refund));
        addUpdateField(row, QStringLiteral("balance"), paise(m.balance));
        rows.append(std::move(row));
    }
    if (!onServer) {
        refillRegister(QStringLiteral("tmptable"), {}, rows);
        return true;
    }
    if (!reportGoesOn(progress, n, QString()))
        return false;
    const QString balance = writtenPaiseSql(QStringLiteral("balance"));
    const auto step = [&](qsizetype i, qsizetype) {
        return workTableFill(
            QStringLiteral("tmptable"),
            {{"vdate", writtenDaySql(c.byDischarge ? QStringLiteral("disdate") : QStringLiteral("admission"))},
             {"billno", writtenCharSql(QStringLiteral("billno"))},
             {"name", writtenTextSql(QStringLiteral("pname"))},
             {"discharge", writtenCharSql(QStringLiteral("discharge"))},
             {"patno", writtenCharSql(QStringLiteral("patno"))},
             {"panel", writtenCharSql(QStringLiteral("panel"))},
             {"totalamt", writtenPaiseSql(QStringLiteral("gross"))},
             {"consa", writtenPaiseSql(QStringLiteral("conc"))},
             {"namt", writtenPaiseSql(QStringLiteral("net"))},
             {"credit", writtenPaiseSql(QStringLiteral("credit"))},
             {"paid", writtenPaiseSql(QStringLiteral("paid"))},
             {"refund", writtenPaiseSql(QStringLiteral("refund"))},
             {"balance", balance}},
            storedRegistrations(balanceSelection(QStringLiteral("b."), c, steps->part(i)),
                                balanceSelection(QString(), c, steps->part(i))),
            c.zeroBalances ? QString() : QStringLiteral(" where ") + balance + QStringLiteral(" <> 0"));
    };
    refillRegisterInSteps(QStringLiteral("tmptable"), *steps, step, rows, bar, n);
    return true;
}

// ---- Bills payment register ----

struct PaymentRegisterChoice {
    ReportPeriod period;
    bool byDates = true;
    QString firstBill;
    QString lastBill;
};

SqlFragment paymentRegisterSelection(const QString& prefix, const PaymentRegisterChoice& c)
{
    if (c.byDates)
        return registerPatients(prefix) + QStringLiteral(" and") +
               periodCondition(billColumn(prefix, "admission"), c.period);
    const QString billno = billColumn(prefix, "billno");
    return registerPatients(prefix) + SqlFragment(QStringLiteral(" and ") + billno + QStringLiteral(" >= ? and ") +
                                                      billno + QStringLiteral(" <= ?"),
                                                  {c.firstBill, c.lastBill});
}

// false: the progress call stopped the run.
bool fillBillsPaymentRegister(const PaymentRegisterChoice& c, WaitWindow* wait, const ReportProgress& progress)
{
    // A registration not yet discharged is valued as on the day of the run.
    const QDateTime today = serverDate();
    const SqlFragment sql = registrationsWithNames(
        paymentRegisterSelection(QStringLiteral("b."), c) + valuedOnClient(QStringLiteral("b.")),
        c.byDates ? QStringLiteral("b.admission, b.patno") : QStringLiteral("b.billno, b.patno"));
    Recordset rs = openRecordset(sql);
    const SelectionMoney money(rs, paymentRegisterSelection(QString(), c) + valuedOnClient(QString()), true);
    QList<RecordBuffer> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const QString patno = fieldText(rs, "patno");
        const QString message = QStringLiteral("Checkeing for The Registration No. ") + patno;
        if (wait)
            wait->setText(message);
        if (!reportGoesOn(progress, rows.size(), message))
            return false;
        const QVariant disdate = rs.value(QStringLiteral("disdate"));
        const bool isDischarged = fieldText(rs, "discharge").trimmed().toUpper() == u"Y";
        const RegistrationMoney m =
            money.money(patno, isDischarged ? toDateValue(disdate) : today, QStringLiteral("PROV"));
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("regnno"), patno);
        addUpdateField(row, QStringLiteral("pname"), fieldText(rs, "pname"));
        addUpdateField(row, QStringLiteral("adate"), dateOrZero(rs.value(QStringLiteral("admission"))));
        addUpdateField(row, QStringLiteral("ddate"), dateOrZero(disdate));
        addUpdateField(row, QStringLiteral("billno"), fieldText(rs, "billno"));
        addUpdateField(row, QStringLiteral("amt"), paise(m.gross));
        addUpdateField(row, QStringLiteral("paid"), paise(m.paid));
        addUpdateField(row, QStringLiteral("balance"), paise(m.balance));
        addUpdateField(row, QStringLiteral("conc"), paise(m.concession));
        addUpdateField(row, QStringLiteral("pay"), paise(m.net));
        addUpdateField(row, QStringLiteral("credit"), paise(m.credit));
        addUpdateField(row, QStringLiteral("refund"), paise(m.refund));
        rows.append(std::move(row));
    }
    SqlFragment fill;
    if (registerFill == RegisterFill::OnServer) {
        if (!reportGoesOn(progress, rows.size(), QString()))
            return false;
        fill = workTableFill(QStringLiteral("tmppayments"),
                             {{"regnno", writtenTextSql(QStringLiteral("patno"))},
                              {"pname", writtenTextSql(QStringLiteral("pname"))},
                              {"adate", writtenMinuteSql(QStringLiteral("admission"))},
                              {"ddate", writtenMinuteSql(QStringLiteral("disdate"))},
                              {"billno", writtenTextSql(QStringLiteral("billno"))},
                              {"amt", writtenPaiseSql(QStringLiteral("gross"))},
                              {"paid", writtenPaiseSql(QStringLiteral("paid"))},
                              {"balance", writtenPaiseSql(QStringLiteral("balance"))},
                              {"conc", writtenPaiseSql(QStringLiteral("conc"))},
                              {"pay", writtenPaiseSql(QStringLiteral("net"))},
                              {"credit", writtenPaiseSql(QStringLiteral("credit"))},
                              {"refund", writtenPaiseSql(QStringLiteral("refund"))}},
                             storedRegistrations(paymentRegisterSelection(QStringLiteral("b."), c),
                                                 paymentRegisterSelection(QString(), c)));
    }
    refillRegister(QStringLiteral("tmppayments"), fill, rows);
    return true;
}

} // namespace deposit_reports

ReportProcedure dischargePatientReport(DischargePatientLayout layout, ReportProgress progress)
{
    using namespace deposit_reports;
    const bool form = layout == DischargePatientLayout::ConsultantForm;
    // The form's consultant boxes are confrom and conto.
    const auto rangeOf = [form](const ReportRequest& r) {
        return form ? ConsultantRange{r.text(QStringLiteral("confrom")).trimmed(),
                                      r.text(QStringLiteral("conto")).trimmed()}
                    : consultantRange(r);
    };
    ReportProcedure p;
    p.columns = [form, rangeOf](const ReportRequest& r) {
        reportColumnList columns;
        const bool byConsultant = rangeOf(r).inForce();
        if (form) {
            // The names as wide as tpatname, the room as troom; every other width is fixed.
            const QVariant nameWidth = reportWidth(r, QStringLiteral("tpatname"));
            const QVariant roomWidth = reportWidth(r, QStringLiteral("troom"));
            const ReportColumnOptions grouped =
                groupedBy(byConsultant ? QStringLiteral("cname") : QStringLiteral("vdate"), fixedWidth());
            if (byConsultant) {
                addReportColumn(columns, QStringLiteral("Disch Date"), QStringLiteral("disdate"), 11, grouped);
                addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("billno"), 10, grouped);
                addReportColumn(columns, QStringLiteral("Room No."), QStringLiteral("roomno"), roomWidth, grouped);
            } else {
                addReportColumn(columns, QStringLiteral("Cons. Name"), QStringLiteral("cname"), nameWidth, grouped);
                addReportColumn(columns, QStringLiteral("Regn No"), QStringLiteral("patno"), 10, grouped);
                addReportColumn(columns, QStringLiteral("Room No"), QStringLiteral("roomno"), roomWidth, grouped);
            }
            addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), nameWidth, grouped);
            addRegisterAmountColumns(columns, grouped, byConsultant);
            return columns;
        }
        if (byConsultant) {
            const ReportColumnOptions byConsultant =
                adjustable(groupedBy(QStringLiteral("cname"), familyColumn(kIpdReportFamily)));
            addReportColumn(columns, QStringLiteral("Disch Date"), QStringLiteral("disdate"), 11,
                            fixedWidth(byConsultant));
            addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("billno"), 10,
                            fixedWidth(byConsultant));
            addReportColumn(columns, QStringLiteral("Room No."), QStringLiteral("roomno"), 10, byConsultant);
            addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), 20, byConsultant);
            addRegisterAmountColumns(columns, byConsultant, true);
        } else {
            const ReportColumnOptions byDay =
                adjustable(groupedBy(QStringLiteral("vdate"), familyColumn(kIpdReportFamily)));
            addReportColumn(columns, QStringLiteral("Cons. Name"), QStringLiteral("cname"), 20, byDay);
            addReportColumn(columns, QStringLiteral("Regn No"), QStringLiteral("patno"), 10, fixedWidth(byDay));
            addReportColumn(columns, QStringLiteral("Room No"), QStringLiteral("roomno"), 10, byDay);
            addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), 20, byDay);
            addRegisterAmountColumns(columns, byDay, false);
        }
        return columns;
    };
    p.rows = [form, rangeOf, progress = std::move(progress)](const ReportRequest& r,
                                                             ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        const ConsultantRange range = rangeOf(r);
        // With no room column on the form the room follows the name.
        const bool roomInName = form && reportWidth(r, QStringLiteral("troom")) <= 0;
        if (!fillDischargedPatients(period, range, roomInName, progress))
            return std::nullopt;
        // The form writes its dates as 10/Mar/2026, each followed by a blank.
        const auto day = [form](const QDate& d) { return form ? englishDay(d) + u' ' : headingDate(d); };
        options.headings[0] = QStringLiteral("Discharge Patient Report From ") + day(period.from) +
                              QStringLiteral("  To ") + day(period.to);
        return openRecordset(SqlFragment(
            range.inForce() ? QStringLiteral("select * from tmptable order by cname, consinch, billno, patno")
                            : QStringLiteral("select * from tmptable order by vdate, billno, patno")));
    };
    return p;
}

ReportProcedure admittedPatientReport(AdmittedPatientLayout layout, ReportProgress progress)
{
    using namespace deposit_reports;
    const bool form = layout == AdmittedPatientLayout::AdmissionForm;
    ReportProcedure p;
    p.columns = [form](const ReportRequest& r) {
        reportColumnList columns;
        const bool byConsultant = admittedChoice(r, form).range.inForce();
        ReportColumnOptions grouped =
            groupedBy(byConsultant ? QStringLiteral("cname") : QStringLiteral("vdate"), familyColumn(kIpdReportFamily));
        // The standard report offers every column for width; the form sizes them from its boxes.
        if (!form)
            grouped = adjustable(grouped);
        const QVariant nameWidth = form ? QVariant(reportWidth(r, QStringLiteral("tpatname"))) : QVariant(15);
        const QVariant roomWidth = form ? QVariant(reportWidth(r, QStringLiteral("troom"))) : QVariant(11);
        if (byConsultant)
            addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("vdate"), 12, grouped);
        else
            addReportColumn(columns, QStringLiteral("Cons. Name"), QStringLiteral("cname"),
                            form ? QVariant(reportWidth(r, QStringLiteral("tconsname"))) : QVariant(12), grouped);
        addReportColumn(columns, QStringLiteral("Reg No"), QStringLiteral("patno"), 10, grouped);
        addReportColumn(columns, QStringLiteral("bill No"), QStringLiteral("billno"), 10, grouped);
        if (byConsultant) {
            addReportColumn(columns, QStringLiteral("Room No."), QStringLiteral("roomno"), roomWidth, grouped);
            addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), nameWidth, grouped);
        } else {
            addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), nameWidth, grouped);
            addReportColumn(columns, QStringLiteral("Room No."), QStringLiteral("roomno"), roomWidth, grouped);
        }
        addReportColumn(columns, QStringLiteral("Disch"), QStringLiteral("discharge"), 5, grouped);
        addRegisterAmountColumns(columns, grouped, byConsultant,
                                 form ? QVariant(reportWidth(r, QStringLiteral("tamt"))) : QVariant(11));
        return columns;
    };
    p.rows = [form, progress = std::move(progress)](const ReportRequest& r,
                                                    ReportRunOptions& options) -> std::optional<Recordset> {
        const AdmittedChoice c = admittedChoice(r, form);
        const bool roomAfterName = form && reportWidth(r, QStringLiteral("troom")) <= 0;
        if (!fillAdmittedPatients(c.period, c.range, c.asOn, roomAfterName, progress))
            return std::nullopt;
        Recordset rows = openRecordset(SqlFragment(
            c.range.inForce() ? QStringLiteral("select * from tmptable order by cname, consinch, admdate, patno")
                              : QStringLiteral("select * from tmptable order by vdate, admdate, patno")));
        if (rows.eof()) {
            msgBox(QStringLiteral("Sorry!!!!  No Data Found"));
            return std::nullopt;
        }
        options.headings[0] = QStringLiteral("Admitted Patient Report From ") + englishDay(c.period.from) +
                              QStringLiteral("  To ") + englishDay(c.period.to) + QStringLiteral(" as on ") +
                              englishDay(c.asOn);
        return rows;
    };
    return p;
}

ReportProcedure balanceReport(BalanceLayout layout, ReportProgress progress)
{
    using namespace deposit_reports;
    const bool form = layout == BalanceLayout::BalanceForm;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byDate = groupedBy(QStringLiteral("vdate"), familyColumn(kIpdReportFamily));
        reportColumnList columns;
        for (const auto& [caption, field, width] : {std::tuple{"Bill No", "billno", 10},
                                                    {"Regn No.", "patno", 10},
                                                    {"Patient Name", "name", 16},
                                                    {"Panel", "panel", 10},
                                                    {"Total Amt", "totalamt", 10},
                                                    {"Cons Amt", "consa", 10},
                                                    {"Credit Amt", "credit", 10},
                                                    {"Net Amt", "namt", 10},
                                                    {"Paid", "paid", 10},
                                                    {"Refund Amt", "refund", 10}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, byDate);
        addReportColumn(columns, QStringLiteral("Balance"), QStringLiteral("balance"), 10, totalled(byDate));
        return columns;
    };
    p.rows = [form, progress = std::move(progress)](const ReportRequest& r,
                                                    ReportRunOptions& options) -> std::optional<Recordset> {
        const BalanceChoice c = form ? balanceFormChoice(r) : balanceChoice(r);
        if (!fillBalanceReport(c, progress))
            return std::nullopt;
        QString& heading = options.headings[0];
        if (c.byDischarge)
            heading = QStringLiteral(" Balance Report Of Discharge Patients  From  ") + headingDate(c.period.from) +
                      QStringLiteral("  To  ") + headingDate(c.period.to);
        else
            heading = QStringLiteral(" Balance Report Of Admitted Patients  From  ") + headingDate(c.period.from) +
                      QStringLiteral("  To  ") + headingDate(c.period.to) + QStringLiteral(" as On ") +
                      headingDate(c.asOn);
        if (!c.panel.isEmpty())
            heading += QStringLiteral(" for ") + c.panel;
        return openRecordset(SqlFragment(QStringLiteral("select * from tmptable order by vdate, billno, patno")));
    };
    return p;
}

ReportProcedure billsPaymentRegisterReport(BillsPaymentLayout layout, ReportProgress progress)
{
    using namespace deposit_reports;
    const bool form = layout == BillsPaymentLayout::SummaryForm;
    ReportProcedure p;
    p.columns = [form](const ReportRequest& r) {
        const ReportColumnOptions free = adjustable(familyColumn(kIpdReportFamily));
        reportColumnList columns;
        // The summary form sizes the name from its box; its other width boxes size nothing.
        const QVariant nameWidth = form ? QVariant(reportWidth(r, QStringLiteral("txtpname"))) : QVariant(20);
        for (const auto& [caption, field, width] : {std::tuple{"Regn No.", "Regnno", QVariant(10)},
                                                    {"Patient name", "pname", nameWidth},
                                                    {"Admission", "adate", QVariant(6)},
                                                    {"Discharge", "ddate", QVariant(6)},
                                                    {"Bill No", "billno", QVariant(10)}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, free);
        for (const auto& [caption, field] : {std::pair{"Amount", "Amt"},
                                             {"Concession", "conc"},
                                             {"payable Amount", "pay"},
                                             {"Paid", "paid"},
                                             {"Credit Note", "credit"},
                                             {"Refund", "Refund"},
                                             {"Balance", "balance"}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), 11, totalled(free));
        return columns;
    };
    p.rows = [form, progress = std::move(progress)](const ReportRequest& r,
                                                    ReportRunOptions& options) -> std::optional<Recordset> {
        PaymentRegisterChoice c;
        if (form) {
            c.period = reportDays(r, QStringLiteral("kvdate1"), QStringLiteral("kvDate2"));
            c.byDates = optionChosen(r, QStringLiteral("Option1"), true);
            c.firstBill = r.text(QStringLiteral("Text1")).trimmed();
            c.lastBill = r.text(QStringLiteral("Text2")).trimmed();
            if (!fillBillsPaymentRegister(c, nullptr, progress))
                return std::nullopt;
        } else {
            c.period = reportPeriod(r);
            c.byDates = optionChosen(r, QStringLiteral("optDateWise"), true);
            c.firstBill = r.text(QStringLiteral("txtfromBill")).trimmed();
            c.lastBill = r.text(QStringLiteral("txtToBill")).trimmed();
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillBillsPaymentRegister(c, wait.get(), progress);
        }
        options.headings[0] = c.byDates ? QStringLiteral("Bills Payment Register From ") + headingDate(c.period.from) +
                                              QStringLiteral(" TO ") + headingDate(c.period.to)
                                        : QStringLiteral("Bills Payment Register For Bill No. ") + c.firstBill +
                                              QStringLiteral(" TO ") + c.lastBill;
        return openRecordset(SqlFragment(c.byDates
                                             ? QStringLiteral("select * from tmppayments order by adate, regnno")
                                             : QStringLiteral("select * from tmppayments order by billno, regnno")));
    };
    return p;
}

} // namespace vitalora
