// The collection and revenue lists: user-wise collection (PrintUserCollectionReport, work table
// TMPACCT), services (printServicesReport) and concessions (printConcesionReport, work table
// tmpconc).

#include "reports/collection_reports.h"

#include "billing/payment_kinds.h"
#include "data/collection.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/table_creation.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "reports/cancellation_reports.h"
#include "reports/register_reports.h"

namespace vitalora {

namespace collection_reports {

// The signed amount of a payment row as the collection counts it: credit ("C") rows as they are,
// every other row negated.
double collectionAmount(const Recordset& rs)
{
    const double amount = toNumber(rs.value(QStringLiteral("amt")));
    return nullToText(rs.value(QStringLiteral("drcr"))) == u"C" ? amount : -amount;
}

// Empties TMPACCT of this connection and fills it with the payment rows of the period (of one
// user when named). A cancelled row is listed with its mark and its amount in the type text, and
// counts in no total.
void fillUserCollection(const ReportPeriod& period, const QString& user)
{
    SqlFragment sql = SqlFragment(QStringLiteral("select * from payment where")) + periodCondition(QStringLiteral("bdate"), period);
    if (!user.isEmpty())
        sql += SqlFragment(QStringLiteral(" and username = ?"), {user});
    sql += QStringLiteral(" order by ptype, bdate");
    ensureTable(QStringLiteral("TMPACCT"));
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from TMPACCT")));
    QList<RecordBuffer> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const double amount = collectionAmount(rs);
        QString caption = paymentTypeCaption(rs.value(QStringLiteral("ptype")), false);
        const bool cancelled = nullToText(rs.value(QStringLiteral("cancel"))).trimmed().toUpper() == u"Y";
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("BDATE"), toDateValue(rs.value(QStringLiteral("bdate"))));
        addUpdateField(row, QStringLiteral("PATNO"), nullToText(rs.value(QStringLiteral("patno"))));
        addUpdateField(row, QStringLiteral("AMT"), cancelled ? QVariant(QMetaType(QMetaType::Double)) : QVariant(amount));
        addUpdateField(row, QStringLiteral("PTYPE"), nullToText(rs.value(QStringLiteral("ptype"))));
        addUpdateField(row, QStringLiteral("rectno"), nullToText(rs.value(QStringLiteral("rectno"))));
        if (cancelled)
            caption = (caption + QStringLiteral(" CANCELLED ")).trimmed() + QLatin1Char(' ') + numberText(amount);
        addUpdateField(row, QStringLiteral("NAME"), caption);
        addUpdateField(row, QStringLiteral("USERNAME"), nullToText(rs.value(QStringLiteral("username"))));
        rows.append(std::move(row));
    }
    if (!rows.isEmpty())
        insertRecords(QStringLiteral("TMPACCT"), rows);
    // The record writer stores an empty amount as 0: a cancelled row's amount is emptied after, so
    // that it prints blank and counts nowhere. Its type text is the only one with the mark.
    executeQuery(SqlFragment(QStringLiteral("update TMPACCT set AMT = null where NAME like ? or NAME like ?"),
                             {QStringLiteral("CANCELLED %"), QStringLiteral("% CANCELLED %")}));
    transaction.commit();
}

}  // namespace collection_reports

Recordset userCollectionRows(const ReportPeriod& period, const QString& userBox, const QString& details,
                             ReportRunOptions& options)
{
    using namespace collection_reports;
    const QString user = userBox.trimmed();
    fillUserCollection(period, user);
    // Only "Y" itself asks for the rows; anything else prints the total lines alone.
    options.sumOnly = details != u"Y";
    const QString range = QStringLiteral(" from ") + headingDateLiteral(period.from, QTime(0, 0)) +
                          QStringLiteral(" To ") + headingDateLiteral(period.to, QTime(23, 59));
    options.headings[0] = user.isEmpty() ? QStringLiteral(" User Wise Collection Report") + range
                                         : QStringLiteral("Collection Report By ") + user + range;
    return openRecordset(SqlFragment(QStringLiteral(" SELECT * FROM TMPACCT ORDER BY USERNAME, bdate, ptype")));
}

