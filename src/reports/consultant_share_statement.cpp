/*
 * Lays out consultants' shares of billed services in two forms: a text statement printed line by
 * line to a printer or a report window, and a tabular listing returned as a report object. The
 * statement walks its rows once, breaking first on the consultant code and then on type, balance
 * and panel. Its detail lines, group totals, rules and headings go through PrintShareLine, so they
 * share one column layout. Each group's totals are also kept until the consultant ends, to feed a
 * closing summary table. The listing copies grid lines into in-memory rows and describes its
 * columns, grouping and totals instead of printing. Both take widths, period and captions from the
 * same ShareReportChoices.
 */
#include "reports/consultant_share_report.h"

#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/report_window_pages.h"
#include "printing/text_printer.h"
#include "reports/consultant_share_parts.h"

#include <cmath>

namespace vitalora {

namespace consultant_share_report {

// A column's width from its box: the text as a whole number, 0 when it is not above 0.
int widthOf(const QString& box)
{
    const double n = toNumber(box);
    // Rounds halves upwards, so 12.5 gives 13, while 0.4 gives 0 and hides the column in the
    // statement just as an unset box does.
    return n > 0 ? int(std::lround(n)) : 0;
}

} // namespace consultant_share_report

// --- The statement ---

QString PrintShareLine(printTarget* target, bool retonly, int prntype, const ShareWidths& widths, const QString& billno,
                       const QString& regno, const QDateTime& bdate, const QString& patient, const QString& service,
                       const QString& servicedoctype, double gross, double concamt, double net, double share,
                       const QString& Source, bool bold, const QString& MERGECOLUMNSTRING, const QString& panel,
                       const QString& referBy)
{
    using consultant_share_report::widthOf;
    QString line;
    // Counts the characters taken by the columns left of the amounts, so that a merged label can
    // later fill exactly that space.
    int position = 0;
    const QString separator = prntype == share_line::Rule ? QStringLiteral("-") : QStringLiteral(" ");
    // A text column; one blank (a dash on a rule) after it unless it trails the amounts.
    const auto textColumn = [&](const QString& box, const char* heading, const QString& value, bool trailing = false) {
        const int w = widthOf(box);
        if (w == 0)
            return;
        // Any prntype other than Headings or Rule is laid out as values.
        line += prntype == share_line::Headings ? padLeft(QString::fromLatin1(heading), w)
                : prntype == share_line::Rule   ? repeatText(QStringLiteral("-"), w)
                                                : padLeft(value, w);
        if (trailing)
            return;
        line += separator;
        // The extra 1 is the separator. Trailing columns return before this, because they stand
        // right of the amounts and must not widen the merged label.
        position += w + 1;
    };
    textColumn(widths.billno, "Billno", billno);
    textColumn(widths.regno, "Regn No.", regno);
    if (const int w = widthOf(widths.date); w > 0) {
        // The date's heading and rule are 8 wide whatever the box says; a date after 01/01/1990 prints.
        if (prntype == share_line::Headings)
            line += padLeft(QStringLiteral("Date"), 8);
        else if (prntype == share_line::Rule)
            line += repeatText(QStringLiteral("-"), 8);
        else
            line += bdate > localDateTime(QDate(1990, 1, 1), QTime(0, 0)) ? consultant_share_report::dateText(bdate)
                                                                          : spaces(8);
        line += separator;
        position += w + 1;
    }
    textColumn(widths.patname, "Patient", patient);
    textColumn(widths.servname, "Service", service);
    textColumn(widths.chargeType, "Type", servicedoctype);
    // A merged label replaces all the text columns built so far, so the amounts that follow stay
    // in their columns. With only billno at 10 and regno at 8 switched on, position is 11 + 9 = 20
    // and the label is padded to 20. This must run before the first amount is added, or the
    // amounts would be overwritten too.
    if (!MERGECOLUMNSTRING.trimmed().isEmpty())
        line = padLeft(MERGECOLUMNSTRING, position);
    // Amounts leave position alone, since the merged label has already been placed by the time
    // they are added.
    const auto amountColumn = [&](const QString& box, const char* heading, double value) {
        const int w = widthOf(box);
        if (w == 0)
            return;
        line += prntype == share_line::Headings ? padRight(QString::fromLatin1(heading), w)
                : prntype == share_line::Rule   ? repeatText(QStringLiteral("-"), w)
                                                : formatAmount(value, amount::Decimals, false, true, w);
        line += separator;
    };
    amountColumn(widths.gross, "Amount", gross);
    amountColumn(widths.concession, "Conc.", concamt);
    amountColumn(widths.net, "Net Amt", net);
    amountColumn(widths.share, "Share", share);
    textColumn(widths.source, "Source", Source, true);
    textColumn(widths.panelCode, "Panel", panel, true);
    textColumn(widths.referBy, "Refer By", referBy, true);
    // The bold codes go on after all padding is done, so they take no part in the column widths.
    if (bold)
        line = boldOn() + line + boldOff();
    // The line is returned in every case, but printed only with a target and retonly false.
    // PrintShareStatement passes a null target to build its rule and headings once and reuse them.
    if (!retonly && target)
        target->printline(line);
    return line;
}

namespace {

// Up to the group's unit members with their summed shares; no member is lost.
struct ShareUnitSlot {
    QString code;
    QString name;
    double share = 0;
};

// Adds consamt to the member's slot, or opens a new slot at the end. Codes match without regard to
// case or outer blanks: "A1 " with 100 followed by "a1" with 50 leaves one slot of 150. The code
// and name of the first entry are the ones kept, and slots stay in order of first appearance.
void makeentryforunits(QList<ShareUnitSlot>& slots, const QString& code, const QString& name, double consamt)
{
    for (ShareUnitSlot& slot : slots)
        if (slot.code.trimmed().toUpper() == code.trimmed().toUpper()) {
            slot.share += consamt;
            return;
        }
    slots.append({code, name, consamt});
}

QString unitLabel(const QString& name, const QString& code)
{
    return padLeft(name.trimmed() + u'(' + code.trimmed() + u')', 50);
}

// Uses the same format settings as the amount columns of PrintShareLine, so unit and summary
// figures read like those in the table.
QString statementAmount(double value, int width)
{
    return formatAmount(value, amount::Decimals, false, true, width);
}

// One printed group of a consultant, for the summarized table.
struct clsSummCuts {
    int Balance = 0;
    int optype = 0;
    int panel = 0;
    double netamt = 0;
    double shareAmt = 0;
    std::array<QString, 4> unitLabels;
    std::array<double, 4> unitShares{};
};

// The panel figure changes the wording only for unsettled in-patient bills. Groups still break on
// it everywhere, so two settled groups that differ only in panel print under the same heading.
// summaryLabel makes the same choices and has to be kept in step.
QString groupHeading(int type, int balance, int panel)
{
    if (type == 0)
        return balance == 0 ? QStringLiteral("OUT PATIENT BILLS (Settled)")
                            : QStringLiteral("OUT PATIENT BILLS (Un-Settled)");
    if (balance == 0)
        return QStringLiteral("IN PATIENT BILLS (Settled)");
    return panel == 0 ? QStringLiteral("IN PATIENT BILLS (Cash Un-Settled)")
                      : QStringLiteral("IN PATIENT BILLS (Panel Un-Settled)");
}

QString summaryLabel(int type, int balance, int panel)
{
    if (type == 0)
        return balance == 0 ? QStringLiteral("OPD Settled Bills ") : QStringLiteral("OPD Un-Settled Bills ");
    if (balance == 0)
        return QStringLiteral("IPD Settled Bills ");
    return panel == 0 ? QStringLiteral("IPD Cash-UnSettled Bills ") : QStringLiteral("IPD Panel-UnSettled Bills ");
}

// Gives an empty text for any other patient choice, so the header then carries only the payment
// wording, if there is one.
QString patientsPhrase(const ShareReportChoices& c)
{
    return c.patients == SharePatients::Regular          ? QStringLiteral("For Regular Patients ")
           : c.patients == SharePatients::SelectedPanels ? QStringLiteral("For selected panels ")
                                                         : QString();
}

QString basisText(const ShareReportChoices& c)
{
    return c.dateBasedOnClearing ? QStringLiteral("(Based on Bill Clearing Date)")
                                 : QStringLiteral("(Based on Billing Date)");
}

} // namespace

// The window flag must agree with the real type of target: repwin when true, printclass when
// false. The casts below are unchecked, so a mismatch is undefined behaviour. Rows must come
// sorted by consultant and, within one, by type, balance and panel, because breaks are found by
// comparing neighbouring rows; a group that is split up would be printed and totalled in pieces.
void PrintShareStatement(printTarget& target, bool window, const ShareRows& rows, const ShareReportChoices& c)
{
    // Leaves before the target is touched, so neither startreport nor endrepo is called for an
    // empty result.
    if (rows.isEmpty()) {
        msgBox(QString::fromLatin1(kShareNoData));
        return;
    }
    const ShareWidths& w = c.widths;
    // Lies before the 01/01/1990 limit in PrintShareLine, so lines without a bill date get blanks
    // in the date column.
    const QDateTime noDate(QDate(1900, 1, 1), QTime(0, 0));
    const auto tableLine = [&](int kind, bool bold) {
        return PrintShareLine(nullptr, true, kind, w, {}, {}, noDate, {}, {}, {}, 0, 0, 0, 0, {}, bold, {}, {}, {});
    };
    QString patients = patientsPhrase(c);
    if (c.payment == SharePayment::Cash)
        patients += QStringLiteral(" For Cash Patients");
    else if (c.payment == SharePayment::Credit)
        patients += QStringLiteral(" For Credit Patients");
    const QString basis = boldOn() + padCentre(basisText(c), 130) + boldOff();
    const QString rule = tableLine(share_line::Rule, false);
    const QString headings = tableLine(share_line::Headings, true);
    // This is wording only. No row is dropped here for a zero share, so the rows passed in must
    // already fit the choice.
    const QString filter =
        c.showZeroShare ? QString() : QStringLiteral("Showing only those entries which have share defined");
    if (window)
        static_cast<repwin&>(target).setReportFontSize(8);
    target.PRINHEADER = true;
    const QLocale locale;
    target.setrepheader({QStringLiteral("`compress`") + boldOn() +
                             padCentre(QStringLiteral("Individual Doctor Share Detail Statement"), 130) + boldOff(),
                         boldOn() +
                             padCentre(QStringLiteral("From:") + locale.toString(c.from, QLocale::ShortFormat) +
                                           QStringLiteral(" To:") + locale.toString(c.to, QLocale::ShortFormat),
                                       130) +
                             boldOff(),
                         basis, filter, QString(), patients, rule, headings, rule});
    // A length of 10 or less leaves the target's own page length as it is. The header, font size
    // and page length are all set before startreport.
    if (toNumber(w.pageLength) > 10)
        target.setpagelen(int(std::lround(toNumber(w.pageLength))));
    if (window)
        static_cast<repwin&>(target).startreport(&static_cast<repwin&>(target));
    else
        static_cast<printclass&>(target).startreport();

    // Trimming and upper-casing make "d12 " and "D12" one consultant; the name printed is that of
    // the first row.
    const auto codeAt = [&rows](qsizetype i) { return rows.text(i, ShareRows::ConsCode).trimmed().toUpper(); };
    for (qsizetype i = 0; i < rows.size();) {
        const QString code = codeAt(i);
        target.printline(QStringLiteral("Doctor Code : ") + padLeft(code, 11) + QStringLiteral("  Name : ") +
                         padLeft(rows.text(i, ShareRows::consname), 100));
        target.printline(QString());
        // Starts empty for each consultant, so the summary never mixes two of them.
        QList<clsSummCuts> summarized;
        while (i < rows.size() && codeAt(i) == code) {
            // The group's key is read from its first row, so the loop below always takes at least
            // that row and the walk moves forward.
            const int type = rows.figures(i).tmptype;
            const int balance = rows.figures(i).tmpbalance;
            const int panel = rows.figures(i).tmppanel;
            double gross = 0, concession = 0, net = 0, share = 0, referred = 0;
            target.printline(boldOn() + groupHeading(type, balance, panel) + boldOff());
            target.printline(repeatText(QStringLiteral("-"), 20));
            QList<ShareUnitSlot> slots;
            // The bounds test has to come first, since the other conditions read row i. The code
            // is compared as well, so that a new consultant with the same type, balance and panel
            // still starts a new group.
            for (; i < rows.size() && rows.figures(i).tmppanel == panel && rows.figures(i).tmptype == type &&
                   rows.figures(i).tmpbalance == balance && codeAt(i) == code;
                 ++i) {
                const ConsultantShareRow r = rows[i];
                // Unit slots are filled only in this branch. Without details, no unit lines appear
                // under the group total or in the summary.
                if (c.details) {
                    PrintShareLine(&target, false, share_line::Values, w, r.billno, r.patno, r.BDATE, r.pname,
                                   r.Service, r.sname, r.billamt, r.concamt, r.netamt, r.amt, r.SOURCE, false, {},
                                   r.PANEL, r.referby);
                    for (int m = 0; m < 4; ++m) {
                        // A blank code is skipped rather than ending the loop, so members in later
                        // positions still count.
                        if (blank(r.doccode[m]))
                            continue;
                        // Unit lines below each bill are printed for type 1 only, but the sums are
                        // gathered for every type.
                        if (type == 1)
                            target.printline(spaces(10) + unitLabel(r.docname[m], r.doccode[m]) + u' ' +
                                             statementAmount(r.docshare[m], 11));
                        makeentryforunits(slots, r.doccode[m], r.docname[m], r.docshare[m]);
                    }
                }
                gross += r.billamt;
                concession += r.concamt;
                net += r.netamt;
                share += r.amt;
                // Net amounts marked "Y" are gathered apart, and the rest is found by subtraction.
                // Bills of 500 marked and 300 unmarked print Ref 500 and Oth 300 for type 1.
                if (r.ISREF == u"Y")
                    referred += r.netamt;
            }
            const QString label = type == 1 ? QStringLiteral("Ref:") + statementAmount(referred, 11) + spaces(5) +
                                                  QStringLiteral("Oth:") + statementAmount(net - referred, 11) +
                                                  spaces(5) + QStringLiteral(" Group Total ")
                                            : QStringLiteral("Group Total");
            target.printline(rule);
            // Passing the label as the merged column puts it over the text columns, with the
            // totals under their own headings.
            PrintShareLine(&target, false, share_line::Values, w, {}, {}, noDate, {}, {}, {}, gross, concession, net,
                           share, {}, true, label, {}, {});
            target.printline(rule);
            clsSummCuts summary{balance, type, panel, net, share, {}, {}};
            for (int m = 0; m < 4; ++m) {
                // The summary carries the first four slots. Unused places get an empty slot whose
                // share of 0 keeps its bare "()" label from being printed later.
                const ShareUnitSlot slot = m < slots.size() ? slots[m] : ShareUnitSlot{};
                summary.unitLabels[m] = unitLabel(slot.name, slot.code);
                summary.unitShares[m] = slot.share;
            }
            summarized.append(summary);
            for (const ShareUnitSlot& slot : slots)
                target.printline(spaces(10) + unitLabel(slot.name, slot.code) + u' ' + statementAmount(slot.share, 11));
        }
        // With a single group the table would only repeat the total just printed.
        if (summarized.size() > 1) {
            target.printline(QString());
            target.printline(QStringLiteral("Summarized"));
            target.printline(repeatText(QStringLiteral("-"), 60));
            target.printline(spaces(5) + padLeft(QStringLiteral("Type "), 30) +
                             padRight(QStringLiteral("Service Amt"), 12) + u' ' +
                             padRight(QStringLiteral("Share Amt"), 12));
            target.printline(repeatText(QStringLiteral("-"), 60));
            for (const clsSummCuts& s : summarized) {
                target.printline(spaces(5) + padLeft(summaryLabel(s.optype, s.Balance, s.panel), 30) +
                                 statementAmount(s.netamt, 12) + u' ' + statementAmount(s.shareAmt, 12));
                for (int m = 0; m < 4; ++m)
                    if (s.unitShares[m] > 0)
                        target.printline(spaces(10) + padLeft(s.unitLabels[m], 30) + u' ' +
                                         statementAmount(s.unitShares[m], 12));
            }
        }
        // Stops before the separation step, so no form feed or blank lines follow the last
        // consultant.
        if (i >= rows.size())
            break;
        if (c.pageBreak) {
            target.printline(kFormFeed);
        } else {
            for (int k = 0; k < 3; ++k)
                target.printline(QString());
        }
        // Called between consultants on the printer path only, after either kind of separation.
        if (!window)
            static_cast<printclass&>(target).Printhead();
    }
    target.endrepo();
}

// --- The listing ---

ConsultantReport shareListingReport(const QList<ShareGridLine>& lines, const ShareReportChoices& c)
{
    using namespace share_grid;
    // The order must match the values appended per row below, as each value is paired with its
    // field by position.
    const QList<MemoryField> fields{
        {QStringLiteral("Consname"), ColType::VarChar, 150}, {QStringLiteral("OPDIPD"), ColType::VarChar, 50},
        {QStringLiteral("BDATE"), ColType::DateTime, 0},     {QStringLiteral("patno"), ColType::VarChar, 100},
        {QStringLiteral("billno"), ColType::VarChar, 20},    {QStringLiteral("pname"), ColType::VarChar, 200},
        {QStringLiteral("Service"), ColType::VarChar, 200},  {QStringLiteral("sname"), ColType::VarChar, 200},
        {QStringLiteral("billamt"), ColType::Double, 0},     {QStringLiteral("concamt"), ColType::Double, 0},
        {QStringLiteral("netamt"), ColType::Double, 0},      {QStringLiteral("amt"), ColType::Double, 0},
        {QStringLiteral("PANEL"), ColType::VarChar, 250},    {QStringLiteral("SOURCE"), ColType::VarChar, 250},
        {QStringLiteral("tmpbalance"), ColType::Double, 0},  {QStringLiteral("referby"), ColType::VarChar, 250},
        {QStringLiteral("consinch"), ColType::VarChar, 250}};
    QList<QVariantList> rows;
    for (const ShareGridLine& line : lines) {
        // Total lines of the grid are skipped, since they would otherwise be added again as
        // ordinary rows in the totalled columns.
        if (!line.text(IsTotal).trimmed().isEmpty())
            continue;
        const auto cell = [&line](int column) { return line.text(column); };
        // Joins the bill type and category into the field the report is grouped on, for example
        // "OPD(General)", so each pairing forms its own group.
        rows.append({cell(Name), cell(OpdIpd).trimmed() + u'(' + cell(Category).trimmed() + u')', line.date(),
                     cell(RegdNo), cell(Billno), cell(Patient), cell(Service), cell(ChargeType),
                     toNumber(cell(ServiceAmount)), toNumber(cell(Concession)), toNumber(cell(NetAmount)),
                     toNumber(cell(Share)), cell(Panel), cell(Source), toNumber(cell(Balance)), cell(ReferBy),
                     cell(ConsultantIncharge)});
    }
    ConsultantReport report;
    report.rows = memoryRows(fields, rows);
    ReportColumnOptions o;
    o.grpfl = QStringLiteral("consname");
    o.newpage = c.pageBreak;
    o.IsAdustable = false;
    // Copied after the shared settings are made, so the amount columns keep the same group field
    // and page choice and differ only in totalling and zero display.
    ReportColumnOptions amounts = o;
    amounts.totalled = true;
    amounts.showzero = false;
    const ShareWidths& w = c.widths;
    const auto add = [&report](const char* caption, const char* field, const QString& width,
                               const ReportColumnOptions& options) {
        addReportColumn(report.columns, QString::fromLatin1(caption), QString::fromLatin1(field),
                        consultant_share_report::widthOf(width), options);
    };
    add("Date", "Bdate", w.date, o);
    add("Regd. No", "patno", w.regno, o);
    add("BillNo", "billno", w.billno, o);
    add("Balance", "tmpbalance", w.balance, o);
    add("Patient", "pname", w.patname, o);
    add("Service", "service", w.servname, o);
    add("Serv Typ.", "sname", w.chargeType, o);
    add("Billed Amt", "billamt", w.gross, amounts);
    add("Concession", "concamt", w.concession, amounts);
    add("Net", "netamt", w.net, amounts);
    add("Share", "amt", w.share, amounts);
    add("Panel", "panel", w.panelCode, o);
    add("Source", "source", w.source, o);
    add("ReferBy", "referby", w.referBy, o);
    add("Consultant Incharge", "consinch", w.consinch, o);
    ReportRunOptions& options = report.options;
    // The C locale keeps month names in English whatever the system language, as in 05/Mar/2024;
    // the printed statement uses the default locale's short format instead.
    const QLocale english = QLocale::c();
    options.headings[0] = QStringLiteral("Consultant Share From ") +
                          english.toString(c.from, QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" to ") +
                          english.toString(c.to, QStringLiteral("dd/MMM/yyyy")) + basisText(c);
    options.headings[3] = patientsPhrase(c);
    options.headings[4] = c.payment == SharePayment::Cash     ? QStringLiteral(" For Cash Patients ")
                          : c.payment == SharePayment::Credit ? QStringLiteral(" For Credit Patients ")
                                                              : QString();
    options.group = QStringLiteral("opdIpd");
    options.firstPage = 1;
    options.WRAPREPORT = true;
    options.CLOSERS = true;
    options.showgt = true;
    return report;
}

} // namespace vitalora
