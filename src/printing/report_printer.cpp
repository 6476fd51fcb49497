// Printing page models on printers.

#include "printing/report_printer.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/ui_ports.h"
#include "printing/page_painter.h"
#include "printing/report_layout.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace vitalora {

namespace {

// Sends page models and rich-text documents to a QPrinter. PrintOut settles the printer's name,
// the printPageModel that takes a name finds that printer or raises an error, and the other
// printPageModel repeats the pages where needed and has them painted. The settings in
// app().printerProperties are read afresh whenever they are needed.
constexpr int kNoPrinterError = 484;

constexpr int kPrintersOwnPaper = 256;

}  // namespace

std::optional<QPageLayout> chosenPageLayout()
{
    const PrinterProperties& chosen = app().printerProperties;
    if (chosen.orientation == 0)
        return std::nullopt;
    QPageSize paper(QPageSize::id(chosen.paperCode));
    // A paper code Qt does not know gives an invalid size and is treated like 256: the default
    // printer's own paper, or A4 when there is no default printer.
    if (chosen.paperCode == kPrintersOwnPaper || !paper.isValid()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        paper = info.isNull() ? QPageSize(QPageSize::A4) : info.defaultPageSize();
    }
    return QPageLayout(paper, chosen.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

int chosenCopies()
{
    return std::max(1, app().printerProperties.copies);
}

void takeChosenPrinterProperties(QPrinter& printer)
{
    if (const auto page = chosenPageLayout()) {
        printer.setPageSize(page->pageSize());
        printer.setPageOrientation(page->orientation());
        printer.setCopyCount(chosenCopies());
    }
}

void printPageModel(QPrinter& printer, const PageModel& model, int copies)
{
    // Both factors are at least 1 and multiply: 3 copies asked for with 2 set in the form make 6.
    copies = std::max(1, copies) * chosenCopies();
    printer.setFullPage(true);
    printer.setCopyCount(copies);
    // A printer that made the copies itself answers with the count it was given.
    const int rounds = printer.supportsMultipleCopies() && printer.copyCount() == copies ? 1 : copies;
    // The pages are repeated below in this case, and a printer still holding the count could
    // multiply them again.
    if (rounds == copies)
        printer.setCopyCount(1);
    PageModel all = model;
    // Appends whole sets, so two pages in three copies come out as 1, 2, 1, 2, 1, 2.
    for (int n = 1; n < rounds; ++n)
        all.pages += model.pages;
    paintPages(printer, all);
}

void printRichText(QPrinter& printer, const QTextDocument& document)
{
    // The font families are changed on a clone, which keeps the caller's document as it was.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    useDrawnFamilies(*copy);
    copy->print(&printer);
}

void printPageModel(const PageModel& model, const QString& printerName, int copies)
{
    const QPrinterInfo info = printerName.trimmed().isEmpty() ? QPrinterInfo::defaultPrinter()
                                                              : QPrinterInfo::printerInfo(printerName.trimmed());
    if (info.isNull())
        throw Error(kNoPrinterError, printerName.trimmed().isEmpty()
                                    ? QStringLiteral("No printer is installed.")
                                    : QStringLiteral("The printer is not installed: ") + printerName.trimmed());
    QPrinter printer(info, QPrinter::HighResolution);
    printPageModel(printer, model, copies);
}

bool PrintOut(Report& report, bool promptUser, int copies)
{
    QString name = report.selectedPrinter();
    if (promptUser) {
        name = dialogs().choosePrinter(name);
        // A blank name means a cancelled choice here, but without the prompt it selects the
        // default printer.
        if (name.isEmpty())
            return false;
    }
    printPageModel(report.format(), name, copies);
    return true;
}

}  // namespace vitalora
