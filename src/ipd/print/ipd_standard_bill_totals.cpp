// The closing phases of the standard IPD bill: the check of the bill row against its lines, the
// total, tax, concessions, discount, credit notes and net payable; the payments, debit notes and
// refunds with the claims other registrations made on its receipts; the balance in figures and
// words, and the closing lines. Cancelled payment rows are left out everywhere, and the balance is
// the IPD window's: the net amount less every live payment and credit, live refunds and those
// claims added back (the one payment sum).

#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/recordset_rows.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "ipd/print/ipd_bill_sections.h"
#include "ipd/print/ipd_standard_bill_run.h"

#include <QLocale>
#include <cmath>

namespace vitalora {

namespace standard_bill_totals {

// Same format as bareAmount but with 12 as the last argument, for the receipt rows whose figures
// stand in a fixed place in the text line.
QString amount12(double value)
{
    return formatAmount(value, amount::Decimals, false, true, 12);
}

// Used for the separate cells of a four-column row, and where the caller pads the figure itself.
QString bareAmount(double value)
{
    return formatAmount(value, amount::Decimals, false, true, 0);
}

// Null and empty dates give an empty text. The C locale keeps English month names whatever the
// machine's language, and a date such as 05/Mar/2024 is always 11 characters, which is the column
// width the receipt rows count on.
QString rowDate(const Recordset& rs, const char* column)
{
    const QVariant value = rs.value(QString::fromLatin1(column));
    if (isNull(value) || isEmpty(value))
        return {};
    return QLocale::c().toString(toDateValue(value), QStringLiteral("dd/MMM/yyyy"));
}

// The registration's live rows with an amount, in order of date: read once for every section,
// each with the name of its payment mode (Null when the mode is not in the master).
Recordset livePaymentRows(const QString& regNo)
{
    // Used twice in the query: once to test that the mode exists and once to fetch its name. The
    // case has no else branch, so a mode not in the master gives Null, while a master row with a
    // Null name gives an empty text. layTotals tells the two apart when it prints the mode. The
    // fragment holds no placeholder, so regNo stays the only bound value.
    const QString mode = QStringLiteral(" from paytype where paytype.code = payment.paymode");
    return openRecordset(SqlFragment(QStringLiteral("select ptype, rectno, descr, bdate, amt, paymode, chqno, chqdt, "
                                                    "bankname, case when exists (select 1") +
                                         mode + QStringLiteral(") then coalesce((select paytype.name") + mode +
                                         QStringLiteral(" limit 1), '') end as modename from payment where patno = ? "
                                                        "and amt <> 0") +
                                         QString::fromLatin1(kLivePayment) + QStringLiteral(" order by bdate, rectno"),
                                     {regNo}));
}

// The rows of the kinds among them (codes in capitals), in their order.
Recordset paymentRows(const Recordset& live, const QStringList& kinds)
{
    // The filter works on a copy, because layTotals goes back to the same live rows for credits,
    // payments, debits and refunds in turn.
    Recordset rows = rowsCopy(live);
    return rowsWhere(rows, [&kinds](const Recordset& rs) {
        // Only the stored kind is raised to capitals here; a code passed in small letters would
        // match nothing.
        return kinds.contains(nullToText(rs.value(QStringLiteral("ptype"))).toUpper());
    });
}

// The three fields stand or fall together: chequeOf leaves date and bank empty whenever there is
// no number, so callers can test the number alone.
struct ChequeDetails {
    QString date, number, bank;
};

ChequeDetails chequeOf(const Recordset& rs)
{
    ChequeDetails c;
    // Mode C returns with all fields empty, even if the row has cheque columns filled.
    if (fieldText(rs, "paymode").trimmed().toUpper() == u"C")
        return c;
    c.date = rowDate(rs, "chqdt");
    c.number = fieldText(rs, "chqno");
    c.bank = fieldText(rs, "bankname");
    // A date or bank without a number is dropped, so no half-filled cheque line reaches the bill.
    if (c.number.trimmed().isEmpty())
        c.date = c.bank = QString();
    return c;
}

// Carries each row twice: text is the ready-spaced line of the text bill, w1 to w4 are the cells
// of the drawn bill. Nothing derives one from the other, so a change to a column must be made in
// both arguments.
depLine fourColumns(const QString& text, const QString& w1, const QString& w2, const QString& w3, const QString& w4)
{
    depLine line;
    line.deplinetype = bill_line::fourColumnRow;
    line.dname = text;
    line.word1of4 = w1;
    line.word2of4 = w2;
    line.word3of4 = w3;
    line.word4of4 = w4;
    return line;
}

}  // namespace standard_bill_totals

using namespace standard_bill_totals;

// Must run once per run and after the body: it compares the sums of the lines, adjusts
// billNetAmount in place and adds to the section totals. layBalanceAndClosing then reads the
// adjusted net. A refusal throws, so none of the later lines are laid.
void StandardBillRun::layTotals()
{
    put(bill_line::longRule);
    // A difference of up to and including 1 passes as rounding: 1000 against 999 prints, 1000
    // against 998.50 is refused.
    if (std::abs(billTotalAmount - serviceTotal) > 1)
        refuse(BillRefusal::TotalMismatch,
               QStringLiteral("Sorry this Bill cannot be Printed for IPD No") + regNo +
                   QStringLiteral(" CONTACT YOUR MANAGER IMMEDIATELY ") + QStringLiteral(" Bill Total ") +
                   nullToText(billTotalAmount) + QStringLiteral("  SERVICE TOTAL ") + nullToText(serviceTotal));
    // Moves the net by the gap between the two totals. With a net of 900, a total of 1050 and a
    // second total of 1000 it becomes 950. A second call would move it again.
    billNetAmount = billNetAmount + billTotalAmount - billTotalAmount2;
    // A daily bill also takes off the growth of the department concession since the start: 950
    // with a concession now 80 and 50 at the start gives 920.
    if (args.dailybill)
        billNetAmount = billNetAmount - departmentConcession + departmentConcessionAtStart;
    // The stored net is after the bill's discount as well, so the lines' net is compared less it.
    if (std::abs(billNetAmount - (serviceNetTotal + serviceTaxAmount - billConcessionAmount)) > 1)
        refuse(BillRefusal::TotalMismatch,
               QStringLiteral("Sorry this Bill cannot be Printed for IPD No  ") + regNo +
                   QStringLiteral("  CONTACT YOUR MANAGER IMMEDIATELY ") + QStringLiteral(" bILL NETAMT ") +
                   nullToText(billNetAmount) + QStringLiteral("  SERVICE NET ") + nullToText(serviceNetTotal));

    const standBillPrint& l = out.billLayout;
    // Where the single amount column shows the net, the total shows the net too, and the
    // department concession line further down is left out because the figure is already reduced by
    // it.
    put(bill_line::shadedTotalLine, QStringLiteral("Total"),
        l.AmountafrConcessioninService ? billNetAmount : billTotalAmount);
    if (serviceTaxAmount > 0) {
        put(bill_line::shadedAmountLine, QStringLiteral("Taxable Amount"), taxableAmount);
        put(bill_line::shadedAmountLine,
            taxName.trimmed() + u'(' + nullToText(taxablePercent) + QStringLiteral("%)"), serviceTaxAmount);
    }
    // NetConcessionAmt picks the wording and departmentConcession gives the figure. In the "Add"
    // case the sign is turned, so -200 prints as Add 200.
    if (departmentConcession != 0 && !l.AmountafrConcessioninService) {
        if (l.NetConcessionAmt >= 0)
            put(bill_line::shadedTotalLine, QStringLiteral("Less Concession "), departmentConcession);
        else
            put(bill_line::shadedTotalLine, QStringLiteral("Add "), -departmentConcession);
    }
    if (billConcessionAmount != 0) {
        put(bill_line::sectionHeading, QStringLiteral("Less Discount"));
        // The rows only explain the discount. The amount printed below them is
        // billConcessionAmount from the bill, not their sum, and with no rows the heading and that
        // amount still appear.
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("select descr, amt from CONSDETL where patno = ? order by sno"), {regNo}));
             !rs.eof(); rs.moveNext())
            put(bill_line::textLine,
                padLeft(fieldText(rs, "descr"), 30) + formatAmount(fieldNumber(rs, "amt"), 10, false, true, 0));
        put(bill_line::boldAmountLine, QStringLiteral("Concession"), billConcessionAmount);
    }
    // Without concessions this line would only repeat the total, so it is left out unless the net
    // differs. Tax or rounding brings it back: a total of 1000.40 with a net of 1000 leaves 0.40
    // and prints.
    const double difference = billTotalAmount - billConcessionAmount - departmentConcession;
    if (difference != billNetAmount || billConcessionAmount != 0 || departmentConcession != 0)
        put(bill_line::shadedTotalLine, QStringLiteral("Net Amount(rounded)"), billNetAmount);

    // Credit notes: every live credit row, as the balance deducts them.
    const Recordset live = livePaymentRows(regNo);
    Recordset rs = paymentRows(live, paymentKindCodes(payment_kind::Credits));
    if (!rs.eof()) {
        put(bill_line::sectionHeading, QStringLiteral("Less Credit note"));
        for (; !rs.eof(); rs.moveNext()) {
            const double amt = fieldNumber(rs, "amt");
            creditNoteTotal += amt;
            put(fourColumns(padLeft(fieldText(rs, "rectno"), 11) + padLeft(fieldText(rs, "descr"), 25) +
                                rowDate(rs, "bdate") + u' ' + amount12(amt),
                            fieldText(rs, "rectno"), fieldText(rs, "descr"), rowDate(rs, "bdate"), amount12(amt)));
        }
        put(bill_line::boldAmountLine, QStringLiteral("Less Credit Notes"), creditNoteTotal);
    }
    // Only credit notes are off at this point: a net of 950 with credits of 150 shows 800.
    // Payments and refunds come into the balance later.
    put(bill_line::shadedAmountLine, QStringLiteral("Net Payable"), billNetAmount - creditNoteTotal);
    // Without receipt details the phase ends here with the amount in words. The payment, debit and
    // refund totals stay 0, and layBalanceAndClosing skips its balance block on the same switch.
    if (!args.showRectDetailswithBill) {
        put(bill_line::wideTextLine, app().printerCodes.prnBoldOn + QStringLiteral("Net Payable: ") + currencyName() +
                                         u' ' + amountInWords(billNetAmount - creditNoteTotal, QStringLiteral("Paise"), false) +
                                         QStringLiteral(" only") + app().printerCodes.prnBoldOff);
        return;
    }

    // Payments.
    rs = paymentRows(live, paymentKindCodes(payment_kind::Payments));
    if (!rs.eof()) {
        put(bill_line::shortRule);
        put(bill_line::sectionHeading, QStringLiteral("Less Advances/Payments "));
        // The captions follow the spacing of the rows below: 11 for the receipt number, 11 for the
        // date, a space, 12 for the amount and 4 spaces, so the mode starts at position 40. Change
        // both together.
        put(fourColumns(padLeft(QStringLiteral("Receipt No."), 11) + padLeft(QStringLiteral("Date"), 11) + u' ' +
                            padRight(QStringLiteral("Amount"), 12) + spaces(4) + padLeft(QStringLiteral("Mode"), 4),
                        QStringLiteral("Receipt No."), QStringLiteral("Date"), QStringLiteral("Amount"),
                        QStringLiteral("Mode")));
        for (; !rs.eof(); rs.moveNext()) {
            const double amt = fieldNumber(rs, "amt");
            paymentTotal += amt;
            const ChequeDetails cheque = chequeOf(rs);
            const QVariant modeName = rs.value(QStringLiteral("modename"));
            // A mode missing from the master shows its code; one found there shows its name, even
            // an empty one.
            const QString shown = isNull(modeName) ? fieldText(rs, "paymode") : padLeft(modeName, 12);
            put(fourColumns(padLeft(fieldText(rs, "rectno"), 11) + rowDate(rs, "bdate") + u' ' +
                                padRight(bareAmount(amt), 12) + spaces(4) + padLeft(shown, 10) + u' ',
                            fieldText(rs, "rectno"), rowDate(rs, "bdate"), bareAmount(amt), shown));
            // The cheque goes on a line of its own under the receipt, as the four columns have no
            // room for it. Rows of mode C and rows without a cheque number get none.
            if (!cheque.number.trimmed().isEmpty() || !cheque.bank.trimmed().isEmpty())
                put(bill_line::textLine, QStringLiteral("     ( ") + padLeft(cheque.number, 10) + u' ' +
                                             padLeft(cheque.date, 11) + spaces(1) + padLeft(cheque.bank.trimmed(), 15) +
                                             QStringLiteral(" )"));
        }
        put(bill_line::shadedAmountLine, QStringLiteral("Less Payments"), paymentTotal);
    }

    // Debit notes.
    rs = paymentRows(live, paymentKindCodes(payment_kind::Debits, 0, true));
    if (!rs.eof()) {
        put(bill_line::sectionHeading, QStringLiteral("Debit Notes"));
        for (; !rs.eof(); rs.moveNext()) {
            const double amt = fieldNumber(rs, "amt");
            debitNoteTotal += amt;
            put(fourColumns(padLeft(fieldText(rs, "rectno"), 11) + rowDate(rs, "bdate") + u' ' + amount12(amt) + u' ',
                            fieldText(rs, "rectno"), rowDate(rs, "bdate"), bareAmount(amt), QString()));
        }
        // Each row has an amount other than 0, but rows of opposite sign can cancel out, and then
        // the list stands without a total.
        if (debitNoteTotal != 0)
            put(bill_line::shadedAmountLine, QStringLiteral("Debit Notes"), debitNoteTotal);
    }

    // Refunds, and what other registrations' refunds and adjustments took of its receipts: they
    // count with the refunds, as in the IPD window's refund amount and the balance.
    rs = paymentRows(live, paymentKindCodes(payment_kind::Refunds));
    // These rows belong to other registrations, so they are not among the live rows and need their
    // own query. Either source alone is enough to open the section.
    Recordset claims = openRecordset(claimsElsewhereOf({regNo}));
    if (!rs.eof() || !claims.eof()) {
        put(bill_line::sectionHeading, QStringLiteral("Refund"));
        for (; !rs.eof(); rs.moveNext()) {
            const double amt = fieldNumber(rs, "amt");
            refundTotal += amt;
            const ChequeDetails cheque = chequeOf(rs);
            const QString mode = fieldText(rs, "paymode");
            put(fourColumns(padLeft(fieldText(rs, "rectno"), 11) + rowDate(rs, "bdate") + u' ' + amount12(amt) + u' ' +
                                padLeft(mode, 1) + u' ' + padLeft(cheque.number, 8) + u' ' + padLeft(cheque.date, 11) +
                                u' ' + padLeft(cheque.bank, 8),
                            fieldText(rs, "rectno"), rowDate(rs, "bdate"), bareAmount(amt), mode));
        }
        for (; !claims.eof(); claims.moveNext()) {
            const double amt = fieldNumber(claims, "amt");
            // Claims go into the same total as the refunds: refunds of 300 and a claim of 200
            // print as 500.
            refundTotal += amt;
            const QString to = claimElsewhereText(claims);
            put(fourColumns(padLeft(fieldText(claims, "rectno"), 11) + rowDate(claims, "bdate") + u' ' + amount12(amt) +
                                u' ' + padLeft(to, 30),
                            fieldText(claims, "rectno"), rowDate(claims, "bdate"), bareAmount(amt), to));
        }
        if (refundTotal != 0)
            put(bill_line::shadedAmountLine, QStringLiteral("Refund"), refundTotal);
    }
    put(bill_line::shortRule);
}

