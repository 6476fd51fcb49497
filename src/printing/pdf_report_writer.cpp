// The PDF column report.

#include "printing/pdf_report_writer.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/expression_functions.h"
#include "printing/report_runs.h"
#include "printing/template_expansion.h"
#include "printing/text_printer.h"

#include <QLocale>

#include <algorithm>

namespace vitalora {

namespace {

// Centimetres per character of a column's Length: a column of 10 characters is 1.8 wide.
constexpr double kCharWidth = 0.18;
// The space between two columns, in centimetres: the sheet is chosen with the narrow gap, and the
// columns are laid with the wide one where the sheet has room for it.
constexpr double kPaperColumnGap = 0.1;
constexpr double kColumnGap = 0.5;

// A master lookup names a table and columns of the schema, never text from elsewhere.
bool isSchemaLookup(const prnclass& c)
{
    const TableDef* table = schema().table(c.masttabname.trimmed());
    return table && table->column(c.mastfldname.trimmed()) && table->column(c.masteretcoll.trimmed());
}

}  // namespace

clsPDFcaptionDefinition clsReportWriter::createPdfCaption(double lft, const QString& txt, double wid, int noofchar,
                                                          int algn, bool isbold, bool wrp) const
{
    clsPDFcaptionDefinition c;
    c.m_text = txt;
    c.m_align = algn;
    c.m_isbold = isbold;
    c.m_left = lft;
    c.m_lengthinchar = noofchar;
    c.m_width = wid;
    c.m_wrap = wrp;
    return c;
}

// Changes the caller's text in place and returns it too; the calls here rely on the change in
// place. Printer codes that are not set are passed over.
QString clsReportWriter::replacesplchar(QString& strcaption)
{
    const PrinterCodes& pc = app().printerCodes;
    strcaption.remove(QStringLiteral("@#"));
    for (const QString* code : {&pc.prnBoldOn, &pc.prnBoldOff, &pc.prnCondensedOn, &pc.prnWideOn, &pc.prnCondensedOff,
                                &pc.prnWideOff})
        if (!code->isEmpty())
            strcaption.remove(*code);
    return strcaption;
}

QString clsReportWriter::fieldText(const QString& field) const
{
    return nullToText(rs->value(field.trimmed()));
}

// The caption loop asks this for every column but the serial number before the report starts, so a
// misnamed field stops the run before a page is begun.
int clsReportWriter::fieldType(const QString& field) const
{
    const int index = rs->fieldIndex(field.trimmed());
    if (index < 0)
        throw Error(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                         "or ordinal: ") + field);
    return rs->field(index).type;
}

void clsReportWriter::printTextRow(const QString& text, int align)
{
    PdfRow row{createPdfCaption(0, text, 20, 75, align, true, false)};
    pageWriter->printReportRow(row);
}

