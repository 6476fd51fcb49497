/*
 * Turns a recordset and its column definitions into a headed table with group captions and running
 * totals, and sends it to the output the user picks. printHtmlReport fills a printhtml, ShowReport
 * settles the export kind, and render walks the records once, driving a ReportTableDocument call
 * by call. render sets doc_, hideCommas_ and columns_ before calling the row helpers, which depend
 * on them; the sums build up in labelcoll. The HTML writer sends each line through a
 * ReportDocumentFile, and a single flag lets only one such file be open at a time. endhtml must
 * come last, because it completes and closes the file.
 */
#include "printing/html_report.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/private_files.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/expression_functions.h"
#include "printing/pdf_report_writer.h"
#include "printing/print_target.h"
#include "printing/report_runs.h"
#include "printing/template_expansion.h"
#include "printing/text_printer.h"
#include "printing/xlsx_report.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QUrl>

namespace vitalora {

namespace {

// Complete attribute text, passed as backcol and placed in the TD tag unescaped; only fixed markup
// belongs in that argument, never report data.
const QString kGrey = QStringLiteral("bgcolor=E9E9E9");

// The one document open at a time, whichever writer holds it.
bool documentOpen = false;

// Codes outside 0 to 2 give no attribute at all. Date cells and the footer paragraph pass -1 for
// this, leaving the alignment to the viewer.
QString alignAttribute(int Align)
{
    switch (Align) {
    case 0:
        return QStringLiteral(" Align=left ");
    case 1:
        return QStringLiteral(" Align=RIGHT ");
    case 2:
        return QStringLiteral(" Align=Center ");
    default:
        return {};
    }
}

} // namespace

// ---- the export choice and the output file ---------------------------------------------------

ExportChoice askExport(const QString& defaultName, bool writesEveryKind)
{
    // A key missing from the answer falls back to Exit and the default name, so a dialog that
    // returns nothing cancels the export.
    const QVariantMap answer = forms().open(
        QStringLiteral("frmhtmlfile"),
        {{QStringLiteral("filenam"), defaultName}, {QStringLiteral("writesEveryKind"), writesEveryKind}}, true);
    ExportChoice choice;
    choice.kind = answer.value(QStringLiteral("m_repExp"), exportKind::Exit).toInt();
    choice.fileName = answer.value(QStringLiteral("filenam"), defaultName).toString();
    return choice;
}

// Constructor and destructor are defined here because the header only forward-declares QFile, and
// destroying the unique_ptr needs the full type.
ReportDocumentFile::ReportDocumentFile() = default;

// Only reached with a file still held when close() did not run. It resets the shared flag, without
// which every later open() would fail; nothing is thrown and a write error is not reported from
// here.
ReportDocumentFile::~ReportDocumentFile()
{
    // A document interrupted by an error releases the program's output file.
    if (file_) {
        file_->close();
        documentOpen = false;
    }
}

void ReportDocumentFile::open(const QString& path)
{
    // The flag is shared by all instances, so this also refuses a second open() on the same
    // object.
    if (documentOpen)
        throw Error(err::FileAlreadyOpen, QStringLiteral("File already open"));
    auto file = std::make_unique<QFile>(path);
    if (!openOwnerOnly(*file, QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(path) + u' ' +
                                  file->errorString());
    // The file is adopted and the flag set only after opening succeeded. A failed open therefore
    // leaves the object closed and the next attempt free to proceed.
    file_ = std::move(file);
    documentOpen = true;
}

void ReportDocumentFile::writeLine(const QString& line)
{
    if (!file_)
        throw Error(52, QStringLiteral("Bad file name or number"));
    // A character beyond Latin-1 would be lost in this conversion, so text has to go through
    // htmlText first. The result of the write is not looked at here; close() reports problems.
    file_->write(line.toLatin1());
    file_->write("\r\n", 2);
}

void ReportDocumentFile::close()
{
    // Closing twice, or without ever opening, does nothing.
    if (!file_)
        return;
    // flush() pushes out what QFile still buffers, so that a failure such as a full disk shows up
    // before the result is judged. The error text is copied now because file_ is gone when the
    // exception is built.
    const bool ok = file_->error() == QFileDevice::NoError && file_->flush();
    const QString problem = file_->errorString();
    file_->close();
    // File and flag are released before the error is raised, so a failed report does not block the
    // next one.
    file_.reset();
    documentOpen = false;
    if (!ok)
        throw Error(err::PathFileAccess, QStringLiteral("The report file could not be written: ") + problem);
}

bool ReportDocumentFile::isOpen() const
{
    return file_ != nullptr;
}

// ---- text helpers ------------------------------------------------------------------------------

bool takePrinterCodes(QString& text)
{
    const PrinterCodes& pc = app().printerCodes;
    bool isBold = false;
    // Bold is decided before the codes are removed below. Unset codes must be skipped: contains()
    // finds an empty string in every text, which would make every text bold.
    for (const QString* code : {&pc.prnBoldOn, &pc.prnBoldOff, &pc.prnWideOn})
        if (!code->isEmpty() && text.contains(*code))
            isBold = true;
    // The long codes first: the enlarged ones are built from the short ones.
    QList<const QString*> all{&pc.prnEnlargeBoldOn, &pc.prnEnlargeBoldOff, &pc.prnEnlargeOn, &pc.prnEnlargeOff,
                              &pc.prnUnderlineOn,   &pc.prnUnderlineOff,   &pc.prnBoldOn,    &pc.prnBoldOff,
                              &pc.prnEmphOn,        &pc.prnEmphOff,        &pc.prnEliteOn,   &pc.prnCondensedOn,
                              &pc.prnCondensedOff,  &pc.prnWideOn,         &pc.prnWideOff,   &pc.prnWideCancel};
    // Removing a short code first would cut it out of a longer code that contains it, and the rest
    // of the long code would stay in the text.
    for (const QString* code : all)
        if (!code->isEmpty())
            text.remove(*code);
    return isBold;
}

QString htmlText(const QString& text)
{
    // reserve() is only a starting size; entities make the result longer than the input.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        case u'\r':
            // The line feed of a pair is skipped, so "a\r\nb" gives one <BR>. A lone carriage
            // return gives one too.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("<BR>");
            break;
        case u'\n':
            out += QStringLiteral("<BR>");
            break;
        default:
            // Tab and printable ASCII pass unchanged. A surrogate pair becomes one reference: D83D
            // DE00 gives &#128512;, and the ++i consumes its second half. Codes from 0xA0 up
            // become references, as in é to &#233;. Whatever remains is dropped: other control
            // characters, 0x7F to 0x9F, and half a surrogate pair.
            if (c == u'\t' || (c >= 0x20 && c < 0x7f))
                out += QChar(c);
            else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text.at(++i).unicode()));
            else if (c >= 0xa0 && !QChar::isSurrogate(c))
                out += QStringLiteral("&#%1;").arg(int(c));
            break;
        }
    }
    return out;
}

