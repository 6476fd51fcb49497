/*
 * Builds the consultant share, performance break-up and visit reports: each turns a selection into
 * SQL, columns and run options, which runReport then prints or shows. The share and visit reports
 * read their rows straight from the billing tables. The break-up first gathers figures per
 * consultant in memory over an OPD and an IPD pass, rewrites the work table CONSPERBRK with them
 * and reports from that table. Callers must bring at least one code that is not blank: the two
 * print functions drop blanks and refuse an empty choice, and visitRefusal does this check for the
 * visit report.
 */
#include "reports/consultant_reports.h"

#include "billing/registration_money.h"
#include "consultants/consultant_shares.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "reportkit/report_methods.h"

#include <QLocale>
#include <QMap>
#include <QSet>

namespace vitalora {

namespace {

// Together with consReportDayAfter this makes a half-open period: from the first day at 00:00 up
// to, but not including, 00:00 of the day after the last. For 1 to 31 March a row of 31 March
// 23:59:30 is in, and one of 1 April 00:00 is out.
QDateTime consReportDayStart(const QDate& day)
{
    return localDateTime(day, QTime(0, 0));
}

QDateTime consReportDayAfter(const QDate& day)
{
    return localDateTime(day.addDays(1), QTime(0, 0));
}

// The C locale keeps the month names in English whatever the machine's language is, so headings
// read the same everywhere, as in 05/Mar followed by the year.
QString consReportDayText(const QDate& day)
{
    return QLocale::c().toString(day, QStringLiteral("dd/MMM/yyyy"));
}

// The run options every consultant report shares: wrapped cells, the recordset closed after the
// report, grand totals, pages from 1.
ReportRunOptions consultantRunOptions(const QString& heading)
{
    ReportRunOptions options;
    options.headings[0] = heading;
    options.WRAPREPORT = true;
    options.CLOSERS = true;
    options.showgt = true;
    options.firstPage = 1;
    return options;
}

// The form in which codes are compared and used as keys: " c1" and "C1 " both become "C1". A code
// that skips this step would miss its entry in the maps and sets of the break-up.
QString consReportCode(const QString& value)
{
    return value.trimmed().toUpper();
}

}  // namespace

// --- Consultant share report ---

reportColumnList consultantShareColumns(ShareReportVariant variant)
{
    // The standard report has six columns, the other variant five, without the patient name. That
    // column needs pcode, which only the standard query in consultantShareReport brings in, so
    // columns and query must change together.
    const bool standard = variant == ShareReportVariant::StandardReport;
    ReportColumnOptions o;
    // Rows are grouped by cons, which is why the query sorts by it first; unsorted rows would
    // split a consultant into several groups. Only the share column is totalled.
    o.grpfl = QStringLiteral("cons");
    o.IsAdustable = standard;
    ReportColumnOptions totalled = o;
    totalled.totalled = true;
    ReportColumnOptions patient = o;
    patient.masttabname = QStringLiteral("Patient");
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Bill No"), QStringLiteral("billno"), 10, o);
    addReportColumn(columns, QStringLiteral("Regn No"), QStringLiteral("patno"), 10, o);
    if (standard)
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("Pcode"), 20, patient);
    addReportColumn(columns, QStringLiteral("Discharge"), QStringLiteral("tdate"), 15, o);
    addReportColumn(columns, QStringLiteral("Share"), QStringLiteral("Camt"), 12, totalled);
    addReportColumn(columns, QStringLiteral("Description"), QStringLiteral("descr"), 35, o);
    return columns;
}

