/*
 * Prints three one-patient slips, the discharge slip, the consent form and the OPD slip, on the
 * text printer or in a preview window. Each print function runs one query keyed on the
 * registration number, and stops with a message if no row comes back. Otherwise it creates a fresh
 * print target, starts the report, sends the lines one by one and ends the report. The functions
 * share no state beyond the application's printer codes and left margin, which they only read.
 * Registration makes the same functions callable by name with a positional argument list.
 */
#include "ipd/print/ipd_slips_print.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_document_print.h"
#include "printing/text_printer.h"

namespace vitalora {

namespace {

const QString kUnable = QStringLiteral("Unable to print the report");

QString dashes()
{
    // 75 columns is also the full width from which the discharge summary's line length is worked
    // out, so the two numbers belong together.
    return repeatText(QStringLiteral("-"), 75);
}

// The writer of a slip: its own margins and page length.
std::unique_ptr<printTarget> newSlipTarget(bool preview)
{
    // Both branches hand ownership to the caller, so the target lives until the print function
    // returns and must not be kept beyond that.
    if (preview)
        return newBillWindow();
    return std::make_unique<printclass>();
}

// Returns true when the caller has to stop. The print functions call it before creating their
// target, so a refused slip opens no window and starts no report.
bool refuseEmpty(const Recordset& rs)
{
    if (!rs.eof())
        return false;
    msgBox(kUnable, MsgButtons::Ok, MsgIcon::Critical);
    return true;
}

}  // namespace

// The inner joins make the patient and the consultant mandatory: a bill whose consultant code has
// no match gives no row and is refused. The disease is a left join, so a bill without a matching
// one still prints.
void printDischargeSlip(const QString& patno, bool preview)
{
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select bills.summary, bills.discussion, bills.wtdis, bills.patno, bills.pcode, patient.pre, "
                       "patient.name, patient.sex, bills.admission, bills.discharge, bills.disdate, bills.cons, "
                       "consmast.name as conname, disease.name as diseasename "
                       "from bills inner join patient on patient.code = bills.pcode "
                       "inner join consmast on consmast.code = bills.cons "
                       "left join disease on disease.code = bills.disease where bills.patno = ?"),
        {patno}));
    if (refuseEmpty(rs))
        return;
    const QString on = app().printerCodes.prnBoldOn;
    const QString off = app().printerCodes.prnBoldOff;
    // The discharge flag decides, not the date: unless it is exactly "Y", the value stays empty
    // even if disdate is filled, and the heading line prints with its caption alone.
    const QString discharge = fieldText(rs, "discharge") == u"Y"
                                  ? billDate(rs.value(QStringLiteral("disdate")), QStringLiteral("dd/MMM/yyyy H:mm"))
                                  : QString();
    const QString sexCaption = getTuning(QStringLiteral("syshsexas"), QStringLiteral("Sex"));
    // Padding is applied to the text before the bold codes are put around it, so the codes do not
    // use up column width. The cut at 17 for both dates fits the format exactly: 11 characters of
    // date with a three-letter month, a space, and up to 5 of time.
    QStringList heading{
        on + spaces(30) + QStringLiteral(" Discharge Slip ") + off,
        spaces(26) + QStringLiteral("Date : ") + todayText() + spaces(11) + QStringLiteral("Time : ") + timeText(),
        QStringLiteral("Name :") + on + fieldText(rs, "pre").left(3) + padLeft(fieldText(rs, "name"), 17) + off +
            QStringLiteral("PatCode :") + padLeft(fieldText(rs, "pcode") + spaces(5), 20) + spaces(5) + QStringLiteral("Reg. no. :") +
            fieldText(rs, "patno"),
        sexCaption + QStringLiteral(" :") + fieldText(rs, "sex").left(1),
        QStringLiteral("Examined By :") + fieldText(rs, "conname").left(20) + spaces(30) + QStringLiteral("Dignosis :") +
            fieldText(rs, "diseasename").left(20),
        QStringLiteral("Date Of Admission: ") +
            billDate(rs.value(QStringLiteral("admission")), QStringLiteral("dd/MMM/yyyy H:mm")).left(17),
        QStringLiteral("Date of Discharge: ") + discharge.left(17) + spaces(26),
        dashes()};
    std::unique_ptr<printTarget> t = newSlipTarget(preview);
    // The heading is handed over before the report starts, unlike the other two slips, which have
    // none and print their title as ordinary lines.
    t->setrepheader(heading);
    t->startreport(nullptr);
    t->printline(QStringLiteral("Weight:") + spaces(15) + fieldText(rs, "wtdis"));
    t->printline(QStringLiteral("Discussion:") + spaces(15) + fieldText(rs, "discussion"));
    t->printline(dashes());
    // The summary in pieces as wide as the line leaves room for; a margin that leaves none
    // prints it whole.
    const QString summary = fieldText(rs, "summary");
    // The left margin takes columns from the line, so a margin of 5 leaves 70 for text. A margin
    // of 75 or more gives zero or less, which must not reach the division below.
    const int width = 75 - app().pageLeft;
    t->printline(QStringLiteral("Summary"));
    if (width <= 0) {
        t->printline(summary);
    } else {
        // With a width of 70, 150 characters give 150 / 70 + 1 = 3 pieces of 70, 70 and 10. An
        // exact multiple such as 140 also gives 3, the last one empty, and an empty summary gives
        // one blank line. The cut goes by character count, so it can fall inside a word.
        const int pieces = summary.size() / width + 1;
        for (int i = 0; i < pieces; ++i)
            t->printline(summary.mid(i * width, width));
    }
    t->endrepo();
}

