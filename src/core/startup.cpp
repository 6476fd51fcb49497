#include "core/startup.h"

#include "core/connection_file.h"
#include "core/connection_form.h"
#include "core/error_details_form.h"
#include "core/handler_guard.h"
#include "core/login.h"
#include "core/login_form.h"
#include "core/main_database.h"
#include "core/main_window.h"
#include "core/money_acts.h"
#include "core/page_headings.h"
#include "core/startup_rules.h"
#include "core/welcome_form.h"
#include "data/app_state.h"
#include "data/common_settings.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/default_data.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/index_keys.h"
#include "data/outcome_settlement.h"
#include "data/printer_codes.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/key_helpers.h"
#include "ui/small_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <optional>

namespace vitalora {

namespace {

bool g_restart = false;
QPointer<MDIForm1> g_mainForm;
bool g_loopRunning = false;          // Main's event loop is running
std::optional<int> g_endCode;        // the program was ended inside it, with this code

// endProgram inside the event loop: the code is kept, every open form closes (the main window
// without its closing step) and the loop is left; Main then ends the program with the code.
bool endInsideEventLoop(int code)
{
    if (!g_loopRunning)
        return false;
    if (!g_endCode)
        g_endCode = code;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != g_mainForm && top->isVisible())
            top->close();
    if (g_mainForm)
        g_mainForm->closeAtProgramEnd();
    QCoreApplication::exit(code);
    return true;
}

// The start-up error handler: a failing step is logged (while logging is on), reported, marks the
// start-up as failed, and the sequence goes on with the next step.
class StartupHandler {
public:
    bool startupFailed = false;

    template <typename Step>
    void run(Step&& step)
    {
        runGuarded(step, [this](const Error& e) { handle(e); });
    }

private:
    void handle(const Error& e)
    {
        setCurrentError(e);
        writeLog(nullptr, 1, QString(), false);
        takeCurrentError();
        msgBox(QStringLiteral("User is not authorized to use Zq ") + e.description());
        startupFailed = true;
    }
};

// Steps before login that the program cannot do without: a failure is logged, said, and ends it.
template <typename Step>
void essentialStep(Step&& step)
{
    try {
        step();
    } catch (const ProgramEnd&) {
        throw;
    } catch (const Error& e) {
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("start-up"), true);
        takeCurrentError();
        msgBox(QStringLiteral("The database could not be made ready for Vitalora. ") + e.description(), MsgButtons::Ok,
               MsgIcon::Critical);
        endProgram(1);
    }
}

// A form of that name shown in the main window or as a window of its own.
QWidget* findOpenForm(const QString& name)
{
    if (g_mainForm)
        if (auto* form = g_mainForm->findChild<QWidget*>(name))
            return form;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return top;
        if (auto* form = top->findChild<QWidget*>(name))
            return form;
    }
    return nullptr;
}

// The first password of the default users while the database has none: the one the connection form
// kept in the connection file, else asked again through the same form (an emptied users table).
// Cancel ends the program.
QString firstPasswordForNewUsers()
{
    if (!defaultUsersMissing())
        return {};
    if (QString kept = readConnectionFile().firstPassword; !kept.isEmpty())
        return kept;
    auto ask = std::make_unique<frmFirstPassword>();
    runModal(ask.get());
    if (ask->result() != QDialog::Accepted)
        endProgram(0);
    return ask->password;
}

void disableWelcomeAdmissions()
{
    QWidget* welcome = findOpenForm(QStringLiteral("welcome"));
    if (!welcome)
        return;
    for (const char* control : {"fg1", "Command1"})
        if (auto* w = welcome->findChild<QWidget*>(QString::fromLatin1(control)))
            w->setEnabled(false);
}

}  // namespace

void requestRestart()
{
    g_restart = true;
}

MDIForm1* mainForm()
{
    return g_mainForm;
}

StartupHooks& startupHooks()
{
    static StartupHooks hooks;
    return hooks;
}

