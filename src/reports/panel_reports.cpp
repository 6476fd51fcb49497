// The panel reports: the OPD and IPD panel registers (PrintPanelRegisterOPD, PrintPanelReportIPD),
// admissions counted by consultant and panel (PrintPanelConsReport) or room type
// (PrintPanelWiseRoomOcp), and the concession each panel receives (PrintPenalwiseConcessionReport).

#include "reports/panel_reports.h"

#include "billing/bill_amount.h"
#include "billing/bill_checks.h"
#include "billing/registration_money.h"
#include "billing/room_lookups.h"
#include "billing/service_rate.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <optional>

namespace vitalora {

namespace panel_reports {

const QString kSelectAPanel = QStringLiteral("SELECT A PANEL");
const QString kMultiPanel = QStringLiteral("cmdMultiPanel");

QString textOf(const Recordset& rs, const char* field)
{
    return fieldText(rs, field);
}

// A code as codes are compared: trimmed, in capitals.
QString codeKey(const QString& code)
{
    return code.trimmed().toUpper();
}

QDateTime datePart(const QVariant& value)
{
    return toDateValue(value).date().startOfDay();
}

QString englishDate(const QDate& date, const char* format)
{
    return QLocale(QLocale::English).toString(date, QString::fromLatin1(format));
}

// The day a registration's bill is valued on: its discharge when it is discharged, else the day of
// the run (an admission still in the hospital is charged up to today).
QDateTime billingDate(const Recordset& rs, const QDateTime& runDate)
{
    if (textOf(rs, "discharge").trimmed().toUpper() == u"Y")
        return toDateValue(rs.value(QStringLiteral("disdate")));
    return runDate;
}

// Makes sure of the work table as this run defines it (its columns may follow a master), then
// empties it and writes the rows into it.
void refillPanelTable(const TableDef& table, QList<RecordBuffer>& rows)
{
    ensureTable(table);
    refillWorkTable(table.name, rows);
}

// The chosen panels as a condition " <column> in (?, ...)"; every code counts, blank ones too.
SqlFragment panelsIn(const QString& column, const QStringList& panels)
{
    return SqlFragment(QLatin1Char(' ') + column + QStringLiteral(" in ")) +
           sqlInList(panels, false, false, QString(), true);
}

// ---- OPD panel register ----

TableDef opdRegisterTable()
{
    return TableDef::make(
        QStringLiteral("tmppanelopd"),
        {QStringLiteral("adate,adate date null"), QStringLiteral("Regnno,regnno char(20) null"),
         QStringLiteral("Pname,pname char(100) null"), QStringLiteral("Billno,Billno char(20) null"),
         QStringLiteral("panelid,panelid varchar(20) null"), QStringLiteral("amt,amt float null"),
         QStringLiteral("conc,conc float null"), QStringLiteral("pay,pay float null"),
         QStringLiteral("paid,paid float null"), QStringLiteral("balance,balance float null"),
         QStringLiteral("panel,panel varchar(50) null"), QStringLiteral("rectno,rectno varchar(15) null"),
         QStringLiteral("service,service varchar(250) null"), QStringLiteral("dept,dept varchar(50) null"),
         QStringLiteral("USERNAME,USERNAME VARCHAR(20) NULL")},
        {}, true);
}

// The bill lines that make a registration qualify and that its Service column names: every line
// in the register; the live lines of the chosen departments on the services-availed form (a
// cancelled line was never availed).
SqlFragment opdLinesOf(const ReportRequest& r, OpdPanelLayout layout)
{
    if (layout == OpdPanelLayout::Register)
        return {};
    return SqlFragment(QStringLiteral(" and (t.cancel is null or t.cancel <> 'Y') and t.icode in "
                                      "(select code from SERVICE where grp in ")) +
           sqlInList(r.collection(QStringLiteral("colldpt")), false, false, QString(), true) + QStringLiteral(")");
}

// The registrations the OPD register lists, as a condition on BILLS (prefix: "b." or "BILLS.").
SqlFragment opdRegistrations(const ReportRequest& r, const QStringList& panels, const QString& prefix,
                             OpdPanelLayout layout)
{
    SqlFragment condition = panelsIn(prefix + QStringLiteral("panel"), panels);
    if (optionChosen(r, QStringLiteral("optDateWise"), true))
        condition += QStringLiteral(" and") + periodCondition(prefix + QStringLiteral("bdate"), reportPeriod(r));
    else
        condition += SqlFragment(QStringLiteral(" and ") + prefix + QStringLiteral("patno >= ? and ") + prefix +
                                     QStringLiteral("patno <= ?"),
                                 {r.text(QStringLiteral("txtfromBill")), r.text(QStringLiteral("txtToBill"))});
    if (isYes(getTuning(QStringLiteral("SYRQCASHCRED")))) {
        const QString type = r.text(QStringLiteral("comPatType"));
        if (type == u"CASH" || type == u"CREDIT")
            condition += SqlFragment(QStringLiteral(" and ") + prefix + QStringLiteral("CASHCREDIT = ?"), {type});
    }
    if (layout == OpdPanelLayout::ServicesAvailedForm)
        condition += SqlFragment(QStringLiteral(" and ") + prefix +
                                 QStringLiteral("patno in (select t.patno from BILLTR t where t.patno is not null")) +
                     opdLinesOf(r, layout) + QStringLiteral(")");
    // The kind only filters: its index holds every OPD registration on file, where the date's (or the
    // number's) finds the period's alone (SQLite, having no figures of the table, chose the kind's).
    return condition + SqlFragment(QStringLiteral(" and ") +
                                       dbConnection().dialect().filterOnly(prefix + QStringLiteral("typ")) +
                                       QStringLiteral(" in (?, ?)"),
                                   {QStringLiteral("O"), QStringLiteral("G")});
}

// The descriptions of each registration's bill lines (lines: a condition on BILLTR t) joined with
// commas in line order, as a column of a statement over BILLS b: the descriptions trimmed of blanks,
// and none before the first that is not blank.
SqlFragment servicesOf(const SqlFragment& lines)
{
    // The blanks a description is trimmed of: space, tab, line feed, vertical tab, form feed and return.
    const bool postgres = dbKindOf(app().databaseType) == DbKind::Postgres;
    QStringList blankChars;
    for (int code : {32, 9, 10, 11, 12, 13})
        blankChars.append((postgres ? QStringLiteral("chr(%1)") : QStringLiteral("char(%1)")).arg(code));
    const QString descr = (postgres ? QStringLiteral("coalesce(btrim(t.descr, %1), '')")
                                    : QStringLiteral("coalesce(trim(t.descr, %1), '')"))
                              .arg(blankChars.join(QStringLiteral(" || ")));
    if (postgres)
        return SqlFragment(QStringLiteral("ltrim((select string_agg(") + descr +
                           QStringLiteral(", ',' order by length(t.sno), t.sno) from BILLTR t where t.patno = b.patno")) +
               lines + QStringLiteral("), ',')");
    return SqlFragment(QStringLiteral("ltrim((select group_concat(descr, ',') from (select ") + descr +
                       QStringLiteral(" as descr from BILLTR t where t.patno = b.patno")) +
           lines + QStringLiteral(" order by length(t.sno), t.sno)), ',')");
}

WorkTableFill opdRegisterFill = WorkTableFill::OnServer;

void setRegisterFill(WorkTableFill fill)
{
    opdRegisterFill = fill;
}

// What the register prints of each registration, as the columns of a select over BILLS b (patno,
// bdate, billno, hsno, rectno, disdate, username, the stored bill, services, pname, panelname,
// deptname), and the masters it joins.
SqlFragment opdRegisterColumns(const ReportRequest& r, OpdPanelLayout layout)
{
    return SqlFragment(QStringLiteral("b.patno, b.bdate, b.billno, b.hsno, b.rectno, b.disdate, b.username, ") +
                       storedBillColumns(QStringLiteral("b")) + QStringLiteral(", ")) +
           servicesOf(opdLinesOf(r, layout)) +
           SqlFragment(QStringLiteral(" as services, ") + nameOrCode(QStringLiteral("p"), QStringLiteral("b.pcode")) +
                       QStringLiteral(" as pname, ") + nameOrCode(QStringLiteral("pl"), QStringLiteral("b.panel")) +
                       QStringLiteral(" as panelname, ") + nameOrCode(QStringLiteral("d"), QStringLiteral("b.dept")) +
                       QStringLiteral(" as deptname"));
}

const QString kOpdRegisterMasters =
    QStringLiteral(" from BILLS b left join PATIENT p on p.code = b.pcode left join PANEL pl on pl.code = b.panel "
                   "left join DMAST d on d.code = b.dept");

// The register's text cells: the work table's column and the column of the select it is written from.
const std::pair<const char*, const char*> kOpdRegisterTexts[] = {
    {"regnno", "patno"},  {"panelid", "hsno"},    {"pname", "pname"},       {"rectno", "rectno"},
    {"billno", "billno"}, {"panel", "panelname"}, {"service", "services"},  {"dept", "deptname"},
    {"username", "username"}};

// The register's rows that the server writes: the registrations none of whose live lines is an
// open room stay (those the checkout rules charge) and whose texts fit their columns as they
// stand, each cell as the record writer stores the row the program builds. The money is
// SelectionMoney's for an OPD bill by the provisional rules, in its order of operations (the sums
// added from nothing, chargeOpenStays, then billAmountOf's rounding of the line concessions and
// the round-off). The registrations are a table of their own, and so is the amount before its
// last round-off, so that no engine writes a rounding out again inside the next one.
SqlFragment opdServerFill(const ReportRequest& r, const QStringList& panels, OpdPanelLayout layout)
{
    const SqlFragment bare = opdRegistrations(r, panels, QStringLiteral("BILLS."), layout);
    const bool roundOff = roundsBillAmounts();
    const auto wholeIfRounded = [roundOff](const QString& value) {
        return roundOff ? roundHalfEvenSql(value, 0) : u'(' + value + u')';
    };
    const auto inPaise = [](const QString& value) { return roundHalfEvenSql(value, 2); };
    // A sum as SelectionMoney holds it: added to nothing, 0 when there is none.
    const auto fromNothing = [](const QString& column) {
        return QStringLiteral("(0.0 + coalesce(%1, 0.0))").arg(column);
    };
    const QString gross = fromNothing(QStringLiteral("l.gross"));
    const QString net = fromNothing(QStringLiteral("l.net"));
    const QString billConcession = QStringLiteral("coalesce(b.consa, 0.0)");
    const QString lineConcession = u'(' + fromNothing(QStringLiteral("l.lineconc")) + QStringLiteral(" + ") + billConcession +
                                   QStringLiteral(") - ") + billConcession;
    QStringList money{
        wholeIfRounded(QStringLiteral("((0.0 + ") + gross + QStringLiteral(") - ") +
                       inPaise(u'(' + gross + QStringLiteral(" - ") + net + QStringLiteral(") + 0.0")) +
                       QStringLiteral(") - ") + billConcession) +
            QStringLiteral(" as amount"),
        wholeIfRounded(QStringLiteral("0.0 + ") + gross) + QStringLiteral(" as shown"),
        roundHalfEvenSql(lineConcession, opdConcessionDecimals()) + QStringLiteral(" as rounded"),
        inPaise(lineConcession) + QStringLiteral(" as paiseconc"), billConcession + QStringLiteral(" as billconc"),
        QStringLiteral("coalesce(l.openstays, 0) as openstays")};
    for (const char* column : {"balpaid", "paid", "credit", "refund", "debit"})
        money.append(fromNothing(QStringLiteral("m.") + QLatin1String(column)) + QStringLiteral(" as ") +
                     QLatin1String(column));
    // The registrations are found once, as a table of their own: their lines and payments are then
    // sought through the registration's index (the engine, sizing up the selection as it stands,
    // reads every line and payment on file to hash them against it).
    SqlFragment sql = SqlFragment(QStringLiteral("with sel as materialized (select patno from BILLS where ")) + bare +
                      QStringLiteral("), q0 as materialized (select ") + opdRegisterColumns(r, layout) +
                      QStringLiteral(", ") + money.join(QStringLiteral(", ")) + kOpdRegisterMasters +
                      QStringLiteral(" left join (");
    const SqlFragment selected(QStringLiteral(" patno in (select patno from sel)"));
    sql += provisionalLineSums(selected);
    sql += QStringLiteral(") l on l.patno = b.patno left join (");
    sql += selectionPaymentSums(selected);
    sql += QStringLiteral(") m on m.patno = b.patno where");
    sql += opdRegistrations(r, panels, QStringLiteral("b."), layout);
    sql += QStringLiteral(")");
    // The bill amount: the line concessions as the bill's save rounds them, then the round-off.
    QString registrations = QStringLiteral("select * from q0");
    QString billColumn = QStringLiteral("(q.amount + (q.paiseconc - q.rounded))");
    if (roundOff) {
        sql += QStringLiteral(", q1 as materialized (select q0.*, ") +
               roundHalfEvenSql(QStringLiteral("amount + (paiseconc - rounded)"), 0) + QStringLiteral(" as bill from q0)");
        registrations = QStringLiteral("select * from q1");
        billColumn = QStringLiteral("q.bill");
    }
    sql += QStringLiteral(" ");

    const TableDef table = opdRegisterTable();
    QList<std::pair<const char*, QString>> columns;
    QStringList fits{QStringLiteral("q.openstays = 0")};
    for (const auto& [cell, column] : kOpdRegisterTexts) {
        const ColumnDef* def = table.column(QString::fromLatin1(cell));
        const QString from = QString::fromLatin1(column);
        columns.append({cell, def->type == ColType::Char ? writtenCharSql(from) : writtenTextSql(from)});
        fits.append(fitsColumnSql(from, def->width));
    }
    columns.append({{"adate", writtenDaySql(QStringLiteral("bdate"))}, {"amt", writtenPaiseSql(QStringLiteral("shown"))},
                    {"conc", paiseHalfEvenSql(QStringLiteral("(q.rounded + q.billconc) * 100.0"))},
                    {"pay", paiseHalfEvenSql(billColumn + QStringLiteral(" * 100.0"))},
                    {"paid", writtenPaiseSql(QStringLiteral("paid"))},
                    {"balance", paiseHalfEvenSql(QStringLiteral("((") + billColumn +
                                                 QStringLiteral(" - ((q.balpaid + q.credit) - q.refund)) + q.debit) * 100.0"))}});
    sql += workTableFill(table.name, columns, SqlFragment(registrations),
                         QStringLiteral(" where ") + fits.join(QStringLiteral(" and ")));
    return sql;
}

void fillOpdPanelRegister(const ReportRequest& r, const QStringList& panels, OpdPanelLayout layout, WaitWindow& wait)
{
    const TableDef table = opdRegisterTable();
    const bool onServer = opdRegisterFill == WorkTableFill::OnServer;
    const SqlFragment fill = onServer ? opdServerFill(r, panels, layout) : SqlFragment();
    if (onServer)
        logReportQuery(fill);
    ensureTable(table);
    Transaction transaction;
    emptyReportTable(table.name);
    if (onServer)
        executeQuery(fill);
    // The registrations the server did not write (all of them row by row), valued here.
    SqlFragment sql = SqlFragment(QStringLiteral("select ")) + opdRegisterColumns(r, layout) + kOpdRegisterMasters +
                      QStringLiteral(" where") + opdRegistrations(r, panels, QStringLiteral("b."), layout);
    if (onServer)
        sql += QStringLiteral(" and coalesce(rtrim(b.patno, ") + textBlanksSql() +
               QStringLiteral("), '') not in (select regnno from ") + table.name + u')';
    const QDateTime runDate = serverDate();
    Recordset rs = openRecordset(sql);
    const SelectionMoney money(rs, opdRegistrations(r, panels, QStringLiteral("BILLS."), layout), true);
    QList<RecordBuffer> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const QString patno = textOf(rs, "patno");
        wait.setText(QStringLiteral("CALCULATING FROM ") + patno);
        // The bill as on its billing date, by the provisional rules.
        const RegistrationMoney m = money.money(patno, billingDate(rs, runDate), QStringLiteral("PROV"));
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("REGNnO"), patno);
        addUpdateField(row, QStringLiteral("Panelid"), textOf(rs, "hsno"));
        addUpdateField(row, QStringLiteral("PNAME"), textOf(rs, "pname"));
        addUpdateField(row, QStringLiteral("ADATE"), datePart(rs.value(QStringLiteral("bdate"))));
        addUpdateField(row, QStringLiteral("rectno"), textOf(rs, "rectno"));
        addUpdateField(row, QStringLiteral("BILLNO"), textOf(rs, "billno"));
        addUpdateField(row, QStringLiteral("AMT"), paise(m.gross));
        addUpdateField(row, QStringLiteral("PAID"), paise(m.paid));
        addUpdateField(row, QStringLiteral("BALANCE"), paise(m.balance));
        addUpdateField(row, QStringLiteral("CONC"), paise(m.concession));
        addUpdateField(row, QStringLiteral("PAY"), paise(m.net));
        addUpdateField(row, QStringLiteral("PANEL"), textOf(rs, "panelname"));
        addUpdateField(row, QStringLiteral("service"), textOf(rs, "services"));
        addUpdateField(row, QStringLiteral("dept"), textOf(rs, "deptname"));
        addUpdateField(row, QStringLiteral("USERNAME"), textOf(rs, "username"));
        rows.append(std::move(row));
    }
    if (!rows.isEmpty())
        insertRecords(table.name, rows);
    transaction.commit();
}

