#pragma once
// Widgets the fixed report forms share: a width box of the "Adjust Widths" panel and the leave
// check of a code box.

#include <QLineEdit>

class QWidget;

namespace vitalora {

// A width box of a panel, its label above it; it takes digits only.
QLineEdit* reportWidthBox(QWidget* panel, const char* name, const char* label, const char* value, int x, int y);

// A code box's leave check: the code as the table holds it, else the list's choice (empty on
// Escape). A blank box is left alone.
void checkReportCode(QWidget* form, QLineEdit* box, const char* key, const char* table, const char* query,
                     const char* order, const char* columns, const char* caption);

}  // namespace vitalora
