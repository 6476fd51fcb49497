#pragma once
// Report_preAdd, "Form4": one pre-admission record printed on the layout file Pre-admission.rpt
// of the program folder. Each text object of the page header whose whole text is one of the
// report's words (ipd/admission/pre_admission.h, preAdmissionReportValues) is filled with the record's value
// (read afresh at every "&Show", the same on every page); other objects keep their text. "&Show" opens the file anew and shows
// it; "E&xit" closes.

#include "ui/widget_declarations.h"

#include <QWidget>
#include <memory>

namespace vitalora {

class Report;
class ReportViewer;

class Report_preAdd : public QWidget {
    Q_OBJECT
public:
    explicit Report_preAdd(QWidget* parent = nullptr);
    ~Report_preAdd() override;

    void Show();

    QLineEdit* Txtrefno;
    QPushButton* Command1;
    QPushButton* Command2;
    ReportViewer* CRViewer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseReport();

    std::unique_ptr<Report> report_;
    bool checking_ = false;
};

void registerPreAdmissionReportForm();

} // namespace vitalora