// Works in a fixed order: choose the sheet and the column gap, gather the heading lines, place the
// columns, start the report, then print group after group, the grand total and the closing lines.
// It reads from the current record to the end, so the recordset must stand on its first record,
// and COLL, labelcoll, rs and file must be set.
void clsReportWriter::generateReport()
{
    // The array of footers comes first and the additional ones after it. A collection that is
    // already set is used as it is.
    if (!collRepFooterCollection) {
        collRepFooterCollection = std::make_shared<Collection<QString>>();
        for (const QString& f : footers)
            collRepFooterCollection->add(f);
        if (Additionalfooter)
            for (int i = 1; i <= Additionalfooter->count(); ++i)
                collRepFooterCollection->add(Additionalfooter->item(i));
    }
    wdthmul = kCharWidth;
    double cells = 0;
    // COLL is keyed by position as text, "0", "1" and so on without a gap; item() is asked for
    // each of these keys throughout the class.
    for (int i = 0; i < COLL.count(); ++i)
        cells += COLL.item(QString::number(i))->Length * wdthmul;
    // An empty column list would otherwise count as -1 gaps.
    const qsizetype gaps = std::max<qsizetype>(0, COLL.count() - 1);
    const double total = cells + kPaperColumnGap * double(gaps);

    pageWriter = std::make_unique<clsReportPdf>();
    // The left margin setting is a number of characters, so the default "1" gives 0.18 cm; the top
    // margin is passed on unscaled.
    pageWriter->leftmargin = toNumber(getTuning(QStringLiteral("syleft"), QStringLiteral("1"))) * kCharWidth;
    pageWriter->topmargin = toNumber(getTuning(QStringLiteral("sytop"), QStringLiteral("0")));
    pageWriter->reportPageSize = 0;
    double sheetWidth = 20;
    // Ten columns of 13 characters make 23.4 cm of cells and 0.9 of narrow gaps, 24.3 in all, so
    // sheet 1 is taken. Up to 20 the sheet stays 0, and from 27.5 the page is made to measure, 3
    // cm wider than the columns.
    if (total > 20 && total < 27.5) {
        pageWriter->reportPageSize = 1;
        sheetWidth = 27.5;
    } else if (total >= 27.5) {
        pageWriter->reportPageSize = 2;
        pageWriter->setPagewidth(total + 3);
        pageWriter->setStandardPageHeight();
        sheetWidth = total + 3;
    }
    // The columns keep the wide gap where the sheet has room for it, and close up to the narrow gap
    // the sheet was chosen with where it has not: the last columns stay on the page.
    columnGap = kColumnGap;
    // The same ten columns need 23.4 + 9 * 0.5 = 27.9 with wide gaps, but only 27.5 - 0.18 = 27.32
    // is there. The gap becomes (27.32 - 23.4) / 9, about 0.44. It never goes below the narrow
    // gap.
    if (gaps > 0 && cells + kColumnGap * double(gaps) > sheetWidth - pageWriter->leftmargin)
        columnGap = std::max(kPaperColumnGap, (sheetWidth - pageWriter->leftmargin - cells) / double(gaps));

    if (!SETDYNAMICPRINtest)
        for (const char* code : {"syhead1", "syhead2", "syhead3"}) {
            const QString line = getTuning(QString::fromLatin1(code)).trimmed();
            if (!line.isEmpty())
                pageWriter->collcompanyHeader.append(PdfRow{createPdfCaption(0, line, 20, 75, 2, true, false)});
        }
    const int headingAlign = SETDYNAMICPRINtest ? 0 : 2;
    // Blank lines stay in this list until the loop skips them, so an index below 12 still points
    // at the same entry of headings when the cleaned text is written back.
    QStringList headingTexts(headings.begin(), headings.end());
    if (AdditionalHeader)
        for (int i = 1; i <= AdditionalHeader->count(); ++i)
            headingTexts.append(AdditionalHeader->item(i));
    for (int i = 0; i < headingTexts.size(); ++i) {
        QString text = headingTexts[i];
        if (text.trimmed().isEmpty())
            continue;
        replacesplchar(text);
        if (i < 12)
            headings[size_t(i)] = text;
        pageWriter->collPageHeader.append(PdfRow{createPdfCaption(0, text, 20, 75, headingAlign, true, false)});
    }

    // Totals only: the captions of the totalled columns and the total rows, no detail row.
    const bool totalsOnly = reportTotalsOnly(COLL);
    PdfRow captions;
    double left = 0;
    for (int i = 0; i < COLL.count(); ++i) {
        prnclass& c = *COLL.item(QString::number(i));
        // The place is kept on the column itself, because dataCell and printTotalRow line up their
        // cells by it.
        c.leftofCaption = left;
        c.widthofCaption = c.Length * wdthmul;
        // If several columns name a group field, the last one counts.
        if (!c.grpfl.trimmed().isEmpty()) {
            groupField = c.grpfl;
            hasGroup = true;
        }
        // The serial number column is tested first, so that fieldType is not asked for it: it is
        // counted here and not read from the recordset.
        const bool right = isSnoColumn(c.varname) || isNumericType(fieldType(c.varname));
        // In a totals-only report the other columns keep their place with an empty caption, so the
        // totals still stand under their own.
        const bool captioned = !totalsOnly || trimmedUpper(c.gtotal) == u"Y";
        captions.append(createPdfCaption(c.leftofCaption, captioned ? c.CAPTION : QString(), c.widthofCaption, c.Length,
                                         right ? 1 : 0, true, true));
        // With a first column of 10 characters and the wide gap, the second starts at 0 + 1.8 +
        // 0.5 = 2.3.
        left = c.leftofCaption + c.widthofCaption + columnGap;
        if (i == 0)
            ruleLine.m_lineleft = c.leftofCaption;
        if (i == COLL.count() - 1) {
            // The first column starts at 0, so the right edge of the last one is also the length
            // of the rule.
            ruleLine.m_lineWidth = c.leftofCaption + c.widthofCaption;
            ruleWidth = ruleLine.m_lineWidth;
        }
    }
    pageWriter->collCaptionheader = {captions};
    pageWriter->standLine = ruleLine;
    pageWriter->reportFile = file;
    pageWriter->startreport();

    PSNO = 0;
    // One turn per group, or per subgroup when there is a subgroup field. Without grouping,
    // chkGrpCondition is always true and the first turn takes every record.
    while (!rs->eof()) {
        // A page that breaks before the group's heading opens without the last group's heading.
        pageWriter->repeatGroupHeadings = false;
        // Must run before dbfld is set below: it compares the new record with dbfld, which still
        // holds the previous group's value.
        PrintGroupHeader();
        pageWriter->repeatGroupHeadings = true;
        if (hasGroup)
            dbfld = fieldText(groupField);
        if (!group.trimmed().isEmpty())
            subGroupValue = fieldText(group);
        // The end is tested first because chkGrpCondition reads the current record.
        while (!rs->eof() && chkGrpCondition()) {
            // The serial number runs on through the whole report and does not start again with a
            // group.
            ++PSNO;
            PdfRow row;
            // Decides only whether the row is counted; its values are added to the sums either
            // way.
            const double counted = rowCountsInTotals(COLL, *rs) ? 1 : 0;
            for (int i = 0; i < COLL.count(); ++i) {
                const prnclass& c = *COLL.item(QString::number(i));
                if (!totalsOnly)
                    row.append(dataCell(c));
                if (c.subtotal == u"Y" || c.gtotal == u"Y") {
                    labelTot& t = labelcoll->item(c.varname);
                    const double v = toNumber(rs->value(c.varname.trimmed()));
                    // Each row goes into three levels at once: cntsubtot1 and SUBTOT1 for the
                    // subgroup, cntSUBTOT and subtot for the group, cntGtot and gtot for the
                    // report. printTotalRow clears the lower levels as it prints them.
                    t.cntGtot += counted;
                    t.cntSUBTOT += counted;
                    t.cntsubtot1 += counted;
                    t.subtot += v;
                    t.SUBTOT1 += v;
                    t.gtot += v;
                }
            }
            if (!totalsOnly)
                pageWriter->printReportRow(row);
            rs->moveNext();
        }
        // The loop above has already moved on, so the footer sees the first record of the next
        // group, or the end, and can tell whether the main group is finished.
        pageWriter->repeatGroupHeadings = false;
        PrintGroupFooter();
    }
    pageWriter->DrawLine(ruleLine);
    printReportFooter();

    for (int i = 1; i <= collRepFooterCollection->count(); ++i) {
        QString text = collRepFooterCollection->item(i);
        // Removed before the blank test, so that a line holding nothing else is dropped and leaves
        // no empty row.
        text.remove(kDosFont);
        if (text.trimmed().isEmpty())
            continue;
        replacesplchar(text);
        printTextRow(text, headingAlign);
    }
    QString closing;
    if (!reportID.trimmed().isEmpty())
        closing = QStringLiteral("Report ID ") + reportID + QStringLiteral("    ");
    // The C locale keeps English month names whatever the machine's language.
    if (isYes(getTuning(QStringLiteral("syreprundat"), QStringLiteral("N"))))
        closing += QStringLiteral("Run Date : ") + QLocale::c().toString(serverDate(), QStringLiteral("dd/MMM/yyyy H:mm"));
    if (!closing.trimmed().isEmpty())
        printTextRow(closing, 2);
    pageWriter->isforemail = isforMail;
    pageWriter->endReport();
}

