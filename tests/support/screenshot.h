#pragma once
// Pictures of forms for review. They go to the folder named by VITALORA_SCREENSHOTS, else to
// vitalora-screenshots under the system's temporary folder, named <name>.png.

#include <QImage>
#include <QString>

class QWidget;

namespace vitalora::test {

// The folder the pictures go to; created when missing.
QString screenshotFolder();
// Shows the form (when hidden), waits until it is painted, and saves it as <name>.png; fails the
// test when the picture cannot be taken or written. The form is hidden again when it was hidden.
// Returns the file's path.
QString saveScreenshot(QWidget& form, const QString& name);
// Saves a picture composed by the test.
QString saveScreenshot(const QImage& picture, const QString& name);

}  // namespace vitalora::test