// ---- IPD panel register ----

TableDef ipdRegisterTable()
{
    return TableDef::make(
        QStringLiteral("tmppanel"),
        {QStringLiteral("adate,adate date null"), QStringLiteral("ddate,ddate date null"),
         QStringLiteral("Regnno,regnno char(20) null"), QStringLiteral("Pname,pname char(100) null"),
         QStringLiteral("Billno,Billno char(20) null"), QStringLiteral("amt,amt float null"),
         QStringLiteral("conc,conc float null"), QStringLiteral("pay,pay float null"),
         QStringLiteral("paid,paid float null"), QStringLiteral("balance,balance float null"),
         QStringLiteral("pANELidno,pANELidno VARCHAR(50) NULL"), QStringLiteral("CONSNAME,CONSNAME VARCHAR(50) NULL"),
         QStringLiteral("panel,panel varchar(100) null"), QStringLiteral("CREDIT,CREDIT FLOAT NULL"),
         QStringLiteral("REFUND,REFUND FLOAT NULL")},
        {}, true);
}

// The admissions the IPD register lists, by the chosen option, as a condition on BILLS.
SqlFragment ipdRegistrations(const ReportRequest& r, const QStringList& panels, const QString& prefix)
{
    SqlFragment condition = panelsIn(prefix + QStringLiteral("panel"), panels);
    const ReportPeriod period = reportPeriod(r);
    if (optionChosen(r, QStringLiteral("optAdmission"), true)) {
        condition += QStringLiteral(" and") + periodCondition(prefix + QStringLiteral("admission"), period);
    } else {
        if (optionChosen(r, QStringLiteral("optbill"), false))
            condition += SqlFragment(QStringLiteral(" and ") + prefix + QStringLiteral("billno >= ? and ") + prefix +
                                         QStringLiteral("billno <= ?"),
                                     {r.text(QStringLiteral("txtfromBill")), r.text(QStringLiteral("txtToBill"))});
        else
            condition += QStringLiteral(" and") + periodCondition(prefix + QStringLiteral("disdate"), period);
        condition += SqlFragment(QStringLiteral(" and ") + prefix + QStringLiteral("discharge = ?"), {QStringLiteral("Y")});
    }
    // The kind only filters, as on the OPD register: the admission's or the discharge's date finds
    // the period's admissions, where the kind's index reads every admission on file.
    return condition +
           SqlFragment(QStringLiteral(" and ") + dbConnection().dialect().filterOnly(prefix + QStringLiteral("typ")) +
                           QStringLiteral(" = ?"),
                       {QStringLiteral("I")});
}

