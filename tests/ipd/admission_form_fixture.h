#pragma once
// The fixture of the IPD registration window's tests: the desk's user, the IPD masters, and the
// window opened, shown and active, and a new patient typed in.

#include "ipd/admission/admission_form.h"
#include "ipd_test_data.h"

#include <QDateTimeEdit>
#include <QLineEdit>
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

    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // A new patient for room R101 under consultant C1.
    static void fillIn(frmnewipdreg& form)
    {
        form.tadmtime->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
        form.tpatname->setText(QStringLiteral("Ravi Kumar"));
        form.tage->setText(QStringLiteral("52"));
        type(form.trefby, QStringLiteral("C1"));
        type(form.tconsin, QStringLiteral("C1"));
        type(form.troomno, QStringLiteral("R101"));
    }
};

} // namespace vitalora::test
