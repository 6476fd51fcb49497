/*
 * Turns one registration's bill into a fixed-width text document of about 75 columns. Both
 * printers follow the same path: query the rows, refuse with a message when there are none, take
 * the bill's amounts, then create a writer, hand it the heading, start it, print the lines and end
 * it. The queries and refusals come before the writer exists, so a refused bill leaves no
 * half-started document behind. Column widths rest on one device: texts get 50 blanks behind them
 * and are then cut with left(), while numbers are right-aligned in a width of their own.
 */
#include "ipd/print/ipd_detailed_bill_print.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_document_print.h"
#include "printing/text_printer.h"

namespace vitalora {

namespace {

// A text followed by these blanks and cut with left(n) has exactly n characters for any n up to
// 50, even when the text is empty. left() alone would give a short text back unpadded and pull the
// later columns to the left.
const QString kBlanks = spaces(50);

QString fieldTextAndBlanks(const Recordset& rs, const char* name)
{
    return nullToText(rs.value(QString::fromLatin1(name))) + kBlanks;
}

// A number in a picture such as "##,##,##,##0.00 ": grouped, the decimals given, one blank after;
// a Null prints as an empty text.
QString picture(const QVariant& value, int decimals)
{
    if (isNull(value) || isEmpty(value))
        return {};
    // The closing blank is part of the width given to rightIn: 1234.5 with two decimals becomes
    // "1,234.50 ", nine characters, and a width of 10 puts one blank before it.
    return formatAmount(value, amount::Decimals, false, true, 0, false, true, decimals) + u' ';
}

// Right-aligned in n: blanks before, only the last n characters kept.
QString rightIn(const QString& value, int n)
{
    return value.size() >= n ? value.right(n) : spaces(n - int(value.size())) + value;
}

// The bill, its patient and (when lines) its service lines with their own departments.
Recordset billRows(const QString& patno, bool lines)
{
    // With lines false only the three billtr columns go; the join to billtr stays, so there is
    // still one row per charge line and the bill's own columns repeat on each. The joins are
    // inner: a registration without charge lines or without its patient gives no row, and a line
    // whose service or department is gone drops out.
    return openRecordset(SqlFragment(
        QStringLiteral("select bills.pcode, bills.typ, bills.amt as netamt, bills.rectno, bills.patno, bills.consp, "
                       "bills.consa, bills.paid, bills.totalamt, ") +
            (lines ? QStringLiteral("billtr.qty, billtr.rate, billtr.amt, ") : QString()) +
            QStringLiteral("patient.name as pname, patient.sex, dmast.name as dname, service.name as servname "
                           "from bills inner join billtr on bills.patno = billtr.patno "
                           "inner join patient on patient.code = bills.pcode "
                           "inner join service on service.code = billtr.icode "
                           "inner join dmast on dmast.code = service.grp where bills.patno = ? order by billtr.sno"),
        {patno}));
}

// Gives the first column of the first row with blanks behind it. No row gives the blanks alone, so
// a bill without a consultant or diagnosis still prints a heading of full width.
QString firstValue(const SqlFragment& query)
{
    const Recordset rs = openRecordset(query);
    return rs.eof() ? kBlanks : nullToText(rs.value(0)) + kBlanks;
}

QString consultantOf(const QString& patno)
{
    return firstValue(SqlFragment(
        QStringLiteral("select consmast.name from consmast inner join bills on consmast.code = bills.cons where bills.patno = ?"),
        {patno}));
}

QString typeWord(const Recordset& bill)
{
    return fieldTextAndBlanks(bill, "typ").trimmed() == u"I" ? QStringLiteral("IPD") : QStringLiteral("OPD");
}

// The preview flag alone decides here; unlike startDocument this does not look at print mode 2,
// and it hands back a writer that is not yet started, because the callers set the heading first.
std::unique_ptr<printTarget> newBillDocument(bool preview)
{
    if (preview)
        return newBillWindow();
    return std::make_unique<printclass>();
}

void closingWords(printTarget& t, double net, double paid, bool boldPaid)
{
    t.printline(repeatText(QStringLiteral("-"), 75));
    t.printline(QStringLiteral("Total Amount ") + currencySymbol() + u' ' + amountInWords(net, QStringLiteral("Paise"), false));
    t.printline(repeatText(QStringLiteral("-"), 75));
    const QString paidWords = amountInWords(paid, QStringLiteral("Paise"), false);
    t.printline(QStringLiteral("Received with Thanks ") + currencySymbol() + u' ' +
                (boldPaid ? boldOn() + paidWords + boldOff() : paidWords));
    for (int n = 0; n < 3; ++n)
        t.printline(QString());
}

}  // namespace

void printDetailedBill(const QString& patno, bool preview)
{
    if (!app().tuningCache.contains(QStringLiteral("syprinhead"))) {
        msgBox(QStringLiteral("The setting syprinhead is missing: the bill was not printed."));
        return;
    }
    const bool heading = app().tuningCache.item(QStringLiteral("syprinhead")).varval.trimmed().toUpper() == u"Y";
    Recordset rows = billRows(patno, true);
    if (rows.eof()) {
        msgBox(QStringLiteral("Error while printing bill, pls try again"));
        return;
    }
    const QString consultant = consultantOf(patno);
    const QString diagnosis = firstValue(SqlFragment(
        QStringLiteral("select disease.name from disease inner join bills on disease.code = bills.disease where bills.patno = ?"),
        {patno}));
    // The bill's amounts are the same on every joined row, so they are taken from the first one
    // now; the loop below leaves the record past its last row.
    const double net = toNumber(rows.value(QStringLiteral("netamt")));
    const double paid = toNumber(rows.value(QStringLiteral("paid")));
    const double concession = toNumber(rows.value(QStringLiteral("consa")));
    const QVariant total = rows.value(QStringLiteral("totalamt"));
    const QVariant percent = rows.value(QStringLiteral("consp"));

    std::unique_ptr<printTarget> t = newBillDocument(preview);
    t->PRINHEADER = heading;
    t->setrepheader(
        {boldOn() + spaces(40) + QStringLiteral("Bill ") + boldOff(),
         spaces(26) + QStringLiteral("Date : ") + todayText() + spaces(11) + QStringLiteral("Time : ") + timeText(),
         QStringLiteral("Name :") + fieldTextAndBlanks(rows, "pname").left(20) + QStringLiteral("PatCode :") + fieldTextAndBlanks(rows, "pcode").left(20) +
             QStringLiteral("Reg. no. :") + fieldTextAndBlanks(rows, "patno").left(10),
         QStringLiteral("Sex :") + fieldTextAndBlanks(rows, "sex").left(1),
         QStringLiteral("Examined By :") + consultant.left(20) + spaces(15) + QStringLiteral("Dignosis :") + diagnosis.left(20),
         QStringLiteral("Receipt No.") + fieldTextAndBlanks(rows, "rectno").left(10) + QStringLiteral(" (") + typeWord(rows) + u')',
         repeatText(QStringLiteral("-"), 75),
         spaces(25) + QStringLiteral("Description") + spaces(7) + QStringLiteral("qty") + spaces(8) + QStringLiteral("Rate") +
             spaces(7) + QStringLiteral("Amount"),
         repeatText(QStringLiteral("-"), 75)});
    t->startreport(nullptr);
    // The widths add up to 74: 15 and 10 blanks for the department, 15 and 3 for the service, 6
    // and 3 for the quantity, 9 and 3 for the rate, 10 for the amount. Changing one means moving
    // the heading captions too.
    for (; !rows.eof(); rows.moveNext())
        t->printline(fieldTextAndBlanks(rows, "dname").left(15) + spaces(10) + fieldTextAndBlanks(rows, "servname").left(15) + spaces(3) +
                     rightIn(picture(rows.value(QStringLiteral("qty")), 1), 6) + spaces(3) +
                     rightIn(picture(rows.value(QStringLiteral("rate")), 2), 9) + spaces(3) +
                     rightIn(picture(rows.value(QStringLiteral("amt")), 2), 10));
    t->printline(spaces(35) + repeatText(QStringLiteral("-"), 40));
    // Without a concession the net amount is printed as the total and the two other lines are left
    // out. With one, say 1,000.00 at 10 percent, the lines show 1,000.00, then 10.0 and 100.00,
    // then 900.00. The figures come from the bill as stored; nothing is computed here.
    if (concession > 0) {
        // The leading blanks differ with the label so that each colon ends at column 57 and each
        // amount at column 72: 47 and 10 here, 44 and 13 for the net amount, 48 and 9 for the
        // amount paid.
        t->printline(spaces(47) + QStringLiteral("Total    :") + spaces(5) + rightIn(picture(toNumber(total), 2), 10));
        t->printline(spaces(32) + QStringLiteral("Concession @") + spaces(5) + rightIn(picture(toNumber(percent), 1), 5) +
                     QStringLiteral("  :") + spaces(5) + rightIn(picture(concession, 2), 10));
        t->printline(spaces(44) + QStringLiteral("Net Payable :") + spaces(5) + rightIn(picture(net, 2), 10));
    } else {
        t->printline(spaces(47) + QStringLiteral("Total    :") + spaces(5) + rightIn(picture(net, 2), 10));
    }
    t->printline(spaces(48) + QStringLiteral("Paid    :") + spaces(5) + rightIn(picture(paid, 2), 10));
    closingWords(*t, net, paid, true);
    t->printline(spaces(42) + QStringLiteral("Auth. Sign. ( ") + app().currentUser + QStringLiteral(" )"));
    t->printline(QStringLiteral("* TERMS AND CONDITIONS"));
    t->endrepo();
}

void printSummarisedBill(const QString& patno, bool preview)
{
    const Recordset bill = billRows(patno, false);
    const QString consultant = consultantOf(patno);
    // Departments are grouped by name, so two codes with the same name share a line. min(ordno)
    // gives each group one number to sort by, since ordno is not grouped; equal numbers fall back
    // to the name.
    Recordset sums = openRecordset(SqlFragment(
        QStringLiteral("select sum(billtr.amt) as sumamt, dmast.name as dename from billtr "
                       "inner join bills on bills.patno = billtr.patno inner join service on service.code = billtr.icode "
                       "inner join dmast on dmast.code = service.grp where bills.patno = ? group by dmast.name "
                       "order by min(dmast.ordno), dmast.name"),
        {patno}));
    // Both are tested because they can fail apart: the sums do not join the patient, the bill row
    // does.
    if (sums.eof() || bill.eof()) {
        msgBox(QStringLiteral("Sorry you havnot entered any services availed so cannot print bill"));
        return;
    }
    const double net = toNumber(bill.value(QStringLiteral("netamt")));
    const double paid = toNumber(bill.value(QStringLiteral("paid")));
    std::unique_ptr<printTarget> t = newBillDocument(preview);
    t->setrepheader(
        {boldOn() + spaces(30) + QStringLiteral(" Summarise Bill ") + boldOff(),
         spaces(26) + QStringLiteral("Date : ") + todayText() + spaces(11) + QStringLiteral("Time : ") + timeText(),
         QStringLiteral("Name :") + fieldTextAndBlanks(bill, "pname").left(20) + QStringLiteral("PatCode :") + fieldTextAndBlanks(bill, "pcode").left(20) +
             QStringLiteral("Reg. no. :") + fieldTextAndBlanks(bill, "patno"),
         QStringLiteral("Sex :") + fieldTextAndBlanks(bill, "sex").left(1),
         QStringLiteral("Examined By :") + consultant.left(20) + spaces(15) + QStringLiteral("Dignosis :") + spaces(20),
         QStringLiteral("Receipt No.") + fieldTextAndBlanks(bill, "rectno").left(10) + QStringLiteral(" (") + typeWord(bill) + u')',
         repeatText(QStringLiteral("-"), 75), spaces(64) + QStringLiteral("Amount"), repeatText(QStringLiteral("-"), 75)});
    t->startreport(nullptr);
    for (; !sums.eof(); sums.moveNext())
        t->printline(fieldTextAndBlanks(sums, "dename").left(20) + spaces(41) + rightIn(picture(toNumber(sums.value(QStringLiteral("sumamt"))), 2), 10));
    // Label and blanks together make 56 columns in each call (47 and 9, 43 and 13), which ends the
    // amounts at column 71, under the department sums (20, 41 and 10).
    const auto amountLine = [&t](int blanks, const QString& label, double value) {
        t->printline(spaces(blanks) + label + spaces(5) + rightIn(picture(value, 2), 10));
    };
    t->printline(spaces(35) + repeatText(QStringLiteral("-"), 40));
    amountLine(47, QStringLiteral("Total   :"), toNumber(bill.value(QStringLiteral("totalamt"))));
    t->printline(spaces(31) + QStringLiteral("Concession @") + spaces(5) +
                 rightIn(picture(toNumber(bill.value(QStringLiteral("consp"))), 1), 5) + QStringLiteral("  :") + spaces(5) +
                 rightIn(picture(toNumber(bill.value(QStringLiteral("consa"))), 2), 10));
    amountLine(43, QStringLiteral("Net Payable :"), net);
    amountLine(47, QStringLiteral("Paid    :"), paid);
    closingWords(*t, net, paid, false);
    t->printline(spaces(42) + QStringLiteral("Auth. Sign. (") + app().currentUser + QStringLiteral(" )"));
    t->printline(QStringLiteral("* TERMS AND CONDITIONS"));
    t->endrepo();
}

void registerDetailedBillPrinting()
{
    // A missing argument reads as an invalid QVariant, so a call with the patno alone prints
    // instead of previewing.
    mainProcedures().add(QStringLiteral("printDetailedBill"),
                         [](const QVariantList& a) { printDetailedBill(nullToText(a.value(0)), a.value(1).toBool()); });
    mainProcedures().add(QStringLiteral("printSummarisedBill"),
                         [](const QVariantList& a) { printSummarisedBill(nullToText(a.value(0)), a.value(1).toBool()); });
}

}  // namespace vitalora
