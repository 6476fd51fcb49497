/*
 * Lays out the break-up of one registration's bill as 75-column text and then plays it to a
 * preview window or a printer. printBillBreakup works inside one read transaction: printLineGroups
 * lists the department and consultant groups and returns their sum, and printBreakupSettlement
 * takes that sum as the grand total of a bill not yet discharged, so the charges have to be laid
 * first. Both write to a printTarget, here a BillText that holds the lines until the transaction
 * has ended. The hook from afterBreakupChargesRead runs between the two, and
 * registerBreakupPrinting makes the printout callable by name.
 */
#include "ipd/print/ipd_breakup_print.h"

#include "billing/bill_checks.h"
#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "billing/room_days.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/recordset_rows.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_bill_sections.h"
#include "printing/text_printer.h"

#include <QHash>

namespace vitalora {

namespace {

// The width of 75 is shared by the whole layout: line rows are 15 + 35 + 10 + 15, money rows 10 +
// 15 + 35 + 15, totals 50 + 25. A change to one column has to be balanced in the others and in
// this rule.
const QString kBreakupRule = repeatText(QStringLiteral("-"), 75);

// A number as its plain text, unformatted.
QString plain(double value)
{
    return nullToText(value);
}

QString dateOf(const Recordset& rs, const char* name)
{
    return billDate(toDateValue(rs.value(QString::fromLatin1(name))), QStringLiteral("dd/MMM/yyyy"));
}

QString amountHeading()
{
    return QStringLiteral("Amount(") + currencySymbol() + u')';
}

// Heads a department or consultant group. The column widths have to stay equal to those in row(),
// or the headings no longer stand over their figures.
void groupHeading(printTarget& t, const QString& name)
{
    t.printline(boldOn() + padLeft(name.toUpper(), 75) + boldOff());
    t.printline(kBreakupRule);
    t.printline(padLeft(QStringLiteral("Date"), 15) + padLeft(QStringLiteral("Description"), 35) +
                padRight(QStringLiteral("Quantity"), 10) + padRight(amountHeading(), 15));
    t.printline(kBreakupRule);
}

// The closing lines of a group or section; the total line leaves double strike on.
void totalLines(printTarget& t, const QString& label, double total, bool closingRule)
{
    // 50 blanks and 25 dashes put the underline beneath the figure of the total line, which is
    // laid out as 50 + 25 as well.
    const QString underline = spaces(50) + repeatText(QStringLiteral("-"), 25);
    t.printline(underline);
    t.printline(boldOn() + padRight(label + currencySymbol() + QStringLiteral(" ) : "), 50) + padRight(plain(total), 25));
    t.printline(underline);
    // The line groups ask for this rule to part one group from the next; the money sections do
    // without it.
    if (closingRule)
        t.printline(kBreakupRule);
}

void row(printTarget& t, const QString& date, const QString& descr, double qty, double amt)
{
    t.printline(padLeft(date, 15) + padLeft(descr, 35) + padRight(plain(qty), 10) + padRight(plain(amt), 15));
}

// The charge lines (part 0: the live lines outside the consultant departments, by department) and
// the consultant lines (part 1: by description and date, cancelled ones too) of the registration,
// read in one pass over its lines with only what the break-up prints or values a line by: its
// second text (the doctor type of a consultant line, the consultant of a line under tab 1 or 3,
// else its batch) and, for a stay still open, its key, by which its stay is read apart
// (openStays); each part in its own order. The department's code is sorted by its lowered text,
// which sorts in any case on both engines (a code under a case expression would sort by its bytes
// on SQLite).
SqlFragment breakupLines(const QString& patno)
{
    // The dialect supplies the case-blind sort keys, so that the order of the rows does not depend
    // on the engine connected.
    const Dialect& dialect = dbConnection().dialect();
    // This one condition decides the part, the amount, the line text, the status filter and the
    // sort keys. They have to agree, so they are all built from the same text.
    const QString consultantLine = QStringLiteral("dmast.type = '3'");
    // Gives null for consultant lines, so that within part 1 the department keys and FROMDATE all
    // tie and the order falls through to description and date.
    const auto chargeKey = [&consultantLine](const QString& column) {
        return QStringLiteral("case when ") + consultantLine + QStringLiteral(" then null else ") + column +
               QStringLiteral(" end");
    };
    // Ordering by part first is what lets the reader take all charges and then all consultant
    // lines without going back. A charge line's amount is net of its consp percentage: 1000 with
    // consp 10 comes out as 900, while a consultant line keeps its full amount. The test for a
    // null status is needed because null <> 'C' is not true in SQL and would drop the line. The
    // inner joins leave out a line whose service or department is not found.
    return SqlFragment(
        QStringLiteral("select case when ") + consultantLine +
            QStringLiteral(" then 1 else 0 end as part, billtr.descr as descr, billtr.bdate as bdate, billtr.power, "
                           "billtr.tabval, billtr.qty, dmast.name as dname, case when ") +
            consultantLine +
            QStringLiteral(
                " then billtr.amt else billtr.amt - billtr.amt * billtr.consp / 100 end as amt, case when ") +
            consultantLine +
            QStringLiteral(" then billtr.doctype when billtr.tabval in (1, 3) then billtr.cons else billtr.chemsno end "
                           "as linetext, case when billtr.ADATE = 'N' then billtr.zrowid end as openstay "
                           "from billtr inner join service on billtr.icode = service.code "
                           "inner join dmast on service.grp = dmast.code where billtr.patno = ? and (") +
            consultantLine + QStringLiteral(" or billtr.status is null or billtr.status <> 'C') order by part, ") +
            chargeKey(QStringLiteral("dmast.ORDNO")) + QStringLiteral(", ") +
            dialect.caseBlindSortKey(QStringLiteral("lower(") + chargeKey(QStringLiteral("dmast.code")) + u')') +
            QStringLiteral(", ") + chargeKey(QStringLiteral("billtr.FROMDATE")) + QStringLiteral(", ") +
            dialect.caseBlindSortKey(QStringLiteral("billtr.descr")) + QStringLiteral(", billtr.bdate"),
        {patno});
}

// The places of the break-up lines' fields, found once.
struct BreakupColumns {
    // Looks the positions up by the aliases of breakupLines, so an alias renamed there has to be
    // renamed here. The row loops then read by index instead of searching for a name on every row.
    explicit BreakupColumns(const Recordset& rs)
        : part(rs.fieldIndex(QStringLiteral("part"))), descr(rs.fieldIndex(QStringLiteral("descr"))),
          bdate(rs.fieldIndex(QStringLiteral("bdate"))), power(rs.fieldIndex(QStringLiteral("power"))),
          tabval(rs.fieldIndex(QStringLiteral("tabval"))), qty(rs.fieldIndex(QStringLiteral("qty"))),
          dname(rs.fieldIndex(QStringLiteral("dname"))), amt(rs.fieldIndex(QStringLiteral("amt"))),
          linetext(rs.fieldIndex(QStringLiteral("linetext"))), openstay(rs.fieldIndex(QStringLiteral("openstay")))
    {
    }
    // Members are initialised in this order, whatever the order of the constructor's list; keep
    // the two alike.
    int part, descr, bdate, power, tabval, qty, dname, amt, linetext, openstay;
};

// A stay still open (adate N) of the registration, as its room days are counted from.
struct OpenStay {
    // openStays fills this struct by position. The three dates share one type, so swapping two of
    // them would still compile and would miscount the days.
    QDateTime from, packageStart, packageEnd;
    QString packcode;
    double rate = 0, consp = 0;
};

// The registration's open stays by their line's key.
QHash<qint64, OpenStay> openStays(const QString& patno)
{
    // Reads all open stays of the registration in one query, so that the caller needs no query per
    // room line. The key is zrowid, the same value breakupLines gives as openstay.
    QHash<qint64, OpenStay> stays;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select zrowid, FROMDATE, PACKCODE, PACKSTDATE, "
                                                                 "PACKENDATE, rate, consp from billtr where patno = ? "
                                                                 "and ADATE = 'N'"),
                                                  {patno}));
         !rs.eof(); rs.moveNext())
        stays.insert(static_cast<qint64>(fieldNumber(rs, "zrowid")),
                     OpenStay{fieldDate(rs, "FROMDATE"), fieldDate(rs, "PACKSTDATE"), fieldDate(rs, "PACKENDATE"),
                              fieldText(rs, "PACKCODE"), fieldNumber(rs, "rate"), fieldNumber(rs, "consp")});
    return stays;
}

