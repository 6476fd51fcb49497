#pragma once
// What the OPD text documents (receipt, bill, visit card, cancelled slip) share: the pitch code that
// starts their lines, the bold label cell, amounts and plain numbers as printed, dates with English
// month names, the "[USERNAME]" footer tag, and the writer a document opens for itself (the report
// window for a preview or print mode 2, else the text writer).

#include "data/amount.h"
#include "data/recordset.h"
#include "printing/print_target.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

namespace vitalora {

class Recordset;

// The width the OPD bill and receipt are laid out for, and the rule across it.
constexpr int kOpdWidth = 70;
QString opdRule();

// prnCondensedOn when setting sycompblrc is "C" (any case), prnEliteOn for "H", else empty.
QString opdPitchCode();

// prnBoldOn, the label in 12 characters, ":" and prnBoldOff.
QString labelCell(const QString& label);

// The amount with two decimals, grouped as the program groups amounts, right-aligned in width
// characters (0: no blanks added).
QString money(double value, int width);

// A number as plain decimal text without grouping (35, 2.5).
QString plainNumber(double value);

// The date in the pattern, month names in English whatever the locale.
QString dateText(const QDateTime& value, const QString& pattern);

// Every "[USERNAME]" (that case exactly) replaced by the logged-in user's name.
QString withUserName(const QString& text);


// The description of a bill line (descr, doctype, icode) as the bill and receipt print it: descr
// (trimmed first when asked), with " (" and the document type's name ")" when the type is neither
// blank nor "." and has a name, then "(", the panel's own code of the service and ")" when the bill
// has a panel and the service one.
QString serviceLineDescription(const Recordset& line, const QString& panel, bool trimDescription);

// One service line: with quantities the quantity right in 10, 5 blanks and the description in 40,
// else the description in 55; then the amount text. A longer description goes on, when wrap is on,
// on one continuation line (15 blanks and characters 41 to 80, or characters 56 to 110), fitted to
// 55 when padRest; anything beyond is not printed.
void printServiceLine(printTarget& writer, const QString& pitch, bool quantities, double quantity,
                      const QString& description, const QString& amountText, bool wrap, bool padRest);

// Whether the receipt carries every line of its registration (an OPD bill's own receipt, an OPD
// card's first): its totals are then the bill's as stored. False for a receipt of some of them (a
// later visit of an OPD card).
bool receiptCarriesWholeBill(const QString& patno, const QString& rectno);

// The registration's balance as it stood at the receipt, by the one balance: the bill's stored amount
// less what the registration had settled by then (billing/payment_sums.h), in paise.
Amount balanceAtReceipt(const QVariant& billAmount, const QString& patno, const QString& rectno);

// A document's own writer: a new report window when preview (or print mode 2), else a new text
// writer. The report window is held shared so that a caller may keep it after the document.
std::shared_ptr<printTarget> newDocumentWriter(bool reportWindow);
// Whether the writer is a report window.
bool isReportWindow(const printTarget& writer);

// Starts the report on a writer the document opened itself: the report window with itself as its
// first page, the text writer with its printer-ready dialog.
void startOwnReport(printTarget& writer);

// Starts a range run's report: the text writer opens its output without a page head (each document
// prints its own through printheaderpart); the report window needs no start.
void startRangeReport(printTarget& writer);

// printheaderpart on a caller's open report: the report window starts the next document on its
// newest page, the text writer on a fresh page count.
void printHeaderPartOn(printTarget& writer);

}  // namespace vitalora
