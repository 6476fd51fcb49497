#pragma once
// Servlist, "Service List": every service with its rate, sorted by code or name ("Search By":
// Option1 "Code", Option2 "Name"), with type-ahead on the sort column shown in Label1; a double-
// click on a service opens pnlrate over it; "&Ok" closes.
// pnlrate, "Panel Wise Rate": every panel with its discount ("Perc") and rate for one service; a
// percentage typed derives the rate, a rate may be typed as it is. "&Save" replaces the service's
// PANELTR rows and closes; "&Cancel" and Escape close without saving. The rules are in
// panels/panel_discounts.h.

#include "data/recordset.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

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
    // The cell editor open now (a ZevNum named kvText1), or nullptr.
    QWidget* kvText1() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void save();
    GridCellEditor* editing_;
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

}  // namespace vitalora
