// A window's message outlives the load that shows it. With the server away, a load fails while a
// handler runs in its message (the welcome window's clock, a handler's step, a logged step), in a
// question the load asks before it fails, or while its progress window lets a timer in: each time
// the handler's failure is the handler's own (shown or logged), nothing is thrown at the opener, the
// window goes, and the window opened before keeps what was typed. Then the order that ended the
// program, with the program's own message boxes: the payment window open and typed into, the
// server gone, New Payment's message answered, OPD Billing's left up past the welcome window's
// clock; the program lives and every box stands on the main window.

#include "network_fixture.h"

#include "core/handler_guard.h"
#include "core/welcome_form.h"
#include "data/error_log.h"
#include "opd/opd_billing_form.h"
#include "ui/form_runner.h"
#include "ui/window_load.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace vitalora::test {
namespace {

const QString kServerAway = QStringLiteral("does not answer");

class LoadMessageTest : public ProxiedTest {
protected:
    void SetUp() override
    {
        ProxiedTest::SetUp();
        if (IsSkipped())
            return;
        registerNewPaymentForm();
        registerWelcomeForms();
        registerOpdBillingForms();
        logErrors();
    }

    // The opening of a registered form; what it threw at the opener, empty when nothing.
    static QString thrownBy(const QString& form)
    {
        try {
            openForm(form, {}, false);
        } catch (const Error& e) {
            return e.description();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    static bool onScreen(const QString& name)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                return true;
        return false;
    }
};

// One failed load, the handler that runs while its box stands or its events are served, and what
// the handler says and logs of the server's absence.
struct Case {
    const char* what;
    bool askFirst = false;   // the load asks a question before it fails; the handler runs in it
    bool progress = false;   // the load shows the progress window; a timer runs the handler
    std::function<void(welcome& screen)> handler;
    bool shows = false;          // the handler shows the failure (a message of the critical kind)
    const char* logged = nullptr; // the handler's context in the error log
};

TEST_F(LoadMessageTest, AHandlerRunWhileAFailedLoadsBoxStandsIsAHandlerOfItsOwn)
{
    welcome screen;
    screen.Timer1->stop();   // its clock ticks when a case says
    screen.Form_Load();
    screen.show();
    auto payment = openPaymentWindow();
    typeInto(payment->tpatno, QStringLiteral("IP1"));
    typeInto(payment->tamt, QStringLiteral("1,250"));

    const auto step = [] { serverDate(); };
    const Case cases[] = {
        {"the welcome window's clock", false, false, [](welcome& s) { s.Timer1_Timer(); }},
        {"a handler's step", false, false,
         [&](welcome&) { runHandler(nullptr, QStringLiteral("vtHandlerStep"), step); }, true, "vtHandlerStep"},
        {"a logged step", false, false,
         [&](welcome&) { EXPECT_FALSE(runLogged(nullptr, QStringLiteral("vtLoggedStep"), step)); }, false,
         "vtLoggedStep"},
        {"a question before the load fails", true, false,
         [&](welcome&) { runHandler(nullptr, QStringLiteral("vtAskedStep"), step); }, true, "vtAskedStep"},
        {"the progress window's events", false, true,
         [&](welcome&) { runHandler(nullptr, QStringLiteral("vtTimerStep"), step); }, true, "vtTimerStep"},
    };
    const Case* current = nullptr;
    registerForm(QStringLiteral("vtLoadingWindow"),
                 {[](const QVariantMap&) -> QWidget* {
                      auto* w = new QWidget;
                      w->setObjectName(QStringLiteral("vtLoadingWindow"));
                      return w;
                  },
                  {},
                  [&](QWidget*, const QVariantMap&) {
                      if (current->progress) {
                          const auto window = dialogs().showProgress(QStringLiteral("Performing Task"), 2);
                          QTimer::singleShot(0, &screen, [&] { current->handler(screen); });
                          window->setProgress(1);
                      }
                      if (current->askFirst)
                          askYesNo(QStringLiteral("Read the rows now?"));
                      serverDate();   // the server is away: the load fails
                  }});
    ui().showProgressWindows(true);

    proxy_->cutNow(PgProxy::Cut::ServerAway);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        current = &c;
        const auto inTheBox = [&] { c.handler(screen); };
        const qsizetype before = ui().messages().size();
        clearHandlersRunInLoads();
        if (c.askFirst)
            ui().expectMessage(QStringLiteral("Read the rows now?"), MsgResult::Yes, inTheBox);
        else if (!c.progress)
            ui().expectMessage(notOpenedWholeText(), MsgResult::Ok, inTheBox);
        if (c.shows)
            ui().expectMessage(kServerAway);
        if (c.askFirst || c.progress)
            ui().expectMessage(notOpenedWholeText());

        EXPECT_EQ(thrownBy(QStringLiteral("vtLoadingWindow")).toStdString(), "") << "nothing reaches the opener";
        QCoreApplication::processEvents();
        ui().verifyDone();
        EXPECT_FALSE(onScreen(QStringLiteral("vtLoadingWindow")));
        if (c.shows) {
            qsizetype at = before;
            while (at < ui().messages().size() && !ui().messages().at(at).contains(kServerAway))
                ++at;
            ASSERT_LT(at, ui().messages().size());
            EXPECT_EQ(ui().messageIcons().at(at), MsgIcon::Critical) << "shown as a handler shows a failure";
        }
        if (c.logged) {
            EXPECT_TRUE(loggedText().contains(c.logged)) << "logged with the handler's own context";
        }
        EXPECT_TRUE(handlersRunInLoads().isEmpty()) << "not taken for a step of the load";
        EXPECT_TRUE(payment->isVisible());
        EXPECT_EQ(payment->tpatno->text(), u"IP1");
        EXPECT_EQ(payment->tamt->text(), u"1,250");
        EXPECT_TRUE(screen.isVisible());
    }
    ui().showProgressWindows(false);
}

// Presses Enter on each message box once ready() says so, noting its text and its parent.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(std::function<bool()> ready) : ready_(std::move(ready))
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !ready_())
                return;
            texts.append(box->text());
            parents.append(box->parentWidget());
            QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(focused, Qt::Key_Return);
        });
        poll_.start(5);
    }
    QStringList texts;
    QList<QWidget*> parents;

