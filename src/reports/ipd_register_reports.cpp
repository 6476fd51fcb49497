// The IPD registers: admissions (printAdmissionRegister, PrintAdmnRegister), discharges (PRNDISREG,
// PrintDisSummaryRegisterReport), both at once (printAdDis), the revenue of the discharged
// (PrintDischPatRevenueReport, printIPDRevenuSummary) and the ICD register (printICDRegister).

#include "reports/ipd_reports.h"

#include "billing/room_lookups.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "reportkit/report_form_definition.h"
#include "reports/room_summary.h"

#include <QLocale>

namespace vitalora {

namespace ipd_register_reports {

// Builds the report procedures of the IPD registers, each a pair of callables: one gives the
// columns, the other turns the request into rows, headings and footers. Most rows callables read
// the period, run one joined query over BILLS or BILLTR, collect the result in memory, refill a
// tmp work table and reopen that table in print order. The admission register hands its rows back
// from memory instead, and the discharge summary opens its query directly. The field names in the
// column lists have to agree with those the fill functions write, and a grouped report has to be
// opened with its group field first in the order. SQL pieces and their bound values travel
// together as SqlFragment, so joining pieces in text order keeps values and placeholders in step.
const QString kCrLf = QStringLiteral("\r\n");

QString textOf(const Recordset& rs, const char* field)
{
    return fieldText(rs, field);
}

// The period's last minute as the headings write it: the to-date at 23:59.
QDateTime lastMinute(const ReportPeriod& period)
{
    // Serves the headings only. The rows are bounded by periodCondition, so changing this time
    // alters the printed text and not the selection.
    return localDateTime(period.to, QTime(23, 59));
}

// Joins each registration of BILLS b to its room: the room (rm) of its room line (a bill line whose
// power is its item) with the latest start, and the room's type (rt).
const QString kLatestRoomJoin = QStringLiteral(" left join ROOMMAST rm on rm.code = ") +
                                lastRoomExpression(QStringLiteral("b.patno")) +
                                QStringLiteral(" left join RTYPE rt on rt.code = rm.rtype");

// Registrations of the kinds whose admission falls in the period (alias: BILLS' alias).
SqlFragment admittedIn(const QString& alias, const QStringList& kinds, const ReportPeriod& period)
{
    QVariantList values;
    QStringList marks;
    for (const QString& k : kinds) {
        values.append(k);
        marks.append(QStringLiteral("?"));
    }
    // The text starts with a space, so it can follow a bare "where", and ends in "and" without
    // one, so the text of periodCondition has to bring its own separator.
    return SqlFragment(QLatin1Char(' ') + alias + QStringLiteral(".typ in (") + marks.join(u',') + QStringLiteral(") and"),
                       values) +
           periodCondition(alias + QStringLiteral(".admission"), period);
}

// Registrations of kind "I" discharged in the period.
SqlFragment dischargedIn(const QString& alias, const ReportPeriod& period)
{
    // The flag and the date are both tested: a registration with a disdate in the period but no
    // "Y" in discharge stays out. The two bound values stand in the order of their placeholders,
    // the kind first.
    return SqlFragment(QLatin1Char(' ') + alias + QStringLiteral(".typ = ? and ") + alias +
                           QStringLiteral(".discharge = ? and"),
                       {QStringLiteral("I"), QStringLiteral("Y")}) +
           periodCondition(alias + QStringLiteral(".disdate"), period);
}

// The patient's name over the two address lines, as the registers print it; empty without a patient.
QString nameWithAddress(const Recordset& rs)
{
    // The queries reach PATIENT by a left join and select p.code as patientcode, so a null there
    // means no patient row matched the registration. Any query feeding this function has to select
    // patientcode, pname, addr1 and addr2.
    if (isNull(rs.value(QStringLiteral("patientcode"))))
        return {};
    // The two line breaks are written even when an address line is blank, so the cell keeps three
    // lines. This differs from addressText, which drops blank parts.
    return textOf(rs, "pname") + kCrLf + textOf(rs, "addr1") + kCrLf + textOf(rs, "addr2");
}

// Fixes the locale to English so that month names do not change with the workstation's settings: 5
// March 2024 under "dd/MMM/yy" reads 05/Mar/24.
QString englishDate(const QDateTime& when, const char* format)
{
    return QLocale(QLocale::English).toString(when, QString::fromLatin1(format));
}

// ---- Admission register ----

QString ageText(const Recordset& rs)
{
    // Puts together just the units above zero, each with a trailing space: 2 years, 0 months and 5
    // days give "2 yrs 5 Days ". When none of the three is above zero the text is empty.
    QString text;
    const double years = toNumber(rs.value(QStringLiteral("age")));
    const double months = toNumber(rs.value(QStringLiteral("mons")));
    const double days = toNumber(rs.value(QStringLiteral("days")));
    if (years > 0)
        text += numberText(years) + QStringLiteral(" yrs ");
    if (months > 0)
        text += numberText(months) + QStringLiteral(" mon ");
    if (days > 0)
        text += numberText(days) + QStringLiteral(" Days ");
    return text;
}

// Starts with the first address line and adds the second line and the city, each on a line of its
// own. Blank parts leave no gap: an addr1, a blank addr2 and a city make two lines, not three.
QString addressText(const Recordset& rs)
{
    QString text;
    if (!textOf(rs, "addr1").trimmed().isEmpty())
        text = textOf(rs, "addr1").trimmed();
    for (const char* field : {"addr2", "city"})
        if (!textOf(rs, field).trimmed().isEmpty())
            text += kCrLf + textOf(rs, field).trimmed();
    return text;
}

// Collects the filled numbers first and joins them afterwards, so a blank one leaves no stray
// separator: 111, blank and 333 give "111 / 333". The order is phone1, phone2, mobile.
QString phoneText(const Recordset& rs)
{
    QStringList phones;
    for (const char* field : {"phone1", "phone2", "mobile"})
        if (!textOf(rs, field).trimmed().isEmpty())
            phones.append(textOf(rs, field).trimmed());
    return phones.join(QStringLiteral(" / "));
}

// The layout of the in-memory recordset. admissionRegisterRow returns its values by position, not
// by name, so a field added, removed or moved here needs the same change at the same place there,
// or the later values land under the wrong names.
QList<MemoryField> admissionRegisterFields()
{
    return {{QStringLiteral("sno"), ColType::Integer},
            {QStringLiteral("admission"), ColType::DateTime},
            {QStringLiteral("ddate"), ColType::DateTime},
            {QStringLiteral("patno"), ColType::VarChar, 30},
            {QStringLiteral("PATIENTNO"), ColType::VarChar, 30},
            {QStringLiteral("pname")},
            {QStringLiteral("username"), ColType::VarChar, 30},
            {QStringLiteral("PanelName")},
            {QStringLiteral("PanelCode"), ColType::VarChar, 30},
            {QStringLiteral("pnamewithoutaddr"), ColType::VarChar, 1000},
            {QStringLiteral("pnamewithaddr"), ColType::VarChar, 1000},
            {QStringLiteral("cons"), ColType::VarChar, 100},
            {QStringLiteral("consinch"), ColType::VarChar, 100},
            {QStringLiteral("age"), ColType::VarChar, 50},
            {QStringLiteral("sex"), ColType::VarChar, 6},
            {QStringLiteral("religion"), ColType::VarChar, 30},
            {QStringLiteral("nation")},
            {QStringLiteral("Ward"), ColType::VarChar, 100},
            {QStringLiteral("rcat"), ColType::VarChar, 100},
            {QStringLiteral("source"), ColType::VarChar, 100},
            {QStringLiteral("casetype"), ColType::VarChar, 100},
            {QStringLiteral("patstatus"), ColType::VarChar, 100},
            {QStringLiteral("policy"), ColType::VarChar, 100},
            {QStringLiteral("address")},
            {QStringLiteral("phoneno"), ColType::VarChar, 200},
            {QStringLiteral("mail")},
            {QStringLiteral("MLCNo"), ColType::VarChar, 200}};
}

// The admissions and cancelled admissions of the period, in admission order, with the patient,
// case type, panel, both doctors and the latest room joined in.
SqlFragment admissionRegisterQuery(const ReportPeriod& period)
{
    const QStringList kinds{QStringLiteral("I"), QStringLiteral("C")};
    // The left joins keep a registration whose patient, panel, doctor or case type has no master
    // row; its joined columns are then null. CONSMAST is joined twice because cons and consinch
    // are separate doctors. The order by patno after admission settles equal admission times, so
    // the serial numbers given while reading are the same from run to run.
    return SqlFragment(QStringLiteral(
               "select b.patno, b.pcode, b.status, b.typ, b.mlcno, b.admission, b.cancreason, b.disdate, b.source, "
               "b.policyno, p.code as patientcode, p.name as pname, p.age, p.mons, p.days, p.sex, p.addr1, p.addr2, "
               "p.phone1, p.phone2, p.mobile, p.fpre, p.nation, p.mail, p.city, p.gname, pl.name as plname, "
               "pl.code as plcode, s.name as sname, c1.name as consname, c2.name as consinchname, "
               "rm.name as roomname, rt.name as wardtype "
               "from BILLS b left join PATIENT p on p.code = b.pcode left join SURGERYTYP s on s.code = b.casetype "
               "left join PANEL pl on pl.code = b.panel left join CONSMAST c1 on c1.code = b.cons "
               "left join CONSMAST c2 on c2.code = b.consinch")) +
           kLatestRoomJoin + QStringLiteral(" where") +
           admittedIn(QStringLiteral("b"), kinds, period) + QStringLiteral(" order by b.admission, b.patno");
}

// Turns one row of admissionRegisterQuery into the values of admissionRegisterFields, in that
// order. It prepares two versions of the name, the plain one and one with the guardian beneath,
// and puts the cancellation mark on both where it applies.
QVariantList admissionRegisterRow(const Recordset& rs, int sno)
{
    QString name = textOf(rs, "pname");
    QString withGuardian = name;
    if (!textOf(rs, "gname").trimmed().isEmpty()) {
        // The prefix fpre is optional: with "S/O" the second line reads "S/O" and the guardian's
        // name, and with a blank prefix the guardian's name stands alone without a leading space.
        const QString fpre = textOf(rs, "fpre").trimmed();
        withGuardian += kCrLf + (fpre.isEmpty() ? QString() : fpre + QLatin1Char(' ')) + textOf(rs, "gname").trimmed();
    }
    QString ward, rcat;
    // A cancelled admission prints its mark and reason above the name and leaves both room columns
    // empty, even if the latest room join found a room. The kind is trimmed and upper-cased before
    // the comparison, so padding or a small letter does not hide a cancellation.
    if (textOf(rs, "typ").trimmed().toUpper() == QStringLiteral("C")) {
        // The bold codes are part of the cell's text. The closing code comes before the line break
        // so that the reason and the name below it print in normal type.
        const QString mark = boldOn() + QStringLiteral("Cancelled Admission ") + boldOff() + kCrLf +
                             textOf(rs, "cancreason") + kCrLf;
        name = mark + name;
        withGuardian = mark + withGuardian;
    } else {
        ward = textOf(rs, "roomname");
        rcat = textOf(rs, "wardtype");
    }
    // The values are matched to admissionRegisterFields by position. The two empty strings hold
    // the places of username and religion, which this report does not fill; taking one out would
    // shift everything after it. The field pname falls back to the patient code when no patient
    // row was found, while pnamewithoutaddr and pnamewithaddr carry the prepared names.
    // pnamewithaddr holds the guardian's line, as the address has a field of its own.
    return {sno,
            toDateValue(rs.value(QStringLiteral("admission"))),
            toDateValue(rs.value(QStringLiteral("disdate"))),
            textOf(rs, "patno"),
            textOf(rs, "pcode").trimmed(),
            isNull(rs.value(QStringLiteral("patientcode"))) ? textOf(rs, "pcode") : textOf(rs, "pname"),
            QString(),
            textOf(rs, "plname"),
            textOf(rs, "plcode"),
            name,
            withGuardian,
            textOf(rs, "consname"),
            textOf(rs, "consinchname"),
            ageText(rs),
            textOf(rs, "sex"),
            QString(),
            textOf(rs, "nation").trimmed(),
            ward,
            rcat,
            textOf(rs, "source"),
            textOf(rs, "sname"),
            textOf(rs, "status"),
            textOf(rs, "policyno"),
            addressText(rs),
            phoneText(rs),
            textOf(rs, "mail"),
            textOf(rs, "mlcno")};
}

// ---- Discharge register ----

SqlFragment dischargeRegisterQuery(const ReportPeriod& period)
{
    // Both doctors go through nameOrCode here, so the column expressions depend on the join
    // aliases c1 and c2; renaming an alias means changing both places. The order by disdate
    // decides the numbers fillDischargeRegister gives out, with billno settling equal times.
    return SqlFragment(QStringLiteral("select b.patno, b.billno, b.patstatus, b.admission, b.disdate, ") +
                       nameOrCode(QStringLiteral("c1"), QStringLiteral("b.cons")) + QStringLiteral(" as consname, ") +
                       nameOrCode(QStringLiteral("c2"), QStringLiteral("b.consinch")) +
                       QStringLiteral(" as consinchname, p.code as patientcode, p.name as pname, p.addr1, p.addr2, "
                                      "p.age, p.sex, p.religion, p.nation, p.panel, rm.name as roomname, "
                                      "rt.name as wardtype from BILLS b left join PATIENT p on p.code = b.pcode "
                                      "left join CONSMAST c1 on c1.code = b.cons "
                                      "left join CONSMAST c2 on c2.code = b.consinch")) +
           kLatestRoomJoin + QStringLiteral(" where") +
           dischargedIn(QStringLiteral("b"), period) + QStringLiteral(" order by b.disdate, b.billno");
}

// Fills tmpdis with the period's discharges numbered in discharge order; the number listed.
int fillDischargeRegister(const ReportPeriod& period, WaitWindow& wait)
{
    // The rows are gathered completely before the work table is touched, so the reading of the
    // source query is finished when tmpdis is refilled.
    QList<RecordBuffer> rows;
    int sno = 0;
    for (Recordset rs = openRecordset(dischargeRegisterQuery(period)); !rs.eof(); rs.moveNext()) {
        wait.setText(QStringLiteral("Checking for the date ") + textOf(rs, "disdate"));
        const QDateTime admitted = toDateValue(rs.value(QStringLiteral("admission")));
        const QDateTime discharged = toDateValue(rs.value(QStringLiteral("disdate")));
        const bool hasPatient = !isNull(rs.value(QStringLiteral("patientcode")));
        // Gives empty text for the patient's columns when the left join found no patient. It
        // captures the recordset by reference and reads the current row, so it has to be called
        // before moveNext.
        const auto patientValue = [&](const char* field) { return hasPatient ? textOf(rs, field) : QString(); };
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("admdate"), admitted);
        addUpdateField(row, QStringLiteral("disdate"), discharged);
        // Counting up before storing starts the serial at 1 and leaves sno equal to the number of
        // rows at the end, which is what the caller prints in its footer.
        addUpdateField(row, QStringLiteral("sno"), ++sno);
        addUpdateField(row, QStringLiteral("pno"), textOf(rs, "patno"));
        addUpdateField(row, QStringLiteral("pname"), nameWithAddress(rs));
        addUpdateField(row, QStringLiteral("cons"), textOf(rs, "consname"));
        addUpdateField(row, QStringLiteral("consinch"), textOf(rs, "consinchname"));
        addUpdateField(row, QStringLiteral("age"), patientValue("age"));
        addUpdateField(row, QStringLiteral("sex"), patientValue("sex"));
        addUpdateField(row, QStringLiteral("religion"), patientValue("religion"));
        addUpdateField(row, QStringLiteral("nation"), patientValue("nation"));
        addUpdateField(row, QStringLiteral("ward"), textOf(rs, "roomname"));
        addUpdateField(row, QStringLiteral("rcat"), textOf(rs, "wardtype"));
        // This is the panel of the patient's record, not the one of the registration, which the
        // panel admission register prints from b.panel.
        addUpdateField(row, QStringLiteral("panel"), patientValue("panel"));
        // The stay is stored as ready text, for example "05/Mar/24 To 09/Mar/24", beside the two
        // real dates in admdate and disdate.
        addUpdateField(row, QStringLiteral("disadm"), englishDate(admitted, "dd/MMM/yy") + QStringLiteral(" To ") +
                                                          englishDate(discharged, "dd/MMM/yy"));
        addUpdateField(row, QStringLiteral("billno"), textOf(rs, "billno"));
        addUpdateField(row, QStringLiteral("patstatus"), textOf(rs, "patstatus"));
        rows.append(std::move(row));
    }
    // The refill is also called with an empty list, so a period without discharges goes through
    // the same step as any other.
    refillWorkTable(QStringLiteral("tmpdis"), rows);
    return sno;
}

// ---- Admission and discharge register ----

// false: the progress call stopped the run.
bool fillAdmissionDischargeRegister(const ReportPeriod& period, WaitWindow* wait, const ReportProgress& progress)
{
    // The period is tested on the admission, not on the discharge. A patient admitted on the last
    // day and discharged a week later is therefore listed, with a discharge date outside the
    // period, and one still in the ward is listed as not discharged.
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select b.patno, b.admission, b.disdate, b.totalamt, b.discharge, ") +
                    nameOrCode(QStringLiteral("c"), QStringLiteral("b.cons")) +
                    QStringLiteral(" as consname, p.code as patientcode, p.name as pname, p.addr1, p.addr2 "
                                   "from BILLS b left join PATIENT p on p.code = b.pcode "
                                   "left join CONSMAST c on c.code = b.cons where")) +
        admittedIn(QStringLiteral("b"), {QStringLiteral("I")}, period) + QStringLiteral(" order by b.patno");
    QList<RecordBuffer> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QVariant admitted = rs.value(QStringLiteral("admission"));
        const QVariant discharged = rs.value(QStringLiteral("disdate"));
        const QString message = QStringLiteral("Checking for the date ") + nullToText(admitted);
        // The wait window is optional because the register form runs without one and follows the
        // run through progress instead. The same message goes to both.
        if (wait)
            wait->setText(message);
        // Progress is asked before the row is built, so it receives the number of rows already
        // finished, starting at 0. A stop returns before refillWorkTable is reached, so tmpad is
        // not refilled from a partial run.
        if (!reportGoesOn(progress, rows.size(), message))
            return false;
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("PNO"), textOf(rs, "patno"));
        addUpdateField(row, QStringLiteral("PNAME"), nameWithAddress(rs));
        addUpdateField(row, QStringLiteral("CONS"), textOf(rs, "consname"));
        // Dates go into tmpad as text, so a missing one can be stored as an empty cell. The column
        // therefore sorts as text and not by time, and the report orders by STATUS and pno
        // instead.
        addUpdateField(row, QStringLiteral("ADMISSION"),
                       isNull(admitted) ? QString() : generalDateText(toDateValue(admitted)));
        addUpdateField(row, QStringLiteral("DISCHARGE"),
                       isNull(discharged) ? QString() : generalDateText(toDateValue(discharged)));
        addUpdateField(row, QStringLiteral("AMT"), toNumber(rs.value(QStringLiteral("totalamt"))));
        // This text is also the group key of the report. Whatever is not exactly "Y", a null
        // included, counts as not discharged.
        addUpdateField(row, QStringLiteral("STATUS"), textOf(rs, "discharge") == QStringLiteral("Y")
                                                          ? QStringLiteral("DISCHARGED")
                                                          : QStringLiteral("NOT DISCHARGED"));
        rows.append(std::move(row));
    }
    refillWorkTable(QStringLiteral("tmpad"), rows);
    return true;
}

