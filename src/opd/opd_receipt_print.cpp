/*
 * Prints the OPD receipt of one receipt number as text lines on a print target, and hands over to
 * other printers when the syoprctyp setting asks for it. C goes to the drawn receipt and 2 to a
 * stored template; other values take the standard layout, where 4 leaves out the bill lines. The
 * standard path loads its recordsets into one ReceiptData, scans the lines for flags, sets the
 * page heading, then prints lines, totals, words and footer, handing the balance from one step to
 * the next. The cursor of the bill lines is shared by these steps, so their order matters. The
 * writer is either the caller's or one made here, and just the latter is started and ended here.
 */
#include "opd/opd_receipt_print.h"

#include "billing/payment_sums.h"
#include "billing/bill_checks.h"
#include "billing/payment_documents.h"
#include "billing/service_rules.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "opd/opd_print_common.h"
#include "printing/expression_functions.h"
#include "printing/print_templates.h"
#include "printing/template_expansion.h"

#include <cmath>

namespace vitalora {

namespace {

// Everything the standard layout reads before it prints.
struct ReceiptData {
    // Gives the registration number, the date, the amount paid and the payment mode.
    Recordset receipt;    // the PAYMENT row
    Recordset lines;      // its bill lines, by department order and line order
    Recordset bill;       // the registration
    Recordset patient;
    QString patno;
    // Stays 0 unless the counter setting is on and a number is found; 0 prints no counter line.
    int counterNo = 0;
    QString patientName;
    // One such line switches the whole receipt to the layout with a quantity column.
    bool quantities = false;   // some line has a quantity above 1
    bool concession = false;   // some line has a concession
    // The last lab number found that is not blank; it decides whether the lab report lines can
    // print.
    QString labNo;
    double paid = 0;
};

// A blank title is left out together with its space, so the name does not start with a gap.
QString patientNameOf(const Recordset& patient)
{
    const QString pre = fieldText(patient, "pre").trimmed();
    return pre.isEmpty() ? fieldText(patient, "name") : pre + QLatin1Char(' ') + fieldText(patient, "name");
}

// Collects the flags in one pass before anything is printed, because the column header depends on
// them. It leaves the cursor on the first line, from which receiptHeading takes the doctor.
void scanLines(ReceiptData& d)
{
    for (d.lines.moveFirst(); !d.lines.eof(); d.lines.moveNext()) {
        if (fieldNumber(d.lines, "qty") > 1)
            d.quantities = true;
        if (fieldNumber(d.lines, "consp") != 0)
            d.concession = true;
        if (!fieldText(d.lines, "labno").trimmed().isEmpty())
            d.labNo = fieldText(d.lines, "labno");
    }
    if (d.lines.recordCount() > 0)
        d.lines.moveFirst();
}

// Both forms add up to 70 columns, 10 + 5 + 40 + 15 with quantities and 55 + 15 without, so a
// width changed in one part has to be made up in another.
QString columnHeader(bool quantities)
{
    if (quantities)
        return bold(padRight(QStringLiteral("Quantity"), 10) + spaces(5) + padLeft(QStringLiteral("Description "), 40) +
                    padRight(QStringLiteral("Amount"), 15));
    return bold(padLeft(QStringLiteral("Description "), 55) + padRight(QStringLiteral("Amount"), 15));
}

// The 25 heading lines of the standard layout.
QStringList receiptHeading(const ReceiptData& d, const QString& rectNo, const QString& pitch)
{
    // Entries that have nothing to show are added as empty strings and not skipped, so the list
    // keeps its 25 lines and what follows starts at the same height on each receipt.
    QStringList h;
    // The first eight lines come from the settings syorech1 to syorech8, added even when blank and
    // without the pitch code.
    for (int n = 1; n <= 8; ++n)
        h << getTuning(QStringLiteral("syorech%1").arg(n), QString());
    h << pitch + applyLineCode(getTuning(QStringLiteral("syoprephd"), QStringLiteral("OUT PATIENT BILL")));

    // The time is left out unless the setting says yes, since the default here is N.
    const QString dateFormat = isYes(getTuning(QStringLiteral("reqtimeOPD"), QStringLiteral("N")))
                                   ? QStringLiteral("dd/MMM/yyyy HH:mm")
                                   : QStringLiteral("dd/MMM/yyyy ");
    h << pitch + labelCell(getTuning(QStringLiteral("syoprcpas"), QStringLiteral("Receipt No"))) + padLeft(rectNo, 27) +
             labelCell(QStringLiteral("Receipt Date")) + padLeft(dateText(fieldDate(d.receipt, "bdate"), dateFormat), 17);

    QString age;
    // Parts that are not above zero are dropped: 2 years, 3 months and 0 days gives "2 Yrs 3 mon
    // ". If no part is left, the cell below changes its label from age and sex to sex alone.
    if (fieldNumber(d.patient, "age") > 0)
        age = fieldText(d.patient, "age") + QStringLiteral(" Yrs ");
    if (fieldNumber(d.patient, "mons") > 0)
        age += plainNumber(fieldNumber(d.patient, "mons")) + QStringLiteral(" mon ");
    if (fieldNumber(d.patient, "days") > 0)
        age += plainNumber(fieldNumber(d.patient, "days")) + QStringLiteral(" days ");
    const QString sexWord = getTuning(QStringLiteral("syshsexas"), QStringLiteral("Sex"));
    const QString sex = fieldText(d.patient, "sex");
    const bool noAge = age.trimmed().isEmpty();
    h << pitch + labelCell(QStringLiteral("Name ")) + padLeft(d.patientName, 27) +
             labelCell(noAge ? sexWord : QStringLiteral("Age/") + sexWord) + padLeft(noAge ? sex : age + u'/' + sex, 17);

    // Bill options 2 and 1 hide the patient ID and the registration number. If one is hidden the
    // other takes the start of the line; if both are, an empty line holds the place.
    const bool hideId = isBillOptionOn(2);
    const bool hideRegNo = isBillOptionOn(1);
    const QString idCell = labelCell(getTuning(QStringLiteral("syoppidas"), QStringLiteral("Patient ID")));
    const QString regCell = labelCell(getTuning(QStringLiteral("syoppatas"), QStringLiteral("Reg. No")));
    const QString code = fieldText(d.patient, "code");
    if (!hideId && !hideRegNo)
        h << pitch + idCell + padLeft(code, 27) + regCell + padLeft(d.patno, 17);
    else if (!hideId)
        h << pitch + idCell + padLeft(code, 27);
    else if (!hideRegNo)
        h << pitch + regCell + padLeft(d.patno, 27);
    else
        h << QString();

    // With the address switched off, the three address lines are still added, but empty.
    const bool address = isYes(getTuning(QStringLiteral("SYRQADD"), QStringLiteral("Y")));
    const QString addr1 = fieldText(d.patient, "addr1");
    h << (address && !addr1.trimmed().isEmpty()
              ? padLeft(labelCell(QStringLiteral("Address")) + padLeft(addr1, 29), kOpdWidth)
              : QString());
    for (const char* field : {"addr2", "state"}) {
        const QString value = fieldText(d.patient, field);
        h << (address && !value.trimmed().isEmpty() ? spaces(13) + value : QString());
    }

    const QString cardNo = fieldText(d.bill, "cardno");
    // The card number is shown when it differs from the registration number; the comparison
    // ignores case and surrounding spaces.
    h << (!cardNo.trimmed().isEmpty() && cardNo.trimmed().toUpper() != fieldText(d.bill, "patno").trimmed().toUpper()
              ? labelCell(getTuning(QStringLiteral("syopdcardno"), QStringLiteral("OPD Card No"))) + cardNo
              : QString());

    QString doctor;
    // Reads the current bill line, which is the first one because scanLines put the cursor back
    // there. Consultants on later lines are not shown in the heading.
    if (d.lines.recordCount() > 0 && !fieldText(d.lines, "cons").trimmed().isEmpty())
        doctor = padLeft(labelCell(QStringLiteral("Doctor ")) + getConsultantName(fieldText(d.lines, "cons")), kOpdWidth);
    h << doctor;
    const QString referrer = fieldText(d.bill, "CONS");
    h << (referrer.trimmed().isEmpty()
              ? QString()
              : padLeft(labelCell(QStringLiteral("Referd By")) + padLeft(getConsultantName(referrer), 50), kOpdWidth));
    h << (d.counterNo > 0 ? padLeft(labelCell(QStringLiteral("Counter No.")) + QString::number(d.counterNo), kOpdWidth)
                          : QString());

    const QString hsno = fieldText(d.bill, "hsno");
    // The hsno follows the panel name in brackets, or stands alone in brackets when the
    // registration has no panel.
    const QString hsnoPart = hsno.trimmed().isEmpty() ? QString() : u'(' + hsno + u')';
    const QString panel = fieldText(d.bill, "panel").trimmed();
    h << padLeft(panel.isEmpty() ? hsnoPart
                                 : labelCell(QStringLiteral("Panel")) +
                                       padLeft(lookupByCode(panel, QStringLiteral("Panel")).trimmed() + hsnoPart, 50),
                 kOpdWidth);
    const QString room = fieldText(d.bill, "Roomno");
    h << (room.trimmed().isEmpty() ? QString()
                                   : padLeft(labelCell(QStringLiteral("Room No.")) + padLeft(room, 50), kOpdWidth));
    const QString phone1 = fieldText(d.patient, "phone1").trimmed();
    h << (phone1.isEmpty() ? QString()
                           : labelCell(QStringLiteral("Phone")) + phone1 + QStringLiteral("  ") +
                                 fieldText(d.patient, "phone2").trimmed());

    // Without bill lines the rules and the column header become three empty lines, so the heading
    // keeps its length.
    const bool hasLines = d.lines.recordCount() > 0;
    h << (hasLines ? opdRule() : QString()) << (hasLines ? pitch + columnHeader(d.quantities) : QString())
      << (hasLines ? opdRule() : QString());
    return h;
}

// The service lines and the totals block; answers the balance.
double printLinesAndTotals(printTarget& w, ReceiptData& d, const QString& pitch)
{
    // With this setting off, department changes are still tracked below, but no department heading
    // is printed.
    const bool departments = isYes(getTuning(QStringLiteral("syopdepinrec"), QStringLiteral("Y")));
    const QString sym = currencySymbol();
    auto heading = [&](const QString& dept) {
        if (departments)
            w.printline(pitch + spaces(5) + bold(lookupByCode(dept, QStringLiteral("DMAST"))));
    };
    QString current;
    // The first department's heading is printed before the loop, which then prints one just when
    // the department differs from that of the line before. Codes are trimmed and put in upper case
    // first, so spelling differences of that kind do not start a new heading.
    if (d.lines.recordCount() > 0) {
        d.lines.moveFirst();
        current = fieldText(d.lines, "grp").trimmed().toUpper();
        heading(current);
    }
    const bool wrap = isYes(getTuning(QStringLiteral("syoprqwrap"), QStringLiteral("Y")));
    const QString panel = fieldText(d.bill, "panel");
    double total = 0;
    double concession = 0;
    QString remarks;
    for (; !d.lines.eof(); d.lines.moveNext()) {
        const QString dept = fieldText(d.lines, "grp").trimmed().toUpper();
        if (dept != current) {
            current = dept;
            heading(current);
        }
        const QString packcode = fieldText(d.lines, "packcode").trimmed().toUpper();
        // Marks the line that stands for the package itself: its service code equals its package
        // code and it is flagged Y. A line that has a package code but another service code prints
        // as an ordinary line.
        const bool package = !packcode.isEmpty() && fieldText(d.lines, "icode").trimmed().toUpper() == packcode &&
                             fieldText(d.lines, "ispackage").trimmed().toUpper() == u"Y";
        const QString descr = serviceLineDescription(d.lines, panel, false);
        const double amt = fieldNumber(d.lines, "amt");
        // The percentage is applied to the line amount, so 10 on 500 adds 50. The sum is used for
        // a receipt of part of the bill and replaced below when the receipt carries the whole
        // bill.
        if (fieldNumber(d.lines, "consp") != 0)
            concession += fieldNumber(d.lines, "consp") / 100 * amt;
        total += amt;
        printServiceLine(w, pitch, d.quantities, fieldNumber(d.lines, "qty"), descr, money(amt, 15), wrap, false);
        // Overwritten on each pass, so the remarks printed under the totals are those of the last
        // line.
        remarks = fieldText(d.lines, "rmks");
        if (package) {
            // Lists what the package contains under its line, from the registration's own package
            // rows; without any, the "(Package includes)" line is left out too.
            const Recordset contents = openRecordset(SqlFragment(
                QStringLiteral("select name from packbilltr where patno = ? and packcode = ?"),
                {rightTrimmed(d.patno), rightTrimmed(fieldText(d.lines, "packcode"))}));
            if (contents.recordCount() > 0)
                w.printline(pitch + spaces(3) + QStringLiteral("(Package includes)"));
            for (Recordset c = contents; !c.eof(); c.moveNext())
                w.printline(pitch + spaces(3) + padLeft(fieldText(c, "name"), 35).trimmed());
        }
    }
    // A receipt without lines prints two empty lines in place of the totals and answers 0, so the
    // caller prints no balance in words either.
    if (d.lines.recordCount() == 0) {
        w.printline(QString());
        w.printline(QString());
        return 0;
    }
    const double tax = fieldNumber(d.bill, "Servicetaxamt");
    const QString rectno = fieldText(d.receipt, "rectno");
    // The bill's own receipt shows the bill's concession and net amount as stored (a line's amount is
    // rounded apart from the bill's, and so is a concession rounded to whole rupees); a receipt of some
    // of a registration's lines shows what its lines come to.
    const bool wholeBill = receiptCarriesWholeBill(d.patno, rectno);
    if (wholeBill)
        concession = fieldNumber(d.bill, "dptcons");
    w.printline(opdRule());
    w.printline(pitch + bold(padRight(QStringLiteral("TOTAL ..... "), 51) + u' ' + sym) + money(total, 15));
    // Depends on whether some line has a concession percentage and not on the amount worked out
    // above.
    if (d.concession)
        w.printline(pitch + padRight(QStringLiteral("Concession Allowed      ..........  "), 52) + sym +
                    QStringLiteral("(-)") + money(concession, 12));
    if (tax != 0) {
        w.printline(pitch + bold(padRight(QStringLiteral("Taxable Amount ..... "), 51) + u' ' + padLeft(sym, 3)) +
                    money(fieldNumber(d.bill, "taxableAmt"), 15));
        const QString taxName = lookupByCode(fieldText(d.bill, "taxCategory"), QStringLiteral("Vela_taxcategory")).trimmed();
        w.printline(pitch +
                    bold(padRight(taxName + u'(' + plainNumber(fieldNumber(d.bill, "taxablep")) + QStringLiteral("%) ..... "), 51) +
                         u' ' + padLeft(sym, 3)) +
                    money(tax, 15));
    }
    // For a receipt of some of the lines the net is worked out here: a total of 1000 with a
    // concession of 100 and no tax gives 900. For the whole bill it is the stored amount, which
    // can differ slightly from such a sum because of rounding.
    const double net = wholeBill ? fieldNumber(d.bill, "amt") : total - concession + tax;
    w.printline(pitch + padRight(QStringLiteral("Net Bill Amount ..... "), 51) + u' ' + sym + money(net, 15));
    w.printline(pitch + bold(padRight(QStringLiteral("PAID ..... "), 51) + u' ' + sym) + money(d.paid, 15));
    // The registration's balance as it stood at this receipt, by the one balance.
    const double balance = balanceAtReceipt(d.bill.value(QStringLiteral("amt")), d.patno, rectno).toDouble();
    // A settled registration prints no balance line; a negative balance does print.
    if (balance != 0)
        w.printline(pitch + padRight(QStringLiteral("BALANCE ..... "), 51) + u' ' + sym + money(balance, 15));
    w.printline(opdRule());
    if (d.concession) {
        // The loop above left the cursor past the last line, so it has to go back before the
        // narration can be read. The narration is taken from the first line.
        d.lines.moveFirst();
        const QString narration = fieldText(d.lines, "consdetl");
        if (!narration.trimmed().isEmpty())
            w.printline(pitch + padLeft(QStringLiteral("Narration"), 10) + u':' + padLeft(narration, 60));
    }
    if (!remarks.trimmed().isEmpty())
        w.printline(pitch + remarks);
    return balance;
}

// Two wrapped lines of the text, bold; the second without the pitch code when asked.
void printWords(printTarget& w, const QString& words, int width, const QString& pitch, bool pitchOnSecond)
{
    w.printline(pitch + bold(wrapLine(words, 1, width, true)));
    // Words that run past the second wrapped line are not printed, so the width has to leave room
    // for the longest amount and name.
    const QString second = wrapLine(words, 2, width, true);
    if (!second.trimmed().isEmpty())
        w.printline((pitchOnSecond ? pitch : QString()) + bold(second));
}

// Prints what follows the totals: the received amount in words, the payment mode, the balance in
// words, other payments, the lab report lines and the footer. The balance must be the one
// printLinesAndTotals answered for the same receipt.
void printPaymentAndFooter(printTarget& w, const ReceiptData& d, const QString& rectNo, double balance,
                           const QString& pitch)
{
    printWords(w,
               QStringLiteral("Received With Thanks from ") + d.patientName + QStringLiteral(" a Sum of ") +
                   currencyName() + u' ' + amountInWords(d.paid, QStringLiteral("Paise"), true) + QStringLiteral(" Only"),
               70, pitch, true);

    // The mode is compared exactly as stored. Anything other than B, D or R, cash included, leaves
    // an empty line where the payment details would be.
    const QString mode = fieldText(d.receipt, "PAYMODE");
    QString modeLabel;
    if (mode == u"B")
        modeLabel = QStringLiteral("PAYMENT BY CHEQUE ");
    else if (mode == u"D")
        modeLabel = QStringLiteral("PAYMENT BY Draft ");
    else if (mode == u"R")
        modeLabel = QStringLiteral("PAYMENT BY CREDIT CARD ");
    if (modeLabel.isEmpty())
        w.printline(QString());
    else
        w.printline(pitch + padLeft(modeLabel + fieldText(d.receipt, "CHQNO") + QStringLiteral(" DATED: ") +
                                        dateText(fieldDate(d.receipt, "chqdt"), QStringLiteral("dd/MMM/yyyy")) +
                                        QStringLiteral(" ON ") + fieldText(d.receipt, "bankname"),
                                    75));

    // The words are made from the absolute value, so a balance of -200 is worded as 200; the sign
    // is not put into words.
    if (balance != 0) {
        printWords(w,
                   QStringLiteral("Balance : ") + currencyName() + u' ' +
                       amountInWords(std::fabs(balance), QStringLiteral("Paise"), true) + QStringLiteral(" only"),
                   75, pitch, false);
        w.printline(QString());
    }

    // The registration's other payments, newest first, are listed just on a receipt that has no
    // bill lines to show.
    if (d.lines.recordCount() == 0) {
        const Recordset others = openRecordset(
            SqlFragment(QStringLiteral("select bdate, rectno, amt from PAYMENT where patno = ? and rectno <> ? "
                                       "order by bdate desc"),
                        {rightTrimmed(d.patno), rightTrimmed(rectNo)}));
        if (others.recordCount() > 0) {
            w.printline(pitch + bold(QStringLiteral("OTHER PAYMENTS")));
            w.printline(pitch + padLeft(QStringLiteral("Date"), 15) + u' ' + padLeft(QStringLiteral("Rect. No."), 15) +
                        u' ' + padRight(QStringLiteral("Amount"), 15));
            for (Recordset o = others; !o.eof(); o.moveNext())
                w.printline(pitch + padLeft(dateText(fieldDate(o, "bdate"), QStringLiteral("dd/MMM/yyyy")), 15) + u' ' +
                            padLeft(fieldText(o, "rectno"), 15) + u' ' + padRight(money(fieldNumber(o, "amt"), 0), 15));
        }
    }

    // Needs both a lab number on some line and the setting, which is off by default.
    if (!d.labNo.trimmed().isEmpty() && isYes(getTuning(QStringLiteral("syopshowlbr"), QStringLiteral("N")))) {
        const QString login = QStringLiteral(" Login ID ") + d.labNo + QStringLiteral(" Password ") +
                              fieldText(d.patient, "code");
        QString first = getTuning(QStringLiteral("syoplbrsit1"), QString()).trimmed();
        // The login text goes at the end of the second line when that is set, otherwise at the end
        // of the first, so it always closes the block. With both settings blank it prints alone.
        QString second = getTuning(QStringLiteral("syoplbrsit2"), QString()).trimmed();
        (second.isEmpty() ? first : second) += login;
        // Switched on for these lines and off again straight after, so the footer lines below
        // print in the normal way.
        w.setdynamic(true);
        if (!first.trimmed().isEmpty())
            w.printline(pitch + first);
        if (!second.trimmed().isEmpty())
            w.printline(pitch + second);
        w.setdynamic(false);
    }

    // Blank footer lines are skipped here, unlike the blank heading lines, so the footer has no
    // fixed length.
    for (int n = 1; n <= 5; ++n) {
        const QString footer = withUserName(getTuning(QStringLiteral("syorecf%1").arg(n), QString()));
        if (!footer.trimmed().isEmpty())
            w.printline(footer);
    }
}

// The stored template "ORC": head once, body once per bill line with the running amounts, foot.
void printTemplateReceipt(const QString& rectNo, bool reportWindow, printTarget* callerReport)
{
    // These are inner joins: a receipt whose registration or patient record is missing gives no
    // rows and ends in the message below, like one without bill lines. Three tables are selected
    // whole, so the amounts further down are asked for with the table name in front.
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select patient.*, bills.*, billtr.* from billtr, bills, patient "
                       "where billtr.patno = bills.patno and patient.code = bills.pcode and billtr.rectno = ? "
                       "order by billtr.PSNO"),
        {rightTrimmed(rectNo)}));
    if (rs.recordCount() == 0) {
        msgBox(QStringLiteral("OPD entry still not saved once. Please save the opd entry and then go for receipt printing"));
        return;
    }
    rs.moveFirst();
    const std::optional<PrintTemplate> tpl = loadPrintTemplate(QStringLiteral("ORC"));
    if (!tpl) {
        msgBox(QStringLiteral("please set the OPD receipt"));
        return;
    }
    // Stays empty when the caller supplies the report, and that is the test at the end for whether
    // the report may be closed here.
    std::shared_ptr<printTarget> own;
    printTarget* w = callerReport;
    if (!w) {
        own = newDocumentWriter(reportWindow);
        w = own.get();
        w->sytop = static_cast<int>(tpl->pgtop);
        w->syleft = static_cast<int>(tpl->pglft);
        if (!reportWindow && tpl->pgln > 0)
            w->setpagelen(static_cast<int>(tpl->pgln));
        w->PRINHEADER = false;
        startOwnReport(*w);
    } else {
        printHeaderPartOn(*w);
    }
    // One library serves the head, body and foot, so the running amounts set for the last line are
    // still there when the foot is expanded.
    DYNFUNC library;
    w->skippage = true;
    // Expands a stored text line by line against the current row. A line that comes out starting
    // with "~~" is dropped, so a template can make a line disappear altogether.
    auto printText = [&](const QString& stored) {
        const int count = lineCount(stored);
        for (int i = 1; i <= count; ++i) {
            const QString line = expandTemplate(nthLine(stored, i), &rs, library);
            if (!line.startsWith(QStringLiteral("~~")))
                w->printline(line);
        }
    };
    printText(tpl->deschead);
    // Running sums over the lines. For 500 at 10 percent and then 300 without concession, the
    // first pass gives TOTAMT 500 and NETAMT 450, the second 800 and 750.
    double totalAmount = 0;
    double netAmount = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const double amount = toNumber(templateFieldValue(QStringLiteral("billtr.amt"), &rs, nullptr));
        const double afterConcession =
            amount * (100 - toNumber(templateFieldValue(QStringLiteral("billtr.consp"), &rs, nullptr))) / 100;
        totalAmount += amount;
        netAmount += afterConcession;
        // The variables are set before the body text is expanded, so a body line shows sums that
        // already include its own amount.
        library.addvarcoll(QStringLiteral("CURRAMT"), nullToText(amount));
        library.addvarcoll(QStringLiteral("CURRCONSAMT"), nullToText(afterConcession));
        library.addvarcoll(QStringLiteral("TOTAMT"), nullToText(totalAmount));
        library.addvarcoll(QStringLiteral("NETAMT"), nullToText(netAmount));
        printText(tpl->descbody);
    }
    // After the loop there is no current row, so the cursor returns to the first one for the
    // fields used in the foot.
    rs.moveFirst();
    // Pads with empty lines until the foot can start at the template's fixed line. When the body
    // has already reached or passed that line, nothing is added and the foot follows directly.
    if (tpl->detlen > 0)
        while (w->getcurrline() < tpl->detlen)
            w->printline(QString());
    printText(tpl->descfoot);
    if (own)
        w->endrepo();
}

}  // namespace

