#pragma once
// The ground of the consultant cut tests: the master editors' ground (statements, rows as texts,
// shown forms, scripted search lists) with departments, services, consultants and room types.

#include "masters/master_editors_fixture.h"

#include <QApplication>

namespace vitalora::test {

// The shown top-level form of the class (a modeless form opened by name), or nullptr.
template <typename Form> Form* shownForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Form*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

class CutsTest : public MasterEditorsTest {
protected:
    static void department(const QString& code, const QString& name)
    {
        MasterEditorsTest::department(code, name, QStringLiteral("1"));
    }
    static void service(const QString& code, const QString& name, const QString& department, double rate = 100)
    {
        run(QStringLiteral("INSERT INTO SERVICE (code, name, grp, rate, type) VALUES (?, ?, ?, ?, '1')"),
            {code, name, department, rate});
    }
    static void consultant(const QString& code, const QString& name, const QString& group = QStringLiteral("D1"))
    {
        run(QStringLiteral("INSERT INTO CONSMAST (code, name, grp) VALUES (?, ?, ?)"), {code, name, group});
    }
    static void roomType(const QString& code)
    {
        run(QStringLiteral("INSERT INTO RTYPE (code, name) VALUES (?, ?)"), {code, code});
    }
    // The rows of the table (meeting the condition); a local list named rows hides rows().
    static int count(const QString& table, const QString& condition = {}) { return rows(table, condition); }
};

}  // namespace vitalora::test
