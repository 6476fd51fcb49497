/*
 * Connects a report form's buttons, print frame, keys and closing to the report routine the form
 * supplies. That routine comes back through run, gather or hand, which all pass through exclusive,
 * so a second run cannot begin while one is on. Rows are read in gathered, which lets events
 * through after each progress call; the form may therefore start closing, or be destroyed, in the
 * middle of a run. eventFilter sets closing_ on the form's Close event, the progress call then
 * answers false, and the run ends without output.
 */
#include "reportkit/report_form_frame.h"

#include "core/handler_guard.h"
#include "data/formatting.h"
#include "data/load_pause.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "ui/form_memory.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

ReportFormFrame::ReportFormFrame(QWidget* form, ZevPrintFrame* printFrame, QWidget* widthPanel)
    : QObject(form), form_(form), widthPanel_(widthPanel)
{
    if (printFrame) {
        printFrame->reportForm = form;
        printFrame->printreport = [this](const QList<qint16>& kinds) {
            // Events are served during a run, so a second press can arrive here; it is dropped. An
            // empty list gives kind 0.
            if (report && !running_)
                report(kinds.value(0));
        };
    }
    installFormKeys(form);
    // Qt asks the filter installed last first, so this one sees the form's events ahead of filters
    // installed on it earlier.
    form->installEventFilter(this);
}

void ReportFormFrame::restoreInputs(bool restoreChoices)
{
    // The same flag governs the save in eventFilter, so the form sets it before calling this.
    if (remember)
        loadTagMemo(form_, QString(), restoreChoices);
}

ReportRequest ReportFormFrame::request(int kind) const
{
    ReportRequest r;
    r.kind = kind;
    r.proc = form_->objectName();
    // The search goes through all levels, so boxes inside panels and group boxes of the form are
    // included.
    const QList<QWidget*> controls = form_->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        const QString name = w->objectName();
        // Qt gives the inner parts of its own composite widgets names beginning with qt_; those
        // are not inputs of the form.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // A QDateEdit is also a QDateTimeEdit, so its value is stored with a time part. Labels and
        // push buttons match no branch and are left out.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            r.inputs.insert(name, edit->text());
        else if (auto* list = qobject_cast<QComboBox*>(w))
            r.inputs.insert(name, list->currentText());
        else if (auto* date = qobject_cast<QDateTimeEdit*>(w))
            r.inputs.insert(name, date->dateTime());
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            r.inputs.insert(name, static_cast<QAbstractButton*>(w)->isChecked());
    }
    return r;
}

void ReportFormFrame::exclusive(const std::function<void()>& work)
{
    if (running_)
        return;
    running_ = true;
    // The frame is a child of the form and goes with it if the work lets the form be destroyed;
    // running_ may be touched afterwards only while self still holds.
    QPointer<ReportFormFrame> self(this);
    runHandler(form_, form_->objectName() + QStringLiteral(" printreport"), work);
    if (self)
        running_ = false;
}

std::optional<ReportDefinition> ReportFormFrame::gathered(const ReportRequest& request,
                                                         const std::function<ReportProcedure(ReportProgress)>& make,
                                                         const QString& waitText)
{
    QPointer<ReportFormFrame> self(this);
    std::unique_ptr<WaitWindow> wait;
    if (!waitText.isEmpty())
        wait = dialogs().showWait(waitText, QString());
    // A std::function must be copyable and so cannot own the unique_ptr; the window itself lives
    // in wait until this function returns or throws.
    WaitWindow* shown = wait.get();
    ReportProgress progress = [self, shown](qsizetype, const QString& message) {
        if (shown && !message.isEmpty())
            shown->setText(message);
        // Serving events can close the form, so self and closing_ are tested after it, never
        // before.
        serveEvents();
        return self && !self->closing_;
    };
    std::optional<ReportDefinition> report = buildReport(make(std::move(progress)), request);
    // Tested once more because the form may have closed after the last progress call, or the
    // definition may have returned rows in spite of a false answer.
    if (!self || self->closing_)
        return std::nullopt;
    return report;
}

void ReportFormFrame::run(ReportRequest request, const std::function<ReportProcedure(ReportProgress)>& make,
                          const QString& waitText)
{
    exclusive([&] {
        // The wait window is gone once gathered returns, before the output starts.
        std::optional<ReportDefinition> report = gathered(request, make, waitText);
        if (report)
            runReport(request.kind, report->columns, report->rows, report->options);
    });
}

std::optional<ReportDefinition> ReportFormFrame::gather(ReportRequest request,
                                                       const std::function<ReportProcedure(ReportProgress)>& make,
                                                       const QString& waitText)
{
    std::optional<ReportDefinition> report;
    // The result stays empty when another run is on or the work fails. It is a local, so it can be
    // returned even if the frame no longer exists.
    exclusive([&] { report = gathered(request, make, waitText); });
    return report;
}

void ReportFormFrame::hand(int kind, const ReportDefinition& kept)
{
    exclusive([&] {
        // Each column becomes a new prnclass under its old key, so changes made to it during the
        // output do not reach the kept definition.
        reportColumnList columns;
        for (const auto& entry : kept.columns)
            columns.add(std::make_shared<prnclass>(*entry.value), entry.key);
        // The data is copied too, not just the pointer to it; a closed recordset has nothing to
        // copy and is handed over as an empty one.
        Recordset rows = kept.rows.isOpen() ? Recordset(std::make_shared<Recordset::Data>(*kept.rows.data()))
                                            : Recordset();
        if (rows.isOpen())
            rows.moveFirst();
        ReportRunOptions options = kept.options;
        runReport(kind, columns, rows, options);
    });
}

void ReportFormFrame::bindButtons(QPushButton* preview, QPushButton* print, QPushButton* exit)
{
    // report is looked up at the click, so the form may set it after binding the buttons.
    auto output = [this](int kind) {
        if (report && !running_)
            report(kind);
    };
    connect(preview, &QPushButton::clicked, this, [output] { output(reportKind::Viewer); });
    connect(print, &QPushButton::clicked, this, [output] { output(reportKind::TextPrint); });
    connect(exit, &QPushButton::clicked, this, [this] { closeFormWindow(form_); });
}

void ReportFormFrame::toggleWidthPanel()
{
    if (!widthPanel_)
        return;
    // QPoint's isNull is true for (0, 0), so that position also means "leave the panel where it
    // lies".
    if (!widthPanelAt.isNull())
        widthPanel_->move(px(widthPanelAt.x()), px(widthPanelAt.y()));
    const bool show = !widthPanel_->isVisible();
    widthPanel_->setVisible(show);
    if (show)
        widthPanel_->raise();
    if (widthPanelToggled)
        widthPanelToggled(show);
}

bool ReportFormFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == form_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // F5 counts only without modifiers and is consumed even when there is no panel; Escape
            // is taken with any modifiers.
            if (key->key() == Qt::Key_F5 && key->modifiers() == Qt::NoModifier) {
                toggleWidthPanel();
                return true;
            }
            if (key->key() == Qt::Key_Escape && escapeCloses) {
                closeFormWindow(form_);
                return true;
            }
        } else if (event->type() == QEvent::Close) {
            // Only the first Close event stores the inputs, while the controls still hold them;
            // the event then goes on to the form as usual.
            if (!closing_ && remember)
                saveTagMemo(form_);
            closing_ = true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vitalora
