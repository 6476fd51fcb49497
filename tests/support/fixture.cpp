/*
 * Swaps the process-wide state around a test. SetUp points the environment at new folders before
 * it resets app() and installs the ports for dialogs and forms. keepRegistries then copies the
 * registries, and TearDown checks the scripts before it removes the ports and puts the copies
 * back. The free functions run a call and turn the Error it raises into a value to compare.
 */
#include "support/fixture.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/error.h"
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace vitalora::test {

void VitaloraTest::SetUp()
{
    // Opened first and released last in TearDown, so that the permit covers set-up, test and
    // clean-up alike.
    moneyWrites_.emplace();
    home_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(home_->isValid());
    qputenv("VITALORA_HOME", home_->path().toUtf8());
    config_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(config_->isValid());
    qputenv("VITALORA_CONFIG", config_->path().toUtf8());
    resetApp();
    resetLoggedInUser();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The pointer is taken before the move, which leaves dialogs empty.
    dialogs_ = dialogs.get();
    installDialogs(std::move(dialogs));
    installFormOpener(std::make_unique<QtFormOpener>());
    installModalDriver(&forms_);
    keepRegistries();
}

void VitaloraTest::installProgramDialogs()
{
    // Checked before the install below replaces the script; the null then tells TearDown that
    // there is no script left to check.
    dialogs_->verifyDone();
    dialogs_ = nullptr;
    installDialogs(std::make_unique<QtDialogs>());
}

void VitaloraTest::resetLoggedInUser()
{
    // The role and the hidden menu items live in the table of acts, beside app().
    setLoggedInRole(QString());
    setHiddenMenuItems({});
}

void VitaloraTest::keepRegistries()
{
    registeredForms_ = registeredForms();
    procedures_.emplace(mainProcedures());
    schema_ = schema();
}

void VitaloraTest::TearDown()
{
    if (dialogs_)
        dialogs_->verifyDone();
    forms_.verifyDone();
    // Windows a test left open are closed (a modeless form is deleted then), so that the next
    // test finds only its own.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->close();
    // A window that deletes itself on closing only posts that deletion; sending it here carries it
    // out at once, before the ports and app() are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    installModalDriver(nullptr);
    installDialogs(nullptr);
    dialogs_ = nullptr;
    resetApp();
    resetLoggedInUser();
    restoreRegisteredForms(std::move(registeredForms_));
    mainProcedures() = *procedures_;
    schema() = schema_;
    moneyWrites_.reset();
}

void VitaloraTest::logErrors()
{
    const QString code = QStringLiteral("syenablelog");
    if (app().tuningCache.contains(code))
        app().tuningCache.remove(code);
    app().tuningCache.add(syprop{code, QString(), QStringLiteral("Y")}, code);
}

QByteArray VitaloraTest::loggedText() const
{
    QByteArray logged;
    const QDir folder(home());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            logged += f.readAll();
    }
    return logged;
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
        // An expectation rather than an assertion, as gtest's fatal assertions need a void
        // function; the description is returned in either case.
        EXPECT_TRUE(isRefusal(e)) << "error " << e.number() << ": " << e.description().toStdString();
        return e.description();
    }
    return {};
}

}  // namespace vitalora::test
