// The medical record: a records clerk codes a discharged patient in frmicd (three ICD codes, an ICD
// code added inline, the result, consultant lines per room type typed into the grid), reopens it
// and finds the same; "Edit" edits the record shown; Back and Next at the ends; the rules behind it:
// same-named room types keep their codes, lines of a room type no longer in RTYPE are kept, an empty
// ICD code or name is refused, a save refused half-way keeps the stored record, a save finding the
// record changed meanwhile writes nothing.

#include "../core/refusing_trigger.h"
#include "medical_records_fixture.h"
#include "support/screenshot.h"

#include "clinical/medical_record_form.h"
#include "clinical/medical_records.h"
#include "data/app_state.h"
#include "data/error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

// Each test begins with the fixture's patients, bills and masters but no medical record. A test
// that needs one calls storeRecord, and lines reads back what a save left in MRDTR, so the checks
// look at the stored rows and not just at the form.
class MedicalRecordsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts that follow run against the test
        // database.
        DbTest::SetUp();
        writeMedicalRecordData();
        // The consultant grid shown.
        app().tuningCache.add(syprop{QStringLiteral("syicdfgrid"), {}, QStringLiteral("N")},
                              QStringLiteral("syicdfgrid"));
    }

    // Gives one text per stored row, such as "C1|GW|2|1" for 2 days in GW and a nop of 1. The
    // order by keeps the expected lists independent of the order in which a save writes the rows.
    static QStringList lines(const char* patno)
    {
        return storedRows("select ccode, rtype, days, nop from MRDTR where patno = ? order by ccode, rtype",
                          {QString::fromLatin1(patno)});
    }

    // IP001's record saved by the rules: C1 with 2 days in GW and 3 in SEMI.
    static void storeRecord()
    {
        // The days of a line are matched to room types by position, so the list used to fill them
        // must also be the one passed to the save. In the order GW, PVT, SEMI the values "2", "",
        // "3" are stored as 2, 0 and 3.
        const QList<RecordRoomType> types = medicalRecordRoomTypes();
        MedicalRecord r = newMedicalRecord(QStringLiteral("IP001"));
        r.icd1 = QStringLiteral("A01");
        r.lines = {{QStringLiteral("C1"), QStringLiteral("1"), {"2", "", "3"}, {}}};
        saveMedicalRecord(r, types);
    }
};

