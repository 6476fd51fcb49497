#pragma once
// frmlabipd, "Lab Entry For IPD": the lab tests of an admitted patient, booked with the lab and
// charged on the bill. newentry True: add mode (registration box); False: edit mode (lab number
// box, title "UPDATE TESTS"). Grid fg1: "Test ID", "Test Name", "Rate", hidden "labcode"; F6 clears
// a row, F7 opens the concession panel Frame1; "&OK" saves, "E&xit" and Escape close. The rules
// and the save are in lab/lab_ipd_entry.h.

#include "lab/lab_ipd_entry.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

class frmlabipd : public QWidget {
    Q_OBJECT
public:
    explicit frmlabipd(QWidget* parent = nullptr);

    bool newentry = true;

    QLabel* Label1;
    QLabel* Label24;
    QLineEdit* tregno;
    QLabel* Label4;
    QLineEdit* Text2;
    QDateEdit* kvdate1;
    QLabel* lpatname;
    QLineEdit* Text4;
    QLabel* LReff;
    QLabel* LABCAP;
    QTableWidget* fg1;
    QLineEdit* amtTot;
    QLineEdit* Concamt;
    QLineEdit* netamt;
    QGroupBox* Frame1;
    QLineEdit* ttotamt;
    QLineEdit* tconcauth;
    QLineEdit* tconcp;
    QLineEdit* tconcamt;
    QLineEdit* tnetamt;
    QPushButton* Command1;
    QPushButton* Command2;

    // Form load: the mode's title and boxes, the date, the grid.
    void load();
    void mshflexgridload();
    void updateamt();
    void GRIDFOCUS(int row, int column);
    void save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void regnoValidate();
    void labNoValidate();
    void consultantValidate();
    void concessionAuthorityValidate();
    void concessionPercentValidate();
    void concessionAmountValidate();
    bool testCodeCheck(int row, QVariant& value);
    void scatter();
    void clearRow();
    void toggleConcession();
    void reset();

    LabIpdEntry entry_;
    GridCellEditor* editing_;
};

void registerLabForms();

}  // namespace vitalora
