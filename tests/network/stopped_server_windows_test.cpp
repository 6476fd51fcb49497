// Windows opened while the database server is stopped (a server of the test's own): the payment
// window and the OPD billing window say that they did not open whole and are not left on screen,
// so no receipt can be typed into a window with no number and a date of 2000; once the server is
// back the same windows open whole.

#include "network_fixture.h"
#include "own_cluster.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "ipd/money/new_payment_form.h"
#include "opd/opd_billing_form.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QDateTimeEdit>

namespace vitalora::test {
namespace {

class StoppedServerWindowsTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        if (!testingOnPostgres())
            GTEST_SKIP() << "runs with the PostgreSQL tests (its server is its own)";
        VitaloraTest::SetUp();
        registerForTests();
        keepRegistries();
        kept_ = sessionDefaults();
        sessionDefaults().reopenIntervalMs = 0;
        registerNewPaymentForm();
        registerOpdBillingForms();
    }
    void TearDown() override
    {
        if (!testingOnPostgres())
            return;
        dbConnection().close();
        sessionDefaults() = kept_;
        VitaloraTest::TearDown();
    }
    template <typename Form> static QList<Form*> alive()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<Form*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = dynamic_cast<Form*>(w))
                out.append(f);
        return out;
    }

    SessionSettings kept_;
};

TEST_F(StoppedServerWindowsTest, APaymentOrOpdBillingWindowOpenedWhileTheServerIsStoppedIsClosedWithWhy)
{
    OwnCluster cluster;
    ASSERT_TRUE(cluster.made()) << cluster.failure().toStdString();
    ASSERT_TRUE(cluster.initAndStart()) << cluster.failure().toStdString();
    cluster.createSchemaDatabase(QStringLiteral("hospital"));
    const QString text = cluster.connectString(QStringLiteral("hospital"));
    dbConnection().open(text, QStringLiteral("POSTGRES"));
    app().databaseType = QStringLiteral("POSTGRES");
    app().connectString = text;
    writeSaveFixture();
    app().tuningCache.clear();   // the windows read their settings from the server

    ASSERT_TRUE(cluster.pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")}))
        << cluster.failure().toStdString();
    ui().expectMessage(notOpenedWholeText());
    openForm(QStringLiteral("frmNewpay"), {{QStringLiteral("newentry"), true}}, false);
    EXPECT_TRUE(alive<frmNewpay>().isEmpty()) << "no payment window stays without its number and date";
    ui().expectMessage(notOpenedWholeText());
    openForm(QStringLiteral("acctformopd"), {}, false);
    EXPECT_TRUE(alive<acctformopd>().isEmpty()) << "told to open it again, not that no OPD number can be made";
    ui().verifyDone();

    ASSERT_TRUE(cluster.pgCtl({QStringLiteral("start")})) << cluster.failure().toStdString();
    openForm(QStringLiteral("frmNewpay"), {{QStringLiteral("newentry"), true}}, false);
    const QList<frmNewpay*> open = alive<frmNewpay>();
    ASSERT_EQ(open.size(), 1) << "with the server back the window opens whole";
    EXPECT_GT(open.first()->tpaydt->date().year(), 2000);
    delete open.first();
}

}  // namespace
}  // namespace vitalora::test
