// Self Diagnosis and its checks: a database seeded with one fault per kind (a previous adjustment
// of its own registration's receipt among them) gives exactly those findings, in the report
// "Problematic Things" (golden text through the text writer); No empties the findings and shows
// nothing; the checks' own rules (a Null in the master hides nothing, a
// Null code is no finding, a condition, a count of three, a finding cut to its column); a check
// that fails ends with a message and the earlier findings kept.

#include "admin/data_checks.h"
#include "admin/date_delete_form.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/table_creation.h"
#include "printing/report_runs.h"
#include "printing/text_print_forms.h"
#include "support/golden.h"
#include "support/test_database.h"
#include "ui/form_runner.h"
#include "viewer_recorder.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

class SelfDiagnosisTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerAdminForms();
        installFormOpener(std::make_unique<ViewerRecorder>(shown_));
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    static void run(const QString& sql, const QVariantList& values = {}) { executeQuery(SqlFragment(sql, values)); }
    static QStringList findings()
    {
        QStringList rows;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select item, descr from Errdesc order by item, descr")));
             !rs.eof(); rs.moveNext())
            rows.append(nullToText(rs.value(0)) + QLatin1Char('|') + nullToText(rs.value(1)));
        return rows;
    }
    static void selfDiagnosis() { mainProcedures().call(QStringLiteral("mnuslfdiagnose_Click"), {}); }

    // An older database: the patient and department tables without their keys, as databases
    // brought over from the first version have them.
    static void withoutKeys(const char* table, const char* columns)
    {
        dbConnection().executeUtility(QStringLiteral("DROP TABLE ") + QString::fromLatin1(table));
        dbConnection().executeUtility(QStringLiteral("CREATE TABLE %1 (%2)")
                                          .arg(QString::fromLatin1(table), QString::fromLatin1(columns)));
        dbConnection().clearStatementCache();
    }

    // A working hospital with one fault of each kind named in the comments.
    static void seedFaults()
    {
        withoutKeys("PATIENT", "code varchar(8) null, Name varchar(25) null");
        withoutKeys("DMAST", "code varchar(8) null, name varchar(50) null, type varchar(2) null");
        run(QStringLiteral("INSERT INTO DMAST (code, name, type) VALUES ('RAD', 'Radiology', '1'), "
                           "(NULL, 'Row without a code', '1')"));   // a Null department code
        for (const char* code : {"XRAY", "ECG"}) {
            const char* grp = QByteArray(code) == "ECG" ? "GONE" : "RAD";   // ECG: a deleted department
            run(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES (?, ?, ?, '1')"),
                {QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(grp)});
            run(QStringLiteral("INSERT INTO GSMAST (code, name, grp) VALUES (?, ?, ?)"),
                {QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(grp)});
        }
        run(QStringLiteral("INSERT INTO PATIENT (code, Name) VALUES ('P1', 'Asha'), ('P1', 'Asha again'), "
                           "('P2', 'Ravi')"));   // P1 twice
        run(QStringLiteral("INSERT INTO BILLS (Patno, typ, Pcode) VALUES ('I1', 'I', 'P1'), ('O1', 'O', 'P2')"));
        run(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, qty) VALUES ('I1', '1', 'XRAY', 1), ('O1', '1', 'ECG', 1), "
                           "('I9', '1', 'XRAY', 1)"));   // I9: a deleted registration
        run(QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, pcode, amt, ptype) VALUES "
                           "('R1', 'I1', 1, 'C', 'P1', 100, 'AD')"));
        // BK0003 adjusts I1's own receipt R1; BK0004 adjusts it onto O1; BK0005 did, and is cancelled.
        run(QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, pcode, amt, ptype, agnstrect, cancel) "
                           "VALUES ('BK0003', 'I1', 2, ' ', 'P1', 100, 'BK', 'R1', ' '), "
                           "('BK0004', 'O1', 1, ' ', 'P2', 50, 'BK', 'R1', NULL), "
                           "('BK0005', 'I1', 3, ' ', 'P1', 100, 'BK', 'R1', 'Y')"));
    }

    QList<QVariantMap> shown_;
};

TEST_F(SelfDiagnosisTest, OneFaultOfEachKindGivesExactlyThoseRowsInTheReport)
{
    seedFaults();
    ui().expectMessage(QStringLiteral("Do you want to run self diagnosis test "), MsgResult::Yes);
    selfDiagnosis();
    EXPECT_EQ(findings(), (QStringList{"BK-OWN-RECEIPT|BK0003 R1 I1: cancel this BK", "DUP-PATIENT|P1  2",
                                       "MIS-BILLTR-PATNO|I9", "MIS-Service-GRP|GONE ECG"}))
        << "the Null department code hides no missing department";
    EXPECT_EQ(ui().waitTexts(), QStringList{QStringLiteral("Self Diagnosis")});

    ASSERT_EQ(shown_.size(), 1);
    const QVariantMap& viewer = shown_[0];
    EXPECT_EQ(viewer.value(QStringLiteral("repohd")).toString(), u"Problematic Things");
    auto columns = viewer.value(QStringLiteral("COLL")).value<std::shared_ptr<reportColumnList>>();
    auto rows = viewer.value(QStringLiteral("rs")).value<std::shared_ptr<Recordset>>();
    ASSERT_TRUE(columns && rows);
    ASSERT_EQ(columns->count(), 2);
    EXPECT_EQ(columns->item(QStringLiteral("0"))->CAPTION, u"Item");
    EXPECT_EQ(columns->item(QStringLiteral("1"))->Length, 40);

    // The same columns and rows through the text writer.
    registerTextPrintForms();
    QString text;
    modal().expectForm(QStringLiteral("frmDosEDit"), [&](QWidget* form) {
        auto* preview = static_cast<frmDosEDit*>(form);
        text = preview->Text1->toPlainText();
        preview->Command1->click();
    });
    app().headLines = {QStringLiteral("City Hospital"), QString(), QString(), QString()};
    ReportRunOptions options;
    options.headings[0] = viewer.value(QStringLiteral("repohd")).toString();
    options.hideRunDate = true;
    rows->moveFirst();
    printDosReport(*columns, *rows, options, true);
    EXPECT_TRUE(matchesGoldenText(text, QStringLiteral("problematic_things.txt")));
}

