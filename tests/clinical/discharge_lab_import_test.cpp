// The lab results of the discharge summary, over two real lab databases stood up as the lab link's
// tests do: "&Import" reads each lab number from its own department's database (a decoy row of the
// same number in the other database is never read), names, heads and the normal range for the
// patient's sex and age, comments, rich-text results as plain text; the grid; a second import
// replacing the first; a registration without lab numbers; a lab database that cannot be reached
// leaving labzq as it was; the normal range's cases.

#include "../lab/lab_fixture.h"
#include "../printing/pdf_text.h"

#include "clinical/discharge_lab_import.h"
#include "clinical/discharge_summary.h"
#include "clinical/discharge_summary_form.h"
#include "clinical/discharge_summary_print.h"
#include "printing/report_printer.h"
#include "data/connection_string.h"

#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Seeds bill lines and two lab databases, runs the import, and compares what it leaves in labzq
// with flat lines of text. SetUp gives IP001 the lab numbers L1 and L2 and puts a result for each
// number in both labs, so a read from the wrong one shows up as 999 or 1.0. The import is started
// either by the form's Command1 button or by calling importLabResults directly, and stored() reads
// the outcome. The helpers that fill a lab take its connection as an argument, so they serve both.
class DischargeLabImportTest : public LabTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the UPDATE below changes a row for P1 that has to
        // exist already.
        LabTest::SetUp();
        // Age 45 and sex F select the women's bounds of bracket A (limit 60) in both labs: 12 to
        // 15.5 for CBC and 70 to 105 for GLU.
        sql("UPDATE PATIENT SET age = 45, Sex = 'F' WHERE code = 'P1'");
        sql("INSERT INTO BILLTR (patno, sno, icode, qty, labno) VALUES ('IP001', '1', 'CBC01', 1, 'L1')");
        sql("INSERT INTO BILLTR (patno, sno, icode, qty, labno) VALUES ('IP001', '2', 'SUG01', 1, 'L2')");
        // This bill line carries no lab number, so it must add nothing: the expected rows hold L1
        // and L2 alone.
        sql("INSERT INTO BILLTR (patno, sno, icode, qty) VALUES ('IP001', '3', 'ESR01', 1)");
        DischargePageSetup setup;
        setup.reqrange = true;
        setup.reqcomnt = true;
        saveDischargePageSetup(QStringLiteral("DS"), setup);

        auto one = openLab(labOne);
        // The general bounds 11 to 16 differ from the bracket's, so the stored range tells which
        // set was used.
        libraryTest(*one, "CBC", "HAEMO", 1, "11", "16", {{"A", 60, "12", "15.5", "13", "17"}});
        head(*one, "HAEMO", "HAEMATOLOGY", 1);
        result(*one, "L1", "CBC", QDate(2024, 3, 16), "{\\rtf1\\ansi 13.5\\par}", "{\\rtf1\\ansi Normocytic\\par}");
        result(*one, "L2", "GLU", QDate(2024, 3, 16), "999", "");   // the wrong database's L2
        auto two = openLab(labTwo);
        libraryTest(*two, "GLU", "BIOCH", 1, "70", "110", {{"C", 12, "60", "100", "65", "105"}, {"A", 60, "70", "105", "75", "115"}});
        head(*two, "BIOCH", "BIOCHEMISTRY", 2);
        result(*two, "L2", "GLU", QDate(2024, 3, 17), "96", "  ");
        result(*two, "L2", "CHOL", QDate(2024, 3, 17), "   ", "");   // no value: not stored
        result(*two, "L1", "CBC", QDate(2024, 3, 16), "1.0", "");     // the wrong database's L1
    }

    // One age bracket of a library test. The name is the suffix of its columns, the age its upper
    // limit, and the bounds are text so that they can be left blank.
    struct Bracket {
        const char* name;
        double age;
        const char* womenLow;
        const char* womenHigh;
        const char* menLow;
        const char* menHigh;
    };
    // Rows are updated, not inserted, so the code must already be in TESTLIB; an unknown one would
    // match nothing. Brackets left out of the list keep what they held before.
    static void libraryTest(Connection& c, const char* code, const char* lcode, double sno, const char* low,
                            const char* high, std::initializer_list<Bracket> brackets)
    {
        // "LAB": a measured test, printed with its normal range.
        c.execute(SqlFragment(QStringLiteral("UPDATE TESTLIB SET dcode = 'LAB', lcode = ?, sno = ?, lbound = ?, ubound = ? "
                                             "WHERE code = ?"),
                              {QString::fromLatin1(lcode), sno, QString::fromLatin1(low), QString::fromLatin1(high),
                               QString::fromLatin1(code)}));
        // Column names cannot be bound as parameters, so the suffix is pasted in: bracket A writes
        // ageA, lboundFA, uboundFA, lboundMA and uboundMA.
        for (const Bracket& b : brackets)
            c.execute(SqlFragment(QStringLiteral("UPDATE TESTLIB SET age%1 = ?, lboundF%1 = ?, uboundF%1 = ?, "
                                                 "lboundM%1 = ?, uboundM%1 = ? WHERE code = ?")
                                      .arg(QLatin1String(b.name)),
                                  {b.age, QString::fromLatin1(b.womenLow), QString::fromLatin1(b.womenHigh),
                                   QString::fromLatin1(b.menLow), QString::fromLatin1(b.menHigh),
                                   QString::fromLatin1(code)}));
    }
    static void head(Connection& c, const char* code, const char* name, double sno)
    {
        c.execute(SqlFragment(QStringLiteral("INSERT INTO testlibhead (code, Name, sno) VALUES (?, ?, ?)"),
                              {QString::fromLatin1(code), QString::fromLatin1(name), sno}));
    }
    static void result(Connection& c, const char* labno, const char* test, const QDate& day, const char* value,
                       const char* comment)
    {
        c.execute(SqlFragment(QStringLiteral("INSERT INTO LABTEST (LABNO, TCODE, TDATE, TVAL, COMMENTS) VALUES (?, ?, ?, ?, ?)"),
                              {QString::fromLatin1(labno), QString::fromLatin1(test), QDateTime(day, QTime(8, 0)),
                               QString::fromLatin1(value), QString::fromLatin1(comment)}));
    }

    // Joins each labzq row of IP001 into one line. Concatenating a null makes the whole line null,
    // hence coalesce on the bounds and the comment; the cast makes hdsno read 1 and not 1.0, and
    // the ordering keeps the comparison stable.
    static QStringList stored()
    {
        return column(dbConnection(),
                      QStringLiteral("select labno || '|' || codename || '|' || headname || '|' || tval || '|' || "
                                     "coalesce(lbound, '') || '-' || coalesce(hbound, '') || '|' || "
                                     "coalesce(comments, '') || '|' || cast(hdsno as integer) from labzq "
                                     "where patno = 'IP001' order by labno, codename"));
    }
};

