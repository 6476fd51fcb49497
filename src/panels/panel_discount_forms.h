#pragma once
// Servlist, "Service List": every service with its rate, sorted by code or name ("Search By":
// Option1 "Code", Option2 "Name"), with type-ahead on the sort column shown in Label1; a double-
// click or Enter on a service opens pnlrate over it; "&Ok" and Escape close.
// pnlrate, "Panel Wise Rate": every panel with its discount ("Perc") and rate for one service. A
// percentage typed or cleared leaves the panel without a rate of its own: the Rate column then shows,
// greyed, the rate the discount gives today, and the bill takes the discount off the service's rate
// as it stands then. A rate typed is the panel's own, charged as it stands (blank: no rate of its
// own; text that is no rate is refused). "&Save" writes the rows changed since the load and closes
// (a row another desk changed meanwhile is shown and the grid stays open); "&Cancel" and Escape
// close without saving. The rules are in panels/panel_discounts.h.

#include "data/grid_changes.h"
#include "data/recordset.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

class pnlrate : public QWidget {
    Q_OBJECT
public:
    explicit pnlrate(QWidget* parent = nullptr);

    QString Scode;
    QString sname;
    double srate = 0;

    QTableWidget* MSHFlexGrid1;
    QLabel* Label2;
    QPushButton* savebt;
    QPushButton* cancbt;

    void mshflexgridload();
    void loaddata();
    // The cell editor open now (kvText1: a ZevNum for "Perc", a text box for "Rate"), or nullptr.
    QWidget* kvText1() const;

protected:
private:
    void save();
    GridCellEditor* editing_;
    GridRowValues loaded_;
};

class Servlist : public QWidget {
    Q_OBJECT
public:
    explicit Servlist(QWidget* parent = nullptr);

    QTableWidget* MSHFlexGrid1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label1;
    QPushButton* okbt;

    QString sortColumn = QStringLiteral("code");
    QString searchText;

    void loaddata();
    // Opens the panel grid of the current row's service (the grid's double-click).
    void openPanelRates();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the list, as "&Ok" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void typeAhead(int key);
    Recordset services_;
};

} // namespace vitalora