ReportProcedure userCollectionReport()
{
    using namespace collection_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byUser = groupedBy(QStringLiteral("USERNAME"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("BDate"), 11, fixedWidth(byUser));
        addReportColumn(columns, QStringLiteral("Regn. Nos."), QStringLiteral("patno"), 10, fixedWidth(byUser));
        addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("rectno"), 12, byUser);
        ReportColumnOptions amount = totalled(byUser);
        amount.showdrcr = true;
        amount.blanknull = true; // a cancelled receipt's cell stays empty and the row is in no count
        addReportColumn(columns, QStringLiteral("Amount "), QStringLiteral("AMT"), 12, amount);
        addReportColumn(columns, QStringLiteral("TYPE"), QStringLiteral("NAME"), 12, byUser);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        return userCollectionRows(reportPeriod(r), r.text(QStringLiteral("txtusername")),
                                  r.text(QStringLiteral("txtRequireDetails")), options);
    };
    return p;
}

ReportProcedure servicesReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byService = groupedBy(QStringLiteral("grpfld"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("date1"), 11, byService);
        addReportColumn(columns, QStringLiteral("Resistration"), QStringLiteral("patno"), 10, byService);
        addReportColumn(columns, QStringLiteral("Qty"), QStringLiteral("Qty"), 10, byService);
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 10, totalled(byService));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // The net amount of a line; a line without a concession percentage keeps its whole amount.
        SqlFragment sql(QStringLiteral(
            "select billtr.qty, billtr.bdate as date1, billtr.patno, "
            "(billtr.amt - ((billtr.amt * coalesce(billtr.consp, 0)) / 100)) as amt, billtr.icode as grpfld, "
            "service.name as Name from billtr inner join service on service.code = billtr.icode"));
        const bool byDate = optionChosen(r, QStringLiteral("optDateWise"), true);
        if (byDate) {
            sql += QStringLiteral(" where") + periodCondition(QStringLiteral("billtr.bdate"), reportPeriod(r));
        } else {
            // Bill numbers compare as text, as typed; a blank box is an empty text (never Null).
            const auto typed = [&r](const char* box) {
                const QString text = r.text(QString::fromLatin1(box));
                return text.isNull() ? QStringLiteral("") : text;
            };
            sql += SqlFragment(QStringLiteral(" inner join bills on bills.patno = billtr.patno "
                                              "where bills.billno >= ? and bills.billno <= ?"),
                               {typed("txtfromBill"), typed("txtToBill")});
        }
        const QString first = r.text(QStringLiteral("txtGPLServiceSt")).trimmed();
        const QString last = r.text(QStringLiteral("txtGPLServiceEnd")).trimmed();
        if (!first.isEmpty())
            sql += SqlFragment(QStringLiteral(" and billtr.icode >= ?"), {first});
        if (!last.isEmpty())
            sql += SqlFragment(QStringLiteral(" and billtr.icode <= ?"), {last});
        sql += QStringLiteral(" order by billtr.icode, billtr.bdate, billtr.patno");
        logReportQuery(sql);
        Recordset rows = openRecordset(sql);
        if (rows.eof()) {
            msgBox(QStringLiteral("No record found"));
            return std::nullopt;
        }
        options.headings[0] = QStringLiteral(" Service Report From Service Code (") + first +
                              QStringLiteral(") To  (") + last + QStringLiteral(")");
        return rows;
    };
    return p;
}

