// The Crystal report form.

#include "printing/crystal_print_form.h"

#include "data/error.h"
#include "data/error_log.h"
#include "data/ui_ports.h"
#include "printing/report_viewer.h"
#include "printing/report_printer.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace vitalora {

namespace {

// Page sizes other than these, as well as A4 itself, get the A4 code.
int paperCode(QPageSize::PageSizeId id)
{
    switch (id) {
    case QPageSize::Letter:
        return crystal::PaperLetter;
    case QPageSize::Legal:
        return crystal::PaperLegal;
    case QPageSize::A3:
        return crystal::PaperA3;
    case QPageSize::A5:
        return crystal::PaperA5;
    default:
        return crystal::PaperA4;
    }
}

}  // namespace

CrystalPrint::CrystalPrint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CrystalPrint"));
    setWindowTitle(QStringLiteral("Report"));
    CRViewer1 = new ReportViewer(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer1);
    resize(900, 700);
}

CrystalPrint::~CrystalPrint() = default;

CrystalPaper CrystalPrint::printerPaper()
{
    // The program's printer as the printer properties form set it, else the default printer.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    const QPageLayout page = chosenPageLayout().value_or(
        info.isNull() ? QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}) : QPrinter(info).pageLayout());
    CrystalPaper paper;
    paper.orientation =
        page.orientation() == QPageLayout::Landscape ? crystal::LandscapeOrientation : crystal::PortraitOrientation;
    paper.paperSize = paperCode(page.pageSize().id());
    // The full rectangle already follows the orientation, so a landscape page gives its long side
    // here. Portrait A4 is 595 points wide, which at 20 twips to the point makes 11900.
    paper.pageWidth = std::round(page.fullRect(QPageLayout::Point).width() * kTwipsPerPoint);
    return paper;
}

void CrystalPrint::Form_Load()
{
    if (loaded_)
        return;
    // Set before the work starts, so showing the form again does not build a second report, even
    // when the first attempt failed.
    loaded_ = true;
    try {
        crReport_ = buildCrystalReport(*this, printerPaper());
        CRViewer1->DisplayGroupTree = false;
        // The viewer gets a plain pointer while crReport_ keeps ownership, so the report must not
        // be replaced while the viewer shows it.
        CRViewer1->ReportSource(crReport_.get());
        CRViewer1->Zoom(100);
        CRViewer1->ViewReport();
    } catch (const Error& e) {
        setCurrentError(e);
        writeLog(this, 1, QStringLiteral("CrystalPrint.Form_Load"), false);
        msgBox(QStringLiteral("No report was made: ") + e.description(), MsgButtons::Ok, MsgIcon::Critical);
        crReport_.reset();
        // Form_Load normally runs inside showEvent, so the close waits for the event loop and the
        // showing can finish first.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void CrystalPrint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Load();
}

}  // namespace vitalora
