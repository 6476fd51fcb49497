#include "core/startup.h"

#include "core/main_window.h"
#include "data/error.h"

#include <QApplication>

namespace vitalora {

namespace {
bool g_restart = false;
}

void requestRestart()
{
    g_restart = true;
}

MainOutcome Main()
{
    g_restart = false;
    MDIForm1 mainWindow;
    mainWindow.show();
    QApplication::exec();
    return g_restart ? MainOutcome::Restart : MainOutcome::Quit;
}

int runProgram()
{
    try {
        while (Main() == MainOutcome::Restart) {
        }
        return 0;
    } catch (const ProgramEnd& end) {
        return end.code;
    }
}

}  // namespace vitalora