namespace collection_reports {

// One registration's concession lines summed: the total, the departments that bore it (the text
// lists the department met last first, each as "CODE (amount )" and a line break) and the note
// and remarks of the last line.
struct BillConcession {
    double total = 0;
    QString departments;
    QString note;
    QString remarks;
    QString firstReceipt;
    QVariant firstDate;
};

// The live lines of the concession-bearing registrations (a cancelled line, or one of a cancelled
// receipt, gives no concession), by registration, each with its service's department; condition
// picks the registrations in BILLS.
SqlFragment concessionLines(const SqlFragment& registrations)
{
    return SqlFragment(QStringLiteral("select billtr.patno, billtr.amt, billtr.consp, billtr.consdetl, billtr.rmks, "
                                      "billtr.rectno, billtr.bdate, service.grp from billtr left join service on "
                                      "service.code = billtr.icode where billtr.consp > 0 and "
                                      "(billtr.status is null or billtr.status <> 'C') and "
                                      "(billtr.cancel is null or billtr.cancel <> 'Y') and billtr.patno in "
                                      "(select patno from bills where")) +
           registrations + QStringLiteral(") order by billtr.patno, billtr.") + QString::fromLatin1(kSurrogateKey);
}

// The concession of every registration the condition picks that has concession lines, keyed by
// the registration number trimmed and in capitals.
QHash<QString, BillConcession> billConcessions(const SqlFragment& registrations)
{
    struct Department {
        QString code;
        double amount = 0;
    };
    QHash<QString, BillConcession> bills;
    QHash<QString, QList<Department>> departments;
    for (Recordset rs = openRecordset(concessionLines(registrations)); !rs.eof(); rs.moveNext()) {
        const QString key = trimmedUpper(nullToText(rs.value(QStringLiteral("patno"))));
        const bool first = !bills.contains(key);
        BillConcession& bill = bills[key];
        if (first) {
            bill.firstReceipt = nullToText(rs.value(QStringLiteral("rectno")));
            bill.firstDate = rs.value(QStringLiteral("bdate"));
        }
        const double concession =
            toNumber(rs.value(QStringLiteral("amt"))) * toNumber(rs.value(QStringLiteral("consp"))) / 100;
        bill.total += concession;
        // A line of a service with no department counts under an empty department code.
        const QString code = trimmedUpper(nullToText(rs.value(QStringLiteral("grp"))));
        QList<Department>& met = departments[key];
        auto it = std::find_if(met.begin(), met.end(), [&](const Department& d) { return d.code == code; });
        if (it == met.end())
            met.append({code, concession});
        else
            it->amount += concession;
        bill.note = nullToText(rs.value(QStringLiteral("consdetl")));
        bill.remarks = nullToText(rs.value(QStringLiteral("rmks")));
    }
    for (auto it = bills.begin(); it != bills.end(); ++it)
        for (const Department& d : departments.value(it.key()))
            it->departments = d.code + QStringLiteral(" (") + QString::number(d.amount, 'f', 2) + QStringLiteral(" )") +
                              QStringLiteral("\r\n") + it->departments;
    return bills;
}

QString concessionGroup(const QVariant& authority)
{
    const QString group = trimmedUpper(nullToText(authority));
    return group.isEmpty() ? QStringLiteral("MISC") : group;
}

RecordBuffer concessionRow(const QString& patno, const QString& pname, const QString& billno, const QVariant& bdate,
                           double conc, const QString& user, const QString& group)
{
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("patno"), patno);
    addUpdateField(row, QStringLiteral("pname"), pname);
    addUpdateField(row, QStringLiteral("billno"), billno);
    addUpdateField(row, QStringLiteral("bdate"), bdate);
    addUpdateField(row, QStringLiteral("conc"), conc);
    addUpdateField(row, QStringLiteral("USERNAME"), user);
    addUpdateField(row, QStringLiteral("detl"), group);
    return row;
}

void addBillConcession(RecordBuffer& row, const BillConcession& bill)
{
    addUpdateField(row, QStringLiteral("DPT"), bill.departments);
    addUpdateField(row, QStringLiteral("CONSDTL"), bill.note);
    addUpdateField(row, QStringLiteral("REMARKS"), bill.remarks);
}

const QString kConcessionBills =
    QStringLiteral("select bills.*, coalesce(patient.name, bills.pcode) as pname from bills left join patient on "
                   "patient.code = bills.pcode where");

