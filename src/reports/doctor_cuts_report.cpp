/*
 * Works out the cut due to consultants on the bills of a period and turns the result into grid
 * rows, a Qt table model and a printed report. The choices become one condition on the bills; a
 * single ordered pass over the bill lines then looks up a percentage for each line, sums lines
 * into departments and bills, and hands the rows to a second pass that inserts the totals. The
 * model shows those rows with their totals, while the report drops the total rows and leaves the
 * summing to its totalled columns. The order of the lines carries the whole computation: rows of
 * one consultant, bill and department must stand together, because a change of key is what closes
 * a sum. Codes are compared through one shared key, trimmed and in upper case, in the pass, in the
 * totals and in the report.
 */
#include "reports/doctor_cuts_report.h"

#include "billing/payment_sums.h"
#include "billing/registration_money.h"
#include "billing/referral_kinds.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/report_runs.h"
#include "reportkit/report_frame.h"

#include <QColor>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace vitalora {

namespace doctor_cuts_report {

// The form in which codes are compared: " dr1" and "DR1" give one key, and a null gives the same
// key as a blank. Comparing a raw code with a key would split a run of like lines.
QString cutsKey(const QVariant& value)
{
    return nullToText(value).trimmed().toUpper();
}

// The bills of the choices, as a condition on BILLS (and SERVICE for the departments).
SqlFragment billCondition(const DoctorCutChoices& c, bool withDepartments)
{
    // The text starts with neither "where" nor "and", as the statements using it end in "where"
    // themselves. The consultants' test is written in both branches, so every later part can begin
    // with " and ".
    SqlFragment sql;
    // Every consultant: a bill whose code is not blank. The null test beside the trimmed length
    // lets the server estimate the bills from the column's share of nulls: on the length alone it
    // guesses a third of the period's bills, and reads every line on file for them in place of each
    // bill's own lines through their index.
    if (c.allConsultants)
        sql += SqlFragment(QStringLiteral("BILLS.cons is not null and ")) +
               sqlTrimLength(SqlFragment(QStringLiteral("BILLS.cons"))) + QStringLiteral(" > 0");
    else
        sql += SqlFragment(QStringLiteral("BILLS.cons in ")) + sqlInList(c.consultants, false, false, {}, true);
    if (!c.allSources)
        sql += SqlFragment(QStringLiteral(" and BILLS.source in ")) + sqlInList(c.sources, false, false, {}, true);
    // Left out for the balances, whose condition is not given SERVICE and which cover a
    // registration whatever departments are chosen. Tested in the where clause, it also drops
    // lines whose service is not on file and bills without a live line, since a null department is
    // in no list.
    if (withDepartments && c.selectedDepartments)
        sql += SqlFragment(QStringLiteral(" and SERVICE.grp in ")) + sqlInList(c.departments, false, false, {}, true);
    // Whole days: from the first day's 00:00 up to, not including, the day after the last.
    const QVariantList period{localDateTime(c.from, QTime(0, 0)), localDateTime(c.to.addDays(1), QTime(0, 0))};
    // The kind only filters: the period's index (the registration or the discharge date) finds the
    // period's bills, where the kind's would read every bill of the kind on file.
    const QString kind = dbConnection().dialect().filterOnly(QStringLiteral("BILLS.typ"));
    // From 1 January to 31 January the bounds are 1 January 00:00 and 1 February 00:00, so a bill
    // of 31 January 23:59 is counted.
    const SqlFragment opd(kind + QStringLiteral(" in ('O','G') and BILLS.bdate >= ? and BILLS.bdate < ?"), period);
    // An in-patient bill is placed by its discharge date: one admitted in the period and not yet
    // discharged gives no cut.
    const SqlFragment ipd(
        kind + QStringLiteral(" = 'I' and BILLS.discharge = 'Y' and BILLS.disdate >= ? and BILLS.disdate < ?"), period);
    // With both kinds chosen the two tests stand in one outer pair of brackets. Without it the
    // "or" would let in-patient bills past the tests on consultant, source and department, as
    // "and" binds tighter. The period is then bound twice, once for each test.
    if (c.patients == CutPatients::Opd)
        sql += SqlFragment(QStringLiteral(" and ")) + opd;
    else if (c.patients == CutPatients::Ipd)
        sql += SqlFragment(QStringLiteral(" and ")) + ipd;
    else
        sql += SqlFragment(QStringLiteral(" and ((")) + opd + QStringLiteral(") or (") + ipd + QStringLiteral("))");
    return sql;
}

// The lines join: live lines only, as on the bill; a bill without one still gives a row.
const QString kCutLines = QStringLiteral(
    " from BILLS left outer join BILLTR on BILLS.patno = BILLTR.patno and (BILLTR.status is null or "
    "BILLTR.status <> 'C')");
// Kept apart from the lines' join so that cutLineCount can leave it out. These constants are built
// in the order they are written, so both joins must stand above kCutLinesFrom.
const QString kCutServices = QStringLiteral(" left outer join SERVICE on BILLTR.icode = SERVICE.code");
// The lines with the names of their masters (keyed by code: a missing one gives an empty name).
const QString kCutLinesFrom = kCutLines + kCutServices +
                              QStringLiteral(" left outer join CONSMAST on CONSMAST.code = BILLS.cons "
                                             "left outer join PATIENT on PATIENT.code = BILLS.pcode "
                                             "left outer join DMAST on DMAST.code = SERVICE.grp where ");

// The number of lines the choices give (condition: billCondition's), for the progress, where the
// engine counts them faster apart than in the lines' own statement: the lines' join alone, with
// the services only where the departments choose; each master is joined on its key and adds no row.
qint64 cutLineCount(const DoctorCutChoices& c, const SqlFragment& condition)
{
    // The condition must come from the same choices with the departments included: it names
    // SERVICE exactly when they are selected, and that is when the table is joined here.
    const QString services = c.selectedDepartments ? kCutServices : QString();
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select count(*)") + kCutLines + services + QStringLiteral(" where ")) + condition);
    return qint64(toNumber(rs.value(0)));
}

// Expects typ and cashcredit already as cutsKey gives them, since the comparisons are exact. A
// package code goes before the way of payment: an "O" line with a package on a CREDIT bill counts
// as package, not as credit.
int cutKindOf(const QString& typ, const QString& packcode, const QString& cashcredit)
{
    if (typ == u"O" || typ == u"G") {
        if (!blank(packcode))
            return kCutPackage;
        return cashcredit == u"CREDIT" ? kCutCreditOpd : kCutCashOpd;
    }
    return kCutIpd;
}

// A question of the referral-cut lookup as the run keeps its answer: the consultant and the service
// (trimmed, upper case), the room type (upper case), the cut kind and the referral kind.
struct CutQuestion {
    // If the lookup ever takes another input, it must be added here too; otherwise an answer kept
    // for one question would be given to a different one.
    QString consultant, service, roomType;
    int kind = 0, referral = 0;
    bool operator==(const CutQuestion&) const = default;
};

// Stands in the namespace of CutQuestion so that QHash finds it by the argument's type. It takes
// the fields that equality compares; two equal questions must give one hash.
size_t qHash(const CutQuestion& q, size_t seed = 0)
{
    return qHashMulti(seed, q.consultant, q.service, q.roomType, q.kind, q.referral);
}

// The sums of one bill or one department of it.
struct CutSums {
    double net = 0, cut = 0, gross = 0, discount = 0;
    // All four arguments are doubles, so a swapped pair compiles without a word: the order is net,
    // cut, gross, discount.
    void add(double n, double c, double g, double d)
    {
        net += n;
        cut += c;
        gross += g;
        discount += d;
    }
};

QString amountText(double value)
{
    return formatAmount(value, amount::Decimals, false, true);
}

// A text as its report field holds it: cut to the field's size.
QString fieldSized(const QString& text, int size)
{
    // A shorter text stays as it is. The size given must be the one the field is declared with in
    // doctorCutsReport: a bill number of 20 characters keeps its first 15.
    return text.left(size);
}

}  // namespace doctor_cuts_report

