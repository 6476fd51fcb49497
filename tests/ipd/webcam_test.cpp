// The patient's photo from the camera: F6 on the registration window opens the camera window over
// a stand-in camera source; the clerk picks a camera in the box with the keys, its live picture
// shows, "&Capture" keeps it as the photo the admission stores. A capture before any picture, a
// camera's error, Escape, and a workstation without a camera (said, then a picture file).

#include "admission_form_fixture.h"
#include "stand_in_cameras.h"
#include "support/screenshot.h"

#include "ipd/admission/admission.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the registration window's F6 key with a replaced camera source and checks what photo
// comes out. A test installs its cameras with useCameras, opens the form, queues how the camera
// window and message boxes are to be answered, and then presses F6. The source notes its starts in
// started_, while the queued handlers push pictures and errors through cameras_. Whether Image1 is
// hidden, and in one test the stored JPEG, tells if a photo was kept.
class WebcamTest : public AdmissionFormFixture {
protected:
    void SetUp() override
    {
        AdmissionFormFixture::SetUp();
        setting(QStringLiteral("syipreqphoto"), QStringLiteral("Y"));
    }
    void TearDown() override
    {
        // The installed factory holds a pointer to this fixture, so it is taken out before the
        // fixture is destroyed.
        setCameraSourceFactory(nullptr);
        AdmissionFormFixture::TearDown();
    }
    // The next capture windows take their pictures from stand-in cameras of these colours.
    void useCameras(QList<QColor> colours)
    {
        // The colours are copied because the factory runs after this call has returned. The source
        // belongs to whoever called the factory; cameras_ merely points at it and is usable while
        // that owner keeps it alive.
        setCameraSourceFactory([this, colours] {
            auto source = std::make_unique<StandInCameras>(colours, started_);
            cameras_ = source.get();
            return source;
        });
    }
    static QColor photoColour(const QByteArray& bytes)
    {
        QImage image;
        EXPECT_TRUE(image.loadFromData(bytes, "JPG"));
        // EXPECT_TRUE does not stop the function, so an unreadable photo gets this far; the
        // invalid colour reads as black and fails the comparison with blue.
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // JPEG alters colours slightly, so each channel may be off by up to 11: a blue of 244 matches
    // 255, one of 243 does not.
    static bool near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
            && std::abs(a.blue() - b.blue()) < 12;
    }

    QList<int> started_;
    StandInCameras* cameras_ = nullptr;
};

TEST_F(WebcamTest, TheClerkChoosesACameraSeesItsPictureAndCapturesThePhotoTheAdmissionStores)
{
    useCameras({Qt::red, Qt::blue});
    auto form = open();
    modal().expectForm(QStringLiteral("zevWinCamera"), [this](QWidget* w) {
        auto* window = qobject_cast<zevWinCamera*>(w);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), u"WebCam");
        EXPECT_EQ(window->cboCamera->count(), 2);
        EXPECT_EQ(started_, QList<int>{0}) << "the first camera starts at once";

        ui().expectMessage(QStringLiteral("has not shown a picture yet"));
        QTest::mouseClick(window->cmdCapture, Qt::LeftButton);
        EXPECT_TRUE(window->isVisible()) << "nothing to keep yet: the window stays";

        window->cboCamera->setFocus();
        QTest::keyClick(window->cboCamera, Qt::Key_Down);
        EXPECT_EQ(started_, (QList<int>{0, 1})) << "the camera chosen is started";
        cameras_->showPicture();
        ASSERT_FALSE(window->picLive->pixmap().isNull()) << "the live picture is shown";
        EXPECT_TRUE(near(window->picLive->pixmap().toImage().pixelColor(160, 120), Qt::blue));
        saveScreenshot(*window, QStringLiteral("webcam_capture"));

        // The number follows the text without a blank, giving "unplugged3". The second call
        // carries 0 and has no message queued for it.
        ui().expectMessage(QStringLiteral("Error: The camera was unplugged3"));
        cameras_->fail(QStringLiteral("The camera was unplugged"), 3);
        cameras_->fail(QStringLiteral("a status, not an error"), 0);

        // The blue picture shown before the error can still be kept, so this capture succeeds
        // where the first was refused.
        QTest::mouseClick(window->cmdCapture, Qt::LeftButton);
    });
    form->setFocus();
    QTest::keyClick(form.get(), Qt::Key_F6);
    modal().verifyDone();
    EXPECT_FALSE(form->Image1->isHidden()) << "the photo taken is shown on the window";

    fillIn(*form);
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes)
        .expectMessage(QStringLiteral("IPD SAVED"))
        .expectMessage(QStringLiteral("Record Saved"));
    form->Command1->click();
    EXPECT_TRUE(near(photoColour(storedPhoto(QStringLiteral("IP00001"))), Qt::blue));
}

TEST_F(WebcamTest, EscapeOrCancelTakesNoPhoto)
{
    useCameras({Qt::green});
    auto form = open();
    for (const bool escape : {true, false})
        modal().expectForm(QStringLiteral("zevWinCamera"), [this, escape](QWidget* w) {
            auto* window = qobject_cast<zevWinCamera*>(w);
            // With a picture on show before the window closes, a hidden Image1 proves the
            // cancelling and not a lack of anything to capture.
            cameras_->showPicture();
            if (escape)
                QTest::keyClick(window->cboCamera, Qt::Key_Escape);
            else
                QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
        });
    QTest::keyClick(form.get(), Qt::Key_F6);
    QTest::keyClick(form.get(), Qt::Key_F6);
    modal().verifyDone();
    EXPECT_TRUE(form->Image1->isHidden());
}

TEST_F(WebcamTest, WithoutACameraTheClerkIsToldAndMayChooseAPictureFile)
{
    useCameras({});
    const QString file = QDir::temp().filePath(QStringLiteral("webcam_test_photo.png"));
    // Set before the file is written, so the file goes even when an ASSERT leaves the test early.
    const auto removeFile = qScopeGuard([&file] { QFile::remove(file); });
    QImage picture(24, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(file));

    auto form = open();
    // An empty path plays the clerk who closes the file dialog without choosing.
    ui().expectMessage(QStringLiteral("No camera is connected to this computer")).expectOpenFile(QString());
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_TRUE(form->Image1->isHidden()) << "no file chosen, no photo";

    ui().expectMessage(QStringLiteral("No camera is connected to this computer")).expectOpenFile(file);
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_FALSE(form->Image1->isHidden());
}

}  // namespace
}  // namespace vitalora::test
