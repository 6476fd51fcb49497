/*
 * Turns an open recordset into an RTF table report, reading each record once from first to last
 * without stepping back. printRtfReport checks for data and fills a printrtf, whose ShowReport
 * sends everything through an rtfprint: the file must be opened first, and the closing brace comes
 * last. Heading and footer lines go straight to the file, while table cells collect in a row
 * buffer until the row ends. The caption, data, subtotal and grand-total rows share one list of
 * cell boundaries, and the data rows feed the running totals that the total rows print.
 */
#include "printing/rtf_report.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/report_runs.h"
#include "printing/rtf_text.h"
#include "printing/template_expansion.h"
#include "printing/text_printer.h"

#include <QDir>
#include <QLocale>

namespace vitalora {

namespace {

// In twips, 1440 to the inch.
constexpr int kDefaultCellWidth = 1440;

// The text escaped, bold in a group of its own when it held bold printer codes.
QString rtfLine(const QString& line)
{
    QString text = line;
    text.remove(QStringLiteral("@#"));
    text.remove(QStringLiteral("<DOSFONT>"));
    // The codes come out before escaping and the bold group goes on after it; escaped earlier, the
    // group's own backslash and braces would print as text.
    const bool bold = takePrinterCodes(text);
    text = rtfEscaped(text);
    return bold ? QStringLiteral("{\\b ") + text + u'}' : text;
}

} // namespace

// ---- rtfprint -------------------------------------------------------------------------------

void rtfprint::parastart(int Align)
{
    // \pard resets paragraph settings, so neither the alignment nor the table membership of the
    // paragraph before carries over.
    switch (Align) {
    case 0:
        out_.writeLine(QStringLiteral("\\pard\\ql "));
        break;
    case 1:
        out_.writeLine(QStringLiteral("\\pard\\qr "));
        break;
    case 2:
        out_.writeLine(QStringLiteral("\\pard\\qc "));
        break;
    default:
        out_.writeLine(QStringLiteral("\\pard "));
        break;
    }
}

void rtfprint::endpara()
{
    out_.writeLine(QStringLiteral("\\par "));
}

// RTF has no mark for the start or end of a table, which is just a run of rows; the empty lines
// here and in Tableend only space out the file's source.
void rtfprint::Tablestart()
{
    out_.writeLine(QString());
}

void rtfprint::Tableend()
{
    out_.writeLine(QString());
}

// The font size is ignored. \line is added after escaping so that it stays a control word.
void rtfprint::printline(const QString& line, int, bool lineBreak)
{
    out_.writeLine(rtfLine(line) + (lineBreak ? QStringLiteral("\\line") : QString()));
}

void rtfprint::Tablerowstart()
{
    row_.clear();
}

void rtfprint::Tablecolprint(const QString& line, double perc, int, const QString&, bool)
{
    const int previous = row_.isEmpty() ? 0 : row_.last().right;
    // Boundaries must grow from left to right, so a cell is at least one twip wide. After a
    // boundary of 1440, a perc of 2880 gives 2880, -1 also gives 2880, and 1000 gives 1441.
    const int right = perc == -1 ? previous + kDefaultCellWidth : std::max(previous + 1, qRound(perc));
    row_.append(Cell{rtfLine(line), right});
}

void rtfprint::Tablerowend()
{
    // The row needs as many \cellx as \cell, which holds because both loops walk the same buffer.
    // Cells ending at 1440 and 2880 give \trowd\cellx1440\cellx2880, then two texts each closed by
    // \cell.
    QString definition = QStringLiteral("\\trowd");
    for (const Cell& c : row_)
        definition += QStringLiteral("\\cellx%1").arg(c.right);
    out_.writeLine(definition);
    out_.writeLine(QStringLiteral("\\intbl "));
    for (const Cell& c : row_)
        out_.writeLine(c.text + QStringLiteral(" \\cell"));
    out_.writeLine(QStringLiteral("\\row "));
    row_.clear();
}

bool rtfprint::startrtf()
{
    const ExportChoice choice = askExport(QDir(reportFolder()).filePath(QStringLiteral("Report.rtf")), true);
    if (choice.kind == exportKind::Exit)
        return false;
    openDocument(choice.fileName);
    return true;
}

void rtfprint::openDocument(const QString& path)
{
    out_.open(path);
    path_ = path;
    out_.writeLine(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\froman"
                                  "\\fprq2\\fcharset0 Arial;}}\\viewkind4\\uc1"));
}