// Gives the message of the first choice left open, in the order consultants, sources, departments,
// or a null string when the choices are complete. Departments count only when a selection of them
// was asked for.
QString doctorCutsRefusal(const DoctorCutChoices& c)
{
    if (c.consultants.isEmpty() && !c.allConsultants)
        return QString::fromLatin1(kCutsPickConsultant);
    if (c.sources.isEmpty() && !c.allSources)
        return QString::fromLatin1(kCutsPickSource);
    if (c.selectedDepartments && c.departments.isEmpty())
        return QString::fromLatin1(kCutsPickDepartment);
    return {};
}

DoctorCutRun buildDoctorCuts(const DoctorCutChoices& c, clsRefBuCuts& cuts,
                             const std::function<void(const QString&)>& progress)
{
    using namespace doctor_cuts_report;
    DoctorCutRun run;
    // Sources A and B give the caption "For Source (A,B)"; with all sources the caption stays
    // empty.
    if (!c.allSources) {
        QStringList quoted;
        for (const QString& s : c.sources)
            quoted.append(s);
        run.sourceCaption = QStringLiteral("For Source (") + quoted.join(u',') + u')';
    }
    if (c.selectedReferralType)
        run.referralTypeCaption =
            QStringLiteral(" for referral Type ") + getReferralCaption(getReferralKindByCaption(c.referralType));

    // Two conditions from the same choices: this one picks the lines, with the departments, and
    // the next one the registrations whose balances are needed.
    const SqlFragment condition = billCondition(c, true);
    // The balances: every live payment of the registrations, whatever its date.
    const SqlFragment registrations = billCondition(c, false);
    // Built before the lines are read; the pass below asks it once for each new bill.
    const SelectionMoney money = SelectionMoney::balancesOnly(registrations, openUpperBound());

    // BILLS and BILLTR both have an amt, and three masters have a name. The aliases keep them
    // apart, and the column lookup on the first row uses these very names.
    SqlFragment sql(QStringLiteral(
        "select BILLS.cons, CONSMAST.name as consmastname, BILLS.patno, PATIENT.name as patname, BILLS.typ, "
        "BILLS.bdate, BILLS.disdate, BILLS.billno, BILLS.panel, BILLS.source, BILLS.cashcredit, BILLS.IPRoomCatg, "
        "BILLS.amt, BILLTR.icode, SERVICE.grp, SERVICE.name as servname, "
        "DMAST.name as dmastname, BILLTR.amt as Billtr_amt, "
        "BILLTR.consp as Billtr_consp, BILLTR.packcode"));
    // The lines' number, for the progress: in the lines' statement where the engine counts as it
    // sorts, else apart.
    const bool countedApart = !dbConnection().dialect().countsWhileSorting();
    // The window count is worked out over the whole result and repeated in every row, so reading
    // it from the first row is enough.
    if (!countedApart)
        sql += QStringLiteral(", count(*) over () as linecount");
    sql += kCutLinesFrom;
    sql += condition;
    // The pass finds a new consultant, bill or department by comparing a line with the one before,
    // so this order must keep like lines together. The registration follows the bill number so
    // that two registrations sharing a number, or having none, do not interleave. The line number
    // comes last and leaves the lines of a department in the order of the bill.
    sql += QStringLiteral(" order by BILLS.cons, BILLS.billno, BILLS.patno, SERVICE.grp, BILLTR.sno");

    if (countedApart)
        run.lines = cutLineCount(c, condition);

    // The consultants' referral cuts by department and by service, every consultant's read once for
    // the run: a line is looked up only when its consultant has one for its department or its
    // service, and then answered from the rows read (no statement runs while the lines are read).
    QSet<std::pair<QString, QString>> definedCuts;
    // Department and service codes go into one set. It only decides whether a line is worth a
    // lookup: a department code that happens to equal a service code costs one needless question,
    // as the percentage itself comes from GetReferByConsCutXX.
    cuts.readAllTables([&definedCuts](const QVariant& consultant, const QVariant& code) {
        definedCuts.insert({cutsKey(consultant), cutsKey(code)});
    });
    // The run's answers, keyed by every input of the lookup (room types included): the tables do not
    // change within a run, so a question is read once.
    QHash<CutQuestion, double> percentages;
    // Where each registration's cut of a consultant stands in collSummCut.
    QHash<QString, qsizetype> summaryRows;
    qint64 processed = 0;

    // The lines come ordered by consultant, bill and department; each run of like lines makes its
    // rows when the next run starts, and the last ones when the lines are done.
    bool columnsFound = false;
    int consCol = 0, consmastname = 0, patnoCol = 0, patname = 0, typCol = 0, disdate = 0, bdate = 0, billno = 0,
        panel = 0, amt = 0, source = 0, grp = 0, dmastname = 0, packcode = 0, cashcredit = 0, lineAmount = 0,
        lineConcession = 0, icode = 0, roomCategory = 0, servname = 0;
    // Says whether a line has been read at all. The empty starting keys cannot tell that, because
    // a blank code gives an empty key as well.
    bool open = false;
    QString consultantKey, patnoKey, groupKey, code, typ, roomType;
    int referralKind = 0;
    // The bill's row is the pattern for the others: department rows and detailed lines are copies
    // of it with their own service text and amounts.
    CutGridRow bill, group;
    CutSums billSums, groupSums;
    // A department's or a bill's row with its sums, in the layout that shows it.
    const auto appendSummed = [&](CutLayout layout, CutGridRow& row, const CutSums& sums) {
        // A layout gets its rows from one place only, so a Detailed run takes none from here. The
        // sum is tested in paise so that a tiny remainder of adding doubles does not pass for a
        // cut.
        if (c.layout == layout && (c.showZero || amountInPaise(sums.cut) != 0)) {
            row.gross = sums.gross;
            row.discount = sums.discount;
            row.amount = sums.net;
            row.cut = sums.cut;
            run.rows.append(row);
        }
    };
    const auto closeGroup = [&] { appendSummed(CutLayout::DepartmentWise, group, groupSums); };
    // Runs for every bill in every layout. The summary therefore takes in bills without a cut,
    // even when the zero test keeps their rows off the grid.
    const auto closeBill = [&] {
        // The run's cut of the consultant on the registration.
        const QString summaryKey = bill.patno.toUpper() + QLatin1Char('\x1f') + code.trimmed().toUpper();
        // The separator in the key keeps its two parts from running together: "A1" with "2" and
        // "A" with "12" stay different.
        if (const auto found = summaryRows.constFind(summaryKey); found != summaryRows.constEnd()) {
            run.collSummCut[*found].Billamt += billSums.cut;
        } else {
            clsZqPatient p;
            p.patno = bill.patno;
            p.refbycode = code;
            p.Billamt = billSums.cut;
            // The size before the append is the position the new entry takes, so this must come
            // first. A position is kept rather than a pointer because a growing list may move its
            // entries.
            summaryRows.insert(summaryKey, run.collSummCut.size());
            run.collSummCut.append(p);
        }
        appendSummed(CutLayout::PatientWise, bill, billSums);
    };
    forEachRow(sql, [&](const Recordset& rs) {
        // The recordset is at hand only inside this callback, so the positions are found on its
        // first row and kept outside. With no lines at all the body never runs and nothing is
        // looked up.
        if (!columnsFound) {
            const auto at = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
            consCol = at("cons"), consmastname = at("consmastname"), patnoCol = at("patno"), patname = at("patname"),
            typCol = at("typ"), disdate = at("disdate"), bdate = at("bdate"), billno = at("billno"),
            panel = at("panel"), amt = at("amt"), source = at("source"), grp = at("grp"),
            dmastname = at("dmastname"), packcode = at("packcode"), cashcredit = at("cashcredit"),
            lineAmount = at("Billtr_amt"), lineConcession = at("Billtr_consp"), icode = at("icode"),
            roomCategory = at("IPRoomCatg"), servname = at("servname");
            columnsFound = true;
            if (!countedApart)
                run.lines = qint64(toNumber(rs.value(at("linecount"))));
        }
        const auto text = [&rs](int column) { return nullToText(rs.value(column)); };
        const auto number = [&rs](int column) { return toNumber(rs.value(column)); };
        // The line's consultant, registration and department, as the runs compare them.
        const QString consultantAt = cutsKey(rs.value(consCol));
        const QString patnoAt = cutsKey(rs.value(patnoCol));
        const QString groupAt = cutsKey(rs.value(grp));
        // A change at one level forces a change at the levels below: when the next consultant's
        // first line has the department of the line before, it still starts a new bill and a new
        // department.
        const bool newConsultant = !open || consultantAt != consultantKey;
        const bool newBill = newConsultant || patnoAt != patnoKey;
        const bool newGroup = newBill || groupAt != groupKey;
        // Both sums must be closed before anything below is assigned: closeGroup and closeBill
        // read the group, the bill and the consultant's code, which until here still belong to the
        // lines before.
        if (open && newGroup)
            closeGroup();
        if (open && newBill)
            closeBill();
        open = true;
        if (newConsultant) {
            consultantKey = consultantAt;
            // The code as stored, for the rows and for the lookup; the key serves comparisons
            // only.
            code = text(consCol);
        }
        if (newBill) {
            patnoKey = patnoAt;
            bill = CutGridRow();
            bill.code = code;
            bill.consultant = text(consmastname).trimmed() + QStringLiteral(" (") + code.trimmed() + u')';
            bill.patno = text(patnoCol).trimmed();
            bill.name = text(patname).trimmed();
            typ = cutsKey(rs.value(typCol));
            // The same date the period was tested on: the discharge for in-patients, the bill's
            // own date for the others.
            bill.date = toDateValue(rs.value(typ == u"I" ? disdate : bdate)).date();
            bill.billno = text(billno).trimmed();
            bill.panel = text(panel).trimmed();
            // The joined statement repeats the bill's amount on each of its lines. It is taken
            // once at the start of the bill and never summed over lines, which would multiply it.
            bill.billAmount = number(amt);
            bill.source = text(source).trimmed();
            // Needs the registration and the bill amount set above. The balance belongs to the
            // whole registration, even when the lines are narrowed to some departments.
            bill.balance = paise(money.balance(bill.patno, bill.billAmount));
            referralKind = getReferralKindByCode(bill.source);
            roomType = text(roomCategory).trimmed();
            billSums = CutSums();
        }
        if (newGroup) {
            groupKey = groupAt;
            // Copied after the bill's fields are filled, so a department that opens a bill carries
            // the new bill's data.
            group = bill;
            group.serv = text(dmastname).trimmed();
            groupSums = CutSums();
        }
        // Counted before the line is added: 250 lines report at 0, 100 and 200. The callback may
        // be left empty.
        if (processed % 100 == 0 && progress)
            progress(QStringLiteral("Working %1/%2").arg(processed).arg(run.lines));
        ++processed;
        // Worked out for each line, not for each bill, as the package code stands on the line: one
        // bill can hold package lines and cash lines side by side.
        const int kind = cutKindOf(typ, text(packcode), cutsKey(rs.value(cashcredit)));
        // A concession left empty is none: the line keeps its full amount.
        const double gross = number(lineAmount);
        // The concession is a percentage: a line of 1000 with 10 gives a discount of 100 and a net
        // of 900, and a cut of 20 percent is then 180.
        const double discount = gross * number(lineConcession) / 100;
        const double net = gross - discount;
        // Stays 0 when the consultant has no cut for the department or the service; the line still
        // counts in the net, gross and discount sums.
        double percentage = 0;
        const QString service = text(icode);
        const QString serviceKey = cutsKey(service);
        if (definedCuts.contains({consultantKey, groupKey}) || definedCuts.contains({consultantKey, serviceKey})) {
            // The referral kind matters to in-patient lines only. Setting it to 0 for the others
            // lets lines that differ in nothing else share one kept answer.
            const int referral = kind == kCutIpd ? referralKind : 0;
            const CutQuestion question{consultantKey, serviceKey, roomType.toUpper(), kind, referral};
            const auto known = percentages.constFind(question);
            percentage = known != percentages.constEnd()
                             ? *known
                             : *percentages.insert(question, cuts.GetReferByConsCutXX(code, service, kind, QString(),
                                                                                      referral, roomType));
        }
        // Rounded line by line, so that the sums agree with the cuts a detailed list shows: 12.5
        // percent of 333.30 is 41.6625, kept as 41.66, and three such lines give 124.98, not
        // 124.99.
        const double cut = paise(percentage * net / 100);
        groupSums.add(net, cut, gross, discount);
        billSums.add(net, cut, gross, discount);
        // Detailed rows are added as the lines are read. Each carries the whole bill's amount and
        // balance, which the totals and the report then have to count once.
        if (c.layout == CutLayout::Detailed && (c.showZero || amountInPaise(cut) != 0)) {
            CutGridRow line = bill;
            line.serv = text(servname).trimmed();
            line.gross = gross;
            line.discount = discount;
            line.amount = net;
            line.cut = cut;
            run.rows.append(line);
        }
    });
    // The loop closes a run only when the next one starts, so the last department and bill are
    // closed here. Without lines there is nothing to close.
    if (open) {
        closeGroup();
        closeBill();
    }
    // Comes last, as it adds up the rows kept in the list: a row left out for its zero cut is
    // missing from the totals too.
    calcindivtot(run.rows, c.layout);
    return run;
}

