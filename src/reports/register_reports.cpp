// The registers: the bill register (printBillRegister), the OPD card list (PrintOPDCardListReport)
// and the OPD register (PrintOPDRegister, filled into the work table TEMPOPDREG).

#include "reports/register_reports.h"

#include "billing/bill_amount.h"
#include "billing/registration_money.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "reportkit/report_frame.h"

#include <algorithm>

namespace vitalora {

namespace register_reports {

// One printed line of the bill register. A cancelled bill's line carries no money.
struct BillRegisterLine {
    QDateTime bdate;
    QString billno;
    QString patno;
    QString pname;
    QString panel;
    bool money = true;
    double amt = 0, conc = 0, namt = 0, pamt = 0, ramt = 0, camt = 0, bal = 0, ndays = 0;
};

// The columns of BILLS a line reads, with the patient's name (the code when the patient is missing).
const QString kBillColumns =
    QStringLiteral("select b.patno, b.billno, b.pcode, b.panel, b.nodays, b.disdate, b.amt, b.consa, b.dptcons, "
                   "coalesce(p.name, b.pcode) as pname from BILLS b left join PATIENT p on p.code = b.pcode where ");

// A full line from the bill's row (rs on it): its amounts as stored, what was paid, refunded and
// credited whenever, and the balance.
BillRegisterLine fullLine(const Recordset& rs, const QDateTime& bdate, const QString& billno, const QString& patno,
                          const SelectionMoney& money)
{
    BillRegisterLine line;
    line.bdate = bdate;
    line.billno = billno;
    line.patno = patno;
    line.ndays = toNumber(rs.value(QStringLiteral("nodays")));
    line.pname = nullToText(rs.value(QStringLiteral("pname")));
    line.panel = nullToText(rs.value(QStringLiteral("panel")));
    const RegistrationMoney m =
        money.money(nullToText(rs.value(QStringLiteral("patno"))), bdate, QStringLiteral("ACT"));
    line.namt = m.net;
    line.amt = m.gross;
    line.conc = m.concession;
    line.pamt = m.paid;
    line.ramt = m.refund;
    line.camt = m.credit;
    line.bal = m.balance;
    return line;
}

Recordset billRegisterRows(QList<BillRegisterLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const BillRegisterLine& a, const BillRegisterLine& b) { return a.billno < b.billno; });
    const QVariant noMoney{QMetaType(QMetaType::Double)};
    QList<QVariantList> rows;
    rows.reserve(lines.size());
    for (const BillRegisterLine& l : lines) {
        const auto money = [&](double v) { return l.money ? QVariant(v) : noMoney; };
        rows.append({l.bdate, l.billno, l.patno, l.pname, l.panel, money(l.amt), money(l.conc), money(l.namt),
                     money(l.pamt), money(l.ramt), money(l.camt), money(l.bal), money(l.ndays)});
    }
    return memoryRows({{QStringLiteral("bdate"), ColType::DateTime},
                       {QStringLiteral("billno"), ColType::VarChar, 30},
                       {QStringLiteral("patno"), ColType::VarChar, 30},
                       {QStringLiteral("pname")},
                       {QStringLiteral("PANEL")},
                       {QStringLiteral("amt"), ColType::Double},
                       {QStringLiteral("conc"), ColType::Double},
                       {QStringLiteral("namt"), ColType::Double},
                       {QStringLiteral("pamt"), ColType::Double},
                       {QStringLiteral("Ramt"), ColType::Double},
                       {QStringLiteral("camt"), ColType::Double},
                       {QStringLiteral("bal"), ColType::Double},
                       {QStringLiteral("ndays"), ColType::Double}},
                      rows);
}

const QString kCheckingBill = QStringLiteral("Checking   For   Bill No. ");

// Told the registration of each line as it is read; false stops the run.
using BillRegisterProgress = std::function<bool(const QString& message)>;

