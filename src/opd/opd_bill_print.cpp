/*
 * Prints an OPD bill as lines of text, either into a report opened here or into one the caller
 * already has open. The entry point reads the bill lines, the bill row and the patient into one
 * BillData, and refuses before opening a report when the lines or the bill are missing. The
 * heading step works from that data and also leaves the tax name and the quantity setting in it
 * for the body, so it has to run first. The steps share the cursor of the lines recordset, so each
 * one depends on where the cursor stands or moves it itself. Payments are read separately by
 * registration number and follow the totals.
 */
#include "opd/opd_bill_print.h"

#include "billing/bill_checks.h"
#include "billing/payment_documents.h"
#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "opd/opd_print_common.h"

namespace vitalora {

namespace {

// Filled in two stages: printOpdBillText opens the three recordsets, and billHeading then sets
// taxName and quantities for printBillBody.
struct BillData {
    Recordset lines;     // the bill lines with their department, by department order and line order
    Recordset bill;
    Recordset patient;
    QString taxName;     // the bill's tax category name
    bool quantities = false;   // setting syopqty
};

// The 22 heading lines.
QStringList billHeading(BillData& d, QString& billNo, const QString& pitch, bool withoutAmounts)
{
    // Reads whichever line the cursor is on, so the caller must have moved to the first line. Bill
    // number, bill date, registration number and doctor come from that one line.
    const Recordset& first = d.lines;
    const Recordset& b = d.bill;
    const Recordset& a = d.patient;
    QStringList h;
    // An unset heading text still adds its empty line. The same holds for the optional lines
    // below, so the heading keeps its 22 lines whatever the bill contains.
    for (int n = 1; n <= 8; ++n)
        h << getTuning(QStringLiteral("syopblhd%1").arg(n), QString());
    billNo = fieldText(first, "billno");
    // A label of 12 columns and the colon take 13, which is the indent the second and third
    // address lines use. With a value of 29, a second label of 13 and a value of 15, a line is 70
    // columns wide.
    auto cell = [](const QString& label) { return bold(padLeft(label, 12) + u':'); };
    h << pitch + cell(QStringLiteral("Bill No")) + padLeft(billNo, 29) + cell(QStringLiteral("Bill Date")) +
             padLeft(dateText(fieldDate(first, "bdate"), QStringLiteral("dd/MMM/yyyy")), 15);

    const QString pre = fieldText(a, "pre").trimmed();
    const QString name = pre.isEmpty() ? fieldText(a, "name") : pre + u' ' + fieldText(a, "name");
    const QString sexWord = getTuning(QStringLiteral("syshsexas"), QStringLiteral("Sex"));
    const QString age = fieldText(a, "age");
    const QString sex = fieldText(a, "sex");
    // An age that reads as 0 is left out of both label and value. Age 34 and sex M print as "Age/
    // Sex" with "34/M"; age 0 prints the sex word with "M".
    const bool noAge = toNumber(age) == 0;
    h << pitch + cell(QStringLiteral("Name ")) + padLeft(name, 29) +
             cell(noAge ? sexWord + u' ' : QStringLiteral("Age/ ") + sexWord) +
             padLeft(noAge ? sex : age + u'/' + sex, 15);
    h << pitch + cell(QStringLiteral("Patient ID")) + padLeft(fieldText(a, "code"), 29) + cell(QStringLiteral("Reg.No ")) +
             padLeft(fieldText(first, "patno"), 15);

    // CONS means different things in the two tables: on a bill line it is the consultant, on the
    // bill row it is the referring doctor, as savebill stores them.
    const QString doctor = fieldText(first, "CONS");
    h << padLeft(doctor.trimmed().isEmpty() ? QString() : cell(QStringLiteral("Doctor ")) + getConsultantName(doctor),
                 kOpdWidth);
    const QString referrer = fieldText(b, "CONS").trimmed();
    h << padLeft(referrer.isEmpty() ? QString()
                                    : cell(QStringLiteral("Referd By")) + padLeft(getConsultantName(referrer), 50),
                 kOpdWidth);
    const QString panel = fieldText(b, "panel").trimmed();
    QString panelText;
    if (!panel.isEmpty()) {
        panelText = lookupByCode(panel, QStringLiteral("Panel")).trimmed();
        if (!fieldText(b, "hsno").isEmpty())
            panelText += u'(' + fieldText(b, "hsno").trimmed() + u')';
    }
    h << padLeft(panel.isEmpty() ? QString() : cell(QStringLiteral("Panel")) + padLeft(panelText, 50), kOpdWidth);
    // Not printed in the heading; it is kept for the tax line among the totals.
    d.taxName = lookupByCode(fieldText(b, "taxCategory"), QStringLiteral("Vela_taxcategory"));
    const QString room = fieldText(b, "Roomno");
    h << padLeft(room.trimmed().isEmpty() ? room : cell(QStringLiteral("Room No.")) + padLeft(room, 50), kOpdWidth);

    const bool address = isYes(getTuning(QStringLiteral("SYRQADD"), QStringLiteral("Y")));
    const QString addr1 = fieldText(a, "addr1");
    h << padLeft(address && !addr1.trimmed().isEmpty() ? cell(QStringLiteral("Address")) + padLeft(addr1, 29) : QString(),
                 kOpdWidth);
    // With the address switched off, its lines stay in the heading as blanks.
    h << (address ? spaces(13) + fieldText(a, "addr2") : QString());
    h << (address ? spaces(13) + fieldText(a, "state") : QString());
    const QString phone1 = fieldText(a, "phone1");
    // The second phone number appears only beside a first one.
    h << (phone1.trimmed().isEmpty()
              ? phone1
              : cell(QStringLiteral("Phone")) + phone1.trimmed() + QStringLiteral("  ") + fieldText(a, "phone2").trimmed());

    // The captions below and the lines in printBillBody must use the same columns, so the setting
    // is read once here and kept.
    d.quantities = isYes(getTuning(QStringLiteral("syopqty"), QStringLiteral("N")));
    const QString amountCaption = withoutAmounts ? QString() : padRight(QStringLiteral("Amount"), 15);
    h << opdRule();
    // Both forms give the text 55 columns (10 + 5 + 40 with quantities), so the amount stays in
    // the same 15 columns after it.
    h << pitch + (d.quantities ? bold(padRight(QStringLiteral("Quantity"), 10) + spaces(5) +
                                      padLeft(QStringLiteral("Description "), 40) + amountCaption)
                               : bold(padLeft(QStringLiteral("Description "), 55) + amountCaption));
    h << opdRule();
    return h;
}

// The lines (or department totals), the totals block, the narration and the remark.
void printBillBody(printTarget& w, BillData& d, const QString& pitch, bool summarised, bool withoutAmounts)
{
    Recordset& lines = d.lines;
    const QString sym = currencySymbol();
    // One line with a concession percentage is enough to bring in the concession, the net amount
    // and the narration. The bill's own concession figure does not decide this.
    bool concessionFlag = false;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        if (fieldNumber(lines, "consp") != 0)
            concessionFlag = true;
    // The scan above ended past the last line, and the first department is read next.
    lines.moveFirst();

    const bool wrap = isYes(getTuning(QStringLiteral("syoprqwrap"), QStringLiteral("Y")));
    const QString panel = fieldText(d.bill, "panel");
    auto deptName = [](const QString& code) { return lookupByCode(code, QStringLiteral("DMAST")); };
    auto deptLine = [&](const QString& code) { w.printline(pitch + spaces(5) + bold(deptName(code))); };
    auto deptTotalLine = [&](const QString& code, double amount) {
        w.printline(pitch + spaces(5) + bold(padLeft(deptName(code), 50)) + money(amount, 15));
    };
    // Trimmed and upper-cased on both sides of the comparison, so a difference in case or padding
    // starts no new department.
    QString current = fieldText(lines, "grp").trimmed().toUpper();
    if (!summarised)
        deptLine(current);
    double deptTotal = 0;
    double total = 0;
    QString lastRemark;
    for (; !lines.eof(); lines.moveNext()) {
        const QString dept = fieldText(lines, "grp").trimmed().toUpper();
        // A change of code closes the department, so its lines must stand together, as the query's
        // order gives when departments have different ORDNO values. Summarised, lines of A 100, A
        // 50 and B 30 print A 150 on reaching B, restart at 0, and leave B 30 for after the loop.
        if (dept != current) {
            if (summarised) {
                deptTotalLine(current, deptTotal);
                deptTotal = 0;
            } else {
                deptLine(dept);
            }
            current = dept;
        }
        const QString descr = serviceLineDescription(lines, panel, true);
        const double amt = fieldNumber(lines, "amt");
        // A line's amt is rate times quantity before concession: 2 at 150 with 10% adds 300 here,
        // and the 30 shows only in the concession line.
        total += amt;
        deptTotal += amt;
        if (!summarised) {
            printServiceLine(w, pitch, d.quantities, fieldNumber(lines, "qty"), descr,
                             withoutAmounts ? QString() : money(amt, 15), wrap, true);
            // The last line's remark wins, even when it is empty. A summarised bill never sets it
            // and so prints no remark.
            lastRemark = fieldText(lines, "rmks");
        }
    }
    // No change of code follows the last department, so its total is printed here.
    if (summarised)
        deptTotalLine(current, deptTotal);
    w.printline(opdRule());
    // Leaves out the narration and the remark as well as the totals.
    if (withoutAmounts)
        return;

    const double tax = fieldNumber(d.bill, "Servicetaxamt");
    w.printline(pitch + bold(padRight(QStringLiteral("TOTAL ..... "), 51) + u' ' + sym) + money(total, 15));
    // Tax figures are taken as stored on the bill, not worked out again here.
    if (tax > 0) {
        w.printline(pitch + bold(padRight(QStringLiteral("Taxable Amount ..... "), 51) + u' ' + sym) +
                    money(fieldNumber(d.bill, "taxableAmt"), 15));
        w.printline(pitch +
                    bold(padRight(d.taxName.trimmed() + u'(' + plainNumber(fieldNumber(d.bill, "taxablep")) +
                                      QStringLiteral("%)..... "),
                                  51) +
                         u' ' + sym) +
                    money(tax, 15));
    }
    if (concessionFlag) {
        // The bill's concession and net amount as stored: a concession rounded to whole rupees is
        // the bill's, not what its lines' percentages come to, and it is what was paid against.
        w.printline(pitch + padRight(QStringLiteral("Concession Allowed      ..........  "), 52) + sym +
                    QStringLiteral("(-)") + money(fieldNumber(d.bill, "dptcons"), 12));
        // The stored net already includes the tax. In updtamt a total of 1000 less 100 leaves 900,
        // 5% tax adds 45, and 945 is stored.
        w.printline(pitch + padRight(QStringLiteral("Net Bill Amount ..... "), 51) + u' ' + sym +
                    money(fieldNumber(d.bill, "amt"), 15));
    }
    w.printline(opdRule());
    if (concessionFlag) {
        // The loop left the cursor past the end, so it must go back before a field is read.
        // savebill writes the same narration on each line, so the first one serves.
        lines.moveFirst();
        const QString narration = fieldText(lines, "consdetl");
        if (!narration.trimmed().isEmpty())
            w.printline(pitch + padLeft(QStringLiteral("Narration"), 10) + u':' + padLeft(narration, 60));
    }
    if (!lastRemark.trimmed().isEmpty())
        w.printline(pitch + lastRemark);
}

// The money received against the registration, receipt by receipt.
void printBillPayments(printTarget& w, const QString& patno, const QString& pitch)
{
    // The live payments: a receipt cancelled (by a refund too) is no money received.
    SqlFragment sql(QStringLiteral("select * from PAYMENT where patno = ? and amt > 0 and "), {rightTrimmed(patno)});
    sql += liveRowsOfGroup(QStringLiteral("PAYMENT"));
    Recordset payments = openRecordset(sql);
    // Without a payment the whole block is dropped, including its rules and its total.
    if (payments.recordCount() == 0)
        return;
    w.printline(opdRule());
    w.printline(pitch + bold(QStringLiteral("Less Payments: ")));
    w.printline(opdRule());
    double paid = 0;
    for (payments.moveFirst(); !payments.eof(); payments.moveNext()) {
        paid += fieldNumber(payments, "amt");
        w.printline(pitch + padLeft(QStringLiteral("Receipt No."), 11) + padLeft(QStringLiteral("Date"), 11) + u' ' +
                    padRight(QStringLiteral("Amount"), 12) + spaces(4) + padLeft(QStringLiteral("Mode"), 4));
        const QString mode = fieldText(payments, "PAYMODE");
        QString chequeNo, chequeDate, bank;
        // Mode "C" is cash and has no cheque details. For other modes the date and bank are read
        // only when there is a cheque number, so a payment without one gets no bracketed line.
        if (mode != u"C") {
            chequeNo = fieldText(payments, "CHQNO");
            if (!chequeNo.trimmed().isEmpty()) {
                chequeDate = dateText(fieldDate(payments, "chqdt"), QStringLiteral("dd/MMM/yyyy"));
                bank = fieldText(payments, "bankname");
            }
        }
        const Recordset kind =
            openRecordset(SqlFragment(QStringLiteral("select name from paytype where code = ?"), {rightTrimmed(mode)}));
        // A mode with no row in paytype prints its bare code.
        const QString modeText = kind.recordCount() > 0 ? padLeft(fieldText(kind, "name"), 12) : mode;
        // The date is not padded: dd/MMM/yyyy takes the 11 columns its caption has.
        w.printline(pitch + padLeft(fieldText(payments, "rectno"), 11) +
                    dateText(fieldDate(payments, "bdate"), QStringLiteral("dd/MMM/yyyy")) + u' ' +
                    padRight(money(fieldNumber(payments, "amt"), 0), 12) + spaces(4) + padLeft(modeText, 10) + u' ');
        if (!chequeNo.trimmed().isEmpty() || !bank.trimmed().isEmpty())
            w.printline(pitch + QStringLiteral("     ( ") + padLeft(chequeNo, 10) + u' ' + padLeft(chequeDate, 11) + u' ' +
                        padLeft(bank.trimmed(), 15) + QStringLiteral(" )"));
    }
    w.printline(opdRule());
    w.printline(pitch + bold(padRight(QStringLiteral("Total Payments (-) "), 51) + u' ' + currencySymbol()) +
                money(paid, 15));
}

}  // namespace

void printOpdBillText(const QString& patno, QString& billNo, bool preview, bool windowsPrint, bool summarised,
                      bool withoutAmounts, bool returnReport, std::shared_ptr<printTarget>* reportOut,
                      printTarget* callerReport)
{
    // This branch leaves before any bill data is read. Only the registration, billNo and
    // summarised are passed on; the preview, amount and report arguments have no effect there.
    if (getTuning(QStringLiteral("syopbtyp"), QStringLiteral("D")).toUpper() == u"C") {
        if (!forms().isBuilt(QStringLiteral("PrintopdBill"))) {
            msgBox(QStringLiteral("The Windows OPD bill (PrintopdBill) is not built yet: nothing was printed."));
            return;
        }
        showOpdBillCrystal(patno, billNo, summarised);
        return;
    }
    if (app().printMode == 2)
        preview = true;
    // The margins drop their fraction while the page length is rounded half to even: a margin of
    // 4.9 becomes 4, a length of 72.5 becomes 72 and 71.5 also 72.
    const int top = static_cast<int>(toNumber(getTuning(QStringLiteral("syopbltop"), QString())));
    const int left = static_cast<int>(toNumber(getTuning(QStringLiteral("syopblleft"), QString())));
    const int pageLength = static_cast<int>(roundHalfEven(toNumber(getTuning(QStringLiteral("syopbllen"), QString()))));
    QStringList footers;
    for (int n = 1; n <= 5; ++n)
        footers << withUserName(getTuning(QStringLiteral("syopblft%1").arg(n), QString()));

    BillData d;
    // The inner joins drop a bill line whose service or department has no master row, so it is
    // missing from the printed lines and from the total. If no line is left, the bill is refused
    // just below.
    d.lines = openRecordset(SqlFragment(
        QStringLiteral("select billtr.*, service.grp from billtr, service, DMAST where billtr.patno = ? and "
                       "service.code = billtr.icode and DMAST.CODE = SERVICE.GRP order by DMAST.ORDNO, BILLTR.PSNO"),
        {rightTrimmed(patno)}));
    if (d.lines.recordCount() == 0) {
        msgBox(QStringLiteral("This is not an OPD receipt"));
        return;
    }
    d.bill = openRecordset(SqlFragment(QStringLiteral("select * from bills where PATNO = ?"), {rightTrimmed(patno)}));
    if (d.bill.recordCount() == 0) {
        msgBox(QStringLiteral("This Bill is not defined properly for OPD No ") + patno);
        return;
    }

    // Stays empty when the caller supplies a report, so it also serves as the test for whether
    // this function starts and ends the report.
    std::shared_ptr<printTarget> own;
    printTarget* w = callerReport;
    if (!w) {
        own = newDocumentWriter(preview);
        w = own.get();
        w->sytop = top;
        // A length of 0 or less leaves the writer's own page length in place.
        if (pageLength > 0)
            w->setpagelen(pageLength);
        w->syleft = left;
        w->PRINHEADER = false;
        // Shares ownership, so the report window outlives this call; otherwise the last reference
        // held here ends on return.
        if (preview && returnReport && reportOut)
            *reportOut = own;
    }
    const QString pitch = opdPitchCode();
    // Found through the bill's pcode, so it has to come after the check that the bill exists.
    d.patient = openRecordset(
        SqlFragment(QStringLiteral("select * from patient where code = ?"), {rightTrimmed(fieldText(d.bill, "pcode"))}));
    d.lines.moveFirst();
    // Must come before the body, which uses the tax name and quantity setting filled in by
    // billHeading. Heading and footers are set on a caller's report too; margins and page length
    // are not.
    w->setrepheader(billHeading(d, billNo, pitch, withoutAmounts));
    w->setpagefooter(1, footers);
    if (own)
        startOwnReport(*w);
    else
        printHeaderPartOn(*w);

    printBillBody(*w, d, pitch, summarised, withoutAmounts);
    if (!withoutAmounts)
        printBillPayments(*w, patno, pitch);
    w->printline(QString());
    w->printline(QString());
    w->printline(pitch + padRight(QStringLiteral("___________"), kOpdWidth));
    w->printline(pitch + padRight(QStringLiteral("Auth. Sign."), kOpdWidth));
    // A caller's report stays open for whatever the caller prints next. windowsPrint counts only
    // with a preview, including one forced by print mode 2.
    if (own)
        w->endrepo(windowsPrint && preview);
}

}  // namespace vitalora
