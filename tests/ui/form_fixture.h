#pragma once
// A small window to host the controls under test, shown and active so that focus and key
// handling behave as they do for a user.

#include "support/fixture.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace vitalora::test {

class FormTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        form_ = std::make_unique<QWidget>();
        form_->setObjectName(QStringLiteral("testForm"));
        layout_ = new QVBoxLayout(form_.get());
    }
    void TearDown() override
    {
        form_.reset();
        VitaloraTest::TearDown();
    }

    template <typename W>
    W* add(const QString& name)
    {
        auto* w = new W(form_.get());
        w->setObjectName(name);
        layout_->addWidget(w);
        return w;
    }

    void showForm()
    {
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    // Gives the control the focus as Tab would, and checks that it has it.
    void focusOn(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }

    QWidget* form() const { return form_.get(); }

private:
    std::unique_ptr<QWidget> form_;
    QVBoxLayout* layout_ = nullptr;
};

}  // namespace vitalora::test
