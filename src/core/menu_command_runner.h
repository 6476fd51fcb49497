#pragma once
// Runs the main window's commands: the guard, the administrator challenge, then the command, which
// opens a form (a new instance or the shared one, modeless or modal, with its members and captions
// set before it shows), calls a procedure of another part, shows a message or does the window's
// own steps. An error raised by a command is logged and said; it never ends the program.

#include "core/menu_tree.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QWidget;

namespace vitalora {

class MDIForm1;

class MenuCommandRunner {
public:
    explicit MenuCommandRunner(MDIForm1& window) : window_(window) {}

    // context: the menu control or procedure name, for the error log.
    void run(const MenuCommand& command, const QString& context);

    // The open shared instance of a form; nullptr when there is none.
    QWidget* sharedForm(const QString& formName) const;

private:
    void perform(const MenuCommand& command);
    void performOwn(const MenuCommand& command);
    // Opens the command's form; the form when it was shown modeless and could be found.
    QWidget* openCommandForm(const MenuCommand& command);
    // The administrator challenge: True when the right code was typed.
    static bool askChallenge(Challenge mode);
    void reprintOpdCard(const QString& listQuery, const QString& listColumns);
    void opdRevisitByBill();
    void widenAddress();
    void changeEditor(const MenuCommand& command);
    void tuningGrid();
    void startCalculator();

    MDIForm1& window_;
    QHash<QString, QPointer<QWidget>> shared_;   // keyed by the form name, case-folded
};

}  // namespace vitalora