TEST_F(DischargeLabImportTest, EachLabNumberIsReadFromItsOwnDepartmentsDatabase)
{
    frmDiscSummary form;
    form.Form_Load();
    form.show();
    form.activateWindow();
    // The window has to be active before the typing, since the Tab below works by moving the focus
    // out of tpatno.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.tpatno->setFocus();
    QTest::keyClicks(form.tpatno, QStringLiteral("IP001"));
    QTest::keyClick(form.tpatno, Qt::Key_Tab);
    ASSERT_EQ(form.lblsex->text(), u"F");
    form.Combo1->setCurrentText(QStringLiteral("NAME"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);

    EXPECT_EQ(stored(), (QStringList{"L1|COMPLETE BLOOD COUNT|HAEMATOLOGY|13.5|12-15.5|Normocytic|1",
                                     "L2|GLUCOSE|BIOCHEMISTRY|96|70-105||2"}));
    // A header row, then for each lab number one row with its date and one for its test: 1 + 2 x 2
    // = 5.
    ASSERT_EQ(form.fglab->rowCount(), 5);
    // A missing cell reads as empty text, so it fails a comparison instead of crashing the test on
    // a null item.
    const auto cell = [&form](int r, int c) { return form.fglab->item(r, c) ? form.fglab->item(r, c)->text() : QString(); };
    EXPECT_EQ(cell(0, 0), u"Tests");
    EXPECT_EQ(cell(1, 0), u"L1");
    EXPECT_FALSE(cell(1, 1).isEmpty()) << "the test date";
    EXPECT_EQ(cell(2, 0), u"COMPLETE BLOOD COUNT");
    EXPECT_EQ(cell(2, 1), u"13.5");
    EXPECT_EQ(cell(2, 2), u"12");
    EXPECT_EQ(cell(3, 0), u"L2");
    EXPECT_EQ(cell(4, 3), u"105");

    // The printed summary carries the results with the ranges for her sex and age.
    DischargeSummaryEntry summary;
    summary.patno = QStringLiteral("IP001");
    // hd counts from 0, so this is the fifth heading, the one the lab table prints under.
    summary.hd[4] = QStringLiteral("Investigations");
    saveDischargeSummary(summary);
    const std::unique_ptr<Report> report = DischargeSummaryLayout(QStringLiteral("IP001")).build();
    const QString path = QDir(home()).filePath(QStringLiteral("lab.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printPageModel(printer, report->format());
    // Runs of blanks and line ends become single blanks, so one expected string can span
    // neighbouring cells and lines.
    const QString text = pdfPages(path).join(u'\f').simplified();
    EXPECT_TRUE(inOrder(text, {"Investigations", "L1 16/Mar/2024 HAEMATOLOGY COMPLETE BLOOD COUNT 13.5 12 15.5",
                               "Normocytic", "L2 17/Mar/2024 BIOCHEMISTRY GLUCOSE 96 70 105"}));

    // Codes in place of names; a second import replaces the first.
    form.Combo1->setCurrentText(QStringLiteral("CODE"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList{"L1|CBC|HAEMO|13.5|12-15.5|Normocytic|1", "L2|GLU|BIOCH|96|70-105||2"}));
}

TEST_F(DischargeLabImportTest, AnUnreachableLabDatabaseLeavesTheStoredResults)
{
    LabImportRequest request{QStringLiteral("IP001"), QStringLiteral("F"), 45, QStringLiteral("NAME")};
    // A good import first gives labzq rows that the failing one could destroy.
    ASSERT_EQ(importLabResults(request), LabImportOutcome::Imported);
    const QStringList before = stored();

    QString gone = labTwo;
    // Only the text between Database= and the next semicolon changes; the captured group puts the
    // key itself back.
    gone.replace(QRegularExpression(QStringLiteral("(Database=)[^;]*"), QRegularExpression::CaseInsensitiveOption),
                 testingOnPostgres() ? QStringLiteral("\\1vitalora_no_such_lab")
                                     : QStringLiteral("\\1/nonexistent-folder/lab.db"));
    // LABONE still works, so the import has one lab it can read and one it cannot, and must leave
    // the rows of both untouched.
    nameLabLinks({{QStringLiteral("LABONE"), labOne}, {QStringLiteral("LABGONE"), gone}});
    sql("UPDATE LabDept SET DSNNAME = 'LABGONE' WHERE code = 'BIOC'");
    // Closed so that a connection left open by the first import cannot serve the second.
    closeLabConnection();
    ui().expectMessage(QString()).expectMessage(QStringLiteral(" Please enter appropriate values in ZQINFO table "));
    EXPECT_EQ(importLabResults(request), LabImportOutcome::NotReached);
    EXPECT_EQ(stored(), before);
}

TEST_F(DischargeLabImportTest, ARegistrationWithoutLabNumbersIsToldAndLosesItsOldRows)
{
    // Rows of an earlier import must exist, or the empty table at the end would prove nothing.
    LabImportRequest request{QStringLiteral("IP001"), QStringLiteral("F"), 45, QStringLiteral("NAME")};
    ASSERT_EQ(importLabResults(request), LabImportOutcome::Imported);
    sql("UPDATE BILLTR SET labno = NULL WHERE patno = 'IP001'");
    frmDiscSummary form;
    form.Form_Load();
    form.tpatno->setText(QStringLiteral("IP001"));
    ui().expectMessage(QStringLiteral("Sorry, No Tests For the Patient is Performed"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Information);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(DischargeLabImportTest, TheNormalRangeFollowsSexAndAge)
{
    auto two = openLab(labTwo);
    // Bracket C is blank for both sexes, A has upper bounds alone, and F is filled and reaches up
    // to 80.
    libraryTest(*two, "CHOL", "BIOCH", 2, "0", "200",
                {{"C", 12, "", "", "", ""}, {"A", 60, "", "180", "", "190"}, {"F", 80, "100", "210", "110", "220"}});
    struct Case {
        const char* test;
        const char* sex;
        double age;
        const char* expected;   // "low-high"
    };
    // A man of 10 falls in GLU's bracket C (limit 12) and gets 65 to 105. Age 0, sex X and age 70,
    // which is past A's limit of 60, get the general 70 to 110. For CHOL the wholly blank C falls
    // back to 0 to 200, while A's blank lower bound is kept, giving -180.
    const Case cases[] = {
        {"GLU", "F", 45, "70-105"},   {"GLU", " m ", 45, "75-115"}, {"GLU", "M", 10, "65-105"},
        {"GLU", "F", 0, "70-110"},    {"GLU", "X", 45, "70-110"},   {"GLU", "F", 70, "70-110"},
        {"CHOL", "F", 10, "0-200"},   {"CHOL", "F", 45, "-180"},    {"CHOL", "M", 75, "110-220"},
        {"NOSUCH", "F", 45, "-"},
    };
    for (const Case& c : cases) {
        const NormalRange r = getNormalRange(*two, QString::fromLatin1(c.test), QString::fromLatin1(c.sex), c.age);
        EXPECT_EQ(r.lower + u'-' + r.upper, QString::fromLatin1(c.expected))
            << c.test << " " << c.sex << " " << c.age;
    }
}

}  // namespace
}  // namespace vitalora::test