// The discharged bills of the period; nullopt when the progress call stopped the run.
std::optional<QList<BillRegisterLine>> regularBills(const ReportPeriod& period, const BillRegisterProgress& checking)
{
    const SqlFragment discharged = SqlFragment(QStringLiteral("discharge = ? and"), {QStringLiteral("Y")}) +
                                   periodCondition(QStringLiteral("disdate"), period);
    const SelectionMoney money(discharged, false);
    QList<BillRegisterLine> lines;
    SqlFragment sql = SqlFragment(kBillColumns) +
                      SqlFragment(QStringLiteral("b.discharge = ? and"), {QStringLiteral("Y")}) +
                      periodCondition(QStringLiteral("b.disdate"), period) + QStringLiteral(" order by b.disdate");
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString patno = nullToText(rs.value(QStringLiteral("patno")));
        if (!checking(kCheckingBill + patno))
            return std::nullopt;
        lines.append(fullLine(rs, toDateValue(rs.value(QStringLiteral("disdate"))),
                              nullToText(rs.value(QStringLiteral("billno"))), patno, money));
    }
    return lines;
}

// Every bill number of the register issued in the period: a cancelled one as its cancellation,
// a live one as its bill (left out when no bill carries the number). One statement reads each
// entry with its bill: a cancelled entry's by its registration, a live entry's by its number (the
// lowest registration of the bills that carry it); a second the payments.
std::optional<QList<BillRegisterLine>> registerBills(const ReportPeriod& period, const BillRegisterProgress& checking)
{
    const SqlFragment issued = periodCondition(QStringLiteral("billdate"), period);
    const Dialect& dialect = dbConnection().dialect();
    const QString cancelled = QStringLiteral("upper(trim(e.cancel)) = 'Y'");
    // Each entry with its bill, as two reads in one statement, each through a plain equality on the
    // bill's key or its number's index: a live entry (or one of no mark, which finds no bill) by its
    // number, several bills of the number once a bill, the lowest registration first; a cancelled
    // entry by its registration. The bill's stored figures come with it.
    const auto entryRead = [&](const QString& livePatno, const QString& bill, const QString& which) {
        return SqlFragment(QStringLiteral("select e.billdate, e.billno as entrybillno, e.patno as entrypatno, "
                                          "e.cancel, e.username, e.amt as entryamt, b.patno, b.nodays, b.panel, "
                                          "coalesce(p.name, b.pcode) as pname, ") +
                           storedBillColumns(QStringLiteral("b")) + QStringLiteral(", ") + livePatno +
                           QStringLiteral(" as livepatno from BillRegister e left join BILLS b on ") + bill +
                           QStringLiteral(" left join PATIENT p on p.code = b.pcode where")) +
               periodCondition(QStringLiteral("e.billdate"), period) + QStringLiteral(" and ") + which;
    };
    const SqlFragment sql =
        entryRead(QStringLiteral("b.patno"),
                QStringLiteral("e.cancel is not null and b.billno = ") + dialect.trimmedCode(QStringLiteral("e.billno")),
                QStringLiteral("(e.cancel is null or not ") + cancelled + u')') +
        QStringLiteral(" union all ") +
        entryRead(QStringLiteral("null"), QStringLiteral("b.patno = ") + dialect.trimmedCode(QStringLiteral("e.patno")),
                cancelled) +
        QStringLiteral(" order by entrybillno, livepatno");
    Recordset entries = openRecordset(sql);
    // The money of the bills read, the payments of the registrations of the period's entries and of
    // the bills that carry their numbers.
    const SelectionMoney money(
        entries,
        SqlFragment(QStringLiteral("patno in (select patno from BillRegister where")) + issued +
            QStringLiteral(" union select x.patno from BILLS x where x.billno in (select billno from BillRegister "
                           "where") +
            issued + QStringLiteral("))"),
        false);
    QList<BillRegisterLine> lines;
    QString previous;
    bool first = true;
    for (; !entries.eof(); entries.moveNext()) {
        const QDateTime billdate = toDateValue(entries.value(QStringLiteral("billdate")));
        const QString billno = nullToText(entries.value(QStringLiteral("entrybillno")));
        if (!first && billno == previous)
            continue; // another bill of the same number
        first = false;
        previous = billno;
        const QString patno = nullToText(entries.value(QStringLiteral("entrypatno")));
        if (!checking(kCheckingBill + patno))
            return std::nullopt;
        const bool found = !entries.value(QStringLiteral("patno")).isNull();
        if (isYes(nullToText(entries.value(QStringLiteral("cancel"))))) {
            BillRegisterLine line;
            line.money = false;
            line.bdate = billdate;
            line.billno = billno;
            line.patno = patno;
            if (found) {
                line.pname = QStringLiteral("Canceled By ") +
                             nullToText(entries.value(QStringLiteral("username"))).trimmed() + QStringLiteral("\r\n") +
                             nullToText(entries.value(QStringLiteral("pname"))).trimmed() + QLatin1Char('*') +
                             numberText(toNumber(entries.value(QStringLiteral("entryamt"))));
                line.panel = nullToText(entries.value(QStringLiteral("panel")));
            }
            lines.append(line);
            continue;
        }
        if (found)
            lines.append(fullLine(entries, billdate, billno, patno, money));
    }
    return lines;
}

} // namespace register_reports

