// The HTML column report read back (headings, escaped values, groups and totals, widths, footers),
// the workbook export read back from the .xlsx (cell types and number formats), the export kinds
// that write no HTML (PDF, mail, Exit and the close box) and the runs that hand a report to a form.

#include "printing/html_report.h"

#include "data/error.h"
#include "printing/report_form_runs.h"
#include "printing/rtf_report.h"
#include "printing/xlsx_report.h"
#include "report_export_support.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QXmlStreamReader>

namespace vitalora::test {
namespace {

class HtmlReportTest : public ReportExportTest {
protected:
    // Checks the raw bytes before decoding them: line ends are CRLF and no byte is above 127, so
    // reading them as Latin-1 loses nothing. A file that ends in CRLF gives an empty last entry,
    // which the callers count on.
    QStringList lines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains('\n') && !bytes.contains("\r\n"));
        for (char c : bytes)
            EXPECT_LT(static_cast<unsigned char>(c), 128) << "a byte outside ASCII";
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }
};

TEST_F(HtmlReportTest, ThePrimitivesWriteTheirLinesWithTextEscaped)
{
    const QString bold = app().printerCodes.prnBoldOn;
    const QString off = app().printerCodes.prnBoldOff;
    struct Case {
        const char* name;
        std::function<void(htmlprint&)> write;
        QStringList lines;
    };
    // Each case names one writer call and the exact lines it must leave. A width or column span of
    // -1 leaves its attribute out, while a width of 0 is still written as 0px. Alignment 0 is
    // left, 1 right and 2 centre; a paragraph with 3 gets no Align. Characters outside ASCII
    // become numeric references, as é becomes &#233;. The Courier marker counts only in capitals;
    // in small letters it is escaped like other text.
    const QList<Case> cases{
        {"amount cell",
         [](htmlprint& d) { d.Tablecolprint("12.50", -1, 1, {}, true, {}, -1, -1, false); },
         {"<TD  Align=RIGHT   > 12.50 </TD>"}},
        {"group caption",
         [&](htmlprint& d) { d.Tablecolprint(bold + "Ward A" + off, -1, 0, "bgcolor=E9E9E9", true, {}, -1, 6, false); },
         {"<TD  Align=left  bgcolor=E9E9E9 colspan=\"6\"  ><B> Ward A  </B></TD>"}},
        {"text cell with a font",
         [](htmlprint& d) { d.Tablecolprint("A&B <x>", 0, 0, {}, false, "Arial \"N\"", 9, -1, true); },
         {"<TD  Align=left  class=xl34   style=\"WIDTH: 0px\" width=\"0\" ><font face=\"Arial &quot;N&quot;\"> A&amp;B "
          "&lt;x&gt; </font></TD>"}},
        {"centred paragraph", [](htmlprint& d) { d.parastart(2); }, {"<P  Align=Center >"}},
        {"plain paragraph", [](htmlprint& d) { d.parastart(3); }, {"<P >"}},
        {"row end", [](htmlprint& d) { d.Tablerowend(); }, {"</TR> ", ""}},
        {"sized line",
         [](htmlprint& d) { d.printline("Caf\u00e9 <b>", 5); },
         {"<font size=5 >", "Caf&#233; &lt;b&gt;", "</font>"}},
        {"only @#", [](htmlprint& d) { d.printline("@#", 0); }, {""}},
        {"bold line in Courier",
         [&](htmlprint& d) { d.printline("<DOSFONT>" + bold + "Total", 0, true); },
         {"<span style='font-family:\"Courier New\"'><B>Total<BR> </B> </span>"}},
        {"marker in small letters",
         [](htmlprint& d) { d.printline("<dosfont>x", 0); },
         {"<span style='font-family:\"Courier New\"'>&lt;dosfont&gt;x </span>"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = file(QStringLiteral("p%1.html").arg(++n));
        htmlprint doc;
        doc.openDocument(path);
        c.write(doc);
        // Ends the document before the file is read, and frees the single open document so that
        // the next case can open its own.
        doc.endhtml();
        const QStringList written = lines(path);
        // The first 14 lines are the fixed head down to the BODY tag, and the last 3 are the two
        // closing tags and the empty entry after the final CRLF. Taking 17 from the size leaves
        // just what the case wrote, so a change to the head needs a new count here.
        EXPECT_EQ(written.mid(14, written.size() - 17), c.lines) << c.name;
    }
}

TEST_F(HtmlReportTest, AGroupedReportReadsBackWithEveryValueAsTyped)
{
    // The answer to the export dialog has to be ready before the run, because runReport waits on
    // that dialog.
    answerExport(&frmhtmlfile::opthtml, file("census.html"));
    Recordset rs = wardRows();
    reportColumnList columns = wardColumns();
    ReportRunOptions options = wardOptions();
    runReport(reportKind::Html, columns, rs, options);

    const QStringList raw = lines(file("census.html"));
    // The lines are compared exactly, spaces included. The heading holding "<Census> & Dues" must
    // arrive escaped, while the page title stays blank.
    const QStringList head{"<HTML>",
                           "<style>",
                           "<!--table",
                           "br",
                           "    {mso-data-placement:same-cell;}",
                           ".xl34",
                           "{mso-style-parent:style0;",
                           "mso-number-format:\"\\@\";",
                           "mso-pattern:auto none;",
                           "white-space:normal;}",
                           "-->",
                           "</style>",
                           "<TITLE> </TITLE>",
                           "<BODY>",
                           "<P  Align=Center >",
                           "<font size=5 >",
                           "City Hospital",
                           "</font>",
                           "<BR>",
                           "MG Road<BR>",
                           " Ward &lt;Census&gt; &amp; Dues",
                           " 01/03/2024 to 02/03/2024<BR>",
                           "</P>",
                           "<TABLE  >"};
    EXPECT_EQ(raw.mid(0, head.size()), head);
    EXPECT_EQ(raw.mid(raw.size() - 3), (QStringList{"</BODY>", "</HTML>", ""}));
    // The column is 4 characters wide out of 67 for the whole report, so it takes 4 / 67 * 100 =
    // 5.97014925373134 percent, written with 15 significant digits.
    const QString widthOfNo = QString::number(4.0 / 67 * 100, 'g', 15);
    EXPECT_TRUE(raw.contains(
        QStringLiteral("<TD  Align=left  bgcolor=E9E9E9 style=\"WIDTH: %1%\" width=\"%1%\" ><B> No.  </B></TD>")
            .arg(widthOfNo)));
    // value(0) gives an empty string when no line matches, so a missing cell fails the next check
    // instead of reading past the list. The xl34 class carries the text number format, which keeps
    // the leading zeros of the code when a spreadsheet opens the page.
    const QString codeCell = raw.filter("00123").value(0);
    EXPECT_TRUE(codeCell.contains("class=xl34")) << codeCell.toStdString();
    EXPECT_TRUE(raw.contains("<TD  Align=RIGHT  bgcolor=E9E9E9 ><B> Total (2)  </B></TD>"));
    EXPECT_TRUE(raw.contains("Report ID R12    <BR>"));
    const QString footer = raw.filter("Checked by").value(0);
    EXPECT_TRUE(footer.startsWith("<B>") && footer.endsWith("<BR> </B>")) << footer.toStdString();

    struct Case {
        int row;
        QStringList cells;
    };
    // Nine rows: the captions, then a caption, records and a total for both wards, and the grand
    // total. The serial number runs on across the wards, so Ward B starts at 3. Lata's blank
    // amount adds nothing, which leaves Ward A at 1,200.50 and the report at 1,500.50. The line
    // break inside the remark reads back as "|".
    const QList<QStringList> rows = htmlTableRows(file("census.html"));
    ASSERT_EQ(rows.size(), 9);
    for (const Case& c :
         {Case{0, {"No.", "Patient <Name>", "Code", "Date", "Remark", "Amount", "Visits"}}, Case{1, {"Ward A"}},
          Case{2, {"1", "Ravi <Kumar> & Sons", "00123", "01/Mar/2024", "first|second", "1,200.50", "2"}},
          Case{3, {"2", "Lata", "007", "", "ok", "", "1"}}, Case{4, {"Total (2)", "", "", "", "", "1,200.50", ""}},
          Case{5, {"Ward B"}}, Case{6, {"3", "O'Brien \"Jr\"", "0450", "02/Mar/2024", "", "300.00", "4"}},
          Case{7, {"Total (1)", "", "", "", "", "300.00", ""}},
          Case{8, {"Grand total (3)", "", "", "", "", "1,500.50", ""}}})
        EXPECT_EQ(rows[c.row], c.cells) << "row " << c.row;

    // The report opened in a View Report window of its own.
    QWidget* view = nullptr;
    // The view window is found by its object name, and the casts below rely on that name belonging
    // to frmViewHTML.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmViewHTML")
            view = w;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(static_cast<frmViewHTML*>(view)->filen, file("census.html"));
    // The label shows the heading as it was given; only the HTML file holds the escaped form.
    EXPECT_EQ(static_cast<frmViewHTML*>(view)->Label1->text(), "Ward <Census> & Dues");
    // The window state is cleared first, since a maximised or full-screen window would not keep
    // the fixed size wanted for the screenshot.
    view->setWindowState(Qt::WindowNoState);
    view->resize(1000, 640);
    saveScreenshot(*view, QStringLiteral("view_report_census"));
}

TEST_F(HtmlReportTest, NarrowReportsTakePercentagesAndWideOnesTenPixelsACharacter)
{
    struct Case {
        QList<int> widths;
        QStringList attributes;
    };
    int n = 0;
    // The column widths add up to 60, 100 and 101 characters. Up to 100 a column takes its share
    // in percent, so 10 of 60 is 16.67%; from 101 on it takes ten pixels a character, so 51
    // becomes 510px. The second and third cases hold the two sides of that limit.
    for (const Case& c :
         {Case{{10, 30, 20}, {"WIDTH: 16.6666666666667%", "WIDTH: 50%", "WIDTH: 33.3333333333333%"}},
          Case{{60, 40}, {"width=\"60%\"", "width=\"40%\""}},
          Case{{50, 51}, {"style=\"WIDTH: 500px\" width=\"500\"", "style=\"WIDTH: 510px\" width=\"510\""}}}) {
        QList<MemoryColumn> fields;
        QVariantList row;
        printhtml report;
        for (int k = 0; k < c.widths.size(); ++k) {
            fields.append({QStringLiteral("f%1").arg(k)});
            row.append(QStringLiteral("v%1").arg(k));
            addReportColumn(report.COLL, QStringLiteral("C%1").arg(k), QStringLiteral("f%1").arg(k), c.widths[k]);
        }
        report.rs = memoryRecordset(fields, {row});
        report.isDynamicPrint = true;
        const QString path = file(QStringLiteral("w%1.html").arg(++n));
        htmlprint doc;
        doc.openDocument(path);
        report.render(doc, false);
        // The grey background marks the caption cells, and they come in column order, so
        // captions[k] belongs to widths[k].
        const QStringList captions = lines(path).filter("bgcolor=E9E9E9");
        // Stops the test here if cells are missing, because the loop below indexes the list
        // without a check of its own.
        ASSERT_GE(captions.size(), c.attributes.size());
        for (int k = 0; k < c.attributes.size(); ++k)
            EXPECT_TRUE(captions[k].contains(c.attributes[k])) << captions[k].toStdString();
        EXPECT_TRUE(lines(path).filter("City Hospital").isEmpty()); // dynamic print: no hospital lines
    }

    // One HTML or RTF document at a time, whichever writer holds it.
    htmlprint open;
    open.openDocument(file("open.html"));
    rtfprint second;
    // The limit of one open document is shared by the HTML and RTF writers. The refused writer
    // stays usable: once the HTML document has ended, the same object opens its file.
    EXPECT_THROW(second.openDocument(file("second.rtf")), Error);
    open.endhtml();
    second.openDocument(file("second.rtf"));
    // Ends the RTF document too, so that no open document is left to block a later one.
    second.endrtf();
}

TEST_F(HtmlReportTest, SubGroupsBreakInsideGroupsAndSumOnlyLeavesTheRowsOut)
{
    printhtml report;
    // "Dr Rao" and "DR RAO " form one sub-group, as case and trailing spaces do not count. Dr Sen
    // is the last doctor of Surgery and the first of Medicine, so the sub-group must start afresh
    // when the group changes although the doctor stays the same.
    report.rs = memoryRecordset({{"dept"}, {"doctor"}, {"amt", ColType::Double}}, {{"Surgery", "Dr Rao", 10.0},
                                                                                   {"Surgery", "DR RAO ", 5.0},
                                                                                   {"Surgery", "Dr Sen", 7.0},
                                                                                   {"Medicine", "Dr Sen", 1.0}});
    addReportColumn(report.COLL, QStringLiteral("Doctor"), QStringLiteral("doctor"), 20);
    ReportColumnOptions total;
    total.totalled = true;
    // The group comes from grpfl on the totalled column and the sub-group from the report's group
    // field, so dept is the outer level and doctor the inner one.
    total.grpfl = QStringLiteral("dept");
    addReportColumn(report.COLL, QStringLiteral("Amount"), QStringLiteral("amt"), 10, total);
    report.group = QStringLiteral("doctor");
    // Puts a blank row after each record row. The labels below leave those rows out by their empty
    // first cell, while the count of row tags includes them.
    report.extralinespace = true;
    htmlprint doc;
    doc.openDocument(file("sub.html"));
    report.render(doc, false);
    QStringList labels;
    for (const QStringList& row : htmlTableRows(file("sub.html")))
        if (!row.isEmpty() && !row[0].isEmpty())
            labels.append(row.join(u'/'));
    // Totals build up from the inside: 10.00 + 5.00 = 15.00 for Dr Rao and 7.00 for Dr Sen give
    // 22.00 for Surgery, and 1.00 from Medicine makes 23.00. The number in brackets is the count
    // of records summed.
    EXPECT_EQ(labels,
              (QStringList{"Doctor/Amount", "Surgery", "Dr Rao", "Dr Rao/10.00", "DR RAO/5.00", "Sub total (2)/15.00",
                           "Dr Sen", "Dr Sen/7.00", "Sub total (1)/7.00", "Total (3)/22.00", "Medicine", "Dr Sen",
                           "Dr Sen/1.00", "Sub total (1)/1.00", "Total (1)/1.00", "Grand total (4)/23.00"}));
    const QStringList raw = lines(file("sub.html"));
    // The list's count compares whole lines, so the closing tag has to be given with its trailing
    // space. Equal counts show that each opened row was closed.
    EXPECT_EQ(raw.count("<TR>"), raw.count("</TR> "));
    // The caption row, five group and sub-group captions, four rows each with its blank row, three
    // sub-totals, two totals and the grand total.
    EXPECT_EQ(raw.count("<TR>"), 1 + 5 + 4 * 2 + 3 + 2 + 1);

    // Sum only from the first column: captions and totals, no record row.
    printhtml sums;
    sums.rs = memoryRecordset({{"doctor"}, {"amt", ColType::Double}}, {{"Dr Rao", 10.0}, {"Dr Sen", 7.0}});
    ReportColumnOptions sumOnly;
    sumOnly.sumonly = true;
    addReportColumn(sums.COLL, QStringLiteral("Doctor"), QStringLiteral("doctor"), 20, sumOnly);
    // The options are used again without their group field, so this report has no groups and only
    // a grand total. The column stays totalled.
    total.grpfl.clear();
    addReportColumn(sums.COLL, QStringLiteral("Amount"), QStringLiteral("amt"), 10, total);
    htmlprint sumDoc;
    // The first writer is still in scope here. This open works because render ended that document,
    // as a second one is refused while another is open.
    sumDoc.openDocument(file("sums.html"));
    sums.render(sumDoc, false);
    // The sum-only column loses its caption as well, so the first caption cell is blank. The total
    // still counts both records: 10.00 + 7.00 = 17.00.
    EXPECT_EQ(htmlTableRows(file("sums.html")), (QList<QStringList>{{"", "Amount"}, {"Grand total (2)", "17.00"}}));
}

struct SheetCell {
    QString type; // t: "s" a shared text, empty a number
    QString style;
    QString value;
};

// The cells of a worksheet (the first unless told) by reference ("C7"), shared texts resolved.
QHash<QString, SheetCell> sheetCells(const QString& path, int sheetNo = 1)
{
    // A cell refers to a shared text by its position, so the texts are collected in file order.
    // This holds as long as an entry has a single text element; an entry split into several runs
    // would shift the numbers after it.
    QStringList shared;
    QXmlStreamReader strings(unzipped(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
            shared.append(strings.readElementText());
    QHash<QString, SheetCell> cells;
    QXmlStreamReader sheet(unzipped(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetNo)));
    // The value element carries no reference of its own, so the one from the enclosing cell is
    // kept until it is reached.
    QString ref;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        if (sheet.name() == u"c") {
            ref = sheet.attributes().value("r").toString();
            // The cell is entered as soon as it starts, so a cell without a value still appears,
            // with an empty value.
            cells[ref] = {sheet.attributes().value("t").toString(), sheet.attributes().value("s").toString(), {}};
        } else if (sheet.name() == u"v") {
            SheetCell& c = cells[ref];
            c.value = sheet.readElementText();
            // Replaces the position by the text itself. A position outside the list gives an empty
            // string, not a crash.
            if (c.type == u"s")
                c.value = shared.value(c.value.toInt());
        }
    }
    return cells;
}

TEST_F(HtmlReportTest, ExcelWritesAWorkbookWithTextCodesNumbersAndDates)
{
    // The setting changes only the number format in the styles. Both passes expect the same raw
    // values in the cells, such as 1200.5 without a comma.
    for (const bool hideCommas : {false, true}) {
        setting(QStringLiteral("syhdcommxl"), hideCommas ? QStringLiteral("Y") : QStringLiteral("N"));
        const QString path = file(hideCommas ? "plain.xlsx" : "census.xlsx");
        OpenedByDesktop opened;
        answerExport(&frmhtmlfile::optexcel, path);
        Recordset rs = wardRows();
        reportColumnList columns = wardColumns();
        ReportRunOptions options = wardOptions();
        runReport(reportKind::Html, columns, rs, options);
        EXPECT_EQ(opened.paths, QStringList{path});

        const QHash<QString, SheetCell> cells = sheetCells(path);
        QString row;
        // The row is found through the patient code, so the test does not depend on how many
        // heading lines come before the table. mid(1) cuts off the column letter, "C7" giving "7",
        // which works because the report's seven columns all have one-letter names.
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            if (it->value == u"00123")
                row = it.key().mid(1);
        ASSERT_FALSE(row.isEmpty()) << "no cell holds the code 00123";
        struct Case {
            const char* column;
            const char* type;
            const char* value;
        };
        // Numbers have no cell type and hold the bare figure, while the code is a shared text, so
        // it keeps its leading zeros. The line break in the remark stays a real one inside the
        // cell.
        for (const Case& c : {Case{"A", "", "1"}, Case{"B", "s", "Ravi <Kumar> & Sons"}, Case{"C", "s", "00123"},
                              Case{"E", "s", "first\nsecond"}, Case{"F", "", "1200.5"}, Case{"G", "", "2"}}) {
            const SheetCell cell = cells.value(QString::fromLatin1(c.column) + row);
            EXPECT_EQ(cell.type, QString::fromLatin1(c.type)) << c.column;
            EXPECT_EQ(cell.value, QString::fromLatin1(c.value)) << c.column;
        }
        const SheetCell date = cells.value("D" + row);
        EXPECT_TRUE(date.type.isEmpty());
        // A spreadsheet stores a date as a day number with the time as a fraction of a day. 1
        // January 2024 is 45292, and 60 days later is 45352; 09:30 adds 9.5 / 24, about 0.3958.
        EXPECT_NEAR(date.value.toDouble(), 45352 + 9.5 / 24, 1e-6); // 01/Mar/2024 09:30
        bool grandTotal = false;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            if (it->value == u"Grand total (3)")
                grandTotal = cells.value("F" + it.key().mid(1)).value == u"1500.5";
        EXPECT_TRUE(grandTotal);

        const QByteArray styles = unzipped(path, QStringLiteral("xl/styles.xml"));
        EXPECT_TRUE(styles.contains("formatCode=\"dd/mmm/yyyy\""));
        EXPECT_EQ(styles.contains("formatCode=\"#,##0.00\""), !hideCommas);
        // The opening quote is part of the text searched for, so "#,##0.00" does not count as a
        // match for "0.00".
        EXPECT_EQ(styles.contains("formatCode=\"0.00\""), hideCommas);
    }
}

TEST_F(HtmlReportTest, ExcelKeepsTextsLongerThanACellAndRowsPastTheSheetWhole)
{
    // 40,000 characters, some of three UTF-8 bytes: the text goes on in column B of the rows below,
    // while the row's other cells stay on their row.
    QString longText;
    // The running numbers make a lost, repeated or swapped piece show up in the comparison. The
    // rupee sign takes three bytes in UTF-8, so the byte size of a piece differs from its length
    // in characters. A spreadsheet cell holds at most 32,767 characters, so 40,000 cannot fit in
    // one.
    for (int i = 0; longText.size() < 40000; ++i)
        longText += QString("%1 \u20B9 ").arg(i);
    longText.truncate(40000);
    const QString path = file("long.xlsx");
    {
        xlsxprint book(path);
        book.Tablestart();
        book.Tablerowstart();
        book.Tablecolprint("A1", -1, 0, QString(), true, QString(), -1, -1, true);
        book.Tablecolprint(longText, -1, 0, QString(), true, QString(), -1, -1, true);
        book.Tablecolprint("C1", -1, 0, QString(), true, QString(), -1, -1, true);
        book.Tablerowend();
        book.Tablerowstart();
        book.Tablecolprint("NEXTROW", -1, 0, QString(), true, QString(), -1, -1, true);
        book.Tablerowend();
        book.Tableend();
        // The workbook is written out here, so it can be read back only after this call.
        book.endhtml();
    }
    QHash<QString, SheetCell> cells = sheetCells(path);
    QString joined;
    int row = 1;
    // Walks down column B until a row has no cell there. The loop leaves row at the first row
    // after the long text, which is where the next table row must start.
    for (; cells.contains(QString("B%1").arg(row)); ++row) {
        // The limit is checked in UTF-8 bytes, not in characters.
        EXPECT_LE(cells.value(QString("B%1").arg(row)).value.toUtf8().size(), xlsxprint::kCellTextLimit);
        joined += cells.value(QString("B%1").arg(row)).value;
    }
    EXPECT_EQ(joined, longText);
    EXPECT_EQ(cells.value("A1").value, "A1");
    EXPECT_EQ(cells.value("C1").value, "C1");
    EXPECT_EQ(cells.value(QString("A%1").arg(row)).value, "NEXTROW");
    // The workbook is built under a ".part" name, and none of it may remain after a successful
    // end.
    EXPECT_FALSE(QFile::exists(path + ".part"));

    // Rows past the sheet's limit go on in "Report 2" and "Report 3", every row once and in order.
    const QString many = file("many.xlsx");
    {
        // The second argument caps a sheet at 5 rows. The heading and 11 table rows make 12, which
        // fall into sheets of 5, 5 and 2.
        xlsxprint book(many, 5);
        book.printline("HEADING", 0);
        book.Tablestart();
        for (int i = 1; i <= 11; ++i) {
            book.Tablerowstart();
            book.Tablecolprint(QString("R%1").arg(i), 20, 0, QString(), true, QString(), -1, -1, true);
            book.Tablerowend();
        }
        book.Tableend();
        book.endhtml();
    }
    QStringList values;
    for (int sheetNo = 1; sheetNo <= 3; ++sheetNo) {
        cells = sheetCells(many, sheetNo);
        EXPECT_LE(cells.size(), 5) << sheetNo;
        // The cells are in a hash without order, so the rows are read by number to prove that
        // their order is kept.
        for (int r = 1; r <= 5; ++r)
            if (cells.contains(QString("A%1").arg(r)))
                values.append(cells.value(QString("A%1").arg(r)).value);
    }
    QStringList expected{"HEADING"};
    for (int i = 1; i <= 11; ++i)
        expected.append(QString("R%1").arg(i));
    EXPECT_EQ(values, expected);
    const QByteArray workbook = unzipped(many, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("name=\"Report 2\"") && workbook.contains("name=\"Report 3\""));
    // The space after "col" keeps the enclosing "cols" element from matching.
    EXPECT_TRUE(unzipped(many, "xl/worksheets/sheet2.xml").contains("<col "));   // widths kept

    // A workbook that cannot be written says so and leaves no file, whole or in part.
    const QString nowhere = file("missing/folder/book.xlsx");
    xlsxprint failing(nowhere);
    failing.printline("TEXT", 0);
    EXPECT_THROW(failing.endhtml(), Error);
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere + ".part"));
}

