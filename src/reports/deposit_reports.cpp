// The reports on deposits and IPD balances: the deposit exhaust list (printExhaustList), the
// admissions under departments (printAdmUnderDeptReport), the collection summary
// (printTurnOverReport) and the patient-wise balance (printPatWiseReport); registered here with the
// money registers (money_register_reports.cpp) and the patient stay summary.

#include "reports/deposit_reports.h"

#include "billing/bill_amount.h"
#include "billing/payment_kinds.h"
#include "billing/registration_money.h"
#include "billing/room_lookups.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "reportkit/report_form_definition.h"
#include "reportkit/report_frame.h"
#include "reports/deposit_report_parts.h"
#include "reports/patient_stay_summary.h"

#include <QLocale>
#include <map>

namespace vitalora {

namespace deposit_reports {

QString englishDay(const QDate& day)
{
    return QLocale(QLocale::English).toString(day, QStringLiteral("dd/MMM/yyyy"));
}

// A day as the billing computations value a bill "as on" it: up to 23:59 of it.
QDateTime valuedOn(const QDate& day)
{
    return localDateTime(day, QTime(23, 59));
}

// One column of BILLS, prefixed by the alias of the statement it stands in ("b.") or bare.
QString billColumn(const QString& prefix, const char* column)
{
    return prefix + QString::fromLatin1(column);
}

// The registrations of kind I (a condition on BILLS; prefix "b." or empty).
SqlFragment inPatients(const QString& prefix)
{
    return SqlFragment(QLatin1Char(' ') + billColumn(prefix, "typ") + QStringLiteral(" = ?"), {QStringLiteral("I")});
}

SqlFragment discharged(const QString& prefix)
{
    return SqlFragment(QStringLiteral(" and ") + billColumn(prefix, "discharge") + QStringLiteral(" = ?"),
                       {QStringLiteral("Y")});
}

QVariant dateOrZero(const QVariant& value)
{
    return toDateValue(value);
}

// ---- Deposit exhaust list ----

// Admitted, not discharged (a registration whose flag is still empty counts as admitted), admitted
// before the day after the end date. The flag other than Y is written as the ranges below and above
// it, each beside the kind, so that the kind and flag index finds the few still admitted instead of
// every admission of the years on file being read for its flag.
SqlFragment stillAdmitted(const QString& prefix, const QDate& endDay)
{
    const QString flag = billColumn(prefix, "discharge");
    const auto inPatient = [&](const SqlFragment& test) {
        return SqlFragment(QStringLiteral(" (")) + inPatients(prefix) + (QStringLiteral(" and ") + flag) + test +
               QStringLiteral(")");
    };
    const QString discharged = QStringLiteral("Y");
    return SqlFragment(QStringLiteral(" (")) + inPatient(SqlFragment(QStringLiteral(" is null"))) +
           QStringLiteral(" or") + inPatient(SqlFragment(QStringLiteral(" < ?"), {discharged})) +
           QStringLiteral(" or") + inPatient(SqlFragment(QStringLiteral(" > ?"), {discharged})) +
           SqlFragment(QStringLiteral(") and ") + billColumn(prefix, "admission") + QStringLiteral(" < ?"),
                       {endDay.addDays(1).startOfDay()});
}

void fillDepositExhaustList(const QDate& endDay, bool roomRentToNextDay, WaitWindow& wait)
{
    // Room rent up to the end of the end day, or of the day after it.
    const QDateTime billedTo = valuedOn(roomRentToNextDay ? endDay.addDays(1) : endDay);
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select b.patno, b.panel, ") + storedBillColumns(QStringLiteral("b")) +
                    QStringLiteral(", ") + nameOrCode(QStringLiteral("c"), QStringLiteral("b.consinch")) +
                    // The patient's name (the code when the patient is not on file) looked up per
                    // admission: joined, PostgreSQL hashes the whole patient master for a few
                    // hundred admissions.
                    QStringLiteral(" as consname, coalesce((select coalesce(p.name, '') from PATIENT p where p.code = "
                                   "b.pcode), b.pcode) as pname, ") +
                    lastRoomExpression(QStringLiteral("b.patno")) +
                    QStringLiteral(" as roomno from BILLS b left join CONSMAST c on c.code = b.consinch where")) +
        stillAdmitted(QStringLiteral("b."), endDay) + QStringLiteral(" order by b.patno");
    Recordset rs = openRecordset(sql);
    const SelectionMoney money(rs, stillAdmitted(QString(), endDay), true);
    // The selection's columns found once; every row names the work table's columns in the same order,
    // so each is a copy of the first with its own values.
    const auto column = [&](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    const int patnoAt = column("patno"), consnameAt = column("consname"), pnameAt = column("pname"),
              admissionAt = column("admission"), panelAt = column("panel"), roomnoAt = column("roomno");
    const auto text = [&](int at) { return nullToText(rs.value(at)); };
    RecordBuffer shape;
    for (const char* name :
         {"patno", "Consinch", "pname", "DOA", "Panel", "AMT", "roomno", "DAMT", "cAMT", "rAMT", "OAMT"})
        addUpdateField(shape, QString::fromLatin1(name), QVariant());
    QList<RecordBuffer> rows;
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        const QString patno = text(patnoAt);
        wait.setText(QStringLiteral("SEARCHING DATA OF ") + patno);
        const RegistrationMoney m = money.money(patno, billedTo, QStringLiteral("PROV"));
        RecordBuffer row = shape;
        int at = 0;
        for (QVariant value :
             {QVariant(patno), QVariant(text(consnameAt)), QVariant(text(pnameAt)), dateOrZero(rs.value(admissionAt)),
              QVariant(text(panelAt)), QVariant(paise(m.net)), QVariant(text(roomnoAt)), QVariant(paise(m.paid)),
              QVariant(paise(m.credit)), QVariant(paise(m.refund)), QVariant(paise(m.balance))})
            row.item(++at).colval = std::move(value);
        rows.append(std::move(row));
    }
    refillWorkTable(QStringLiteral("tmpdeposit"), rows);
}

// ---- Admissions under department ----

// byDepartment: grouped by department, in discharge order within it; else one list by bill number.
// No departments: every department.
SqlFragment admissionsUnderDepartmentsQuery(const ReportPeriod& period, const QStringList& departments,
                                            bool byDepartment)
{
    SqlFragment sql =
        SqlFragment(QStringLiteral("select b.billno, b.admission, b.disdate, b.amt, ") +
                    nameOrCode(QStringLiteral("p"), QStringLiteral("b.pcode")) +
                    QStringLiteral(" as name, b.dept from BILLS b left join PATIENT p on p.code = b.pcode "
                                   "where")) +
        inPatients(QStringLiteral("b.")) + discharged(QStringLiteral("b.")) + QStringLiteral(" and") +
        periodCondition(QStringLiteral("b.disdate"), period);
    if (!departments.isEmpty())
        sql += QStringLiteral(" and b.dept in ") + sqlInList(departments, false, false, QString(), true);
    sql +=
        byDepartment ? QStringLiteral(" order by b.dept, b.disdate, b.billno") : QStringLiteral(" order by b.billno");
    return sql;
}

// ---- Collection summary ----

struct DayCollection {
    double payments = 0;
    double refunds = 0;
    double creditNotes = 0;
};

// The live payments, refunds and credit notes of every registration, day by day over the period;
// a payment kind outside the three groups counts in none. The server sums each day's amounts by
// kind as stored; the kinds are told apart here, as the codes compare.
std::map<QDate, DayCollection> collectionsByDay(const ReportPeriod& period)
{
    const QStringList payments = paymentKindCodes(payment_kind::Payments);
    const QStringList refunds = paymentKindCodes(payment_kind::Refunds);
    const QStringList credits = paymentKindCodes(payment_kind::Credits);
    const QString day = dbConnection().dialect().dayStart(QStringLiteral("bdate"));
    const SqlFragment sql = SqlFragment(QStringLiteral("select ") + day +
                                        QStringLiteral(" as bdate, ptype, sum(amt) as amt from PAYMENT where")) +
                            periodCondition(QStringLiteral("bdate"), period) + QStringLiteral(" and ptype in ") +
                            sqlInList(payments + refunds + credits, false, false, QString(), true) +
                            QStringLiteral(" and (cancel is null or cancel <> 'Y') group by ") + day +
                            QStringLiteral(", ptype");
    std::map<QDate, DayCollection> days;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString kind = fieldText(rs, "ptype").trimmed().toUpper();
        DayCollection& sums = days[fieldDate(rs, "bdate").date()];
        const double amount = fieldNumber(rs, "amt");
        if (payments.contains(kind))
            sums.payments += amount;
        else if (refunds.contains(kind))
            sums.refunds += amount;
        else if (credits.contains(kind))
            sums.creditNotes += amount;
    }
    return days;
}

