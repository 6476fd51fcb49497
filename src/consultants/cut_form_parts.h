#pragma once
// What the cut forms share: the department list that opens a cut grid (type-ahead on the sort
// column, Enter or a double-click opening the department), and the moves of a cut grid's rows
// into and out of CutRow lists. The rules and saves are in consultants/consultant_cuts.h.

#include "consultants/consultant_cuts.h"
#include "data/recordset.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <functional>

class QKeyEvent;

namespace vitalora {

class Error;
class GridCellEditor;
class ZevNum;

// Type-ahead over a list grid filled from a recordset sorted on sortColumn: a printable character
// extends the search text when some row's sortColumn begins with the longer text (letter case
// ignored) and moves to that row, on its second column; Backspace shortens the text. label shows it.
void listTypeAhead(QTableWidget* grid, Recordset& rs, const QString& sortColumn, QString& search, int character,
                   QLabel* label, bool toTop);
// Fills a list grid with the recordset's rows (no row is edited); the first row becomes current.
void showListRows(QTableWidget* grid, Recordset& rs);
// A key on a list grid: Enter opens the current row, a printable character or Backspace goes to
// the type-ahead (inside the form's handler guard). True when the key was taken.
bool listGridKey(QWidget* form, QKeyEvent* key, const std::function<void()>& open,
                 const std::function<void(int character)>& typeAhead);

// A department list over DMAST: "Code" and "Name" columns, sorted by code or name, type-ahead on
// the sort column; Enter or a double-click on a department opens its cut grid (openDepartment);
// "&Ok" opens the department chosen in the list, if any, and closes the list.
class CutDepartmentList : public QWidget {
    Q_OBJECT
public:
    explicit CutDepartmentList(const QString& formName, QWidget* parent = nullptr);

    bool refbycut = false; // the mode handed on to every grid opened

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
    void resizeEvent(QResizeEvent* event) override;

private:
    void typeAhead(int character);
    void openCurrent();

    QString sortColumn_ = QStringLiteral("Code"); // a column of the department list
    QString search_;
    Recordset rs_;
    bool chosen_ = false; // the user has chosen a row since the list was filled
};

// A cut grid: a QTableWidget whose first two columns (code, name) are read-only and whose other
// columns are edited through a ZevNum with two decimals, named editorName.
GridCellEditor* makeCutGrid(QTableWidget* grid, const QString& editorName, int firstCell, int cellCount,
                            bool rightAligned);
// The grid half of a cut grid form: the fill and blank actions on the column chosen in the combo
// box, F4 (blank the chosen column), F6 (blank the current cell), Escape, and the save with its
// progress and messages. The form builds the widgets under their own names and hands them over.
class CutGridForm : public QWidget {
    Q_OBJECT
public:
    explicit CutGridForm(QWidget* parent = nullptr) : QWidget(parent) {}

    // Ends the cell editor's edit into the grid.
    void GRIDFOCUS();
    // Opens the cell editor (key: the character typed, 32 for a double-click).
    void EditGrid(int key);
    // Fills the blank and zero cells of the chosen column with the value box's text.
    void fill();
    // Empties the chosen column.
    void blankSelected();
    // Saves the grid; says "Data saved successfully." once the rows are committed.
    void save();
    // The cell editor open now, or nullptr.
    ZevNum* cellEditor() const;

protected:
    // The fill bar under the grid at y: the hint Label3, the column choice cboPerc with its
    // entries, the value box (valueName, two decimals, right-aligned) and the fill button.
    struct FillBar {
        QLabel* hint;
        QComboBox* choice;
        ZevNum* value;
        QPushButton* fill;
    };
    FillBar buildFillBar(int y, const char* valueName, const QString& fillCaption, const char* fillName,
                         const QStringList& choices);
    // Set by the form once its widgets are built.
    void setCutParts(QTableWidget* grid, QComboBox* choice, ZevNum* value, QLabel* progress, int firstCell,
                     int cellCount, bool f6BlanksCell);
    // The grid column of each entry of the choice box.
    virtual int choiceColumn(int index) const = 0;
    // Refused rows: the text to show (empty: may save).
    virtual QString saveRefusal(const QList<CutRow>&) const { return {}; }
    // Writes the rows changed since the load (loaded: cutValues of the rows loaded).
    virtual void saveRows(GridRowValues& loaded, const QList<CutRow>& rows, const CutSaveProgress& progress) = 0;
    // The rows as the save compares them.
    virtual GridRowValues cutValues(const QList<CutRow>& rows) const = 0;
    // The message of a failed save.
    virtual QString failureText(const Error& e) const;
    QList<CutRow> rows() const;
    void setRows(const QList<CutRow>& rows);
    // Shows the rows just read from the database: what a save compares with.
    void showLoadedRows(const QList<CutRow>& rows);
    void keyPressEvent(QKeyEvent* event) override;

    GridCellEditor* editing_ = nullptr;

private:
    int chosenColumn() const;

    QTableWidget* grid_ = nullptr;
    QComboBox* choice_ = nullptr;
    ZevNum* value_ = nullptr;
    QLabel* progress_ = nullptr;
    int firstCell_ = 2;
    int cellCount_ = 0;
    bool f6BlanksCell_ = true;
    GridRowValues asLoaded_;
};

// Fills the grid's rows (code, name, then the cells from column firstCell).
void showCutRows(QTableWidget* grid, const QList<CutRow>& rows, int firstCell);
// The grid's rows as CutRow lists: cellCount cells from column firstCell.
QList<CutRow> cutRowsOf(const QTableWidget* grid, int firstCell, int cellCount);
// The text of a cell ("" for none).
QString cellText(const QTableWidget* grid, int row, int column);
void setCellText(QTableWidget* grid, int row, int column, const QString& text);

} // namespace vitalora