// ---- Panel admission register ----

// Fills tmpadm with the admissions of the period (of the panel typed, or every panel); the number.
int fillPanelAdmissionRegister(const ReportPeriod& period, const QString& panel, WaitWindow& wait)
{
    SqlFragment condition = admittedIn(QStringLiteral("b"), {QStringLiteral("I")}, period);
    // A panel box left empty or holding just blanks means every panel. The extra condition goes
    // after the period, and its value is appended with it, so placeholders and values stay in the
    // same order.
    if (!panel.trimmed().isEmpty()) {
        condition += SqlFragment(QStringLiteral(" and b.panel = ?"), {panel});
    }
    // The room's code is selected rather than its name. It serves twice: as the text of WARD and,
    // when null, as the sign that the registration has no room line.
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select b.patno, b.admission, b.panel, b.source, ") +
                    nameOrCode(QStringLiteral("c1"), QStringLiteral("b.cons")) + QStringLiteral(" as consname, ") +
                    nameOrCode(QStringLiteral("c2"), QStringLiteral("b.consinch")) +
                    QStringLiteral(" as consinchname, p.code as patientcode, p.name as pname, p.addr1, p.addr2, "
                                   "p.age, p.sex, rm.code as roomcode, rt.name as wardtype "
                                   "from BILLS b left join PATIENT p on p.code = b.pcode "
                                   "left join CONSMAST c1 on c1.code = b.cons "
                                   "left join CONSMAST c2 on c2.code = b.consinch")) +
        kLatestRoomJoin + QStringLiteral(" where") + condition + QStringLiteral(" order by b.patno");
    logReportQuery(sql);
    QList<RecordBuffer> rows;
    int count = 0;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        wait.setText(QStringLiteral("Checking for the date ") + textOf(rs, "admission"));
        ++count;
        const bool hasPatient = !isNull(rs.value(QStringLiteral("patientcode")));
        const bool hasRoom = !isNull(rs.value(QStringLiteral("roomcode")));
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("PNO"), textOf(rs, "patno"));
        addUpdateField(row, QStringLiteral("PNAME"), nameWithAddress(rs));
        addUpdateField(row, QStringLiteral("CONS"), textOf(rs, "consname"));
        addUpdateField(row, QStringLiteral("CONSinch"), textOf(rs, "consinchname"));
        addUpdateField(row, QStringLiteral("AGE"), hasPatient ? textOf(rs, "age") : QString());
        addUpdateField(row, QStringLiteral("SEX"), hasPatient ? textOf(rs, "sex") : QString());
        addUpdateField(row, QStringLiteral("PANEL"), textOf(rs, "panel"));
        addUpdateField(row, QStringLiteral("WARD"), hasRoom ? textOf(rs, "roomcode") : QString());
        addUpdateField(row, QStringLiteral("RCAT"), hasRoom ? textOf(rs, "wardtype") : QString());
        addUpdateField(row, QStringLiteral("SOURCE"), textOf(rs, "source"));
        // The admission is stored here as a date value, whereas tmpad keeps it as text.
        addUpdateField(row, QStringLiteral("ADMISSION"), toDateValue(rs.value(QStringLiteral("admission"))));
        rows.append(std::move(row));
    }
    refillWorkTable(QStringLiteral("tmpadm"), rows);
    return count;
}

