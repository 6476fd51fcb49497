/*
 * Takes a still photo from a live camera picture and returns it as JPEG bytes. capturePatientPhoto
 * gets a source from the factory, or the system's when none is set, gives up early if it lists no
 * camera, and otherwise runs the modal window on it. The source's frames arrive by signal and are
 * kept in frame_, which CapturePicture encodes. The caller's byte array is written only when the
 * window was accepted with a non-empty photo.
 */
#include "ipd/admission/webcam_form.h"

#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QBuffer>
#include <QCamera>
#include <QComboBox>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVideoFrame>
#include <QVideoSink>

namespace vitalora {

namespace {

constexpr int kViewWidth = 320;
constexpr int kViewHeight = 240;

// The cameras of Qt Multimedia; each picture of the started one is handed on as it comes.
class SystemCameraSource : public CameraSource {
public:
    // The device list is read once here, so an index into cameras() means the same device in
    // start(). A camera plugged in later is seen only by a new source.
    SystemCameraSource() : devices_(QMediaDevices::videoInputs())
    {
        session_.setVideoSink(&sink_);
        connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // A frame that cannot be converted gives a null image and is dropped, so the window
            // keeps the last good picture.
            const QImage image = frame.toImage();
            if (!image.isNull())
                Q_EMIT frameReady(image);
        });
    }
    ~SystemCameraSource() override { stop(); }

    QStringList cameras() const override
    {
        QStringList names;
        for (const QCameraDevice& device : devices_)
            names.append(device.description());
        return names;
    }
    void start(int index) override
    {
        // Stopping comes before the index check: with index -1, as from an empty box, the earlier
        // camera still goes off.
        stop();
        if (index < 0 || index >= devices_.size())
            return;
        camera_ = std::make_unique<QCamera>(devices_.at(index));
        connect(camera_.get(), &QCamera::errorOccurred, this,
                [this](QCamera::Error error, const QString& text) { Q_EMIT failed(text, static_cast<int>(error)); });
        session_.setCamera(camera_.get());
        camera_->start();
    }
    void stop() override
    {
        if (!camera_)
            return;
        camera_->stop();
        // The session lets go of the camera before it is destroyed, so it is not left pointing at
        // a deleted object.
        session_.setCamera(nullptr);
        camera_.reset();
    }

private:
    QList<QCameraDevice> devices_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    std::unique_ptr<QCamera> camera_;
};

std::function<std::unique_ptr<CameraSource>()>& sourceFactory()
{
    // One factory for the whole program. While it is empty, newCameraSource falls back to the
    // system's cameras.
    static std::function<std::unique_ptr<CameraSource>()> factory;
    return factory;
}

std::unique_ptr<CameraSource> newCameraSource()
{
    return sourceFactory() ? sourceFactory()() : systemCameraSource();
}

// The picture as JPEG bytes, as the photo has always been kept.
QByteArray jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality is 90 on a scale to 100, and RGB32 drops any transparency. If nothing is written,
    // the empty result is answered as Cancelled by capturePatientPhoto.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90);
    return bytes;
}

}  // namespace

std::unique_ptr<CameraSource> systemCameraSource()
{
    return std::make_unique<SystemCameraSource>();
}

void setCameraSourceFactory(std::function<std::unique_ptr<CameraSource>()> factory)
{
    sourceFactory() = std::move(factory);
}

zevWinCamera::zevWinCamera(std::unique_ptr<CameraSource> source, QWidget* parent)
    : QDialog(parent), source_(std::move(source))
{
    setObjectName(QStringLiteral("zevWinCamera"));
    setWindowTitle(QStringLiteral("WebCam"));
    setFixedSize(kViewWidth + 24, kViewHeight + 100);
    auto* label = place(new QLabel(QStringLiteral("&Camera"), this), "Label1", 12, 12, 60);
    cboCamera = place(new QComboBox(this), "cboCamera", 76, 10, kViewWidth - 64, 24);
    label->setBuddy(cboCamera);
    // The box is filled before currentIndexChanged is connected, so filling it starts nothing; the
    // Live() at the end starts the first camera once.
    cboCamera->addItems(source_->cameras());
    picLive = place(new QLabel(this), "picLive", 12, 44, kViewWidth, kViewHeight);
    picLive->setAlignment(Qt::AlignCenter);
    picLive->setFrameShape(QFrame::Box);
    picLive->setStyleSheet(QStringLiteral("background: black"));
    cmdCapture = place(button(QStringLiteral("&Capture"), "cmdCapture", this), "cmdCapture", 12 + kViewWidth - 212,
                       kViewHeight + 56, 100, 30);
    cmdCancel = place(button(QStringLiteral("&Cancel"), "cmdCancel", this), "cmdCancel", 12 + kViewWidth - 100,
                      kViewHeight + 56, 100, 30);

    connect(source_.get(), &CameraSource::frameReady, this, [this](const QImage& frame) { showFrame(frame); });
    connect(source_.get(), &CameraSource::failed, this, [](const QString& text, int number) {
        // Number 0 is Qt's NoError and is not reported.
        if (number != 0)
            msgBox(QStringLiteral("Error: ") + text + QString::number(number));
    });
    connect(cboCamera, &QComboBox::currentIndexChanged, this, [this] { Live(); });
    connect(cmdCapture, &QPushButton::clicked, this, [this] { CapturePicture(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    installFormKeys(this);
    Live();
}

zevWinCamera::~zevWinCamera()
{
    // Cancelling does not stop the source itself, so it is stopped here.
    source_->stop();
}

void zevWinCamera::Live()
{
    // The old picture is dropped first, so a capture right after changing cameras cannot keep the
    // previous camera's picture.
    frame_ = QImage();
    picLive->clear();
    source_->start(cboCamera->currentIndex());
}

void zevWinCamera::showFrame(const QImage& frame)
{
    // The frame is kept in full size for the photo; only the copy on screen is scaled.
    frame_ = frame;
    picLive->setPixmap(QPixmap::fromImage(frame.scaled(picLive->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void zevWinCamera::CapturePicture()
{
    if (frame_.isNull()) {
        msgBox(QStringLiteral("The camera has not shown a picture yet."), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    photo = jpegBytes(frame_);
    source_->stop();
    accept();
}

PhotoCapture capturePatientPhoto(QWidget* parent, QByteArray& photo)
{
    std::unique_ptr<CameraSource> source = newCameraSource();
    if (source->cameras().isEmpty())
        return PhotoCapture::NoCamera;
    zevWinCamera window(std::move(source), parent);
    if (runModal(&window) != QDialog::Accepted || window.photo.isEmpty())
        return PhotoCapture::Cancelled;
    photo = window.photo;
    return PhotoCapture::Taken;
}

}  // namespace vitalora
