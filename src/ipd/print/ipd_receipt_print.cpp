/*
 * Prints a payment as a receipt, an advance receipt, a credit note or a refund voucher. On the
 * text path each routine finds the registration if only the receipt number is known, reads the
 * settings and one joined row of bill, patient and payment, and picks a layout by setting: a fixed
 * one drawn here, or a stored template expanded over the full row. The fixed layouts share
 * ReceiptValues and print into a writer from startDocument, which the routine ends with endrepo.
 * Refusals come before the writer is started, so they can simply return. patno and fortext are
 * references and may come back changed.
 */
#include "ipd/print/ipd_receipt_print.h"

#include "billing/payment_kinds.h"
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
#include "printing/expression_functions.h"
#include "printing/print_templates.h"

#include <QLocale>
#include <algorithm>

namespace vitalora {

namespace {

const QString kNotSaved =
    QStringLiteral("IPD entry still not saved once. Please save the IPD entry and then go for receipt printing");
// 75 is the inner width of the boxes and the width of the plain rules; with its two bars a boxed
// line is 77 wide.
const QString kDash75 = repeatText(QStringLiteral("-"), 75);

// The amount in words; the amount itself is never changed, so a negative one keeps its sign.
QString words(double amount)
{
    return amountInWords(amount, QStringLiteral("Paise"), false);
}

// A date as the system writes it without a format.
QString plainDate(const QVariant& value)
{
    if (isNull(value) || isEmpty(value))
        return {};
    const QDateTime d = toDateValue(value);
    // A time of exactly 00:00:00 is taken to mean that only a date was stored, and is left off.
    return QLocale::c().toString(d, d.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                              : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Right-aligned in width, a longer text printed whole.
QString rightWhole(const QString& value, int width)
{
    // padRight sets a text against the right edge. 10 characters in a width of 12 get two blanks
    // before them; 14 characters stay 14 and make the line longer, so no digit of an amount is
    // lost.
    return value.size() >= width ? value : padRight(value, width);
}

QString boxed(const QString& inner)
{
    // Adds the bars and nothing else: the caller must bring 75 printed characters. Padding belongs
    // inside the bold codes, since the codes lengthen the string but not the printed line.
    return u'|' + inner + u'|';
}

QString boxRule()
{
    return boxed(kDash75);
}

QString boxBlank()
{
    return boxed(spaces(75));
}

// "for " and the hospital's name inside the box: at the column while the name fits beside it,
// moved left as far as a longer name needs, so that the name is cut only at the box's width.
QString forHospital(const QString& hospital, int column)
{
    const QString name = hospital.trimmed();
    // The 4 is the length of "for ". With column 45, a name of 20 characters allows 51 and stays
    // at 45; one of 40 starts at 31; one of 80 gives -9, is held at 0 and loses what lies beyond
    // its first 71 characters.
    const int start = std::clamp(75 - 4 - static_cast<int>(name.size()), 0, column);
    return padLeft(spaces(start) + QStringLiteral("for ") + name, 75);
}

// The registration of a receipt number; false (after the message) when no payment carries it.
bool findRegistration(QString& patno, const QString& rectno, const QString& notFound)
{
    // A registration that is given is taken unchecked; whether it fits the receipt number shows
    // only when receiptRow finds no row.
    if (!patno.isEmpty())
        return true;
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select patno from payment where rectno = ?"), {rectno}));
    if (rs.eof()) {
        msgBox(notFound);
        return false;
    }
    patno = nullToText(rs.value(0));
    return true;
}

// The receipt row: bills, patient and payment of the registration and receipt number.
Recordset receiptRow(const QString& patno, const QString& rectno)
{
    // Bill and payment have columns of the same name, so they are told apart by alias: rdate is
    // the payment's date, fdate the bill's, and recpamt the payment's amount. ReceiptValues and
    // the layouts read columns by these names. The joins are inner, so a missing bill, patient or
    // payment each give no row.
    return openRecordset(SqlFragment(
        QStringLiteral("select patient.addr1, patient.addr2, patient.city, payment.ptype, payment.BDATE as rdate, "
                       "payment.chqno, payment.chqdt, payment.bankname, bills.admission, bills.billno as fbillno, "
                       "bills.BDATE as fdate, payment.paymode, payment.amt as recpamt, payment.descr, bills.pcode, "
                       "bills.TYP, bills.patno, patient.pre, patient.name as pname, patient.sex "
                       "from bills inner join patient on patient.code = bills.pcode "
                       "inner join payment on payment.patno = bills.patno "
                       "where bills.patno = ? and payment.rectno = ?"),
        {patno, rectno}));
}

// Every column of the three tables for a template, table_column on Oracle.
Recordset templateRow(const QString& patno, const QString& rectno)
{
    // Read again with all columns, because a template may name a field that receiptRow does not
    // select.
    const QString columns = isOracle() ? prefixedFieldList(QStringLiteral("BILLS")) + QStringLiteral(" , ") +
                                             prefixedFieldList(QStringLiteral("PATIENT")) + QStringLiteral(" , ") +
                                             prefixedFieldList(QStringLiteral("PAYMENT"))
                                       : QStringLiteral("patient.*, payment.*, bills.*");
    return openRecordset(SqlFragment(QStringLiteral("select ") + columns +
                                         QStringLiteral(" from bills inner join patient on patient.code = bills.pcode "
                                                        "inner join payment on payment.patno = bills.patno "
                                                        "where bills.patno = ? and payment.rectno = ?"),
                                     {patno, rectno}));
}

// The template row of a code, or nothing after the message.
std::optional<PrintTemplate> templateOrRefuse(const QString& code, const QString& message)
{
    // Callers ask for the template before they start a writer, so an empty result lets them return
    // with nothing to end.
    std::optional<PrintTemplate> tpl = loadPrintTemplate(code);
    if (!tpl)
        msgBox(message);
    return tpl;
}

void printTemplate(printTarget& target, const PrintTemplate& tpl, const QString& patno, const QString& rectno)
{
    target.skippage = true;
    const Recordset row = templateRow(patno, rectno);
    DYNFUNC library;
    printTemplateLines(target, tpl.deschead, &row, library);
}

// Header and footer hold five entries each, empty ones included; the printing step skips those.
// layout stays the text as typed, so "01" is not "1" until numericLayout has read it.
struct DocumentSettings {
    QStringList header, footer;
    int top = 0, left = 0, pageLength = 0;
    QString layout;
};

// Settings through getTuning with an empty default.
DocumentSettings readSettings(const QString& head, const QString& foot, const QString& top, const QString& left,
                              const QString& length, const QString& layout, bool userInFooter)
{
    DocumentSettings s;
    for (int n = 1; n <= 5; ++n)
        s.header << getTuning(head + QString::number(n));
    for (int n = 1; n <= 5; ++n) {
        QString line = getTuning(foot + QString::number(n));
        // Both receipts pass true here; the credit note and the refund voucher pass false and
        // leave a [USERNAME] in their footer text as it is.
        if (userInFooter)
            line.replace(QStringLiteral("[USERNAME]"), app().currentUser);
        s.footer << line;
    }
    // An empty margin or length becomes 0, and startDocument takes a page length of 0 as not set.
    s.top = wholeSetting(getTuning(top));
    s.left = wholeSetting(getTuning(left));
    s.pageLength = wholeSetting(getTuning(length));
    s.layout = getTuning(layout);
    return s;
}

// A layout setting read as a number and written back as number text ("01" gives "1", "" gives "0").
QString numericLayout(const QString& value)
{
    return nullToText(toNumber(value));
}

// ---- values shared by the layouts ------------------------------------------------------------------

struct ReceiptValues {
    // name, registration and sex carry 50 blanks behind them, so a layout can cut a fixed width
    // with left(). Where a sign must follow the text directly, trim it first, as boxedLayout does
    // before its closing bracket.
    QString rectno, name, registration, sex, paymode, billNo, address1, address2, hospital;
    double amount = 0;
    explicit ReceiptValues(const Recordset& row, const QString& receipt)
        : rectno(receipt)
    {
        const QString pre = fieldText(row, "pre").trimmed();
        name = (pre.isEmpty() ? QString() : pre + u' ') + fieldText(row, "pname") + spaces(50);
        registration = fieldText(row, "patno") + spaces(50);
        sex = fieldText(row, "sex") + spaces(50);
        paymode = fieldText(row, "paymode");
        billNo = fieldText(row, "fbillno");
        address1 = fieldText(row, "addr1");
        address2 = fieldText(row, "addr2");
        // The first head line serves as the hospital's name; without head lines it is empty and
        // forHospital prints "for " alone.
        hospital = app().headLines.value(0);
        amount = toNumber(row.value(QStringLiteral("recpamt")));
    }
};

QString formatted(double amount)
{
    return formatAmount(amount);
}

// ---- payment receipt layouts -----------------------------------------------------------------------

void plainLayout(printTarget& t, const Recordset& row, const ReceiptValues& v, bool advance)
{
    // advance is true for printAdvanceReceipt. It fixes the sex label to "Sex", where the payment
    // receipt takes it from syshsexas, and leaves the narration out.
    t.printline(boldOn() + spaces(35) + QStringLiteral("Receipt ") + boldOff());
    t.printline(spaces(34) + QStringLiteral("Date : ") + todayText() + QStringLiteral("     Time : ") + timeText());
    t.printline(QStringLiteral("Receipt No.") + v.rectno.left(10) + QStringLiteral(" (IPD)") + spaces(10) +
                QStringLiteral("Reg. no. :") + v.registration.left(10));
    t.printline(kDash75);
    const QString sexLabel = advance ? QStringLiteral("Sex :")
                                     : getTuning(QStringLiteral("syshsexas"), QStringLiteral("Sex")) + QStringLiteral(" :");
    t.printline(QStringLiteral("Name :") + padLeft(v.name, 25) + spaces(3) + sexLabel + v.sex.left(1));
    t.printline(QStringLiteral("Admission Date :") + billDate(row.value(QStringLiteral("admission")), QStringLiteral("dd/MMM/yyyy H:mm")));
    t.printline(kDash75);
    t.printline(QStringLiteral("Received with Thanks ") + currencySymbol() + u' ' + boldOn() + words(v.amount) +
                QStringLiteral(" only ") + boldOff());
    t.printline(QString());
    t.printline(QString());
    t.printline(boldOn() + currencySymbol() + QStringLiteral("  ") + rightWhole(formatted(v.amount) + QStringLiteral("/-"), 12) +
                boldOff());
    const QString narration = fieldText(row, "descr");
    if (!advance && !narration.trimmed().isEmpty())
        t.printline(QStringLiteral("Narration: ") + padLeft(narration, 65).trimmed());
    t.printline(kDash75);
    for (int n = 0; n < 3; ++n)
        t.printline(QString());
    t.printline(spaces(42) + QStringLiteral("Auth. Sign. (") + app().currentUser + QStringLiteral(" )"));
    t.printline(QString());
    t.printline(spaces(30) + QStringLiteral("PAYMENT"));
    t.printline(spaces(25) + QStringLiteral("AUTHORIZED SIGNATORY"));
    t.printline(spaces(30) + QStringLiteral("MANAGER"));
}

void instrumentLine(printTarget& t, const Recordset& row, const QString& paymode)
{
    // Modes other than B, D and R print no line at all. For a cheque the parts fill the box: 11
    // for the label, 11 for the number, 5 for "Dated", 11 for the date, 12 and 25 for the bank.
    const QString dated = QStringLiteral("Dated") + billDate(row.value(QStringLiteral("chqdt")), QStringLiteral("dd/MMM/yyyy"));
    if (paymode == u"B" || paymode == u"D")
        t.printline(boxed(boldOn() + QStringLiteral("Cheque No::") + padLeft(fieldText(row, "chqno"), 11) + dated +
                          QStringLiteral("  Drawn On :") + padLeft(fieldText(row, "bankname"), 25) + boldOff()));
    else if (paymode == u"R")
        t.printline(boxed(boldOn() + QStringLiteral("Card No::") + padLeft(fieldText(row, "chqno"), 11) + dated +
                          QStringLiteral("  Bank :") + padLeft(fieldText(row, "bankname"), 25) + boldOff()));
}

void boxedLayout(printTarget& t, const Recordset& row, const ReceiptValues& v, const DocumentSettings& s,
                 QString& fortext, bool advance)
{
    // Serves layout 2 of the payment receipt and the advance receipt. The header texts are printed
    // above the box and the footer texts below it, so neither has to fit between the bars.
    t.skippage = false;
    t.skipline = 4;
    printSettingLines(t, s.header);
    t.printline(boldOn() + spaces(30) + QStringLiteral("Run Date : ") + todayText() + QStringLiteral(" Time : ") + timeText() + boldOff());
    t.printline(QStringLiteral(" "));
    t.printline(boxed(boldOn() + kDash75 + boldOff()));
    t.printline(boxed(boldOn() + padCentre(v.paymode == u"B" ? QStringLiteral("Receipt  ") : QStringLiteral("Cash Receipt   "), 75) +
                      boldOff()));
    t.printline(boxRule());
    t.printline(QStringLiteral("| ") + spaces(74) + u'|');
    // 3, 53, 7 and 12 make the 75 columns of the box; widen one part only by narrowing another.
    t.printline(boxed(boldOn() + QStringLiteral("No.") + padLeft(v.rectno, 53) + QStringLiteral("Date : ") +
                      padLeft(billDate(row.value(QStringLiteral("rdate")), QStringLiteral("dd/MMM/yyyy")), 12) + boldOff()));
    t.printline(boxRule());
    // The registration text brings 50 blanks along, so it is trimmed before the bracket is added;
    // otherwise the bracket would lie beyond the 10 columns and be cut off.
    t.printline(boxed(boldOn() + QStringLiteral("Received with thanks from ::") + padLeft(v.name, 27) +
                      QStringLiteral("(C.R.No ::") + padLeft(v.registration.trimmed() + u')', 10) + boldOff()));
    t.printline(boxRule());
    const QString w = words(v.amount);
    // "The sum of ", the currency name, a blank and 57 columns make 75 with a name of six
    // characters. Words of up to 50 characters with " only " take at most 56 and fit; longer ones
    // are wrapped at 50, with " only " added before wrapping so that it follows the last word.
    if (w.size() > 50) {
        const QString only = w + QStringLiteral(" only ");
        t.printline(boxed(boldOn() + QStringLiteral("The sum of ") + currencyName() + u' ' + padLeft(wrapLine(only, 1, 50, true), 57) +
                          boldOff()));
        t.printline(boxed(boldOn() + padLeft(wrapLine(only, 2, 50, true), 75) + boldOff()));
    } else {
        t.printline(boxed(boldOn() + QStringLiteral("The sum of ") + currencyName() + u' ' + padLeft(w + QStringLiteral(" only "), 57) +
                          boldOff()));
    }
    const QString narration = fieldText(row, "descr");
    if (!advance && !narration.trimmed().isEmpty())
        t.printline(QStringLiteral("Narration: ") + padLeft(narration, 65).trimmed());
    t.printline(boxRule());
    instrumentLine(t, row, v.paymode);
    // For these two payment types the text is built here and replaces what the caller gave.
    // fortext is a reference, so the caller gets the new text back.
    const QString ptype = fieldText(row, "ptype");
    if (ptype == u"FI" || ptype == u"FS")
        fortext = QStringLiteral("Payment Of Bill No. ") + v.billNo + QStringLiteral("  dated ") + plainDate(row.value(QStringLiteral("rdate")));
    t.printline(u'|' + boldOn() + QStringLiteral("For    ") + padLeft(fortext, 68) + u'|' + boldOff());
    t.printline(boxRule());
    t.printline(boxed(boldOn() + forHospital(v.hospital, 45) + boldOff()));
    t.printline(boxed(boldOn() + spaces(75) + boldOff()));
    // Two bars, 15 dashes, a bar, 58 blanks and a bar make 77, the width of a boxed line. The
    // amount line between the two must keep the same cells; its 30, 8 and 20 columns fill the 58
    // on the cashier's side.
    const QString amountBox = QStringLiteral("||") + repeatText(QStringLiteral("-"), 15) + u'|' + spaces(58) + u'|';
    t.printline(amountBox);
    t.printline(QStringLiteral("||") + currencySymbol() + (advance ? QString() : QStringLiteral(" ")) + boldOn() +
                padRight(formatted(v.amount), 12) + boldOff() + u'|' + spaces(30) + boldOn() + QStringLiteral("Cashier(") +
                padLeft(app().currentUser + u')', 20) + boldOff() + u'|');
    t.printline(amountBox);
    t.printline(boxBlank());
    t.printline(boxRule());
    printSettingLines(t, s.footer);
}

// The spaced-title layout of the receipt, the credit note and the refund voucher.
struct SpacedTitle {
    // account is used only when receipt is false; a receipt names the payment type from its row
    // instead, so printIpdReceipt leaves account empty.
    QString title, numberLabel, account;
    bool receipt = false;   // name text, narration, a blank after the symbol, both words lines always
    bool centreHeader = false;
};

void spacedTitleLayout(printTarget& t, const Recordset& row, const ReceiptValues& v, const DocumentSettings& s,
                       const SpacedTitle& kind)
{
    t.skippage = true;
    // In force for the header and the title only; it is switched off before the lines that are
    // laid out in fixed columns.
    t.setdynamic(true);
    // Not printSettingLines, because the credit note wants each line centred after its codes are
    // applied; blank settings are skipped in the same way.
    for (const QString& line : s.header)
        if (!line.trimmed().isEmpty())
            t.printline(kind.centreHeader ? padCentre(applyLineCode(line), 75) : applyLineCode(line));
    t.printline(QString());
    t.printline(boldOn() + padCentre(kind.title, 75) + boldOff());
    t.setdynamic(false);
    t.printline(QString());
    t.printline(padLeft(kind.numberLabel, 15) + padLeft(v.rectno, 20) + spaces(5) + padLeft(QStringLiteral("Date"), 15) +
                padLeft(billDate(row.value(QStringLiteral("rdate")), QStringLiteral("dd/MMM/yyyy")), 20));
    t.printline(QString());
    const bool ipd = fieldText(row, "TYP") == u"I";
    t.printline(padLeft((ipd ? QStringLiteral("I") : QStringLiteral("O")) + QStringLiteral(".P.D. NO."), 15) +
                (kind.receipt ? v.registration : fieldText(row, "patno")));
    t.printline(QString());
    t.printline(QString());
    t.printline(QStringLiteral("Received with Thanks From ") +
                (kind.receipt ? v.name : fieldText(row, "pre").trimmed() + u' ' + fieldText(row, "pname").trimmed()));
    // The first address line decides for both: when it is blank, the second is not printed either.
    if (!v.address1.trimmed().isEmpty()) {
        const QString a1 = kind.receipt ? v.address1 : v.address1.trimmed();
        const QString a2 = kind.receipt ? v.address2 : v.address2.trimmed();
        t.printline(padLeft(QStringLiteral("OF "), 5) + padLeft(a1, 70));
        t.printline(spaces(5) + padLeft(a2, 75));
    }
    const QString w = words(v.amount);
    t.printline(boldOn() + padLeft(wrapLine(QStringLiteral("a Sum of ") + currencyName() + u' ' + w + QStringLiteral(" Only"), 1, 75, true), 75) +
                boldOff());
    // The second line is wrapped from a text in which 16 blanks stand for "a Sum of ", the
    // currency name and a blank: 9, 6 and 1 for a name of six characters. Both wraps then count
    // the words from the same column.
    const QString second = wrapLine(spaces(16) + w + QStringLiteral(" Only"), 2, 75, true);
    // One line is printed either way, so the lines below keep their place; only a receipt prints
    // its indent and bold codes for an empty second line.
    if (!kind.receipt && second.trimmed().isEmpty())
        t.printline(QString());
    else
        t.printline(spaces(16) + boldOn() + padLeft(second, 75) + boldOff());
    if (v.paymode == u"C") {
        t.printline(padLeft(QStringLiteral("Payment Mode"), 20) + QStringLiteral("CASH"));
    } else {
        t.printline(padLeft(QStringLiteral("Payment Mode"), 15) + QStringLiteral("Through Bank"));
        t.printline(spaces(10) + QStringLiteral("Chq: ") + padLeft(fieldText(row, "chqno"), 10) + QStringLiteral(" BANK NAME: ") +
                    padLeft(fieldText(row, "bankname"), 15) + QStringLiteral(" Date: ") + plainDate(row.value(QStringLiteral("chqdt"))));
    }
    if (kind.receipt)
        t.printline((ipd ? QStringLiteral("On Account of IPD PAYMENT ") : QStringLiteral("On Account of OPD PAYMENT ")) +
                    paymentTypeCaption(row.value(QStringLiteral("ptype")), false));
    else
        t.printline(QStringLiteral("On Account of ") + (ipd ? QStringLiteral("IPD ") : QStringLiteral("OPD ")) + kind.account +
                    (ipd ? QStringLiteral(" ") : QString()));
    t.printline(QStringLiteral("Amount Received     ") + currencySymbol() + (kind.receipt ? QStringLiteral(" ") : QString()) +
                formatted(v.amount) + QStringLiteral("/-"));
    const QString narration = fieldText(row, "descr");
    if (kind.receipt && !narration.trimmed().isEmpty())
        t.printline(QStringLiteral("Narration: ") + padLeft(narration, 65).trimmed());
    t.printline(QString());
    t.printline(padRight(repeatText(QStringLiteral("_"), 30), 75));
    t.printline(QString());
    t.printline(padRight(QStringLiteral("Signature"), 75));
}

// The fill-in layout of the advance receipt for pre-printed stationery.
void fillInLayout(printTarget& t, const Recordset& row, const ReceiptValues& v, const DocumentSettings& s)
{
    // Each field must fall on its own line of the stationery. Nothing after the header is skipped
    // when empty, so the amount comes on the 24th line below it. Header settings that are blank
    // print no line, so filling one more of them moves the whole form down by one.
    t.skippage = true;
    printSettingLines(t, s.header);
    t.printline(spaces(15) + padLeft(v.rectno, 10) + spaces(30) + billDate(row.value(QStringLiteral("rdate")), QStringLiteral("dd/MMM/yyyy")));
    const auto blank = [&t](int n) {
        for (int i = 0; i < n; ++i)
            t.printline(QString());
    };
    blank(3);
    const QString w = words(v.amount) + QStringLiteral(" only ");
    // Both lines are printed even when the words fit in one, which keeps the fields below in
    // place; the three address lines work the same way.
    for (int n = 1; n <= 2; ++n)
        t.printline(spaces(15) + wrapLine(w, n, 45, true));
    blank(2);
    t.printline(spaces(15) + padLeft(v.name, 45));
    blank(1);
    const QString address = v.address1.trimmed() + u' ' + v.address2.trimmed() + u' ' + fieldText(row, "city").trimmed();
    for (int n = 1; n <= 3; ++n)
        t.printline(spaces(15) + wrapLine(address, n, 45, true));
    blank(1);
    t.printline(spaces(15) + QStringLiteral("Billno: ") + v.billNo);
    blank(2);
    if (v.paymode != u"C")
        t.printline(spaces(20) + QStringLiteral("Bank Chq: ") + padLeft(fieldText(row, "chqno"), 11) + u' ' +
                    padLeft(fieldText(row, "bankname"), 20));
    else
        t.printline(spaces(20) + QStringLiteral("CASH"));
    blank(5);
    t.printline(spaces(5) + padRight(formatted(v.amount), 15));
}

// The boxed layout of the credit note and the refund voucher.
struct BoxedVoucher {
    QString title;
    int titleWidth = 75;
    QString party;        // "Credited to ::" or "Paid  to ::"
    // The party label and this width must make 48, which with 10 for "(C.R.No ::" and 17 for the
    // number fills the box: 14 and 34 for the credit note, 11 and 37 for the refund.
    int partyWidth = 34;
    bool forLine = false; // the refund's "For" line
};

void boxedVoucherLayout(printTarget& t, const Recordset& row, const ReceiptValues& v, const DocumentSettings& s,
                        const BoxedVoucher& kind, QString& fortext)
{
    // Serves layout 1 of both vouchers; kind holds what differs between them, and the amount and
    // number come from the same ReceiptValues as on the receipts.
    t.skippage = false;
    t.skipline = 4;
    printSettingLines(t, s.header);
    t.printline(spaces(30) + QStringLiteral("Run Date : ") + todayText() + QStringLiteral(" Time : ") + timeText());
    t.printline(QStringLiteral(" "));
    t.printline(boxRule());
    t.printline(boxed(boldOn() + padCentre(kind.title, kind.titleWidth) + boldOff()));
    t.printline(boxRule());
    t.printline(boxBlank());
    t.printline(boxed(boldOn() + QStringLiteral("No.") + padLeft(v.rectno, 53) + QStringLiteral("Date : ") +
                      padLeft(billDate(row.value(QStringLiteral("rdate")), QStringLiteral("dd/MMM/yyyy")), 12) + boldOff()));
    t.printline(boxRule());
    const QString pre = fieldText(row, "pre").trimmed();
    t.printline(boxed(kind.party + padLeft(pre + u' ' + fieldText(row, "pname") + spaces(50), kind.partyWidth) +
                      QStringLiteral("(C.R.No ::") + boldOn() + padLeft(fieldText(row, "patno").trimmed() + u')', 17) + boldOff()));
    t.printline(boxRule());
    const QString w = words(v.amount);
    // Longer words take two lines wrapped at 55, and " only " then stands on the second one in a
    // field of 20, which makes 75. The first line ends with two blanks in its place.
    if (w.size() > 55) {
        t.printline(boxed(QStringLiteral("The sum of ") + currencyName() + u' ' + boldOn() + wrapLine(w, 1, 55, false) + spaces(2) +
                          boldOff()));
        t.printline(boxed(boldOn() + wrapLine(w, 2, 55, false) + padLeft(QStringLiteral(" only "), 20) + boldOff()));
    } else {
        t.printline(boxed(QStringLiteral("The sum of ") + currencyName() + u' ' + boldOn() + padLeft(w + QStringLiteral(" Only "), 57) +
                          boldOff()));
    }
    t.printline(boxRule());
    if (kind.forLine) {
        // Replaces whatever the caller passed and goes back through the reference; the credit note
        // does not come here and leaves fortext alone.
        fortext = QStringLiteral("AGT. Bill No. ") + v.billNo + u' ';
        t.printline(boxed(QStringLiteral("For    ") + padLeft(fortext, 68)));
    }
    t.printline(boxRule());
    t.printline(boxed(forHospital(v.hospital, 40)));
    t.printline(boxBlank());
    const QString amountBox = QStringLiteral("||") + repeatText(QStringLiteral("-"), 15) + u'|' + spaces(58) + u'|';
    t.printline(amountBox);
    t.printline(QStringLiteral("||") + currencySymbol() + boldOn() + padRight(formatted(v.amount), 12) + boldOff() + u'|' + spaces(33) +
                padLeft(app().currentUser, 25) + u'|');
    t.printline(amountBox);
    t.printline(boxBlank());
    t.printline(boxRule());
    printSettingLines(t, s.footer);
}

}  // namespace

// ---- the routines -----------------------------------------------------------------------------------

void printIpdReceipt(QString& patno, const QString& rectno, bool preview, QString& fortext, bool modal)
{
    // Windows printing comes first and excludes the rest: with syswindows at Y the text layouts
    // are never reached, even when the form is not built.
    if (getTuning(QStringLiteral("syswindows"), QStringLiteral("N")) == u"Y") {
        const QString form = QStringLiteral("frmcrystalreceipt");
        if (!forms().isBuilt(form)) {
            msgBox(QStringLiteral("Printing receipts on the Windows receipt form is not built yet: nothing was printed."));
            return;
        }
        // The form gets copies of the values. patno may still be empty at this point, since the
        // search by receipt number comes later, and a change the form makes to fortext does not
        // come back to the caller.
        forms().open(form,
                     {{QStringLiteral("patno"), patno}, {QStringLiteral("rectno"), rectno},
                      {QStringLiteral("preview"), preview}, {QStringLiteral("fortext"), fortext}},
                     modal);
        return;
    }
    // Draft printing switched off ends the call without a message; a missing sysdraft counts as Y.
    if (getTuning(QStringLiteral("sysdraft"), QStringLiteral("Y")) != u"Y")
        return;
    const DocumentSettings s = readSettings(QStringLiteral("syreceipth"), QStringLiteral("syreceiptf"), QStringLiteral("syrcptop"),
                                            QStringLiteral("syrcpleft"), QStringLiteral("syrcpplen"),
                                            QStringLiteral("syrcpttyp"), true);
    if (!findRegistration(patno, rectno, QStringLiteral("No payment has the receipt no. ") + rectno.trimmed() +
                                             QStringLiteral(": nothing was printed.")))
        return;
    const Recordset row = receiptRow(patno, rectno);
    if (row.eof()) {
        msgBox(kNotSaved);
        return;
    }
    const ReceiptValues v(row, rectno);
    std::unique_ptr<printTarget> t;
    if (s.layout == u"5") {
        const std::optional<PrintTemplate> tpl =
            templateOrRefuse(QStringLiteral("RCP"), QStringLiteral("Please set the receipt using utilities->setting->Receipt"));
        if (!tpl)
            return;
        // A template brings its own margins and page length, and the length applies to the window
        // too; the fixed layouts below take theirs from the settings and leave the window's length
        // alone.
        t = startDocument(preview, wholeSetting(tpl->pgtop), wholeSetting(tpl->pglft), wholeSetting(tpl->pgln), true);
        printTemplate(*t, *tpl, patno, rectno);
    } else {
        t = startDocument(preview, s.top, s.left, s.pageLength, false);
        if (s.layout == u"1")
            plainLayout(*t, row, v, false);
        else if (s.layout == u"2")
            boxedLayout(*t, row, v, s, fortext, false);
        else if (s.layout == u"3")
            spacedTitleLayout(*t, row, v, s, {QStringLiteral("R E C E I P T"), QStringLiteral("RECEIPT NO."), {}, true, false});
    }
    t->endrepo();
}

void printAdvanceReceipt(QString& patno, const QString& rectno, bool preview, QString& fortext)
{
    // Read straight from the settings cache: a code it lacks is refused before anything happens.
    QStringList codes;
    // The 14 codes must match the ones readSettings asks for below. That function fills a missing
    // setting with an empty text and says nothing, so a code left out of this list would be
    // printed as empty without notice.
    for (int n = 1; n <= 5; ++n)
        codes << QStringLiteral("syreceipth%1").arg(n);
    for (int n = 1; n <= 5; ++n)
        codes << QStringLiteral("syreceiptf%1").arg(n);
    codes << QStringLiteral("syrcptop") << QStringLiteral("syrcpleft") << QStringLiteral("syrcpplen") << QStringLiteral("syrcpttyp");
    for (const QString& code : codes)
        if (!app().tuningCache.contains(code)) {
            msgBox(QStringLiteral("The setting ") + code + QStringLiteral(" is missing: nothing was printed."));
            return;
        }
    const DocumentSettings s = readSettings(QStringLiteral("syreceipth"), QStringLiteral("syreceiptf"), QStringLiteral("syrcptop"),
                                            QStringLiteral("syrcpleft"), QStringLiteral("syrcpplen"),
                                            QStringLiteral("syrcpttyp"), true);
    if (!findRegistration(patno, rectno, QStringLiteral("No payment has the receipt no. ") + rectno.trimmed() +
                                             QStringLiteral(": nothing was printed.")))
        return;
    const Recordset row = receiptRow(patno, rectno);
    if (row.eof()) {
        msgBox(kNotSaved);
        return;
    }
    // Loaded before the writer is started so that a missing template can still refuse. It is set
    // for layout 5 only, which is why the last branch below can test it instead of the layout. The
    // document itself starts with the margins of the settings.
    std::optional<PrintTemplate> tpl;
    if (s.layout == u"5") {
        tpl = templateOrRefuse(QStringLiteral("RCP"), QStringLiteral("Please set the receipt using utilities->setting->Receipt"));
        if (!tpl)
            return;
    }
    const ReceiptValues v(row, rectno);
    std::unique_ptr<printTarget> t = startDocument(preview, s.top, s.left, s.pageLength, false);
    if (s.layout == u"1")
        plainLayout(*t, row, v, true);
    else if (s.layout == u"2")
        boxedLayout(*t, row, v, s, fortext, true);
    else if (s.layout == u"3")
        fillInLayout(*t, row, v, s);
    else if (tpl)
        printTemplate(*t, *tpl, patno, rectno);
    t->endrepo();
}

void printCreditNote(QString& patno, const QString& rectno, bool preview, QString& fortext)
{
    if (!findRegistration(patno, rectno, QStringLiteral("No credit note has the receipt no. ") + rectno.trimmed() +
                                             QStringLiteral(": nothing was printed.")))
        return;
    const DocumentSettings s = readSettings(QStringLiteral("sycrnoteh"), QStringLiteral("sycrnotef"), QStringLiteral("sycrntop"),
                                            QStringLiteral("sycrnleft"), QStringLiteral("sycrnplen"),
                                            QStringLiteral("sycrntyp"), false);
    const Recordset row = receiptRow(patno, rectno);
    if (row.eof()) {
        msgBox(kNotSaved);
        return;
    }
    const QString layout = numericLayout(s.layout);
    std::optional<PrintTemplate> tpl;
    // The template is layout 2 here and in the refund voucher, but layout 5 in the receipts.
    if (layout == u"2") {
        tpl = templateOrRefuse(QStringLiteral("CRN"),
                               QStringLiteral("Please set the credit note using utilities->setting->Credit Note"));
        if (!tpl)
            return;
    }
    const ReceiptValues v(row, rectno);
    std::unique_ptr<printTarget> t = startDocument(preview, s.top, s.left, s.pageLength, false);
    if (layout == u"1")
        boxedVoucherLayout(*t, row, v, s, {QStringLiteral("Credit Note: "), 75, QStringLiteral("Credited to ::"), 34, false},
                           fortext);
    else if (tpl)
        printTemplate(*t, *tpl, patno, rectno);
    else if (layout == u"3")
        spacedTitleLayout(*t, row, v, s,
                          {QStringLiteral("C R E D I T   N O T E"), QStringLiteral("CNOTE NO."), QStringLiteral("CREDIT NOTE"), false, true});
    t->endrepo();
}

void printRefundVoucher(QString& patno, const QString& rectno, bool preview, QString& fortext)
{
    // Both empty is refused at once. One of them is enough to go on: without a patno the receipt
    // number is searched.
    if (patno.trimmed().isEmpty() && rectno.trimmed().isEmpty()) {
        msgBox(QStringLiteral("sorry no Refund specified "));
        return;
    }
    if (!findRegistration(patno, rectno, QStringLiteral("Sorry no refund found")))
        return;
    const DocumentSettings s = readSettings(QStringLiteral("syrefundh"), QStringLiteral("syrefundf"), QStringLiteral("syrfdtop"),
                                            QStringLiteral("syrfdleft"), QStringLiteral("syrfdplen"),
                                            QStringLiteral("syrfdtyp"), false);
    const Recordset row = receiptRow(patno, rectno);
    if (row.eof()) {
        msgBox(kNotSaved);
        return;
    }
    std::optional<PrintTemplate> tpl;
    if (s.layout == u"2") {
        tpl = templateOrRefuse(QStringLiteral("RFD"),
                               QStringLiteral("Please set the refund voucher using utilities->setting->Refund"));
        if (!tpl)
            return;
    }
    const ReceiptValues v(row, rectno);
    std::unique_ptr<printTarget> t = startDocument(preview, s.top, s.left, s.pageLength, false);
    if (s.layout == u"1")
        boxedVoucherLayout(*t, row, v, s, {QStringLiteral("Voucher  "), 74, QStringLiteral("Paid  to ::"), 37, true}, fortext);
    else if (tpl)
        printTemplate(*t, *tpl, patno, rectno);
    else if (numericLayout(s.layout) == u"3")
        spacedTitleLayout(*t, row, v, s, {QStringLiteral("R E F U N D"), QStringLiteral("REFUND NO."), QStringLiteral("REFUND"), false, false});
    t->endrepo();
}

void registerReceiptPrinting()
{
    auto& procedures = mainProcedures();
    procedures.add(QStringLiteral("printIpdReceipt"), [](const QVariantList& a) {
        // The routine writes into these two strings, so they must be variables; what it writes
        // ends with the call and does not reach a caller by name.
        QString patno = nullToText(a.value(0));
        QString fortext = nullToText(a.value(3));
        printIpdReceipt(patno, nullToText(a.value(1)), a.value(2).toBool(), fortext, a.value(4).toBool());
    });
    // Three routines share one signature and are added through this; printIpdReceipt has modal as
    // a fifth argument and is added by itself above. The inner lambda copies the function pointer,
    // since it is kept after this function returns.
    const auto family = [&procedures](const QString& name, void (*routine)(QString&, const QString&, bool, QString&)) {
        procedures.add(name, [routine](const QVariantList& a) {
            QString patno = nullToText(a.value(0));
            QString fortext = nullToText(a.value(3));
            routine(patno, nullToText(a.value(1)), a.value(2).toBool(), fortext);
        });
    };
    family(QStringLiteral("printAdvanceReceipt"), printAdvanceReceipt);
    family(QStringLiteral("printCreditNote"), printCreditNote);
    family(QStringLiteral("printRefundVoucher"), printRefundVoucher);
}

}  // namespace vitalora