// Runs after layTotals, whose adjusted billNetAmount it starts from. The balance is worked out
// from the payment sums and not from the section totals printed above, so a change to which rows a
// section lists does not change it.
void StandardBillRun::layBalanceAndClosing()
{
    const QString& prnOn = app().printerCodes.prnBoldOn;
    const QString& prnOff = app().printerCodes.prnBoldOff;
    // Decides only how a negative balance is worded and signed on the bill; out.balance is the
    // same either way.
    const bool refundShown = isYes(getTuning(QStringLiteral("syipswblrf"), QStringLiteral("Y")));
    double balanceRounded = 0;
    if (args.showRectDetailswithBill) {
        // The IPD window's balance, from the one payment sum.
        const PaymentGroupSums sums =
            sumPaymentGroupsOfEach(SqlFragment(QStringLiteral("BILLS.patno = ?"), {regNo}), openUpperBound())
                .value(regNo.trimmed().toUpper());
        // For example, a net of 950 with 600 paid, 150 credit, 100 refunded and no debit leaves
        // 300.
        balanceRounded = roundHalfEven(balanceAfter(billNetAmount, sums.paid, sums.credit, sums.refund, sums.debit), 2);
        // Makes a settled bill exactly 0, also clearing a negative zero, so that the comparison
        // with 0 below holds and no minus sign is printed.
        if (std::abs(balanceRounded) < 0.005)
            balanceRounded = 0;
        QString label = QStringLiteral("Balance  ") + currencySymbol() + QStringLiteral(" :");
        double shown = balanceRounded;
        // A balance of -250 prints as "Balance (Refund)" 250 with the setting on. With it off the
        // label stays "Balance", the figure stays -250 and the words say Credit.
        if (balanceRounded < 0 && refundShown) {
            label = QStringLiteral("Balance (Refund) ") + currencySymbol() + QStringLiteral(" :");
            shown = -balanceRounded;
        }
        put(bill_line::shadedAmountLine, label, shown);
        // This rule also carries the shown balance in footeramt; the other rules laid here leave
        // it 0.
        put(bill_line::longRule, QString(), shown);
        QString words;
        if (balanceRounded > 0)
            words = QStringLiteral("Balance: ") + currencyName() + u' ' +
                    amountInWords(balanceRounded, QStringLiteral("Paise"), false) + QStringLiteral(" only");
        else if (balanceRounded == 0)
            words = QStringLiteral("Balance: ") + currencyName() + QStringLiteral(" Zero only");
        else
            words = (refundShown ? QStringLiteral("Balance: Refund ") : QStringLiteral("Balance: Credit ")) +
                    currencyName() + u' ' + amountInWords(-balanceRounded, QStringLiteral("Paise"), false) +
                    QStringLiteral(" only");
        put(bill_line::wideTextLine, prnOn + words + prnOff);
    }
    // Keeps its sign, unlike the printed figure: below 0 means money due back. It is 0 when
    // receipt details are off, as no balance was worked out.
    out.balance = balanceRounded;

    put(bill_line::longRule);
    put(bill_line::wideTextLine, u' ' + commonBillText);
    if (isFinalBill) {
        if (isYes(getTuning(QStringLiteral("SYIPshwdsby"), QStringLiteral("N"))))
            put(bill_line::wideTextLine, QStringLiteral("Bill Prepared by ") + dischargedBy);
        // Needs a panel, an amount still due and the setting. As the balance stays 0 without
        // receipt details, the line appears only on bills that show them.
        if (!panelCode.trimmed().isEmpty() && balanceRounded > 0 &&
            isYes(getTuning(QStringLiteral("syipprcrbit"), QStringLiteral("N"))))
            put(bill_line::wideTextLine,
                QStringLiteral("Credit Bill towards ") +
                    padLeft(lookupByCode(panelCode, QStringLiteral("panel"), nullptr, nullptr, QStringLiteral("Name")), 45)
                        .trimmed());
    }
    // syipbilauth comes first and gives the three-signature line. Otherwise sysignbttm set to yes
    // leaves the signatures out, and with both at their default of N the two-signature line
    // prints, with the user's name if wanted.
    if (isYes(getTuning(QStringLiteral("syipbilauth"), QStringLiteral("N"))))
        put(bill_line::wideTextLine,
            QStringLiteral(" Auth. Sign.          Patient/Attendant Sign.           Auth. Sign."));
    else if (!isYes(getTuning(QStringLiteral("sysignbttm"), QStringLiteral("N"))))
        put(bill_line::wideTextLine,
            padLeft(QStringLiteral("Patient/Attendant Sign. "), 30) + padRight(QStringLiteral("Auth. Sign."), 30) +
                (showUserName ? QStringLiteral(" (") + padLeft(app().currentUser, 10) + QStringLiteral(" )") : QString()));
    if (isYes(getTuning(QStringLiteral("syipshwrdat"), QStringLiteral("N")))) {
        // The date and the time can come from different days: a daily bill shows its own day but
        // the server's present time. One for 3 March run on 5 March at 9:05 prints 03/Mar with
        // 9:05.
        const QDateTime day = args.dailybill ? args.dailybilldate : serverDate();
        const QDateTime now = serverDate();
        put(bill_line::wideTextLine, padRight(QStringLiteral("Run Date : "), 45) +
                                         QLocale::c().toString(day, QStringLiteral("dd/MMM/yyyy")) +
                                         QStringLiteral(" Time ") + QLocale::c().toString(now, QStringLiteral("h:mm")) +
                                         QStringLiteral(" hrs "));
    }
    // Stays last so that the footer follows every line already printed. out.text is dereferenced
    // here, so it must be set whenever windowsMode is off.
    if (!args.windowsMode)
        printBillFooter(*out.text, QString(), billQuery(), billFooterLines);
}

}  // namespace vitalora
