#pragma once
// Widgets the fixed report forms share: a width box of the "Adjust Widths" panel and the leave
// check of a code box.

#include "ui/widget_declarations.h"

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

// A date control of a form (dd/MM/yyyy with its calendar), on today.
QDateEdit* reportFormDateBox(QWidget* form, const char* name, int x, int y);

// A code box's leave check: the code as the table holds it, else the list's choice (empty on
// Escape). A blank box is left alone.
void checkReportCode(QWidget* form, QLineEdit* box, const char* key, const char* table, const char* query,
                     const char* order, const char* columns, const char* caption);

}  // namespace vitalora

namespace vitalora {

struct CodeLookup;

// The codes picked in a multiple-selection list over a master (the list always opens), in the
// order picked; empty when nothing is picked or the list is left with Escape.
QStringList chooseReportCodes(QWidget* form, const char* key, const char* table, const char* query, const char* order,
                              const char* columns, const char* caption);
// The same over a lookup the caller describes (its code, never found, so that the list opens; the
// master, list query, orders and caption): the codes trimmed, in the order picked.
QStringList chooseReportCodes(QWidget* form, CodeLookup lookup);

}  // namespace vitalora

class QDateEdit;

namespace vitalora {

// A date control of a report form: today, dd/MM/yyyy, its calendar on a click.
QDateEdit* reportDateBox(QWidget* parent, const char* name, int x, int y);

// The buttons of a three-button report form side by side from the left edge, 100 wide, at y.
void placeReportButtons(std::initializer_list<QPushButton*> buttons, int y);

}  // namespace vitalora

#include <QObject>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vitalora {

// The codes a form picks into a list box beside an all-codes check box ("All Panel" and "Select
// Panels" over "Selected Panel"). The selection is none (every code) or the codes of the last pick,
// in the order picked. Ticking the box makes it none and disables the pick button; clearing the box
// enables the button and leaves the selection none until the next pick, so that a run then reports
// the missing choice. A pick that chooses nothing shows the all-codes line and leaves it none.
class ReportCodePick : public QObject {
    Q_OBJECT
public:
    // The master behind the list: key column, table, list query, order and the list's columns
    // (back-quoted), caption; allLine is the list box's line for every code ("All Panel").
    struct Master {
        const char* key;
        const char* table;
        const char* query;
        const char* order;
        const char* columns;
        const char* caption;
        const char* allLine;
    };
    ReportCodePick(QWidget* form, QCheckBox* all, QPushButton* pick, QListWidget* list, Master master);

    // The picked codes; empty when none.
    const QStringList& codes() const { return codes_; }
    // The box is clear and nothing was picked: the run stops with the form's message.
    bool missing() const;
    // Ticks the box (or clears it) as a click does.
    void setAll(bool all);
    // Opens the list and takes what is picked.
    void pick();
    // The codes joined with commas, for a heading line.
    QString headingText() const { return codes_.join(QLatin1Char(',')); }

    // What the form does after each pick (none: nothing).
    std::function<void()> afterPick;

private:
    void showCodes();

    QWidget* form_;
    QCheckBox* all_;
    QPushButton* pickButton_;
    QListWidget* list_;
    Master master_;
    QStringList codes_;
};

}  // namespace vitalora