ReportProcedure billRegisterReport(BillRegisterLayout layout, ReportProgress progress)
{
    using namespace register_reports;
    const bool form = layout == BillRegisterLayout::RegisterForm;
    ReportProcedure p;
    p.columns = [form](const ReportRequest& r) {
        // A cancelled bill's line holds no amounts: its money cells print empty; a live bill's zero
        // prints as 0.00.
        ReportColumnOptions money;
        money.blanknull = true;
        const ReportColumnOptions fixed = fixedWidth();
        const ReportColumnOptions fixedMoney = totalled(fixedWidth(money));
        reportColumnList columns;
        if (form) {
            // The form's widths from its boxes: refunds and credit notes share the credit note's box,
            // and the form prints no days column.
            auto width = [&](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
            addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), width("tdate"), fixed);
            addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("billno"), width("tbillno"), fixed);
            addReportColumn(columns, QStringLiteral("Regn. No."), QStringLiteral("patno"), width("tpatno"), fixed);
            addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pname"), width("tpname"), fixed);
            addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 11, fixedMoney);
            addReportColumn(columns, QStringLiteral("Conc."), QStringLiteral("conc"), width("tconc"), fixedMoney);
            addReportColumn(columns, QStringLiteral("Net Amt"), QStringLiteral("namt"), 11, fixedMoney);
            addReportColumn(columns, QStringLiteral("Amt Paid"), QStringLiteral("pamt"), 11, fixedMoney);
            addReportColumn(columns, QStringLiteral("Amt Refund"), QStringLiteral("ramt"), width("tcamt"), fixedMoney);
            addReportColumn(columns, QStringLiteral("Cr Note"), QStringLiteral("camt"), width("tcamt"), fixedMoney);
            addReportColumn(columns, QStringLiteral("Balance"), QStringLiteral("bal"), 11, fixedMoney);
            addReportColumn(columns, QStringLiteral("Panel"), QStringLiteral("panel"), width("tpanel"), fixed);
            return columns;
        }
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), 11, fixed);
        addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("billno"), 10);
        addReportColumn(columns, QStringLiteral("Regn. No."), QStringLiteral("patno"), 10);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pname"), 15);
        // The gross amount is as wide as the net amount beside it: at 8 a five-figure amount loses
        // its digit grouping ("15165.00" beside "1,516.50").
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 11, fixedMoney);
        addReportColumn(columns, QStringLiteral("Conc."), QStringLiteral("conc"), 8, fixedMoney);
        addReportColumn(columns, QStringLiteral("Net Amt"), QStringLiteral("namt"), 11, fixedMoney);
        addReportColumn(columns, QStringLiteral("Amt Paid"), QStringLiteral("pamt"), 11, fixedMoney);
        addReportColumn(columns, QStringLiteral("Amt Refund"), QStringLiteral("ramt"), 8, totalled(money));
        ReportColumnOptions days = money;
        days.showdecimal = false;
        addReportColumn(columns, QStringLiteral("No Of Days"), QStringLiteral("ndays"), 8, days);
        addReportColumn(columns, QStringLiteral("Cr Note"), QStringLiteral("camt"), 8, totalled(money));
        addReportColumn(columns, QStringLiteral("Balance"), QStringLiteral("bal"), 11, fixedMoney);
        addReportColumn(columns, QStringLiteral("Panel"), QStringLiteral("panel"), 6);
        return columns;
    };
    p.rows = [form, progress = std::move(progress)](const ReportRequest& r,
                                                    ReportRunOptions& options) -> std::optional<Recordset> {
        // The form: its own dates, "&With Canceled Bills" unless "&Regular Bills" is chosen; the
        // standard report: fdate, tdate and optbillReg.
        const ReportPeriod period =
            form ? reportDays(r, QStringLiteral("Text1"), QStringLiteral("Text2")) : reportPeriod(r);
        const bool regular = form ? optionChosen(r, QStringLiteral("Option1"), false)
                                  : optionChosen(r, QStringLiteral("optbillReg"), true);
        std::optional<QList<BillRegisterLine>> lines;
        if (form) {
            qsizetype n = 0;
            const BillRegisterProgress checking = [&](const QString& message) {
                return reportGoesOn(progress, n++, message);
            };
            lines = regular ? regularBills(period, checking) : registerBills(period, checking);
        } else {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            const BillRegisterProgress checking = [&](const QString& message) {
                wait->setText(message);
                return true;
            };
            lines = regular ? regularBills(period, checking) : registerBills(period, checking);
        }
        if (!lines)
            return std::nullopt;
        options.headings[0] = QStringLiteral("Bill register from ") + headingDate(period.from) +
                              QStringLiteral(" to ") + headingDate(period.to);
        return billRegisterRows(std::move(*lines));
    };
    return p;
}

