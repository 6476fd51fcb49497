#pragma once
// The concession, discharge and consolidated bill report forms, each on the report form frame
// (report_form_frame.h):
// - frmconcession, "Concesion Report": three buttons; the concessions of a date range (Text1,
//   Text2) by who authorised them, from the concession report's definition (standard_reports.h) in
//   the form's six columns, every width under F5 (Frame1); inputs remembered.
// - frmdischarge, "Discharge Patient Consultant Wise Report": the IPD discharges of a date range
//   (fdate, tdate), of a consultant range (confrom, conto, both filled) grouped by consultant, else
//   grouped by day, from the discharge patient report's definition (deposit_reports.h); the name
//   and room widths under F5 (Frame1); inputs remembered. An opener may fix the consultant (CONSID):
//   both boxes take it and are hidden.
// - frmconsolbreport, "Consolidated Bill Report": the registrations discharged on one day
//   (kvdate1) picked with "&Select Bills", side by side by department (consolidatedBillReport); no
//   widths, no F5, nothing remembered.

#include "reportkit/report_form_definition.h"
#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

// The consolidated bill of the registrations of the request's collection "selection" (in that
// order, one amount column each, P1, P2, ...), one row per department of their live lines net of
// line concessions, with a total column; the heading names the day of kvdate1. The cross table
// (tmpconsdailsumm) is a work table made for the run with its columns and dropped after it.
ReportProcedure consolidatedBillReport(ReportProgress progress = {});

class frmconcession : public QWidget {
    Q_OBJECT
public:
    explicit frmconcession(QWidget* parent = nullptr);

    QDateEdit *Text1, *Text2;
    QGroupBox* Frame1;
    QLineEdit *tpatno, *tpname, *trctno, *trctdate, *tsno, *tconc;
    QPushButton *Command1, *Command2, *Command3;
    ReportFormFrame* frame;

    // The viewer when preview, else the text writer.
    void printpending(bool preview);
};

class frmdischarge : public QWidget {
    Q_OBJECT
public:
    // consid: the consultant the opener fixes the report to (blank: the boxes are the clerk's).
    explicit frmdischarge(const QString& consid = QString(), QWidget* parent = nullptr);

    QString CONSID;
    QDateEdit *fdate, *tdate;
    QLineEdit *confrom, *conto;
    QLabel *Label4, *Label5;
    QGroupBox* Frame1;
    QLineEdit *tpatname, *troom, *tamt, *tsname;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void admreport(int kind);
};

class frmconsolbreport : public QWidget {
    Q_OBJECT
public:
    explicit frmconsolbreport(QWidget* parent = nullptr);

    QDateEdit* kvdate1;
    QPushButton* Command1;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;
    // The registrations picked, in the order picked.
    QStringList selection;

    // "&Select Bills": the picker over the registrations discharged on kvdate1's day.
    void selectBills();
    void printreport(const QList<qint16>& kinds);
    void showdailyconsbill(int kind);
};

// Registers the forms by name (no menu opens them); frmdischarge takes CONSID from the opener.
void registerIpdConcessionReportForms();

}  // namespace vitalora
