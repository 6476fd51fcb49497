#pragma once
// The revenue report forms on the report form frame (report_form_frame.h). Every date range is of
// whole days: a line of 23:59:30 on the last day is in it.
// - deptrep, "Department Report": three buttons ("Pre&view" the viewer, "Dos&Print" the text
//   writer, "E&xit" stores the inputs and closes; Escape and the close box store nothing). The bill
//   lines of one department (dcode) by line date (fdate to ToDate) or by bill number (Text1 to
//   Text2, as text), of IPD registrations (discharged or not by TEXT3) or of OPD registrations and
//   bills, grouped by service with the amounts totalled. Its dates open on today. F5 the widths.
// - frmdetrev, "Detail Revenue Report": every bill line of a date range (kvdate1 to kvDate2) by
//   department, OPD lines by their own date, IPD bills whole by their discharge, one department
//   (tdept) or all; the detail revenue report's rows (revenue_reports.h) under the form's widths
//   (F5) and heading. A line without a concession percentage has none: its net is its amount.
// - FRMDISPATREV, "Discharge Patient Revenue Report": the bill lines of the chosen departments
//   ("&Departments") of the registrations discharged in a date range, or of one registration
//   (tpatno); the discharged patients' revenue report (ipd_reports.h) under the form's heading.
// None is opened by a menu item; each is registered by name (the main window's department report
// procedure opens deptrep). Inputs are remembered.

#include "reportkit/report_form_definition.h"
#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

// The forms' definitions over the forms' inputs (by control name; FRMDISPATREV's departments as
// the collection deptList).
ReportProcedure departmentFormReport();
ReportProcedure detailRevenueFormReport();
ReportProcedure dischargeRevenueFormReport();

class deptrep : public QWidget {
    Q_OBJECT
public:
    explicit deptrep(QWidget* parent = nullptr);

    QLineEdit* dcode;
    QGroupBox *dateOrBill, *ipdOrOpd;
    QRadioButton *Option1, *Option2, *Option3, *Option4;
    QDateEdit *fdate, *ToDate;
    QLineEdit *Text1, *Text2, *TEXT3;
    QLabel* lblDischarge;
    QGroupBox* Frame1;
    QLineEdit *tdate, *trno, *tpname, *tsname, *tamt;
    QPushButton *preview, *dosprint, *Exit;
    ReportFormFrame* frame;

    // The viewer when preview, else the text writer; nothing without a department code.
    void dptrep(bool preview);
    // The department box's leave check: a blank or unknown code opens the department list.
    void dcodeValidate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRangeBoxes();
};

class frmdetrev : public QWidget {
    Q_OBJECT
public:
    explicit frmdetrev(QWidget* parent = nullptr);

    QLineEdit* tdept;
    QDateEdit *kvdate1, *kvDate2;
    QGroupBox* Frame1;
    QLineEdit *txtbillno, *txtpatno, *txtdate, *txtname, *txtserv, *kvgross, *kvcons;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
};

class FRMDISPATREV : public QWidget {
    Q_OBJECT
public:
    explicit FRMDISPATREV(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    QLineEdit* tpatno;
    QPushButton* deptbtn;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;
    // The departments chosen, in the order picked; empty until chosen (not remembered).
    QStringList deptList;

    void chooseDepartments();
    // A registration number must be of a discharged registration: else the list of them opens.
    void tpatnoValidate();
    void printreport(const QList<qint16>& kinds);
};

// Registers the forms by name (no menu opens them).
void registerRevenueReportForms();

}  // namespace vitalora