TEST_F(MedicalRecordsTest, AClerkCodesADischargedPatientAndFindsTheSameWhenReopened)
{
    frmicd form;
    // A message appears inside the call that causes it, so the script has to expect it before that
    // call is made. The same order holds for the Tab and Save steps below.
    ui().expectMessage(QStringLiteral("This is the Last Record"));   // MRDM is empty
    form.Form_Load();
    ui().verifyDone();
    form.show();
    form.activateWindow();
    // typeCell finds the cell's editor through the application's focus widget, which exists only
    // while one of the application's windows is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.fg2->isVisible());
    // Three fixed columns (code, name, nop) come before one column per room type, so GW is column
    // 3, PVT column 4 and SEMI column 5.
    ASSERT_EQ(form.fg2->columnCount(), 6);
    EXPECT_EQ(form.fg2->horizontalHeaderItem(4)->text(), u"PRIVATE");

    QTest::mouseClick(form.Command3, Qt::LeftButton);   // Add
    EXPECT_TRUE(form.inEntryMode());
    QTest::keyClicks(form.Text1, QStringLiteral("IP001"));
    // Leaving the number with Tab fills in the patient and the stay from the registration: the 5
    // checked below is nodays of the bill.
    QTest::keyClick(form.Text1, Qt::Key_Tab);
    EXPECT_EQ(form.lblpatname->text(), u"Asha Rao");
    EXPECT_EQ(form.kvdate1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(form.Text2->text(), u"5");
    EXPECT_EQ(form.Combo1->currentText(), u"Recovered Well") << "the registration's discharge status";

    // Two codes of the masters, a third added inline.
    form.codeBoxes[0]->setFocus();
    QTest::keyClicks(form.codeBoxes[0], QStringLiteral("a01"));
    QTest::keyClick(form.codeBoxes[0], Qt::Key_Tab);
    EXPECT_EQ(form.codeBoxes[0]->text(), u"A01") << "the code as the masters hold it";
    EXPECT_EQ(form.nameBoxes[0]->text(), u"Typhoid fever");
    form.codeBoxes[1]->setFocus();
    QTest::keyClicks(form.codeBoxes[1], QStringLiteral("J18"));
    QTest::keyClick(form.codeBoxes[1], Qt::Key_Tab);
    form.codeBoxes[2]->setFocus();
    QTest::keyClicks(form.codeBoxes[2], QStringLiteral("K35"));
    ui().expectMessage(QStringLiteral("This ICD does not exists in the Masters"));
    QTest::keyClick(form.codeBoxes[2], Qt::Key_Tab);
    // An unknown code is not thrown out. Its name box opens instead, and leaving that box with a
    // name in it adds the code to ICDMAST.
    ASSERT_TRUE(form.nameBoxes[2]->isEnabled());
    form.nameBoxes[2]->setFocus();
    QTest::keyClicks(form.nameBoxes[2], QStringLiteral("Appendicitis"));
    ui().expectMessage(QString::fromLatin1(kIcdAdded));
    QTest::keyClick(form.nameBoxes[2], Qt::Key_Tab);
    ui().verifyDone();
    EXPECT_EQ(icdName(QStringLiteral("K35")), u"Appendicitis");

    // Consultant lines: C1 with 2 days in GENERAL and 3 in the second PRIVATE (SEMI); C2 in the first.
    typeCell(form.fg2, 0, 0, QStringLiteral("C1"));
    EXPECT_EQ(cellOf(form.fg2, 0, 1), u"DR MEHTA");
    typeCell(form.fg2, 0, 2, QStringLiteral("1"));
    typeCell(form.fg2, 0, 3, QStringLiteral("2"));
    typeCell(form.fg2, 0, 5, QStringLiteral("3"));
    typeCell(form.fg2, 1, 0, QStringLiteral("C2"));
    typeCell(form.fg2, 1, 4, QStringLiteral("4"));
    // Two lines were typed, and the grid keeps an empty row below them for the next one.
    EXPECT_EQ(form.fg2->rowCount(), 3);

    ui().expectMessage(QStringLiteral("DONE"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_FALSE(form.inEntryMode());
    EXPECT_EQ(storedRows("select patno, icd1, icd2, icd3, result, nod from MRDM"),
              QStringList{"IP001|A01|J18|K35|Recovered Well|5"});
    // A save writes a row for each room type of a line, blank days included: two consultants by
    // three room types make six rows. C2 was given no nop and just 4 days in PVT, so its blanks
    // are stored as 0.
    EXPECT_EQ(lines("IP001"), (QStringList{"C1|GW|2|1", "C1|PVT|0|1", "C1|SEMI|3|1", "C2|GW|0|0", "C2|PVT|4|0",
                                           "C2|SEMI|0|0"}))
        << "room types of one name keep their own codes";

    // Reopened: the same record.
    frmicd again;
    // A second form is loaded from the database, so nothing left in the first form's widgets can
    // make these checks pass.
    again.Form_Load();
    EXPECT_EQ(again.Text1->text(), u"IP001");
    EXPECT_EQ(again.codeBoxes[2]->text(), u"K35");
    EXPECT_EQ(again.nameBoxes[1]->text(), u"Pneumonia");
    EXPECT_EQ(again.Combo1->currentText(), u"Recovered Well");
    EXPECT_EQ(cellOf(again.fg2, 0, 5), u"3");
    EXPECT_EQ(cellOf(again.fg2, 1, 4), u"4");
    EXPECT_EQ(again.kvDate2->date(), QDate(2024, 3, 6));
}

// syicdfgrid Y hides the consultant grid: the ICD codes and the result take its place, "Save"
// and "Cancel" move up by half its height.
TEST_F(MedicalRecordsTest, AHiddenGridMovesTheLowerBlockUp)
{
    storeRecord();
    // The setting is switched before the form is created and loaded. The entry found here is the
    // one SetUp added with the value N.
    app().tuningCache.find(QStringLiteral("syicdfgrid"))->varval = QStringLiteral("Y");
    frmicd form;
    form.Form_Load();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_FALSE(form.fg2->isVisible());
    EXPECT_EQ(form.codeBoxes[0]->y(), 320 - form.fg2->height());
    EXPECT_EQ(form.Combo1->y(), 320 - form.fg2->height());
    // The code rows lie 28 apart, so the third stands 56 below the first, and it moves up by the
    // grid's full height just as the first does.
    EXPECT_EQ(form.nameBoxes[2]->y(), 320 + 2 * 28 - form.fg2->height());
    EXPECT_EQ(form.Command1->y(), 420 - form.fg2->height() / 2);
    QTest::mouseClick(form.Command3, Qt::LeftButton);   // Add
    ASSERT_TRUE(form.Command1->isVisible());
    EXPECT_TRUE(form.codeBoxes[1]->isVisible() && form.codeBoxes[1]->isEnabled());
    EXPECT_GT(form.Command3->y(), form.Command1->geometry().bottom()) << "the browse buttons stay below";
    saveScreenshot(form, QStringLiteral("medical_record_grid_hidden"));
}

// Walks both ends of two stored records, then edits and deletes the first one. The record on
// display must survive each failed move, because Edit and Delete act on it.
TEST_F(MedicalRecordsTest, EditChangesTheRecordShownAndTheEndsSaySo)
{
    storeRecord();
    // IP002 is still in the ward, and its record is saved without any ICD code, which is why its
    // row reads "IP002||" further down.
    MedicalRecord second = newMedicalRecord(QStringLiteral("IP002"));
    saveMedicalRecord(second, medicalRecordRoomTypes());
    frmicd form;
    form.Form_Load();
    ASSERT_EQ(form.Text1->text(), u"IP001");
    ui().expectMessage(QStringLiteral("This is the First Record"));
    form.Command5_Click();
    EXPECT_EQ(form.Text1->text(), u"IP001");
    form.Command6_Click();
    EXPECT_EQ(form.Text1->text(), u"IP002");
    ui().expectMessage(QStringLiteral("This is the Last Record"));
    form.Command6_Click();
    form.Command5_Click();
    ASSERT_EQ(form.Text1->text(), u"IP001");

    QTest::mouseClick(form.Command4, Qt::LeftButton);   // Edit
    EXPECT_EQ(form.Text1->text(), u"IP001") << "the record shown, not the next one";
    EXPECT_FALSE(form.Text1->isEnabled());
    // Text set by the program does not go through the Tab that looks a code up, so this step tests
    // the save and not the lookup.
    form.codeBoxes[1]->setText(QStringLiteral("B02"));
    ui().expectMessage(QStringLiteral("DONE"));
    EXPECT_TRUE(form.Command1_Click());
    EXPECT_EQ(storedRows("select patno, icd1, icd2 from MRDM order by patno"),
              (QStringList{"IP001|A01|B02", "IP002||"}));
    // The one line of C1 spans three room types and so comes back as three rows. Fewer would mean
    // that editing a code had dropped consultant days.
    EXPECT_EQ(lines("IP001").size(), 3) << "the lines saved again as loaded";

    ui().expectMessage(QStringLiteral("Do you really want to delete this record"), MsgResult::Yes)
        .expectMessage(QStringLiteral("Record Deleted"));
    form.Command7_Click();
    // The record and its rows in MRDTR go together, and the other patient's record stays.
    EXPECT_EQ(storedRows("select patno from MRDM"), QStringList{"IP002"});
    EXPECT_TRUE(lines("IP001").isEmpty());
    ui().verifyDone();
}

TEST_F(MedicalRecordsTest, LinesOfARemovedRoomTypeAreKeptAndAnEmptyNumberIsRefused)
{
    storeRecord();
    // The room type goes after the record was stored, so the SEMI row now belongs to no column of
    // the grid.
    recordSql("delete from RTYPE where code = 'SEMI'");
    const QList<RecordRoomType> types = medicalRecordRoomTypes();
    MedicalRecord r = loadMedicalRecord(QStringLiteral("IP001"), types);
    ASSERT_EQ(r.lines.size(), 1);
    // The row without a column is carried in keptLines with its code and days. The save writes it
    // back from there; without it, saving an otherwise unchanged record would lose 3 days.
    EXPECT_EQ(r.lines[0].keptLines, (QList<QPair<QString, double>>{{"SEMI", 3}}));
    saveMedicalRecord(r, types);
    EXPECT_EQ(lines("IP001"), (QStringList{"C1|GW|2|1", "C1|PVT|0|1", "C1|SEMI|3|1"}));

    frmicd form;
    form.Form_Load();
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    ui().expectMessage(QString::fromLatin1(kFillIpdNo));
    // Without a patient number the save returns false, writes no row and leaves the form in entry
    // mode, so the clerk can go on typing.
    EXPECT_FALSE(form.Command1_Click());
    EXPECT_TRUE(form.inEntryMode());
    EXPECT_EQ(storedRows("select count(*) from MRDM"), QStringList{"1"});
}

TEST_F(MedicalRecordsTest, AnIcdCodeNeedsACodeAndANameAndIsAddedOnce)
{
    struct Case {
        const char* code;
        const char* name;
        // A name of blanks counts as empty, and A01 is refused because the masters already hold
        // it. The last case is the one that passes, with a new code and a real name.
        bool refused;
    } cases[] = {{"", "Cholera", true}, {"Z99", " ", true}, {"A01", "Again", true}, {"Z99", "Other", false}};
    for (const Case& c : cases)
        EXPECT_EQ(!icdAddRefusal(QString::fromLatin1(c.code), QString::fromLatin1(c.name)).isEmpty(), c.refused)
            << c.code << "/" << c.name;
    EXPECT_NE(errorNumberOf([] { addIcdCode(QString(), QStringLiteral("Cholera")); }), 0);
    // The three codes are those of the fixture. icdAddRefusal merely judges, so the accepted Z99
    // was not stored, and addIcdCode refuses an empty code by itself.
    EXPECT_EQ(storedRows("select count(*) from ICDMAST"), QStringList{"3"});
}

TEST_F(MedicalRecordsTest, ASaveRefusedHalfWayOrAfterAnotherDesksChangeWritesNothing)
{
    storeRecord();
    const QList<RecordRoomType> types = medicalRecordRoomTypes();
    const QStringList before = lines("IP001");

    MedicalRecord r = loadMedicalRecord(QStringLiteral("IP001"), types);
    r.icd2 = QStringLiteral("B02");
    r.lines.append({QStringLiteral("C2"), QStringLiteral("1"), {"1", "1", "1"}, {}});
    // C1 is a line the table accepts and C2 one it refuses, so the save fails after its work has
    // begun. Both the changed icd2 and the lines must then be as before, which calls for one
    // transaction around the whole save.
    refuseRowsWhere(QStringLiteral("MRDTR"), QStringLiteral("ccode"), QStringLiteral("C2"));
    EXPECT_NE(errorNumberOf([&] { saveMedicalRecord(r, types); }), 0);
    EXPECT_EQ(lines("IP001"), before);
    EXPECT_EQ(storedRows("select icd2 from MRDM"), QStringList{""});

    // Another desk saves after this one loaded: this save is told and writes nothing.
    MedicalRecord mine = loadMedicalRecord(QStringLiteral("IP001"), types);
    // Both copies are loaded before either is saved, so mine is out of date once theirs is stored.
    // Both hold just the C1 line, so the refusal set up for C2 cannot be what stops the second
    // save.
    MedicalRecord theirs = loadMedicalRecord(QStringLiteral("IP001"), types);
    theirs.icd3 = QStringLiteral("J18");
    saveMedicalRecord(theirs, types);
    mine.icd3 = QStringLiteral("B02");
    try {
        saveMedicalRecord(mine, types);
        // Reached only when the save raised no error, which would mean that the J18 just stored by
        // the other desk had been overwritten.
        ADD_FAILURE() << "the second save went through";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("changed on another workstation"))) << e.description().toStdString();
    }
    EXPECT_EQ(storedRows("select icd3 from MRDM"), QStringList{"J18"});
}

}  // namespace
}  // namespace vitalora::test
