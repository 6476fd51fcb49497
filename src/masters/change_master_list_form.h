#pragma once
// chdpt, "Change Department name/ordno": the rows of the recordset its opener hands over (rs1), in
// one grid, every column under its field name. An updatable recordset (the department list) is
// edited in place: a changed cell is written back to its row at once; a read-only list (the
// service, consultant, medicine and room lists) is only looked through. "&Ok" closes. The form
// runs no SQL of its own.

#include "data/recordset.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class RecordsetGrid;

class chdpt : public QWidget {
    Q_OBJECT
public:
    explicit chdpt(QWidget* parent = nullptr);

    // Set before the form is shown; an empty recordset when the opener hands none over.
    Recordset rs1;

    QTableView* DataGrid1;
    QPushButton* okbt;

    // The window's load (run by the opener): binds the grid to rs1.
    void load();
    // Writes the edited row back; a refusal of the database is said and the row shows its stored
    // values again.
    void commitRow(int row);
    void closeForm();

private:
    RecordsetGrid* rows_;
};

}  // namespace vitalora
