#pragma once
// Widgets the fixed report forms share: a width box of the "Adjust Widths" panel and the leave
// check of a code box.

#include <QLineEdit>

#include <initializer_list>

class QDateEdit;
class QWidget;

namespace vitalora {

// A width box of a panel, its label above it; it takes digits only.
QLineEdit* reportWidthBox(QWidget* panel, const char* name, const char* label, const char* value, int x, int y);

// The width boxes of a panel in rows of perRow, each box stored through its pointer.
struct ReportWidthSpec {
    QLineEdit** box;
    const char* name;
    const char* label;
    const char* value;
};
void reportWidthBoxes(QWidget* panel, std::initializer_list<ReportWidthSpec> specs, int perRow, int dx, int dy);

// A code box's leave check: the code as the table holds it, else the list's choice (empty on
// Escape). A blank box is left alone.
void checkReportCode(QWidget* form, QLineEdit* box, const char* key, const char* table, const char* query,
                     const char* order, const char* columns, const char* caption);

// A date box of a report form: today, dd/MM/yyyy, its calendar on a click.
QDateEdit* reportDateBox(QWidget* form, const char* name, int x, int y, int width = 130);

}  // namespace vitalora
