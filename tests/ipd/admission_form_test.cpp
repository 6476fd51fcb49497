// The IPD registration window driven as the admission desk does: a new patient admitted into a
// vacant room with "&Ok", a failed save that keeps the window and its entry, the F5 panel whose
// marks count at once and are stored by its "&OK", Cancel giving a shown number back, a photo taken
// from a picture file with F6 on a workstation without a camera, an edit loaded by its number, and the window's
// picture.

#include "../core/refusing_trigger.h"
#include "admission_form_fixture.h"
#include "stand_in_cameras.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "ipd/admission/admission_form.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace vitalora::test {
namespace {

// Each test opens the registration window through the fixture, works its widgets with clicks, keys
// and focus changes, and then judges the result in the database as well as on the screen. Answers
// to message boxes and the file dialog are queued on ui() before the action that raises them,
// because the click runs the save to its end before it returns. open() starts a new admission and
// open(false) an edit; settings are written before either, so that the window starts with them.
class AdmissionFormTest : public AdmissionFormFixture {
protected:
    // Counts the whole table without a condition, so the expected figures hold only because a test
    // knows every row it has caused.
    int rows(const char* table) { return int(countRows(QStringLiteral("*"), QString::fromLatin1(table))); }
};

TEST_F(AdmissionFormTest, TheDeskAdmitsANewPatientIntoAVacantRoom)
{
    auto form = open();
    EXPECT_EQ(form->Label1->text(), u"IPD No(*)");
    // Without the setting that shows the number early, the field stays locked and the clerk first
    // learns the number from the save's message.
    EXPECT_FALSE(form->tpatno->isEnabled());
    fillIn(*form);
    EXPECT_EQ(form->labconsinch->text(), u"Dr One");
    EXPECT_EQ(form->labroomno->text(), u"Bed R101");
    saveScreenshot(*form, QStringLiteral("ipd_registration"));

    ui().expectMessage(QStringLiteral("Are you sure that you want to save the record"), MsgResult::Yes)
        .expectMessage(QStringLiteral("IPD SAVED WITH IPD NO IP00001"))
        .expectMessage(QStringLiteral("Record Saved"));
    {
        // Lives for this block only: the suspension ends as soon as the click has returned.
        const SupportMoneyWrites::Suspended programOnly;   // the admission opens the money door itself
        form->Command1->click();
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("IP00001"), QStringLiteral("BILLS"),
                          QStringLiteral("pcode"))
                  .trimmed(),
              u"P00001");
    // The room's own line and the room's OXY service; no default services are set here, so nothing
    // else is billed.
    EXPECT_EQ(rows("BILLTR"), 2);
}

TEST_F(AdmissionFormTest, AFailedSaveKeepsTheWindowAndItsEntry)
{
    // OXY is the last of the first lines, so the refusal comes when patient, admission and room
    // line are already written and have to be undone.
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("OXY"));
    auto form = open();
    fillIn(*form);
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes).expectMessage(QStringLiteral("row refused"));
    form->Command1->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->tpatname->text(), u"Ravi Kumar");
    // The number drawn for the failed save has gone back, so the field must not go on showing it.
    EXPECT_TRUE(form->tpatno->text().isEmpty());
    EXPECT_EQ(rows("BILLS"), 0);
}

TEST_F(AdmissionFormTest, APanelMarkCountsAtOnceAndIsStoredOnlyByItsOk)
{
    auto form = open();
    fillIn(*form);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(form->frmman->isVisible());
    // Ticked but not yet stored: ValidData below refuses on the box alone, while the marks' table
    // still has no row.
    form->chkphone2->setChecked(true);
    ui().expectMessage(QStringLiteral("Please enter Phone No.2"));
    EXPECT_FALSE(form->ValidData());
    EXPECT_EQ(rows("mandatoryIPDflds"), 0);

    // Command7 is the panel's "&OK": it hides the panel and writes the marks.
    form->Command7->click();
    EXPECT_FALSE(form->frmman->isVisible());
    EXPECT_EQ(loadIpdMandatoryFields().phone2, 1);
}

