// The main window's child windows as a clerk leaves them: a form whose Exit closes it takes its
// window with it, so opening it again through the menu shows one window, and the Windows List
// names only the windows that are there to go to. Every window a menu command opens at 1280x800
// lies wholly in view and in front; Cascade keeps each window's size.

#include "../opd/refund_test_data.h"
#include "core/money_acts.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "app/program_forms.h"
#include "core/main_window.h"
#include "core/menu_tree.h"
#include "data/app_state.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "ui/form_runner.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace vitalora::test {
namespace {

class FormWindowsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setLoggedInRole(QStringLiteral("MANAGER"));
        app().currentUser = QStringLiteral("ZEV");
        registerProgramForms();
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main window at 1280x800, shown and active, as the clerk has it.
    static void showAt1280x800(MDIForm1& window)
    {
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(0, 0, 1280, 800);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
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

// Whether the window's frame is centred on the rectangle (to a pixel), or, where that would put it
// off its screen, stands moved onto the screen from there and no further.
bool centredOn(const QWidget* window, const QRect& over)
{
    const QRect frame = window->frameGeometry();
    const QRect room = window->screen()->availableGeometry();
    QRect wanted = frame;
    wanted.moveCenter(over.center());
    wanted.moveLeft(std::max(room.left(), std::min(wanted.left(), room.right() - wanted.width() + 1)));
    wanted.moveTop(std::max(room.top(), std::min(wanted.top(), room.bottom() - wanted.height() + 1)));
    return std::abs(frame.x() - wanted.x()) <= 1 && std::abs(frame.y() - wanted.y()) <= 1;
}

// Notes every modal form as it stands once shown, then closes it: whether it lies inside the
// screen, centred on the main window whose menu opened it, and is kept above the main window.
class PlacementDriver : public ModalDriver {
public:
    explicit PlacementDriver(QWidget* mainWindow) : main_(mainWindow) {}
    void drive(QWidget* form) override
    {
        const QRect screen(0, 0, 1280, 800);
        if (!screen.contains(form->frameGeometry()) || form->parentWidget() != main_)
            misplaced.append(form->objectName());
        // Centred on the main window, or on the child window that opened it (a form that asks as
        // it opens).
        QMdiSubWindow* child = main_->findChild<QMdiArea*>()->activeSubWindow();
        if (!centredOn(form, main_->frameGeometry()) &&
            !(child && centredOn(form, QRect(child->mapToGlobal(QPoint(0, 0)), child->size()))))
            misplaced.append(form->objectName() + QStringLiteral(" off centre at ") +
                             QString::number(form->frameGeometry().x()) + u',' + QString::number(form->frameGeometry().y()) +
                             u' ' + QString::number(form->frameGeometry().width()) + u'x' +
                             QString::number(form->frameGeometry().height()) + QStringLiteral(" on a screen of ") +
                             QString::number(form->screen()->availableGeometry().width()) + u'x' +
                             QString::number(form->screen()->availableGeometry().height()));
        ++modals;
        form->hide();
    }
    int modals = 0;
    QStringList misplaced;

private:
    QWidget* main_;
};

TEST_F(FormWindowsTest, EveryWindowAMenuCommandOpensLiesInViewInFrontOfTheWindowThatOpenedIt)
{
    ui().noteUnexpectedMessages(true);
    MDIForm1 window;
    showAt1280x800(window);
    openForm(QStringLiteral("welcome"), {}, false); // the window every clerk's day starts beside
    settle();
    QMdiArea* area = window.area();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* welcome = area->subWindowList().first();
    PlacementDriver driver(&window);
    installModalDriver(&driver);
    const QRect screen(0, 0, 1280, 800);
    int opened = 0;
    for (const MenuEntry& entry : menuTree()) {
        if (entry.kind != MenuItemKind::Command || entry.command.kind == CommandKind::Own ||
            entry.command.kind == CommandKind::Nothing || !window.isItemBuilt(entry.control) ||
            !window.menuItem(entry.control)->isEnabled())
            continue;
        SCOPED_TRACE(entry.control.toStdString());
        const QList<QWidget*> windowsBefore = QApplication::topLevelWidgets();
        window.runMenuCommand(entry.control);
        settle();
        const QRect room(QPoint(0, 0), area->viewport()->size());
        QList<QPointer<QMdiSubWindow>> added;
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
            if (sub == welcome || !sub->isVisible())
                continue;
            added.append(sub);
            EXPECT_TRUE(room.contains(sub->geometry())) << sub->windowTitle().toStdString() << " at " << sub->x() << ","
                                                        << sub->y() << " size " << sub->width() << "x" << sub->height();
        }
        if (!added.isEmpty()) {
            ++opened;
            EXPECT_EQ(area->activeSubWindow(), added.last()) << added.last()->windowTitle().toStdString();
        }
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (windowsBefore.contains(w) || !w->isVisible() || w == &window || qobject_cast<QMenu*>(w))
                continue;
            windows.append(w);
            ++opened;
            EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->objectName().toStdString();
            EXPECT_EQ(w->parentWidget(), &window) << w->objectName().toStdString() << " is kept above the main window";
        }
        EXPECT_TRUE(driver.misplaced.isEmpty()) << driver.misplaced.join(u' ').toStdString();
        driver.misplaced.clear();
        for (const auto& sub : added)
            if (sub)
                sub->close();
        for (const auto& w : windows)
            if (w)
                w->close();
        settle();
        for (const auto& sub : added)
            delete sub.data();
        for (const auto& w : windows)
            delete w.data();
        settle();
    }
    installModalDriver(&modal());
    EXPECT_GT(opened, 60) << "the commands opened their windows";
    EXPECT_GT(driver.modals, 20) << "modal forms among them";
}

