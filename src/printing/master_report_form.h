#pragma once
// frmdbformPrint (caption "Zev Master Report Designer"): an ad-hoc report on a master list. fgmain
// lists the master's fields (double-click selects), fgmaintr the fields to print with their
// "Print Size" (double-click unselects; "UP"/"DOWN" move; the size is edited in place); ">>" and
// "<<" select and unselect all. "Grouping On", "Ordering On" and "Select Range" (F5, F4, F6) show
// the clause frames, where a double-click chooses the field and "Remove"/"Hide" act. The print
// frame PrintFrame1 calls printreport with the output kind. Rules: master_report.h.

#include "data/sql_fragment.h"
#include "printing/master_report.h"
#include "ui/widget_declarations.h"

#include <QVariantList>
#include <QWidget>

namespace vitalora {

class ZevPrintFrame;

class frmdbformPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmdbformPrint(QWidget* parent = nullptr);

    bool FROMMASTERFORM = false;
    SqlFragment masterQry;
    QVariantList mastercoll;
    SqlFragment masterwherecl;   // kept; the report does not read it
    QString masterdeforder;
    QString mastercaption;

    void Form_Load();
    void printreport(const QList<qint16>& kinds);
    void printmyreport(qint16 kind);
    bool checkavailability(const QString& field) const;
    // The choice as the grids and boxes hold it.
    MasterReportChoice choice() const;

    QTableWidget *fgmain, *fgmaintr, *fggroup, *fgorder, *fgrange;
    QPushButton *selectall, *removeall, *upkey, *downkey, *groupclause, *orderclause, *rangeclause;
    QGroupBox *frameGroup, *frameorder, *framerange;
    QLineEdit *txtgroupfdselected, *txtgroup, *txtorderselected, *txtorder, *txtrangeselected, *txtrange;
    QLineEdit *txtrangefrom, *txtrangeto;
    QPushButton *removegroup, *grouphide, *removeorder, *orderhide, *removerange, *rangehide;
    ZevPrintFrame* PrintFrame1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void designGrid(QTableWidget* grid);
    void designTransactionGrid();
    void selectRow(int row);
    void unselectRow(int row);
    void swapRows(int a, int b);
    QList<DesignerField> fields_;
};

void registerMasterReportForm();

}  // namespace vitalora
