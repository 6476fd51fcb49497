/*
 * Does the calculations, reads and saves for consultant shares, which are kept in the consshare
 * table and exchanged with the form as ShareRow, a list of texts indexed by shareCol or
 * consShareCol. Rows for a registration come from its bill lines or its saved shares,
 * completeShareRow works out percentages and amounts, and savePatientShares replaces the
 * registration's set. The consultant side reads and replaces one consultant's rows over a range of
 * days. Both saves collect their inserts first, then lock, delete and insert in one transaction.
 */
#include "consultants/consultant_shares.h"

#include "billing/registration_money.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/transaction.h"

#include <QLocale>

namespace vitalora {

namespace {

// Every share save takes this lock first, so that two saves of one registration (or of one
// consultant's range) follow each other instead of mixing their deletes and inserts.
constexpr char kShareSaveLock[] = "consshare";

QDateTime shareDayStart(const QDate& day)
{
    return localDateTime(day, QTime(0, 0));
}

// Upper limit for a less-than comparison: for 31 March it gives 1 April 00:00, so the whole last
// day is in the range.
QDateTime shareDayAfter(const QDate& day)
{
    return localDateTime(day.addDays(1), QTime(0, 0));
}

QString shareNumberText(const QVariant& value)
{
    return numberText(toNumber(value));
}

double shareCell(const ShareRow& row, int column)
{
    return toNumber(row.value(column));
}

// Unlike shareCell, which reads a missing column as empty, this needs the column to exist;
// completeShareRow pads a short row for that reason.
void setShareCell(ShareRow& row, int column, double value)
{
    row[column] = numberText(value);
}

// Amounts pass through here on their way to the table and are rounded to two decimals; percentages
// are stored without this rounding.
double sharePaiseOf(const QString& text)
{
    return roundHalfEven(toNumber(text), 2);
}

// The C locale keeps month names English on any machine, as in 05/Mar/2024. saveConsultantShares
// reads this text back with toDateValue, so the format must stay one that it understands.
QString shareEnglishDay(const QDate& day)
{
    return QLocale::c().toString(day, QStringLiteral("dd/MMM/yyyy"));
}

} // namespace

ShareRow emptyShareRow(int count)
{
    ShareRow row;
    for (int i = 0; i < count; ++i)
        row.append(QString());
    return row;
}

// Looks the bill up by number alone and does not test for a discharge. Callers must look at found
// first, since with no bill the other fields keep their defaults.
ShareRegistration shareRegistration(const QString& patno)
{
    ShareRegistration r;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select pcode, billno, source, cons, disdate from BILLS where patno = ?"), {patno.trimmed()}));
    if (rs.eof())
        return r;
    r.found = true;
    r.discharge = toDateValue(rs.value(QStringLiteral("disdate"))).date();
    r.patientName =
        lookupByCode(fieldText(rs, "pcode"), QStringLiteral("patient"), nullptr, nullptr, QStringLiteral("Name"));
    r.billno = fieldText(rs, "billno").trimmed();
    const QString source = fieldText(rs, "source").trimmed().toUpper();
    if (source == u"REFERED")
        r.referral = QStringLiteral("Reffered By ") + lookupByCode(fieldText(rs, "cons"), QStringLiteral("consmast"),
                                                                   nullptr, nullptr, QStringLiteral("Name"));
    else
        r.referral = QStringLiteral("Source :") + source;
    return r;
}

// Must stay in agreement with kShareListQuery in the form, which lists by the same two conditions;
// otherwise a listed registration could fail the check.
QString dischargedRegistrationCondition()
{
    return QStringLiteral("typ='I' and discharge='Y'");
}

// Builds the rows from the bill lines, summed per consultant and less each line's concession: 1000
// at consp 10 counts as 900. The max calls let name and type be selected beside the grouped code.
QList<ShareRow> shareRowsFromBill(const QString& patno)
{
    QList<ShareRow> rows;
    // A line whose concession is empty has none: it counts at its full amount.
    Recordset groups = openRecordset(SqlFragment(
        QStringLiteral("select BILLTR.cons, sum(BILLTR.amt * (100 - coalesce(BILLTR.consp, 0)) / 100) as amt1, "
                       "max(CONSMAST.constyp) as constyp, max(CONSMAST.Name) as cname from BILLTR "
                       "left join CONSMAST on CONSMAST.code = BILLTR.cons where BILLTR.patno = ? "
                       "group by BILLTR.cons order by BILLTR.cons"),
        {patno.trimmed()}));
    for (; !groups.eof(); groups.moveNext()) {
        // Lines without a consultant form a group too; it is skipped, so their amounts appear in
        // no row.
        const QString code = fieldText(groups, "cons").trimmed();
        if (code.isEmpty())
            continue;
        const QString amount = shareNumberText(groups.value(QStringLiteral("amt1")));
        // A unit is replaced by its members and gets no row of its own. A unit with 5000 and three
        // members gives three rows of 5000, so the Bill Amt column must not be added up. A unit
        // without members gives no row.
        if (fieldText(groups, "constyp").trimmed() == QLatin1String(kUnitMemberRow)) {
            // Members by the unit's exact code, each with the unit's whole amount.
            Recordset members = openRecordset(
                SqlFragment(QStringLiteral("select CONSTR.Ccode, CONSMAST.Name from CONSTR left join CONSMAST on "
                                           "CONSMAST.code = CONSTR.Ccode where CONSTR.code = ? order by CONSTR.zrowid"),
                            {code}));
            for (; !members.eof(); members.moveNext()) {
                ShareRow row = emptyShareRow(shareCol::Count);
                row[shareCol::Code] = fieldText(members, "Ccode").trimmed();
                const QString name = fieldText(members, "Name");
                // The left join leaves the name null for a code that CONSMAST does not have; the
                // code then stands in for it.
                row[shareCol::Name] = members.value(QStringLiteral("Name")).isNull() ? row[shareCol::Code] : name;
                row[shareCol::BillAmt] = amount;
                row[shareCol::Descr] = QString::fromLatin1(kUnitAmountText);
                row[shareCol::Unit] = QString::fromLatin1(kUnitMemberRow);
                rows.append(row);
            }
            continue;
        }
        ShareRow row = emptyShareRow(shareCol::Count);
        row[shareCol::Code] = code;
        row[shareCol::Name] = groups.value(QStringLiteral("cname")).isNull() ? code : fieldText(groups, "cname");
        row[shareCol::BillAmt] = amount;
        // This mark makes completeShareRow split the bill between hospital and consultant so that
        // the two percentages add up to 100.
        row[shareCol::Unit] = QString::fromLatin1(kIndividualRow);
        rows.append(row);
    }
    return rows;
}

QList<ShareRow> savedShareRows(const QString& patno)
{
    QList<ShareRow> rows;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select consshare.cons, consshare.amt, consshare.hshare, consshare.hamt, consshare.Cshare, "
                       "consshare.Camt, consshare.descr, consshare.unit, CONSMAST.Name as cname from consshare "
                       "left join CONSMAST on CONSMAST.code = consshare.cons where consshare.patno = ? "
                       "order by consshare.zrowid"),
        {patno.trimmed()}));
    for (; !rs.eof(); rs.moveNext()) {
        ShareRow row = emptyShareRow(shareCol::Count);
        row[shareCol::Code] = fieldText(rs, "cons").trimmed();
        row[shareCol::Name] = rs.value(QStringLiteral("cname")).isNull() ? row[shareCol::Code] : fieldText(rs, "cname");
        row[shareCol::BillAmt] = shareNumberText(rs.value(QStringLiteral("amt")));
        row[shareCol::HospPct] = shareNumberText(rs.value(QStringLiteral("hshare")));
        row[shareCol::HospAmt] = shareNumberText(rs.value(QStringLiteral("hamt")));
        row[shareCol::ConsPct] = shareNumberText(rs.value(QStringLiteral("Cshare")));
        row[shareCol::ConsAmt] = shareNumberText(rs.value(QStringLiteral("Camt")));
        row[shareCol::Descr] = fieldText(rs, "descr");
        row[shareCol::Unit] = fieldText(rs, "unit").trimmed();
        rows.append(row);
    }
    return rows;
}