// ---- Discharged patients' revenue ----

void fillDischargedRevenue(const SqlFragment& registrations, const QStringList& departments, WaitWindow& wait)
{
    // Lists the billed services of the given registrations in the chosen departments. The caller
    // passes registrations as a complete parenthesised list or subquery, because it is placed
    // directly after "in". At least one department is required, which dischargedRevenueReport
    // checks before it calls.
    QStringList marks;
    QVariantList codes;
    for (const QString& d : departments) {
        marks.append(QStringLiteral("?"));
        codes.append(d);
    }
    // The bound values of registrations have to come before the department codes, as their
    // placeholders do in the text. The inner join to SERVICE drops bill lines whose item has no
    // service row, while a service whose department is missing from DMAST stays in through the
    // left join.
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select billtr.patno, billtr.bdate, billtr.descr, billtr.amt, billtr.consp, ") +
                    nameOrCode(QStringLiteral("d"), QStringLiteral("service.grp")) +
                    QStringLiteral(" as deptname from BILLTR billtr inner join SERVICE service on service.code = billtr.icode "
                                   "left join DMAST d on d.code = service.grp where billtr.patno in ")) +
        registrations + SqlFragment(QStringLiteral(" and service.grp in (") + marks.join(u',') + QStringLiteral(")"), codes);
    QList<RecordBuffer> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        wait.setText(QStringLiteral("Services Availed By ") + textOf(rs, "patno"));
        const double amount = toNumber(rs.value(QStringLiteral("amt")));
        // The concession is a percentage of the line and is rounded line by line: 99.99 at 10
        // percent is 9.999, stored as 10.00, and the net amount becomes 89.99. Taking the net from
        // the rounded concession makes the three printed columns agree on each line.
        const double concession = roundHalfEven(amount * toNumber(rs.value(QStringLiteral("consp"))) / 100, 2);
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("Patno"), textOf(rs, "patno"));
        addUpdateField(row, QStringLiteral("bdate"), toDateValue(rs.value(QStringLiteral("bdate"))));
        addUpdateField(row, QStringLiteral("ServiceName"), textOf(rs, "descr"));
        addUpdateField(row, QStringLiteral("tamt"), amount);
        addUpdateField(row, QStringLiteral("Conc"), concession);
        addUpdateField(row, QStringLiteral("amt"), roundHalfEven(amount - concession, 2));
        addUpdateField(row, QStringLiteral("DeptName"), textOf(rs, "deptname"));
        rows.append(std::move(row));
    }
    refillWorkTable(QStringLiteral("TmpPatDisRev"), rows);
}