void rtfprint::endrtf()
{
    out_.writeLine(QStringLiteral("\\par}"));
    out_.close();
}

// ---- printrtf -------------------------------------------------------------------------------

void printrtf::cellsRow(const std::function<QString(const prnclass&, qsizetype)>& text)
{
    // Calls the text function exactly once per column, in order, and writes a cell even for an
    // empty text, so that later columns keep their places.
    prc_->Tablerowstart();
    for (qsizetype i = 0; i < COLL.count(); ++i)
        prc_->Tablecolprint(text(*COLL.item(QString::number(i)), i), boundaries_.value(i, -1));
    prc_->Tablerowend();
}

void printrtf::subtotalRow(bool clear)
{
    cellsRow([&](const prnclass& c, qsizetype) {
        if (c.subtotal != u"Y")
            return QString();
        labelTot& t = labelcoll->item(c.varname);
        const QString text = formatAmount(t.subtot, amount::Decimals, false, true, 0, false, true, -1, false);
        // Only the subtotal is reset; the grand total runs on across groups.
        if (clear)
            t.subtot = 0;
        return text;
    });
}

void printrtf::ShowReport(rtfprint* prc)
{
    std::unique_ptr<rtfprint> own;
    if (!prc) {
        own = std::make_unique<rtfprint>();
        prc = own.get();
    }
    // A writer made here lives only until this method returns, so the row helpers may be used only
    // while it runs.
    prc_ = prc;
    if (!prc->startrtf())
        return;
    if (!labelcoll)
        labelcoll = labelTotalsFor(COLL);

    // The first column with an addhead names a field whose value in the current record ends the
    // first heading; later ones are ignored.
    QString suffix;
    for (qsizetype i = 0; i < COLL.count(); ++i) {
        const prnclass& c = *COLL.item(QString::number(i));
        if (!blank(c.addhead)) {
            suffix = nullToText(rs.value(c.addhead.trimmed()));
            break;
        }
    }

    // Headings.
    const QStringList& hospital = app().headLines;
    prc->parastart(-1);
    prc->printline(hospital.value(0));
    prc->printline(QString(), 0, true);
    prc->printline(hospital.value(1), 0, true);
    for (int n : {2, 3})
        if (!blank(hospital.value(n)))
            prc->printline(hospital.value(n), 0, true);
    const QString margin = spaces(app().pageLeft);
    prc->printline(margin + headings[0] + suffix);
    for (size_t n = 1; n < headings.size(); ++n)
        if (!blank(headings[n]))
            prc->printline(margin + headings[n], 0, true);
    prc->endpara();

    // Caption row; its boundaries serve every row.
    prc->Tablestart();
    boundaries_.clear();
    // Running sum of the column widths: lengths 10 and 20 put the boundaries at 10 and 30
    // characters, converted to twips.
    int right = 0;
    QList<int> types;
    for (qsizetype i = 0; i < COLL.count(); ++i) {
        const prnclass& c = *COLL.item(QString::number(i));
        right += c.Length * kTwipsPerCharacter;
        boundaries_.append(right);
        const int index = rs.fieldIndex(c.varname);
        if (index < 0)
            (void)rs.value(c.varname); // raises the recordset's unknown-field error
        types.append(rs.field(index).type);
    }
    // In a totals-only report, just the numeric columns with a grand total keep their caption.
    sumOnlySeen_ = reportTotalsOnly(COLL);
    cellsRow([&](const prnclass& c, qsizetype i) {
        if (isNumericType(types[i]))
            return sumOnlySeen_ && c.gtotal.trimmed().toUpper() != u"Y" ? QString() : c.CAPTION;
        return sumOnlySeen_ ? QString() : c.CAPTION;
    });

    // Rows, group headings and subtotals.
    const QString groupField =
        COLL.count() > 0 ? COLL.item(QString::number(COLL.count() - 1))->grpfl.trimmed() : QString();
    QString current = groupField.isEmpty() ? QString() : nullToText(rs.value(groupField));
    bool headingDue = true;
    while (!rs.eof()) {
        // A change of group writes the subtotals and loops again without moving on, so the same
        // record then gets its heading and its row. For groups A, A, B the third record passes
        // here twice but is printed and added once.
        if (!current.isEmpty() && current != nullToText(rs.value(groupField))) {
            headingDue = true;
            current = nullToText(rs.value(groupField));
            subtotalRow(true);
            continue;
        }
        if (headingDue && !groupField.isEmpty()) {
            // One cell across the table.
            prc->Tablerowstart();
            prc->Tablecolprint(groupHeadingText(rs, groupField),
                               boundaries_.value(boundaries_.size() - 1, -1));
            prc->Tablerowend();
        }
        headingDue = false;
        cellsRow([&](const prnclass& c, qsizetype i) {
            const QVariant value = rs.value(c.varname);
            QString text;
            if (isDateType(types[i])) {
                // The C locale keeps month names English on every machine: 5 March 2024 prints as
                // 05/Mar/24.
                if (!blank(nullToText(value)))
                    text = QLocale::c().toString(toDateValue(value), QStringLiteral("dd/MMM/yy"));
            } else if (isNumericType(types[i])) {
                const bool drCr = c.showdrcr;
                const int style = drCr || isDecimalType(types[i]) ? amount::Decimals : amount::WholeNumber;
                // Zeros stay empty, except in a column that tells an empty value from a zero.
                numstr = printsEmpty(c, value, types[i])
                             ? QString()
                             : formatAmount(toNumber(value), style, drCr, c.blanknull && c.showzero, 0, c.showunit, true, -1, false);
                text = numstr;
            } else {
                text = nullToText(value);
            }
            // Totals are added while the cell's text is made, so this row function must run only
            // once per record.
            if (c.subtotal == u"Y" || c.gtotal == u"Y") {
                labelTot& t = labelcoll->item(c.varname);
                t.subtot += toNumber(value);
                t.gtot += toNumber(value);
            }
            return text;
        });
        rs.moveNext();
    }
    // No change of group follows the last record, so the final group's subtotals are written here.
    if (!groupField.isEmpty())
        subtotalRow(false);
    cellsRow([&](const prnclass& c, qsizetype) {
        if (c.subtotal != u"Y" && c.gtotal != u"Y")
            return QString();
        return formatAmount(labelcoll->item(c.varname).gtot, amount::Decimals, false, true, 0, false, true, -1, false);
    });
    prc->Tableend();
    // Starts a paragraph outside the table; without the reset the footers would still count as
    // table text.
    prc->parastart(-1);

    for (const QString& footer : footers)
        if (!blank(footer))
            prc->printline(applyLineCode(footer), 0, true);
    prc->endpara();

    // Closed before the work table is dropped, so that this recordset no longer has it open.
    if (rs.isOpen())
        rs.close();
    dropReportWorkTable(DELTABNAME);
    prc->endrtf();
    tellReportSaved(prc->fileName());
}

void printRtfReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options)
{
    if (!rs.isOpen() || rs.eof()) {
        msgBox(QStringLiteral("Sorry No data found"), MsgButtons::Ok, MsgIcon::Information, app().productTitle);
        return;
    }
    printrtf report;
    report.COLL = columns;
    // Set here, so ShowReport does not build the totals again.
    report.labelcoll = labelTotalsFor(columns);
    report.rs = rs;
    report.printpageno = options.printpageno;
    // ShowReport reads the heading suffix and first group value from the current record before its
    // loop, so it must start on a record.
    report.rs.moveFirst();
    for (size_t n = 0; n < 8; ++n) {
        if (!blank(options.headings[n]))
            report.headings[n] = options.headings[n];
        if (!blank(options.footers[n]))
            report.footers[n] = options.footers[n];
    }
    report.WRAPREPORT = options.WRAPREPORT;
    report.ShowReport();
}

} // namespace vitalora