// The consultants in charge as the register shows them, the master read once for a run: a bill's
// code finds its consultant as trim(code) finds the master's key (in any case). Joined, the
// statement would compare every admission's code with every consultant's: the engine cannot size
// up a year's discharges of the panels (the panels, the dates, the kind and the flag together) and
// loops over the master for each.
class ConsultantsShown {
public:
    ConsultantsShown()
    {
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, pre, name from CONSMAST"))); !rs.eof();
             rs.moveNext())
            masters_.insert(caseFolded(nullToText(rs.value(0))), {rs.value(1), rs.value(2)});
    }
    // The consultant's name as getConsultantName forms it, or the code as stored when he is not
    // on file (none for a Null code).
    QString operator()(const QVariant& code) const
    {
        const QString stored = nullToText(code);
        const auto found = code.isNull() ? masters_.constEnd() : masters_.constFind(caseFolded(blankTrimmed(stored)));
        return found == masters_.constEnd() ? stored : consultantName(stored, found->first, found->second);
    }

private:
    QHash<QString, std::pair<QVariant, QVariant>> masters_;
};

void fillIpdPanelRegister(const ReportRequest& r, const QStringList& panels, WaitWindow& wait)
{
    const QDateTime runDate = serverDate();
    const ConsultantsShown consultants;
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select b.patno, b.disdate, b.billno, b.hsno, b.consinch, ") +
                    storedBillColumns(QStringLiteral("b")) + QStringLiteral(", ") +
                    nameOrCode(QStringLiteral("p"), QStringLiteral("b.pcode")) + QStringLiteral(" as pname, ") +
                    nameOrCode(QStringLiteral("pl"), QStringLiteral("b.panel")) +
                    QStringLiteral(" as panelname from BILLS b left join PATIENT p on p.code = b.pcode "
                                   "left join PANEL pl on pl.code = b.panel where")) +
        ipdRegistrations(r, panels, QStringLiteral("b."));
    Recordset rs = openRecordset(sql);
    // The payments of a year's discharges are grouped by a sort of some hundred thousand rows.
    std::optional<SelectionMoney> money;
    {
        const ReadTransaction reading;
        for (const QString& setting : dbConnection().dialect().largeSortInTransaction())
            executeQuery(SqlFragment(setting));
        money.emplace(rs, ipdRegistrations(r, panels, QStringLiteral("BILLS.")), true);
    }
    QList<RecordBuffer> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const QString patno = textOf(rs, "patno");
        wait.setText(QStringLiteral("CALCULATING FROM ") + patno);
        // The bill as on its billing date, by the provisional rules.
        const RegistrationMoney m = money->money(patno, billingDate(rs, runDate), QStringLiteral("PROV"));
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("REGNnO"), patno);
        addUpdateField(row, QStringLiteral("PNAME"), textOf(rs, "pname"));
        addUpdateField(row, QStringLiteral("ADATE"), datePart(rs.value(QStringLiteral("admission"))));
        if (textOf(rs, "discharge").trimmed().toUpper() == u"Y")
            addUpdateField(row, QStringLiteral("DDATE"), datePart(rs.value(QStringLiteral("disdate"))));
        addUpdateField(row, QStringLiteral("BILLNO"), textOf(rs, "billno"));
        addUpdateField(row, QStringLiteral("AMT"), paise(m.gross));
        addUpdateField(row, QStringLiteral("PAID"), paise(m.paid));
        addUpdateField(row, QStringLiteral("BALANCE"), paise(m.balance));
        addUpdateField(row, QStringLiteral("CONC"), paise(m.concession));
        addUpdateField(row, QStringLiteral("PAY"), paise(m.net));
        addUpdateField(row, QStringLiteral("PANEL"), textOf(rs, "panelname"));
        addUpdateField(row, QStringLiteral("CREDIT"), paise(m.credit));
        addUpdateField(row, QStringLiteral("refund"), paise(m.refund));
        addUpdateField(row, QStringLiteral("CONSNAME"), consultants(rs.value(QStringLiteral("consinch"))));
        addUpdateField(row, QStringLiteral("panelidno"), textOf(rs, "hsno"));
        rows.append(std::move(row));
    }
    refillPanelTable(ipdRegisterTable(), rows);
}

