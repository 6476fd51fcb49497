// The RTF column report parsed back: balanced groups, one table row a record with its own cell
// boundaries, texts escaped and decoded as typed, group headings, subtotals and the grand total;
// Exit in the export dialog writes no file.

#include "printing/rtf_report.h"

#include "report_export_support.h"

namespace vitalora::test {
namespace {

// One table row as read back: its cell boundaries and the decoded text of each cell.
struct RtfRow {
    QList<int> boundaries;
    QStringList cells;
};

struct RtfDocument {
    bool balanced = false;
    QList<RtfRow> rows;
    QString text; // every decoded text outside the rows
};

// Reads control words, symbols, \uN escapes, groups and text; rows from \trowd to \row.
RtfDocument parseRtf(const QString& rtf)
{
    RtfDocument doc;
    int depth = 0;
    bool groupsOk = true;
    int topGroups = 0;
    RtfRow row;
    QString cell;
    bool inRow = false;
    // The target is chosen at each call, so the same text goes to the open cell between \trowd and
    // \row and to doc.text elsewhere.
    auto addText = [&](const QString& t) { (inRow ? cell : doc.text) += t; };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf.at(i);
        if (c == u'{') {
            // Counts the groups opened at depth 0. "{a}{b}" closes evenly but has two of them, and
            // so is not balanced.
            if (depth++ == 0)
                ++topGroups;
        } else if (c == u'}') {
            // Once a brace closes more than was opened, groupsOk stays false, so "}{" cannot even
            // itself out later.
            groupsOk = groupsOk && --depth >= 0;
        } else if (c == u'\\') {
            const QChar next = rtf.at(++i);
            if (!next.isLetter()) {
                addText(QString(next));
                continue;
            }
            qsizetype j = i;
            while (j < rtf.size() && rtf.at(j).isLetter())
                ++j;
            const QString word = rtf.mid(i, j - i);
            qsizetype k = j;
            // A parameter may start with one minus sign. "\cellx2500" gives the word cellx and
            // 2500; a word without digits gives 0.
            if (k < rtf.size() && (rtf.at(k) == u'-' || rtf.at(k).isDigit()))
                ++k;
            while (k < rtf.size() && rtf.at(k).isDigit())
                ++k;
            const int param = rtf.mid(j, k - j).toInt();
            // One space after a control word is its delimiter and not text; a second space would
            // be kept.
            if (k < rtf.size() && rtf.at(k) == u' ')
                ++k;
            // The loop's own ++i then lands on the first character after the control word.
            i = k - 1;
            if (word == u"trowd") {
                inRow = true;
                row = {};
            } else if (word == u"cellx") {
                row.boundaries.append(param);
            } else if (word == u"cell") {
                // Trimmed, so blanks around a cell's text are not compared.
                row.cells.append(cell.trimmed());
                cell.clear();
            } else if (word == u"row") {
                doc.rows.append(row);
                inRow = false;
            } else if (word == u"u") {
                // The parameter is a signed 16-bit number, so the cast brings back units above
                // 32767 that are written as negatives; 8377 is the rupee sign.
                addText(QString(QChar(char16_t(param))));
                ++i; // the fallback character
            } else if (word == u"line" || word == u"par") {
                addText(QStringLiteral("\n"));
            }
        } else if (c != u'\r' && c != u'\n') {
            addText(QString(c));
        }
    }
    doc.balanced = groupsOk && depth == 0 && topGroups == 1;
    return doc;
}

class RtfReportTest : public ReportExportTest {};

TEST_F(RtfReportTest, AGroupedReportParsesBackOneRowARecord)
{
    answerExport(&frmhtmlfile::optWord, file("census.rtf"));
    // The rows come sorted by ward. Their texts hold RTF's own special characters, leading zeros
    // that must survive, a letter beyond ASCII, and a zero amount.
    Recordset rs = memoryRecordset({{"ward"}, {"pname"}, {"code"}, {"amt", ColType::Double}},
                                   {{"Ward A", "Back\\slash {brace}", "00123", 1000.0},
                                    {"Ward A", QString::fromUtf8("M\u00fcller \u20b9"), "007", 300.25},
                                    {"Ward B", "Ravi <Kumar> & Sons", "0450", 0.0}});
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Patient {Name}"), QStringLiteral("pname"), 20);
    addReportColumn(columns, QStringLiteral("Code"), QStringLiteral("code"), 6);
    ReportColumnOptions total;
    total.totalled = true;
    // Groups by ward, which gives the heading row before each ward and the subtotal row after it.
    total.grpfl = QStringLiteral("ward");
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 10, total);
    ReportRunOptions options;
    options.headings[0] = QStringLiteral("Census");
    options.footers[0] = QStringLiteral("Verified by");
    printRtfReport(columns, rs, options);

