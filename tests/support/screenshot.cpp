/*
 * Saves a picture as a PNG and loads the file again to see that it can be read. The form overload
 * shows and grabs the widget, then hands the image to the other overload; a failed check is
 * recorded and the path is returned all the same.
 */
#include "support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace vitalora::test {

QString screenshotFolder()
{
    QString folder = qEnvironmentVariable("VITALORA_SCREENSHOTS");
    if (folder.isEmpty())
        folder = QDir(QDir::tempPath()).filePath(QStringLiteral("vitalora-screenshots"));
    QDir().mkpath(folder);
    return folder;
}

QString saveScreenshot(const QImage& picture, const QString& name)
{
    const QString path = QDir(screenshotFolder()).filePath(name + QStringLiteral(".png"));
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    return path;
}

QString saveScreenshot(QWidget& form, const QString& name)
{
    // Noted before show(), so that a form the test had open stays open.
    const bool wasHidden = !form.isVisible();
    if (wasHidden)
        form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.window())) << name.toStdString();
    // Handles the events still queued, such as layout and painting, before the grab.
    QApplication::processEvents();
    const QString path = saveScreenshot(form.grab().toImage(), name);
    if (wasHidden)
        form.hide();
    return path;
}

}  // namespace vitalora::test