// ---- Counts by consultant in columns of a master ----

// A table of counts: one row per consultant in charge, one column per map entry.
struct CountTable {
    QStringList map;       // "column`code"
    QStringList captions;  // the caption of each entry's column
};

// The map of a master's codes, one column each named from start onwards.
CountTable countColumns(const SqlFragment& codes, const QString& start)
{
    CountTable t;
    QString column = start;
    for (Recordset rs = openRecordset(codes); !rs.eof(); rs.moveNext()) {
        column = nextMapColumn(column);
        const QString code = textOf(rs, "code").trimmed();
        t.map.append(column + QLatin1Char('`') + code);
        t.captions.append(code);
    }
    return t;
}

// The work table of a count report: the fixed columns, then one float column per map entry.
TableDef countTable(const QString& name, const QStringList& fixed, const QStringList& map)
{
    QStringList definitions = fixed;
    for (const QString& entry : map) {
        const QString column = nthToken(1, entry, QStringLiteral("`"));
        definitions.append(column + QLatin1Char(',') + column + QStringLiteral(" float null"));
    }
    return TableDef::make(name, definitions, {}, true);
}

// One consultant's line as it is counted.
struct ConsultantCounts {
    QString code;
    QHash<QString, int> counts;   // column (upper case) -> admissions
    int total = 0;
};

