/*
 * Selects documents by number range and prints them as one job, and routes a single receipt by its
 * registration's kind. A range is first narrowed in SQL by columnValuesInRange and then decided by
 * numbersInRange, which also sets the print order. printReceiptRange hands its numbers to
 * printOpdReceipts, while printOpdBillRange does both steps itself. Both print loops open one
 * writer, set its page before starting it, pass it to each document and close it with endrepo.
 * With the setting "C" no shared writer is opened and each document goes out by a call of its own.
 */
#include "opd/opd_range_print.h"

#include "billing/payment_kinds.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "opd/opd_bill_print.h"
#include "opd/opd_print_common.h"
#include "opd/opd_receipt_print.h"

#include <algorithm>
#include <optional>

namespace vitalora {

namespace {


// A document number as its prefix (upper case) and its trailing digits without leading zeros.
struct NumberParts {
    // Upper case, so "b1" and "B1" share a prefix; empty for a purely numeric value.
    QString prefix;
    QString digits;
    // False for a value such as "A12B", whose last character is no digit; the whole text is then
    // the prefix.
    bool hasDigits = false;
};

// Walks back from the end while the characters are digits: " opd007 " gives cut 3, prefix "OPD"
// and digits "7".
NumberParts partsOf(const QString& value)
{
    const QString t = value.trimmed();
    qsizetype cut = t.size();
    while (cut > 0 && t.at(cut - 1).isDigit())
        --cut;
    NumberParts p{t.left(cut).toUpper(), t.mid(cut), cut < t.size()};
    // One digit is kept, so "B000" becomes "0" and not an empty number.
    while (p.digits.size() > 1 && p.digits.startsWith(u'0'))
        p.digits.remove(0, 1);
    return p;
}

// Digits without leading zeros compared as numbers of any length.
int compareDigits(const QString& a, const QString& b)
{
    // Without leading zeros the longer text is the larger number, so "9" comes before "10"; equal
    // lengths compare digit by digit. Nothing is converted to an integer, so long numbers cannot
    // overflow.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return QString::compare(a, b);
}

// Nothing returned means the range is compared as text. An empty prefix is a valid result, as for
// "9" to "10", so callers must test the optional and not the string.
std::optional<QString> commonPrefix(const QString& from, const QString& to)
{
    const NumberParts f = partsOf(from);
    const NumberParts t = partsOf(to);
    if (f.hasDigits && t.hasDigits && f.prefix == t.prefix)
        return f.prefix;
    return std::nullopt;
}

// The values of keyTable.column (with the tables and the condition) that lie in the range, read
// through the column's index: a range of one prefix bounded per width of its digits, other ranges
// as text.
QStringList columnValuesInRange(const QString& keyTable, const QString& column, const QString& tables,
                                const SqlFragment& condition, const QString& from, const QString& to)
{
    const QString reference = keyTable + u'.' + column;
    SqlFragment sql(QStringLiteral("select ") + reference + QStringLiteral(" as rangekey from ") + tables +
                    QStringLiteral(" where ") + reference + QStringLiteral(" is not null"));
    if (commonPrefix(from, to)) {
        // The right-hand += runs first: it joins the range condition to " and ", and the result is
        // then appended to sql.
        sql += SqlFragment(QStringLiteral(" and ")) += numberRangeCondition(keyTable, column, from, to);
    } else {
        sql += SqlFragment(QStringLiteral(" and ") + reference + QStringLiteral(" >= ? and ") + reference +
                               QStringLiteral(" <= ?"),
                           {rightTrimmed(from), rightTrimmed(to)});
    }
    if (!condition.isBlank())
        sql += SqlFragment(QStringLiteral(" and ")) += condition;
    QStringList candidates;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext())
        candidates << fieldText(rs, "rangekey");
    // The query only narrows the candidates; the exact rule and the order come from this call,
    // since the SQL has no order by.
    return numbersInRange(candidates, from, to);
}

}  // namespace

