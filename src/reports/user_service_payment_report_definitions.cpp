/*
 * Supplies the rows and columns of three report forms from the request alone, without widgets. The
 * user-wise report is a whole procedure, while the service and payment reports are pairs of
 * functions, one for rows and one for columns. Their textPrint flag must be the same in both calls
 * of a run, or the heading and the widths belong to different outputs. The user-wise and service
 * rows come from the standard reports, and the payment rows from a query built here.
 */
#include "reports/user_service_payment_report_definitions.h"

#include "billing/payment_sums.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "reports/collection_reports.h"

namespace vitalora {

ReportProcedure userCollectionFormReport()
{
    ReportProcedure p;
    // The two callbacks capture nothing, so the procedure can be kept and run after this function
    // has returned.
    p.columns = [](const ReportRequest& r) {
        const auto width = [&r](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
        const ReportColumnOptions byUser = groupedBy(QStringLiteral("USERNAME"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("BDate"), width("tdat"), byUser);
        addReportColumn(columns, QStringLiteral("Regn. Number"), QStringLiteral("patno"), width("trno"), byUser);
        // The bill number shares the trno box with the registration number, so one entry sizes
        // both columns, and a 0 leaves out both.
        addReportColumn(columns, QStringLiteral("Bill no."), QStringLiteral("rectno"), width("trno"), byUser);
        ReportColumnOptions amount = totalled(byUser);
        amount.showdrcr = true;
        amount.blanknull = true; // a cancelled receipt's cell stays empty and the row is in no count
        addReportColumn(columns, QStringLiteral("Amount "), QStringLiteral("AMT"), width("tamt"), amount);
        // A blank Type box keeps the column at the standard report's width; 0 leaves it out.
        const bool typeBlank = r.text(QStringLiteral("ttyp")).trimmed().isEmpty();
        addReportColumn(columns, QStringLiteral("TYPE"), QStringLiteral("NAME"), typeBlank ? 12.0 : width("ttyp"), byUser);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // The heading and the totals-only switch are written to options by userCollectionRows, so
        // nothing is left to set here.
        return userCollectionRows(reportDays(r, QStringLiteral("tdatefrom"), QStringLiteral("tdateto")),
                                  r.text(QStringLiteral("tuser")), r.text(QStringLiteral("tdet")), options);
    };
    return p;
}

std::optional<Recordset> serviceReportRows(const ReportRequest& r, bool textPrint, ReportRunOptions& options)
{
    const QDate from = r.inputs.value(QStringLiteral("kvdate1")).toDate();
    const QDate to = r.inputs.value(QStringLiteral("kvDate2")).toDate();
    // Both range checks come before any query. The same day in both fields is a valid range of one
    // day.
    if (to < from) {
        msgBox(QStringLiteral("Date in the From field cannot be larger than the date in the To field"));
        return std::nullopt;
    }
    const QString first = r.text(QStringLiteral("Text1"));
    const QString last = r.text(QStringLiteral("Text2"));
    // The codes compare as text, character by character: A2 to B1 passes and B1 to A2 is refused.
    // With either code blank the check is left out.
    if (!first.isEmpty() && !last.isEmpty() && first > last) {
        msgBox(QStringLiteral("The value in the From Service Code cannot be bigger than the value in the To Service Field"));
        return std::nullopt;
    }
    // The standard services report's inputs; the dates as whole days.
    ReportRequest standard;
    // Translates the form's box names to those the standard report reads. The dates and the bill
    // numbers are both passed whatever the choice, and optDateWise tells which pair applies.
    standard.inputs = QVariantMap{{QStringLiteral("optDateWise"), optionChosen(r, QStringLiteral("Option1"), true)},
                                  {QStringLiteral("fdate"), from.startOfDay()},
                                  {QStringLiteral("tdate"), to.startOfDay()},
                                  {QStringLiteral("txtfromBill"), r.text(QStringLiteral("Text4"))},
                                  {QStringLiteral("txtToBill"), r.text(QStringLiteral("Text5"))},
                                  {QStringLiteral("txtGPLServiceSt"), first},
                                  {QStringLiteral("txtGPLServiceEnd"), last}};
    // The headings are set after this call, so that they replace what the standard report may have
    // written to the same options.
    std::optional<Recordset> rows = servicesReport().rows(standard, options);
    if (!rows)
        return rows;
    if (textPrint) {
        // The title starts after 24 spaces and the rule after 23, so the rule begins one place to
        // its left. The rule has 46 dashes whatever the length of the codes: with A1 and A9 the
        // title takes 23 places and the rule runs on past it.
        options.headings[0] = QString(24, QLatin1Char(' ')) + QStringLiteral("Service Report ") + first +
                              QStringLiteral(" To ") + last;
        options.headings[1] = QString(23, QLatin1Char(' ')) + QString(46, QLatin1Char('-'));
    } else {
        options.headings[0] = QStringLiteral(" Service Report From (") + first.trimmed() + QStringLiteral(") To  (") +
                              last.trimmed() + QStringLiteral(")");
    }
    return rows;
}

reportColumnList serviceReportColumns(const ReportRequest& r, bool textPrint)
{
    // In the preview the box decides, in the text print the fixed number: a tqty box holding 10
    // gives a quantity column of 10 in the preview and 6 in the text print.
    const auto width = [&](const char* box, double fixed) {
        return textPrint ? fixed : reportWidth(r, QString::fromLatin1(box));
    };
    const ReportColumnOptions byService = groupedBy(QStringLiteral("grpfld"));
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("date1"), width("tdate", 10), byService);
    addReportColumn(columns, QStringLiteral("Resistration"), QStringLiteral("patno"), width("trno", 12), byService);
    addReportColumn(columns, QStringLiteral("Qty"), QStringLiteral("Qty"), width("tqty", 6), byService);
    // The amount is the one column totalled per service; the quantity is listed without a sum.
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), width("tamt", 10), totalled(byService));
    return columns;
}

