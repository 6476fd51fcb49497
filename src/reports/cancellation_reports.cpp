// The cancellation lists: cancelled receipts (PrintCancelledReceipts), cancelled entries of the
// bill-number register (PrintCanceledReport) and cancelled OPD visits or receipt lines
// (PrintCancelOPDReport).

#include "reports/cancellation_reports.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"

namespace vitalora {

ReportProcedure cancelledReceiptsReport()
{
    // A report procedure is a pair of callbacks. The field names given to the columns must exist
    // in the recordset the rows callback returns; here select * supplies the fields of payment.
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Rect No."), QStringLiteral("Rectno"), 10);
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("Bdate"), 14);
        // The field holds the patient's code, not the name. Naming the patient table ties the
        // column to the master table where the name is found.
        ReportColumnOptions patientName;
        patientName.masttabname = QStringLiteral("patient");
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("Pcode"), 20, patientName);
        addReportColumn(columns, QStringLiteral("Reason"), QStringLiteral("descr"), 15);
        addReportColumn(columns, QStringLiteral("User"), QStringLiteral("username"), 10);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // One period serves both the heading and the condition, so the printed dates agree with
        // the rows chosen.
        const ReportPeriod period = reportPeriod(r);
        options.headings[0] = QStringLiteral("Cancelled Receipt Report From ") + headingDate(period.from) +
                              QStringLiteral(" To ") + headingDate(period.to);
        // The text stops directly after "and", so the condition from periodCondition has to bring
        // its own leading space or bracket. The same holds for the other queries here that use it.
        return openRecordset(SqlFragment(QStringLiteral("Select * from payment where cancel = ? and"),
                                         {QStringLiteral("Y")}) +
                             periodCondition(QStringLiteral("bdate"), period) + QStringLiteral(" order by rectno"));
    };
    return p;
}

namespace {

// Reads the input that frmcancelbills::printpending() sets from Option1.
bool cancelledBillsByDate(const ReportRequest& r)
{
    return optionChosen(r, QStringLiteral("optDateWise"), true);
}

}  // namespace

ReportProcedure cancelledBillsReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Billno"), QStringLiteral("billno"), 10);
        addReportColumn(columns, QStringLiteral("Regn No"), QStringLiteral("patno"), 10);
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 11);
        ReportColumnOptions withTime;
        withTime.showtime = true;
        addReportColumn(columns, QStringLiteral("Cancel Date"), QStringLiteral("billdate"), 20, withTime);
        addReportColumn(columns, QStringLiteral("Reason"), QStringLiteral("Reason"), 15);
        // The user column appears only when no user was asked for; otherwise each row would repeat
        // the name already in the heading. The text is trimmed as in the rows callback, so a name
        // of spaces counts as no user in both.
        if (r.text(QStringLiteral("txtusername")).trimmed().isEmpty())
            addReportColumn(columns, QStringLiteral("User"), QStringLiteral("username"), 8, fixedWidth());
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QString user = r.text(QStringLiteral("txtusername")).trimmed();
        // The where clause is there from the start, so each later piece can simply begin with "
        // and". Pieces bring their own values, which must stay in the order of the question marks:
        // the cancel mark, the range, then the user.
        SqlFragment sql(QStringLiteral("Select * from BillRegister where cancel = ?"), {QStringLiteral("Y")});
        QString from, to;
        if (cancelledBillsByDate(r)) {
            const ReportPeriod period = reportPeriod(r);
            sql += QStringLiteral(" and") + periodCondition(QStringLiteral("billdate"), period);
            from = headingDate(period.from);
            to = headingDate(period.to);
        } else {
            // Both ends are required here. As text, 0099 to 0101 includes 0100, while 99 to 101
            // matches nothing, because 99 sorts after 101.
            from = r.text(QStringLiteral("txtfromBill")).trimmed();
            to = r.text(QStringLiteral("txtToBill")).trimmed();
            if (from.isEmpty() || to.isEmpty()) {
                msgBox(QStringLiteral("Please Enter a Valid Billno"));
                // No recordset is opened, and the heading is not set either, as this leaves before
                // both.
                return std::nullopt;
            }
            // Bill numbers compare as text, at the width they were typed.
            sql += SqlFragment(QStringLiteral(" and billno >= ? and billno <= ?"), {from, to});
        }
        if (!user.isEmpty())
            sql += SqlFragment(QStringLiteral(" and username = ?"), {user});
        sql += QStringLiteral(" order by billno");
        // For user clerk1 and bills 0100 to 0120 the heading names clerk1, then 0100 and 0120; in
        // date mode the same places hold the formatted dates.
        options.headings[0] = QStringLiteral("Bill Canceled ") +
                              (user.isEmpty() ? QString() : QStringLiteral(" By ") + user) + QStringLiteral(" from ") +
                              from + QStringLiteral(" To ") + to;
        return openRecordset(sql);
    };
    return p;
}