// ---- ICD register ----

void fillIcdRegister(const ReportRequest& r, const ReportPeriod& period, WaitWindow& wait)
{
    // Reads the MRDM records of the period whose first, second or third code falls in the typed
    // range, then writes one row for each into tmpicdreg. The range is expected to be in order
    // already; icdRegisterReport refuses a reversed one before calling.
    const QString from = r.text(QStringLiteral("txticdFrom"));
    const QString to = r.text(QStringLiteral("txticdTo"));
    // One matching code is enough, and the row then shows the three codes together, including
    // those outside the range. The two bounds are bound three times because every placeholder
    // takes its own value. The period is tested on m.doa, while the printed admission and
    // discharge dates come from BILLS. The inner join leaves out a record without a registration.
    SqlFragment sql =
        SqlFragment(QStringLiteral("select m.patno, m.icd1, m.icd2, m.icd3, m.nod, m.result, b.admission, b.disdate, "
                                   "p.name as npat, c.name as con, ") +
                    nameOrCode(QStringLiteral("i1"), QStringLiteral("m.icd1")) + QStringLiteral(" as iname1, ") +
                    nameOrCode(QStringLiteral("i2"), QStringLiteral("m.icd2")) + QStringLiteral(" as iname2, ") +
                    nameOrCode(QStringLiteral("i3"), QStringLiteral("m.icd3")) + QStringLiteral(" as iname3, ") +
                    QStringLiteral("case when p.panel is null then '' else ") +
                    nameOrCode(QStringLiteral("pl"), QStringLiteral("p.panel")) +
                    QStringLiteral(" end as panelname from MRDM m inner join BILLS b on b.patno = m.patno "
                                   "left join PATIENT p on p.code = b.pcode left join CONSMAST c on c.code = b.cons "
                                   "left join PANEL pl on pl.code = p.panel left join ICDMAST i1 on i1.code = m.icd1 "
                                   "left join ICDMAST i2 on i2.code = m.icd2 left join ICDMAST i3 on i3.code = m.icd3 "
                                   "where")) +
        periodCondition(QStringLiteral("m.doa"), period) +
        SqlFragment(QStringLiteral(" and ((m.icd1 >= ? and m.icd1 <= ?) or (m.icd2 >= ? and m.icd2 <= ?) "
                                   "or (m.icd3 >= ? and m.icd3 <= ?))"),
                    {from, to, from, to, from, to});
    // These three filters are independent and each is skipped when blank. Giving only the first
    // consultant leaves the range open upwards, and only the last leaves it open downwards. The
    // panel filter goes by the registration's panel, while the panel name printed is that of the
    // patient's record.
    const QString panel = r.text(QStringLiteral("txtpanel"));
    const QString firstConsultant = r.text(QStringLiteral("txtconcodeFrom"));
    const QString lastConsultant = r.text(QStringLiteral("txtconcodeTo"));
    if (!panel.trimmed().isEmpty())
        sql += SqlFragment(QStringLiteral(" and b.panel = ?"), {panel});
    if (!firstConsultant.trimmed().isEmpty())
        sql += SqlFragment(QStringLiteral(" and b.cons >= ?"), {firstConsultant});
    if (!lastConsultant.trimmed().isEmpty())
        sql += SqlFragment(QStringLiteral(" and b.cons <= ?"), {lastConsultant});
    QList<RecordBuffer> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        wait.setText(QStringLiteral("cheking for REGN NO. ") + textOf(rs, "patno"));
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), textOf(rs, "patno"));
        addUpdateField(row, QStringLiteral("NPAT"), textOf(rs, "npat").trimmed());
        addUpdateField(row, QStringLiteral("CON"), textOf(rs, "con").trimmed());
        addUpdateField(row, QStringLiteral("I1"), textOf(rs, "icd1"));
        addUpdateField(row, QStringLiteral("Iname1"), textOf(rs, "iname1"));
        addUpdateField(row, QStringLiteral("I2"), textOf(rs, "icd2"));
        addUpdateField(row, QStringLiteral("Iname2"), textOf(rs, "iname2"));
        addUpdateField(row, QStringLiteral("I3"), textOf(rs, "icd3"));
        addUpdateField(row, QStringLiteral("Iname3"), textOf(rs, "iname3"));
        // The two dates are passed on as read, so a patient who has not been discharged keeps a
        // null date instead of a converted value.
        addUpdateField(row, QStringLiteral("DOA"), rs.value(QStringLiteral("admission")));
        addUpdateField(row, QStringLiteral("DOD"), rs.value(QStringLiteral("disdate")));
        addUpdateField(row, QStringLiteral("BD"), textOf(rs, "nod"));
        addUpdateField(row, QStringLiteral("panel"), textOf(rs, "panelname"));
        addUpdateField(row, QStringLiteral("status"), textOf(rs, "result"));
        rows.append(std::move(row));
    }
    refillWorkTable(QStringLiteral("tmpicdreg"), rows);
}