// One stored row is enough for true; the form then shows savedShareRows instead of the bill's
// rows.
bool hasSavedShares(const QString& patno)
{
    QString value = patno.trimmed();
    return !noRecordFound(QStringLiteral("S"), value, QStringLiteral("patno"), QStringLiteral("consshare"));
}

// A percentage and its amount are alternatives: with Hosp % at 30 the amount is calculated and
// closed, with 0 it may be typed. Name, bill amount and the unit mark fall to the default and stay
// closed.
bool isShareCellEditable(const ShareRow& row, int column)
{
    switch (column) {
    case shareCol::Code:
    case shareCol::Descr:
    case shareCol::HospPct:
    case shareCol::ConsPct:
        return true;
    case shareCol::HospAmt:
        return shareCell(row, shareCol::HospPct) == 0;
    case shareCol::ConsAmt:
        return shareCell(row, shareCol::ConsPct) == 0;
    default:
        return false;
    }
}

// Changes the row in place and returns the text to show the user, empty when nothing was refused.
// An edit in any column but the two percentages changes nothing, so a typed amount stays as typed.
QString completeShareRow(ShareRow& row, int column)
{
    if (column != shareCol::HospPct && column != shareCol::ConsPct)
        return {};
    while (row.size() < shareCol::Count)
        row.append(QString());
    QString refusal;
    // 120 is refused and set to 0, which then leaves at the test below without touching the
    // amounts; 100 is allowed.
    if (shareCell(row, column) > 100) {
        refusal = QString::fromLatin1(kShareTooHigh);
        row[column] = QStringLiteral("0");
    }
    const double percent = shareCell(row, column);
    // With no percentage the amounts stay as they are, because they may have been typed directly.
    if (percent <= 0)
        return refusal;
    const double bill = shareCell(row, shareCol::BillAmt);
    const bool individual = row[shareCol::Unit].trimmed() == QLatin1String(kIndividualRow);
    // For an individual with a bill of 1000, Hosp % 40 gives Hosp Amt 400, Cons % 60 and Cons Amt
    // 600. For any other row kind only Hosp Amt is set.
    if (column == shareCol::HospPct) {
        setShareCell(row, shareCol::HospAmt, percent * bill / 100);
        if (individual) {
            setShareCell(row, shareCol::ConsPct, 100 - percent);
            setShareCell(row, shareCol::ConsAmt, shareCell(row, shareCol::ConsPct) * bill / 100);
        }
    } else if (individual) {
        // The mirror case: on 1000, Cons % 70 gives 700 and leaves the hospital 30 percent and
        // 300.
        setShareCell(row, shareCol::ConsAmt, percent * bill / 100);
        setShareCell(row, shareCol::HospPct, 100 - percent);
        setShareCell(row, shareCol::HospAmt, shareCell(row, shareCol::HospPct) * bill / 100);
    } else {
        // A unit member's (or a typed-in consultant's) share is of what the hospital leaves.
        setShareCell(row, shareCol::ConsAmt, percent * (bill - shareCell(row, shareCol::HospAmt)) / 100);
    }
    return refusal;
}