// A modal form opened from a child window opens centred on that child window; from a child window
// half off the screen it is moved wholly onto the screen. Pictured with its opener.
TEST_F(FormWindowsTest, AModalFormOpensCentredOnTheChildWindowThatOpenedItAndWhollyOnTheScreen)
{
    MDIForm1 window;
    showAt1280x800(window);
    struct Seen : ModalDriver {
        QRect frame;
        QImage picture;
        MDIForm1* window = nullptr;
        void drive(QWidget* form) override
        {
            frame = form->frameGeometry();
            picture = window->grab().toImage();
            QPainter painter(&picture);
            painter.drawImage(window->mapFromGlobal(form->mapToGlobal(QPoint(0, 0))), form->grab().toImage());
            painter.setPen(QPen(Qt::red, 2));
            painter.drawRect(QRect(window->mapFromGlobal(frame.topLeft()), frame.size()));
            form->hide();
        }
    } seen;
    seen.window = &window;
    installModalDriver(&seen);
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("opener"));
    child->setWindowTitle(QStringLiteral("The opening window"));
    child->resize(460, 320);
    auto* open = new QPushButton(QStringLiteral("&Open"), child);
    open->setGeometry(20, 20, 120, 30);
    QObject::connect(open, &QPushButton::clicked, child, [] {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("modalForm"));
        dialog.setWindowTitle(QStringLiteral("A modal form"));
        dialog.resize(300, 180);
        runModal(&dialog);
    });
    showModeless(child);
    settle();
    auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QRect room = window.screen()->availableGeometry();
    const QPoint area = window.area()->viewport()->mapToGlobal(QPoint(0, 0));
    // In the middle of the screen, then with its middle at the screen's bottom right-hand corner (the
    // main window larger than the screen).
    const QPoint corner = room.bottomRight() - area - QPoint(sub->width(), sub->height()) / 2;
    for (const QPoint at : {QPoint(room.width() / 5, room.height() / 6), corner}) {
        SCOPED_TRACE(at.x());
        sub->move(at);
        QTest::mouseClick(open, Qt::LeftButton);
        const QRect opener(sub->mapToGlobal(QPoint(0, 0)), sub->size());
        ASSERT_FALSE(seen.frame.isEmpty());
        EXPECT_TRUE(room.contains(seen.frame));
        if (at != corner) {
            EXPECT_LE(std::abs(seen.frame.center().x() - opener.center().x()), 1);
            EXPECT_LE(std::abs(seen.frame.center().y() - opener.center().y()), 1);
            saveScreenshot(seen.picture, QStringLiteral("modal-form-centred-on-its-opener"));
        } else {
            EXPECT_EQ(seen.frame.bottomRight(), room.bottomRight()) << "moved onto the screen, no further";
            saveScreenshot(seen.picture, QStringLiteral("modal-form-at-the-corner-moved-onto-the-screen"));
        }
    }
    installModalDriver(&modal());
}

