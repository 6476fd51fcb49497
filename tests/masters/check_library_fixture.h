#pragma once
// The fixture of the check library tests: the entry engine's libraries registered, and every
// entry form, library member and master hook a test left behind removed after it.

#include "support/test_database.h"

#include "masters/entry_form.h"
#include "masters/master_hooks.h"
#include "ui/function_libraries.h"

#include <QApplication>

namespace vitalora::test {

class CheckLibraryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerEntryForms();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<dbformgrid*>(w))
                delete w;
        globalFunc().clear();
        commFunc().clear();
        clearMasterHooks();
        DbTest::TearDown();
    }

    // The entry form a master opener showed.
    static dbformgrid* openForm()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<dbformgrid*>(w); form && form->isVisible())
                return form;
        return nullptr;
    }
};

}  // namespace vitalora::test
