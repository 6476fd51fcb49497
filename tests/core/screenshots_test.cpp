// Pictures of the connection form and the login form, for review: /tmp/vitalora-connection-form.png
// and /tmp/vitalora-login-form.png.

#include "support/test_database.h"

#include "core/connection_form.h"
#include "core/login_form.h"
#include "data/app_state.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

namespace vitalora::test {
namespace {

class ScreenshotTest : public DbTest {
protected:
    static void save(QWidget& form, const QString& path)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        const QPixmap picture = form.grab();
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.save(path));
        EXPECT_FALSE(QImage(path).isNull());
        form.hide();
    }
};

TEST_F(ScreenshotTest, ConnectionAndLoginForms)
{
    frmVELConnectionStr connection;
    save(connection, QStringLiteral("/tmp/vitalora-connection-form.png"));

    app().productTitle = QStringLiteral("Vitalora");
    LoginFrm login;
    login.Text1->setText(QStringLiteral("ZEV"));
    login.Text2->setText(QStringLiteral("secret"));
    save(login, QStringLiteral("/tmp/vitalora-login-form.png"));
}

}  // namespace
}  // namespace vitalora::test
