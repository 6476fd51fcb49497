#pragma once
// The RTF reader and writer over QTextDocument. The stored page-set headings and footers and the
// rich-text documents are RTF; the reader takes what they hold (fonts, sizes, bold, italic,
// underline, colours, paragraph alignment, \'hh bytes in the document's code page, \u escapes,
// line breaks and tabs) and passes over what it does not show (pictures, style sheets, document
// information). The writer writes those same things, so a document read, written and read again
// is unchanged.

#include <QString>

class QTextDocument;

namespace vitalora {

// Replaces the document's content with the RTF text's. Text that is not RTF goes in as plain text.
void readRtf(const QString& rtf, QTextDocument& document);
// The document as RTF (ANSI code page 1252; other characters as \u escapes).
QString writeRtf(const QTextDocument& document);
// Plain text as RTF text: \, { and } escaped, tabs and line feeds as \tab and \line, every
// character outside ASCII as \uN? (one fallback character), other control characters dropped.
QString rtfEscaped(const QString& text);

}  // namespace vitalora