MainOutcome Main()
{
    g_restart = false;
    StartupHandler handler;

    setProgramValues();
    if (startupHooks().loadDocumentFonts)
        startupHooks().loadDocumentFonts();

    // No connection file, or one whose database cannot be opened (said by openMainDatabase): the
    // connection form, as on a first start.
    if (!connectionFileExists() || !openMainDatabase()) {
        auto form = std::make_unique<frmVELConnectionStr>();
        runModal(form.get());
        return form->saved ? MainOutcome::Restart : MainOutcome::Quit;
    }

    app().productId = QStringLiteral("VELA");
    essentialStep([] { readThousandsGrouping(); });
    essentialStep([] {
        upgradeSchema(dbConnection());
        insertDefaultData(firstPasswordForNewUsers());
        // The users hold the first password now: it does not stay in the file in the clear.
        forgetFirstPassword();
    });

    // Login.
    app().productTitle = QStringLiteral("Vitalora");
    auto login = std::make_unique<LoginFrm>();
    runModal(login.get());
    if (login->quit)
        endProgram(0);
    app().currentUser = login->Text1->text();
    handler.run([&] { rememberLoginPassword(login->Text2->text()); });

    // The user's row.
    std::optional<UserRow> row;
    bool rowRead = false;
    handler.run([&] {
        row = readUserRow(app().currentUser);
        rowRead = true;
    });
    if (rowRead && !row) {
        msgBox(QStringLiteral("No role defined for user in userrole table"));
        // A user without a row has no role: the program ends here, before any window opens.
        handler.startupFailed = true;
    }
    if (handler.startupFailed)
        endProgram(1);
    handler.run([&] {
        setLoggedInRole(row->role);
        app().userRecpNo = row->recpNo;
        app().userDeptBill = row->deptBill;
    });
    login.reset();
    // What the connect found of saves whose outcome was not known, told once the user is in: first
    // a record of them that could not be read whole, then the saves it settled.
    handler.run([] { tellSetAsideJournals(); });
    handler.run([] { tellSettledSaves(undecidedSaveDropRefusal); });

    // Settings.
    handler.run([] { defineSettings(); });
    handler.run([] { initPrinterCodes(); });
    handler.run([] { defineCommonSettings(); });
    handler.run([] { loadTuningCache(); });
    handler.run([] { app().labLinkOn = isYes(getTuning(QStringLiteral("sylinklab"))); });
    // The named-function libraries (field checks, lookups) were filled by registerAll.
    handler.run([] { loadPageHeadSettings(); });

    // The main window and the welcome screen.
    std::unique_ptr<MDIForm1> mainWindow;
    handler.run([&] {
        mainWindow = std::make_unique<MDIForm1>();
        g_mainForm = mainWindow.get();
    });
    handler.run([] { setPrimaryKeys(); });
    handler.run([&] {
        if (mainWindow)
            mainWindow->show();
    });
    handler.run([] {
        if (isFormRegistered(QStringLiteral("welcome")))
            openForm(QStringLiteral("welcome"), {}, false);
    });
    // Lab orders that a save cut short left without bill lines: listed for a person to finish.
    handler.run([] {
        if (isFormRegistered(QStringLiteral("frmlaborders")))
            openForm(QStringLiteral("frmlaborders"), {}, false);
    });

    handler.run([] {
        QString stored;
        if (checkVersion(&stored) == VersionCheck::Old) {
            msgBox(oldVersionMessage(stored), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("OLD EXE ERROR"));
            endProgram(1);
        }
    });

    handler.run([] {
        if (deskHidesAdmissions())
            disableWelcomeAdmissions();
    });

    if (handler.startupFailed) {
        if (mainWindow)
            mainWindow->close();
        endProgram(1);
    }

    handler.run([] {
        if (startupHooks().applyMenuRights)
            startupHooks().applyMenuRights();
    });
    handler.run([] { resetHelperObject(); });

    g_endCode.reset();
    g_loopRunning = true;
    installInLoopEnd(endInsideEventLoop);
    QApplication::exec();
    installInLoopEnd(nullptr);
    g_loopRunning = false;
    mainWindow.reset();
    // Forms closed on the way out go now, not with the next run's loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Ended inside the loop: the same end as endProgram outside it.
    if (const std::optional<int> code = std::exchange(g_endCode, std::nullopt))
        throw ProgramEnd{*code};
    return g_restart ? MainOutcome::Restart : MainOutcome::Quit;
}

int runProgram(const std::function<void()>& registerForms)
{
    try {
        registerAll();
        installUndecidedDropRight(undecidedSaveDropRefusal);
        registerForms();
        while (Main() == MainOutcome::Restart) {
        }
        return 0;
    } catch (const ProgramEnd& end) {
        return end.code;
    }
}

void registerStartupForms()
{
    registerForm(QStringLiteral("LoginFrm"),
                 {[](const QVariantMap&) -> QWidget* { return new LoginFrm; },
                  [](QWidget* form) {
                      auto* login = static_cast<LoginFrm*>(form);
                      return QVariantMap{{QStringLiteral("quit"), login->quit},
                                         {QStringLiteral("Text1"), login->Text1->text()},
                                         {QStringLiteral("Text2"), login->Text2->text()}};
                  }});
    registerForm(QStringLiteral("logscreen"), {[](const QVariantMap&) -> QWidget* { return new logscreen; }, {}});
    registerForm(QStringLiteral("passwdfrm"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new passwdfrm;
                      form->passwd = members.value(QStringLiteral("passwd")).toString();
                      form->manpass = members.value(QStringLiteral("manpass")).toString();
                      return form;
                  },
                  [](QWidget* form) {
                      return QVariantMap{{QStringLiteral("quitform"), static_cast<passwdfrm*>(form)->quitform}};
                  }});
    registerForm(QStringLiteral("frmVELConnectionStr"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmVELConnectionStr;
                      form->frmcap = members.value(QStringLiteral("frmcap")).toString();
                      return form;
                  },
                  [](QWidget* form) {
                      auto* f = static_cast<frmVELConnectionStr*>(form);
                      return QVariantMap{{QStringLiteral("saved"), f->saved},
                                         {QStringLiteral("dbspath"), f->dbspath},
                                         {QStringLiteral("FILNM"), f->FILNM}};
                  }});
}

void showIpdEntry(const QString& ipdno)
{
    openForm(QStringLiteral("ipdfrm"), {{QStringLiteral("ipdno"), ipdno}}, false);
}

void showOpdRegistration(const QString& patno, bool previousEntry, bool newEntry, bool setFocus,
                         QWidget* focusControl, const QString& previousReceiptNo, const QString& previousOpdNo)
{
    QVariantMap members;
    if (previousEntry)
        members.insert(QStringLiteral("patno"), patno);
    members.insert(QStringLiteral("newentry"), newEntry);
    members.insert(QStringLiteral("PREVENTRY"), previousEntry);
    members.insert(QStringLiteral("prvscreenreceiptno"), previousReceiptNo);
    members.insert(QStringLiteral("prvscreenopdno"), previousOpdNo);
    openForm(QStringLiteral("frmnewOPD"), members, false);
    if (setFocus && focusControl)
        trySetFocus(focusControl);
}

}  // namespace vitalora
