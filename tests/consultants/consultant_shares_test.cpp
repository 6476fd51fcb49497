// The consultant share entry: the fresh rows of a discharged bill (two consultants, a unit of three
// members by its exact code, an empty concession at full amount, lines without a consultant left
// out), the completion of a row after each percentage, the save and reload, a save refused half-way
// by the database, the consultant-wise range (both ends, a second load, a save never deleting a
// range that was not shown), and the form driven by keys in both modes; two workstations saving one
// registration at once leave one whole set.

#include "core/refusing_trigger.h"
#include "support/child_process.h"
#include "support/test_database.h"

#include "consultants/consultant_share_form.h"
#include "consultants/consultant_shares.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "reports/consultant_report_forms.h"
#include "reports/consultant_reports.h"
#include "ui/form_runner.h"
#include "ui/grid_cell_editor.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Checks the consultant shares at three levels: the functions called directly, the form worked by
// keys and clicks, and two child processes saving to one database. The shared set-up puts in two
// discharged registrations with their bill lines. From there the path is bill lines to share rows,
// a percentage that completes a row, a save into consshare, and a reload or a plain query to see
// what was stored. A share row is a list of texts, read by column number, and its columns differ
// between the patient-wise and the consultant-wise mode. In the form tests an expected message or
// search list has to be announced before the key or click that brings it up.
void shareSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

QDateTime march(int day, int hour = 10, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

void addConsultant(const QString& code, const QString& name, const QString& kind = QStringLiteral("I"))
{
    shareSql("insert into CONSMAST (code, Name, constyp) values (?, ?, ?)", {code, name, kind});
}

// The quantity is 1, so amt serves as the rate too. consp is a concession in percent: 50 on 1000
// leaves 500, while 0 and null both leave the full amount.
void addLine(const QString& patno, int sno, const QVariant& cons, double amt, const QVariant& consp,
             const QDateTime& when = march(5))
{
    shareSql("insert into BILLTR (patno, sno, icode, qty, rate, amt, cons, consp, bdate) values (?, ?, 'S1', 1, ?, ?, "
             "?, ?, ?)",
             {patno, QString::number(sno), amt, amt, cons, consp, when});
}

// The amount is the total of the bill and is stored apart from its lines. IP1 gets 5000 while its
// lines add up to 3300, so a test can tell which of the two a function used.
void addDischarge(const QString& patno, const QString& pcode, const QString& billno, const QDateTime& discharged,
                  double amount)
{
    shareSql("insert into BILLS (patno, billno, typ, pcode, amt, discharge, disdate, source, cons) "
             "values (?, ?, 'I', ?, ?, 'Y', ?, 'REFERED', 'D1')",
             {patno, billno, pcode, amount, discharged});
}

// Base for the function tests and, through the derived fixture, for the form tests. IP1 has the
// bill with the special cases, and IP2 is a plain second registration with one line for D1, which
// gives D1 a share in both.
class ConsultantSharesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        shareSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao')");
        shareSql("insert into PATIENT (code, Name) values ('P2', 'Vijay Nair')");
        addConsultant(QStringLiteral("D1"), QStringLiteral("Dr Anil"));
        addConsultant(QStringLiteral("D2"), QStringLiteral("Dr Bina"));
        addConsultant(QStringLiteral("U1"), QStringLiteral("Heart Unit"), QStringLiteral("U"));
        // U12 begins with U1 and has D2 as its member. A match on the beginning of the code would
        // bring D2 in as a member of U1.
        addConsultant(QStringLiteral("U12"), QStringLiteral("Other Unit"), QStringLiteral("U"));
        for (const char* member : {"M1", "M2", "M3"}) {
            addConsultant(QString::fromLatin1(member), QStringLiteral("Dr ") + QString::fromLatin1(member));
            shareSql("insert into CONSTR (CODE, CCODE) values ('U1', ?)", {QString::fromLatin1(member)});
        }
        shareSql("insert into CONSTR (CODE, CCODE) values ('U12', 'D2')");
        addDischarge(QStringLiteral("IP1"), QStringLiteral("P1"), QStringLiteral("B1"), march(10, 12), 5000);
        // The two lines of D1 make one row of 600 + 400 = 1000, and the 1000 of D2 less 50 percent
        // makes 500. The 1000 of the unit goes in full to each of its three members, not a third
        // to each.
        addLine(QStringLiteral("IP1"), 1, QStringLiteral("D1"), 600, 0);
        addLine(QStringLiteral("IP1"), 2, QStringLiteral("D1"), 400, QVariant()); // no concession: full amount
        addLine(QStringLiteral("IP1"), 3, QStringLiteral("D2"), 1000, 50);
        addLine(QStringLiteral("IP1"), 4, QStringLiteral("U1"), 1000, QVariant());
        addLine(QStringLiteral("IP1"), 5, QVariant(), 300, 0); // no consultant
        addDischarge(QStringLiteral("IP2"), QStringLiteral("P2"), QStringLiteral("B2"), march(31, 23, 30), 800);
        addLine(QStringLiteral("IP2"), 1, QStringLiteral("D1"), 800, 0);
    }

    static QList<ShareRow> rowsWithCode(const QList<ShareRow>& rows)
    {
        QList<ShareRow> kept;
        for (const ShareRow& row : rows)
            if (!row.value(0).trimmed().isEmpty())
                kept.append(row);
        return kept;
    }

    // Gives one text per stored row, such as "M1=400|Amount agaist the unit". Reading by zrowid
    // lets a comparison cover the order of the rows too, not just their content.
    static QStringList savedCodes(const QString& patno)
    {
        QStringList codes;
        for (Recordset rs = openRecordset(SqlFragment(
                 QStringLiteral("select cons, Camt, descr from consshare where patno = ? order by zrowid"), {patno}));
             !rs.eof(); rs.moveNext())
            codes.append(fieldText(rs, "cons").trimmed() + u'=' + QString::number(fieldNumber(rs, "Camt")) + u'|' +
                         fieldText(rs, "descr"));
        return codes;
    }
};

