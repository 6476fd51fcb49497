#pragma once
// The report forms that show their rows in a grid before printing, each on the report form frame
// (report_form_frame.h) with its definition in panel_grid_reports.h. "Show" gathers the rows into
// the grid `fg1` (totals added by the grid's proxy); every output chosen on the print frame then
// hands those same rows over, with the widths and columns as they stand at that moment.
// - frmDeptServiceReport, "Department Wise Service Report" (Reports menu): "Type", "Actual Date" /
//   "Revenue Date", the dates, "All Panel" / "Select Panels" / "Selected Panel", "All Dept." /
//   "Select Dept." / "Selected Dept.", "Show", "Cancel"; widths under F5 ("Specify Width For
//   Report"). Show locks the inputs, whatever its outcome, until Cancel.
// - frmPanelWiseRevenu, "Panel Wise Revenue": the dates, "Payment Type", the panel and department
//   picks, "Show"; widths under F5 ("Reports Parameters"). A panel pick empties the grid.
// - frmroomtypoccu, "Room Type Wise Occupancy": the dates, "Panel" with " Select All Panel",
//   "Source" with "Select All", "Show", "Cancel", "Exit"; widths under F5 ("Report Size", taken by
//   "Save"). A Show that counted locks the inputs until Cancel.

#include "reportkit/report_frame.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace vitalora {

class ReportCodePick;
class ReportFormFrame;
class ZevPrintFrame;

// The grid of a grid-first form: the kept rows of the last Show, their totals and the labels of
// the total rows.
class PanelGridView;

class frmDeptServiceReport : public QWidget {
    Q_OBJECT
public:
    explicit frmDeptServiceReport(QWidget* parent = nullptr);
    ~frmDeptServiceReport() override;

    QComboBox* Combotype;
    QRadioButton *optactualdt, *optrevenuedt;
    QDateEdit *fromDate, *ToDate;
    QCheckBox *chkpanel, *chkdept;
    QPushButton *cmdpanel, *Cmddept, *cmdshow, *cmdCancel;
    QListWidget *ListPanel, *Listdept;
    QTableView* fg1;
    ZevPrintFrame* PrintFrame1;
    QGroupBox* framewidthdetail;
    QLineEdit *kvscodewidth, *kvsnamewidth, *kvqtywidth, *kvnetamtwidth, *kvconsamtwidth;
    ReportFormFrame* frame;
    ReportCodePick *selectedPanels, *selectedDepts;

    void ShowDeptServiceReport();
    void printreport(const QList<qint16>& kinds);
    void GenReport(int kind);
    void setenabledisable(bool enable, bool tick);

private:
    ReportRequest request(int kind) const;

    std::unique_ptr<PanelGridView> grid_;
};

class frmPanelWiseRevenu : public QWidget {
    Q_OBJECT
public:
    explicit frmPanelWiseRevenu(QWidget* parent = nullptr);
    ~frmPanelWiseRevenu() override;

    QDateEdit *fromDate, *ToDate;
    QComboBox* Combocashcredit;
    QCheckBox *chkpanel, *chkdept;
    QPushButton *cmdpanel, *Cmddept, *cmdshow;
    QListWidget *ListPanel, *Listdept;
    QTableView* fg1;
    ZevPrintFrame* PrintFrame1;
    QGroupBox* Frame1;
    QLineEdit *txtpanelWidth, *txtRevenueWidth;
    ReportFormFrame* frame;
    ReportCodePick *selectedPanels, *selectedDepts;

    void ShowPanleRevenuReport();
    void printreport(const QList<qint16>& kinds);
    void GenReport(int kind);

private:
    ReportRequest request(int kind) const;

    std::unique_ptr<PanelGridView> grid_;
};

class frmroomtypoccu : public QWidget {
    Q_OBJECT
public:
    explicit frmroomtypoccu(QWidget* parent = nullptr);
    ~frmroomtypoccu() override;
    // The window's load (run by the opener): the panels listed, then what was typed last.
    void load();

    QDateEdit *fromdte, *todte;
    QComboBox* cmbpanel;
    QCheckBox *chkselall, *Check1;
    QLineEdit* txtsource;
    QPushButton *cmdOK, *cmdCancel, *cmdExit, *cmdsave;
    QTableView* fg1;
    ZevPrintFrame* PrintFrame1;
    QGroupBox* Frame1;
    QLineEdit *roomlen, *totallen, *datelen;
    ReportFormFrame* frame;
    // The printed widths, taken from the boxes at load and by "Save".
    qint16 roomTypeWidth = 0, totalWidth = 0, dateWidth = 0;

    void cmdOK_Click();
    void cmdCancel_Click();
    void printreport(const QList<qint16>& kinds);
    void report1(int kind);

private:
    void takeWidths();
    void lockInputs(bool locked);
    ReportRequest request(int kind) const;

    std::unique_ptr<PanelGridView> grid_;
};

// Registers the two forms no menu item opens by name (frmDeptServiceReport is the Reports menu's).
void registerPanelGridReportForms();

}  // namespace vitalora
