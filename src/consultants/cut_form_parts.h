#pragma once
// What the cut forms share: the department list that opens a cut grid (type-ahead on the sort
// column, Enter or a double-click opening the department), and the moves of a cut grid's rows
// into and out of CutRow lists. The rules and saves are in consultants/consultant_cuts.h.

#include "consultants/consultant_cuts.h"
#include "data/recordset.h"

#include <QWidget>

class QLabel;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vitalora {

class GridCellEditor;
class ZevNum;

// A department list over DMAST: "Code" and "Name" columns, sorted by code or name, type-ahead on
// the sort column; Enter or a double-click on a department opens its cut grid (openDepartment).
class CutDepartmentList : public QWidget {
    Q_OBJECT
public:
    explicit CutDepartmentList(const QString& formName, QWidget* parent = nullptr);

    bool refbycut = false;   // the mode handed on to every grid opened

    QTableWidget* MSHFlexGrid1;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* okbt;

    // Lays the grid out and loads it in the current sort order.
    void loaddata();
    void ResizeForm();
    // The type-ahead text typed so far.
    QString searchText() const { return search_; }

protected:
    // Opens the department's cut grid.
    virtual void openDepartment(const QString& code) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void typeAhead(int character);
    void openCurrent();

    QString sortColumn_ = QStringLiteral("Code");
    QString search_;
    Recordset rs_;
};

// A cut grid: a QTableWidget whose first two columns (code, name) are read-only and whose other
// columns are edited through a ZevNum with two decimals, named editorName.
GridCellEditor* makeCutGrid(QTableWidget* grid, const QString& editorName, int firstCell, int cellCount,
                            bool rightAligned);
// Fills the grid's rows (code, name, then the cells from column firstCell).
void showCutRows(QTableWidget* grid, const QList<CutRow>& rows, int firstCell);
// The grid's rows as CutRow lists: cellCount cells from column firstCell.
QList<CutRow> cutRowsOf(const QTableWidget* grid, int firstCell, int cellCount);
// The text of a cell ("" for none).
QString cellText(const QTableWidget* grid, int row, int column);
void setCellText(QTableWidget* grid, int row, int column, const QString& text);

}  // namespace vitalora
