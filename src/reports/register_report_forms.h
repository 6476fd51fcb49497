#pragma once
// The register report forms on the report form frame (report_form_frame.h), each over a standard
// report's definition:
// - disSummreg, "Discharge Summary Report": the discharge summaries of a range of discharge days,
//   grouped by case type, of one case type (Text1, checked against SURGERYTYP when left) or all;
//   F5 the widths of its eight columns (ipd_reports.h).
// - frmrepdept, "Admissions Under Department": three buttons ("Pre&view" the viewer, "&Print" the
//   text writer, "E&xit" closes); the discharged admissions of a range of days in bill-number
//   order with their grand total, of the departments chosen with "&Select Departments" (none
//   chosen: every department); fixed widths (deposit_reports.h).
// - frmopdcardlist, "OPD Card List": the OPD registrations of a range of days with their consultant
//   in charge; F5 the widths of its four columns (standard_reports.h).
// - frmpackbrk, "Package Breakup Details": the lines of the packages chosen with "&Select Packages
//   to Print", each package under its heading (with its rate when showpackamt reads Y) with its
//   total, and the total of all; F5 (and no other key) shows the "Define Lengths" panel; Escape
//   does not close it (price_list_reports.h, work table tmppackprn of the run).
// Every range is whole days: the last day up to its last second.

#include "reportkit/report_form_definition.h"
#include "ui/widget_declarations.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

// The definitions the forms run, each over its standard report's.
ReportProcedure dischargeSummaryFormReport();
ReportProcedure opdCardListFormReport();
ReportProcedure packageBreakupFormReport();

class disSummreg : public QWidget {
    Q_OBJECT
public:
    explicit disSummreg(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    QLineEdit* Text1;
    QGroupBox* Frame1;
    QLineEdit *txtdate, *tbillno, *twt, *topdate, *tdis, *tsumm, *tcomm, *tstatus;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void printpending(int kind);
};

class frmrepdept : public QWidget {
    Q_OBJECT
public:
    explicit frmrepdept(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    ReportFormFrame* frame;
    // The departments chosen, in the order picked; empty: every department.
    QStringList selectedDepartments;

    void chooseDepartments();
    // The viewer when preview, else the text writer.
    void printpending(bool preview);
};

class frmopdcardlist : public QWidget {
    Q_OBJECT
public:
    explicit frmopdcardlist(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    QGroupBox* Frame1;
    QLineEdit *tpatno, *txtdate, *tname, *Tcons;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
};

class frmpackbrk : public QWidget {
    Q_OBJECT
public:
    explicit frmpackbrk(QWidget* parent = nullptr);

    QPushButton* Command1;
    QGroupBox* Frame1;
    QLineEdit *kvscode, *kvname, *kvindv, *showpackamt;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;
    // The packages chosen, in the order picked; empty until the button is used.
    QStringList selectedPackages;

    void choosePackages();
    void printreport(const QList<qint16>& kinds);
};

// Registers the four forms by name (no menu opens them).
void registerRegisterReportForms();

}  // namespace vitalora
