/*
 * Keeps one dialog service and one form opener for the whole program and hands them out by
 * reference. A dialog service is wrapped when it is installed, so a call through dialogs(), msgBox
 * or askYesNo reaches the wrapper first, which forwards it to the service. installedDialogs() goes
 * round the wrapper. Installing must come before use: until then the getters throw
 * std::logic_error.
 */
#include "data/ui_ports.h"

#include "data/load_pause.h"

#include <stdexcept>

namespace vitalora {

namespace {

// The service installed, with the running window's load paused for every box it shows (the wait
// windows stay inside the load: they show and go on, and serve events through serveEvents).
class PausingDialogs : public Dialogs {
public:
    explicit PausingDialogs(std::unique_ptr<Dialogs> installed) : installed_(std::move(installed)) {}
    Dialogs& installed() { return *installed_; }

    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      int defaultButton) override
    {
        // A named local lives until the service has returned or thrown; an unnamed temporary would
        // be destroyed before the box opens.
        const WindowLoadPause clerksTurn;
        return installed_->message(text, buttons, icon, title, defaultButton);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        const WindowLoadPause clerksTurn;
        return installed_->input(prompt, title, defaultText);
    }
    QString openFile(const QString& title, const QString& folder, const QString& filter) override
    {
        const WindowLoadPause clerksTurn;
        return installed_->openFile(title, folder, filter);
    }
    QString saveFile(const QString& title, const QString& suggested, const QString& filter) override
    {
        const WindowLoadPause clerksTurn;
        return installed_->saveFile(title, suggested, filter);
    }
    QString choosePrinter(const QString& current) override
    {
        const WindowLoadPause clerksTurn;
        return installed_->choosePrinter(current);
    }
    std::optional<QFont> chooseFont(const QFont& current) override
    {
        const WindowLoadPause clerksTurn;
        return installed_->chooseFont(current);
    }
    std::optional<QColor> chooseColour(const QColor& current) override
    {
        const WindowLoadPause clerksTurn;
        return installed_->chooseColour(current);
    }
    std::unique_ptr<WaitWindow> showWait(const QString& text, const QString& footer) override
    {
        // The wait window returned outlives this call, so a local pause here would not cover the
        // time it is shown.
        return installed_->showWait(text, footer);
    }
    std::unique_ptr<WaitWindow> showProgress(const QString& caption, qsizetype maximum) override
    {
        return installed_->showProgress(caption, maximum);
    }

private:
    std::unique_ptr<Dialogs> installed_;
};

std::unique_ptr<PausingDialogs>& dialogsPtr()
{
    // Built on the first call, so the holder exists however early an install or a getter runs.
    static std::unique_ptr<PausingDialogs> d;
    return d;
}
std::unique_ptr<FormOpener>& formsPtr()
{
    static std::unique_ptr<FormOpener> f;
    return f;
}
}  // namespace

void installDialogs(std::unique_ptr<Dialogs> dialogs)
{
    // Null uninstalls: wrapping it would give a non-null holder that passes the check in dialogs()
    // and then dereferences null. A replacement destroys the former wrapper and its service, so
    // references obtained earlier must not be kept.
    dialogsPtr() = dialogs ? std::make_unique<PausingDialogs>(std::move(dialogs)) : nullptr;
}

void installFormOpener(std::unique_ptr<FormOpener> opener)
{
    formsPtr() = std::move(opener);
}

Dialogs& dialogs()
{
    if (!dialogsPtr())
        throw std::logic_error("no dialog service is installed");
    return *dialogsPtr();
}

Dialogs& installedDialogs()
{
    if (!dialogsPtr())
        throw std::logic_error("no dialog service is installed");
    // Boxes shown through this reference do not pause the load.
    return dialogsPtr()->installed();
}

FormOpener& forms()
{
    if (!formsPtr())
        throw std::logic_error("no form opener is installed");
    return *formsPtr();
}

MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton)
{
    return dialogs().message(text, buttons, icon, title, defaultButton);
}

bool askYesNo(const QString& text, const QString& title, int defaultButton)
{
    // Every result other than Yes counts as a refusal.
    return msgBox(text, MsgButtons::YesNo, MsgIcon::Question, title, defaultButton) == MsgResult::Yes;
}

}  // namespace vitalora