void addCount(ConsultantCounts& line, const QString& column, int n)
{
    line.counts[column.toUpper()] += n;
    line.total += n;
}

// The buffer of a counted line: cons and, for every column counted, its number.
RecordBuffer countRow(const ConsultantCounts& line, const QString& name, const QStringList& columns)
{
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("cons"), name);
    for (const QString& column : columns) {
        const int n = line.counts.value(column.toUpper());
        if (n > 0)
            addUpdateField(row, column, n);
    }
    return row;
}

// ---- Panel wise consultant report ----

struct PanelConsultantRun {
    CountTable table;
};

void fillPanelConsultants(const ReportPeriod& period, PanelConsultantRun& run, WaitWindow& wait)
{
    run.table = countColumns(SqlFragment(QStringLiteral("select code from PANEL order by code")), QStringLiteral("P000"));
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select consinch, panel, count(*) as admissions from BILLS where typ = ? and"),
                    {QStringLiteral("I")}) +
        periodCondition(QStringLiteral("bdate"), period) + QStringLiteral(" group by consinch, panel");
    logReportQuery(sql);
    QList<ConsultantCounts> lines;
    QHash<QString, qsizetype> lineOf;   // consultant code (trimmed, capitals) -> index
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString code = textOf(rs, "consinch");
        auto at = lineOf.constFind(codeKey(code));
        if (at == lineOf.cend()) {
            at = lineOf.insert(codeKey(code), lines.size());
            lines.append({code, {}, 0});
        }
        addCount(lines[*at], getMappedColumnOrOther(textOf(rs, "panel"), run.table.map),
                 int(toNumber(rs.value(QStringLiteral("admissions")))));
    }
    QStringList columns{QStringLiteral("Other")};
    for (const QString& entry : run.table.map)
        columns.append(nthToken(1, entry, QStringLiteral("`")));
    QList<RecordBuffer> rows;
    for (const ConsultantCounts& line : lines) {
        const QString name = lookupByCode(line.code.trimmed(), QStringLiteral("Consmast"), nullptr, nullptr,
                                          QStringLiteral("Name"));
        wait.setText(QStringLiteral("Checking For ") + name);
        rows.append(countRow(line, name, columns));
    }
    refillPanelTable(countTable(QStringLiteral("tmpconspanel"),
                                {QStringLiteral("cons,cons char(40) null"), QStringLiteral("Other,Other float null")},
                                run.table.map),
                     rows);
}

// ---- Panel wise room occupancy ----

const QString kNoRoomCaption = QStringLiteral("No Room");

struct RoomOccupancyRun {
    CountTable table;
};

// The column of a room type, given one at the end of the map when the room-type master has none
// (a room whose type is not on file, or no room at all): every admission is counted somewhere.
QString roomTypeColumn(const QString& roomType, CountTable& table)
{
    QString column = getMappedColumn(roomType, table.map);
    if (!column.isEmpty())
        return column;
    QString last = QStringLiteral("d00");
    if (!table.map.isEmpty())
        last = nthToken(1, table.map.last(), QStringLiteral("`"));
    column = nextMapColumn(last);
    table.map.append(column + QLatin1Char('`') + roomType.trimmed());
    table.captions.append(roomType.trimmed().isEmpty() ? kNoRoomCaption : roomType.trimmed());
    return column;
}

void fillRoomOccupancy(const ReportRequest& r, const ReportPeriod& period, RoomOccupancyRun& run, WaitWindow& wait)
{
    run.table = countColumns(SqlFragment(QStringLiteral("select code from RTYPE order by code")), QStringLiteral("d00"));
    SqlFragment sql = SqlFragment(QStringLiteral("select b.patno, b.consinch, rm.rtype as roomtype from BILLS b "
                                                 "left join ROOMMAST rm on rm.code = ") +
                                  lastRoomExpression(QStringLiteral("b.patno")) + QStringLiteral(" where b.typ = ?"),
                                  {QStringLiteral("I")});
    if (r.isChecked(QStringLiteral("chkpanel"))) {
        const QString panel = r.text(QStringLiteral("txtpanel"));
        if (panel.trimmed().isEmpty())
            sql += QStringLiteral(" and (b.panel is null or b.panel = '')");
        else
            sql += SqlFragment(QStringLiteral(" and b.panel = ?"), {panel.trimmed()});
    }
    sql += QStringLiteral(" and") + periodCondition(QStringLiteral("b.admission"), period) +
           QStringLiteral(" order by b.consinch, b.patno");
    logReportQuery(sql);
    QList<ConsultantCounts> lines;
    QHash<QString, qsizetype> lineOf;
    const QStringList masterTypes = run.table.map;   // the room-type master's columns, before any other
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString code = textOf(rs, "consinch");
        const QString patno = textOf(rs, "patno");
        wait.setText(QStringLiteral("Checking For ") + code);
        auto at = lineOf.constFind(codeKey(code));
        if (at == lineOf.cend()) {
            if (code.trimmed().isEmpty())
                msgBox(QStringLiteral("Consultant Incharge Not Filled Of Patno ") + patno);
            at = lineOf.insert(codeKey(code), lines.size());
            lines.append({code, {}, 0});
        }
        // No room, or a room whose type the room-type master does not hold: the type has no column
        // of its own (it is still counted, in a column of its own kind after the master's).
        const QString roomType = textOf(rs, "roomtype");
        if (isNull(rs.value(QStringLiteral("roomtype"))) || roomType.trimmed().isEmpty() ||
            getMappedColumn(roomType, masterTypes).trimmed().isEmpty())
            msgBox(QStringLiteral("Room Not Filled Of Patno ") + patno);
        addCount(lines[*at], roomTypeColumn(roomType, run.table), 1);
    }
    QStringList columns;
    for (const QString& entry : run.table.map)
        columns.append(nthToken(1, entry, QStringLiteral("`")));
    QList<RecordBuffer> rows;
    for (const ConsultantCounts& line : lines) {
        RecordBuffer row = countRow(line, lookupByCode(line.code.trimmed(), QStringLiteral("consmast"), nullptr,
                                                       nullptr, QStringLiteral("Name")),
                                    columns);
        addUpdateField(row, QStringLiteral("total"), line.total);
        rows.append(std::move(row));
    }
    refillPanelTable(countTable(QStringLiteral("tmproompanel"),
                                {QStringLiteral("cons,cons char(40) null"), QStringLiteral("Total,Total float null")},
                                run.table.map),
                     rows);
}

