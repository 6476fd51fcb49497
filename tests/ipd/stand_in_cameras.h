#pragma once
// Stand-in cameras for the tests of the patient's photo: each shows one flat colour, when the test
// says; the cameras started are noted in order.

#include "ipd/admission/webcam_form.h"

#include <QColor>
#include <QImage>
#include <QList>

namespace vitalora::test {

// Cameras that show one flat colour each; the pictures come when the test says.
class StandInCameras : public CameraSource {
public:
    StandInCameras(QList<QColor> colours, QList<int>& started) : colours_(std::move(colours)), started_(started) {}
    QStringList cameras() const override
    {
        QStringList names;
        for (qsizetype i = 0; i < colours_.size(); ++i)
            names.append(QStringLiteral("Camera %1").arg(i + 1));
        return names;
    }
    void start(int index) override
    {
        current_ = index;
        started_.append(index);
    }
    void stop() override { current_ = -1; }
    void showPicture()
    {
        if (current_ < 0)
            return;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colours_.at(current_));
        Q_EMIT frameReady(picture);
    }
    void fail(const QString& text, int number) { Q_EMIT failed(text, number); }

private:
    QList<QColor> colours_;
    QList<int>& started_;
    int current_ = -1;
};

// No camera at all: the workstation of the picture-file path.
inline void useNoCamera()
{
    setCameraSourceFactory([] {
        static QList<int> started;
        return std::make_unique<StandInCameras>(QList<QColor>{}, started);
    });
}

}  // namespace vitalora::test