ReportProcedure opdCardListReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Regn.No."), QStringLiteral("PatNo"), 10);
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), 11);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pName"), 20);
        addReportColumn(columns, QStringLiteral("Consulatnt"), QStringLiteral("cname"), 20);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        // A registration whose patient or consultant in charge has no master row is not listed.
        const SqlFragment sql =
            SqlFragment(QStringLiteral("select bills.bdate, bills.Patno, patient.Name as pname, consmast.name as cname "
                                       "from bills, patient, consmast where bills.typ = ? and"),
                        {QStringLiteral("O")}) +
            periodCondition(QStringLiteral("bills.bdate"), period) +
            QStringLiteral(" and patient.code = bills.pcode and consmast.code = bills.consINCH "
                           "order by bills.bdate, bills.patno");
        options.headings[0] = QStringLiteral("OPD Card List From ") + headingDateLiteral(period.from, QTime(0, 0)) +
                              QStringLiteral(" To ") + headingDateLiteral(period.to, QTime(23, 59));
        return openRecordset(sql);
    };
    return p;
}

namespace register_reports {

OpdTypeChoice opdTypeChoice(const ReportRequest& r)
{
    OpdTypeChoice choice;
    choice.code = r.text(QStringLiteral("txtOPDType")).trimmed();
    if (choice.code.isEmpty())
        return choice;
    choice.services = {QString(), QString(), QString()};
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select FCHCODE, RECHCODE, REFCODE, NAME from opdtype where code = ?"), {choice.code}));
    if (!rs.eof()) {
        choice.services = {nullToText(rs.value(1)).trimmed(), nullToText(rs.value(0)).trimmed(),
                           nullToText(rs.value(2)).trimmed()};
        choice.name = nullToText(rs.value(3)).trimmed();
    }
    return choice;
}

// The register's order: the line's day, its registration, the line.
const QStringList kOpdRegisterOrderColumns{QStringLiteral("billtr.BDATE"), QStringLiteral("billtr.patno"),
                                           QStringLiteral("billtr.zrowid")};
const QString kOpdRegisterOrder = kOpdRegisterOrderColumns.join(QStringLiteral(", "));

SqlFragment opdRegisterLines(const ReportRequest& r, const OpdTypeChoice& type)
{
    SqlFragment sql(QStringLiteral(
        " from billtr inner join bills on bills.patno = billtr.patno inner join patient on patient.CODE = bills.PCODE "
        "inner join consmast on consmast.CODE = billtr.CONS where"));
    if (!type.code.isEmpty())
        sql += SqlFragment(QStringLiteral(" bills.typeopd = ? and"), {type.code});
    sql += periodCondition(QStringLiteral("billtr.BDATE"), reportPeriod(r));
    sql += SqlFragment(QStringLiteral(" and (billtr.STATUS is null or billtr.STATUS <> ?)"), {QStringLiteral("C")});
    if (!type.code.isEmpty())
        sql += SqlFragment(QStringLiteral(" and billtr.icode in (?,?,?)"), type.services);
    if (r.isChecked(QStringLiteral("chkpanel")))
        sql += SqlFragment(QStringLiteral(" and bills.PANEL = ?"), {r.text(QStringLiteral("txtpanel")).trimmed()});
    else if (!r.isChecked(QStringLiteral("chkshowBalance")))
        // Patients without a panel: the panel code of blanks, stored empty or, in older data, as the
        // code's eight blanks (a Null panel is not one).
        sql += SqlFragment(QStringLiteral(" and rtrim(bills.PANEL) = ?"), {QStringLiteral("")});
    return sql;
}

void fillOpdRegister(const SqlFragment& lines)
{
    // Each column as the line's value read into its column's type and stored by the record writer
    // would be: texts never Null (those of the char columns right-trimmed), numbers 0 for Null, the
    // whole-number columns rounded (SQLite may hold a fraction in one), the line's day at 00:00, and
    // the age as "25 YR 3 MONS ", a part left out when it is not above 0, cut to the column's 20
    // characters.
    const Dialect& dialect = dbConnection().dialect();
    const auto whole = [&](const QString& column) { return dialect.wholeNumberColumn(column); };
    const auto agePart = [&](const QString& column, const char* unit) {
        return QStringLiteral("case when %1 > 0 then cast(%1 as text) || '%2' else '' end")
            .arg(whole(column), QLatin1String(unit));
    };
    const QList<std::pair<const char*, QString>> values{
        {"Pname", QStringLiteral("coalesce(patient.NAME, '')")},
        {"SEX", QStringLiteral("coalesce(rtrim(patient.SEX), '')")},
        {"PATNO", QStringLiteral("rtrim(bills.PATNO)")},
        {"Pcode", QStringLiteral("coalesce(rtrim(bills.pcode), '')")},
        {"UserName", QStringLiteral("coalesce(billtr.username, '')")},
        {"CONS", QStringLiteral("coalesce(consmast.NAME, '')")},
        {"VISITNO", QStringLiteral("coalesce(") + whole(QStringLiteral("billtr.visitno")) + QStringLiteral(", 0)")},
        {"AMT", QStringLiteral("coalesce(billtr.AMT, 0)")},
        {"BDATE", dialect.dayStart(QStringLiteral("billtr.BDATE"))},
        {"AGE", QStringLiteral("substr(") + agePart(QStringLiteral("patient.AGE"), " YR ") + QStringLiteral(" || ") +
                    agePart(QStringLiteral("patient.MONS"), " MONS ") + QStringLiteral(", 1, 20)")}};
    QStringList names{QStringLiteral("sno")};
    QStringList selected{dialect.rowNumberOnInsert(kOpdRegisterOrder)};
    QStringList named;
    for (const auto& [name, value] : values) {
        names.append(QString::fromLatin1(name));
        selected.append(value);
        named.append(value + QStringLiteral(" as ") + QString::fromLatin1(name));
    }
    const QString ordered = QStringLiteral(" order by ") + kOpdRegisterOrder;
    const SqlFragment fill = SqlFragment(QStringLiteral("insert into TEMPOPDREG (") + names.join(QStringLiteral(", ")) +
                                         QStringLiteral(") select ") + selected.join(QStringLiteral(", "))) +
                             lines + ordered;
    ensureTable(QStringLiteral("TEMPOPDREG"));
    // Where the engine runs the selection in parallel only into a new table, the table is made again
    // from it: the lines with their values under the columns' names, numbered over the selection's
    // own order.
    QStringList orderKeys;
    for (qsizetype i = 0; i < kOpdRegisterOrderColumns.size(); ++i) {
        orderKeys.append(QStringLiteral("s.by%1").arg(i));
        named.append(kOpdRegisterOrderColumns[i] + QStringLiteral(" as by%1").arg(i));
    }
    const SqlFragment rows =
        SqlFragment(QStringLiteral("select row_number() over (order by ") + orderKeys.join(QStringLiteral(", ")) +
                    QStringLiteral(") as sno, s.* from (select ") + named.join(QStringLiteral(", "))) +
        lines + (ordered + QStringLiteral(") s"));
    const TableDef* table = dbConnection().findTable(QStringLiteral("TEMPOPDREG"));
    const QStringList remake = table ? dialect.remakeWorkTableFrom(*table, withValuesWritten(rows)) : QStringList();
    logReportQuery(remake.isEmpty() ? fill : rows);
    Transaction transaction;
    for (const QString& setting : dialect.largeSortInTransaction())
        executeQuery(SqlFragment(setting));
    if (remake.isEmpty()) {
        emptyReportTable(QStringLiteral("TEMPOPDREG"));
        executeQuery(fill);
    } else {
        for (const QString& statement : remake)
            executeQuery(SqlFragment(statement));
        dbConnection().clearStatementCache();
    }
    transaction.commit();
}

} // namespace register_reports