    QFile f(file("census.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Without the cast a signed char of 128 or more would be negative and pass the check.
    for (char c : bytes)
        ASSERT_LT(static_cast<unsigned char>(c), 128);
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    const RtfDocument doc = parseRtf(QString::fromLatin1(bytes));
    EXPECT_TRUE(doc.balanced);
    EXPECT_TRUE(doc.text.contains("City Hospital") && doc.text.contains(" Census") && doc.text.contains("Verified by"))
        << doc.text.toStdString();

    // Right edges add up at 125 for each character of width: 20, 26 and 36 characters give 2500,
    // 3250 and 4500.
    const QList<int> table{2500, 3250, 4500};
    struct Case {
        QStringList cells;
        QList<int> boundaries;
    };
    // Column titles, then for each ward a heading in one cell across the full width, its records
    // and its subtotal, and last the grand total. Ward A gives 1,000.00 + 300.25 = 1,300.25. A
    // zero amount is blank in a record but 0.00 in a subtotal.
    const QList<Case> expected{{{"Patient {Name}", "Code", "Amount"}, table},
                               {{"Ward A"}, {4500}},
                               {{"Back\\slash {brace}", "00123", "1,000.00"}, table},
                               {{QString::fromUtf8("M\u00fcller \u20b9"), "007", "300.25"}, table},
                               {{"", "", "1,300.25"}, table},
                               {{"Ward B"}, {4500}},
                               {{"Ravi <Kumar> & Sons", "0450", ""}, table},
                               {{"", "", "0.00"}, table},
                               {{"", "", "1,300.25"}, table}};
    // Stops here on a different count, as the loop indexes doc.rows by the expected rows.
    ASSERT_EQ(doc.rows.size(), expected.size());
    for (qsizetype n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(doc.rows[n].cells, expected[n].cells) << "row " << n;
        EXPECT_EQ(doc.rows[n].boundaries, expected[n].boundaries) << "row " << n;
    }
}

TEST_F(RtfReportTest, ExitWritesNoFileAndAnExistingFileIsReplacedOnlyWhenAllowed)
{
    Recordset rows = textRecordset({"Ravi"});
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("name"), 10);
    ReportRunOptions options;

    modal().expectForm(QStringLiteral("frmhtmlfile"),
                       [](QWidget* w) { static_cast<frmhtmlfile*>(w)->cmdExit->click(); });
    printRtfReport(columns, rows, options);
    EXPECT_FALSE(QFile::exists(programFile("Report.rtf")));

    // A file that exists: "No" keeps the dialog open, "Yes" replaces it.
    QFile old(file("old.rtf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep");
    // Closing writes the buffered text to disk, so the dialog finds a file with content to ask
    // about.
    old.close();
    // Queued in the order the boxes appear: the first click on Command1 gets No, the second Yes,
    // and then the saved notice follows.
    ui().expectMessage("already exists", MsgResult::No)
        .expectMessage("already exists", MsgResult::Yes)
        .expectMessage("The report was saved in " + QDir::toNativeSeparators(file("old.rtf")));
    modal().expectForm(QStringLiteral("frmhtmlfile"), [&](QWidget* w) {
        auto* form = static_cast<frmhtmlfile*>(w);
        form->optpdf->click(); // the RTF writer writes its file for any kind
        form->Text1->setText(file("old.rtf"));
        form->Command1->click();
        // After the No the form must still be open, or the second click would have nothing to act
        // on.
        EXPECT_TRUE(form->isVisible());
        form->Command1->click();
    });
    printRtfReport(columns, rows, options);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The start of an RTF file in place of "keep" shows that the old content was replaced.
    EXPECT_TRUE(old.readAll().startsWith("{\\rtf1"));
}

} // namespace
} // namespace vitalora::test
