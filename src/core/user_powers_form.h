#pragma once
// PowerToUsers, "Power To Users": one grid of all users and their Y/N powers; "&OK" saves every row
// and closes, "E&xit" closes without saving. The rules and the save are in core/user_powers.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

class PowerToUsers : public QWidget {
    Q_OBJECT
public:
    explicit PowerToUsers(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QTableWidget* fg1;
    QPushButton* Command1;
    QPushButton* Command2;

    // Fills the grid: the headings of USERPOWERS' columns, then every user with their powers.
    void fillfg();
    // After an edit: on to the next cell, one column to the right or column 1 of the next row.
    void GRIDFOCUS();
    // "&OK": asks, saves every row and closes; a failure is said and the form stays.
    void save();
    void closeForm();

protected:

private:
    GridCellEditor* editing_;
};

}  // namespace vitalora