// ---- IPD revenue summary ----

// Refills tmpirevenue: one row per department (or main department) in code order. A department
// without a main department joins the others without one. False when progress stopped the run.
bool fillIpdRevenue(const ReportPeriod& period, bool individual, WaitWindow* wait, const ReportProgress& progress)
{
    // The same expression is used in the select, the grouping and the order, so it is built once.
    // By department the code itself is the key. By main department, coalesce folds null into the
    // empty code, so that departments with a null dcode and those with an empty one make a single
    // row instead of two.
    const QString group = individual ? QStringLiteral("d.code") : QStringLiteral("coalesce(d.dcode, '')");
    // A line with a null status is named explicitly because in SQL "null <> 'C'" is not true and
    // would drop it. The coalesce on consp does the same for lines without a percentage, which
    // count as no concession. The inner joins leave out lines whose service or department is
    // unknown.
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select ") + group +
                    QStringLiteral(" as code, sum(t.amt) as amt, sum(t.amt * coalesce(t.consp, 0) / 100) as conc "
                                   "from BILLTR t inner join BILLS b on b.patno = t.patno "
                                   "inner join SERVICE s on s.code = t.icode inner join DMAST d on d.code = s.grp "
                                   "where (t.status is null or t.status <> 'C') and")) +
        dischargedIn(QStringLiteral("b"), period) + QStringLiteral(" group by ") + group +
        QStringLiteral(" order by ") + group;
    logReportQuery(sql);
    QList<RecordBuffer> rows;
    int sno = 0;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString code = textOf(rs, "code");
        // An empty code has nothing to look up, so that group keeps a blank name. Main department
        // codes are looked up in the same table as department codes, which lets one call serve
        // both groupings.
        const QString name = code.isEmpty() ? QString() : lookupByCode(code, QStringLiteral("DMAST"), nullptr, nullptr,
                                                                       QStringLiteral("Name"));
        const QString message = QStringLiteral("Calculating Total for ") + name;
        if (wait)
            wait->setText(message);
        // A stopped run returns before the refill, so tmpirevenue is not refilled with totals for
        // just some of the departments.
        if (!reportGoesOn(progress, rows.size(), message))
            return false;
        // Rounding happens after the sum here, not per line as in fillDischargedRevenue, so the
        // two reports may differ by small amounts. Three lines of 3.33 at 10 percent have
        // concessions of 0.333 each: summed and then rounded that is 1.00, rounded line by line it
        // is 0.99.
        const double amount = roundHalfEven(toNumber(rs.value(QStringLiteral("amt"))), 2);
        const double concession = roundHalfEven(toNumber(rs.value(QStringLiteral("conc"))), 2);
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("SNO"), ++sno);
        addUpdateField(row, QStringLiteral("dept"), name);
        addUpdateField(row, QStringLiteral("amt"), amount);
        addUpdateField(row, QStringLiteral("conc"), concession);
        addUpdateField(row, QStringLiteral("namt"), roundHalfEven(amount - concession, 2));
        rows.append(std::move(row));
    }
    refillWorkTable(QStringLiteral("tmpirevenue"), rows);
    return true;
}

}  // namespace ipd_register_reports

// Builds the admission register. Its rows never pass through a work table: each query row becomes
// a list of values, and memoryRows makes a recordset of them with admissionRegisterFields.
ReportProcedure admissionRegisterReport()
{
    using namespace ipd_register_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        // The serial column keeps the fixed options, and the remaining columns take the adjustable
        // copy made from them, so family settings are set in one place.
        const ReportColumnOptions fixed = familyColumn(kIpdReportFamily);
        const ReportColumnOptions free = adjustable(fixed);
        reportColumnList columns;
        // The serial is a whole number.
        ReportColumnOptions serial = fixed;
        serial.showdecimal = false;
        addReportColumn(columns, QStringLiteral("Sno."), QStringLiteral("sno"), 4, serial);
        // Only the first entry names std::tuple, which settles the element type for the plain
        // braces after it. If the entries are reordered, the type has to stay on whichever comes
        // first.
        for (const auto& [caption, field, width] :
             {std::tuple{"Regn. No.", "patno", 10}, {"Name", "pnamewithoutaddr", 15}, {"Address", "address", 10},
              {"Phone No", "phoneno", 6}, {"Name / Address", "pnamewithaddr", 20}, {"Nationality", "Nation", 6},
              {"Age", "age", 6}, {"Sex", "sex", 6}, {"Email Id", "mail", 6}, {"Consultant", "consinch", 6},
              {"Refer By", "cons", 6}, {"Panel Code", "PanelCode", 6}, {"Panel Name", "PanelName", 6},
              {"Policy No", "policy", 6}, {"Source", "source", 6}, {"Case Type", "casetype", 6},
              {"MLC No.", "mlcno", 6}, {"Room Name", "Ward", 6}, {"Room category", "rcat", 6}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, free);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        QList<QVariantList> rows;
        {
            // The inner braces end the life of the wait window as soon as the rows are read,
            // before the heading is set and the recordset is handed back.
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            for (Recordset rs = openRecordset(admissionRegisterQuery(period)); !rs.eof(); rs.moveNext()) {
                wait->setText(QStringLiteral("Checking   For   Patient ") + textOf(rs, "pname"));
                // The serial is the number of rows collected so far plus 1, so the first row gets
                // 1. It follows the query's order, by admission and then patno.
                rows.append(admissionRegisterRow(rs, int(rows.size()) + 1));
            }
        }
        options.headings[0] = QStringLiteral("Admission register from ") + headingDate(period.from) +
                              QStringLiteral(" to ") + headingDate(period.to);
        return memoryRows(admissionRegisterFields(), rows);
    };
    return p;
}