// Empties tmpconc of this connection and fills it in three passes: the concession entries saved in
// the period, the line concessions of the registrations discharged in it and those of the OPD
// registrations and bills dated in it. An entry and the line concessions of one registration are
// two concessions (the entries itemise the bill's discount, the lines its department-wise
// concession), so such a registration is listed once for each. False when progress stopped the run.
// The progress window's bar runs over each pass's rows, moved on every fifth: from 0 in the first
// pass, from 1 in the other two.
bool fillConcessions(const ReportPeriod& period, const ReportProgress& progress)
{
    RowProgress bar(0);
    qsizetype n = 0;
    const auto checking = [&](const QString& patno) {
        const QString message = QStringLiteral("CHEKING FOR THE IPD NO. ") + patno;
        bar.setCaption(message);
        return reportGoesOn(progress, n++, message);
    };
    ensureTable(QStringLiteral("tmpconc"));
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from tmpconc")));
    QList<RecordBuffer> rows;

    const SqlFragment entries =
        SqlFragment(QStringLiteral("select consdetl.*, bills.billno, bills.disdate, coalesce(patient.name, bills.pcode) "
                                   "as pname from consdetl left join bills on bills.patno = consdetl.patno left join "
                                   "patient on patient.code = bills.pcode where")) +
        periodCondition(QStringLiteral("consdetl.lastmod"), period) + QStringLiteral(" order by consdetl.patno");
    Recordset rs = openRecordset(entries);
    bar.pass(rs.recordCount());
    for (qsizetype i = 0; !rs.eof(); rs.moveNext(), ++i) {
        bar.reached(i);
        const QString patno = nullToText(rs.value(QStringLiteral("patno")));
        if (!checking(patno))
            return false;
        // An entry of a registration not yet discharged carries no date.
        rows.append(concessionRow(patno, nullToText(rs.value(QStringLiteral("pname"))),
                                  nullToText(rs.value(QStringLiteral("billno"))), rs.value(QStringLiteral("disdate")),
                                  toNumber(rs.value(QStringLiteral("amt"))),
                                  nullToText(rs.value(QStringLiteral("username"))),
                                  trimmedUpper(nullToText(rs.value(QStringLiteral("descr"))))));
    }

    const SqlFragment discharged = SqlFragment(QStringLiteral(" discharge = ? and"), {QStringLiteral("Y")}) +
                                   periodCondition(QStringLiteral("disdate"), period);
    const QHash<QString, BillConcession> dischargedBills = billConcessions(discharged);
    rs = openRecordset(SqlFragment(kConcessionBills) + discharged + " order by bills.patno");
    bar.pass(rs.recordCount());
    for (qsizetype i = 1; !rs.eof(); rs.moveNext(), ++i) {
        bar.reached(i);
        const QString patno = nullToText(rs.value(QStringLiteral("patno")));
        const auto bill = dischargedBills.constFind(trimmedUpper(patno));
        if (bill == dischargedBills.cend())
            continue;
        if (!checking(patno))
            return false;
        RecordBuffer row = concessionRow(patno, nullToText(rs.value(QStringLiteral("pname"))),
                                         nullToText(rs.value(QStringLiteral("billno"))),
                                         rs.value(QStringLiteral("disdate")), bill->total,
                                         nullToText(rs.value(QStringLiteral("username"))),
                                         concessionGroup(rs.value(QStringLiteral("consauth"))));
        addBillConcession(row, *bill);
        rows.append(std::move(row));
    }

    // The kind only filters: the date's index finds the period's registrations, where the kind's
    // would read every OPD registration on file.
    const SqlFragment opd = SqlFragment(QLatin1Char(' ') + dbConnection().dialect().filterOnly(QStringLiteral("typ")) +
                                            QStringLiteral(" in (?,?) and"),
                                        {QStringLiteral("O"), QStringLiteral("G")}) +
                            periodCondition(QStringLiteral("bdate"), period);
    const QHash<QString, BillConcession> opdBills = billConcessions(opd);
    rs = openRecordset(SqlFragment(kConcessionBills) + opd + " order by bills.patno");
    bar.pass(rs.recordCount());
    for (qsizetype i = 1; !rs.eof(); rs.moveNext(), ++i) {
        bar.reached(i);
        const QString patno = nullToText(rs.value(QStringLiteral("patno")));
        const auto bill = opdBills.constFind(trimmedUpper(patno));
        if (bill == opdBills.cend())
            continue;
        if (!checking(patno))
            return false;
        RecordBuffer row = concessionRow(patno, nullToText(rs.value(QStringLiteral("pname"))), bill->firstReceipt,
                                         bill->firstDate, bill->total, nullToText(rs.value(QStringLiteral("username"))),
                                         concessionGroup(rs.value(QStringLiteral("consauth"))));
        addBillConcession(row, *bill);
        rows.append(std::move(row));
    }
    if (!rows.isEmpty())
        insertRecords(QStringLiteral("tmpconc"), rows);
    transaction.commit();
    return true;
}

}  // namespace collection_reports

