#pragma once
// lISTfORM: the modal single-choice search list over rows an opener has already opened. The user
// moves to a row (type-ahead on the current order, Find and Next on any column, another order or
// direction) and accepts it with Enter, "&Ok" or a double-click; the row the recordset stands on
// when the list closes is the choice. Escape and the close box leave the list without a choice:
// isEscapePress is set and the opener takes no row.
//
// Check mode (inchkfl, the code lookup): accepting hides the list; the opener reads rs1 and newadd
// and then calls unload() and deletes the list. Otherwise accepting unloads the list itself. In
// master mode (FROMMASTERFORM, the entry form's "&List" button) the list reorders the form's own
// recordset, updatable when RSETTYPE is "U", and the opener reads corder back.
//
// With a memory key (TAGNAME) the list remembers its last order and its column widths in TAGMEMO.

#include "data/collection.h"
#include "data/sql_fragment.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace vitalora {

class Connection;
class Recordset;
class RecordsetGrid;

class lISTfORM : public QDialog {
    Q_OBJECT
public:
    explicit lISTfORM(QWidget* parent = nullptr);
    ~lISTfORM() override;

    // Set by the opener before the list is shown.
    Recordset* rs1 = nullptr;          // the rows, owned by the opener; reordering reopens it in place
    SqlFragment sqlquery;              // the list statement without ORDER BY
    QString ordstr;                    // the orders (search_list.h, parseOrderList)
    QString corder;                    // the current order's name
    QString ordtype = QStringLiteral("ASC");
    QString deflens;                   // column widths (search_list.h, parseColumnWidths)
    QString funccall;                  // the add-new function; not blank shows "&Add New"
    bool inchkfl = false;
    bool FROMMASTERFORM = false;
    QString RSETTYPE = QStringLiteral("U");
    Connection* TMPCONN = nullptr;     // nullptr: dbConnection()
    QString prevvalue;                 // the typed code the list opens on
    QString TAGNAME;                   // memory key
    QPointer<QObject> callform;
    QPointer<QWidget> retcontrol;
    QStringList hiddenColumns;         // columns kept out of the grid (passwords)

    // Read back.
    bool newadd = false;
    bool isEscapePress = false;        // the list was left with Escape or the close box: no choice

    // The list's own state.
    Collection<QString> Orders;        // order name -> ORDER BY column
    QString prkey;                     // type-ahead prefix

    // Loads the list (if it is not loaded yet) and shows "&Add New" when funccall is not blank.
    // Errors of the first loading steps (a name given twice in ordstr) reach the caller.
    void formloadx();
    // Reopens rs1 in the current order and direction.
    void REDRAWGRID();
    // The ORDER BY column of the order of that name; a message and an empty text when there is none.
    QString getOredrCOlName(const QString& name);
    // Find ("&Find", from the first row) and Next ("Ne&xt", from the row after the current one).
    void findrecord(bool fromFirst);
    // Remembers the order and column widths (with a memory key). Runs once; the opener of a list
    // in check mode calls it after reading the list.
    void unload();

    QTableView* grid() const { return DataGrid1; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void loadRows();
    void loadRemembered();
    void positionOnPrevValue();
    void buildOrderButtons(const QStringList& names);
    void acceptRow();
    void changeOrder(const QString& name);
    void changeDirection(const QString& direction);
    void addNewClicked();
    void typeAhead(int character);
    void showHelp();
    void showCount();
    QString searchField();

    QTableView* DataGrid1;
    RecordsetGrid* grid_;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* lblreccount;
    QScrollArea* orderStrip_;
    QWidget* orderButtons_;
    QPushButton* Command0_0;
    QList<QPushButton*> Command0;
    QRadioButton* opasc;
    QRadioButton* opdesc;
    QListWidget* List1;
    QLineEdit* Text1;
    QPushButton* seek;
    QPushButton* cmdnext;
    QPushButton* addnew;
    QPushButton* OK;
    QLabel* Labelhlp;

    bool loaded_ = false;
    bool unloaded_ = false;
};

}  // namespace vitalora
