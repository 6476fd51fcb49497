#pragma once
// The user-interface ports that code without widgets calls: message, question and input boxes,
// file, printer, font and colour choosers, wait windows, and opening a form by name. The widget
// library installs the real implementations at start-up; tests install scripted ones.

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace vitalora {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Numbered as the original message box answered, since stored rules compare with these.
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// A window saying that work is going on; it disappears when the object is destroyed.
class WaitWindow {
public:
    virtual ~WaitWindow() = default;
    virtual void setText(const QString& text) = 0;
    virtual void setFooter(const QString& text) = 0;
    // The progress bar of a window shown by showProgress; a plain wait window has none.
    virtual void setProgress(qsizetype value) { Q_UNUSED(value); }
    // The bar's new maximum, for a window that goes on over another set of rows.
    virtual void setProgressMaximum(qsizetype maximum) { Q_UNUSED(maximum); }
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // defaultButton counts from 1 (the first button), as the original did.
    virtual MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon,
                              const QString& title, int defaultButton) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // The chosen path, or an empty text when the user cancelled. filter: "Databases (*.db)".
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& suggested, const QString& filter) = 0;
    // The chosen printer's name, or an empty text when the user cancelled.
    virtual QString choosePrinter(const QString& current) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& current) = 0;
    virtual std::optional<QColor> chooseColour(const QColor& current) = 0;
    virtual std::unique_ptr<WaitWindow> showWait(const QString& text, const QString& footer) = 0;
    // PRMSG, "Performing Task": a wait window with a progress bar from 0 to maximum; its text is
    // the caption. Without a window of its own, the plain wait window.
    virtual std::unique_ptr<WaitWindow> showProgress(const QString& caption, qsizetype maximum)
    {
        Q_UNUSED(maximum);
        return showWait(caption, {});
    }
};

// Opens a form by its name. members are set on the form before it is shown; a modal form's
// public members are read back into the result when it closes.
class FormOpener {
public:
    virtual ~FormOpener() = default;
    virtual bool isBuilt(const QString& formName) const = 0;
    virtual QVariantMap open(const QString& formName, const QVariantMap& members, bool modal) = 0;
};

// Installs the service (nullptr: none). dialogs() then serves it with the running window's load
// paused for every box (data/load_pause.h): a handler run while one stands is a handler of its own.
void installDialogs(std::unique_ptr<Dialogs> dialogs);
void installFormOpener(std::unique_ptr<FormOpener> opener);
// The installed service, through the pause; throws std::logic_error when none is installed.
Dialogs& dialogs();
// The service as it was installed, without the pause (a test's script, to add to it).
Dialogs& installedDialogs();
FormOpener& forms();

// Shorthands for the common calls.
MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const QString& title = {}, int defaultButton = 1);
bool askYesNo(const QString& text, const QString& title = {}, int defaultButton = 1);

}  // namespace vitalora
