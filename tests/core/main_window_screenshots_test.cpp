// Pictures of the main window with its menus open, the administrator challenge and the about box,
// for review: /tmp/vitalora-main-window*.png, /tmp/vitalora-challenge.png, /tmp/vitalora-about.png.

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
    static void saveWithMenus(MDIForm1& window, const QStringList& chain, const QString& path)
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
        ASSERT_TRUE(canvas.save(path));
        EXPECT_FALSE(QImage(path).isNull());
    }

    static void save(QWidget& form, const QString& path)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        ASSERT_TRUE(form.grab().save(path));
        form.hide();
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

    ASSERT_TRUE(window.grab().save(QStringLiteral("/tmp/vitalora-main-window.png")));
    saveWithMenus(window, {QStringLiteral("Master"), QStringLiteral("mnuAdditonamaster"), QStringLiteral("mnuconscut")},
                  QStringLiteral("/tmp/vitalora-main-window-master.png"));
    saveWithMenus(window, {QStringLiteral("ipd")}, QStringLiteral("/tmp/vitalora-main-window-transactions.png"));
    saveWithMenus(window, {QStringLiteral("Reports"), QStringLiteral("billrep"), QStringLiteral("sbill")},
                  QStringLiteral("/tmp/vitalora-main-window-reports.png"));
    saveWithMenus(window,
                  {QStringLiteral("utils"), QStringLiteral("mnuutilmisc"), QStringLiteral("mnuadminopt"),
                   QStringLiteral("mnuupdoldent")},
                  QStringLiteral("/tmp/vitalora-main-window-utilities.png"));
    saveWithMenus(window, {QStringLiteral("utils"), QStringLiteral("mnusetfor")},
                  QStringLiteral("/tmp/vitalora-main-window-settings-for.png"));
    saveWithMenus(window, {QStringLiteral("mnuhlp")}, QStringLiteral("/tmp/vitalora-main-window-help.png"));

    FRMCHKRUN challenge;
    challenge.reqRandunnikNumber = true;
    save(challenge, QStringLiteral("/tmp/vitalora-challenge.png"));
    frmabout about;
    save(about, QStringLiteral("/tmp/vitalora-about.png"));
}

}  // namespace
}  // namespace vitalora::test