ConsultantReport consultantShareReport(const ConsultantShareSelection& s)
{
    const bool standard = s.variant == ShareReportVariant::StandardReport;
    ConsultantReport report;
    report.columns = consultantShareColumns(s.variant);
    if (standard)
        ReAdjustWidth(report.columns, s.widths);
    // The outer join keeps share lines whose registration has no bill; they come with an empty
    // pcode, where an inner join would drop them and lower the totals.
    SqlFragment sql(standard ? QStringLiteral("select consshare.*, BILLS.pcode from consshare left outer join BILLS "
                                              "on BILLS.patno = consshare.patno where consshare.cons in ")
                             : QStringLiteral("select * from consshare where cons in "));
    // The codes go into the list as given. printConsultantShareReport has already removed blanks
    // and stopped on an empty choice; another caller has to do the same.
    sql += sqlInList(s.consultants, false, false, QString(), true);
    sql += SqlFragment(QStringLiteral(" and consshare.tdate >= ? and consshare.tdate < ?"),
                       {consReportDayStart(s.from), consReportDayAfter(s.to)});
    // zrowid comes last to give the lines of a consultant, or of a registration, a fixed order.
    sql += standard ? QStringLiteral(" order by consshare.cons, consshare.patno, consshare.zrowid")
                    : QStringLiteral(" order by consshare.cons, consshare.zrowid");
    report.rows = openRecordset(sql);
    const QLocale locale;
    // The 23:59 is heading text only. The rows are limited by the start of the following day, so
    // the last minute of the period is covered too.
    const QString end = standard ? locale.toString(localDateTime(s.to, QTime(23, 59)), QLocale::ShortFormat)
                                 : locale.toString(s.to, QLocale::ShortFormat);
    report.options = consultantRunOptions(QStringLiteral("Consultant Share from ") +
                                          locale.toString(s.from, QLocale::ShortFormat) + QStringLiteral(" To ") + end);
    return report;
}

// Cleans the codes into a copy, since the selection belongs to the caller. A list such as "", "  "
// counts as empty and ends with the message before any query is run.
void printConsultantShareReport(int kind, const ConsultantShareSelection& selection)
{
    QStringList chosen;
    for (const QString& code : selection.consultants)
        if (!code.trimmed().isEmpty())
            chosen.append(code.trimmed());
    if (chosen.isEmpty()) {
        msgBox(QString::fromLatin1(kNoConsultantChosen));
        return;
    }
    ConsultantShareSelection s = selection;
    s.consultants = chosen;
    ConsultantReport report = consultantShareReport(s);
    runReport(kind, report.columns, report.rows, report.options);
}

// --- Consultant performance break-up ---

namespace {

// What one consultant gathers over both passes. The flags opd and ipd record that a pass met a
// line of his, which a sum of zero could not tell: fillConsultantBreakup writes a zero in one case
// and leaves the column null in the other.
struct BreakupFigures {
    bool opd = false;
    double opdCases = 0;
    double opdAmount = 0;
    bool ipd = false;
    int referredCases = 0;
    double referredBills = 0;
    double referredShare = 0;
    double unitShare = 0;
    int otherCases = 0;
    double otherAmount = 0;
};

// The lines of the chosen consultants in a pass with their net amount (the line's amount less its
// concession percentage, an empty one none): in the OPD pass the lines dated in the period on OPD
// registrations, in the IPD pass every line of a registration discharged in the period, with its
// bill's own consultant and source. The select's columns: cons, patno, refby and source (IPD),
// amount.
SqlFragment breakupLines(const BreakupSelection& s, bool opd)
{
    // The net amount of a line of 200 with 10 percent is 200 * 90 / 100 = 180; without a
    // percentage it stays 200. breakupIpdPass reads these columns by position, so a column added
    // or moved here changes its indexes as well.
    SqlFragment sql(QStringLiteral("select BILLTR.cons, BILLS.patno, ") +
                    (opd ? QString() : QStringLiteral("BILLS.cons as refby, BILLS.source, ")) +
                    QStringLiteral("BILLTR.amt * (100 - coalesce(BILLTR.consp, 0)) / 100 as amount "
                                   "from BILLS, BILLTR where BILLS.patno = BILLTR.patno and "));
    // The passes use different dates: OPD the date of the line, IPD the discharge date of the
    // bill. An IPD line from before the period therefore counts when the discharge falls within
    // it.
    sql += opd ? SqlFragment(QStringLiteral("BILLTR.bdate >= ? and BILLTR.bdate < ? and BILLS.typ in ('O','G')"),
                             {consReportDayStart(s.from), consReportDayAfter(s.to)})
               : SqlFragment(QStringLiteral("BILLS.disdate >= ? and BILLS.disdate < ? and BILLS.discharge = 'Y'"),
                             {consReportDayStart(s.from), consReportDayAfter(s.to)});
    sql += QStringLiteral(" and BILLTR.cons in ");
    sql += sqlInList(s.consultants, false, false, QString(), true);
    return sql;
}

// The words are matched whole, after trimming and upper-casing, in exactly these spellings.
// Another spelling is not a referral, and its lines end up under the other cases.
bool breakupIsReferralSource(const QString& source)
{
    const QString s = source.trimmed().toUpper();
    return s == u"REFERED" || s == u"CASUALITY" || s == u"CASUAL";
}

// The upper-cased codes of the consultants: the keys the break-up groups by.
QStringList breakupKeys(const QStringList& consultants)
{
    // Makes the same form as consReportCode, because breakupIpdPass looks units up by a code in
    // that form.
    QStringList keys;
    for (const QString& code : consultants)
        keys.append(code.trimmed().toUpper());
    return keys;
}

// The members of each unit of the codes (upper case), by the unit's exact code, in one read.
QHash<QString, QSet<QString>> breakupUnitMembers(const QStringList& units)
{
    // The unit keeps its stored case as key and loses only trailing spaces, while its members are
    // upper-cased to match the bill's consultant. A unit without members has no entry, and looking
    // it up gives an empty set.
    QHash<QString, QSet<QString>> members;
    if (units.isEmpty())
        return members;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, ccode from CONSTR where code in ")) +
                                      sqlInList(units, false, false, QString(), true));
         !rs.eof(); rs.moveNext())
        members[rightTrimmed(nullToText(rs.value(0)))].insert(consReportCode(nullToText(rs.value(1))));
    return members;
}