// Needs a billtr row as well as the patient and consultant, since all three are inner joins; a
// bill without one is refused. If several billtr rows match, the form still prints once, because
// the recordset is never advanced.
void printConsentForm(const QString& patno, bool preview)
{
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select billtr.power, bills.disease, bills.consinch, patient.pre, bills.patno, bills.cons, "
                       "bills.admission, patient.name as pname, patient.dob, patient.religion, patient.nation, patient.occ, "
                       "patient.sex, patient.age, consmast.name as conname "
                       "from bills inner join patient on patient.code = bills.pcode "
                       "inner join consmast on consmast.code = bills.cons "
                       "inner join billtr on billtr.patno = bills.patno where bills.patno = ?"),
        {patno}));
    if (refuseEmpty(rs))
        return;
    const QString on = app().printerCodes.prnBoldOn;
    const QString off = app().printerCodes.prnBoldOff;
    const QString two = spaces(2);
    std::unique_ptr<printTarget> t = newSlipTarget(preview);
    t->startreport(nullptr);
    const QVariant admission = rs.value(QStringLiteral("admission"));
    // The braced list is built in full before the first line prints, and every entry must be a
    // QString for the loop to deduce one element type.
    for (const QString& line :
         {spaces(30) + on + QStringLiteral("Consent Form") + off, dashes(),
          two + QStringLiteral("Registration No") + spaces(3) + QStringLiteral(": ") + on + fieldText(rs, "patno") + off,
          two + QStringLiteral("Name") + spaces(14) + QStringLiteral(": ") + on + fieldText(rs, "pre").trimmed() + u' ' +
              padLeft(fieldText(rs, "pname"), 22) + off + QStringLiteral("Age") + spaces(9) + QStringLiteral(": ") + fieldText(rs, "age"),
          two + QStringLiteral("Date Of Birth") + spaces(5) + QStringLiteral(": ") +
              padLeft(billDate(rs.value(QStringLiteral("dob")), QStringLiteral("dd/MMM/yyyy")), 25) + QStringLiteral("Sex") +
              spaces(9) + QStringLiteral(": ") + fieldText(rs, "sex"),
          two + QStringLiteral("Religion") + spaces(10) + QStringLiteral(": ") + padLeft(fieldText(rs, "religion"), 25) +
              QStringLiteral("Nationality : ") + fieldText(rs, "nation"),
          two + QStringLiteral("Occupation") + spaces(8) + QStringLiteral(": ") + fieldText(rs, "occ").left(10),
          two + QStringLiteral("Admitted By") + spaces(7) + QStringLiteral(": ") + padLeft(fieldText(rs, "consinch"), 25) +
              QStringLiteral("Dignosis ") + spaces(3) + QStringLiteral(": ") + fieldText(rs, "disease"),
          two + QStringLiteral("Date Of Admission : ") + padLeft(billDate(admission, QStringLiteral("dd/MMM/yyyy")), 25) +
              QStringLiteral("Time") + spaces(8) + QStringLiteral(": ") + billDate(admission, QStringLiteral("H:mm")).left(10),
          two + QStringLiteral("Room No") + spaces(11) + QStringLiteral(": ") + padLeft(fieldText(rs, "power"), 25) +
              QStringLiteral("Consultant") + spaces(2) + QStringLiteral(": ") + fieldText(rs, "conname"),
          dashes()})
        t->printline(line);
    t->endrepo();
}

// Joins only the bill and the patient, so this slip still prints for a bill whose consultant or
// billtr row is absent, where the consent form would refuse.
void printOpdSlip(const QString& patno, bool preview)
{
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select bills.rectno, patient.pre, bills.patno, patient.name, patient.sex, patient.age "
                       "from bills inner join patient on patient.code = bills.pcode where bills.patno = ?"),
        {patno}));
    if (refuseEmpty(rs))
        return;
    const QString on = app().printerCodes.prnBoldOn;
    const QString off = app().printerCodes.prnBoldOff;
    const QString two = spaces(2);
    std::unique_ptr<printTarget> t = newSlipTarget(preview);
    t->startreport(nullptr);
    for (const QString& line :
         {spaces(30) + on + QStringLiteral("OPD SLIP") + off, dashes(),
          two + QStringLiteral("Registration NO : ") + on + fieldText(rs, "patno") + off,
          two + QStringLiteral("Recipet NO") + spaces(6) + QStringLiteral(": ") + on + fieldText(rs, "rectno") + off,
          two + QStringLiteral("Name") + spaces(12) + QStringLiteral(": ") + on + fieldText(rs, "pre").trimmed() + u' ' +
              fieldText(rs, "name") + off,
          two + QStringLiteral("Sex") + spaces(13) + QStringLiteral(": ") + on + fieldText(rs, "sex") + off + spaces(30) +
              QStringLiteral("Age : ") + fieldText(rs, "age"),
          dashes()})
        t->printline(line);
    t->endrepo();
}

void registerSlipPrinting()
{
    // The names are what callers look up, and the arguments go by position: registration number,
    // then preview. A list without the second value yields false, which selects the printer rather
    // than the window.
    auto& procedures = mainProcedures();
    procedures.add(QStringLiteral("printDischargeSlip"),
                   [](const QVariantList& a) { printDischargeSlip(nullToText(a.value(0)), a.value(1).toBool()); });
    procedures.add(QStringLiteral("printConsentForm"),
                   [](const QVariantList& a) { printConsentForm(nullToText(a.value(0)), a.value(1).toBool()); });
    procedures.add(QStringLiteral("printOpdSlip"),
                   [](const QVariantList& a) { printOpdSlip(nullToText(a.value(0)), a.value(1).toBool()); });
}

}  // namespace vitalora
