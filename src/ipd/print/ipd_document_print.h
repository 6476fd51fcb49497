#pragma once
// What the IPD receipt, voucher and form printers share: the writer of one document (the report
// window for a preview or print mode 2, else the text printer with its output dialog), margins and
// page lengths as whole numbers, and a print template expanded line by line over a record.

#include "data/recordset.h"
#include "printing/print_target.h"

#include <QString>
#include <memory>

namespace vitalora {

class DYNFUNC;

// A margin or page-length text or number as a whole number (toNumber, halves to the even one).
int wholeSetting(const QVariant& value);

// A started writer: margins set, PRINHEADER off, startreport called. The page length is set only
// when above 0, and on the report window only with lengthOnWindow.
std::unique_ptr<printTarget> startDocument(bool preview, int top, int left, int pageLength, bool lengthOnWindow);

// Prints every line of a template text (CR LF separated; an empty text is one line), each
// expanded once over the record's current row.
void printTemplateLines(printTarget& target, const QString& text, const Recordset* data, DYNFUNC& library);

// Header and footer settings: each whose trimmed text is not empty, through applyLineCode.
void printSettingLines(printTarget& target, const QStringList& lines);

// Today's date and time as the documents head them.
QString todayText(const QString& format = QStringLiteral("dd/MMM/yyyy"));
QString timeText();

}  // namespace vitalora