private:
    std::function<bool()> ready_;
    QTimer poll_;
};

TEST_F(LoadMessageTest, AFailedWindowsBoxLeftUpPastTheWelcomeClocksTickEndsNothing)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1200, 760);
    main.show();
    setMdiArea(area);
    const auto leave = qScopeGuard([] { setMdiArea(nullptr); });

    ASSERT_EQ(thrownBy(QStringLiteral("welcome")).toStdString(), "");
    welcome* screen = area->findChild<welcome*>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(thrownBy(QStringLiteral("frmNewpay")).toStdString(), "");
    auto* payment = area->findChild<frmNewpay*>();
    ASSERT_NE(payment, nullptr);
    typeInto(payment->tpatno, QStringLiteral("IP1"));
    typeInto(payment->tamt, QStringLiteral("1,250"));

    installProgramDialogs();
    proxy_->cutNow(PgProxy::Cut::ServerAway);
    int ticks = 0;
    bool clockTicks = false;
    BoxAnswerer answerer([&] { return !clockTicks || ticks >= 2; });

    // New Payment: its message answered at once.
    EXPECT_EQ(thrownBy(QStringLiteral("frmNewpay")).toStdString(), "");
    // OPD Billing: its message left up while the welcome window's clock ticks twice.
    QObject::connect(screen->Timer1, &QTimer::timeout, &main, [&] { ++ticks; });
    screen->Timer1->setInterval(10);
    screen->Timer1->start();
    clockTicks = true;
    EXPECT_EQ(thrownBy(QStringLiteral("acctformopd")).toStdString(), "");
    screen->Timer1->stop();

    EXPECT_EQ(answerer.texts, QStringList({notOpenedWholeText(), notOpenedWholeText()}));
    EXPECT_GE(ticks, 2) << "the clock ticked under the box";
    for (QWidget* parent : answerer.parents)
        EXPECT_EQ(parent, &main) << "a box stands on the main window";
    EXPECT_FALSE(onScreen(QStringLiteral("acctformopd")));
    EXPECT_EQ(area->findChildren<frmNewpay*>().size(), 1) << "only the window opened before";
    EXPECT_TRUE(payment->isVisible());
    EXPECT_EQ(payment->tpatno->text(), u"IP1");
    EXPECT_EQ(payment->tamt->text(), u"1,250");
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(loggedText().contains("does not answer: an outage begins"));
}

}  // namespace
}  // namespace vitalora::test