TEST_F(SelfDiagnosisTest, NoEmptiesTheFindingsAndShowsNothing)
{
    clearSelfDiagnosis();
    run(QStringLiteral("INSERT INTO Errdesc (item, descr) VALUES ('MIS-GSMAST', 'OLD OLD')"));
    run(QStringLiteral("INSERT INTO GSMAST (code, name) VALUES ('LOST', 'Lost')"));
    ui().expectMessage(QStringLiteral("Do you want to run self diagnosis test "), MsgResult::No);
    selfDiagnosis();
    EXPECT_TRUE(findings().isEmpty());
    EXPECT_TRUE(shown_.isEmpty());

    // A clean database: Yes finds nothing and the viewer says so.
    run(QStringLiteral("DELETE FROM GSMAST"));
    ui().expectMessage(QStringLiteral("Do you want to run self diagnosis test "), MsgResult::Yes)
        .expectMessage(QStringLiteral("Sorry No data found"));
    selfDiagnosis();
    EXPECT_TRUE(findings().isEmpty());
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(SelfDiagnosisTest, TheChecksFollowTheirRules)
{
    clearSelfDiagnosis();
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('RAD', 'Radiology', 'Y')"));
    run(QStringLiteral("INSERT INTO GSMAST (code, name) VALUES ('LOST', 'Lost')"));
    run(QStringLiteral("INSERT INTO BILLS (Patno, typ, Pcode, cancel) VALUES ('G1', 'G', 'NOPAT', 'Y'), "
                       "('G2', 'G', 'NOPAT2', 'N'), ('G3', 'G', NULL, 'N')"));
    // Items whose department is not on file, one of them a Null department.
    run(QStringLiteral("INSERT INTO SERVICE (code, name, grp) VALUES ('S1', 'One', 'rad'), ('S2', 'Two', 'NONE'), "
                       "('S3', 'Three', NULL)"));

    checkMissingCodes(QStringLiteral("GSMAST"), QStringLiteral("Code"), QStringLiteral("SERVICE"),
                      QStringLiteral("CODE"), QStringLiteral("MIS-GSMAST"), QStringLiteral("code"));
    checkMissingCodes(QStringLiteral("Service"), QStringLiteral("Grp"), QStringLiteral("DMAST"), QStringLiteral("CODE"),
                      QStringLiteral("MIS-Service-GRP"), QStringLiteral("code"));
    // A condition stands before the test; only the live bill is checked.
    checkMissingCodes(QStringLiteral("Bills"), QStringLiteral("pcode"), QStringLiteral("PAtient"), QStringLiteral("Code"),
                      QStringLiteral("MIS-BILLS-PCODE"), QStringLiteral("patno"), QStringLiteral("typ"),
                      SqlFragment(QStringLiteral("(cancel is null or cancel <> ?)"), {QStringLiteral("Y")}));
    EXPECT_EQ(findings(), (QStringList{"MIS-BILLS-PCODE|NOPAT2 G2 G", "MIS-GSMAST|LOST LOST",
                                       "MIS-Service-GRP|NONE S2"}))
        << "the department in another case is found; a Null department or patient is no finding";

    run(QStringLiteral("DELETE FROM Errdesc"));
    for (const char* code : {"A1", "A2", "A3"})
        run(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, qty) VALUES (?, '1', 'XRAY', 1)"), {QString::fromLatin1(code)});
    checkDuplicateCodes(QStringLiteral("Billtr"), QStringLiteral("icode"), QStringLiteral("DUP-LINES"));
    // A finding longer than its column is cut, on either engine.
    run(QStringLiteral("UPDATE SERVICE SET name = ?, rmks = ? WHERE code = 'S1'"),
        {QString(40, u'N'), QString(30, u'R')});
    checkMissingCodes(QStringLiteral("SERVICE"), QStringLiteral("code"), QStringLiteral("GSMAST"),
                      QStringLiteral("code"), QStringLiteral("MIS-CUT"), QStringLiteral("name"),
                      QStringLiteral("rmks"), SqlFragment(QStringLiteral("code = ?"), {QStringLiteral("S1")}));
    const QString cut = (QStringLiteral("S1 ") + QString(40, u'N') + QLatin1Char(' ') + QString(30, u'R')).left(50);
    EXPECT_EQ(findings(), (QStringList{"DUP-LINES|XRAY  3", "MIS-CUT|" + cut}));
}

TEST_F(SelfDiagnosisTest, AFailingCheckEndsWithAMessageAndKeepsTheEarlierFindings)
{
    run(QStringLiteral("INSERT INTO SERVICE (code, name, grp) VALUES ('S2', 'Two', 'NONE')"));
    dbConnection().executeUtility(QStringLiteral("DROP TABLE CONSMAST"));   // an older database
    dbConnection().clearStatementCache();
    ui().expectMessage(QStringLiteral("Do you want to run self diagnosis test "), MsgResult::Yes)
        .expectMessage(QStringLiteral(""));
    selfDiagnosis();
    EXPECT_EQ(findings(), (QStringList{"MIS-Service-GRP|NONE S2"}));
    EXPECT_TRUE(shown_.isEmpty());
}

}  // namespace
}  // namespace vitalora::test