// ---- htmlprint ---------------------------------------------------------------------------------

void htmlprint::parastart(int Align)
{
    out_.writeLine(QStringLiteral("<P ") + alignAttribute(Align) + u'>');
}

void htmlprint::endpara()
{
    out_.writeLine(QStringLiteral("</P>"));
}

void htmlprint::Tablestart()
{
    out_.writeLine(QStringLiteral("<TABLE  >"));
}

void htmlprint::Tableend()
{
    out_.writeLine(QStringLiteral("</TABLE>"));
}

void htmlprint::printline(const QString& line, int fontsize, bool lineBreak)
{
    QString text = line;
    // The marker "@#" is taken out of the line and has no effect on the HTML.
    text.remove(QStringLiteral("@#"));
    if (fontsize > 0)
        out_.writeLine(QStringLiteral("<font size=%1 >").arg(fontsize));
    // Codes have to go before htmlText runs, since escaping drops control characters and rewrites
    // others, after which a code would no longer match and its printable part would show.
    const bool isBold = takePrinterCodes(text);
    const bool dosFont = text.contains(kDosFont, Qt::CaseInsensitive);
    text.remove(kDosFont);
    text = htmlText(text);
    // Markup is added only after escaping, or the tags would appear as text. The nesting from the
    // inside out is break, bold, font span, with the optional size tag on lines of its own around
    // them.
    if (lineBreak)
        text += QStringLiteral("<BR>");
    if (isBold)
        text = QStringLiteral("<B>") + text + QStringLiteral(" </B>");
    if (dosFont)
        text = QStringLiteral("<span style='font-family:\"Courier New\"'>") + text + QStringLiteral(" </span>");
    out_.writeLine(text);
    if (fontsize > 0)
        out_.writeLine(QStringLiteral("</font>"));
}