// ---- Panel concession report ----

TableDef concessionTable(const QString& name)
{
    return TableDef::make(name,
                          {QStringLiteral("patno,patno char(12) null"), QStringLiteral("panel,panel char(12) null"),
                           QStringLiteral("billno,billno char(12) null"), QStringLiteral("pname,pname varchar(4000) null"),
                           QStringLiteral("service,service varchar(4000) null"), QStringLiteral("sdate,sdate date null"),
                           QStringLiteral("actamt,actamt float null"), QStringLiteral("givamt,givamt float null"),
                           QStringLiteral("conamt,conamt float null"), QStringLiteral("DCODE,DCODE CHAR(12) NULL")},
                          {}, true);
}

// A name for this run's table that no table of the connection has: xttmptab and the time, with a
// number after it when a table of that second is still there.
QString concessionTableName()
{
    Connection& c = dbConnection();
    QString name = tempTableName(QStringLiteral("tmptab"), QString());
    for (int n = 1; c.tableExists(name); ++n)
        name = tempTableName(QStringLiteral("tmptab"), QString::number(n));
    return name;
}

// The columns of a concession line read from BILLTR t joined to BILLS b.
const QString kConcessionLineColumns =
    QStringLiteral("select t.patno, t.icode, t.bdate, t.rectno, t.amt, t.consp, t.qty, b.pcode, b.billno, b.panel, ") +
    QStringLiteral("case when p.code is null then b.pcode else coalesce(p.name, '') end as pname, "
                   "case when s.code is null then t.icode else coalesce(s.name, '') end as sname, s.grp as sgrp "
                   "from BILLTR t inner join BILLS b on b.patno = t.patno left join PATIENT p on p.code = b.pcode "
                   "left join SERVICE s on s.code = t.icode where");

// One work-table row of a bill line: the hospital's own rate for the service times the quantity,
// against the amount charged after the line's concession.
RecordBuffer concessionRow(const Recordset& rs, bool inPatient, const QString& previousService, WaitWindow& wait)
{
    const QString pname = textOf(rs, "pname");
    wait.setText(QStringLiteral("Checking for Regn No. ") + pname + QStringLiteral(" For ") + previousService);
    const QString patno = textOf(rs, "patno");
    QDateTime rateDate = toDateValue(rs.value(QStringLiteral("bdate")));
    const QDateTime lineDate = rateDate;
    bool opdFlag = false;
    const double rate = GetServrate(textOf(rs, "icode"), inPatient ? textOf(rs, "pcode") : QString(), patno, rateDate,
                                    nullptr, nullptr, QStringLiteral("ACTRATE"), opdFlag, QString());
    const double own = paise(rate * toNumber(rs.value(QStringLiteral("qty"))));
    const double charged =
        paise(toNumber(rs.value(QStringLiteral("amt"))) * (1 - toNumber(rs.value(QStringLiteral("consp"))) / 100));
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("patno"), patno);
    addUpdateField(row, QStringLiteral("pname"), pname);
    addUpdateField(row, QStringLiteral("billno"), inPatient ? textOf(rs, "billno") : textOf(rs, "rectno"));
    addUpdateField(row, QStringLiteral("service"), textOf(rs, "sname"));
    addUpdateField(row, QStringLiteral("sdate"), lineDate.date().startOfDay());
    addUpdateField(row, QStringLiteral("actamt"), own);
    addUpdateField(row, QStringLiteral("givamt"), charged);
    addUpdateField(row, QStringLiteral("conamt"), std::max(0.0, paise(own - charged)));
    addUpdateField(row, QStringLiteral("panel"), textOf(rs, "panel"));
    addUpdateField(row, QStringLiteral("DCODE"), textOf(rs, "sgrp").trimmed().toUpper());
    return row;
}

void fillConcessions(const ReportRequest& r, const QStringList& panels, const SqlFragment& departments,
                     const QString& table, WaitWindow& wait)
{
    const ReportPeriod period = reportPeriod(r);
    const QString kind = r.has(QStringLiteral("comIPDOPD")) ? r.text(QStringLiteral("comIPDOPD")).toUpper()
                                                            : QStringLiteral("BOTH");
    QList<RecordBuffer> rows;
    QString previousService;
    const auto addLines = [&](const SqlFragment& sql, bool inPatient) {
        for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
            rows.append(concessionRow(rs, inPatient, previousService, wait));
            previousService = textOf(rs, "sname");
        }
    };
    if (kind == u"BOTH" || kind == u"IPD") {
        SqlFragment sql = SqlFragment(kConcessionLineColumns) + periodCondition(QStringLiteral("b.disdate"), period) +
                          SqlFragment(QStringLiteral(" and b.typ = ?"), {QStringLiteral("I")});
        if (r.isChecked(QStringLiteral("chkDischargeOnly")))
            sql += SqlFragment(QStringLiteral(" and b.discharge = ?"), {QStringLiteral("Y")});
        addLines(sql + QStringLiteral(" and") + panelsIn(QStringLiteral("b.panel"), panels) + departments +
                     QStringLiteral(" order by b.patno, length(t.sno), t.sno"),
                 true);
    }
    if (kind == u"BOTH" || kind == u"OPD") {
        const SqlFragment sql = SqlFragment(kConcessionLineColumns) + periodCondition(QStringLiteral("t.bdate"), period) +
                                SqlFragment(QStringLiteral(" and b.typ in (?, ?) and"), {QStringLiteral("O"), QStringLiteral("G")}) +
                                panelsIn(QStringLiteral("b.panel"), panels) + departments +
                                QStringLiteral(" order by t.bdate, b.patno, length(t.sno), t.sno");
        addLines(sql, false);
    }
    ensureTable(concessionTable(table));
    Transaction transaction;
    if (!rows.isEmpty())
        insertRecords(table, rows);
    transaction.commit();
}

}  // namespace panel_reports

