#pragma once
// The fixture of the IPD registration window's tests: the desk's user, the IPD masters, and the
// window opened, shown and active.

#include "ipd/admission/admission_form.h"
#include "ipd_test_data.h"

#include <QTest>

namespace vitalora::test {

class AdmissionFormFixture : public IpdTest {
protected:
    static std::unique_ptr<frmnewipdreg> open(bool newentry = true)
    {
        auto form = std::make_unique<frmnewipdreg>();
        form->newentry = newentry;
        form->load();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

} // namespace vitalora::test