// Builds the discharge register. fillDischargeRegister writes tmpdis and returns the count, which
// becomes the footer, and the table is then reopened for printing.
ReportProcedure dischargeRegisterReport()
{
    using namespace ipd_register_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions free = adjustable(familyColumn(kIpdReportFamily));
        reportColumnList columns;
        for (const auto& [caption, field, width] :
             {std::tuple{"S.No", "(SNO)", 5}, {"Regn. No.", "pno", 10}, {"Bill No.", "billno", 20},
              {"Patient Name", "pname", 15}, {"Dt of Adm.", "admdate", 11}, {"Dt. of Dis.", "disdate", 11},
              {"Stay Duration", "disadm", 6}, {"Refer By", "cons", 15}, {"Consultant", "consinch", 15},
              {"Age", "age", 6}, {"Sex", "sex", 6}, {"Panel", "panel", 10}, {"Room No.", "Ward", 10},
              {"Room category", "rcat", 10}, {"Status", "patstatus", 8}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, free);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        int count = 0;
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            count = fillDischargeRegister(period, *wait);
        }
        // The heading runs from the start of the period to its last minute, but the format shows
        // days only, so the times do not appear: "From 01/Mar/2024 To 31/Mar/2024".
        options.headings[0] = QStringLiteral("Discharge Register From ") + englishDate(period.start(), "dd/MMM/yyyy") +
                              QStringLiteral(" To ") + englishDate(lastMinute(period), "dd/MMM/yyyy");
        options.footers[0] = QStringLiteral("Total No of Patients Discharged ") + QString::number(count);
        // The print order is the bill number, while tmpdis.sno was numbered by discharge date. The
        // first column asks for "(SNO)" and not for the plain field sno.
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpdis order by billno")));
    };
    return p;
}

// Builds the discharge summary register, grouped by case type. It needs no work table because
// every printed column is a column of BILLS.
ReportProcedure dischargeSummaryRegisterReport()
{
    using namespace ipd_register_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions byCaseType = adjustable(groupedBy(QStringLiteral("casetype"), familyColumn(kIpdReportFamily)));
        reportColumnList columns;
        for (const auto& [caption, field, width] :
             {std::tuple{"Discharge", "disdate", 11}, {"Bill No.", "billno", 10}, {"Weight", "wtdis", 5},
              {"Op Date", "opdate", 11}, {"Discussion", "Discussion", 10}, {"Summary", "Summary", 50},
              {"Comments", "commbill", 10}, {"Status", "patstatus", 10}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, byCaseType);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        const QString caseType = r.text(QStringLiteral("txtcasetype"));
        // Only the discharge flag is tested, not the registration kind as in dischargedIn. The
        // conditions are appended in the order of their bound values: the flag, the case type when
        // one is typed, then the period.
        SqlFragment sql(QStringLiteral(
            "select casetype, billno, disdate, wtdis, opdate, discussion, summary, patstatus, commbill from BILLS "
            "where discharge = ?"),
            {QStringLiteral("Y")});
        if (!caseType.trimmed().isEmpty())
            sql += SqlFragment(QStringLiteral(" and casetype = ?"), {caseType});
        sql += QStringLiteral(" and") + periodCondition(QStringLiteral("disdate"), period);
        // A registration without a bill number, null or empty, has no summary to list.
        sql += QStringLiteral(" and billno is not null and billno <> '' order by casetype, billno");
        // The query is complete here, with casetype leading its order so that the rows of one
        // group come together; the columns group by that field.
        logReportQuery(sql);
        // The parentheses cover just the word " For ". A typed case type such as "X" gives " For
        // X" at the end, and an empty one adds nothing.
        options.headings[0] = QStringLiteral("Discharge Summary Register from ") +
                              headingDateLiteral(period.from, QTime(0, 0)) + QStringLiteral(" To ") +
                              headingDateLiteral(period.to, QTime(23, 59)) +
                              (caseType.trimmed().isEmpty() ? QString() : QStringLiteral(" For ") + caseType);
        return openRecordset(sql);
    };
    return p;
}

// Builds the revenue of discharged patients, grouped by department, either for one registration or
// for those discharged in the period. Columns and rows both test txtregNo in the same way, so the
// layout and the selection stay matched.
ReportProcedure dischargedRevenueReport()
{
    using namespace ipd_register_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const ReportColumnOptions byDepartment = groupedBy(QStringLiteral("DeptName"), familyColumn(kIpdReportFamily));
        reportColumnList columns;
        // The registration column is needed only when several registrations can appear. For a
        // single one the number stands in the heading.
        if (r.text(QStringLiteral("txtregNo")).trimmed().isEmpty())
            addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("Patno"), 10, byDepartment);
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), 12, byDepartment);
        addReportColumn(columns, QStringLiteral("Service "), QStringLiteral("ServiceName"), 20, byDepartment);
        addReportColumn(columns, QStringLiteral("Total Amt."), QStringLiteral("tAmt"), 12, totalled(byDepartment));
        addReportColumn(columns, QStringLiteral("Concession"), QStringLiteral("conc"), 12, totalled(byDepartment));
        addReportColumn(columns, QStringLiteral("Net Amt."), QStringLiteral("Amt"), 12, totalled(byDepartment));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        QStringList departments;
        for (const QString& d : r.collection(QStringLiteral("colldpt")))
            departments.append(d);
        // Without a department the condition would have an empty list, so the run ends here with a
        // message, the focus set to the department button and no recordset. Nothing has been
        // written to the work table at this point.
        if (departments.isEmpty()) {
            msgBox(QStringLiteral("Please Select Departments"));
            r.focusControl = QStringLiteral("cmddepartmet");
            return std::nullopt;
        }
        const QString regNo = r.text(QStringLiteral("txtregNo"));
        const ReportPeriod period = reportPeriod(r);
        // A typed registration number replaces the whole selection: neither the period nor the
        // discharge flag is applied to it. Both branches yield a parenthesised text, "(?)" or
        // "(select ...)", because fillDischargedRevenue puts it straight after "in".
        const SqlFragment registrations =
            regNo.trimmed().isEmpty()
                ? SqlFragment(QStringLiteral("(select patno from BILLS where discharge = ? and"), {QStringLiteral("Y")}) +
                      periodCondition(QStringLiteral("disdate"), period) + QStringLiteral(")")
                : SqlFragment(QStringLiteral("(?)"), {regNo});
        {
            const auto wait = dialogs().showWait(QStringLiteral("Checking Out Services Availed"), {});
            fillDischargedRevenue(registrations, departments, *wait);
        }
        options.headings[0] = QStringLiteral("Discharge Patient Revenue ") +
                              (regNo.trimmed().isEmpty()
                                   ? QStringLiteral(" From ") + headingDateLiteral(period.from, QTime(0, 0)) +
                                         QStringLiteral(" To ") + headingDateLiteral(period.to, QTime(23, 59))
                                   : QStringLiteral(" For RegNo. ") + regNo);
        // DeptName has to lead the order because the columns group by it. Within a department the
        // lines run by date, then by registration and service.
        return openRecordset(
            SqlFragment(QStringLiteral("select * from TmpPatDisRev order by DeptName, bdate, Patno, ServiceName")));
    };
    return p;
}