// Rebuilds the list with a total after each patient (not in Patient Wise), after each consultant
// and at the end. The rows must be in the order buildDoctorCuts leaves them and hold no totals
// yet: their kind is not looked at, so a second call would add the totals in again. An empty list
// becomes a single grand total row.
void calcindivtot(QList<CutGridRow>& rows, CutLayout layout)
{
    using doctor_cuts_report::cutsKey;
    QList<CutGridRow> withTotals;
    withTotals.reserve(rows.size() * 2 + 1);
    const bool patientTotals = layout != CutLayout::PatientWise;
    CutGridRow grand;
    grand.kind = CutGridRow::Kind::GrandTotal;
    grand.code = QStringLiteral("Total");
    grand.consultant = QStringLiteral("Total");
    // The step is missing on purpose: the inner loops move i. They always take at least the row
    // they start on, as its own keys match, so the loop ends.
    for (qsizetype i = 0; i < rows.size();) {
        const QString consultantKey = cutsKey(rows[i].code);
        CutGridRow consultant;
        consultant.kind = CutGridRow::Kind::ConsultantTotal;
        consultant.code = rows[i].code;
        consultant.consultant = rows[i].consultant;
        consultant.patno = QStringLiteral("Total");
        while (i < rows.size() && cutsKey(rows[i].code) == consultantKey) {
            const QString patnoKey = cutsKey(rows[i].patno);
            CutGridRow patient;
            patient.kind = CutGridRow::Kind::PatientTotal;
            patient.code = consultant.code;
            patient.consultant = consultant.consultant;
            patient.patno = QStringLiteral("Total");
            patient.billAmount = rows[i].billAmount;   // the bill once, whatever its rows
            // With patient totals this stops at the next registration; in Patient Wise it runs
            // through the consultant's rows in one go.
            for (; i < rows.size() && cutsKey(rows[i].code) == consultantKey &&
                   (!patientTotals || cutsKey(rows[i].patno) == patnoKey);
                 ++i) {
                const CutGridRow& r = rows[i];
                for (CutGridRow* sum : {&patient, &consultant, &grand}) {
                    sum->amount += r.amount;
                    sum->gross += r.gross;
                    sum->discount += r.discount;
                    sum->cut += r.cut;
                }
                // In Patient Wise a row is a whole bill, so its amount goes straight into the
                // totals. In the other layouts it is added below, once per patient: a bill of 5000
                // shown as three department rows adds 5000, not 15000.
                if (!patientTotals) {
                    consultant.billAmount += r.billAmount;
                    grand.billAmount += r.billAmount;
                }
                withTotals.append(r);
            }
            if (patientTotals) {
                consultant.billAmount += patient.billAmount;
                grand.billAmount += patient.billAmount;
                withTotals.append(patient);
            }
        }
        withTotals.append(consultant);
    }
    withTotals.append(grand);
    // Replaced only here, as the loops above hold references into the old list.
    rows = std::move(withTotals);
}

