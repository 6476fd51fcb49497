#pragma once
// The base of every test that touches program state: a fresh program folder ($VITALORA_HOME),
// a fresh app(), scripted dialogs and a scripted modal-form driver, checked at the end.

#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace vitalora::test {

class VitaloraTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedDialogs& ui() { return *dialogs_; }
    ScriptedForms& modal() { return forms_; }
    QString home() const { return home_->path(); }

private:
    std::unique_ptr<QTemporaryDir> home_;
    ScriptedDialogs* dialogs_ = nullptr;   // owned by the installed port
    ScriptedForms forms_;
};

// The number of the Error the call raises; 0 when it raises none.
int errorNumberOf(const std::function<void()>& f);
// Sets a setting in the settings cache (added when the cache has none of that code).
void cacheTuning(const QString& code, const QString& value);

// The message of the rule's refusal (SaveRefused) the call raises; empty when it raises none. Any
// other error fails the test.
QString refusalOf(const std::function<void()>& f);

}  // namespace vitalora::test
