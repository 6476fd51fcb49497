#pragma once
// frmicd ("ICD"): the medical record of a discharged in-patient. "IPD No." Text1 (open after "Add"
// only), "No.Of Days" Text2, the admission and discharge dates kvdate1 and kvDate2 (shown only), the
// recovery date kvDate3, the patient labels lblpatname, lblAge, lblsex, lbladd, the ICD codes TEXT3,
// Text4, Text5 with their names Text6, Text7, Text8 (a code the masters lack opens its name box;
// leaving the name adds the code to ICDMAST), the result Combo1 and the consultant grid fg2
// (consultant, name, "No. Of Patient", one column per room type; hidden while the setting
// syicdfgrid is Y). Buttons: "Add" Command3, "Edit" Command4 (edits the record shown), "Back"
// Command5, "Next" Command6, "List" Command8, "Delete" Command7, "Exit" Command2; in entry mode
// "Save" Command1 and "Cancel" Command9. F6 on the grid empties a row after a question; Esc closes.
// Rules in medical_records.h.

#include "clinical/medical_records.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <array>

namespace vitalora {

class frmicd : public QWidget {
    Q_OBJECT
public:
    explicit frmicd(QWidget* parent = nullptr);

    void Form_Load();
    void mshflexgridload();
    void mrdentry();
    void Text1_Validate();
    void icdCode_Validate(int slot);   // 0, 1, 2: TEXT3, Text4, Text5
    void icdName_Validate(int slot);   // Text6, Text7, Text8
    bool Command1_Click();   // Save
    void Command3_Click();   // Add
    void Command4_Click();   // Edit
    void Command5_Click();   // Back
    void Command6_Click();   // Next
    void Command7_Click();   // Delete
    void Command8_Click();   // List
    void Command9_Click();   // Cancel
    void enable_buttoNS();
    void disable_buttons();

    // The boxes and the grid as the save reads them.
    MedicalRecord formRecord() const;
    bool inEntryMode() const;

    QLineEdit *Text1, *Text2;
    QDateEdit *kvdate1, *kvDate2, *kvDate3;
    QLabel *lblpatname, *lblAge, *lblsex, *lbladd;
    std::array<QLineEdit*, 3> codeBoxes{};   // TEXT3, Text4, Text5
    std::array<QLineEdit*, 3> nameBoxes{};   // Text6, Text7, Text8
    QComboBox* Combo1;
    QTableWidget* fg2;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8, *Command9;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRecord(const MedicalRecord& record);
    void showLines(const MedicalRecord& record);
    void setEntryInputs(bool enabled, bool number);
    void gridStored(int row, int column);
    // Hides or shows fg2; hidden, the ICD codes and the result move up by its height and "Save"
    // and "Cancel" by half of it.
    void showGrid(bool shown);

    QLabel* icdLabel_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    bool gridShown_ = true;
    QList<RecordRoomType> roomTypes_;
    MedicalRecord shown_;   // the record loaded: its kept lines and stamp
    bool validating_ = false;
};

void registerMedicalRecordForms();

}  // namespace vitalora