// The charge groups, then the consultant groups; the total of both.
double printLineGroups(printTarget& t, const QString& patno, const QDateTime& asOn)
{
    // Walks a single recordset forward through both parts. Only the inner loops move it on: when
    // one stops at a new group or part, the outer loop begins again on that same row, so no line
    // is skipped or read twice.
    double charges = 0;
    Recordset rs = openRecordset(breakupLines(patno));
    const BreakupColumns c(rs);
    const auto text = [&rs](int column) { return nullToText(rs.value(column)); };
    const auto number = [&rs](int column) { return toNumber(rs.value(column)); };
    const auto date = [&rs](int column) { return toDateValue(rs.value(column)); };
    // The end of the rows is tested first, so that no field is read once the rows have run out.
    const auto inPart = [&](int part) { return !rs.eof() && number(c.part) == part; };
    // Names already looked up in this run, by code, since the same consultant or doctor type may
    // stand on many lines.
    QHash<QString, QString> consultants, doctorTypes;
    QHash<qint64, OpenStay> stays;
    bool staysRead = false;
    // Calls read only for a code not yet in the hash and keeps the answer, even an empty one. The
    // name is returned as a copy, so later insertions into the hash cannot disturb it.
    const auto once = [](QHash<QString, QString>& names, const QString& code, const auto& read) {
        auto it = names.constFind(code);
        if (it == names.constEnd())
            it = names.insert(code, read(code));
        return it.value();
    };
    while (inPart(0)) {
        const QString key = text(c.dname);
        double total = 0;
        groupHeading(t, key);
        // The group ends when the department name changes, not its code; neighbouring departments
        // of the same name therefore share one heading and total.
        for (; inPart(0) && text(c.dname) == key; rs.moveNext()) {
            const double tab = number(c.tabval);
            const QString descr = text(c.descr).trimmed();
            double qty = number(c.qty);
            double amt = number(c.amt);
            QString shown = descr;
            // Lines under tab 1 or 3 show their consultant after the description. This is tested
            // before power, so such a line is never recounted as a room stay, even with a power
            // set.
            if (tab == 1 || tab == 3) {
                shown = descr + u'(' +
                        once(consultants, text(c.linetext), [](const QString& code) { return getConsultantName(code); })
                            .trimmed() +
                        u')';
            } else if (!text(c.power).trimmed().isEmpty()) {
                // The key is null unless ADATE is 'N', so a closed stay prints its stored quantity
                // and amount.
                if (const QVariant open = rs.value(c.openstay); !isNull(open)) {
                    // The stays are fetched at the first open room line, and a bill without one
                    // costs no extra query. The caller's read transaction keeps this later read in
                    // step with the lines already being walked.
                    if (!staysRead) {
                        stays = openStays(patno);
                        staysRead = true;
                    }
                    const OpenStay stay = stays.value(static_cast<qint64>(toNumber(open)));
                    bool halfday = false;
                    const double days = roomDays(patno, stay.from, asOn, halfday, stay.packcode, stay.packageEnd,
                                                 stay.packageStart, false, 0);
                    // The stored figures are replaced only when more days have run up by the as-on
                    // date than the line holds. With 3 stored, 5 counted, a rate of 1000 and consp
                    // 10, the line shows 5 and 1000 * 5 * 90 / 100 = 4500. Only the printout
                    // changes; nothing is written back.
                    if (days > qty) {
                        qty = days;
                        amt = stay.rate * days * (100 - stay.consp) / 100;
                    }
                }
            } else {
                // For other charge lines the line text is the batch, bracketed when there is one;
                // a blank batch gets no empty brackets.
                const QString chemsno = text(c.linetext);
                shown = descr + (chemsno.trimmed().isEmpty() ? chemsno : u'(' + chemsno + u')');
            }
            row(t, billDate(date(c.bdate), QStringLiteral("dd/MMM/yyyy")), shown, qty, amt);
            // Adds the amount as printed, so a recounted stay enters the group total and the grand
            // total with its new value.
            total += amt;
        }
        totalLines(t, QStringLiteral("Total Amount ( "), total, true);
        charges += total;
    }
    // The rows left are the consultant lines. They are grouped by description, and the description
    // column shows the doctor type instead, as the heading already names the group.
    while (inPart(1)) {
        const QString key = text(c.descr);
        double total = 0;
        groupHeading(t, key);
        for (; inPart(1) && text(c.descr) == key; rs.moveNext()) {
            const double amt = number(c.amt);
            // The line text is a doctor type code in this part, and its name is looked up once per
            // code. These lines keep their stored quantity and amount; no days are counted for
            // them.
            const QString doctor = once(doctorTypes, text(c.linetext), [](const QString& code) {
                return lookupByCode(code, QStringLiteral("DOCTYP"), nullptr, nullptr, QStringLiteral("Name"));
            });
            row(t, billDate(date(c.bdate), QStringLiteral("dd/MMM/yyyy")), doctor.trimmed(), number(c.qty), amt);
            total += amt;
        }
        totalLines(t, QStringLiteral("Total Amount ( "), total, true);
        charges += total;
    }
    return charges;
}

