/*
 * Builds the main window's menus from the flat list menuTree() and sends what is chosen in them
 * through one command runner. Each action carries two marks, wanted and not built, and is enabled
 * only when it is wanted and built; every change of either mark ends in that rule. A click travels
 * by control name to runMenuCommand, which looks the entry up again and runs its command. The
 * constructor must build the menus before MDIForm_Load, which searches them. Closing passes
 * through closeEvent, where unloaded_ lets the closing step run once.
 */
#include "core/main_window.h"

#include "core/admin_challenge_form.h"
#include "core/info_forms.h"
#include "core/maintenance_menu.h"
#include "core/menu_rights_form.h"
#include "core/menu_rules.h"
#include "core/menu_tree.h"
#include "core/modify_restrictions_form.h"
#include "core/tuning_forms.h"
#include "core/user_powers_form.h"
#include "core/user_roles_form.h"
#include "data/app_state.h"
#include "data/backup.h"
#include "data/connection.h"
#include "data/error_log.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <algorithm>

namespace vitalora {

namespace {

// Names of the two dynamic properties on each menu action. The action's own enabled state cannot
// hold both facts: a grey item may be unwanted, not built, or both, and the wish must survive
// until the item is built.
constexpr const char* kNotBuilt = "notBuilt";
constexpr const char* kWanted = "wantEnabled";

// The program's icon: a white cross on a blue tile, drawn at 32 and 16 pixels.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {32, 16}) {
        QPixmap picture(size, size);
        // A new pixmap has undefined contents; without this fill the corners outside the rounded
        // tile would show garbage.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1F, 0x5F, 0xA8));
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        p.setBrush(Qt::white);
        // Both bars are centred, as 0.18 + 0.64 + 0.18 makes the full size. At 32 pixels the arm
        // is 7.04 wide, starts at 12.48 and runs from 5.76 to 26.24.
        const qreal arm = size * 0.22;
        p.drawRect(QRectF((size - arm) / 2, size * 0.18, arm, size * 0.64));
        p.drawRect(QRectF(size * 0.18, (size - arm) / 2, size * 0.64, arm));
        icon.addPixmap(picture);
    }
    return icon;
}

// One loading step: an error is logged (while logging is on) and the next step follows.
template <typename Step>
void loadStep(Step&& step)
{
    runGuarded(step, [](const Error& e) {
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("WHILE LOADING MDI FORM"), false);
    });
}

}  // namespace

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)), runner_(*this)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Vitalora"));
    setWindowIcon(programIcon());
    area_->setObjectName(QStringLiteral("mdiArea"));
    area_->setBackground(QColor(0xFF, 0xFF, 0xFF));
    setCentralWidget(area_);
    resize(1024, 720);
    setWindowState(Qt::WindowMaximized);
    setMdiArea(area_);
    buildMenus();
    // While the database server does not answer, a line under the window says so, and which one.
    auto* away = new QLabel(this);
    away->setObjectName(QStringLiteral("lblServerAway"));
    away->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    statusBar()->addWidget(away, 1);
    statusBar()->hide();
    // The watcher is kept by the shared connection, not by this window. The guarded pointers turn
    // null when the label or the bar is deleted, so a late call does nothing. An empty line means
    // the outage is over and hides the bar again.
    dbConnection().setOutageWatcher([away = QPointer<QLabel>(away), bar = QPointer<QStatusBar>(statusBar())](
                                        const QString& line) {
        if (!away || !bar)
            return;
        away->setText(line);
        bar->setVisible(!line.isEmpty());
    });
    MDIForm_Load();
}

// Takes the window out of the shared state. The area is withdrawn only while it is still the
// registered one, so an area registered by another window in the meantime stays.
MDIForm1::~MDIForm1()
{
    dbConnection().setOutageWatcher({});
    if (mdiArea() == area_)
        setMdiArea(nullptr);
}

