#pragma once
// Panelservicerate, "Service Wise Rate for Panel": every service with the general rate and the own
// code of one panel (public panel, set by the opener, the panel chooser). Rates are typed into the
// "Panel Rate" column (kvtxt), codes into "Panel's Service Code" (txt); an edit that changes a row
// marks it in the hidden "Val" column. F4 puts -1 into unmarked rows without a rate, F8 into every
// row, each after a question. "&Ok" saves the marked rows and closes, "&Print" does the same and
// then prints the panel's rates, "&Find" moves to the first code that begins with the text of Text2,
// "&Import" copies another panel's rates into the grid, "E&xit" and Escape close without saving.
// The rules are in panels/panel_service_rates.h.

#include "data/recordset.h"
#include "panels/panel_service_rates.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

class Panelservicerate : public QWidget {
    Q_OBJECT
public:
    explicit Panelservicerate(QWidget* parent = nullptr);

    QString panel;

    QLabel* Label2;
    QLineEdit* Text2;
    QTableWidget* fg1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;

    void load();
    void fillfg(const QString& panelCode);
    void mshflexgridload();
    bool save();
    void print();
    void find();
    void import();
    QWidget* txt() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    GridCellEditor* editing_;
    QList<PanelServiceRateRow> rows_;
    GridRowValues loaded_; // the rows as loaded, which the save compares with
    Recordset codes_;
};

} // namespace vitalora
