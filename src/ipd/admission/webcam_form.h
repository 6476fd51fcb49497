#pragma once
// zevWinCamera ("WebCam"): the patient's photo taken with the workstation's camera. The box
// cboCamera chooses among the cameras present, picLive shows the chosen camera's live picture,
// "&Capture" (cmdCapture) keeps the picture of that moment as the photo and closes, "&Cancel"
// (cmdCancel) and Esc close without one. A camera's error is said as "Error: " with its text and
// number. The pictures come from a CameraSource: the cameras Qt Multimedia finds, or a stand-in.

#include "ui/widget_declarations.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace vitalora {

// The cameras of the workstation and the live pictures of the one started.
class CameraSource : public QObject {
    Q_OBJECT
public:
    ~CameraSource() override = default;
    // The cameras present, by their descriptions; empty when there is none.
    virtual QStringList cameras() const = 0;
    // Starts the camera of that index (stopping the one before); its pictures come as frameReady.
    virtual void start(int index) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void frameReady(const QImage& frame);
    // The camera's own report of a failure, with its number.
    void failed(const QString& text, int number);
};

// The cameras that Qt Multimedia finds on this workstation.
std::unique_ptr<CameraSource> systemCameraSource();

// Where the capture window takes its pictures from: the system's cameras unless a test puts a
// stand-in here (nullptr gives the system's back).
void setCameraSourceFactory(std::function<std::unique_ptr<CameraSource>()> factory);

class zevWinCamera : public QDialog {
    Q_OBJECT
public:
    explicit zevWinCamera(std::unique_ptr<CameraSource> source, QWidget* parent = nullptr);
    ~zevWinCamera() override;

    QComboBox* cboCamera;
    QLabel* picLive;
    QPushButton* cmdCapture;
    QPushButton* cmdCancel;

    // The photo taken, as JPEG bytes; empty until "&Capture" took one.
    QByteArray photo;

    // Starts the camera chosen in cboCamera.
    void Live();
    // Keeps the current picture as the photo and closes; without a picture yet, says so and stays.
    void CapturePicture();

private:
    void showFrame(const QImage& frame);

    std::unique_ptr<CameraSource> source_;
    QImage frame_;
};

enum class PhotoCapture { Taken, Cancelled, NoCamera };

// Opens the capture window over the parent; with Taken, photo holds the picture's bytes. With no
// camera present the window is not opened and NoCamera is answered (the caller says what to do).
PhotoCapture capturePatientPhoto(QWidget* parent, QByteArray& photo);

}  // namespace vitalora