ReportProcedure opdRegisterReport()
{
    using namespace register_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byDay = fixedWidth(groupedBy(QStringLiteral("bdate")));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Sno"), QStringLiteral("(sno)"), 3, byDay);
        addReportColumn(columns, QStringLiteral("Regno"), QStringLiteral("Patno"), 10, byDay);
        addReportColumn(columns, QStringLiteral("PHID"), QStringLiteral("Pcode"), 10, byDay);
        addReportColumn(columns, QStringLiteral("Vst"), QStringLiteral("visitno"), 3, byDay);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("PName"), 30, byDay);
        addReportColumn(columns, QStringLiteral("Sex"), QStringLiteral("Sex"), 3, byDay);
        addReportColumn(columns, QStringLiteral("Age"), QStringLiteral("Age"), 8, byDay);
        addReportColumn(columns, QStringLiteral("Consultant"), QStringLiteral("cons"), 20, byDay);
        addReportColumn(columns, QStringLiteral("Amt"), QStringLiteral("amt"), 8, byDay);
        addReportColumn(columns, QStringLiteral("UserName"), QStringLiteral("username"), 12, byDay);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const OpdTypeChoice type = opdTypeChoice(r);
        fillOpdRegister(opdRegisterLines(r, type));
        // Held packed: a year's register is about a million lines. Every column, the day read as
        // its stored text (a date when the writer reads it).
        Recordset lines = openPackedRecordset(SqlFragment(
            QStringLiteral("select sno, Pname, AGE, SEX, ") +
            dbConnection().dialect().dateAsStoredText(QStringLiteral("BDATE")) +
            QStringLiteral(" as BDATE, PATNO, Pcode, CONS, VISITNO, AMT, UserName from TEMPOPDREG order by sno")));
        if (lines.eof()) {
            msgBox(QStringLiteral("Sorry no data found "));
            return std::nullopt;
        }
        const ReportPeriod period = reportPeriod(r);
        const QString from = QLocale(QLocale::English).toString(period.from, QStringLiteral("dd/MMM/yyyy"));
        const QString to = QLocale(QLocale::English).toString(period.to, QStringLiteral("dd/MMM/yyyy"));
        options.headings[0] = type.code.isEmpty()
                                  ? QStringLiteral(" OPD  Register  from ") + from + QStringLiteral(" to ") + to
                                  : QStringLiteral(" OPD  Register of ") + type.name + QStringLiteral(" from ") + from +
                                        QStringLiteral(" to ") + to;
        return lines;
    };
    return p;
}

} // namespace vitalora