TEST_F(ConsultantSharesTest, ABillWithTwoConsultantsAndAUnitOfThreeGivesOneRowEach)
{
    const QList<ShareRow> rows = shareRowsFromBill(QStringLiteral("IP1"));
    // The cells are code, name, bill amount, hospital percent and amount, consultant percent and
    // amount, description, and the unit mark. Fresh rows have no percentages yet, so the four
    // share cells are empty.
    const QList<ShareRow> expected = {
        {"D1", "Dr Anil", "1000", "", "", "", "", "", "I"},
        {"D2", "Dr Bina", "500", "", "", "", "", "", "I"},
        {"M1", "Dr M1", "1000", "", "", "", "", "Amount agaist the unit", "U"},
        {"M2", "Dr M2", "1000", "", "", "", "", "Amount agaist the unit", "U"},
        {"M3", "Dr M3", "1000", "", "", "", "", "Amount agaist the unit", "U"},
    };
    EXPECT_EQ(rows, expected) << "the empty concession counts in full; the line without a consultant is left out; "
                                 "U12's member D2 is no member of U1";
    const ShareRegistration r = shareRegistration(QStringLiteral("IP1"));
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.patientName, u"Asha Rao");
    EXPECT_EQ(r.billno, u"B1");
    EXPECT_EQ(r.referral, u"Reffered By Dr Anil");
    EXPECT_EQ(r.discharge, QDate(2026, 3, 10));
}

