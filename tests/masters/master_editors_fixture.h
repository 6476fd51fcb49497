#pragma once
// The ground of the small master editors' tests: departments, statements, shown forms and scripted
// search lists.

#include "core/refusing_trigger.h"
#include "support/test_database.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "ui/search_list_form.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace vitalora::test {

class MasterEditorsTest : public DbTest {
protected:
    static void run(const QString& sql, const QVariantList& values = {}) { executeQuery(SqlFragment(sql, values)); }
    static void department(const QString& code, const QString& name, const QString& type)
    {
        run(QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES (?, ?, 'Y', ?)"), {code, name, type});
    }
    static int rows(const QString& table, const QString& condition = {}, const QVariantList& values = {})
    {
        return int(countRows(QStringLiteral("*"), table, SqlFragment(condition, values)));
    }
    // The rows of a query as "a|b|c" texts, in its order.
    static QStringList lines(const QString& sql, const QVariantList& values = {})
    {
        QStringList all;
        for (Recordset rs = openRecordset(SqlFragment(sql, values)); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells.append(nullToText(rs.value(c)).trimmed());
            all.append(cells.join(QLatin1Char('|')));
        }
        return all;
    }
    static void show(QWidget& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Gives the box the focus, types the text into it and leaves it with Tab.
    static void typeAndLeave(QWidget* box, const QString& text)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Scripts the next search list: notes its caption and codes, types the keys and takes the row;
    // with leave set it is left without a choice.
    void pickInList(const QString& keys, QString* caption = nullptr, QStringList* codes = nullptr, bool leave = false)
    {
        modal().expectForm(QStringLiteral("lISTfORM"), [=](QWidget* form) {
            auto* list = static_cast<lISTfORM*>(form);
            if (caption)
                *caption = list->windowTitle();
            if (codes) {
                codes->clear();
                for (list->rs1->moveFirst(); !list->rs1->eof(); list->rs1->moveNext())
                    codes->append(list->rs1->value(QStringLiteral("code")).toString().trimmed());
                list->rs1->moveFirst();
            }
            list->isEscapePress = leave;
            QTest::keyClicks(list->grid(), keys);
            QTest::keyClick(list->grid(), Qt::Key_Return);
        });
    }
    void leaveList() { pickInList(QString(), nullptr, nullptr, true); }
};

}  // namespace vitalora::test
