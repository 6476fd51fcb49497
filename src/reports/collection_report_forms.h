#pragma once
// The collection and deposit report forms on the report form frame (report_form_frame.h). Each
// runs the standard report of the same figures over its own inputs, so that a figure printed from
// the form and from the report menu is one figure:
// - FRMTOTALCOLLECTIONREPORT, "Total Collection Report": department by department the IPD lines of
//   the bills discharged in a date range (Text1 to Text2, whole days) and the OPD lines dated in
//   it, each with its concession and net amount; under them the period's live receipts by pay mode
//   and its registrations (the total revenue report's definition, revenue_reports.h). Fixed widths.
// - frmturnoverreport, "Turn Over Report": day by day over kvdate1 to kvDate2 the live payments,
//   refunds and credit notes and the net collection (the collection summary's definition,
//   deposit_reports.h); a To before From is refused. Fixed widths.
// - frmdel, "Deposit Exhaust List": every admitted, undischarged patient up to the end of the day
//   Text2, the bill so far (room rent to the next day when tnextday is "Y") against the deposits,
//   refunds and credit notes, and the outstanding amount (the deposit exhaust list's definition,
//   deposit_reports.h); widths under F5 (Frame1).
// None is opened by a menu; each is registered by name. Inputs are remembered.

#include "reportkit/report_frame.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

// The forms' definitions over the forms' inputs (the standard definitions' rows, the forms'
// headings and columns).
ReportProcedure totalCollectionFormReport();
ReportProcedure turnoverFormReport();
ReportProcedure depositExhaustFormReport();

class FRMTOTALCOLLECTIONREPORT : public QWidget {
    Q_OBJECT
public:
    explicit FRMTOTALCOLLECTIONREPORT(QWidget* parent = nullptr);

    QDateEdit *Text1, *Text2;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void printpending(int calltyp);
};

class frmturnoverreport : public QWidget {
    Q_OBJECT
public:
    explicit frmturnoverreport(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
};

class frmdel : public QWidget {
    Q_OBJECT
public:
    explicit frmdel(QWidget* parent = nullptr);

    QDateEdit* Text2;
    QLineEdit* tnextday;
    QGroupBox* Frame1;
    QLineEdit *tname, *troom, *tconsinch, *tdoa, *trefund, *tcnote, *tpanel;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void printpending(int kind);
    // "Y" or "N", upper-cased; anything else becomes "Y".
    void tnextdayValidate();
};

// Registers the forms by name (no menu opens them).
void registerCollectionReportForms();

}  // namespace vitalora
