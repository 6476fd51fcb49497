#pragma once
// The program's own font table. Every family a document or report names is drawn in a font file
// that the program loads itself at start-up (the metric-compatible Liberation fonts and the
// Standard Symbols font), never in whatever a workstation's font configuration substitutes for the
// name, so that a document lays out alike on the screen, on a printer and in a PDF on every
// machine. A family the table does not know is drawn in the default family.

#include <QString>
#include <QStringList>

namespace vitalora {

// The family drawn for a name the table does not know.
inline constexpr char16_t kDefaultDocumentFamily[] = u"Liberation Sans";

// The family drawn for a family a document names, compared without regard to case or blanks
// around it: "arial" gives "Liberation Sans", "Courier New" "Liberation Mono"; an empty or unknown
// name gives kDefaultDocumentFamily.
QString drawnFamily(const QString& family);

// Loads every font file of the table into the application's font database, once per process (a
// later call answers the first call's result). Answers the files that were not found or could not
// be loaded, with the package that installs them; empty when every file loaded.
QStringList loadDocumentFonts();

// Tells the files loadDocumentFonts missed, once per process (later calls stay silent): a line in
// the error log and one message naming them. Nothing when none is missing. Never raises.
void tellMissingDocumentFonts(const QStringList& missing);
// loadDocumentFonts, then tellMissingDocumentFonts of what it missed: the start-up's step.
void loadDocumentFontsAndTell();

}  // namespace vitalora