// Builds the register of admissions with their discharge state, in two layouts that share tmpad
// and the grouping by STATUS. The layout decides the columns, the date boxes that are read, and
// whether a wait window is shown.
ReportProcedure admissionDischargeRegisterReport(AdmissionDischargeLayout layout, ReportProgress progress)
{
    using namespace ipd_register_reports;
    ReportProcedure p;
    p.columns = [layout](const ReportRequest& r) {
        const ReportColumnOptions byStatus = groupedBy(QStringLiteral("STATUS"), familyColumn(kIpdReportFamily));
        reportColumnList columns;
        if (layout == AdmissionDischargeLayout::RegisterForm) {
            // Every width from the form's width boxes; tsno is kept by the form but has no column.
            auto width = [&](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
            addReportColumn(columns, QStringLiteral("Regn. No."), QStringLiteral("pno"), width("tpno"), byStatus);
            addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), width("tname"), byStatus);
            addReportColumn(columns, QStringLiteral("Consultanat"), QStringLiteral("cons"), width("tcon"), byStatus);
            addReportColumn(columns, QStringLiteral("Admission Date"), QStringLiteral("admission"), width("tadm"),
                            byStatus);
            addReportColumn(columns, QStringLiteral("Discharge Date"), QStringLiteral("discharge"), width("tdis"),
                            byStatus);
            addReportColumn(columns, QStringLiteral("Amount Paid"), QStringLiteral("amt"), width("tamt"),
                            totalled(byStatus));
            return columns;
        }
        const ReportColumnOptions free = adjustable(byStatus);
        // The registration number keeps a fixed width in this layout, while the columns after it
        // use the adjustable options.
        addReportColumn(columns, QStringLiteral("Regn. No."), QStringLiteral("pno"), 10, byStatus);
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), 20, free);
        addReportColumn(columns, QStringLiteral("Consultant"), QStringLiteral("cons"), 15, free);
        addReportColumn(columns, QStringLiteral("Admission Date"), QStringLiteral("admission"), 11, free);
        addReportColumn(columns, QStringLiteral("Discharge Date"), QStringLiteral("discharge"), 11, free);
        // The bill's total, whatever was paid of it.
        addReportColumn(columns, QStringLiteral("Bill Amount"), QStringLiteral("amt"), 10, totalled(free));
        return columns;
    };
    // The progress callable is moved into the closure, which owns it from then on and keeps it for
    // later runs of the procedure. The columns callable needs the layout only.
    p.rows = [layout, progress = std::move(progress)](const ReportRequest& r,
                                                      ReportRunOptions& options) -> std::optional<Recordset> {
        if (layout == AdmissionDischargeLayout::RegisterForm) {
            const ReportPeriod period = reportDays(r, QStringLiteral("kvdate1"), QStringLiteral("kvDate2"));
            // A run stopped through progress yields no recordset, and the heading is not set. No
            // wait window is passed because this form reports through progress.
            if (!fillAdmissionDischargeRegister(period, nullptr, progress))
                return std::nullopt;
            options.headings[0] = QStringLiteral("Admission Discharge Register From ") + headingDate(period.from) +
                                  QStringLiteral(" To ") + headingDate(period.to);
        } else {
            const ReportPeriod period = reportPeriod(r);
            {
                const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
                fillAdmissionDischargeRegister(period, wait.get(), progress);
            }
            options.headings[0] = QStringLiteral("Admission Discharge Register From ") +
                                  generalDateText(period.start()) + QStringLiteral(" To ") +
                                  generalDateText(lastMinute(period));
        }
        // STATUS leads the order to keep each group together, so "DISCHARGED" comes before "NOT
        // DISCHARGED". Within a group the rows go by registration number.
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpad order by STATUS, pno")));
    };
    return p;
}

// Builds the register of new admissions, for one panel or for every panel, from tmpadm. The count
// returned by the fill goes into the footer, so it matches the number of rows written.
ReportProcedure panelAdmissionRegisterReport()
{
    using namespace ipd_register_reports;
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions fixed = familyColumn(kIpdReportFamily);
        const ReportColumnOptions free = adjustable(fixed);
        reportColumnList columns;
        // fillPanelAdmissionRegister writes no serial to tmpadm, so the parenthesised name does
        // not refer to a field filled there.
        addReportColumn(columns, QStringLiteral("SNo."), QStringLiteral("(SNO)"), 4, free);
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("admission"), 16, fixed);
        for (const auto& [caption, field, width] :
             {std::tuple{"Regn. No.", "pno", 10}, {"Patient Name", "pname", 20}, {"Refer By", "cons", 15},
              {"Consultant", "consinch", 15}, {"Age", "age", 6}, {"Sex", "sex", 6}, {"Panel", "panel", 8},
              {"Room No.", "Ward", 10}, {"Room category", "rcat", 10}, {"Source", "source", 10}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, free);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportPeriod(r);
        int count = 0;
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            count = fillPanelAdmissionRegister(period, r.text(QStringLiteral("txtpanel")), *wait);
        }
        options.headings[0] = QStringLiteral("Admission Register From ") + generalDateText(period.start()) +
                              QStringLiteral(" To ") + generalDateText(lastMinute(period));
        options.footers[0] = QStringLiteral("Total No. of New Admissions is ") + QString::number(count);
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpadm order by pno")));
    };
    return p;
}