// The master's name of each code, read once: the first name of the exact code, or the code itself
// when the master has none.
QHash<QString, QString> breakupNames(const QStringList& codes)
{
    QHash<QString, QString> names;
    if (codes.isEmpty())
        return names;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, Name from CONSmast where code in ")) +
                                      sqlInList(codes, false, false, QString(), true));
         !rs.eof(); rs.moveNext()) {
        const QString code = rightTrimmed(nullToText(rs.value(0)));
        if (!names.contains(code))
            names.insert(code, nullToText(rs.value(1)));
    }
    return names;
}

// The OPD pass, counted and summed by the engine: each consultant's registrations with a line of
// the period (a registration and a consultant compared as their columns compare, in any case) and
// the net amount of those lines.
void breakupOpdPass(const BreakupSelection& s, QMap<QString, BreakupFigures>& figures)
{
    // The inner grouping makes one row per consultant and registration, so that count(*) outside
    // counts registrations and not lines. Lines of 100 and 50 on one registration and 30 on
    // another give 2 cases and 180.
    SqlFragment sql(QStringLiteral("select cons, count(*) as cases, sum(amount) as amount from (select cons, patno, "
                                   "sum(amount) as amount from ("));
    sql += breakupLines(s, true);
    sql += QStringLiteral(") lines group by cons, patno) registrations group by cons");
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        BreakupFigures& f = figures[consReportCode(nullToText(rs.value(0)))];
        f.opd = true;
        // Added, not assigned: where the database keeps codes apart that differ only in case,
        // several rows meet under one key. Rows c1 with 2 cases and C1 with 3 give 5.
        f.opdCases += toNumber(rs.value(1));
        f.opdAmount += toNumber(rs.value(2));
    }
}

