#pragma once
// frmadvice ("Doctor's Advice Form"): the doctor's advice lines of an admission. "Patient's Regn.
// No." Text1 (checked when left; the box is locked once a patient is chosen, so lines are only ever
// saved under the registration they were entered for), patname, the grid fg1 (Date, Time, Cons.,
// C. Name, Drugs, D. Name, Dose, Route, Freq., Staff and the hidden remarks), "&Cancel" Command1
// (starts afresh), "&Save" Command2, "E&xit" Command3; the remarks box remtxt in Frame1 "Remarks".
// Cells are edited through the grid cell editor: the time check on Time, the consultant list on
// Cons., the medicine list (several at once fill the rows below) on Drugs; a blank Dose, Route,
// Freq. or Staff repeats the line above. Keys: F6 blanks the current row after a question, F7
// opens the remarks, Esc closes without saving. Rules in clinical_records.h.

#include "clinical/clinical_records.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmadvice : public QWidget {
    Q_OBJECT
public:
    explicit frmadvice(QWidget* parent = nullptr);

    void Form_Load();
    void mshflexgridload();
    void Text1_Validate();
    void loaddata();
    bool Command2_Click();   // save; true when saved
    void Command1_Click();   // cancel
    AdviceRecord gridRecord() const;

    QLineEdit* Text1;
    QLabel* patname;
    QTableWidget* fg1;
    QGroupBox* Frame1;
    QPlainTextEdit* remtxt;
    QPushButton *Command1, *Command2, *Command3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GRIDFOCUS(int row, int column);
    bool txtCheck(int row, int column, QVariant& value);
    void openRemarks();
    void storeRemarks();

    AdviceRecord loaded_;
    bool validating_ = false;
};

void registerAdviceForms();

}  // namespace vitalora