// Picks the form by the kind of column, in this order: serial number, number, date, text. Numbers
// stand right, the rest left, at the place the caption loop stored on the column.
clsPDFcaptionDefinition clsReportWriter::dataCell(const prnclass& c)
{
    const auto cell = [&](const QString& text, int align, bool bold = false, bool wrap = false) {
        return createPdfCaption(c.leftofCaption, text, c.widthofCaption, c.Length, align, bold, wrap);
    };
    if (isSnoColumn(c.varname))
        return cell(formatAmount(PSNO, 1, false, true, c.Length, false, true, c.DECIMALPLACES), 1);
    const QVariant value = rs->value(c.varname.trimmed());
    const int type = fieldType(c.varname);
    if (isNumericType(type)) {
        if (printsEmpty(c, value, type))
            return cell(QString(), 1);
        // A count (a whole-number field) prints without decimals, as the viewer prints it.
        const int style = cellNumberStyle(c, type);
        return cell(formatAmount(toNumber(value), style, isDecimalType(type) && c.showdrcr, c.showzero, c.Length,
                                 c.showunit, true, c.DECIMALPLACES),
                    1);
    }
    if (isDateType(type)) {
        if (value.isNull())
            return cell(QString(), 0);
        const QDateTime date = toDateValue(value, QDateTime());
        // Dates before 2 January 1900 count as no date and leave the cell empty.
        if (!date.isValid() || date.date() < QDate(1900, 1, 2))
            return cell(QString(), 0);
        // The format follows the column's room: a Length of 11 fits the 11 characters of
        // dd/MMM/yyyy, while 10 or less gets the 8 of dd/MM/yy. A column with showtime takes the
        // long form at any Length.
        const QString format = c.showtime ? QStringLiteral("dd/MMM/yyyy h:mm")
                             : c.Length > 10 ? QStringLiteral("dd/MMM/yyyy")
                                             : QStringLiteral("dd/MM/yy");
        return cell(QLocale::c().toString(date, format), 0);
    }
    // Answered before the master lookup, so a null value causes no query.
    if (value.isNull())
        return cell(QString(), 0, false, WRAPREPORT);
    QString text = nullToText(value);
    // The field holds a key and the cell shows the text found for it. A lookup that names no table
    // or column of the schema gives an empty cell and no query.
    if (!c.masttabname.trimmed().isEmpty())
        text = isSchemaLookup(c) ? lookupField(c.mastfldname.trimmed(), text, c.masttabname.trimmed(), c.masteretcoll.trimmed())
                                 : QString();
    const PrinterCodes& pc = app().printerCodes;
    // A bold or wide code anywhere in the text makes the whole cell bold, and the codes are then
    // taken out of it.
    const bool bold = (!pc.prnBoldOn.isEmpty() && text.contains(pc.prnBoldOn)) ||
                      (!pc.prnWideOn.isEmpty() && text.contains(pc.prnWideOn));
    if (bold)
        for (const QString* code : {&pc.prnBoldOn, &pc.prnBoldOff, &pc.prnWideOn, &pc.prnWideOff, &pc.prnCondensedOff,
                                    &pc.prnCondensedOn})
            if (!code->isEmpty())
                text.remove(*code);
    return cell(text, 0, bold, WRAPREPORT);
}