QString paymentDescription(const Recordset& rs)
{
    // Trimmed and upper-cased, so a padded or lower-case mode is still recognised.
    const QString mode = fieldText(rs, "PAYMODE").trimmed().toUpper();
    const QString detail = u'(' + dateOf(rs, "chqdt") + u',' + fieldText(rs, "CHQNO").trimmed() + u',' +
                           fieldText(rs, "bankname").trimmed() + u')';
    if (mode == u"C")
        return QStringLiteral("BY CASH");
    if (mode == u"B")
        return QStringLiteral("BY CHEQUE") + detail;
    if (mode == u"R")
        return QStringLiteral("BY CREDIT CARD") + detail;
    if (mode == u"D")
        return QStringLiteral("BY DRAFT") + detail;
    // A payment of any other mode gets an empty description, but its row is still printed and
    // counted in the total.
    return {};
}

// The registration's live payments, credit notes and refunds, in order of date: read once for
// the three money sections.
Recordset moneyRows(const QString& patno)
{
    // Joins the codes of all three kinds into one list for the query; printMoneySection later
    // picks out the rows of its own kind by PTYPE.
    QStringList kinds;
    for (const int kind : {payment_kind::Payments, payment_kind::Credits, payment_kind::Refunds})
        kinds += paymentKindCodes(kind);
    return openRecordset(
        SqlFragment(QStringLiteral("select rectno, bdate, amt, PAYMODE, chqdt, CHQNO, bankname, descr, "
                                   "PTYPE, AGNSTRECT from payment where patno = ? and ptype in "),
                    {patno}) +
        sqlInList(kinds, false, false, QString(), true) +
        (QString::fromLatin1(kLivePayment) + QStringLiteral(" order by bdate, rectno")));
}

