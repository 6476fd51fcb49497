#pragma once
// The department and room-type wise cuts: the list frmdeptwisecutRoomTypewise ("Department and
// Room Type wise Cuts") opens for the chosen department the cut grid frmdefineroomwisecut: every consultant against
// every room type.
// "&Enter" fills the blank and zero cells of the room type chosen in cboPerc (or by a click on its
// heading) with the value of kvTextBox1; "&Blank Selected" or F4 empties that column; "&Save"
// replaces the department's rows with the cells above zero; "E&xit" and Escape close. With refbycut
// they work on refBycutroomwise. Rules and save: consultants/consultant_cuts.h.

#include "consultants/cut_form_parts.h"

namespace vitalora {

class frmdeptwisecutRoomTypewise : public CutDepartmentList {
    Q_OBJECT
public:
    explicit frmdeptwisecutRoomTypewise(QWidget* parent = nullptr);

protected:
    void openDepartment(const QString& code) override;
};

class frmdefineroomwisecut : public CutGridForm {
    Q_OBJECT
public:
    explicit frmdefineroomwisecut(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QString DEPCODE;       // the department
    bool refbycut = false; // the referred-by table

    QLabel* lblheading;
    QLabel* Label2;
    QLabel* lbldepcode;
    QLabel* Label4;
    QLabel* lbldepname;
    QTableWidget* fg1;
    QComboBox* cboPerc;
    ZevNum* kvTextBox1;
    QPushButton* cmdentervalue;
    QPushButton* cmdblankdata;
    QPushButton* cmsSave;
    QPushButton* cmdExit;
    QLabel* Label3;

    void gridcolno() {}
    // The columns: code, name, then one per room type (its code as heading).
    void gridload();
    // The consultants and the department's stored cuts.
    void Report();
    void savedate() { save(); }
    // The cell editor open now (a ZevNum named txt), or nullptr.
    ZevNum* txt() const { return cellEditor(); }
    QStringList roomTypes() const { return roomTypes_; }

protected:
    int choiceColumn(int index) const override { return 2 + index; }
    void saveRows(GridRowValues& loaded, const QList<CutRow>& rows, const CutSaveProgress& progress) override;
    GridRowValues cutValues(const QList<CutRow>& rows) const override;
    QString failureText(const Error& e) const override;

private:
    QStringList roomTypes_;
};

} // namespace vitalora