namespace {

// The columns and the rows both ask this, so they take the same branch. If they differed, the
// visit and amount columns would name fields that the grouped query does not select.
bool cancelledOpdOfAType(const ReportRequest& r)
{
    return !r.text(QStringLiteral("txtOPDType")).trimmed().isEmpty();
}

// The three service codes an OPD type charges (first visit, revisit, referral); a missing code is
// an empty text, which no line carries.
QVariantList opdTypeServiceCodes(const QString& type)
{
    // The result has three values in every case, to match the three question marks of the query
    // that uses it. A row with codes A1, null and A3 gives A1, an empty text and A3. Only the
    // first row found is read.
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select fchcode, RECHCODE, refcode from opdtype where code = ?"), {type}));
    if (rs.eof())
        return {QString(), QString(), QString()};
    return {nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)).trimmed(), nullToText(rs.value(2)).trimmed()};
}

}  // namespace

ReportProcedure cancelledOpdReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const ReportColumnOptions fixed = fixedWidth();
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), 10, fixed);
        addReportColumn(columns, QStringLiteral("PatNO"), QStringLiteral("patno"), 10, fixed);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), 30, fixed);
        if (cancelledOpdOfAType(r)) {
            addReportColumn(columns, QStringLiteral("VisitNo"), QStringLiteral("visitno"), 10, fixed);
            // The amount is totalled only in the list by type. The receipt list has no amount
            // column, since its query groups lines and selects no amount.
            addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 15, totalled(fixed));
        } else {
            addReportColumn(columns, QStringLiteral("Rect. No."), QStringLiteral("rectno"), 15, fixed);
        }
        addReportColumn(columns, QStringLiteral("UserName"), QStringLiteral("username"), 30, fixed);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        // The column is qualified because bills has a bdate too, and the period is meant for the
        // date of the line.
        const SqlFragment inPeriod = periodCondition(QStringLiteral("billtr.bdate"), period);
        // Shared by both queries and placed after another condition, as it begins with " and".
        // These are inner joins: a line without a matching bill or patient is left out.
        const QString joins = QStringLiteral(" and bills.patno = billtr.patno and bills.pcode = patient.code");
        SqlFragment sql;
        // The branches look at different marks: with a type, lines whose status is C; without one,
        // lines whose cancel is Y. The values are again bound in text order, so the three service
        // codes come before those of the period.
        if (cancelledOpdOfAType(r)) {
            // The visit lines of the type's charges cancelled as visits.
            sql = SqlFragment(QStringLiteral("select billtr.visitno, billtr.bdate, billtr.AMT, billtr.patno, "
                                             "billtr.username, billtr.rectno, patient.name as name "
                                             "from billtr, bills, patient where billtr.ICODE in (?,?,?) and"),
                              opdTypeServiceCodes(r.text(QStringLiteral("txtOPDType")).trimmed())) +
                  inPeriod + SqlFragment(QStringLiteral(" and billtr.status = ?"), {QStringLiteral("C")}) + joins +
                  QStringLiteral(" order by billtr.bdate, billtr.patno");
        } else {
            // One row per receipt whose lines were cancelled with it at one moment by one user.
            sql = SqlFragment(QStringLiteral("select billtr.bdate, billtr.patno, billtr.username, patient.name as name, "
                                             "billtr.rectno from billtr, bills, patient where billtr.cancel = ? and"),
                              {QStringLiteral("Y")}) +
                  inPeriod + joins +
                  QStringLiteral(" group by billtr.patno, billtr.bdate, billtr.username, patient.name, billtr.rectno"
                                 " order by billtr.bdate, billtr.patno");
        }
        // The heading is the same for both lists and does not mention the chosen type.
        options.headings[0] = QStringLiteral("Cancel OPD List From ") + headingDate(period.from) +
                              QStringLiteral(" To ") + headingDate(period.to);
        return openRecordset(sql);
    };
    return p;
}

}  // namespace vitalora
