#pragma once
// The windows of the drawn OPD documents: a report viewer with "&Print" (prntbtn: every page on the
// report's printer without a printer dialog) and "E&xit" (xitbtn); Escape closes the window.
//   PrintopdRct, "OPD Receipt of <patient>": members rectno; shown at 65 per cent.
//   PrintopdBill, "OPD Bill of <patient>": members patno, issummarized, billno; at 65 per cent.
//   frmOPDcardW, the OPD card: members patno, prev and clsprn (a printer name); with prev the card
//   is shown at 75 per cent, else it is printed after the printer dialog and the window shows with
//   an empty viewer; its "&Print" prints once more without a dialog and closes the window.

#include "ui/widget_declarations.h"

#include <QWidget>
#include <memory>

namespace vitalora {

class Report;
class ReportViewer;

class OpdLayoutForm : public QWidget {
    Q_OBJECT
public:
    OpdLayoutForm(const QString& name, std::unique_ptr<Report> report, QWidget* parent = nullptr);
    ~OpdLayoutForm() override;

    Report* report() const { return report_.get(); }
    // The document the window shows, built by its load.
    void setReport(std::unique_ptr<Report> report);
    ReportViewer* viewer() const { return CRViewer1; }
    // Shows the report in the viewer at the zoom.
    void view(int zoom);
    void prntbtn_Click();

    bool closeAfterPrint = false;
    QPushButton* prntbtn = nullptr;
    QPushButton* xitbtn = nullptr;

private:
    std::unique_ptr<Report> report_;
    ReportViewer* CRViewer1 = nullptr;
};

void registerOpdLayoutForms();

}  // namespace vitalora
