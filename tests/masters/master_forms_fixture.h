#pragma once
// The ground of the tests of masters over the entry form: statements, row counts, the open form of
// a tag, a field's box by its column, the side grid filled or typed into, and every form closed at
// the end.

#include "core/refusing_trigger.h"
#include "support/test_database.h"

#include "data/queries.h"
#include "masters/entry_form.h"
#include "masters/master_hooks.h"
#include "ui/function_libraries.h"
#include "ui/grid_cell_editor.h"
#include "ui/zev_num.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {

class MasterFormsTest : public DbTest {
protected:
    // The check libraries, the masters' hooks and their menu procedures, as start-up registers them.
    void SetUp() override
    {
        DbTest::SetUp();
        registerEntryForms();
    }
    void TearDown() override
    {
        // Deleting a form may take other windows with it: keep guarded pointers to the forms first.
        QList<QPointer<dbformgrid>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<dbformgrid*>(w))
                forms.append(f);
        for (const QPointer<dbformgrid>& f : forms)
            delete f.data();
        globalFunc().clear();
        commFunc().clear();
        clearMasterHooks();
        DbTest::TearDown();
    }

    static void sql(const QString& text, const QVariantList& values = {}) { executeQuery(SqlFragment(text, values)); }
    static int rows(const char* table, const QString& condition = QStringLiteral("1 = 1"), const QVariantList& values = {})
    {
        return int(countRows(QStringLiteral("*"), QString::fromLatin1(table), SqlFragment(condition, values)));
    }
    static QString stored(const char* table, const QString& code, const char* column, const char* key = "code")
    {
        return lookupField(QString::fromLatin1(key), code, QString::fromLatin1(table), QString::fromLatin1(column)).trimmed();
    }
    // The shown entry form of the tag (a closed one may wait to be deleted).
    static dbformgrid* opened(const QString& tag)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<dbformgrid*>(w); f && f->isVisible() && f->tag() == tag)
                return f;
        return nullptr;
    }
    // The input control of the field on the column.
    static QObject* control(dbformgrid* form, const char* column)
    {
        for (qsizetype i = 0; i < form->contcol.count(); ++i) {
            const txprops& f = form->contcol.item(QString::number(i));
            if (f.csource.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return f.cont.data();
        }
        return nullptr;
    }
    static QLineEdit* box(dbformgrid* form, const char* column) { return qobject_cast<QLineEdit*>(control(form, column)); }
    static void setField(dbformgrid* form, const char* column, const QString& text)
    {
        QObject* c = control(form, column);
        ASSERT_NE(c, nullptr) << column;
        c->setProperty("text", text);
    }
    static void setGrid(dbformgrid* form, const QList<QStringList>& lines)
    {
        form->MSHFlexGrid1->setRowCount(int(lines.size()));
        for (int r = 0; r < lines.size(); ++r)
            for (int c = 0; c < lines[r].size(); ++c)
                form->MSHFlexGrid1->setItem(r, c, new QTableWidgetItem(lines[r][c]));
    }
    static QString cell(dbformgrid* form, int row, int column)
    {
        const QTableWidgetItem* item = form->MSHFlexGrid1->item(row, column);
        return item ? item->text() : QString();
    }
    // Types the keys into a cell of the side grid through its editor and leaves it with Enter.
    static void typeInCell(dbformgrid* form, int row, int column, const QString& keys)
    {
        QTableWidget* grid = form->MSHFlexGrid1;
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, keys.left(1));
        QWidget* editor = GridCellEditor::of(grid)->editor();
        ASSERT_NE(editor, nullptr) << keys.toStdString();
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

}  // namespace vitalora::test