QString getMappedColumnOrOther(const QString& code, const QStringList& map)
{
    const QString column = getMappedColumn(code, map);
    return column.isEmpty() ? QStringLiteral("Other") : column;
}

QString getMappedColumn(const QString& code, const QStringList& map)
{
    const QString key = panel_reports::codeKey(code);
    for (const QString& entry : map)
        if (panel_reports::codeKey(nthToken(2, entry, QStringLiteral("`"))) == key)
            return nthToken(1, entry, QStringLiteral("`"));
    return {};
}

QString nextMapColumn(const QString& name)
{
    static const QRegularExpression trailing(QStringLiteral("^(.*?)(\\d+)$"));
    const QRegularExpressionMatch m = trailing.match(name);
    if (!m.hasMatch())
        return name;
    const QString digits = m.captured(2);
    const QString next = QString::number(digits.toLongLong() + 1);
    return m.captured(1) + next.rightJustified(digits.size(), QLatin1Char('0'));
}

ReportProcedure opdPanelRegisterReport(OpdPanelLayout layout)
{
    using namespace panel_reports;
    ReportProcedure p;
    p.columns = [layout](const ReportRequest& r) {
        r.captions.insert(QStringLiteral("optBillWise"), QStringLiteral("Reg.No"));
        const ReportColumnOptions byPanel = adjustable(groupedBy(QStringLiteral("panel")));
        reportColumnList columns;
        for (const auto& [caption, field, width, total] :
             {std::tuple{"Regn No.", "Regnno", 10, false}, {"ID", "Panelid", 8, false},
              {"Patient name", "pname", 20, false}, {"Date", "adate", 14, false}, {"Rectno", "Rectno", 14, false},
              {"Bill No", "billno", 15, false}, {"Service", "service", 10, false}, {"Amount", "Amt", 12, true},
              {"Concession", "conc", 12, true}, {"Payable Amount", "pay", 11, true}, {"Paid", "paid", 12, true},
              {"Balance", "balance", 10, true}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width,
                            total ? totalled(byPanel) : byPanel);
        if (layout == OpdPanelLayout::ServicesAvailedForm)
            addReportColumn(columns, QStringLiteral("USER"), QStringLiteral("USERNAME"), 10, byPanel);
        return columns;
    };
    p.rows = [layout](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QStringList panels = r.collection(QStringLiteral("collpanel"));
        if (panels.isEmpty()) {
            msgBox(kSelectAPanel);
            r.focusControl = kMultiPanel;
            return std::nullopt;
        }
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillOpdPanelRegister(r, panels, layout, *wait);
        }
        const ReportPeriod period = reportPeriod(r);
        if (optionChosen(r, QStringLiteral("optDateWise"), true))
            options.headings[0] = QStringLiteral("Panel wise Report of Admissions From ") + headingDate(period.from) +
                                  QStringLiteral(" TO ") + headingDate(period.to);
        else
            options.headings[0] = QStringLiteral("Panel wise Report of Bills From ") +
                                  r.text(QStringLiteral("txtfromBill")) + QStringLiteral(" TO ") +
                                  r.text(QStringLiteral("txtToBill"));
        return openPackedRecordset(SqlFragment(QStringLiteral("SELECT * FROM tmppanelopd order by panel, regnno")));
    };
    return p;
}

ReportProcedure ipdPanelRegisterReport()
{
    using namespace panel_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byPanel = groupedBy(QStringLiteral("panel"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("Regnno"), 10, fixedWidth(byPanel));
        for (const auto& [caption, field, width, total] :
             {std::tuple{"Patient name", "pname", 20, false}, {"Admission", "adate", 14, false},
              {"Discharge", "ddate", 14, false}, {"Bill No", "billno", 15, false}, {"Panel Id", "panelidno", 10, false},
              {"Consultant", "consname", 15, false}, {"Amount", "Amt", 12, true}, {"Concession", "conc", 12, true},
              {"Credit Note", "Credit", 12, true}, {"Refund", "Refund", 8, true}, {"payable Amount", "pay", 11, true},
              {"Paid", "paid", 11, true}, {"Balance", "balance", 11, true}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width,
                            adjustable(total ? totalled(byPanel) : byPanel));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        QStringList panels;
        for (const QString& code : r.collection(QStringLiteral("collpanel")))
            if (!code.trimmed().isEmpty())
                panels.append(code);
        if (panels.isEmpty()) {
            msgBox(kSelectAPanel);
            return std::nullopt;
        }
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillIpdPanelRegister(r, panels, *wait);
        }
        const ReportPeriod period = reportPeriod(r);
        const QString dates = headingDate(period.from) + QStringLiteral(" TO ") + headingDate(period.to);
        if (optionChosen(r, QStringLiteral("optAdmission"), true))
            options.headings[0] = QStringLiteral("Panel wise Report of Admissions From ") + dates;
        else if (optionChosen(r, QStringLiteral("optbill"), false))
            options.headings[0] = QStringLiteral("Panel wise Report of Bills From ") +
                                  r.text(QStringLiteral("txtfromBill")) + QStringLiteral(" TO ") +
                                  r.text(QStringLiteral("txtToBill"));
        else
            options.headings[0] = QStringLiteral("Panel wise Report of Discharges From ") + dates;
        return openRecordset(SqlFragment(QStringLiteral("sELECT * FROM TMPPANEL order by panel, Regnno")));
    };
    return p;
}