void htmlprint::Tablerowstart()
{
    out_.writeLine(QStringLiteral("<TR>"));
}

void htmlprint::Tablerowend()
{
    out_.writeLine(QStringLiteral("</TR> "));
    out_.writeLine(QString());
}

void htmlprint::Tablecolprint(const QString& line, double perc, int Align, const QString& backcol, bool colinperc,
                              const QString& repfontname, int /*REPFONTSIZE*/, int colspan, bool MarkinStringFormat,
                              const TableCellValue& /*value*/)
{
    QString align = alignAttribute(Align);
    // Class xl34 is defined in the head that openDocument writes. Its text number format keeps a
    // value such as 007 from being read as the number 7.
    if (MarkinStringFormat)
        align += QStringLiteral(" class=xl34 ");
    QString fontOpen, fontClose;
    // The font name goes into an attribute, so it is escaped as well; a quote in it would
    // otherwise end the attribute early.
    if (!blank(repfontname)) {
        fontOpen = QStringLiteral("<font face=\"") + htmlText(repfontname) + QStringLiteral("\">");
        fontClose = QStringLiteral("</font>");
    }
    QString text = line;
    const bool isBold = takePrinterCodes(text);
    text = fontOpen + u' ' + htmlText(text) + u' ' + fontClose;
    if (isBold)
        text = QStringLiteral("<B>") + text + QStringLiteral(" </B>");
    const QString span = colspan != -1 ? QStringLiteral(" colspan=\"%1\" ").arg(colspan) : QString();
    // The group separator is removed because a width of 1200 could otherwise come out as "1,200",
    // which is no valid width.
    const QString w = QLocale::system().toString(perc, 'g', 15).remove(QLocale::system().groupSeparator());
    QString cell;
    // The same number means percent or pixels depending on colinperc: 25 becomes "25%" or "25px".
    // With -1 there is no width, and the cell follows the column widths set by the caption row.
    if (perc == -1)
        cell = QStringLiteral("<TD ") + align + u' ' + backcol + span + QStringLiteral(" >");
    else if (colinperc)
        cell = QStringLiteral("<TD ") + align + span + u' ' + backcol + QStringLiteral(" style=\"WIDTH: ") + w +
               QStringLiteral("%\" width=\"") + w + QStringLiteral("%\" >");
    else
        cell = QStringLiteral("<TD ") + align + span + u' ' + backcol + QStringLiteral(" style=\"WIDTH: ") + w +
               QStringLiteral("px\" width=\"") + w + QStringLiteral("\" >");
    out_.writeLine(cell + text + QStringLiteral("</TD>"));
}

int htmlprint::starthtml()
{
    const ExportChoice choice = askExport(QDir(reportFolder()).filePath(QStringLiteral("Report.html")));
    // On Exit filen keeps its earlier value and no file is touched.
    if (choice.kind == exportKind::Exit)
        return choice.kind;
    filen = choice.fileName;
    // For the other kinds only filen is set. No document is open then, so the caller must not
    // write through this object; ShowReport uses another writer for them.
    if (choice.kind == exportKind::Html || choice.kind == exportKind::Word)
        openDocument(filen);
    return choice.kind;
}

void htmlprint::openDocument(const QString& path)
{
    // Opening comes first, as writeLine raises an error without a file. The head leaves BODY and
    // HTML open, and endhtml closes them.
    out_.open(path);
    for (const char* line : {"<HTML>", "<style>", "<!--table", "br", "    {mso-data-placement:same-cell;}", ".xl34",
                             "{mso-style-parent:style0;", "mso-number-format:\"\\@\";", "mso-pattern:auto none;",
                             "white-space:normal;}", "-->", "</style>", "<TITLE> </TITLE>", "<BODY>"})
        out_.writeLine(QString::fromLatin1(line));
}

void htmlprint::endhtml()
{
    out_.writeLine(QStringLiteral("</BODY>"));
    out_.writeLine(QStringLiteral("</HTML>"));
    // close() can raise an error, so a report that was not fully written ends here rather than
    // being announced as saved.
    out_.close();
}

// ---- printhtml ---------------------------------------------------------------------------------