// The IPD pass. Each line is of its bill's class for the line's consultant: referred by the
// consultant himself (a referral source, and the bill's own consultant is he), referred by a member
// of the consultant's unit, or other. A registration is one case for each consultant, of the class
// of its first line met, and a registration the consultant referred adds its bill amount once.
void breakupIpdPass(const BreakupSelection& s, QMap<QString, BreakupFigures>& figures)
{
    // The same discharge condition as the IPD part of breakupLines. The two must stay in step,
    // since the bill amounts of the registrations met below are taken from this object.
    const SelectionMoney money(SqlFragment(QStringLiteral("disdate >= ? and disdate < ? and discharge = 'Y'"),
                                           {consReportDayStart(s.from), consReportDayAfter(s.to)}),
                               true);
    const QHash<QString, QSet<QString>> units = breakupUnitMembers(breakupKeys(s.consultants));
    struct Seen {
        QSet<QString> counted;   // the registrations counted as a case
        QSet<QString> billed;    // the registrations referred, whose bill amount counts
    };
    // Kept per consultant, so a registration with lines of two consultants is a case for each of
    // them.
    QHash<QString, Seen> seen;
    // The referred registrations by consultant, as met: their bill amounts are added after the read,
    // which no other statement may interrupt (valuing an open stay reads the server's moment).
    QList<std::pair<QString, QString>> billed;
    forEachRow(
        breakupLines(s, false),
        [&](const Recordset& rs) {
            const QString code = consReportCode(rs.text(0));
            BreakupFigures& f = figures[code];
            Seen& registrations = seen[code];
            f.ipd = true;
            const double amount = rs.number(4);
            const QString patno = consReportCode(rs.text(1));
            const QString refby = consReportCode(rs.text(2));
            const bool referral = breakupIsReferralSource(rs.text(3));
            // The set's size before and after the insert tells whether the registration is new.
            // The first line takes it from 0 to 1 and counts; a second line of the same
            // registration leaves it at 1 and does not.
            const qsizetype counted = registrations.counted.size();
            registrations.counted.insert(patno);
            const bool counts = registrations.counted.size() != counted;
            // Two lines of 100 and 50 on a registration he referred himself give a share of 150,
            // one case and one entry in billed. The self test comes before the unit test, so a
            // consultant listed in his own unit is still treated as the referrer.
            if (referral && refby == code) {
                f.referredShare += amount;
                f.referredCases += counts ? 1 : 0;
                const qsizetype referred = registrations.billed.size();
                registrations.billed.insert(patno);
                if (registrations.billed.size() != referred)
                    billed.append({code, patno});
            } else if (referral && !refby.isEmpty() && units.value(code).contains(refby)) {
                // Only the money is kept for a unit referral; the break-up has no case count for
                // it, though the registration is already marked as counted.
                f.unitShare += amount;
            } else {
                // Takes whatever is left: sources that are no referral, even on the consultant's
                // own bill, and referrals by someone outside the unit.
                f.otherAmount += amount;
                f.otherCases += counts ? 1 : 0;
            }
        },
        {}, nullptr, true);
    for (const auto& [code, patno] : billed)
        figures[code].referredBills += shareBillAmount(money, patno);
}

}  // namespace

// Both passes add to one map and all rows are ready before the table is touched, so the long
// reading stays outside the transaction. A consultant without a line in either pass gets no row.
// The codes must already be free of blanks, as printConsultantBreakup leaves them.
void fillConsultantBreakup(const BreakupSelection& s)
{
    QMap<QString, BreakupFigures> figures;
    breakupOpdPass(s, figures);
    breakupIpdPass(s, figures);
    const QHash<QString, QString> names = breakupNames(figures.keys());
    QList<RecordBuffer> rows;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        const BreakupFigures& f = it.value();
        RecordBuffer b;
        addUpdateField(b, QStringLiteral("ccode"), it.key());
        addUpdateField(b, QStringLiteral("cname"), names.value(rightTrimmed(it.key()), it.key()));
        // A pass that found no line of the consultant leaves its columns empty (null).
        if (f.opd) {
            addUpdateField(b, QStringLiteral("opdtotcase"), f.opdCases);
            // Sums keep their full precision until here and are rounded once, so rounding
            // differences of single lines cannot add up. An exact half goes to the even digit:
            // 0.125 becomes 0.12 and 0.375 becomes 0.38.
            addUpdateField(b, QStringLiteral("opdtotamt"), roundHalfEven(f.opdAmount, 2));
        }
        if (f.ipd) {
            addUpdateField(b, QStringLiteral("IPNORFCASE"), f.referredCases);
            addUpdateField(b, QStringLiteral("IPRFCASEBAMT"), roundHalfEven(f.referredBills, 2));
            addUpdateField(b, QStringLiteral("IPRFCASEWAMT"), roundHalfEven(f.referredShare, 2));
            addUpdateField(b, QStringLiteral("IPRFCASEUAMT"), roundHalfEven(f.unitShare, 2));
            addUpdateField(b, QStringLiteral("IPOTHCASE"), f.otherCases);
            addUpdateField(b, QStringLiteral("IPOTHCASEAMT"), roundHalfEven(f.otherAmount, 2));
        }
        rows.append(b);
    }
    // Comes before the transaction because some databases commit an open transaction when a table
    // is created.
    ensureTable(QStringLiteral("CONSPERBRK"));
    // Delete and insert are committed together, so the old rows are not given up before the new
    // ones are in. With no figures the table is just emptied, and the report has no rows.
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from CONSPERBRK")));
    if (!rows.isEmpty())
        insertRecords(QStringLiteral("CONSPERBRK"), rows);
    transaction.commit();
}