// Turns the flat list into nested menus, with the list of open menus as a stack. For levels 0, 1
// (a submenu), 2, 1, the third entry finds two open menus and goes into the submenu; the fourth
// cuts the stack back to one and lands in the top menu again.
void MDIForm1::buildMenus()
{
    QList<QMenu*> open;   // open[k]: the menu that holds the items of level k + 1
    for (const MenuEntry& entry : menuTree()) {
        QAction* action = nullptr;
        if (entry.level == 0) {
            QMenu* menu = menuBar()->addMenu(entry.caption);
            action = menu->menuAction();
            open = {menu};
            if (entry.control == u"windlist") {
                windowList_ = menu;
                // Child windows come and go, so the entries are rebuilt each time the menu is
                // about to show.
                connect(menu, &QMenu::aboutToShow, this, [this] { refreshWindowList(); });
            }
        } else {
            // Closes the menus deeper than this entry. The tree must not skip a level: resize
            // would then lengthen the list with a null menu, which would be taken as the parent.
            open.resize(entry.level);
            QMenu* parentMenu = open.last();
            switch (entry.kind) {
            case MenuItemKind::Submenu: {
                QMenu* menu = parentMenu->addMenu(entry.caption);
                action = menu->menuAction();
                open.append(menu);
                break;
            }
            case MenuItemKind::Separator:
                action = parentMenu->addSeparator();
                break;
            case MenuItemKind::Command:
                action = parentMenu->addAction(entry.caption);
                if (!entry.shortcut.isEmpty())
                    action->setShortcut(QKeySequence::fromString(entry.shortcut, QKeySequence::PortableText));
                // The control name is captured by value, because entry is only a reference into
                // the list being walked.
                connect(action, &QAction::triggered, this, [this, control = entry.control] { runMenuCommand(control); });
                break;
            }
        }
        action->setObjectName(entry.control);
        action->setProperty(kWanted, true);
        // Catches code that calls setEnabled on the action itself instead of setItemEnabled: the
        // new state is kept as the wish, and a not-built item is switched off again at once. The
        // window's own switching is skipped through enforcing_; otherwise greying a not-built item
        // would overwrite the wish with false, and the item would stay grey after it is built.
        connect(action, &QAction::enabledChanged, this, [this, action](bool enabled) {
            if (enforcing_)
                return;
            action->setProperty(kWanted, enabled);
            if (enabled && action->property(kNotBuilt).toBool()) {
                enforcing_ = true;
                action->setEnabled(false);
                enforcing_ = false;
            }
        });
        items_.append(action);
    }
    refreshBuiltMarks();
}

QAction* MDIForm1::menuItem(const QString& control) const
{
    for (QAction* action : items_)
        if (action->objectName().compare(control, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

// Throws for an unknown control instead of passing over it. The wish is stored first, then
// markBuilt works out the state with the built mark unchanged. Enabling a not-built item therefore
// leaves it grey, but a later refreshBuiltMarks that finds it registered turns it on.
void MDIForm1::setItemEnabled(const QString& control, bool enabled)
{
    QAction* action = menuItem(control);
    if (!action)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Menu item %1 not found").arg(control));
    action->setProperty(kWanted, enabled);
    markBuilt(action, !action->property(kNotBuilt).toBool());
}

bool MDIForm1::isItemBuilt(const QString& control) const
{
    const QAction* action = menuItem(control);
    return action && !action->property(kNotBuilt).toBool();
}

// Applies the rule "enabled means built and wanted". The enabledChanged signal arrives inside
// setEnabled, so enforcing_ has to be set around exactly that call.
void MDIForm1::markBuilt(QAction* action, bool built)
{
    action->setProperty(kNotBuilt, !built);
    enforcing_ = true;
    action->setEnabled(built && action->property(kWanted).toBool());
    enforcing_ = false;
}

void MDIForm1::refreshBuiltMarks()
{
    for (QAction* action : items_) {
        const MenuEntry* entry = findMenuEntry(action->objectName());
        // Only commands can be not built. Submenus, separators and names without a tree entry
        // count as built, so a submenu can be open to the user while its commands are grey.
        const bool built = !entry || entry->kind != MenuItemKind::Command || isCommandBuilt(entry->command);
        markBuilt(action, built);
    }
}

void MDIForm1::runMenuCommand(const QString& control)
{
    const MenuEntry* entry = findMenuEntry(control);
    if (!entry || entry->kind != MenuItemKind::Command)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Menu item %1 not found").arg(control));
    // A not-built command reached some other way than its item (a shortcut of a greyed item never
    // fires) still opens nothing.
    if (!isCommandBuilt(entry->command))
        return;
    // The runner is given the name in handler form, with the tree's spelling of the control:
    // mnuslfdiagnose becomes mnuslfdiagnose_Click.
    runner_.run(entry->command, entry->control + QStringLiteral("_Click"));
}

// True means that the name is known, not that something ran: a procedure whose command is not
// built is skipped and still gives True.
bool MDIForm1::runProcedure(const QString& name)
{
    const MainWindowProcedure* procedure = findUnboundProcedure(name);
    if (!procedure)
        return false;
    if (isCommandBuilt(procedure->command))
        runner_.run(procedure->command, procedure->name);
    return true;
}

// An index whose command is not built is passed over without a message.
void MDIForm1::runIndexed(qint16 index)
{
    const MenuCommand command = commandForIndex(index);
    if (isCommandBuilt(command))
        runner_.run(command, QStringLiteral("openByIndex"));
}

// The command is put together by hand instead of being taken from the menu tree, so it needs the
// same built check here before it reaches the runner.
void MDIForm1::dptwisebill()
{
    MenuCommand command;
    command.kind = CommandKind::Form;
    command.target = QStringLiteral("dptbillform");
    command.mode = FormMode::SharedModeless;
    if (isCommandBuilt(command))
        runner_.run(command, QStringLiteral("dptwisebill"));
}

void MDIForm1::mnuslfdiagnose_Click()
{
    runMenuCommand(QStringLiteral("mnuslfdiagnose"));
}

// Hidden and minimized children are left out. The early return for an empty list also keeps the
// divisions by n below from dividing by zero.
void MDIForm1::tileChildren(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            windows.append(sub);
    if (windows.isEmpty())
        return;
    const QRect room = area_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = windows[i];
        // A maximized child is restored first, so that it takes the tile given to it instead of
        // filling the area.
        sub->showNormal();
        if (orientation == Qt::Horizontal) {
            const int h = room.height() / n;
            // The last window takes what the whole-number division leaves over. With a height of
            // 700 and three windows, the tops are 0, 233 and 466 and the heights 233, 233 and 234,
            // so no strip stays free at the bottom.
            sub->setGeometry(0, i * h, room.width(), i == n - 1 ? room.height() - i * h : h);
        } else {
            const int w = room.width() / n;
            sub->setGeometry(i * w, 0, i == n - 1 ? room.width() - i * w : w, room.height());
        }
    }
}

// Stacking order lists the rearmost window first, so the front window is placed last, lies over
// the others and is made active at the end. With a step of 30 in an area of 1000 by 600, eleven
// windows stand at 0 to 300; the twelfth would be at 330, past the middle height of 300, and
// starts again at the top left.
void MDIForm1::cascadeChildren()
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized())
            windows.append(sub);
    if (windows.isEmpty())
        return;
    const QSize room = area_->viewport()->size();
    // One title bar: what the frame adds above the form.
    const int step = std::max(20, windows.first()->widget() ? windows.first()->widget()->geometry().top() : 0);
    QPoint at(0, 0);
    for (QMdiSubWindow* sub : windows) {
        sub->showNormal();
        // Past the middle of the area the next window starts again at the top left, so that none
        // is cut to less than half the area.
        if (at.x() > room.width() / 2 || at.y() > room.height() / 2)
            at = QPoint(0, 0);
        // The size is cut to the room left below and to the right of the position, so a window
        // does not reach out of the area.
        sub->setGeometry(QRect(at, sub->size().boundedTo(room - QSize(at.x(), at.y()))));
        at += QPoint(step, step);
    }
    area_->setActiveSubWindow(windows.last());
}

