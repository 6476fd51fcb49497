// The patient search by name, number, bill number or patient code: what each search lists within
// its day range, the printed columns and their widths, the window driven from the keyboard into
// the report viewer, and two programs searching at once each keeping their own results.

#include "opd_print_fixture.h"

#include "opd/patient_number_search.h"
#include "opd/patient_number_search_form.h"
#include "printing/report_column_definitions.h"
#include "support/child_process.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Runs patient searches by name, registration number, bill number and patient code, and compares
// what they list. A search made by runPatientSearch leaves its rows behind, and patientSearchRows
// reads them afterwards, so a test must read one search's rows before it starts the next. The
// outcome also carries a row count and the flag metIpd, which goes with the choice of admission
// and discharge columns in the report. The window test goes the whole way from typed text to the
// opened viewer, and the last test lets a child process search while the parent's results stand.
QStringList listedNumbers()
{
    QStringList numbers;
    for (Recordset rs = patientSearchRows(); !rs.eof(); rs.moveNext())
        numbers << fieldText(rs, "REGNNO").trimmed();
    return numbers;
}

PatientSearchRequest request(PatientSearchKind kind, const char* text, const char* visitType, int fromDay, int toDay)
{
    PatientSearchRequest r;
    r.kind = kind;
    r.text = QString::fromLatin1(text);
    r.visitType = QString::fromLatin1(visitType);
    r.from = QDate(2024, 3, fromDay);
    r.to = QDate(2024, 3, toDay);
    return r;
}

QStringList captions(const reportColumnList& columns)
{
    QStringList out;
    // The list numbers its items from 1, hence i + 1.
    for (qsizetype i = 0; i < columns.count(); ++i)
        out << columns.item(i + 1)->CAPTION;
    return out;
}

VITALORA_CHILD(searchPatientsByName)
{
    openParentTestDatabase();
    runPatientSearch(request(PatientSearchKind::Name, "Sita", "ANY", 1, 31));
    QTextStream(stdout) << "found:" << listedNumbers().join(u',') << '\n';
    return 0;
}

class PatientNumberSearchTest : public OpdPrintTest {
protected:
    void SetUp() override
    {
        OpdPrintTest::SetUp();
        // An admission, an IPD registration of an apostrophe name, a registration without a patient row.
        insertRow("PATIENT", {{"code", "P00003"}, {"Name", "D'Souza Ravi"}, {"age", 50}, {"Sex", "M"}});
        // One minute before midnight on 9 March, while the next admission is at 00:00 on the 10th.
        // Together they test the end of a day range: a search up to the 9th must take in the whole
        // of that day and nothing of the next.
        insertRow("BILLS", {{"Patno", "IP00001"}, {"billno", "IB0001"}, {"typ", "I"}, {"Pcode", "P00003"},
                            {"bdate", at(9, 23, 59)}, {"admission", at(9, 23, 59)}, {"discharge", "Y"},
                            {"disdate", at(12, 10, 0)}});
        insertRow("BILLS", {{"Patno", "IP00002"}, {"typ", "I"}, {"Pcode", "P00003"}, {"bdate", at(10, 0, 0)},
                            {"admission", at(10, 0, 0)}});
        insertRow("BILLS", {{"Patno", "OP00004"}, {"typ", "O"}, {"Pcode", "GONE"}, {"bdate", at(6, 8, 0)}});
    }
};

TEST_F(PatientNumberSearchTest, EachSearchListsWhatItFindsWithinTheDays)
{
    struct Case {
        PatientSearchRequest r;
        QStringList expected;
        bool metIpd;
    };
    // Names match from their start and in either case: the first search leaves out IP00001, which
    // lies within its days but whose patient has the searched word second. A patient code is freed
    // of blanks, so " P0000 3" becomes P00003, and its search ignores the days, finding admissions
    // of the 9th and 10th with a range of 1 March. The bill search lists an IPD registration yet
    // leaves metIpd false.
    const Case cases[] = {
        {request(PatientSearchKind::Name, "ravi", "ANY", 1, 9), {"OP00001", "OP00003"}, false},
        {request(PatientSearchKind::Name, "", "ANY", 9, 9), {"IP00001"}, true},   // 23:59 in, next 00:00 out
        {request(PatientSearchKind::Name, "", "OPD", 5, 5), {"OP00001", "OP00002"}, false},
        {request(PatientSearchKind::Name, "", "OPD", 8, 31), {}, false},
        {request(PatientSearchKind::Name, "D'Souza", "IPD", 1, 9), {"IP00001"}, true},
        {request(PatientSearchKind::Name, "Ravi", "OPD", 1, 31), {"OP00001", "OP00003"}, false},
        {request(PatientSearchKind::PatientId, " P0000 3", "ANY", 1, 1), {"IP00001", "IP00002"}, true},
        {request(PatientSearchKind::Number, "OP0000", "ANY", 1, 6), {"OP00001", "OP00002", "OP00004"}, false},
        {request(PatientSearchKind::Bill, "IB", "ANY", 9, 9), {"IP00001"}, false},
    };
    for (const Case& c : cases) {
        const PatientSearchOutcome outcome = runPatientSearch(c.r);
        EXPECT_EQ(listedNumbers(), c.expected) << c.r.text.toStdString() << ' ' << c.r.visitType.toStdString();
        EXPECT_EQ(outcome.metIpd, c.metIpd) << c.r.text.toStdString();
        EXPECT_EQ(outcome.rows, c.expected.size());
    }
    // The number search keeps a registration whose patient row is missing, and says what it knows.
    runPatientSearch(request(PatientSearchKind::Number, "IP00001", "ANY", 1, 31));
    Recordset rs = patientSearchRows();
    EXPECT_EQ(fieldText(rs, "NAME"), u"D'Souza Ravi");
    EXPECT_EQ(fieldText(rs, "BILLNO").trimmed(), u"IB0001");
    EXPECT_TRUE(fieldText(rs, "DIS").startsWith(QStringLiteral("DISCHARGED ON ")));
    runPatientSearch(request(PatientSearchKind::Number, "OP00001", "ANY", 1, 31));
    // Read again after the second search, since the cursor held so far belongs to the first one's
    // rows.
    rs = patientSearchRows();
    EXPECT_EQ(fieldText(rs, "BILLNO").trimmed(), u"R000001") << "an OPD registration shows its receipt";
    EXPECT_EQ(fieldText(rs, "DIS"), u"NOT DISCHARGED");
}

