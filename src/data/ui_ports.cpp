#include "data/ui_ports.h"

#include <stdexcept>

namespace vitalora {

namespace {
std::unique_ptr<Dialogs>& dialogsPtr()
{
    static std::unique_ptr<Dialogs> d;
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
    dialogsPtr() = std::move(dialogs);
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
    return msgBox(text, MsgButtons::YesNo, MsgIcon::Question, title, defaultButton) == MsgResult::Yes;
}

}  // namespace vitalora