ReportProcedure panelConsultantReport()
{
    using namespace panel_reports;
    // The panel columns of the run: the columns of the same run.
    auto run = std::make_shared<PanelConsultantRun>();
    ReportProcedure p;
    p.columns = [run](const ReportRequest& r) {
        ReportColumnOptions blankZero = fixedWidth();
        blankZero.showzero = false;
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Consultant Name"), QStringLiteral("cons"), 15, fixedWidth());
        if (!r.columnsOnly)
            for (qsizetype i = 0; i < run->table.map.size(); ++i)
                addReportColumn(columns, run->table.captions[i], nthToken(1, run->table.map[i], QStringLiteral("`")),
                                5, blankZero);
        addReportColumn(columns, QStringLiteral("Other"), QStringLiteral("Other"), 5, blankZero);
        return columns;
    };
    p.rows = [run](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillPanelConsultants(period, *run, *wait);
        }
        options.headings[0] = QStringLiteral("Patients Of Different Panels Administered By Consultants From ") +
                              headingDate(period.from) + QStringLiteral(" To ") + headingDate(period.to);
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpconspanel order by cons")));
    };
    return p;
}

ReportProcedure panelRoomOccupancyReport()
{
    using namespace panel_reports;
    auto run = std::make_shared<RoomOccupancyRun>();
    ReportProcedure p;
    p.columns = [run](const ReportRequest& r) {
        ReportColumnOptions count = totalled(fixedWidth());
        count.showzero = false;
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Consultant"), QStringLiteral("cons"), 30, fixedWidth());
        if (!r.columnsOnly)
            for (qsizetype i = 0; i < run->table.map.size(); ++i)
                addReportColumn(columns, run->table.captions[i], nthToken(1, run->table.map[i], QStringLiteral("`")),
                                4, count);
        addReportColumn(columns, QStringLiteral("Total"), QStringLiteral("total"), 5, totalled(fixedWidth()));
        return columns;
    };
    p.rows = [run](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // A failure is logged and reaches the form, which shows it.
        try {
            const ReportPeriod period = reportPeriod(r);
            {
                const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
                fillRoomOccupancy(r, period, *run, *wait);
            }
            const QString panel = r.text(QStringLiteral("txtpanel"));
            options.headings[0] =
                QStringLiteral("Total Stay in Hospital of ") +
                (panel.trimmed().isEmpty() ? QString() : lookupByCode(panel.trimmed(), QStringLiteral("panel"))) +
                QStringLiteral(" From ") + englishDate(period.from, "dd/MMM/yyyy") + QStringLiteral(" To ") +
                englishDate(period.to, "dd/MMM/yyyy");
            return openRecordset(SqlFragment(QStringLiteral("select * from tmproompanel order by cons")));
        } catch (const Error& e) {
            setCurrentError(e);
            writeLog(nullptr, 1, QStringLiteral("inside hospital stay"));
            throw;
        }
    };
    return p;
}

ReportProcedure panelConcessionReport()
{
    using namespace panel_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const bool summary = r.isChecked(QStringLiteral("chkSummaryOnly"));
        ReportColumnOptions base = adjustable(groupedBy(summary ? QStringLiteral("DCODE") : QStringLiteral("PANEL")));
        base.sumonly = summary;
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("patno"), 10, base);
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), 20, base);
        addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("billno"), 11, base);
        addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("service"), 20, base);
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("sdate"), 11, fixedWidth(base));
        addReportColumn(columns, QStringLiteral("Amt."), QStringLiteral("actamt"), 12, totalled(base));
        addReportColumn(columns, QStringLiteral("Panel Amt."), QStringLiteral("givamt"), 12, totalled(base));
        addReportColumn(columns, QStringLiteral("Concession"), QStringLiteral("conamt"), 12, totalled(base));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QStringList panels = r.collection(QStringLiteral("collpanel"));
        if (panels.isEmpty()) {
            msgBox(QStringLiteral("First Select A Panel"));
            r.focusControl = kMultiPanel;
            return std::nullopt;
        }
        if (!r.collections.contains(QStringLiteral("colldpt"))) {
            msgBox(QStringLiteral("No Department is Selected"));
            r.focusControl = QStringLiteral("cmddepartmet");
            return std::nullopt;
        }
        SqlFragment departments;
        const QStringList chosen = r.collection(QStringLiteral("colldpt"));
        if (!chosen.isEmpty())
            departments = SqlFragment(QStringLiteral(" and t.icode in (select code from SERVICE where grp in ")) +
                          sqlInList(chosen, false, false, QString(), true) + QStringLiteral(")");
        const QString table = concessionTableName();
        std::optional<Recordset> rows;
        try {
            {
                const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
                fillConcessions(r, panels, departments, table, *wait);
            }
            const SqlFragment sql(QStringLiteral("select * from ") + table +
                                  QStringLiteral(" order by panel, DCODE, patno, sdate"));
            logQuery(sql, QString());
            rows = openRecordset(sql);
        } catch (...) {
            dropReportWorkTable(table);
            throw;
        }
        // The rows are read: the run's table goes with the run.
        dropReportWorkTable(table);
        const ReportPeriod period = reportPeriod(r);
        options.headings[0] = QStringLiteral("Panel Wise Concession Report From ") + headingDate(period.from) +
                              QStringLiteral(" To ") + headingDate(period.to);
        return rows;
    };
    return p;
}

void registerPanelReports()
{
    addReportProcedure(QStringLiteral("PrintPanelRegisterOPD"), opdPanelRegisterReport());
    addReportProcedure(QStringLiteral("PrintPanelReportIPD"), ipdPanelRegisterReport());
    addReportProcedure(QStringLiteral("PrintPanelConsReport"), panelConsultantReport());
    addReportProcedure(QStringLiteral("PrintPanelWiseRoomOcp"), panelRoomOccupancyReport());
    addReportProcedure(QStringLiteral("PrintPenalwiseConcessionReport"), panelConcessionReport());
}

}  // namespace vitalora
