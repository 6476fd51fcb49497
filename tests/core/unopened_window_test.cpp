// A window whose load fails because the server is away is not left on screen: the user is told to
// open it again and the window goes, whether it loads as it is made or as it is shown, modeless in
// the main window's area or modal. Any other failure of a load is told and the window stays.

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

enum class LoadAt { Made, Shown };

// A form whose load raises the error it is given, at the moment it is given.
class FailingLoadForm : public QWidget {
public:
    FailingLoadForm(LoadAt at, DbErrorKind kind) : at_(at), kind_(kind)
    {
        setObjectName(QStringLiteral("FailingLoadForm"));
        resize(300, 200);
        if (at_ == LoadAt::Made)
            load();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (at_ == LoadAt::Shown && !loaded_)
            load();
    }

private:
    void load()
    {
        loaded_ = true;
        runLoad(this, QStringLiteral("FailingLoadForm load"),
                [this] { throw DbError(kind_, QStringLiteral("The database server 127.0.0.1:1 does not answer.")); });
    }

    LoadAt at_;
    DbErrorKind kind_;
    bool loaded_ = false;
};

class UnopenedWindowTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        keepRegistries();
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
            if (dynamic_cast<FailingLoadForm*>(w))
                ++n;
        return n;
    }
};

TEST_F(UnopenedWindowTest, ALoadThatFailsForWantOfTheServerClosesTheWindowAndAnyOtherFailureLeavesItOpen)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    setMdiArea(&area);
    struct Case {
        LoadAt at;
        DbErrorKind kind;
        bool modal;
        bool stays;
    };
    for (const Case& c : {Case{LoadAt::Made, DbErrorKind::ConnectionLost, false, false},
                          Case{LoadAt::Shown, DbErrorKind::ConnectionLost, false, false},
                          Case{LoadAt::Made, DbErrorKind::OutcomeUnknown, true, false},
                          Case{LoadAt::Shown, DbErrorKind::ConnectionLost, true, false},
                          Case{LoadAt::Made, DbErrorKind::Other, false, true},
                          Case{LoadAt::Shown, DbErrorKind::MissingTable, false, true}}) {
        const QString at = c.at == LoadAt::Made ? QStringLiteral("made") : QStringLiteral("shown");
        SCOPED_TRACE(at.toStdString() + (c.modal ? " modal" : " modeless") + " kind " +
                     std::to_string(int(c.kind)));
        registerForm(QStringLiteral("FailingLoadForm"),
                     {[&c](const QVariantMap&) -> QWidget* { return new FailingLoadForm(c.at, c.kind); }, {}});
        if (c.stays)
            ui().expectMessage(QStringLiteral("does not answer"));
        else
            ui().expectMessage(notOpenedWholeText());
        // A modal form that did not open whole never reaches the driver (no script is given).
        openForm(QStringLiteral("FailingLoadForm"), {}, c.modal);
        settle();
        int shownInArea = 0;
        for (QMdiSubWindow* sub : area.subWindowList())
            if (dynamic_cast<FailingLoadForm*>(sub->widget()) && sub->isVisible())
                ++shownInArea;
        EXPECT_EQ(shownInArea, c.stays ? 1 : 0);
        if (!c.stays)
            EXPECT_EQ(formsAlive(), 0) << "the window is gone, not hidden";
        ui().verifyDone();
        for (QMdiSubWindow* sub : area.subWindowList())
            sub->close();
        settle();
    }
    setMdiArea(nullptr);
}

}  // namespace
}  // namespace vitalora::test
