#pragma once
// The main window's menu tree as data: every item in tree order with its control name, caption,
// shortcut key and command; and the main window's procedures, as one table of the same commands.
// Most procedures stand behind a menu item too, which runs the procedure's own command (its guard
// put in front where the item has one); the others are named in the README. The main window
// builds its menus from the tree and runs the commands.
//
// A command that opens a form of another part names it by the name it is registered under in the
// form registry; a command that calls a procedure of another part names it in mainProcedures()
// (menu_rules.h). Until that name is registered the command is not built: its item stays disabled.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace vitalora {

enum class MenuItemKind { Submenu, Separator, Command };

// A new instance for every command, or the form's one shared instance (a second command brings the
// open window forward); modeless (the main window stays usable) or modal.
enum class FormMode { NewModeless, NewModal, SharedModeless, SharedModal };

// The role and setting tests in front of commands (menu_rules.h).
enum class Guard { None, G1, G2, G3, G4, G5, G6 };

// The administrator challenge asked after the guard: in its date mode or its number mode.
enum class Challenge { None, DateMode, NumberMode };

// Commands whose steps are the main window's own.
enum class OwnCommand {
    None,
    Exit,
    Cascade,
    TileHorizontal,
    TileVertical,
    Calculator,
    About,
    OpdRegistration,      // a new OPD registration
    TuningGrid,           // the settings grid over SYSTUN
    ReprintOpdCard,       // pick an OPD registration, then its card
    ReprintAnyOpdCard,    // the same over OPD registrations and OPD bills
    OpdRevisitByBill,     // pick an OPD bill, then a repeat registration
    WidenAddress,         // the patient's address columns to their registered widths
    DeleteReceipt,        // receipt deletion behind setting SYOPDELRECT
    ChangeEditor,         // a master's rows in the change editor
    IndexDispatch,        // the procedure chosen by an index
    DepartmentWiseBilling,
};

enum class CommandKind {
    Nothing,     // no command: choosing the item does nothing
    Form,        // opens target with members
    Procedure,   // calls target with arguments
    Message,     // shows text
    Own,         // the main window's own steps
};

struct MenuCommand {
    CommandKind kind = CommandKind::Nothing;
    QString target;                            // form or procedure name
    FormMode mode = FormMode::NewModeless;
    QVariantMap members;                       // a form's public members, set before it is shown
    // Captions set before the form is shown: (control name, caption); an empty control name is
    // the window's own caption.
    QList<QPair<QString, QString>> captions;
    QVariantList arguments;                    // a procedure's arguments
    OwnCommand own = OwnCommand::None;
    Guard guard = Guard::None;
    Challenge challenge = Challenge::None;
    QString thenProcedure;                     // called once the form is open
    QString closeWhen;                         // a modeless form's flag: True right after showing closes it
    QString quietErrorContext;                 // an error is logged with this text and not shown
    QString text;                              // Message: the text; ChangeEditor: the recordset's query
    QString caption;                           // ChangeEditor: the window caption
    bool editable = false;                     // ChangeEditor: the rows may be changed
    QStringList needs;                         // further forms the command cannot do without
};

struct MenuEntry {
    int level = 0;        // 0 for the six menus of the menu bar, 1 for their items, and so on
    QString control;      // the control name: the item's identity (menu rights store it)
    QString caption;      // "&" marks the access key
    QString shortcut;     // "Ctrl+P", "Shift+Ctrl+F2"; empty for none
    MenuItemKind kind = MenuItemKind::Command;
    MenuCommand command;
};

// The whole tree in its order: each menu is followed by its items.
const QList<MenuEntry>& menuTree();
// The entry of a control name (without regard to case); nullptr when the tree has none.
const MenuEntry* findMenuEntry(const QString& control);

// One of the main window's procedures.
struct MainWindowProcedure {
    QString name;
    MenuCommand command;
};
// In the order they stand in the window.
const QList<MainWindowProcedure>& unboundProcedures();
const MainWindowProcedure* findUnboundProcedure(const QString& name);

// The index dispatcher: 2 to 8 open a master, 10 closes the main window (OwnCommand::Exit); any
// other index gives a command of kind Nothing.
MenuCommand commandForIndex(int index);


}  // namespace vitalora
