// The closing phases of the IPD text bill: the layout gate and the check of the printed lines
// against the bill row, total, tax, net amount, concessions and credit notes; then booking
// advances, net payable, payments, refunds (with the claims other registrations made on its
// receipts), the balance in figures and words, the closing lines and the footer. Every list leaves
// cancelled payment rows out, and the balance is the one the IPD window shows: net amount less
// every payment and credit, refunds and those claims added back.

#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/recordset_rows.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_reads.h"
#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_bill_sections.h"

#include <cmath>

namespace vitalora {

namespace {

// The shared format of the amount column in the totals and payments. The lines around it count on
// 12 characters, so a change here moves the right edge of the bill.
QString billAmount12(double value)
{
    return formatAmount(value, amount::Decimals, false, true, 12);
}

// A number as a refusal message writes it: a blank before it unless it is negative.
QString signedPlain(double value)
{
    return (value < 0 ? QString() : QStringLiteral(" ")) + nullToText(value);
}

// With receipt numbers switched off, 11 blanks take their place, so the columns to the right stay
// where they are.
QString receiptText(const Recordset& rs, bool show)
{
    return show ? padLeft(nullToText(rs.value(QStringLiteral("rectno"))), 11) : spaces(11);
}

// The live payment rows of the kinds (codes in capitals), by bdate and rectno; positive amounts
// only when asked.
Recordset paymentsOfKinds(IpdBillReads& reads, const QString& regNo, const QStringList& kinds, bool positiveOnly)
{
    // Filters the rows that the bill's reads hand over and sends no query of its own. Rows keep
    // the order they come in.
    Recordset all = reads.payments(regNo);
    return rowsWhere(all, [&](const Recordset& rs) {
        // Just the row's code is put in capitals, which is why the kinds passed in must be in
        // capitals already.
        if (!kinds.contains(nullToText(rs.value(QStringLiteral("ptype"))).toUpper()))
            return false;
        // Credit notes are asked for with positiveOnly false, so zero and negative rows reach
        // their total; the other lists drop those rows and rows without an amount.
        const QVariant amt = rs.value(QStringLiteral("amt"));
        return !positiveOnly || (!isNull(amt) && toNumber(amt) > 0);
    });
}

Recordset payments(IpdBillReads& reads, const QString& regNo, const QStringList& kinds)
{
    return paymentsOfKinds(reads, regNo, kinds, true);
}

}  // namespace

// Needs the sums the line loop has gathered, and leaves netAmount and creditTotal for layPayments.
// Lines go into the bill's own text, so a refusal part way through leaves nothing on the real
// target.
void IpdBillRun::layTotals()
{
    // Any type outside these four ends here with the same message, not just type 4.
    if (billType != u"1" && billType != u"2" && billType != u"3" && billType != u"5") {
        msgBox(QStringLiteral("Bill type 4 not supported"));
        throw BillRefused{};
    }
    // Always throws, so the code after a call runs only when the figures agreed.
    const auto notValid = [](const QString& label1, double value1, const QString& label2, double value2) {
        msgBox(QStringLiteral("Sorry this Bill cannot be Printed. CONTACt YOUR MANAGER IMMEDIATELY ") + label1 +
               signedPlain(value1) + label2 + signedPlain(value2));
        throw BillRefused{};
    };
    // Chooses between two line forms. The wide one adds up to 79 characters, the width of the
    // ruled line (11 + 1 + 38 + 12 + 1 + 3 + 1 + 12); the narrow one ends at 53. layPayments and
    // the section printers repeat this test, so all of them must change together.
    const bool narrow = billType == u"5" && dptcons > 0;
    print(repeatText(QStringLiteral("-"), 79));
    // A difference of up to and including 1 is accepted as rounding: 1000 against 999.50 passes,
    // 1000 against 998.50 refuses the bill. Type 1 is not checked.
    if (billType != u"1" && std::abs(totalamt - serviceTotal) > 1)
        notValid(QStringLiteral(" bILL total "), totalamt, QStringLiteral("  SERVICE TOTAL "), serviceTotal);
    if (narrow)
        print(boldOn() + padRight(QStringLiteral("Total  :"), 37) + boldOn() + spaces(3) + u' ' + billAmount12(totalamt) + boldOff());
    else
        print(spaces(11) + u' ' + spaces(38) + padRight(QStringLiteral("Total  :"), 12) + u' ' + boldOn() + spaces(3) +
              u' ' + billAmount12(totalamt) + boldOff());
    // These lines only show the tax. Nothing is added to the total here, and the net amount below
    // comes from the bill row.
    if (servicetaxamt > 0) {
        print(spaces(44) + boldOn() + padRight(QStringLiteral("Taxable Amount :"), 18) + u' ' + boldOn() + spaces(3) + u' ' +
              billAmount12(taxableamt) + boldOff());
        print(spaces(44) + boldOn() +
              padRight(taxname.trimmed() + u'(' + nullToText(taxablep) + QStringLiteral("%)") + QStringLiteral(" :"),
                       18) +
              u' ' + boldOn() + spaces(3) + u' ' + billAmount12(servicetaxamt) + boldOff());
    }
    // Moves the stored net by the difference between the total in use and the stored one: a stored
    // net of 900 on a total of 1000 becomes 1100 when the total is 1200. With equal totals the
    // stored net stands.
    netAmount = netamt + (totalamt - storedTotal);
    // On a daily bill the stored net contains the stored department concession, so that is added
    // back and the one in use taken off: 1100 with 30 in use and 50 stored gives 1120. It has to
    // happen before the net is compared with the lines.
    if (billType == u"5" && dailybill)
        netAmount = netAmount - dptcons + storedDptcons;
    // The net amount stored is after the discount as well: it is taken off the printed net too.
    if (billType == u"5" && std::abs(netAmount - (serviceNetTotal + servicetaxamt - consa)) > 1)
        notValid(QStringLiteral(" bILL NETAMT "), netAmount, QStringLiteral("  SERVICE NET "), serviceNetTotal);

    // Has to be zeroed before printBillCreditNotes, which only adds; layPayments then adds the
    // booking advances to the same value.
    creditTotal = 0;
    // The setting decides the order of the two sections. Both branches print both of them, but
    // each has its own intermediate net line.
    if (reads->settings().concessionsFirst) {
        printBillConcessions(text, regNo, billType, dptcons, consa);
        // The line explains a rounding gap and is left out when there is none: 1000 less a
        // discount of 55.50 is 944.50, so a net amount of 945 is printed. Without a concession or
        // discount it does not appear.
        if ((dptcons > 0 || consa > 0) && totalamt - consa - dptcons != netAmount) {
            if (narrow)
                print(boldOn() + padRight(QStringLiteral("Net Amount(rounded) :"), 37) + spaces(3) + u' ' +
                      billAmount12(netAmount));
            else
                print(spaces(11) + u' ' + padLeft(QStringLiteral("Net Amount (rounded) :"), 38) + spaces(12) + u' ' +
                      spaces(3) + u' ' + billAmount12(netAmount));
        }
        printBillCreditNotes(text, paymentsOfKinds(*reads, regNo, {QStringLiteral("CR")}, false), dptcons, billType,
                             creditTotal);
    } else {
        printBillCreditNotes(text, paymentsOfKinds(*reads, regNo, {QStringLiteral("CR")}, false), dptcons, billType,
                             creditTotal);
        // This net is the total less the credit notes alone, because the concessions follow below:
        // 1000 with 200 of credit notes shows 800. It is not netAmount.
        if (creditTotal > 0) {
            if (narrow)
                print(boldOn() + padRight(QStringLiteral("Net  :"), 37) + boldOn() + spaces(3) + u' ' +
                      billAmount12(totalamt - creditTotal) + boldOff());
            else
                print(spaces(11) + u' ' + spaces(38) + padRight(QStringLiteral("Net  :"), 12) + u' ' + boldOn() +
                      spaces(3) + u' ' + billAmount12(totalamt - creditTotal) + boldOff());
        }
        printBillConcessions(text, regNo, billType, dptcons, consa);
    }
}

// Must run after layTotals, whose netAmount and creditTotal it uses. The sums gathered in the
// lists serve their own subtotal lines; the balance at the end is worked out from the payment sums
// of the reads.
void IpdBillRun::layPayments()
{
    const bool narrow = billType == u"5" && dptcons > 0;
    const QString billOn = QString::fromLatin1(app().billBoldOn);
    const QString billOff = QString::fromLatin1(app().billBoldOff);

    // Booking advances.
    double booked = 0;
    Recordset rs = payments(*reads, regNo, {QStringLiteral("BK")});
    if (!rs.eof()) {
        print(spaces(10) + bold(QStringLiteral("Less Advance")));
        for (; !rs.eof(); rs.moveNext()) {
            const double amt = toNumber(rs.value(QStringLiteral("amt")));
            booked += amt;
            // Counted twice on purpose: booked is the subtotal of this section, while creditTotal
            // carries the advance into Net Payable. With a net of 1000, credit notes of 200 and
            // advances of 300, that line shows 500.
            creditTotal += amt;
            print(receiptText(rs, showReceiptNo) +
                  padLeft(QStringLiteral("Booking Rec. ") + nullToText(rs.value(QStringLiteral("agnstrect"))), 36) +
                  u' ' + billAmount12(amt));
        }
        if (narrow)
            print(padRight(QStringLiteral("Booking Advance"), 37) + padRight(QStringLiteral("(-)"), 3) + u' ' +
                  billAmount12(booked));
        else
            print(spaces(11) + u' ' + padRight(QStringLiteral("Booking Advance"), 38) + spaces(12) + u' ' +
                  padRight(QStringLiteral("(-)"), 3) + u' ' + billAmount12(booked));
    }

    // Net payable.
    if (narrow)
        print(boldOn() + padRight(QStringLiteral("Net Payable  :"), 37) + boldOn() + spaces(3) + u' ' +
              billAmount12(netAmount - creditTotal) + boldOff());
    else
        print(spaces(11) + u' ' + boldOn() + spaces(37) + padRight(QStringLiteral("Net Payable :"), 13) + u' ' +
              spaces(3) + u' ' + billAmount12(netAmount - creditTotal) + boldOff());

    // Advances and payments.
    double paid = 0;
    // The kinds listed under payments. A kind missing here gets no line in this section, but the
    // balance does not depend on this list.
    rs = payments(*reads, regNo,
                  {QStringLiteral("PA"), QStringLiteral("FI"), QStringLiteral("AD"), QStringLiteral("FS"),
                   QStringLiteral("BD"), QStringLiteral("PV")});
    if (!rs.eof()) {
        print(spaces(10) + repeatText(QStringLiteral("-"), 69));
        print(billOn + spaces(10) + QStringLiteral("Less Advances/Payments ") + billOff);
        // The headings use the widths of the rows below: 11 for the receipt, 11 for a date such as
        // 05/Jan/2024, a blank, then 12 for the amount. Change both together.
        print((showReceiptNo ? padLeft(QStringLiteral("Receipt No."), 11) : spaces(11)) +
              padLeft(QStringLiteral("Date"), 11) + u' ' + padRight(QStringLiteral("Amount"), 12) + spaces(4) +
              padLeft(QStringLiteral("Mode"), 4));
        for (; !rs.eof(); rs.moveNext()) {
            const double amt = toNumber(rs.value(QStringLiteral("amt")));
            paid += amt;
            const QString mode = nullToText(rs.value(QStringLiteral("paymode")));
            QString chequeNo, chequeDate, bank;
            // Cheque details are read for modes other than "C". Without a cheque number the date
            // and bank are cleared as well, so that no half-filled details are printed.
            if (mode != u"C") {
                chequeDate = billDate(rs.value(QStringLiteral("chqdt")), QStringLiteral("dd/MMM/yyyy"));
                chequeNo = nullToText(rs.value(QStringLiteral("chqno")));
                bank = nullToText(rs.value(QStringLiteral("bankname")));
                if (chequeNo.trimmed().isEmpty())
                    bank = chequeDate = QString();
            }
            QString modeName = mode;
            // A mode without a name in the reads is printed as its code.
            if (const std::optional<QString> name = reads->payTypeName(mode))
                modeName = padLeft(*name, 12);
            print(receiptText(rs, showReceiptNo) + billDate(rs.value(QStringLiteral("bdate")), QStringLiteral("dd/MMM/yyyy")) +
                  u' ' + padRight(formatAmount(amt), 12) + spaces(4) + padLeft(modeName, 10) + u' ');
            // Since a blank number has cleared the bank too, this second line appears for rows
            // with a cheque number.
            if (!chequeNo.trimmed().isEmpty() || !bank.trimmed().isEmpty())
                print(QStringLiteral("     ( ") + padLeft(chequeNo, 10) + u' ' + padLeft(chequeDate, 11) + u' ' +
                      padLeft(bank.trimmed(), 15) + QStringLiteral(" )"));
        }
        if (narrow)
            print(boldOn() + padRight(QStringLiteral("Payment :"), 37) + padRight(QStringLiteral("(-)"), 3) + u' ' +
                  billAmount12(paid));
        else
            print(spaces(11) + u' ' + spaces(38) + padRight(QStringLiteral("Payment :"), 12) + u' ' +
                  padRight(QStringLiteral("(-)"), 3) + u' ' + billAmount12(paid));
    }

    // Refunds, and what other registrations' refunds and adjustments took of its receipts: they
    // count with the refunds, as in the IPD window's refund amount and the balance.
    double refunded = 0;
    rs = payments(*reads, regNo, {QStringLiteral("RF")});
    Recordset claims = reads->claimsElsewhere(regNo);
    // Either source is enough to open the section: a registration without refunds of its own still
    // shows what others claimed on its receipts.
    if (!rs.eof() || !claims.eof()) {
        print(spaces(10) + bold(QStringLiteral("Refund")));
        for (; !rs.eof(); rs.moveNext()) {
            const double amt = toNumber(rs.value(QStringLiteral("amt")));
            const QString mode = nullToText(rs.value(QStringLiteral("paymode")));
            QString chequeNo, chequeDate, bank;
            if (mode != u"C") {
                chequeDate = billDate(rs.value(QStringLiteral("chqdt")), QStringLiteral("dd/MMM/yyyy"));
                chequeNo = nullToText(rs.value(QStringLiteral("chqno")));
                bank = nullToText(rs.value(QStringLiteral("bankname")));
                if (chequeNo.trimmed().isEmpty())
                    bank = chequeDate = QString();
            }
            // Unlike the payments, a refund keeps its cheque details on the same line and shows
            // the mode as its code.
            print(receiptText(rs, showReceiptNo) + billDate(rs.value(QStringLiteral("bdate")), QStringLiteral("dd/MMM/yyyy")) +
                  u' ' + billAmount12(amt) + u' ' + padLeft(mode, 1) + u' ' + padLeft(chequeNo, 8) + u' ' +
                  padLeft(chequeDate, 11) + u' ' + padLeft(bank, 8));
            refunded += amt;
        }
        // Claims join the same subtotal as the refunds: a refund of 300 and a claim of 200 print
        // as two lines and a refund total of 500.
        for (; !claims.eof(); claims.moveNext()) {
            const double amt = toNumber(claims.value(QStringLiteral("amt")));
            print(receiptText(claims, showReceiptNo) +
                  billDate(claims.value(QStringLiteral("bdate")), QStringLiteral("dd/MMM/yyyy")) + u' ' +
                  billAmount12(amt) + u' ' + padLeft(claimElsewhereText(claims), 30));
            refunded += amt;
        }
        if (refunded > 0) {
            if (narrow)
                print(boldOn() + padRight(QStringLiteral("Refund :"), 37) + spaces(3) + u' ' + billAmount12(refunded));
            else
                print(spaces(11) + u' ' + spaces(38) + padRight(QStringLiteral("Refund :"), 12) + u' ' + spaces(3) +
                      u' ' + billAmount12(refunded));
        }
    }

    // Balance: the IPD window's, from the same sums of the live payment rows.
    print(spaces(10) + repeatText(QStringLiteral("-"), 69));
    // Rounded to two decimals before its sign is tested: a leftover such as 0.0000001 from adding
    // doubles becomes 0 and prints as zero, not as a balance due.
    const double balance = roundHalfEven(
        balanceAfter(netAmount, reads->paymentSum(regNo, QStringLiteral("PAYMENT")),
                     reads->paymentSum(regNo, QStringLiteral("CREDIT")), reads->paymentSum(regNo, QStringLiteral("REFUND")),
                     reads->paymentSum(regNo, QStringLiteral("DEBIT"))),
        2);
    const bool refundShown = reads->settings().refundShown;
    QString caption = QStringLiteral("Balance  ") + currencySymbol() + QStringLiteral(" :");
    // Kept apart from balance, because the words below still need the sign. At -250 with
    // refundShown the line reads "Balance (Refund)" and 250; without it, "Balance" and -250.
    double shown = balance;
    if (balance < 0 && refundShown) {
        caption = QStringLiteral("Balance (Refund) ") + currencySymbol() + QStringLiteral(" :");
        shown = -balance;
    }
    if (narrow)
        print(boldOn() + padRight(caption, 37) + spaces(3) + u' ' + billAmount12(shown) + boldOff());
    else
        print(spaces(11) + u' ' + boldOn() + padRight(caption, 50) + u' ' + spaces(3) + u' ' + billAmount12(shown) + boldOff());
    print(QString());
    print(repeatText(QStringLiteral("-"), 79));
    // The sign picks one of three wordings, and amountInWords is given a positive figure in each
    // case that uses it. A negative balance is called a refund or a credit by the same setting as
    // the caption, so figures and words agree.
    QString words;
    if (balance > 0)
        words = (QStringLiteral("Balance: ") + currencyName() + u' ' + amountInWords(balance) + QStringLiteral(" only"))
                    .toUpper();
    else if (balance == 0)
        words = (QStringLiteral("Balance: ") + currencyName() + QStringLiteral(" Zero only")).toUpper();
    else
        words = (refundShown ? QStringLiteral("BALANCE: Refund ") : QStringLiteral("BALANCE: Credit ")) +
                currencyName() + u' ' + amountInWords(-balance) + QStringLiteral(" only");
    print(billOn + words + billOff);
    print(repeatText(QStringLiteral("-"), 79));

    // Closing lines.
    print(u' ' + comment);
    // Needs both a discharged patient and the setting; either one missing leaves the line out.
    if (discharged && reads->settings().preparedByShown)
        print(QStringLiteral("Bill Prepared by ") + disby);
    // The two signature lines exclude each other, and the user's name belongs to the second, so
    // showUser has no effect here when authorisedSigns is set.
    if (reads->settings().authorisedSigns)
        print(QStringLiteral(" Auth. Sign.          Patient/Attendant Sign.           Auth. Sign."));
    else
        print(padLeft(QStringLiteral("Patient/Attendant Sign. "), 30) + padRight(QStringLiteral("Auth. Sign."), 30) +
              (showUser ? QStringLiteral(" (") + padLeft(currentUserText(), 10) + QStringLiteral(" )") : QString()));
    if (billType == u"5")
        print(runDateLine(5));
    // Comes last and goes into the bill's text like the other lines. For head type "4" with a
    // template this reads the bill row again through billQuery().
    printBillFooter(text, headType, billQuery(), footer);
}

}  // namespace vitalora