// Tells whether the current record still belongs to the group being printed. Case and outer blanks
// do not count, so "Ward A" and "ward a " are one group. The recordset must not be at its end.
bool clsReportWriter::chkGrpCondition() const
{
    if (!hasGroup)
        return true;
    if (trimmedUpper(fieldText(groupField)) != trimmedUpper(dbfld))
        return false;
    return group.trimmed().isEmpty() || trimmedUpper(subGroupValue) == trimmedUpper(fieldText(group));
}

void clsReportWriter::PrintGroupHeader()
{
    if (!hasGroup)
        return;
    // Without a subgroup field each call means a new main group. With one, the call comes for
    // every subgroup, and the main heading is printed only when its value has changed.
    if (group.trimmed().isEmpty()) {
        printGrp();
        return;
    }
    if (trimmedUpper(fieldText(groupField)) != trimmedUpper(dbfld))
        printGrp();
    printSubGrp();
}

void clsReportWriter::printGrp()
{
    // The heading is built from the current record, which is the group's first, since no row of
    // the group has been read past yet. A GRPCAP template replaces the standard text.
    QString text = groupHeadingText(*rs, groupField);
    if (!GRPCAP.trimmed().isEmpty()) {
        DYNFUNC library;
        text = expandTemplate(GRPCAP, rs, library);
    }
    pageWriter->collGrpHeader = PdfRow{createPdfCaption(0, text, ruleWidth, 75, 3, true, true)};
    pageWriter->PrintGroupHeader();
}

void clsReportWriter::printSubGrp()
{
    QString text = groupHeadingText(*rs, group);
    if (!SUBGRPCAP.trimmed().isEmpty()) {
        DYNFUNC library;
        text = expandTemplate(SUBGRPCAP, rs, library);
    }
    pageWriter->collSubGrpHeader = PdfRow{createPdfCaption(0, text, ruleWidth, 75, 3, true, true)};
    pageWriter->PrintSubGroupHeader();
}

