/*
 * Turns sections of a bill into printed lines on whatever target the caller passes, which can be
 * the bill text still being laid out or an open print session. Amounts arrive as arguments and go
 * out as text; the one value handed back is the running credit note total, which the caller must
 * zero first. Bill type "5" with a department-wise concession gets a narrower column layout, and
 * the caller has to apply the same test to its own lines or the amounts stop lining up.
 */
#include "ipd/print/ipd_bill_sections.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "ipd/print/ipd_bill_run.h"
#include "printing/print_templates.h"
#include "printing/template_expansion.h"

#include <QLocale>

namespace vitalora {

// The text starts with " and " so that it can be appended to a query that already has a where
// condition. The null test is needed because in SQL a null compared with 'Y' is not true, so rows
// whose cancel was never set would otherwise drop out.
const char* const kLivePayment = " and (cancel is null or cancel <> 'Y')";

// Reads the row the recordset stands on and does not move it, so it can be called inside the
// caller's loop.
QString claimElsewhereText(const Recordset& claim)
{
    return QStringLiteral("To Reg. No. ") + nullToText(claim.value(QStringLiteral("claimant"))).trimmed();
}

namespace {

}  // namespace

// Picks the source of the footer by head type. The bill row is queried just for the template case,
// so for the other head types billQuery goes unused.
void printBillFooter(printTarget& target, const QString& headType, const SqlFragment& billQuery,
                     const std::array<QString, 5>& footer)
{
    if (headType != u"4") {
        for (const QString& line : footer)
            if (!line.trimmed().isEmpty())
                target.printline(applyLineCode(line));
        return;
    }
    // The 'BIL' template expanded over the bill row; without a template row there is no footer.
    const std::optional<PrintTemplate> tpl = loadPrintTemplate(QStringLiteral("BIL"));
    // Tested before the bill is read, so without a template no query runs.
    if (!tpl)
        return;
    Recordset bill = openRecordset(billQuery);
    DYNFUNC library;
    // Template lines are counted from 1, so the loop includes the last number. One bill row and
    // one library object serve the whole footer, and blank template lines are passed on, unlike
    // the blank footer lines above.
    const int lines = lineCount(tpl->descfoot);
    for (int n = 1; n <= lines; ++n)
        target.printline(expandTemplate(nthLine(tpl->descfoot, n), &bill, library));
}

// Walks the rows from where the recordset stands and prints creditTotal itself as the section
// total, so an amount already in it on entry would show up in that line.
void printBillCreditNotes(printTarget& target, Recordset rs, double dptcons, const QString& billType,
                          double& creditTotal)
{
    // With no rows neither heading nor total is printed, and creditTotal keeps its value.
    if (rs.eof())
        return;
    target.printline(spaces(10) + bold(QStringLiteral("Less Credit Note")));
    for (; !rs.eof(); rs.moveNext()) {
        const double amt = toNumber(rs.value(QStringLiteral("amt")));
        // A row of zero or less gets no line but still counts below: rows of 500 and -100 print
        // one line and a total of 400.
        if (amt > 0) {
            const QVariant date = rs.value(QStringLiteral("bdate"));
            target.printline(padLeft(nullToText(rs.value(QStringLiteral("rectno"))), 11) +
                             padLeft(nullToText(rs.value(QStringLiteral("descr"))), 25) +
                             (isNull(date) ? QString() : QLocale::c().toString(toDateValue(date), QStringLiteral("dd/MMM/yyyy"))) +
                             u' ' + formatAmount(amt, amount::Decimals, false, true, 12));
        }
        creditTotal += amt;
    }
    // The narrow form, with the label in 37 columns. It has to match the form layTotals and
    // layPayments choose by the same test.
    if (billType == u"5" && dptcons > 0)
        target.printline(padRight(QStringLiteral("Credit Note"), 37) + padRight(QStringLiteral("(-)"), 3) + u' ' +
                         padRight(formatAmount(creditTotal), 12));
    else
        target.printline(spaces(11) + u' ' + spaces(38) + padRight(QStringLiteral("Credit Note"), 12) + u' ' +
                         padRight(QStringLiteral("(-)"), 3) + u' ' + padRight(formatAmount(creditTotal), 12));
}

// The two parts are independent: either, both or none may print. Nothing is deducted here; the
// caller works out the net amount itself.
void printBillConcessions(printTarget& target, const QString& regNo, const QString& billType, double dptcons,
                          double discount)
{
    const QString& on = app().printerCodes.prnBoldOn;
    if (dptcons > 0) {
        target.printline(spaces(10) + bold(QStringLiteral("Less: Concessions ")));
        // No test of dptcons is needed here, because this branch is already inside the one for a
        // concession above zero.
        if (billType != u"5")
            target.printline(spaces(11) + u' ' + padLeft(QStringLiteral("Department Wise Concession"), 50) + u' ' +
                             padRight(QStringLiteral("(-)"), 3) + u' ' + padRight(formatAmount(dptcons), 12));
        else
            target.printline(bold(padLeft(QStringLiteral("Concession"), 37) + QStringLiteral("(-)") + u' ' +
                                  padRight(formatAmount(dptcons), 12)));
    }
    if (discount > 0) {
        target.printline(spaces(10) + bold(QStringLiteral("Less Discount")));
        // The rows only itemise the discount. The total printed after them is the discount
        // argument, not their sum, so it appears even when the registration has no rows.
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("select descr, amt from CONSDETL where patno = ? order by sno"), {regNo}));
             !rs.eof(); rs.moveNext())
            target.printline(spaces(11) + u' ' + padLeft(nullToText(rs.value(QStringLiteral("descr"))), 38) +
                             padRight(formatAmount(rs.value(QStringLiteral("amt"))), 12) + u' ' + spaces(3));
        if (billType == u"5" && dptcons > 0)
            target.printline(on + padRight(QStringLiteral("Discount :"), 37) + padRight(QStringLiteral("(-)"), 3) + u' ' +
                             padRight(formatAmount(discount), 12));
        else
            target.printline(spaces(11) + u' ' + spaces(38) + padRight(QStringLiteral("Discount :"), 12) + u' ' +
                             padRight(QStringLiteral("(-)"), 3) + u' ' + padRight(formatAmount(discount), 12));
    }
}

}  // namespace vitalora