struct printhtml::Column {
    std::shared_ptr<prnclass> def;
    // A Serial column has no field in the recordset: its value is rowSerial_, and fieldType stays
    // 0.
    enum Kind { Serial, Date, Number, Text } kind = Text;
    int fieldType = 0;
    bool subtotal = false; // subtotal "Y"
    bool total = false;    // subtotal or gtotal "Y"
};

// Defined here rather than in the header because columns_ holds Column, whose full type is known
// only in this file.
printhtml::printhtml() = default;
printhtml::~printhtml() = default;

void printhtml::buildColumns()
{
    // Rebuilt on each render, with types taken from the open recordset. Items are fetched by the
    // text keys "0", "1" and so on, whereas firstSubtotal reads the same collection by position
    // starting at 1.
    columns_.clear();
    for (qsizetype i = 0; i < COLL.count(); ++i) {
        Column c;
        c.def = COLL.item(QString::number(i));
        if (isSnoColumn(c.def->varname)) {
            c.kind = Column::Serial;
        } else {
            const int index = rs.fieldIndex(c.def->varname);
            // A field missing from the recordset stops the report here, before the document gets
            // its headings.
            if (index < 0)
                (void)rs.value(c.def->varname); // raises the recordset's unknown-field error
            c.fieldType = rs.field(index).type;
            c.kind = isDateType(c.fieldType)      ? Column::Date
                     : isNumericType(c.fieldType) ? Column::Number
                                                  : Column::Text;
        }
        c.subtotal = c.def->subtotal == u"Y";
        // A sub-totalled column joins the grand total even when its gtotal is not "Y".
        c.total = c.subtotal || c.def->gtotal == u"Y";
        columns_.append(c);
    }
    columnCount_ = static_cast<int>(columns_.size());
}

// Row counts are kept per column, so one column has to speak for the row: the first with subtotal
// "Y". The pointer refers into labelcoll, which must be set before this is called.
const labelTot* printhtml::firstSubtotal(const reportColumnList& collupper) const
{
    for (qsizetype n = 1; n <= collupper.count(); ++n) {
        const prnclass& c = *collupper.item(n);
        if (c.subtotal == u"Y")
            return &labelcoll->item(c.varname);
    }
    return nullptr;
}

qint32 printhtml::getCntSubtot1(const reportColumnList& collupper) const
{
    // Zero when no column is sub-totalled; totalRow then prints its label without a count. The two
    // getters below behave the same way.
    const labelTot* t = firstSubtotal(collupper);
    return t ? static_cast<qint32>(t->cntsubtot1) : 0;
}

qint32 printhtml::getCntSubtot(const reportColumnList& collupper) const
{
    const labelTot* t = firstSubtotal(collupper);
    return t ? static_cast<qint32>(t->cntSUBTOT) : 0;
}

qint32 printhtml::getCntGTOT(const reportColumnList& collupper) const
{
    const labelTot* t = firstSubtotal(collupper);
    return t ? static_cast<qint32>(t->cntGtot) : 0;
}

void printhtml::captionRow(const QString& text)
{
    doc_->Tablerowstart();
    // One cell spans all columns, so buildColumns must have set columnCount_ already.
    doc_->Tablecolprint(bold(text), -1, 0, kGrey, true, QString(), -1, columnCount_, false);
    doc_->Tablerowend();
}