namespace user_service_payment_report_definitions {

// A day at a typed HH:MM time; invalid when the time is incomplete.
QDateTime paymentStamp(const ReportRequest& r, const char* day, const char* time)
{
    // "09:30" is accepted, while "09:" and "25:00" give an invalid time. The invalid stamp
    // returned for these is the signal paymentCollectionRows tests for.
    const QTime at = QTime::fromString(r.text(QString::fromLatin1(time)).trimmed(), QStringLiteral("HH:mm"));
    return at.isValid() ? QDateTime(r.inputs.value(QString::fromLatin1(day)).toDate(), at) : QDateTime();
}

}  // namespace user_service_payment_report_definitions

// Lists the payments between two moments, both ends included: with an end of 18:00 a payment
// stamped 18:00:00 is in and one stamped 18:00:30 is not. The joins are inner ones, so a payment
// appears when its patient and a bill with its registration number exist. A range turned round
// matches no row and ends in "No record found".
std::optional<Recordset> paymentCollectionRows(const ReportRequest& r, bool textPrint, ReportRunOptions& options)
{
    using user_service_payment_report_definitions::paymentStamp;
    const QDateTime from = paymentStamp(r, "kvdate1", "MaskEdBox1");
    const QDateTime to = paymentStamp(r, "kvDate2", "MaskEdBox2");
    if (!from.isValid() || !to.isValid()) {
        msgBox(QStringLiteral("Please enter both times as HH:MM"));
        return std::nullopt;
    }
    // Amount is money collected (a live payment, a live refund negated); a cancelled row, a credit
    // note or an adjustment is listed with its amount apart and adds nothing to it.
    SqlFragment sql = SqlFragment(QStringLiteral("select payment.sno, payment.rectno, payment.patno, patient.name, ")) +
                      collectedAmountSql(QStringLiteral("payment")) + QStringLiteral(" as amt, ") +
                      apartAmountSql(QStringLiteral("payment")) +
                      SqlFragment(QStringLiteral(" as apart, payment.ptype, case when payment.cancel = 'Y' then 'Y' "
                                                 "else '' end as cancel, bills.status, payment.username, "
                                                 "payment.bdate as BDATE, payment.paymode "
                                                 "from payment inner join patient on patient.code = payment.pcode "
                                                 "inner join bills on bills.patno = payment.patno "
                                                 "where payment.bdate >= ? and payment.bdate <= ?"),
                                  {from, to});
    const QString user = r.text(QStringLiteral("TEXT3"));
    // The name is bound as a value, not written into the text, so a quote in it cannot break the
    // statement. The condition has to be added before the order clause.
    if (!user.isEmpty())
        sql += SqlFragment(QStringLiteral(" and payment.username = ?"), {user});
    // The order matches the BDATE group of the columns, so that payments with the same stamp stand
    // together.
    sql += QStringLiteral(" order by payment.bdate");
    Recordset rows = openRecordset(sql);
    if (rows.eof()) {
        msgBox(QStringLiteral("No record found"));
        return std::nullopt;
    }
    // The heading repeats the times as they were typed, next to the days of the parsed stamps, so
    // it shows the range that the query used.
    const QString range = QStringLiteral(" Payment Collection Report From (") + headingDate(from.date()) +
                          QLatin1Char(' ') + r.text(QStringLiteral("MaskEdBox1")).trimmed() + QStringLiteral(") To  (") +
                          headingDate(to.date()) + QLatin1Char(' ') + r.text(QStringLiteral("MaskEdBox2")).trimmed() +
                          QStringLiteral(")");
    if (textPrint) {
        options.headings[0] = QString(10, QLatin1Char(' ')) + range;
        options.headings[1] = QString(10, QLatin1Char(' ')) + QString(40, QLatin1Char('-'));
    } else {
        options.headings[0] = range;
    }
    return rows;
}