void fillCollectionSummary(const ReportPeriod& period, WaitWindow& wait)
{
    QList<RecordBuffer> rows;
    for (const auto& [day, sums] : collectionsByDay(period)) {
        wait.setText(QStringLiteral("Calculating Amount For ") + headingDate(day));
        const double payments = paise(sums.payments);
        const double refunds = paise(sums.refunds);
        const double creditNotes = paise(sums.creditNotes);
        if (payments <= 0 && refunds <= 0 && creditNotes <= 0)
            continue;
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("Bdate"), day.startOfDay());
        addUpdateField(row, QStringLiteral("Pamt"), payments);
        addUpdateField(row, QStringLiteral("cnamt"), creditNotes);
        addUpdateField(row, QStringLiteral("ramt"), refunds);
        // Credit notes are not deducted from the net collection.
        addUpdateField(row, QStringLiteral("namt"), paise(payments - refunds));
        rows.append(std::move(row));
    }
    refillWorkTable(QStringLiteral("TmpTurnOver"), rows);
}

// ---- Patient-wise balance ----

// The progress window's bar runs up to the registrations read, at the count of patients reached.
void fillPatientWiseBalance(const QStringList& patients, const QDateTime& valuedAt)
{
    const SqlFragment chosen =
        SqlFragment(QStringLiteral(" pcode in ")) + sqlInList(patients, false, false, QString(), true);
    const SelectionMoney money(chosen, true);
    const SqlFragment sql =
        SqlFragment(
            QStringLiteral("select b.pcode, b.patno, b.admission, b.disdate, b.typ, b.discharge, ") +
            nameOrCode(QStringLiteral("p"), QStringLiteral("b.pcode")) +
            QStringLiteral(" as pname from BILLS b left join PATIENT p on p.code = b.pcode where b.pcode in ")) +
        sqlInList(patients, false, false, QString(), true) + QStringLiteral(" order by b.pcode, b.admission, b.patno");
    QList<RecordBuffer> rows;
    int sno = 0;
    QString current;
    Recordset rs = openRecordset(sql);
    RowProgress bar(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        const QString pcode = fieldText(rs, "pcode");
        if (sno == 0 || pcode != current) {
            current = pcode;
            ++sno;
            bar.moveTo(sno);
        }
        const QString patno = fieldText(rs, "patno");
        const QVariant disdate = rs.value(QStringLiteral("disdate"));
        // The amounts stored with the registration; a patient still admitted is valued as every
        // balance values him, from his lines up to the end of the report's last day.
        const bool admitted =
            fieldText(rs, "typ").trimmed().toUpper() == u"I" && fieldText(rs, "discharge").trimmed().toUpper() != u"Y";
        const RegistrationMoney m = admitted ? money.money(patno, valuedAt, QStringLiteral("PROV"))
                                             : money.money(patno, toDateValue(disdate), QStringLiteral("ACT"));
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("sno"), sno);
        addUpdateField(row, QStringLiteral("billno"), pcode);
        addUpdateField(row, QStringLiteral("name"), fieldText(rs, "pname").trimmed());
        addUpdateField(row, QStringLiteral("patno"), patno);
        addUpdateField(row, QStringLiteral("admdate"), dateOrZero(rs.value(QStringLiteral("admission"))));
        addUpdateField(row, QStringLiteral("disdate"), dateOrZero(disdate));
        addUpdateField(row, QStringLiteral("pay"), paise(m.net));
        addUpdateField(row, QStringLiteral("namt"), paise(m.gross));
        addUpdateField(row, QStringLiteral("consa"), paise(m.concession));
        addUpdateField(row, QStringLiteral("paid"), paise(m.paid));
        addUpdateField(row, QStringLiteral("refund"), paise(m.refund));
        addUpdateField(row, QStringLiteral("credit"), paise(m.credit));
        addUpdateField(row, QStringLiteral("balance"), paise(m.balance));
        rows.append(std::move(row));
    }
    refillWorkTable(QStringLiteral("tmptable"), rows);
}

} // namespace deposit_reports

