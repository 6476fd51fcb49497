#pragma once
// The start-up sequence. Main runs it: program-wide values, the connection file and the main
// database, the schema upgrade and default rows, login, the user's row, the settings, the report
// headings, the main window and the welcome screen, the version check and the menu rights. It then
// keeps the program going until the main window closes and says whether to quit or to run again.
// Steps from the user's row on each run under the start-up error handler, which reports a failing
// step and goes on with the next; a failure there ends the program once the sequence is through.

#include <QString>
#include <functional>

class QWidget;

namespace vitalora {

class MDIForm1;

enum class MainOutcome { Quit, Restart };

MainOutcome Main();

// Asks the running Main to start over once the main window has closed.
void requestRestart();

// The loop of main(): fills the registries (registerForms registers the forms opened by name),
// then runs Main until it says quit; returns the process exit code. endProgram anywhere below ends
// the loop with its code.
int runProgram(const std::function<void()>& registerForms);

// The main window of the running Main; null before it is created and after it closed.
MDIForm1* mainForm();

// Start-up steps that later parts of the program supply; a step left unset is skipped.
struct StartupHooks {
    std::function<void()> applyMenuRights;   // the logged-in user's menu rights and visibility
    std::function<void()> loadDocumentFonts; // the documents' own fonts; a missing file told once
};
StartupHooks& startupHooks();

// Registers the forms of the start-up for opening by name: LoginFrm (read back: quit, Text1,
// Text2), logscreen, passwdfrm (members passwd, manpass; read back: quitform) and
// frmVELConnectionStr (member frmcap; read back: saved, dbspath, FILNM).
void registerStartupForms();

// A new IPD entry window for the registration, shown without blocking.
void showIpdEntry(const QString& ipdno);

// A new OPD registration window, shown without blocking: patno only when previousEntry, then
// newentry, PREVENTRY, prvscreenreceiptno and prvscreenopdno; afterwards the focus goes to
// focusControl when setFocus (a failure there is ignored).
void showOpdRegistration(const QString& patno, bool previousEntry, bool newEntry, bool setFocus,
                         QWidget* focusControl, const QString& previousReceiptNo, const QString& previousOpdNo);

}  // namespace vitalora
