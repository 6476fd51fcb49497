#pragma once
// CrystalPrint (caption "Report"): a column report shown in the report viewer CRViewer1. The
// launcher creates the form, sets its public variables (CrystalPrintVariables: COLL, labelcoll,
// rs, grpfld, the heading and footer lines) and shows it modeless; the report is built when the
// form is first shown (Form_Load), with the paper of the current printer, by the rules of
// crystal_print.h. The form writes no report file.

#include "printing/crystal_print.h"

#include <QWidget>
#include <memory>

namespace vitalora {

class ReportViewer;

class CrystalPrint : public QWidget, public CrystalPrintVariables {
    Q_OBJECT
public:
    explicit CrystalPrint(QWidget* parent = nullptr);
    ~CrystalPrint() override;

    // Builds the report and shows it; when the engine refuses the layout the user is told that no
    // report was made and the form closes. Runs once; showing the form runs it.
    void Form_Load();
    Report* report() const { return crReport_.get(); }
    ReportViewer* viewer() const { return CRViewer1; }

    // The current printer's paper (the default printer; A4 portrait when there is none).
    static CrystalPaper printerPaper();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Report> crReport_;
    ReportViewer* CRViewer1 = nullptr;
    bool loaded_ = false;
};

}  // namespace vitalora
