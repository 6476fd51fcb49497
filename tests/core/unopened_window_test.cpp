// A window's load is declared where its form is registered and the opener runs it before the
// window shows: a load that fails because the server is away leaves nothing on screen and the user
// is told to open the window again, modeless in the main window's area or modal; any other failure
// of a load is told and the window stays. A handler or a logged step inside a load passes the
// server's absence on to the load, and a handler run there is noted.

#include "support/fixture.h"

#include "core/handler_guard.h"
#include "data/db_error.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace vitalora::test {
namespace {

class PlainLoadForm : public QWidget {
public:
    PlainLoadForm()
    {
        setObjectName(QStringLiteral("PlainLoadForm"));
        resize(300, 200);
    }
};

// How the failing step sits in the load.
enum class Step { Bare, InHandler, Logged };

class UnopenedWindowTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        keepRegistries();
        clearHandlersRunInLoads();
        area.resize(800, 600);
        area.show();
        setMdiArea(&area);
    }
    void TearDown() override
    {
        for (QMdiSubWindow* sub : area.subWindowList())
            sub->close();
        settle();
        setMdiArea(nullptr);
        VitaloraTest::TearDown();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Forms of the kind still alive anywhere (a window closed for good is deleted).
    static int formsAlive()
    {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (dynamic_cast<PlainLoadForm*>(w))
                ++n;
        return n;
    }
    int shownInArea() const
    {
        int n = 0;
        for (QMdiSubWindow* sub : area.subWindowList())
            if (dynamic_cast<PlainLoadForm*>(sub->widget()) && sub->isVisible())
                ++n;
        return n;
    }
    // The form registered with a load that fails as the step says, with the kind given.
    static void registerFailing(Step step, DbErrorKind kind)
    {
        registerForm(QStringLiteral("PlainLoadForm"),
                     {[](const QVariantMap&) -> QWidget* { return new PlainLoadForm; },
                      {},
                      [step, kind](QWidget* form, const QVariantMap&) {
                          const auto fail = [kind] {
                              throw DbError(kind, QStringLiteral("The database server 127.0.0.1:1 does not answer."));
                          };
                          if (step == Step::InHandler)
                              runHandler(form, QStringLiteral("PlainLoadForm step"), fail);
                          else if (step == Step::Logged)
                              runLogged(form, QStringLiteral("PlainLoadForm step"), fail);
                          else
                              fail();
                      }});
    }

    QMdiArea area;
};

TEST_F(UnopenedWindowTest, ALoadThatFailsForWantOfTheServerClosesTheWindowAndAnyOtherFailureLeavesItOpen)
{
    struct Case {
        Step step;
        DbErrorKind kind;
        bool modal;
        bool stays;
    };
    for (const Case& c : {Case{Step::Bare, DbErrorKind::ConnectionLost, false, false},
                          Case{Step::Bare, DbErrorKind::OutcomeUnknown, true, false},
                          Case{Step::InHandler, DbErrorKind::ConnectionLost, false, false},
                          Case{Step::Logged, DbErrorKind::ConnectionLost, true, false},
                          Case{Step::Bare, DbErrorKind::Other, false, true},
                          Case{Step::InHandler, DbErrorKind::MissingTable, false, true}}) {
        SCOPED_TRACE(std::to_string(int(c.step)) + (c.modal ? " modal" : " modeless") + " kind " +
                     std::to_string(int(c.kind)));
        registerFailing(c.step, c.kind);
        if (c.stays)
            ui().expectMessage(QStringLiteral("does not answer"));
        else
            ui().expectMessage(notOpenedWholeText());
        // A modal form that did not open whole never reaches the driver (no script is given).
        openForm(QStringLiteral("PlainLoadForm"), {}, c.modal);
        settle();
        EXPECT_EQ(shownInArea(), c.stays ? 1 : 0);
        if (!c.stays)
            EXPECT_EQ(formsAlive(), 0) << "the window is gone, not hidden";
        ui().verifyDone();
        for (QMdiSubWindow* sub : area.subWindowList())
            sub->close();
        settle();
    }
    EXPECT_EQ(handlersRunInLoads(), QStringList(2, QStringLiteral("PlainLoadForm step")))
        << "a handler inside a load is noted, for the walk over the registry";
}

// A handler outside any load, and one inside a modal form a load shows (the clerk's turn), is a
// handler as ever: it tells the failure and the work goes on.
TEST_F(UnopenedWindowTest, AHandlerOutsideALoadOrInAModalFormItShowsTellsItsFailureAsEver)
{
    const auto fail = [] { throw DbError(DbErrorKind::ConnectionLost, QStringLiteral("away")); };
    ui().expectMessage(QStringLiteral("away"));
    runHandler(nullptr, QStringLiteral("outside"), fail);

    registerForm(QStringLiteral("PlainLoadForm"), {[](const QVariantMap&) -> QWidget* { return new PlainLoadForm; },
                                                   {},
                                                   [](QWidget*, const QVariantMap&) {
                                                       QWidget question;
                                                       question.setObjectName(QStringLiteral("question"));
                                                       runModal(&question);
                                                   }});
    modal().expectForm(QStringLiteral("question"), [fail](QWidget* q) {
        runHandler(q, QStringLiteral("the clerk's click"), fail);
        q->hide();
    });
    ui().expectMessage(QStringLiteral("away"));
    openForm(QStringLiteral("PlainLoadForm"), {}, false);
    settle();
    EXPECT_EQ(shownInArea(), 1) << "the load itself did not fail";
    EXPECT_TRUE(handlersRunInLoads().isEmpty());
    ui().verifyDone();
}

// A load that finds nothing to show drops the window without a word; one that reads nothing opens.
TEST_F(UnopenedWindowTest, ALoadThatFindsNothingToShowLeavesNoWindow)
{
    for (const bool nothing : {true, false}) {
        registerForm(QStringLiteral("PlainLoadForm"), {[](const QVariantMap&) -> QWidget* { return new PlainLoadForm; },
                                                       {},
                                                       [nothing](QWidget* form, const QVariantMap&) {
                                                           if (nothing)
                                                               showNothing(form);
                                                       }});
        openForm(QStringLiteral("PlainLoadForm"), {}, false);
        settle();
        EXPECT_EQ(shownInArea(), nothing ? 0 : 1);
        EXPECT_EQ(formsAlive(), nothing ? 0 : 1);
        for (QMdiSubWindow* sub : area.subWindowList())
            sub->close();
        settle();
    }
}

}  // namespace
}  // namespace vitalora::test
