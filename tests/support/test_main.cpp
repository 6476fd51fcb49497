// The shared main of every test executable: an offscreen QApplication, then GoogleTest. Started
// with --vitalora-child=NAME it runs a child routine instead (see child_process.h).

#include "support/child_process.h"

#include "data/app_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // With TZ unset the C library looks at /etc/localtime again for every local time it converts.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication application(argc, argv);
    // The key of the stored passwords: never the real configuration folder's (each fixture gives
    // its test a folder of its own).
    QTemporaryDir config;
    if (qEnvironmentVariableIsEmpty("VITALORA_CONFIG"))
        qputenv("VITALORA_CONFIG", config.path().toUtf8());
    // Documents draw in the program's own fonts: the first family a test draws loads them, so that
    // a test that draws nothing does not pay for them.
    if (const int code = vitalora::test::runChildIfAsked(argc, argv); code != -1)
        return code;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    vitalora::resetApp();
    return result;
}