// "Refund Receipt and Preview": the refund window closes once the voucher is shown, and the
// preview stays in front of the main window rather than behind it.
TEST_F(FormWindowsTest, TheRefundVouchersPreviewOpensInFrontOfTheMainWindow)
{
    defineSettings();
    loadTuningCache();
    writeRefundData();
    setLoggedInRole(QStringLiteral("MANAGER"));
    MDIForm1 window;
    showAt1280x800(window);
    window.runMenuCommand(QStringLiteral("mnucancopdrcpt"));
    settle();
    QMdiSubWindow* refund = window.area()->activeSubWindow();
    ASSERT_NE(refund, nullptr);
    auto* receipt = refund->widget()->findChild<QLineEdit*>(QStringLiteral("trectno"));
    receipt->setFocus();
    QTest::keyClicks(receipt, QStringLiteral("R1"));
    QTest::keyClick(receipt, Qt::Key_Return);
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    QTest::mouseClick(refund->widget()->findChild<QPushButton*>(QStringLiteral("cmdpreview")), Qt::LeftButton);
    settle();
    QWidget* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w->isVisible() && !qobject_cast<QMenu*>(w))
            preview = w;
    ASSERT_NE(preview, nullptr) << "the voucher's preview";
    EXPECT_TRUE(window.area()->subWindowList().isEmpty()) << "the refund window closed";
    EXPECT_EQ(preview->parentWidget(), &window) << "kept above the main window";
    EXPECT_TRUE(QTest::qWaitForWindowActive(preview)) << "in front, with the focus";
    EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(preview->frameGeometry()));
    delete preview;
}

// Pictures of the masters and the OPD billing window as they open at 1280x800, beside the welcome
// window, for review.
TEST_F(FormWindowsTest, PicturesOfTheMastersAndTheOpdBillingWindowAsTheyOpen)
{
    MDIForm1 window;
    showAt1280x800(window);
    openForm(QStringLiteral("welcome"), {}, false);
    settle();
    QMdiSubWindow* welcome = window.area()->subWindowList().first();
    // The patient-type box stands before the OPD billing window: once it closes the new bill is in
    // front, not the welcome window.
    ui().noteUnexpectedMessages(true); // the windows' own questions on closing
    modal().expectForm(QStringLiteral("getpattype"), [](QWidget* form) {
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdGeneral")), Qt::LeftButton);
    });
    for (const auto& [item, name] : {std::pair{"mnudepartment", "department-master"},
                                     {"mnupanel", "panel-master"},
                                     {"mnuconsmast", "consultant-master"},
                                     {"acctsect", "opd-billing"}}) {
        SCOPED_TRACE(item);
        window.runMenuCommand(QString::fromLatin1(item));
        settle();
        // The main window active again once the patient-type box is gone, as the window manager
        // makes it.
        if (QApplication::activeWindow() != &window) {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            settle();
        }
        QMdiSubWindow* opened = window.area()->activeSubWindow();
        ASSERT_NE(opened, nullptr);
        ASSERT_NE(opened, welcome);
        EXPECT_TRUE(QRect(QPoint(0, 0), window.area()->viewport()->size()).contains(opened->geometry()));
        // A grid below a master's fields (the consultant's room-type rates) stands above its status bar.
        auto* grid = opened->widget()->findChild<QWidget*>(QStringLiteral("MSHFlexGrid1"));
        auto* status = opened->widget()->findChild<QWidget*>(QStringLiteral("Shape2"));
        if (grid && status && grid->isVisible()) {
            EXPECT_LE(grid->geometry().bottom(), status->geometry().top());
        }
        if (auto* go = opened->widget()->findChild<QPushButton*>(QStringLiteral("gobt"))) {
            // A walk-in: Go on an empty patient code opens the patient's details.
            opened->widget()->findChild<QLineEdit*>(QStringLiteral("tpcode"))->setFocus();
            QTest::mouseClick(go, Qt::LeftButton);
            settle();
        }
        saveScreenshot(window, QStringLiteral("h115-%1").arg(QString::fromLatin1(name)));
        const QPointer<QMdiSubWindow> leaving(opened);
        opened->close();
        settle();
        delete leaving.data();
    }
}

TEST_F(FormWindowsTest, CascadeKeepsEachWindowsSizeOneTitleBarApart)
{
    MDIForm1 window;
    showAt1280x800(window);
    window.runMenuCommand(QStringLiteral("mnudepartment"));
    window.runMenuCommand(QStringLiteral("mnupanel"));
    ui().noteUnexpectedMessages(true);
    settle();
    const QList<QMdiSubWindow*> open = window.area()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_GE(open.size(), 2);
    QList<QSize> sizes;
    for (QMdiSubWindow* sub : open)
        sizes.append(sub->size());
    window.runMenuCommand(QStringLiteral("mnucas"));
    const QRect room(QPoint(0, 0), window.area()->viewport()->size());
    for (int i = 0; i < open.size(); ++i) {
        SCOPED_TRACE(open[i]->windowTitle().toStdString());
        EXPECT_TRUE(room.contains(open[i]->geometry()));
        EXPECT_GE(open[i]->height(), std::min(sizes[i].height(), room.height() / 2)) << "more than a title bar";
        EXPECT_GE(open[i]->width(), std::min(sizes[i].width(), room.width() / 2));
        if (i > 0) {
            EXPECT_GT(open[i]->y(), open[i - 1]->y()) << "each below the one behind it";
        }
    }
}

} // namespace
} // namespace vitalora::test