TEST_F(ConsultantSharesTest, EachPercentageCompletesItsRow)
{
    // One typed value and the whole row it should lead to. Comparing the full row also catches a
    // cell that changed when it should not have.
    struct Case {
        const char* what;
        ShareRow row;
        int column;
        const char* typed;
        ShareRow expected;
        const char* refusal;
    };
    // For an individual the two percentages make up 100, so typing one rewrites the other. A
    // member's percentage is taken from what the hospital leaves: 1000 less 200 is 800, and 50
    // percent of it is 400. A row with an empty unit mark follows the member rule.
    const Case cases[] = {
        {"individual, Hosp % 30",
         {"D1", "", "1000", "", "", "", "", "", "I"},
         3,
         "30",
         {"D1", "", "1000", "30", "300", "70", "700", "", "I"},
         ""},
        {"individual, then Cons % 60",
         {"D1", "", "1000", "30", "300", "70", "700", "", "I"},
         5,
         "60",
         {"D1", "", "1000", "40", "400", "60", "600", "", "I"},
         ""},
        {"member, Hosp % 20 leaves Cons % alone",
         {"M1", "", "1000", "", "", "", "", "", "U"},
         3,
         "20",
         {"M1", "", "1000", "20", "200", "", "", "", "U"},
         ""},
        {"member, Cons % 50 of what the hospital leaves",
         {"M1", "", "1000", "20", "200", "", "", "", "U"},
         5,
         "50",
         {"M1", "", "1000", "20", "200", "50", "400", "", "U"},
         ""},
        {"typed-in consultant completes as a member",
         {"D9", "", "5000", "", "", "", "", "", ""},
         5,
         "10",
         {"D9", "", "5000", "", "", "10", "500", "", ""},
         ""},
        {"100 is accepted",
         {"D1", "", "1000", "", "", "", "", "", "I"},
         3,
         "100",
         {"D1", "", "1000", "100", "1000", "0", "0", "", "I"},
         ""},
        {"100.5 is refused",
         {"D1", "", "1000", "", "", "", "", "", "I"},
         3,
         "100.5",
         {"D1", "", "1000", "0", "", "", "", "", "I"},
         "Share Cant be more than 100%"},
        {"0 recomputes nothing",
         {"D1", "", "1000", "30", "300", "70", "700", "", "I"},
         3,
         "0",
         {"D1", "", "1000", "0", "300", "70", "700", "", "I"},
         ""},
        {"a third of an odd amount stays unrounded",
         {"D1", "", "1000", "", "", "", "", "", "I"},
         3,
         "33.33",
         {"D1", "", "1000", "33.33", "333.3", "66.67", "666.7", "", "I"},
         ""},
    };
    for (const Case& c : cases) {
        ShareRow row = c.row;
        row[c.column] = QString::fromLatin1(c.typed);
        // The typed value has to be in its cell before the call, since the function reads it from
        // there. It completes the row in place and returns the refusal text, which is empty when
        // the value is accepted. After 100.5 the typed cell holds 0 and the others are as before.
        EXPECT_EQ(completeShareRow(row, c.column), QString::fromLatin1(c.refusal)) << c.what;
        EXPECT_EQ(row, c.expected) << c.what;
    }
    // Each amount is locked by its own percentage: here the 30 locks the hospital amount, while
    // the consultant amount can still be typed because its percentage is empty.
    const ShareRow set{"D1", "", "1000", "30", "300", "", "", "", "I"};
    EXPECT_FALSE(isShareCellEditable(set, shareCol::HospAmt)) << "Hosp % is set";
    EXPECT_TRUE(isShareCellEditable(set, shareCol::ConsAmt)) << "Cons % is empty";
    for (int c : {shareCol::Name, shareCol::BillAmt, shareCol::Unit})
        EXPECT_FALSE(isShareCellEditable(set, c)) << c;
}

TEST_F(ConsultantSharesTest, SavedSharesComeBackAsSavedAndAmountsAreStoredInPaise)
{
    QList<ShareRow> rows = shareRowsFromBill(QStringLiteral("IP1"));
    // The comma expression first writes the cell and then yields the row itself, not a copy, so
    // the completed amounts land in the list that is saved.
    completeShareRow((rows[0][3] = QStringLiteral("33.333"), rows[0]), 3);
    completeShareRow((rows[2][3] = QStringLiteral("20"), rows[2]), 3);
    // This has to follow the hospital percentage of the same row, because the 50 percent is taken
    // from the 800 that 20 percent leaves. In the other order it would be worked out on the full
    // 1000.
    completeShareRow((rows[2][5] = QStringLiteral("50"), rows[2]), 5);
    rows[1] = emptyShareRow(shareCol::Count); // F6: D2 left out
    rows.append(emptyShareRow(shareCol::Count));
    savePatientShares(QStringLiteral("IP1"), QStringLiteral("B1"), QDate(2026, 3, 10), rows);
    const QList<ShareRow> saved = savedShareRows(QStringLiteral("IP1"));
    // Five rows came from the bill, one was blanked and a further blank one was added. The save
    // passes over both blanks, which leaves four.
    ASSERT_EQ(saved.size(), 4);
    EXPECT_EQ(saved[0], (ShareRow{"D1", "Dr Anil", "1000", "33.333", "333.33", "66.667", "666.67", "", "I"}));
    EXPECT_EQ(saved[1], (ShareRow{"M1", "Dr M1", "1000", "20", "200", "50", "400", "Amount agaist the unit", "U"}));
    EXPECT_EQ(saved[2][shareCol::Code], u"M2");
    EXPECT_EQ(saved[2][shareCol::ConsAmt], u"0") << "an empty amount is stored as 0";
    // The registration is found in small letters too.
    EXPECT_TRUE(hasSavedShares(QStringLiteral("ip1")));
    EXPECT_EQ(billField(QStringLiteral("IP1"), "billno"), u"B1");
    // The date is stored with the time 00:00.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("consshare"),
                        SqlFragment(QStringLiteral("billno = 'B1' and tdate = ?"),
                                    {QDateTime(QDate(2026, 3, 10), QTime(0, 0))})),
              4);

    savePatientShares(QStringLiteral("IP1"), QStringLiteral("B1"), QDate(2026, 3, 10),
                      {emptyShareRow(shareCol::Count)});
    EXPECT_FALSE(hasSavedShares(QStringLiteral("IP1"))) << "every row emptied deletes every share";
}

