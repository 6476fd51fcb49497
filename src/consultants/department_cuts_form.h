#pragma once
// The department-wise cuts: the list frmdeptwisecuts, "Department wise Cuts", opens for the chosen
// department the cut grid frmdefcut, "Define Cuts": every consultant against the ten percentage
// columns (General, OPD and IPD shown; Credit OPD, Package, the referral kinds and the additional
// consultant hidden but loaded and saved). "&Enter" fills the blank and zero cells of the column
// chosen in cboPerc with the value of kvTextBox1, "&Blank Selected" (or F4) empties that column, F6
// the current cell; "&Save" replaces the department's rows; "&Previous Data" and "&Consultants"
// reload; "E&xit" and Escape close. With refbycut the forms work on the referred-by table. The
// rules and the save are in consultants/consultant_cuts.h.

#include "consultants/cut_form_parts.h"
#include "ui/widget_declarations.h"

namespace vitalora {

class frmdeptwisecuts : public CutDepartmentList {
    Q_OBJECT
public:
    explicit frmdeptwisecuts(QWidget* parent = nullptr);

protected:
    void openDepartment(const QString& code) override;
};

class frmdefcut : public CutGridForm {
    Q_OBJECT
public:
    explicit frmdefcut(QWidget* parent = nullptr);

    QString Scode;         // the department
    bool refbycut = false; // the referred-by table

    QLabel* Label1;
    QLabel* Label2;
    QLabel* lblCode;
    QLabel* Label4;
    QLabel* lblName;
    QTableWidget* fg2;
    QComboBox* cboPerc;
    ZevNum* kvTextBox1;
    QPushButton* Command1;
    QPushButton* Command6;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command2;
    QLabel* Label3;
    QLabel* lblProcess;

    // The grid's columns: code, name, then the ten percentages.
    enum Columns { ColCode = 0, ColName = 1, ColFirstCut = 2, ColCount = 12 };

    void SetColIndex() {}
    void loaddata();
    void mshflexgridload();
    // Reloads the grid from the table.
    void fillfg();
    void ResizeForm();
    // The cell editor open now (a ZevNum named txt), or nullptr.
    ZevNum* txt() const { return cellEditor(); }
    // The table the form works on.
    QString table() const { return departmentCutTable(refbycut); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    int choiceColumn(int index) const override;
    void saveRows(GridRowValues& loaded, const QList<CutRow>& rows, const CutSaveProgress& progress) override;
    GridRowValues cutValues(const QList<CutRow>& rows) const override;
};

} // namespace vitalora
