#pragma once
// A grid's cell typed as a clerk types it: the first key on the grid, which has the focus, opens the
// cell's editor (the grid-cell editing helper's), the other keys go into the editor, and Enter ends
// the edit.

#include "ui/grid_cell_editor.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace vitalora::test {

// The keys typed into the cell, Enter not yet pressed: the editor they went into, for a look at it
// before the edit ends; null (a failure added) when none opened. A cell whose editor opens on Enter
// rather than on a typed key (a date's): openOnEnter, and every key goes into the editor.
inline QWidget* typeIntoCell(QTableView* grid, int row, int column, const QString& keys, bool openOnEnter = false)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    if (openOnEnter)
        QTest::keyClick(grid, Qt::Key_Return);
    else
        QTest::keyClicks(grid, keys.left(1));
    QWidget* editor = GridCellEditor::of(grid)->editor();
    EXPECT_NE(editor, nullptr) << "cell " << row << "," << column << " typed " << keys.toStdString();
    if (editor)
        QTest::keyClicks(editor, openOnEnter ? keys : keys.mid(1));
    return editor;
}

// The same, ended with Enter.
inline void enterIntoCell(QTableView* grid, int row, int column, const QString& keys, bool openOnEnter = false)
{
    if (QWidget* editor = typeIntoCell(grid, row, column, keys, openOnEnter))
        QTest::keyClick(editor, Qt::Key_Return);
}

}  // namespace vitalora::test