void DoctorCutsModel::setRows(QList<CutGridRow> rows, CutLayout layout)
{
    beginResetModel();
    rows_ = std::move(rows);
    // Colours are kept by row number and would land on unrelated rows of the new list. Rows,
    // colours and layout change within the reset, so that views read all of them afresh
    // afterwards.
    rowColours_.clear();
    layout_ = layout;
    endResetModel();
}

// The colour goes before the one the row's kind gives it. Row numbers outside the list are
// ignored, and only the background is announced as changed.
void DoctorCutsModel::setRowColour(int row, const QColor& colour)
{
    if (row < 0 || row >= rows_.size())
        return;
    rowColours_.insert(row, colour);
    Q_EMIT dataChanged(index(row, 0), index(row, cut_grid::Count - 1), {Qt::BackgroundRole});
}

QString DoctorCutsModel::heading(int column, CutLayout layout)
{
    // The texts stand in the order of the columns in cut_grid; a column moved there must be moved
    // here and in columnTwips.
    static const std::array<const char*, cut_grid::Count> headings{
        "Code",   "Consultant", "Date",    "Bill no.",    "Patno.",  "Name",  "Service Availed", "Gross Amt", "Discount",
        "Amt",    "Cut",        "Bill Amount", "Balance", "Panel",   "",      "Total",           "(Amount After Cut)"};
    if (column == cut_grid::Serv && layout == CutLayout::DepartmentWise)
        return QStringLiteral("Department.");
    return column >= 0 && column < cut_grid::Count ? QString::fromLatin1(headings[column]) : QString();
}

