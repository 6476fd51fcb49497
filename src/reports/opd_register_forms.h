#pragma once
// The OPD register and missing numbers report forms, each with its own Preview and Print buttons
// on the report form frame (report_form_frame.h): Preview runs the definition into the report
// viewer, Print through the text writer. Neither remembers its inputs; Enter moves on and Escape
// closes. No menu item opens them; each is registered by name.
// - OPDREGISTER, "OPD REGISTER": the consultation lines of tdatefrom..tdateto day by day, of one
//   OPD type (topdtype) and one panel (tpanel; blank: Check1 ticked every registration, else only
//   those without a panel). "Pre&View", "&Print", "&Back". The rows and heading are the standard
//   OPD register's (opdRegisterReport, work table TEMPOPDREG).
// - FRMMISSBILL, "Missing Bill Numbers": the numbers missing from one series after a starting
//   number (Text1): IPD, OPD or general registrations, discharged IPD bills, receipts, credit
//   notes or refunds (Option1..Option7). "Preview", "Print", "Exit". A long gap prints as one
//   range line (work table TMPMISSBILL).
//
// The definitions read the forms' requests (control names as on the forms), so that a test or a
// second workstation runs them without widgets.

#include "reportkit/report_form_definition.h"
#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;

// OPDREGISTER's report: the standard OPD register over the form's inputs.
ReportProcedure opdRegisterFormReport();

// The series FRMMISSBILL walks, by its option buttons.
enum class NumberSeries { Ipd, Opd, General, Bills, Receipts, CreditNotes, Refunds };
NumberSeries chosenNumberSeries(const ReportRequest& request);

// Where a series' numbers are stored: the column, its table, the condition that picks the series'
// rows and a second column the search list shows beside the number.
struct NumberSeriesSource {
    QString column;
    QString table;
    SqlFragment condition;
    QString shownBeside;
};
NumberSeriesSource numberSeriesSource(NumberSeries series);

// A gap longer than this many numbers prints as one range line.
inline constexpr int kListedGapNumbers = 101;

// What is missing between two stored numbers of a series, both trimmed and in capitals: each
// number that should have come between them (the trailing digits counted on, prefix and width
// kept), or one line "first to last (n Nos.)" for a gap longer than kListedGapNumbers. Nothing for
// a repeated number, for numbers without trailing digits, or when the next number starts another
// series (another prefix or digit width).
QStringList missingNumbersBetween(const QString& previous, const QString& current);

// FRMMISSBILL's report: the series chosen, the numbers at or above Text1 walked in order, every
// missing number written to TMPMISSBILL; the heading by the output (viewer or text writer).
// progress is called every few hundred numbers with the wait window's text.
ReportProcedure missingNumbersReport(ReportProgress progress = {});

class OPDREGISTER : public QWidget {
    Q_OBJECT
public:
    explicit OPDREGISTER(QWidget* parent = nullptr);

    QLabel* lblheading;
    QLineEdit *topdtype, *tpanel;
    QDateEdit *tdatefrom, *tdateto;
    QCheckBox* Check1;
    QPushButton *prev, *Command2, *Command1;
    ReportFormFrame* frame;

private:
    void checkType();
    void checkPanel();
    void printRegister(bool preview);
};

class FRMMISSBILL : public QWidget {
    Q_OBJECT
public:
    explicit FRMMISSBILL(QWidget* parent = nullptr);

    QLabel* lblheading;
    QGroupBox* Frame1;
    QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7;
    QLineEdit* Text1;
    QPushButton *Command1, *Command2, *Command3;
    ReportFormFrame* frame;

    // The list after the starting number: preview -1 to the viewer, anything else to the text writer.
    void printpending(const QString& start, qint16 preview);

private:
    void checkStart();
    bool startChecked_ = false;
};

// Registers the forms by name (no menu item opens them).
void registerOpdRegisterForms();

}  // namespace vitalora