reportColumnList paymentCollectionColumns(bool textPrint)
{
    // The group is the full stamp and not the day, so two payments of one day at different times
    // fall in different groups, each with its own totals.
    const ReportColumnOptions byStamp = groupedBy(QStringLiteral("BDATE"));
    // The two number columns are narrower in the text print. The widths then add up to 73
    // characters, against 77 in the preview, before any space between columns.
    const int numberWidth = textPrint ? 8 : 10;
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Sno"), QStringLiteral("sno"), 4, byStamp);
    addReportColumn(columns, QStringLiteral("Receipt No"), QStringLiteral("rectno"), numberWidth, byStamp);
    addReportColumn(columns, QStringLiteral("Resistration No"), QStringLiteral("patno"), numberWidth, byStamp);
    addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("name"), 20, byStamp);
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 8, totalled(byStamp));
    addReportColumn(columns, QStringLiteral("Kind"), QStringLiteral("ptype"), 4, byStamp);
    addReportColumn(columns, QStringLiteral("Cancelled"), QStringLiteral("cancel"), 3, byStamp);
    // Totalled in a column of its own, so that money not collected never enters the sum of the
    // Amount column.
    addReportColumn(columns, QStringLiteral("Not Collected"), QStringLiteral("apart"), 8, totalled(byStamp));
    addReportColumn(columns, QStringLiteral("Status"), QStringLiteral("Status"), 5, byStamp);
    addReportColumn(columns, QStringLiteral("Mode"), QStringLiteral("Paymode"), 5, byStamp);
    return columns;
}

void registerOpdReportDefinitions2()
{
    // The name must equal the proc that usercollrep puts in its request. The service and payment
    // functions are called directly by their forms.
    addReportProcedure(QStringLiteral("showusercollrep"), userCollectionFormReport());
}

}  // namespace vitalora
