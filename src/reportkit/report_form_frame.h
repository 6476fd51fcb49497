#pragma once
// The frame of the fixed report forms (the daily collection, patient-wise and service-wise
// reports, and the report forms after them). A form makes its controls, its print frame and its
// width panel, sets its defaults, then makes one ReportFormFrame and calls restoreInputs. The
// frame then gives the form:
// - the print frame bound to it: "&Print" calls `report` with the chosen output kind, "&Close"
//   closes the form;
// - Enter as Tab and the key macros (installFormKeys), F5 (shows or hides the width panel),
//   Escape (closes the form, unless escapeCloses is off);
// - the form memory: restoreInputs after the defaults, every input stored when the form closes
//   (when `remember`);
// - the inputs as one ReportRequest (request), which the report definitions read;
// - one run of a definition (run): the wait window, the events let through once per row, the run
//   stopped without output when the form starts closing, and one error path: the error logged
//   and shown, the wait window closed, the form left open with its inputs;
// - for the forms that show their rows in a grid first: the same run keeping the rows (gather),
//   and each output handing those kept rows over (hand), never the grid's cell texts read back;
// - for the forms without a print frame: "Pre&view" and "&Print" (or its own caption) bound to
//   `report` with the viewer's and the text printer's kind, "E&xit" closing the form
//   (bindButtons).

#include "reportkit/report_form_definition.h"
#include "ui/widget_declarations.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <initializer_list>

class QWidget;

namespace vitalora {

class ZevPrintFrame;

class ReportFormFrame : public QObject {
    Q_OBJECT
public:
    // widthPanel: the "Adjust Widths" panel F5 shows and hides (none: F5 does nothing).
    // printFrame: none on the three-button forms ("Pre&view", "&Print", "E&xit"), whose buttons
    // call run themselves with the viewer or the text writer's kind.
    ReportFormFrame(QWidget* form, ZevPrintFrame* printFrame, QWidget* widthPanel = nullptr);

    // The form's report routine (printreport), given the output kind.
    std::function<void(int kind)> report;
    bool remember = true;
    bool escapeCloses = true;
    // Where F5 puts the width panel, in twips (null: where it lies), and what the form does after.
    QPoint widthPanelAt;
    std::function<void(bool shown)> widthPanelToggled;

    // The remembered inputs over the defaults (loadTagMemo; ticks and options with restoreChoices).
    void restoreInputs(bool restoreChoices);
    // Every named input of the form by its name: texts of text boxes and lists, date controls as
    // date and time, check boxes and option buttons as ticked or not.
    ReportRequest request(int kind) const;
    // True from the moment the form starts to close.
    bool closing() const { return closing_; }
    bool running() const { return running_; }

    // Runs the definition that `make` builds for the progress call in the request's kind:
    // waitText is the wait window's first text (empty: no wait window).
    void run(ReportRequest request, const std::function<ReportProcedure(ReportProgress)>& make,
             const QString& waitText = QString());
    // The run above without the hand-over: the rows, columns and options are kept by the form
    // (nullopt: the definition stopped with its own message, failed, or the form started closing).
    std::optional<ReportDefinition> gather(ReportRequest request,
                                           const std::function<ReportProcedure(ReportProgress)>& make,
                                           const QString& waitText = QString());
    // Hands kept rows to the runner in the output kind; the columns and rows are copied, so the
    // kept ones serve every later output alike.
    void hand(int kind, const ReportDefinition& kept);
    // The buttons of a form without a print frame.
    void bindButtons(QPushButton* preview, QPushButton* print, QPushButton* exit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleWidthPanel();
    // Runs the work as one handler of the form (errors logged and shown), unless a run is on.
    void exclusive(const std::function<void()>& work);
    // The definition's rows with the wait window; nullopt when the form started closing.
    std::optional<ReportDefinition> gathered(const ReportRequest& request,
                                             const std::function<ReportProcedure(ReportProgress)>& make,
                                             const QString& waitText);

    QWidget* form_;
    QPointer<QWidget> widthPanel_;
    bool closing_ = false;
    bool running_ = false;
};

}  // namespace vitalora
