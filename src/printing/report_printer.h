#pragma once
// Printing a page model on a Windows-style printer (QPrinter) without a printer dialog: the default
// printer or one chosen by name, with a number of copies. The page model is drawn by the one painter
// routine of page_painter.h, as on the screen and in PDF files.

#include "printing/page_model.h"

#include <QPageLayout>
#include <QString>
#include <optional>

class QPrinter;
class QTextDocument;

namespace vitalora {

class Report;

// The page of the program's printer as the printer properties form set it (its paper, turned for
// its orientation, without margins); nothing until the form has been confirmed.
std::optional<QPageLayout> chosenPageLayout();
// The copies the form set; 1 until it has been confirmed.
int chosenCopies();
// Gives a printer the paper, orientation and copies the form set; a printer is left as it is until
// the form has been confirmed.
void takeChosenPrinterProperties(QPrinter& printer);

// Prints every page copies times (times the copies the printer properties form set) on the printer
// as it is set up (name, output file). A printer
// that cannot make copies itself gets the pages again, copy after copy.
void printPageModel(QPrinter& printer, const PageModel& model, int copies = 1);

// A rich-text document on the printer as it is set up, in the families of the program's font table
// (the document itself is left as it is).
void printRichText(QPrinter& printer, const QTextDocument& document);

// The named printer, or the default printer when the name is blank. Raises error 484 when there is
// no such printer (or no printer at all).
void printPageModel(const PageModel& model, const QString& printerName, int copies = 1);

// The report on the printer chosen by its SelectPrinter (else the default printer). With promptUser
// the printer is asked for through the dialog service first; a cancelled choice prints nothing and
// answers false.
bool PrintOut(Report& report, bool promptUser = false, int copies = 1);

}  // namespace vitalora