ReportProcedure depositExhaustReport()
{
    using namespace deposit_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions free = adjustable(familyColumn(kIpdReportFamily));
        ReportColumnOptions withTime = free;
        withTime.showtime = true;
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("patno"), 10, free);
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), 25, free);
        addReportColumn(columns, QStringLiteral("Room No."), QStringLiteral("roomno"), 10, free);
        addReportColumn(columns, QStringLiteral("Cons."), QStringLiteral("consinch"), 10, free);
        // The admission's day and time: "28/Feb/26 10:00" takes 15 characters.
        addReportColumn(columns, QStringLiteral("D O A"), QStringLiteral("doa"), 15, withTime);
        addReportColumn(columns, QStringLiteral("Bill Amt."), QStringLiteral("amt"), 12, totalled(free));
        addReportColumn(columns, QStringLiteral("Deposit Amt."), QStringLiteral("damt"), 12, totalled(free));
        addReportColumn(columns, QStringLiteral("REFUND"), QStringLiteral("Ramt"), 12, totalled(free));
        addReportColumn(columns, QStringLiteral("CREDIT NOTE"), QStringLiteral("Camt"), 12, totalled(free));
        addReportColumn(columns, QStringLiteral("Balance"), QStringLiteral("oamt"), 14, totalled(free));
        addReportColumn(columns, QStringLiteral("Panel"), QStringLiteral("Panel"), 8, free);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QDate endDay = r.date(QStringLiteral("tdate")).date();
        const bool nextDay = r.isChecked(QStringLiteral("chkDepositExhaustList"));
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillDepositExhaustList(endDay, nextDay, *wait);
        }
        options.headings[0] = QStringLiteral("Deposit Exhaust Report as on ") + headingDate(endDay);
        if (nextDay)
            options.headings[0] +=
                QStringLiteral("  (With Room Rent upto ") + englishDay(endDay.addDays(1)) + QLatin1Char(')');
        // Patients without a room line first, then by room; one room's patients by registration.
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpdeposit order by roomno, patno")));
    };
    return p;
}