TEST_F(HtmlReportTest, PdfMailExitAndTheCloseBoxWriteNoHtml)
{
    // A plain dialog is registered under the mail form's name, so the mail case can run and close
    // it. Its object name is set to the same name that expectForm is given below.
    registerForm(QStringLiteral("Frmmail"), {[](const QVariantMap&) -> QWidget* {
                                                 auto* d = new QDialog;
                                                 d->setObjectName(QStringLiteral("Frmmail"));
                                                 return d;
                                             },
                                             {}});
    struct Case {
        const char* name;
        std::function<void(frmhtmlfile*)> answer;
        bool pdfOpened;
        bool mailed;
    };
    const QString target = file("never.html");
    for (const Case& c : {Case{"Exit", [](frmhtmlfile* f) { f->cmdExit->click(); }, false, false},
                          Case{"close box", [](frmhtmlfile* f) { f->close(); }, false, false},
                          Case{"PDF",
                               [](frmhtmlfile* f) {
                                   f->optpdf->click();
                                   f->Command1->click();
                               },
                               true, false},
                          Case{"Mail",
                               [](frmhtmlfile* f) {
                                   f->OPtmail->click();
                                   f->Command1->click();
                               },
                               false, true}}) {
        // Made anew for each case, so the paths checked below come from that case's run alone.
        OpenedByDesktop opened;
        // The answer runs while runReport is waiting on the dialog. It uses the case by reference,
        // which is valid because the run ends within the same pass of the loop.
        modal().expectForm(QStringLiteral("frmhtmlfile"), [&](QWidget* w) {
            auto* form = static_cast<frmhtmlfile*>(w);
            EXPECT_EQ(form->Text1->text(), QDir(programFile("reports")).filePath("Report.html"));
            c.answer(form);
        });
        // The mail form opens after the export dialog has been answered, so it is expected second.
        if (c.mailed)
            modal().expectForm(QStringLiteral("Frmmail"), [](QWidget* w) { w->close(); });
        // The PDF goes to the file the dialog proposes for it; the mail takes the program folder's.
        const QString pdf = programFile("reports/report.pdf");
        if (c.pdfOpened)
            ui().expectMessage(QStringLiteral("The report was saved in ") + QDir::toNativeSeparators(pdf));
        // Both files are removed before the run, since one left by an earlier run would make the
        // checks for existence meaningless.
        QFile::remove(pdf);
        QFile::remove(programFile("Report.pdf"));
        Recordset rs = wardRows();
        reportColumnList columns = wardColumns();
        ReportRunOptions options = wardOptions();
        runReport(reportKind::Html, columns, rs, options);
        // Only the PDF case opens its result on the desktop; the mailed PDF is written but not
        // opened.
        EXPECT_EQ(opened.paths, c.pdfOpened ? QStringList{pdf} : QStringList{}) << c.name;
        EXPECT_EQ(QFile::exists(pdf), c.pdfOpened) << c.name;
        EXPECT_EQ(QFile::exists(programFile("Report.pdf")), c.mailed) << c.name;
        EXPECT_FALSE(QFile::exists(programFile("reports/Report.html"))) << c.name;
        // Looks at every top-level widget of the process, so a report view still alive from
        // elsewhere would fail this check too.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_NE(w->objectName(), "frmViewHTML") << c.name;
    }
}