// One money section, the rows of its kinds (and after them the claims given, named by the
// registration each went to); its total. Cancelled rows are left out, as every balance leaves them
// out.
double printMoneySection(printTarget& t, const Recordset& money, const QStringList& kinds, const QString& heading,
                         const QString& label, bool payments, Recordset claims = {})
{
    // The same rows serve three sections, so each one walks its own copy and leaves the caller's
    // recordset as it was.
    Recordset all = rowsCopy(money);
    Recordset rs = rowsWhere(all, [&kinds](const Recordset& row) {
        return kinds.contains(nullToText(row.value(QStringLiteral("PTYPE"))).toUpper());
    });
    // A section with neither rows nor claims prints nothing, not even its heading, and counts as
    // 0.
    if (rs.eof() && claims.eof())
        return 0;
    t.printline(boldOn() + padLeft(heading, 75) + boldOff());
    t.printline(kBreakupRule);
    t.printline(padLeft(QStringLiteral("Rct. No."), 10) + padLeft(QStringLiteral("Date"), 15) +
                padLeft(QStringLiteral("Description"), 35) + padRight(amountHeading(), 15));
    t.printline(kBreakupRule);
    double total = 0;
    // Prints a row and adds it to the total in one step, for the section's own rows and the claims
    // alike, so the total matches the rows above it. Claims therefore need the fields rectno,
    // bdate and amt too.
    const auto listed = [&](const Recordset& r, const QString& descr) {
        const double amt = fieldNumber(r, "amt");
        total += amt;
        t.printline(padLeft(fieldText(r, "rectno").trimmed(), 10) + padLeft(dateOf(r, "bdate"), 15) +
                    padLeft(descr, 35) + padRight(plain(amt), 15));
    };
    for (; !rs.eof(); rs.moveNext()) {
        QString descr;
        // Payments are described by how they were paid; credit notes and refunds carry their own
        // text, and kind BK also names the receipt it was set against.
        if (payments)
            descr = paymentDescription(rs);
        else {
            descr = fieldText(rs, "descr");
            if (fieldText(rs, "PTYPE") == u"BK")
                descr += QStringLiteral("  Against ") + fieldText(rs, "AGNSTRECT");
        }
        listed(rs, descr);
    }
    for (; !claims.eof(); claims.moveNext())
        listed(claims, claimElsewhereText(claims));
    totalLines(t, label, total, false);
    return total;
}

