#pragma once
// frmclinicalrecord ("Clinical Records"): the clinical record of an admitted patient. "Regn. No."
// Text1 (checked when left: an admission not discharged, else the list of them; the box is then
// locked), patinfo (name and address), the tabs SSTab1 "C&linical Data" fg1 (DATE, TIME, one column
// per head of type C), "&Intake" fg2, "&Outtake" FG3, "&Medicines" FG4 (DATE, TIME, the medicine
// code, "DRUGS NAME") and "Clinical &Notes" fg5; "&Save" Command2, "&Cancel" Command1 (starts
// afresh), "E&xit" Command3. Cells are edited through the grid cell editor: a date editor on DATE,
// the time check on TIME (chktime), the medicine pick on the medicine code (this patient's
// prescription only). Keys: F6 blanks the grid's current row after a question, F2 the next tab,
// Esc closes without saving. Rules in clinical_records.h.

#include "clinical/clinical_records.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <array>

namespace vitalora {

class frmclinicalrecord : public QWidget {
    Q_OBJECT
public:
    explicit frmclinicalrecord(QWidget* parent = nullptr);

    // Empty box, fresh grids, tab 0: the window's load (run by the opener); also at Cancel and after
    // a save (clearRecord).
    void Form_Load();
    void mshflexgridload();
    void Text1_Validate();
    void loaddata();
    bool Command2_Click();   // save; true when saved
    void Command1_Click();   // cancel
    void SSTab1_Click();

    // The grids as the save reads them.
    ClinicalRecord gridRecord() const;
    QTableWidget* grid(int tab) const { return grids[tab]; }

    QLineEdit* Text1;
    QLabel* patinfo;
    QTabWidget* SSTab1;
    QTableWidget *fg1, *fg2, *FG3, *FG4, *fg5;
    std::array<QTableWidget*, kClinicalTabs> grids{};
    QPushButton *Command2, *Command1, *Command3;
    QLabel* Label4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clearRecord();
    void setUpGrid(int tab);
    void cellStored(int tab, int row, int column);
    void DELrowentry(int tab);
    bool medicinePick(int row, QVariant& value);

    ClinicalRecord loaded_;   // heads, kept values and stamp of the record loaded
    bool validating_ = false;
    // True once the form has loaded: the first click on the first tab leaves the focus where it is.
    bool firstTabClick = false;
};

void registerClinicalRecordForms();

}  // namespace vitalora