TEST_F(PatientNumberSearchTest, PrintedColumnsFollowTheKindAndTheWidths)
{
    PatientSearchWidths w;
    // The flag decides the date columns: true gives admission and discharge dates, false a single
    // date.
    EXPECT_EQ(captions(patientSearchColumns(PatientSearchKind::Name, true, w)),
              (QStringList{"REGN.NO", "PCODE", "NAME", "ADMISSION DATE", "DISCHARGE DATE"}));
    EXPECT_EQ(captions(patientSearchColumns(PatientSearchKind::PatientId, false, w)),
              (QStringList{"REGN.NO", "PCODE", "NAME", "DATE"}));
    // A width of 0 takes the column out of the report altogether.
    w.name = 0;
    EXPECT_EQ(captions(patientSearchColumns(PatientSearchKind::Number, false, w)),
              (QStringList{"Regn No.", "Bill No.", "AGE", "SEX", "VISIT DATE"}));
}

TEST_F(PatientNumberSearchTest, TheWindowSearchesFromTheKeyboardAndShowsTheReport)
{
    frmpatsearch form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(form.optAny->isChecked());
    EXPECT_EQ(form.lblText->text(), u"Initials (Or Name)");
    form.optNumber->click();
    EXPECT_TRUE(form.optIpd->isHidden());
    EXPECT_EQ(form.lblText->text(), u"Regn.No.");
    // Going to the number search and back restores the visit type buttons, but the label now reads
    // Name instead of the longer text the window opened with.
    form.optName->click();
    EXPECT_EQ(form.lblText->text(), u"Name");
    EXPECT_FALSE(form.optIpd->isHidden());
    form.kvdate1->setDate(QDate(2024, 3, 1));
    form.kvdate2->setDate(QDate(2024, 3, 31));
    form.Text4->setFocus();
    QTest::keyClicks(form.Text4, QStringLiteral("Sita"));
    QTest::keyClick(&form, Qt::Key_F5);
    EXPECT_TRUE(form.frameWidths->isVisible());
    // Emptied first, so that the typed 20 replaces the default width instead of joining it.
    form.tname->clear();
    QTest::keyClicks(form.tname, QStringLiteral("20"));
    opener_->built << QStringLiteral("testform");
    form.cmdSearch->setFocus();
    QTest::keyClick(form.cmdSearch, Qt::Key_Return);
    EXPECT_EQ(listedNumbers(), QStringList{QStringLiteral("OP00002")});
    EXPECT_FALSE(ui().waitTexts().isEmpty());
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_TRUE(opened_.value(0).startsWith(QStringLiteral("testform"))) << opened_.join(u',').toStdString();

    // Expected before the click, since the message comes up during the search. An empty result
    // ends in this message.
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    form.Text4->setText(QStringLiteral("Nobody"));
    form.cmdSearch->click();
}

TEST_F(PatientNumberSearchTest, TwoProgramsSearchingAtOnceEachKeepTheirOwnResults)
{
    // The two searches look for different names, so rows of the child showing up here, or rows of
    // this search missing, would reveal shared storage.
    runPatientSearch(request(PatientSearchKind::Name, "Ravi", "ANY", 1, 31));
    const QStringList mine = listedNumbers();
    ASSERT_FALSE(mine.isEmpty());
    Child other(QStringLiteral("searchPatientsByName"));
    const ChildResult result = other.wait(60000);
    ASSERT_EQ(result.exitCode, 0) << result.output.constData();
    EXPECT_TRUE(result.output.contains("found:OP00002\n")) << result.output.constData();
    EXPECT_EQ(listedNumbers(), mine) << "the other program's search neither wiped nor joined this one's";
}

}  // namespace
}  // namespace vitalora::test
