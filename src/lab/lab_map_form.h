#pragma once
// frmLabMap, "Mapping Lab Codes With Zq": a lab department's services (grid fg1: "Zq Code",
// "Name", "Lab Code") whose lab codes are typed into the grid, checked against the lab's test
// library and stored at once; F6 removes a row's mapping; "&OK" and Escape close and the link is
// closed with the form. The rules are in lab/lab_map.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

class frmLabMap : public QWidget {
    Q_OBJECT
public:
    explicit frmLabMap(QWidget* parent = nullptr);
    ~frmLabMap() override;

    QLabel* Label1;
    QLineEdit* Text1;
    QTableWidget* fg1;
    QPushButton* Command1;

    void mshflexgridload();
    void fillfg();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void departmentValidate();
    bool labCodeCheck(int row, QVariant& value);
    void removeMapping();

    GridCellEditor* editing_;
    QString department_;
};

}  // namespace vitalora
