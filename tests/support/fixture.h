#pragma once
// The base of every test that touches program state: a fresh program folder ($VITALORA_HOME), a
// fresh configuration folder apart from it ($VITALORA_CONFIG, where the key of the stored
// passwords lives), a fresh app(), scripted dialogs and a scripted modal-form driver, checked at
// the end. The schema and the forms and procedures registered by name are put back as the test
// found them and the windows it left open are closed, so that a test sees the same program
// whatever ran before it in the same process.

#include "data/amount.h"
#include "data/main_procedures.h"
#include "data/schema_registry.h"
#include "support/money_writes_support.h"
#include "support/scripted_ui.h"
#include "ui/form_runner.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace vitalora {

// An amount in a failed expectation: its paise and its text.
inline void PrintTo(const Amount& amount, std::ostream* out)
{
    *out << amount.paise() << " paise (" << amount.text().toStdString() << ')';
}

} // namespace vitalora

namespace vitalora::test {

class VitaloraTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedDialogs& ui() { return *dialogs_; }
    // The program's own boxes (QtDialogs) in place of the script, for a test of the boxes
    // themselves: what the script still expected must have been shown, and ui() is not called
    // after it.
    void installProgramDialogs();
    ScriptedForms& modal() { return forms_; }
    QString home() const { return home_->path(); }
    QString configFolder() const { return config_->path(); }
    // The error log switched on (syenablelog Y), and what the log files in the program folder hold.
    static void logErrors();
    QByteArray loggedText() const;
    // Takes the registries as they stand as the ones to put back at the end (after a set-up that
    // fills them once a process).
    void keepRegistries();

private:
    static void resetLoggedInUser();
    // The test's own writes of the money tables (a test that wants the program's refusals closes it
    // with SupportMoneyWrites::Suspended).
    std::optional<SupportMoneyWrites> moneyWrites_;
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> config_;
    ScriptedDialogs* dialogs_ = nullptr;   // owned by the installed port
    ScriptedForms forms_;
    RegisteredForms registeredForms_;
    std::optional<MainProcedures> procedures_;
    SchemaRegistry schema_;
};

// The number of the Error the call raises; 0 when it raises none.
int errorNumberOf(const std::function<void()>& f);
// Sets a setting in the settings cache (added when the cache has none of that code).
void cacheTuning(const QString& code, const QString& value);

// The message of the rule's refusal (SaveRefused) the call raises; empty when it raises none. Any
// other error fails the test.
QString refusalOf(const std::function<void()>& f);

}  // namespace vitalora::test