// With closeBold false the bold is left on and runs into the line that follows.
void summaryLine(printTarget& t, const QString& label, double value, bool closeBold = true)
{
    t.printline(boldOn() + padRight(label, 50) + padRight(plain(value), 25) + (closeBold ? boldOff() : QString()));
}

}  // namespace

// Prints the money sections first, because the summary below needs their totals. The tax figures
// are taken as given and chargesTotal is the sum from printLineGroups; the caller opens the report
// and the read transaction around this call.
void printBreakupSettlement(printTarget& t, const QString& patno, double chargesTotal, double serviceTax,
                            double taxableAmount, double taxPercent, const QString& taxName)
{
    const Recordset money = moneyRows(patno);
    const double deposited =
        printMoneySection(t, money, paymentKindCodes(payment_kind::Payments), QStringLiteral("PAYMENT DEPOSIT DETAILS"),
                          QStringLiteral("Total Amount ( "), true);
    const double credits =
        printMoneySection(t, money, paymentKindCodes(payment_kind::Credits), QStringLiteral("CREDIT NOTES"),
                          QStringLiteral("Total CREDIT NOTES( "), false);
    // The refunds with what other registrations' refunds and adjustments took of its receipts, as
    // the IPD window's refund amount and the balance count them.
    const double refunds =
        printMoneySection(t, money, paymentKindCodes(payment_kind::Refunds), QStringLiteral("REFUNDS"),
                          QStringLiteral("Total REFUNDS ( "), false, openRecordset(claimsElsewhereOf({patno})));
    // The sum of the printed lines stands unless the bill is discharged; then the stored amount
    // replaces it, even if the lines add up to something else. With no bill row, the charges
    // stand.
    double grand = chargesTotal;
    const Recordset bill = openRecordset(SqlFragment(QStringLiteral("select discharge, amt from bills where patno = ?"), {patno}));
    const bool discharged = !bill.eof() && fieldText(bill, "discharge").trimmed().toUpper() == u"Y";
    if (discharged)
        grand = fieldNumber(bill, "amt");
    t.printline(kBreakupRule);
    summaryLine(t, QStringLiteral("GRAND TOTAL     :"), grand);
    // A tax of zero or less adds nothing and prints no tax lines. Take charges of 10000 and a tax
    // of 500: a running bill shows a grand total of 10000 and 10500 payable, while a discharged
    // bill stored at 10500 shows 10500 for both.
    const double tax = serviceTax > 0 ? serviceTax : 0;
    // A discharged bill's stored amount is its net payable with the tax in it already: the tax is
    // added only to the charges of a bill still running, so that the balance is the bill's.
    const double payable = discharged ? grand : grand + tax;
    if (serviceTax > 0) {
        summaryLine(t, QStringLiteral("Taxable Amount  :"), taxableAmount, false);
        summaryLine(t, taxName.trimmed() + QStringLiteral("( ") + plain(taxPercent) + QStringLiteral("%)  :"), serviceTax, false);
        summaryLine(t, QStringLiteral("Net Payble  :"), payable, false);
    }
    // Set once any of the three sums is printed. When all are zero the balance line is left out as
    // well.
    bool moneyLine = false;
    for (const auto& [label, value] : {std::pair{QStringLiteral("AMOUNT DEPOSITED     :"), deposited},
                                       std::pair{QStringLiteral("CREDIT NOTES         :"), credits},
                                       std::pair{QStringLiteral("REFUNDS              :"), refunds}})
        if (value != 0) {
            summaryLine(t, label, value);
            moneyLine = true;
        }
    if (moneyLine)
        summaryLine(t, QStringLiteral("BALANCE     :"),
                    balanceAfter(payable, deposited, credits, refunds,
                                 sumPaymentsBefore(patno, QStringLiteral("DEBIT"), openUpperBound())));
    t.printline(kBreakupRule);
}

