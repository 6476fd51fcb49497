#pragma once
// Expanding a print template line: plain text copied, printer words between back-quotes turned
// into their control codes, and expressions in braces worked out against the record being printed
// and the expression function library:
//
//   {[BILLS.amt]@'2'|r_myformat}       a field of the record, formatted as an amount
//   {'M^TOTAMT'}                       a template variable
//   {Dr. &&[patient.name]}             a caption printed before the value, the width kept
//   ~{ and ~}                          literal braces
//
// Inside braces: '...' is a literal (through DYNFUNC::getval), [TABLE.FIELD] a field, "@", "#",
// "$" and "%" move to argument positions 1 to 4, "|name" calls a function with the five
// positions and puts its result in position 0. Anything else between the braces is not printed.

#include "printing/expression_functions.h"

#include <QString>
#include <QVariant>

namespace vitalora {

class Recordset;

// The text shown in place of an expression whose function or field failed.
QString expressionFailureText(const QString& what, const QString& description);

// The expanded line. data: the record being printed (on its current row), or nullptr; headings:
// the bill-head rows (hcode, value, amtval, amtp), or nullptr. A function the library lacks is
// reported in a message box ("Function not found ...") and the expansion goes on; a function or
// field that fails prints expressionFailureText in place of its expression.
QString expandTemplate(const QString& templateText, const Recordset* data, DYNFUNC& library,
                       Recordset* headings = nullptr);

// The text of a field reference "TABLE.FIELD" or "FIELD" (any letter case): a field of data whose
// base table is TABLE (or unknown), numbers as amounts with two decimals, dates as
// "dd/MMM/yyyy H:mm"; a name without a table matches the field of any table. "BILLHD.code" and
// "BILLHDP.code" read the bill-head rows (headings is left on the row found). Raises an error when
// the recordset it needs is missing or has no current row.
QString templateFieldValue(const QVariant& name, const Recordset* data, Recordset* headings);

// A group's value as every report writer prints its heading: a date as a date cell prints it
// ("dd/MMM/yyyy", with "h:mm" only when it has a time), anything else as its text, trimmed. field:
// a column of rs, on the group's row.
QString groupHeadingText(const Recordset& rs, const QString& field);

}  // namespace vitalora