void printhtml::recordRow()
{
    doc_->Tablerowstart();
    for (const Column& c : columns_) {
        const prnclass& d = *c.def;
        // Starts as Kind::Text, meaning that the cell text is the value. A case below changes the
        // kind only when there is a real number or date to pass on to a typed writer.
        TableCellValue value;
        switch (c.kind) {
        case Column::Serial:
            value.kind = TableCellValue::Kind::Number;
            value.number = rowSerial_;
            doc_->Tablecolprint(formatAmount(rowSerial_, amount::WholeNumber, false, true, 0, false, true, -1, false),
                                -1, 0, QString(), false, QString(), -1, -1, false, value);
            break;
        case Column::Date: {
            const QVariant v = rs.value(d.varname);
            const QDateTime date = toDateValue(v, zeroDate());
            QString text;
            // Null dates and dates whose number is below 3 leave the cell empty and untyped.
            if (!isNull(v) && toNumber(date) >= 3) {
                value.kind = TableCellValue::Kind::Date;
                value.date = date;
                value.datePattern =
                    d.showtime ? dateFormatForWidth(true, 11) : dateFormatForWidth(false, d.Length > 10 ? 11 : 8);
                // The C locale gives English month names on every system, and the same pattern
                // travels with the value so that a workbook can show the date alike.
                text = QLocale::c().toString(date, value.datePattern);
            }
            doc_->Tablecolprint(text, -1, -1, QString(), false, QString(), -1, -1, false, value);
            break;
        }
        case Column::Number: {
            const QVariant raw = rs.value(d.varname);
            const double v = toNumber(raw);
            // One style drives both the text and value.decimals, so an HTML cell and a workbook
            // cell show the same number of places.
            const int style = cellNumberStyle(d, c.fieldType);
            // A sheet leaves zeros empty, except in a column that tells an empty value from a zero.
            numstr = printsEmpty(d, raw, c.fieldType)
                         ? QString()
                         : formatAmount(v, style, d.showdrcr, d.blanknull && d.showzero, 0, d.showunit, true, -1, hideCommas_);
            // An empty text keeps the value untyped, so a typed writer is not handed a 0 for a
            // cell meant to look empty.
            if (!numstr.isEmpty()) {
                value.kind = TableCellValue::Kind::Number;
                value.number = v;
                value.decimals = style == amount::WholeNumber ? 0 : d.showunit ? 3 : 2;
                value.drCr = d.showdrcr;
                value.grouping = !hideCommas_;
            }
            doc_->Tablecolprint(numstr, -1, 1, QString(), false, QString(), -1, -1, false, value);
            break;
        }
        case Column::Text: {
            QString text = nullToText(rs.value(d.varname));
            // With a master table named, the field holds a key, and the cell shows what
            // lookupField finds for it. The last argument of the cell call marks it as text, so
            // keys and codes made of digits stay as typed.
            if (!blank(d.masttabname))
                text = lookupField(d.mastfldname.trimmed(), text, d.masttabname.trimmed(), d.masteretcoll.trimmed());
            doc_->Tablecolprint(text, -1, 0, QString(), false, d.repfontname, d.REPFONTSIZE, -1, true);
            break;
        }
        }
    }
    doc_->Tablerowend();
}

void printhtml::addTotals()
{
    // Decides only whether the record raises the counts; its amounts are added to the sums either
    // way.
    const double counted = rowCountsInTotals(COLL, rs) ? 1 : 0;
    for (const Column& c : columns_) {
        if (!c.total)
            continue;
        // Three levels grow side by side: SUBTOT1 with cntsubtot1 for the sub-group, subtot with
        // cntSUBTOT for the group, gtot with cntGtot for the report. The names differ only
        // slightly, and each sum must stay paired with its own count.
        labelTot& t = labelcoll->item(c.def->varname);
        // A serial column has no field to read, and asking the recordset for it would raise an
        // error.
        const double v = c.kind == Column::Serial ? 0 : toNumber(rs.value(c.def->varname));
        t.cntsubtot1 += counted;
        t.cntSUBTOT += counted;
        t.cntGtot += counted;
        t.subtot += v;
        t.SUBTOT1 += v;
        t.gtot += v;
    }
}

void printhtml::totalRow(TotalRow kind, bool clear)
{
    QString label;
    qint32 count = 0;
    switch (kind) {
    case TotalRow::Sub:
        label = QStringLiteral("Sub total ");
        // The count is read before the loop below, which may reset it while clearing the columns.
        count = getCntSubtot1(COLL);
        break;
    case TotalRow::Group:
        label = QStringLiteral("Total ");
        count = getCntSubtot(COLL);
        break;
    case TotalRow::Grand:
        label = QStringLiteral("Grand total ");
        count = getCntGTOT(COLL);
        break;
    }
    doc_->Tablerowstart();
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        // A column with only gtotal "Y" has its sum in the grand total row alone; in the other two
        // rows it is treated like a column without totals.
        const bool takesPart = kind == TotalRow::Grand ? c.total : c.subtotal;
        if (takesPart) {
            labelTot& t = labelcoll->item(c.def->varname);
            double& sum = kind == TotalRow::Sub ? t.SUBTOT1 : kind == TotalRow::Group ? t.subtot : t.gtot;
            TableCellValue value;
            value.kind = TableCellValue::Kind::Number;
            value.number = sum;
            value.decimals = c.def->showunit ? 3 : 2;
            value.grouping = !hideCommas_;
            doc_->Tablecolprint(
                bold(formatAmount(sum, amount::Decimals, false, true, 0, c.def->showunit, true, -1, hideCommas_)), -1,
                1, kGrey, true, QString(), -1, -1, false, value);
            // Only the level just printed is reset. With sub-groups of 10 and 20 the sub totals
            // read 10 and 20, while subtot runs on to 30 for the group. The grand total is never
            // reset.
            if (clear && kind == TotalRow::Sub)
                t.SUBTOT1 = t.cntsubtot1 = 0;
            else if (clear && kind == TotalRow::Group)
                t.subtot = t.cntSUBTOT = 0;
        } else if (i == 0) {
            // The label goes into the first column, so it appears only if that column is not
            // totalled itself. Three counted records give "Sub total (3)"; a count of 0 leaves out
            // the brackets.
            doc_->Tablecolprint(bold(label) + (count > 0 ? QStringLiteral("(%1)").arg(count) : QString()), -1, 1, kGrey,
                                true, QString(), -1, -1, false);
        } else {
            doc_->Tablecolprint(QString(), -1, 1, kGrey, true, QString(), -1, -1, false);
        }
    }
    doc_->Tablerowend();
}

