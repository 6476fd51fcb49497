#pragma once
// A report's outputs read back as a clerk gets them: the PDF the report window's "PDF" button
// writes (the save question answered, the file the desktop was asked to open read through
// pdftotext), and the workbook the export dialog writes (its cells in sheet order, read through
// unzip).

#include "printing/report_viewer_form.h"
#include "support/scripted_ui.h"

#include <QString>
#include <QStringList>

namespace vitalora::test {

// The texts the report window shows on its pages, in page order, each trimmed.
QStringList viewerTexts(testform& viewer);

// The pages of the PDF that the viewer's "PDF" button writes, joined by form feeds; empty (with
// a failure) when no file came out.
QString viewerPdfText(testform& viewer, ScriptedDialogs& ui);

// The export dialog answered with "Excel" and the path, then the message that says where the
// file went: to be set before the report is run with the export output kind.
void expectWorkbookExport(ScriptedForms& modal, ScriptedDialogs& ui, const QString& path);

// The cells of the workbook's first sheet, row by row, each text as stored (shared strings
// resolved) and each number as written in the file.
QStringList workbookCells(const QString& path);

}  // namespace vitalora::test
