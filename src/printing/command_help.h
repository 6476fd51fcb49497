#pragma once
// The text of the command help window (frmhlpcommand): the printer words and the expression
// functions that templates and report headings may use, each with an example.

#include <QString>
#include <QStringList>

namespace vitalora {

// The entries in order, each as shown.
const QStringList& commandHelpEntries();
// The whole text: every entry followed by a blank line, but the r_strtok entry, which the r_print
// entry follows on the next line.
QString commandHelpText();

}  // namespace vitalora