ReportProcedure concessionReport(ConcessionLayout layout, ReportProgress progress)
{
    using namespace collection_reports;
    const bool form = layout == ConcessionLayout::ConcessionForm;
    ReportProcedure p;
    p.columns = [form](const ReportRequest& r) {
        const ReportColumnOptions byGroup = groupedBy(QStringLiteral("detl"));
        reportColumnList columns;
        if (form) {
            // Every width from the form's boxes; the form has no user, note or remarks column.
            auto width = [&](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
            const ReportColumnOptions formGroup = groupedBy(QStringLiteral("detl"), fixedWidth());
            addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("patno"), width("tpatno"), formGroup);
            addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pname"), width("tpname"), formGroup);
            addReportColumn(columns, QStringLiteral("DPT"), QStringLiteral("DPT"), width("tsno"), formGroup);
            addReportColumn(columns, QStringLiteral("Bill no."), QStringLiteral("billno"), width("trctno"), formGroup);
            addReportColumn(columns, QStringLiteral("Bill Date"), QStringLiteral("bDate"), width("trctdate"), formGroup);
            addReportColumn(columns, QStringLiteral("Conc Amt"), QStringLiteral("conc"), width("tconc"),
                            totalled(formGroup));
            return columns;
        }
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("patno"), 10, byGroup);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pname"), 25, byGroup);
        addReportColumn(columns, QStringLiteral("DPT"), QStringLiteral("DPT"), 24, byGroup);
        addReportColumn(columns, QStringLiteral("Bill no."), QStringLiteral("billno"), 10, byGroup);
        addReportColumn(columns, QStringLiteral("Bill Date"), QStringLiteral("bDate"), 11, fixedWidth(byGroup));
        addReportColumn(columns, QStringLiteral("Conc Amt"), QStringLiteral("conc"), 10, totalled(byGroup));
        addReportColumn(columns, QStringLiteral("USER"), QStringLiteral("USERNAME"), 10);
        addReportColumn(columns, QStringLiteral("Cons Detail"), QStringLiteral("consdtl"), 10);
        addReportColumn(columns, QStringLiteral("Remarks"), QStringLiteral("remarks"), 10);
        return columns;
    };
    p.rows = [form, progress = std::move(progress)](const ReportRequest& r,
                                                    ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period =
            form ? reportDays(r, QStringLiteral("Text1"), QStringLiteral("Text2")) : reportPeriod(r);
        if (!fillConcessions(period, progress))
            return std::nullopt;
        options.headings[0] = QStringLiteral("Concession Report from ") + headingDate(period.from) +
                              QStringLiteral(" To ") + headingDate(period.to);
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpconc order by detl, patno")));
    };
    return p;
}

void registerRegisterReports()
{
    addReportProcedure(QStringLiteral("PrintCancelledReceipts"), cancelledReceiptsReport());
    addReportProcedure(QStringLiteral("PrintCanceledReport"), cancelledBillsReport());
    addReportProcedure(QStringLiteral("printBillRegister"), billRegisterReport());
    addReportProcedure(QStringLiteral("PrintOPDCardListReport"), opdCardListReport());
    addReportProcedure(QStringLiteral("PrintCancelOPDReport"), cancelledOpdReport());
    addReportProcedure(QStringLiteral("PrintUserCollectionReport"), userCollectionReport());
    addReportProcedure(QStringLiteral("printServicesReport"), servicesReport());
    addReportProcedure(QStringLiteral("printConcesionReport"), concessionReport());
    addReportProcedure(QStringLiteral("PrintOPDRegister"), opdRegisterReport());
}

}  // namespace vitalora
