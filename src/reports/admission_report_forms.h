#pragma once
// The report forms of admissions and stays, on the report form frame (report_form_frame.h), each
// over a standard report's definition (deposit_reports.h):
// - frmadmrep, "Admitted Patient Report": three buttons ("Pre&view" the viewer, "&Print" the text
//   writer, "E&xit" stores the inputs and closes; Escape and the close box store nothing); the IPD
//   admissions of a date range valued as on a day, by consultant when both consultant boxes hold a
//   code, else by admission day. An opener may fix the consultant (CONSID): the consultant boxes
//   are then hidden. F5 shows the widths, which size the printed columns.
// - frmdietreport, "Patient Stay Summary": the room days by room type of the IPD registrations
//   discharged in a date range, with each room type's diet charges. F5 shows the daily diet rate
//   of every room type, one box per room type kept and remembered by its code; a room type added
//   while the form is open gets its box (at 50) when the report next runs.

#include "ui/widget_declarations.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

class frmadmrep : public QWidget {
    Q_OBJECT
public:
    // consid: the consultant the opener fixes (blank: none).
    explicit frmadmrep(const QString& consid = {}, QWidget* parent = nullptr);

    QString CONSID;
    QDateEdit *fdate, *tdate, *provdate;
    QLabel *lblconfrom, *lblconto;
    QLineEdit *confrom, *conto;
    QGroupBox* Frame1;
    QLineEdit *tpatname, *tconsname, *tamt, *troom;
    QPushButton *prevcomm, *prncomm, *exitcomm;
    ReportFormFrame* frame;

    // The viewer when prev, else the text writer.
    void admreport(bool prev);
};

class frmdietreport : public QWidget {
    Q_OBJECT
public:
    explicit frmdietreport(QWidget* parent = nullptr);
    // The window's load (run by the opener): a rate box per room type, then what was typed last.
    void load();

    QDateEdit *Date1, *Date2;
    QGroupBox* Frame1;
    QScrollArea* rateArea;
    // One label and one rate box per room type, in the order of the report's columns; the box of
    // room type code is named TXT1_code, which is how its rate is remembered.
    QList<QLabel*> lbl1;
    QList<QLineEdit*> TXT1;
    QStringList rateCodes;
    QLabel *lblheading, *Label5;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void printpending(int kind);
    // The daily diet rate of a room type: its box's number (blank or not a number: 0); a room type
    // without a box has the default rate.
    double GETTAGVALUEOF(const QString& roomType) const;
    // Adds a rate box (at 50) for every room type on file that has none.
    void addRateBoxes();
};

// Registers the forms by name (no menu opens them; the stay summary's item opens frmdietreport).
void registerAdmissionReportForms();

}  // namespace vitalora
