#pragma once
// frmsurgery, "Surgery Details": one surgery of an admitted patient with its charges on five tabs
// ("S&urgery", "&Anesthesia", "&Medicines", "&OT Charges", "&Other &Informations"), its totals and
// a grand total; "&Save", "&Cancel", "&Delete", "E&xit"; F2 the next tab, F3 the stored surgeries,
// F5 the managers' "Define groups" panel, F6 blanks a grid row, Esc closes. The rules, the save,
// the delete and the load are in ipd/bill/surgery.h.

#include "ipd/bill/surgery.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

class frmsurgery : public QWidget {
    Q_OBJECT
public:
    explicit frmsurgery(QWidget* parent = nullptr);

    QLineEdit* TEXT3;
    QLineEdit* Text1;
    QLabel* patinfo;
    QDateEdit* kvdate1;
    QLineEdit* Text2;
    QLineEdit* Text4;
    QLineEdit* Text8;
    QLineEdit* Text9;
    QLineEdit* Text10;
    QLabel* Label14;
    QLineEdit* txtTotal;
    QTabWidget* SSTab1;
    QTableWidget* fg1;
    QTableWidget* FG3;
    QTableWidget* fg2;
    QTableWidget* FG4;
    QLineEdit* stot;
    QLineEdit* atot;
    QLineEdit* mtot;
    QLineEdit* othtot;
    QLineEdit* ottot;
    QLineEdit* TOTCHARGE;
    QLabel* Label8;
    QLineEdit* totamt;
    QLineEdit* TGASCHARGE;
    QLabel* Label9;
    QLineEdit* tgasamt;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command5;
    QGroupBox* Frame1;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command4;

    // The opening state: tab 0, empty boxes and grids, the next number proposed. The window's load
    // (run by the opener), and its state again after a save, a deletion and Cancel.
    void formLoad();
    // The steps of the tab now shown.
    void SSTab1_Click(int tab);
    Amount SURGERYTOTAL();
    void anesthesiatotal();
    void medicinetotal();
    void othertotal();
    void OTtotal();
    void totalamt();
    // Loads the stored surgery of the number in TEXT3, then locks the box when it holds a number.
    void TEXT3_LostFocus();
    void Text1_Validate();
    void Text10_Validate();
    void otCode_Validate(QLineEdit* box);
    void save();
    void deleteSurgery();
    void cancel();
    void closeForm();
    // The F3 list of stored surgeries.
    void searchSurgery();
    // The "Define groups" panel.
    void Combo1_Click();
    void addGroups();
    void clearGroups();
    // What the form holds, for the rules.
    SurgerySheet gather() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The groups of the chosen store in Combo2 (Combo1_Click, and the opening).
    void showGroups();
    void buildGrid(QTableWidget* grid, const QList<std::pair<const char*, int>>& columns);
    void setupDoctorGrid(QTableWidget* grid, const char* codeEditor, const char* amountEditor, const QString& group);
    void setupItemGrid(QTableWidget* grid, const char* codeEditor, const char* amountEditor, const QString& group);
    // The commit's follow-up: a row appended at the end, the row amount, the next cell, the total.
    void gridCommitted(QTableWidget* grid, const QModelIndex& index);
    void gridTotal(QTableWidget* grid);
    bool doctorCodeEntered(QTableWidget* grid, int row, int column, QVariant& value, const QString& group);
    bool itemCodeEntered(QTableWidget* grid, int row, QVariant& value, const QString& group);
    // The department filter of a group; nothing (after the message) when the group is not defined.
    std::optional<QString> groupFilter(const QString& group);
    void otAmounts();
    void showAmount(QLineEdit* box, double amount);
    void clearForm();
    void showSheet(const LoadedSurgery& loaded);
    bool formKey(QKeyEvent* event);
    bool gridKey(QTableWidget* grid, QKeyEvent* event);
    void focusControl(const QString& name);
    QString cell(const QTableWidget* grid, int row, int column) const;
    void setCell(QTableWidget* grid, int row, int column, const QString& text);
    QStringList rowOf(const QTableWidget* grid, int row) const;
    QList<QStringList> rowsOf(const QTableWidget* grid) const;
    void fillRows(QTableWidget* grid, const QList<QStringList>& rows);
    QString patientCode() const;

    bool loading_ = false;     // TEXT3's "gh" mark: the F3 list is open
    bool settingRef_ = false;  // Text1's "ASD" mark: the load writes the registration
    bool stored_ = false;      // the number names a stored surgery
};

void registerSurgeryForm();

}  // namespace vitalora