TEST_F(HtmlReportTest, TheRunsRefuseEndedRowsAndHandReportsToFormsByName)
{
    // No rows: the HTML and grid runs say so with the information icon, the Crystal run with the
    // exclamation mark; a recordset past its last row counts as empty.
    Recordset empty = memoryRecordset({{"pname"}}, {});
    // The recordset has a single row, and moving on from it leaves the position past the end
    // although the row is still there.
    Recordset ended = textRecordset({"Ravi"});
    ended.moveNext();
    reportColumnList columns = wardColumns();
    ReportRunOptions options;
    // The messages are expected in the order of the three runs below, and the icons are compared
    // in that same order.
    ui().expectMessage("Sorry No data found").expectMessage("Sorry No data found").expectMessage("Sorry No data found");
    runReport(reportKind::Html, columns, empty, options);
    showGridReport(columns, ended, options);
    printCrystalReport(columns, empty, options);
    EXPECT_EQ(ui().messageIcons(), (QList<MsgIcon>{MsgIcon::Information, MsgIcon::Information, MsgIcon::Exclamation}));

    // The Crystal group column: the later of two untotalled grouped columns; a totalled one never.
    reportColumnList grouped;
    ReportColumnOptions o;
    o.grpfl = QStringLiteral(" ward ");
    addReportColumn(grouped, QStringLiteral("Ward"), QStringLiteral("ward"), 6, o);
    o.grpfl = QStringLiteral("pname");
    addReportColumn(grouped, QStringLiteral("Name"), QStringLiteral("pname"), 20, o);
    o.grpfl = QStringLiteral("code");
    o.totalled = true;
    addReportColumn(grouped, QStringLiteral("Amount"), QStringLiteral("amt"), 10, o);
    // The columns name ward, pname and code in that order. The code column is last but totalled,
    // so it is passed over and pname wins over ward.
    EXPECT_EQ(crystalGroupField(grouped), "pname");

    // The form makers below keep references to these two maps, so they may only be called while
    // this test is running. Each map then holds the parameters its form was opened with.
    QVariantMap crystal, grid;
    registerForm(QStringLiteral("CrystalPrint"), {[&](const QVariantMap& m) -> QWidget* {
                                                      crystal = m;
                                                      return new QWidget;
                                                  },
                                                  {}});
    registerForm(QStringLiteral("frmZevReportingGrid"), {[&](const QVariantMap& m) -> QWidget* {
                                                             grid = m;
                                                             return new QWidget;
                                                         },
                                                         {}});
    Recordset rs = wardRows();
    // Moves off the first row so that the checks after the Crystal run can tell whether it went
    // back.
    rs.moveNext();
    ReportRunOptions heads = wardOptions();
    // A heading of spaces counts as blank and is not passed on at all, so the form gets no
    // "repohd3" key. The key number is one more than the index.
    heads.headings[2] = QStringLiteral("   ");
    printCrystalReport(grouped, rs, heads);
    EXPECT_EQ(crystal.value("grpfld").toString(), "pname");
    EXPECT_EQ(crystal.value("rs").value<std::shared_ptr<Recordset>>()->value("pname").toString(),
              "Ravi <Kumar> & Sons");
    EXPECT_EQ(crystal.value("repohd").toString(), "Ward <Census> & Dues");
    EXPECT_FALSE(crystal.contains("repohd3"));
    EXPECT_EQ(crystal.value("repfoot1").toString(), "BChecked by");
    EXPECT_EQ(rs.value("pname").toString(), "Ravi <Kumar> & Sons"); // moved to its first row
    // The grid run starts on the second row and must leave the position alone, so the form sees
    // Lata. The Crystal run above went back to the first row instead.
    rs.moveNext();
    runReport(reportKind::Grid, columns, rs, heads);
    EXPECT_EQ(grid.value("rs").value<std::shared_ptr<Recordset>>()->value("pname").toString(), "Lata");
    EXPECT_EQ(grid.value("COLL").value<std::shared_ptr<reportColumnList>>()->count(), columns.count());
    // The totals are passed in a list keyed by field name, "amt", and not by the column caption.
    EXPECT_TRUE(grid.value("labelcoll").value<std::shared_ptr<labelTotalList>>()->contains("amt"));
}

} // namespace
} // namespace vitalora::test
