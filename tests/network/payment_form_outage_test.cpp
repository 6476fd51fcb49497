// The payment window while the database server is away: Ok is refused with the lost server named
// and nothing saved, the typed values stay, and the same Ok once the server answers saves the
// receipt once, on a session the connection opened by itself. A window closed while the server is
// away keeps its reserved number as a gap and says which.

#include "network_fixture.h"

#include "core/main_window.h"
#include "data/app_state.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "ipd/money/new_payment_form.h"
#include "ui/form_runner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace vitalora::test {
namespace {

// Where these tests check stored rows they read through direct_, which still answers while the
// proxy is cut.
class PaymentFormOutageTest : public ProxiedTest {
protected:
    void SetUp() override
    {
        ProxiedTest::SetUp();
        // A skip in the base SetUp() returns only from that function, so without this check the
        // registration below would still run for a skipped test.
        if (IsSkipped())
            return;
        registerNewPaymentForm();
        logErrors();
    }
    // Puts the setting straight into the program's cache and leaves the database alone. An entry
    // already under the code is removed first, so the new value replaces it.
    static void cacheSetting(const QString& code, const QString& value)
    {
        if (hasKey(app().tuningCache, code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QString(), value}, code);
    }
};

TEST_F(PaymentFormOutageTest, OkDuringTheOutageIsRefusedAndTheSameOkAfterItSavesOnce)
{
    auto form = openPaymentWindow();
    typeInto(form->tpatno, QStringLiteral("IP1"));
    typeInto(form->tamt, QStringLiteral("1,250"));
    typeInto(form->Tnarr, QStringLiteral("advance"));

    proxy_->cutNow(PgProxy::Cut::ServerAway);
    // Expected before the click, because mouseClick() returns only after the window has handled
    // it. The port named is the proxy's, the one the program connects to.
    ui().expectMessage(QStringLiteral("Error in Saving Receipt \nThe database server 127.0.0.1:%1 does not answer; "
                                      "nothing was saved. Press Ok again when it is back.")
                           .arg(proxy_->port()));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->tpatno->text(), u"IP1");
    EXPECT_EQ(form->tamt->text(), u"1,250");
    EXPECT_EQ(form->Tnarr->text(), u"advance");
    EXPECT_EQ(rowsOn(*direct_, "PAYMENT"), 0);
    EXPECT_TRUE(dbConnection().inOutage());
    EXPECT_TRUE(loggedText().contains("does not answer: an outage begins"));

    proxy_->release();
    // Nothing is typed again: this click saves what the refused one left, and the text 1,250 must
    // reach the table as the number 1250.
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible()) << "saved, the window goes";
    EXPECT_EQ(rowsOn(*direct_, "PAYMENT"), 1);
    EXPECT_DOUBLE_EQ(direct_->select(SqlFragment(QStringLiteral("SELECT amt FROM PAYMENT"))).value(0).toDouble(), 1250);
    EXPECT_FALSE(dbConnection().inOutage());
    const QByteArray log = loggedText();
    EXPECT_EQ(log.count("an outage begins"), 1);
    EXPECT_EQ(log.count("The outage ends"), 1);
    EXPECT_FALSE(log.contains("Error in Query")) << "the outage's lines stand for each failed statement";
}

TEST_F(PaymentFormOutageTest, AWindowClosedWhileTheServerIsAwayKeepsItsNumberAndSaysWhich)
{
    // Cached before the window opens, since the number is read from its field straight after.
    cacheSetting(QStringLiteral("SYIPSHRCPNO"), QStringLiteral("Y"));
    auto form = openPaymentWindow();
    const QString reserved = form->trcpt->text();
    ASSERT_FALSE(reserved.isEmpty());
    proxy_->cutNow(PgProxy::Cut::ServerAway);
    ui().expectMessage(QStringLiteral("Receipt number %1 was not used and could not be given back: the database "
                                      "server does not answer.")
                           .arg(reserved));
    QTest::mouseClick(form->Command2, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible()) << "the window still closes";
    proxy_->release();
    // The counter holds the last number drawn: if the window reserved 7, VALUE is still 7 after
    // the close, and 7 is the gap.
    EXPECT_EQ(direct_->select(SqlFragment(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = 'RCP'")))
                  .value(0)
                  .toString()
                  .trimmed(),
              reserved)
        << "the series stays past the gap";

    // Given back on the reopened session once the server answers.
    auto next = openPaymentWindow();
    // With 7 lost this window draws 8, and closing it while the server answers puts the counter
    // back to 7, not below it.
    const QString second = next->trcpt->text();
    QTest::mouseClick(next->Command2, Qt::LeftButton);
    EXPECT_EQ(direct_->select(SqlFragment(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = 'RCP'")))
                  .value(0)
                  .toString()
                  .trimmed(),
              reserved);
    EXPECT_NE(second, reserved);
}

TEST_F(PaymentFormOutageTest, TheMainWindowSaysWhileTheServerIsAwayAndWhichOne)
{
    MDIForm1 main;
    auto* line = main.findChild<QLabel*>(QStringLiteral("lblServerAway"));
    ASSERT_TRUE(line);
    // The main window is never shown here, so isVisible() would be false throughout; isHidden()
    // tells whether the bar itself was hidden.
    EXPECT_TRUE(main.statusBar()->isHidden());
    proxy_->cutNow(PgProxy::Cut::ServerAway);
    // The bar is checked only after a statement has failed, since that failure is how the
    // connection meets the outage.
    EXPECT_THROW(dbConnection().select(SqlFragment(QStringLiteral("SELECT 1"))), DbError);
    EXPECT_FALSE(main.statusBar()->isHidden());
    // Only the beginning is compared, as the time that follows differs from run to run.
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("The database server 127.0.0.1:%1 does not answer (since ")
                                            .arg(proxy_->port())))
        << line->text().toStdString();
    proxy_->release();
    // No open() is called: this statement reopens the connection by itself, and its success ends
    // the outage.
    dbConnection().select(SqlFragment(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(main.statusBar()->isHidden());
}

}  // namespace
}  // namespace vitalora::test