TEST_F(ConsultantSharesTest, ASaveRefusedHalfWayLeavesTheEarlierSharesAsTheyWere)
{
    QList<ShareRow> rows = shareRowsFromBill(QStringLiteral("IP1"));
    rows[0][shareCol::Descr] = QStringLiteral("first");
    savePatientShares(QStringLiteral("IP1"), QStringLiteral("B1"), QDate(2026, 3, 10), rows);
    const QStringList before = savedCodes(QStringLiteral("IP1"));
    ASSERT_EQ(before.size(), 5);
    // The refusal is set up after the first save, which would otherwise fail as well. M2 is the
    // fourth of five rows, behind D1, D2 and M1.
    refuseRowsWhere(QStringLiteral("consshare"), QStringLiteral("cons"), QStringLiteral("M2"));
    rows[0][shareCol::Descr] = QStringLiteral("second");
    // The kind of error is left open, as it comes from the database. What counts is that it
    // reaches the caller instead of being swallowed.
    EXPECT_ANY_THROW(savePatientShares(QStringLiteral("IP1"), QStringLiteral("B1"), QDate(2026, 3, 10), rows));
    // The stored descriptions tell the two sets apart: "first" must still be there, so the refused
    // save has neither removed the old rows nor left a part of the new ones.
    EXPECT_EQ(savedCodes(QStringLiteral("IP1")), before);
}

TEST_F(ConsultantSharesTest, TheConsultantsRangeTakesBothEndsAndASaveKeepsWhatWasNotShown)
{
    savePatientShares(QStringLiteral("IP1"), QStringLiteral("B1"), QDate(2026, 3, 10),
                      shareRowsFromBill(QStringLiteral("IP1")));
    savePatientShares(QStringLiteral("IP2"), QStringLiteral("B2"), QDate(2026, 3, 31),
                      shareRowsFromBill(QStringLiteral("IP2")));
    const QList<ShareRow> shown = consultantShareRows(QStringLiteral("D1"), {QDate(2026, 3, 10), QDate(2026, 3, 31)});
    ASSERT_EQ(shown.size(), 2);
    // In this mode the amount is the total of the bill, 5000, not the 1000 that D1 has in its
    // lines. The share is 0 because the patient-wise save gave none.
    EXPECT_EQ(shown[0], (ShareRow{"IP1", "Asha Rao", "B1", "10/Mar/2026", "5000", "0", ""}));
    EXPECT_EQ(shown[1][consShareCol::Regn], u"IP2") << "the last day is in";
    // The range starts one day after the first registration and ends one day before the second, so
    // both fall out.
    EXPECT_TRUE(consultantShareRows(QStringLiteral("D1"), {QDate(2026, 3, 11), QDate(2026, 3, 30)}).isEmpty());

    // The range shown is rewritten: IP1 only, with a share; IP2's row goes.
    QList<ShareRow> edited = {shown[0]};
    edited[0][consShareCol::Share] = QStringLiteral("40");
    // With a range given, the save replaces what D1 has within it by the rows passed. IP2 lies in
    // the range but not in the list, so its row is deleted.
    saveConsultantShares(QStringLiteral("D1"), ShareRange{QDate(2026, 3, 10), QDate(2026, 3, 31)}, edited);
    EXPECT_EQ(savedCodes(QStringLiteral("IP2")), QStringList());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("consshare"),
                        SqlFragment(QStringLiteral("cons = 'D1' and patno = 'IP1' and Cshare = 40 and Camt is null"))),
              1)
        << "no amounts in this mode";

    // Nothing shown: only the registrations written again are replaced, never twice.
    savePatientShares(QStringLiteral("IP2"), QStringLiteral("B2"), QDate(2026, 3, 31),
                      shareRowsFromBill(QStringLiteral("IP2")));
    // Without a range the save replaces just the registrations in the list. IP1 is written again
    // and IP2, put back above, stays. Without the delete for IP1 the count would be 3, and with a
    // delete of everything D1 has it would be 1.
    saveConsultantShares(QStringLiteral("D1"), std::nullopt, edited);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("consshare"), SqlFragment(QStringLiteral("cons = 'D1'"))),
              2);
    EXPECT_EQ(savedCodes(QStringLiteral("IP2")).size(), 1);
}