int DoctorCutsModel::columnTwips(int column, CutLayout layout)
{
    static const std::array<int, cut_grid::Count> twips{0,    2000, 1000, 1000, 1000, 1600, 1600, -1,  -1,
                                                        1100, 1100, 1100, 1100, 1500, -1,   0,    1500};
    // Patient Wise rows have no service or department, so the column gets no width; text() leaves
    // its cells empty as well.
    if (column == cut_grid::Serv && layout == CutLayout::PatientWise)
        return 0;
    return column >= 0 && column < cut_grid::Count ? twips[column] : 0;
}

QString DoctorCutsModel::text(int row, int column) const
{
    using namespace cut_grid;
    using doctor_cuts_report::amountText;
    // The row is not checked here; data() does that before it calls.
    const CutGridRow& r = rows_[row];
    const bool grandTotal = r.kind == CutGridRow::Kind::GrandTotal;
    switch (column) {
    case Code:
        return r.code;
    case Cons:
        return r.consultant;
    case Date:
        return r.isTotal() ? QString() : QLocale().toString(r.date, QLocale::ShortFormat);
    case Billno:
        return r.isTotal() ? QString() : r.billno;
    case Patno:
        // Patient and consultant totals carry the word "Total" in this column. The grand total has
        // it under the code and the consultant instead.
        return grandTotal ? QString() : r.patno;
    case Name:
        return r.isTotal() ? QString() : r.name;
    case Serv:
        return r.isTotal() || layout_ == CutLayout::PatientWise ? QString() : r.serv;
    case Gross:
        return amountText(r.gross);
    case Disc:
        return amountText(r.discount);
    case Amt:
        return amountText(r.amount);
    case Cut:
        return amountText(r.cut);
    case BillAmt:
        // A patient row of a Patient Wise report shows its bill amount and balance as plain numbers.
        return !r.isTotal() && layout_ == CutLayout::PatientWise ? numberText(r.billAmount) : amountText(r.billAmount);
    case Balance:
        if (r.isTotal())
            return QString();
        return layout_ == CutLayout::PatientWise ? numberText(r.balance) : amountText(r.balance);
    case Panel:
        return r.isTotal() ? QString() : r.panel;
    case Source:
        return r.isTotal() ? QString() : r.source;
    case Total:
        return r.isTotal() ? QStringLiteral("Y") : QStringLiteral("N");
    case AfterCut:
        return amountText(r.afterCut());
    default:
        return {};
    }
}

int DoctorCutsModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children: Qt asks with a valid parent for those, and the answer must
    // be 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int DoctorCutsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cut_grid::Count;
}

QVariant DoctorCutsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row(), index.column());
    // The first column is never coloured. A colour set for the row is looked up first, then the
    // one of its kind; an ordinary line falls through to no colour.
    if (role == Qt::BackgroundRole && index.column() >= 1) {
        if (const auto own = rowColours_.constFind(index.row()); own != rowColours_.cend())
            return *own;
        switch (rows_[index.row()].kind) {
        case CutGridRow::Kind::PatientTotal:
            return QColor(255, 255, 0);
        case CutGridRow::Kind::ConsultantTotal:
            return QColor(0, 255, 0);
        case CutGridRow::Kind::GrandTotal:
            return QColor(0, 255, 255);
        case CutGridRow::Kind::Line:
            break;
        }
    }
    // Relies on the columns from Gross to Balance standing next to each other in cut_grid.
    if (role == Qt::TextAlignmentRole && index.column() >= cut_grid::Gross && index.column() <= cut_grid::Balance)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DoctorCutsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return heading(section, layout_);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Turns the grid's rows into the records, columns and headings the report frame runs. The choices
// must be those the rows were built with, as the layout decides which columns and groups appear.
ConsultantReport doctorCutsReport(const QList<CutGridRow>& rows, const DoctorCutChoices& c,
                                  const QString& referralTypeCaption, const QString& sourceCaption)
{
    using namespace doctor_cuts_report;
    // The records below are filled by position, so a field added or moved here needs the same
    // change there.
    const QList<MemoryField> fields{
        {QStringLiteral("conscode"), ColType::VarChar, 100}, {QStringLiteral("consname"), ColType::VarChar, 100},
        {QStringLiteral("bdate"), ColType::DateTime, 0},     {QStringLiteral("patno"), ColType::VarChar, 150},
        {QStringLiteral("billno"), ColType::VarChar, 15},    {QStringLiteral("name"), ColType::VarChar, 150},
        {QStringLiteral("servdept"), ColType::VarChar, 150}, {QStringLiteral("nett"), ColType::Double, 0},
        {QStringLiteral("grossAmt"), ColType::Double, 0},    {QStringLiteral("discamt"), ColType::Double, 0},
        {QStringLiteral("cut"), ColType::Double, 0},         {QStringLiteral("bamt"), ColType::Double, 0},
        {QStringLiteral("diff"), ColType::Double, 0},        {QStringLiteral("bal"), ColType::Double, 0},
        {QStringLiteral("panel"), ColType::VarChar, 150},    {QStringLiteral("source"), ColType::VarChar, 150}};
    QList<QVariantList> records;
    // Looking one row back is enough, as a patient's rows are adjacent. A total row in between
    // carries "Total" as its registration, so the next patient's first record gets its amounts:
    // three rows of a bill of 5000 give 5000, 0 and 0.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CutGridRow& r = rows[i];
        if (r.isTotal())
            continue;
        // A patient's bill amount and balance ride on its first record only.
        const bool samePatient = i > 0 && cutsKey(rows[i - 1].patno) == cutsKey(r.patno) &&
                                 cutsKey(rows[i - 1].code) == cutsKey(r.code);
        // Amounts as the grid shows them, to the paisa.
        records.append({fieldSized(r.code, 100), fieldSized(r.consultant, 100), localDateTime(r.date, QTime(0, 0)),
                        fieldSized(r.patno, 150), fieldSized(r.billno, 15), fieldSized(r.name, 150),
                        fieldSized(c.layout == CutLayout::PatientWise ? QString() : r.serv, 150), paise(r.amount),
                        paise(r.gross), paise(r.discount), paise(r.cut), samePatient ? 0.0 : paise(r.billAmount),
                        paise(r.amount) - paise(r.cut), samePatient ? 0.0 : paise(r.balance),
                        fieldSized(r.panel, 150), fieldSized(r.source, 150)});
    }
    ConsultantReport report;
    report.rows = memoryRows(fields, records);
    ReportColumnOptions o;
    o.grpfl = QStringLiteral("conscode");
    o.IsAdustable = false;
    ReportColumnOptions totalled = o;
    totalled.totalled = true;
    ReportColumnOptions totalledNoZero = totalled;
    // Meant for columns where 0 says nothing, such as the bill amount and balance set to 0 on a
    // patient's further records.
    totalledNoZero.showzero = false;
    const CutWidths& w = c.widths;
    // A negative width counts as 0.
    const auto add = [&report](const char* caption, const char* field, const QString& width,
                               const ReportColumnOptions& options) {
        addReportColumn(report.columns, QString::fromLatin1(caption), QString::fromLatin1(field),
                        reportColumnWidth(std::max(0.0, toNumber(width))), options);
    };
    add("Date", "bdate", QString::number(dateColumnWidth(std::max(0.0, toNumber(w.datelen)))), o);
    add("PatNo.", "Patno", w.patlen, o);
    add("BillNo.", "billno", w.bnolen, o);
    add("Name", "name", w.namelen, o);
    // Patient Wise gets neither column; its records leave the field empty.
    if (c.layout == CutLayout::DepartmentWise)
        add("Department", "servdept", w.grouplen, o);
    else if (c.layout == CutLayout::Detailed)
        add("Service", "servdept", w.grouplen, o);
    add("Gross Amt.", "grossAmt", w.grosslen, totalled);
    add("Discount Amt.", "DiscAmt", w.discountlen, totalledNoZero);
    add("Service Amt.", "nett", w.netlen, totalled);
    add("Cut", "cut", w.cutlen, totalled);
    add("Bill Amt", "bamt", w.amtlen, totalledNoZero);
    add("Balance", "bal", w.balancelen, totalledNoZero);
    add("Panel", "panel", w.panellen, o);
    add("Source", "source", w.srclen, o);
    add("Amount After Cut", "diff", w.kvdiff, totalled);

    ReportRunOptions& options = report.options;
    const QLocale english = QLocale::c();
    const QString prefix = c.layout == CutLayout::Detailed         ? QStringLiteral("Detailed ")
                           : c.layout == CutLayout::DepartmentWise ? QStringLiteral("Department-wise ")
                                                                   : QStringLiteral("Patient-wise ");
    options.headings[0] = prefix + QStringLiteral("Refer By Doctor's Cut Report From: ") +
                          english.toString(c.from, QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" To: ") +
                          english.toString(c.to, QStringLiteral("dd/MMM/yyyy"));
    options.headings[1] = (c.basedOnBillClearDate ? QStringLiteral(" based on Bill Clearing date ")
                                                  : QStringLiteral(" based on Billing date ")) +
                          (c.patients == CutPatients::Opd   ? QStringLiteral(" For OPD")
                           : c.patients == CutPatients::Ipd ? QStringLiteral(" For IPD")
                                                            : QString());
    options.headings[2] = referralTypeCaption;
    options.headings[3] = sourceCaption;
    if (c.selectedDepartments) {
        options.headings[4] = QStringLiteral("For Selected Departments ");
        QStringList names;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code,name from dmast where code in ")) +
                                          sqlInList(c.departments, true, false, {}, true));
             !rs.eof(); rs.moveNext())
            names.append(nullToText(rs.value(QStringLiteral("name"))).trimmed());
        const QString text = names.join(u',').trimmed();
        // The names are wrapped at 75 characters into the three headings after the caption, 5 to
        // 7. When they need more lines, the third ends in "**" and the rest is not printed.
        const int n = wrapLineCount(int(text.size()), 75, text, true);
        for (int k = 1; k <= std::min(n, 3); ++k)
            options.headings[4 + k] = wrapLine(text, k, 75, true);
        if (n > 3)
            options.headings[7] += QStringLiteral("**");
    }
    options.WRAPREPORT = true;
    options.CLOSERS = true;
    options.showgt = true;
    // Rows are grouped by registration within the consultant, except in Patient Wise, where a
    // registration has one row and a group would only repeat it.
    options.group = c.layout == CutLayout::PatientWise ? QString() : QStringLiteral("patno");
    options.firstPage = 1;
    options.GRPCAP = QStringLiteral("{[.consname]|r_trim}");
    options.SUBGRPCAP = QStringLiteral("{[.billno]}");
    return report;
}

void CutReportPRINT(int kind, const QList<CutGridRow>& rows, const DoctorCutChoices& choices,
                    const QString& referralTypeCaption, const QString& sourceCaption)
{
    ConsultantReport report = doctorCutsReport(rows, choices, referralTypeCaption, sourceCaption);
    // Total rows make no records, so a grid holding nothing but its grand total counts as empty
    // and brings up the message instead of a blank report.
    if (report.rows.recordCount() == 0) {
        msgBox(QString::fromLatin1(kCutsNoData));
        return;
    }
    report.rows.moveFirst();
    runReport(kind, report.columns, report.rows, report.options);
}

}  // namespace vitalora
