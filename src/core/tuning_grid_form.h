#pragma once
// systune, "System Tuning...": the settings its opener hands over (rsx, an updatable recordset over
// SYSTUN: descr and value, the code as a hidden key when the query lacks it) in one grid. Only the
// last column, the value, is edited; an edited value is written back to its row at once. Password
// settings show masked and are edited in a masked box. "&Find" asks for a text and goes to the
// first setting whose code or description holds it, "Find &Next" to the next one; "Export" writes SYSTUN
// as XML, password settings left out; "&OK" closes. The opener rebuilds the settings cache.

#include "data/recordset.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class RecordsetGrid;

class systune : public QWidget {
    Q_OBJECT
public:
    explicit systune(QWidget* parent = nullptr);

    // Set before the form is shown.
    Recordset rsx;

    QTableView* DataGrid1;
    QPushButton* cmdfind;
    QPushButton* cmdfindnext;
    QPushButton* cmdexport;
    QPushButton* cmdok;

    // The window's load (run by the opener): binds the grid to rsx.
    void load();
    void find();
    void findNext();
    void closeForm();
    // Whether the grid row holds a password setting.
    bool isPasswordRow(int row) const;

protected:
private:
    void commitRow(int row);
    void markPasswordRows();
    // From row on, wrapping round: the first row whose description holds the text.
    void findFrom(int row);

    RecordsetGrid* rows_;
    QString findText_;
    QList<bool> passwordRows_;
};

}  // namespace vitalora
