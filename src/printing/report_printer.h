#pragma once
// Printing a page model on a Windows-style printer (QPrinter) without a printer dialog: the default
// printer or one chosen by name, with a number of copies. The page model is drawn by the one painter
// routine of page_painter.h, as on the screen and in PDF files.

#include "printing/page_model.h"

#include <QString>

class QPrinter;

namespace vitalora {

class Report;

// Prints every page copies times on the printer as it is set up (name, output file). A printer
// that cannot make copies itself gets the pages again, copy after copy.
void printPageModel(QPrinter& printer, const PageModel& model, int copies = 1);

// The named printer, or the default printer when the name is blank. Raises error 484 when there is
// no such printer (or no printer at all).
void printPageModel(const PageModel& model, const QString& printerName, int copies = 1);

// The report on the printer chosen by its SelectPrinter (else the default printer). With promptUser
// the printer is asked for through the dialog service first; a cancelled choice prints nothing and
// answers false.
bool PrintOut(Report& report, bool promptUser = false, int copies = 1);

}  // namespace vitalora
