// The print-frame control.

#include "printing/print_frame.h"

#include "core/handler_guard.h"
#include "printing/report_runs.h"
#include "ui/form_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace vitalora {

ZevPrintFrame::ZevPrintFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrintFrame1"));
    cmbOutput = named(new QComboBox(this), "cmbOutput");
    cmbOutput->addItem(QStringLiteral("Screen"), reportKind::Viewer);
    cmbOutput->addItem(QStringLiteral("Printer"), reportKind::TextPrint);
    cmbOutput->addItem(QStringLiteral("Preview"), reportKind::TextPreview);
    cmbOutput->addItem(QStringLiteral("Grid"), reportKind::Grid);
    cmbOutput->addItem(QStringLiteral("Screen and Print All"), reportKind::ViewerPrintAll);
    cmbOutput->addItem(QStringLiteral("Export (HTML, Excel, Word, PDF, Mail)"), reportKind::Html);
    cmdPrint = button(QStringLiteral("&Print"), "cmdPrint", this);
    cmdClose = button(QStringLiteral("&Close"), "cmdClose", this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cmbOutput, 1);
    layout->addWidget(cmdPrint);
    layout->addWidget(cmdClose);
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("PrintFrame.Print"), [this] {
            if (printreport)
                printreport({outputKind()});
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeFormWindow(reportForm ? reportForm : window()); });
}

qint16 ZevPrintFrame::outputKind() const
{
    return static_cast<qint16>(cmbOutput->currentData().toInt());
}

void ZevPrintFrame::setOutputKind(qint16 kind)
{
    const int index = cmbOutput->findData(kind);
    if (index >= 0)
        cmbOutput->setCurrentIndex(index);
}

}  // namespace vitalora
