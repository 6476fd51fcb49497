#pragma once
// The main window: a multiple-document window with the whole menu tree, that hosts every modeless
// form. Its loading greys and hides items by the role and the lab link; closing it shows the
// good-bye screen, which may run the backup.
//
// Every menu item is a QAction carrying its control name as objectName (a submenu's on its
// menuAction). An item whose command opens a form or calls a procedure that is not registered yet
// is not built: it stays disabled whatever enables it, until refreshBuiltMarks finds it registered.

#include "core/menu_command_runner.h"
#include "ui/widget_declarations.h"

#include <QList>
#include <QMainWindow>

class QAction;

namespace vitalora {

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;
    QMdiArea* area() const { return area_; }

    // The menu items in tree order (each menu followed by its items): submenus, separators and
    // commands.
    const QList<QAction*>& menuItems() const { return items_; }
    // The item of a control name, without regard to case; nullptr when there is none.
    QAction* menuItem(const QString& control) const;

    // Enables or disables an item; a not-built item stays disabled and takes the wish up once it
    // is built.
    void setItemEnabled(const QString& control, bool enabled);
    bool isItemBuilt(const QString& control) const;
    // Looks the registries over again: items whose forms and procedures are registered now lose
    // their not-built mark.
    void refreshBuiltMarks();

    // Runs an item's command as choosing it does.
    void runMenuCommand(const QString& control);
    // Runs one of the window's procedures (most stand behind a menu item too); False when it has
    // none of that name.
    bool runProcedure(const QString& name);
    // The index dispatcher.
    void runIndexed(qint16 index);
    // The department-wise billing window (its shared instance, modeless).
    void dptwisebill();
    // Self Diagnosis, which other parts run too.
    void mnuslfdiagnose_Click();

    // Arranges the child windows in rows one above another (Horizontal) or in columns side by side.
    void tileChildren(Qt::Orientation orientation);
    // Window > Cascade: each window one title bar lower and to the right of the one behind it,
    // keeping its size as far as the area holds it (never less than half the area).
    void cascadeChildren();

    // The loading step (run by the constructor): items by role and lab link.
    void MDIForm_Load();
    // The closing step: the good-bye screen and, when chosen there, the backup, after which the
    // program ends. True when the backup ran.
    bool MDIForm_Unload();
    // Closes the window and every window in it as the program ends, without the closing step.
    void closeAtProgramEnd();

    const MenuCommandRunner& commands() const { return runner_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void markBuilt(QAction* action, bool built);
    void refreshWindowList();

    QMdiArea* area_;
    QList<QAction*> items_;
    QMenu* windowList_ = nullptr;
    QList<QAction*> windowListEntries_;
    MenuCommandRunner runner_;
    bool enforcing_ = false;
    bool unloaded_ = false;
};

// Registers the forms of the main window for opening by name: FRMCHKRUN (member
// reqRandunnikNumber; read back: allowrun), frmabout, frmdatabaseinfo, frmHelponRoom and
// frmGetTextfromRTF (member ipRTFText; read back: ipRetTXT).
void registerMainWindowForms();

}  // namespace vitalora