void MDIForm1::refreshWindowList()
{
    // Only entries added by an earlier call are removed; the menu's fixed items stay. removeAction
    // merely takes an action off the menu, so it is deleted as well, or the old entries would pile
    // up with each showing.
    for (QAction* entry : windowListEntries_) {
        windowList_->removeAction(entry);
        delete entry;
    }
    windowListEntries_.clear();
    // A form kept hidden for its next opening is no window to go to.
    QList<QMdiSubWindow*> windows = area_->subWindowList();
    windows.removeIf([](const QMdiSubWindow* sub) { return sub->isHidden(); });
    if (windows.isEmpty())
        return;
    windowListEntries_.append(windowList_->addSeparator());
    int number = 0;
    for (QMdiSubWindow* sub : windows) {
        // The ampersand makes the digit after it the access key. From the tenth window on only the
        // first digit counts, so window 10 shares the key 1 with window 1.
        QAction* entry = windowList_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(sub->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(sub == area_->activeSubWindow());
        // An entry lives until the menu is next shown and can outlast its window. The guarded
        // pointer is then null and choosing the entry does nothing.
        connect(entry, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                area_->setActiveSubWindow(sub);
        });
        windowListEntries_.append(entry);
    }
}

// Each step is guarded on its own, so a failure in one does not keep the others from running.
// Items switched off here stay off through later calls of refreshBuiltMarks, because what is
// stored is the wish.
void MDIForm1::MDIForm_Load()
{
    loadStep([this] {
        if (!tuningGridEnabled())
            setItemEnabled(QStringLiteral("Tuning"), false);
    });
    loadStep([this] {
        const bool visible = labEntriesVisible(app().labLinkOn);
        // Both controls must exist in the menu tree: unlike setItemEnabled, menuItem does not
        // throw for an unknown name but gives nullptr.
        menuItem(QStringLiteral("mnulefi"))->setVisible(visible);
        menuItem(QStringLiteral("mnuelefi"))->setVisible(visible);
    });
    loadStep([this] {
        if (!adminOptionsEnabled())
            setItemEnabled(QStringLiteral("mnuadminopt"), false);
    });
}

