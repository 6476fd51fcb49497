#pragma once
// dptlist: a small browse-and-find window over an open recordset (the departments, for the IPD
// entry window): order buttons that read the rows again in another order, type-ahead on the
// current order column, and a find on a chosen column. When it closes rs1 stays on the row that
// was current.

#include "data/collection.h"
#include "data/sql_fragment.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QList>

namespace vitalora {

class Recordset;
class RecordsetGrid;

class dptlist : public QDialog {
    Q_OBJECT
public:
    explicit dptlist(QWidget* parent = nullptr);

    Collection<QString> Orders;   // the order entries, keyed "0", "1", ...
    QString ordstr;               // entries separated by back-quotes: captions and ORDER BY expressions
    SqlFragment sqlquery;         // the query without ORDER BY
    QString sqlorder;             // not used
    bool reshow = false;          // not read
    QString prkey;                // the typed prefix
    QString corder;               // the current order: a column of the rows
    Recordset* rs1 = nullptr;     // the rows, owned by the opener, sorted by corder

    // Reads the rows again ordered by entry k (from 1).
    void orderBy(int k);
    // "&Find": from the first row, the first whose column (chosen in List1) begins with the text,
    // letter case as typed; a numeric column matches nothing. "Value not found" otherwise.
    void find();

    QTableView* grid() const { return DataGrid1; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    bool typeAheadApplies(QObject* watched) const;

    QTableView* DataGrid1;
    RecordsetGrid* grid_;
    QPushButton* OK;
    QListWidget* List1;
    QLineEdit* Text1;
    QPushButton* seek;
    QLabel* Label1;
    QLabel* Label3;
    QWidget* orderButtons_;
    QPushButton* Command0_0;
    QList<QPushButton*> Command0;
    bool loaded_ = false;
};

}  // namespace vitalora
