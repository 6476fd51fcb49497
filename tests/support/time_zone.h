#pragma once
// The C library's time zone set inside the test process for a test's length (TZ and tzset), then the
// one before put back, so that what a test of local times checks does not hang on the machine's zone.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace vitalora::test {

class ZoneForTheTest {
public:
    explicit ZoneForTheTest(const char* zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneForTheTest()
    {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneForTheTest(const ZoneForTheTest&) = delete;
    ZoneForTheTest& operator=(const ZoneForTheTest&) = delete;

private:
    QByteArray saved_;
    bool had_;
};

} // namespace vitalora::test
