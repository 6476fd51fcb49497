// Pictures of the connection form and the login form, for review (see support/screenshot.h for
// where they go).

#include "support/screenshot.h"
#include "support/test_database.h"

#include "core/connection_form.h"
#include "core/login_form.h"
#include "data/app_state.h"

#include <QLineEdit>

namespace vitalora::test {
namespace {

using ScreenshotTest = DbTest;

TEST_F(ScreenshotTest, ConnectionAndLoginForms)
{
    frmVELConnectionStr connection;
    saveScreenshot(connection, QStringLiteral("vitalora-connection-form"));

    app().productTitle = QStringLiteral("Vitalora");
    LoginFrm login;
    login.Text1->setText(QStringLiteral("ZEV"));
    login.Text2->setText(QStringLiteral("secret"));
    saveScreenshot(login, QStringLiteral("vitalora-login-form"));
}

}  // namespace
}  // namespace vitalora::test