void printhtml::ShowReport(htmlprint* prc)
{
    // Owns the writer only when the caller passed none, and keeps it alive until the report is
    // finished.
    std::unique_ptr<htmlprint> own;
    if (!prc) {
        own = std::make_unique<htmlprint>();
        prc = own.get();
    }
    // Reset here and not in render, so each ShowReport numbers its records from 1.
    rowSerial_ = 0;
    const int kind = prc->starthtml();
    // These kinds leave before render: printPdfReport gets the columns, the recordset and a copy
    // of the settings. Only PDF passes the chosen file name; mail passes an empty one.
    if (kind == exportKind::Pdf || kind == exportKind::Mail) {
        ReportRunOptions options;
        options.headings = headings;
        options.footers = footers;
        options.WRAPREPORT = WRAPREPORT;
        options.CLOSERS = CLOSERSAFTERUSE;
        options.extralinespace = extralinespace;
        options.group = group;
        options.GRPCAP = GRPCAP;
        options.SUBGRPCAP = SUBGRPCAP;
        options.reportID = reportID;
        options.dynamicPrint = isDynamicPrint;
        options.AdditionalHeader = AdditionalHeader;
        options.Additionalfooter = Additionalfooter;
        printPdfReport(COLL, rs, options, kind == exportKind::Mail, kind == exportKind::Pdf ? prc->filen : QString());
        return;
    }
    if (kind == exportKind::Exit)
        return;
    // Commas are hidden only for Excel and only when the setting says yes; HTML and Word keep
    // them.
    const bool hideCommas =
        kind == exportKind::Excel && isYes(getTuning(QStringLiteral("syhdcommxl"), QStringLiteral("N")));
    if (kind == exportKind::Excel) {
        {
            // The inner block destroys the workbook writer before the file is handed to the
            // desktop, so this program no longer holds it when another one opens it.
            xlsxprint book(prc->filen);
            render(book, hideCommas);
        }
        tellReportSaved(prc->filen);
        QDesktopServices::openUrl(QUrl::fromLocalFile(prc->filen));
        return;
    }
    render(*prc, hideCommas);
    tellReportSaved(prc->filen);
    forms().open(QStringLiteral("frmViewHTML"),
                 {{QStringLiteral("LABCAP"), headings[0]}, {QStringLiteral("filen"), prc->filen}}, false);
}