reportColumnList consultantBreakupColumns()
{
    ReportColumnOptions plain;
    plain.IsAdustable = false;
    ReportColumnOptions totalled = plain;
    totalled.totalled = true;
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Code"), QStringLiteral("ccode"), 8, plain);
    addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("cname"), 20, plain);
    // Counts print as whole numbers: a count column is only three or four characters wide.
    ReportColumnOptions counted = totalled;
    counted.showdecimal = false;
    // The field names are those fillConsultantBreakup writes, so a rename has to be made in both
    // places. The flag at the end selects whole numbers for counts; all eight columns are
    // totalled.
    for (const auto& [caption, field, width, isCount] :
         {std::tuple{"OPD Cnt", "opdtotcase", 3, true}, {"OPD amount", "opdtotamt", 10, false},
          {"IP Rfd.", "IPNORFCASE", 3, true}, {"IP Rfd.Bill", "IPRFCASEBAMT", 10, false},
          {"IP Rfd share", "IPRFCASEWAMT", 10, false}, {"IP Rfd Unit Cons", "IPRFCASEUAMT", 10, false},
          {"IPOTH Count", "IPOTHCASE", 4, true}, {"IPOTHCASE AMT", "IPOTHCASEAMT", 10, false}})
        addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width,
                        isCount ? counted : totalled);
    return columns;
}

QString consultantBreakupHeading(const BreakupSelection& s)
{
    return QStringLiteral("Consultant Performance from ") + consReportDayText(s.from) + QStringLiteral(" to ") +
           consReportDayText(s.to);
}

// Refills the work table on every run and then prints from it, so CONSPERBRK holds the last
// selection only.
void printConsultantBreakup(int kind, const BreakupSelection& selection)
{
    BreakupSelection s = selection;
    s.consultants.clear();
    for (const QString& code : selection.consultants)
        if (!code.trimmed().isEmpty())
            s.consultants.append(code.trimmed());
    if (s.consultants.isEmpty()) {
        msgBox(QString::fromLatin1(kNoConsultantsForBreakup));
        return;
    }
    {
        // The inner block ends the life of wait once the table is filled, before the report is
        // run.
        const auto wait = dialogs().showWait(QStringLiteral("Consultant Performance BreakUp"), {});
        fillConsultantBreakup(s);
    }
    reportColumnList columns = consultantBreakupColumns();
    Recordset rows = openRecordset(SqlFragment(QStringLiteral("select * from CONSPERBRK order by ccode")));
    ReportRunOptions options = consultantRunOptions(consultantBreakupHeading(s));
    runReport(kind, columns, rows, options);
}

// --- Consultant visit report ---

QString visitRefusal(const VisitSelection& s)
{
    // The checks run in a fixed order and the first failure is the one reported. For IPD only Y or
    // N will do, in either case and with spaces around it; "All" or an empty text is refused.
    if (s.kind == VisitSelection::Kind::Ipd) {
        const QString d = s.discharge.trimmed().toUpper();
        if (d != u"Y" && d != u"N")
            return QString::fromLatin1(kVisitEnterYN);
    }
    // Equal dates pass and mean a period of one day.
    if (s.to < s.from)
        return QString::fromLatin1(kVisitBadRange);
    bool chosen = false;
    for (const QString& code : s.consultants)
        chosen = chosen || !code.trimmed().isEmpty();
    // A list holding only blanks counts as no choice. consultantVisitReport drops the same blanks,
    // so a selection that passes here leaves it at least one code.
    if (!chosen)
        return QString::fromLatin1(kVisitNoConsultant);
    return {};
}

