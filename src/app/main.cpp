#include "core/startup.h"
#include "ui/qt_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vitalora"));
    QApplication::setApplicationName(QStringLiteral("Vitalora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vitalora"));
    vitalora::installWidgetPorts();
    return vitalora::runProgram();
}
