#pragma once
// The rules of the main window that need no widgets: the guards in front of commands, which items
// the role and the lab link grey or hide when the window loads, whether a command is built and
// what the closing step hands the good-bye screen.

#include "core/menu_tree.h"
#include "data/main_procedures.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace vitalora {

// Whether every form and procedure the command opens or calls is registered. A command that
// names none (the window's own steps) is built.
bool isCommandBuilt(const MenuCommand& command);

// The guard's row of the table of acts, for the logged-in user. When it fails it shows its message
// (G1: "You need Manager password to access this option"; G2: "Only Manager Can Access This
// Option"; G5: "Sorry this option can only be run by Manager"; G3, G4, G6 refuse without a word)
// and answers False.
bool passGuard(Guard guard);

// The settings of the window's loading step.
// "&Tuning (Grid)" stays enabled unless the role, trimmed, is "USER".
bool tuningGridEnabled();
// "Administrarion Options" is enabled only for the role MANAGER (any letter case).
bool adminOptionsEnabled();
// The two lab-entry items are shown only while the lab link is on.
bool labEntriesVisible(bool labLinkOn);

// The good-bye screen's members when the main window closes: showwarn, warnmsg and, for the role
// MANAGER exactly, showbackupbutton.
QVariantMap goodByeMembers();

// The calculator programs tried in turn: the system calculator on Windows, the usual desktop ones
// elsewhere.
QStringList calculatorPrograms();

}  // namespace vitalora
