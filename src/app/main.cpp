#include "app/program_forms.h"
#include "core/startup.h"
#include "ui/qt_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // With TZ unset the C library looks at /etc/localtime again for every local time it converts.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vitalora"));
    QApplication::setApplicationName(QStringLiteral("Vitalora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vitalora"));
    vitalora::installWidgetPorts();
    // The program state closes its database connections itself as the application object ends.
    return vitalora::runProgram(vitalora::registerProgramForms);
}
