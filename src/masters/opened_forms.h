#pragma once
// The forms the entry engine opens by name: the shared rich-text editor ("frmRichtxt") with the
// grouping of underlined runs applied to a document before it is stored, and the master list
// print ("frmdbformPrint").

#include "data/sql_fragment.h"

#include <QString>
#include <QVariantList>

namespace vitalora {

// Every underlined run (from \ul to \ulnone, letter case ignored) becomes a group of its own;
// a text without \ulnone comes back unchanged.
QString groupRtfUnderline(const QString& rtf);

// Opens the rich-text editor modally on the text with the caption and returns the edited text,
// grouped; the text given when the user leaves without OK. Error 5 while the editor is not built.
QString editRichText(const QString& rtf, const QString& caption);

// Opens the master list print modeless with the master's query, its columns (each a map of
// CAPTION, csource, datatype and lenc; password columns left out), filter, default order and
// caption. Error 5 while the print is not built.
void showMasterPrint(const SqlFragment& query, const QVariantList& columns, const SqlFragment& where,
                     const QString& defaultOrder, const QString& caption);

}  // namespace vitalora
