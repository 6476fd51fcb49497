#pragma once
// User menu rights: the menu items hidden from a user, one MENUITEM row per user and hidden menu
// control name (no row: visible). The rights form edits them one user at a time; the start-up
// applies the logged-in user's rows to the main window. None of this needs widgets: the window is
// reached through a function that shows or hides one of its items by name.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vitalora {

// The names of the menu items hidden from the user (trimmed), in the order the rows are read.
QStringList hiddenMenuNames(const QString& user);

// One row of the rights form's grid: a menu control's name and what its Hide cell holds.
struct MenuRightsRow {
    QString name;
    QString hide;
};

// The rows (indexes into rows) whose names, trimmed and without regard to case, are among the
// hidden names.
QList<int> rowsNamedIn(const QList<MenuRightsRow>& rows, const QStringList& hiddenNames);

// Replaces the user's rows (user trimmed) by one row for each grid row with a name whose Hide cell
// says Y (blanks around it and a lower-case y allowed), in grid order. One transaction: a failing
// delete or insert raises its error and leaves the user's rows as they were.
void saveMenuRights(const QString& user, const QList<MenuRightsRow>& rows);

// The items a MANAGER (the role exactly so: the table of acts' KeepManagerMenuItems) always gets
// back after the rows are applied, in the order they are shown again: "&User Menu Rights",
// "&Users", "Security Settings", "Uti&lities".
const QStringList& managerMenuItems();

// Shows or hides the window's item of that name; False when the window has no such item.
using MenuItemVisibility = std::function<bool(const QString& name, bool visible)>;

// The start-up step over the logged-in user (app().currentUser and the role): hides the item of
// each row in the order read; a row naming no item is logged as "Menu item <name> not found " and
// skipped; then gives a MANAGER the four items back. The names read are handed to the table of
// acts (setHiddenMenuItems), whose acts ask them from then on. When the rows cannot be read, the
// failure is logged and nothing is hidden.
void applyUserMenuRights(const MenuItemVisibility& setItemVisible);

}  // namespace vitalora