ReportProcedure admissionsUnderDepartmentReport(AdmissionsUnderDepartmentLayout layout)
{
    using namespace deposit_reports;
    const bool form = layout == AdmissionsUnderDepartmentLayout::DepartmentForm;
    ReportProcedure p;
    p.columns = [form](const ReportRequest&) {
        const ReportColumnOptions byDepartment =
            form ? fixedWidth(familyColumn(kIpdReportFamily))
                 : adjustable(groupedBy(QStringLiteral("dept"), familyColumn(kIpdReportFamily)));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("BILL NO"), QStringLiteral("BILLNO"), 10, byDepartment);
        addReportColumn(columns, QStringLiteral("NAME"), QStringLiteral("NAME"), 12, byDepartment);
        addReportColumn(columns, QStringLiteral("ADMISSION"), QStringLiteral("ADMISSION"), 12, byDepartment);
        addReportColumn(columns, QStringLiteral("DISCHARGE"), QStringLiteral("DISDATE"), 12, byDepartment);
        addReportColumn(columns, QStringLiteral("AMOUNT"), QStringLiteral("AMT"), 12, totalled(byDepartment));
        return columns;
    };
    p.rows = [form](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QStringList departments =
            form ? r.collection(QStringLiteral("selectedDepartments")) : r.collection(QStringLiteral("colldpt"));
        if (!form && departments.isEmpty()) {
            msgBox(QStringLiteral("Please select atleast one department"));
            return std::nullopt;
        }
        const ReportPeriod period =
            form ? reportDays(r, QStringLiteral("kvdate1"), QStringLiteral("kvDate2")) : reportPeriod(r);
        const SqlFragment sql = admissionsUnderDepartmentsQuery(period, departments, !form);
        logReportQuery(sql);
        options.headings[0] = QStringLiteral("DEPARTMENT WISE ADMISSIONS FROM ") + headingDate(period.from) +
                              QStringLiteral(" TO ") + headingDate(period.to);
        return openRecordset(sql);
    };
    return p;
}