// Adds helpers that work the grid the way a clerk does, so that the cell editor and the checks
// behind it take part. Setting the item texts directly would pass them by.
class ConsultantShareFormTest : public ConsultantSharesTest {
protected:
    static void typeInto(frmconsShare& form, int row, int column, const QString& keys)
    {
        form.fg1->setFocus();
        form.fg1->setCurrentCell(row, column);
        // The first character goes to the grid and opens the editor, and the rest has to go to
        // that editor. It is left open on purpose, so a test can press OK or Escape while typing
        // is under way.
        QTest::keyClicks(form.fg1, keys.left(1));
        QWidget* editor = GridCellEditor::of(form.fg1)->editor();
        ASSERT_NE(editor, nullptr) << row << "," << column;
        QTest::keyClicks(editor, keys.mid(1));
    }
    static void enter(frmconsShare& form, int row, int column, const QString& keys)
    {
        typeInto(form, row, column, keys);
        // Return closes the editor and takes the value over, which is when the row is completed or
        // refused.
        QTest::keyClick(GridCellEditor::of(form.fg1)->editor(), Qt::Key_Return);
    }
    static QString cell(const frmconsShare& form, int row, int column)
    {
        // A cell without an item reads as empty text, so callers need not tell the two apart.
        return form.fg1->item(row, column) ? form.fg1->item(row, column)->text() : QString();
    }
};

