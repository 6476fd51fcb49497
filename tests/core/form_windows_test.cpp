// The main window's child windows as a clerk leaves them: a form whose Exit closes it takes its
// window with it, so opening it again through the menu shows one window, and the Windows List
// names only the windows that are there to go to.

#include "support/test_database.h"

#include "app/program_forms.h"
#include "core/main_window.h"
#include "data/app_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace vitalora::test {
namespace {

class FormWindowsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentRole = QStringLiteral("MANAGER");
        app().currentUser = QStringLiteral("ZEV");
        registerProgramForms();
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QStringList windowList(MDIForm1& window)
    {
        QMenu* list = window.menuItem(QStringLiteral("windlist"))->menu();
        Q_EMIT list->aboutToShow();
        QStringList entries;
        for (QAction* a : list->actions())
            if (a->isCheckable())
                entries.append(a->text());
        return entries;
    }
};

TEST_F(FormWindowsTest, AFormClosedByItsExitIsOneWindowWhenOpenedAgainThroughTheMenu)
{
    MDIForm1 window;
    window.resize(1280, 800);
    window.show();
    struct Case {
        const char* item;     // the menu item
        const char* exit;     // its Exit button
        const char* caption;  // the window's caption in the Windows List
    };
    for (const Case& c : {Case{"mnucanrect", "Command1", "Cancel Receipt"}}) {
        SCOPED_TRACE(c.item);
        for (int opening = 1; opening <= 2; ++opening) {
            window.runMenuCommand(QString::fromLatin1(c.item));
            settle();
            const QList<QMdiSubWindow*> open = window.area()->subWindowList();
            ASSERT_EQ(open.size(), 1) << "opening " << opening;
            EXPECT_TRUE(open.first()->isVisible());
            ASSERT_NE(open.first()->widget(), nullptr);
            const QStringList listed = windowList(window);
            ASSERT_EQ(listed.size(), 1);
            EXPECT_TRUE(listed.first().contains(QString::fromLatin1(c.caption))) << listed.first().toStdString();
            auto* exit = open.first()->widget()->findChild<QAbstractButton*>(QString::fromLatin1(c.exit));
            ASSERT_NE(exit, nullptr);
            QTest::mouseClick(exit, Qt::LeftButton);
            settle();
            EXPECT_TRUE(window.area()->subWindowList().isEmpty()) << "Exit leaves no empty window behind";
            EXPECT_TRUE(windowList(window).isEmpty());
        }
    }
}

}  // namespace
}  // namespace vitalora::test