ReportProcedure collectionSummaryReport()
{
    using namespace deposit_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions free = adjustable(familyColumn(kIpdReportFamily));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), 12, fixedWidth(free));
        addReportColumn(columns, QStringLiteral("Payments"), QStringLiteral("pamt"), 12, totalled(free));
        addReportColumn(columns, QStringLiteral("Refunds"), QStringLiteral("ramt"), 12, totalled(free));
        addReportColumn(columns, QStringLiteral("Credit Notes"), QStringLiteral("cnamt"), 12, totalled(free));
        addReportColumn(columns, QStringLiteral("Net Coll"), QStringLiteral("namt"), 12, totalled(free));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        if (period.to < period.from) {
            msgBox(QStringLiteral("To date is smaller than From date"), MsgButtons::Ok, MsgIcon::Critical);
            return std::nullopt;
        }
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillCollectionSummary(period, *wait);
        }
        options.headings[0] = QStringLiteral("Collection Summary Report From ") + headingDate(period.from) +
                              QStringLiteral(" To ") + headingDate(period.to);
        return openRecordset(SqlFragment(QStringLiteral("select * from TmpTurnOver order by bdate")));
    };
    return p;
}

ReportProcedure patientWiseBalanceReport()
{
    using namespace deposit_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byPatient =
            adjustable(groupedBy(QStringLiteral("billno"), familyColumn(kIpdReportFamily)));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Regn No"), QStringLiteral("patno"), 10, fixedWidth(byPatient));
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), 20, byPatient);
        addReportColumn(columns, QStringLiteral("Admitted"), QStringLiteral("admdate"), 12, byPatient);
        addReportColumn(columns, QStringLiteral("Discharge"), QStringLiteral("disdate"), 12, byPatient);
        // The amount before concession: "Total Amt", as the balance report captions it.
        addReportColumn(columns, QStringLiteral("Total Amt"), QStringLiteral("namt"), 11, totalled(byPatient));
        for (const auto& [caption, field] : {std::pair{"Concession", "consa"},
                                             {"Payable", "pay"},
                                             {"Paid", "paid"},
                                             {"Refund", "refund"},
                                             {"C Note", "credit"},
                                             {"Balance", "Balance"}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), 11, totalled(byPatient));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QStringList patients = r.collection(QStringLiteral("colldpt"));
        if (patients.isEmpty()) {
            msgBox(QStringLiteral("Please select atleast one patient"));
            return std::nullopt;
        }
        const ReportPeriod period = reportPeriod(r);
        fillPatientWiseBalance(patients, localDateTime(period.to, QTime(23, 59)));
        options.headings[0] = QStringLiteral("Patient Wise Report From ") + headingDate(period.from) +
                              QStringLiteral("  To ") + headingDate(period.to);
        return openRecordset(
            SqlFragment(QStringLiteral("select * from tmptable order by billno, sno, admdate, patno")));
    };
    return p;
}

void registerDepositReports()
{
    addReportProcedure(QStringLiteral("printExhaustList"), depositExhaustReport());
    addReportProcedure(QStringLiteral("PrintPatDisReport"), dischargePatientReport());
    addReportProcedure(QStringLiteral("PrintAdmPatReport"), admittedPatientReport());
    addReportProcedure(QStringLiteral("printAdmUnderDeptReport"), admissionsUnderDepartmentReport());
    addReportProcedure(QStringLiteral("printTurnOverReport"), collectionSummaryReport());
    addReportProcedure(QStringLiteral("PrintBillPaymentSummary"), billsPaymentRegisterReport());
    // The last three are offered by no launcher; a form that sets their names runs them.
    addReportProcedure(QStringLiteral("printBalanceReport"), balanceReport());
    addReportProcedure(QStringLiteral("PrintPatDietSummary"), patientStaySummaryReport());
    addReportProcedure(QStringLiteral("printPatWiseReport"), patientWiseBalanceReport());
}

} // namespace vitalora
