#include "support/fixture.h"

#include "data/app_state.h"
#include "data/error.h"
#include "ui/qt_dialogs.h"

namespace vitalora::test {

void VitaloraTest::SetUp()
{
    home_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(home_->isValid());
    qputenv("VITALORA_HOME", home_->path().toUtf8());
    resetApp();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs_ = dialogs.get();
    installDialogs(std::move(dialogs));
    installFormOpener(std::make_unique<QtFormOpener>());
    installModalDriver(&forms_);
}

void VitaloraTest::TearDown()
{
    dialogs_->verifyDone();
    forms_.verifyDone();
    installModalDriver(nullptr);
    installDialogs(nullptr);
    dialogs_ = nullptr;
    resetApp();
}

int errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

void cacheTuning(const QString& code, const QString& value)
{
    if (syprop* p = app().tuningCache.find(code))
        p->varval = value;
    else
        app().tuningCache.add(syprop{code, code, value}, code);
}

QString refusalOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        EXPECT_TRUE(isRefusal(e)) << "error " << e.number() << ": " << e.description().toStdString();
        return e.description();
    }
    return {};
}

}  // namespace vitalora::test
