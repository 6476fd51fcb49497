/*
 * Shows one pre-admission record in a report viewer inside the form. Show puts the values for the
 * typed reference number into a freshly loaded layout and hands the viewer a plain pointer to it,
 * while report_ keeps the ownership. The event filter checks the number when its box loses focus,
 * and checking_ holds that check back during closing and while one is already running.
 */
#include "reports/pre_admission_report_form.h"

#include "core/handler_guard.h"
#include "ipd/admission/pre_admission.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "printing/report_viewer.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitalora {

Report_preAdd::Report_preAdd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Report_preAdd"));
    setWindowTitle(QStringLiteral("Form4"));
    resize(820, 640);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Reference No :"), this));
    top->addWidget(Txtrefno = named(new QLineEdit(this), "Txtrefno"));
    top->addWidget(Command1 = button(QStringLiteral("&Show"), "Command1", this));
    top->addWidget(Command2 = button(QStringLiteral("E&xit"), "Command2", this));
    outer->addLayout(top);
    outer->addWidget(CRViewer1 = named(new ReportViewer(this), "CRViewer1"));

    connect(Command1, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("Report_preAdd Show"), [this] { Show(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Set before closing, so that a focus-out of Txtrefno caused by the closing window starts
        // no code check.
        checking_ = true;
        releaseReport();
        closeFormWindow(this);
    });
    Txtrefno->installEventFilter(this);
    installFormKeys(this);
}

// Defined here because the header only forward-declares Report, and unique_ptr needs the complete
// type to delete it.
Report_preAdd::~Report_preAdd() = default;

// The viewer lets go of the report before it is freed; the other order would leave it holding a
// dangling pointer.
void Report_preAdd::releaseReport()
{
    CRViewer1->ReportSource(nullptr);
    report_.reset();
}

void Report_preAdd::Show()
{
    releaseReport();
    report_ = loadReportFile(QStringLiteral("Pre-admission.rpt"));
    Section& header = report_->Areas(QStringLiteral("PH")).Sections(1);
    const QMap<QString, QString> values = preAdmissionReportValues(Txtrefno->text());
    // Objects are counted from 1, so the loop includes objectCount() itself.
    for (int i = 1; i <= header.objectCount(); ++i) {
        ReportObject& object = header.ReportObjects(i);
        if (object.kind() == ObjectKind::Text && values.contains(object.text()))
            object.SetText(values.value(object.text()));
    }
    CRViewer1->ReportSource(report_.get());
    CRViewer1->ViewReport();
}

bool Report_preAdd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txtrefno && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        // A further focus-out during the check, for example when a dialog takes the focus, must
        // not start a second one.
        checking_ = true;
        runHandler(this, QStringLiteral("Report_preAdd Txtrefno"), [this] {
            Txtrefno->setText(validateMasterCode(this, Txtrefno->text(), QStringLiteral("code"), QStringLiteral("prebills"),
                                                 QStringLiteral("select * from prebills"), QStringLiteral("code"),
                                                 QStringLiteral("CODE")));
        });
        checking_ = false;
    }
    // The event is still passed on, so the box handles its own focus-out as usual.
    return QWidget::eventFilter(watched, event);
}

void registerPreAdmissionReportForm()
{
    registerForm(QStringLiteral("Report_preAdd"),
                 {[](const QVariantMap&) -> QWidget* { return new Report_preAdd; }, {}});
}

} // namespace vitalora