void printhtml::render(ReportTableDocument& doc, bool hideCommas)
{
    doc_ = &doc;
    hideCommas_ = hideCommas;
    // Totals supplied by the caller are used as they are; otherwise a set is made from COLL.
    if (!labelcoll)
        labelcoll = labelTotalsFor(COLL);
    // A footer collection set beforehand replaces both footers and Additionalfooter. Blank entries
    // are copied here and skipped when printed.
    if (!collRepFooterCollection) {
        collRepFooterCollection = std::make_shared<Collection<QString>>();
        for (const QString& f : footers)
            collRepFooterCollection->add(f);
        if (Additionalfooter)
            for (const auto& entry : *Additionalfooter)
                collRepFooterCollection->add(entry.value);
    }
    buildColumns();
    sumOnlyMode_ = reportTotalsOnly(COLL);
    QString addition;
    for (const Column& c : columns_)
        if (!blank(c.def->addhead)) {
            // The first column with an addhead field supplies text for the end of the first
            // heading. It is read from the current record, so rs must already stand on one.
            addition = nullToText(rs.value(c.def->addhead.trimmed()));
            break;
        }

    // Headings in a centred paragraph.
    doc.parastart(2);
    const QStringList& hospital = app().headLines;
    if (!isDynamicPrint) {
        doc.printline(hospital.value(0), 5);
        doc.printline(QString(), 0, true);
        doc.printline(hospital.value(1), 0, true);
        for (int n : {2, 3})
            if (!blank(hospital.value(n)))
                doc.printline(hospital.value(n), 0, true);
    }
    const QString margin = spaces(app().pageLeft);
    doc.printline(margin + headings[0] + addition, 0);
    for (size_t n = 1; n < headings.size(); ++n)
        if (!blank(headings[n]))
            doc.printline(margin + headings[n], 0, true);
    if (AdditionalHeader)
        for (const auto& entry : *AdditionalHeader)
            if (!blank(entry.value))
                doc.printline(margin + entry.value, 0, true);
    doc.endpara();

    // Column widths: narrow reports by percentages, wide ones ten pixels a character.
    int totalWidth = 0;
    for (const Column& c : columns_)
        totalWidth += c.def->Length;
    // Lengths of 10 and 30 add up to 40 and give 25 and 75 percent. From a total of 101 up, a
    // length of 30 gives 300 pixels. The result is stored in the column definition and used by the
    // caption row only.
    const bool widthInPercent = totalWidth < 101;
    for (const Column& c : columns_)
        c.def->perc = widthInPercent ? double(c.def->Length) / totalWidth * 100 : c.def->Length * 10;

    doc.Tablestart();
    doc.Tablerowstart();
    for (const Column& c : columns_) {
        QString caption = bold(c.def->CAPTION);
        int align = 0;
        // When only totals are printed, a caption stays just above number columns with gtotal "Y",
        // as no record rows appear below the others.
        if (c.kind == Column::Number) {
            align = 1;
            if (sumOnlyMode_ && trimmedUpper(c.def->gtotal) != u"Y")
                caption.clear();
        } else if (sumOnlyMode_) {
            caption.clear();
        }
        doc.Tablecolprint(caption, c.def->perc, align, kGrey, widthInPercent, QString(), -1, -1, false);
    }
    doc.Tablerowend();

    // Rows, group and sub-group captions and their totals.
    const QString groupField = columns_.isEmpty() ? QString() : columns_.last().def->grpfl.trimmed();
    const bool hasGroup = !groupField.isEmpty();
    const QString subField = group.trimmed();
    const bool hasSub = !subField.isEmpty();
    // The first record sets the starting values, so no total row is printed ahead of the first
    // group.
    QString currentGroup = hasGroup ? nullToText(rs.value(groupField)) : QString();
    QString currentSub = hasSub ? trimmedUpper(nullToText(rs.value(subField))) : QString();
    bool subPending = hasSub;
    bool groupCaptionDone = false;
    std::unique_ptr<DYNFUNC> library;
    // Records must arrive sorted by group and sub-group, since only neighbours are compared. For
    // A/x, A/y, B/y the second record prints a sub total, and the third prints a sub total and
    // then a total, although its sub-group is still y. Comparison ignores case and outer blanks,
    // and null counts as empty.
    while (!rs.eof()) {
        const bool belongs = !hasGroup || (trimmedUpper(nullToText(rs.value(groupField))) == trimmedUpper(currentGroup) &&
                                           (!hasSub || trimmedUpper(nullToText(rs.value(subField))) == trimmedUpper(currentSub)));
        if (!belongs) {
            if (hasSub) {
                subPending = true;
                // The sub total comes before the group total, so the inner level is closed first.
                totalRow(TotalRow::Sub, true);
                currentSub = nullToText(rs.value(subField));
            }
            if (!hasSub || trimmedUpper(nullToText(rs.value(groupField))) != trimmedUpper(currentGroup)) {
                groupCaptionDone = false;
                totalRow(TotalRow::Group, true);
                currentGroup = nullToText(rs.value(groupField));
                doc.printline(QString(), 0);
            }
            // The record has not been printed yet. The loop tests it again without moving on, and
            // it now belongs because the current values were updated; leaving out either update
            // would loop forever.
            continue;
        }
        ++rowSerial_;
        if (!groupCaptionDone && hasGroup) {
            // Each group caption gets a fresh DYNFUNC, which the sub-group captions under it
            // share. Without groups, the first templated sub-group caption creates one.
            library = std::make_unique<DYNFUNC>();
            captionRow(GRPCAP.isEmpty() ? groupHeadingText(rs, groupField)
                                        : expandTemplate(GRPCAP, &rs, *library, nullptr));
            groupCaptionDone = true;
        }
        // Set at the start and after each break, so the caption waits until a record of the new
        // sub-group is current and can fill the template.
        if (subPending) {
            subPending = false;
            QString caption = groupHeadingText(rs, subField);
            if (!blank(SUBGRPCAP)) {
                if (!library)
                    library = std::make_unique<DYNFUNC>();
                caption = expandTemplate(SUBGRPCAP, &rs, *library, nullptr);
            }
            captionRow(caption);
            groupCaptionDone = true;
        }
        // Only the visible row is left out when just totals are wanted; addTotals still has to see
        // each record.
        if (!sumOnlyMode_) {
            recordRow();
            if (extralinespace) {
                doc.Tablerowstart();
                doc.Tablerowend();
            }
        }
        addTotals();
        rs.moveNext();
    }
    // The loop prints totals only when a value changes, so the last sub-group and group are closed
    // here. Nothing is added afterwards, so nothing needs clearing.
    if (hasSub)
        totalRow(TotalRow::Sub, false);
    if (hasGroup)
        totalRow(TotalRow::Group, false);
    totalRow(TotalRow::Grand, false);
    doc.Tableend();
    doc.parastart(-1);

    for (const auto& entry : *collRepFooterCollection)
        if (!blank(entry.value))
            doc.printline(applyLineCode(entry.value), 0, true);
    QString closing;
    if (!blank(reportID))
        closing = QStringLiteral("Report ID ") + reportID + QStringLiteral("    ");
    // The run date is off unless the setting turns it on. It shares one line with the report ID,
    // and with neither present no line is printed.
    if (isYes(getTuning(QStringLiteral("syreprundat"), QStringLiteral("N"))))
        closing +=
            QStringLiteral("Run Date : ") + QLocale::c().toString(serverDate(), QStringLiteral("dd/MMM/yyyy H:mm"));
    if (!blank(closing))
        doc.printline(closing, 0, true);
    doc.endpara();
    numstr.clear();

    // No field is read from here on, so the recordset can be closed before the work table is
    // dropped.
    if (rs.isOpen() && CLOSERSAFTERUSE)
        rs.close();
    dropReportWorkTable(DELTABNAME);
    // Until this call the file is still open; an error raised earlier leaves closing it to the
    // destructor of ReportDocumentFile.
    doc.endhtml();
}

void printHtmlReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options)
{
    // A recordset already standing at its end counts as empty, even if it holds records, because
    // the check comes before moveFirst.
    if (!rs.isOpen() || rs.eof()) {
        msgBox(QStringLiteral("Sorry No data found"), MsgButtons::Ok, MsgIcon::Information, app().productTitle);
        return;
    }
    printhtml report;
    report.COLL = columns;
    report.labelcoll = labelTotalsFor(columns);
    report.rs = rs;
    report.reportID = options.reportID;
    report.CLOSERSAFTERUSE = options.CLOSERS;
    report.group = options.group;
    report.SUBGRPCAP = options.SUBGRPCAP;
    report.GRPCAP = options.GRPCAP;
    report.extralinespace = options.extralinespace;
    report.printpageno = options.printpageno;
    report.isDynamicPrint = options.dynamicPrint;
    // Headings, the first group values and the rows all read from the current record, so the
    // report has to begin on the first one.
    report.rs.moveFirst();
    for (size_t n = 0; n < 12; ++n) {
        if (!blank(options.headings[n]))
            report.headings[n] = options.headings[n];
        if (!blank(options.footers[n]))
            report.footers[n] = options.footers[n];
    }
    report.AdditionalHeader = options.AdditionalHeader;
    report.Additionalfooter = options.Additionalfooter;
    report.WRAPREPORT = options.WRAPREPORT;
    report.ShowReport();
    // The caller's recordset is closed whatever the user chose, including Exit, where render never
    // ran.
    if (options.CLOSERS)
        rs.close();
}

} // namespace vitalora
