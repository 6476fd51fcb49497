// Pictures of the main window with its menus open, the administrator challenge and the about box,
// for review (see support/screenshot.h for where they go).

#include "support/screenshot.h"
#include "support/test_database.h"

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
#include <QTest>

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
    app().currentRole = QStringLiteral("MANAGER");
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

}  // namespace
}  // namespace vitalora::test
