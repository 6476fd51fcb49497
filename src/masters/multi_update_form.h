#pragma once
// frmMultiupdate ("Update"): the grid view of a master. The rows of one table in a grid, the code
// in column 0; cells of editable columns are edited in place (Text1, kvtxtedit, kvdate1) and their
// row marked changed; "&Ok" writes the changed rows (masters/multi_update.h) after asking the
// master's "OK" hook, "&Cancel" leaves. "Find" moves to the row whose order column begins with
// Text2; "&Find" and "Ne&xt" search the column chosen in List1 for TEXT3. Enter or a double-click
// on a column with a double-click function calls it by name; on a grid with nothing to edit (a pick
// list such as "Choose PAnel") a click chooses the row and Enter or a double-click on any of its
// cells runs the row's function. hideok hides "&Ok".

#include "data/recordset.h"
#include "data/sql_fragment.h"
#include "masters/field_definitions.h"
#include "masters/multi_update.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QPointer>

namespace vitalora {

class GridCellEditor;
class ZevNum;

class frmMultiupdate : public QDialog {
    Q_OBJECT
public:
    explicit frmMultiupdate(QWidget* parent = nullptr);
    // The window's load (run by its opener, runMadeForm): the table's rows in the grid.
    void load();

    bool tmpnewvar = false;
    QString RSETTYPE;
    Recordset rs1;
    SelectList rsFields;
    bool hideok = false;
    QString tabname;
    SqlFragment WhereClause;
    QString Orders;
    FieldList fldcoll;
    QString formCAPTION;
    QString deforder;
    bool tabcont = false;
    QString currorder;
    ControlList contcol;
    QString sqlquery;
    bool addnew = false;
    QString metag;

    // Builds the grid from the rows (called once when the form is shown).
    void loadgrid();
    // The rows the user changed (marked "Y"), each with its code and the values under the column
    // names, the open cell edit committed first.
    QList<ChangedRow> changedRows();
    // Starts editing the current cell with the typed character, or runs the column's double-click
    // function on Enter (13).
    void gridedit(int keyAscii);

    QTableWidget* MSHFlexGrid1;
    QPointer<QLineEdit> Text1;
    QPointer<ZevNum> kvtxtedit;
    QPointer<QDateEdit> kvdate1;
    QListWidget* List1;
    QLineEdit* TEXT3;
    QLineEdit* Text2;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* cmdFind;
    QPushButton* cmdNext;
    QPushButton* cmdSeek;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const FldProps* fieldOfColumn(int column) const;
    // The function that Enter or a double-click on a read-only cell of the column runs; empty when none.
    QString rowAction(int column) const;
    int markColumn() const;
    void ok();
    void seek();
    void findText(bool fromFirst);
    bool validateText(int column, QVariant& value);

    GridCellEditor* editor_ = nullptr;
};

}  // namespace vitalora
