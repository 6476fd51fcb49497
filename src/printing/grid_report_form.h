#pragma once
// frmZevReportingGrid (caption "Zev Report Viewer"): a report in one grid fg1 (a recordset model
// under the totals proxy of grid_report.h), up to five heading lines (blank ones close up), the
// footer lines with the run date and the record count when setting syreprundat is Y, "Graphical
// View" (shown when the report has a group), "E&xit"; F3 opens the shared grid search, Esc closes.
// frmzevShowGraph (caption "Reporting"): the chart of one summed column of the group totals,
// "Show Top" 5, 10 or 15 with the rest as "Others", "2D Bar", "3D Bar" (drawn as bars) or "Pie
// Chart", redrawn on "&Refresh".

#include "data/collection.h"
#include "data/recordset.h"
#include "printing/grid_report.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <array>
#include <memory>

class QChartView;

namespace vitalora {

class RecordsetModel;

class frmZevReportingGrid : public QWidget {
    Q_OBJECT
public:
    explicit frmZevReportingGrid(QWidget* parent = nullptr);
    ~frmZevReportingGrid() override;

    std::shared_ptr<reportColumnList> COLL;
    std::shared_ptr<Recordset> rs;
    QString group;
    QString GRPCAP, SUBGRPCAP;
    std::array<QString, 12> headings;            // repohd, REPOHD2, repohd3 .. repohd12
    std::array<QString, 12> footers;             // repfoot1 .. repfoot12
    std::shared_ptr<Collection<QString>> Additionalfooter;

    // Fills the grid, the headings and the footer; runs once.
    void Form_Load();
    void cmdGraph_Click();
    // Finds the next row whose cell in the column chosen in cmbcolumns begins with the text
    // (trimmed, any case); start -1: the row after the current one. Wraps round once; a failed
    // search shows nothing.
    void searchnext(const QString& text, int start);

    const GridReport* report() const { return report_.get(); }
    GridTotalsProxy* proxy() const { return proxy_; }

    QLabel *lblmaincap, *lblcap2, *lblcap3, *lblcap4, *lblcap5;
    QPushButton *cmdGraph, *Command1;
    QTableView* fg1;
    QPlainTextEdit* txtfoot;
    // The search panel "Search For" (hidden; Esc hides it when shown).
    QWidget* framesearch;
    QComboBox* cmbcolumns;
    QLineEdit* txtfind;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<GridReport> report_;
    RecordsetModel* model_ = nullptr;
    GridTotalsProxy* proxy_ = nullptr;
};

class frmzevShowGraph : public QWidget {
    Q_OBJECT
public:
    explicit frmzevShowGraph(QWidget* parent = nullptr);

    QList<clsZevGraphData> coldata;
    QString repohd;
    QString defcolumn;

    void Form_Load();
    void refreshdata(bool fromLoad = false);
    const GraphItems& items() const { return items_; }

    QLabel* lblrepcaption;
    QComboBox *cmbcolumns, *cmbNoofItems, *cmbCharttype;
    QPushButton* cmdrefresh;
    QLabel* lblthousand;
    QChartView* ch1;

private:
    GraphItems items_;
};

// Registers frmZevReportingGrid with the form opener.
void registerGridReportForm();

}  // namespace vitalora
