#pragma once
// Widgets the fixed report forms share: a width box of the "Adjust Widths" panel and the leave
// check of a code box.

#include <QLineEdit>
#include <QStringList>

#include <initializer_list>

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

}  // namespace vitalora

namespace vitalora {

// The codes picked in a multiple-selection list over a master (the list always opens), in the
// order picked; empty when nothing is picked or the list is left with Escape.
QStringList chooseReportCodes(QWidget* form, const char* key, const char* table, const char* query, const char* order,
                              const char* columns, const char* caption);

}  // namespace vitalora

class QDateEdit;

namespace vitalora {

// A date control of a report form: today, dd/MM/yyyy, its calendar on a click.
QDateEdit* reportDateBox(QWidget* parent, const char* name, int x, int y);

}  // namespace vitalora
