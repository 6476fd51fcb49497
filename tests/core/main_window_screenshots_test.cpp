// Pictures of the main window with its menus open, the administrator challenge and the about box,
// for review (see support/screenshot.h for where they go).

#include "support/screenshot.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "app/program_forms.h"
#include "core/admin_challenge_form.h"
#include "core/info_forms.h"
#include "core/main_window.h"
#include "core/startup.h"
#include "data/app_state.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <algorithm>

namespace vitalora::test {
namespace {

class MainWindowScreenshotTest : public DbTest {
protected:
    // The window with the chain of menus open, each drawn where it pops up beside its item (drawn
    // here rather than read back: the offscreen screen is smaller than the window).
    static void saveWithMenus(MDIForm1& window, const QStringList& chain, const QString& name)
    {
        struct Drawn {
            QPixmap picture;
            QPoint at;
        };
        QList<Drawn> drawn;
        QList<QMenu*> opened;
        QPoint at;
        QRect extent(QPoint(0, 0), window.size());
        for (int i = 0; i < chain.size(); ++i) {
            QAction* action = window.menuItem(chain[i]);
            ASSERT_NE(action, nullptr) << chain[i].toStdString();
            QMenu* menu = action->menu();
            ASSERT_NE(menu, nullptr);
            if (i == 0) {
                window.menuBar()->setActiveAction(action);
                at = window.menuBar()->mapTo(&window, window.menuBar()->actionGeometry(action).bottomLeft());
            } else {
                opened.last()->setActiveAction(action);
                drawn.last().picture = opened.last()->grab();   // again, with the item highlighted
                at = drawn.last().at + opened.last()->actionGeometry(action).topRight() + QPoint(1, -3);
            }
            menu->popup(window.mapToGlobal(at));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            QApplication::processEvents();
            opened.append(menu);
            drawn.append({menu->grab(), at});
            extent = extent.united(QRect(at, drawn.last().picture.size()));
        }
        QImage canvas(extent.size(), QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.drawPixmap(0, 0, window.grab());
        for (const Drawn& d : drawn)
            painter.drawPixmap(d.at, d.picture);
        painter.end();
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            (*it)->hide();
        window.menuBar()->setActiveAction(nullptr);
        saveScreenshot(canvas, name);
    }
};

TEST_F(MainWindowScreenshotTest, MainWindowWithItsMenusOpen)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    app().currentUser = QStringLiteral("ZEV");
    app().labLinkOn = true;
    registerStartupForms();
    registerMainWindowForms();
    MDIForm1 window;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1180, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();

    saveScreenshot(window, QStringLiteral("vitalora-main-window"));
    saveWithMenus(window, {QStringLiteral("Master"), QStringLiteral("mnuAdditonamaster"), QStringLiteral("mnuconscut")},
                  QStringLiteral("vitalora-main-window-master"));
    saveWithMenus(window, {QStringLiteral("ipd")}, QStringLiteral("vitalora-main-window-transactions"));
    saveWithMenus(window, {QStringLiteral("Reports"), QStringLiteral("billrep"), QStringLiteral("sbill")},
                  QStringLiteral("vitalora-main-window-reports"));
    saveWithMenus(window,
                  {QStringLiteral("utils"), QStringLiteral("mnuutilmisc"), QStringLiteral("mnuadminopt"),
                   QStringLiteral("mnuupdoldent")},
                  QStringLiteral("vitalora-main-window-utilities"));
    saveWithMenus(window, {QStringLiteral("utils"), QStringLiteral("mnusetfor")},
                  QStringLiteral("vitalora-main-window-settings-for"));
    saveWithMenus(window, {QStringLiteral("mnuhlp")}, QStringLiteral("vitalora-main-window-help"));