TEST_F(ConsultantShareFormTest, TheIpdBillOpensTheEntryAndAClerkSplitsAMembersShareByKeys)
{
    registerConsultantShareForm();
    registerConsultantReportForms();
    // The IPD bill's OK with "Consultant S&hare" ticked calls the main window's procedure.
    mainProcedures().call(QStringLiteral("showConsShareForm"), {QStringLiteral("IP1")});
    // The procedure hands back no form, so the test looks for it among the open windows.
    frmconsShare* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<frmconsShare*>(w))
            form = found;
    ASSERT_NE(form, nullptr);
    // Coming from a bill, the registration is settled, so its box and the discharge date are
    // closed to the user.
    EXPECT_FALSE(form->tpatno->isEnabled());
    EXPECT_FALSE(form->kvdate1->isEnabled());
    EXPECT_EQ(form->Label2->text(), u"Discharge");
    EXPECT_TRUE(form->kvDate2->isHidden());
    EXPECT_EQ(form->patname->text(), u"Asha Rao");
    EXPECT_EQ(form->tbillno->text(), u"Bill No.: B1");
    EXPECT_EQ(form->fg1->rowCount(), 6) << "five rows and an empty one";

    // Row 2 is the unit member M1, so 20 percent gives 200 for the hospital and leaves the
    // consultant percentage empty. The 50 typed next applies to the remaining 800 and gives 400.
    enter(*form, 2, shareCol::HospPct, QStringLiteral("20"));
    EXPECT_EQ(cell(*form, 2, shareCol::HospAmt), u"200");
    EXPECT_EQ(cell(*form, 2, shareCol::ConsPct), u"");
    enter(*form, 2, shareCol::ConsPct, QStringLiteral("50"));
    EXPECT_EQ(cell(*form, 2, shareCol::ConsAmt), u"400");

    // Hosp Amt is locked while Hosp % is set.
    form->fg1->setCurrentCell(2, shareCol::HospAmt);
    // typeInto cannot be used here, because it fails when no editor opens, and that is exactly
    // what is expected.
    QTest::keyClicks(form->fg1, QStringLiteral("5"));
    EXPECT_EQ(GridCellEditor::of(form->fg1)->editor(), nullptr);

    ui().expectMessage(QStringLiteral("Share Cant be more than 100%"));
    enter(*form, 0, shareCol::HospPct, QStringLiteral("100.5"));
    EXPECT_EQ(cell(*form, 0, shareCol::HospPct), u"0");

    // F6 empties D2's row; a consultant typed into the empty last row takes the whole bill.
    form->fg1->setCurrentCell(1, 0);
    // F6 blanks the row but leaves it in the grid, so the rows below keep their numbers and the
    // empty last row is still row 5.
    QTest::keyClick(form->fg1, Qt::Key_F6);
    EXPECT_EQ(cell(*form, 1, shareCol::Code), u"");
    enter(*form, 5, shareCol::Code, QStringLiteral("D2"));
    EXPECT_EQ(cell(*form, 5, shareCol::Name), u"Dr Bina");
    // A consultant typed in gets the bill total of 5000, not the 500 that the lines of D2 gave in
    // the row just emptied.
    EXPECT_EQ(cell(*form, 5, shareCol::BillAmt), u"5000");
    EXPECT_EQ(form->fg1->rowCount(), 7) << "an edit of the last row adds an empty one";
    // A code the master lacks opens the search list; Escape there leaves the row without a code.
    modal().expectSearchList(QString());
    enter(*form, 6, shareCol::Code, QStringLiteral("ZZ"));
    // Without this check the test would also pass if no search list had come up.
    modal().verifyDone();
    EXPECT_EQ(cell(*form, 6, shareCol::Code), u"");

    // A description still open in its editor when OK is pressed is saved.
    typeInto(*form, 2, shareCol::Descr, QStringLiteral("!"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    // The rows are stored in grid order, which puts D2 last, and the blank row 1 is left out. D1
    // has 0 because its 100.5 was refused, and M1 has the 400 together with the "!" added to its
    // description.
    EXPECT_EQ(savedCodes(QStringLiteral("IP1")),
              (QStringList{"D1=0|", "M1=400|Amount agaist the unit!", "M2=0|Amount agaist the unit",
                           "M3=0|Amount agaist the unit", "D2=0|"}));

    // Back to the start: the registration in an open box, nothing loaded. OK now loads the saved
    // rows instead of deleting them.
    EXPECT_TRUE(form->tpatno->isEnabled());
    EXPECT_EQ(form->tpatno->text(), u"IP1");
    EXPECT_EQ(form->fg1->rowCount(), 1);
    // The same button loads when nothing is shown and saves when rows are. Saving the one empty
    // row here would have deleted the five stored shares.
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_EQ(savedCodes(QStringLiteral("IP1")).size(), 5);
    ASSERT_EQ(form->fg1->rowCount(), 6);
    // Row 1 is now M1, where D2 stood before: the blank row was not stored, so the later rows have
    // moved up.
    EXPECT_EQ(cell(*form, 1, shareCol::ConsAmt), u"400");
    EXPECT_EQ(cell(*form, 1, shareCol::Descr), u"Amount agaist the unit!");

    // Refresh answered No keeps the grid; Yes recomputes it from the bill.
    ui().expectMessage(QStringLiteral("This Will Refresh The Grid"), MsgResult::No);
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    EXPECT_EQ(cell(*form, 1, shareCol::ConsAmt), u"400");
    ui().expectMessage(QStringLiteral("This Will Refresh The Grid"), MsgResult::Yes);
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    // The bill order is back, with D2 in row 1 and no percentages, so the consultant amount there
    // is empty again.
    EXPECT_EQ(cell(*form, 1, shareCol::Code), u"D2");
    EXPECT_EQ(cell(*form, 1, shareCol::ConsAmt), u"");
    EXPECT_EQ(savedCodes(QStringLiteral("IP1")).size(), 5) << "Refresh writes nothing";
    form->close();
}

TEST_F(ConsultantShareFormTest, AnEmptyRegistrationIsRefusedAndAnotherIsSearchedFor)
{
    frmconsShare form;
    form.load();
    ui().expectMessage(QStringLiteral("PLEASE ENTER THE PATIENT'S Regn No."));
    QTest::mouseClick(form.Command1, Qt::LeftButton); // nothing typed
    form.tpatno->setText(QStringLiteral("NOPE"));
    QStringList offered;
    // The search list answers with IP2 and puts the registrations it showed into offered.
    modal().expectSearchList(QStringLiteral("IP2"), nullptr, &offered, QStringLiteral("patno"));
    // Called directly, so the test needs neither a visible window nor a change of focus.
    form.tpatno_Validate();
    EXPECT_EQ(offered, (QStringList{"IP1", "IP2"})) << "only discharged IPD registrations";
    EXPECT_EQ(form.tpatno->text(), u"IP2");
    // Nothing has been saved for IP2, so its rows come from the bill: one for D1 and the empty
    // one.
    EXPECT_EQ(form.fg1->rowCount(), 2);
}

TEST_F(ConsultantShareFormTest, ConsultantWiseTheRangeLoadsOnLeavingTheToDateAndASecondLoadClears)
{
    savePatientShares(QStringLiteral("IP1"), QStringLiteral("B1"), QDate(2026, 3, 10),
                      shareRowsFromBill(QStringLiteral("IP1")));
    savePatientShares(QStringLiteral("IP2"), QStringLiteral("B2"), QDate(2026, 3, 31),
                      shareRowsFromBill(QStringLiteral("IP2")));
    frmconsShare form;
    // The mode has to be set before load(), which lays out the labels and the columns of the grid
    // by it.
    form.status = QStringLiteral("C");
    form.load();
    form.show();
    // The following steps depend on the focus moving between the boxes, so the window has to be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Label3->text(), u"Cons. Code");
    EXPECT_EQ(form.fg1->columnCount(), consShareCol::Count);
    form.tpatno->setFocus();
    QTest::keyClicks(form.tpatno, QStringLiteral("D1"));
    QTest::keyClick(form.tpatno, Qt::Key_Return);
    EXPECT_EQ(form.patname->text(), u"Dr Anil");
    EXPECT_TRUE(form.kvdate1->hasFocus());
    form.kvdate1->setDate(QDate(2026, 3, 1));
    form.kvDate2->setDate(QDate(2026, 3, 31));
    // The to-date needs the focus before it can lose it. Moving from it to the grid is what starts
    // the load.
    form.kvDate2->setFocus();
    form.fg1->setFocus(); // leaving the to-date loads the range
    // IP1, IP2 and the empty row.
    ASSERT_EQ(form.fg1->rowCount(), 3);
    EXPECT_EQ(cell(form, 1, consShareCol::Regn), u"IP2");

    ui().expectMessage(QStringLiteral("Share Cant be more than 100%"));
    enter(form, 0, consShareCol::Share, QStringLiteral("150"));
    EXPECT_EQ(cell(form, 0, consShareCol::Share), u"0");
    enter(form, 0, consShareCol::Share, QStringLiteral("40"));

    // IP1 was discharged on 10 March, so it drops out of the new range, and the 40 typed for it
    // but not saved goes with it.
    form.kvdate1->setDate(QDate(2026, 3, 11));
    form.kvDate2->setFocus();
    form.fg1->setFocus();
    ASSERT_EQ(form.fg1->rowCount(), 2) << "the second load replaces the first";
    EXPECT_EQ(cell(form, 0, consShareCol::Regn), u"IP2");
    enter(form, 0, consShareCol::Share, QStringLiteral("99"));
    // Refresh shows the range again as saved; it never lays the grid out patient-wise.
    ui().expectMessage(QStringLiteral("This Will Refresh The Grid"), MsgResult::Yes);
    QTest::mouseClick(form.Command4, Qt::LeftButton);
    ASSERT_EQ(form.fg1->columnCount(), consShareCol::Count);
    // The 99 was typed but not saved, so the stored 0 comes back.
    EXPECT_EQ(cell(form, 0, consShareCol::Share), u"0");
    enter(form, 0, consShareCol::Share, QStringLiteral("25"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("consshare"), SqlFragment(QStringLiteral("cons = 'D1'"))),
              2)
        << "IP1, outside the range saved, keeps its share";
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("consshare"),
                        SqlFragment(QStringLiteral("cons = 'D1' and patno = 'IP2' and Cshare = 25"))),
              1);
    EXPECT_EQ(form.tpatno->text(), u"") << "the consultant box comes back empty";
}

