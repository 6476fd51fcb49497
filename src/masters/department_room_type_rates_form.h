#pragma once
// frmdptrtyp, "Department RoomType wise Rate Percentages": one grid row per room type with the
// percentage kept for the department chosen with "Select &Department"; the "Perc" cells are edited
// in place. "&Save" replaces the department's percentages with the grid's (a blank cell as 0) and
// says "Data Saved"; "&Clear Rate" deletes them without a word; "&Back" and Escape close. No menu
// item opens it; it is registered by name. The rules and the saves are in
// masters/department_room_type_rates.h.

#include "data/grid_changes.h"
#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class GridCellEditor;
class ZevNum;

class frmdptrtyp : public QWidget {
    Q_OBJECT
public:
    explicit frmdptrtyp(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label3;
    QPushButton* cmdSelDept;
    QLabel* lbldptname;
    QTableWidget* MSHFlexGrid1;
    QPushButton* cmdSave;
    QPushButton* cmdClear;
    QPushButton* cmdBack;

    // The departments Save and Clear Rate act on: none, or the one chosen last.
    QStringList selectedDepartments;

    // The empty grid: its headings and widths, one empty row.
    void mshflexgridload();
    // Deletes the stored percentages of the selected departments.
    void clearrate();
    // The window's load (run by the opener): the empty grid, then one row per room type.
    void load();
    void selectDepartment();
    void save();
    void closeForm();
    // The cell editor open now (a ZevNum named kvTextBox1), or nullptr.
    ZevNum* kvTextBox1() const;

protected:
private:
    GridCellEditor* editing_;
    GridRowValues loaded_; // the chosen department's percentages as shown, which the save compares with
};

} // namespace vitalora