QStringList numbersInRange(const QStringList& candidates, const QString& from, const QString& to)
{
    QStringList in;
    const auto prefix = commonPrefix(from, to);
    if (prefix) {
        const QString low = partsOf(from).digits;
        const QString high = partsOf(to).digits;
        for (const QString& c : candidates) {
            const NumberParts p = partsOf(c);
            // With B1 to B2, "B02" passes because its digits become "2", while "B10" fails on its
            // length.
            if (p.hasDigits && p.prefix == *prefix && compareDigits(p.digits, low) >= 0 &&
                compareDigits(p.digits, high) <= 0)
                in << c;
        }
        // Equal numbers, such as "B2" and "B02", fall back to the text, so their order does not
        // depend on the query.
        std::stable_sort(in.begin(), in.end(), [](const QString& a, const QString& b) {
            const int byNumber = compareDigits(partsOf(a).digits, partsOf(b).digits);
            return byNumber != 0 ? byNumber < 0 : QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return in;
    }
    for (const QString& c : candidates)
        if (QString::compare(c.trimmed(), from.trimmed(), Qt::CaseInsensitive) >= 0 &&
            QString::compare(c.trimmed(), to.trimmed(), Qt::CaseInsensitive) <= 0)
            in << c;
    std::stable_sort(in.begin(), in.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return in;
}

void printOpdBillRange(const QString& fromReg, const QString& toReg, bool preview, const QString& fromBill,
                       const QString& toBill, bool printAll, bool summarised, bool panelBill,
                       QStringList* registrations)
{
    QStringList built;
    // regs is the caller's list when one is given, so what is found below lands there; a list that
    // already has entries is printed as it stands and the ranges are ignored.
    QStringList& regs = registrations ? *registrations : built;
    if (regs.isEmpty()) {
        if (!fromBill.trimmed().isEmpty()) {
            for (const QString& billNo :
                 columnValuesInRange(QStringLiteral("BILLS"), QStringLiteral("billno"), QStringLiteral("BILLS"), {}, fromBill,
                                     toBill)) {
                // The range yields bill numbers, so each is turned into its registration here,
                // which keeps regs in bill-number order.
                const Recordset rs = openRecordset(
                    SqlFragment(QStringLiteral("select patno from BILLS where billno = ?"), {rightTrimmed(billNo)}));
                for (Recordset r = rs; !r.eof(); r.moveNext())
                    regs << fieldText(r, "patno");
            }
        } else {
            regs = columnValuesInRange(QStringLiteral("BILLS"), QStringLiteral("patno"), QStringLiteral("BILLS"), {}, fromReg,
                                       toReg);
        }
    }
    if (regs.isEmpty()) {
        msgBox(QStringLiteral("Bill Not Print"));
        return;
    }
    if (getTuning(QStringLiteral("syopbtyp"), QStringLiteral("D")).toUpper() == u"C") {
        for (const QString& reg : regs) {
            QString noBill;
            printOpdBillText(reg, noBill, preview, false, false, false);
        }
        return;
    }
    const bool reportWindow = preview || app().printMode == 2;
    const std::shared_ptr<printTarget> writer = newDocumentWriter(reportWindow);
    const int pageLength = tuningNumber(QStringLiteral("syopbllen"), 0, -32768, 32767);
    // Zero or a negative setting leaves the writer's own page length.
    if (pageLength > 0)
        writer->setpagelen(pageLength);
    writer->sytop = tuningNumber(QStringLiteral("syopbltop"), 0, -32768, 32767);
    writer->syleft = tuningNumber(QStringLiteral("syopblleft"), 0, -32768, 32767);
    writer->PRINHEADER = false;
    startRangeReport(*writer);
    writer->dontissuePagebreakinbetweenPAges = true;
    writer->maxNoLinesinPageforNotBreak = 60;
    for (qsizetype i = 0; i < regs.size(); ++i) {
        // Fresh for each document, so nothing a call may write into it carries over to the next
        // bill.
        QString noBill;
        printOpdBillText(regs.at(i), noBill, preview, printAll, summarised, panelBill, false, nullptr, writer.get());
        // The feed goes between documents: three bills get two, and the loop does not end on an
        // extra one.
        if (i + 1 < regs.size())
            writer->printline(kFormFeed);
    }
    writer->endrepo();
}

void printReceiptRange(const QString& fromRect, const QString& toRect, const QString& billKind, bool preview)
{
    // The kind through upper(), which no index serves: the receipt numbers' range finds the rows,
    // never the index on the kind, which would read every bill of the kind.
    const SqlFragment kind = billKind.trimmed().toUpper() == u"I"
                                 ? SqlFragment(QStringLiteral("upper(BILLS.typ) = 'I'"))
                                 : SqlFragment(QStringLiteral("upper(BILLS.typ) in ('O', 'G')"));
    // Joins the two tables of the from list; without it each payment would be paired with every
    // bill of the kind.
    SqlFragment condition(QStringLiteral("PAYMENT.patno = BILLS.patno and "));
    condition += kind;
    condition += SqlFragment(QStringLiteral(" and PAYMENT.ptype in "));
    condition += sqlInList(paymentKindCodes(payment_kind::Payments, 0, true), false, false, QString(), true);
    const QStringList receipts =
        columnValuesInRange(QStringLiteral("PAYMENT"), QStringLiteral("rectno"), QStringLiteral("PAYMENT, BILLS"), condition,
                            fromRect, toRect);
    if (receipts.isEmpty()) {
        msgBox(QStringLiteral("Sorry No Receipts to print"));
        return;
    }
    printOpdReceipts(receipts, preview);
}

void printOpdReceipts(const QStringList& receipts, bool preview)
{
    if (getTuning(QStringLiteral("syoprctyp"), QString()).trimmed().toUpper() == u"C") {
        for (QString rect : receipts)
            printOpdReceipt(rect, preview, false);
        return;
    }
    const bool reportWindow = preview || app().printMode == 2;
    const std::shared_ptr<printTarget> writer = newDocumentWriter(reportWindow);
    const int pageLength = static_cast<int>(toNumber(getTuning(QStringLiteral("syoprcplen"), QString())));
    if (pageLength > 0)
        writer->setpagelen(pageLength);
    writer->sytop = static_cast<int>(toNumber(getTuning(QStringLiteral("syoprctop"), QString())));
    writer->syleft = static_cast<int>(toNumber(getTuning(QStringLiteral("syoprcleft"), QString())));
    // sydisheadrec turns the header off: a yes gives false here, and the default "N" keeps it on.
    writer->PRINHEADER = !isYes(getTuning(QStringLiteral("sydisheadrec"), QStringLiteral("N")));
    startRangeReport(*writer);
    writer->dontissuePagebreakinbetweenPAges = true;
    writer->maxNoLinesinPageforNotBreak = 60;
    for (qsizetype i = 0; i < receipts.size(); ++i) {
        QString rect = receipts.at(i);
        printOpdReceipt(rect, preview, false, false, nullptr, writer.get());
        if (i + 1 < receipts.size())
            writer->printline(kFormFeed);
    }
    writer->endrepo();
}

void printReceiptByNo(const QString& patno, const QString& rectNo, bool preview, QString& title, bool modal)
{
    QString reg = patno;
    // The registration decides which printer is used, so it must be known before the kind is
    // looked up.
    if (reg.trimmed().isEmpty())
        reg = lookupField(QStringLiteral("rectno"), rectNo, QStringLiteral("PAYMENT"), QStringLiteral("patno"));
    const QString kind = lookupField(QStringLiteral("patno"), reg, QStringLiteral("BILLS"), QStringLiteral("typ"))
                             .trimmed()
                             .toUpper();
    // Any other kind, a blank one included, goes on to the IPD printer.
    if (kind == u"O" || kind == u"G") {
        QString rect = rectNo;
        printOpdReceipt(rect, preview, false);
        return;
    }
    const QString routine = QStringLiteral("printIpdReceipt");
    // The routine is reached by name, so its absence shows only at run time and is reported here
    // before the call.
    if (!mainProcedures().has(routine)) {
        msgBox(QStringLiteral("The IPD receipt printer (printIpdReceipt) is not built yet: nothing was printed."));
        return;
    }
    QVariantList arguments{reg, rectNo, preview, title, modal};
    mainProcedures().call(routine, arguments);
}

}  // namespace vitalora