ConsultantReport consultantVisitReport(const VisitSelection& s)
{
    using Kind = VisitSelection::Kind;
    // Bill numbers limit the report for IPD only; OPD and both kinds go by the dates even when
    // byBill is set.
    const bool ipd = s.kind == Kind::Ipd;
    const bool ipdByBill = ipd && s.byBill;
    // The joins are inner ones, so a line shows only when its icode is in both CONSMAST and
    // SERVICE and its patient exists. The patient's name is renamed to pname, which leaves name to
    // the consultant for the grouping. A line of 200 with 10 percent gives 200 - 20 = 180.
    SqlFragment sql(QStringLiteral(
        "select BILLTR.icode, BILLTR.patno, BILLTR.bdate, BILLS.pcode, PATIENT.name as pname, CONSMAST.name, "
        "(BILLTR.amt - BILLTR.amt * coalesce(BILLTR.consp, 0) / 100) as amt"));
    if (ipd)
        sql += QStringLiteral(", BILLS.disdate");
    if (ipdByBill)
        sql += QStringLiteral(", BILLS.billno");
    sql += QStringLiteral(" from BILLS, BILLTR, CONSMAST, PATIENT, SERVICE where PATIENT.code = BILLS.pcode and "
                          "BILLS.patno = BILLTR.patno and CONSMAST.code = BILLTR.icode and SERVICE.code = BILLTR.icode");
    // For IPD by dates, the filter and the printed date are different columns. With
    // serviceDateAsDischarge the discharge date is filtered and the line's date printed; without
    // it the line's date is filtered and the discharge date printed. OPD and both kinds use the
    // line's date for both.
    const QVariantList period{consReportDayStart(s.from), consReportDayAfter(s.to)};
    if (ipdByBill)
        sql += SqlFragment(QStringLiteral(" and BILLS.billno >= ? and BILLS.billno <= ?"),
                           {s.fromBill.trimmed(), s.toBill.trimmed()});
    else if (ipd && s.serviceDateAsDischarge)
        sql += SqlFragment(QStringLiteral(" and BILLS.disdate >= ? and BILLS.disdate < ?"), period);
    else
        sql += SqlFragment(QStringLiteral(" and BILLTR.bdate >= ? and BILLTR.bdate < ?"), period);
    sql += QStringLiteral(" and BILLTR.icode in ");
    QStringList chosen;
    for (const QString& code : s.consultants)
        if (!code.trimmed().isEmpty())
            chosen.append(code.trimmed());
    sql += sqlInList(chosen, false, false, QString(), true);
    // OPD takes the types O and G, as the break-up does, and ignores the discharge choice; both
    // kinds get no further condition.
    if (ipd)
        sql += SqlFragment(QStringLiteral(" and BILLS.discharge = ?"), {s.discharge.trimmed().toUpper()});
    else if (s.kind == Kind::Opd)
        sql += QStringLiteral(" and BILLS.typ in ('O','G')");
    // The consultant's name leads in either order because the columns group by it.
    sql += ipdByBill ? QStringLiteral(" order by CONSMAST.name, BILLS.billno, BILLTR.bdate")
                     : QStringLiteral(" order by CONSMAST.name, BILLTR.bdate, BILLTR.patno");

    ConsultantReport report;
    report.rows = openRecordset(sql);
    ReportColumnOptions o;
    o.grpfl = QStringLiteral("name");
    o.IsAdustable = false;
    ReportColumnOptions totalled = o;
    totalled.totalled = true;
    // The first column is either the bill number or a date, and widthDate sets its width in both
    // cases. BILLNO and DISDATE are selected only for the selections that print them, so these
    // conditions must agree with those at the select.
    if (ipdByBill)
        addReportColumn(report.columns, QStringLiteral("BILL NO."), QStringLiteral("BILLNO"), s.widthDate, o);
    else
        addReportColumn(report.columns, QStringLiteral("DATE"),
                        ipd && !s.serviceDateAsDischarge ? QStringLiteral("DISDATE") : QStringLiteral("bDATE"),
                        s.widthDate, o);
    addReportColumn(report.columns, QStringLiteral("Registration"), QStringLiteral("patno"), s.widthRegn, o);
    addReportColumn(report.columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), s.widthName, o);
    addReportColumn(report.columns, QStringLiteral("Amount"), QStringLiteral("amt"), s.widthAmount, totalled);
    report.options = consultantRunOptions(QStringLiteral(" Consultant Visit Report from ") + consReportDayText(s.from) +
                                          QStringLiteral(" to ") + consReportDayText(s.to));
    return report;
}

}  // namespace vitalora
