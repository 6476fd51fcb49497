#pragma once
// Showing forms. A modal form runs through runModal, which a test can script: the installed driver
// receives the shown form, works it as a user would, and closes it; no timers are needed.
// Modeless forms become windows of the main window's MDI area when there is one.

#include "ui/widget_declarations.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace vitalora {

class ModalDriver {
public:
    virtual ~ModalDriver() = default;
    // Called with the form shown; must leave it closed or hidden.
    virtual void drive(QWidget* form) = 0;
};

// nullptr restores the real, blocking behaviour.
void installModalDriver(ModalDriver* driver);

// Shows the form modally and returns when it is closed or hidden. The result is the dialog's
// result code for a QDialog, else the form's "modalResult" property (0 when unset). The form is
// not deleted: its caller reads its members, then deletes it. It opens centred on the window that
// opened it (the child window or window of its own that holds the focus; a menu command's, the
// main window: see ModalOpener), moved onto the screen where that would put it off.
int runModal(QWidget* form);

// While it lives, a modal form opened (not one opened from another modal form) is centred on the
// window given: the main window for a menu command, whichever child window has the focus.
class ModalOpener {
public:
    explicit ModalOpener(QWidget* window);
    ~ModalOpener();
    ModalOpener(const ModalOpener&) = delete;
    ModalOpener& operator=(const ModalOpener&) = delete;

private:
    QWidget* previous_;
};

void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();
// The main window while it is up (the window that holds the area, shown); else nullptr. Message
// boxes and dialogs are parented to it or to none, never to a window that may go while they stand.
QWidget* mainWindow();
// Shows a modeless form: as an MDI window when the main window is up, else as a window of its own.
// The form is deleted when closed. Either way it opens wholly in view and in front.
void showModeless(QWidget* form);

// Every window opens wholly where the clerk can see it, in front of the window that opened it:
// a window of the main window lies inside the area (moved, and fitted where it is larger); a window
// of its own lies inside the available part of its screen and is kept above the main window.
// A child window of the main window, moved and fitted into the area.
void fitIntoArea(QMdiSubWindow* window);
// Brings an open form (a child window or a window of its own) in front, wholly in view.
void bringToFront(QWidget* form);
// Shows a window of its own (a preview, a report window) in front of the main window.
void showInFront(QWidget* window);

// A window whose load could not be made whole (the server away): the user was told to open it
// again. A form not yet shown is never shown (openForm, showModeless and runModal drop it); one
// already on screen closes once the event that loaded it is over.
const QString& notOpenedWholeText();
void closeUnopened(QWidget* form);
bool openedUnwhole(const QWidget* form);

// The form registry: forms that can be opened by name. A factory creates the form with the given
// members set, or returns nullptr when the form refuses to open (it has told the user why);
// readBack (optional) returns a modal form's members after it closed. load (optional) is the
// window's load, everything it reads before the clerk sees it, given the form made and the members
// the opener handed it: the opener runs it through runLoad (ui/window_load.h) once the form is made
// and before it is shown, so a window whose load could not be made whole is never shown. A form
// whose load reads the database declares it here, and neither its factory nor the form itself
// reads anything as it is made or shown.
struct FormFactory {
    std::function<QWidget*(const QVariantMap& members)> create;
    std::function<QVariantMap(QWidget* form)> readBack;
    std::function<void(QWidget* form, const QVariantMap& members)> load = {};
};

// The declared load of a form whose load is a member function of its class.
template <typename Form, typename Result>
std::function<void(QWidget*, const QVariantMap&)> loadOf(Result (Form::*load)())
{
    return [load](QWidget* form, const QVariantMap&) { (static_cast<Form*>(form)->*load)(); };
}

// A load that found nothing the window would show (it may have told the user why): the opener
// drops the form without showing it.
void showNothing(QWidget* form);

void registerForm(const QString& formName, FormFactory factory);
bool isFormRegistered(const QString& formName);
// Takes a form out of the registry (a test that needs a form to be missing, whatever ran before).
void unregisterForm(const QString& formName);
// The whole registry as it stands, and putting one back (a test leaves it as it found it).
using RegisteredForms = QHash<QString, FormFactory>;
RegisteredForms registeredForms();
void restoreRegisteredForms(RegisteredForms forms);
// Opens a registered form: made, loaded, then shown; unknown names raise error 5 with the form's
// name.
QVariantMap openForm(const QString& formName, const QVariantMap& members, bool modal);
// Shows a window a procedure made rather than one opened by name (the table-driven masters),
// modeless, its load run through runLoad first as openForm runs a declared load. A load that
// failed leaves no window: the user was told why and the form is deleted. False then.
bool showMadeForm(QWidget* form, const QString& context, const std::function<void()>& load);
// The same for a modal window a handler made (a master's grid of its rows): its load run through
// runLoad, then the window run modally. 0 when it did not open (the user was told; the form is left
// hidden for its caller to delete), else runModal's result.
int runMadeForm(QWidget* form, const QString& context, const std::function<void()>& load);
// Makes and loads a registered form without showing it: nullptr when it refused to open, did not
// open whole or had nothing to show. The caller shows it (showModeless, runModal) or deletes it.
QWidget* makeLoadedForm(const QString& formName, const QVariantMap& members = {});

}  // namespace vitalora