// F5 over a field whose check would stop the clerk (an unknown referrer): the panel's boxes and
// its OK take one click each; Refer By stands ticked, always required, and cannot be unticked.
TEST_F(AdmissionFormTest, TheMandatoryFieldsPanelShowsReferByAlwaysRequiredAndItsOkClosesOnOneClick)
{
    auto form = open();
    fillIn(*form);
    // The field needs the focus and a bad code together, as leaving it is what could stop the
    // clerk.
    form->trefby->setFocus();
    form->trefby->setText(QStringLiteral("NOSUCH"));
    QTest::keyClick(form->trefby, Qt::Key_F5);
    ASSERT_TRUE(form->frmman->isVisible());
    EXPECT_EQ(form->chkrefby->text(), u"Refer By");
    EXPECT_TRUE(form->chkrefby->isChecked());
    EXPECT_FALSE(form->chkrefby->isEnabled());
    // The point lies near the left edge, on the tick box itself; a click in the middle of a wide
    // check box can land beside its text and toggle nothing.
    QTest::mouseClick(form->chkrefby, Qt::LeftButton, {}, QPoint(8, form->chkrefby->height() / 2));
    EXPECT_TRUE(form->chkrefby->isChecked()) << "not to be unticked";
    QTest::mouseClick(form->chkphone1, Qt::LeftButton, {}, QPoint(8, form->chkphone1->height() / 2));
    EXPECT_TRUE(form->chkphone1->isChecked());
    // A mouse press can take the focus from another field, which click() does not do, so a check
    // that swallowed the first click would show here.
    QTest::mouseClick(form->Command7, Qt::LeftButton);
    EXPECT_FALSE(form->frmman->isVisible()) << "closed on the first click";
    EXPECT_EQ(loadIpdMandatoryFields().phone1, 1);
    // The referrer is still checked when the clerk leaves it for the entry.
    form->trefby->setText(QString());
    ui().expectMessage(QStringLiteral("Please enter Refer By"));
    EXPECT_FALSE(form->ValidData());
}

TEST_F(AdmissionFormTest, APhotoFromAPictureFileIsSavedWithTheAdmission)
{
    setting(QStringLiteral("syipreqphoto"), QStringLiteral("Y"));
    const QString file = QDir::temp().filePath(QStringLiteral("ipd_photo_test.png"));
    QImage picture(24, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(file));

    useNoCamera();
    // Runs on every way out of the test, also after a failed ASSERT, so later tests do not inherit
    // the missing camera.
    const auto cameraBack = qScopeGuard([] { setCameraSourceFactory(nullptr); });
    auto form = open();
    EXPECT_TRUE(form->lblphoto->isVisibleTo(form.get()));
    fillIn(*form);
    // The order matters: the missing camera is reported first, and then the file dialog opens as
    // the substitute.
    ui().expectMessage(QStringLiteral("No camera is connected")).expectOpenFile(file);
    QTest::keyClick(form.get(), Qt::Key_F6);
    // isHidden() tells whether the picture itself was hidden; isVisible() would be false merely
    // because its tab is not in front.
    EXPECT_FALSE(form->Image1->isHidden());  // on the "&Consent Form" tab
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes)
        .expectMessage(QStringLiteral("IPD SAVED"))
        .expectMessage(QStringLiteral("Record Saved"));
    form->Command1->click();
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Compared byte for byte with the file, so a picture encoded anew on its way to the table
    // would fail.
    EXPECT_EQ(storedPhoto(QStringLiteral("IP00001")), stored.readAll());
    QFile::remove(file);
}

TEST_F(AdmissionFormTest, AnEditLoadsTheAdmissionByItsNumberAndKeepsItsState)
{
    IpdAdmission stored = newAdmission();
    ASSERT_TRUE(saveipd(stored).saved);
    // Needs no condition, since one admission is all the table holds.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set DISCHARGE = 'Y'")));

    auto form = open(false);
    EXPECT_FALSE(form->Command4->isEnabled());
    type(form->tpatno, QStringLiteral("IP00001"));
    EXPECT_EQ(form->tpatname->text(), u"Ravi Kumar");
    form->tpatname->setText(QStringLiteral("Ravi K."));
    // No number is announced for an edit, so two messages are expected where a new admission has
    // three.
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes).expectMessage(QStringLiteral("Record Saved"));
    form->Command1->click();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("P00001"), QStringLiteral("PATIENT"),
                          QStringLiteral("name"))
                  .trimmed(),
              u"Ravi K.");
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("IP00001"), QStringLiteral("BILLS"),
                          QStringLiteral("DISCHARGE"))
                  .trimmed(),
              u"Y");
}

TEST_F(AdmissionFormTest, AShownNumberIsDrawnOnFocusKeptByTheSaveAndGivenBackByCancel)
{
    setting(QStringLiteral("SYIPSHNEWNO"), QStringLiteral("Y"));
    auto form = open();
    // Taking the focus is what draws the number: the counter moves from IP00000 to IP00001.
    form->tpatno->setFocus();
    EXPECT_EQ(form->tpatno->text(), u"IP00001");
    EXPECT_TRUE(form->tpatno->isReadOnly());
    // Cancel turns the counter back to IP00000, so the next window draws IP00001 again and no
    // number is skipped.
    form->Command2->click();
    EXPECT_EQ(lookupField(QStringLiteral("NAME"), QStringLiteral("IPD"), QStringLiteral("COUNTER"),
                          QStringLiteral("VALUE"))
                  .trimmed(),
              u"IP00000");

    auto second = open();
    second->tpatno->setFocus();
    fillIn(*second);
    // The clerk has already seen the number, so the save does not announce it.
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes).expectMessage(QStringLiteral("Record Saved"));
    second->Command1->click();
    EXPECT_EQ(rows("BILLS"), 1);
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("IP00001"), QStringLiteral("BILLS"),
                          QStringLiteral("typ"))
                  .trimmed(),
              u"I");
}

} // namespace
} // namespace vitalora::test