// Replaces the whole set of the registration: a stored share missing from rows is gone afterwards,
// and when no row has a code only the delete remains.
void savePatientShares(const QString& patno, const QString& billno, const QDate& discharge, const QList<ShareRow>& rows)
{
    const QString registration = patno.trimmed();
    QList<RecordBuffer> inserts;
    for (const ShareRow& row : rows) {
        if (row.value(shareCol::Code).trimmed().isEmpty())
            continue;
        RecordBuffer b;
        addUpdateField(b, QStringLiteral("patno"), registration);
        // Stored as midnight of the discharge day, the value by which consultantShareRows and
        // saveConsultantShares select their range.
        addUpdateField(b, QStringLiteral("tdate"), shareDayStart(discharge));
        addUpdateField(b, QStringLiteral("cons"), row.value(shareCol::Code).trimmed());
        addUpdateField(b, QStringLiteral("amt"), sharePaiseOf(row.value(shareCol::BillAmt)));
        addUpdateField(b, QStringLiteral("Cshare"), toNumber(row.value(shareCol::ConsPct)));
        addUpdateField(b, QStringLiteral("Camt"), sharePaiseOf(row.value(shareCol::ConsAmt)));
        addUpdateField(b, QStringLiteral("hshare"), toNumber(row.value(shareCol::HospPct)));
        addUpdateField(b, QStringLiteral("hamt"), sharePaiseOf(row.value(shareCol::HospAmt)));
        addUpdateField(b, QStringLiteral("descr"), row.value(shareCol::Descr));
        addUpdateField(b, QStringLiteral("unit"), row.value(shareCol::Unit).trimmed());
        addUpdateField(b, QStringLiteral("billno"), billno.trimmed());
        inserts.append(b);
    }
    // The old set and the new stand or fall together.
    Transaction transaction;
    lockSeriesName(dbConnection(), QString::fromLatin1(kShareSaveLock));
    executeQuery(SqlFragment(QStringLiteral("delete from consshare where patno = ?"), {registration}));
    if (!inserts.isEmpty())
        insertRecords(QStringLiteral("consshare"), inserts);
    transaction.commit();
}