    FRMCHKRUN challenge;
    challenge.reqRandunnikNumber = true;
    saveScreenshot(challenge, QStringLiteral("vitalora-challenge"));
    frmabout about;
    saveScreenshot(about, QStringLiteral("vitalora-about"));
}

TEST_F(MainWindowScreenshotTest, TheNestedAdministrationMenusAreReachedWithTheMouseAt1280x800)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    app().currentUser = QStringLiteral("ZEV");
    registerProgramForms();   // every item built, as in the program
    MDIForm1 window;
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(0, 0, 1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto menuOf = [&](const char* control) { return window.menuItem(QString::fromLatin1(control))->menu(); };
    const auto itemAt = [&](QMenu* menu, const char* control) {
        return menu->mapToGlobal(menu->actionGeometry(window.menuItem(QString::fromLatin1(control))).center());
    };
    QList<QMenu*> opened;   // the menus in the order they open: a later one lies above
    // The mouse moved in small steps, each delivered to the uppermost open menu under it (else the
    // newest), as a hand moves it.
    const auto moveAlong = [&](QPoint from, QPoint to, QMenu* keptOpen) {
        for (int i = 1; i <= 6; ++i) {
            const QPoint at = from + (to - from) * i / 6;
            QMenu* target = keptOpen;
            for (auto it = opened.rbegin(); it != opened.rend(); ++it)
                if ((*it)->isVisible() && (*it)->geometry().contains(at)) {
                    target = *it;
                    break;
                }
            QTest::mouseMove(target, target->mapFromGlobal(at));
            QTest::qWait(15);
            ASSERT_TRUE(keptOpen->isVisible()) << "closed on the way, at " << at.x() << "," << at.y();
        }
    };
    // Long enough for a submenu to open under a resting pointer.
    const auto rest = [] { QTest::qWait(QApplication::style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay) + 60); };
    QAction* utilities = window.menuItem(QStringLiteral("utils"));
    QTest::mouseClick(window.menuBar(), Qt::LeftButton, {}, window.menuBar()->actionGeometry(utilities).center());
    QMenu* top = utilities->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    QMenu* misc = menuOf("mnuutilmisc");
    QMenu* admin = menuOf("mnuadminopt");
    QMenu* old = menuOf("mnuupdoldent");
    opened = {top};

    moveAlong(top->mapToGlobal(top->actionGeometry(utilities->menu()->actions().first()).center()),
              itemAt(top, "mnuutilmisc"), top);
    rest();
    ASSERT_TRUE(misc->isVisible());
    opened.append(misc);
    moveAlong(itemAt(top, "mnuutilmisc"), itemAt(misc, "mnucalc"), misc);
    moveAlong(itemAt(misc, "mnucalc"), itemAt(misc, "mnuadminopt"), misc);
    rest();
    ASSERT_TRUE(admin->isVisible()) << "Administrarion Options opens beside its item";
    opened.append(admin);
    // Down and across to the submenu's items, crossing the items of the menu it came from.
    moveAlong(itemAt(misc, "mnuadminopt"), itemAt(admin, "mnuupdoldent"), admin);
    rest();
    ASSERT_TRUE(old->isVisible());
    opened.append(old);
    moveAlong(itemAt(admin, "mnuupdoldent"), itemAt(old, "mnucardno"), old);
    EXPECT_EQ(old->activeAction(), window.menuItem(QStringLiteral("mnucardno")))
        << "the last enabled of its 11 items is reached";
    EXPECT_EQ(old->actions().size(), 11);
    // On past the right edge of the menu the pointer is in, and back: every menu stays open.
    const QPoint lastItem = itemAt(old, "mnucardno");
    const QPoint pastTheEdge(std::max(old->geometry().right(), admin->geometry().right()) + 60, lastItem.y());
    moveAlong(lastItem, pastTheEdge, old);
    moveAlong(pastTheEdge, lastItem, old);
    for (QMenu* menu : {top, misc, admin, old})
        EXPECT_TRUE(menu->isVisible()) << menu->title().toStdString();

    // The screen as the clerk sees it: the window and the four menus open.
    QImage screen(1280, 800, QImage::Format_ARGB32);
    screen.fill(Qt::darkGray);
    QPainter painter(&screen);
    painter.drawPixmap(window.geometry().topLeft(), window.grab());
    for (QMenu* menu : {top, misc, admin, old})
        painter.drawPixmap(menu->geometry().topLeft(), menu->grab());
    painter.end();
    saveScreenshot(screen, QStringLiteral("utilities-menu-nested"));
    for (QMenu* menu : {old, admin, misc, top})
        menu->hide();
}

}  // namespace
}  // namespace vitalora::test
