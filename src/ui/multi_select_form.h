#pragma once
// MULSEL: the modal multiple-select picker over rows an opener has already opened. The user marks
// and unmarks rows (a click or Enter; "&Select All", "&Un Select All"; a group by a condition with
// F6), moves by type-ahead on the current order and with Find (F3), re-sorts by the order buttons,
// and closes with F5, "&Ok" or the close box; the codes of the marked rows are then in the
// opener's collection (retcoll), in the order they were marked. Escape does nothing.
//
// The opener sets the members, calls formuse() (which loads the picker; errors of the first
// loading steps reach the opener), sets the caption and shows it with runModal. With EDITCOL set
// the grid has an editable column before the mark column; when the picker closes EDITCOL holds the
// value typed for each code, under the code as key. With a memory key (TAGNAME) the picker
// remembers its order and column widths in TAGMEMO.

#include "data/collection.h"
#include "data/sql_fragment.h"
#include "ui/multi_select.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QList>
#include <memory>

class QWidget;

namespace vitalora {

class Connection;
class Recordset;
class clsHandleFormEvents;
struct MultiSelectRequest;

class MULSEL : public QDialog {
    Q_OBJECT
public:
    explicit MULSEL(QWidget* parent = nullptr);
    ~MULSEL() override;

    // Set by the opener before formuse().
    Recordset* rs2 = nullptr;          // the rows, sorted, at least one; owned by the opener
    QString prkey;                     // the type-ahead prefix (the picker's own)
    QString prevvalue;                 // the code the user had typed
    QString addfunc;                   // add-new function of GlobalFunc; not blank shows "&Add"
    Collection<QString>* retcoll = nullptr;   // receives the chosen codes; the picker's own when unset
    QString deflens;                   // column widths (multi_select.h, parsePickerWidths)
    int gridcols = 0;                  // not 0: only that many result columns are shown
    QString srchdb = QStringLiteral("NAME");
    QString fcap = QStringLiteral("Search Form");
    SqlFragment QUERY;                 // the list statement without ORDER BY
    QString currord;                   // the starting order
    QString ordstr;                    // the order choices (multi_select.h, buildPickerOrders)
    QString corder;                    // the current order
    QString codefld;                   // the code column; blank: the first
    Collection<QString> Orders;        // filled at load: caption under the order expression
    Collection<QVariant>* EDITCOL = nullptr;   // set: an editable column; receives its values
    Connection* TMPCONN = nullptr;     // nullptr: dbConnection()
    QString XYZ;
    QString TAGNAME;                   // memory key
    Collection<QString>* coll_AlreadySelectedItemsinCaseofMultiple = nullptr;

    // Loads the picker when it is not loaded yet, and puts the cursor on the first row, column 1.
    void formuse();
    // The first column whose heading matches the search column chosen; -1 for none.
    int getColumnNoinSerach() const;
    // Shows the names of the marked rows below the grid.
    void ShowSelectedService();
    // Marks the rows of the codes to show as chosen.
    void preFillCollectionwithSelected();
    void selectIteminGrid(const QString& code);
    // Offers every column heading as a search column.
    void searchcomboFill();
    // Writes the open in-cell editor's value into its cell.
    void GRIDFOCUS();
    // Marks or unmarks the current row.
    void chkkey();
    // Reads the rows again in the current order.
    void REDRAWGRID();
    int getcodecol() const { return codeColumn_; }
    // Opens the in-cell editor of the current cell: key 0 to 32 opens it on the cell's value, a
    // digit on that digit.
    void MSHFlexGridEdit(int key);
    // Pages the grids under the screen point (the form event hook calls it).
    Q_INVOKABLE void MouseWheel(int keys, int rotation, int x, int y);

    void selectAll();
    void unselectAll();
    // F6: marks a group of rows through the condition prompt.
    void selectGroup();
    // F3 and "F3: Find".
    void findNext();

    QTableView* grid() const { return MSHFlexGrid1; }
    MultiSelectModel* model() const { return model_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void loadColumns();
    void setColumnTwips(int column, int twips);
    void buildOrderButtons();
    int findCodeColumn() const;
    void loadRemembered();
    void reopenRows();
    void changeOrder(const QString& order);
    void addClicked();
    void typeAhead(int character);
    void setCurrentCell(int row, int column);
    void finish();
    void unload();
    bool editKey(int key);

    QTableView* MSHFlexGrid1;
    MultiSelectModel* model_;
    std::unique_ptr<MultiSelection> selection_;
    Collection<QString> ownChosen_;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* LBLSELECTED;
    QPlainTextEdit* TXTLIST;
    QComboBox* cmbSearchon;
    QLineEdit* txtSearchText;
    QPushButton* cmdSearch;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* cmdAdd;
    QWidget* orderButtons_;
    QPushButton* Command0_0;
    QList<QPushButton*> Command0;

    PickerOrders orders_;
    std::unique_ptr<clsHandleFormEvents> formEvents_;
    int codeColumn_ = 0;
    bool loaded_ = false;
    bool unloaded_ = false;
};

// Opens the picker as validateCode asks (installed with installMultiSelectPicker at start-up).
void showMultiSelectPicker(MultiSelectRequest& request);

}  // namespace vitalora