TEST_F(ConsultantShareFormTest, ARegistrationTakesOneShareRowOfAConsultantSoTheShareReportListsItOnce)
{
    // What the earlier save wrote when one registration was typed on two rows: the report lists the
    // consultant's share of IP2 twice.
    for (int i = 0; i < 2; ++i)
        shareSql("insert into consshare (patno, tdate, cons, Cshare, billno) values ('IP2', ?, 'D1', 40, 'B2')",
                 {QDateTime(QDate(2026, 3, 31), QTime(0, 0))});
    // Runs the report for D1 over the whole of March and counts the lines for IP2. It is called
    // before and after the clerk's correction, so the effect is seen where a user would read it.
    const auto reportedIp2 = [] {
        ConsultantShareSelection selection;
        selection.consultants = {QStringLiteral("D1")};
        selection.from = QDate(2026, 3, 1);
        selection.to = QDate(2026, 3, 31);
        int listed = 0;
        for (Recordset rs = consultantShareReport(selection).rows; !rs.eof(); rs.moveNext())
            listed += fieldText(rs, "patno").trimmed() == u"IP2" ? 1 : 0;
        return listed;
    };
    EXPECT_EQ(reportedIp2(), 2) << "before";

    registerConsultantShareForm();
    openForm(QStringLiteral("frmconsShare"), {{QStringLiteral("status"), QStringLiteral("C")}}, false);
    frmconsShare* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<frmconsShare*>(w))
            form = found;
    ASSERT_NE(form, nullptr);
    // The guard also removes the form when an ASSERT ends the test early. Left open, it could be
    // found by a later test that searches the open windows.
    const auto closeForm = qScopeGuard([form] { form->deleteLater(); });
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->tpatno->setFocus();
    QTest::keyClicks(form->tpatno, QStringLiteral("D1"));
    QTest::keyClick(form->tpatno, Qt::Key_Return);
    form->kvdate1->setDate(QDate(2026, 3, 1));
    form->kvDate2->setDate(QDate(2026, 3, 31));
    form->kvDate2->setFocus();
    form->fg1->setFocus();
    // Both stored rows are loaded, not merged into one, so the clerk can see the double and
    // decide. The third row is the empty one.
    ASSERT_EQ(form->fg1->rowCount(), 3);

    // Typed again on the empty row, the registration is refused with the row that has it.
    ui().expectMessage(QStringLiteral("Registration IP2 is already on row 1"));
    // The message counts rows from 1, so "row 1" is index 0 of the grid. The text typed is on the
    // third row.
    enter(*form, 2, consShareCol::Regn, QStringLiteral("IP2"));
    ui().verifyDone();
    // The editor stays open after the refusal, and Escape drops what was typed.
    QTest::keyClick(GridCellEditor::of(form->fg1)->editor(), Qt::Key_Escape);
    EXPECT_EQ(cell(*form, 2, consShareCol::Regn), u"");

    // The two rows loaded from the earlier save are refused together, and nothing is written.
    ui().expectMessage(QStringLiteral("Registration IP2 is already on row 1"));
    // OK checks the whole grid and not just cells that were typed, so doubles that came in with
    // the load are found too.
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(reportedIp2(), 2);

    // The clerk empties the second row (F6) and saves: the report lists the share once.
    form->fg1->setFocus();
    form->fg1->setCurrentCell(1, consShareCol::Regn);
    QTest::keyClick(form->fg1, Qt::Key_F6);
    // The blank row is passed over and the range shown is rewritten, so both stored rows give way
    // to one.
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_EQ(reportedIp2(), 1) << "after";
}