void printBillBreakup(const QString& patno, const QDateTime& asOnGiven, bool preview)
{
    // Drops the time of day, so room days are counted to the start of the given date, whatever
    // hour was passed in.
    const QDateTime asOn = localDateTime(asOnGiven.date(), QTime(0, 0));
    // Declared outside the block so that the laid-out text outlives the transaction. Opening the
    // window or printing then holds no transaction open.
    BillText laid;
    {
        // One snapshot for the whole break-up.
        ReadTransaction snapshot;
        const Recordset head = openRecordset(SqlFragment(
            QStringLiteral(
                "select bills.discharge, bills.disdate, bills.billno, patient.code, bills.patno, patient.name, "
                "patient.age, bills.Taxableamt, bills.taxablep, bills.servicetaxamt, ") +
                lookupByCodeColumn(QStringLiteral("Vela_taxcategory"), QStringLiteral("bills.taxcategory"),
                                   QStringLiteral("taxname")) +
                QStringLiteral(" from bills inner join patient on bills.pcode = patient.code where bills.patno = ?"),
            {patno}));
        // Also reached when the bill exists but its patient does not, because of the inner join.
        // Nothing has been laid out yet, so no window or printer is opened.
        if (head.eof()) {
            msgBox(QStringLiteral(" NOTHING EXISTS"));
            return;
        }
        // A discharged bill carries its discharge date; any other carries the date its open stays
        // are counted to.
        const QString billDateText = fieldText(head, "discharge").trimmed().toUpper() == u"Y"
                                         ? dateOf(head, "disdate")
                                         : billDate(asOn, QStringLiteral("dd/MMM/yyyy"));
        // The title depends on the bill number alone, not on discharge: a bill with a number is
        // headed as final.
        const QString title = fieldText(head, "billno").trimmed().isEmpty()
                                  ? QStringLiteral("P R O V I S I O N A L  B I L L   B R E A K   U P")
                                  : QStringLiteral("F I N A L   B I L L   B R E A K   U P");
        const QString underscores = repeatText(QStringLiteral("_"), 75);
        // Nine heading lines; those not filled in below stay empty and serve as spacing.
        QStringList heading(9);
        heading[0] = boldOn() + padCentre(title, 75) + boldOff();
        heading[4] = underscores;
        heading[5] = padLeft(QStringLiteral("  BILL NO.   :"), 15) + padRight(fieldText(head, "billno"), 15) + padLeft(QStringLiteral(" "), 15) +
                     padLeft(QStringLiteral("BILL DATE   :"), 15) + padLeft(billDateText, 15);
        heading[7] = padLeft(QStringLiteral("  IPD NO.    :"), 15) + padRight(fieldText(head, "patno"), 15) + padLeft(spaces(5), 3) +
                     padLeft(QStringLiteral("NAME  :"), 8) + padLeft(fieldText(head, "name").toUpper(), 21) + padLeft(QStringLiteral(" "), 3) +
                     padLeft(QStringLiteral("AGE :"), 5) + padLeft(plain(fieldNumber(head, "age")), 2) + QStringLiteral(" YRS");
        heading[8] = underscores;
        laid.setReportHeading(heading);
        const double serviceTax = fieldNumber(head, "servicetaxamt");
        const double taxable = fieldNumber(head, "Taxableamt");
        const double percent = fieldNumber(head, "taxablep");
        const QString taxName = fieldText(head, "taxname");
        laid.startreport(nullptr);
        const double charges = printLineGroups(laid, patno, asOn);
        // An empty std::function throws when called, hence the test. The hook runs with the
        // transaction still open, after the charges are read and before the payments are.
        if (afterBreakupChargesRead())
            afterBreakupChargesRead()();
        printBreakupSettlement(laid, patno, charges, serviceTax, taxable, percent, taxName);
    }
    // The target is created only now, when the whole text is ready. Both kinds go through the same
    // printTarget calls, so preview and paper are given the same lines.
    std::unique_ptr<printTarget> target = preview ? newBillWindow() : std::make_unique<printclass>();
    target->PRINHEADER = true;
    laid.playInto(*target, false, QVariant());
    target->endrepo();
}

// Returns a reference to one static function object, so a caller can set the hook by assigning to
// the result. It starts empty and, once set, stays set for later print runs until assigned again.
std::function<void()>& afterBreakupChargesRead()
{
    static std::function<void()> hook;
    return hook;
}

void registerBreakupPrinting()
{
    // The arguments go by position: registration, as-on date, preview. QVariantList::value gives
    // an invalid variant for a missing one, so a call without the third argument prints instead of
    // opening the preview.
    mainProcedures().add(QStringLiteral("printBillBreakup"), [](const QVariantList& a) {
        const QVariant date = a.value(1);
        // A plain QDate is turned into local midnight here; any other type goes through
        // toDateValue.
        const QDateTime asOn =
            date.typeId() == QMetaType::QDate ? localDateTime(date.toDate(), QTime(0, 0)) : toDateValue(date);
        printBillBreakup(nullToText(a.value(0)), asOn, a.value(2).toBool());
    });
}

}  // namespace vitalora