// Builds the ICD register. The layout changes the columns alone: both layouts run the same check,
// fill and order, and the form layout leaves out the code names, panel and status that tmpicdreg
// also holds.
ReportProcedure icdRegisterReport(IcdRegisterLayout layout)
{
    using namespace ipd_register_reports;
    ReportProcedure p;
    p.columns = [layout](const ReportRequest&) {
        const ReportColumnOptions free = adjustable(familyColumn(kIpdReportFamily));
        reportColumnList columns;
        if (layout == IcdRegisterLayout::RegisterForm) {
            for (const auto& [caption, field, width] :
                 {std::tuple{"REGN. NO.", "patno", 12}, {"PATIENT NAME", "npat", 20}, {"CONSULTANT", "con", 10},
                  {"ICD1 NO.", "i1", 8}, {"ICD2 NO.", "i2", 8}, {"ICD3 NO.", "i3", 8},
                  {"ADMISSION DATE", "doa", 14}, {"DISCHARGE DATE", "dod", 14}, {"BED DAYS", "bd", 8}})
                addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, free);
            return columns;
        }
        for (const auto& [caption, field, width] :
             {std::tuple{"SNo.", "(sno)", 4}, {"Regn. No.", "patno", 10}, {"Patient Name", "NPAT", 20},
              {"Consultant", "CON", 10}, {"ICD1 No.", "I1", 8}, {"ICD1 Name", "Iname1", 8}, {"ICD2 No.", "I2", 8},
              {"ICD2 Name", "Iname2", 8}, {"ICD3 No.", "I3", 8}, {"ICD3 Name", "Iname3", 8},
              {"Admn. Dt.", "DOA", 11}, {"Disch Dt.", "DOD", 11}, {"Bed Days", "BD", 8},
              {"Panel Name", "panel", 12}, {"Status", "status", 10}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, free);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // The codes are compared as text, character by character, so "A15" to "B20" is accepted
        // and "B20" to "A15" refused, but "A9" to "A10" is refused too because "1" sorts before
        // "9". Two equal codes pass and select that one code.
        if (r.text(QStringLiteral("txticdTo")) < r.text(QStringLiteral("txticdFrom"))) {
            msgBox(QStringLiteral("Invalid ICD NO."));
            r.captions.insert(QStringLiteral("txticdTo"), QString());   // the upper code is typed again
            r.focusControl = QStringLiteral("txticdTo");
            return std::nullopt;
        }
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            // The period is read only after the range has been accepted, and the fill takes the
            // whole request because it reads the panel and consultant boxes itself.
            fillIcdRegister(r, reportPeriod(r), *wait);
        }
        options.headings[0] = QStringLiteral("ICD REPORT");
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpicdreg order by patno")));
    };
    return p;
}

// Builds the revenue of discharged patients by department or main department, in a form layout and
// a general one. Both go through fillIpdRevenue and tmpirevenue, but they read different date
// boxes and different option buttons.
ReportProcedure ipdRevenueSummaryReport(IpdRevenueLayout layout, ReportProgress progress)
{
    using namespace ipd_register_reports;
    // The layout is reduced to one flag here, and both callables capture it by value, so the
    // procedure stays valid after this function has returned.
    const bool form = layout == IpdRevenueLayout::RevenueForm;
    ReportProcedure p;
    p.columns = [form](const ReportRequest& r) {
        reportColumnList columns;
        if (form) {
            // Every width from the form's boxes; the serial is the stored one (the rows come in its order).
            auto width = [&](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
            const ReportColumnOptions fixed = fixedWidth();
            addReportColumn(columns, QStringLiteral("S no"), QStringLiteral("sno"), width("tsno"), fixed);
            addReportColumn(columns, QStringLiteral("Deptt."), QStringLiteral("dept"), width("tdept"), fixed);
            addReportColumn(columns, QStringLiteral("Amt"), QStringLiteral("amt"), width("tamt"), totalled(fixed));
            addReportColumn(columns, QStringLiteral("Conc"), QStringLiteral("conc"), width("tconc"), totalled(fixed));
            addReportColumn(columns, QStringLiteral("Net Amt"), QStringLiteral("namt"), width("TNamt"),
                            totalled(fixed));
            return columns;
        }
        // The general layout asks for "(sno)" where the form layout asks for the stored field sno,
        // so the two serial columns must not be swapped when columns are copied across.
        const ReportColumnOptions free = adjustable(familyColumn(kIpdReportFamily));
        addReportColumn(columns, QStringLiteral("S no"), QStringLiteral("(sno)"), 4, free);
        addReportColumn(columns, QStringLiteral("Deptt."), QStringLiteral("dept"), 25, free);
        addReportColumn(columns, QStringLiteral("Amt"), QStringLiteral("amt"), 10, totalled(free));
        addReportColumn(columns, QStringLiteral("Conc"), QStringLiteral("conc"), 10, totalled(free));
        addReportColumn(columns, QStringLiteral("Net Amt"), QStringLiteral("namt"), 10, totalled(free));
        return columns;
    };
    p.rows = [form, progress = std::move(progress)](const ReportRequest& r,
                                                    ReportRunOptions& options) -> std::optional<Recordset> {
        if (form) {
            const ReportPeriod period = reportDays(r, QStringLiteral("Text1"), QStringLiteral("Text2"));
            // Option1 chooses between one row per department and one per main department. A
            // stopped run leaves without a recordset, before the heading is set.
            if (!fillIpdRevenue(period, optionChosen(r, QStringLiteral("Option1"), false), nullptr, progress))
                return std::nullopt;
            options.headings[0] = QStringLiteral("IPD Revenue from ") + headingDate(period.from) +
                                  QStringLiteral(" To ") + headingDate(period.to);
        } else {
            const ReportPeriod period = reportPeriod(r);
            {
                const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
                fillIpdRevenue(period, optionChosen(r, QStringLiteral("optIPDIndv"), true), wait.get(), progress);
            }
            options.headings[0] = QStringLiteral("IPD Revenue from ") + generalDateText(period.start()) +
                                  QStringLiteral(" To ") + generalDateText(lastMinute(period));
        }
        // The serial was given in code order while filling, so ordering by it brings back the
        // order of the department codes, which need not be alphabetical by name.
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpirevenue order by sno")));
    };
    return p;
}

// Registers each procedure under the name by which it is asked for, so these strings must stay as
// they are wherever a caller uses them. The procedures are built once here, without arguments for
// layout or progress; they hold no dates or filters, since the rows callables read those from the
// request on every run.
void registerIpdRegisterReports()
{
    addReportProcedure(QStringLiteral("printAdmissionRegister"), admissionRegisterReport());
    addReportProcedure(QStringLiteral("PRNDISREG"), dischargeRegisterReport());
    addReportProcedure(QStringLiteral("PrintDisSummaryRegisterReport"), dischargeSummaryRegisterReport());
    addReportProcedure(QStringLiteral("PrintDischPatRevenueReport"), dischargedRevenueReport());
    addReportProcedure(QStringLiteral("printAdDis"), admissionDischargeRegisterReport());
    registerRoomSummaryReport();
    addReportProcedure(QStringLiteral("PrintAdmnRegister"), panelAdmissionRegisterReport());
    addReportProcedure(QStringLiteral("printICDRegister"), icdRegisterReport());
    addReportProcedure(QStringLiteral("printIPDRevenuSummary"), ipdRevenueSummaryReport());
}

}  // namespace vitalora