// Selects by the share's own tdate, not by the bill's discharge date. Bill and patient are left
// joins, so a share still shows when either is absent.
QList<ShareRow> consultantShareRows(const QString& consultant, const ShareRange& range)
{
    QList<ShareRow> rows;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select consshare.patno, consshare.billno, consshare.tdate, consshare.Cshare, "
                                   "consshare.descr, BILLS.pcode, PATIENT.Name as pname from consshare "
                                   "left join BILLS on BILLS.patno = consshare.patno "
                                   "left join PATIENT on PATIENT.code = BILLS.pcode "
                                   "where consshare.cons = ? and consshare.tdate >= ? and consshare.tdate < ? "
                                   "order by consshare.zrowid"),
                    {consultant.trimmed(), shareDayStart(range.from), shareDayAfter(range.to)}));
    // One SelectionMoney serves the amounts of all rows. Its condition repeats that of the row
    // query, so that each registration listed is among those it covers; change both together.
    const SelectionMoney money(SqlFragment(QStringLiteral("patno in (select patno from consshare where cons = ? and "
                                                          "tdate >= ? and tdate < ?)"),
                                           {consultant.trimmed(), shareDayStart(range.from), shareDayAfter(range.to)}),
                               true);
    for (; !rs.eof(); rs.moveNext()) {
        ShareRow row = emptyShareRow(consShareCol::Count);
        row[consShareCol::Regn] = fieldText(rs, "patno").trimmed();
        row[consShareCol::Name] =
            rs.value(QStringLiteral("pname")).isNull() ? fieldText(rs, "pcode").trimmed() : fieldText(rs, "pname");
        row[consShareCol::BillNo] = fieldText(rs, "billno").trimmed();
        row[consShareCol::Discharge] = shareEnglishDay(fieldDate(rs, "tdate").date());
        row[consShareCol::BillAmount] = numberText(shareBillAmount(money, row[consShareCol::Regn]));
        row[consShareCol::Share] = shareNumberText(rs.value(QStringLiteral("Cshare")));
        row[consShareCol::Descr] = fieldText(rs, "descr");
        rows.append(row);
    }
    return rows;
}

// Share and description are left empty for the caller to fill. nullopt means that no bill has this
// number.
std::optional<ShareRow> consultantShareRegistrationRow(const QString& patno)
{
    const ShareRegistration r = shareRegistration(patno);
    if (!r.found)
        return std::nullopt;
    ShareRow row = emptyShareRow(consShareCol::Count);
    row[consShareCol::Regn] = patno.trimmed();
    row[consShareCol::Name] = r.patientName;
    row[consShareCol::BillNo] = r.billno;
    row[consShareCol::Discharge] = shareEnglishDay(r.discharge);
    row[consShareCol::BillAmount] = numberText(shareBillAmount(patno));
    return row;
}