// Body of a child process that stands for one workstation. It gets the mark A or B, saves the
// shares of IP1 over and over under that mark, and after each save prints which marks it finds
// stored.
VITALORA_CHILD(saveShares)
{
    openParentTestDatabase();
    QTextStream out(stdout);
    const QString mark = args.value(0);
    QList<ShareRow> rows = shareRowsFromBill(QStringLiteral("IP1"));
    // The sets differ in size as well, five rows against four, so a row left over from the other
    // one shows in the count too.
    if (mark == u"B")
        rows.removeLast(); // the other workstation saves one row fewer
    for (ShareRow& row : rows)
        row[shareCol::Descr] = mark;
    // Repeating the save 25 times makes it likely that the two processes meet in the middle of
    // one.
    for (int i = 0; i < 25; ++i) {
        savePatientShares(QStringLiteral("IP1"), QStringLiteral("B1"), QDate(2026, 3, 10), rows);
        QStringList marks;
        for (const ShareRow& saved : savedShareRows(QStringLiteral("IP1")))
            marks.append(saved[shareCol::Descr]);
        // A whole set leaves a single mark. It may be the other process's, which can save between
        // this save and the read. A mixture would print as "set:A,B" and an empty table as "set:",
        // and the parent counts neither.
        marks.removeDuplicates();
        out << "set:" << marks.join(u',') << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(ConsultantSharesTest, TwoWorkstationsSavingOneRegistrationLeaveOneWholeSet)
{
    // Both children are started before either is waited for, otherwise they would run one after
    // the other and could not collide.
    Child a(QStringLiteral("saveShares"), {QStringLiteral("A")});
    Child b(QStringLiteral("saveShares"), {QStringLiteral("B")});
    const ChildResult first = a.wait(120000);
    const ChildResult second = b.wait(120000);
    ASSERT_EQ(first.exitCode, 0) << first.output.constData();
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    for (const QByteArray& output : {first.output, second.output}) {
        // Each child must have seen a whole set after each of its 25 saves, no matter whose it
        // was.
        EXPECT_EQ(output.count("set:A\n") + output.count("set:B\n"), 25) << output.constData();
    }
    const QList<ShareRow> saved = savedShareRows(QStringLiteral("IP1"));
    ASSERT_FALSE(saved.isEmpty());
    const QString mark = saved[0][shareCol::Descr];
    // Which workstation saves last is left open. The mark of the first row tells, and the number
    // of rows and the other marks have to fit it.
    EXPECT_EQ(saved.size(), mark == u"A" ? 5 : 4);
    for (const ShareRow& row : saved)
        EXPECT_EQ(row[shareCol::Descr], mark);
}

} // namespace
} // namespace vitalora::test
