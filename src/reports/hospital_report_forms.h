#pragma once
// The hospital report forms on the report form frame (report_form_frame.h), each with its
// definition beside it:
// - frmdeptt, "Department Wise Services Availed Report" (department_services_report.h): the lines
//   of the chosen departments (limited to the user's billing departments) in a range of days, or
//   of minutes when "Req. Time" is True; F5 the widths and "Req. Time" (the form widens).
// - dsummary, "Daily Summary...": a date range and its buttons; there is no daily summary report,
//   so Preview and Dos print say so.

#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

class frmdeptt : public QWidget {
    Q_OBJECT
public:
    explicit frmdeptt(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    QDateTimeEdit *fdate, *tdate;
    QComboBox *tchoice, *Combo1, *reqtime;
    QLabel* Label14;
    QLineEdit *tpanel, *regstext, *tsumonly, *tconsultant, *TXTUSER;
    QPushButton* seldeptt;
    QCheckBox* HIDEBILL;
    QGroupBox* Frame1;
    QLineEdit *tsno, *tpatname, *trefby, *tsname, *tamt, *trate, *Tcons, *tusername, *lenpanel, *tbill, *tpatno,
        *trctno, *tqty;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    bool cashCreditOn = false;
    // The departments the picker offers (empty: every department) and the ones chosen, in order.
    QStringList allowedDepartments;
    QStringList selectedDepartments;

    void printreport(const QList<qint16>& kinds);
    void deptreport(int kind);
    void chooseDepartments();
    // Shows the date-and-time pickers when "Req. Time" reads True, else the date pickers.
    void reqtimeValidate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class dsummary : public QWidget {
    Q_OBJECT
public:
    explicit dsummary(QWidget* parent = nullptr);

    QDateTimeEdit *fdate, *tdate;
    QPushButton *Command2, *Command1, *Command3;
};

// Registers the forms by name.
void registerHospitalReportForms();

}  // namespace vitalora