// Compares trimmed and without regard to case: a12 typed on the fourth row is refused when the
// first has A12, and the message counts rows from 1. An empty number is no repeat, so blank rows
// may stand together.
QString repeatedRegistrationRefusal(const QList<ShareRow>& rows, int row, const QString& patno)
{
    const QString wanted = patno.trimmed();
    if (wanted.isEmpty())
        return {};
    for (int r = 0; r < rows.size(); ++r)
        if (r != row && rows[r].value(consShareCol::Regn).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Registration ") + wanted + QStringLiteral(" is already on row ") +
                   QString::number(r + 1) + QStringLiteral(": a registration takes one share row of the consultant.");
    return {};
}

void saveConsultantShares(const QString& consultant, const std::optional<ShareRange>& shown,
                          const QList<ShareRow>& rows)
{
    const QString code = consultant.trimmed();
    QList<RecordBuffer> inserts;
    QStringList registrations;
    for (int r = 0; r < rows.size(); ++r) {
        const ShareRow& row = rows[r];
        const QString patno = row.value(consShareCol::Regn).trimmed();
        if (patno.isEmpty())
            continue;
        // rows.mid(0, r) holds only the rows before this one, so the later of two equal
        // registrations is refused. The throw comes before the transaction starts, which leaves
        // the table untouched.
        if (const QString refusal = repeatedRegistrationRefusal(rows.mid(0, r), r, patno); !refusal.isEmpty())
            throw Error(1122, refusal, QStringLiteral("saveConsultantShares"));
        registrations.append(patno);
        RecordBuffer b;
        addUpdateField(b, QStringLiteral("patno"), patno);
        addUpdateField(b, QStringLiteral("tdate"),
                       shareDayStart(toDateValue(row.value(consShareCol::Discharge)).date()));
        addUpdateField(b, QStringLiteral("cons"), code);
        addUpdateField(b, QStringLiteral("descr"), row.value(consShareCol::Descr));
        addUpdateField(b, QStringLiteral("Cshare"), toNumber(row.value(consShareCol::Share)));
        addUpdateField(b, QStringLiteral("billno"), row.value(consShareCol::BillNo).trimmed());
        inserts.append(b);
    }
    Transaction transaction;
    lockSeriesName(dbConnection(), QString::fromLatin1(kShareSaveLock));
    // Only the rows the grid showed, and those it writes again, go: a range never loaded keeps its
    // shares, and a registration is never saved twice for the consultant.
    if (shown)
        executeQuery(SqlFragment(QStringLiteral("delete from consshare where cons = ? and tdate >= ? and tdate < ?"),
                                 {code, shareDayStart(shown->from), shareDayAfter(shown->to)}));
    // Needed besides the range delete for a registration whose stored share lies outside the shown
    // range, or when no range was shown. cons is in both conditions, so other consultants' shares
    // of the registration stay.
    for (const QString& patno : registrations)
        executeQuery(SqlFragment(QStringLiteral("delete from consshare where cons = ? and patno = ?"), {code, patno}));
    if (!inserts.isEmpty())
        insertRecords(QStringLiteral("consshare"), inserts);
    transaction.commit();
}

// Builds a selection of a single registration. For many rows use the overload below with one
// shared SelectionMoney.
double shareBillAmount(const QString& patno)
{
    return shareBillAmount(SelectionMoney(SqlFragment(QStringLiteral("patno = ?"), {patno.trimmed()}), true), patno);
}

// money has to be built over a selection that contains patno. The four locals serve only as
// arguments: nothing reads them after the call, and just the returned amount is used.
double shareBillAmount(const SelectionMoney& money, const QString& patno)
{
    QDateTime asOf = zeroDate();
    QString kind = QStringLiteral("PROV");
    double gross = 0;
    double concession = 0;
    return money.billAmount(patno.trimmed(), asOf, kind, gross, concession);
}

} // namespace vitalora