// Prints one row for the wanted level between two rules: a label with the row count, then the sum
// of each totalled column under its caption. It also clears the levels it closes, so each level
// must be printed just once, the lower one first.
void clsReportWriter::printTotalRow(TotalKind kind)
{
    PdfRow row;
    bool first = true;
    for (int i = 0; i < COLL.count(); ++i) {
        const prnclass& c = *COLL.item(QString::number(i));
        if (c.subtotal != u"Y" && c.gtotal != u"Y")
            continue;
        labelTot& t = labelcoll->item(c.varname);
        double count = 0, sum = 0;
        switch (kind) {
        case TotalKind::SubGroup: count = t.cntsubtot1; sum = t.SUBTOT1; break;
        case TotalKind::Group: count = t.cntSUBTOT; sum = t.subtot; break;
        case TotalKind::Grand: count = t.cntGtot; sum = t.gtot; break;
        }
        // The label shows the count of the first totalled column, for example "Total (12)", and
        // stands at the left edge whichever column that is.
        if (first) {
            const QString label = (kind == TotalKind::Grand ? QStringLiteral("G. Total (") : QStringLiteral("Total ("))
                                + QString::number(count, 'f', 0) + u')';
            row.append(createPdfCaption(0, label, 4, int(label.size()), 0, true, false));
            first = false;
        }
        const bool decimal = isDecimalType(fieldType(c.varname));
        // A column's own amttype wins; otherwise a whole-number field prints without decimals and
        // a decimal one follows showdecimal.
        const int style = c.amttype != 0 ? numberStyleFromAmtType(c.amttype)
                          : !decimal     ? int(amount::WholeNumber)
                                         : numberStyleFromShowDecimal(c.showdecimal);
        const bool drCr = decimal && c.showdrcr;
        row.append(createPdfCaption(c.leftofCaption,
                                    formatAmount(sum, style, drCr, c.showzero, c.Length, c.showunit, true, c.DECIMALPLACES),
                                    c.widthofCaption, c.Length, 1, true, false));
        // Subgroup figures are cleared by every kind of total, group figures only by a group
        // total, and the grand ones not at all. So subgroups of 10 and 20 print 10 and 20, and the
        // group then still has its 30.
        t.cntsubtot1 = 0;
        t.SUBTOT1 = 0;
        if (kind == TotalKind::Group) {
            t.cntSUBTOT = 0;
            t.subtot = 0;
        }
    }
    pageWriter->DrawLine(ruleLine);
    pageWriter->printReportRow(row);
    pageWriter->DrawLine(ruleLine);
}

void clsReportWriter::PrintGroupFooter()
{
    if (!hasGroup)
        return;
    const bool subGroups = !group.trimmed().isEmpty();
    if (subGroups)
        printTotalRow(TotalKind::SubGroup);
    // The next record has the same main value, so only the subgroup has ended. The end is tested
    // first because fieldText needs a current record.
    if (subGroups && !rs->eof() && trimmedUpper(fieldText(groupField)) == trimmedUpper(dbfld))
        return;
    printTotalRow(TotalKind::Group);
}

void clsReportWriter::printReportFooter()
{
    printTotalRow(TotalKind::Grand);
}

void printPdfReport(reportColumnList& columns, Recordset& rs, const ReportRunOptions& options, bool forMail,
                    QString file)
{
    if (rs.eof()) {
        msgBox(QStringLiteral("Sorry No data found"), MsgButtons::Ok, MsgIcon::Information, app().productTitle);
        return;
    }
    // For mail the name is fixed and the file argument is ignored. Otherwise a given name is used,
    // and only without one is the user asked; an empty answer ends the run with nothing written.
    if (forMail)
        file = programFile(QStringLiteral("Report.pdf"));
    else if (file.trimmed().isEmpty())
        file = chooseReportFile(QStringLiteral("Save the report as PDF"), QStringLiteral("Report.pdf"),
                                QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty())
        return;
    clsReportWriter writer;
    // Gives every run its own totals, looked up by the column's varname while rows are added.
    writer.labelcoll = labelTotalsFor(columns);
    writer.COLL = columns;
    writer.rs = &rs;
    writer.reportID = options.reportID;
    writer.isforMail = forMail;
    writer.file = file;
    writer.group = options.group;
    writer.SUBGRPCAP = options.SUBGRPCAP;
    writer.GRPCAP = options.GRPCAP;
    writer.extralinespace = options.extralinespace;
    // generateReport prints from the current record on, so any earlier reading of the recordset
    // has to be undone here.
    rs.moveFirst();
    for (size_t i = 0; i < 12; ++i) {
        // A blank line is not copied, so the writer keeps whatever it had in that place.
        if (!options.headings[i].trimmed().isEmpty())
            writer.headings[i] = options.headings[i];
        if (!options.footers[i].trimmed().isEmpty())
            writer.footers[i] = options.footers[i];
    }
    writer.AdditionalHeader = options.AdditionalHeader;
    writer.Additionalfooter = options.Additionalfooter;
    writer.WRAPREPORT = options.WRAPREPORT;
    writer.SETDYNAMICPRINtest = options.dynamicPrint;
    writer.generateReport();
    // Said only after the report has been written; an error in generateReport leaves before it.
    if (!forMail)
        tellReportSaved(file);
}

}  // namespace vitalora