bool MDIForm1::MDIForm_Unload()
{
    bool backedUp = false;
    try {
        // The good-bye screen, once it is built.
        if (forms().isBuilt(QStringLiteral("frmGoodBye"))) {
            const QVariantMap answer = forms().open(QStringLiteral("frmGoodBye"), goodByeMembers(), true);
            // An answer without dobackup counts as no, since an empty variant converts to false.
            if (answer.value(QStringLiteral("dobackup")).toBool()) {
                // The flag is set only after the backup has returned. A backup that throws an
                // Error is logged below, the result is False, and the window goes on closing
                // without the call to endProgram.
                backupDatabase();
                backedUp = true;
                // The program ends at once, whatever other windows are open.
                endProgram(0);
            }
        }
    } catch (const ProgramEnd&) {
        // ProgramEnd is a request to end, not a failure. It is caught ahead of Error so that it
        // goes on to the caller and is not logged.
        throw;
    } catch (const Error& e) {
        // Closing is never cancelled.
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("WHILE CLOSING MDI FORM"), false);
    }
    return backedUp;
}

// Setting unloaded_ first makes closeEvent skip the good-bye screen. closeEvent then leaves the
// child windows alone too, so they are closed here.
void MDIForm1::closeAtProgramEnd()
{
    unloaded_ = true;
    area_->closeAllSubWindows();
    close();
}

// The flag is set before the closing step runs, so a second close arriving meanwhile is accepted
// without another good-bye screen. The event is accepted on every path.
void MDIForm1::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) {
        unloaded_ = true;
        try {
            MDIForm_Unload();
        } catch (const ProgramEnd&) {
            // Only when no program loop runs (the window closed by code of its own): there is no
            // loop to leave, and nothing may cross Qt's event delivery; the window closes.
        }
        area_->closeAllSubWindows();
    }
    event->accept();
}

// Each registration gives a name, a factory that creates the form and copies the caller's members
// into it, then optionally a reader for the results and a load step. A main window that already
// exists shows newly registered items as built only after refreshBuiltMarks.
void registerMainWindowForms()
{
    registerForm(QStringLiteral("FRMCHKRUN"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new FRMCHKRUN;
                      // A member the caller left out reads as false here, and as an empty string
                      // in the text members below.
                      form->reqRandunnikNumber = members.value(QStringLiteral("reqRandunnikNumber")).toBool();
                      return form;
                  },
                  [](QWidget* form) {
                      // The cast is unchecked, so this reader may only be given a widget made by
                      // the factory beside it.
                      return QVariantMap{{QStringLiteral("allowrun"), static_cast<FRMCHKRUN*>(form)->allowrun}};
                  }});
    registerForm(QStringLiteral("frmabout"), {[](const QVariantMap&) -> QWidget* { return new frmabout; }, {}});
    registerForm(QStringLiteral("frmdatabaseinfo"), {[](const QVariantMap&) -> QWidget* { return new frmdatabaseinfo; }, {}});
    registerForm(QStringLiteral("frmHelponRoom"), {[](const QVariantMap&) -> QWidget* { return new frmHelponRoom; }, {}});
    registerForm(QStringLiteral("frmGetTextfromRTF"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmGetTextfromRTF;
                      form->ipRTFText = members.value(QStringLiteral("ipRTFText")).toString();
                      return form;
                  },
                  [](QWidget* form) {
                      return QVariantMap{{QStringLiteral("ipRetTXT"), static_cast<frmGetTextfromRTF*>(form)->ipRetTXT}};
                  }});
    // The empty braces in second place mean that nothing is read back; the form's load function
    // has to stand third.
    registerForm(
        QStringLiteral("frmuserroletrans"),
        {[](const QVariantMap&) -> QWidget* { return new frmuserroletrans; }, {}, loadOf(&frmuserroletrans::load)});
    registerForm(QStringLiteral("PowerToUsers"),
                 {[](const QVariantMap&) -> QWidget* { return new PowerToUsers; }, {}, loadOf(&PowerToUsers::load)});
    registerForm(QStringLiteral("frmmodify"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmmodify;
                      form->frmtype = members.value(QStringLiteral("frmtype")).toString();
                      return form;
                  },
                  {}});
    registerSettingsForms();
    registerMaintenanceCommands();
    installMenuRights();
}

}  // namespace vitalora