// Entry point for printing a receipt. It may return early with a message and nothing printed, and
// on the standard path it replaces the caller's rectNo by the number as stored in PAYMENT. Without
// a callerReport it makes its own writer.
void printOpdReceipt(QString& rectNo, bool preview, bool windowsPrint, bool returnReport,
                     std::shared_ptr<printTarget>* reportOut, printTarget* callerReport)
{
    const QString pitch = opdPitchCode();
    ReceiptData d;
    d.receipt = openRecordset(SqlFragment(
        QStringLiteral("select rectno, patno, amt, bdate, PAYMODE, CHQNO, chqdt, bankname from PAYMENT where rectno = ?"),
        {rightTrimmed(rectNo)}));
    d.patno = fieldText(d.receipt, "patno");
    const QString layout = getTuning(QStringLiteral("syoprctyp"), QString());
    if (layout.trimmed().toUpper() == u"C") {
        if (!forms().isBuilt(QStringLiteral("PrintopdRct"))) {
            msgBox(QStringLiteral("The Windows OPD receipt (PrintopdRct) is not built yet: nothing was printed."));
            return;
        }
        showOpdReceiptCrystal(rectNo);
        return;
    }
    // Decides between the report window and direct printing; the page length, the logo and the way
    // the report is ended all depend on it.
    const bool reportWindow = preview || app().printMode == 2;
    if (layout == u"2") {
        printTemplateReceipt(rectNo, reportWindow, callerReport);
        return;
    }

    const int top = static_cast<int>(toNumber(getTuning(QStringLiteral("syoprctop"), QString())));
    const int left = static_cast<int>(toNumber(getTuning(QStringLiteral("syoprcleft"), QString())));
    const int pageLength = static_cast<int>(toNumber(getTuning(QStringLiteral("syoprcplen"), QString())));
    const bool noHeading = isYes(getTuning(QStringLiteral("sydisheadrec"), QStringLiteral("N")));
    // Checked after the drawn and template layouts have branched off, so those two do their own
    // checks.
    if (d.receipt.recordCount() == 0) {
        msgBox(QStringLiteral("No Record found for Receipt no ") + rectNo + u'.');
        return;
    }
    if (getTuning(QStringLiteral("sysopdcount"), QString()).toUpper() == u"Y") {
        const Recordset counter = openRecordset(
            SqlFragment(QStringLiteral("select counterno from zq_pat_counter where patno = ?"), {rightTrimmed(d.patno)}));
        d.counterNo = static_cast<int>(fieldNumber(counter, "counterno"));
    }
    // Layout 4 adds a condition that is never true, so the query keeps its columns but returns no
    // lines. The rest then behaves as for a receipt without lines: no column header, no totals,
    // and the other payments listed.
    d.lines = openRecordset(SqlFragment(
        QStringLiteral("select BILLTR.consdetl, BILLTR.rmks, BILLTR.patno, BILLTR.ispackage, BILLTR.cons, BILLTR.consp, "
                       "BILLTR.qty, BILLTR.labno, BILLTR.descr, BILLTR.icode, BILLTR.amt, BILLTR.packcode, "
                       "BILLTR.doctype, SERVICE.grp from (BILLTR left outer join SERVICE on BILLTR.ICODE = SERVICE.CODE) "
                       "left outer join DMAST on SERVICE.GRP = DMAST.CODE where BILLTR.rectno = ?") +
            (layout == u"4" ? QStringLiteral(" and 1 = 0") : QString()) +
            QStringLiteral(" order by DMAST.ORDNO, BILLTR.PSNO"),
        {rightTrimmed(rectNo)}));
    d.bill = openRecordset(SqlFragment(
        QStringLiteral("select pcode, amt, dptcons, Servicetaxamt, taxableAmt, taxCategory, taxablep, hsno, CONS, "
                       "panel, Roomno, cardno, patno from BILLS where PATNO = ?"),
        {rightTrimmed(d.patno)}));
    // The last check that can stop the standard layout. It comes before the writer is made, so an
    // early return leaves no report half started.
    if (d.bill.recordCount() == 0) {
        msgBox(QStringLiteral("No OPD found for Receipt no ") + rectNo + QStringLiteral(" , for Registartion no ") +
               d.patno);
        return;
    }

    std::shared_ptr<printTarget> own;
    printTarget* w = callerReport;
    if (!w) {
        own = newDocumentWriter(reportWindow);
        w = own.get();
        w->sytop = top;
        // The window takes the page length as it is, even 0, while direct printing sets it just
        // when it is above 0. The logo is set up for the window alone.
        if (reportWindow) {
            w->setpagelen(pageLength);
            w->syleft = left;
            w->PRINHEADER = !noHeading;
            const Recordset logo = openRecordset(SqlFragment(
                QStringLiteral("select reqimg, imgleft, imgtop, imght, imgwid from PAGESET where code = ?"),
                {QStringLiteral("OR")}));
            if (logo.recordCount() > 0 && fieldNumber(logo, "reqimg") == 1)
                w->SetLogoDetails(fieldNumber(logo, "imgleft"), fieldNumber(logo, "imgtop"), fieldNumber(logo, "imght"),
                                  fieldNumber(logo, "imgwid"), programFile(QStringLiteral("logoOPD.bmp")).trimmed(), false);
            // Shares ownership with the caller, so the report stays alive after this function
            // returns. It is handed over before the content is written, and not at all when a
            // callerReport is used or there is no report window.
            if (returnReport && reportOut)
                *reportOut = own;
        } else {
            w->syleft = left;
            if (pageLength > 0)
                w->setpagelen(pageLength);
            w->PRINHEADER = !noHeading;
        }
    }

    d.patient = openRecordset(
        SqlFragment(QStringLiteral("select code, pre, name, age, mons, days, sex, addr1, addr2, state, phone1, phone2 "
                                   "from PATIENT where code = ?"),
                    {rightTrimmed(fieldText(d.bill, "pcode"))}));
    d.patientName = patientNameOf(d.patient);
    rectNo = fieldText(d.receipt, "rectno");
    d.paid = fieldNumber(d.receipt, "amt");
    // Has to come before receiptHeading, which needs the quantity flag and a cursor on the first
    // bill line.
    scanLines(d);
    // The heading is set before the report is started or the caller's header is printed, so that
    // it is in place when the first page begins.
    w->setrepheader(receiptHeading(d, rectNo, pitch));
    if (!own)
        printHeaderPartOn(*w);
    else
        startOwnReport(*w);

    const double balance = printLinesAndTotals(*w, d, pitch);
    printPaymentAndFooter(*w, d, rectNo, balance, pitch);
    // A caller's report is left open, so the caller can go on adding to it and end it.
    if (own)
        w->endrepo(windowsPrint && reportWindow);
}

}  // namespace vitalora
