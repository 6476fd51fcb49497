#pragma once
// PrintDiscSumm ("Discharge Summary", then "Discharge Summary of NAME(patno)"): the printed
// discharge summary of the registration patno (discharge_summary_print.h) in the report viewer
// CRViewer1 at 65 per cent; "&Print" prints every page without a printer dialog, "E&xit" and Esc
// close. The report is built once, when the form is first shown, with the data as it stands then.

#include "printing/report_layout.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <memory>

namespace vitalora {

class ReportViewer;

class PrintDiscSumm : public QWidget {
    Q_OBJECT
public:
    explicit PrintDiscSumm(QWidget* parent = nullptr);
    ~PrintDiscSumm() override;

    QString patno;   // set by the opener before the form is shown

    // The window's load (run by the opener): builds the report and shows it.
    void Form_Load();
    void prntbtn_Click();
    Report* report() const { return report_.get(); }

    ReportViewer* CRViewer1 = nullptr;
    QPushButton* prntbtn = nullptr;
    QPushButton* xitbtn = nullptr;

private:
    std::unique_ptr<Report> report_;
};

// Opens a new preview of the registration's summary as a modeless window.
void showDischargeSummaryPreview(const QString& patno);

}  // namespace vitalora
